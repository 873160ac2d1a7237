#pragma once
// Moments along a message's way through the program (its frame read off the
// line, the silence after it, its hand-over to the window, its take, the
// flush, its row shown), kept only while a benchmark's trace asks for them:
// the benchmark reads them back and tells where a late shot's time went.
// Off, a mark costs one relaxed load; on, one atomic add and a clock read,
// from any thread, without a lock.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <time.h>

namespace platform::trace_marks {

enum Step : int {
    kOnWire = 0,        // the message's last byte on the wire (a simulated unit's)
    kFrameRead = 1,     // the line read the frame's last byte (at: when it read it)
    kBurstEnd = 2,      // the silence after it ended the burst (extra: when the silence was timed from)
    kHandedOn = 3,      // the line queued the message for the window
    kTakeCalled = 4,    // the window looks at the lines' queues
    kDispatched = 5,    // the window took a shot (key: lane * 1000 + shot number)
    kTakeEnded = 6,     // the take's files handed to the flush thread
    kFlushWoke = 7,     // the flush thread runs
    kShotsOnDisk = 8,   // the shot file is on the disk
    kCardsOnDisk = 9,   // and the cards' file
    kShown = 10,        // the window counts the take's shots stored
    kOnCard = 11,       // the shot's row shows it (key as kDispatched)
};

struct Mark {
    int64_t at;  // high-resolution counter
    int step;
    int key;
    int64_t extra;
};

namespace detail {
struct Store {
    explicit Store(int n) : marks(new Mark[static_cast<size_t>(n)]), capacity(n) {}
    std::unique_ptr<Mark[]> marks;
    const int capacity;
    std::atomic<int> count{0};
};
inline std::atomic<Store*> g_store{nullptr};
inline Store* g_stopped = nullptr;  // kept until the next stop
inline int64_t Now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);  // as platform::HighResCounter
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
}  // namespace detail

// Begins keeping up to capacity marks (the ones before are dropped). Not
// while another thread starts or stops them.
inline void Start(int capacity)
{
    delete detail::g_store.exchange(new detail::Store(capacity), std::memory_order_acq_rel);
}

// Stops keeping them: the marks kept, in the order they were taken. The
// store stays, for a thread that may still be putting its last mark.
inline std::vector<Mark> Stop()
{
    detail::Store* store = detail::g_store.exchange(nullptr, std::memory_order_acq_rel);
    if (!store)
        return {};
    delete std::exchange(detail::g_stopped, store);
    const int n = std::min(store->count.load(std::memory_order_acquire), store->capacity);
    return std::vector<Mark>(store->marks.get(), store->marks.get() + n);
}

// Marks are being kept.
inline bool On() { return detail::g_store.load(std::memory_order_relaxed) != nullptr; }

inline void Put(int step, int key = 0, int64_t extra = 0, int64_t at = 0)
{
    detail::Store* store = detail::g_store.load(std::memory_order_acquire);
    if (!store)
        return;
    const int k = store->count.fetch_add(1, std::memory_order_relaxed);
    if (k < store->capacity)
        store->marks[k] = {at != 0 ? at : detail::Now(), step, key, extra};
}

}  // namespace platform::trace_marks
