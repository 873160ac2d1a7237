// Shot intake without a window: the checks of a shot message, what is stored,
// what is shown, and the lane text of a complete series.
#include "tests/range/RangeOnFolder.h"
#include "Eventually.h"
#include "SlowFlushes.h"

#include "foundation/settings/CompSettings.h"
#include "platform/files/NativeFile.h"
#include "FlushesByThread.h"
#include "RefusedFlushes.h"
#include "range/run/RelayChange.h"
#include "range/shots/ShotRequests.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Shot {
    int lane = 2;
    int kind = 0x20;
    int competition = 1;
    int relay = 1;
    int series = 1;
    int number = 1;
    int count = 1;  // shots and skips on the unit's card
    int value = 950;
    int state = 0x80;
    int flags = 0;
};

LineMessage Message(const Shot& s)
{
    LineMessage m;
    std::memset(&m, 0, sizeof m);
    uint8_t* d = m.data;
    d[0] = 50;
    d[1] = static_cast<uint8_t>(0x80 + s.lane);
    d[2] = 0x40;
    d[3] = 'C';
    d[4] = static_cast<uint8_t>(s.lane);
    d[5] = static_cast<uint8_t>(s.kind);
    d[6] = static_cast<uint8_t>(s.competition);
    d[7] = static_cast<uint8_t>(s.relay);
    d[8] = static_cast<uint8_t>(s.relay >> 8);
    d[9] = static_cast<uint8_t>(s.series);
    d[10] = static_cast<uint8_t>(s.number);
    d[11] = static_cast<uint8_t>(s.count);
    d[12] = static_cast<uint8_t>(s.series);
    d[17] = static_cast<uint8_t>(s.value);
    d[18] = static_cast<uint8_t>(s.value >> 8);
    d[26] = static_cast<uint8_t>(s.state);
    d[28] = 100;
    d[49] = static_cast<uint8_t>(s.flags);
    return m;
}

class ShotIntakeTest : public bvtest::RangeOnFolder {
protected:
    // The range open with lane 2's first shot stored; its second, to come.
    Shot OpenWithAFirstShot()
    {
        Open();
        range->dispatcher.Dispatch(0, Message(Shot{}));
        Shot second;
        second.number = second.count = 2;
        second.value = 902;
        return second;
    }
};

