// What an exchange run costs BVRes's worker: 5,000 shooters (two events of
// 25 relays x 100 targets, six series of ten shots) exported by the range
// control's own export into the exchange folder, then taken in: the very
// first run (every file read, every name written), the run of a fresh
// worker on files that are all there (each start of the program), an idle
// run (nothing new) and a run after the range control rewrote 100 files.
// Beside the time, the durable writes (flushes of files, folders and the
// disk) per shooter read in. Last, the whole program BVRes left open on the
// office once its files are in: its CPU over a minute.
//
// BV_BENCH_SHOOTERS gives the growth table's size (500, 5,000, 10,000
// cards); BV_EXCH_BENCH_RELAYS and BV_EXCH_BENCH_TARGETS make the field
// smaller (CTest runs it small, to see that it works). The files lie in a folder of
// their own under BV_BENCH_DIR or beside this program, removed at the end;
// with BV_EXCH_BENCH_KEEP set they stay, and the folder is named on standard
// error: BVRes's working folder is its "res", for `bvtool res exchange` and
// `res worker` on 5,000 shooters.
#include "foundation/comp/DataComp.h"
#include "foundation/exchange/BVExch.h"
#include "foundation/files/BVConfig.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/ProgramStore.h"
#include "foundation/settings/RangeSettings.h"
#include "platform/files/ArchiveFlag.h"
#include "platform/files/NativeFile.h"
#include "platform/files/ProfileStore.h"
#include "platform/files/SystemPath.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/exchange/BVResThread.h"
#include "bench/BenchDisk.h"
#include "bench/results_lists/BenchFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace results;

constexpr int kEvents = 2;
constexpr int kSeries = 6;
constexpr int kShots = 10;

int Setting(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}
const RelaysOfTargets kSize =
    SizeFromEnvironment(kEvents, {Setting("BV_EXCH_BENCH_RELAYS", 25), Setting("BV_EXCH_BENCH_TARGETS", 100)});
const int kRelays = kSize.relays;
const int kTargets = kSize.targets;

// Every flush of a file, a folder or the disk (platform::FlushCount).
struct Flushes {
    long load() const { return platform::FlushCount(); }
} g_syncs;

// The range folder: competitions 1 and 2 (prefixes H1 and H2) on lanes
// 1..kTargets, every card of relays 1..kRelays shot.
void ShootTheRange()
{
    std::filesystem::create_directories("range");
    CBVConfig range;
    range.Open(".\\range\\BVLeder.bvc", 1);
    CRangeSettings::WriteChannel(range, 0, ChannelSetting{1, 1, kTargets});
    CBVConfig programs;
    programs.Open(".\\range\\Program.BVC", 1);
    programs.WriteInt(ProgramItems::kProgramSection, 1, ProgramItems::kKeySerieCount, kSeries);
    for (int s = 1; s <= kSeries; ++s)
        programs.WriteInt(ProgramItems::kSerieShots, 1, s + 1, kShots);
    for (int n = 1; n <= kEvents; ++n) {
        std::filesystem::create_directories("range/Comp" + std::to_string(n));
        CDataComp dc;
        dc.SetBasePath(".\\range\\");
        if (dc.Open(n, 1) != 0)
            std::abort();
        WriteItem(dc.CompConfig(), CompSettings::kProgram, 1);
        WriteItem(dc.CompConfig(), CompSettings::kPrefix, std::string(1, 'H') + std::to_string(n));
        for (int lane = 1; lane <= kTargets; ++lane)
            WriteItem(dc.CompConfig(), CompSettings::LaneActive(lane), 1);
        dc.SetCurrentProgram(1);
        // One card shot as the range control stores shots, the others
        // given the same list with other values.
        const int scratchRelay = kRelays + 1;
        CardRecord card;
        CDataComp::ClearCard(card);
        card.relay = static_cast<int16_t>(scratchRelay);
        card.lane = 1;
        card.targetType = 0;
        dc.GetCard(card, 1);
        for (int s = 1; s <= kSeries; ++s)
            for (int k = 1; k <= kShots; ++k) {
                ShotRecord shot{};
                shot.state = CDataComp::kSlotShot;
                shot.flags = CDataComp::kFlagShown;
                shot.x = (k * 1237) % 20000 - 10000;
                shot.y = (s * 3331) % 20000 - 10000;
                shot.value = static_cast<int16_t>(700 + (s * 37 + k * 11) % 390);
                shot.temperature = 12700;
                shot.series = static_cast<uint8_t>(s);
                shot.sensorA = shot.sensorB = shot.sensorC = shot.sensorD = 255;
                dc.AddShot(scratchRelay, 1, shot, nullptr, kShots, 0);
            }
        ShotListRecord list;
        dc.ReadShots(scratchRelay, 1, list);
        for (int relay = 1; relay <= kRelays; ++relay)
            for (int lane = 1; lane <= kTargets; ++lane) {
                CDataComp::ClearCard(card);
                card.relay = static_cast<int16_t>(relay);
                card.lane = static_cast<int16_t>(lane);
                card.targetType = 0;
                dc.GetCard(card, 1);
                for (int i = 0; i < kSeries * kShots; ++i) {
                    const int value = list.shots[i].value;
                    list.shots[i].value = static_cast<int16_t>(700 + (value + relay * 7 + lane * 13) % 390);
                }
                // The first shot makes the card's shot list; the rest come whole.
                ShotRecord first = list.shots[0];
                first.shotNumber = 0;
                dc.AddShot(relay, lane, first, nullptr, kShots, 0);
                dc.WriteShots(relay, lane, list);
            }
    }
}

