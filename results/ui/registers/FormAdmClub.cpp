#include "results/ui/registers/FormAdmClub.h"

#include "foundation/text/FieldText.h"
#include "platform/system/Codepage.h"
#include "platform/ui/ListRows.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/QuitRequest.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/WaitCursor.h"
#include "results/data/Competition.h"
#include "results/data/ResStrings.h"
#include "results/exchange/BusyGate.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/registers/ClubEdit.h"
#include "results/ui/base/ProgressPane.h"
#include "results/ui/base/WriteOverQuestion.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/registers/DlgClub.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

constexpr ControlTemplate Button(int id, int col, const char* text)
{
    return {.id = id, .kind = ControlKind::Button, .row = 0, .col = col, .text = text};
}

const ControlTemplate kFormAdmClubControls[] = {
    {.id = CFormAdmClub::IDC_ORG_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .text = "Organisasjon"},
    {.id = CFormAdmClub::IDC_ORG, .kind = ControlKind::ComboList, .row = 0, .col = 1},
    Button(CFormAdmClub::IDC_NEW, 2, "Ny forening"),
    Button(CFormAdmClub::IDC_IMPORT, 3, "Importer"),
    Button(CFormAdmClub::IDC_SORT, 4, "Sorter nr."),
    Button(CFormAdmClub::IDC_DELETE, 5, "Fjern forening"),
    {.id = CFormAdmClub::IDC_LIST, .kind = ControlKind::ListView, .row = 1, .col = 0, .colSpan = 7},
    // Gives the spare room to the list and to the column right of the
    // buttons, which stay together in the top left corner.
    {.id = -1, .kind = ControlKind::Static, .row = 1, .col = 6, .style = platform::CS_STRETCH | platform::CS_HIDDEN},
};
const platform::DialogTemplate kFormAdmClubTemplate{.id = CFormAdmClub::IDD, .cx = 420, .cy = 160, .controls = kFormAdmClubControls};
const platform::TemplateListing kFormAdmClubListed{kFormAdmClubTemplate, __FILE__};

// Get's requests: the n-th organisation, the n-th club by name or by number.
constexpr int kOrgByNumber = 4 * 16 + kOrgName;
constexpr int kClubByName = 3 * 16 + CDataClub::kClubs;
constexpr int kClubByNumber = 4 * 16 + CDataClub::kClubs;

void Stop(const std::string& text) { platform::MessageBox(text, {}, platform::MessageIcon::Stop); }

// The register the list of an organisation is read from, loaded. The
// program's register holds its competition's organisation, clubs and
// regions alike, from when the competition opened: that organisation's
// list is read from it rather than loaded into the form's own a second
// time. Its load sees the form's own writes by the file's change counter.
CDataClub& ListedRegister(FormHost& host, CDataClub& own, int org)
{
    CDataClub& program = host.Clubs();
    if (program.ClubOrg() == org && program.OrgOrg() == org && program.ClubsReadable()) {
        program.LoadClubs(org);
        return program;
    }
    own.LoadClubs(org);
    return own;
}

}  // namespace

CFormAdmClub::CFormAdmClub(FormHost& host, QWidget* parent) : CResForm(kFormAdmClubTemplate, host, parent)
{
    OnSelChange(IDC_ORG, [this] { FillList(); });
    OnNotify(platform::Notify::DoubleClick, IDC_LIST, [this] { OnDoubleClick(); });
    OnClick(IDC_NEW, [this] { EditClub(-1); });
    OnClick(IDC_IMPORT, [this] { OnImport(); });
    OnClick(IDC_SORT, [this] { OnSort(); });
    OnClick(IDC_DELETE, [this] { OnDelete(); });
}

CFormAdmClub::~CFormAdmClub() = default;

void CFormAdmClub::OnInitialUpdate()
{
    if (GetFormId() == FORMID_NONE || m_initialised) {
        CResForm::OnInitialUpdate();
        return;
    }
    platform::Control list = item(IDC_LIST);
    list.resetContent();
    for (size_t c = 0; c < kClubColumns.size(); ++c)
        list.insertColumn(static_cast<int>(c), platform::Ansi(kClubColumns[c].header), kClubColumns[c].width);
    ShowSortButton();

    const int own = Host().Competition().orgType;
    platform::Control orgs = item(IDC_ORG);
    orgs.resetContent();
    m_clubs.LoadOrg(own);
    OrgRecord o;
    for (int n = 0; n < m_clubs.Count(kOrgName); ++n) {
        if (m_clubs.Get(&o, n, kOrgByNumber) != 0)
            continue;
        const std::string name = FieldText(o.text, sizeof o.text);
        if (name.empty())
            continue;
        const int at = orgs.addItem(name, o.org);
        if (o.org == own)
            orgs.setSelection(at);
    }
    FillList();
    m_initialised = true;
    CResForm::OnInitialUpdate();
}

int CFormAdmClub::ChosenOrg() const
{
    platform::Control orgs = item(IDC_ORG);
    const int at = orgs.selection();
    return at >= 0 ? static_cast<int>(orgs.itemData(at)) : 0;
}

void CFormAdmClub::ShowSortButton() { item(IDC_SORT).setText(m_byName ? "Sorter nr." : "Sorter navn"); }

