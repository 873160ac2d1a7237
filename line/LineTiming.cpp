#include "line/LineTiming.h"

#include "platform/system/Clock.h"

namespace {

const LineTiming kTimings[] = {
    // A unit that answered its last exchange is waited for a while longer
    // than the answer time: an answer held up on the way (a busy computer
    // between the bus and this program) is then taken, where giving up would
    // leave the unit's message until the next poll round, seconds later on a
    // busy bus. When even that was not enough, the unit is asked again at
    // once and waited for a good deal longer: the answer held up further
    // arrives in that wait, not in another unit's turn. A unit that keeps
    // failing costs the answer time, and so does one whose misses were found
    // lost rather than late (a loose cable: see SerialLine).
    // baud  retry byte extra rts echo answer read frame partial error idle late again
    {9600, 1, 115, 115, 12, 12, 45, 1, 15, 40, 40, 500, 200, 1000},
    {4800, 1, 230, 230, 25, 20, 100, 1, 15, 80, 80, 500, 200, 1000},
};

}  // namespace

const LineTiming& LineTiming::ForBaud(int baud) { return baud == 4800 ? kTimings[1] : kTimings[0]; }

const LineTiming& LineTiming::ForMode(int mode) { return ForBaud((mode & 0x10) ? 4800 : 9600); }

int64_t LineTiming::Ms(int ms) const { return static_cast<int64_t>(ms) * platform::HighResFrequency() / 1000; }

int64_t LineTiming::Bytes(int count, int units10us) const
{
    return static_cast<int64_t>(count) * units10us * platform::HighResFrequency() / 100000;
}
