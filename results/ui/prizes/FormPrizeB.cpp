/*
 * Shows the current event's combined prize lists in an upper grid, and the place names of the list
 * current there in a lower grid, each with add and remove buttons. CurrentList reads the list
 * number from the upper grid's current row, and FillPlaces rebuilds the lower grid from it after
 * each LoadData and when the upper grid's selection moves. Grid messages carry the grid's id in
 * lParam, which the edit handlers use to pick either the list columns or the place text. Only the
 * upper grid's edit mode defers a reload; the next begin edit in either grid then refuses and
 * reloads.
 */
#include "results/ui/prizes/FormPrizeB.h"

#include "foundation/files/BVLog.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "results/changes/PrizeLists.h"
#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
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

// The lists' buttons and grid above, the places' buttons and grid below;
// the two grids share the height.
const platform::ControlTemplate kGroupPrizeControls[] = {
    {.id = CFormPrizeB::IDC_NEW_LIST, .kind = ControlKind::Button, .row = 0, .col = 0},
    {.id = CFormPrizeB::IDC_REMOVE_LIST, .kind = ControlKind::Button, .row = 0, .col = 1},
    {.id = CFormPrizeB::IDC_LISTS, .kind = ControlKind::Custom, .row = 1, .col = 0, .colSpan = 3},
    {.id = CFormPrizeB::IDC_NEW_PLACE, .kind = ControlKind::Button, .row = 2, .col = 0},
    {.id = CFormPrizeB::IDC_REMOVE_PLACE, .kind = ControlKind::Button, .row = 2, .col = 1},
    {.id = CFormPrizeB::IDC_PLACES, .kind = ControlKind::Custom, .row = 3, .col = 0, .colSpan = 3},
};
const platform::DialogTemplate kGroupPrizeTemplate{.id = CFormPrizeB::IDD, .cx = 109, .cy = 200, .controls = kGroupPrizeControls};
const platform::TemplateListing kGroupPrizeTemplateListed{kGroupPrizeTemplate, __FILE__};

constexpr int kGroupPrizeLast = kGroupPrizeColumnCount - 1;
constexpr PrizeListKind kGroupPrizeKind = PrizeListKind::Group;

}  // namespace

CFormPrizeB::CFormPrizeB(FormHost& host, QWidget* parent) : CResForm(kGroupPrizeTemplate, host, parent)
{
    m_lists = PlaceGrid(IDC_LISTS);
    m_places = PlaceGrid(IDC_PLACES);
    // Each grid's draw callback captures its own grid pointer, so each paints its own rows.
    for (CGridList* grid : {m_lists, m_places})
        grid->SetDrawItem([grid](QPainter& painter, int row, const QRect& rect) { DrawPrizeRow(*grid, painter, row, rect); });
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setRowStretch(1, 1);
        grid->setRowStretch(3, 1);
        // Column 2 takes the spare width, so the buttons in columns 0 and 1 keep their size.
        grid->setColumnStretch(2, 1);
    }
    OnClick(IDC_NEW_LIST, [this] { OnNewList(); });
    OnClick(IDC_REMOVE_LIST, [this] { OnRemoveList(); });
    OnClick(IDC_NEW_PLACE, [this] { OnNewPlace(); });
    OnClick(IDC_REMOVE_PLACE, [this] { OnRemovePlace(); });
}

CFormPrizeB::~CFormPrizeB() = default;

