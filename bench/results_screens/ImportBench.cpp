// The imports of the office on the files of a big competition, without the
// window: what the frame's import and the club form's import do behind it,
// each at 1,000, 10,000 and 100,000 rows.
//   shooters  an entry system's file of new shooters on relays of 200
//             targets: read and mapped, then read again and stored as
//             relays, entries, shooters and persons, into a competition
//             whose person register holds 20,000 persons
//   clubs     a federation's NJFF list into the club register (club numbers
//             go round at 65,535: the later lines replace clubs)
//   club list a federation's full list at its own size: Skytterlag.txt of
//             63,549 clubs with post codes, phones, regions and mail,
//             4 MB, the largest list the import takes
//   orgs      Org.txt into the organisation register: 10,000 lines, and a
//             file of 4 MB (just under the import's bound) of elements of
//             the seven kinds and many organisations
// Beside the time: the flushes of files, folders and the disk, and the
// process's peak memory above what it held before (VmHWM, set back first).
// BV_IMPORT_ROWS, BV_CLUB_LINES and BV_ORG_LINES cap the sizes (CTest runs
// them small).
#include "foundation/files/BVLog.h"
#include "platform/files/NativeFile.h"
#include "platform/files/ProfileStore.h"
#include "results/data/Competition.h"
#include "results/data/ImportLog.h"
#include "results/data/ImportSource.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"
#include "results/screens/registers/OrgFile.h"
#include "results/screens/import/ShooterImport.h"

#include "bench/results/PersonRegister.h"
#include "PeakMemory.h"
#include "bench/results_lists/BigCompetition.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace results;

int Capped(const char* name, int64_t size)
{
    const char* text = std::getenv(name);
    return static_cast<int>(text ? std::min<int64_t>(std::max(1, std::atoi(text)), size) : size);
}

// The peak set back to what the process holds now, which it gives. The
// peak is read, not the present size: the two are read at different
// moments, and memory given back between them made the growth come out
// below nothing.
long ResetPeak()
{
    bvtest::ResetPeakMemory();
    return bvtest::PeakMemoryKilobytes();
}

void Report(benchmark::State& state, long flushes, long heldKb, int rows)
{
    state.counters["rows"] = rows;
    state.counters["flushes"] = static_cast<double>(flushes);
    state.counters["peak_MB"] = static_cast<double>(bvtest::PeakMemoryKilobytes() - heldKb) / 1024.0;
}

// One event "Bane" of targets 1-200 without relays: the import makes them.
constexpr int kTargets = 200;
BigCompetitionShape Shape()
{
    BigCompetitionShape shape;
    shape.folder = "bvbench-import";
    shape.events = 1;
    shape.relays = 0;
    shape.targets = kTargets;
    shape.eventName = [](int) { return std::string("Bane"); };
    return shape;
}

std::string ShooterFile(int rows)
{
    std::string file;
    for (int i = 0; i < rows; ++i)
        file += "Bane;16.05.2026;08:00;" + std::to_string(1 + i / kTargets) + ";" + std::to_string(1 + i % kTargets) + ";" +
                std::to_string(1 + i % 100) + ";Fornavn" + std::to_string(i) + ";Etternavn;;Senior;A\r\n";
    return file;
}

