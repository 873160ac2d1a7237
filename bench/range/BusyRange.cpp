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
// Counters: cpu_bvleder, cpu_ui, cpu_line in percent of one core; shots_s
// stored per second; lat_* in milliseconds; resent the shot messages a unit
// had to send again (its answer lost, or not acknowledged); tick_max the
// longest tick and tick_gap_max the longest time from one tick's start to
// the next's, in milliseconds (200 and the tick's own time when the window
// never waits). Beside the range control, a bare flush of the disk the range
// uses (a sector written through in the range's folder, as a record file's
// journal is) every 100 ms: flush_p50 and flush_p99 in milliseconds, the
// same run's disk to weigh lat_p99 against; flush_any_p99, the p99 of the
// same flush issued at random moments whatever is in flight, as shots come
// (the flush every 100 ms waits for itself, and so meets a stall of the
// disk once however long it lasts); and a bare sleeper, a thread
// sleeping 200 ms at a time: sleep_gap_p99 and sleep_gap_max, the longest
// time from one of its wake-ups to the next, the same run's machine to weigh
// tick_gap_max against.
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
#include <benchmark/benchmark.h>

#include "platform/files/NativeFile.h"

#include <QApplication>
#include <QThread>

#include <dlfcn.h>
#include <execinfo.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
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
// an event has run 60 ms, and again every 100 ms while it runs.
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
        std::thread([] { Watch(); }).detach();
    }
    static void Enter(int64_t start) { s_since = start; }
    static void Leave() { s_since = 0; }
    static inline std::mutex lock;
    static inline std::vector<std::string> seen;

private:
    static constexpr int kFrames = 40;
    static void Watch()
    {
        int64_t last = 0;
        for (;;) {
            platform::SleepMs(10);
            const int64_t since = s_since.load();
            const int64_t now = platform::HighResCounter();
            if (since == 0 || now - since < 60 * platform::HighResFrequency() / 1000)
                continue;
            if (since == last && now - s_lastShot < 100 * platform::HighResFrequency() / 1000)
                continue;
            last = since;
            s_lastShot = now;
            std::string text = "stack " + std::to_string(Ms(now - since)) + " ms into the event started at " +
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
    static inline pthread_t s_thread;
    static inline int s_tid = 0;
    static inline std::atomic<int64_t> s_since{0};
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
            if (shot.state == CDataComp::kSlotShot)
                storedAt.emplace(lane * 1000 + shot.shotNumber, now);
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

// A thread beside the range control that takes one sample a step until
// stopped (a step without a sample, as a flush the disk refused, counts
// nothing).
class Beside {
public:
    explicit Beside(std::function<std::optional<double>()> step)
    {
        m_thread = std::thread([this, step = std::move(step)] {
            while (!m_stop.load())
                if (std::optional<double> sample = step())
                    m_samples.push_back(*sample);
        });
    }
    // Stops, and the samples, sorted.
    std::vector<double> Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        std::sort(m_samples.begin(), m_samples.end());
        return m_samples;
    }
    ~Beside() { Stop(); }

private:
    std::atomic<bool> m_stop{false};
    std::vector<double> m_samples;
    std::thread m_thread;
};

// A bare flush of the disk every 100 ms while it runs, each timed.
class BareFlushes {
public:
    BareFlushes() : m_open(m_file.OpenOrCreate("bare-flush.bin") == 0) {}
    std::vector<double> Times() { return m_flushes.Stop(); }

private:
    platform::NativeFile m_file;
    bool m_open;
    Beside m_flushes{[this]() -> std::optional<double> {
        if (!m_open) {
            platform::SleepMs(100);
            return std::nullopt;
        }
        char sector[512] = {};
        const int64_t start = platform::HighResCounter();
        const bool written = m_file.WriteDurableAt(sector, sizeof sector, 0) == 0;
        const double took = Ms(platform::HighResCounter() - start);
        platform::SleepMs(100);
        return written ? std::optional<double>(took) : std::nullopt;
    }};
};

// The same bare flush issued at random moments, about every 100 ms, each on
// its own whatever is still in flight, each timed from its moment until it
// is on the disk, as a shot meets the disk. The flush above waits for its
// last before it sleeps again, so it samples a stall of the disk once
// however long the stall is, and a write that comes at a random moment
// (a shot) meets the stalls more often than its p99 shows. flush_any_p99
// is the disk's own p99 for a write that comes when a shot does.
class RandomFlushes {
public:
    RandomFlushes() : m_open(m_file.OpenOrCreate("bare-flush-any.bin") == 0)
    {
        if (!m_open)
            return;
        // Each write its own sector, all of them written once before.
        const std::vector<char> zeros(512 * kSectors, 0);
        m_open = m_file.WriteDurableAt(zeros.data(), zeros.size(), 0) == 0;
        for (int k = 0; k < kWriters; ++k)
            m_writers.emplace_back([this] { Write(); });
        m_clock = std::thread([this] { Issue(); });
    }
    ~RandomFlushes() { Stop(); }
    // Stops, and the times of the writes that ended, sorted.
    std::vector<double> Times()
    {
        Stop();
        std::sort(m_times.begin(), m_times.end());
        return m_times;
    }

private:
    static constexpr int kSectors = 2048;
    static constexpr int kWriters = 16;
    void Issue()
    {
        std::mt19937 random(12345);
        std::exponential_distribution<double> gapMs(1.0 / 100);
        std::unique_lock<std::mutex> hold(m_lock);
        while (!m_stop) {
            const auto gap = std::chrono::microseconds(static_cast<int64_t>(gapMs(random) * 1000));
            if (m_changed.wait_for(hold, gap, [this] { return m_stop; }))
                break;
            m_due.push_back(platform::HighResCounter());
            m_changed.notify_all();
        }
    }
    void Write()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            m_changed.wait(hold, [this] { return m_stop || !m_due.empty(); });
            if (m_due.empty())
                return;
            const int64_t due = m_due.front();
            m_due.pop_front();
            const int64_t at = 512 * (m_next++ % kSectors);
            hold.unlock();
            char sector[512] = {};
            const bool written = m_open && m_file.WriteDurableAt(sector, sizeof sector, at) == 0;
            const double took = Ms(platform::HighResCounter() - due);
            hold.lock();
            if (written)
                m_times.push_back(took);
        }
    }
    void Stop()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_stop)
                return;
            m_stop = true;
            m_due.clear();
        }
        m_changed.notify_all();
        if (m_clock.joinable())
            m_clock.join();
        for (std::thread& writer : m_writers)
            writer.join();
    }

    platform::NativeFile m_file;
    bool m_open;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stop = false;
    std::deque<int64_t> m_due;
    int64_t m_next = 0;
    std::vector<double> m_times;
    std::thread m_clock;
    std::vector<std::thread> m_writers;
};

