// A poll round of a 30-lane serial line at 9600 baud, with every unit
// answering, and with one unit that misses polls as a loose cable does:
// every other poll it hears, or half of them at random (lane 15, once every
// unit has answered; or lane 5 from the line's first poll, before it ever
// answered, as a range started with a loose cable); each with units
// whose answers begin when they always do, and with units whose answers
// begin anywhere up to 12 ms later than that, now sooner, now later, as real
// units' do (jitter_ms). The line's threads run against simulated units on a
// wire whose time the benchmark drives (bvsim::Wire), so the figures are the
// bus's own time, the same on any machine however loaded.
//
// Counters, in milliseconds of the bus's time: round_p50, round_p90 and
// round_max, the time between two polls of lane 1 (a unit that always
// answers); rounds, how many the figures rest on; misses, the polls the
// loose unit did not answer; miss_p50, miss_p90 and miss_max, what each of
// its misses cost the bus: from the end of the poll it did not answer to the
// end of the line's next frame (the answer time and the next poll's 2.3 ms
// at the least), and miss_long, how many of them cost more than the answer
// time and the frame silence (60 ms). BV_LINE_ROUNDS sets the rounds watched (200 unless set;
// CTest runs a few).
#include "line/BVSerCom.h"
#include "platform/system/Clock.h"
#include "tools/bvsim/lib/Wire.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLanes = 30;
constexpr int kCom = 1;

int RoundsWatched()
{
    const char* text = std::getenv("BV_LINE_ROUNDS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 200;
}

enum Loose { kNone = 0, kEveryOther = 1, kHalfAtRandom = 2, kHalfAtRandomFromStart = 3 };

void BM_LineRound(benchmark::State& state)
{
    const auto loose = static_cast<Loose>(state.range(0));
    const bool fromStart = loose == kHalfAtRandomFromStart;
    const int kLooseLane = fromStart ? 5 : 15;
    bvsim::BusOptions options;
    options.jitterMs = static_cast<int>(state.range(1));
    // The line logs into the working folder; keep it out of the caller's.
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bvround-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    std::vector<double> rounds;
    std::vector<double> missCosts;
    int misses = 0;
    {
        bvsim::Wire wire(options, bvsim::Wire::Time::Driven, bvsim::Wire::Carrier::Memory);
        std::mutex lock;
        std::vector<int64_t> firstLanePolls;
        bool loosened = fromStart;
        int64_t loosePoll = -1;  // a poll of the loose unit still without its answer
        std::vector<int64_t> missed;
        CBVSerCom line;
        if (wire.Open() != 0) {
            state.SkipWithError("the wire did not open");
            return;
        }
        wire.Units().SetTrace(true);
        const bvsim::Bytes loosePollFrame{static_cast<uint8_t>(0x40 + kLooseLane), 0x0D};
        wire.Units().SetListener([&](const bvsim::BusEvent& e) {
            std::lock_guard<std::mutex> hold(lock);
            if (e.kind == bvsim::BusEvent::FrameOut && e.lane == kLooseLane)
                loosePoll = -1;
            if (e.kind != bvsim::BusEvent::FrameIn)
                return;
            if (loosePoll >= 0)
                missed.push_back(e.time - loosePoll);
            loosePoll = loosened && e.bytes == loosePollFrame ? e.time : -1;
            if (e.bytes == bvsim::Bytes{0x41, 0x0D})
                firstLanePolls.push_back(e.time);
        });
        for (int lane = 1; lane <= kLanes; ++lane)
            wire.Units().AddUnit(lane);
        if (fromStart)
            wire.Units().SetFlaky(kLooseLane, 2, true);
        if (line.PortOpen(wire.LinePort(), kCom, 0x81, 0) != 1) {
            state.SkipWithError("the line did not open");
            return;
        }
        for (int lane = 1; lane <= kLanes; ++lane)
            line.AddLane(lane);
        // Every unit has answered once before the loose one loosens.
        wire.RunFor(3000);
        if (loose != kNone && !fromStart)
            wire.Units().SetFlaky(kLooseLane, 2, loose == kHalfAtRandom);
        {
            std::lock_guard<std::mutex> hold(lock);
            loosened = true;
        }
        const int watched = RoundsWatched();
        size_t from = 0;
        {
            std::lock_guard<std::mutex> hold(lock);
            from = firstLanePolls.size();
        }
        const double startMs = wire.NowMs();
        for (auto _ : state) {
            for (;;) {
                {
                    std::lock_guard<std::mutex> hold(lock);
                    if (firstLanePolls.size() > from + static_cast<size_t>(watched))
                        break;
                }
                if (!wire.RunFor(10000)) {
                    state.SkipWithError("the line stopped waiting on its port");
                    return;
                }
            }
            state.SetIterationTime((wire.NowMs() - startMs) / 1000.0);
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            for (size_t k = from + 1; k < firstLanePolls.size(); ++k)
                rounds.push_back(static_cast<double>(firstLanePolls[k] - firstLanePolls[k - 1]) * 1000.0 /
                                 platform::HighResFrequency());
            for (int64_t cost : missed)
                missCosts.push_back(static_cast<double>(cost) * 1000.0 / platform::HighResFrequency());
        }
        const LaneSlot* slot = line.GetLaneSlot(kLooseLane);
        misses = slot ? static_cast<int>(slot->failedPoll.load()) : 0;
        line.PortClose();
    }
    std::error_code ec;
    std::filesystem::current_path(previous, ec);
    std::filesystem::remove_all(folder, ec);

    if (rounds.empty())
        return;
    auto at = [](std::vector<double>& v, double q) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
    };
    state.counters["round_p50"] = at(rounds, 0.5);
    state.counters["round_p90"] = at(rounds, 0.9);
    state.counters["round_max"] = rounds.back();
    state.counters["rounds"] = static_cast<double>(rounds.size());
    state.counters["misses"] = misses;
    if (!missCosts.empty()) {
        state.counters["miss_long"] =
            static_cast<double>(std::count_if(missCosts.begin(), missCosts.end(), [](double ms) { return ms > 60; }));
        state.counters["miss_p50"] = at(missCosts, 0.5);
        state.counters["miss_p90"] = at(missCosts, 0.9);
        state.counters["miss_max"] = missCosts.back();
    }
}

BENCHMARK(BM_LineRound)
    ->ArgNames({"loose", "jitter_ms"})
    ->ArgsProduct({{kNone, kEveryOther, kHalfAtRandom, kHalfAtRandomFromStart}, {0, 12}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
