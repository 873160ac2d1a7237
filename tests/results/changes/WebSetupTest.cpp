// The web switches as the web form and bvtool set them: each in WEB.bvc and
// in the program's copy, a site switched on marking every page, the relay a
// slide show starts from marking its event and the frames, the font size
// within its bounds.
#include "tests/results/ResultsFixture.h"

#include "results/changes/WebSetup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace results;

// Reads the competition's WEB.bvc copy; "none" marks an item that was never written.
class WebSetupTest : public restest::CompetitionTest {
protected:
    std::string Item(const ConfigIntItem& item)
    {
        return comp.Web().ReadString(item.section, item.index, item.key, "none");
    }
};

// EventDirty(1) is reset before every toggle, so any mark seen comes from that call. Only
// switching a site on marks pages, and only the slide show and the framed site do so.
TEST_F(WebSetupTest, ASiteSwitchedOnHasEveryPageMadeAnew)
{
    struct Case {
        WebSwitch which;
        ConfigIntItem item;
        // The CCompetition member that must mirror the file item after each switch.
        int CCompetition::*copy;
        bool marksAll;
    };
    const Case cases[] = {
        {WebSwitch::SlideShow, WebItems::kAWebOn, &CCompetition::awebOn, true},
        {WebSwitch::FramedSite, WebItems::kPWebOn, &CCompetition::pwebOn, true},
        {WebSwitch::Cards, WebItems::kCardsOn, &CCompetition::cardsOn, false},
    };
    Event(1);
    WebSetup setup(comp);
    for (const Case& c : cases) {
        // Section × 1000 + key tells the cases apart in failure output.
        SCOPED_TRACE(c.item.section * 1000 + c.item.key);
        ::WriteItem(comp.Web(), WebItems::EventDirty(1), 0);
        setup.SetSwitch(c.which, true);
        EXPECT_EQ(Item(c.item), "1");
        EXPECT_EQ(comp.*c.copy, 1);
        EXPECT_EQ(Item(WebItems::EventDirty(1)), c.marksAll ? "1" : "0");

        ::WriteItem(comp.Web(), WebItems::EventDirty(1), 0);
        setup.SetSwitch(c.which, false);
        EXPECT_EQ(Item(c.item), "0");
        EXPECT_EQ(comp.*c.copy, 0);
        EXPECT_EQ(Item(WebItems::EventDirty(1)), "0");
    }
    // Ftp is checked in the on direction only, for its item and its mirrored member.
    setup.SetSwitch(WebSwitch::Ftp, true);
    EXPECT_EQ(Item(WebItems::kFtpOn), "1");
    EXPECT_EQ(comp.ftpOn, 1);
}

// Setting relay 4 active for event 2 marks that event's pages and the common pages, but leaves the
// index item unwritten.
TEST_F(WebSetupTest, TheSlideShowsRelayMarksItsEventAndTheFrames)
{
    WebSetup setup(comp);
    setup.SetActiveRelay(2, 4);
    EXPECT_EQ(setup.ActiveRelay(2), 4);
    EXPECT_EQ(Item(WebItems::EventDirty(2)), "1");
    EXPECT_EQ(Item(WebItems::kCommonDirty), "1");
    EXPECT_EQ(Item(WebItems::kIndexDirty), "none");

    // Marking this computer as the web exchanger writes kWebOn in the competition settings and
    // sets the matching context flag.
    setup.SetThisComputer(true);
    EXPECT_EQ(::ReadItem(comp.Comp(), CompItems::kWebOn), 1);
    EXPECT_EQ(comp.context[kCtxWebExchange], 1);
}

// A rejected size returns false and writes nothing, so the item stays "none"; the bounds
// themselves are accepted.
TEST_F(WebSetupTest, TheFontSizeStaysWithinItsFiveSteps)
{
    WebSetup setup(comp);
    EXPECT_FALSE(setup.SetFontSize(kWebFontMin - 1));
    EXPECT_FALSE(setup.SetFontSize(kWebFontMax + 1));
    EXPECT_EQ(Item(WebItems::kFontSize), "none");
    EXPECT_TRUE(setup.SetFontSize(kWebFontMax));
    EXPECT_EQ(setup.FontSize(), kWebFontMax);
}

}  // namespace