void CFormPrizeB::OnInitialUpdate()
{
    if (GetFormId() != FORMID_NONE)
        return;
    item(IDC_NEW_LIST).setText(ResString(IDS_PRIZE_GROUP_NEW));
    item(IDC_REMOVE_LIST).setText(ResString(IDS_PRIZE_GROUP_REMOVE));
    item(IDC_NEW_PLACE).setText(ResString(IDS_PRIZE_PLACE_NEW));
    item(IDC_REMOVE_PLACE).setText(ResString(IDS_PRIZE_PLACE_REMOVE));
    InsertPrizeHeaders(*m_lists, kGroupPrizeColumns);
    m_lists->m_firstColumn = 0;
    m_lists->m_defaultLastColumn = kGroupPrizeLast;
    // The place columns have no choice lists and do not depend on the event, so they are defined
    // once here, while the list columns are defined again on each LoadData.
    InsertPrizeHeaders(*m_places, kGroupPlaceColumns);
    for (int c = 0; c < static_cast<int>(kGroupPlaceColumns.size()); ++c)
        DefinePrizeColumn(*m_places, c, kGroupPlaceColumns[static_cast<size_t>(c)], {});
    // In the places grid both the first and the default last column are the text column; column 0
    // only shows the place number.
    m_places->m_firstColumn = kPlaceTextColumn;
    m_places->m_defaultLastColumn = kPlaceTextColumn;
    LoadData();
}

CDataEvent* CFormPrizeB::Event()
{
    CCompetition& comp = Host().Competition();
    const int n = comp.context[kCtxEvent];
    if (comp.context[kCtxTreeLevel] <= LEVEL_COMP || n <= 0 || n >= EVENT_TEAMS)
        return nullptr;
    return comp.GetEvent(n);
}

int CFormPrizeB::CurrentList() const
{
    const int row = m_lists->m_currentRow;
    // A row outside 0 to m_rowCount - 1, such as -1, gives 0.
    return row >= 0 && row < m_lists->m_rowCount ? static_cast<int>(m_lists->GetItemData(row)) : 0;
}

void CFormPrizeB::LoadData()
{
    CDataEvent* event = Event();
    if (!event) {
        EmptyPrizeGrid(*m_lists);
        EmptyPrizeGrid(*m_places);
        return;
    }
    // Only the upper grid's edit mode is checked here.
    if (m_lists->m_editMode != 0) {
        m_reloadPending = true;
        return;
    }
    CBVConfig& prizes = event->Prizes();
    prizes.Refresh();
    DefineColumns(*event);
    EmptyPrizeGrid(*m_lists);
    for (int g : GroupPrizeRows(prizes)) {
        AddPrizeRow(*m_lists, g, kGroupPrizeLast);
        const int row = m_lists->GetItemCount() - 1;
        for (int c = 0; c < kGroupPrizeColumnCount; ++c)
            m_lists->SetItemText(row, c,
                                 PrizeCellText(prizes, kGroupPrizeKind, g, kGroupPrizeColumns[static_cast<size_t>(c)],
                                               *m_lists->Column(c)));
    }
    m_reloadPending = false;
    // The places follow only after the lists grid is rebuilt, so they read whichever list is
    // current in it.
    FillPlaces();
    UpdateData(false);
}

void CFormPrizeB::DefineColumns(CDataEvent& event)
{
    CCompetition& comp = Host().Competition();
    for (int c = 0; c < kGroupPrizeColumnCount; ++c) {
        const PrizeColumn& def = kGroupPrizeColumns[static_cast<size_t>(c)];
        DefinePrizeColumn(*m_lists, c, def, PrizeChoiceRows(def.choices, comp.Comp(), event.Settings(), event.Number()));
    }
}

void CFormPrizeB::FillPlaces()
{
    EmptyPrizeGrid(*m_places);
    CDataEvent* event = Event();
    const int g = CurrentList();
    // With no event or no current list the lower grid is left empty.
    if (!event || g == 0)
        return;
    // The list's place count comes from its text count item.
    const int count = IndexCount(::ReadItem(event->Prizes(), PrizeItems::GroupTextCount(g)));
    // Place p's name sits at key p + 1.
    for (int p = 1; p < count + 1 && p + 1 <= CBVConfig::kLastIndex; ++p) {
        AddPrizeRow(*m_places, p, kPlaceTextColumn);
        const int row = m_places->GetItemCount() - 1;
        m_places->SetItemText(row, 0, std::to_string(p));
        m_places->SetItemText(row, kPlaceTextColumn, ReadPlaceText(event->Prizes(), GroupPlaceItems(g, p)));
    }
}

