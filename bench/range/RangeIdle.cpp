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
// threads' wake-ups per second, wakes_poll per poll.
#include "bench/range/RangeRig.h"

#include "bench/OffscreenBench.h"
#include <benchmark/benchmark.h>

namespace {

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
    // The lane states and mode confirmations of the start-up are through.
    rig.Run(2.0);

    double allBefore = 0, uiBefore = 0, lineBefore = 0, allAfter = 0, uiAfter = 0, lineAfter = 0;
    long wakesBefore = 0, wakesAfter = 0;
    int pollsBefore = 0, pollsAfter = 0;
    for (auto _ : state) {
        pollsBefore = Polls(*rig.bus[0]) + Polls(*rig.bus[1]);
        wakesBefore = rangebench::WakeUps("bvline");
        allBefore = rangebench::RangeControlCpuSeconds();
        uiBefore = UiThreadCpu();
        lineBefore = platform::ThreadCpuSeconds("bvline");
        rig.Run(window);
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
}

BENCHMARK(BM_RangeIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