void Export(int competition, int firstRelay, int lastRelay)
{
    CBVExch exch;
    exch.SetFolder(".\\range\\");
    if (exch.ExportResults(competition, firstRelay, lastRelay, 0, 0, ".\\res\\BV\\") != CBVExch::kDone)
        std::abort();
}

// BVRes's competition in .\res: the two events, a shooter and an entry per card.
void EnterTheShooters()
{
    std::filesystem::current_path("res");
    {
        platform::MemoryProfileStore profile;
        CCompetition comp;
        comp.SetProfile(&profile);
        comp.Open();
        CBVConfig& c = comp.Comp();
        int32_t startNr = 0;
        for (int n = 1; n <= kEvents; ++n) {
            ::WriteItem(c, CompItems::kEventCount, n);
            ::WriteItem(c, CompItems::EventInUse(n), 1);
            ::WriteItem(c, CompItems::EventRelays(n), kRelays);
            ::WriteItem(c, CompItems::EventSeries(n), kSeries);
            ::WriteItem(c, CompItems::EventFirstTarget(n), 1);
            ::WriteItem(c, CompItems::EventLastTarget(n), kTargets);
            ::WriteItem(comp.Exch(), ExchItems::EventType(n), 1);
            ::WriteItem(comp.Exch(), ExchItems::EventPrefix(n), std::string(1, 'H') + std::to_string(n));
            comp.RefreshEvents();
            CDataEvent& event = *comp.GetEvent(n);
            for (int s = 1; s <= kSeries; ++s) {
                ::WriteItem(event.Settings(), EventItems::SeriesShots(s), kShots);
                ::WriteItem(event.Settings(), EventItems::SeriesType(s), 3);
            }
            for (int r = 1; r <= kRelays; ++r)
                ::WriteItem(event.Settings(), EventItems::RelayNumber(r), r);
            for (int r = 1; r <= kRelays; ++r)
                for (int t = 1; t <= kTargets; ++t) {
                    ++startNr;
                    comp.Shooters().Put(startNr, "", "Skytter " + std::to_string(startNr), 0, 0, "");
                    RegRecord e{};
                    e.relay = static_cast<int16_t>(r);
                    e.target = static_cast<int16_t>(t);
                    e.startNr = startNr;
                    e.changed = 1;
                    event.Entries().File().WriteRecKey(&e);
                }
        }
    }
    std::filesystem::current_path("..");
}

// The folder the run works in and the one it came from; removed at the end.
std::filesystem::path g_folder;
std::filesystem::path g_started;

