/*
 * Edits the names of one relay of a competition: chooser boxes for event and competition, a relay
 * number, and a CGridList with one row per lane of m_list. FillList loads m_list for the folder,
 * competition and relay and rebuilds the grid's rows; each row's cell texts come from m_list again
 * every time the row is drawn, so a change made outside shows at the next repaint. Editing goes
 * through OnMessage: a begin-edit asks m_list.CanEdit, an end-edit stores through m_list.Store.
 * m_initialised keeps the relay field's change handler from refilling while FillList sets that
 * field itself.
 */
#include "remote/ui/NameTab.h"

#include "foundation/grid/GridMessages.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/UiText.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>

using namespace platform;

namespace {

const ControlTemplate kNameTabControls[] = {
    {.id = 1095, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_NAME_EVENT"},
    {.id = 1097, .kind = ControlKind::ComboList, .row = 0, .col = 1, .colSpan = 3},
    {.id = 1096, .kind = ControlKind::Static, .row = 1, .col = 0, .key = "IDS_NAME_COMP"},
    {.id = 1098, .kind = ControlKind::ComboList, .row = 1, .col = 1, .colSpan = 3},
    {.id = 1092, .kind = ControlKind::Static, .row = 2, .col = 0, .key = "IDS_NAME_STATIC_RELAY"},
    {.id = 1093, .kind = ControlKind::Edit, .row = 2, .col = 1, .style = CS_NUMBER},
    {.id = 1094, .kind = ControlKind::Spin, .row = 2, .col = 2, .buddy = 1093, .min = 1, .max = 9999},
    {.id = CNameTab::IDC_GRID, .kind = ControlKind::Custom, .row = 3, .col = 0, .colSpan = 4, .style = CS_STRETCH},
    {.id = 1099, .kind = ControlKind::Button, .row = 4, .col = 0, .key = "IDS_NAME_BUTTON_DEL"},
    {.id = 1100, .kind = ControlKind::Button, .row = 4, .col = 1, .key = "IDS_NAME_DELLINE"},
};
const DialogTemplate kName{.id = 132, .cx = 330, .cy = 214, .controls = kNameTabControls};
const platform::TemplateListing kNameListed{kName, __FILE__};

// For each grid column: heading key, default width, grid column type, and whether it aligns left.
struct Column {
    const char* key;
    int width;
    int kind;
    bool left;
};
// Lane, name, club, class, category, start score.
const Column kNameTabColumns[NameList::kColumns] = {
    {"IDS_NAME_H0", 40, GRID_FIXED, false}, {"IDS_NAME_H1", 130, GRID_TEXT, true},
    {"IDS_NAME_H2", 130, GRID_TEXT, true},  {"IDS_NAME_H3", 55, GRID_TEXT, true},
    {"IDS_NAME_H4", 55, GRID_TEXT, true},   {"IDS_NAME_H5", 75, GRID_TEXT, false},
};
// The name and club columns share the width the other columns leave.
constexpr int kNameColumn = 1;
constexpr int kClubColumn = 2;
// Column 0, the lane, is not editable; editing spans columns 1 to 5.
constexpr int kFirstEditable = 1;
constexpr int kLastEditable = NameList::kColumns - 1;

}  // namespace

CNameTab::CNameTab(RemoteSettings& settings, QWidget* parent)
    : RemotePage(kName, settings, parent), m_grid(new CGridList(this)), m_boxes(*this, settings, 1097, 1098)
{
    SetCustomControl(IDC_GRID, m_grid);
    m_grid->SetControlId(IDC_GRID);
    m_grid->SetDrawItem([this](QPainter& painter, int row, const QRect& rect) { DrawRow(painter, row, rect); });
    // The viewport's resizes come through eventFilter, so the shared widths follow the window.
    m_grid->viewport()->installEventFilter(this);
    // The drop-downs take the width the labels leave, not the labels.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(0, 0);
        grid->setColumnStretch(3, 1);
    }
    OnSelChange(1097, [this] {
        if (m_boxes.EventChosen()) {
            // A new event or competition drops the relay (-1), and m_list.Fill returns the relay
            // it uses.
            m_relay = -1;
            FillList();
        }
    });
    OnSelChange(1098, [this] {
        if (m_boxes.CompChosen()) {
            m_relay = -1;
            FillList();
        }
    });
    OnChange(1093, [this] {
        // Changes before initialisation, and the one FillList makes, are ignored.
        if (!m_initialised)
            return;
        bool ok = false;
        int relay = item(1093).number(&ok);
        // Only a valid number different from the shown relay refills the list.
        if (ok && relay != m_relay) {
            m_relay = relay;
            FillList();
        }
    });
    OnClick(1099, [this] { OnClearRelay(); });
    OnClick(1100, [this] { OnClearLine(); });
}

