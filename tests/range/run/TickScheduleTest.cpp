// The tick: the order of its steps and the periods of its countdowns, on a
// timer driven by a hand-moved clock.
#include "range/run/TickSchedule.h"

#include "range/base/QuestionBox.h"
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Records every step the tick asks for, with the time it was asked, and plays
// the frame's side where a step sets a countdown again.
class RecordingWork : public TickLogic, public TickWindow, public QuestionBox {
public:
    explicit RecordingWork(TickSchedule& tick) : m_tick(tick) {}

    // The timer on the hand-moved clock.
    uint32_t now = 0;
    bool armed = false;
    uint32_t due = 0;

    std::vector<std::string> steps;
    std::map<std::string, std::vector<uint32_t>> times;

    int competition = 1;
    int startupWaits = 0;  // the start-up's calls that wait for what is made beside the window
    uint32_t startupMs = 0;  // the start-up's own time on the machine's clock
    platform::ManualClock clock;
    int lanesPending = 0;  // lanes still waiting for their mode confirmation
    int checkResult = 0;
    bool askEndGoesOn = true;
    bool messagesFlow = false;  // every tick takes a message from a line
    bool flushing = false;      // the last shots are still on their way to the disk
    bool messagesInDispatch = false;  // a line signals while messages are taken (a box runs the event loop)

    void ArmTimer(int ms) override
    {
        armed = true;
        due = now + static_cast<uint32_t>(ms);
        Note("ArmTimer" + std::to_string(ms));
    }
    void KillTimer() override
    {
        armed = false;
        Note("KillTimer");
    }
    bool Startup() override
    {
        Note("Startup");
        clock.Advance(startupMs);
        return startupWaits-- <= 0;
    }
    void SendStartupMode() override { Note("SendStartupMode"); }
    void ResetAllLanes() override { Note("ResetAllLanes"); }
    QuestionBox& Questions() override { return *this; }
    AskState Asking() const override { return AskState::None; }
    void Ask(AskState) override { Note("AskStartup"); }
    void CloseAsk() override {}
    void OnAskCountdown() override {}
    void AskLate() override {}
    int Competition() override { return competition; }
    void CloseFrame(bool) override { Note("Close"); }
    void ShowMonitorFrames() override { Note("Monitor"); }
    void AskProgress() override { Note("AskProgress"); }
    bool AskCountdownEnd() override
    {
        Note("AskEnd");
        return askEndGoesOn;
    }
    bool RepeatModes() override
    {
        Note("RepeatModes");
        if (lanesPending == 0)
            return false;
        --lanesPending;
        return true;
    }
    void LaneWork() override { Note("LaneWork"); }
    void RefreshPanel() override { Note("Panel"); }
    void DispatchMessages() override
    {
        Note("Dispatch");
        if (messagesFlow)
            m_tick.MessageCame();
        if (messagesInDispatch)
            m_tick.TakeMessagesNow(*this);
    }
    void PollOutsideSystem() override { Note("Outside"); }
    void SimulationStep() override { Note("Simulation"); }
    void ReloadRangeConfig() override { Note("ReloadConfig"); }
    int CheckFiles(bool force) override
    {
        Note(force ? "CheckFilesForced" : "CheckFiles");
        return checkResult;
    }
    int ReloadShots(bool force) override
    {
        Note(force ? "ReloadShotsForced" : "ReloadShots");
        return 0;
    }
    void RefreshViews() override { Note("Views"); }
    void RefreshChangedRows() override { Note("Rows"); }
    void RefreshCardDialog() override { Note("CardDialog"); }
    void SendSums() override { Note("Sums"); }
    void TouchFiles() override { Note("Touch"); }
    bool ShotsFlushing() override { return flushing; }
    void SendClock() override
    {
        Note("Clock");
        m_tick.clockCountdown = TickSchedule::kClockTicks;
    }
    void ClearStatusText() override { Note("ClearStatus"); }

    // Moves the clock to t, running every tick that falls due on the way.
    void RunUntil(uint32_t t)
    {
        while (armed && due <= t) {
            now = due;
            m_tick.OnTick(*this, *this);
        }
        now = t;
    }

    // The steps of the last tick, from its KillTimer on.
    std::vector<std::string> LastTick() const
    {
        size_t start = 0;
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == "KillTimer")
                start = i;
        return {steps.begin() + static_cast<long>(start), steps.end()};
    }

private:
    void Note(const std::string& step)
    {
        steps.push_back(step);
        times[step].push_back(now);
    }
    TickSchedule& m_tick;
};

