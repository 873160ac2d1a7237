#include "platform/system/Thread.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include <time.h>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

thread_local ThreadPriority t_priority = ThreadPriority::Normal;

// Low on the fixed-priority scale: above every normal thread, below the
// kernel's own and anything an administrator placed higher.
constexpr int kTimeCriticalLevel = 10;
// The nice value of an AboveNormal thread, and of a raised session.
constexpr int kAboveNormalNice = -5;

bool SetNice(int nice)
{
    pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0;
}

}  // namespace

ThreadPriority SetCurrentThreadPriority(ThreadPriority priority)
{
    // A fixed-priority class would let one thread that never sleeps starve
    // the machine, so only a thread that times a bus asks for it (and the
    // kernel keeps back a share of every second for the rest). For the
    // others a lower nice value is the safe kind of "higher".
    if (priority == ThreadPriority::TimeCritical) {
        sched_param param{};
        param.sched_priority = kTimeCriticalLevel;
        // Not handed on to a process the thread starts.
        if (sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0)
            return t_priority = ThreadPriority::TimeCritical;
        priority = ThreadPriority::Highest;
    }
    struct Step {
        ThreadPriority priority;
        int nice;
    };
    static const Step kSteps[] = {
        {ThreadPriority::Highest, -10},
        {ThreadPriority::AboveNormal, kAboveNormalNice},
    };
    for (const Step& step : kSteps)
        if (priority >= step.priority && SetNice(step.nice))
            return t_priority = step.priority;
    SetNice(0);
    return t_priority = ThreadPriority::Normal;
}

ThreadPriority CurrentThreadPriority() { return t_priority; }

namespace {

constexpr const char* kSessionGroup = "/proc/self/autogroup";

// 0, or the system error. The kernel takes one change of a session group
// in a tenth of a second from a program without administrator rights, and
// asks a later one to come again.
int SetSessionNice(int nice)
{
    const std::string text = std::to_string(nice);
    for (int attempt = 0;; ++attempt) {
        const int fd = ::open(kSessionGroup, O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        const int error = written ? 0 : errno;
        ::close(fd);
        if (error != EAGAIN || attempt == 1)
            return error;
        timespec pause{0, 110'000'000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

std::optional<int> SessionNice()
{
    // "/autogroup-25 nice 0"
    std::ifstream group(kSessionGroup);
    std::string line;
    if (!std::getline(group, line))
        return std::nullopt;
    const size_t at = line.find(" nice ");
    int nice = 0;
    if (at == std::string::npos || std::sscanf(line.c_str() + at, " nice %d", &nice) != 1)
        return std::nullopt;
    return nice;
}

SessionShare::SessionShare()
{
    const std::optional<int> found = SessionNice();
    if (!found || *found <= kAboveNormalNice)
        return;
    m_found = *found;
    m_raised = SetSessionNice(kAboveNormalNice) == 0;
}

SessionShare::~SessionShare()
{
    if (m_raised && SessionNice() == kAboveNormalNice)
        SetSessionNice(m_found);
}

Thread::~Thread()
{
    if (m_thread.joinable())
        m_thread.detach();
}

int Thread::Start(const char* name, ThreadPriority priority, bool preciseTimers, std::function<void()> body)
{
    if (m_thread.joinable())
        return EBUSY;
    std::string threadName = name ? std::string(name).substr(0, 15) : std::string();
    try {
        m_thread = std::thread([threadName, priority, preciseTimers, body = std::move(body)] {
            if (!threadName.empty())
                pthread_setname_np(pthread_self(), threadName.c_str());
            if (preciseTimers)
                prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
            if (priority != ThreadPriority::Normal)
                SetCurrentThreadPriority(priority);
            body();
        });
    } catch (const std::system_error& e) {
        return e.code().value() ? e.code().value() : EAGAIN;
    }
    return 0;
}

void SleepUntilCounter(int64_t count)
{
    // The counter is CLOCK_MONOTONIC in nanoseconds (HighResCounter).
    timespec ts{static_cast<time_t>(count / 1000000000), static_cast<long>(count % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void Thread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void Thread::Detach()
{
    if (m_thread.joinable())
        m_thread.detach();
}

std::map<std::string, double> ThreadCpuByName(const std::string& prefix)
{
    std::map<std::string, double> cpu;
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir)
        return cpu;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        std::string comm;
        std::getline(std::ifstream(std::string("/proc/self/task/") + e->d_name + "/comm"), comm);
        if (comm.rfind(prefix, 0) != 0)
            continue;
        // The kernel's clock id of one thread's CPU time (scheduler clock of
        // that thread), which needs no handle of the thread.
        auto tid = static_cast<unsigned>(std::atoi(e->d_name));
        auto clock = static_cast<clockid_t>((~tid << 3) | 6);
        timespec ts;
        if (::clock_gettime(clock, &ts) == 0)
            cpu[comm] += static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    }
    ::closedir(dir);
    return cpu;
}

double ThreadCpuSeconds(const std::string& prefix)
{
    double total = 0;
    for (const auto& [name, seconds] : ThreadCpuByName(prefix))
        total += seconds;
    return total;
}

}  // namespace platform