bool CNameTab::OnInitDialog()
{
    Dialog::OnInitDialog();
    DefineColumns();
    SetTexts();
    m_boxes.FillEvents();
    m_initialised = true;
    return true;
}

void CNameTab::DefineColumns()
{
    CGridList& g = *m_grid;
    // Existing columns are removed first, so the columns can be defined again.
    while (g.GetColumnCount() > 0)
        g.DeleteColumn(0);
    for (int c = 0; c < NameList::kColumns; ++c) {
        const Column& column = kNameTabColumns[c];
        g.InsertColumn(c, TextOfKey(column.key), column.left ? GridAlign::Left : GridAlign::Right,
                       FittedWidth(c, column.width));
        g.SetColumnType(c, column.kind, 0);
        g.Column(c)->m_leftAlign = column.left ? 1 : 0;
    }
    g.m_firstColumn = kFirstEditable;
    g.m_defaultLastColumn = kLastEditable;
    ShareNameColumns();
}

void CNameTab::ShareNameColumns()
{
    CGridList& g = *m_grid;
    // Before every column exists there is nothing to share.
    if (g.GetColumnCount() < NameList::kColumns)
        return;
    int others = 0;
    for (int c = 0; c < NameList::kColumns; ++c)
        if (c != kNameColumn && c != kClubColumn)
            others += g.GetColumnWidth(c);
    // E.g. a viewport 600 wide with the other columns 40 + 55 + 55 + 75 = 225 gives each of name
    // and club (600 - 225) / 2 = 187, but never less than its fitted width.
    const int share = (g.viewport()->width() - others) / 2;
    for (int c : {kNameColumn, kClubColumn})
        g.SetColumnMost(c, std::max(FittedWidth(c, 0), share));
}

bool CNameTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        ShareNameColumns();
    return RemotePage::eventFilter(watched, event);
}

// A column at least as wide as its heading, so that no language cuts it.
int CNameTab::FittedWidth(int column, int width) const
{
    QString header = platform::ToQt(TextOfKey(kNameTabColumns[column].key));
    // The heading's text width plus a 12-pixel margin, when that is more than the width asked for.
    return std::max(width, m_grid->fontMetrics().horizontalAdvance(header) + 12);
}

void CNameTab::SetTexts()
{
    Relabel();
    // The headers in the new language, each column keeping the width the
    // user gave it.
    CGridList& g = *m_grid;
    int widths[NameList::kColumns];
    for (int c = 0; c < NameList::kColumns; ++c)
        widths[c] = c < g.GetColumnCount() ? g.GetColumnWidth(c) : kNameTabColumns[c].width;
    while (g.GetColumnCount() > 0)
        g.DeleteColumn(0);
    for (int c = 0; c < NameList::kColumns; ++c)
        g.InsertColumn(c, TextOfKey(kNameTabColumns[c].key), kNameTabColumns[c].left ? GridAlign::Left : GridAlign::Right,
                       FittedWidth(c, widths[c]));
    ShareNameColumns();
    ShowRows();
}

void CNameTab::showEvent(QShowEvent* event)
{
    Dialog::showEvent(event);
    if (m_initialised)
        m_boxes.FillEvents();
}

void CNameTab::FillList()
{
    // A competition whose files do not read lists no lane, so that no name
    // is changed in them.
    const int comp = m_boxes.FilesRead(false) ? m_boxes.SelectedComp() : 0;
    m_relay = m_list.Fill(m_boxes.chooser.rangeFolder, comp, m_relay);
    CGridList& g = *m_grid;
    g.DeleteAllItems();
    // The per-row last editable column list and the row count are rebuilt together with the rows.
    g.m_lastColumn.clear();
    g.m_rowCount = 0;
    for (int row = 0; row < static_cast<int>(m_list.Rows().size()); ++row) {
        int lane = m_list.Rows()[static_cast<size_t>(row)].lane;
        g.InsertItem(row, std::to_string(lane));
        g.SetItemData(row, lane);
        g.m_lastColumn.push_back(kLastEditable);
        ++g.m_rowCount;
    }
    ShowRows();
    bool initialised = m_initialised;
    // The flag is cleared around setNumber, so the relay field's change handler does not refill
    // the list a second time. With no relay (0 or less), 1 is shown.
    m_initialised = false;
    item(1093).setNumber(m_relay > 0 ? m_relay : 1);
    m_initialised = initialised;
}

