// The prize forms as BVRes places them in tab 5's lower pane, one per
// sub-tab, on the lists fixture: each loads the tree's place.
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/FrameFixture.h"

#include "foundation/ui/grid/GridList.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/prizes/FormPrize.h"
#include "results/ui/prizes/FormPrizeB.h"
#include "results/ui/prizes/FormPrizeT.h"

#include <filesystem>

namespace prizeformsinframetest {

using namespace results;

// Starts the frame on the prize tab from a stored profile over a freshly made lists fixture, and
// checks that each of the three prize sub-tabs places its own form, loaded for the tree's place.
// SetUp builds the fixture and moves into it before each test stores its profile and starts the
// frame. ChooseSubTab switches sub-tabs through the upper pane's tab strip.
class PrizeFormsInFrameTest : public bvtest::FrameFixture {
protected:
    void SetUp() override
    {
        const std::string work = folder.File("work");
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(work, &log), 0) << log;
        // The started frame reads the competition from the working directory, so this must happen
        // before any Start.
        std::filesystem::current_path(work);
    }
    void ChooseSubTab(CMainFrame& f, int n)
    {
        auto* strip = dynamic_cast<CFormTab*>(f.Panes().UpperForm());
        ASSERT_NE(strip, nullptr);
        // Sub-tabs are counted from 1 here but chosen from 0; processing events lets the frame
        // place the new form before the caller looks it up.
        strip->item(CFormTab::IDC_TABS).choose(n - 1);
        QApplication::processEvents();
    }
};

TEST_F(PrizeFormsInFrameTest, EachSubTabHasItsForm)
{
    StoreProfile({{"Tab", TAB_PRIZE}, {"TabPrize", 1}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}});
    CMainFrame& f = Start();
    auto* classes = dynamic_cast<CFormPrize*>(f.Panes().PlacedForm(FORMID_PRIZE));
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(classes->Grid().GetItemCount(), 6);

    ChooseSubTab(f, 2);
    auto* combined = dynamic_cast<CFormPrizeB*>(f.Panes().PlacedForm(FORMID_PRIZEB));
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->Lists().GetItemCount(), 2);

    ChooseSubTab(f, 3);
    auto* teams = dynamic_cast<CFormPrizeT*>(f.Panes().PlacedForm(FORMID_PRIZET));
    ASSERT_NE(teams, nullptr);
    // Not on a team shooting: nothing to show.
    EXPECT_EQ(teams->item(CFormPrizeT::IDC_ORDER).count(), 0);
}

TEST_F(PrizeFormsInFrameTest, TheTeamPrizesOfTheTreesTeamShooting)
{
    // The profile opens sub-tab 3 directly at day level on the team branch, so the team form has a
    // team shooting to load.
    StoreProfile({{"Tab", TAB_PRIZE}, {"TabPrize", 3}, {"TreeLevel", LEVEL_DAY}, {"Event", EVENT_TEAMS}, {"Day", 2}});
    CMainFrame& f = Start();
    auto* teams = dynamic_cast<CFormPrizeT*>(f.Panes().PlacedForm(FORMID_PRIZET));
    ASSERT_NE(teams, nullptr);
    EXPECT_EQ(teams->item(CFormPrizeT::IDC_ORDER).selection(), 1);
    EXPECT_EQ(teams->item(CFormPrizeT::IDC_FEE).text(), "0.00");
}

}  // namespace prizeformsinframetest
