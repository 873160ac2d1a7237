#include "results/ui/teams/FormTeamReg.h"

#include "foundation/grid/GridMessages.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "results/changes/TeamShootings.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataShooter.h"
#include "results/data/DataTeam.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataClub.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/teams/TeamColumns.h"
#include "results/screens/teams/TeamEntries.h"
#include "results/ui/base/FormLogTexts.h"
#include "results/ui/base/WriteOverQuestion.h"
#include "results/ui/teams/TeamGrid.h"

#include <QGridLayout>

#include <algorithm>
#include <cstring>
#include <utility>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

const ControlTemplate kFormTeamRegControls[] = {
    {.id = CFormTeamReg::IDC_NEW_TEAM, .kind = ControlKind::Button, .row = 0, .col = 0, .text = "<New>"},
    {.id = CFormTeamReg::IDC_REMOVE_TEAM, .kind = ControlKind::Button, .row = 0, .col = 1, .text = "<Remove>"},
    {.id = CFormTeamReg::IDC_REPRESENTS_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .text = "<Represents>"},
    {.id = CFormTeamReg::IDC_REPRESENTS, .kind = ControlKind::ComboList, .row = 1, .col = 1, .colSpan = 2},
    {.id = CFormTeamReg::IDC_NAME_LABEL, .kind = ControlKind::Static, .row = 2, .col = 0, .text = "<Name>"},
    {.id = CFormTeamReg::IDC_NAME, .kind = ControlKind::Edit, .row = 2, .col = 1, .colSpan = 2, .limit = CFormTeamReg::kNameChars},
    {.id = CFormTeamReg::IDC_COUNT_LABEL, .kind = ControlKind::Static, .row = 2, .col = 3, .text = "<Count>"},
    {.id = CFormTeamReg::IDC_COUNT, .kind = ControlKind::Edit, .row = 2, .col = 4, .style = platform::CS_READONLY},
    {.id = CFormTeamReg::IDC_SUM_LABEL, .kind = ControlKind::Static, .row = 2, .col = 5, .text = "<Sum>"},
    {.id = CFormTeamReg::IDC_SUM, .kind = ControlKind::Edit, .row = 2, .col = 6, .style = platform::CS_READONLY},
    {.id = CFormTeamReg::IDC_GRID, .kind = ControlKind::Custom, .row = 3, .col = 0, .colSpan = 8, .style = platform::CS_STRETCH},
};
// The column right of the fields that takes the spare width.
constexpr int kSpareColumn = 7;
const platform::DialogTemplate kFormTeamRegTemplate{.id = CFormTeamReg::IDD, .cx = 348, .cy = 100, .controls = kFormTeamRegControls};
const platform::TemplateListing kFormTeamRegListed{kFormTeamRegTemplate, __FILE__};

}  // namespace

CFormTeamReg::CFormTeamReg(FormHost& host, QWidget* parent)
    : CResForm(kFormTeamRegTemplate, host, parent), m_grid(PlaceGrid(IDC_GRID))
{
    // The members' grid takes the spare room; the buttons and fields above
    // it keep their own widths, the spare width going right of them.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(0, 0);
        grid->setColumnStretch(kSpareColumn, 1);
    }
    OnSelChange(IDC_REPRESENTS, [this] { OnRepresentsChange(); });
    OnKillFocus(IDC_NAME, [this] { OnNameKillFocus(); });
    OnKillFocus(IDC_REPRESENTS, [this] { OnRepresentsKillFocus(); });
    OnClick(IDC_NEW_TEAM, [this] { OnNewTeam(); });
    OnClick(IDC_REMOVE_TEAM, [this] { OnRemoveTeam(); });
}

CFormTeamReg::~CFormTeamReg() = default;

// Under the branch of team shootings the day is the team shooting and the
// relay the team.
int CFormTeamReg::TeamShooting() const
{
    return const_cast<CFormTeamReg*>(this)->Host().Competition().context[kCtxDay];
}
int CFormTeamReg::Team() const { return const_cast<CFormTeamReg*>(this)->Host().Competition().context[kCtxRelay]; }

