#pragma once
// Drives a grid list as the user does: a click makes a cell current, another
// opens its editor; text is typed and Enter ends the edit; a choice is
// picked with the arrow keys in the open list, choices of a multi-choice
// cell ticked with Space.
#include "foundation/grid/GridComboCore.h"
#include "foundation/ui/grid/GridList.h"

#include <QScrollBar>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bvtest {

// Scrolls the grid as the user does with its bars until the cell is in
// view: whether it already is depends on the font the columns were sized
// with, so a test never assumes it.
inline void ScrollGridToCell(CGridList& grid, int row, int column)
{
    QRect view = grid.viewport()->rect();
    QRect cell = grid.CellRect(row, column);
    if (cell.top() < view.top() || cell.bottom() > view.bottom())
        grid.verticalScrollBar()->setValue(row);
    cell = grid.CellRect(row, column);
    if (cell.left() < view.left() || cell.right() > view.right()) {
        QScrollBar* bar = grid.horizontalScrollBar();
        int shift = cell.width() > view.width() || cell.left() < view.left() ? cell.left() - view.left()
                                                                             : cell.right() - view.right();
        bar->setValue(bar->value() + shift);
    }
}

// A click on a cell, scrolled into view first.
inline void ClickGridCell(CGridList& grid, int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ScrollGridToCell(grid, row, column);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, grid.CellRect(row, column).center());
}

// The first click makes the cell current, the second opens its editor. The
// grid may move under the first click (a cell partly out of sight is
// scrolled into view), so the second click goes where the cell is now, as
// the user's eye follows it.
inline QWidget* OpenGridEditor(CGridList& grid, int row, int column)
{
    ClickGridCell(grid, row, column);
    if (!grid.EditorWindow() && grid.m_clickOpens)
        ClickGridCell(grid, row, column);
    // A grid whose clicks never open a cell opens it by a double click.
    if (!grid.EditorWindow() && !grid.m_clickOpens) {
        ScrollGridToCell(grid, row, column);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(row, column).center());
    }
    return grid.EditorWindow();
}

// Ends an edit with Enter; an editor Enter opens on the next cell is left
// with Escape.
inline void EnterGridEdit(CGridList& grid, QWidget* editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    if (QWidget* next = grid.EditorWindow())
        QTest::keyClick(next, Qt::Key_Escape);
}

// Replaces a cell's text with the text typed (empty: the cell cleared).
inline void TypeIntoGrid(CGridList& grid, int row, int column, const std::string& text)
{
    QWidget* editor = OpenGridEditor(grid, row, column);
    ASSERT_NE(editor, nullptr) << "row " << row << " column " << column;
    // The editor starts with the cell's text selected: Backspace takes it away.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QString::fromLatin1(text.c_str()));
    EnterGridEdit(grid, editor);
    EXPECT_EQ(grid.EditorWindow(), nullptr);
}

// Picks the choice of a code in a cell's list with the arrow keys.
inline void ChooseInGrid(CGridList& grid, int row, int column, int code)
{
    int wanted = grid.Column(column)->FindCode(code);
    ASSERT_GE(wanted, 0) << "code " << code;
    QWidget* editor = OpenGridEditor(grid, row, column);
    ASSERT_NE(editor, nullptr);
    auto* combo = dynamic_cast<CGridComboCore*>(grid.Editor());
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(editor, Qt::Key_Down);  // opens the list
    ASSERT_TRUE(combo->Dropped());
    for (int guard = 0; combo->ListSelection() != wanted && guard < 200; ++guard)
        QTest::keyClick(editor, combo->ListSelection() < wanted ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(combo->ListSelection(), wanted);
    EnterGridEdit(grid, editor);
    EXPECT_EQ(grid.EditorWindow(), nullptr);
}

// Ticks the choices of these codes in a multi-choice cell, in the order
// given, and unticks the others; Enter ends the edit.
inline void TickInGrid(CGridList& grid, int row, int column, const std::vector<int>& codes)
{
    QWidget* editor = OpenGridEditor(grid, row, column);
    ASSERT_NE(editor, nullptr) << "row " << row << " column " << column;
    auto* combo = dynamic_cast<CGridComboCore*>(grid.Editor());
    ASSERT_NE(combo, nullptr);
    CGridColumn& def = *grid.Column(column);
    QTest::keyClick(editor, Qt::Key_Down);
    ASSERT_TRUE(combo->Dropped());
    auto moveTo = [&](int wanted) {
        for (int guard = 0; combo->ListSelection() != wanted && guard < 200; ++guard)
            QTest::keyClick(editor, combo->ListSelection() < wanted ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(combo->ListSelection(), wanted);
    };
    for (int i = 0; i < def.m_choiceCount; ++i)
        if (def.m_checks[static_cast<size_t>(i)] &&
            std::find(codes.begin(), codes.end(), def.m_codes[static_cast<size_t>(i)]) == codes.end()) {
            moveTo(i);
            QTest::keyClick(editor, Qt::Key_Space);
        }
    for (int code : codes) {
        const int i = def.FindCode(code);
        ASSERT_GE(i, 0) << "code " << code;
        moveTo(i);
        if (!def.m_checks[static_cast<size_t>(i)])
            QTest::keyClick(editor, Qt::Key_Space);
    }
    EnterGridEdit(grid, editor);
    EXPECT_EQ(grid.EditorWindow(), nullptr);
}

}  // namespace bvtest
