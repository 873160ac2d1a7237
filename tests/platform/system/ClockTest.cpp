// Between instants and the time of day this computer shows, in every zone
// and language a user may run in: across midnight, and on the two days a
// year when the clocks of Norway (and of New York, weeks apart) change. The
// machine's clock and file times pass through these on their way in and out.
#include "ScopedPlace.h"

#include "platform/system/Clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace clock_test {

using platform::LocalTime;

std::string Text(const LocalTime& t)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d %d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, t.millisecond, t.dayOfWeek);
    return text;
}

// The column of the tables below for the zone in use: UTC, Oslo, New York.
size_t ZoneHere()
{
    const std::string zone = std::getenv("TZ");
    return zone == "Europe/Oslo" ? 1 : zone == "America/New_York" ? 2 : 0;
}

TEST(ClockTest, AnInstantIsTheTimeOfDayTheZoneShows)
{
    struct Case {
        const char* what;
        int64_t seconds;
        const char* local[3];  // UTC, Oslo, New York
    };
    const Case cases[] = {
        {"the last second of Oslo's winter time", 1774745999,
         {"2026-03-29 00:59:59.250 0", "2026-03-29 01:59:59.250 0", "2026-03-28 20:59:59.250 6"}},
        {"Oslo's summer time begins: 02:00 is 03:00", 1774746000,
         {"2026-03-29 01:00:00.250 0", "2026-03-29 03:00:00.250 0", "2026-03-28 21:00:00.250 6"}},
        {"the hour Oslo shows twice: first in summer time", 1792888200,
         {"2026-10-25 00:30:00.250 0", "2026-10-25 02:30:00.250 0", "2026-10-24 20:30:00.250 6"}},
        {"and again in winter time", 1792891800,
         {"2026-10-25 01:30:00.250 0", "2026-10-25 02:30:00.250 0", "2026-10-24 21:30:00.250 6"}},
        {"New York's summer time begins", 1772953200,
         {"2026-03-08 07:00:00.250 0", "2026-03-08 08:00:00.250 0", "2026-03-08 03:00:00.250 0"}},
        {"a new year in Oslo, not yet in UTC", 1798759800,
         {"2026-12-31 23:30:00.250 4", "2027-01-01 00:30:00.250 5", "2026-12-31 18:30:00.250 4"}},
    };
    bvtest::InEveryPlace([&] {
        const size_t z = ZoneHere();
        for (const Case& c : cases) {
            EXPECT_EQ(Text(platform::LocalTimeAt(c.seconds, 250)), c.local[z]) << c.what;
            EXPECT_EQ(Text(platform::UtcTimeAt(c.seconds, 250)), c.local[0]) << c.what;
        }
    });
}

TEST(ClockTest, ATimeOfDayNamesItsInstantEvenWhereTheClockSkipsOrRepeats)
{
    struct Case {
        const char* what;
        LocalTime local;
        int64_t seconds[3];  // UTC, Oslo, New York; 0: either of the hour shown twice
        int64_t orLater;     // the other of those two
    };
    const Case cases[] = {
        {"before Oslo's change in spring", {2026, 3, 29, 1, 59, 59}, {1774749599, 1774745999, 1774763999}, 0},
        {"after it", {2026, 3, 29, 3, 0, 0}, {1774753200, 1774746000, 1774767600}, 0},
        {"the skipped 02:30 is taken as summer time's 03:30", {2026, 3, 29, 2, 30, 0},
         {1774751400, 1774747800, 1774765800}, 0},
        {"New York's skipped 02:30", {2026, 3, 8, 2, 30, 0}, {1772937000, 1772933400, 1772955000}, 0},
        {"midnight", {2027, 1, 1, 0, 0, 0}, {1798761600, 1798758000, 1798779600}, 0},
    };
    bvtest::InEveryPlace([&] {
        const size_t z = ZoneHere();
        for (const Case& c : cases) {
            int64_t seconds = 0;
            ASSERT_TRUE(platform::InstantOf(c.local, seconds)) << c.what;
            EXPECT_EQ(seconds, c.seconds[z]) << c.what;
        }
        // Oslo's 02:30 of the last Sunday in October is either of two.
        int64_t twice = 0;
        ASSERT_TRUE(platform::InstantOf({2026, 10, 25, 2, 30, 0}, twice));
        if (z == 1) {
            EXPECT_TRUE(twice == 1792888200 || twice == 1792891800) << twice;
            EXPECT_EQ(Text(platform::LocalTimeAt(twice)), "2026-10-25 02:30:00.000 0");
        }
    });
}

}  // namespace clock_test
