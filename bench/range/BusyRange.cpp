// A busy range: the range control with 50 simulated target units on one
// serial bus at 9600 baud, every unit always holding another shot, so the
// bus carries shots as fast as it can. Measured over BV_BUSY_SECONDS
// (60 unless set): the CPU the range control uses (its user-interface thread
// and its line's threads, in percent of one core) and, per shot, the time
// from the unit's last byte on the wire until the shot is on the card in
// Shot.BVD, written through, and its lane's row is painted (the office's
// result file is written after that).
//
// The units run on the range control's line thread (bvsim::Wire), so that a
// busy machine cannot hold them up on their own: what is late is the range
// control's (BV_BUSY_UNITS=thread gives them a thread of their own).
//
// The measured window starts as the relay does: the range control starts and
// the lanes get their new cards, the units tell their lanes' states, then
// the units' first shots make the cards' shot lists while the bus already
// carries the next. The bench's own work of handing the units their shots
// runs on a thread of its own, not on the window's. The shooting itself lasts BV_BUSY_SECONDS, over which
// the CPU and shots_s are taken.
//
// Counters: cpu_bvleder, cpu_ui, cpu_line in percent of one core; shots_s
// stored per second; lat_* in milliseconds; resent the shot messages a unit
// had to send again (its answer lost, or not acknowledged); lost the shots
// acknowledged in the window that were not on their cards five seconds after
// it; tick_max the longest tick and tick_gap_max the longest time from one
// tick's start to the next's, in milliseconds (200 and the tick's own time
// when the window never waits); relay_start_s the time until every lane had
// its card and its first shot on it (relay_start_lanes of them did), and
// relay_start_tick_gap_max_ms the longest tick gap until then; start_s the
// time from the range control's start until its tick ran with its line open
// (waited for up to a minute; a start that never comes prints its reason and
// the range control's log).
// Beside the range control, from a process of its own (bench/yardstick,
// OutsideYardstick below): writer_p50, writer_p99 and writer_max, a lone
// write through to the disk at random moments, as shots come; and
// sleeper_gap_max, the longest gap of a bare 200 ms sleeper; the same run's
// disk and machine to weigh the shots and the ticks against:
// shot_p99_minus_writer_p99_ms and tick_gap_max_minus_sleeper_ms.
// BV_BUSY_SAMPLES=FILE writes every sample (a kind and a value a line), so
// that several runs can be pooled (scripts/busy-range-runs.sh).
//
// With BV_BUSY_TRACE=FILE the run writes what made a shot late: every shot
// sent more than once or stored more than 250 ms (BV_BUSY_TRACE_MS) after the wire, with the
// times of its sends, its acknowledgement and its storing, every tick that
// took longer than 250 ms or came more than 400 ms after the one before
// (milliseconds from the start of the measuring window), with what the
// window's thread did since the tick before (its CPU time, and the time it
// stood ready to run but was not run), every event of the window that took
// longer than 20 ms (its kind, receiver, CPU and time kept from running),
// and the range control's log.
#include "bench/range/RangeRig.h"

#include "bench/OffscreenBench.h"
#include "platform/system/TraceMarks.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QThread>

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

double Ms(int64_t counts) { return static_cast<double>(counts) * 1000.0 / platform::HighResFrequency(); }

// The calling thread's time on a CPU and time ready to run but not run, in
// nanoseconds, as the scheduler counts them.
struct ThreadTimes {
    int64_t onCpu = 0;
    int64_t waiting = 0;
    int64_t inEvents = 0;  // of the application's, when it keeps them
    int64_t events = 0;
    static ThreadTimes Now()
    {
        ThreadTimes t;
        std::ifstream in("/proc/thread-self/schedstat");
        in >> t.onCpu >> t.waiting;
        return t;
    }
};

