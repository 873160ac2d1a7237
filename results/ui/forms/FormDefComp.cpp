/*
 * Builds the competition definition form and reshapes its grid so the three code-table lists share
 * a stretching row of their own. Each text edit is stored through CompetitionSetup when focus
 * leaves it and it differs from m_shown, the texts last loaded; the name and sponsor handlers also
 * post a competition refresh and reload. The organisation type decides which controls are enabled:
 * the representation radios for national or international types, the number, judges and programme
 * controls for the national type alone. Double-clicking a list edits or adds a code entry through
 * the edit-fields dialog, asking again until the entry is accepted or the dialog is cancelled. The
 * new-event and new-team buttons add to the competition through CompetitionSetup and post a
 * refresh.
 */
#include "results/ui/forms/FormDefComp.h"

#include "platform/system/Codepage.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "results/changes/CompetitionSetup.h"
#include "results/data/Competition.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataClub.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/dialogs/DlgEditFields.h"
#include "results/ui/setup/DlgDefEvent.h"

#include <QGridLayout>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Character limit of the short text edits: name, date, number and programme.
constexpr int kTextChars = 30;
// The template's columns 0 to 5; the buttons at column 4 span two to reach the last.
constexpr int kFormDefCompColumns = 6;
// Sponsors and judges may hold two pieces of kSplitTextPiece characters each.
constexpr int kLongTextChars = 2 * kSplitTextPiece;

// The lists sit in row 7 under their labels in row 6 here, but the constructor moves both into a
// grid of their own. The representation radios form one group, selected by index: 0 nation, 1
// club.
const ControlTemplate kFormDefCompControls[] = {
    {.id = CFormDefComp::IDC_NAME_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .text = "Stevnenavn"},
    {.id = CFormDefComp::IDC_NAME, .kind = ControlKind::Edit, .row = 0, .col = 1, .limit = kTextChars},
    {.id = CFormDefComp::IDC_ORGANISATION_LABEL, .kind = ControlKind::Static, .row = 0, .col = 2, .text = "Organisasjon"},
    {.id = CFormDefComp::IDC_ORGANISATION, .kind = ControlKind::ComboList, .row = 0, .col = 3},
    {.id = CFormDefComp::IDC_NEW_EVENT, .kind = ControlKind::Button, .row = 0, .col = 4, .colSpan = 2, .text = "Ny \xF8velse"},
    {.id = CFormDefComp::IDC_TITLE2_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .text = "Stevnedato"},
    {.id = CFormDefComp::IDC_TITLE2, .kind = ControlKind::Edit, .row = 1, .col = 1, .limit = kTextChars},
    {.id = CFormDefComp::IDC_NATION, .kind = ControlKind::Radio, .row = 1, .col = 2, .colSpan = 2,
     .text = "Skyttere representerer nasjon", .style = platform::CS_GROUP},
    {.id = CFormDefComp::IDC_CLUB, .kind = ControlKind::Radio, .row = 2, .col = 2, .colSpan = 2,
     .text = "Skyttere representerer klubb"},
    {.id = CFormDefComp::IDC_NEW_TEAM, .kind = ControlKind::Button, .row = 1, .col = 4, .colSpan = 2, .text = "Ny lagskyting"},
    {.id = CFormDefComp::IDC_SPONSOR1_LABEL, .kind = ControlKind::Static, .row = 2, .col = 0, .text = "Sponsor 1"},
    {.id = CFormDefComp::IDC_SPONSOR1, .kind = ControlKind::Edit, .row = 2, .col = 1, .limit = kLongTextChars},
    {.id = CFormDefComp::IDC_SPONSOR2_LABEL, .kind = ControlKind::Static, .row = 3, .col = 0, .text = "Sponsor 2"},
    {.id = CFormDefComp::IDC_SPONSOR2, .kind = ControlKind::Edit, .row = 3, .col = 1, .limit = kLongTextChars},
    {.id = CFormDefComp::IDC_NUMBER_LABEL, .kind = ControlKind::Static, .row = 3, .col = 2, .text = "Stevne nr."},
    {.id = CFormDefComp::IDC_NUMBER_TEXT, .kind = ControlKind::Edit, .row = 3, .col = 3, .style = platform::CS_NUMBER,
     .limit = kTextChars},
    {.id = CFormDefComp::IDC_JUDGES_LABEL, .kind = ControlKind::Static, .row = 4, .col = 2, .text = "Dommere"},
    {.id = CFormDefComp::IDC_JUDGES, .kind = ControlKind::Edit, .row = 4, .col = 3, .limit = kLongTextChars},
    {.id = CFormDefComp::IDC_PROGRAM_LABEL, .kind = ControlKind::Static, .row = 5, .col = 2, .text = "Program"},
    {.id = CFormDefComp::IDC_PROGRAM_TEXT, .kind = ControlKind::Edit, .row = 5, .col = 3, .limit = kTextChars},
    {.id = CFormDefComp::IDC_CLASSES_LABEL, .kind = ControlKind::Static, .row = 6, .col = 0, .colSpan = 2, .text = "Klasser"},
    {.id = CFormDefComp::IDC_CATEGORIES_LABEL, .kind = ControlKind::Static, .row = 6, .col = 2, .colSpan = 2,
     .text = "Kategori"},
    {.id = CFormDefComp::IDC_REMARKS_LABEL, .kind = ControlKind::Static, .row = 6, .col = 4, .colSpan = 2,
     .text = "Merknadskoder"},
    {.id = CFormDefComp::IDC_CLASSES, .kind = ControlKind::ListView, .row = 7, .col = 0, .colSpan = 2,
     .style = platform::CS_STRETCH | platform::CS_GRIDLINES},
    {.id = CFormDefComp::IDC_CATEGORIES, .kind = ControlKind::ListView, .row = 7, .col = 2, .colSpan = 2,
     .style = platform::CS_STRETCH | platform::CS_GRIDLINES},
    {.id = CFormDefComp::IDC_REMARKS, .kind = ControlKind::ListView, .row = 7, .col = 4, .colSpan = 2,
     .style = platform::CS_STRETCH | platform::CS_GRIDLINES},
};
const platform::DialogTemplate kFormDefCompTemplate{.id = CFormDefComp::IDD, .cx = 420, .cy = 230, .controls = kFormDefCompControls};
const platform::TemplateListing kFormDefCompListed{kFormDefCompTemplate, __FILE__};

