// The record files' gate: held again by its holder, waited for by others,
// and handed to a thread that has not yet woken without waiting for it.
#include "foundation/files/FileGate.h"
#include "Eventually.h"
#include "ThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

TEST(FileGateTest, HeldAgainByItsHolderAndWaitedForByOthers)
{
    FileGate gate;
    gate.lock();
    gate.lock();
    EXPECT_FALSE(gate.HeldElsewhere());
    std::atomic<bool> entered{false};
    std::atomic<pid_t> otherId{0};
    std::thread other([&] {
        otherId = bvtest::ThisThreadId();
        std::lock_guard<FileGate> hold(gate);
        entered = true;
    });
    EXPECT_TRUE(bvtest::Eventually([&] { return otherId != 0 && bvtest::WaitsOnALock(otherId); }));
    gate.unlock();
    // Still held once: the other thread waits.
    EXPECT_FALSE(entered.load());
    gate.unlock();
    other.join();
    EXPECT_TRUE(entered.load());
    EXPECT_FALSE(gate.HeldElsewhere());
    // The other thread's wait is counted; the holder's own holds are not.
    EXPECT_EQ(gate.Waits(), 1);
}

// The holder hands its hold to a thread that is still asleep and goes on at
// once; from then on the gate is the other thread's until it lets it go.
TEST(FileGateTest, HandedToASleepingThreadWithoutWaitingForIt)
{
    FileGate gate;
    std::mutex start;
    std::unique_lock<std::mutex> asleep(start);
    std::atomic<bool> released{false};
    std::thread closer([&] {
        std::lock_guard<std::mutex> woken(start);
        std::unique_lock<FileGate> inherited(gate, std::adopt_lock);
        {
            std::lock_guard<FileGate> again(gate);  // its own operations take it again
        }
        released = true;
    });
    gate.lock();
    gate.lock();
    // Only a single hold can be handed: the holder's own is still open.
    EXPECT_FALSE(gate.HandTo(closer.get_id()));
    gate.unlock();
    ASSERT_TRUE(gate.HandTo(closer.get_id()));
    EXPECT_TRUE(gate.HeldElsewhere());
    EXPECT_FALSE(gate.try_lock());
    asleep.unlock();
    const int waitsBefore = gate.Waits();
    gate.lock();  // waits for the closer's release, which comes
    EXPECT_TRUE(released.load());
    EXPECT_FALSE(gate.HeldElsewhere());
    gate.unlock();
    closer.join();
    // Taking the gate, handing it over and the closer's own holds waited for
    // nobody; only the last lock may have found the closer still holding it.
    EXPECT_EQ(waitsBefore, 0);
    EXPECT_LE(gate.Waits(), 1);
}

}  // namespace
