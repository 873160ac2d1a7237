// The entries form as BVRes places it on the entries tab at relay level: the
// relay's start list with the navigation's target current, a save whose
// refresh the frame brings back to the form, Alt+Down moving the target, and
// Page Down and Page Up turning the pages of a long start list and of a
// cell's choices.
#include "EventLoop.h"
#include "tests/results/ui/FrameFixture.h"
#include "tests/results/ui/forms/StartFormFixture.h"

#include "foundation/files/BVFileEx.h"
#include "results/data/DataShooter.h"
#include "results/ui/base/MainFrmResources.h"

#include <cstdio>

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

// Shooters 1 to 3 on targets 1, 2 and 4, written into Shooter.bvd by
// another program (an older BVRes, an import elsewhere, an archive restored
// with an older StartNr.bvd) that left the sequence at 0. A row typed on
// target 5 gets a number no shooter has, and the shooters on the other
// targets keep their names.
TEST_F(StartFormFrameTest, ATypedRowTakesNoNumberAnotherWriterUsed)
{
    for (int n = 1; n <= 3; ++n) {
        results::ShooterRecord r{};
        r.startNr = n;
        std::snprintf(r.name, sizeof r.name, "Eldre %d", n);
        r.club = 1;
        r.classNr = 1;
        CBVFileEx file;
        ASSERT_EQ(file.Open("Comp1/Shooter.bvd", sizeof r, results::CDataShooter::kVersion, 0, 0x8E), 0);
        ASSERT_EQ(file.WriteRecKey(&r), 0);
        startformtest::Tool("res entry . 1 1 " + std::to_string(n == 3 ? 4 : n) + " " + std::to_string(n) +
                            " --class 1");
    }
    bvtest::TempFolder::Write("Comp1/StartNr.bvd", std::string("\0\0\0\0\x04\0\x01\0", 8));
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                  {"Target", 5}});
    CMainFrame& f = Start();
    auto* form = dynamic_cast<CFormStart*>(f.Panes().PlacedForm(FORMID_START));
    ASSERT_NE(form, nullptr);
    Activate();
    QWidget* editor = bvtest::OpenGridEditor(form->Grid(), 4, kColName);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Nils Berg");
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(bvtest::RunEventsUntil([&] { return form->CellText(4, kColName) == "Nils Berg"; }, 3000));
    const int number = std::stoi(form->CellText(4, kColStartNr));
    EXPECT_GT(number, 1002);  // past every number in Shooter.bvd
    for (const auto& [row, name] : {std::pair{0, "Eldre 1"}, std::pair{1, "Eldre 2"}, std::pair{3, "Eldre 3"}})
        EXPECT_EQ(form->CellText(row, kColName), name) << row;
}

TEST_F(StartFormFrameTest, TheRelaysStartListFollowsItsOwnSavesAndTheTarget)
{
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                  {"Target", 3}});
    CMainFrame& f = Start();
    auto* form = dynamic_cast<CFormStart*>(f.Panes().PlacedForm(FORMID_START));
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
    EXPECT_TRUE(bvtest::RunEventsUntil([&] { return form->CellText(1, kColStartNr) == "1003"; }, 3000));
    EXPECT_EQ(form->CellText(1, kColName), "Nils Berg");
    EXPECT_EQ(grid.GetItemCount(), 6);
    EXPECT_EQ(startformtest::Shooters().back(), "1003\tNils Berg\t0\t0\t\t");

    // Shift+Enter took the list on to target 3, at the cell a row is typed
    // from; the grid has the focus: Alt+Down moves from target 3 to 4.
    EXPECT_EQ(Ctx(kCtxTarget), 3);
    EXPECT_EQ(grid.GetSelectedItem(), 2);
    EXPECT_EQ(grid.m_currentColumn, kColStartNr);
    EXPECT_TRUE(f.RouteCommand(MainFrmResources::ID_NEXT_TARGET));
    QApplication::processEvents();
    EXPECT_EQ(Ctx(kCtxTarget), 4);
    EXPECT_EQ(grid.GetSelectedItem(), 3);
}

// The frame's accelerators give Page Down a command that nothing handles;
// pressed in the start list, the key is the grid's and turns its page.
TEST_F(StartFormFrameTest, PageDownAndPageUpTurnTheStartListsPages)
{
    startformtest::Tool("res event . 1 --targets 1-60");
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                  {"Target", 1}});
    CMainFrame& f = Start();
    auto* form = dynamic_cast<CFormStart*>(f.Panes().PlacedForm(FORMID_START));
    ASSERT_NE(form, nullptr);
    Activate();
    CGridList& grid = form->Grid();
    ASSERT_EQ(grid.GetItemCount(), 60);
    grid.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(grid.HasFocus());
    // However many rows the window shows, two pages fit in the list.
    const int page = grid.GetCountPerPage();
    ASSERT_LT(2 * page, 60);
    ASSERT_EQ(grid.GetSelectedItem(), 0);

    QTest::keyClick(&grid, Qt::Key_PageDown);
    QApplication::processEvents();
    EXPECT_EQ(grid.GetSelectedItem(), page);
    EXPECT_EQ(grid.GetTopIndex(), page);
    EXPECT_EQ(Ctx(kCtxTarget), page + 1);
    QTest::keyClick(&grid, Qt::Key_PageDown);
    QTest::keyClick(&grid, Qt::Key_PageUp);
    QApplication::processEvents();
    EXPECT_EQ(grid.GetSelectedItem(), page);
    QTest::keyClick(&grid, Qt::Key_PageUp);
    QApplication::processEvents();
    EXPECT_EQ(grid.GetSelectedItem(), 0);
    EXPECT_EQ(grid.GetTopIndex(), 0);
    EXPECT_EQ(Ctx(kCtxTarget), 1);

    // In a list cell's editor the page keys page through the choices.
    QWidget* editor = bvtest::OpenGridEditor(grid, 0, kColClub);
    ASSERT_NE(editor, nullptr);
    const CGridColumn& clubs = *grid.Column(kColClub);
    ASSERT_GT(clubs.m_choiceCount, 1);
    QTest::keyClick(editor, Qt::Key_PageUp);
    EXPECT_EQ(clubs.m_currentChoice, 0);
    QTest::keyClick(editor, Qt::Key_PageDown);
    EXPECT_EQ(clubs.m_currentChoice, clubs.m_choiceCount - 1);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(grid.EditorWindow(), nullptr);
}

}  // namespace startformframetest