// The controls organisation type 2 alone uses: its number, judges and programme.
constexpr std::array<int, 6> kNationalOnly = {CFormDefComp::IDC_NUMBER_LABEL, CFormDefComp::IDC_JUDGES_LABEL, CFormDefComp::IDC_PROGRAM_LABEL,
                                              CFormDefComp::IDC_NUMBER_TEXT,  CFormDefComp::IDC_JUDGES,       CFormDefComp::IDC_PROGRAM_TEXT};

// The code tables' lists, left to right.
constexpr std::pair<int, CodeTable> kTables[] = {
    {CFormDefComp::IDC_CLASSES, CodeTable::Classes}, {CFormDefComp::IDC_CATEGORIES, CodeTable::Categories}, {CFormDefComp::IDC_REMARKS, CodeTable::Remarks}};

// A code table as its list shows it and the edit-fields dialog asks for it.
struct TableLook {
    const char* code;
    const char* caption;
};
// Classes, and any value the switch does not name, get the class look.
TableLook LookOf(CodeTable table)
{
    switch (table) {
    case CodeTable::Categories: return {"Kat.", "Kategoriinformasjon"};
    case CodeTable::Remarks: return {"Mrk.", "Merknadsinformasjon"};
    case CodeTable::Classes: break;
    }
    return {"Klasse", "Klasseinformasjon"};
}
constexpr const char* kDescription = "Beskrivelse";
// Pixel widths of each list's code and description columns.
constexpr int kCodeWidth = 45;
constexpr int kDescriptionWidth = 150;

// The lists' labels left to right, the template's row of the labels and the
// pixels between two lists.
constexpr int kListLabels[] = {CFormDefComp::IDC_CLASSES_LABEL, CFormDefComp::IDC_CATEGORIES_LABEL, CFormDefComp::IDC_REMARKS_LABEL};
// The nested grid of the lists takes this row across all columns and is the only row that
// stretches.
constexpr int kListsRow = 6;
constexpr int kListGap = 5;
// How the template's columns share the spare width: the competition's texts
// (name, date, sponsors), then the type's own texts; labels and buttons keep
// their size.
constexpr std::array<int, kFormDefCompColumns> kEditStretch = {0, 3, 0, 2, 0, 0};

// The club register's request for its n-th organisation.
constexpr int kOrgInRegisterOrder = 4 * 16 + kOrgName;