void CFormTeamReg::OnInitialUpdate()
{
    item(IDC_NAME_LABEL).setText(ResString(IDS_TEAM_NAME_LABEL));
    item(IDC_COUNT_LABEL).setText(ResString(IDS_TEAM_COUNT_LABEL));
    item(IDC_SUM_LABEL).setText(ResString(IDS_TEAM_SUM_LABEL));
    item(IDC_REPRESENTS_LABEL).setText(ResString(IDS_TEAM_REPRESENTS_LABEL));
    item(IDC_NEW_TEAM).setText(ResString(IDS_TEAM_NEW));
    item(IDC_REMOVE_TEAM).setText(ResString(IDS_TEAM_REMOVE));
    ShowTeamButtons();
    if (GetFormId() != FORMID_NONE)
        return;
    CGridList& g = *m_grid;
    DefineTeamColumns(g, kTeamMemberColumns, !m_defined);
    m_defined = true;
    // A member's long name or club shows cut beside the sums.
    g.SetColumnGivesWay(kMemberName, true);
    g.SetColumnGivesWay(kMemberClub, true);
    // The list shows each shooter's start number: a typed number picks him.
    g.Column(kMemberName)->m_typedCodes = GRID_TYPED_CODES;
    // A click picks a slot, Enter opens it, and what is typed goes there: a
    // click on the slot already current must not open it, or that Enter
    // would close it and open the next slot for the number instead.
    g.m_clickOpens = false;
    g.m_firstColumn = kFirstMemberColumn;
    g.m_defaultLastColumn = kFirstMemberColumn;
    LoadData();
}

// Under "Beste lag" the teams are made from the results, not entered.
void CFormTeamReg::ShowTeamButtons()
{
    CCompetition& comp = Host().Competition();
    const bool best = comp.context[kCtxEvent] == EVENT_TEAMS &&
                      results::TeamShooting(comp.Team(), TeamShooting()).BestTeamOnly();
    item(IDC_NEW_TEAM).enable(!best);
}

void CFormTeamReg::LoadData()
{
    CCompetition& comp = Host().Competition();
    CBVConfig& team = comp.Team();
    team.Refresh();
    if (comp.TeamMembers().IsOpen())
        comp.TeamMembers().File().CacheVerify(1);
    platform::Control represents = item(IDC_REPRESENTS);
    represents.resetContent();
    ClearTeamGrid(*m_grid);
    m_loaded = false;
    m_representsChosen = false;
    ShowTeamButtons();
    if (comp.context[kCtxEvent] != EVENT_TEAMS)
        return;
    const bool onTeam = comp.context[kCtxTreeLevel] >= LEVEL_RELAY;
    represents.enable(onTeam);
    item(IDC_NAME).enable(onTeam);
    if (!onTeam) {
        item(IDC_NAME).setText("");
        item(IDC_COUNT).setText("");
        m_grid->viewport()->update();
        return;
    }
    CDataClub& clubs = Host().Clubs();
    clubs.LoadClubs(comp.orgType);
    const int t = TeamShooting();
    const int g = Team();

    const int represented = TeamRepresents(team, t, g);
    const int rule = results::TeamShooting(team, t).Representation();
    for (const TeamChoice& choice : RepresentationChoices(clubs, comp.orgType, rule)) {
        const int index = represents.addItem(choice.text, choice.code);
        if (choice.code == represented)
            represents.setSelection(index);
    }
    m_name = TeamName(team, t, g);
    item(IDC_NAME).setText(m_name);

    CGridList& grid = *m_grid;
    const int slots = MemberSlots(team, t);
    const std::vector<int> rows = SlotEventRows(team, t, slots);
    for (int s = 1; s <= slots; ++s) {
        const int row = grid.InsertItem(grid.GetItemCount(), std::to_string(s));
        grid.SetItemData(row, rows[static_cast<size_t>(s - 1)]);
        ShowRow(row);
    }
    SetTeamRows(grid, kFirstMemberColumn);
    ShowCount();
    m_loaded = true;
    if (GetFormId() != FORMID_NONE && grid.m_currentRow >= 0 && grid.m_currentRow < grid.GetItemCount())
        FillMemberChoices(grid.m_currentRow);
    grid.viewport()->update();
}

