/*
 * The form for one team shooting, the one the context's day names. It covers the name, team size,
 * ranking rule, representation and best-team flag, a grid of event rows, and a grid of the rules
 * for the current event row. Each change is written straight through a TeamShooting made anew on
 * every call. Most structural changes are followed by LoadData, which refreshes the team data and
 * rebuilds the controls from the definition. The rules grid follows the rows grid, with m_rulesOf
 * holding the row whose rules are shown. Grid edits arrive as messages whose lParam names the
 * grid.
 */
#include "results/ui/teams/FormDefTeam.h"

#include "foundation/grid/GridMessages.h"
#include "foundation/text/FieldText.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "results/changes/TeamShootings.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataTeam.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataClub.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/teams/TeamColumns.h"
#include "results/screens/teams/TeamDefinition.h"
#include "results/ui/base/FormLogTexts.h"
#include "results/ui/teams/TeamGrid.h"

#include <algorithm>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// The separate-final check starts disabled and only shows the stored flag; no handler is bound to
// it.
const ControlTemplate kFormDefTeamControls[] = {
    {.id = CFormDefTeam::IDC_NAME_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .text = "Navn p\xE5 lagskyting"},
    {.id = CFormDefTeam::IDC_NAME, .kind = ControlKind::Edit, .row = 0, .col = 1, .colSpan = 2, .limit = CFormDefTeam::kNameChars},
    {.id = CFormDefTeam::IDC_RANKING_RULE_LABEL, .kind = ControlKind::Static, .row = 0, .col = 3, .text = "Rangeringsregel"},
    {.id = CFormDefTeam::IDC_RANKING_RULE, .kind = ControlKind::ComboList, .row = 0, .col = 4, .colSpan = 2},
    {.id = CFormDefTeam::IDC_DELETE, .kind = ControlKind::Button, .row = 0, .col = 6, .text = "Fjern lagskyting"},
    {.id = CFormDefTeam::IDC_SIZE_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .text = "Antall pr. lag"},
    {.id = CFormDefTeam::IDC_SIZE, .kind = ControlKind::Edit, .row = 1, .col = 1, .style = platform::CS_NUMBER},
    {.id = CFormDefTeam::IDC_SIZE_SPIN, .kind = ControlKind::Spin, .row = 1, .col = 2, .buddy = CFormDefTeam::IDC_SIZE, .min = 1,
     .max = CDataTeam::kMaxMembers},
    {.id = CFormDefTeam::IDC_REPRESENTS_LABEL, .kind = ControlKind::Static, .row = 1, .col = 3, .text = "Representerer"},
    {.id = CFormDefTeam::IDC_REPRESENTS, .kind = ControlKind::ComboList, .row = 1, .col = 4, .colSpan = 2},
    {.id = CFormDefTeam::IDC_BEST_TEAM, .kind = ControlKind::Check, .row = 2, .col = 0, .text = "Beste lag"},
    {.id = CFormDefTeam::IDC_SEPARATE_FINAL, .kind = ControlKind::Check, .row = 2, .col = 1, .colSpan = 2,
     .text = "Eget finalelag", .style = platform::CS_DISABLED},
    {.id = CFormDefTeam::IDC_ROWS_LABEL, .kind = ControlKind::Static, .row = 3, .col = 0, .colSpan = 3,
     .text = "Oppsett av lagskyting"},
    {.id = CFormDefTeam::IDC_NEW_ROW, .kind = ControlKind::Button, .row = 3, .col = 4, .text = "Ny"},
    {.id = CFormDefTeam::IDC_REMOVE_ROW, .kind = ControlKind::Button, .row = 3, .col = 5, .text = "Fjern"},
    {.id = CFormDefTeam::IDC_ROWS, .kind = ControlKind::Custom, .row = 4, .col = 0, .colSpan = 7, .style = platform::CS_STRETCH},
    {.id = CFormDefTeam::IDC_RULES_LABEL, .kind = ControlKind::Static, .row = 5, .col = 0, .text = "Regler"},
    {.id = CFormDefTeam::IDC_NEW_RULE, .kind = ControlKind::Button, .row = 5, .col = 4, .text = "Ny"},
    {.id = CFormDefTeam::IDC_REMOVE_RULE, .kind = ControlKind::Button, .row = 5, .col = 5, .text = "Fjern"},
    {.id = CFormDefTeam::IDC_RULES, .kind = ControlKind::Custom, .row = 6, .col = 0, .colSpan = 7, .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kFormDefTeamTemplate{.id = CFormDefTeam::IDD, .cx = 420, .cy = 260, .controls = kFormDefTeamControls};
const platform::TemplateListing kFormDefTeamListed{kFormDefTeamTemplate, __FILE__};

}  // namespace

CFormDefTeam::CFormDefTeam(FormHost& host, QWidget* parent)
    : CResForm(kFormDefTeamTemplate, host, parent), m_rows(PlaceGrid(IDC_ROWS)), m_rules(PlaceGrid(IDC_RULES))
{
    OnKillFocus(IDC_NAME, [this] { OnNameKillFocus(); });
    OnKillFocus(IDC_SIZE, [this] { OnSizeKillFocus(); });
    OnSelChange(IDC_RANKING_RULE, [this] { OnRankingRule(); });
    OnSelChange(IDC_REPRESENTS, [this] { OnRepresents(); });
    OnClick(IDC_BEST_TEAM, [this] { OnBestTeam(); });
    OnClick(IDC_NEW_ROW, [this] { OnNewRow(); });
    OnClick(IDC_REMOVE_ROW, [this] { OnRemoveRow(); });
    OnClick(IDC_NEW_RULE, [this] { OnNewRule(); });
    OnClick(IDC_REMOVE_RULE, [this] { OnRemoveRule(); });
    OnClick(IDC_DELETE, [this] { OnDelete(); });
}

CFormDefTeam::~CFormDefTeam() = default;

// This is read from the host's competition context on every call, so the form always works on
// whatever team shooting is current there.
int CFormDefTeam::TeamShooting() const
{
    // Under the branch of team shootings the day is the team shooting.
    return const_cast<CFormDefTeam*>(this)->Host().Competition().context[kCtxDay];
}

results::TeamShooting CFormDefTeam::Definition() { return {Host().Competition().Team(), TeamShooting()}; }

void CFormDefTeam::OnInitialUpdate()
{
    // The spin range is set on every initial update, but the set-up and first load happen only
    // once. m_setUp also keeps OnSizeKillFocus from writing a size before that first load.
    item(IDC_SIZE_SPIN).setRange(1, CDataTeam::kMaxMembers);
    if (m_setUp)
        return;
    SetUp();
    LoadData();
    m_setUp = true;
}

void CFormDefTeam::SetUp()
{
    platform::Control rules = item(IDC_RANKING_RULE);
    rules.resetContent();
    // Rule i gets string IDS_RANKING_RULE_FIRST + i and item data i, so the selected row is the
    // stored rule number.
    for (int rule = 0; rule < kRankingRules; ++rule)
        rules.addItem(ResString(IDS_RANKING_RULE_FIRST + rule), rule);
    rules.setSelection(-1);
    DefineTeamColumns(*m_rows, kTeamRowColumns, true);
    DefineTeamColumns(*m_rules, kTeamRuleColumns, true);
    m_rows->m_firstColumn = 0;
    m_rules->m_firstColumn = 0;
    m_rows->m_defaultLastColumn = kTeamRowColumnCount - 1;
    m_rules->m_defaultLastColumn = kTeamRuleColumnCount - 1;
}

void CFormDefTeam::LoadData()
{
    BV_LOG(m_log, 10, "DefTeam.LoadData Start");
    // The team data is refreshed before the definition is read, so the controls show what is
    // stored now.
    Host().Competition().Team().Refresh();
    const results::TeamShooting shooting = Definition();
    // m_name and m_size keep the shown values, so the kill-focus handlers write only what changed.
    m_name = shooting.Name();
    m_size = shooting.Size();
    item(IDC_NAME).setText(m_name);
    item(IDC_SIZE).setNumber(m_size);
    item(IDC_BEST_TEAM).setCheck(shooting.BestTeamOnly());
    item(IDC_SEPARATE_FINAL).setCheck(shooting.SeparateFinal());
    item(IDC_RANKING_RULE).setSelection(shooting.RankRule());
    FillRepresentation();
    FillRows();
    // Rules come after rows, since ReloadRules reads the rows grid's current row.
    ReloadRules();
    BV_LOG(m_log, 10, "DefTeam.LoadData End");
}

void CFormDefTeam::FillRepresentation()
{
    CCompetition& comp = Host().Competition();
    CDataClub& clubs = Host().Clubs();
    clubs.LoadOrg(comp.orgType);
    platform::Control represents = item(IDC_REPRESENTS);
    represents.resetContent();
    represents.addItem("Foreninger", 0);
    OrgRecord org{};
    // The list index is the representation code: 0 is clubs, 1 is the organisation's name, and 2
    // to 4 are the register's captions for levels 0 to 2. The name entry is added even when blank,
    // so the levels keep their indexes.
    const bool named = clubs.Get(&org, comp.orgType, 2 * 16 + kOrgName) == 0;
    represents.addItem(named ? FieldText(org.text, sizeof org.text) : std::string(), 1);
    for (int level = 0; level < 3; ++level)
        represents.addItem(clubs.Caption(level), 2 + level);
    represents.setSelection(Definition().Representation());
}

void CFormDefTeam::FillRows()
{
    CCompetition& comp = Host().Competition();
    CGridList& g = *m_rows;
    // The current row is taken before clearing. For example, the cursor on row 4 of five, after
    // one row is removed, lands on row 3 of the four left.
    const int current = g.m_currentRow;
    ClearTeamGrid(g);
    SetTeamChoices(g, kRowEvent, EventChoices(comp), true);
    for (int r : ShownEventRows(comp.Team(), TeamShooting())) {
        // Each row's item data is its row number r in the definition, which need not equal the
        // grid row.
        const int row = g.InsertItem(g.GetItemCount(), "");
        g.SetItemData(row, r);
        ShowRowTexts(row);
    }
    SetTeamRows(g, kTeamRowColumnCount - 1);
    // The current row stays where it was, within the rows there are.
    const int rows = g.GetItemCount();
    if (rows > 0) {
        const int row = std::clamp(current, 0, rows - 1);
        g.m_currentRow = static_cast<int16_t>(row);
        g.SelectItem(row);
        g.EnsureVisible(row);
    }
    g.viewport()->update();
}

int CFormDefTeam::CurrentEventRow() const
{
    const CGridList& g = *m_rows;
    const int row = g.m_currentRow;
    // 0 stands for no row; callers treat 0 and below as none.
    return row >= 0 && row < g.GetItemCount() ? static_cast<int>(g.GetItemData(row)) : 0;
}

int CFormDefTeam::CurrentRule() const
{
    const CGridList& g = *m_rules;
    const int row = g.m_currentRow;
    return row >= 0 && row < g.GetItemCount() ? static_cast<int>(g.GetItemData(row)) : 0;
}

void CFormDefTeam::ReloadRules()
{
    CCompetition& comp = Host().Competition();
    CGridList& g = *m_rules;
    const int current = g.m_currentRow;
    ClearTeamGrid(g);
    // Both choice columns are emptied first, so when the current row has no event, or its event is
    // gone, the grid is left without rules or choices.
    SetTeamChoices(g, kRuleClasses, {}, false);
    SetTeamChoices(g, kRuleCategories, {}, false);
    // This is a grid row index, -1 when there are no rows; OnGridSelChange compares selections
    // against it.
    m_rulesOf = m_rows->GetItemCount() > 0 ? m_rows->m_currentRow : -1;
    const int t = TeamShooting();
    const int r = CurrentEventRow();
    const int e = r > 0 ? Definition().RowEvent(r) : 0;
    if (e > 0 && comp.GetEvent(e)) {
        SetTeamChoices(g, kRuleClasses, ClassChoices(comp, e), true);
        SetTeamChoices(g, kRuleCategories, CategoryChoices(comp, e), true);
        // Only the rules of row r are listed, with the classes and categories of its event e as
        // the choices.
        for (int o : RulesOfRow(comp.Team(), t, r)) {
            const int row = g.InsertItem(g.GetItemCount(), "");
            g.SetItemData(row, o);
            ShowRuleTexts(row);
        }
    }
    SetTeamRows(g, kTeamRuleColumnCount - 1);
    const int rows = g.GetItemCount();
    if (rows > 0) {
        const int row = std::clamp(current, 0, rows - 1);
        g.m_currentRow = static_cast<int16_t>(row);
        g.SelectItem(row);
        g.EnsureVisible(row);
    }
    g.viewport()->update();
}

void CFormDefTeam::ShowRowTexts(int row)
{
    CGridList& g = *m_rows;
    const int r = static_cast<int>(g.GetItemData(row));
    for (int c = 0; c < kTeamRowColumnCount; ++c)
        g.SetItemText(row, c, EventRowCell(Host().Competition(), TeamShooting(), r, c));
}

void CFormDefTeam::ShowRuleTexts(int row)
{
    CGridList& g = *m_rules;
    const int o = static_cast<int>(g.GetItemData(row));
    // The rule's shown number is its grid row plus 1, not its rule number o.
    for (int c = 0; c < kTeamRuleColumnCount; ++c)
        g.SetItemText(row, c, RuleCell(Host().Competition(), TeamShooting(), o, row + 1, c));
}

intptr_t CFormDefTeam::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    // lParam carries the grid's control id; messages for any other id go to the base form.
    CGridList* grid = lParam == IDC_ROWS ? m_rows : lParam == IDC_RULES ? m_rules : nullptr;
    if (!grid)
        return CResForm::OnMessage(message, wParam, lParam);
    switch (message) {
    case WM_GRID_SELCHANGE: return OnGridSelChange(*grid, static_cast<int>(wParam));
    case WM_GRID_BEGINEDIT: return OnGridBeginEdit(*grid, BeginEditColumn(wParam), BeginEditRow(wParam));
    case WM_GRID_ENDEDIT: OnGridEndEdit(*grid, *GridRecordOf(wParam)); return 0;
    default: return CResForm::OnMessage(message, wParam, lParam);
    }
}

