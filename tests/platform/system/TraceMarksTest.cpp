#include "platform/system/TraceMarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace marks = platform::trace_marks;

// Marks are kept only between Start and Stop, from every thread, each whole,
// and never past the store's end.
TEST(TraceMarks, KeepsWhatCameBetweenStartAndStopFromEveryThreadUpToItsCapacity)
{
    marks::Put(marks::kFrameRead, 1);  // not started: nothing kept
    marks::Start(1000);
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int k = 0; k < kEach; ++k)
                marks::Put(marks::kDispatched, t * 1000 + k, k, 0);
        });
    for (std::thread& t : threads)
        t.join();
    marks::Put(marks::kOnCard, 7, 0, 42);  // a time given is kept as given
    std::vector<marks::Mark> kept = marks::Stop();
    marks::Put(marks::kShown, 9);  // stopped: nothing kept
    ASSERT_EQ(kept.size(), static_cast<size_t>(kThreads * kEach + 1));
    std::set<int> keys;
    for (size_t k = 0; k + 1 < kept.size(); ++k) {
        EXPECT_EQ(kept[k].step, marks::kDispatched);
        EXPECT_EQ(kept[k].extra, kept[k].key % 1000);
        EXPECT_GT(kept[k].at, 0);
        keys.insert(kept[k].key);
    }
    EXPECT_EQ(keys.size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(kept.back().step, marks::kOnCard);
    EXPECT_EQ(kept.back().at, 42);

    // A full store drops the rest; a new start keeps only its own.
    marks::Start(3);
    for (int k = 0; k < 10; ++k)
        marks::Put(marks::kFrameRead, k);
    kept = marks::Stop();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].key, 0);
    EXPECT_EQ(kept[2].key, 2);
    EXPECT_TRUE(marks::Stop().empty());
}
