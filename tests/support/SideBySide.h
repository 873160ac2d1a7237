#pragma once
// Independent runs of outside programs at once: a sanitized program spends
// much of its run starting and checking for leaks at its end, and runs that
// each work in a folder of their own need not wait for one another.
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <sched.h>

namespace bvtest {

// The cores this process may run on (taskset, a CI machine's two).
inline int UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 2;
    return std::max(1, CPU_COUNT(&set));
}

// Runs every job, as many at once as the cores allow (at least two, at most
// eight), and returns when all have ended. The jobs must not touch the
// working folder or gtest's assertions of the test: each keeps what it
// found for the test to check after.
inline void SideBySide(const std::vector<std::function<void()>>& jobs)
{
    const size_t threads = std::min<size_t>(jobs.size(), static_cast<size_t>(std::clamp(UsableCores(), 2, 8)));
    std::atomic<size_t> next{0};
    std::vector<std::thread> running;
    for (size_t t = 0; t < threads; ++t)
        running.emplace_back([&] {
            for (size_t i; (i = next++) < jobs.size();)
                jobs[i]();
        });
    for (std::thread& thread : running)
        thread.join();
}

}  // namespace bvtest
