// The probe of a share: its look is held as long as a share whose server is
// gone holds it (here a stand-in look that waits for the test), and the
// caller waits at most the time it gives.
#include "platform/files/FolderProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Reply = platform::FolderProbe::Reply;

// A share that holds every look while told to, as a hard mount does.
struct HeldShare {
    static inline std::mutex mutex;
    static inline std::condition_variable released;
    static inline bool holding = false;
    static inline std::atomic<int> looks{0};

    static void Look(const std::string&)
    {
        ++looks;
        std::unique_lock lock(mutex);
        released.wait(lock, [] { return !holding; });
    }
    static void Hold(bool on)
    {
        std::lock_guard lock(mutex);
        holding = on;
        released.notify_all();
    }
};

class FolderProbeTest : public testing::Test {
protected:
    void SetUp() override
    {
        HeldShare::looks = 0;
        platform::FolderProbe::s_lookHook = HeldShare::Look;
    }
    void TearDown() override
    {
        HeldShare::Hold(false);
        platform::FolderProbe::s_lookHook = nullptr;
    }
    // The reply, and how long the caller waited for it.
    static Reply TimedLook(platform::FolderProbe& probe, int waitMs, double& waitedMs)
    {
        const auto start = std::chrono::steady_clock::now();
        const Reply reply = probe.Look("R1\\BVLeder.bvc", waitMs);
        waitedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return reply;
    }
};

TEST_F(FolderProbeTest, AHeldLookIsWaitedForOnceAndThenNotAskedAgainUntilTheShareLetsItGo)
{
    platform::FolderProbe probe;
    double waited = 0;
    // A generous wait: a busy machine may be slow to run the probe's thread.
    EXPECT_EQ(TimedLook(probe, 5000, waited), Reply::Answered);
    EXPECT_EQ(HeldShare::looks, 1);

    HeldShare::Hold(true);
    EXPECT_EQ(TimedLook(probe, 50, waited), Reply::Late);
    EXPECT_GE(waited, 45);
    // The share still holds that look: asked again, the probe tells so at
    // once and asks nothing.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(TimedLook(probe, 5000, waited), Reply::Held);
        EXPECT_LT(waited, 1000) << "the caller waited for a held look";
    }
    EXPECT_EQ(HeldShare::looks, 2);

    HeldShare::Hold(false);
    // Once the share lets the look go, the next ask looks afresh.
    Reply reply = Reply::Held;
    for (int k = 0; k < 500 && reply == Reply::Held; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reply = TimedLook(probe, 5000, waited);
    }
    EXPECT_EQ(reply, Reply::Answered);
}

TEST_F(FolderProbeTest, AProbeGoesWithoutWaitingForTheLookItsShareHolds)
{
    HeldShare::Hold(true);
    const auto start = std::chrono::steady_clock::now();
    {
        platform::FolderProbe probe;
        double waited = 0;
        EXPECT_EQ(TimedLook(probe, 20, waited), Reply::Late);
    }
    const double tookMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(tookMs, 1000);
    // Let go, the probe's thread ends by itself (no leak reported at exit).
    HeldShare::Hold(false);
}

}  // namespace