// Where the window's thread waits when an event holds it up: a watcher
// reads the thread's kernel stack and, through a signal, its own stack, once
// an event has run 60 ms, and again every 100 ms while it runs; and the same
// outside any event once the next tick is 40 ms late (what holds the thread
// between events: the event loop itself, or a wait of its own).
class StackWatch {
public:
    static void Start()
    {
        s_thread = pthread_self();
        s_tid = static_cast<int>(syscall(SYS_gettid));
        struct sigaction action = {};
        action.sa_handler = [](int) {
            s_depth = backtrace(s_frames, kFrames);
            s_taken = true;
        };
        action.sa_flags = SA_RESTART;
        sigaction(SIGURG, &action, nullptr);
        void* warm[2];
        backtrace(warm, 2);
        s_stop = false;
        s_watcher = std::thread([] { Watch(); });
    }
    // Ends the watcher before what it writes to goes: a watcher left running
    // past the run would go on taking stacks (no tick comes any more) into a
    // list the program's end frees, and signal a thread that is ending.
    static void Stop()
    {
        if (!s_watcher.joinable())
            return;
        s_stop = true;
        s_watcher.join();
        s_since = 0;
        s_tick = 0;
    }
    static void Enter(int64_t start) { s_since = start; }
    static void Leave() { s_since = 0; }
    static void Ticked(int64_t start) { s_tick = start; }
    static inline std::mutex lock;
    static inline std::vector<std::string> seen;

private:
    static constexpr int kFrames = 40;
    static void Watch()
    {
        int64_t last = 0;
        while (!s_stop.load()) {
            platform::SleepMs(10);
            const int64_t inEvent = s_since.load();
            const int64_t tick = s_tick.load();
            const int64_t now = platform::HighResCounter();
            const int64_t ms = platform::HighResFrequency() / 1000;
            const bool eventLong = inEvent != 0 && now - inEvent >= 60 * ms;
            const bool tickLate = inEvent == 0 && tick != 0 && now - tick >= 240 * ms;
            if (!eventLong && !tickLate)
                continue;
            const int64_t since = eventLong ? inEvent : tick;
            if (since == last && now - s_lastShot < 100 * ms)
                continue;
            last = since;
            s_lastShot = now;
            std::string text = "stack " + std::to_string(Ms(now - since)) +
                               (eventLong ? " ms into the event started at " : " ms after the tick, outside any event, started at ") +
                               std::to_string(since) + ":\n";
            char path[64];
            std::snprintf(path, sizeof path, "/proc/self/task/%d/stack", s_tid);
            std::ifstream kernel(path);
            for (std::string line; std::getline(kernel, line);)
                text += "  k " + line + "\n";
            std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", s_tid);
            std::ifstream call(path);
            std::string sys;
            std::getline(call, sys);
            text += "  syscall " + sys + "\n";
            s_taken = false;
            pthread_kill(s_thread, SIGURG);
            for (int k = 0; k < 50 && !s_taken; ++k)
                platform::SleepMs(1);
            if (s_taken)
                for (int k = 0; k < s_depth; ++k) {
                    Dl_info info;
                    char frame[256];
                    if (dladdr(s_frames[k], &info) && info.dli_fname)
                        std::snprintf(frame, sizeof frame, "  u %s+0x%lx\n", info.dli_fname,
                                      static_cast<unsigned long>(reinterpret_cast<uintptr_t>(s_frames[k]) -
                                                                 reinterpret_cast<uintptr_t>(info.dli_fbase)));
                    else
                        std::snprintf(frame, sizeof frame, "  u %p\n", s_frames[k]);
                    text += frame;
                }
            std::lock_guard<std::mutex> hold(lock);
            seen.push_back(text);
        }
    }
    static inline std::thread s_watcher;
    static inline std::atomic<bool> s_stop{false};
    static inline pthread_t s_thread;
    static inline int s_tid = 0;
    static inline std::atomic<int64_t> s_since{0};
    static inline std::atomic<int64_t> s_tick{0};
    static inline int64_t s_lastShot = 0;
    static inline void* s_frames[kFrames];
    static inline volatile int s_depth = 0;
    static inline volatile bool s_taken = false;
};

// The application, timing each event the window's thread handles when the
// run is traced: what holds the thread up between two ticks.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    struct Slow {
        int64_t start;
        int64_t end;
        int type;
        std::string receiver;
        ThreadTimes before, after;
    };
    static inline bool timing = false;
    static inline std::vector<Slow> slow;
    // Time spent in the window's events so far, and their number.
    static inline int64_t inEvents = 0;
    static inline int64_t events = 0;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!timing || m_depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        ++m_depth;
        const ThreadTimes before = ThreadTimes::Now();
        const int64_t start = platform::HighResCounter();
        const int type = event->type();
        StackWatch::Enter(start);
        const bool result = QApplication::notify(receiver, event);
        StackWatch::Leave();
        const int64_t end = platform::HighResCounter();
        --m_depth;
        inEvents += end - start;
        ++events;
        if (end - start > 20 * platform::HighResFrequency() / 1000)
            slow.push_back({start, end, type, receiver->metaObject()->className(), before, ThreadTimes::Now()});
        return result;
    }

