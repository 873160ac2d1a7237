/*
 * Holds what every cell editor shares: a small text field with a selection, and a base that turns
 * keys, focus loss and moves into calls on the grid. KeyPress and KillFocus are the entry points;
 * the first runs OnKeyDown then OnChar, the second ends the edit once through EndEdit and tells
 * the grid the editor closed. Moves set the column's m_moved before asking the grid for another
 * cell, and Report reads it to decide whether a selection-change message follows the end-edit
 * record.
 */
#include "foundation/grid/GridEditorCore.h"

#include <algorithm>

void GridEditField::SelectAll()
{
    selStart = 0;
    selEnd = static_cast<int>(text.size());
}

void GridEditField::SetCaret(int pos)
{
    pos = std::clamp(pos, 0, static_cast<int>(text.size()));
    selStart = selEnd = pos;
}

bool GridEditField::Type(unsigned char ch)
{
    int size = static_cast<int>(text.size());
    // The selection ends may come in either order and out of range; they are sorted and clamped
    // before use.
    int lo = std::clamp(std::min(selStart, selEnd), 0, size);
    int hi = std::clamp(std::max(selStart, selEnd), 0, size);
    if (ch == '\b') {
        // With no selection Backspace takes the character before the caret, and does nothing at
        // the start.
        if (lo == hi) {
            if (lo == 0)
                return false;
            --lo;
        }
        text.erase(lo, hi - lo);
        SetCaret(lo);
        return true;
    }
    if (ch < 0x20 || ch == 0x7F)
        return false;
    // A limit of 0 means none; otherwise the length after replacing is checked: "abcde" with limit
    // 5 and two characters selected gives 5 - 2 + 1 = 4, accepted.
    if (limit && text.size() - (hi - lo) + 1 > limit)
        return false;
    text.replace(lo, hi - lo, 1, static_cast<char>(ch));
    SetCaret(lo + 1);
    return true;
}

CGridEditorCore::CGridEditorCore(CGridListCore& grid, CGridColumn& column)
    : m_grid(grid), m_column(column), m_row(column.m_editRow), m_columnNumber(column.m_columnNumber)
{
    // Cleared for the new edit, so Report sends the selection change unless this editor moves,
    // ends by key or is cancelled.
    m_column.m_moved = 0;
}

CGridEditorCore::~CGridEditorCore() = default;

bool CGridEditorCore::KeyPress(int key, unsigned modifiers, int ch)
{
    CGridListCore::Call call(m_grid);
    if (m_closed)
        return false;
    bool toControl = OnKeyDown(key, modifiers);
    // The character step is skipped when the key already closed the editor or there is no
    // character (ch < 0).
    if (!m_closed && ch >= 0)
        OnChar(ch, modifiers);
    // Only an editor still open can ask for the key to go on to a control.
    return toControl && !m_closed;
}

void CGridEditorCore::KillFocus()
{
    CGridListCore::Call call(m_grid);
    if (m_closed)
        return;
    // Set before EndEdit, so a second focus loss returns early and Changed stops redrawing during
    // the ending.
    m_closed = true;
    EndEdit();
    m_grid.EditorClosed(*this);
}

bool CGridEditorCore::Passable(int column) const
{
    const CGridColumn* def = m_grid.Column(column);
    return m_grid.GetColumnType(column) == GRID_FIXED || (def && def->m_skip);
}

void CGridEditorCore::Report(GridEditRecord* record)
{
    if (record)
        m_grid.OnEndLabelEdit(*record);
    // A move, key end or cancel has set m_moved; only an edit left some other way ends with the
    // selection-change message.
    if (!m_column.m_moved)
        m_grid.Send(WM_GRID_SELCHANGE, -1, 0);
}

void CGridEditorCore::MoveTo(int row, int column)
{
    m_column.m_moved = 1;
    m_grid.EditCell(row, column);
}

void CGridEditorCore::EndByKey()
{
    m_endedByKey = true;
    m_grid.m_editMode = 0;
    m_column.m_moved = 1;
    m_grid.TakeFocus();
}