void CFormPrizeB::MarkWebStale()
{
    if (CDataEvent* event = Event())
        MarkEventAndIndex(Host().Competition().Web(), event->Number());
}

bool CFormPrizeB::MayStore(CDataEvent& event)
{
    // The lists and the marks of their pages go together: a file of the two
    // that may not be written refuses the edit before either is touched.
    return MayWriteSettings(event.Prizes()) && MayWriteSettings(Host().Competition().Web());
}

intptr_t CFormPrizeB::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    switch (static_cast<unsigned>(message)) {
    // lParam carries the id of the grid the message comes from, so one handler serves both grids.
    case WM_GRID_SELCHANGE: OnGridSelChange(lParam, wParam); return 0;
    case WM_GRID_BEGINEDIT: return OnGridBeginEdit(lParam, BeginEditColumn(wParam), BeginEditRow(wParam));
    case WM_GRID_ENDEDIT: OnGridEndEdit(lParam, *GridRecordOf(wParam)); return 0;
    default: return CResForm::OnMessage(message, wParam, lParam);
    }
}

void CFormPrizeB::OnGridSelChange(intptr_t gridId, intptr_t row)
{
    BV_LOG(ProgramLog(), 10, formlog::kRowChosen, static_cast<int>(row));
    // A row of -2 is only logged.
    if (row == -2)
        return;
    // A selection refills the places only when the form has an id and the tree level is above 0.
    const bool placed = GetFormId() != FORMID_NONE && Host().Competition().context[kCtxTreeLevel] > 0;
    // Focus leaving either grid clears both edit modes, so the next LoadData rebuilds at once.
    if (GridFocusLeft(row)) {
        m_lists->m_editMode = 0;
        m_places->m_editMode = 0;
    } else if (placed && gridId == IDC_LISTS) {
        FillPlaces();
    }
}

intptr_t CFormPrizeB::OnGridBeginEdit(intptr_t gridId, int column, int row)
{
    // A pending reload refuses the edit in either grid: it returns 1, reloads both grids and
    // beeps.
    if (m_reloadPending) {
        // The focus goes to the form, and with it the grids' edit modes.
        setFocus();
        m_lists->m_editMode = 0;
        m_places->m_editMode = 0;
        LoadData();
        platform::CurrentPrompter().Beep(platform::BeepKind::Default);
        return 1;
    }
    CDataEvent* event = Event();
    if (GetFormId() == FORMID_NONE || !event)
        return 0;
    // The lists row's item data gives the list number for the column's preparation.
    if (gridId == IDC_LISTS) {
        BV_LOG(ProgramLog(), 10, "B  Edit %d EditMode=%d", row, m_lists->m_editMode);
        if (row >= 0 && row < m_lists->GetItemCount() && column >= 0 && column < kGroupPrizeColumnCount)
            PreparePrizeEdit(event->Prizes(), kGroupPrizeKind, static_cast<int>(m_lists->GetItemData(row)),
                             kGroupPrizeColumns[static_cast<size_t>(column)], *m_lists->Column(column));
    } else if (gridId == IDC_PLACES) {
        BV_LOG(ProgramLog(), 10, "B2 Edit %d EditMode=%d", row, m_places->m_editMode);
        const int g = CurrentList();
        CGridColumn* def = m_places->Column(kPlaceTextColumn);
        // The place edit opens on the file's text: the text column's first entry is set to it,
        // with grid row 0 standing for place 1.
        if (column == kPlaceTextColumn && g != 0 && def && !def->m_texts.empty())
            def->m_texts[0] = ReadPlaceText(event->Prizes(), GroupPlaceItems(g, row + 1));
    } else {
        // An unknown grid id is logged at level 90 and the edit goes ahead.
        BV_LOG(ProgramLog(), 90, "Edit %d", static_cast<int>(gridId));
    }
    return 0;
}