private:
    int m_depth = 0;
};

constexpr int kShotsPerUnit = 250;
// The moments along the shots' way a traced run keeps: some 200 a second.
constexpr int kTraceMarks = 1 << 19;
// How long the range control's start is waited for.
constexpr double kStartPatienceS = 60.0;

// The frame, noting when each shot is on its card (a stored shot moves its
// lane's card counter and redraws the lane's row) and when each tick ran.
class TimedFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    std::mutex lock;
    std::map<int, int64_t> storedAt;  // lane * 1000 + shot number
    // Start and end of every tick (UI thread only).
    std::vector<std::pair<int64_t, int64_t>> ticks;
    // The window thread's times at the start of every tick, when traced.
    std::vector<ThreadTimes> tickTimes;

    void KillTimer() override
    {
        m_tickStart = platform::HighResCounter();
        if (TimedApplication::timing) {
            StackWatch::Ticked(m_tickStart);
            m_tickTimes = ThreadTimes::Now();
            m_tickTimes.inEvents = TimedApplication::inEvents;
            m_tickTimes.events = TimedApplication::events;
        }
        CMainFrame::KillTimer();
    }
    void ArmTimer(int milliseconds) override
    {
        if (m_tickStart != 0) {
            ticks.emplace_back(m_tickStart, platform::HighResCounter());
            tickTimes.push_back(m_tickTimes);
        }
        m_tickStart = 0;
        CMainFrame::ArmTimer(milliseconds);
    }

private:
    void RedrawRow(int lane) override
    {
        CMainFrame::RedrawRow(lane);
        const LaneBlock& b = Objects().lanes[lane];
        if (b.cardCounter == m_counterSeen[lane])
            return;
        m_counterSeen[lane] = b.cardCounter;
        int64_t now = platform::HighResCounter();
        std::lock_guard<std::mutex> hold(lock);
        for (const ShotRecord& shot : b.shots.shots)
            if (shot.state == CDataComp::kSlotShot && storedAt.emplace(lane * 1000 + shot.shotNumber, now).second)
                platform::trace_marks::Put(platform::trace_marks::kOnCard, lane * 1000 + shot.shotNumber, 0, now);
    }

    int64_t m_tickStart = 0;
    ThreadTimes m_tickTimes;
    std::map<int, int32_t> m_counterSeen;
};

// What the units did with each shot, from the bus's thread.
struct ShotLog {
    std::mutex lock;
    std::map<int, int64_t> sentAt;              // first time on the wire
    std::map<int, std::vector<int64_t>> sends;  // every time on the wire
    std::map<int, int64_t> ackedAt;

    void Hear(const bvsim::BusEvent& e)
    {
        if (e.bytes.size() <= 8 || e.bytes[1] != 'C')
            return;
        const int key = e.lane * 1000 + e.bytes[8];  // payload byte 8: the shot number
        std::lock_guard<std::mutex> hold(lock);
        if (e.kind == bvsim::BusEvent::MessageSent) {
            platform::trace_marks::Put(platform::trace_marks::kOnWire, key, 0, e.time);
            sentAt.emplace(key, e.time);
            sends[key].push_back(e.time);
        } else if (e.kind == bvsim::BusEvent::Acknowledged) {
            ackedAt.emplace(key, e.time);
        }
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(lock);
        sentAt.clear();
        sends.clear();
        ackedAt.clear();
    }
};

// The yardstick beside the range control: bench/yardstick, a process of its
// own started from here, so the same user, session and cores as the range,
// with nothing of the range control's in it. A lone writer to its own file
// in the range's folder (a sector written through at random moments, about
// ten a second, each timed from its moment until it is on the disk, as a
// shot meets the disk) and a bare sleeper of 200 ms (each gap from one
// wake-up to the next, as the tick's is taken): the same minutes' disk and
// machine to weigh the shots and the ticks against.
class OutsideYardstick {
public:
    struct Figures {
        std::vector<double> writes;  // sorted, ms
        std::vector<double> sleeps;  // sorted, ms
        int refused = 0;
    };

