// The display at an outage of its range folder, reached through a link as a
// club's network share is: the link goes for a while and comes back while
// the pictures change by their display times, the loop's intervals as a
// display has them by default. Time is the loop's own: ten ticks a second.
// The loop runs on the window's thread, here the test's: it must never stand
// still there, however the folder goes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "DisplayFixture.h"

#include "foundation/settings/RangeSettings.h"
#include "platform/files/FolderProbe.h"
#include "platform/system/Clock.h"

namespace bvtest {
namespace {

constexpr int kTicksPerSecond = 10;
// The polling path's time to say the range is out of reach, and to show it
// again once it is back.
constexpr int kNoContactWithinTicks = 20;
constexpr int kBackWithinTicks = 21;

// A share whose server is gone: every look at it is held until it is back,
// as a hard mount holds it. Only the probe's looks are held here; the files
// themselves stay readable, so anything the loop read of them meanwhile
// would show. Or a busy machine: the next looks come back, but late.
struct HoldingShare {
    static inline std::mutex mutex;
    static inline std::condition_variable back;
    static inline bool holding = false;
    static inline std::atomic<int> lateLooks{0};
    static inline int lateMs = 0;
    // Late looks that came back.
    static inline std::atomic<int> lateAnswered{0};

    static void Look(const std::string&)
    {
        if (lateLooks > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(lateMs));
            --lateLooks;
            ++lateAnswered;
        }
        std::unique_lock lock(mutex);
        back.wait(lock, [] { return !holding; });
    }
    static void Hold(bool on)
    {
        std::lock_guard lock(mutex);
        holding = on;
        back.notify_all();
    }
};

class RangeOutageTest : public InTempFolder {
protected:
    void SetUp() override
    {
        range = std::make_unique<RangeFolder>("R1.real");
        // Room in the series for a shot stored during each case's outage.
        range->Program(1, {60}, 10);
        // The names come from the range's own cards (results program 8).
        CBVConfig rs;
        rs.Open("R1.real\\BVLeder.bvc", 1);
        WriteItem(rs, RangeItems::kResultsProgram, 8);
        for (int lane : {3, 4, 5}) {
            range->Card(1, lane);
            range->Series(lane, 1);
            range->Shot(1, lane, 1, 1000);
            NameRecord name;
            CDataComp::ClearName(name);
            std::snprintf(name.name, sizeof name.name, "Skytter %d", lane);
            ASSERT_EQ(range->data.StoreName(1, lane, name), 0);
        }
        Connect();
        DisplayFiles::Event(1, "Bane 1", "R1");
        DisplayFiles::Picture(1, "Skiver", {{3}, {4}, {5}});
        DisplayFiles::Picture(2, "Resultater", {{3, 1, 2}, {4, 1, 2}, {5, 1, 2}});
    }
    void TearDown() override
    {
        HoldingShare::Hold(false);
        HoldingShare::lateLooks = 0;
        HoldingShare::lateAnswered = 0;
        platform::FolderProbe::s_lookHook = nullptr;
    }
    static void Connect() { std::filesystem::create_directory_symlink("R1.real", "R1"); }
    static void Disconnect() { std::filesystem::remove("R1"); }

