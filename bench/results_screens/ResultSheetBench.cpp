// The results entry form's load of one card, without its window: a card of
// 24 series of ten whole-ring shots (a long championship program) with a
// sub-event summing them all, read into the sheet as LoadData does it for
// every target the office moves to: the series defined from the event's
// settings, the card read, every shot cell formatted, the series sums,
// running totals, total and the five sub-event sums made.
#include "results/data/Competition.h"
#include "results/screens/results/ResultSheet.h"

#include "bench/results_lists/BigCompetition.h"
#include "platform/files/ProfileStore.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace results;

constexpr int kSeries = 24;

BigCompetitionShape Shape()
{
    BigCompetitionShape shape;
    shape.folder = "bvbench-resultsheet";
    shape.events = 1;
    shape.relays = 1;
    shape.targets = 2;
    shape.seriesShots = [](int) { return std::vector<int>(kSeries, 10); };
    shape.sumOfAllSeries = true;
    shape.shots = [](CDataRes& card, int, int relay, int target, int32_t nr) {
        std::vector<ShotEntry> shots;
        for (int s = 1; s <= kSeries; ++s)
            for (int k = 1; k <= 10; ++k)
                shots.push_back({static_cast<uint8_t>(s), static_cast<uint8_t>(k),
                                 static_cast<uint8_t>(70 + (nr + s * 7 + k) % 40), 0, 0, 0});
        card.LoadCard(relay, target);
        if (card.StoreShots(relay, target, shots) != 0)
            std::abort();
    };
    return shape;
}

void BM_LoadA24SeriesCard(benchmark::State& state)
{
    static BigCompetition made(Shape());
    platform::MemoryProfileStore profile;
    CCompetition comp;
    comp.SetProfile(&profile);
    if (comp.Open() != 0)
        std::abort();
    comp.RefreshEvents();
    CDataEvent* event = comp.GetEvent(1);
    CResultSheet sheet(event->Card(), comp.Comp(), event->Settings(), 1);
    size_t texts = 0;
    for (auto _ : state) {
        sheet.DefineSeries();
        sheet.LoadCard(1, 1);
        for (int row = 0; row < static_cast<int>(sheet.Rows().size()); ++row)
            texts += sheet.ShotCells(row).size();
        const SheetSums sums = sheet.Sums(1, 0);
        benchmark::DoNotOptimize(sums.total);
    }
    if (sheet.Rows().size() != kSeries || event->Card().CountAllShots() != kSeries * 10)
        state.SkipWithError("the card is not the 24 series of ten it should be");
    state.counters["cells"] = benchmark::Counter(static_cast<double>(texts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadA24SeriesCard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
