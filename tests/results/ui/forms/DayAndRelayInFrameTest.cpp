// The day and relay forms where the program places them, below the event in
// the set-up tab: what they change reaches the navigation tree through the
// refresh they ask for, and a relay removed leaves the day's form in its
// place.
#include "tests/results/ui/FrameFixture.h"
#include "RunCommand.h"

#include "results/ui/forms/FormDefDay.h"
#include "results/ui/forms/FormDefRelay.h"
#include "results/ui/forms/FormTree.h"

#include <QTime>
#include <QTimeEdit>

#include <vector>

namespace bvtest {
namespace dayandrelayinframetest {

using namespace results;

// Event 1 with relays at 08:00 and 09:30 on its one day.
const char* const kCompetition = R"(res comp . 1 --name Dagstevne
res event . 1 --name Mini --relays 2 --days 20261024
res relay . 1 2 --time 09:30
)";

class DayAndRelayInFrameTest : public FrameFixture {
protected:
    void SetUp() override
    {
        TempFolder::Write("competition.txt", kCompetition);
        const ToolRun run = RunTool("batch competition.txt");
        ASSERT_EQ(run.status, 0) << run.err;
    }
    NavNode Node(std::vector<int32_t> keys) { return Frame().Panes().Tree()->FindNode(keys); }
    platform::Control TreeControl() { return Frame().Panes().Tree()->item(CFormTree::kTreeControl); }
    std::string Label(NavNode node) { return TreeControl().treeItemText(node); }
    int Children(NavNode node) { return TreeControl().treeChildCount(node); }
    NavNode Selected() { return TreeControl().selectedTreeItem(); }
    static std::string Get(const std::string& args)
    {
        std::string out = RunTool("cfg get " + args).out;
        if (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
};

TEST_F(DayAndRelayInFrameTest, TheTreeFollowsANewRelayItsTimeAndItsDeletion)
{
    StoreProfile({{"Tab", 4}, {"TreeLevel", 3}, {"Event", 1}, {"Day", 1}});
    Start();
    auto* day = dynamic_cast<CFormDefDay*>(Frame().Panes().PlacedForm(FORMID_DEFDAY));
    ASSERT_NE(day, nullptr);
    ASSERT_EQ(Children(Node({1, 1, 1})), 2);

    day->item(CFormDefDay::IDC_NEW_RELAY).click();
    QApplication::processEvents();
    ASSERT_EQ(Children(Node({1, 1, 1})), 3);
    ASSERT_NE(Node({1, 1, 1, 3}), 0);
    EXPECT_EQ(Label(Node({1, 1, 1, 3})), "  3 10:15   (10)");
    EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_DAY);

    // The user goes to the new relay: its form takes the day's place.
    Frame().Panes().Tree()->SelectNode(Node({1, 1, 1, 3}));
    QApplication::processEvents();
    EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_RELAY);
    EXPECT_EQ(Ctx(kCtxRelay), 3);
    auto* relay = dynamic_cast<CFormDefRelay*>(Frame().Panes().PlacedForm(FORMID_DEFRELAY));
    ASSERT_NE(relay, nullptr);
    auto* start = static_cast<QTimeEdit*>(relay->item(CFormDefRelay::IDC_START).widget());
    EXPECT_EQ(start->time(), QTime(10, 15));

    start->setTime(QTime(11, 5));
    QApplication::processEvents();
    EXPECT_EQ(Label(Node({1, 1, 1, 3})), "  3 11:05   (10)");

    relay->item(CFormDefRelay::IDC_DELETE_RELAY).click();
    QApplication::processEvents();
    EXPECT_EQ(Node({1, 1, 1, 3}), 0);
    EXPECT_EQ(Children(Node({1, 1, 1})), 2);
}

// "Fjern lag" on the relay the user made: the tree selects the day, and the
// forms below are the day's, whichever node the control had chosen itself.
TEST_F(DayAndRelayInFrameTest, ARemovedRelayLeavesTheDaysFormsInItsPlace)
{
    StoreProfile({{"Tab", 4}, {"TreeLevel", 3}, {"Event", 1}, {"Day", 1}});
    Start();
    Activate();
    Frame().Panes().PlacedForm(FORMID_DEFDAY)->item(CFormDefDay::IDC_NEW_RELAY).click();
    QApplication::processEvents();
    Frame().Panes().Tree()->SelectNode(Node({1, 1, 1, 3}));
    QApplication::processEvents();
    auto* relay = dynamic_cast<CFormDefRelay*>(Frame().Panes().PlacedForm(FORMID_DEFRELAY));
    ASSERT_NE(relay, nullptr);
    ASSERT_EQ(Ctx(kCtxRelay), 3);

    relay->item(CFormDefRelay::IDC_DELETE_RELAY).click();
    QApplication::processEvents();
    ASSERT_EQ(Node({1, 1, 1, 3}), 0);
    EXPECT_EQ(Get("Comp1/Event1.bvc 5 3 530"), "0");
    EXPECT_EQ(Selected(), Node({1, 1, 1}));
    EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_DAY);
    EXPECT_EQ(Frame().Panes().PlacedForm(FORMID_DEFRELAY), nullptr);
    ASSERT_NE(Frame().Panes().PlacedForm(FORMID_DEFDAY), nullptr);
    EXPECT_NE(Frame().Panes().PlacedForm(FORMID_DEFEVENT), nullptr);

    // What the user does next belongs to the day: the removed relay's time
    // and number stay as the removal left them.
    const std::string time = Get("Comp1/Event1.bvc 5 3 520");
    Frame().Panes().PlacedForm(FORMID_DEFDAY)->item(CFormDefDay::IDC_NEW_RELAY).click();
    QApplication::processEvents();
    EXPECT_NE(Node({1, 1, 1, 4}), 0);
    EXPECT_EQ(Get("Comp1/Event1.bvc 5 3 520"), time);
    EXPECT_EQ(Get("Comp1/Event1.bvc 5 3 530"), "0");
    // The other relays are as they were: a relay's node gives the relay's form.
    Frame().Panes().Tree()->SelectNode(Node({1, 1, 1, 2}));
    QApplication::processEvents();
    relay = dynamic_cast<CFormDefRelay*>(Frame().Panes().PlacedForm(FORMID_DEFRELAY));
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(static_cast<QTimeEdit*>(relay->item(CFormDefRelay::IDC_START).widget())->time(), QTime(9, 30));
}

}  // namespace dayandrelayinframetest
}  // namespace bvtest
