// The entries form as BVRes places it on the entries tab at relay level: the
// relay's start list with the navigation's target current, a save whose
// refresh the frame brings back to the form, and Alt+Down moving the target.
#include "EventLoop.h"
#include "tests/results/ui/FrameFixture.h"
#include "tests/results/ui/forms/StartFormFixture.h"

#include "results/ui/MainFrmResources.h"

namespace startformframetest {

using namespace results;

class StartFormFrameTest : public bvtest::FrameFixture {
protected:
    void SetUp() override
    {
        bvtest::TempFolder::Write("competition.txt", startformtest::kCompetition);
        startformtest::Tool("batch competition.txt");
    }
};

TEST_F(StartFormFrameTest, TheRelaysStartListFollowsItsOwnSavesAndTheTarget)
{
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                  {"Target", 3}});
    CMainFrame& f = Start();
    auto* form = dynamic_cast<CFormStart*>(f.PlacedForm(FORMID_START));
    ASSERT_NE(form, nullptr);
    Activate();
    CGridList& grid = form->Grid();
    ASSERT_EQ(grid.GetItemCount(), 6);
    EXPECT_EQ(grid.GetSelectedItem(), 2);
    EXPECT_EQ(form->CellText(2, kColName), "Per Hansen");

    QWidget* editor = bvtest::OpenGridEditor(grid, 1, kColName);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Nils Berg");
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(bvtest::RunEventsUntil([&] { return form->CellText(1, kColStartNr) == "1"; }, 3000));
    EXPECT_EQ(form->CellText(1, kColName), "Nils Berg");
    EXPECT_EQ(grid.GetItemCount(), 6);
    EXPECT_EQ(startformtest::Shooters().back(), "1\tNils Berg\t0\t0\t\t");

    // The grid has the focus: Alt+Down moves from target 2 to 3.
    EXPECT_TRUE(f.RouteCommand(MainFrmResources::ID_NEXT_TARGET));
    QApplication::processEvents();
    EXPECT_EQ(Ctx(kCtxTarget), 3);
    EXPECT_EQ(grid.GetSelectedItem(), 2);
}

}  // namespace startformframetest