// Shots that fail a check are shown and not stored: the unit keeps them.
TEST_F(ShotIntakeTest, RefusedShots)
{
    struct Case {
        const char* name;
        std::function<void(Shot&)> change;
        const char* warning;
        int ticks;
        const char* log;
    };
    const Case cases[] = {
        {"another competition", [](Shot& s) { s.competition = 5; }, "Shot for the wrong competition", 150,
         "Illegal Competition at Lane=2 Msg=5 BVLeder=1"},
        {"another relay", [](Shot& s) { s.relay = 3; }, "Shot for the wrong relay", 150,
         "Illegal relay at Lane=2 Msg=3 BVLeder=1"},
        {"shot number 0", [](Shot& s) { s.number = 0; }, "Illegal series or shot number", 150, nullptr},
        {"series 29", [](Shot& s) { s.series = 29; }, "Illegal series or shot number", 150, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;  // each case on a range folder of its own
        Open();
        Shot s;
        c.change(s);
        range->dispatcher.Dispatch(0, Message(s));
        EXPECT_EQ(Warning(), c.warning);
        EXPECT_EQ(services->statusTicks, c.ticks);
        if (c.log)
            EXPECT_NE(Log().find(c.log), std::string::npos);
        EXPECT_EQ(Stored(1, 2).shots[0].state, CDataComp::kSlotFree);
        // What the unit said of itself is kept all the same.
        EXPECT_EQ(Lane(2).targetRelay, s.relay);
        EXPECT_EQ(Lane(2).targetCompetition, s.competition);
        Close();
    }
}

TEST_F(ShotIntakeTest, StoredShots)
{
    Open();
    // A unit that reports its shot as a free slot still gets it stored as a
    // shot, and it is not asked for again.
    Shot first;
    first.state = 0;
    range->dispatcher.Dispatch(0, Message(first));
    ShotListRecord list = Stored(1, 2);
    EXPECT_EQ(list.shots[0].state, CDataComp::kSlotShot);
    EXPECT_EQ(static_cast<int>(list.shots[0].value), 950);
    EXPECT_EQ(list.shots[0].countingSeries, 1);
    // Marked shot by shot (no stored mark kind): the mark bit.
    EXPECT_EQ(static_cast<int>(list.shots[0].flags), 0x81);
    for (int32_t t : Lane(2).shotTimers)
        ASSERT_EQ(t, 0);
    EXPECT_EQ(Lane(2).cardCountdown, 100);
    EXPECT_EQ(tick.fileTouchCountdown, 10);

    // A shot beyond the unit's count of one leaves a gap that is asked for.
    Shot third;
    third.number = 3;
    third.count = 3;
    third.value = 1000;
    range->dispatcher.Dispatch(0, Message(third));
    list = Stored(1, 2);
    EXPECT_EQ(list.shots[1].state, CDataComp::kSlotSkipped);
    EXPECT_EQ(list.shots[2].state, CDataComp::kSlotShot);
    EXPECT_EQ(Lane(2).shotTimers[1], 15);

    // The same shot again is not stored twice.
    range->dispatcher.Dispatch(0, Message(third));
    list = Stored(1, 2);
    EXPECT_EQ(list.shots[3].state, CDataComp::kSlotFree);
}

TEST_F(ShotIntakeTest, MarkKindAndFrameShots)
{
    bvtest::RangeFolderSetup setup;
    Open(setup);
    CBVConfig& comp = objects->comp.CompConfig();
    WriteItem(comp, CompSettings::kMarkKind, 3);
    CompOptions options;
    options.Set(CompOptions::RemoveFrameShots, true);
    CompSettings::WriteOptions(comp, options);
    Shot frameShot;
    frameShot.flags = 0x08;
    range->dispatcher.Dispatch(0, Message(frameShot));
    ShotListRecord list = Stored(1, 2);
    // Blocked marking: no mark bit; a frame shot is kept but counts nowhere.
    EXPECT_EQ(static_cast<int>(list.shots[0].flags), 0x09);
    EXPECT_EQ(list.shots[0].countingSeries, 0);
}

TEST_F(ShotIntakeTest, PracticeLaneFollowsTheShootersRelay)
{
    bvtest::RangeFolderSetup setup;
    setup.competition = 0;
    Open(setup);
    Shot s;
    s.competition = 0;
    s.relay = 7;
    range->dispatcher.Dispatch(0, Message(s));
    EXPECT_EQ(Lane(2).active.relay, 7);
    EXPECT_EQ(Stored(7, 2).shots[0].state, CDataComp::kSlotShot);
    EXPECT_EQ(Stored(1, 2).shots[0].state, CDataComp::kSlotFree);
}

TEST_F(ShotIntakeTest, LaneWithoutRelayDropsTheShot)
{
    Open();
    Lane(2).active.relay = 0;
    Shot s;
    s.relay = 0;
    range->dispatcher.Dispatch(0, Message(s));
    EXPECT_EQ(Warning(), "Lane without a relay: shot dropped");
    EXPECT_EQ(services->statusTicks, 25);
}

// The competition's lane text goes to the monitor once the series is complete.
TEST_F(ShotIntakeTest, LaneTextWhenTheSeriesIsComplete)
{
    bvtest::RangeFolderSetup setup;
    setup.laneText = "Serie ferdig";
    Open(setup);
    Shot s;
    range->dispatcher.Dispatch(0, Message(s));
    EXPECT_EQ(Lane(2).lastText, "");
    EXPECT_EQ(Lane(2).shotsPerSeries[1], 1);
    s.number = 2;
    s.count = 2;
    range->dispatcher.Dispatch(0, Message(s));
    EXPECT_EQ(Lane(2).shotsPerSeries[1], 2);
    EXPECT_EQ(Lane(2).lastText, "Serie ferdig");
}

// A unit that sends a state byte that is neither a stored shot nor a free
// slot gets its shot stored as received: no gap opens behind it, and the
// lane draws no requests, however long the range runs.
TEST_F(ShotIntakeTest, OddStateByteDrawsNoRequests)
{
    for (int state : {5, 64, 16, 255}) {
        SCOPED_TRACE(state);
        bvtest::TempFolder caseFolder;  // each case on a range folder of its own
        Open();
        for (int number = 1; number <= 3; ++number) {
            Shot s;
            s.number = number;
            s.count = number;
            s.state = number == 2 ? state : 0x80;
            range->dispatcher.Dispatch(0, Message(s));
        }
        ShotListRecord list = Stored(1, 2);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(list.shots[slot].state, CDataComp::kSlotShot) << slot;
        EXPECT_EQ(list.shots[3].state, CDataComp::kSlotFree);
        // Two and a half minutes of ticks: no shot is ever asked for.
        int asked = 0;
        for (int t = 0; t < 750; ++t) {
            range->intake.LaneWork();
            for (int32_t timer : Lane(2).shotTimers)
                asked += timer == ShotRequests::WaitTicks(1) ? 1 : 0;
        }
        EXPECT_EQ(asked, 0);
        Close();
    }
}

// A state report carries no shot: the gaps up to the unit's count are asked for.
TEST_F(ShotIntakeTest, StateReportAsksForWhatIsMissing)
{
    Open();
    Shot one;
    range->dispatcher.Dispatch(0, Message(one));
    Shot report;
    report.kind = 0x10;
    report.count = 3;
    range->dispatcher.Dispatch(0, Message(report));
    ShotListRecord list = Stored(1, 2);
    EXPECT_EQ(list.shots[1].state, CDataComp::kSlotSkipped);
    EXPECT_EQ(list.shots[2].state, CDataComp::kSlotSkipped);
    EXPECT_EQ(Lane(2).shotTimers[1], 15);
    EXPECT_EQ(Lane(2).shotTimers[2], 17);
}

// The tick's lane work on a range where nothing happens looks at a slot or
// two a lane, not at every slot a card may hold; and a gap on a lane that
// shoots is still asked for again whenever its wait runs out.
TEST_F(ShotIntakeTest, TheLaneWorkLooksOnlyAtWhatACardHolds)
{
    Open();
    int lanes = 0;
    for (int lane = objects->lanes.NextActiveLane(0); lane != 0; lane = objects->lanes.NextActiveLane(lane))
        ++lanes;
    ASSERT_GT(lanes, 1);
    const long before = range->intake.SlotsLooked();
    for (int t = 0; t < 10; ++t)
        range->intake.LaneWork();
    EXPECT_LE(range->intake.SlotsLooked() - before, 10L * lanes * 2);

    // Lane 2's second shot never came: asked for, and again after each wait.
    Shot one;
    range->dispatcher.Dispatch(0, Message(one));
    Shot third;
    third.number = third.count = 3;
    range->dispatcher.Dispatch(0, Message(third));
    ASSERT_EQ(Lane(2).shotTimers[1], ShotRequests::WaitTicks(1));
    ASSERT_EQ(Lane(2).shotAsks[1], 1);
    for (int round = 2; round <= 4; ++round) {
        for (int t = 0; t < ShotRequests::WaitTicks(1); ++t)
            range->intake.LaneWork();
        EXPECT_EQ(Lane(2).shotAsks[1], round);
        EXPECT_EQ(Lane(2).shotTimers[1], ShotRequests::WaitTicks(1));
    }
    for (int32_t timer : Lane(3).shotTimers)
        ASSERT_EQ(timer, 0);
}

// Gaps whose units never sent them again are given up after about a minute
// of asking; gaps given up at about the same time (a run of a lane's shots
// asked for together, two lanes' units away at once) are each named in the
// status bar, not only the last.
TEST_F(ShotIntakeTest, GapsGivenUpTogetherAreEachShown)
{
    Open();
    const std::vector<std::pair<int, int>> shots = {{2, 1}, {2, 4}, {3, 1}, {3, 3}};  // lane, shot
    for (const auto& [lane, number] : shots) {
        Shot s;
        s.lane = lane;
        s.number = s.count = number;
        range->dispatcher.Dispatch(0, Message(s));
    }
    int firstTold = 0;
    for (int tick = 1; tick <= 600; ++tick) {
        range->intake.LaneWork();
        if (firstTold == 0 && Warning().find("never came") != std::string::npos)
            firstTold = tick;
    }
    // About a minute of 200 ms ticks, with the waits of shots asked for together.
    EXPECT_GE(firstTold * 200, 60000);
    EXPECT_LE(firstTold * 200, 75000);
    EXPECT_EQ(Warning(), "Missing shot never came (lane/shot) 2/2, 2/3, 3/2");
    // One came after all: the next gap given up no longer names it.
    objects->lanes[2].shots.shots[2].state = CDataComp::kSlotShot;
    Shot late;
    late.lane = 4;
    range->dispatcher.Dispatch(0, Message(late));
    late.number = late.count = 3;
    range->dispatcher.Dispatch(0, Message(late));
    for (int tick = 1; tick <= 400; ++tick)
        range->intake.LaneWork();
    EXPECT_EQ(Warning(), "Missing shot never came (lane/shot) 2/2, 3/2, 4/2");
}

// What another program (the display, the remote, the office) finds on the
// disk: the lane's shots in the order of their slots, as their values.
std::vector<int> ValuesOnDisk(int lane)
{
    CDataComp reader;
    std::vector<int> values;
    if (reader.Open(1, 0) != 0)
        return {-1};
    ShotListRecord list;
    if (reader.ReadShots(1, lane, list) != 0)
        return values;
    for (const ShotRecord& shot : list.shots)
        if (shot.state == CDataComp::kSlotShot)
            values.push_back(shot.value);
    return values;
}

std::string ResultFilesText()
{
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator("BV"))
        all += bvtest::TempFolder::Read("BV/" + entry.path().filename().string());
    return all;
}