// A frame that got its first focus at time 0: the first tick runs at 100 ms,
// then one every 200 ms (tick n at 100 + 200 (n - 1) ms).
struct Range {
    TickSchedule tick;
    RecordingWork work{tick};
    Range()
    {
        platform::SetClock(&work.clock);
        tick.ArmFirstTick(work);
    }
    ~Range() { platform::SetClock(nullptr); }
};

constexpr uint32_t TickAt(int n) { return 100 + 200 * static_cast<uint32_t>(n - 1); }

const std::vector<std::string> kRunningTick = {
    "KillTimer", "Monitor", "LaneWork", "Panel", "Dispatch", "Outside", "Simulation", "CardDialog", "ArmTimer200",
};

TEST(TickOrder, FirstTickStartsUpThenRunsAFullTick)
{
    Range r;
    EXPECT_EQ(r.work.steps, (std::vector<std::string>{"ArmTimer100"}));
    r.work.RunUntil(TickAt(1));
    std::vector<std::string> expected = {
        "KillTimer", "Startup", "SendStartupMode", "ResetAllLanes", "AskStartup", "Monitor", "LaneWork", "Panel",
        "Dispatch", "Outside", "Simulation", "CardDialog", "ArmTimer200",
    };
    EXPECT_EQ(r.work.LastTick(), expected);
    EXPECT_EQ(r.tick.startState, TickSchedule::StartState::Running);

    r.work.RunUntil(TickAt(2));
    EXPECT_EQ(r.work.LastTick(), kRunningTick);
    // The first focus arms the tick once only.
    EXPECT_FALSE(r.tick.ArmFirstTick(r.work));
}

// The start-up's own time does not put the tick after it off: the beat is
// kept from the start-up tick's start, and a start-up longer than a tick
// still leaves the window a while before the next. Only the start-up tick.
TEST(TickOrder, TheStartUpsOwnTimeDoesNotPutTheNextTickOff)
{
    struct Case {
        uint32_t startupMs;
        std::string armed;
    };
    for (const Case& c : {Case{0, "ArmTimer200"}, Case{40, "ArmTimer160"}, Case{150, "ArmTimer50"},
                          Case{900, "ArmTimer50"}}) {
        SCOPED_TRACE(c.startupMs);
        Range r;
        r.work.startupMs = c.startupMs;
        r.work.RunUntil(TickAt(1));
        EXPECT_EQ(r.work.LastTick().back(), c.armed);
        r.work.RunUntil(TickAt(1) + 1000);
        EXPECT_EQ(r.work.LastTick().back(), "ArmTimer200");
    }
}

// A start-up that waits for what is made beside the window (a new
// competition's files) leaves the window to itself and is asked again soon,
// never running the lanes' work before it is over; the tick that ends it
// is the start-up tick, and the beat goes on from it.
TEST(TickOrder, AStartUpThatWaitsIsAskedAgainUntilItIsOver)
{
    Range r;
    r.work.startupWaits = 2;
    r.work.RunUntil(TickAt(1));
    EXPECT_EQ(r.work.LastTick(), (std::vector<std::string>{"KillTimer", "Startup", "ArmTimer50"}));
    EXPECT_EQ(r.tick.startState, TickSchedule::StartState::Opening);
    r.work.RunUntil(TickAt(1) + 50);
    EXPECT_EQ(r.work.LastTick(), (std::vector<std::string>{"KillTimer", "Startup", "ArmTimer50"}));
    r.work.RunUntil(TickAt(1) + 100);
    std::vector<std::string> expected = {
        "KillTimer", "Startup", "SendStartupMode", "ResetAllLanes", "AskStartup", "Monitor", "LaneWork", "Panel",
        "Dispatch", "Outside", "Simulation", "CardDialog", "ArmTimer200",
    };
    EXPECT_EQ(r.work.LastTick(), expected);
    EXPECT_EQ(r.tick.startState, TickSchedule::StartState::Running);
    EXPECT_EQ(r.work.times["Startup"], (std::vector<uint32_t>{TickAt(1), TickAt(1) + 50, TickAt(1) + 100}));
    r.work.RunUntil(TickAt(1) + 300);
    EXPECT_EQ(r.work.LastTick(), kRunningTick);
}

// Every countdown of the lanes' work and of the window's runs out on the next tick.
void EveryCountdownDue(Range& r)
{
    r.tick.resendCountdown = 1;
    r.work.lanesPending = 1;
    r.tick.sumsCountdown = 1;
    r.tick.fileTouchCountdown = 1;
    r.tick.clockCountdown = 1;
    r.tick.statusCountdown = 1;
}

