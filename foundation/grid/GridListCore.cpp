/*
 * Keeps a list grid's state and behaviour: header columns with their widths, rows with their
 * texts, data and selection, the scroll position, and a per-column edit definition that says which
 * cells open which in-place editor. Keys, clicks and focus changes move the current cell, may open
 * one editor at a time, and report to the owner through Send messages. Every entry point holds a
 * Call guard, and editors that close during a call are parked in m_closed until the outermost call
 * returns. Where the focus lies (grid, editor or elsewhere) is tracked in m_focusAt, and every
 * focus path goes through it so that each editor reports exactly once.
 */
#include "foundation/grid/GridListCore.h"

#include "foundation/grid/GridComboCore.h"
#include "foundation/grid/GridEditCore.h"
#include "foundation/grid/GridEditorCore.h"
#include "foundation/grid/GridValueEditCore.h"

#include <algorithm>

// Maps a key-down and the character it typed to the character the grid acts on. Ctrl or Alt gives
// -1. Tab, Enter, Escape and Backspace give the key code itself.
int GridKeyChar(int key, unsigned modifiers, int typed)
{
    if (modifiers & (GM_CTRL | GM_ALT))
        return -1;
    switch (key) {
    case GK_TAB:
    case GK_RETURN:
    case GK_ESCAPE:
    case GK_BACK:
        return key;
    default:
        break;
    }
    // Any other key gives its typed character only if it is printable: 0x20 to 0xFF, except 0x7F.
    // For example, typed 0x61 gives 0x61, and typed 0x0A or none (-1) gives -1.
    return typed >= 0x20 && typed <= 0xFF && typed != 0x7F ? typed : -1;
}

// Each entry point holds one of these, so the depth counts how deeply grid calls are nested on the
// stack.
CGridListCore::Call::Call(CGridListCore& grid) : m_grid(grid) { ++m_grid.m_depth; }

CGridListCore::Call::~Call()
{
    // Only the outermost call frees parked editors. An editor that closes itself while its own
    // code is still running (for example, its report leads the owner to open another cell) is
    // destroyed only after every frame using it has returned.
    if (--m_grid.m_depth == 0)
        m_grid.FlushClosed();
}

CGridListCore::CGridListCore() = default;

CGridListCore::~CGridListCore()
{
    // The window goes with the grid; an open editor goes without reporting.
    if (m_editor)
        m_closed.push_back(std::move(m_editor));
    // Frees parked editors whatever the call depth, since the grid itself is going.
    m_closed.clear();
}

void CGridListCore::FlushClosed() { m_closed.clear(); }

void CGridListCore::SetOwner(CGridOwner* owner, intptr_t controlId)
{
    m_owner = owner;
    m_controlId = controlId;
}

// A null view is replaced by the built-in do-nothing view, so m_view is never null and no m_view
// call needs a check.
void CGridListCore::SetView(CGridView* view) { m_view = view ? view : &m_nullView; }

intptr_t CGridListCore::Send(unsigned message, intptr_t wParam, intptr_t lParam)
{
    // With no owner every message answers 0, which EditCell reads as consent to begin an edit.
    return m_owner ? m_owner->OnGridMessage(message, wParam, lParam) : 0;
}

// ---- Columns and cells

void CGridListCore::SetColumnType(int n, int kind, int skip)
{
    // Column numbers are kept to 0..0x7FFF so they fit the 16-bit m_columnNumber.
    if (n < 0 || n > 0x7FFF)
        return;
    // Defining column 5 first also creates default definitions for columns 0 to 4.
    while (static_cast<int>(m_columns.size()) <= n)
        m_columns.push_back(std::make_unique<CGridColumn>());
    CGridColumn& column = *m_columns[n];
    column.m_columnNumber = static_cast<int16_t>(n);
    column.m_kind = static_cast<int16_t>(kind);
    column.m_skip = skip ? 1 : 0;
    // Only the low seven bits of kind are compared here, so a kind with higher bits set still gets
    // a choice count of 1 as a text column.
    if ((kind & 0x7F) == GRID_TEXT)
        column.SetChoiceCount(1);
}

int CGridListCore::GetColumnType(int column) const
{
    const CGridColumn* def = Column(column);
    return def ? def->Kind() : 0;
}

CGridColumn* CGridListCore::Column(int n) const
{
    if (n < 0 || n >= static_cast<int>(m_columns.size()))
        return nullptr;
    return m_columns[n].get();
}

int CGridListCore::LastColumn(int row) const
{
    // Rows without an entry of their own use the default last column.
    if (row >= 0 && row < static_cast<int>(m_lastColumn.size()))
        return m_lastColumn[row];
    return m_defaultLastColumn;
}

int CGridListCore::ClampColumn(int row, int column) const
{
    // Example: with first column 1 and last column 4, column 6 gives 4 and column 0 gives 1.
    return std::max<int>(m_firstColumn, std::min(column, LastColumn(row)));
}

bool CGridListCore::InEditableRange(int row, int column) const
{
    return column >= m_firstColumn && column <= LastColumn(row);
}

bool CGridListCore::ColumnSkips(int column) const
{
    const CGridColumn* def = Column(column);
    return def && def->m_skip;
}

