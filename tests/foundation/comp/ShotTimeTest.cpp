// The date and time a shot carries: a unit's shot takes only the date, so
// the unit's own time of day stays; the date is the day the unit fired it,
// across midnight too.
#include "foundation/comp/ShotTime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lists the stamp's fields from century down to hundredths, so a whole stamp is checked in one
// comparison against a vector in that order.
std::vector<int> Stamp(const ShotRecord& s)
{
    return {s.century, s.year, s.month, s.day, s.hour, s.minute, s.second, s.hundredths};
}

TEST(ShotTime, DateOrDateAndTime)
{
    platform::LocalTime now;
    now.year = 2026;
    now.month = 12;
    now.day = 10;
    now.hour = 19;
    now.minute = 41;
    now.second = 7;
    now.millisecond = 589;

    ShotRecord unit{};
    unit.hour = 8;
    unit.minute = 30;
    unit.second = 1;
    unit.hundredths = 99;
    // Only the date comes from now, split into century 20 and year 26; the unit's own 08:30:01.99
    // stays.
    StampShot(unit, now, ShotStamp::Date);
    EXPECT_EQ(Stamp(unit), (std::vector<int>{20, 26, 12, 10, 8, 30, 1, 99}));

    ShotRecord here{};
    // Here the time of day comes from now as well: 589 milliseconds become 58 hundredths, cut
    // rather than rounded.
    StampShot(here, now, ShotStamp::DateAndTime);
    EXPECT_EQ(Stamp(here), (std::vector<int>{20, 26, 12, 10, 19, 41, 7, 58}));
}

TEST(ShotTime, AUnitsShotAcrossMidnightKeepsTheDayItWasFired)
{
    struct Case {
        const char* what;
        platform::LocalTime now;
        int unit[4];  // hour, minute, second, hundredths
        std::vector<int> stamp;
    };
    // Where the two clocks are close the day moves: 23:59:59 taken in at 00:00:00.2 goes back to
    // 30 December, 00:00:01 seen at 23:59:58 goes on to the next day, and going back from 1 March
    // 2028 lands on the leap day, 29 February.
    const Case cases[] = {
        {"fired before midnight, taken in after it", {2026, 12, 31, 0, 0, 0, 200}, {23, 59, 59, 90},
         {20, 26, 12, 30, 23, 59, 59, 90}},
        {"into the old year and century", {2100, 1, 1, 0, 0, 1, 0}, {23, 59, 58, 0}, {20, 99, 12, 31, 23, 59, 58, 0}},
        {"asked for again most of an hour later", {2028, 3, 1, 0, 59, 0, 0}, {23, 59, 30, 0},
         {20, 28, 2, 29, 23, 59, 30, 0}},
        {"the unit's clock a little ahead of ours", {2026, 3, 28, 23, 59, 58, 0}, {0, 0, 1, 0},
         {20, 26, 3, 29, 0, 0, 1, 0}},
        {"the night Norway's clocks go back", {2026, 10, 25, 0, 0, 5, 0}, {23, 59, 59, 0},
         {20, 26, 10, 24, 23, 59, 59, 0}},
        {"an hour and more apart: today's", {2026, 12, 31, 1, 0, 30, 0}, {23, 59, 30, 0},
         {20, 26, 12, 31, 23, 59, 30, 0}},
        {"a clock never set: today's", {2026, 6, 1, 0, 30, 0, 0}, {13, 0, 0, 0}, {20, 26, 6, 1, 13, 0, 0, 0}},
        {"the same hour", {2026, 6, 1, 23, 59, 59, 0}, {23, 59, 58, 0}, {20, 26, 6, 1, 23, 59, 58, 0}},
    };
    for (const Case& c : cases) {
        // A zeroed record with just the unit's time of day set, so every date field comes from the
        // stamp.
        ShotRecord shot{};
        shot.hour = static_cast<uint8_t>(c.unit[0]);
        shot.minute = static_cast<uint8_t>(c.unit[1]);
        shot.second = static_cast<uint8_t>(c.unit[2]);
        shot.hundredths = static_cast<uint8_t>(c.unit[3]);
        StampShot(shot, c.now, ShotStamp::Date);
        EXPECT_EQ(Stamp(shot), c.stamp) << c.what;
    }
}

}  // namespace