intptr_t CFormDefTeam::OnGridSelChange(CGridList& grid, int row)
{
    // A row of -2 is ignored outright; -1, or focus leaving the grid, only ends edit mode.
    if (row == -2)
        return 0;
    if (row == -1 || GridFocusLeft(row)) {
        grid.m_editMode = 0;
        return 0;
    }
    BV_LOG(m_log, 10, formlog::kRowChosen, row);
    // Another event row: its rules.
    if (&grid == m_rows && row != m_rulesOf)
        ReloadRules();
    return 0;
}

intptr_t CFormDefTeam::OnGridBeginEdit(CGridList& grid, int column, int row)
{
    BV_LOG(m_log, 10, formlog::kEditStarted, row, grid.m_editMode);
    if (row < 0 || row >= grid.GetItemCount())
        return 0;
    if (&grid == m_rows)
        BeginRowEdit(column, row);
    else
        BeginRuleEdit(column, row);
    return 0;
}

void CFormDefTeam::BeginRowEdit(int column, int row)
{
    CCompetition& comp = Host().Competition();
    const results::TeamShooting shooting = Definition();
    CGridList& g = *m_rows;
    // The editor is primed from stored values. The event choice points at the row's event, the
    // class choices are that event's with the row's classes ticked, the series choice points at
    // the stored sub-event, and the count editor starts from the shown text.
    const int r = static_cast<int>(g.GetItemData(row));
    const int e = shooting.RowEvent(r);
    switch (column) {
    case kRowEvent:
        g.Column(kRowEvent)->m_currentChoice = static_cast<int16_t>(g.Column(kRowEvent)->FindCode(e));
        break;
    case kRowClasses:
        SetTeamChoices(g, kRowClasses, ClassChoices(comp, e), false);
        TickTeamChoices(g, kRowClasses, shooting.RowClasses(r));
        break;
    case kRowSeries:
        SetTeamChoices(g, kRowSeries, SeriesChoices(comp, e), false);
        g.Column(kRowSeries)->m_currentChoice =
            static_cast<int16_t>(g.Column(kRowSeries)->FindCode(shooting.RowSubEvent(r)));
        break;
    case kRowCounted: SetStartText(g, kRowCounted, g.GetItemText(row, kRowCounted)); break;
    default: break;
    }
}