void CGridListCore::SetCurrent(int row, int column)
{
    // Narrowed to 16 bits without a range check; callers clamp first.
    m_currentRow = static_cast<int16_t>(row);
    m_currentColumn = static_cast<int16_t>(column);
}

void CGridListCore::RedrawRowSafe(int row)
{
    // Skips out-of-range rows, including the -2 "none" that m_previousRow may hold.
    if (row >= 0 && row < GetItemCount())
        m_view->RedrawRow(row);
}

// ---- The grid's operations

CGridEditorCore* CGridListCore::EditCell(int row, int column)
{
    // Keeps an editor closed by the steps below alive until this call returns.
    Call call(*this);
    // Taking the focus ends an editor that is still open: it reports first.
    TakeFocus();
    // An editor still open after TakeFocus (its focus was not marked as in it) is ended here.
    // While it reports, the focus is marked Elsewhere so a reentrant EditorFocusOut ignores it;
    // then the focus returns to Grid, where TakeFocus left it.
    if (m_editor && !m_editor->Closed()) {
        m_focusAt = FocusAt::Elsewhere;
        m_editor->KillFocus();
        m_focusAt = FocusAt::Grid;
    }

    // Every refusal clears edit mode, handing Tab, Enter and arrow keys back to the grid.
    // OnKeyDown sets the mode before calling, so this undoes it.
    auto refuse = [this]() -> CGridEditorCore* {
        m_editMode = 0;
        return nullptr;
    };
    // The row must exist; EnsureVisible also scrolls it into the page.
    if (!EnsureVisible(row))
        return refuse();
    // The column needs both an edit definition and a header column.
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || column >= GetColumnCount())
        return refuse();
    // ScrollToCell reports 0 when the current cell cannot be shown whole, and the edit is then
    // refused.
    if (!ScrollToCell())
        return refuse();
    // Hidden columns (width 0) and slivers narrower than 5 pixels are never edited.
    if (GetColumnWidth(column) < 5)
        return refuse();

    CGridColumn& def = *m_columns[column];
    // The editor reads the edited row from its column definition.
    def.m_editRow = static_cast<int16_t>(row);
    SetCurrent(row, ClampColumn(row, column));
    // Taken before SelectRow updates m_previousRow. SelectRow is called without notification, so
    // the row-change notice is sent at the end, after the editor is open.
    int remembered = m_previousRow;
    SelectRow(row, 0);

    // The editor covers the requested cell, from one pixel inside its left
    // edge, cut at the grid's right edge.
    platform::Rect rowRect = GetItemRect(row);
    platform::Rect rect;
    // Example: a row scrolled to left -20, a column starting at 100 and width 60 gives left 81 and
    // right min(140, client width).
    rect.left = rowRect.left + ColumnLeft(column) + 1;
    rect.right = std::min(rect.left + GetColumnWidth(column) - 1, m_view->ClientWidth());
    rect.top = rowRect.top;
    rect.bottom = rowRect.bottom;
    GridAlign align = GetColumnFormat(column);

    // From here the requested column, not the clamped one, decides.
    intptr_t where = (column & 0xFFFF) | (static_cast<intptr_t>(row & 0xFFFF) << 16);
    const int asked = GetColumnType(column);
    // Check columns and undefined kinds get no editor.
    if (asked != GRID_TEXT && asked != GRID_VALUE && asked != GRID_CHOICE)
        return refuse();
    if (asked == GRID_CHOICE) {
        def.m_editRow = static_cast<int16_t>(row);
        def.m_currentChoice = 0;
    }
    // A nonzero reply from the owner refuses the edit.
    if (Send(WM_GRID_BEGINEDIT, where, m_controlId) != 0)
        return refuse();
    // The owner may have made the column another kind for this row while
    // it prepared the edit (a list with nothing to offer takes text): the
    // editor is of the kind the column has now.
    std::unique_ptr<CGridEditorCore> editor;
    switch (GetColumnType(column)) {
    case GRID_TEXT:
    case GRID_VALUE:
        m_editMode = 1;
        if (GetColumnType(column) == GRID_VALUE) {
            // The row's value mode travels in the column's current choice.
            def.m_currentChoice = static_cast<int16_t>(GetItemData(m_currentRow) & 0xFFFF);
            editor = std::make_unique<CGridValueEditCore>(*this, def);
        } else {
            editor = std::make_unique<CGridEditCore>(*this, def);
        }
        break;
    case GRID_CHOICE: {
        def.m_editRow = static_cast<int16_t>(row);
        m_editMode = 1;
        // Taken from the unenlarged rectangle, so each drop-down row is one grid row high.
        int h = rect.Height();
        // Room for the drop-down list below the cell.
        rect.top -= 3;
        rect.bottom += CGridComboCore::kDropRows * h;
        auto combo = std::make_unique<CGridComboCore>(*this, def, h);
        // The combo is created before it is stored and before its window opens.
        combo->Create();
        editor = std::move(combo);
        break;
    }
    default:
        return refuse();
    }
    editor->SetRect(rect);
    // Any other format is treated as left alignment.
    editor->SetAlign(align == GridAlign::Right ? GridAlign::Right
                     : align == GridAlign::Center ? GridAlign::Center
                                                  : GridAlign::Left);

    // The previous editor is parked rather than destroyed, because its reporting code is still on
    // the stack; the outermost Call frees it.
    if (m_editor)  // one still reporting to an owner that opened another
        m_closed.push_back(std::move(m_editor));
    m_editor = std::move(editor);
    CGridEditorCore* opened = m_editor.get();
    m_view->OpenEditorWindow(*opened);
    // The editor takes the focus from the grid.
    if (m_focusAt == FocusAt::Grid) {
        m_focusAt = FocusAt::Editor;
        OnKillFocus();
    } else {
        m_focusAt = FocusAt::Editor;
    }

    // The deferred row-change notice, sent only if the row really changed.
    if (remembered != m_currentRow)
        Send(WM_GRID_SELCHANGE, m_currentRow, m_controlId);
    m_editMode = 1;
    // An editor that closed while its window opened yields nullptr, just as a refusal does.
    return opened->Closed() ? nullptr : opened;
}