    // The range is shown when every panel shows its lane: no message, the
    // lane's total (lane 3's with the shots stored meanwhile) and its name.
    bool Shown(Display& d) const
    {
        if (!d.data.current || d.Picture().targets.empty())
            return false;
        for (auto& t : d.Picture().targets) {
            const int total = t->lane == 3 ? laneThreeTotal : 1000;
            if (t->HasError() || t->values[CVisTarget::kValTotal].number != total ||
                t->values[CVisTarget::kValName].text != "Skytter " + std::to_string(t->lane))
                return false;
        }
        return true;
    }
    static bool NoContact(Display& d)
    {
        if (!d.data.current || d.Picture().targets.empty())
            return false;
        for (auto& t : d.Picture().targets)
            if (std::string(t->errorKey) != "IDS_ERROR_NOBVLEDER")
                return false;
        return true;
    }
    static bool SaysLaneFree(Display& d)
    {
        if (!d.data.current)
            return false;
        for (auto& t : d.Picture().targets)
            if (std::string(t->errorKey) == "IDS_ERROR_NOACTIVE")
                return true;
        return false;
    }
    // One tick of the loop, timed. It may not pause at all: a pause is a
    // wait for a file on the window's thread, however short this one was.
    void Tick(Display& d)
    {
        const uint64_t slept = platform::SleptMsOnThisThread();
        const auto start = std::chrono::steady_clock::now();
        d.Tick();
        const auto took = std::chrono::steady_clock::now() - start;
        longestTickMs = std::max(longestTickMs, std::chrono::duration<double, std::milli>(took).count());
        ASSERT_EQ(platform::SleptMsOnThisThread() - slept, 0u) << "the loop paused for a file";
    }
    // Until the range is shown, at most the ticks given; the ticks it took.
    // In real time, a tick every 100 ms as the window's timer gives them:
    // for what happens beside the loop (a share's look coming back). A
    // display that waits only the window's own time for the probe must be
    // ticked so: a look that comes late holds the next ticks' looks, and back
    // to back those would all pass before it is back.
    int TickUntilShown(Display& d, int most, bool realTime = false)
    {
        int ticks = 0;
        for (; ticks < most && !Shown(d); ++ticks) {
            if (realTime)
                TickOnTime(d);
            else
                Tick(d);
            if (HasFatalFailure() || SaysLaneFree(d))
                break;
        }
        return ticks;
    }
    // One tick at the window timer's pace: the next comes 100 ms after this
    // one began, or at once when this one took longer.
    void TickOnTime(Display& d)
    {
        const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(LoopIntervals::kTickMs);
        Tick(d);
        std::this_thread::sleep_until(next);
    }
    // A shot the range control stores while the display cannot see it.
    void ShotMeanwhile()
    {
        laneThreeTotal += 100;
        range->Shot(1, 3, 1, 100, 0, 60);
    }

