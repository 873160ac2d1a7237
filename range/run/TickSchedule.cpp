#include "range/run/TickSchedule.h"

#include "range/base/QuestionBox.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <utility>

namespace {

// A flag set for the life of the object.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_was(std::exchange(flag, true)) {}
    ~FlagScope() { m_flag = m_was; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

}  // namespace

bool TickSchedule::ArmFirstTick(TickWindow& window)
{
    if (startState != StartState::Created)
        return false;
    startState = StartState::FirstFocus;
    window.ArmTimer(kFirstTickMs);
    return true;
}

void TickSchedule::OnTick(TickLogic& logic, TickWindow& window)
{
    // The timer is killed first and armed again last, so a tick never runs
    // inside another even when a step opens a message box.
    window.KillTimer();
    FlagScope ticking(m_ticking);
    // A start-up over several ticks counts as its first: the periods run
    // from it as from a start-up of one tick.
    if (startState != StartState::Opening)
        CountTick();
    const int64_t tickStartUs = platform::MonotonicUs();
    bool startedUp = false;

    if (startState == StartState::Created)
        return;

    if (startState == StartState::FirstFocus || startState == StartState::Opening) {
        if (!window.Startup()) {
            // The disk makes what the start-up needs beside the window,
            // which goes on drawing and taking the officer's input.
            startState = StartState::Opening;
            window.ArmTimer(kStartupWaitMs);
            return;
        }
        logic.SendStartupMode();
        logic.ResetAllLanes();
        startState = StartState::Running;
        window.Questions().Ask(AskState::Startup);
        startedUp = true;
    }

    // Without a competition there is nothing to run: the start-up failed or
    // the officer chose none.
    if (logic.Competition() < 0) {
        window.CloseFrame(true);
        return;
    }

    window.ShowMonitorFrames();

    if (askCountdown != 0) {
        --askCountdown;
        if (askCountdown > 0) {
            window.Questions().AskProgress();
        } else if (!window.Questions().AskCountdownEnd()) {
            return;
        }
    }

    // While the shots are flushed the lanes' work waits (their messages stay
    // with the lines, in order) and the window goes on: its clock, its panel.
    const bool flushing = logic.ShotsFlushing();
    if (startState != StartState::Created && !pause && flushing)
        window.RefreshPanel();
    if (startState != StartState::Created && !pause && !flushing) {
        // The repeats stop by themselves: the countdown is set again only
        // while some lane still waits for its confirmation.
        if (resendCountdown != 0 && --resendCountdown == 0) {
            if (logic.RepeatModes())
                resendCountdown = kModeRepeatTicks;
        }
        logic.LaneWork();
        window.RefreshPanel();
        logic.DispatchMessages();
        logic.PollOutsideSystem();
        logic.SimulationStep();

        // The reload takes precedence; a steady stream of messages keeps
        // the lines from being quiet and so puts the file check off. A take
        // the dispatcher ended is on its way to the disk now, its files the
        // flush thread's: what reads them waits for a tick after it.
        if (logic.ShotsFlushing()) {
            if (ReloadDue()) {
                logic.ReloadRangeConfig();
                logic.RefreshChangedRows();
            }
        } else if (ReloadDue()) {
            logic.ReloadRangeConfig();
            logic.ReloadShots(false);
            logic.RefreshChangedRows();
        } else if (FileCheckDue()) {
            int changed = logic.CheckFiles(false);
            if (changed != 0) {
                if (changed & 0x80)
                    window.RefreshViews();
                logic.ReloadShots(false);
                logic.RefreshChangedRows();
            }
        } else {
            window.RefreshCardDialog();
        }

        if (sumsCountdown != 0 && --sumsCountdown == 0)
            logic.SendSums();
    }

    if (fileTouchCountdown != 0 && fileTouchCountdown - 1 <= 0 && logic.ShotsFlushing()) {
        // The touch waits for the take's flush; it is due on the next tick.
    } else if (fileTouchCountdown != 0 && --fileTouchCountdown <= 0) {
        logic.TouchFiles();
        fileTouchCountdown = kFileTouchTicks;
    }
    // SendClock sets the countdown again.
    if (clockCountdown != 0 && --clockCountdown <= 0)
        window.SendClock();
    if (statusCountdown != 0 && --statusCountdown == 0)
        window.ClearStatusText();

    window.ArmTimer(startedUp ? NextAfterStartup(platform::MonotonicUs() - tickStartUs) : kTickMs);
}

int TickSchedule::NextAfterStartup(int64_t startupTickUs)
{
    const int64_t left = kTickMs - startupTickUs / 1000;
    return static_cast<int>(std::max<int64_t>(left, kLeastAfterStartupMs));
}

void TickSchedule::TakeMessagesNow(TickLogic& logic)
{
    const bool running = startState == StartState::Running || startState == StartState::Production;
    if (!running || pause || m_ticking || m_takingMessages)
        return;
    FlagScope taking(m_takingMessages);
    logic.DispatchMessages();
}
