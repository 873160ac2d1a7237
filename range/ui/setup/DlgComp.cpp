/*
 * Lists the competitions found in the current folder and lets the officer select one, create one,
 * edit one's settings, delete one, or switch to the practice competition, number 0. Each row's
 * item data holds the competition number, and SelectedCompetition reads it for Select, Edit and
 * Delete. The result is left in m_chosen, with -1 for none, and m_created tells whether New made
 * it. Select, New and Practice end the dialog with IDOK. The function given at construction
 * creates the new competition's files.
 */
#include "range/ui/setup/DlgComp.h"

#include "foundation/files/BVConfig.h"
#include "foundation/files/BVFileEx.h"
#include "foundation/files/BVLog.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/Clock.h"
#include "platform/system/TextTable.h"
#include "platform/ui/TemplateList.h"
#include "range/base/RangeObjects.h"
#include "range/setup/CompetitionList.h"
#include "range/ui/setup/DlgDefComp.h"

#include <QGridLayout>

#include <cstdio>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// One row of buttons in columns 0 to 4, an empty column 5 and Cancel in column 6; the list below
// spans all seven columns.
const ControlTemplate kDlgCompControls[] = {
    {.id = CDlgComp::IDC_SELECT, .kind = ControlKind::Button, .row = 0, .col = 0, .key = "IDS_COMP_SELECT",
     .style = platform::CS_DEFAULT},
    {.id = CDlgComp::IDC_NEW, .kind = ControlKind::Button, .row = 0, .col = 1, .key = "IDS_COMP_NEW"},
    {.id = CDlgComp::IDC_EDIT, .kind = ControlKind::Button, .row = 0, .col = 2, .key = "IDS_COMP_EDIT"},
    {.id = CDlgComp::IDC_DELETE, .kind = ControlKind::Button, .row = 0, .col = 3, .key = "IDS_COMP_DELETE"},
    {.id = CDlgComp::IDC_PRACTICE, .kind = ControlKind::Button, .row = 0, .col = 4, .key = "IDS_COMP_TRAIN"},
    {.id = CDlgComp::IDC_CANCEL, .kind = ControlKind::Button, .row = 0, .col = 6, .key = "IDS_CANCEL"},
    {.id = CDlgComp::IDC_LIST, .kind = ControlKind::ListView, .row = 1, .col = 0, .colSpan = 7,
     .style = platform::CS_STRETCH},
};

const platform::DialogTemplate kDlgCompTemplate{
    .id = CDlgComp::IDD, .captionKey = "IDS_COMP_TITLE", .cx = 420, .cy = 200, .controls = kDlgCompControls};
const platform::TemplateListing kDlgCompListed{kDlgCompTemplate, __FILE__};

// One list header: the key of its text and its width in pixels.
struct Column {
    const char* key;
    int width;
};
// The folder column is wider than the program's old 65 pixels: ">Comp01"
// must show whole in today's fonts.
const Column kDlgCompColumns[] = {
    {"IDS_COMP_H1", 80}, {"IDS_COMP_H2", 140}, {"IDS_COMP_H3", 75},
    {"IDS_COMP_H4", 90}, {"IDS_COMP_H5", 50},  {"IDS_COMP_H6", 210},
};

// Returns the message box's answer, which callers compare with IDYES.
int Ask(const char* key)
{
    return platform::MessageBox(platform::TextOfKey(key), {}, platform::MessageIcon::None,
                                platform::MessageButtons::YesNo);
}

void Stop(const char* key) { platform::MessageBox(platform::TextOfKey(key), {}, platform::MessageIcon::Stop); }

}  // namespace