TEST(TickOrder, EveryCountdownOnOneTickRunsInItsPlace)
{
    Range r;
    // Tick 10 is a reload tick.
    r.work.RunUntil(TickAt(9));
    EveryCountdownDue(r);
    r.tick.askCountdown = 1;
    r.work.RunUntil(TickAt(10));
    std::vector<std::string> expected = {
        "KillTimer", "Monitor", "AskEnd", "RepeatModes", "LaneWork", "Panel", "Dispatch", "Outside", "Simulation",
        "ReloadConfig", "ReloadShots", "Rows", "Sums", "Touch", "Clock", "ClearStatus", "ArmTimer200",
    };
    EXPECT_EQ(r.work.LastTick(), expected);
}

// While the last shots are on their way to the disk the window's half runs
// on, every countdown of the lanes' work waits, and the tick after the flush
// does what was due.
TEST(TickOrder, WhileShotsAreFlushedOnlyTheWindowsHalfRuns)
{
    Range r;
    r.work.RunUntil(TickAt(9));
    EveryCountdownDue(r);
    r.work.flushing = true;
    r.work.RunUntil(TickAt(10));
    EXPECT_EQ(r.work.LastTick(),
              (std::vector<std::string>{"KillTimer", "Monitor", "Panel", "Clock", "ClearStatus", "ArmTimer200"}));
    r.work.flushing = false;
    r.work.RunUntil(TickAt(11));
    std::vector<std::string> expected = {
        "KillTimer", "Monitor", "RepeatModes", "LaneWork", "Panel", "Dispatch", "Outside", "Simulation",
        "ReloadConfig", "ReloadShots", "Rows", "Sums", "Touch", "ArmTimer200",
    };
    EXPECT_EQ(r.work.LastTick(), expected);
}