void CGridEditorCore::Cancel()
{
    m_cancel = true;
    m_grid.m_editMode = 0;
    m_column.m_moved = 1;
    m_grid.TakeFocus();
}

void CGridEditorCore::ForwardMove()
{
    int r = m_row;
    int c = m_columnNumber;
    int last = m_grid.LastColumn(r);
    // In edit mode the last cell of the last row ends editing instead of wrapping.
    if (m_grid.m_editMode && r == m_grid.m_rowCount - 1 && c == last) {
        EndByKey();
        return;
    }
    // When every column to the right is passable, MoveRight finds nothing and the editor stays.
    if (c < last) {
        MoveRight();
        return;
    }
    if (r < m_grid.m_rowCount - 1)
        MoveTo(r + 1, m_grid.m_firstColumn);
}

void CGridEditorCore::BackwardMove()
{
    int r = m_row;
    int c = m_columnNumber;
    int first = m_grid.m_firstColumn;
    if (m_grid.m_editMode && r == 0 && c == first) {
        EndByKey();
        return;
    }
    if (c > first) {
        // The nearest editable column to the left; if there is none the editor stays.
        for (int t = c - 1; t >= first; --t)
            if (!Passable(t)) {
                MoveTo(r, t);
                return;
            }
        return;
    }
    if (r > 0)
        MoveTo(r - 1, m_grid.LastColumn(r - 1));
}

void CGridEditorCore::MoveUp()
{
    if (m_row > 0)
        MoveTo(m_row - 1, m_columnNumber);
}

void CGridEditorCore::MoveDown()
{
    if (m_row < m_grid.m_rowCount - 1)
        MoveTo(m_row + 1, m_columnNumber);
}

void CGridEditorCore::MoveRight()
{
    int last = m_grid.LastColumn(m_row);
    for (int t = m_columnNumber + 1; t <= last; ++t)
        if (!Passable(t)) {
            MoveTo(m_row, t);
            return;
        }
}

void CGridEditorCore::MoveLeft(bool skipFlagged)
{
    // Fixed columns are always passed; skip-flagged ones only when skipFlagged is set.
    for (int t = m_columnNumber - 1; t >= m_grid.m_firstColumn; --t) {
        if (m_grid.GetColumnType(t) == GRID_FIXED)
            continue;
        const CGridColumn* def = m_grid.Column(t);
        if (skipFlagged && def && def->m_skip)
            continue;
        MoveTo(m_row, t);
        return;
    }
}

bool CGridEditorCore::LeaveKey(int ch, unsigned modifiers)
{
    bool shift = (modifiers & GM_SHIFT) != 0;
    switch (ch) {
    case '\t':
        shift ? BackwardMove() : ForwardMove();
        return true;
    case '\r':
        // Shift+Enter ends editing; plain Enter moves on as Tab does.
        shift ? EndByKey() : ForwardMove();
        return true;
    case 0x1B:
        Cancel();
        return true;
    default:
        return false;
    }
}

GridEditRecord CGridEditorCore::CellRecord() const
{
    GridEditRecord record;
    record.sender = &m_grid;
    record.senderId = 0;
    record.row = m_row;
    record.column = m_columnNumber;
    return record;
}

bool CGridEditorCore::ShiftArrow(int key, unsigned modifiers, bool skipFlaggedLeft)
{
    // Keys it does not handle return false, so the caller can go on with them.
    if (!(modifiers & GM_SHIFT))
        return false;
    switch (key) {
    case GK_UP:
        MoveUp();
        return true;
    case GK_DOWN:
        MoveDown();
        return true;
    case GK_RIGHT:
        MoveRight();
        return true;
    case GK_LEFT:
        MoveLeft(skipFlaggedLeft);
        return true;
    default:
        return false;
    }
}

void CGridEditorCore::Changed()
{
    // A closed editor no longer asks the view to redraw.
    if (!m_closed)
        m_grid.View().EditorChanged(*this);
}

void CGridEditorCore::Sound(GridSound sound) { m_grid.View().Sound(sound); }