CDlgComp::CDlgComp(QWidget* parent, RangeObjects& objects, std::function<bool(int)> createCompetition)
    : platform::Dialog(kDlgCompTemplate, parent), m_obj(objects), m_create(std::move(createCompetition))
{
    // The buttons keep their size; the room between them and Cancel grows,
    // so Cancel stays at the list's right edge.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // Column 5 is the empty one between Practice and Cancel, and it is the only one given
        // stretch.
        grid->setColumnStretch(0, 0);
        grid->setColumnStretch(5, 1);
    }
    OnClick(IDC_SELECT, [this] { OnSelect(); });
    OnClick(IDC_NEW, [this] { OnNew(); });
    OnClick(IDC_EDIT, [this] { OnEdit(); });
    OnClick(IDC_DELETE, [this] { OnDelete(); });
    OnClick(IDC_PRACTICE, [this] { OnPractice(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
}

CDlgComp::~CDlgComp() = default;

bool CDlgComp::OnInitDialog()
{
    // The columns are inserted here once; Fill later changes only the rows.
    platform::Control list = item(IDC_LIST);
    int column = 0;
    for (const Column& c : kDlgCompColumns)
        list.insertColumn(column++, platform::TextOfKey(c.key), c.width);
    // -1 stands for no choice, because 0 is the practice competition.
    m_chosen = -1;
    m_created = false;
    Fill();
    return true;
}

void CDlgComp::Fill()
{
    platform::Control list = item(IDC_LIST);
    list.resetContent();
    const int current = m_obj.CompetitionNumber();
    int currentRow = -1;
    // Column 0 shows the folder and carries the number as item data. Columns 1 to 5 show name,
    // date, program, prefix and description, in the order of the header keys.
    for (const CompetitionRow& r : CompetitionList::Read(".\\", current, m_obj.programs)) {
        int row = list.addItem(r.folder, r.number);
        list.setItemText(row, 1, r.name);
        list.setItemText(row, 2, r.date);
        list.setItemText(row, 3, r.program);
        list.setItemText(row, 4, r.prefix);
        list.setItemText(row, 5, r.description);
        if (r.number == current)
            currentRow = row;
    }
    // The competition the range works on is the choice at hand: Enter takes
    // it, the arrow keys move from it.
    if (currentRow >= 0) {
        list.setSelection(currentRow);
        list.ensureVisible(currentRow);
        list.focus();
    }
}

int CDlgComp::SelectedCompetition()
{
    platform::Control list = item(IDC_LIST);
    int row = list.selection();
    // With no row selected, the officer is warned and -1 returned, and every caller then returns
    // without acting.
    if (row < 0) {
        Stop("IDS_COMP_WRNNOSEL");
        return -1;
    }
    return static_cast<int>(list.itemData(row));
}

void CDlgComp::OnSelect()
{
    int n = SelectedCompetition();
    if (n < 0)
        return;
    m_chosen = n;
    EndDialog(platform::IDOK);
}

void CDlgComp::OnNew()
{
    // Every listed number counts as used, so NextFree, searching from the last number made, skips
    // them. A result of 0 means no number is free.
    std::vector<int> used;
    platform::Control list = item(IDC_LIST);
    for (int row = 0; row < list.count(); ++row)
        used.push_back(static_cast<int>(list.itemData(row)));
    int n = CompetitionList::NextFree(m_obj.settings.profile.lastComp, used);
    if (n == 0) {
        Stop("IDS_COMP_WRNFULL");
        return;
    }
    // A competition that cannot be made is no choice; the officer stays here.
    if (!m_create || !m_create(n))
        return;
    m_created = true;
    m_chosen = n;
    // The number is kept in the settings and in the profile, so the next New searches on from it.
    m_obj.settings.profile.lastComp = n;
    platform::Profile().WriteInt(CRangeSettings::kProfileSection, "LastComp", n);
    EndDialog(platform::IDOK);
}

void CDlgComp::OnEdit()
{
    int n = SelectedCompetition();
    if (n < 0)
        return;
    CDlgDefComp settings(this, m_obj, n);
    if (settings.DoModal() == platform::IDOK)
        Fill();
}

void CDlgComp::OnDelete()
{
    int n = SelectedCompetition();
    if (n < 0)
        return;
    // The competition the range has open cannot be deleted, only another one.
    if (n == m_obj.CompetitionNumber()) {
        platform::MessageBox(platform::TextOfKey("IDS_COMP_WRNSWAP"));
        return;
    }
    if (Ask("IDS_COMP_WRNDEL") != platform::IDYES)
        return;
    // A failed delete is only logged with its return code. The list is filled again either way, so
    // it shows what is left.
    if (int rc = CompetitionList::Delete(".\\", n); rc != 0) {
        CBVLog log;
        BV_LOG(log, 80, "%s not removed (%d)", CompSettings::FolderOf(".\\", n).c_str(), rc);
    }
    Fill();
}

void CDlgComp::OnPractice()
{
    if (Ask("IDS_COMP_WRNTRAIN") != platform::IDYES)
        return;
    CBVLog log;
    const std::string folder = CompSettings::FolderOf(".\\", 0);
    // A missing practice folder is created, and the check below looks again, because the create
    // can fail.
    if (!platform::FolderExists(folder)) {
        BV_LOG(log, 70, "Can't find directory %s tries to create!", folder.c_str());
        platform::CreateFolder(folder);
    }
    // The folder counts as unusable when it is still missing or when TestFolder returns 0. A plain
    // file of that name is logged separately.
    if (!platform::FolderExists(folder) || CBVFileEx::TestFolder(folder) == 0) {
        Stop("IDS_COMP_WRNFAIL");
        if (platform::FileExists(folder))
            BV_LOG(log, 90, "%s is a file", folder.c_str());
        else
            BV_LOG(log, 90, "Can't find directory %s!", folder.c_str());
        return;
    }
    {
        // Inside this block the practice file gets its name and today's date, and the block ends
        // the config object's life before the range switches over.
        CBVConfig practice;
        practice.Open(CompSettings::FileOf(".\\", 0), 1);
        WriteItem(practice, CompSettings::kName, platform::TextOfKey("IDS_COMP_TRAINNAME"));
        platform::LocalTime today = platform::Now();
        char date[16];
        // Two-digit day and month and a four-digit year, joined by dots: ten characters and the
        // terminator fit the buffer.
        std::snprintf(date, sizeof date, "%02d.%02d.%04d", today.day, today.month, today.year);
        WriteItem(practice, CompSettings::kDate, date);
    }
    CBVConfig& range = m_obj.settings.Config();
    // The range's own config records 0 as its current competition, but only when that config is
    // open.
    if (range.IsOpen())
        WriteItem(range, RangeItems::kCurrentCompetition, 0);
    // The range's competition data is closed and opened again on competition 0, the practice
    // competition.
    m_obj.comp.Close();
    m_obj.comp.Open(0, 1);
    m_chosen = 0;
    EndDialog(platform::IDOK);
}
