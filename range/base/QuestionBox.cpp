/*
 * Drives the start-up and exit questions from the targets' lane states and works out how long the
 * start-up question waits for them. Each lane's startupDifference carries its answer. After each
 * lane state, FollowLaneAnswers reads those answers over the active lanes to close, hold or fire
 * the question, using the shared askCountdown to tell whether the countdown is over.
 * NoteStartupReset records each lane's slot counters as the reset goes out, and StartupReportsOwed
 * later compares them with the live counters to decide whether waiting longer can still pay off,
 * so the snapshot must come first.
 */
#include "range/base/QuestionBox.h"

#include "range/base/LaneTable.h"
#include "range/base/TickCounters.h"

#include "line/BVSerCom.h"
#include "line/LineChannel.h"

#include <algorithm>

void FollowLaneAnswers(const LaneTable& lanes, QuestionBox& question, TickCounters& tick, bool allAnswered)
{
    // startupDifference: 0 fits, 1 not heard yet, other bits do not fit.
    bool anyWaiting = false;
    bool anyFlag = false;
    // If any lane is waiting, anyFlag is also set, and the branch order below relies on this: an
    // exit countdown with a lane still waiting falls through every branch and keeps running.
    for (int l = lanes.NextActiveLane(0); l != 0; l = lanes.NextActiveLane(l)) {
        anyWaiting |= lanes[l].startupDifference == 1;
        anyFlag |= lanes[l].startupDifference != 0;
    }
    const bool startupJudged = question.Asking() == AskState::Startup && tick.askCountdown == 0;
    // An askCountdown of 1 leaves the end of the exit countdown to the next tick.
    if (question.Asking() == AskState::ExitCountdown && !anyWaiting) {
        question.CloseAsk();
        tick.askCountdown = 1;
    } else if (allAnswered && startupJudged) {
        question.OnAskCountdown();
    } else if (!anyFlag) {
        question.CloseAsk();
    } else if (allAnswered && !anyWaiting) {
        tick.askCountdown = 0;
        question.OnAskCountdown();
    }
}

// Every block is written, so lanes that are not active are cleared of any earlier watch.
void WatchStartupReports(LaneTable& lanes)
{
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane)
        lanes[lane].startupWatched = lanes.IsActive(lane);
}

void EndStartupWatch(LaneTable& lanes)
{
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane)
        lanes[lane].startupWatched = false;
}

// Adding kTickMs - 1 before dividing rounds up. For example, 10 units at 9600 baud give 10 × 200 +
// 1000 = 3000 ms, which is 15 ticks, the same as the fixed wait; 20 units on a slow line give 9000
// ms, which is 45 ticks.
int StartupWaitTicks(int unitsOnBusiestLine, bool slowLine, bool outside)
{
    constexpr int kTickMs = 200;
    constexpr int kUnitMs = 150;      // at 9600 baud
    constexpr int kPollRoundMs = 50;  // a unit's share of a poll round
    constexpr int kSpareMs = 1000;
    const int fixed = outside ? 45 : 15;
    if (unitsOnBusiestLine <= 0)
        return fixed;
    const int busMs = unitsOnBusiestLine * (kUnitMs + kPollRoundMs) * (slowLine ? 2 : 1) + kSpareMs;
    return std::max(fixed, (busMs + kTickMs - 1) / kTickMs);
}

// Only open serial or USB channels with a line object count, each with the active lanes in its own
// range, and a set 0x10 bit of the line's mode doubles the time per unit. The final max keeps the
// fixed wait (45 ticks with an outside system) even when no line is open.
int StartupWaitTicks(const PortTable& ports, const LaneTable& lanes, bool outside)
{
    int longest = 0;
    for (const PortRecord& port : ports) {
        if (!PortRecord::IsLine(port.type) || port.state != PortState::Open || !port.line)
            continue;
        int units = 0;
        for (int lane = port.firstLane; lane <= port.lastLane; ++lane)
            units += lanes.IsActive(lane);
        const bool slow = (port.line->Mode() & 0x10) != 0;
        longest = std::max(longest, StartupWaitTicks(units, slow, false));
    }
    return std::max(longest, StartupWaitTicks(0, false, outside));
}

