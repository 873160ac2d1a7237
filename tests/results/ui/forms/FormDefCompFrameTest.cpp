// The competition form as BVRes places it (tab "Oppsett", the competition's
// level): what it makes reaches the navigation tree through the refresh it
// posts, and not before: a new event and a new team shooting definition.
#include "tests/results/ui/FrameFixture.h"

#include "ModalDriver.h"
#include "RunCommand.h"

#include "results/screens/frame/FormIds.h"
#include "results/screens/setup/EventPrograms.h"
#include "results/ui/forms/FormDefComp.h"
#include "results/ui/forms/FormTree.h"
#include "results/ui/setup/DlgDefEvent.h"

#include <gtest/gtest.h>

namespace bvtest {
namespace formdefcompframetest {

using namespace results;

class FormDefCompFrameTest : public FrameFixture {
protected:
    // The profile is stored before Start, so the frame opens on the set-up tab at the
    // competition's level and places the competition form, which every test then drives.
    void SetUp() override
    {
        const ToolRun run = RunTool("res comp . 1 --name Høststevne --org 2");
        ASSERT_EQ(run.status, 0) << run.err;
        StoreProfile({{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_COMP}});
        Start();
        form = dynamic_cast<CFormDefComp*>(Frame().Panes().PlacedForm(FORMID_DEFCOMP));
        ASSERT_NE(form, nullptr);
    }
    // A node is found when FindNode returns nonzero; the path holds the tree's keys from the top
    // down.
    bool InTree(std::initializer_list<int32_t> keys) const
    {
        const std::vector<int32_t> path(keys);
        return app->Frame()->Panes().Tree()->FindNode(path) != 0;
    }

    CFormDefComp* form = nullptr;
};

TEST_F(FormDefCompFrameTest, ANewEventReachesTheTreeWithThePostedRefresh)
{
    ModalDriver driver;
    // The driver answers the event dialog the click opens, choosing field pistol and finishing.
    driver.Next(CDlgDefEvent::IDD, [](platform::Dialog& d) {
        d.item(CDlgDefEvent::IDC_PROGRAM).choose(kProgramFieldPistol);
        d.item(CDlgDefEvent::IDC_FINISH).click();
    });
    ASSERT_FALSE(InTree({1, 1}));
    form->item(CFormDefComp::IDC_NEW_EVENT).click();
    EXPECT_TRUE(driver.Done());
    // The event is stored once the click returns, but the tree changes only when the posted
    // refresh is processed.
    EXPECT_FALSE(InTree({1, 1}));
    QApplication::processEvents();
    EXPECT_TRUE(InTree({1, 1}));
    // The refresh rebuilds the tree but leaves this same form placed.
    EXPECT_EQ(Frame().Panes().PlacedForm(FORMID_DEFCOMP), form);
}

TEST_F(FormDefCompFrameTest, ANewTeamShootingReachesTheTreeWithThePostedRefresh)
{
    ASSERT_FALSE(InTree({1, EVENT_TEAMS, 1}));
    form->item(CFormDefComp::IDC_NEW_TEAM).click();
    // As with an event, the team node is missing until the posted refresh is processed.
    EXPECT_FALSE(InTree({1, EVENT_TEAMS, 1}));
    QApplication::processEvents();
    EXPECT_TRUE(InTree({1, EVENT_TEAMS, 1}));
    EXPECT_EQ(Frame().Panes().PlacedForm(FORMID_DEFCOMP), form);
}

}  // namespace formdefcompframetest
}  // namespace bvtest
