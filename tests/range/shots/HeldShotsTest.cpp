// The shots the lanes could not take: what the status bar says of them,
// what the officer's list shows, and which a lane takes once it is on
// their relay and competition, and how they are kept across a restart.
#include "range/shots/HeldShots.h"

#include "foundation/settings/LanguageTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Held {
    int lane, competition, relay, shot;
};

HeldShots Holding(const std::vector<Held>& shots)
{
    HeldShots held;
    for (const Held& h : shots) {
        LineMessage m{};
        m.data[4] = static_cast<uint8_t>(h.lane);
        m.data[10] = static_cast<uint8_t>(h.shot);
        EXPECT_TRUE(held.Hold(h.lane, h.competition, h.relay, h.shot, m));
    }
    return held;
}

TEST(HeldShots, TheAlertNamesLanesAndRelaysInRuns)
{
    CLanguageTable english;
    ASSERT_GE(english.Load(std::string(BV_BINARY_DIR) + "/lang/BVRange.bvt", "EN"), 0);
    const std::string relay = "Shots for another relay wait (lane/relay): ";
    const std::string competition = "Shots for another competition wait (lane/competition): ";
    struct Case {
        const char* what;
        std::vector<Held> shots;  // competition 1 is open
        std::string shown;
    };
    const Case cases[] = {
        {"none", {}, ""},
        {"one lane", {{3, 1, 2, 1}, {3, 1, 2, 2}}, relay + "3/2 (2)"},
        {"the same shot again counts once", {{3, 1, 2, 1}, {3, 1, 2, 1}}, relay + "3/2 (1)"},
        {"neighbours on one relay are a run", {{1, 1, 2, 1}, {2, 1, 2, 1}, {3, 1, 2, 1}, {5, 1, 2, 1}},
         relay + "1-3/2 (3), 5/2 (1)"},
        {"a run breaks where the relay changes", {{1, 1, 2, 1}, {2, 1, 3, 1}, {3, 1, 2, 1}},
         relay + "1/2 (1), 3/2 (1), 2/3 (1)"},
        {"another competition is named as such", {{4, 1, 2, 1}, {4, 7, 1, 5}},
         relay + "4/2 (1) " + competition + "4/7 (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Holding(c.shots).Alert(1).Render(english), c.shown);
    }
}

TEST(HeldShots, TheListNamesEveryShotAndALaneTakesOnlyItsRelays)
{
    CLanguageTable english;
    ASSERT_GE(english.Load(std::string(BV_BINARY_DIR) + "/lang/BVRange.bvt", "EN"), 0);
    HeldShots held = Holding({{2, 1, 2, 1}, {2, 1, 2, 3}, {2, 1, 3, 1}, {4, 2, 1, 9}});
    EXPECT_EQ(held.Listing(english, 1), "Shots for another relay wait (lane/relay):\n"
                                        "  2/2: 1, 3\n"
                                        "  2/3: 1\n"
                                        "\n"
                                        "Shots for another competition wait (lane/competition):\n"
                                        "  4/2: 9\n");
    // Lane 2 on relay 2: its two shots of relay 2, in the order they came.
    std::vector<LineMessage> taken = held.TakeFor(2, 1, 2);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].data[10], 1);
    EXPECT_EQ(taken[1].data[10], 3);
    EXPECT_TRUE(held.TakeFor(2, 1, 2).empty());
    EXPECT_TRUE(held.HeldFor(2));
    EXPECT_TRUE(held.TakeFor(4, 1, 1).empty());
    EXPECT_EQ(held.Shots().size(), 2u);
}

TEST(HeldShots, ALaneKeepsABoundedNumber)
{
    HeldShots held;
    LineMessage m{};
    int kept = 0;
    for (int relay = 2; relay < 10; ++relay)
        for (int shot = 1; shot <= 100; ++shot)
            kept += held.Hold(1, 1, relay, shot, m);
    EXPECT_EQ(kept, static_cast<int>(HeldShots::kMostPerLane));
    // Another lane has its own room.
    EXPECT_TRUE(held.Hold(2, 1, 2, 1, m));
}

// The file's bytes give back every shot with its message, in order; bytes
// that are no such file, or a file cut inside a shot, say so, the whole
// shots before the cut taken.
TEST(HeldShots, TheFileGivesBackEveryShotAndTellsACut)
{
    const HeldShots held = Holding({{2, 1, 2, 1}, {2, 1, 2, 3}, {4, 2, 1, 9}});
    const std::string bytes = held.Bytes();
    struct Case {
        const char* what;
        std::string bytes;
        bool whole;
        size_t shots;
    };
    const Case cases[] = {
        {"whole", bytes, true, 3},
        {"none held", HeldShots().Bytes(), true, 0},
        {"cut in the last shot", bytes.substr(0, bytes.size() - 5), false, 2},
        {"another file", "BVHELD9\n" + bytes.substr(8), false, 0},
        {"empty", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeldShots read = Holding({{7, 1, 5, 5}});
        EXPECT_EQ(read.FromBytes(c.bytes), c.whole);
        ASSERT_EQ(read.Shots().size(), c.shots);
        for (size_t i = 0; i < c.shots; ++i) {
            const HeldShots::Shot& a = held.Shots()[i];
            const HeldShots::Shot& b = read.Shots()[i];
            EXPECT_EQ(std::tie(a.lane, a.competition, a.relay, a.shotNumber),
                      std::tie(b.lane, b.competition, b.relay, b.shotNumber));
            EXPECT_EQ(std::memcmp(a.message.data, b.message.data, sizeof a.message.data), 0);
        }
    }
}

}  // namespace
