// The data check dialog over BVRes's frame: the frame's command opens the
// one dialog, a second command only beeps, and a double click on a finding
// leaves the results tab at its place with its text in the message pane.
#include "EventLoop.h"
#include "TimerTicks.h"
#include "tests/results/ui/FrameFixture.h"
#include "tests/results/ui/dialogs/VerifyFixture.h"

#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ResStrings.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/dialogs/DlgVerify.h"

#include <QTest>
#include <QTreeWidget>

namespace dlgverifyframetest {

using namespace results;
using D = CDlgVerify;

class DlgVerifyFrameTest : public bvtest::FrameFixture {
protected:
    void SetUp() override
    {
        verifytest::MakeVerifyFolder();
        platform::SetPrompter(&prompter);
    }
    void TearDown() override { platform::SetPrompter(nullptr); }

    platform::ScriptedPrompter prompter;
};

TEST_F(DlgVerifyFrameTest, ADoubleClickOnAFindingLeavesTheResultsTabThere)
{
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                  {"Target", 1}});
    CMainFrame& f = Start();
    Activate();
    EXPECT_TRUE(f.RouteCommand(MainFrmResources::ID_KONTROLL));
    D* dlg = f.Dialogs().VerifyDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_open, 1);
    EXPECT_TRUE(prompter.Questions().empty());
    EXPECT_TRUE(f.RouteCommand(MainFrmResources::ID_KONTROLL));
    EXPECT_EQ(f.Dialogs().VerifyDialog(), dlg);
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(prompter.Questions()[0].kind, platform::QuestionKind::Beep);

    platform::Control list = dlg->item(D::IDC_FINDINGS);
    int row = 0;
    while (row < list.count() && (list.itemText(row, D::kColRelay) != "12" || list.itemText(row, D::kColTarget) != "7"))
        ++row;
    ASSERT_LT(row, list.count());
    EXPECT_EQ(list.itemData(row), 2);
    const std::string text = list.itemText(row, D::kColText);
    auto* view = static_cast<QTreeWidget*>(list.widget());
    const QRect rect = view->visualItemRect(view->topLevelItem(row));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();

    EXPECT_EQ(Ctx(kCtxTab), TAB_RESULTS);
    EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_RELAY);
    EXPECT_EQ(Ctx(kCtxEvent), 2);
    EXPECT_EQ(Ctx(kCtxDay), 2);
    EXPECT_EQ(Ctx(kCtxRelay), 2);  // the index of relay number 12
    EXPECT_EQ(Ctx(kCtxTarget), 7);
    EXPECT_NE(f.Panes().PlacedForm(FORMID_START), nullptr);
    EXPECT_NE(f.Panes().PlacedForm(FORMID_RES), nullptr);
    EXPECT_TRUE(bvtest::RunEventsUntil([&] { return f.PaneText(CMainFrame::kMessagePane) == text; }, 3000))
        << f.PaneText(CMainFrame::kMessagePane);
    EXPECT_EQ(text, ResString(IDS_VERIFY_SHOT_ORDER) + "  1");
    // The forms loading at the place leave it there: what the double click
    // set off, and the frame's next refresh.
    ASSERT_TRUE(bvtest::RunPostedEvents());
    bvtest::TimerTicks refreshes(&f);
    ASSERT_TRUE(refreshes.RunRounds(1));
    EXPECT_EQ(f.PaneText(CMainFrame::kMessagePane), text);

    // Closed, the pane is empty again and the command opens a new one.
    dlg->item(platform::IDOK).click();
    EXPECT_EQ(f.PaneText(CMainFrame::kMessagePane), "");
    EXPECT_TRUE(f.RouteCommand(MainFrmResources::ID_KONTROLL));
    EXPECT_EQ(f.Dialogs().VerifyDialog()->m_open, 1);
    EXPECT_EQ(prompter.Questions().size(), 1u);
}

}  // namespace dlgverifyframetest
