// A view in a splitter's pane keeps the height its controls need: a pane
// smaller than that scrolls it, a bar dragged by the user stops at the
// pane's minimum, and a row the layout hides takes its bar along.
#include "QtApp.h"
#include "SplitterDrag.h"

#include "platform/ui/SplitterWnd.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>

#include <gtest/gtest.h>

namespace splitterwndtest {

using platform::SplitterWnd;

// A form of `rows` edits one under the other: its layout cannot go below
// their heights.
QWidget* EditForm(int rows)
{
    auto* form = new QWidget;
    auto* grid = new QGridLayout(form);
    for (int r = 0; r < rows; ++r)
        grid->addWidget(new QLineEdit(QStringLiteral("line %1").arg(r)), r, 0);
    return form;
}

void DragBar(QSplitterHandle* bar, int dy) { bvtest::DragSplitterBar(bar, dy); }

class SplitterWndTest : public testing::Test {
protected:
    SplitterWndTest()
    {
        splitter.SetPane(0, 0, upper = EditForm(6));
        splitter.SetPane(1, 0, lower = EditForm(2));
        splitter.SetRowInfo(0, 60, 20);
        splitter.SetRowInfo(1, 10000, 20);
        splitter.resize(300, 400);
        splitter.show();
        splitter.RecalcLayout();
        QCoreApplication::processEvents();
    }
    int Row(int row) const
    {
        int current = 0, minimum = 0;
        splitter.GetRowInfo(row, current, minimum);
        return current;
    }
    bool Scrolls(int row) const { return splitter.PaneScrollArea(row, 0)->verticalScrollBar()->isVisible(); }

    // The application comes first: the splitter is a widget.
    QApplication& app = bvtest::QtApp();
    SplitterWnd splitter{2, 1};
    QWidget* upper = nullptr;
    QWidget* lower = nullptr;
};

TEST_F(SplitterWndTest, AViewLowerThanItsControlsNeedScrollsInItsPane)
{
    ASSERT_EQ(Row(0), 60);
    EXPECT_GE(upper->height(), upper->minimumSizeHint().height());
    EXPECT_TRUE(Scrolls(0));
    // The last edit is reached with the scroll bar, whole.
    auto* last = upper->findChildren<QLineEdit*>().last();
    splitter.PaneScrollArea(0, 0)->ensureWidgetVisible(last);
    const QRect shown = QRect(last->mapTo(splitter.PaneScrollArea(0, 0)->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(splitter.PaneScrollArea(0, 0)->viewport()->rect().contains(shown));

    // Given the room, the view fills its pane and nothing scrolls.
    splitter.SetRowInfo(0, 300, 20);
    splitter.RecalcLayout();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Scrolls(0));
    EXPECT_FALSE(Scrolls(1));
    EXPECT_EQ(upper->height(), Row(0) - 2 * SplitterWnd::kPaneBorder);
}

TEST_F(SplitterWndTest, ABarDraggedByTheUserStopsAtThePanesMinimum)
{
    // Up past the top: the upper pane keeps its 20 pixels, its view its height.
    DragBar(splitter.handle(1), -500);
    EXPECT_EQ(Row(0), 20);
    EXPECT_GE(upper->height(), upper->minimumSizeHint().height());
    EXPECT_TRUE(splitter.widget(0)->isVisible());
    // Down past the bottom: the lower one keeps its 20 and scrolls.
    DragBar(splitter.handle(1), 1000);
    EXPECT_EQ(Row(1), 20);
    EXPECT_GE(lower->height(), lower->minimumSizeHint().height());
    EXPECT_TRUE(Scrolls(1));
}

TEST_F(SplitterWndTest, ARowTheLayoutHidesTakesItsBarAlong)
{
    splitter.SetRowInfo(1, 0, 20);
    splitter.SetRowInfo(0, 10000, 20);
    splitter.RecalcLayout();
    QCoreApplication::processEvents();
    EXPECT_FALSE(splitter.widget(1)->isVisible());
    EXPECT_FALSE(splitter.handle(1)->isVisible());
    EXPECT_EQ(Row(1), 0);
    EXPECT_EQ(Row(0), 400);
    // Shown again when the layout gives it room.
    splitter.SetRowInfo(0, 100, 20);
    splitter.SetRowInfo(1, 10000, 20);
    splitter.RecalcLayout();
    QCoreApplication::processEvents();
    EXPECT_TRUE(lower->isVisible());
    EXPECT_EQ(Row(0), 100);
}

}  // namespace splitterwndtest