    // Starts it writing in folder; true once it runs.
    bool Start(const std::string& folder)
    {
        std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "yardstick").string();
        std::string where = folder;
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        char* argv[] = {program.data(), where.data(), nullptr};
        const int rc = ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_input = in[1];
        m_output = ::fdopen(out[0], "r");
        if (rc != 0)
            m_pid = 0;
        char line[64];
        return m_pid != 0 && m_output && std::fgets(line, sizeof line, m_output) &&
               std::string(line) == "ready\n";
    }

    // Stops it, and what it measured.
    Figures Stop()
    {
        Figures figures;
        if (m_input >= 0)
            ::close(m_input);
        m_input = -1;
        if (m_output) {
            char kind[16];
            double value;
            while (std::fscanf(m_output, "%15s %lf", kind, &value) == 2) {
                if (std::string(kind) == "writer")
                    figures.writes.push_back(value);
                else if (std::string(kind) == "sleeper")
                    figures.sleeps.push_back(value);
                else if (std::string(kind) == "refused")
                    figures.refused = static_cast<int>(value);
            }
            std::fclose(m_output);
            m_output = nullptr;
        }
        if (m_pid != 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
        std::sort(figures.writes.begin(), figures.writes.end());
        std::sort(figures.sleeps.begin(), figures.sleeps.end());
        return figures;
    }

    ~OutsideYardstick() { Stop(); }

private:
    pid_t m_pid = 0;
    int m_input = -1;
    FILE* m_output = nullptr;
};

double Percentile(const std::vector<double>& sorted, int percent)
{
    return sorted[std::min(sorted.size() - 1, sorted.size() * static_cast<size_t>(percent) / 100)];
}

// The range control's log (BVLog.txt in the range's folder), headed, into f.
void CopyRangeLog(FILE* f)
{
    FILE* log = std::fopen("BVLog.txt", "rb");
    if (!log)
        return;
    std::fprintf(f, "# BVLog.txt\n");
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, log)) > 0;)
        std::fwrite(buffer, 1, n, f);
    std::fclose(log);
}