// A burst of shots the window takes from the line in one go costs a flush
// per file, not several a shot: the shot file, the active records, each
// lane's result file for the office and their folder. Until the take is on
// the disk nothing of it is in the files, and the lanes do not count its
// shots as stored.
TEST_F(ShotIntakeTest, BurstInOneTakeFlushesEachFileOnce)
{
    Open();
    // Every lane's card has its shot list already (its first shot makes it).
    for (int lane = 1; lane <= 4; ++lane) {
        Shot first;
        first.lane = lane;
        range->dispatcher.Dispatch(0, Message(first));
    }
    const int32_t counterBefore = Lane(3).cardCounter;
    std::vector<Shot> burst;
    for (int lane = 1; lane <= 4; ++lane)
        for (int number = 2; number <= (lane <= 2 ? 3 : 2); ++number) {
            Shot s;
            s.lane = lane;
            s.number = number;
            s.count = number;
            s.value = 900 + 10 * lane + number;
            burst.push_back(s);
        }
    ASSERT_EQ(burst.size(), 6u);
    const std::string resultsBefore = ResultFilesText();
    const std::string shotFileBefore = bvtest::TempFolder::Read("Comp1/Shot.BVD");

    const long flushesBefore = platform::FlushCount();
    ASSERT_TRUE(range->take.Begin());
    for (const Shot& s : burst)
        range->dispatcher.Dispatch(0, Message(s));
    // (A reader waits for the take: look at the bytes.)
    EXPECT_EQ(bvtest::TempFolder::Read("Comp1/Shot.BVD"), shotFileBefore);
    EXPECT_EQ(ResultFilesText(), resultsBefore);
    EXPECT_EQ(Lane(3).cardCounter, counterBefore);
    // The lanes show the take's shots as soon as the shot file is on the
    // disk, before the other programs' copies take their flushes.
    int shown = 0;
    services->onShowRows = [&] {
        ++shown;
        EXPECT_EQ(ValuesOnDisk(1), (std::vector<int>{950, 912, 913}));
        EXPECT_GT(Lane(3).cardCounter, counterBefore);
        EXPECT_EQ(platform::FlushCount() - flushesBefore, 1);
        EXPECT_EQ(ResultFilesText(), resultsBefore);
    };
    range->take.End();
    EXPECT_EQ(shown, 1);
    // The shot file, the active records, each lane's result file, and the
    // folder they were put in once (one by one: some thirty).
    EXPECT_EQ(platform::FlushCount() - flushesBefore, 2 + 4 + 1);

    EXPECT_EQ(ValuesOnDisk(1), (std::vector<int>{950, 912, 913}));
    EXPECT_EQ(ValuesOnDisk(3), (std::vector<int>{950, 932}));
    EXPECT_GT(Lane(3).cardCounter, counterBefore);
    const std::string results = ResultFilesText();
    for (int value : {91, 92, 93, 94})
        EXPECT_NE(results.find(" " + std::to_string(value)), std::string::npos) << value;
}