// Only these types enable the representation radios and load the stored representation.
bool RepresentsNationOrClub(int orgType) { return orgType == kOrgNational || orgType == kOrgInternational; }

}  // namespace

CFormDefComp::CFormDefComp(FormHost& host, QWidget* parent) : CResForm(kFormDefCompTemplate, host, parent)
{
    // The three lists stand in a row of their own and share the width
    // equally; above them the edits take the spare width, the ones of the
    // competition's own texts most.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        auto* lists = new QGridLayout;
        lists->setHorizontalSpacing(kListGap);
        // Label i and list i move out of the outer grid into column i of the nested one; equal
        // column stretch gives each list a third of the width.
        for (size_t i = 0; i < std::size(kTables); ++i) {
            const int column = static_cast<int>(i);
            QWidget* label = item(kListLabels[i]).widget();
            QWidget* list = item(kTables[i].first).widget();
            grid->removeWidget(label);
            grid->removeWidget(list);
            lists->addWidget(label, 0, column);
            lists->addWidget(list, 1, column);
            lists->setColumnStretch(column, 1);
            // Ignored horizontally, so no list's preferred width can widen its column beyond its
            // third.
            list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        }
        lists->setRowStretch(1, 1);
        grid->addLayout(lists, kListsRow, 0, 1, kFormDefCompColumns);
        // Row 7, where the lists stood, keeps no widgets and gets stretch 0 like every other row
        // but 6.
        for (int row = 0; row < grid->rowCount(); ++row)
            grid->setRowStretch(row, row == kListsRow ? 1 : 0);
        for (int column = 0; column < kFormDefCompColumns; ++column)
            grid->setColumnStretch(column, kEditStretch[static_cast<size_t>(column)]);
    }
    OnKillFocus(IDC_NAME, [this] { OnNameDone(); });
    OnKillFocus(IDC_TITLE2, [this] { OnTitle2Done(); });
    // Each sponsor passes its own member of m_shown, so one handler serves both edits.
    OnKillFocus(IDC_SPONSOR1, [this] { OnSponsorDone(IDC_SPONSOR1, CompetitionText::Sponsor1, m_shown.sponsor1); });
    OnKillFocus(IDC_SPONSOR2, [this] { OnSponsorDone(IDC_SPONSOR2, CompetitionText::Sponsor2, m_shown.sponsor2); });
    OnKillFocus(IDC_JUDGES, [this] { OnJudgesDone(); });
    OnKillFocus(IDC_NUMBER_TEXT, [this] { OnNumberTextDone(); });
    OnKillFocus(IDC_PROGRAM_TEXT, [this] { OnProgramTextDone(); });
    OnSelChange(IDC_ORGANISATION, [this] { OnOrganisationChange(); });
    OnClick(IDC_NATION, [this] { OnRepresentation(0); });
    OnClick(IDC_CLUB, [this] { OnRepresentation(1); });
    for (const auto& [id, table] : kTables)
        OnNotify(platform::Notify::DoubleClick, id, [this, list = id, t = table] { OnTableDoubleClick(list, t); });
    OnClick(IDC_NEW_EVENT, [this] { OnNewEvent(); });
    OnClick(IDC_NEW_TEAM, [this] { OnNewTeam(); });
}

CFormDefComp::~CFormDefComp() = default;

CBVConfig& CFormDefComp::Comp() { return Host().Competition().Comp(); }

void CFormDefComp::OnInitialUpdate()
{
    // The columns are added on the first call only; later calls do nothing at all.
    if (m_setUp)
        return;
    BV_LOG(m_log, 10, "Comp.InitialUpdate Start");
    for (auto [id, table] : kTables) {
        platform::Control list = item(id);
        list.insertColumn(0, LookOf(table).code, kCodeWidth);
        list.insertColumn(1, kDescription, kDescriptionWidth);
    }
    const CompetitionSetup setup(Host().Competition());
    const int orgType = setup.OrganisationType();
    // For other types m_represent keeps its current value.
    if (RepresentsNationOrClub(orgType))
        m_represent = setup.Representation();
    EnableForOrganisation(orgType);
    LoadData();
    m_setUp = true;
    BV_LOG(m_log, 10, "Comp.InitialUpdate End");
}