    std::unique_ptr<RangeFolder> range;
    int laneThreeTotal = 1000;
    double longestTickMs = 0;
};

TEST_F(RangeOutageTest, TheRangeComesBackWithinTwoSecondsWhateverTheDisplayTimes)
{
    struct Case {
        int displaySeconds;
        int outageSeconds;
    };
    for (Case c : {Case{5, 5}, Case{5, 25}, Case{5, 120}, Case{10, 5}, Case{10, 25}, Case{10, 120}, Case{30, 5},
                   Case{30, 25}, Case{30, 120}}) {
        SCOPED_TRACE("display time " + std::to_string(c.displaySeconds) + " s, outage " +
                     std::to_string(c.outageSeconds) + " s");
        DisplayFiles::Profile({{1, c.displaySeconds}, {2, c.displaySeconds}});
        Display d(LoopIntervals{});
        TickUntilShown(d, 50);
        ASSERT_TRUE(Shown(d));
        // The link goes 0.8 s before the picture changes: after the first
        // look that misses the folder, before the third that counts it lost.
        while (d.loop.pictCounter.GetLimit() - d.loop.pictCounter.Get() != 8)
            ASSERT_NO_FATAL_FAILURE(Tick(d));
        Disconnect();
        ShotMeanwhile();
        for (int k = 0; k < c.outageSeconds * kTicksPerSecond; ++k) {
            ASSERT_NO_FATAL_FAILURE(Tick(d));
            ASSERT_FALSE(SaysLaneFree(d)) << "at " << k << " ticks into the outage";
        }
        // However long the outage, the panels say by its end that the range is out of reach.
        EXPECT_TRUE(NoContact(d));

        Connect();
        const int back = TickUntilShown(d, kBackWithinTicks + 1);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(SaysLaneFree(d));
        EXPECT_LE(back, kBackWithinTicks);
        std::printf("display time %2d s, outage %3d s: the range shown again %.1f s after the folder's return\n",
                    c.displaySeconds, c.outageSeconds, back / 10.0);
        // Both pictures show it from then on.
        for (int k = 0; k < 2 * c.displaySeconds * kTicksPerSecond; ++k) {
            ASSERT_NO_FATAL_FAILURE(Tick(d));
            ASSERT_TRUE(Shown(d)) << k << " ticks after";
        }
    }
    std::printf("longest tick: %.1f ms\n", longestTickMs);
}

// The folder goes within the last second before the picture changes, so
// that the picture loads while it is away, perhaps before any look has
// missed it; or, with a profile of one picture, at the same moments of its
// display time. The loop does not wait for the folder's files; the panels
// say within the polling path's 2 s that the range is out of reach; and the
// look that finds the folder back reads the range control's competition
// with it: the names, which results program 8 takes from the competition's
// cards, are there as the panels show the range again.
TEST_F(RangeOutageTest, AnOutageAsThePictureChangesNeverHoldsTheLoop)
{
    struct Profile {
        const char* name;
        std::vector<std::pair<int, int>> places;
    };
    const Profile profiles[] = {
        {"two pictures of 5 s", {{1, 5}, {2, 5}}},
        {"two pictures of 10 s", {{1, 10}, {2, 10}}},
        {"one picture", {{1, 10}}},
    };
    for (const Profile& profile : profiles)
        for (int before : {1, 4, 7, 10})
            for (int outageTicks : {10, 50, 250}) {
                SCOPED_TRACE(std::string(profile.name) + ", the folder gone " + std::to_string(before) +
                             " ticks before the display time ends, for " + std::to_string(outageTicks) + " ticks");
                DisplayFiles::Profile(profile.places);
                Display d(LoopIntervals{});
                TickUntilShown(d, 50);
                ASSERT_TRUE(Shown(d));
                while (d.loop.pictCounter.GetLimit() - d.loop.pictCounter.Get() != before)
                    ASSERT_NO_FATAL_FAILURE(Tick(d));

                Disconnect();
                ShotMeanwhile();
                int noContactAt = -1;
                for (int k = 1; k <= outageTicks; ++k) {
                    ASSERT_NO_FATAL_FAILURE(Tick(d));
                    ASSERT_FALSE(SaysLaneFree(d)) << "at " << k << " ticks into the outage";
                    if (noContactAt < 0 && NoContact(d))
                        noContactAt = k;
                    if (noContactAt > 0)
                        ASSERT_TRUE(NoContact(d)) << "contact again at " << k << " ticks, the folder away";
                    if (outageTicks > kNoContactWithinTicks && k == kNoContactWithinTicks)
                        ASSERT_GT(noContactAt, 0) << "no panel says the range is out of reach";
                }

                Connect();
                const int back = TickUntilShown(d, kBackWithinTicks + 1);
                ASSERT_FALSE(HasFatalFailure());
                ASSERT_TRUE(Shown(d)) << "not shown again " << back << " ticks after the folder's return" << " comp " << d.Target(0).event->competition << " name [" << d.Target(0).values[CVisTarget::kValName].text << "] err " << d.Target(0).errorKey << " total " << d.Target(0).values[CVisTarget::kValTotal].number << " failed " << d.Target(0).event->failedLooks << " lost " << d.Target(0).event->lost;
                EXPECT_EQ(d.Target(0).event->competition, 1);
                for (int k = 0; k < 2 * d.Picture().displayTime * kTicksPerSecond; ++k) {
                    ASSERT_NO_FATAL_FAILURE(Tick(d));
                    ASSERT_TRUE(Shown(d)) << k << " ticks after";
                }
                std::printf("%s, gone %2d ticks before the change for %3d: no contact after %.1f s, shown again "
                            "%.1f s after the return\n",
                            profile.name, before, outageTicks, noContactAt / 10.0, back / 10.0);
            }
    std::printf("longest tick: %.1f ms\n", longestTickMs);
}

// The share holds every look from within the last second before the
// picture changes: the loop waits for the share once, for the probe's
// tenth of a second, reads nothing of it while it holds (the shot stored
// meanwhile stays off the panels), says within 2 s that the range is out of
// reach, and shows it again, names and all, within 2 s of its return.
TEST_F(RangeOutageTest, AShareThatHoldsEveryLookNeverHoldsTheLoop)
{
    platform::FolderProbe::s_lookHook = HoldingShare::Look;
    constexpr int kHoldTicks = 250;
    for (int pictures : {2, 1})
        for (int before : {1, 7}) {
            SCOPED_TRACE(std::to_string(pictures) + " pictures, the share held from " + std::to_string(before) +
                         " ticks before the display time ends");
            DisplayFiles::Profile(pictures == 2 ? std::vector<std::pair<int, int>>{{1, 5}, {2, 5}}
                                                : std::vector<std::pair<int, int>>{{1, 5}});
            Display d(LoopIntervals{});
            // The window's own wait for the share's answer, and so the
            // window's pace: on a busy machine the first look may be late.
            d.loop.answerWithinMs = CVisEvent::kAnswerWithinMs;
            TickUntilShown(d, 50, true);
            ASSERT_TRUE(Shown(d));
            while (d.loop.pictCounter.GetLimit() - d.loop.pictCounter.Get() != before)
                ASSERT_NO_FATAL_FAILURE(Tick(d));

            HoldingShare::Hold(true);
            ShotMeanwhile();
            longestTickMs = 0;
            int noContactAt = -1;
            for (int k = 1; k <= kHoldTicks; ++k) {
                ASSERT_NO_FATAL_FAILURE(Tick(d));
                ASSERT_FALSE(SaysLaneFree(d)) << "at " << k << " ticks";
                for (auto& t : d.Picture().targets)
                    ASSERT_NE(t->values[CVisTarget::kValTotal].number, laneThreeTotal)
                        << "read from the share while it held every look, at " << k << " ticks";
                if (noContactAt < 0 && NoContact(d))
                    noContactAt = k;
                if (k == kNoContactWithinTicks)
                    ASSERT_GT(noContactAt, 0) << "no panel says the range is out of reach";
            }
            EXPECT_TRUE(NoContact(d));
            const double longestHeld = longestTickMs;
            // One wait for the probe's look, a busy machine's delays besides.
            EXPECT_LT(longestHeld, 2000);

            HoldingShare::Hold(false);
            const int back = TickUntilShown(d, kBackWithinTicks + 1, true);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(Shown(d)) << "not shown again " << back << " ticks after the share's return";
            EXPECT_EQ(d.Target(0).event->competition, 1);
            std::printf("%d pictures, held from %d ticks before the change: longest tick %.1f ms while held, "
                        "no contact after %.1f s, shown again %.1f s after the return\n",
                        pictures, before, longestHeld, noContactAt / 10.0, back / 10.0);
        }
}

// The share holds every look for a while and then lets them go, its server
// back and answering its first look late, near the window's own wait for
// it. Each pass from then until the range shows again, and for a second
// after, is timed: none stands still over 200 ms, and none does two of the
// return's steps (wait for the share's late answer, open the range, load
// the picture), which on a loaded machine stood still for a third of a
// second together.
TEST_F(RangeOutageTest, TheFolderBackTakesOneStepAPassNoneOver200Ms)
{
    platform::FolderProbe::s_lookHook = HoldingShare::Look;
    constexpr double kMostPassMs = 200;
    DisplayFiles::Profile({{1, 5}, {2, 5}});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Display d(LoopIntervals{});
        d.loop.answerWithinMs = CVisEvent::kAnswerWithinMs;
        TickUntilShown(d, 50, true);
        ASSERT_TRUE(Shown(d));
        HoldingShare::Hold(true);
        ShotMeanwhile();
        for (int k = 0; k < 30; ++k)
            ASSERT_NO_FATAL_FAILURE(TickOnTime(d));
        ASSERT_TRUE(NoContact(d));

        HoldingShare::lateMs = CVisEvent::kAnswerWithinMs * 9 / 10;
        HoldingShare::lateLooks = 1;
        HoldingShare::lateAnswered = 0;
        HoldingShare::Hold(false);
        double longest = 0;
        int shownAt = -1;
        for (int k = 0; k < kBackWithinTicks + 10; ++k) {
            CVisEvent& e = *d.data.events.front();
            const bool wasOpen = e.data.IsOpen(), wasShown = Shown(d);
            const int answered = HoldingShare::lateAnswered;
            longestTickMs = 0;
            ASSERT_NO_FATAL_FAILURE(TickOnTime(d));
            longest = std::max(longest, longestTickMs);
            const bool waited = HoldingShare::lateAnswered != answered;
            const bool opened = !wasOpen && e.data.IsOpen();
            const bool loaded = !wasShown && Shown(d);
            EXPECT_LE(longestTickMs, kMostPassMs) << "pass " << k << " after the share's return";
            EXPECT_FALSE(waited && opened) << "pass " << k << " waited for the share and opened the range";
            EXPECT_FALSE(opened && loaded) << "pass " << k << " opened the range and loaded the picture";
            EXPECT_FALSE(waited && loaded) << "pass " << k << " waited for the share and loaded the picture";
            if (loaded)
                shownAt = k + 1;
        }
        EXPECT_EQ(HoldingShare::lateAnswered, 1) << "the share's late look was not made";
        ASSERT_TRUE(Shown(d));
        EXPECT_GT(shownAt, 0);
        EXPECT_LE(shownAt, kBackWithinTicks);
        std::printf("round %d: the range shown again %.1f s after the share's return, the longest pass %.1f ms\n",
                    round, shownAt / 10.0, longest);
    }
}