// A shot whose store the disk refuses to flush, stored by itself or in a
// take: not on the card, the lane's card counter where it was, no result
// file for the office, the failure logged; the unit's shot sent again once
// the disk takes flushes is stored once.
TEST_F(ShotIntakeTest, AShotTheDiskRefusesIsNotCountedNorSentOnAndIsStoredWhenSentAgain)
{
    for (const bool inATake : {false, true}) {
        SCOPED_TRACE(inATake ? "in a take" : "by itself");
        bvtest::TempFolder caseFolder;
        Open();
        Shot first;
        range->dispatcher.Dispatch(0, Message(first));
        ASSERT_EQ(ValuesOnDisk(2), (std::vector<int>{950}));
        const int32_t counterBefore = Lane(2).cardCounter;
        const std::string resultsBefore = ResultFilesText();
        Shot second;
        second.number = second.count = 2;
        second.value = 902;
        auto store = [&] {
            if (inATake)
                ASSERT_TRUE(range->take.Begin());
            range->dispatcher.Dispatch(0, Message(second));
            if (inATake)
                range->take.End();
        };
        {
            bvtest::RefusedFlushes disk({"/Comp1/Shot.BVD"});
            store();
            EXPECT_GT(bvtest::RefusedFlushes::Refused(), 0);
        }
        EXPECT_EQ(ValuesOnDisk(2), (std::vector<int>{950}));
        EXPECT_EQ(Lane(2).cardCounter, counterBefore);
        EXPECT_NE(Lane(2).shots.shots[1].state, CDataComp::kSlotShot);
        EXPECT_EQ(ResultFilesText(), resultsBefore);
        EXPECT_NE(Log().find("Failed to write shot rec!"), std::string::npos) << Log();

        store();
        EXPECT_EQ(ValuesOnDisk(2), (std::vector<int>{950, 902}));
        EXPECT_NE(Lane(2).cardCounter, counterBefore);
        EXPECT_NE(ResultFilesText(), resultsBefore);
        Close();
    }
}

