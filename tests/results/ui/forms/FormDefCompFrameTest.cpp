// The competition form as BVRes places it (tab "Oppsett", the competition's
// level): what it makes reaches the navigation tree through the refresh it
// posts, and not before.
#include "tests/results/ui/FrameFixture.h"

#include "RunCommand.h"

#include "results/screens/frame/FormIds.h"
#include "results/ui/forms/FormDefComp.h"
#include "results/ui/forms/FormTree.h"

#include <gtest/gtest.h>

namespace bvtest {
namespace formdefcompframetest {

using namespace results;

class FormDefCompFrameTest : public FrameFixture {
protected:
    void SetUp() override
    {
        const ToolRun run = RunTool("res comp . 1 --name Høststevne --org 2");
        ASSERT_EQ(run.status, 0) << run.err;
        StoreProfile({{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_COMP}});
        Start();
        form = dynamic_cast<CFormDefComp*>(Frame().PlacedForm(FORMID_DEFCOMP));
        ASSERT_NE(form, nullptr);
    }
    bool InTree(std::initializer_list<int32_t> keys) const
    {
        const std::vector<int32_t> path(keys);
        return app->Frame()->Tree()->FindNode(path) != 0;
    }

    CFormDefComp* form = nullptr;
};

TEST_F(FormDefCompFrameTest, ANewTeamShootingReachesTheTreeWithThePostedRefresh)
{
    ASSERT_FALSE(InTree({1, EVENT_TEAMS, 1}));
    form->item(CFormDefComp::IDC_NEW_TEAM).click();
    EXPECT_FALSE(InTree({1, EVENT_TEAMS, 1}));
    QApplication::processEvents();
    EXPECT_TRUE(InTree({1, EVENT_TEAMS, 1}));
    EXPECT_EQ(Frame().PlacedForm(FORMID_DEFCOMP), form);
}

}  // namespace formdefcompframetest
}  // namespace bvtest