void CGridListCore::SelectRow(int row, int notify)
{
    Call call(*this);
    // Marks the current cell for the focused highlight in CellColors.
    m_focus = 1;
    if (row >= 0) {
        // While a multiple selection is kept, only the focused row moves; otherwise the row
        // becomes the single selection.
        if (m_keepSelection)
            m_focusedItem = row;
        else if (row < GetItemCount())
            SelectItem(row);
        // Held while the focus arrives by pointer, so a click does not scroll the list.
        if (!m_scrollHeld)
            ScrollToCell();
    } else if (row == -1 && !m_keepSelection) {
        for (Item& item : m_items)
            item.selected = false;
        m_view->RedrawAll();
    }
    // -2 means no previous row.
    if (m_previousRow != -2 && m_previousRow != m_currentRow)
        RedrawRowSafe(m_previousRow);
    RedrawRowSafe(m_currentRow);
    // The previous row is updated whether or not notify asks for the notice.
    if (m_previousRow != m_currentRow && row >= 0) {
        if (notify)
            Send(WM_GRID_SELCHANGE, m_currentRow, m_controlId);
        m_previousRow = m_currentRow;
    }
    // Every call ends with a -2 notice, even when the row did not change.
    Send(WM_GRID_SELCHANGE, -2, m_controlId);
}

int CGridListCore::ScrollToCell()
{
    int x = ColumnLeft(m_currentColumn);
    int left = -m_scrollX;
    int width = GetColumnWidth(m_currentColumn);
    int overhang = left + x + width - m_view->ClientWidth();
    // Scroll just far enough to the right to show the cell, or back to the
    // left as far as the cell stays in view; a cell wider than the view
    // lines up with its left edge (and does not fit).
    int d = std::max(left, std::min(left + x, overhang));
    // A cell clicked where it shows whole is not moved from under the
    // pointer: the second click of a double click lands on it too.
    if (m_underPointer && left + x >= 0 && overhang <= 0)
        d = 0;
    if (d != 0) {
        int before = m_scrollX;
        // The upper bound is never below the current position, so a position already past the
        // maximum is not pulled back here.
        m_scrollX = std::clamp(m_scrollX + d, 0, std::max(MaxScrollX(), m_scrollX));
        if (m_scrollX != before)
            m_view->RedrawAll();
    }
    // The cell's right edge is still outside the view (cell too wide, or clamped scroll).
    if (overhang > d)
        return 0;
    return EnsureVisible(m_currentRow) ? 1 : 0;
}

GridCellColors CGridListCore::CellColors(int row, int column) const
{
    // The order of checks decides the colours: rows at or beyond m_rowCount come first, then cells
    // hidden outside the range, the focused current cell, the current row, selected rows, and
    // in-range cells. Anything else is grey text.
    if (row >= m_rowCount)
        return {GridColor::Window, GridColor::Red};
    const CGridColumn* def = Column(column);
    bool inRange = InEditableRange(row, column);
    if (def && def->HiddenOutside() && !inRange)
        return {GridColor::ButtonShadow, GridColor::ButtonShadow};
    if (row == m_currentRow && column == m_currentColumn && m_focus)
        return {GridColor::Highlight, GridColor::HighlightText};
    if (row == m_currentRow)
        return {GridColor::Light3D, GridColor::WindowText};
    if (IsItemSelected(row))
        return {GridColor::Light3D, GridColor::WindowText};
    if (inRange)
        return {GridColor::Window, GridColor::WindowText};
    return {GridColor::Window, GridColor::GrayText};
}

void CGridListCore::ToggleCell(int row, int column)
{
    Call call(*this);
    // The grid keeps no value: the owner flips its own and redraws.
    char text[32] = {};
    GridEditRecord record;
    record.sender = this;
    record.senderId = m_controlId;
    record.row = row;
    record.column = column;
    record.text = text;
    record.textLength = static_cast<int>(sizeof text);
    record.param = 0;
    Send(WM_GRID_ENDEDIT, reinterpret_cast<intptr_t>(&record), m_controlId);
}

void CGridListCore::OnEndLabelEdit(GridEditRecord& record)
{
    Send(WM_GRID_ENDEDIT, reinterpret_cast<intptr_t>(&record), m_controlId);
}

// ---- The list

