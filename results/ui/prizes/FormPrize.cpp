/*
 * Shows the current event's class prize lists in one grid, one row per list, with buttons to add
 * and remove lists. LoadData refreshes the prize file, defines the columns again and refills every
 * row from the file. Grid messages arrive through OnMessage: a begin edit prepares the cell's
 * column, and an end edit stores the value, shows the file's value again and marks the web pages
 * stale. A LoadData that comes during an edit only sets m_reloadPending, which the next begin edit
 * turns into a refused edit and a reload.
 */
#include "results/ui/prizes/FormPrize.h"

#include "foundation/files/BVLog.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "results/changes/PrizeLists.h"
#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/prizes/PrizeCells.h"
#include "results/screens/prizes/PrizeValues.h"
#include "results/ui/base/FormLogTexts.h"
#include "results/ui/prizes/PrizeGrid.h"

#include <QGridLayout>
#include <QPainter>

namespace results {
namespace {

using platform::ControlKind;

const platform::ControlTemplate kClassPrizeControls[] = {
    {.id = CFormPrize::IDC_NEW, .kind = ControlKind::Button, .row = 0, .col = 0},
    {.id = CFormPrize::IDC_REMOVE, .kind = ControlKind::Button, .row = 0, .col = 1},
    {.id = CFormPrize::IDC_GRID, .kind = ControlKind::Custom, .row = 1, .col = 0, .colSpan = 3},
};
const platform::DialogTemplate kClassPrizeTemplate{.id = CFormPrize::IDD, .cx = 134, .cy = 82, .controls = kClassPrizeControls};
const platform::TemplateListing kClassPrizeTemplateListed{kClassPrizeTemplate, __FILE__};

constexpr int kClassPrizeLast = kClassPrizeColumnCount - 1;
constexpr PrizeListKind kClassPrizeKind = PrizeListKind::Class;

}  // namespace

CFormPrize::CFormPrize(FormHost& host, QWidget* parent) : CResForm(kClassPrizeTemplate, host, parent)
{
    m_grid = PlaceGrid(IDC_GRID);
    m_grid->SetDrawItem([this](QPainter& painter, int row, const QRect& rect) {
        DrawPrizeRow(*m_grid, painter, row, rect);
    });
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // The grid fills the form; the buttons keep their size above it.
        grid->setRowStretch(1, 1);
        grid->setColumnStretch(2, 1);
    }
    OnClick(IDC_NEW, [this] { OnNew(); });
    OnClick(IDC_REMOVE, [this] { OnRemove(); });
}

CFormPrize::~CFormPrize() = default;

void CFormPrize::OnInitialUpdate()
{
    // Button texts, headers and the first load are set up only when GetFormId() is FORMID_NONE.
    if (GetFormId() != FORMID_NONE)
        return;
    item(IDC_NEW).setText(ResString(IDS_PRIZE_CLASS_NEW));
    item(IDC_REMOVE).setText(ResString(IDS_PRIZE_CLASS_REMOVE));
    InsertPrizeHeaders(*m_grid, kClassPrizeColumns);
    m_grid->m_firstColumn = 0;
    m_grid->m_defaultLastColumn = kClassPrizeLast;
    LoadData();
}

CDataEvent* CFormPrize::Event()
{
    CCompetition& comp = Host().Competition();
    const int n = comp.context[kCtxEvent];
    // There is no event at competition level or above, nor for a number outside 1 to EVENT_TEAMS -
    // 1; callers then empty the grid or do nothing.
    if (comp.context[kCtxTreeLevel] <= LEVEL_COMP || n <= 0 || n >= EVENT_TEAMS)
        return nullptr;
    return comp.GetEvent(n);
}

void CFormPrize::LoadData()
{
    CDataEvent* event = Event();
    if (!event) {
        EmptyPrizeGrid(*m_grid);
        return;
    }
    // While the grid is in edit mode the rows are not rebuilt under the open cell; the reload is
    // only noted.
    if (m_grid->m_editMode != 0) {
        m_reloadPending = true;
        return;
    }
    // The file is read again before the columns are defined, so the choice lists come from the
    // same state as the rows.
    event->Prizes().Refresh();
    DefineColumns(*event);
    EmptyPrizeGrid(*m_grid);
    for (int p : ClassPrizeRows(event->Prizes())) {
        AddPrizeRow(*m_grid, p, kClassPrizeLast);
        FillRow(*event, m_grid->GetItemCount() - 1);
    }
    m_reloadPending = false;
    UpdateData(false);
}

void CFormPrize::DefineColumns(CDataEvent& event)
{
    CCompetition& comp = Host().Competition();
    for (int c = 0; c < kClassPrizeColumnCount; ++c) {
        const PrizeColumn& def = kClassPrizeColumns[static_cast<size_t>(c)];
        DefinePrizeColumn(*m_grid, c, def, PrizeChoiceRows(def.choices, comp.Comp(), event.Settings(), event.Number()));
    }
}

void CFormPrize::FillRow(CDataEvent& event, int row)
{
    // The row's item data holds the list number that LoadData passed to AddPrizeRow.
    const int p = static_cast<int>(m_grid->GetItemData(row));
    for (int c = 0; c < kClassPrizeColumnCount; ++c)
        m_grid->SetItemText(row, c,
                            PrizeCellText(event.Prizes(), kClassPrizeKind, p, kClassPrizeColumns[static_cast<size_t>(c)],
                                          *m_grid->Column(c)));
}

