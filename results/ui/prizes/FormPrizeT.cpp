/*
 * Edits the prize settings of the team shooting picked in the tree: the entry fee, which of two
 * prize orders ranks the list, and one prize text per place, all read from and written to the
 * competition's team config. LoadData rebuilds the fee text, the order combo and the grid from
 * that config, and the other handlers call it again after a change alters the number of places.
 * Every handler first asks TeamShooting for the shooting number and does nothing (or beeps) when
 * there is none. The fee and order handlers write as soon as the value is left, and the place
 * texts are written when a grid edit ends.
 */
#include "results/ui/prizes/FormPrizeT.h"

#include "foundation/files/BVLog.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "results/changes/PrizeLists.h"
#include "results/changes/TeamShootings.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/prizes/PrizeCells.h"
#include "results/screens/prizes/PrizeValues.h"
#include "results/ui/prizes/PrizeGrid.h"

#include <QGridLayout>
#include <QPainter>

namespace results {
namespace {

using platform::ControlKind;

// Laid out as a grid of rows 0 to 3: the fee and order rows each have a label in column 0 and its
// field in column 1, then the two buttons, then the grid spanning columns 0 to 2.
const platform::ControlTemplate kTeamPrizeControls[] = {
    {.id = CFormPrizeT::IDC_FEE_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0},
    {.id = CFormPrizeT::IDC_FEE, .kind = ControlKind::Edit, .row = 0, .col = 1, .style = platform::CS_RIGHT},
    {.id = CFormPrizeT::IDC_ORDER_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0},
    {.id = CFormPrizeT::IDC_ORDER, .kind = ControlKind::ComboList, .row = 1, .col = 1},
    {.id = CFormPrizeT::IDC_NEW, .kind = ControlKind::Button, .row = 2, .col = 0},
    {.id = CFormPrizeT::IDC_REMOVE, .kind = ControlKind::Button, .row = 2, .col = 1},
    {.id = CFormPrizeT::IDC_GRID, .kind = ControlKind::Custom, .row = 3, .col = 0, .colSpan = 3},
};
const platform::DialogTemplate kTeamPrizeTemplate{.id = CFormPrizeT::IDD, .cx = 157, .cy = 98, .controls = kTeamPrizeControls};
const platform::TemplateListing kTeamPrizeTemplateListed{kTeamPrizeTemplate, __FILE__};

// The ranking choices are orders 2 and 3 of the team lists.
constexpr int kFirstTeamPrizeOrder = 2;
// The combo's entries in index order; index i stands for prize order i + kFirstTeamPrizeOrder, so
// order 2 is index 0 and order 3 is index 1.
constexpr int kTeamPrizeOrderIds[] = {IDS_PRIZE_ORDER_FIRST + 1, IDS_PRIZE_ORDER_FIRST + 2};

// Sounds when New or Remove is pressed while the tree shows no team shooting.
void TeamPrizeErrorSound() { platform::CurrentPrompter().Beep(platform::BeepKind::Stop); }

}  // namespace

CFormPrizeT::CFormPrizeT(FormHost& host, QWidget* parent) : CResForm(kTeamPrizeTemplate, host, parent)
{
    m_grid = PlaceGrid(IDC_GRID);
    // Drawing goes through DrawPrizeRow, which leaves rows at or past the grid's row count blank.
    m_grid->SetDrawItem([this](QPainter& painter, int row, const QRect& rect) {
        DrawPrizeRow(*m_grid, painter, row, rect);
    });
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // Row 3 (the grid) and column 2 (covered only by the spanning grid) take the extra space,
        // so the labels and fields keep their size while the grid grows.
        grid->setRowStretch(3, 1);
        grid->setColumnStretch(2, 1);
    }
    OnKillFocus(IDC_FEE, [this] { OnFeeKillFocus(); });
    OnSelChange(IDC_ORDER, [this] { OnOrderChange(); });
    OnClick(IDC_NEW, [this] { OnNew(); });
    OnClick(IDC_REMOVE, [this] { OnRemove(); });
}

CFormPrizeT::~CFormPrizeT() = default;

void CFormPrizeT::OnInitialUpdate()
{
    m_feeLabel = ResString(IDS_TEAM_PRIZE_FEE);
    m_orderLabel = ResString(IDS_TEAM_PRIZE_ORDER);
    item(IDC_NEW).setText(ResString(IDS_TEAM_PRIZE_NEW));
    item(IDC_REMOVE).setText(ResString(IDS_TEAM_PRIZE_REMOVE));
    // When a form id is set, only the labels are pushed to the controls; the grid's columns are
    // defined and the data loaded only when the id is FORMID_NONE.
    if (GetFormId() != FORMID_NONE) {
        UpdateData(false);
        return;
    }
    InsertPrizeHeaders(*m_grid, kTeamPlaceColumns);
    for (int c = 0; c < static_cast<int>(kTeamPlaceColumns.size()); ++c)
        DefinePrizeColumn(*m_grid, c, kTeamPlaceColumns[static_cast<size_t>(c)], {});
    // The first and default last editable column are the same, so the place text is the only cell
    // that can be typed in.
    m_grid->m_firstColumn = kPlaceTextColumn;
    m_grid->m_defaultLastColumn = kPlaceTextColumn;
    LoadData();
}

void CFormPrizeT::DoDataExchange(platform::DataExchange& dx)
{
    dx.Text(IDC_FEE_LABEL, m_feeLabel);
    dx.Text(IDC_ORDER_LABEL, m_orderLabel);
    dx.Text(IDC_FEE, m_feeText);
}

