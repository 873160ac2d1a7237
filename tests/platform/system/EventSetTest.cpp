#include "platform/system/Clock.h"
#include "platform/system/EventSet.h"
#include "platform/system/Thread.h"
#include "ThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>

#include <cerrno>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

TEST(EventSet, ManualResetEventsStaySetAndTheLowestWins)
{
    EventSet events(8);
    events.Set(5);
    events.Set(3);
    EXPECT_EQ(events.WaitAny(0xFF, 0), 3);
    EXPECT_EQ(events.WaitAny(0xFF, 0), 3);  // still set: nobody reset it
    EXPECT_EQ(events.WaitAny(1u << 5, 0), 5);
    EXPECT_EQ(events.WaitAnyAndReset(0xFF, 0), 3);
    EXPECT_EQ(events.WaitAnyAndReset(0xFF, 0), 5);
    EXPECT_EQ(events.WaitAny(0xFF, 0), -1);
    events.Set(7);
    EXPECT_EQ(events.WaitAny(0x7F, 0), -1);  // not among those waited for
    EXPECT_TRUE(events.IsSet(7));
    events.Set(40);  // outside the set: ignored
    events.ResetAll();
    EXPECT_FALSE(events.IsSet(7));
}

TEST(EventSet, WaitsAreBoundedAndWokenFromAnotherThread)
{
    EventSet events(4);
    int64_t start = MonotonicUs();
    EXPECT_EQ(events.WaitAny(0xF, 30000), -1);
    int64_t waited = MonotonicUs() - start;
    EXPECT_GE(waited, 25000);
    EXPECT_LT(waited, 2000000);

    Thread setter;
    ASSERT_EQ(setter.Start("setter", ThreadPriority::Normal, false, [&] {
        SleepMs(20);
        events.Set(2);
    }), 0);
    start = MonotonicUs();
    EXPECT_EQ(events.WaitAny(0xF, 10000000), 2);
    EXPECT_LT(MonotonicUs() - start, 5000000);
    setter.Join();

    Event one;
    EXPECT_FALSE(one.Wait(0));
    one.Set();
    EXPECT_TRUE(one.Wait(0));
    EXPECT_TRUE(one.IsSet());
    one.Reset();
    EXPECT_FALSE(one.IsSet());
}

TEST(Thread, RunsNamedAndAcceptsAPriorityItMayNotGet)
{
    std::string name;
    std::atomic<bool> ran{false};
    Thread t;
    ASSERT_EQ(t.Start("bvline3-rx-and-more", ThreadPriority::Highest, true, [&] {
        char buffer[32] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        name = buffer;
        ran = true;
    }), 0);
    EXPECT_EQ(t.Start("again", ThreadPriority::Normal, false, [] {}), EBUSY);
    t.Join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(name, "bvline3-rx-and-");  // 15 characters kept
    EXPECT_FALSE(t.Joinable());
}

// A thread gets the priority asked for as far as the system allows, says
// which it got, and the system agrees: the fixed-priority class only for a
// time-critical thread, a lower nice value for the raised ones.
TEST(Thread, APriorityIsTakenAsFarAsAllowedAndTold)
{
    struct Seen {
        ThreadPriority got = ThreadPriority::Normal;
        int policy = -1;
        int nice = 0;
    };
    for (ThreadPriority asked :
         {ThreadPriority::Normal, ThreadPriority::AboveNormal, ThreadPriority::Highest, ThreadPriority::TimeCritical}) {
        Seen seen;
        Thread t;
        ASSERT_EQ(t.Start("priority", asked, false, [&] {
            seen.got = platform::CurrentThreadPriority();
            seen.policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
            errno = 0;
            seen.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
        }), 0);
        t.Join();
        const int n = static_cast<int>(asked);
        EXPECT_LE(static_cast<int>(seen.got), n) << n;
        EXPECT_EQ(seen.policy == SCHED_FIFO, seen.got == ThreadPriority::TimeCritical) << n;
        if (seen.got == ThreadPriority::Highest)
            EXPECT_EQ(seen.nice, -10) << n;
        if (seen.got == ThreadPriority::AboveNormal)
            EXPECT_EQ(seen.nice, -5) << n;
        if (asked == ThreadPriority::Normal)
            EXPECT_EQ(seen.got, ThreadPriority::Normal);
    }
}

TEST(Thread, SleepUntilCounterReachesTheCount)
{
    for (int ms : {1, 5, 20}) {
        int64_t target = HighResCounter() + static_cast<int64_t>(ms) * HighResFrequency() / 1000;
        SleepUntilCounter(target);
        EXPECT_GE(HighResCounter(), target) << ms;
    }
}

// The session's share is raised while a SessionShare lives, where the
// program may raise priorities (an administrator always may), and what was
// found is put back at its end, unless somebody changed the share since.
// The cases run in a child in a session of its own: the runner's session
// keeps its share. Where the system has no session groups, the share is
// left alone.
TEST(SessionShare, RaisedWhereAllowedAndPutBackUnlessChangedSince)
{
    if (!SessionNice()) {
        // A system without session groups: nothing to raise, and nothing fails.
        SessionShare share;
        EXPECT_FALSE(share.Raised());
        return;
    }
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setsid();
        auto nice = [] { return SessionNice().value_or(99); };
        const int before = nice();
        int raised = 0, during = 0;
        {
            SessionShare share;
            raised = share.Raised();
            during = nice();
        }
        const int after = nice();
        int changedSince = 99;
        if (raised) {
            {
                SessionShare share;
                std::ofstream("/proc/self/autogroup") << -3 << std::flush;
            }
            changedSince = nice();
        }
        char text[64];
        const int n = std::snprintf(text, sizeof text, "%d %d %d %d %d", before, raised, during, after, changedSince);
        (void)!write(out[1], text, static_cast<size_t>(n));
        _exit(0);
    }
    close(out[1]);
    char text[64] = {};
    (void)!read(out[0], text, sizeof text - 1);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    int before = 99, raised = 0, during = 99, after = 99, changedSince = 99;
    ASSERT_EQ(std::sscanf(text, "%d %d %d %d %d", &before, &raised, &during, &after, &changedSince), 5) << text;
    EXPECT_EQ(before, 0) << "a new session's group starts even";
    EXPECT_EQ(raised != 0, bvtest::MayRaisePriorityTo(-5));
    EXPECT_EQ(during, raised ? -5 : before);
    EXPECT_EQ(after, before);
    if (raised)
        EXPECT_EQ(changedSince, -3);
}