int CGridListCore::InsertColumn(int index, std::string_view header, GridAlign format, int width)
{
    index = std::clamp(index, 0, GetColumnCount());
    // Width 0 adds a hidden column. Sizing by content uses only the heading's room; otherwise the
    // column gets the larger of the scaled width and the heading room.
    width = width <= 0            ? 0
            : m_widthsByContent ? m_view->HeadingRoom(header)
                                : std::max(m_view->ScaledColumnWidth(width), m_view->HeadingRoom(header));
    m_header.insert(m_header.begin() + index,
                    HeaderColumn{.header = std::string(header), .format = format, .width = width, .least = width,
                                 .wish = width});
    // Only rows whose text vectors reach past index are shifted. Shorter rows read as empty
    // through GetItemText.
    for (Item& item : m_items)
        if (static_cast<int>(item.texts.size()) > index)
            item.texts.insert(item.texts.begin() + index, std::string());
    m_view->RedrawAll();
    return index;
}

bool CGridListCore::DeleteColumn(int index)
{
    if (index < 0 || index >= GetColumnCount())
        return false;
    m_header.erase(m_header.begin() + index);
    for (Item& item : m_items)
        if (static_cast<int>(item.texts.size()) > index)
            item.texts.erase(item.texts.begin() + index);
    // The total width shrank, so the scroll position may be past the new maximum.
    m_scrollX = std::min(m_scrollX, MaxScrollX());
    m_view->RedrawAll();
    return true;
}

int CGridListCore::GetColumnWidth(int index) const
{
    if (index < 0 || index >= GetColumnCount())
        return 0;
    return m_header[index].width;
}

void CGridListCore::SetColumnWidth(int index, int width)
{
    if (index < 0 || index >= GetColumnCount())
        return;
    HeaderColumn& column = m_header[static_cast<size_t>(index)];
    column.width = std::max(0, width);
    // The user's drag, or a column hidden or shown: what it gives way from.
    column.least = std::min(column.least, column.width);
    column.wish = column.width;
    if (column.least == 0)
        column.least = column.width;
    m_scrollX = std::min(m_scrollX, MaxScrollX());
    m_view->RedrawAll();
}

void CGridListCore::ShowColumn(int index, int width)
{
    if (index < 0 || index >= GetColumnCount())
        return;
    const int heading = m_view->HeadingRoom(GetColumnHeader(index));
    // Width 0 or less hides the column; a column already shown keeps its width.
    if (width <= 0)
        SetColumnWidth(index, 0);
    else if (GetColumnWidth(index) <= 0)
        SetColumnWidth(index, m_widthsByContent ? heading : std::max(m_view->ScaledColumnWidth(width), heading));
    ShareRoom();
}

bool CGridListCore::FitColumn(int index, int room)
{
    if (index < 0 || index >= GetColumnCount())
        return false;
    HeaderColumn& column = m_header[static_cast<size_t>(index)];
    // most 0 means no cap.
    if (column.most > 0)
        room = std::min(room, column.most);
    // Hidden columns are never widened to fit.
    if (column.width <= 0)
        return false;
    // A column that gives way only raises its wish and lets ShareRoom decide. The result tells
    // whether its width actually changed.
    if (column.givesWay) {
        if (room <= column.wish)
            return false;
        column.wish = room;
        const int before = column.width;
        ShareRoom();
        return column.width != before;
    }
    // Columns only grow to fit, never shrink.
    if (room <= column.width)
        return false;
    column.width = room;
    column.wish = room;
    // ShareRoom redraws only when it changed something, so the redraw is done here otherwise.
    if (!ShareRoom())
        m_view->RedrawAll();
    return true;
}

void CGridListCore::SetColumnMost(int index, int most)
{
    if (index < 0 || index >= GetColumnCount())
        return;
    HeaderColumn& column = m_header[static_cast<size_t>(index)];
    column.most = std::max(0, most);
    if (column.most > 0 && column.width > column.most)
        SetColumnWidth(index, column.most);
}

void CGridListCore::SetColumnGivesWay(int index, bool givesWay)
{
    if (index < 0 || index >= GetColumnCount())
        return;
    HeaderColumn& column = m_header[static_cast<size_t>(index)];
    column.givesWay = givesWay;
    // The wish never falls below the current width, so turning on give-way does not shrink the
    // column.
    column.wish = std::max(column.wish, column.width);
    if (column.least <= 0)
        column.least = column.width;
    ShareRoom();
}

bool CGridListCore::ColumnGivesWay(int index) const
{
    return index >= 0 && index < GetColumnCount() && m_header[static_cast<size_t>(index)].givesWay;
}

int CGridListCore::ColumnWish(int index) const
{
    if (index < 0 || index >= GetColumnCount())
        return 0;
    const HeaderColumn& column = m_header[static_cast<size_t>(index)];
    // A hidden column wishes for nothing.
    return column.width <= 0 ? 0 : std::max(column.wish, column.width);
}

