/*
 * Fills a shot record's date, and for DateAndTime also its time of day, from the computer's local
 * time. For Date the shot keeps its own time of day, and comparing it with the local clock picks
 * yesterday, today or tomorrow. That one-day offset is added with std::chrono calendar arithmetic.
 */
#include "foundation/comp/ShotTime.h"

#include <chrono>

namespace {

namespace chr = std::chrono;

constexpr int kDay = 24 * 3600 * 100;         // hundredths of a second
constexpr int kAcrossMidnight = 3600 * 100;   // how far apart the clocks may be

// The day before, today or the day after as the shot's day: -1, 0 or 1.
int DayOfShot(const ShotRecord& shot, const platform::LocalTime& now)
{
    // Both times in hundredths since midnight. Example: shot 23:30:00.00 is 8460000 and now 00:10
    // is 60000; the difference 8400000 exceeds 8280000, so the shot is yesterday's.
    const int unit = ((shot.hour * 60 + shot.minute) * 60 + shot.second) * 100 + shot.hundredths;
    const int here = ((now.hour * 60 + now.minute) * 60 + now.second) * 100 + now.millisecond / 10;
    if (unit - here > kDay - kAcrossMidnight)
        return -1;
    if (here - unit > kDay - kAcrossMidnight)
        return 1;
    return 0;
}

}  // namespace

void StampShot(ShotRecord& shot, const platform::LocalTime& now, ShotStamp what)
{
    platform::LocalTime day = now;
    if (const int offset = what == ShotStamp::Date ? DayOfShot(shot, now) : 0; offset != 0) {
        const chr::year_month_day today{chr::year{now.year}, chr::month{static_cast<unsigned>(now.month)},
                                        chr::day{static_cast<unsigned>(now.day)}};
        // Going through sys_days rolls over month and year ends, such as 1 January back to 31
        // December.
        const chr::year_month_day shotDay{chr::sys_days{today} + chr::days{offset}};
        day.year = static_cast<int>(shotDay.year());
        day.month = static_cast<int>(static_cast<unsigned>(shotDay.month()));
        day.day = static_cast<int>(static_cast<unsigned>(shotDay.day()));
    }
    // The year is stored split, so 2024 becomes century 20 and year 24.
    shot.century = static_cast<uint8_t>(day.year / 100);
    shot.year = static_cast<uint8_t>(day.year % 100);
    shot.month = static_cast<uint8_t>(day.month);
    shot.day = static_cast<uint8_t>(day.day);
    if (what == ShotStamp::Date)
        return;
    shot.hour = static_cast<uint8_t>(now.hour);
    shot.minute = static_cast<uint8_t>(now.minute);
    shot.second = static_cast<uint8_t>(now.second);
    shot.hundredths = static_cast<uint8_t>(now.millisecond / 10);
}
