#pragma once
// What the range control's line had to send by now has reached the units:
// a check that a command was not sent to a lane is only a check once every
// frame before it is on the wire, however late a loaded computer sends it.
#include "EventLoop.h"

#include "line/BVSerCom.h"
#include "line/LineMessage.h"
#include "tools/bvsim/lib/Bus.h"

namespace bvtest {

// Runs the program until the line's send queue is empty, and then the unit
// on `lane` heard two more polls, which the half-duplex bus carries only
// after every frame queued before them. False when it had not within ms.
inline bool RunUntilHeardOut(CBVSerCom& line, bvsim::Bus& bus, int lane, int ms = kPatienceMs)
{
    if (!RunEventsUntil([&] { return line.QueueCount(QueueKind::Send) == 0; }, ms, 10))
        return false;
    bvsim::UnitStats stats;
    if (!bus.Stats(lane, stats))
        return false;
    const int polls = stats.polls;
    return RunEventsUntil([&] { return bus.Stats(lane, stats) && stats.polls >= polls + 2; }, ms, 10);
}

}  // namespace bvtest
