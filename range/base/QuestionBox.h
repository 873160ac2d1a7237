#pragma once
// The frame's question box, as the range's logic and the tick see it: the
// start-up question while the targets report whether they fit the
// competition, the exit question, and the exit countdown after it, during
// which the targets go to the practice competition. The targets' lane states
// answer it, the tick moves its countdown; the frame shows it.
#include "range/base/LaneTable.h"

class TickCounters;

enum class AskState { None, Startup, Exit, ExitCountdown };

class QuestionBox {
public:
    virtual ~QuestionBox() = default;

    // The question open now.
    virtual AskState Asking() const = 0;
    // Opens a question; the first tick opens the start-up question.
    virtual void Ask(AskState type) = 0;
    virtual void CloseAsk() = 0;
    // The targets have answered or the countdown ran out: the start-up
    // question asks the officer when a target does not fit, the exit
    // countdown closes the program.
    virtual void OnAskCountdown() = 0;
    // The tick, while the countdown runs (the bar moves) and when it ends;
    // false when the end closed the program.
    virtual void AskProgress() = 0;
    virtual bool AskCountdownEnd() = 0;
    // A lane's first lane state since the start came after the start-up
    // question had closed without asking, and the lane does not fit: the
    // question is asked now, unless another question is open.
    virtual void AskLate() = 0;
};

// After a lane's state came in (the lane's startupDifference set): the
// question closes when every active lane fits, the exit countdown ends on the
// next tick once no lane is still waiting, and with allAnswered the start-up
// question asks at once when none is waiting but some does not fit. Once its
// countdown is over, the start-up question is judged again at every lane
// state: what it says follows the targets that report after it.
void FollowLaneAnswers(const LaneTable& lanes, QuestionBox& question, TickCounters& tick, bool allAnswered);

// As the range starts, every active lane's first lane state is awaited
// (LaneBlock::startupWatched); once the officer answered the start-up
// question, none is.
void WatchStartupReports(LaneTable& lanes);
void EndStartupWatch(LaneTable& lanes);

// Ticks (200 ms) the start-up question waits for the targets' lane states.
// After the start-up mode and the reset every unit reports once, one after
// the other on its bus, so the wait follows the busiest line: about 150 ms a
// unit at 9600 baud (a poll, the confirmation and the lane state with their
// acknowledgements), twice that at 4800, and a spare of a second and one
// more poll round: a unit whose report was missed once (its answer late on
// a busy computer) is heard when the polls come round to it again, and an
// officer is not asked about targets that were only slow. Never less than
// the fixed wait (15 ticks, 45 with an outside range system). The question
// still comes as soon as every lane has answered.
int StartupWaitTicks(int unitsOnBusiestLine, bool slowLine, bool outside);
// The same for the range's open serial and USB channels and active lanes.
int StartupWaitTicks(const PortTable& ports, const LaneTable& lanes, bool outside);

// The wait above is the time a line takes on a computer that keeps up. On a
// busy one a line's poll rounds fall behind, or a unit's answer is lost and
// its report comes a round later: when the countdown runs out the question
// waits on, tick by tick, while a lane not heard yet may still report, and
// at most twice the wait more, so a line that never gets round to it does
// not keep the officer from the range.
//
// The slot counts of every active lane as the start-up reset goes out.
void NoteStartupReset(const PortTable& ports, LaneTable& lanes);
// Whether the report of a lane not heard yet may still come, from its
// slot's counts at the reset and now: a unit the line has not asked twice
// since (its answers have not yet shown it dead), or one that answered since
// and said at most once it had nothing to send (its confirmation and lane
// state each take a poll of their own, and a lost one is sent again; the
// poll under way as the reset went out may be answered "nothing" by a unit
// that had not heard it yet). A unit that never answers, or that said
// twice it had nothing to send, owes nothing.
// polling: the line polls its units itself (a serial line); over a USB
// adapter only the messages received are seen.
bool StartupReportOwed(const SlotCounts& atReset, const SlotCounts& now, bool polling);
// Whether some active lane's report may still come: one owed as above, or
// messages a line received and the range has not taken yet.
bool StartupReportsOwed(const PortTable& ports, const LaneTable& lanes);
// The ticks the question waits on after its countdown ran out while no
// lane that owes its report gets anything through; each message of such a
// lane (a unit sending the shots it held while the range was down, its lane
// state queued behind them) gives it as long again.
int StartupHoldTicks(int waitTicks);
// The messages taken since the start-up reset from the active lanes whose
// lane state has not come yet: while it grows, they are getting through.
uint32_t StartupDeliveries(const LaneTable& lanes);