// A bare sleeper beside the range control: a thread that does nothing but
// sleep 200 ms (a tick's time) in poll, as the window's thread waits for its
// tick, each time from its wake-up to the next. Its longest gap is what this
// machine lets a waiting thread keep, the same run's measure for tick_gap_max.
class BareSleeps {
public:
    std::vector<double> Gaps() { return m_sleeps.Stop(); }

private:
    int64_t m_last = platform::HighResCounter();
    Beside m_sleeps{[this]() -> std::optional<double> {
        ::poll(nullptr, 0, 200);
        const int64_t now = platform::HighResCounter();
        const double gap = Ms(now - m_last);
        m_last = now;
        return gap;
    }};
};

double Percentile(const std::vector<double>& sorted, int percent)
{
    return sorted[std::min(sorted.size() - 1, sorted.size() * static_cast<size_t>(percent) / 100)];
}

// What made shots late, for BV_BUSY_TRACE; under the log's and the frame's locks.
void WriteTrace(const char* path, const ShotLog& shots, const TimedFrame& frame, int64_t start)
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
    for (const TimedApplication::Slow& e : TimedApplication::slow)
        if (e.start >= start)
            std::fprintf(f, "event %.1f took %.1f: type %d to %s (on a CPU %.1f, ready but not run %.1f)\n",
                         at(e.start), Ms(e.end - e.start), e.type, e.receiver.c_str(),
                         (e.after.onCpu - e.before.onCpu) / 1e6, (e.after.waiting - e.before.waiting) / 1e6);
    {
        std::lock_guard<std::mutex> hold(StackWatch::lock);
        for (const std::string& text : StackWatch::seen)
            std::fprintf(f, "%s", text.c_str());
    }
    // What the range control's log said meanwhile.
    if (FILE* log = std::fopen("BVLog.txt", "rb")) {
        std::fprintf(f, "# BVLog.txt\n");
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, log)) > 0;)
            std::fwrite(buffer, 1, n, f);
        std::fclose(log);
    }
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
    if (!rig.Start([&](const bvsim::BusEvent& e) { shots.Hear(e); })) {
        state.SkipWithError("no pseudo-terminal, or the range control did not start");
        return;
    }
    // The shots come after the start-up question, so that they do not hold
    // the units' lane states back behind 250 shots each.
    if (!rig.StartupQuestionEnded()) {
        state.SkipWithError("the start-up question did not end");
        return;
    }
    for (int shot = 1; shot <= kShotsPerUnit; ++shot)
        for (int lane = 1; lane <= rig.Lanes(); ++lane)
            rig.bus[0]->QueueShot(lane, shot, 900 + shot % 200, shot * 150, -shot * 100);
    // The first shots on the cards make their shot lists; measure after them.
    rig.Pump([&] {
        std::lock_guard<std::mutex> hold(rig.frame->lock);
        return rig.frame->storedAt.size() >= static_cast<size_t>(rig.Lanes());
    }, 30.0);
    {
        std::lock_guard<std::mutex> hold(rig.frame->lock);
        rig.frame->storedAt.clear();
    }
    shots.Clear();
    rig.frame->ticks.clear();
    rig.frame->tickTimes.clear();

    double uiBefore = 0, lineBefore = 0, uiAfter = 0, lineAfter = 0, unitsBefore = 0, unitsAfter = 0;
    int64_t windowStart = platform::HighResCounter();
    std::vector<double> bareFlushes, randomFlushes, bareSleeps;
    for (auto _ : state) {
        BareFlushes bare;
        RandomFlushes random;
        BareSleeps sleeper;
        windowStart = platform::HighResCounter();
        uiBefore = UiThreadCpu();
        lineBefore = platform::ThreadCpuSeconds("bvline");
        unitsBefore = rig.UnitsCpuSeconds();
        rig.Run(window);
        uiAfter = UiThreadCpu();
        lineAfter = platform::ThreadCpuSeconds("bvline");
        unitsAfter = rig.UnitsCpuSeconds();
        bareFlushes = bare.Times();
        randomFlushes = random.Times();
        bareSleeps = sleeper.Gaps();
        state.SetIterationTime(window);
    }

    std::vector<double> latencies;
    int resent = 0;
    double longestTick = 0, longestGap = 0;
    {
        std::lock_guard<std::mutex> a(shots.lock);
        std::lock_guard<std::mutex> b(rig.frame->lock);
        for (const auto& [key, stored] : rig.frame->storedAt) {
            auto sent = shots.sentAt.find(key);
            if (sent != shots.sentAt.end())
                latencies.push_back(Ms(stored - sent->second));
        }
        for (const auto& [key, times] : shots.sends)
            resent += static_cast<int>(times.size()) - 1;
        int64_t previous = 0;
        for (const auto& [start, end] : rig.frame->ticks) {
            longestTick = std::max(longestTick, Ms(end - start));
            if (previous != 0)
                longestGap = std::max(longestGap, Ms(start - previous));
            previous = start;
        }
        if (!tracePath.empty())
            WriteTrace(tracePath.c_str(), shots, *rig.frame, windowStart);
    }
    double ui = 100.0 * (uiAfter - uiBefore) / window;
    // The units' work on the line's thread is no cost of the range control.
    double line = 100.0 * (lineAfter - lineBefore - (unitsAfter - unitsBefore)) / window;
    state.counters["cpu_ui"] = ui;
    state.counters["cpu_line"] = line;
    state.counters["cpu_bvleder"] = ui + line;
    state.counters["shots_s"] = static_cast<double>(latencies.size()) / window;
    state.counters["resent"] = resent;
    state.counters["tick_max"] = longestTick;
    state.counters["tick_gap_max"] = longestGap;
    if (!bareFlushes.empty()) {
        state.counters["flush_p50"] = Percentile(bareFlushes, 50);
        state.counters["flush_p99"] = Percentile(bareFlushes, 99);
    }
    if (!randomFlushes.empty())
        state.counters["flush_any_p99"] = Percentile(randomFlushes, 99);
    if (!bareSleeps.empty()) {
        state.counters["sleep_gap_p99"] = Percentile(bareSleeps, 99);
        state.counters["sleep_gap_max"] = bareSleeps.back();
    }
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        double sum = 0;
        for (double l : latencies)
            sum += l;
        state.counters["lat_mean"] = sum / static_cast<double>(latencies.size());
        state.counters["lat_p50"] = Percentile(latencies, 50);
        state.counters["lat_p99"] = Percentile(latencies, 99);
        state.counters["lat_max"] = latencies.back();
    }
}

BENCHMARK(BM_BusyRange)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