// A take holding the first shots of two lanes' cards, whose shot file or
// cards' file the disk refuses: no card points at a list of the take (a list
// a refused cards' file left behind belongs to nobody), the lanes count
// nothing and owe the shots to be asked for again, as a lane whose unit told
// of shots the card lacks owes those. Once the disk works, a third lane's
// first list and the owed shot sent again each get a list of their own.
TEST_F(ShotIntakeTest, ARefusedTakeLeavesNoCardPointingAtItsLists)
{
    struct Case {
        const char* refused;
        int listsLeft;  // lists of the take on the disk
    };
    for (const Case& c : {Case{"Shot.BVD", 0}, Case{"Card.BVD", 2}}) {
        SCOPED_TRACE(c.refused);
        bvtest::TempFolder caseFolder;
        Open();
        {
            bvtest::RefusedFlushes disk({std::string("/Comp1/") + c.refused});
            ASSERT_TRUE(range->take.Begin());
            for (int lane : {2, 3}) {
                Shot first;
                first.lane = lane;
                range->dispatcher.Dispatch(0, Message(first));
            }
            Shot state;
            state.lane = 1;
            state.kind = 0x10;
            state.count = 2;
            range->dispatcher.Dispatch(0, Message(state));
            range->take.End();
            EXPECT_GT(bvtest::RefusedFlushes::Refused(), 0);
        }
        CDataComp reader;
        ASSERT_EQ(reader.Open(1, 0), 0);
        EXPECT_EQ(reader.ShotFile().GetRecCount(), c.listsLeft);
        for (int lane : {2, 3}) {
            SCOPED_TRACE(lane);
            CardRecord card;
            CDataComp::ClearCard(card);
            card.relay = 1;
            card.lane = static_cast<int16_t>(lane);
            ASSERT_EQ(reader.CardFile().ReadRecKey(&card), 0);
            EXPECT_EQ(static_cast<int>(card.shotRec), 0);
            EXPECT_EQ(static_cast<int>(Lane(lane).card.shotRec), 0);
            EXPECT_EQ(Lane(lane).cardCounter, 0);
            EXPECT_TRUE(Lane(lane).refusedShots.test(0));
        }
        EXPECT_TRUE(Lane(1).refusedShots.test(0) && Lane(1).refusedShots.test(1));
        EXPECT_NE(services->Alerts().find(c.refused), std::string::npos) << services->Alerts();

        Shot four;
        four.lane = 4;
        four.value = 940;
        range->dispatcher.Dispatch(0, Message(four));
        Shot again;
        again.kind = 0x21;
        range->dispatcher.Dispatch(0, Message(again));
        EXPECT_EQ(ValuesOnDisk(4), (std::vector<int>{940}));
        EXPECT_EQ(ValuesOnDisk(2), (std::vector<int>{950}));
        EXPECT_TRUE(Lane(2).refusedShots.none());
        EXPECT_TRUE(Lane(3).refusedShots.test(0));
        EXPECT_NE(static_cast<int>(Lane(2).card.shotRec), static_cast<int>(Lane(4).card.shotRec));
        // Lane 3 still owes its shot: the refusal stays on the status bar.
        range->take.Settle(true);
        EXPECT_NE(services->Alerts().find(c.refused), std::string::npos) << services->Alerts();
        Close();
    }
}