// A folder of its own, made once per process on the disk the programs
// would use (the flushes are part of the cost): under BV_BENCH_DIR, or
// beside this program in the build folder.
void Prepare()
{
    static bool done = false;
    if (done)
        return;
    g_started = std::filesystem::current_path();
    g_folder = MakeBenchDiskFolder("bench-exchange");
    std::filesystem::current_path(g_folder);
    std::filesystem::create_directories("res/BV");
    ShootTheRange();
    for (int n = 1; n <= kEvents; ++n)
        Export(n, 1, kRelays);
    EnterTheShooters();
    done = true;
}

// The worker's run, timed, in BVRes's working folder.
int Run(CBVResThread& worker)
{
    std::filesystem::current_path("res");
    int read = 0;
    for (const ExchangeEventReport& r : worker.ResProc())
        read += r.read;
    std::filesystem::current_path("..");
    return read;
}

void Report(benchmark::State& state, long syncs, long read, long listings = -1)
{
    if (listings >= 0)
        state.counters["listings"] = static_cast<double>(listings) / static_cast<double>(state.iterations());
    state.counters["read"] = static_cast<double>(read) / static_cast<double>(state.iterations());
    state.counters["flushes/read"] = read ? static_cast<double>(syncs) / static_cast<double>(read) : 0;
    state.counters["flushes"] = static_cast<double>(syncs) / static_cast<double>(state.iterations());
}

// Marks a moment of the run for a tracer (strace -e trace=access shows the
// name): the system calls between "first-run-begins" and "first-run-ends"
// are the timed run's and nothing else's.
void MarkForTracer(const char* name) { (void)::access(name, F_OK); }

// The very first run on the exported files: every file read, every name
// and start number written.
void BM_ExchangeFirstRun(benchmark::State& state)
{
    Prepare();
    long syncs = 0, read = 0, listings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::current_path("res");
        auto worker = std::make_unique<CBVResThread>(1);
        worker->OpenFiles();
        worker->MakeReader();
        std::filesystem::current_path("..");
        const long before = g_syncs.load();
        const long listedBefore = platform::FolderListings();
        MarkForTracer("bench-exchange-first-run-begins");
        state.ResumeTiming();
        read += Run(*worker);
        state.PauseTiming();
        MarkForTracer("bench-exchange-first-run-ends");
        syncs += g_syncs.load() - before;
        listings += platform::FolderListings() - listedBefore;
        state.ResumeTiming();
    }
    Report(state, syncs, read, listings);
}
BENCHMARK(BM_ExchangeFirstRun)->Unit(benchmark::kMillisecond)->Iterations(1);

// A worker new to the events on files that are all there: what every start
// of the program costs. Every file is read, and every name compared.
void BM_ExchangeRestartRun(benchmark::State& state)
{
    Prepare();
    long syncs = 0, read = 0, listings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::current_path("res");
        auto worker = std::make_unique<CBVResThread>(1);
        worker->OpenFiles();
        worker->MakeReader();
        std::filesystem::current_path("..");
        const long before = g_syncs.load();
        const long listedBefore = platform::FolderListings();
        state.ResumeTiming();
        read += Run(*worker);
        syncs += g_syncs.load() - before;
        listings += platform::FolderListings() - listedBefore;
    }
    Report(state, syncs, read, listings);
}
BENCHMARK(BM_ExchangeRestartRun)->Unit(benchmark::kMillisecond)->Iterations(2);

// The worker that has run once: a run that finds nothing new.
CBVResThread& SettledWorker()
{
    static std::unique_ptr<CBVResThread> worker;
    if (!worker) {
        std::filesystem::current_path("res");
        worker = std::make_unique<CBVResThread>(1);
        worker->OpenFiles();
        worker->MakeReader();
        std::filesystem::current_path("..");
        Run(*worker);
    }
    return *worker;
}