bool CGridListCore::ShareRoom()
{
    // The room the columns that do not give way leave in the window.
    std::vector<size_t> giving;
    // This may go negative when the fixed columns are wider than the window; every give-way column
    // then gets its least.
    int room = m_view->ClientWidth();
    for (size_t c = 0; c < m_header.size(); ++c) {
        if (m_header[c].givesWay && m_header[c].width > 0)
            giving.push_back(c);
        else
            room -= m_header[c].width;
    }
    if (giving.empty())
        return false;
    // A least of at least 1 keeps a give-way column from collapsing to 0.
    auto least = [&](size_t c) { return std::max(1, m_header[c].least); };
    auto wish = [&](size_t c) { return std::max(least(c), m_header[c].wish); };
    // Each gets its wish up to a common cap, never less than its least: the
    // highest cap whose widths fit the room.
    auto widthAt = [&](size_t c, int cap) { return std::max(least(c), std::min(wish(c), cap)); };
    auto total = [&](int cap) {
        int sum = 0;
        for (size_t c : giving)
            sum += widthAt(c, cap);
        return sum;
    };
    int high = 0;
    for (size_t c : giving)
        high = std::max(high, wish(c));
    int cap = high;
    // Example: room 300, A with least 50 and wish 200, B with least 80 and wish 120. total(200) is
    // 320, which is too wide. The search finds cap 180 (180 + 120 = 300), while cap 181 gives 301.
    // So A becomes 180 and B 120.
    if (total(high) > room) {
        int low = 0;
        while (low < high) {
            // Rounding up keeps low moving, so the search ends. If even the leasts do not fit, low
            // stays 0 and every column gets its least.
            const int middle = (low + high + 1) / 2;
            if (total(middle) <= room)
                low = middle;
            else
                high = middle - 1;
        }
        cap = low;
    }
    bool changed = false;
    for (size_t c : giving) {
        const int width = widthAt(c, cap);
        if (width != m_header[c].width) {
            m_header[c].width = width;
            changed = true;
        }
    }
    if (changed) {
        m_scrollX = std::min(m_scrollX, MaxScrollX());
        m_view->RedrawAll();
    }
    return changed;
}

void CGridListCore::FitCell(int column, std::string_view text)
{
    // Empty text and check columns never widen a column.
    if (!text.empty() && GetColumnType(column) != GRID_CHECK)
        FitColumn(column, m_view->CellRoom(text));
}

GridAlign CGridListCore::GetColumnFormat(int index) const
{
    if (index < 0 || index >= GetColumnCount())
        return GridAlign::Left;
    return m_header[index].format;
}

std::string_view CGridListCore::GetColumnHeader(int index) const
{
    if (index < 0 || index >= GetColumnCount())
        return {};
    return m_header[index].header;
}

void CGridListCore::SetColumnHeader(int index, std::string_view header)
{
    if (index < 0 || index >= GetColumnCount())
        return;
    m_header[static_cast<size_t>(index)].header = std::string(header);
    FitColumn(index, m_view->HeadingRoom(header));
    m_view->RedrawAll();
}

int CGridListCore::ColumnLeft(int index) const
{
    int x = 0;
    // An index past the last column gives the total width.
    for (int c = 0; c < index && c < GetColumnCount(); ++c)
        x += m_header[c].width;
    return x;
}

int CGridListCore::TotalWidth() const { return ColumnLeft(GetColumnCount()); }

int CGridListCore::InsertItem(int index, std::string_view text)
{
    index = std::clamp(index, 0, GetItemCount());
    Item item;
    item.texts.emplace_back(text);
    m_items.insert(m_items.begin() + index, std::move(item));
    // The focused row index follows its row when a row is inserted above or at it.
    if (m_focusedItem >= index)
        ++m_focusedItem;
    // New rows widen column 0 to fit their text.
    FitCell(0, text);
    m_view->RedrawAll();
    return index;
}

bool CGridListCore::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    m_items.erase(m_items.begin() + index);
    // Deleting the focused row leaves no focused row.
    if (m_focusedItem == index)
        m_focusedItem = -1;
    else if (m_focusedItem > index)
        --m_focusedItem;
    // Pulled back so the last page stays full.
    m_topIndex = std::min(m_topIndex, MaxTopIndex());
    m_view->RedrawAll();
    return true;
}

void CGridListCore::DeleteAllItems()
{
    m_items.clear();
    m_focusedItem = -1;
    m_topIndex = 0;
    m_view->RedrawAll();
}

bool CGridListCore::SetItemText(int item, int column, std::string_view text)
{
    // Column 0 is accepted even with no header columns; a row's text vector grows to reach the
    // column.
    if (item < 0 || item >= GetItemCount() || column < 0 || column >= std::max(1, GetColumnCount()))
        return false;
    std::vector<std::string>& texts = m_items[item].texts;
    if (static_cast<int>(texts.size()) <= column)
        texts.resize(column + 1);
    texts[column] = text;
    FitCell(column, text);
    m_view->RedrawRow(item);
    return true;
}

std::string CGridListCore::GetItemText(int item, int column) const
{
    if (item < 0 || item >= GetItemCount() || column < 0)
        return {};
    const std::vector<std::string>& texts = m_items[item].texts;
    return column < static_cast<int>(texts.size()) ? texts[column] : std::string();
}

bool CGridListCore::SetItemData(int item, intptr_t data)
{
    if (item < 0 || item >= GetItemCount())
        return false;
    m_items[item].data = data;
    return true;
}

intptr_t CGridListCore::GetItemData(int item) const
{
    if (item < 0 || item >= GetItemCount())
        return 0;
    return m_items[item].data;
}

bool CGridListCore::IsItemSelected(int item) const
{
    return item >= 0 && item < GetItemCount() && m_items[item].selected;
}

void CGridListCore::SelectItem(int item)
{
    for (Item& each : m_items)
        each.selected = false;
    if (item >= 0 && item < GetItemCount()) {
        m_items[item].selected = true;
        m_focusedItem = item;
    }
    m_view->RedrawAll();
}

