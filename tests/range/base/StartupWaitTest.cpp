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