void CFormDefTeam::BeginRuleEdit(int column, int row)
{
    const results::TeamShooting shooting = Definition();
    CGridList& g = *m_rules;
    const int o = static_cast<int>(g.GetItemData(row));
    switch (column) {
    case kRuleClasses:
        // Ticks are applied only while the column is a choice column, as ReloadRules set it for
        // the current event.
        if (g.GetColumnType(column) == GRID_CHOICE)
            TickTeamChoices(g, column, shooting.RuleClasses(o));
        break;
    case kRuleCategories:
        if (g.GetColumnType(column) == GRID_CHOICE)
            TickTeamChoices(g, column, shooting.RuleCategories(o));
        break;
    case kRuleMin:
    case kRuleMax: SetStartText(g, column, g.GetItemText(row, column)); break;
    default: break;
    }
}

void CFormDefTeam::OnGridEndEdit(CGridList& grid, const GridEditRecord& record)
{
    BV_LOG(m_log, 10, formlog::kRowChanged, record.row + 1);
    if (record.row < 0 || record.row >= grid.GetItemCount())
        return;
    // A cancel is a choice of -1 in a choice column or a null text in a text column; either way
    // the definition is left untouched.
    const bool choice = grid.GetColumnType(record.column) == GRID_CHOICE;
    if (choice ? record.param == -1 : record.text == nullptr) {
        BV_LOG(m_log, 10, formlog::kCancelAsked);
        return;
    }
    if (&grid == m_rows)
        EndRowEdit(record);
    else
        EndRuleEdit(record);
}