// The rows' texts from their records.
void CNameTab::ShowRows()
{
    for (int row = 0; row < m_grid->GetItemCount(); ++row)
        ShowRow(row);
    m_grid->viewport()->update();
}

bool CNameTab::ShowRow(int row)
{
    std::vector<std::string> texts = m_list.RowTexts(row);
    bool changed = false;
    // Only cells whose text differs are set; the result tells whether any did.
    for (int c = 0; c < NameList::kColumns; ++c)
        if (m_grid->GetItemText(row, c) != texts[static_cast<size_t>(c)]) {
            m_grid->SetItemText(row, c, texts[static_cast<size_t>(c)]);
            changed = true;
        }
    return changed;
}

// Every row is drawn from its record as Name.BVD holds it now, so a name
// the range control changed meanwhile shows at the next repaint. (Only a
// text that changed is set, so drawing does not ask for drawing again.)
void CNameTab::DrawRow(QPainter& painter, int row, const QRect& rect)
{
    // Rows beyond the counted ones have no record and are not drawn.
    if (row >= m_grid->m_rowCount)
        return;
    ShowRow(row);
    m_grid->DrawRowCells(painter, row, rect);
}

intptr_t CNameTab::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    switch (static_cast<unsigned>(message)) {
    case WM_GRID_BEGINEDIT: {
        int row = BeginEditRow(wParam);
        int column = BeginEditColumn(wParam);
        // -1 refuses the edit.
        if (!BeginEdit(row, column))
            return -1;
        // The editor starts from the record as it is now.
        if (CGridColumn* def = m_grid->Column(column); def && !def->m_texts.empty())
            def->m_texts[0] = m_list.CellText(row, column);
        return 0;
    }
    case WM_GRID_ENDEDIT: {
        const GridEditRecord* record = GridRecordOf(wParam);
        // A cancelled edit carries no text.
        if (!record || record->row < 0 || record->param == -1 || !record->text)
            return 0;
        EndEdit(record->row, record->column, record->text);
        return 0;
    }
    case WM_GRID_SELCHANGE:
        // A row was left by the focus: the edit that was open is over.
        if (GridFocusLeft(wParam))
            m_grid->m_editMode = 0;
        return 0;
    default: return RemotePage::OnMessage(message, wParam, lParam);
    }
}

bool CNameTab::BeginEdit(int row, int column)
{
    // CanEdit 0 allows columns 1 to 5 only; 1 and 2 refuse with their own messages; any other
    // value refuses without a message.
    switch (m_list.CanEdit(row)) {
    case 0: return column >= kFirstEditable && column <= kLastEditable;
    case 1: MessageBox(TextOfKey("IDS_NAME_ILLEGAL_CARD"), {}, MessageIcon::Stop); return false;
    case 2: MessageBox(TextOfKey("IDS_NAME_ILLEGAL"), {}, MessageIcon::Stop); return false;
    default: return false;
    }
}

void CNameTab::EndEdit(int row, int column, const std::string& text)
{
    // The row is shown again only when the store succeeded.
    if (m_list.Store(row, column, text))
        ShowRow(row);
}

void CNameTab::OnClearLine()
{
    int row = m_grid->GetSelectedItem();
    if (row < 0) {
        MessageBox(TextOfKey("IDS_NAME_NOSEL"), {}, MessageIcon::Stop);
        return;
    }
    // The list is refilled after the clear, so the grid shows what the records now hold.
    m_list.Clear(row);
    FillList();
}

void CNameTab::OnClearRelay()
{
    m_list.ClearRelay();
    FillList();
}

void CNameTab::OnLeavePage() { m_boxes.chooser.Leave(); }

void CNameTab::OnEnterPage()
{
    // Both choices and the relay are reset, so entering the page starts from fresh boxes and the
    // relay the list picks.
    m_boxes.chooser.chosenEvent = m_boxes.chooser.chosenComp = -1;
    m_relay = -1;
    m_boxes.FillEvents();
    FillList();
}
