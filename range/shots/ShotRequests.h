#pragma once
// Asking a lane's target for the shots the range control has not received.
// The target tells with every shot how many shots and skips its card holds;
// the slots in between that never arrived are marked skipped, and the tick
// asks for them again, a few at a time, each with a timer that waits for the
// answer before the shot is asked for once more. A gap asked for many times
// in vain is asked for no more, and the officer is told of it.
#include <cstdint>
#include <vector>

struct ShotRequest {
    int first = 0;  // shot numbers 1..250; 0: nothing to ask for
    int last = 0;
};

namespace ShotRequests {

constexpr int kSlots = 250;
constexpr uint8_t kFree = 0;
constexpr uint8_t kSkipped = 254;
// Requests waiting for their answer; no new one starts while this many run.
constexpr int kMostRunning = 3;
// Shots one request may cover beyond its first, less those still running.
constexpr int kSpan = 12;

// The ticks a shot waits for its answer when it is the n-th request running:
// 15 ticks for the first, then 17, 20, 22, ...
constexpr int32_t WaitTicks(int running) { return (5 * (running + 5)) / 2; }

// A gap asked for twenty times in vain counts as given up: a unit away that
// long, or one that no longer holds the shot. Each asking waits at least the
// first request's time, so this many take a minute (300 ticks of 200 ms)
// alone; a gap asked for among others, each asking waiting longer and a tick
// or two passing before the next, takes up to a minute and a half. A given-up gap's
// count goes one further once the officer was told.
constexpr int32_t kGiveUpTicks = 300;
constexpr uint8_t kMostAsks = static_cast<uint8_t>(kGiveUpTicks / WaitTicks(1));
constexpr uint8_t kTold = kMostAsks + 1;

// Plans the next request over the lane's slot states (the list ends at the
// first free slot) and its timers: a shot is missing when it is skipped and
// its timer is 0. Sets the timers of the shots asked for. With asks (how
// often each slot was asked for) a gap asked for kMostAsks times is left
// out, and the asks of the shots asked for are counted.
ShotRequest Plan(const uint8_t states[kSlots], int32_t timers[kSlots], uint8_t asks[kSlots] = nullptr);

// The first gap whose asks ran out and whose last wait is over, the officer
// not told yet (shot number, 0 none); it counts as told from here on.
int TakeGivenUp(const uint8_t states[kSlots], const int32_t timers[kSlots], uint8_t asks[kSlots]);
// The first gap the officer was told of that is still open (shot number, 0 none).
int OpenGap(const uint8_t states[kSlots], const uint8_t asks[kSlots]);
// Every such gap, in order.
std::vector<int> OpenGaps(const uint8_t states[kSlots], const uint8_t asks[kSlots]);

}  // namespace ShotRequests
