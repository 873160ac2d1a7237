/*
 * Plans the requests for a card's missing shots from its slot states, per-slot wait timers and ask
 * counters. A gap is asked for until its counter reaches the limit; TakeGivenUp then marks it told
 * once, and OpenGap and OpenGaps list gaps in that state.
 */
#include "range/shots/ShotRequests.h"

namespace ShotRequests {

namespace {

bool GivenUp(const uint8_t asks[kSlots], int i) { return asks && asks[i] >= kMostAsks; }

// The first slot of the list (up to the first free one) that passes test.
template <typename Test> int FirstOfList(const uint8_t states[kSlots], Test test)
{
    for (int i = 0; i < kSlots && states[i] != kFree; ++i)
        if (states[i] == kSkipped && test(i))
            return i + 1;
    return 0;
}

}  // namespace

ShotRequest Plan(const uint8_t states[kSlots], int32_t timers[kSlots], uint8_t asks[kSlots])
{
    int running = 0;
    int first = -1;
    for (int i = 0; i < kSlots && states[i] != kFree; ++i) {
        if (states[i] != kSkipped)
            continue;
        if (timers[i] != 0)
            ++running;
        else if (first < 0 && !GivenUp(asks, i))
            first = i;
    }
    // Nothing is asked while too many requests still wait, or when every gap is waiting or given
    // up.
    if (running >= kMostRunning || first < 0)
        return {};

    auto missing = [&](int i) { return states[i] == kSkipped && timers[i] == 0 && !GivenUp(asks, i); };
    int last = first;
    while (last + 1 < kSlots && missing(last + 1))
        ++last;
    // Each request still running shortens the new span by one slot.
    if (last > first - running + kSpan)
        last = first - running + kSpan;

    for (int i = first; i <= last; ++i) {
        // Later slots of the span wait longer, by their place among all running requests.
        timers[i] = WaitTicks(++running);
        if (asks)
            ++asks[i];
    }
    return {first + 1, last + 1};
}

int TakeGivenUp(const uint8_t states[kSlots], const int32_t timers[kSlots], uint8_t asks[kSlots])
{
    const int shot = FirstOfList(states, [&](int i) { return asks[i] == kMostAsks && timers[i] == 0; });
    // Marking the gap told stops it from being reported again on the next tick.
    if (shot != 0)
        asks[shot - 1] = kTold;
    return shot;
}

int OpenGap(const uint8_t states[kSlots], const uint8_t asks[kSlots])
{
    return FirstOfList(states, [&](int i) { return asks[i] >= kTold; });
}

std::vector<int> OpenGaps(const uint8_t states[kSlots], const uint8_t asks[kSlots])
{
    std::vector<int> gaps;
    for (int i = 0; i < kSlots && states[i] != kFree; ++i)
        if (states[i] == kSkipped && asks[i] >= kTold)
            gaps.push_back(i + 1);
    return gaps;
}

}  // namespace ShotRequests