int CGridListCore::GetSelectedItem() const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[i].selected)
            return i;
    return -1;
}

void CGridListCore::SetItemSelected(int item, bool on)
{
    if (item < 0 || item >= GetItemCount() || m_items[item].selected == on)
        return;
    m_items[item].selected = on;
    m_view->RedrawRow(item);
}

std::vector<int> CGridListCore::GetSelectedItems() const
{
    std::vector<int> selected;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[i].selected)
            selected.push_back(i);
    return selected;
}

int CGridListCore::GetCountPerPage() const
{
    // Clamped to at least 1 so a zero row height cannot divide by zero and a page is never empty.
    int rowHeight = std::max(1, m_view->RowHeight());
    return std::max(1, m_view->ClientHeight() / rowHeight);
}

int CGridListCore::MaxScrollX() const { return std::max(0, TotalWidth() - m_view->ClientWidth()); }

int CGridListCore::MaxTopIndex() const { return std::max(0, GetItemCount() - GetCountPerPage()); }

bool CGridListCore::EnsureVisible(int item)
{
    if (item < 0 || item >= GetItemCount())
        return false;
    int top = m_topIndex;
    int page = GetCountPerPage();
    // Example: page 10, top 5, item 20 gives top 11, so item 20 is the last whole row.
    if (item < top)
        top = item;
    else if (item >= top + page)
        top = item - page + 1;
    top = std::clamp(top, 0, MaxTopIndex());
    if (top != m_topIndex) {
        m_topIndex = top;
        m_view->RedrawAll();
    }
    return true;
}

void CGridListCore::SetScrollPosition(int x, int topIndex)
{
    x = std::clamp(x, 0, MaxScrollX());
    topIndex = std::clamp(topIndex, 0, MaxTopIndex());
    if (x == m_scrollX && topIndex == m_topIndex)
        return;
    m_scrollX = x;
    m_topIndex = topIndex;
    m_view->RedrawAll();
}

platform::Rect CGridListCore::GetItemRect(int item) const
{
    int rowHeight = m_view->RowHeight();
    platform::Rect rect;
    rect.left = -m_scrollX;
    rect.right = rect.left + TotalWidth();
    // Relative to the rows area: rows above the top get a negative top.
    rect.top = (item - m_topIndex) * rowHeight;
    rect.bottom = rect.top + rowHeight;
    return rect;
}

GridHit CGridListCore::SubItemHitTest(int x, int y) const
{
    GridHit hit;
    int rowHeight = std::max(1, m_view->RowHeight());
    // Misses keep the GridHit defaults; a point right of the last column also misses.
    if (y < 0 || x < 0)
        return hit;
    int row = m_topIndex + y / rowHeight;
    if (row >= GetItemCount())
        return hit;
    int xx = x + m_scrollX;
    int left = 0;
    for (int c = 0; c < GetColumnCount(); ++c) {
        int width = m_header[c].width;
        if (xx >= left && xx < left + width) {
            hit.row = row;
            hit.column = c;
            return hit;
        }
        left += width;
    }
    return hit;
}

void CGridListCore::RedrawItems(int first, int last)
{
    for (int i = std::max(0, first); i <= last && i < GetItemCount(); ++i)
        m_view->RedrawRow(i);
}

// ---- Keyboard

bool CGridListCore::TakesKey(int key) const
{
    switch (key) {
    case GK_ESCAPE:
        return false;  // the dialog's Cancel
    case GK_TAB:
    case GK_RETURN:
        // While an edit is in progress these are the dialog's again.
        return !m_editMode;
    default:
        return true;
    }
}

bool CGridListCore::KeyPress(int key, unsigned modifiers, int ch)
{
    Call call(*this);
    // Keys held with Alt are the dialog's (mnemonics, the system menu).
    if (!TakesKey(key) || (modifiers & GM_ALT))
        return false;
    OnKeyDown(key, modifiers);
    if (ch >= 0)
        OnChar(ch, modifiers);
    return true;
}

