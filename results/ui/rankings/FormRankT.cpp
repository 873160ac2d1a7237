/*
 * Shows the team ranking of the team shooting chosen in the tree and lets the shoot-off order of
 * each team be typed. LoadData makes the ranking anew in m_list and fills one grid row per result
 * row, keeping the ranking row index as item data. End edit maps the grid row back through that
 * index to a team, stores its shoot-off and refills the row; the new order shows only after the
 * next load. DrawRow repaints greyed text in the normal window colour.
 */
#include "results/ui/rankings/FormRankT.h"

#include "foundation/files/BVLog.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/rankings/RankCells.h"
#include "results/ui/base/FormLogTexts.h"
#include "results/ui/rankings/RankGrid.h"

#include <QGridLayout>
#include <QPainter>

namespace results {
namespace {

using platform::ControlKind;

const platform::ControlTemplate kRankTControls[] = {
    {.id = CFormRankT::IDC_GRID, .kind = ControlKind::Custom, .row = 0, .col = 0},
};
// A single custom grid control fills the form.
const platform::DialogTemplate kRankTForm{.id = CFormRankT::IDD, .cx = 97, .cy = 39, .controls = kRankTControls};
const platform::TemplateListing kRankTFormListed{kRankTForm, __FILE__};

}  // namespace

CFormRankT::CFormRankT(FormHost& host, QWidget* parent) : CRankGridForm(kRankTForm, IDC_GRID, host, parent)
{
}

CFormRankT::~CFormRankT() = default;

void CFormRankT::OnInitialUpdate()
{
    DefineRankGrid(*m_grid, kTeamRankColumns);
    // These set the grid's default span, but LoadData limits every row to the shoot-off column.
    m_grid->m_firstColumn = TEAMRANK_SHOOTOFF;
    m_grid->m_defaultLastColumn = TEAMRANK_PRIZE;
    LoadData();
}

// Under the tree's branch of team shootings a day is a team shooting.
bool CFormRankT::OnTeamShooting()
{
    const auto& ctx = Host().Competition().context;
    // Both the tree level and the event must match; a day under another event is not a team
    // shooting.
    return ctx[kCtxTreeLevel] >= LEVEL_DAY && ctx[kCtxEvent] == EVENT_TEAMS;
}

// Means a team shooting only while OnTeamShooting holds.
int CFormRankT::TeamShooting() { return Host().Competition().context[kCtxDay]; }

void CFormRankT::LoadData()
{
    // Cleared before the check, so leaving the team branch leaves an empty grid.
    m_grid->DeleteAllItems();
    m_grid->m_lastColumn.clear();
    m_grid->m_rowCount = 0;
    if (!OnTeamShooting())
        return;
    m_list.MakeTeamRanking(TeamShooting());
    const int count = static_cast<int>(m_list.resultRows.size());
    for (int r = 0; r < count; ++r) {
        FillRow(r);
        // The item data is the ranking row index, read back at end edit to find the team.
        m_grid->SetItemData(r, r);
    }
    m_grid->m_rowCount = static_cast<int16_t>(count);
    // Only the shoot-off order is typed.
    m_grid->m_lastColumn.assign(static_cast<size_t>(count), TEAMRANK_SHOOTOFF);
    // std::max keeps the redraw range valid when there are no teams.
    m_grid->RedrawItems(0, std::max(0, count - 1));
}

void CFormRankT::FillRow(int row)
{
    SetRankGridRow(*m_grid, row, TeamRankRowCells(m_list, Host().Competition(), TeamShooting(), row));
}

intptr_t CFormRankT::OnGridBeginEdit(int column, int row)
{
    BV_LOG(ProgramLog(), 10, formlog::kEditStarted, row, m_grid->m_editMode);
    CGridColumn* def = m_grid->Column(column);
    if (GetFormId() != FORMID_NONE && def && column == TEAMRANK_SHOOTOFF) {
        // Ensures m_texts[0] exists, then seeds the editor with the cell's current text.
        def->SetChoiceCount(std::max<int>(def->m_choiceCount, 1));
        def->m_texts[0] = m_grid->GetItemText(row, column);
    }
    return 0;
}

void CFormRankT::OnGridEndEdit(const GridEditRecord& record)
{
    BV_LOG(ProgramLog(), 10, formlog::kRowChanged, record.row + 1);
    if (record.row < 0)
        return;
    if (record.param == -1) {
        BV_LOG(ProgramLog(), 10, formlog::kCancelAsked);
        return;
    }
    // Only the shoot-off column is stored, and only while the tree still shows a team shooting.
    if (!OnTeamShooting() || GetFormId() == FORMID_NONE || record.column != TEAMRANK_SHOOTOFF)
        return;
    const int team = TeamRankRowTeam(m_list, static_cast<int>(m_grid->GetItemData(record.row)));
    const std::string text = record.text ? std::string(record.text) : std::string();
    // A failed write is only logged; the row is refilled either way.
    if (StoreTeamShootOff(Host().Competition().TeamMembers(), TeamShooting(), team, text) != 0)
        BV_LOG(ProgramLog(), 80, "Shoot-off of team %d not written", team);
    // The number shows at once; the order follows at the next load.
    FillRow(record.row);
    m_grid->RedrawItems(record.row, record.row);
}

void CFormRankT::DrawRow(QPainter& painter, int row, const QRect& rect)
{
    // Rows at or past the row count are left blank.
    if (row >= m_grid->m_rowCount)
        return;
    // Only the shoot-off order is typed; the place, the team, its points and
    // its prize are read in the text's own colour, not greyed as cells
    // nothing can be typed in would be.
    CGridList& grid = *m_grid;
    grid.DrawRowCells(painter, row, rect, [&grid](QPainter& p, int, int) {
        // Only a pen in the grey-text colour is changed; the other cell colours stay as drawn.
        if (p.pen().color() == grid.Color(GridColor::GrayText))
            p.setPen(grid.Color(GridColor::WindowText));
    });
}

}  // namespace results