void BM_ShooterImport(benchmark::State& state)
{
    const int rows = Capped("BV_IMPORT_ROWS", state.range(0));
    const std::string file = ShooterFile(rows);
    long flushes = 0, heldKb = 0;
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
        heldKb = ResetPeak();
        const long before = platform::FlushCount();
        state.ResumeTiming();

        CShooterImport import(comp);
        import.Map(file, [](const std::string&) { return std::optional<int>(1); });
        const ImportStoreResult stored = import.Store(file, persons, importLog, log);
        if (stored.stored != rows)
            std::abort();

        state.PauseTiming();
        flushes = platform::FlushCount() - before;
        Report(state, flushes, heldKb, rows);
        importLog.Close();
        made.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShooterImport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ClubListImport(benchmark::State& state)
{
    const int lines = Capped("BV_CLUB_LINES", state.range(0));
    std::string list = "Nummer;Navn\r\n";
    for (int i = 1; i <= lines; ++i)
        list += std::to_string(1 + (i - 1) % 65535) + ";Jeger og fiskeforening " + std::to_string(i) + "\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        BenchFolder folder("bvbench-clubs");
        std::filesystem::create_directory("Common");
        std::ofstream("NJFF.txt", std::ios::binary) << list;
        CDataClub clubs;
        clubs.LoadClubs(3);
        const long heldKb = ResetPeak();
        const long before = platform::FlushCount();
        state.ResumeTiming();
        if (clubs.ImportNjff("NJFF.txt") != 0)
            std::abort();
        state.PauseTiming();
        Report(state, platform::FlushCount() - before, heldKb, lines);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClubListImport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Skytterlag.txt of `lines` clubs, each line padded out to the same length
// so that the whole list comes to just under the import's bound.
std::string FullClubList(int lines)
{
    const size_t lineBytes = static_cast<size_t>(kClubListLimit - 64) / static_cast<size_t>(lines);
    std::string list;
    list.reserve(static_cast<size_t>(kClubListLimit));
    for (int i = 1; i <= lines; ++i) {
        const std::string n = std::to_string(i);
        std::string line = n + ";Skytterlag " + n + ";;;" + std::to_string(1000 + i % 9000) + ";Sted;" +
                           std::to_string(20000000 + i) + ";;" + std::to_string(i % 50) + ";" + std::to_string(i % 400) +
                           ";" + std::to_string(1 + i % 20) + ";;";
        line.resize(std::max(line.size(), lineBytes - 2), 'p');  // the mail address
        list += line + "\r\n";
    }
    return list;
}

void BM_ClubListOfFourMegabytes(benchmark::State& state)
{
    const int lines = Capped("BV_CLUB_LINES", state.range(0));
    const std::string list = FullClubList(lines);
    for (auto _ : state) {
        state.PauseTiming();
        BenchFolder folder("bvbench-clublist");
        std::filesystem::create_directory("Common");
        std::ofstream("Skytterlag.txt", std::ios::binary) << list;
        CDataClub clubs;
        std::string summary;
        clubs.SetReport([&](const std::string& text) { summary = text; });
        const long heldKb = ResetPeak();
        const long before = platform::FlushCount();
        state.ResumeTiming();
        if (clubs.ImportClubList("Skytterlag.txt") != 0)
            std::abort();
        state.PauseTiming();
        Report(state, platform::FlushCount() - before, heldKb, lines);
        state.counters["MB"] = static_cast<double>(list.size()) / (1 << 20);
        // What the office is told, to see that every line was a club.
        std::fprintf(stderr, "%s\n", summary.c_str());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClubListOfFourMegabytes)->Arg(63549)->Unit(benchmark::kMillisecond)->Iterations(1);

// Org.txt of `lines` elements, no more than `bytes` of them; the texts
// filled out to their 30 characters. Each line is another element:
// organisations 1 to 255, kinds 1 to 7, items up from 0.
std::string OrgText(int lines, int64_t bytes)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        std::string element = "Element " + std::to_string(i);
        element.resize(30, '.');
        const std::string line = std::to_string(1 + i % 255) + "\t" + std::to_string(1 + (i / 255) % 7) + "\t" +
                                 std::to_string(i / (255 * 7)) + "\t" + element + "\r\n";
        if (static_cast<int64_t>(text.size() + line.size()) > bytes)
            break;
        text += line;
    }
    return text;
}

void BM_OrgImport(benchmark::State& state)
{
    // 0: as many lines as come to just under the import's bound of 4 MB.
    const bool full = state.range(0) == 0;
    const int lines = Capped("BV_ORG_LINES", full ? std::numeric_limits<int>::max() : state.range(0));
    const std::string text = OrgText(lines, full ? kOrgListLimit - 64 : kOrgListLimit);
    for (auto _ : state) {
        state.PauseTiming();
        BenchFolder folder("bvbench-orgs");
        std::filesystem::create_directory("Common");
        std::ofstream("Org.txt", std::ios::binary) << text;
        const long heldKb = ResetPeak();
        const long before = platform::FlushCount();
        state.ResumeTiming();
        const OrgImport import = ImportOrgText(".\\Org.txt", ".\\Common");
        state.PauseTiming();
        if (import.failed || import.badLine != 0 || import.written == 0)
            std::abort();
        Report(state, platform::FlushCount() - before, heldKb, import.written);
        state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OrgImport)->Arg(10000)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