int CFormPrizeT::TeamShooting()
{
    const auto& ctx = Host().Competition().context;
    // Yields the day number only when the tree is on the team branch at day level or deeper;
    // otherwise 0, which every caller treats as no shooting.
    return ctx[kCtxEvent] == EVENT_TEAMS && ctx[kCtxTreeLevel] >= LEVEL_DAY ? ctx[kCtxDay] : 0;
}

void CFormPrizeT::LoadData()
{
    EmptyPrizeGrid(*m_grid);
    platform::Control order = item(IDC_ORDER);
    order.resetContent();
    const int t = TeamShooting();
    // Only numbers 1 to kLastIndex name a shooting; outside that range the grid and combo stay
    // empty and the fee field is cleared.
    if (t <= 0 || t > CBVConfig::kLastIndex) {
        m_feeText.clear();
        UpdateData(false);
        return;
    }
    CBVConfig& team = Host().Competition().Team();
    // The combo was emptied above, so it is refilled on every load.
    for (int id : kTeamPrizeOrderIds)
        order.addItem(ResString(id));
    const results::TeamShooting shooting(team, t);
    m_feeText = AmountText(shooting.Fee());
    const int choice = shooting.PrizeOrder() - kFirstTeamPrizeOrder;
    // Example: prize order 3 gives choice 1, the second entry; order 1 gives -1 and leaves nothing
    // selected.
    order.setSelection(choice == 0 || choice == 1 ? choice : -1);
    const int count = shooting.PlaceCount();
    // Places run from 1 to count; place p sits in row p - 1 with p as item data and as the text of
    // column 0.
    for (int p = 1; p <= count; ++p) {
        AddPrizeRow(*m_grid, p, kPlaceTextColumn);
        m_grid->SetItemText(p - 1, 0, std::to_string(p));
        m_grid->SetItemText(p - 1, kPlaceTextColumn, ReadPlaceText(team, TeamPlaceItems(t, p)));
    }
    UpdateData(false);
}

intptr_t CFormPrizeT::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    switch (static_cast<unsigned>(message)) {
    case WM_GRID_SELCHANGE: return 0;
    // wParam carries both the column and the row of the cell being edited.
    case WM_GRID_BEGINEDIT: return OnGridBeginEdit(BeginEditColumn(wParam), BeginEditRow(wParam));
    case WM_GRID_ENDEDIT: OnGridEndEdit(*GridRecordOf(wParam)); return 0;
    default: return CResForm::OnMessage(message, wParam, lParam);
    }
}

intptr_t CFormPrizeT::OnGridBeginEdit(int column, int row)
{
    BV_LOG(ProgramLog(), 10, "Edit %d EditMode=%d", row, m_grid->m_editMode);
    const int t = TeamShooting();
    CGridColumn* def = m_grid->Column(kPlaceTextColumn);
    // Seeds the editor's first text with the stored place text; row + 1 turns the zero-based row
    // into the place number.
    if (GetFormId() != FORMID_NONE && t > 0 && column == kPlaceTextColumn && def && !def->m_texts.empty())
        def->m_texts[0] = ReadPlaceText(Host().Competition().Team(), TeamPlaceItems(t, row + 1));
    return 0;
}

void CFormPrizeT::OnGridEndEdit(const GridEditRecord& record)
{
    const int t = TeamShooting();
    if (GetFormId() == FORMID_NONE || record.row < 0 || t <= 0)
        return;
    // A param of -1 marks a cancelled edit: nothing is written.
    if (record.param == -1) {
        BV_LOG(ProgramLog(), 10, "Cancel?\r\n");
        return;
    }
    if (record.column != kPlaceTextColumn || record.row >= m_grid->GetItemCount())
        return;
    CBVConfig& team = Host().Competition().Team();
    const PlaceTextItems items = TeamPlaceItems(t, record.row + 1);
    // A null text is written as an empty place text.
    WritePlaceText(team, items, record.text ? record.text : "");
    // Read back, so that the cell shows the text as it was stored.
    m_grid->SetItemText(record.row, kPlaceTextColumn, ReadPlaceText(team, items));
}

void CFormPrizeT::OnFeeKillFocus()
{
    const int t = TeamShooting();
    if (t <= 0 || t > CBVConfig::kLastIndex)
        return;
    const std::string text = item(IDC_FEE).text();
    // Leaving the field without changing it writes nothing.
    if (text == m_feeText)
        return;
    m_feeText = text;
    results::TeamShooting(Host().Competition().Team(), t).SetFee(ParseAmount(text));
}

void CFormPrizeT::OnOrderChange()
{
    const int t = TeamShooting();
    const int choice = item(IDC_ORDER).selection();
    // A negative selection means no entry is chosen.
    if (t <= 0 || t > CBVConfig::kLastIndex || choice < 0)
        return;
    // Maps the index back to an order: 0 gives 2, 1 gives 3.
    results::TeamShooting(Host().Competition().Team(), t).SetPrizeOrder(choice + kFirstTeamPrizeOrder);
}

void CFormPrizeT::OnNew()
{
    const int t = TeamShooting();
    if (t <= 0 || t > CBVConfig::kLastIndex) {
        TeamPrizeErrorSound();
        return;
    }
    // LoadData rebuilds the grid so its rows follow the new place count.
    AddTeamPlace(Host().Competition().Team(), t);
    LoadData();
}

void CFormPrizeT::OnRemove()
{
    const int t = TeamShooting();
    if (t <= 0 || t > CBVConfig::kLastIndex) {
        TeamPrizeErrorSound();
        return;
    }
    RemoveTeamPlace(Host().Competition().Team(), t);
    LoadData();
}

}  // namespace results
