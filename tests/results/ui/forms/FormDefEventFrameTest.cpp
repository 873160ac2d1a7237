// The event form as BVRes places it in tab 4 under the competition form: a
// new name and a new day reach the navigation tree through the refresh the
// form posts.
#include "EventLoop.h"
#include "tests/results/ui/FrameFixture.h"
#include "tests/results/ui/forms/EventFormFixture.h"

#include "platform/system/Codepage.h"
#include "results/ui/forms/FormTree.h"


namespace eventformframetest {

using namespace results;

// Each test starts the whole main frame on a competition built from the event form tests' own
// batch script, so the tree and the placed event form work on one competition.
class EventFormFrameTest : public bvtest::FrameFixture {
protected:
    void SetUp() override
    {
        bvtest::TempFolder::Write("competition.txt", eventformtest::kCompetition);
        eventformtest::Tool("batch competition.txt");
    }
    // Returns the tree's text at a node path, or "(none)" when FindNode finds nothing, so a failed
    // wait prints what the tree held.
    std::string NodeText(std::vector<int32_t> path)
    {
        const NavNode node = Frame().Panes().Tree()->FindNode(path);
        return node ? Frame().Panes().Tree()->item(CFormTree::kTreeControl).treeItemText(node) : "(none)";
    }
};

TEST_F(EventFormFrameTest, TheTreeFollowsANewNameAndANewDay)
{
    StoreProfile({{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}});
    CMainFrame& f = Start();
    auto* form = dynamic_cast<CFormDefEvent*>(f.Panes().PlacedForm(FORMID_DEFEVENT));
    ASSERT_NE(form, nullptr);
    Activate();
    ASSERT_EQ(form->item(CFormDefEvent::IDC_NAME).text(), "Bane");
    ASSERT_EQ(NodeText({1, 1}), "Bane");

    bvtest::Retype(form->item(CFormDefEvent::IDC_NAME).widget(), "Bane 15m");
    form->item(CFormDefEvent::IDC_FIRST_TARGET).focus();
    // Moving focus off the name field stores it and posts the refresh; the tree changes only while
    // events are run, so the test waits for the new text.
    EXPECT_TRUE(bvtest::RunEventsUntil([&] { return NodeText({1, 1}) == "Bane 15m"; }, 3000)) << NodeText({1, 1});

    form->item(CFormDefEvent::IDC_NEW_DAY).click();
    EXPECT_TRUE(bvtest::RunEventsUntil([&] { return NodeText({1, 1, 2}) == platform::Ansi("Søndag 13/6"); }, 3000))
        << NodeText({1, 1, 2});
    // The added day also becomes the current day.
    EXPECT_EQ(Ctx(kCtxDay), 2);
}

}  // namespace eventformframetest