void CFormTeamReg::ShowRow(int row)
{
    CGridList& g = *m_grid;
    const int r = static_cast<int>(g.GetItemData(row));
    for (int c = 0; c < kTeamMemberColumnCount; ++c)
        g.SetItemText(row, c,
                      MemberCell(Host().Competition(), Host().Clubs(), TeamShooting(), Team(), row + 1, r, c));
}

void CFormTeamReg::ShowCount()
{
    item(IDC_COUNT).setText(std::to_string(Host().Competition().TeamMembers().CountMembers(TeamShooting(), Team())));
}

intptr_t CFormTeamReg::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    if (lParam != IDC_GRID)
        return CResForm::OnMessage(message, wParam, lParam);
    switch (message) {
    case WM_GRID_SELCHANGE:
        if (wParam == -1 || (wParam != -2 && GridFocusLeft(wParam)))
            m_grid->m_editMode = 0;
        // The grid picks a cell's editor by the column's kind before it asks:
        // the row's shooters decide the kind as soon as the row is current.
        else if (wParam >= 0 && m_loaded && GetFormId() != FORMID_NONE)
            FillMemberChoices(static_cast<int>(wParam));
        return 0;
    case WM_GRID_BEGINEDIT: return OnGridBeginEdit(BeginEditColumn(wParam), BeginEditRow(wParam));
    case WM_GRID_ENDEDIT: OnGridEndEdit(*GridRecordOf(wParam)); return 0;
    default: return CResForm::OnMessage(message, wParam, lParam);
    }
}

void CFormTeamReg::FillMemberChoices(int row)
{
    CGridList& g = *m_grid;
    const int r = static_cast<int>(g.GetItemData(row));
    const std::vector<MemberChoice> members =
        MemberChoices(Host().Competition(), Host().Clubs(), TeamShooting(), Team(), row + 1, r);
    // The list shows the start number as its code; the number itself is
    // kept here, since a code holds 16 bits.
    std::vector<TeamChoice> choices;
    m_memberStarts.clear();
    for (const MemberChoice& m : members) {
        choices.push_back({static_cast<int>(static_cast<uint16_t>(m.startNr)), m.name, m.club});
        m_memberStarts.push_back(m.startNr);
    }
    SetTeamChoices(g, kMemberName, choices, true);
}

intptr_t CFormTeamReg::OnGridBeginEdit(int column, int row)
{
    CGridList& g = *m_grid;
    BV_LOG(m_log, 10, formlog::kEditStarted, row, g.m_editMode);
    if (GetFormId() == FORMID_NONE || !m_loaded || row < 0 || row >= g.GetItemCount())
        return 0;
    if (column == kMemberName) {
        // The row's shooters decide the kind of the editor the grid opens.
        FillMemberChoices(row);
        const int kind = g.GetColumnType(kMemberName);
        // The slot as Team.bvd holds it now: what the pick goes over.
        CDataTeam& members = Host().Competition().TeamMembers();
        if (members.IsOpen())
            members.File().CacheVerify(0);
        const TeamMemberRecord member = ReadMember(Host().Competition(), TeamShooting(), row + 1, Team());
        m_readRow = row;
        m_read = member;
        if (kind == GRID_TEXT) {
            // No shooter fits the slot: the text starts as the member the
            // slot holds, so that leaving it untouched changes nothing.
            SetStartText(g, kMemberName, g.GetItemText(row, kMemberName));
            return 0;
        }
        int current = -1;
        for (size_t i = 0; i < m_memberStarts.size() && current < 0; ++i)
            if (m_memberStarts[i] == member.startNr)
                current = static_cast<int>(i);
        g.Column(kMemberName)->m_currentChoice = static_cast<int16_t>(current);
    }
    return 0;
}