void CFormDefComp::LoadData()
{
    Comp().Refresh();
    FillOrganisations();
    BV_LOG(m_log, 10, "Comp.LoadData Start");
    for (auto [id, table] : kTables)
        FillTable(id, table);
    // The snapshot the done handlers compare the edits with; a text equal to it is not stored
    // again.
    m_shown = CompetitionSetup(Host().Competition()).Texts();
    BV_LOG(m_log, 10, "Comp.LoadData End");

    item(IDC_NAME).setText(m_shown.name);
    item(IDC_TITLE2).setText(m_shown.title2);
    item(IDC_SPONSOR1).setText(m_shown.sponsor1);
    item(IDC_SPONSOR2).setText(m_shown.sponsor2);
    item(IDC_NUMBER_TEXT).setText(m_shown.numberText);
    item(IDC_JUDGES).setText(m_shown.judges);
    item(IDC_PROGRAM_TEXT).setText(m_shown.programText);
    ShowRepresentation();
}

void CFormDefComp::FillOrganisations()
{
    const int orgType = CompetitionSetup(Host().Competition()).OrganisationType();
    CDataClub& clubs = Host().Clubs();
    clubs.LoadOrg(orgType);
    platform::Control combo = item(IDC_ORGANISATION);
    combo.resetContent();
    OrgRecord org;
    // The loop stops at the register's count or at the first Get that does not return 0; entries
    // with an empty name are skipped.
    for (int n = 0; n < clubs.Count(kOrgName) && clubs.Get(&org, n, kOrgInRegisterOrder) == 0; ++n) {
        // The name ends at the first NUL or at the field's size, so a full field without a
        // terminator is still read.
        const std::string name(org.text, strnlen(org.text, sizeof org.text));
        if (!name.empty())
            combo.addItem(name, org.org);
    }
    // Entries carry the organisation's type as item data, and the one equal to the competition's
    // type is selected.
    combo.setSelection(combo.findItemData(orgType));
}

void CFormDefComp::FillTable(int listId, CodeTable table)
{
    platform::Control list = item(listId);
    list.resetContent();
    for (const CodeEntry& e : ReadCodeTable(Comp(), table)) {
        // Each row carries the entry's number as item data, which OnTableDoubleClick reads back to
        // pick the entry to edit.
        const int row = list.addItem(e.code, e.number);
        list.setItemText(row, 1, e.text);
    }
}

void CFormDefComp::EnableForOrganisation(int orgType)
{
    // E.g. the national type enables the radios and all six national controls, the international
    // type only the radios, and any other type none of the eight.
    const bool radios = RepresentsNationOrClub(orgType);
    item(IDC_NATION).enable(radios);
    item(IDC_CLUB).enable(radios);
    for (int id : kNationalOnly)
        item(id).enable(orgType == kOrgNational);
}

void CFormDefComp::ShowRepresentation() { item(IDC_NATION).setSelection(m_represent); }

// The refresh is posted from this form's id to the host.
void CFormDefComp::PostCompRefresh() { Host().PostRefresh(GetFormId(), REFRESH_COMP); }

void CFormDefComp::OnNameDone()
{
    const std::string name = item(IDC_NAME).text();
    if (name == m_shown.name)
        return;
    CompetitionSetup(Host().Competition()).SetText(CompetitionText::Name, name);
    PostCompRefresh();
    LoadData();
}

void CFormDefComp::OnTitle2Done()
{
    const std::string title2 = item(IDC_TITLE2).text();
    if (title2 == m_shown.title2)
        return;
    // The second title is stored and reloaded without posting a competition refresh.
    CompetitionSetup(Host().Competition()).SetText(CompetitionText::Title2, title2);
    LoadData();
}

void CFormDefComp::OnSponsorDone(int id, CompetitionText which, const std::string& shown)
{
    const std::string text = item(id).text();
    if (text == shown)
        return;
    CompetitionSetup(Host().Competition()).SetText(which, text);
    PostCompRefresh();
    LoadData();
}

void CFormDefComp::OnJudgesDone()
{
    const std::string judges = item(IDC_JUDGES).text();
    if (judges == m_shown.judges)
        return;
    // The text SetText returns becomes the compared text, and the form is not reloaded, so the
    // edit keeps what was typed.
    m_shown.judges = CompetitionSetup(Host().Competition()).SetText(CompetitionText::Judges, judges);
}

void CFormDefComp::OnNumberTextDone()
{
    // Stored each time focus leaves, without comparing with the shown text.
    m_shown.numberText = item(IDC_NUMBER_TEXT).text();
    CompetitionSetup(Host().Competition()).SetText(CompetitionText::NumberText, m_shown.numberText);
}