void CFormPrize::MarkWebStale()
{
    if (CDataEvent* event = Event())
        MarkEventAndIndex(Host().Competition().Web(), event->Number());
}

bool CFormPrize::MayStore(CDataEvent& event)
{
    // The list and the marks of its pages go together: a file of the two
    // that may not be written refuses the edit before either is touched.
    return MayWriteSettings(event.Prizes()) && MayWriteSettings(Host().Competition().Web());
}

intptr_t CFormPrize::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    // A begin edit packs column and row into wParam; an end edit's wParam leads to the grid's edit
    // record.
    switch (static_cast<unsigned>(message)) {
    case WM_GRID_SELCHANGE: OnGridSelChange(wParam); return 0;
    case WM_GRID_BEGINEDIT: return OnGridBeginEdit(BeginEditColumn(wParam), BeginEditRow(wParam));
    case WM_GRID_ENDEDIT: OnGridEndEdit(*GridRecordOf(wParam)); return 0;
    default: return CResForm::OnMessage(message, wParam, lParam);
    }
}

void CFormPrize::OnGridSelChange(intptr_t row)
{
    // Clearing the edit mode once GridFocusLeft holds lets a later LoadData rebuild the rows
    // instead of deferring.
    if (GridFocusLeft(row) && GetFormId() != FORMID_NONE)
        m_grid->m_editMode = 0;
}

intptr_t CFormPrize::OnGridBeginEdit(int column, int row)
{
    BV_LOG(ProgramLog(), 10, formlog::kEditStarted, row, m_grid->m_editMode);
    if (m_reloadPending) {
        // What the grid shows is older than the file: the office sees the
        // new state first and starts the edit again. The focus goes to the
        // form, and with it the grid's edit mode.
        setFocus();
        m_grid->m_editMode = 0;
        LoadData();
        platform::CurrentPrompter().Beep(platform::BeepKind::Default);
        // Returning 1 refuses the edit; this check comes before all others, so no cell of the
        // stale grid is opened.
        return 1;
    }
    CDataEvent* event = Event();
    // With an out-of-range row or column, no event, or FORMID_NONE, the edit goes ahead with
    // nothing prepared.
    if (GetFormId() == FORMID_NONE || !event || row < 0 || row >= m_grid->GetItemCount() || column < 0 ||
        column >= kClassPrizeColumnCount)
        return 0;
    const int p = static_cast<int>(m_grid->GetItemData(row));
    PreparePrizeEdit(event->Prizes(), kClassPrizeKind, p, kClassPrizeColumns[static_cast<size_t>(column)],
                     *m_grid->Column(column));
    return 0;
}

void CFormPrize::OnGridEndEdit(const GridEditRecord& record)
{
    BV_LOG(ProgramLog(), 10, formlog::kRowChanged, record.row + 1);
    if (record.row < 0 || record.row >= m_grid->GetItemCount() || record.column < 0 ||
        record.column >= kClassPrizeColumnCount)
        return;
    const PrizeColumn& def = kClassPrizeColumns[static_cast<size_t>(record.column)];
    // A param of -1 is the grid's cancel, except in a check column, where the end still goes on to
    // the store.
    if (record.param == -1 && def.cell != PrizeCell::Check) {
        BV_LOG(ProgramLog(), 10, formlog::kCancelAsked);
        return;
    }
    CDataEvent* event = Event();
    if (GetFormId() == FORMID_NONE || !event)
        return;
    const int p = static_cast<int>(m_grid->GetItemData(record.row));
    // MayStore comes first, so StorePrizeEdit is not called at all when either file may not be
    // written.
    const bool stored =
        MayStore(*event) && StorePrizeEdit(event->Prizes(), kClassPrizeKind, p, def, *m_grid->Column(record.column), record);
    // Refused, the cell shows again what the file holds.
    m_grid->SetItemText(record.row, record.column,
                        PrizeCellText(event->Prizes(), kClassPrizeKind, p, def, *m_grid->Column(record.column)));
    // Only a stored edit marks the event's pages and the index stale.
    if (stored)
        MarkWebStale();
}

void CFormPrize::OnNew()
{
    CDataEvent* event = Event();
    if (!event || !MayStore(*event))
        return;
    // Adding writes the file at once; the reload then shows the new list as a row.
    AddClassPrizeList(event->Prizes());
    MarkWebStale();
    LoadData();
}

void CFormPrize::OnRemove()
{
    CDataEvent* event = Event();
    const int row = m_grid->m_currentRow;
    if (event && row >= 0 && row < m_grid->m_rowCount) {
        // The question comes before the write check, so a refusal is found only after the user
        // agreed.
        if (platform::MessageBox(TextAskRemovePrize(), {}, platform::MessageIcon::Question,
                                 platform::MessageButtons::OkCancel) == platform::IDOK &&
            MayStore(*event)) {
            RemoveClassPrizeList(event->Prizes(), static_cast<int>(m_grid->GetItemData(row)));
            MarkWebStale();
        }
    }
    // The grid is reloaded in every case, also after Cancel or with no row selected.
    LoadData();
}

}  // namespace results
