// The main frame's refresh on the lists' large competition (2 events of 25
// relays of 100 targets, 5,000 shooters), against the tree in memory that
// the tests use and a frame that only records:
//
// - the timer's refresh with nothing changed: what every 2.5 seconds costs
//   an idle program (one change-counter read per file, no branch touched);
// - the timer's refresh after another program wrote one entry into
//   Reg1.bvd (through file handles and caches of its own, as another
//   computer's BVRes would): event 1's branch is walked again, the forms of
//   the relay reloaded;
// - REFRESH_INIT building the whole tree from nothing;
// - REFRESH_ALL (F5) on the results tab at relay level: the registers and
//   the event's files re-read, the entry and result forms reloaded.
#include "results/data/Competition.h"
#include "results/data/DataReg.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"
#include "results/screens/frame/RefreshCycle.h"
#include "tests/results/screens/frame/FollowSelection.h"
#include "tests/results/screens/frame/MemoryNavTree.h"

#include "bench/results_lists/BenchFolder.h"
#include "bench/results_lists/BigCompetition.h"
#include "platform/files/ProfileStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace results;

RelaysOfTargets Size() { return SizeFromEnvironment(2, {CountFromEnvironment("BV_REFRESH_RELAYS", 25), 100}); }
int Relays() { return Size().relays; }

class NoFrame : public RefreshTarget {
public:
    void LoadForm(FormId) override { ++loads; }
    void FillExchangeLog() override {}
    void ActivateTreePane() override {}
    void UpdateTitle() override {}
    void UpdateExchangePane() override {}
    int loads = 0;
};

// The competition, made once, and a program that has it open.
struct OpenProgram {
    OpenProgram()
    {
        comp.SetProfile(&profile);
        if (comp.Open() != 0)
            std::abort();
        // The frame's part of a selection: outside a refresh the place follows it.
        tree.onSelect = [this](const std::vector<int32_t>& path) {
            if (!cycle.Refreshing())
                refreshtest::FollowSelection(comp, path);
        };
    }
    platform::MemoryProfileStore profile;
    CCompetition comp;
    CDataClub clubs;
    CDataPerson persons;
    refreshtest::MemoryNavTree tree;
    NoFrame frame;
    CRefreshCycle cycle{comp, clubs, persons, tree, frame, nullptr};
};

BigCompetitionShape Shape()
{
    BigCompetitionShape shape;
    shape.folder = "bvbench-refresh";
    shape.relays = Relays();
    shape.targets = Size().targets;
    shape.relayTime = RelayTimeThroughTheDay;
    return shape;
}

// Made on first use; its folder goes at the end of the run.
BigCompetition& Competition()
{
    static BigCompetition made(Shape());
    return made;
}

// Opened on the results tab at relay 1 of event 1, the tree built.
std::unique_ptr<OpenProgram> OpenOnRelay()
{
    Competition();
    auto program = std::make_unique<OpenProgram>();
    auto& ctx = program->comp.context;
    ctx[kCtxTab] = TAB_RESULTS;
    ctx[kCtxEvent] = 1;
    ctx[kCtxDay] = 1;
    ctx[kCtxRelay] = 1;
    ctx[kCtxTreeLevel] = LEVEL_RELAY;
    program->cycle.Refresh(REFRESH_INIT);
    program->cycle.Refresh(REFRESH_TIMER);
    return program;
}

void BM_TimerRefreshNothingChanged(benchmark::State& state)
{
    auto program = OpenOnRelay();
    program->frame.loads = 0;
    for (auto _ : state)
        program->cycle.Refresh(REFRESH_TIMER);
    state.counters["forms"] = program->frame.loads;
}
BENCHMARK(BM_TimerRefreshNothingChanged)->Unit(benchmark::kMillisecond);

void BM_TimerRefreshAfterAnEntryWrittenElsewhere(benchmark::State& state)
{
    auto program = OpenOnRelay();
    OpenProgram other;
    other.comp.RefreshEvents();
    CDataReg& entries = other.comp.GetEvent(1)->Entries();
    RegRecord entry{};
    entry.relay = 1;
    entry.target = 1;
    int32_t paid = 0;
    program->frame.loads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        entries.Read(1, 1, entry);
        entry.paid = ++paid;
        entries.File().WriteRecKey(&entry);
        state.ResumeTiming();
        program->cycle.Refresh(REFRESH_TIMER);
    }
    state.counters["forms"] = benchmark::Counter(program->frame.loads, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TimerRefreshAfterAnEntryWrittenElsewhere)->Unit(benchmark::kMillisecond);

void BM_InitRefreshBuildsTheTree(benchmark::State& state)
{
    auto program = OpenOnRelay();
    for (auto _ : state) {
        state.PauseTiming();
        program->tree.DeleteAll();
        state.ResumeTiming();
        program->cycle.Refresh(REFRESH_INIT);
    }
    state.counters["relays"] = 2 * Relays();
}
BENCHMARK(BM_InitRefreshBuildsTheTree)->Unit(benchmark::kMillisecond);

void BM_AllRefreshOnTheResultsTab(benchmark::State& state)
{
    auto program = OpenOnRelay();
    program->frame.loads = 0;
    for (auto _ : state)
        program->cycle.Refresh(REFRESH_ALL);
    state.counters["forms"] = benchmark::Counter(program->frame.loads, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AllRefreshOnTheResultsTab)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