void CFormPrizeB::OnGridEndEdit(intptr_t gridId, const GridEditRecord& record)
{
    CDataEvent* event = Event();
    if (GetFormId() == FORMID_NONE || !event || record.row < 0)
        return;
    // The check exemption holds only for the lists grid; in the places grid a param of -1 always
    // cancels.
    const bool check = gridId == IDC_LISTS && record.column >= 0 && record.column < kGroupPrizeColumnCount &&
                       kGroupPrizeColumns[static_cast<size_t>(record.column)].cell == PrizeCell::Check;
    if (record.param == -1 && !check) {
        BV_LOG(ProgramLog(), 10, formlog::kCancelAsked);
        return;
    }
    CBVConfig& prizes = event->Prizes();
    // The write check runs once, before either grid's branch, and both use its result.
    const bool mayStore = MayStore(*event);
    if (gridId == IDC_LISTS) {
        if (record.row >= m_lists->GetItemCount() || record.column < 0 || record.column >= kGroupPrizeColumnCount)
            return;
        const PrizeColumn& def = kGroupPrizeColumns[static_cast<size_t>(record.column)];
        const int g = static_cast<int>(m_lists->GetItemData(record.row));
        if (mayStore && !StorePrizeEdit(prizes, kGroupPrizeKind, g, def, *m_lists->Column(record.column), record))
            return;
        // Refused, the cell shows again what the file holds.
        m_lists->SetItemText(record.row, record.column,
                             PrizeCellText(prizes, kGroupPrizeKind, g, def, *m_lists->Column(record.column)));
    } else if (gridId == IDC_PLACES) {
        const int g = CurrentList();
        if (g == 0 || record.column != kPlaceTextColumn || record.row >= m_places->GetItemCount())
            return;
        // Grid row r names place r + 1, as in FillPlaces.
        const PlaceTextItems items = GroupPlaceItems(g, record.row + 1);
        if (mayStore)
            WritePlaceText(prizes, items, record.text ? record.text : "");
        // The cell is refilled from the file whether or not the write was allowed, so a refused
        // write shows the old name again.
        m_places->SetItemText(record.row, kPlaceTextColumn, ReadPlaceText(prizes, items));
    } else {
        BV_LOG(ProgramLog(), 90, "Edit %d", static_cast<int>(gridId));
        return;
    }
    // The web mark follows only when the files could be written and a known grid handled the edit.
    if (mayStore)
        MarkWebStale();
}

void CFormPrizeB::OnNewList()
{
    CDataEvent* event = Event();
    if (!event || !MayStore(*event))
        return;
    AddGroupPrizeList(event->Prizes());
    MarkWebStale();
    LoadData();
}

void CFormPrizeB::OnRemoveList()
{
    CDataEvent* event = Event();
    const int g = CurrentList();
    // Nothing is asked without a current list; after a confirmed question the write check can
    // still refuse.
    if (event && g != 0 &&
        platform::MessageBox(TextAskRemovePrize(), {}, platform::MessageIcon::Question,
                             platform::MessageButtons::OkCancel) == platform::IDOK &&
        MayStore(*event)) {
        RemoveGroupPrizeList(event->Prizes(), g);
        MarkWebStale();
    }
    // Both grids are reloaded whatever the outcome.
    LoadData();
}

void CFormPrizeB::OnNewPlace()
{
    CDataEvent* event = Event();
    const int g = CurrentList();
    if (!event || g == 0)
        return;
    // The place is added to the list current above; the reload rebuilds the places from the file.
    AddGroupPlace(event->Prizes(), g);
    LoadData();
}

void CFormPrizeB::OnRemovePlace()
{
    CDataEvent* event = Event();
    const int g = CurrentList();
    if (!event || g == 0)
        return;
    // The number of place rows now shown is passed, not the selected place row.
    RemoveGroupPlace(event->Prizes(), g, m_places->GetItemCount());
    LoadData();
}

}  // namespace results
