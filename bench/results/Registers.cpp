// What loading the shared registers costs: the person register's name index
// over 20,000 persons and the club register's two indexes over 2,000 clubs,
// each a fresh register reading its file (a cold cache) and sorting.
#include "foundation/text/FieldText.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"

#include "bench/results/PersonRegister.h"
#include "bench/results_lists/BenchFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace results;

// A folder of its own with .\Common, made once and removed at the end.
void EnterFolder()
{
    static BenchFolder folder("bench-registers");
    static const bool made = std::filesystem::create_directory("Common");
    (void)made;
}

void BM_PersonLoad(benchmark::State& state)
{
    EnterFolder();
    FillPersonRegister(1, 500);
    for (auto _ : state) {
        CDataPerson reg;
        reg.Load(1);
        benchmark::DoNotOptimize(reg.Count());
    }
}
BENCHMARK(BM_PersonLoad)->Unit(benchmark::kMillisecond);

void BM_ClubLoad(benchmark::State& state)
{
    EnterFolder();
    {
        CDataClub fill;
        fill.LoadClubs(1);
        if (fill.Count(CDataClub::kClubs) < 2000) {
            for (int i = 0; i < 2000; ++i) {
                ClubRecord c{};
                SetFieldText(c.name, sizeof c.name, BenchPersonName(i));
                fill.Put(&c, 1 + (i * 37) % 60000, CDataClub::kClubs);
            }
        }
    }
    for (auto _ : state) {
        CDataClub reg;
        reg.LoadClubs(1);
        benchmark::DoNotOptimize(reg.Count(CDataClub::kClubs));
    }
}
BENCHMARK(BM_ClubLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
