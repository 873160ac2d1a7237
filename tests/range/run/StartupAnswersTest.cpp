// What the start-up box says of the targets' lane states: the lanes that do
// not fit, run by run, and that no target answered only when not one unit
// sent anything.
#include "range/run/StartupAnswers.h"

#include "foundation/settings/LanguageTable.h"
#include "range/lanes/TargetMessages.h"
#include "tests/range/RangeFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The English language table is loaded so the box's message can be compared with plain English
// lines.
class StartupAnswersTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        bvtest::CopyLanguageFile();
        ASSERT_GE(language.Load(".\\BVRange.bvt", "EN"), 0);
    }
    CLanguageTable language;
};

// A lane as the start-up left it: what its unit reported, and how many
// messages the range took from it since the reset.
struct Report {
    uint8_t difference = 0;  // 0 fits
    int competition = 1;
    int relay = 1;
    // Messages counted since the reset. A lane that reported no lane state but sent something
    // still shows that units are alive.
    uint32_t messages = 1;
};
constexpr Report kFits{};
// Not heard, with no competition or relay (-1) and no message at all.
constexpr Report kSilent{kStartupNotHeard, -1, -1, 0};
// A lane reporting another stand, with one message taken. The competition defaults to 1, so runs
// differ only by relay unless a competition is given.
constexpr Report Relay(int relay, int competition = 1) { return {kStartupOtherStand, competition, relay, 1}; }

TEST_F(StartupAnswersTest, EachRunOfLanesWithWhatItReports)
{
    struct Case {
        const char* name;
        std::vector<Report> lanes;  // lanes 1, 2, ... in turn, all taking part
        bool practice;
        StartupAnswers::Verdict verdict;
        std::vector<std::string> lines;  // the box's message; empty: nothing to say
    };
    using V = StartupAnswers::Verdict;
    const std::string diff = "The targets are set to another competition or relay";
    // No lane state yet, but nine messages of held shots. This is enough to rule out "No target
    // answered".
    const Report heldShotsOnly{kStartupNotHeard, -1, -1, 9};
    // In the case with more runs than lines, four runs leave only three lines shown, and the last
    // ends with " ...".
    const Case cases[] = {
        {"neighbours on relays 2 and 3 are two runs", {kFits, kFits, Relay(2), Relay(3), kFits}, false, V::OtherStand,
         {diff, "Lane 3: competition 1, relay 2", "Lane 4: competition 1, relay 3"}},
        {"neighbours on one relay are one run", {kFits, kFits, Relay(2), Relay(2), kFits}, false, V::OtherStand,
         {diff, "Lane 3-4: competition 1, relay 2"}},
        {"neighbours on one relay of two competitions are two runs", {kFits, kFits, Relay(2), Relay(2, 3)}, false,
         V::OtherStand, {diff, "Lane 3: competition 1, relay 2", "Lane 4: competition 3, relay 2"}},
        {"a lane that fits parts a run", {kFits, kFits, Relay(2), kFits, Relay(2)}, false, V::OtherStand,
         {diff, "Lane 3: competition 1, relay 2", "Lane 5: competition 1, relay 2"}},
        {"more runs than lines", {Relay(2), kFits, Relay(3), kFits, Relay(4), Relay(5)}, false, V::OtherStand,
         {diff, "Lane 1: competition 1, relay 2", "Lane 3: competition 1, relay 3",
          "Lane 5: competition 1, relay 4 ..."}},
        {"a silent lane is not asked about", {kSilent, Relay(2), kFits}, false, V::OtherStand,
         {diff, "Lane 2: competition 1, relay 2"}},
        {"not one unit sent anything", {kSilent, kSilent, kSilent}, false, V::NoneAnswered, {"No target answered"}},
        {"units sending held shots, their lane states still to come", {kSilent, heldShotsOnly, kSilent}, false,
         V::Fits, {}},
        {"in the practice competition silence is no news", {kSilent, kSilent}, true, V::Fits, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaneTable lanes;
        // Lanes are numbered from 1. Each is a serial lane taking part, so only the reported
        // fields differ between cases.
        for (size_t i = 0; i < c.lanes.size(); ++i) {
            LaneBlock& b = lanes[static_cast<int>(i) + 1];
            b.channelType = 1;
            b.enabled = 1;
            b.startupDifference = c.lanes[i].difference;
            b.targetCompetition = static_cast<int16_t>(c.lanes[i].competition);
            b.targetRelay = static_cast<int16_t>(c.lanes[i].relay);
            b.startupMessages = c.lanes[i].messages;
        }
        const StartupAnswers answers = StartupAnswers::Judge(lanes, c.practice);
        EXPECT_EQ(answers.verdict, c.verdict);
        std::string message;
        // The lines are joined by newlines. An empty list expects an empty message, meaning the
        // box has nothing to say.
        for (const std::string& line : c.lines)
            message += (message.empty() ? "" : "\n") + line;
        EXPECT_EQ(answers.Message(language), message);
    }
}

}  // namespace