void CFormDefTeam::EndRowEdit(const GridEditRecord& record)
{
    CGridList& g = *m_rows;
    const int r = static_cast<int>(g.GetItemData(record.row));
    switch (record.column) {
    case kRowEvent:
        // A new event changes which classes and categories exist, so the rules are reloaded. This
        // case redraws its own row and returns before the common redraw.
        if (g.GetColumnType(kRowEvent) != GRID_CHOICE || record.param < 0)
            return;
        Definition().SetRowEvent(r, static_cast<int>(record.param));
        ShowRowTexts(record.row);
        ReloadRules();
        return;
    case kRowClasses:
        // The ticked codes replace the row's classes as a whole.
        Definition().SetRowClasses(r, CodeBytes(TickedTeamCodes(g, kRowClasses)));
        break;
    case kRowSeries:
        if (record.param < 0)
            return;
        Definition().SetRowSubEvent(r, static_cast<int>(record.param));
        break;
    case kRowCounted: Definition().SetRowCounted(r, ReadCountText(record.text)); break;
    default: return;
    }
    ShowRowTexts(record.row);
}

void CFormDefTeam::EndRuleEdit(const GridEditRecord& record)
{
    CGridList& g = *m_rules;
    const int o = static_cast<int>(g.GetItemData(record.row));
    // Class and category ticks are stored only from a choice column.
    const bool choice = g.GetColumnType(record.column) == GRID_CHOICE;
    switch (record.column) {
    case kRuleClasses:
        if (!choice)
            return;
        Definition().SetRuleClasses(o, CodeBytes(TickedTeamCodes(g, kRuleClasses)));
        break;
    case kRuleCategories:
        if (!choice)
            return;
        Definition().SetRuleCategories(o, CodeBytes(TickedTeamCodes(g, kRuleCategories)));
        break;
    case kRuleMin: Definition().SetRuleMin(o, ReadLimitText(record.text)); break;
    case kRuleMax: Definition().SetRuleMax(o, ReadLimitText(record.text)); break;
    default: return;
    }
    ShowRuleTexts(record.row);
}