void CFormDefComp::OnProgramTextDone()
{
    m_shown.programText = item(IDC_PROGRAM_TEXT).text();
    CompetitionSetup(Host().Competition()).SetText(CompetitionText::ProgramText, m_shown.programText);
}

void CFormDefComp::OnOrganisationChange()
{
    platform::Control combo = item(IDC_ORGANISATION);
    const int at = combo.selection();
    if (at < 0)
        return;
    // The item data is the organisation type FillOrganisations gave the entry; a selection of -1
    // changes nothing.
    const int orgType = static_cast<int>(combo.itemData(at));
    CompetitionSetup setup(Host().Competition());
    setup.SetOrganisationType(orgType);
    if (RepresentsNationOrClub(orgType))
        m_represent = setup.Representation();
    EnableForOrganisation(orgType);
    LoadData();
}

void CFormDefComp::OnRepresentation(int value)
{
    // Stored at once, without a reload, as the radios already show the choice.
    m_represent = value;
    CompetitionSetup(Host().Competition()).SetRepresentation(value);
}

void CFormDefComp::OnTableDoubleClick(int listId, CodeTable table)
{
    platform::Control list = item(listId);
    // A double-click outside any row asks for a new entry, number 0; on a row the selected row's
    // entry is edited.
    if (list.notifiedRow() < 0) {
        EditTableEntry(table, 0);
        return;
    }
    const int row = list.selection();
    if (row >= 0)
        EditTableEntry(table, static_cast<int>(list.itemData(row)));
}

void CFormDefComp::EditTableEntry(CodeTable table, int number)
{
    const TableLook look = LookOf(table);
    // Number 0 starts an empty entry; any other number starts from the stored one.
    CodeEntry typed = number != 0 ? ReadCodeEntry(Comp(), table, number) : CodeEntry{};
    for (;;) {
        // A fresh dialog each round, as each round is a question of its own.
        CDlgEditFields dlg(this);
        dlg.m_caption = look.caption;
        dlg.m_label = {look.code, kDescription, "", "", ""};
        dlg.m_value = {typed.code, typed.text, "", "", ""};
        // Cancelling any round stores nothing.
        if (dlg.DoModal() != platform::IDOK)
            return;
        typed.code = dlg.m_value[0];
        typed.text = dlg.m_value[1];
        const CodeRefusal refusal = CheckCodeEntry(Comp(), table, number, typed.code);
        if (refusal == CodeRefusal::None)
            break;
        // AskAgain asks again without a message; a duplicate shows the already-exists text and any
        // other refusal the one-letter category text.
        if (refusal != CodeRefusal::AskAgain)
            platform::MessageBox(refusal == CodeRefusal::Duplicate ? TextAlreadyExists() : TextCategoryOneLetter(), {},
                                 platform::MessageIcon::Exclamation);
        // A changed entry is asked again as it stands, a new one as typed.
        if (number != 0)
            typed = ReadCodeEntry(Comp(), table, number);
    }
    // Number 0 is passed on unchanged with the accepted code and text.
    StoreCodeEntry(Comp(), table, number, typed.code, typed.text);
    LoadData();
}

void CFormDefComp::OnNewEvent()
{
    CompetitionSetup setup(Host().Competition());
    CDlgDefEvent page(this);
    page.m_orgType = setup.OrganisationType();
    page.m_stands = 0;
    page.m_stand = 0;
    page.DoModal();
    // Only the kNext result adds an event; the page starts with no stands chosen.
    if (page.m_result != CDlgDefEvent::kNext)
        return;
    // The page's stations and ranking stations make a field pistol event's
    // series; without a chosen electronic system the event has none.
    setup.AddEvent({.kind = page.m_program | (page.m_final != 0 ? EventItems::kKindHasFinal : 0),
                    .exchType = std::max(page.m_exchType, 0),
                    .seriesTypes = std::string(page.m_valueSystems.begin(), page.m_valueSystems.end()),
                    .holds = page.m_stations,
                    .extraHolds = page.m_rankingStations});
    // The form is reloaded before the refresh is posted.
    LoadData();
    PostCompRefresh();
}

void CFormDefComp::OnNewTeam()
{
    // Adds the team shooting and posts a refresh without reloading this form.
    CompetitionSetup(Host().Competition()).AddTeamShooting();
    PostCompRefresh();
}

}  // namespace results
