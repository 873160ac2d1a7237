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
// same run's disk to weigh lat_p99 against.
//
// With BV_BUSY_TRACE=FILE the run writes what made a shot late: every shot
// sent more than once or stored more than 250 ms (BV_BUSY_TRACE_MS) after the wire, with the
// times of its sends, its acknowledgement and its storing, every tick that
// took longer than 250 ms or came more than 400 ms after the one before
// (milliseconds from the start of the measuring window), and the range
// control's log.
#include "bench/range/RangeRig.h"

#include "bench/OffscreenBench.h"
#include <benchmark/benchmark.h>

#include "platform/files/NativeFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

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

    void KillTimer() override
    {
        m_tickStart = platform::HighResCounter();
        CMainFrame::KillTimer();
    }
    void ArmTimer(int milliseconds) override
    {
        if (m_tickStart != 0)
            ticks.emplace_back(m_tickStart, platform::HighResCounter());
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

double Ms(int64_t counts) { return static_cast<double>(counts) * 1000.0 / platform::HighResFrequency(); }

// A bare flush of the disk every 100 ms while it runs, each timed.
class BareFlushes {
public:
    BareFlushes()
    {
        if (m_file.OpenOrCreate("bare-flush.bin") != 0)
            return;
        m_thread = std::thread([this] {
            char sector[512] = {};
            while (!m_stop.load()) {
                const int64_t start = platform::HighResCounter();
                if (m_file.WriteDurableAt(sector, sizeof sector, 0) == 0)
                    m_times.push_back(Ms(platform::HighResCounter() - start));
                platform::SleepMs(100);
            }
        });
    }
    // Stops, and the flushes' times, sorted.
    std::vector<double> Times()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        std::sort(m_times.begin(), m_times.end());
        return m_times;
    }
    ~BareFlushes() { Times(); }

private:
    platform::NativeFile m_file;
    std::atomic<bool> m_stop{false};
    std::vector<double> m_times;
    std::thread m_thread;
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
    int64_t previous = 0;
    for (const auto& [begin, end] : frame.ticks) {
        double took = at(end) - at(begin);
        double gap = previous == 0 ? 0 : at(begin) - at(previous);
        if (took > 250 || gap > 400)
            std::fprintf(f, "tick %.1f took %.1f, %.1f after the one before\n", at(begin), took, gap);
        previous = begin;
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
    StartOffscreenApplication<QApplication>();
    const double window = SecondsFromEnvironment("BV_BUSY_SECONDS", 60.0);
    // Named from where the benchmark started: the range runs in a folder of its own.
    std::string tracePath;
    if (const char* path = std::getenv("BV_BUSY_TRACE"))
        tracePath = std::filesystem::absolute(path).string();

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

    double uiBefore = 0, lineBefore = 0, uiAfter = 0, lineAfter = 0, unitsBefore = 0, unitsAfter = 0;
    int64_t windowStart = platform::HighResCounter();
    std::vector<double> bareFlushes;
    for (auto _ : state) {
        BareFlushes bare;
        windowStart = platform::HighResCounter();
        uiBefore = UiThreadCpu();
        lineBefore = platform::ThreadCpuSeconds("bvline");
        unitsBefore = rig.UnitsCpuSeconds();
        rig.Run(window);
        uiAfter = UiThreadCpu();
        lineAfter = platform::ThreadCpuSeconds("bvline");
        unitsAfter = rig.UnitsCpuSeconds();
        bareFlushes = bare.Times();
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
