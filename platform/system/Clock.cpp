/*
 * Reads the machine's clocks through clock_gettime and converts between instants and times of day
 * with the C library's zone functions. The clock in use is an atomic pointer that, while null,
 * stands for the machine's own clock, so SetClock(nullptr) restores it. SleepMs also adds each
 * request to a per-thread tally that SleptMsOnThisThread reads.
 */
#include "platform/system/Clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace platform {
namespace {

LocalTime FromTm(const struct tm& t, int millisecond)
{
    // tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 gives year 2024,
    // month 1; tm_wday already counts from Sunday = 0 and passes through.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, millisecond, t.tm_wday};
}

class MachineClock : public ClockSource {
public:
    LocalTime Now() override
    {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        // Nanoseconds are cut, not rounded, to milliseconds: 999999999 ns gives 999.
        return LocalTimeAt(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
    }
    // The cast keeps the low 32 bits, so the tick wraps after 2^32 ms, about 49.7 days of
    // monotonic time.
    uint32_t TickMs() override { return static_cast<uint32_t>(MonotonicUs() / 1000); }
    int64_t MonotonicUs() override
    {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }
};

MachineClock g_machine;
std::atomic<ClockSource*> g_current{nullptr};

}  // namespace

LocalTime LocalTimeAt(int64_t seconds, int millisecond)
{
    const time_t when = static_cast<time_t>(seconds);
    struct tm t {};
    localtime_r(&when, &t);
    return FromTm(t, millisecond);
}

LocalTime UtcTimeAt(int64_t seconds, int millisecond)
{
    const time_t when = static_cast<time_t>(seconds);
    struct tm t {};
    gmtime_r(&when, &t);
    return FromTm(t, millisecond);
}

bool InstantOf(const LocalTime& local, int64_t& seconds)
{
    struct tm t {};
    t.tm_year = local.year - 1900;
    t.tm_mon = local.month - 1;
    t.tm_mday = local.day;
    t.tm_hour = local.hour;
    t.tm_min = local.minute;
    t.tm_sec = local.second;
    t.tm_isdst = -1;  // summer time or not, as the zone has it on that day
    const time_t when = mktime(&t);
    if (when == static_cast<time_t>(-1))
        return false;
    seconds = when;
    return true;
}

ClockSource& SystemClock() { return g_machine; }

ClockSource& Clock()
{
    ClockSource* c = g_current.load(std::memory_order_acquire);
    // The acquire load pairs with the release store in SetClock.
    return c ? *c : g_machine;
}

void SetClock(ClockSource* source) { g_current.store(source, std::memory_order_release); }

int64_t HighResCounter()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Nanoseconds, which is why HighResFrequency returns 10^9.
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t HighResFrequency() { return 1000000000; }

namespace {
// Counts the milliseconds asked for, not those actually slept; each thread has its own count.
thread_local uint64_t t_sleptMs = 0;
}

uint64_t SleptMsOnThisThread() { return t_sleptMs; }

void SleepMs(unsigned milliseconds)
{
    t_sleptMs += milliseconds;
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
    // On a signal, nanosleep writes the time still left into ts, so the loop sleeps only the
    // remainder; any other error ends the sleep early.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace platform
