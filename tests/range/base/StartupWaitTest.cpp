// How long the start-up question waits for the targets' lane states: as long
// as the busiest line needs for every unit to report once, and for one
// missed report to come a poll round later; never shorter than the fixed wait.
#include "range/base/QuestionBox.h"

#include <gtest/gtest.h>

TEST(StartupWaitTest, FollowsTheBusiestLine)
{
    struct Case {
        int units;
        bool slow, outside;
        int ticks;
    };
    const Case cases[] = {
        {0, false, false, 15},   // no line: the fixed wait
        {10, false, false, 15},  // 1.5 s of reports and 0.5 s of a round fit in it
        {11, false, false, 16},  // 1.65 s + 0.55 s + 1 s to spare
        {50, false, false, 55},  // 7.5 s + 2.5 s + 1 s
        {50, true, false, 105},  // twice as long at 4800 baud
        {10, false, true, 45},   // an outside system's wait
        {50, true, true, 105},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartupWaitTicks(c.units, c.slow, c.outside), c.ticks)
            << c.units << " units, slow " << c.slow << ", outside " << c.outside;
}

// When the countdown has run out, a lane not heard yet holds the question
// while its unit's report may still come, judged from its slot's counts
// since the start-up reset.
TEST(StartupWaitTest, AReportIsOwedWhileTheUnitMayStillSendIt)
{
    // okPoll counts every answered poll, okReceive the messages among them.
    auto counts = [](uint32_t okPoll, uint32_t okReceive, uint32_t failedPoll, uint32_t failedReceive = 0,
                     uint32_t okSend = 0) {
        SlotCounts c;
        c.okPoll = okPoll;
        c.okReceive = okReceive;
        c.failedPoll = failedPoll;
        c.failedReceive = failedReceive;
        c.okSend = okSend;
        return c;
    };
    const SlotCounts before = counts(40, 12, 3, 1, 5);  // a range that ran before the reset
    struct Case {
        const char* name;
        SlotCounts atReset, now;
        bool polling;
        bool owed;
    };
    const Case cases[] = {
        {"not asked yet", before, before, true, true},
        {"asked once, no answer", before, counts(40, 12, 4, 1, 5), true, true},
        {"asked twice, no answer: nothing there", before, counts(40, 12, 5, 1, 5), true, false},
        {"asked twice, garbled both times", before, counts(40, 12, 3, 3, 5), true, false},
        {"its confirmation came, its report not yet", before, counts(41, 13, 3, 1, 5), true, true},
        {"its report lost after its confirmation", before, counts(41, 13, 4, 2, 5), true, true},
        {"only a command acknowledged, asked twice unanswered", before, counts(40, 12, 5, 1, 6), true, true},
        // The poll under way as the reset was queued goes out first; its
        // unit answers as it was before the reset.
        {"the poll before the reset answered nothing, its confirmation since", before, counts(42, 13, 3, 1, 5),
         true, true},
        {"the poll before the reset answered nothing, the next answer lost", before, counts(41, 12, 4, 1, 5), true,
         true},
        {"said twice it had nothing to send", before, counts(42, 12, 3, 1, 5), true, false},
        {"its confirmation, then twice nothing to send", before, counts(43, 13, 3, 1, 5), true, false},
        {"counters cleared by the line monitor, a message since", before, counts(1, 1, 1), true, true},
        {"counters cleared, asked twice unanswered", before, counts(0, 0, 2), true, false},
        // Over a USB adapter only the messages are seen.
        {"USB: nothing received since", before, before, false, false},
        {"USB: a message received since", before, counts(40, 13, 3, 1, 5), false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartupReportOwed(c.atReset, c.now, c.polling), c.owed) << c.name;
    EXPECT_EQ(StartupHoldTicks(15), 30);
}
