// The imports of the office on the files of a big competition, without the
// window: what the frame's import and the club form's import do behind it.
//   shooters  an entry system's file of 5,000 new shooters (BV_IMPORT_ROWS)
//             on 50 relays of 100 targets: read and mapped, then read again
//             and stored as relays, entries, shooters and persons, into a
//             competition whose person register holds 20,000 persons
//   clubs     a federation's NJFF list of 5,000 clubs (BV_CLUB_LINES) into
//             the club register
#include "foundation/files/BVLog.h"
#include "platform/files/ProfileStore.h"
#include "results/data/Competition.h"
#include "results/data/ImportLog.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"
#include "results/screens/import/ShooterImport.h"

#include "bench/results/PersonRegister.h"
#include "bench/results_lists/BigCompetition.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace results;

int FromEnvironment(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text ? std::max(1, std::atoi(text)) : fallback;
}

// One event "Bane" of targets 1-100 without relays: the import makes them.
BigCompetitionShape Shape()
{
    BigCompetitionShape shape;
    shape.folder = "bvbench-import";
    shape.events = 1;
    shape.relays = 0;
    shape.targets = 100;
    shape.eventName = [](int) { return std::string("Bane"); };
    return shape;
}

std::string ShooterFile(int rows)
{
    std::string file;
    for (int i = 0; i < rows; ++i)
        file += "Bane;16.05.2026;08:00;" + std::to_string(1 + i / 100) + ";" + std::to_string(1 + i % 100) + ";" +
                std::to_string(1 + i % 100) + ";Fornavn" + std::to_string(i) + ";Etternavn;;Senior;A\r\n";
    return file;
}

void BM_ShooterImport(benchmark::State& state)
{
    const int rows = FromEnvironment("BV_IMPORT_ROWS", 5000);
    const std::string file = ShooterFile(rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto made = std::make_unique<BigCompetition>(Shape());
        FillPersonRegister(1, 100);
        platform::MemoryProfileStore profile;
        CCompetition comp;
        comp.SetProfile(&profile);
        if (comp.Open() != 0)
            std::abort();
        comp.RefreshEvents();
        CDataPerson persons;
        CBVLog log;
        CImportLog importLog;
        importLog.Open("import.log");
        state.ResumeTiming();

        CShooterImport import(comp);
        import.Map(file, [](const std::string&) { return std::optional<int>(1); });
        const ImportStoreResult stored = import.Store(file, persons, importLog, log);
        if (stored.stored != rows)
            std::abort();

        state.PauseTiming();
        importLog.Close();
        made.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ShooterImport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ClubListImport(benchmark::State& state)
{
    const int lines = FromEnvironment("BV_CLUB_LINES", 5000);
    std::string list = "Nummer;Navn\r\n";
    for (int i = 1; i <= lines; ++i)
        list += std::to_string(i) + ";Jeger og fiskeforening " + std::to_string(i) + "\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        BenchFolder folder("bvbench-clubs");
        std::filesystem::create_directory("Common");
        std::ofstream("NJFF.txt", std::ios::binary) << list;
        CDataClub clubs;
        clubs.LoadClubs(3);
        state.ResumeTiming();
        if (clubs.ImportNjff("NJFF.txt") != 0)
            std::abort();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_ClubListImport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
