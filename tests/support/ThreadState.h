#pragma once
// What a thread of this process is doing, as the kernel tells it: a test that
// must see a thread wait on a lock looks, instead of sleeping in the hope
// that the thread got there by then; and whether this process may raise a
// priority, for tests of what a program does where it may.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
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

// How often the thread has given up the processor to wait (a lock, a
// sleep, a read): each turn of a loop that waits counts one or more.
inline long VoluntarySwitches(pid_t thread)
{
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(24));
    return -1;
}

// The thread of this process with the name (as the program named it, at
// most 15 characters), or 0.
inline pid_t ThreadNamed(const std::string& name)
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string named;
        std::getline(comm, named);
        if (named == name)
            return static_cast<pid_t>(std::stol(task.path().filename().string()));
    }
    return 0;
}

// Whether this process may lower a nice value to nice: the right to raise
// priorities (which an administrator in a container may lack), or a limit
// that allows it.
inline bool MayRaisePriorityTo(int nice)
{
    constexpr int kSysNice = 23;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("CapEff:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> kSysNice & 1))
            return true;
    rlimit limit{};
    return getrlimit(RLIMIT_NICE, &limit) == 0 &&
           (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= static_cast<rlim_t>(20 - nice));
}

}  // namespace bvtest
