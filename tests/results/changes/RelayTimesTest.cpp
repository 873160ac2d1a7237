// Relay start times without a window: the stored texts, a time plus the time
// per relay past midnight, the start and number of a relay added to a day,
// and the two moves of a day's start times.
#include "results/changes/RelayTimes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace relaytimestest {
namespace {

using results::RelaySlot;
using results::RelayStart;

// Times are hhmm integers, 08:00 being 800. An empty text gives the default passed in, while a
// text that can't be read gives 0.
TEST(RelayTimes, StoredTextsReadByTheirPlacesAndWrittenWithTwoDigits)
{
    struct Case {
        const char* text;
        int time;
    };
    const Case reads[] = {
        {"08:00", 800}, {"23:59", 2359}, {"00:05", 5},
        {"9:30", 900},       // a hand-made text, read by places: "9:" and "0"
        {"12", 1200},        // no minutes
        {"", -1},            // none: the caller's value
        {"xx:yy", 0},
    };
    for (const Case& c : reads) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(results::ReadRelayTime(c.text, -1), c.time);
    }
    EXPECT_EQ(results::ReadRelayTime("", 800), 800);

    // Hours and minutes are padded to two digits without any range check, so 9999 prints as 99:99
    // and 12345 as 123:45.
    const std::pair<int, const char*> texts[] = {
        {800, "08:00"}, {5, "00:05"}, {2345, "23:45"}, {0, "00:00"}, {1010, "10:10"}, {9999, "99:99"}, {12345, "123:45"},
    };
    for (const auto& [time, text] : texts)
        EXPECT_EQ(results::RelayTimeText(time), text) << time;
}

// Minutes carry into hours at 60 and hours wrap at 24: 2330 + 100 is 24:30, which gives 00:30, and
// 1200 + 2359 is 35:59, which gives 11:59.
TEST(RelayTimes, ADurationAddsHoursAndMinutesAndWrapsPastMidnight)
{
    struct Case {
        int time, duration, sum;
    };
    const Case cases[] = {
        {800, 45, 845},   {930, 45, 1015},  {845, 45, 930},    {1150, 15, 1205},
        {2330, 100, 30},  {2359, 1, 0},     {1200, 2359, 1159}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " + " << c.duration);
        EXPECT_EQ(results::AddRelayTime(c.time, c.duration), c.sum);
    }
}

TEST(RelayTimes, ANewRelayFollowsTheLatestOfItsDayAndNumbersRunOnOverTheDays)
{
    // Day 1: relays 1 (08:00) and 2 (09:30), a deleted one at 11:00; day 2:
    // none yet, a relay of day 1 numbered highest.
    const std::vector<RelaySlot> event = {
        {1, 1, 1, "08:00"}, {2, 2, 1, "09:30"}, {3, 0, 1, "11:00"}, {4, 4, 1, "07:00"},
    };
    struct Case {
        const char* what;
        std::vector<RelaySlot> relays;
        int day;
        int duration;
        int start;
    };
    // A slot is index, number, day and time, and number 0 marks a deleted relay. The start is the
    // day's latest live time plus the duration: 09:30 + 00:45 = 10:15. A day without live relays
    // starts at 08:00.
    const Case cases[] = {
        {"an empty event", {}, 1, 45, 800},
        {"the latest of the day, not the last index; the deleted one left out", event, 1, 45, 1015},
        {"a day of its own", event, 2, 45, 800},
        {"a day with only a deleted relay", {{1, 0, 3, "12:00"}}, 3, 45, 800},
        {"past midnight", {{1, 1, 1, "23:30"}}, 1, 100, 30},
        {"a relay without a time counts as 08:00", {{1, 1, 1, ""}}, 1, 45, 845},
        {"...and does not hide a later one", {{1, 1, 1, ""}, {2, 2, 1, "10:00"}}, 1, 45, 1045},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(results::NextRelayStart(c.relays, c.day, c.duration), c.start);
    }

    // Numbers run on past the highest live number of any day: relay 4 of day 1 holds 4, so the
    // next is 5.
    EXPECT_EQ(results::NextRelayNumber({}), 1);
    EXPECT_EQ(results::NextRelayNumber(event), 5);
}