// A range control killed within a take: the shots stored before it stay,
// the take's are on the disk whole or not at all (a take whose shot file
// reached its journal is finished by the next writer), and the unit's
// shots sent again are stored once.
TEST_F(ShotIntakeTest, KillWithinATakeLosesNoStoredShotAndDoublesNone)
{
    struct Case {
        const char* name;
        const char* dieAt;  // the step of the shot file's commit, or null: before the take ends
        std::vector<int> takeOnDisk;
    };
    const Case cases[] = {
        {"before the take ends", nullptr, {950}},
        {"shot file in its journal", "saved", {950, 902, 903}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Shot first;
        range->dispatcher.Dispatch(0, Message(first));
        std::vector<Shot> burst;
        for (int number : {2, 3}) {
            Shot s;
            s.number = number;
            s.count = number;
            s.value = 900 + number;
            burst.push_back(s);
        }
        pid_t child = fork();
        if (child == 0) {
            static const char* dieAt;
            dieAt = c.dieAt;
            range->take.Begin();
            for (const Shot& s : burst)
                range->dispatcher.Dispatch(0, Message(s));
            if (!dieAt)
                raise(SIGKILL);
            CBVFileEx::s_stepHook = [](const char* step) {
                if (std::strcmp(step, dieAt) == 0)
                    raise(SIGKILL);
            };
            range->take.End();
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        Start();
        // The next writer finishes what the journal holds.
        range->take.Begin();
        range->take.End();
        EXPECT_EQ(ValuesOnDisk(2), c.takeOnDisk);
        // The unit sends what it holds again (asked for its gaps): each once.
        range->dispatcher.Dispatch(0, Message(first));
        for (const Shot& s : burst)
            range->dispatcher.Dispatch(0, Message(s));
        EXPECT_EQ(ValuesOnDisk(2), (std::vector<int>{950, 902, 903}));
        Close();
    }
}

// On the flush thread a take's end does not wait for the disk, and until
// the disk has the take its shots are neither counted nor shown nor
// exported; then they are, all of them.
TEST_F(ShotIntakeTest, TakeFlushedBesideTheWindowCountsItsShotsOnlyOnTheDisk)
{
    const Shot second = OpenWithAFirstShot();
    const int32_t counterBefore = Lane(2).cardCounter;
    const std::string resultsBefore = ResultFilesText();
    range->take.FlushOnThread(true);
    int shown = 0;
    services->onShowRows = [&] { ++shown; };
    {
        bvtest::SlowFlushes slow;
        ASSERT_TRUE(range->take.Begin());
        range->dispatcher.Dispatch(0, Message(second));
        range->take.End();
        // The flush waits on the disk, and the caller is back.
        ASSERT_TRUE(bvtest::Eventually([&] { return slow.Waiting() > 0; }));
        EXPECT_FALSE(range->take.Settle(false));
        EXPECT_EQ(range->dispatcher.DispatchMessages(), 0);
        EXPECT_EQ(Lane(2).cardCounter, counterBefore);
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(ResultFilesText(), resultsBefore);
        slow.Release();
        EXPECT_TRUE(range->take.Settle(true));
        EXPECT_EQ(slow.Overdue(), 0);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_GT(Lane(2).cardCounter, counterBefore);
    EXPECT_EQ(ValuesOnDisk(2), (std::vector<int>{950, 902}));
    EXPECT_NE(ResultFilesText(), resultsBefore);
}

// While a take waits on the disk (its flush held still) the window's thread
// goes on without waiting for the flush thread: the take's end, the next
// take's begin (refused until the files are the window's again), the
// dispatcher and the 2 s reload of the shot lists all return at once, and
// once the disk is done the take's shots are stored and the next take
// begins.
TEST_F(ShotIntakeTest, TheWindowWaitsForNoFlushOfATake)
{
    const Shot second = OpenWithAFirstShot();
    range->take.FlushOnThread(true);
    TickLogic& tick = range->TickSteps();
    {
        bvtest::SlowFlushes slow(20000);
        ASSERT_TRUE(range->take.Begin());
        range->dispatcher.Dispatch(0, Message(second));
        range->take.End();
        ASSERT_TRUE(bvtest::Eventually([&] { return slow.Waiting() > 0; }));
        EXPECT_FALSE(range->take.Begin());
        EXPECT_FALSE(range->take.IsOpen());
        EXPECT_TRUE(tick.ShotsFlushing());
        EXPECT_EQ(range->dispatcher.DispatchMessages(), 0);
        EXPECT_EQ(tick.ReloadShots(false), 0);
        // Nothing above waited for the held flush to run out.
        EXPECT_GT(slow.Waiting(), 0);
        EXPECT_EQ(slow.Overdue(), 0);
        slow.Release();
        EXPECT_TRUE(range->take.Settle(true));
    }
    EXPECT_EQ(ValuesOnDisk(2), (std::vector<int>{950, 902}));
    EXPECT_TRUE(range->take.Begin());
    range->take.End();
    range->take.Settle(true);
}

// A flush the disk refuses on the flush thread: the take's shot is not
// counted, not exported, and stored when the unit sends it again.
TEST_F(ShotIntakeTest, TakeRefusedOnTheFlushThreadIsStoredWhenSentAgain)
{
    const Shot second = OpenWithAFirstShot();
    const int32_t counterBefore = Lane(2).cardCounter;
    const std::string resultsBefore = ResultFilesText();
    pid_t child = fork();
    if (child == 0) {
        // A full disk: no file may grow past its first bytes.
        signal(SIGXFSZ, SIG_IGN);
        range->take.FlushOnThread(true);
        int shown = 0;
        services->onShowRows = [&] { ++shown; };
        auto take = [&] {
            range->take.Begin();
            range->dispatcher.Dispatch(0, Message(second));
            range->take.End();
            range->take.Settle(true);
        };
        rlimit full{8, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &full);
        take();
        int faults = 0;
        faults |= Lane(2).cardCounter != counterBefore ? 1 : 0;
        faults |= shown != 0 ? 2 : 0;
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &room);
        faults |= ValuesOnDisk(2) != std::vector<int>{950} ? 4 : 0;
        faults |= ResultFilesText() != resultsBefore ? 8 : 0;
        take();
        faults |= ValuesOnDisk(2) != std::vector<int>{950, 902} ? 16 : 0;
        faults |= Lane(2).cardCounter == counterBefore || shown != 1 ? 32 : 0;
        faults |= ResultFilesText() == resultsBefore ? 64 : 0;
        range.reset();
        _exit(faults);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // 1, 2: counted or shown though refused; 4, 8: on the disk or exported;
    // 16, 32, 64: sent again, not stored, counted or exported.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A disk that takes the record files again but still refuses the office's
// result files: the shot sent again is stored, its result file is owed, and
// the refusal stays on the status bar until the result file is made.
TEST_F(ShotIntakeTest, TheDiskRefusalStaysWhileTheOfficesResultFilesAreOwed)
{
    const Shot second = OpenWithAFirstShot();
    const std::string resultsBefore = ResultFilesText();
    // The window's tick takes the line's messages in a take.
    auto take = [&] {
        ASSERT_TRUE(range->take.Begin());
        range->dispatcher.Dispatch(0, Message(second));
        range->take.End();
        range->take.Settle(true);
    };
    {
        bvtest::RefusedFlushes disk({"/Comp1/Shot.BVD", "/BV/"});
        take();
        EXPECT_GT(bvtest::RefusedFlushes::Refused(), 0);
    }
    ASSERT_TRUE(services->alerts.Has(AlertSource::DiskRefused)) << services->Alerts();
    {
        bvtest::RefusedFlushes disk({"/BV/"});
        take();
        EXPECT_EQ(ValuesOnDisk(2), (std::vector<int>{950, 902}));
        EXPECT_GT(bvtest::RefusedFlushes::Refused(), 0);
        EXPECT_TRUE(services->alerts.Has(AlertSource::DiskRefused)) << services->Alerts();
        range->take.Settle(true);
        EXPECT_TRUE(services->alerts.Has(AlertSource::DiskRefused)) << services->Alerts();
    }
    range->take.Settle(true);
    EXPECT_NE(ResultFilesText(), resultsBefore);
    EXPECT_FALSE(services->alerts.Has(AlertSource::DiskRefused)) << services->Alerts();
}

// Every lane to one relay, as the officer chooses it.
class AllLanesTo : public RelayChooser {
public:
    explicit AllLanesTo(int relay) : m_relay(relay) {}
    bool Choose(const RelayRequest&, RelayChoice& choice) override
    {
        choice.allLanes = true;
        choice.relay = m_relay;
        return true;
    }

private:
    int m_relay;
};

// The lane's card of the relay, and the relay and card its active record
// names, as another program reads them; -1 for what is missing.
struct OnDisk {
    int card = -1;
    int activeRelay = -1;
    int activeCard = -1;
};
OnDisk CardOnDisk(int relay, int lane, std::vector<int>* values = nullptr)
{
    CDataComp reader;
    if (reader.Open(1, 0) != 0)
        return {};
    OnDisk found;
    ActiveRecord active;
    if (reader.ReadActive(lane, active) == 0) {
        found.activeRelay = active.relay;
        found.activeCard = active.cardRec;
    }
    CardRecord card;
    CDataComp::ClearCard(card);
    card.relay = static_cast<int16_t>(relay);
    card.lane = static_cast<int16_t>(lane);
    if (reader.CardFile().ReadRecKey(&card) == 0)
        found.card = reader.CardFile().LastKeyHit();
    ShotListRecord list;
    if (values && reader.ReadShots(relay, lane, list) == 0)
        for (const ShotRecord& shot : list.shots)
            if (shot.state == CDataComp::kSlotShot)
                values->push_back(shot.value);
    return found;
}

// A relay's start in the running range: the officer's new relay makes every
// lane's card, the lanes' first shots come in one go and make their shot
// lists, the file check makes the card of a lane whose record lost it, and
// the shared files are touched for the other programs. The window's thread
// makes none of the record files durable itself (the new relay's series in
// the competition's settings is its one flush): the take's flush thread
// does, and the window goes on. A disk that refuses the new cards leaves the lanes on the
// relay the disk has, and the relay's shots wait for them in sight.
TEST_F(ShotIntakeTest, ARelaysStartFlushesNothingOnTheWindowsThread)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the disk refuses the new cards" : "the disk takes them");
        bvtest::TempFolder caseFolder;
        Open();
        range->take.FlushOnThread(true);
        std::optional<bvtest::FlushesByThread> flushes(std::in_place);
        RelayChange change(*objects, *services, *range);
        AllLanesTo second(2);
        {
            std::optional<bvtest::RefusedFlushes> disk;
            if (refused)
                disk.emplace(std::vector<std::string>{"/Comp1/Card.BVD"});
            ASSERT_EQ(change.NewRelay({}, second, {}), RelayChange::kOk);
            range->take.Settle(true);
        }
        if (refused) {
            EXPECT_NE(services->Alerts().find("Card.BVD"), std::string::npos) << services->Alerts();
            for (int lane = 1; lane <= 4; ++lane) {
                SCOPED_TRACE(lane);
                const OnDisk disk = CardOnDisk(2, lane);
                EXPECT_EQ(disk.card, -1);
                EXPECT_EQ(disk.activeRelay, 1);
                EXPECT_EQ(Lane(lane).active.relay, 1);
            }
            // The relay's first shots wait in sight; the officer's relay
            // change on a disk that works takes them.
            for (int lane = 1; lane <= 4; ++lane) {
                Shot first;
                first.lane = lane;
                first.relay = 2;
                range->dispatcher.Dispatch(0, Message(first));
            }
            range->take.End();
            range->take.Settle(true);
            EXPECT_FALSE(range->intake.Held().Empty());
            ASSERT_EQ(change.NewRelay({}, second, {}), RelayChange::kOk);
            range->take.Settle(true);
            range->intake.LaneWork();
            range->take.Settle(true);
            EXPECT_TRUE(range->intake.Held().Empty());
        } else {
            ASSERT_TRUE(range->take.Begin());
            for (int lane = 1; lane <= 4; ++lane) {
                Shot first;
                first.lane = lane;
                first.relay = 2;
                first.value = 900 + lane;
                range->dispatcher.Dispatch(0, Message(first));
            }
            range->take.End();
            range->take.Settle(true);
        }
        for (int lane = 1; lane <= 4; ++lane) {
            SCOPED_TRACE(lane);
            std::vector<int> values;
            const OnDisk disk = CardOnDisk(2, lane, &values);
            EXPECT_GT(disk.card, 0);
            EXPECT_EQ(disk.activeRelay, 2);
            EXPECT_EQ(disk.activeCard, disk.card);
            EXPECT_EQ(values.size(), 1u);
            EXPECT_GT(Lane(lane).cardCounter, 0);
        }

        // Another program (on a thread of its own) resets lane 3's record:
        // the file check gives it a card again.
        std::thread([] {
            CDataComp other;
            ActiveRecord active;
            if (other.Open(1, 1) == 0 && other.ReadActive(3, active) == 0) {
                active.cardRec = 0;
                active.relay = 1;
                EXPECT_EQ(other.ActiveFile().WriteRecKey(&active), 0);
            }
        }).join();
        ASSERT_EQ(CardOnDisk(1, 3).activeCard, 0);
        range->files.CheckFiles(false);
        range->take.Settle(true);
        const OnDisk reset = CardOnDisk(1, 3);
        EXPECT_GT(reset.card, 0);
        EXPECT_EQ(reset.activeCard, reset.card);
        EXPECT_EQ(Lane(3).active.cardRec, reset.card);
        range->files.TouchFiles();

        EXPECT_EQ(flushes->Own(), 0) << "durable writes of the window's thread";
        EXPECT_GT(flushes->Others(), 0);
        range->take.FlushOnThread(false);
        flushes.reset();
        Close();
    }
}

}  // namespace