void NoteStartupReset(const PortTable& ports, LaneTable& lanes)
{
    for (int lane = lanes.NextActiveLane(0); lane != 0; lane = lanes.NextActiveLane(lane)) {
        LaneBlock& b = lanes[lane];
        // The counts are cleared first because ReadSlotCounts leaves its output untouched when the
        // slot cannot be read; such a lane then measures from zero.
        b.startupCounts = {};
        ReadSlotCounts(ports[b.channel], lane, b.startupCounts);
    }
}

bool StartupReportOwed(const SlotCounts& atReset, const SlotCounts& now, bool polling)
{
    // Counts the line monitor cleared since run from 0.
    auto since = [](uint32_t then, uint32_t count) { return count >= then ? count - then : count; };
    const uint32_t messages = since(atReset.okReceive, now.okReceive);
    if (!polling)
        return messages != 0;
    const uint32_t answers = since(atReset.okPoll, now.okPoll);  // a message answered counts in both
    // polls counts every poll the unit got since the reset, whether answered or failed.
    const uint32_t polls = answers + since(atReset.failedPoll, now.failedPoll) +
                           since(atReset.failedReceive, now.failedReceive);
    if (polls < 2)
        return true;
    const bool alive = answers != 0 || messages != 0 || since(atReset.okSend, now.okSend) != 0;
    // The poll under way as the reset was queued went out before it, and its
    // unit, not reset yet, may answer it had nothing to send after the
    // counts were taken: that one answer says nothing of the report.
    const bool nothingToSend = answers > messages + 1;
    return alive && !nothingToSend;
}

bool StartupReportsOwed(const PortTable& ports, const LaneTable& lanes)
{
    bool anyWaiting = false;
    for (int lane = lanes.NextActiveLane(0); lane != 0; lane = lanes.NextActiveLane(lane)) {
        const LaneBlock& b = lanes[lane];
        // Only lanes not yet heard from (startupDifference 1) are checked, and the first lane
        // found owing ends the search.
        if (b.startupDifference != 1)
            continue;
        anyWaiting = true;
        const PortRecord& port = ports[b.channel];
        SlotCounts now;
        // Lanes on the outside system, or whose slot cannot be read, still count as waiting but
        // are judged only through the queues below. A true result from ReadSlotCounts also
        // guarantees that port.line is set for the Mode call.
        if (!PortRecord::IsLine(port.type) || !ReadSlotCounts(port, lane, now))
            continue;
        const bool polling = PortRecord::IsSerial(port.type) && (port.line->Mode() & LineChannel::kMaster) != 0;
        if (StartupReportOwed(b.startupCounts, now, polling))
            return true;
    }
    // While a lane is waiting, messages received but not yet taken by the range may hold its lane
    // state, so any non-empty receive queue on an open line keeps the wait going.
    if (!anyWaiting)
        return false;
    for (const PortRecord& port : ports)
        if (PortRecord::IsLine(port.type) && port.state == PortState::Open && port.line &&
            port.line->QueueCount(QueueKind::Received) != 0)
            return true;
    return false;
}

// For example, a 15-tick wait gives a hold of 30 ticks.
int StartupHoldTicks(int waitTicks) { return 2 * waitTicks; }

// Lanes whose lane state has arrived drop out of the sum, so it can fall as well as grow between
// calls.
uint32_t StartupDeliveries(const LaneTable& lanes)
{
    uint32_t messages = 0;
    for (int lane = lanes.NextActiveLane(0); lane != 0; lane = lanes.NextActiveLane(lane))
        if (lanes[lane].startupDifference == 1)
            messages += lanes[lane].startupMessages;
    return messages;
}