void CGridListCore::OnKeyDown(int key, unsigned modifiers)
{
    Call call(*this);
    // Keys do nothing while editing or when there is no current row.
    if (m_editMode || m_rowCount <= 0 || m_currentRow < 0)
        return;
    bool shift = (modifiers & GM_SHIFT) != 0;
    int row = m_currentRow;
    int column = m_currentColumn;
    int last = LastColumn(row);
    switch (key) {
    case GK_TAB:
        if (!shift) {
            if (column < last) {
                ++column;
                // One skip-flagged column is passed over, unless it is the last column, which
                // stays reachable. Example: first 1, last 5, current 2, column 3 flagged gives 4.
                if (ColumnSkips(column) && column < last)
                    ++column;
            } else if (row < m_rowCount - 1) {
                ++row;
                column = m_firstColumn;
            }
        } else {
            if (column > m_firstColumn) {
                --column;
                if (ColumnSkips(column) && column > m_firstColumn)
                    --column;
            } else if (row > 0) {
                --row;
                column = LastColumn(row);
            }
        }
        break;
    case GK_RETURN:
        // Edit mode is set before the call; a refusal clears it again.
        m_editMode = 1;
        EditCell(row, column);
        // EditCell may have clamped the current cell, and the common end must not undo that.
        row = m_currentRow;
        column = m_currentColumn;
        break;
    case GK_SPACE:
        if (GetColumnType(column) == GRID_CHECK)
            ToggleCell(row, column);
        break;
    case GK_END:
        column = last;
        break;
    case GK_HOME:
        column = m_firstColumn;
        break;
    case GK_LEFT:
        // Left, unlike Tab and Right, passes over no flagged columns.
        if (column > m_firstColumn)
            --column;
        break;
    case GK_RIGHT:
        if (column < last) {
            ++column;
            if (ColumnSkips(column) && column < last)
                ++column;
        }
        break;
    case GK_UP:
        if (row > 0)
            --row;
        break;
    case GK_DOWN:
        if (row < m_rowCount - 1)
            ++row;
        break;
    case GK_NEXT:
    case GK_PRIOR: {
        // A page is the rows the grid shows whole; the list turns with the
        // row, so the row keeps its place on the screen.
        const int page = GetCountPerPage();
        row = std::clamp(row + (key == GK_NEXT ? page : -page), 0, m_rowCount - 1);
        // Example: page 10, row 3, 50 rows gives row 13, and the top index moves by the same 10,
        // clamped by SetScrollPosition.
        SetScrollPosition(m_scrollX, m_topIndex + row - m_currentRow);
        break;
    }
    default:
        break;
    }
    SetCurrent(row, column);
    // Common end: the column never stays beyond the row's last editable one.
    if (m_currentColumn > LastColumn(m_currentRow))
        m_currentColumn = static_cast<int16_t>(LastColumn(m_currentRow));
    // SelectRow scrolls to the new cell and notifies the owner of a row change.
    SelectRow(m_currentRow, 1);
}

void CGridListCore::OnChar(int ch, unsigned /*modifiers*/)
{
    Call call(*this);
    // Enter opens the current cell (under the same conditions as its key);
    // the list's own type-ahead never runs.
    if (ch == '\r' && !m_editMode && m_rowCount > 0 && m_currentRow >= 0) {
        m_editMode = 1;
        EditCell(m_currentRow, m_currentColumn);
    }
}

// ---- Mouse

void CGridListCore::ClickListItem(int row, unsigned modifiers)
{
    // The list's own handling of a click: the clicked row becomes the
    // selected and focused one; a click beside the rows clears the selection.
    TakeFocus();
    m_keepSelection = false;
    // Ctrl or Shift add to the selection only in multiple-selection mode and only on a row.
    if (m_multiSelect && row >= 0 && (modifiers & (GM_CTRL | GM_SHIFT)) != 0) {
        if (modifiers & GM_SHIFT) {
            // From the focused row (the anchor) to the clicked one; Ctrl keeps
            // what was selected besides.
            int anchor = m_focusedItem >= 0 && m_focusedItem < GetItemCount() ? m_focusedItem : row;
            if (!(modifiers & GM_CTRL))
                for (Item& each : m_items)
                    each.selected = false;
            // Example: anchor 2 and click on 5 selects rows 2 to 5.
            for (int i = std::min(anchor, row); i <= std::max(anchor, row); ++i)
                m_items[i].selected = true;
        } else {
            m_items[row].selected = !m_items[row].selected;
        }
        m_focusedItem = row;
        // Stops the following SelectRow from collapsing the selection. OnLButtonDown clears this
        // flag on return.
        m_keepSelection = true;
        m_view->RedrawAll();
        return;
    }
    if (row >= 0)
        SelectItem(row);
    else
        SelectItem(-1);
}

namespace {

// Set while a click is handled.
struct PointerHolds {
    bool& flag;
    bool before;
    // Restores the earlier value rather than false, so nested holds unwind correctly.
    explicit PointerHolds(bool& f) : flag(f), before(f) { flag = true; }
    ~PointerHolds() { flag = before; }
    PointerHolds(const PointerHolds&) = delete;
    PointerHolds& operator=(const PointerHolds&) = delete;
};

}  // namespace

void CGridListCore::OnLButtonDown(int x, int y, unsigned modifiers)
{
    Call call(*this);
    // While set, ScrollToCell leaves a cell that shows whole in place, and a focus arriving now
    // holds the scroll.
    PointerHolds pointer(m_underPointer);
    // The click that brings the focus to the grid only makes its cell
    // current, wherever the focus came from: the keys that start a row
    // (Enter types into the current cell) are then the same however the
    // row was reached. A second click on the current cell opens it.
    const bool hadFocus = m_focus && m_focusAt == FocusAt::Grid;
    ClickListItem(SubItemHitTest(x, y).row, modifiers);
    struct KeepSelection {
        bool& flag;
        // Runs on every return below, so a kept multiple selection lasts only for this click.
        ~KeepSelection() { flag = false; }
    } keep{m_keepSelection};
    GridHit hit = SubItemHitTest(x, y);
    if (hit.row < 0 || hit.column < 0)
        return;
    if (GetColumnType(hit.column) == GRID_CHECK && hit.row < m_rowCount) {
        SetCurrent(hit.row, ClampColumn(hit.row, hit.column));
        SelectRow(hit.row, 1);
        // A check cell outside the row's editable range only becomes
        // current; reporting the clamped cell would hand the owner a toggle
        // of a column that holds no check box.
        if (m_currentColumn == hit.column)
            ToggleCell(hit.row, hit.column);
        return;
    }
    if (hadFocus && hit.row == m_currentRow && hit.column == m_currentColumn) {
        // A second click opens the cell only when clicks are allowed to open cells and the cell is
        // typed and editable.
        if (m_clickOpens && GetColumnType(hit.column) != 0 && InEditableRange(hit.row, hit.column))
            EditCell(hit.row, hit.column);
        return;
    }
    // Rows at or beyond m_rowCount are selected by the list but never become current.
    if (hit.row < m_rowCount) {
        SetCurrent(hit.row, ClampColumn(hit.row, hit.column));
        SelectRow(hit.row, 1);
    }
}

