/*
 * Lists every ranking PressRows finds in the competition, with whether it is in the press list and
 * how many places it gives, and writes each edit back for that row. LoadData keeps the rows in
 * m_rows in grid order, so grid row r and m_rows[r] describe the same ranking; RowAt is the
 * bounds-checked bridge between them. Begin edit seeds the places editor with the stored count,
 * and end edit writes the toggle or the places and then refills only the edited row.
 */
#include "results/ui/rankings/FormPress.h"

#include "foundation/files/BVLog.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/rankings/RankColumns.h"
#include "results/ui/rankings/RankGrid.h"

#include <QPainter>

namespace results {
namespace {

using platform::ControlKind;

const platform::ControlTemplate kPressControls[] = {
    {.id = CFormPress::IDC_GRID, .kind = ControlKind::Custom, .row = 0, .col = 0},
};
const platform::DialogTemplate kPressForm{.id = CFormPress::IDD, .cx = 134, .cy = 77, .controls = kPressControls};
const platform::TemplateListing kPressFormListed{kPressForm, __FILE__};

}  // namespace

CFormPress::CFormPress(FormHost& host, QWidget* parent) : CRankGridForm(kPressForm, IDC_GRID, host, parent)
{
}

CFormPress::~CFormPress() = default;

void CFormPress::OnInitialUpdate()
{
    DefineRankGrid(*m_grid, kPressColumns);
    // Rows are editable from the active mark through the places column.
    m_grid->m_firstColumn = PRESS_ACTIVE;
    m_grid->m_defaultLastColumn = PRESS_PLACES;
    LoadData();
}

void CFormPress::LoadData()
{
    m_grid->DeleteAllItems();
    // The whole row list is replaced; any PressRow pointer taken from m_rows before this no longer
    // holds.
    m_rows = PressRows(Host().Competition());
    const int count = static_cast<int>(m_rows.size());
    for (int r = 0; r < count; ++r) {
        FillRow(r);
        m_grid->SetItemData(r, static_cast<intptr_t>(m_rows[static_cast<size_t>(r)].Key()));
    }
    m_grid->m_rowCount = static_cast<int16_t>(count);
    // Every row gets the same last editable column.
    m_grid->m_lastColumn.assign(static_cast<size_t>(count), PRESS_PLACES);
    // std::max keeps the range valid when there are no rows: 0 rows redraw the range 0 to 0.
    m_grid->RedrawItems(0, std::max(0, count - 1));
}

const PressRow* CFormPress::RowAt(int row) const
{
    // Returns null for any row outside m_rows, which the edit handlers treat as nothing to do.
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

void CFormPress::FillRow(int row)
{
    if (const PressRow* press = RowAt(row))
        SetRankGridRow(*m_grid, row, PressCells(Host().Competition(), *press));
}

intptr_t CFormPress::OnGridBeginEdit(int column, int row)
{
    BV_LOG(ProgramLog(), 10, "Edit %d EditMode=%d", row, m_grid->m_editMode);
    CGridColumn* def = m_grid->Column(column);
    const PressRow* press = RowAt(row);
    if (GetFormId() != FORMID_NONE && def && press && column == PRESS_PLACES) {
        // Makes sure at least one choice slot exists before m_texts[0] is written.
        def->SetChoiceCount(std::max<int>(def->m_choiceCount, 1));
        def->m_texts[0] = std::to_string(PressPlaces(Host().Competition(), *press));
    }
    return 0;
}

void CFormPress::OnGridEndEdit(const GridEditRecord& record)
{
    BV_LOG(ProgramLog(), 10, "Form.Change Lane=%d", record.row + 1);
    if (record.row < 0)
        return;
    if (record.param == -1) {
        BV_LOG(ProgramLog(), 10, "Cancel?\r\n");
        return;
    }
    const PressRow* press = RowAt(record.row);
    if (GetFormId() == FORMID_NONE || !press)
        return;
    int rc = 0;
    if (record.column == PRESS_ACTIVE)
        rc = TogglePressActive(Host().Competition(), *press);
    else if (record.column == PRESS_PLACES)
        rc = StorePressPlaces(Host().Competition(), *press, record.text ? std::string(record.text) : std::string());
    // A failed write is only logged; the row is refilled either way, so the grid shows what is
    // stored.
    if (rc != 0)
        BV_LOG(ProgramLog(), 80, "Press list item of row %d not written", record.row + 1);
    FillRow(record.row);
    m_grid->RedrawItems(record.row, record.row);
}

void CFormPress::DrawRow(QPainter& painter, int row, const QRect& rect) { DrawRankGridRow(*m_grid, painter, row, rect); }

}  // namespace results