// Beside the time, the system calls the unread marks cost per result file:
// one look at each file's status while nothing changed.
void BM_ExchangeIdleRun(benchmark::State& state)
{
    Prepare();
    CBVResThread& worker = SettledWorker();
    // The files were made a moment ago; at the range they are older than
    // the file system's clock can tell apart from a change now.
    worker.ArchiveMarks().SetTrustedAgeNs(0);
    Run(worker);
    long syncs = 0, read = 0, looks = 0;
    for (auto _ : state) {
        const long before = g_syncs.load();
        const long looked = platform::ArchiveMarkLooks();
        read += Run(worker);
        syncs += g_syncs.load() - before;
        looks += platform::ArchiveMarkLooks() - looked;
    }
    Report(state, syncs, read);
    state.counters["looks/file"] =
        static_cast<double>(looks) / static_cast<double>(state.iterations()) / (kEvents * kRelays * kTargets);
}
BENCHMARK(BM_ExchangeIdleRun)->Unit(benchmark::kMillisecond);

// The range control sent relay 1 of competition 1 again: its files rewritten
// and marked unread.
void BM_ExchangeChangedFiles(benchmark::State& state)
{
    Prepare();
    CBVResThread& worker = SettledWorker();
    long syncs = 0, read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Export(1, 1, 1);
        const long before = g_syncs.load();
        state.ResumeTiming();
        read += Run(worker);
        syncs += g_syncs.load() - before;
    }
    Report(state, syncs, read);
    state.counters["files"] = kTargets;
}
BENCHMARK(BM_ExchangeChangedFiles)->Unit(benchmark::kMillisecond);

// ---- BVRes left open on the office

// A thread's CPU, in seconds, as the scheduler counts it; with waited, the
// time it was ready to run but waited for a CPU added.
double TaskCpuSeconds(const std::string& task, bool waited = false)
{
    std::ifstream stat(task + "/schedstat");
    double ns = 0, waitNs = 0;
    if (!(stat >> ns))
        return 0;
    if (waited && stat >> waitNs)
        ns += waitNs;
    return ns / 1e9;
}

// The program's own CPU, its threads gone included (/proc/PID/stat), and
// that of its user-interface thread and its worker, in seconds.
struct ProgramCpu {
    double all = 0;
    double ui = 0;
    double worker = 0;
    double workerBusy = 0;  // the worker's CPU and its waits for one
};

ProgramCpu CpuOf(pid_t pid)
{
    ProgramCpu cpu;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::string stat;
    std::getline(std::ifstream(proc + "/stat"), stat);
    // After the name: state, then utime and stime as fields 12 and 13.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int k = 1; k <= 13 && fields >> field; ++k)
        if (k >= 12)
            ticks += std::atof(field.c_str());
    cpu.all = ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    cpu.ui = TaskCpuSeconds(proc + "/task/" + std::to_string(pid));
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(proc + "/task", ec)) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm == "BVResWorker") {
            cpu.worker += TaskCpuSeconds(task.path().string());
            cpu.workerBusy += TaskCpuSeconds(task.path().string(), true);
        }
    }
    return cpu;
}

