// The set-up tab's two forms one above the other, at the window's first size
// and at a large one: neither is squeezed below the height its controls
// need, the form of the node chosen in the tree shows whole, the one above
// it scrolls where the room is short, and a bar dragged to either end leaves
// the form it covers scrolling instead of crushed. The event form reached
// from the competition's node lays its lists out under its flags.
#include "EventLoop.h"
#include "SplitterDrag.h"
#include "tests/results/ui/FrameFixture.h"
#include "tests/results/ui/forms/EventFormFixture.h"

#include "foundation/ui/windows/LockSplitter.h"
#include "results/ui/forms/FormTree.h"

#include <QHeaderView>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace setuppanestest {

using namespace results;

struct PaneCase {
    int level;
    FormId upper;
    FormId lower;
};
const PaneCase kPanes[] = {
    {LEVEL_EVENT, FORMID_DEFCOMP, FORMID_DEFEVENT},
    {LEVEL_DAY, FORMID_DEFEVENT, FORMID_DEFDAY},
    {LEVEL_RELAY, FORMID_DEFEVENT, FORMID_DEFRELAY},
};

class SetUpPanesTest : public bvtest::FrameFixture {
protected:
    void SetUp() override
    {
        bvtest::TempFolder::Write("competition.txt", eventformtest::kCompetition);
        eventformtest::Tool("batch competition.txt");
    }
    CMainFrame& StartAt(int level)
    {
        StoreProfile({{"Tab", TAB_SETUP}, {"TreeLevel", level}, {"Event", 1}, {"Day", 1}, {"Relay", 1}});
        CMainFrame& f = Start();
        WaitUntilPlaced();
        return f;
    }
    // The window made larger than the screen, as on a large one.
    void Enlarge(int width, int height)
    {
        Frame().resize(width, height);
        WaitUntilPlaced();
    }
    QScrollArea* Scroll(int row) { return Frame().Panes().InnerSplitter()->PaneScrollArea(row, 0); }
    bool Scrolls(int row) { return Scroll(row)->verticalScrollBar()->isVisible(); }
    // The form is as high as its controls need, or higher.
    static testing::AssertionResult Unsqueezed(QWidget* form)
    {
        if (!form)
            return testing::AssertionFailure() << "no form";
        if (form->height() >= form->minimumSizeHint().height())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << form->height() << " px high, needs "
                                           << form->minimumSizeHint().height();
    }
    void DragBar(int dy) { bvtest::DragSplitterBar(Frame().Panes().InnerSplitter()->handle(1), dy); }
};

TEST_F(SetUpPanesTest, AtTheFirstSizeTheChosenNodesFormShowsWholeAndTheOtherScrolls)
{
    for (const PaneCase& c : kPanes) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        CMainFrame& f = StartAt(c.level);
        ASSERT_LE(f.frameGeometry().height(), 600);
        CResForm* upper = f.Panes().PlacedForm(c.upper);
        CResForm* lower = f.Panes().PlacedForm(c.lower);
        EXPECT_TRUE(Unsqueezed(upper));
        EXPECT_TRUE(Unsqueezed(lower));
        EXPECT_FALSE(Scrolls(1));
        // The upper form scrolls exactly when its pane is lower than it.
        EXPECT_EQ(Scrolls(0), upper->height() > Scroll(0)->viewport()->height());
        Exit();
        app = std::make_unique<CBVResApp>();
    }
}

TEST_F(SetUpPanesTest, OnALargeScreenBothFormsShowWhole)
{
    for (const PaneCase& c : kPanes) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        CMainFrame& f = StartAt(c.level);
        Enlarge(1280, 1024);
        EXPECT_TRUE(Unsqueezed(f.Panes().PlacedForm(c.upper)));
        EXPECT_TRUE(Unsqueezed(f.Panes().PlacedForm(c.lower)));
        EXPECT_FALSE(Scrolls(0));
        EXPECT_FALSE(Scrolls(1));
        Exit();
        app = std::make_unique<CBVResApp>();
    }
}

TEST_F(SetUpPanesTest, ABarDraggedToAnEndLeavesTheCoveredFormScrolling)
{
    CMainFrame& f = StartAt(LEVEL_EVENT);
    CResForm* upper = f.Panes().PlacedForm(FORMID_DEFCOMP);
    CResForm* lower = f.Panes().PlacedForm(FORMID_DEFEVENT);
    int row = 0, minimum = 0;

    DragBar(2000);
    f.Panes().InnerSplitter()->GetRowInfo(1, row, minimum);
    EXPECT_EQ(row, minimum);
    EXPECT_TRUE(Unsqueezed(lower));
    EXPECT_TRUE(Scrolls(1));

    DragBar(-2000);
    f.Panes().InnerSplitter()->GetRowInfo(0, row, minimum);
    EXPECT_EQ(row, minimum);
    EXPECT_TRUE(Unsqueezed(upper));
    EXPECT_TRUE(Scrolls(0));
}

// The event form placed under the competition's form when the user goes
// from the competition's node to an event, at the first size and on a large
// screen: its lists stand right under the flags, reach down to the form's
// bottom, keep 5 pixels apart and show all their columns.
TEST_F(SetUpPanesTest, TheEventFormsListsStandUnderItsFlagsFromTheCompetitionsNode)
{
    for (QSize size : {QSize(), QSize(1280, 1024)}) {
        SCOPED_TRACE(size.isValid() ? "large" : "first size");
        CMainFrame& f = StartAt(LEVEL_COMP);
        if (size.isValid())
            Enlarge(size.width(), size.height());
        f.Panes().Tree()->SelectNode(f.Panes().Tree()->FindNode(std::vector<int32_t>{1, 1}));
        QApplication::processEvents();
        auto* form = dynamic_cast<CFormDefEvent*>(f.Panes().PlacedForm(FORMID_DEFEVENT));
        ASSERT_NE(form, nullptr);
        auto place = [&](int id) {
            QWidget* w = form->item(id).widget();
            return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
        };
        using F = CFormDefEvent;
        const int flagsBottom = std::max(place(F::IDC_FINAL).bottom(), place(F::IDC_EXCLUDED).bottom());
        const int spacing = form->layout()->spacing();
        // No band: the labels follow the flags at the layout's spacing.
        EXPECT_LE(place(F::IDC_CLASSES_LABEL).top() - flagsBottom, 2 * spacing + 1);
        const int lists[] = {F::IDC_CLASSES, F::IDC_CATEGORIES, F::IDC_SERIES, F::IDC_SUB_EVENTS};
        for (size_t i = 0; i < std::size(lists); ++i) {
            SCOPED_TRACE(lists[i]);
            EXPECT_EQ(place(lists[i]).bottom(), form->height() - 1 - form->layout()->contentsMargins().bottom());
            if (i > 0)
                EXPECT_EQ(place(lists[i]).left() - place(lists[i - 1]).right() - 1, 5);
            // Every column in sight, the fees and the shots beside the
            // names among them: a description gives way first.
            auto* view = static_cast<QTreeWidget*>(form->item(lists[i]).widget());
            const int last = view->columnCount() - 1;
            EXPECT_LE(view->header()->sectionViewportPosition(last) + view->header()->sectionSize(last),
                      view->viewport()->width());
        }
        Exit();
        app = std::make_unique<CBVResApp>();
    }
}

}  // namespace setuppanestest