TEST(TickOrder, FileCheckResultChoosesTheRedraws)
{
    struct Case {
        int changed;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {0, {"CheckFiles"}},
        {1, {"CheckFiles", "ReloadShots", "Rows"}},
        {0x80, {"CheckFiles", "Views", "ReloadShots", "Rows"}},
        {0x81, {"CheckFiles", "Views", "ReloadShots", "Rows"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed);
        // The lines are quiet: the check falls due on tick 21 (tick 20 reloads).
        Range r;
        r.work.RunUntil(TickAt(20));
        r.work.checkResult = c.changed;
        r.work.RunUntil(TickAt(21));
        std::vector<std::string> expected = {"KillTimer", "Monitor", "LaneWork", "Panel", "Dispatch", "Outside",
                                             "Simulation"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        expected.push_back("ArmTimer200");
        EXPECT_EQ(r.work.LastTick(), expected);
        EXPECT_EQ(r.tick.QuietTicks(), 0);
    }
}

TEST(TickOrder, TicksThatStopTheTimer)
{
    // Not started yet: nothing runs and the timer stays off.
    {
        TickSchedule tick;
        RecordingWork work(tick);
        tick.OnTick(work, work);
        EXPECT_EQ(work.steps, (std::vector<std::string>{"KillTimer"}));
        EXPECT_FALSE(work.armed);
    }
    // The start-up found no competition: the program closes on the same tick.
    {
        Range r;
        r.work.competition = -1;
        r.work.RunUntil(TickAt(5));
        EXPECT_EQ(r.work.LastTick(), (std::vector<std::string>{"KillTimer", "Startup", "SendStartupMode",
                                                                "ResetAllLanes", "AskStartup", "Close"}));
        EXPECT_FALSE(r.work.armed);
    }
    // The exit countdown ran out and closes the program.
    {
        Range r;
        r.work.RunUntil(TickAt(1));
        r.tick.askCountdown = 1;
        r.work.askEndGoesOn = false;
        r.work.RunUntil(TickAt(2));
        EXPECT_EQ(r.work.LastTick(), (std::vector<std::string>{"KillTimer", "Monitor", "AskEnd"}));
        EXPECT_FALSE(r.work.armed);
    }
}

// Messages a line signals between ticks are taken at once where the tick
// would take them, and only there: never before the start-up, in a pause,
// or inside a tick or another such dispatch.
TEST(TickOrder, MessagesBetweenTicksAreTakenWhereTheTickWould)
{
    struct Case {
        const char* name;
        int ticksBefore;  // ticks run before the line signals
        bool pause;
        bool inDispatch;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"before the first tick", 0, false, false, {}},
        {"running", 1, false, false, {"Dispatch"}},
        {"in a pause", 1, true, false, {}},
        {"signalled again while taking them", 1, false, true, {"Dispatch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range r;
        if (c.ticksBefore > 0)
            r.work.RunUntil(TickAt(c.ticksBefore));
        r.tick.pause = c.pause;
        r.work.messagesInDispatch = c.inDispatch;
        const size_t before = r.work.steps.size();
        r.tick.TakeMessagesNow(r.work);
        EXPECT_EQ(std::vector<std::string>(r.work.steps.begin() + static_cast<long>(before), r.work.steps.end()),
                  c.steps);
    }
    // Inside a tick the tick's own dispatch takes them.
    Range r;
    r.work.RunUntil(TickAt(1));
    r.work.messagesInDispatch = true;
    r.work.RunUntil(TickAt(2));
    EXPECT_EQ(r.work.LastTick(), kRunningTick);
}

TEST(TickOrder, PauseSkipsTheLaneWorkButNotTheTouchAndClock)
{
    Range r;
    r.work.RunUntil(TickAt(1));
    r.tick.pause = true;
    r.tick.fileTouchCountdown = 1;
    r.tick.clockCountdown = 1;
    r.tick.sumsCountdown = 1;
    r.work.RunUntil(TickAt(2));
    EXPECT_EQ(r.work.LastTick(),
              (std::vector<std::string>{"KillTimer", "Monitor", "Touch", "Clock", "ArmTimer200"}));
    EXPECT_EQ(r.tick.sumsCountdown, 1);
}

// Ticks first, first + period, ... up to last, as times.
std::vector<uint32_t> Every(int first, int period, int last)
{
    std::vector<uint32_t> times;
    for (int n = first; n <= last; n += period)
        times.push_back(TickAt(n));
    return times;
}

// When each periodic piece of work runs over the first 32 seconds. The set-up
// runs between the first and the second tick, as a command or a stored shot would.
TEST(TickPeriods, CountdownsOnTheClock)
{
    constexpr int kLastTick = 160;
    struct Case {
        const char* name;
        const char* step;
        std::function<void(Range&)> setUp;
        std::vector<uint32_t> times;
    };
    const Case cases[] = {
        // The change counters are touched every 5 s from the start.
        {"file touch", "Touch", nullptr, Every(25, 25, kLastTick)},
        // A stored shot brings the touch forward to 2 s later; then every 5 s.
        {"touch after a shot", "Touch", [](Range& r) { r.tick.fileTouchCountdown = TickSchedule::kShotTouchTicks; },
         Every(11, 25, kLastTick)},
        // The range configuration and the shots are reloaded every 2 s.
        {"reload", "ReloadConfig", nullptr, Every(10, 10, kLastTick)},
        // The file check falls due on tick 20, which is a reload tick; it runs
        // on the next one, and so every 4 s.
        {"file check", "CheckFiles", nullptr, Every(21, 20, kLastTick)},
        // Never without a command that sent the clock message once.
        {"clock silent", "Clock", nullptr, {}},
        {"clock", "Clock", [](Range& r) { r.work.SendClock(); }, Every(1, 25, kLastTick)},
        // Three lanes wait for their confirmation: a repeat every 3 s while
        // any waits, then one look that finds none, and the repeats stop.
        {"mode repeats", "RepeatModes",
         [](Range& r) {
             r.work.lanesPending = 3;
             r.tick.resendCountdown = TickSchedule::kModeRepeatTicks;
         },
         Every(16, 15, 61)},
        {"status text", "ClearStatus", [](Range& r) { r.tick.statusCountdown = 150; }, {TickAt(151)}},
        {"short status text", "ClearStatus", [](Range& r) { r.tick.statusCountdown = 25; }, {TickAt(26)}},
        {"sums", "Sums", [](Range& r) { r.tick.sumsCountdown = 15; }, {TickAt(16)}},
        // The start-up question's 15 ticks: the bar moves 14 times, then the end.
        {"question bar", "AskProgress", [](Range& r) { r.tick.askCountdown = 15; }, Every(2, 1, 15)},
        {"question end", "AskEnd", [](Range& r) { r.tick.askCountdown = 15; }, {TickAt(16)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range r;
        r.work.RunUntil(TickAt(1));
        if (c.setUp)
            c.setUp(r);
        r.work.RunUntil(TickAt(kLastTick) + 150);
        EXPECT_EQ(r.work.times[c.step], c.times);
    }
}

TEST(TickPeriods, TrafficPutsTheFileCheckOff)
{
    Range r;
    r.work.messagesFlow = true;
    r.work.RunUntil(TickAt(100));
    EXPECT_TRUE(r.work.times["CheckFiles"].empty());
    // The reload goes on regardless.
    EXPECT_EQ(r.work.times["ReloadConfig"].size(), 10u);

    // Once the lines are quiet, the check follows 4 s later.
    r.work.messagesFlow = false;
    r.work.RunUntil(TickAt(130));
    EXPECT_EQ(r.work.times["CheckFiles"], (std::vector<uint32_t>{TickAt(121)}));
}

}  // namespace
