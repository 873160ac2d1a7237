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
// Beside the time: the flushes of files, folders and the disk, the memory
// the process held when the import began and its peak above that (VmHWM,
// set back first; the two together are what `/usr/bin/time -v` gives as the
// maximum resident size of a run of that import alone).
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
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace results;

int Capped(const char* name, int64_t size)
{
    const char* text = std::getenv(name);
    return static_cast<int>(text ? std::min<int64_t>(std::max(1, std::atoi(text)), size) : size);
}

// The process's peak memory while an import runs, above what it held when
// the import began. The kernel's own peak (VmHWM, set back to the present
// size first) is taken from a rough count and only brought up to date at
// some moments, so that memory given back before it is read can be missed
// and the figure came out below nothing; a thread beside the work reads the
// exact present size every few milliseconds as well, and the higher of the
// two counts. It never comes out below the size the import began at.
//
// The memory freed by the benchmarks before (a 100,000-row import) stays
// in the process, and an import that reuses it grows nothing: a 4 MB
// import measured 0 MB after the others. It is given back to the system
// first, so the growth is what this import takes. The allocator still
// remembers the large blocks of earlier imports (it keeps blocks of their
// size in its heap from then on, where it maps them on their own in a
// fresh process), so an import measured after a big one can come out
// higher than a run of it alone.
class PeakWatch {
public:
    PeakWatch()
    {
        ::malloc_trim(0);
        bvtest::ResetPeakMemory();
        m_startKb = bvtest::MemoryKilobytes();
        m_highKb = m_startKb;
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_done) {
                lock.unlock();
                const long now = bvtest::MemoryKilobytes();
                lock.lock();
                m_highKb = std::max(m_highKb, now);
                m_wake.wait_for(lock, std::chrono::milliseconds(2));
            }
        });
    }
    ~PeakWatch() { Stop(); }
    PeakWatch(const PeakWatch&) = delete;
    PeakWatch& operator=(const PeakWatch&) = delete;

    // The growth in MB; the watch stops at the first call.
    double GrowthMb()
    {
        Stop();
        const long high = std::max({m_highKb, bvtest::PeakMemoryKilobytes(), bvtest::MemoryKilobytes()});
        return static_cast<double>(high - m_startKb) / 1024.0;
    }
    double HeldMb() const { return static_cast<double>(m_startKb) / 1024.0; }

private:
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    long m_startKb = 0;
    long m_highKb = 0;
    bool m_done = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};

void Report(benchmark::State& state, long flushes, PeakWatch& peak, int rows)
{
    state.counters["rows"] = rows;
    state.counters["flushes"] = static_cast<double>(flushes);
    state.counters["peak_MB"] = peak.GrowthMb();
    state.counters["held_MB"] = peak.HeldMb();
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
    long flushes = 0;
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
        PeakWatch peak;
        const long before = platform::FlushCount();
        state.ResumeTiming();

        CShooterImport import(comp);
        import.Map(file, [](const std::string&) { return std::optional<int>(1); });
        const ImportStoreResult stored = import.Store(file, persons, importLog, log);
        if (stored.stored != rows)
            std::abort();

        state.PauseTiming();
        flushes = platform::FlushCount() - before;
        Report(state, flushes, peak, rows);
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
        PeakWatch peak;
        const long before = platform::FlushCount();
        state.ResumeTiming();
        if (clubs.ImportNjff("NJFF.txt") != 0)
            std::abort();
        state.PauseTiming();
        Report(state, platform::FlushCount() - before, peak, lines);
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
        PeakWatch peak;
        const long before = platform::FlushCount();
        state.ResumeTiming();
        if (clubs.ImportClubList("Skytterlag.txt") != 0)
            std::abort();
        state.PauseTiming();
        Report(state, platform::FlushCount() - before, peak, lines);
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
        PeakWatch peak;
        const long before = platform::FlushCount();
        state.ResumeTiming();
        const OrgImport import = ImportOrgText(".\\Org.txt", ".\\Common");
        state.PauseTiming();
        if (import.failed || import.badLine != 0 || import.written == 0)
            std::abort();
        Report(state, platform::FlushCount() - before, peak, import.written);
        state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OrgImport)->Arg(10000)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