void CFormTeamReg::OnGridEndEdit(const GridEditRecord& record)
{
    CGridList& g = *m_grid;
    BV_LOG(m_log, 10, formlog::kRowChanged, record.row + 1);
    const bool choice = g.GetColumnType(record.column) == GRID_CHOICE;
    if (choice ? record.param == -1 : record.text == nullptr) {
        BV_LOG(m_log, 10, formlog::kCancelAsked);
        return;
    }
    if (GetFormId() == FORMID_NONE || !m_loaded || record.column != kMemberName || record.row < 0 ||
        record.row >= g.GetItemCount())
        return;
    CCompetition& comp = Host().Competition();
    const int t = TeamShooting();
    const TeamMemberRecord held =
        m_readRow == record.row ? m_read : ReadMember(comp, t, record.row + 1, Team());
    m_readRow = -1;
    const std::string typed = record.text ? std::string(record.text) : std::string();
    // A member goes only when the secretary empties the slot: Delete in the
    // list, or the name taken out of a slot no shooter fits.
    int32_t startNr = held.startNr;
    // A shooter the team has in another slot is not offered for this one:
    // said so, rather than that he is on another team.
    auto noneFits = [&] {
        const int slot = SlotInSameTeam(comp, t, Team(), record.row + 1, typed);
        const std::string text =
            slot > 0 ? TextMemberInThisTeam(comp.Shooters().GetName(ReadMember(comp, t, slot, Team()).startNr), slot)
                     : TextNoMemberFits(typed);
        platform::MessageBox(text, {}, platform::MessageIcon::Exclamation);
    };
    if (choice && record.param == -2) {
        startNr = 0;
    } else if (choice && record.param == GRID_NOT_IN_LIST) {
        noneFits();
    } else if (choice) {
        const int current = g.Column(kMemberName)->m_currentChoice;
        if (current >= 0 && current < static_cast<int>(m_memberStarts.size()))
            startNr = m_memberStarts[static_cast<size_t>(current)];
    } else if (typed.empty()) {
        startNr = 0;
    } else if (typed != g.GetItemText(record.row, kMemberName)) {
        noneFits();
    }
    const int r = static_cast<int>(g.GetItemData(record.row));
    const int event = r > 0 ? std::max(results::TeamShooting(comp.Team(), t).RowEvent(r), 0) : 0;
    // The slot keeps its member: its record is not written again, and
    // Team.bvd stays as it was.
    if (startNr == held.startNr) {
        ShowRow(record.row);
        return;
    }
    MergeAnswers answers;
    MemberWrite written = WriteMember(comp, t, record.row + 1, Team(), held, startNr, event, answers);
    // Another office stored another member in the slot since the pick
    // began: the secretary says whose stays.
    while (written.rc == kMemberChangedElsewhere) {
        int32_t theirs = 0;
        for (const MergeConflict& c : written.conflicts)
            if (c.field->tag == kMemberName)
                std::memcpy(&theirs, c.theirs.data(), sizeof theirs);
        const std::string text = TextMemberSavedElsewhere(record.row + 1, TeamName(comp.Team(), t, Team()),
                                                          theirs != 0 ? comp.Shooters().GetName(theirs) : "");
        answers.Answer(written.conflicts, AskWriteOver(text));
        written = WriteMember(comp, t, record.row + 1, Team(), held, startNr, event, answers);
    }
    const int rc = written.rc;
    if (rc == kMemberElsewhere) {
        // Picked from a list another office or program has since made old:
        // the slot stays as the file has it, and the list is made anew.
        const int heldBy = written.heldBy;
        const std::string name = comp.Shooters().GetName(startNr);
        const int slot = heldBy == Team() ? SlotInSameTeam(comp, t, heldBy, record.row + 1, std::to_string(startNr)) : 0;
        platform::MessageBox(slot > 0 ? TextMemberInThisTeam(name, slot)
                                      : TextMemberInOtherTeam(name, TeamName(comp.Team(), t, heldBy)),
                             {}, platform::MessageIcon::Stop);
        FillMemberChoices(record.row);
    } else if (rc != 0) {
        BV_LOG(m_log, 50, "Team member %d of team %d not written", record.row + 1, Team());
    }
    ShowRow(record.row);
    ShowCount();
}