double LoadAverage()
{
    double load = -1;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

// BVRes started on the office in .\res, the window on the results tab at
// relay 1 of event 1, this computer taking part in the exchange; stopped
// when this goes. BV_BVRES names another build of the program.
class OfficeProgram {
public:
    OfficeProgram()
    {
        const std::filesystem::path res = g_folder / "res";
        const std::filesystem::path profile = res / "config" / "Brevandi";
        std::filesystem::create_directories(profile);
        std::ofstream(profile / "BVRes.ini") << "[Context]\nExchangeOff=1\nTab=2\nEvent=1\nDay=1\nRelay=1\nTarget=1\n"
                                                "TreeLevel=4\n";
        const char* own = std::getenv("BV_BVRES");
        const std::string program = own && *own ? own : BV_BINARY_DIR "/results/BVRes";
        m_pid = fork();
        if (m_pid == 0) {
            if (chdir(res.c_str()) != 0)
                _exit(127);
            setenv("XDG_CONFIG_HOME", (res / "config").c_str(), 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            const int out = ::open("BVRes.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~OfficeProgram()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    pid_t Pid() const { return m_pid; }
    bool Running() const { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = -1;
};

// Whether the program's worker has claimed the exchange: its id, which
// begins with the program's process id, stands in Exch.bvc.
bool WorkerClaimed(pid_t pid)
{
    CBVConfig exch;
    exch.Open(".\\res\\Comp1\\Exch.bvc", 0);
    const std::string reader = exch.IsOpen() ? ::ReadItem(exch, ExchItems::kReaderId) : std::string();
    return reader.rfind(std::to_string(pid) + " ", 0) == 0;
}

// The whole program left open on the office that took every file in, its
// worker reading the exchange every other pass: after BV_OFFICE_SETTLE
// seconds (20 unless set) for its start, and then until its worker has
// claimed the exchange and done the run over every file that a worker
// becoming the reader makes (an ordinary user's program, whose worker the
// system keeps at the ordinary priority, takes longer on a loaded machine;
// at most BV_OFFICE_SETTLE seconds more): after the claim, three spans of
// 2 s in a row in which the worker ran or waited for a CPU under 5 % of the
// time (that run takes seconds of CPU, an idle worker a fraction of a
// percent; the claim's own wait is two passes, about 2 s). Then the CPU
// over BV_OFFICE_SECONDS (60 unless set). Counters in percent of one core:
// cpu_bvres the whole program, cpu_ui its user-interface thread (the
// refresh timer, the forms), cpu_worker the worker; the load average before
// and after; settle_s the seconds waited before the window, and settled
// 0 when the worker had not settled by then.
void BM_OfficeLeftOpen(benchmark::State& state)
{
    Prepare();
    SettledWorker();
    {
        std::filesystem::current_path("res");
        platform::MemoryProfileStore profile;
        CCompetition comp;
        comp.SetProfile(&profile);
        comp.Open();
        ::WriteItem(comp.Exch(), ExchItems::kOn, 1);
        ::WriteItem(comp.Exch(), ExchItems::kInterval, 2);
        std::filesystem::current_path("..");
    }
    const double settle = Setting("BV_OFFICE_SETTLE", 20);
    const double window = Setting("BV_OFFICE_SECONDS", 60);
    ProgramCpu before, after;
    double loadBefore = 0, loadAfter = 0, waited = 0;
    bool settled = false;
    for (auto _ : state) {
        OfficeProgram program;
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(settle - 2));
        double earlier = CpuOf(program.Pid()).workerBusy;
        int quietSpans = 0;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const double now = CpuOf(program.Pid()).workerBusy;
            waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            quietSpans = WorkerClaimed(program.Pid()) && now - earlier < 0.1 ? quietSpans + 1 : 0;
            settled = quietSpans >= 3;
            if (settled || waited >= 2 * settle || !program.Running())
                break;
            earlier = now;
        }
        loadBefore = LoadAverage();
        before = CpuOf(program.Pid());
        std::this_thread::sleep_for(std::chrono::duration<double>(window));
        after = CpuOf(program.Pid());
        loadAfter = LoadAverage();
        if (!program.Running())
            state.SkipWithError("BVRes ended (see res/BVRes.out)");
        state.SetIterationTime(window);
    }
    auto percent = [window](double seconds) { return 100.0 * seconds / window; };
    state.counters["files"] = kEvents * kRelays * kTargets;
    state.counters["cpu_bvres"] = percent(after.all - before.all);
    state.counters["cpu_ui"] = percent(after.ui - before.ui);
    state.counters["cpu_worker"] = percent(after.worker - before.worker);
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAfter;
    state.counters["settle_s"] = waited;
    state.counters["settled"] = settled ? 1 : 0;
}
BENCHMARK(BM_OfficeLeftOpen)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_folder.empty()) {
        std::error_code ec;
        std::filesystem::current_path(g_started, ec);
        if (std::getenv("BV_EXCH_BENCH_KEEP"))
            std::fprintf(stderr, "kept: %s\n", g_folder.c_str());
        else
            std::filesystem::remove_all(g_folder, ec);
    }
    return 0;
}