void CFormAdmClub::FillList()
{
    platform::Control list = item(IDC_LIST);
    list.resetContent();
    CDataClub& clubs = ListedRegister(Host(), m_clubs, ChosenOrg());
    std::vector<platform::ListRow> rows;
    rows.reserve(static_cast<size_t>(std::max(clubs.Count(CDataClub::kClubs), 0)));
    ClubRecord c;
    for (int n = 0; n < clubs.Count(CDataClub::kClubs); ++n) {
        if (clubs.Get(&c, n, m_byName ? kClubByName : kClubByNumber) != 0)
            continue;
        auto texts = ClubRowTexts(clubs, c);
        rows.push_back({{std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end())}, c.number});
    }
    platform::AddListRows(list, rows);
}

void CFormAdmClub::OnDoubleClick()
{
    platform::Control list = item(IDC_LIST);
    EditClub(list.notifiedRow() >= 0 ? list.notifiedRow() : -1);
}

void CFormAdmClub::EditClub(int row)
{
    const int org = ChosenOrg();
    m_clubs.LoadClubs(org);
    int own = 0;
    int record = 0;
    ClubRecord read{};
    ClubFields fields;
    std::string caption = "Ny forening";
    if (row >= 0) {
        own = static_cast<int>(item(IDC_LIST).itemData(row));
        record = FindClubRecord(m_clubs, own);
        if (own <= 0 || record == 0 || m_clubs.Get(&read, record, 1 * 16 + CDataClub::kClubs) != 0)
            return;
        fields = FieldsOf(read);
        caption = "Rediger forening";
    }
    // A new club starts with every field empty: its number is the
    // federation's, which the office types.

    long long number = 0;
    for (;;) {
        // A fresh dialog each round; the entries are kept between rounds.
        CDlgClub dlg(this);
        dlg.m_caption = caption;
        dlg.m_fields = fields;
        dlg.m_clubs = &m_clubs;
        if (dlg.DoModal() != platform::IDOK)
            return;
        fields = dlg.m_fields;
        number = TypedClubNumber(fields.text[kClubNumber]);
        const ClubNumberCheck check = CheckClubNumber(m_clubs, number, own);
        if (check == ClubNumberCheck::Accepted)
            break;
        if (check == ClubNumberCheck::Taken)
            Stop(TextAlreadyExists());
        else if (check == ClubNumberCheck::Zero)
            Stop(TextClubNumberZero());
        else
            Stop(TextClubNumberOutOfRange());
    }

    const ClubRecord c = RecordOf(fields, org, static_cast<int>(number));
    if (record == 0) {
        m_clubs.Put(&c, static_cast<int>(number), CDataClub::kClubs);
    } else {
        // What was changed in the dialog goes over the club as another
        // office may have corrected it meanwhile; a field both changed, or
        // the club removed there, is asked about.
        SaveAskingOver("Foreningen " + FieldText(read.name, sizeof read.name),
                       [&](const MergeAnswers& answers, bool overRemoved) {
                           return SaveClub(m_clubs, record, read, c, answers, overRemoved);
                       });
    }
    FillList();
}

void CFormAdmClub::OnImport()
{
    const int org = ChosenOrg();
    {
        // Neither the refresh nor the worker's pass runs while a list goes
        // into the register; what the import tells is shown once it is done.
        std::optional<CBusyGate::Hold> busy;
        if (CBusyGate* gate = Host().BusyGate())
            busy.emplace(*gate);
        std::vector<std::string> told;
        {
            platform::WaitCursor wait;
            CProgressPane progress([this](std::string_view text) { Host().SetStatusText(text); }, window());
            m_clubs.SetReport([&told](const std::string& text) { told.push_back(text); });
            m_clubs.SetProgress([&progress](int64_t done, int64_t size) {
                const int percent = CProgressPane::Percent(done, size);
                progress.Show(TextClubListImporting(percent), percent == 0 || percent == 100);
                return !platform::QuitRequested();
            });
            if (!RunClubImport(m_clubs, org))
                told.push_back(TextImportNotForOrg());
            m_clubs.SetReport(nullptr);
            m_clubs.SetProgress(nullptr);
        }
        // The clubs the disk refused are told with the summary, in one box.
        if (!told.empty())
            told.back() = WithWriteRefusals(told.back());
        for (const std::string& text : told)
            platform::MessageBox(text);
    }
    // The program is to end: a list of thousands of clubs is not filled
    // for a window about to close.
    if (platform::QuitRequested())
        return;
    FillList();
    platform::Control list = item(IDC_LIST);
    if (list.count() > 0)
        list.ensureVisible(list.count() - 1);
}

void CFormAdmClub::OnSort()
{
    m_byName = !m_byName;
    ShowSortButton();
    FillList();
    platform::Control list = item(IDC_LIST);
    if (list.count() > 0)
        list.ensureVisible(list.count() - 1);
}

void CFormAdmClub::OnDelete()
{
    platform::Control list = item(IDC_LIST);
    const int row = list.selection();
    if (row < 0) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        return;
    }
    m_clubs.LoadClubs(ChosenOrg());
    const int record = FindClubRecord(m_clubs, static_cast<int>(list.itemData(row)));
    ClubRecord c;
    if (record == 0 || m_clubs.Get(&c, record, 1 * 16 + CDataClub::kClubs) != 0)
        return;
    CDlgChoice box(this);
    if (box.AskTexts(FieldText(c.name, sizeof c.name), ResString(IDS_ASK_REMOVE_CLUB), IDS_BUTTON_REMOVE,
                     IDS_BUTTON_CANCEL, 0) != IDS_BUTTON_REMOVE)
        return;
    RemoveClub(m_clubs, record);
    FillList();
}

}  // namespace results