bool CFormTeamReg::TeamThere()
{
    // Only a team that is there takes a name or a side: one removed
    // meanwhile (here or on another computer) is not made again by what is
    // typed into the form still showing it.
    CCompetition& comp = Host().Competition();
    CBVConfig& team = comp.Team();
    team.Refresh();
    const int t = TeamShooting();
    const int g = Team();
    return comp.context[kCtxEvent] == EVENT_TEAMS && comp.context[kCtxTreeLevel] >= LEVEL_RELAY && g >= 1 &&
           !TeamRemoved(team, t, g) && g <= IndexCount(::ReadItem(team, TeamItems::EntryCount(t)));
}

void CFormTeamReg::OnRepresentsChange()
{
    platform::Control represents = item(IDC_REPRESENTS);
    const int index = represents.selection();
    if (!m_loaded || index < 0 || !TeamThere())
        return;
    m_representsChosen = true;
    SetTeamRepresents(Host().Competition().Team(), TeamShooting(), Team(),
                      static_cast<int>(represents.itemData(index)));
}

void CFormTeamReg::OnNameKillFocus()
{
    if (!m_loaded)
        return;
    std::string name = item(IDC_NAME).text().substr(0, kNameChars);
    CBVConfig& team = Host().Competition().Team();
    const int t = TeamShooting();
    const int g = Team();
    if (!TeamThere())
        return;
    if (name == TeamName(team, t, g))
        return;
    SetTeamName(team, t, g, name);
    m_name = name;
    Host().PostRefresh(GetFormId(), REFRESH_COMP);
}

void CFormTeamReg::OnRepresentsKillFocus()
{
    // Only a side the user chose names the team: a list opened and left
    // without a choice, or showing the side stored before, changes nothing.
    platform::Control represents = item(IDC_REPRESENTS);
    const int index = represents.selection();
    if (!m_loaded || !std::exchange(m_representsChosen, false) || index < 0 || !TeamThere())
        return;
    CBVConfig& team = Host().Competition().Team();
    const int t = TeamShooting();
    const int g = Team();
    if (!NamedByNumber(TeamName(team, t, g), g))
        return;
    m_name = represents.itemText(index).substr(0, kNameChars);
    SetTeamName(team, t, g, m_name);
    Host().PostRefresh(GetFormId(), REFRESH_COMP);
    item(IDC_NAME).setText(m_name);
}

void CFormTeamReg::OnNewTeam()
{
    CCompetition& comp = Host().Competition();
    // On the branch itself no team shooting is chosen.
    if (comp.context[kCtxEvent] != EVENT_TEAMS || comp.context[kCtxTreeLevel] < LEVEL_DAY || TeamShooting() <= 0)
        return;
    AddTeam(comp, TeamShooting());
    Host().PostRefresh(GetFormId(), REFRESH_COMP);
}

void CFormTeamReg::OnRemoveTeam()
{
    CCompetition& comp = Host().Competition();
    // Only a team chosen in the tree is removed.
    if (comp.context[kCtxEvent] != EVENT_TEAMS || comp.context[kCtxTreeLevel] < LEVEL_RELAY || Team() <= 0)
        return;
    // A team goes with its name, its side and its members at one click:
    // asked first, with No the default, so that Enter keeps it.
    if (platform::MessageBox(TextAskRemoveTeam(TeamName(comp.Team(), TeamShooting(), Team())), {},
                             platform::MessageIcon::Question, platform::MessageButtons::YesNo,
                             1) != platform::IDYES)
        return;
    RemoveTeam(comp, TeamShooting(), Team());
    // Until the refresh places the form of the node the tree then selects,
    // nothing typed here is stored.
    m_loaded = false;
    item(IDC_REPRESENTS).enable(false);
    item(IDC_NAME).enable(false);
    Host().PostRefresh(GetFormId(), REFRESH_COMP);
}

}  // namespace results
