// An idle range: the range control with 100 simulated target units on two
// serial buses of 50 at 9600 baud, nobody shooting, so the lines only poll.
// Measured over BV_IDLE_SECONDS (60 unless set) once the start-up question
// has ended: the CPU of the range control's threads (everything in the
// process but the simulated units), in percent of one core, and how often
// its line threads woke for it.
//
// Counters: cpu_bvleder all of the range control's threads, cpu_ui its
// user-interface thread, cpu_line its lines' threads, in percent of one
// core; polls_s the polls both buses heard per second; wakes_s the line
// threads' wake-ups per second, wakes_poll per poll; us_poll the lines' CPU
// a poll, in microseconds.
//
// Beside them, in the same minute, a bare poller: a thread that does a round
// at one bus's pace with what a line thread cannot do without at a poll of
// an idle bus (a poll's two bytes written to a pseudo-terminal, a sleep at
// the lines' priority until the answer, the bytes read on the other side,
// and a second sleep for the frame silence after the answer's last byte,
// which the bus asks before the next poll and which no thread can time
// without being awake when that byte came), and nothing else. us_bare is its CPU a round, cpu_bare what such rounds
// would cost at polls_s: the floor this machine, loaded as it is, puts under
// us_poll and cpu_line. Its thread is none of the range control's.
#include "bench/range/RangeRig.h"
#include "line/LineTiming.h"

#include "bench/OffscreenBench.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

#include <fcntl.h>

namespace {

class BarePoller {
public:
    explicit BarePoller(double roundsPerSecond)
        : m_period(static_cast<int64_t>(platform::HighResFrequency() / roundsPerSecond))
    {
        if (m_pty.Open() != 0)
            return;
        m_write = m_pty.ReleaseMaster();
        m_read = ::open(m_pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_read < 0)
            return;
        m_thread.Start(rangebench::kBareThread, platform::ThreadPriority::Highest, true, [this] { Run(); });
    }
    ~BarePoller()
    {
        m_stop = true;
        m_thread.Join();
        if (m_read >= 0)
            ::close(m_read);
        if (m_write >= 0)
            ::close(m_write);
    }
    bool Running() const { return m_thread.Joinable(); }
    long Rounds() const { return m_rounds.load(); }

private:
    void Run()
    {
        const uint8_t poll[2] = {0x41, 0x0D};
        uint8_t answer[512];
        const int64_t silence = LineTiming::ForBaud(9600).Ms(LineTiming::ForBaud(9600).frameSilenceMs);
        for (int64_t end = platform::HighResCounter(); !m_stop; m_rounds.fetch_add(1)) {
            [[maybe_unused]] ssize_t n = ::write(m_write, poll, sizeof poll);
            end += m_period;
            platform::SleepUntilCounter(end - std::min(silence, m_period / 2));
            n = ::read(m_read, answer, sizeof answer);
            platform::SleepUntilCounter(end);
        }
    }

    const int64_t m_period;
    platform::PseudoTerminal m_pty;
    int m_write = -1;
    int m_read = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_rounds{0};
    platform::Thread m_thread;
};

int Polls(const bvsim::Bus& bus)
{
    int polls = 0;
    for (const bvsim::UnitStats& s : bus.AllStats())
        polls += s.polls;
    return polls;
}

void BM_RangeIdle(benchmark::State& state)
{
    StartOffscreenApplication<QApplication>();
    const double window = SecondsFromEnvironment("BV_IDLE_SECONDS", 60.0);

    rangebench::Rig<CMainFrame> rig("idle-range", 2, 10);
    if (!rig.Start()) {
        state.SkipWithError("no pseudo-terminal, or the range control did not start");
        return;
    }
    if (!rig.StartupQuestionEnded()) {
        state.SkipWithError("the start-up question did not end");
        return;
    }
    // The lane states and mode confirmations of the start-up are through;
    // the bare poller takes one bus's pace from these seconds.
    const int pollsSettling = Polls(*rig.bus[0]) + Polls(*rig.bus[1]);
    rig.Run(2.0);
    const int pollsSettled = Polls(*rig.bus[0]) + Polls(*rig.bus[1]);
    BarePoller bare(pollsSettled > pollsSettling ? (pollsSettled - pollsSettling) / 2.0 / 2.0 : 23.0);

    double allBefore = 0, uiBefore = 0, lineBefore = 0, allAfter = 0, uiAfter = 0, lineAfter = 0;
    double bareBefore = 0, bareAfter = 0;
    long wakesBefore = 0, wakesAfter = 0, roundsBefore = 0, roundsAfter = 0;
    int pollsBefore = 0, pollsAfter = 0;
    for (auto _ : state) {
        pollsBefore = Polls(*rig.bus[0]) + Polls(*rig.bus[1]);
        wakesBefore = rangebench::WakeUps("bvline");
        allBefore = rangebench::RangeControlCpuSeconds();
        uiBefore = UiThreadCpu();
        lineBefore = platform::ThreadCpuSeconds("bvline");
        bareBefore = platform::ThreadCpuSeconds(rangebench::kBareThread);
        roundsBefore = bare.Rounds();
        rig.Run(window);
        roundsAfter = bare.Rounds();
        bareAfter = platform::ThreadCpuSeconds(rangebench::kBareThread);
        allAfter = rangebench::RangeControlCpuSeconds();
        uiAfter = UiThreadCpu();
        lineAfter = platform::ThreadCpuSeconds("bvline");
        wakesAfter = rangebench::WakeUps("bvline");
        pollsAfter = Polls(*rig.bus[0]) + Polls(*rig.bus[1]);
        state.SetIterationTime(window);
    }
    const double polls = pollsAfter - pollsBefore;
    const double wakes = static_cast<double>(wakesAfter - wakesBefore);
    state.counters["cpu_bvleder"] = 100.0 * (allAfter - allBefore) / window;
    state.counters["cpu_ui"] = 100.0 * (uiAfter - uiBefore) / window;
    state.counters["cpu_line"] = 100.0 * (lineAfter - lineBefore) / window;
    state.counters["polls_s"] = polls / window;
    state.counters["wakes_s"] = wakes / window;
    state.counters["wakes_poll"] = polls > 0 ? wakes / polls : 0;
    state.counters["us_poll"] = polls > 0 ? 1e6 * (lineAfter - lineBefore) / polls : 0;
    if (bare.Running() && roundsAfter > roundsBefore) {
        const double usRound = 1e6 * (bareAfter - bareBefore) / static_cast<double>(roundsAfter - roundsBefore);
        state.counters["us_bare"] = usRound;
        state.counters["cpu_bare"] = usRound * polls / window / 1e4;
    }
}

BENCHMARK(BM_RangeIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