// What made shots late, for BV_BUSY_TRACE; under the log's and the frame's locks.
void WriteTrace(const char* path, const ShotLog& shots, const TimedFrame& frame, int64_t start, int gateWaits,
                const std::vector<platform::trace_marks::Mark>& marks)
{
    const double lateMs = SecondsFromEnvironment("BV_BUSY_TRACE_MS", 250.0);
    FILE* f = std::fopen(path, "w");
    if (!f)
        return;
    auto at = [&](int64_t t) { return Ms(t - start); };
    std::fprintf(f, "# lane shot  sent(ms) [sent again]  acked  stored  wire-to-card\n");
    for (const auto& [key, times] : shots.sends) {
        auto stored = frame.storedAt.find(key);
        auto acked = shots.ackedAt.find(key);
        double late = stored == frame.storedAt.end() ? -1 : at(stored->second) - at(times.front());
        if (times.size() < 2 && late <= lateMs)
            continue;
        std::fprintf(f, "shot %d %d  %.1f [", key / 1000, key % 1000, at(times.front()));
        for (size_t k = 1; k < times.size(); ++k)
            std::fprintf(f, k > 1 ? " %.1f" : "%.1f", at(times[k]));
        std::fprintf(f, "]  %.1f  %.1f  %.1f\n", acked == shots.ackedAt.end() ? -1.0 : at(acked->second),
                     stored == frame.storedAt.end() ? -1.0 : at(stored->second), late);
    }
    const double gapMs = SecondsFromEnvironment("BV_BUSY_TRACE_GAP_MS", 400.0);
    std::fprintf(f, "# window start %lld ns (monotonic)\n", static_cast<long long>(start));
    int64_t previous = 0;
    for (size_t k = 0; k < frame.ticks.size(); ++k) {
        const auto [begin, end] = frame.ticks[k];
        double took = at(end) - at(begin);
        double gap = previous == 0 ? 0 : at(begin) - at(previous);
        if (took > 250 || gap > gapMs) {
            std::fprintf(f, "tick %.1f took %.1f, %.1f after the one before", at(begin), took, gap);
            if (k > 0 && k < frame.tickTimes.size())
                std::fprintf(f, " (since: on a CPU %.1f, ready but not run %.1f, in %lld events %.1f)",
                             (frame.tickTimes[k].onCpu - frame.tickTimes[k - 1].onCpu) / 1e6,
                             (frame.tickTimes[k].waiting - frame.tickTimes[k - 1].waiting) / 1e6,
                             static_cast<long long>(frame.tickTimes[k].events - frame.tickTimes[k - 1].events),
                             Ms(frame.tickTimes[k].inEvents - frame.tickTimes[k - 1].inEvents));
            std::fprintf(f, "\n");
        }
        previous = begin;
    }
    // A wait of the window's for the record files' gate (a flush holding it)
    // would show here; the events' blocked time is any wait of the thread's
    // that is neither running nor ready to run.
    std::fprintf(f, "# the window thread waited for the record files' gate %d time(s)\n", gateWaits);
    for (const TimedApplication::Slow& e : TimedApplication::slow)
        if (e.start >= start) {
            const double onCpu = (e.after.onCpu - e.before.onCpu) / 1e6;
            const double ready = (e.after.waiting - e.before.waiting) / 1e6;
            std::fprintf(f,
                         "event %.1f took %.1f: type %d to %s (on a CPU %.1f, ready but not run %.1f, blocked %.1f)\n",
                         at(e.start), Ms(e.end - e.start), e.type, e.receiver.c_str(), onCpu, ready,
                         std::max(0.0, Ms(e.end - e.start) - onCpu - ready));
        }
    {
        std::lock_guard<std::mutex> hold(StackWatch::lock);
        for (const std::string& text : StackWatch::seen)
            std::fprintf(f, "%s", text.c_str());
    }
    // Every moment along the shots' way, for scripts/busy-range-runs.sh to
    // tell where their time went: the counter, the step
    // (platform/system/TraceMarks.h), its key and what it adds.
    std::fprintf(f, "# marks: counter step key extra\n");
    for (const platform::trace_marks::Mark& m : marks)
        std::fprintf(f, "mark %lld %d %d %lld\n", static_cast<long long>(m.at), m.step, m.key,
                     static_cast<long long>(m.extra));
    // What the range control's log said meanwhile.
    CopyRangeLog(f);
    std::fclose(f);
}

