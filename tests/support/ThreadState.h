#pragma once
// What a thread of this process is doing, as the kernel tells it: a test that
// must see a thread wait on a lock looks, instead of sleeping in the hope
// that the thread got there by then.
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace bvtest {

inline pid_t ThisThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// True while the thread sleeps in the kernel's wait for a lock (a futex), as
// one blocked on a mutex or a condition variable does.
inline bool WaitsOnALock(pid_t thread)
{
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    in >> number;
    return number == SYS_futex;
}

}  // namespace bvtest
