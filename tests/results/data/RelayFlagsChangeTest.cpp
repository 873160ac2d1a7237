// A change of one relay's flags: set and cleared bits, its conditions, and
// the flags another computer wrote since this one read the file.
#include "tests/results/ResultsFixture.h"
#include "results/data/RelayFlagsChange.h"

#include <gtest/gtest.h>

namespace {

using namespace results;

class RelayFlagsChangeTest : public restest::CompetitionTest {
protected:
    // Reads through a CBVConfig opened anew on the event file, so each check sees what reached the
    // file rather than what `settings` holds in memory.
    int Flags(int relayIndex)
    {
        CBVConfig fresh;
        fresh.Open(".\\Comp1\\Event1.bvc", 0);
        return ::ReadItem(fresh, EventItems::RelayFlags(relayIndex));
    }
};

TEST_F(RelayFlagsChangeTest, SetsAndClearsUnderItsConditions)
{
    CBVConfig& settings = Event(1, 2).Settings();
    // Each case gives a relay's flags before, the change, the outcome expected and the flags
    // after; e.g. 0x31 with 0x30 cleared and kHasResults set ends as 0x11, so the clear runs
    // first.
    const struct {
        int before;
        RelayFlagsChange change;
        RelayFlagsWrite outcome;
        int after;
    } cases[] = {
        // The entry screen's four locks.
        {0x10, {.set = RelayFlag::kLocked}, RelayFlagsWrite::Written, 0x11},
        {0x11, {.clear = RelayFlag::kLocked}, RelayFlagsWrite::Written, 0x10},
        {0x11, {.set = RelayFlag::kResultsLocked}, RelayFlagsWrite::Written, 0x111},
        {0x1111, {.clear = RelayFlag::kResultsLocked | RelayFlag::kLockedListed}, RelayFlagsWrite::Written, 0x11},
        {0x11, {.set = RelayFlag::kLocked}, RelayFlagsWrite::Unchanged, 0x11},
        // Clear before set: one bit cleared and set stays set.
        {0x31, {.set = RelayFlag::kHasResults, .clear = 0x30}, RelayFlagsWrite::Written, 0x11},
        {0x100, {.set = RelayFlag::kLockedListed, .onlyWhen = RelayFlag::kResultsLocked}, RelayFlagsWrite::Written,
         0x1100},
        {0x1, {.set = RelayFlag::kLockedListed, .onlyWhen = RelayFlag::kResultsLocked}, RelayFlagsWrite::Unchanged,
         0x1},
        {0x101, {.set = RelayFlag::kHasResults, .unlessAny = RelayFlag::kResultsLocked}, RelayFlagsWrite::Unchanged,
         0x101},
    };
    // Every case writes its starting flags to relay 2 through the same settings, so cases don't
    // depend on one another.
    for (const auto& c : cases) {
        ::WriteItem(settings, EventItems::RelayFlags(2), c.before);
        EXPECT_EQ(ChangeRelayFlags(settings, 2, c.change), c.outcome) << std::hex << c.before;
        EXPECT_EQ(Flags(2), c.after) << std::hex << c.before;
        // Relay 1 staying 0 shows the change touches only the relay it names.
        EXPECT_EQ(Flags(1), 0);
    }
}

TEST_F(RelayFlagsChangeTest, KeepsWhatAnotherComputerSetSinceTheRead)
{
    CBVConfig& settings = Event(1).Settings();
    // This read is this computer's view before the other writer acts.
    EXPECT_EQ(::ReadItem(settings, EventItems::RelayFlags(1)), 0);
    // The worker of another computer marks the relay's results meanwhile.
    CBVConfig other;
    other.Open(".\\Comp1\\Event1.bvc", 1);
    ASSERT_EQ(::WriteItem(other, EventItems::RelayFlags(1), RelayFlag::kHasResults), 0);

    EXPECT_EQ(ChangeRelayFlags(settings, 1, {.set = RelayFlag::kLocked}), RelayFlagsWrite::Written);
    // Holding both bits shows the lock was applied to the flags as stored, not to the stale 0 read
    // above.
    EXPECT_EQ(Flags(1), RelayFlag::kHasResults | RelayFlag::kLocked);

    // A config never opened is not written: NotWritten.
    CBVConfig closed;
    EXPECT_EQ(ChangeRelayFlags(closed, 1, {.set = RelayFlag::kLocked}), RelayFlagsWrite::NotWritten);
}

}  // namespace