// The day of the moves: three relays of day 1 given out of order, a deleted
// relay between them, one of day 2.
const std::vector<RelaySlot> kDay = {
    {1, 1, 1, "09:00"}, {2, 2, 1, "08:00"}, {3, 0, 1, "08:15"}, {4, 3, 1, "08:30"}, {5, 4, 2, "08:10"},
};

// Each result is empty when the current index is not a live relay of day 1.
struct MoveCase {
    const char* what;
    std::vector<RelaySlot> relays;
    int current;
    std::optional<std::vector<RelayStart>> spaced;  // from 08:00 shown, 00:45 apart
    std::optional<std::vector<RelayStart>> paused;  // 00:45 later
};

// Day 1 sorted by time is 2 (08:00), 4 (08:30), 1 (09:00). Spacing from 2 at 08:00 gives the later
// ones 08:45 and 09:30 and leaves out the current relay. A pause moves the current relay and each
// later one 45 minutes. The deleted relay 3 and relay 5 of day 2 are never listed.
TEST(RelayTimes, SettingTimesSpacesTheLaterRelaysAndAPauseMovesTheCurrentOnes)
{
    const MoveCase cases[] = {
        {"from the first: the other two spaced, all three moved", kDay, 2,
         std::vector<RelayStart>{{4, 845}, {1, 930}}, std::vector<RelayStart>{{2, 845}, {4, 915}, {1, 945}}},
        {"from the middle", kDay, 4, std::vector<RelayStart>{{1, 845}}, std::vector<RelayStart>{{4, 915}, {1, 945}}},
        {"from the last: nothing after it", kDay, 1, std::vector<RelayStart>{}, std::vector<RelayStart>{{1, 945}}},
        {"a deleted relay is none of the day's", kDay, 3, std::nullopt, std::nullopt},
        {"a relay index that does not exist", kDay, 9, std::nullopt, std::nullopt},
        {"no relays", {}, 1, std::nullopt, std::nullopt},
        {"a relay without a time sorts first but moves from 08:00", {{1, 1, 1, "07:00"}, {2, 2, 1, ""}}, 2,
         std::vector<RelayStart>{{1, 845}}, std::vector<RelayStart>{{2, 845}, {1, 745}}},
        {"equal times keep their index order", {{1, 1, 1, "08:00"}, {2, 2, 1, "08:00"}, {3, 3, 1, "08:00"}}, 2,
         std::vector<RelayStart>{{3, 845}}, std::vector<RelayStart>{{2, 845}, {3, 845}}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Day 1, 08:00 shown for the current relay, 45 minutes apart.
        EXPECT_EQ(results::SpacedRelayStarts(c.relays, 1, c.current, 800, 45), c.spaced);
        EXPECT_EQ(results::PausedRelayStarts(c.relays, 1, c.current, 45), c.paused);
    }
}

TEST(RelayTimes, MovesWrapPastMidnight)
{
    const std::vector<RelaySlot> late = {{1, 1, 1, "22:30"}, {2, 2, 1, "23:30"}};
    // Relay 2 follows 22:30 by one hour: 23:30.
    EXPECT_EQ(results::SpacedRelayStarts(late, 1, 1, 2230, 100), (std::vector<RelayStart>{{2, 2330}}));
    // 23:30 plus one hour wraps to 00:30.
    EXPECT_EQ(results::SpacedRelayStarts(late, 1, 1, 2330, 100), (std::vector<RelayStart>{{2, 30}}));
    // A pause of one hour on relay 2 at 23:30 also wraps to 00:30.
    EXPECT_EQ(results::PausedRelayStarts(late, 1, 2, 100), (std::vector<RelayStart>{{2, 30}}));
}

}  // namespace
}  // namespace relaytimestest