// A display started on a busy machine: its first looks at the range come
// back, but after the window's tenth of a second. A late look is not a
// share that is gone: the look is made again at the next tick, and the
// range, names and all, is shown within 2 s of the display's start; no panel
// says a lane is free meanwhile, and no tick pauses.
TEST_F(RangeOutageTest, LooksLateOnABusyMachineStillShowTheRangeWithinTwoSeconds)
{
    platform::FolderProbe::s_lookHook = HoldingShare::Look;
    struct Case {
        int lateLooks;
        int lateMs;
    };
    for (Case c : {Case{1, 150}, Case{4, 150}, Case{2, 350}}) {
        SCOPED_TRACE(std::to_string(c.lateLooks) + " looks " + std::to_string(c.lateMs) + " ms late");
        DisplayFiles::Profile({{1, 5}, {2, 5}});
        HoldingShare::lateMs = c.lateMs;
        HoldingShare::lateLooks = c.lateLooks;
        Display d(LoopIntervals{});
        d.loop.answerWithinMs = CVisEvent::kAnswerWithinMs;
        int lateFor = 0;
        int ticks = 0;
        for (; ticks < kBackWithinTicks && !Shown(d); ++ticks) {
            ASSERT_NO_FATAL_FAILURE(TickOnTime(d));
            ASSERT_FALSE(SaysLaneFree(d)) << "at " << ticks << " ticks";
            if (HoldingShare::lateLooks > 0)
                lateFor = ticks + 1;
        }
        EXPECT_EQ(HoldingShare::lateLooks, 0) << "the late looks were not all made";
        ASSERT_TRUE(Shown(d)) << "not shown " << ticks << " ticks after the start";
        EXPECT_EQ(d.Target(0).event->competition, 1);
        std::printf("%d looks %d ms late: the looks late for %.1f s, the range shown after %.1f s\n", c.lateLooks,
                    c.lateMs, lateFor / 10.0, ticks / 10.0);
    }
}

}  // namespace
}  // namespace bvtest
