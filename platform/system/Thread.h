#pragma once
// Threads with a name (shown in /proc and debuggers) and a best-effort
// priority. Raising a priority needs rights the program may not have; then
// the thread runs as high as it may (normal priority at worst), the start
// still succeeds, and the thread can ask what it got.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace platform {

// Lowest to highest. TimeCritical is for a thread that times a serial bus:
// the system's fixed-priority class, at its lowest levels, where the program
// may use it; Highest otherwise. Such a thread must sleep between its bytes
// and deadlines, as it runs before everything of normal priority.
enum class ThreadPriority { Normal, AboveNormal, Highest, TimeCritical };

class Thread {
public:
    Thread() = default;
    // A thread still running is detached, never waited for: its owner
    // decides with Join or Detach before.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts body on a new thread. name: at most 15 characters are kept.
    // preciseTimers: the thread's sleeps and time-outs end as close to their
    // time as the kernel can (no timer slack), for threads that time a bus.
    // 0, or the system error when no thread could be made.
    int Start(const char* name, ThreadPriority priority, bool preciseTimers, std::function<void()> body);

    bool Joinable() const { return m_thread.joinable(); }
    void Join();
    void Detach();

private:
    std::thread m_thread;
};

// Applies a priority to the calling thread as far as the system allows:
// the priority it got, which CurrentThreadPriority tells from then on
// (Normal when no raise took effect).
ThreadPriority SetCurrentThreadPriority(ThreadPriority priority);
// What the calling thread got from SetCurrentThreadPriority, or from the
// Start that made it; Normal for a thread that asked for nothing.
ThreadPriority CurrentThreadPriority();

// The kernel shares the processors between sessions before it shares them
// between their threads (its session groups, where it has them): under the
// load of another session, a thread of a program whose session has used its
// share waits for a processor however high its own priority is. While it
// lives, a SessionShare raises the share of this program's session as far as
// the program may, as much as a thread's AboveNormal raises the thread; at
// its end it puts back what it found, unless the share was changed since.
// Without the right to raise priorities, or without session groups,
// nothing changes.
class SessionShare {
public:
    SessionShare();
    ~SessionShare();
    SessionShare(const SessionShare&) = delete;
    SessionShare& operator=(const SessionShare&) = delete;
    bool Raised() const { return m_raised; }

private:
    bool m_raised = false;
    int m_found = 0;
};
// The nice value of the calling program's session group; none when the
// system has no such groups.
std::optional<int> SessionNice();

// Sleeps until the high-resolution counter (Clock.h) reaches count.
void SleepUntilCounter(int64_t count);

// CPU seconds used so far by this process's threads whose names begin with
// prefix, by thread name: how the line channels' cost is measured.
std::map<std::string, double> ThreadCpuByName(const std::string& prefix);
// Their sum.
double ThreadCpuSeconds(const std::string& prefix);

}  // namespace platform