void CGridListCore::OnLButtonDblClk(int x, int y)
{
    Call call(*this);
    PointerHolds pointer(m_underPointer);
    ClickListItem(SubItemHitTest(x, y).row);
    GridHit hit = SubItemHitTest(x, y);
    // Only a double click on the row the first click focused counts.
    if (hit.row < 0 || hit.column < 0 || hit.row != m_focusedItem)
        return;
    SetCurrent(hit.row, ClampColumn(hit.row, hit.column));
    // EditCell returns null on a refusal, and the double click then goes to the owner.
    if (GetColumnType(m_currentColumn) != 0 && InEditableRange(hit.row, hit.column) &&
        EditCell(hit.row, m_currentColumn))
        return;
    // No editor: the double click is the owner's (a card opens the shot).
    Send(WM_GRID_DBLCLK, (static_cast<intptr_t>(hit.row) << 16) | hit.column, m_controlId);
}

void CGridListCore::OnRButtonDown(int x, int y)
{
    Call call(*this);
    PointerHolds pointer(m_underPointer);
    // A right click during an edit is ignored; otherwise it moves the current cell without
    // toggling or opening anything.
    if (m_editMode)
        return;
    GridHit hit = SubItemHitTest(x, y);
    if (hit.row < 0 || hit.column < 0)
        return;
    SetCurrent(hit.row, ClampColumn(hit.row, hit.column));
    SelectRow(hit.row, 1);
}

void CGridListCore::OnHeaderClick(int column)
{
    Call call(*this);
    if (column < 0 || column >= GetColumnCount())
        return;
    Send(WM_GRID_HEADERCLICK, column, m_controlId);
}

void CGridListCore::OnScrollRequest()
{
    Call call(*this);
    // Clicking a scroll bar pulls the focus back from an open editor, which ends it.
    if (m_focusAt != FocusAt::Grid)
        TakeFocus();
}

// ---- Focus

void CGridListCore::TakeFocus()
{
    Call call(*this);
    if (m_focusAt == FocusAt::Grid)
        return;
    // The state is updated here at once; when the window's own focus event arrives, WindowFocusIn
    // finds the focus already at Grid and returns.
    m_view->FocusGrid();
    WindowFocusIn();
}

void CGridListCore::WindowFocusIn(bool byPointer)
{
    Call call(*this);
    if (m_focusAt == FocusAt::Grid)
        return;
    if (m_focusAt == FocusAt::Editor && m_editor) {
        // Marked Elsewhere first, so the editor's report and closing do not bounce back through
        // EditorFocusOut.
        m_focusAt = FocusAt::Elsewhere;
        m_editor->KillFocus();
    }
    m_focusAt = FocusAt::Grid;
    const bool before = m_scrollHeld;
    // Saved and restored so the hold applies only to this focus arrival.
    m_scrollHeld = byPointer || m_underPointer;
    OnSetFocus();
    m_scrollHeld = before;
}

void CGridListCore::WindowFocusOut()
{
    Call call(*this);
    if (m_focusAt != FocusAt::Grid)
        return;
    m_focusAt = FocusAt::Elsewhere;
    OnKillFocus();
}

void CGridListCore::OnSetFocus()
{
    RedrawRowSafe(m_currentRow);
    // Matching m_previousRow to the current row means SelectRow sends only the -2 notice and no
    // row change.
    m_previousRow = m_currentRow;
    // Rows selected together stay so when the grid takes the focus.
    const bool keep = m_keepSelection;
    m_keepSelection = keep || m_multiSelect;
    SelectRow(m_currentRow, 1);
    m_keepSelection = keep;
}

void CGridListCore::OnKillFocus()
{
    // While an editor holds the focus, the owner is not told that the focus left.
    if (!m_editMode)
        Send(WM_GRID_SELCHANGE, -1, m_controlId);
    m_focus = 0;
    RedrawRowSafe(m_currentRow);
}

void CGridListCore::EditorFocusOut(CGridEditorCore& editor)
{
    Call call(*this);
    // Only the current editor, with the focus marked as in it, is ended; late focus losses from
    // parked editors are ignored.
    if (m_focusAt != FocusAt::Editor || m_editor.get() != &editor)
        return;
    m_focusAt = FocusAt::Elsewhere;
    editor.KillFocus();
}

void CGridListCore::EditorClosed(CGridEditorCore& editor)
{
    // The window closes for any editor, but only the current one is parked here.
    m_view->CloseEditorWindow(editor);
    if (m_editor.get() == &editor) {
        m_closed.push_back(std::move(m_editor));
        if (m_focusAt == FocusAt::Editor)
            m_focusAt = FocusAt::Elsewhere;
    }
}