void BM_BusyRange(benchmark::State& state)
{
    StartOffscreenApplication<TimedApplication>();
    const double window = SecondsFromEnvironment("BV_BUSY_SECONDS", 60.0);
    // Named from where the benchmark started: the range runs in a folder of its own.
    std::string tracePath;
    if (const char* path = std::getenv("BV_BUSY_TRACE"))
        tracePath = std::filesystem::absolute(path).string();
    TimedApplication::timing = !tracePath.empty();
    if (TimedApplication::timing)
        StackWatch::Start();

    ShotLog shots;
    // The units run on the line's own thread: they are never late on their
    // own, so what is late is the range control. BV_BUSY_UNITS=thread runs
    // them on a thread of their own instead, as bvsim does, to see what a
    // busy machine does to such units.
    const char* unitsOn = std::getenv("BV_BUSY_UNITS");
    rangebench::Rig<TimedFrame> rig("busy-range", 1, kShotsPerUnit,
                                    unitsOn && std::string(unitsOn) == "thread" ? rangebench::UnitsOn::OwnThread
                                                                                 : rangebench::UnitsOn::Wire);
    // Made after the rig, so ended before it: the watcher stops before the
    // range control's end, whichever way the run ends.
    struct WatchEnd {
        ~WatchEnd() { StackWatch::Stop(); }
    } watchEnd;
    // The relay starts in the measured window: the range control starts, the
    // lanes get their new cards, the units tell their lanes' states, then
    // every lane's first shot makes its card's shot list while the bus
    // already carries the next.
    OutsideYardstick yardstick;
    OutsideYardstick::Figures outside;
    double uiBefore = 0, lineBefore = 0, uiAfter = 0, lineAfter = 0, unitsBefore = 0, unitsAfter = 0;
    int64_t windowStart = 0, windowEnd = 0;
    // The range's folder is the benchmark's, made before: the yardstick
    // writes there from before the range control starts.
    if (!rig.MakeRange()) {
        state.SkipWithError("the range folder could not be made");
        return;
    }
    for (auto _ : state) {
        if (!yardstick.Start(rig.folder.string())) {
            state.SkipWithError("the yardstick beside the range (bench/yardstick) did not start");
            break;
        }
        windowStart = platform::HighResCounter();
        // A start that takes long on a loaded computer is a figure of the
        // run (start_s), not a run without figures; one that never comes
        // leaves its reason and the range control's log in the run's output,
        // for the range's folder goes with the benchmark.
        if (!rig.StartControl([&](const bvsim::BusEvent& e) { shots.Hear(e); }, kStartPatienceS)) {
            std::fprintf(stderr, "the range control did not start: %s\n", rig.startFault.c_str());
            CopyRangeLog(stderr);
            state.SkipWithError("no pseudo-terminal, or the range control did not start");
            break;
        }
        // The shots come after the start-up question, so that they do not
        // hold the units' lane states back behind 250 shots each.
        if (!rig.StartupQuestionEnded()) {
            state.SkipWithError("the start-up question did not end");
            break;
        }
        shots.Clear();
        if (!tracePath.empty())
            platform::trace_marks::Start(kTraceMarks);
        uiBefore = UiThreadCpu();
        lineBefore = platform::ThreadCpuSeconds("bvline");
        unitsBefore = rig.UnitsCpuSeconds();
        // The units' shots are handed to them from a thread of the bench's
        // own: queueing 250 shots for each of 50 units is some 30-45 ms of
        // CPU, which on the window's thread would stand in the range
        // control's tick at the relay's start (on a loaded core several
        // hundred ms) though no range control does such work. Shot by shot
        // across the lanes, so that every unit has its next shot at once.
        std::thread feeder([&] {
            for (int shot = 1; shot <= kShotsPerUnit; ++shot)
                for (int lane = 1; lane <= rig.Lanes(); ++lane)
                    rig.bus[0]->QueueShot(lane, shot, 900 + shot % 200, shot * 150, -shot * 100);
        });
        rig.Run(window);
        feeder.join();
        uiAfter = UiThreadCpu();
        lineAfter = platform::ThreadCpuSeconds("bvline");
        unitsAfter = rig.UnitsCpuSeconds();
        windowEnd = platform::HighResCounter();
        outside = yardstick.Stop();
        state.SetIterationTime(window);
    }
    if (windowEnd == 0)
        return;
    // A shot the range acknowledged in the window is on its card a moment
    // later; one that is not after five seconds more is lost.
    std::vector<int> acknowledged;
    {
        std::lock_guard<std::mutex> hold(shots.lock);
        for (const auto& [key, at] : shots.ackedAt)
            if (at <= windowEnd)
                acknowledged.push_back(key);
    }
    auto notOnCard = [&] {
        std::lock_guard<std::mutex> hold(rig.frame->lock);
        return static_cast<int>(std::count_if(acknowledged.begin(), acknowledged.end(),
                                              [&](int key) { return !rig.frame->storedAt.count(key); }));
    };
    rig.Pump([&] { return notOnCard() == 0; }, 5.0);
    const int lost = notOnCard();
    const std::vector<platform::trace_marks::Mark> marks = platform::trace_marks::Stop();

    std::vector<double> latencies, gaps, relayStartGaps;
    int resent = 0, lanesStarted = 0;
    double longestTick = 0;
    int64_t relayStarted = windowStart;  // once every lane has its card and its first shot on it
    {
        std::lock_guard<std::mutex> a(shots.lock);
        std::lock_guard<std::mutex> b(rig.frame->lock);
        for (const auto& [key, sent] : shots.sentAt) {
            auto stored = rig.frame->storedAt.find(key);
            if (sent <= windowEnd && stored != rig.frame->storedAt.end())
                latencies.push_back(Ms(stored->second - sent));
        }
        for (const auto& [key, times] : shots.sends)
            resent += static_cast<int>(times.size()) - 1;
        for (int lane = 1; lane <= rig.Lanes(); ++lane) {
            auto first = rig.frame->storedAt.find(lane * 1000 + 1);
            if (first != rig.frame->storedAt.end() && first->second <= windowEnd) {
                ++lanesStarted;
                relayStarted = std::max(relayStarted, first->second);
            }
        }
        if (lanesStarted < rig.Lanes())
            relayStarted = windowEnd;
        const auto& ticks = rig.frame->ticks;
        for (size_t k = 0; k < ticks.size() && ticks[k].first <= windowEnd; ++k) {
            if (ticks[k].first >= windowStart)
                longestTick = std::max(longestTick, Ms(ticks[k].second - ticks[k].first));
            if (k == 0 || ticks[k].first < windowStart)
                continue;
            const double gap = Ms(ticks[k].first - ticks[k - 1].first);
            gaps.push_back(gap);
            if (ticks[k - 1].first <= relayStarted)
                relayStartGaps.push_back(gap);
        }
        if (!tracePath.empty())
            WriteTrace(tracePath.c_str(), shots, *rig.frame, windowStart, rig.frame->Range().take.Gate().Waits(), marks);
    }
    std::sort(latencies.begin(), latencies.end());
    std::sort(gaps.begin(), gaps.end());
    std::sort(relayStartGaps.begin(), relayStartGaps.end());

    double ui = 100.0 * (uiAfter - uiBefore) / window;
    // The units' work on the line's thread is no cost of the range control.
    double line = 100.0 * (lineAfter - lineBefore - (unitsAfter - unitsBefore)) / window;
    state.counters["cpu_ui"] = ui;
    state.counters["cpu_line"] = line;
    state.counters["cpu_bvleder"] = ui + line;
    state.counters["shots_s"] = static_cast<double>(latencies.size()) / window;
    state.counters["resent"] = resent;
    state.counters["lost"] = lost;
    state.counters["tick_max"] = longestTick;
    state.counters["relay_start_s"] = Ms(relayStarted - windowStart) / 1000;
    state.counters["start_s"] = rig.startSeconds;
    state.counters["relay_start_lanes"] = lanesStarted;
    if (!gaps.empty())
        state.counters["tick_gap_max"] = gaps.back();
    if (!relayStartGaps.empty())
        state.counters["relay_start_tick_gap_max_ms"] = relayStartGaps.back();
    if (!outside.writes.empty()) {
        state.counters["writer_p50"] = Percentile(outside.writes, 50);
        state.counters["writer_p99"] = Percentile(outside.writes, 99);
        state.counters["writer_max"] = outside.writes.back();
    }
    if (outside.refused > 0)
        state.counters["writer_refused"] = outside.refused;
    if (!outside.sleeps.empty())
        state.counters["sleeper_gap_max"] = outside.sleeps.back();
    if (!latencies.empty()) {
        double sum = 0;
        for (double l : latencies)
            sum += l;
        state.counters["lat_mean"] = sum / static_cast<double>(latencies.size());
        state.counters["lat_p50"] = Percentile(latencies, 50);
        state.counters["lat_p99"] = Percentile(latencies, 99);
        state.counters["lat_max"] = latencies.back();
        if (!outside.writes.empty())
            state.counters["shot_p99_minus_writer_p99_ms"] =
                Percentile(latencies, 99) - Percentile(outside.writes, 99);
    }
    if (!gaps.empty() && !outside.sleeps.empty())
        state.counters["tick_gap_max_minus_sleeper_ms"] = gaps.back() - outside.sleeps.back();

    // Every sample, for a script that pools the figures of several runs.
    if (const char* path = std::getenv("BV_BUSY_SAMPLES"))
        if (FILE* f = std::fopen(std::filesystem::absolute(rig.previous / path).c_str(), "w")) {
            auto each = [&](const char* kind, const std::vector<double>& values) {
                for (double v : values)
                    std::fprintf(f, "%s %.3f\n", kind, v);
            };
            each("shot", latencies);
            each("tick_gap", gaps);
            each("relay_start_tick_gap", relayStartGaps);
            each("writer", outside.writes);
            each("sleeper", outside.sleeps);
            std::fprintf(f, "resent %d\nlost %d\nwriter_refused %d\nrelay_start_lanes %d\nrelay_start_s %.3f\nstart_s %.3f\n",
                         resent, lost, outside.refused, lanesStarted, Ms(relayStarted - windowStart) / 1000,
                         rig.startSeconds);
            std::fclose(f);
        }
}

BENCHMARK(BM_BusyRange)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