void CFormDefTeam::OnNameKillFocus()
{
    const std::string name = item(IDC_NAME).text();
    // Unchanged names are not written, but the competition refresh is posted every time focus
    // leaves the field.
    if (name != m_name) {
        Definition().SetName(name);
        m_name = name;
    }
    Host().PostRefresh(GetFormId(), REFRESH_COMP);
}

void CFormDefTeam::OnSizeKillFocus()
{
    if (!m_setUp)
        return;
    // The number is clamped by ClampTeamSize and written back, so the field shows the stored size.
    const int size = ClampTeamSize(item(IDC_SIZE).number());
    if (size != m_size) {
        Definition().SetSize(size);
        m_size = size;
    }
    item(IDC_SIZE).setNumber(size);
}

void CFormDefTeam::OnRankingRule()
{
    const int rule = item(IDC_RANKING_RULE).selection();
    if (rule < 0)
        return;
    Definition().SetRankRule(rule);
    // The whole form is reloaded after the rule changes.
    LoadData();
}

void CFormDefTeam::OnRepresents()
{
    const int index = item(IDC_REPRESENTS).selection();
    // The list index is stored as the code, as FillRepresentation built it; no reload follows.
    if (index >= 0)
        Definition().SetRepresentation(index);
}

void CFormDefTeam::OnBestTeam()
{
    Definition().SetBestTeamOnly(item(IDC_BEST_TEAM).check() != 0);
}

void CFormDefTeam::OnNewRow()
{
    // LoadData shows the new row, and the cursor keeps its old index, clamped.
    Definition().AddEventRow();
    LoadData();
}

void CFormDefTeam::OnRemoveRow()
{
    const int r = CurrentEventRow();
    // With no current row, Remove beeps, while New rule in the same case does nothing.
    if (r <= 0) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Default);
        return;
    }
    Definition().RemoveEventRow(r);
    LoadData();
}

void CFormDefTeam::OnNewRule()
{
    const int r = CurrentEventRow();
    if (r <= 0)
        return;
    Definition().AddRule(r);
    LoadData();
}

void CFormDefTeam::OnRemoveRule()
{
    const int o = CurrentRule();
    if (o <= 0) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Default);
        return;
    }
    Definition().RemoveRule(o);
    LoadData();
}

void CFormDefTeam::OnDelete()
{
    // When Delete refuses, only the message is shown. On success a competition refresh is posted,
    // and the form itself is not reloaded here.
    if (!Definition().Delete()) {
        platform::MessageBox(TextDeleteTeamsBeforeDefinition());
        return;
    }
    Host().PostRefresh(GetFormId(), REFRESH_COMP);
}

}  // namespace results
