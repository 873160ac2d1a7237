// The road of a shot, end to end: simulated target units on a bus behind a
// pseudo-terminal, the range control running on its own timer on the
// offscreen platform, and the files and the clock link it writes.
#include "ScopedEnv.h"
#include "SlowFlushes.h"
#include "ThreadState.h"
#include "TimerTicks.h"
#include "tests/range/LineHeardOut.h"
#include "tests/range/FrameFixture.h"
#include "tests/range/OutsideStandIn.h"

#include "foundation/exchange/ClockMessage.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/ui/grid/GridList.h"
#include "foundation/ui/net/BVSocket.h"
#include "line/BVSerCom.h"
#include "platform/ports/PseudoTerminal.h"
#include "platform/system/Clock.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/FrameWnd.h"
#include "range/lanes/Dispatcher.h"
#include "range/shots/ShotRequests.h"
#include "range/ui/FrameViews.h"
#include "range/ui/views/FormList.h"
#include "tools/bvsim/lib/Bus.h"

#include <QPaintEvent>
#include <QTcpSocket>

#include <dlfcn.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using bvsim::Bytes;
using bvtest::RangeFolderSetup;

// A shot message from position 2 on, with a value in every field.
Bytes ShotPayload(int lane, int kind, int shot, int cardCount, int value, int x, int y)
{
    bvsim::ShotFields fields;
    fields.lane = lane;
    fields.shotNumber = shot;
    fields.value = value;
    fields.x = x;
    fields.y = y;
    fields.hundredths = 5060759;  // 14:03:27.59
    Bytes p = bvsim::ShotPayload(fields);
    auto at = [&](int position) -> uint8_t& { return p[static_cast<size_t>(position - 2)]; };
    at(5) = static_cast<uint8_t>(kind);
    at(8) = 0;
    at(11) = static_cast<uint8_t>(cardCount);
    at(23) = 0x33;
    at(25) = 0x44;
    at(27) = 0x55;
    at(34) = 21;
    at(35) = 11;
    at(36) = 22;
    at(37) = 33;
    at(38) = 44;
    bvsim::Put24(p, 42, -30);
    at(45) = 0xA7;
    at(46) = 0x66;
    at(47) = 0x77;
    at(48) = 0x88;
    at(49) = 0x34;  // flags 0x04, 0x10 and 0x20
    return p;
}

const std::string kUsbStandIn = std::string(BV_BINARY_DIR) + "/standin/libftd2xx.so";

void UsbCommand(const std::string& line)
{
    static auto command = [] {
        void* h = dlopen(kUsbStandIn.c_str(), RTLD_NOW);
        return h ? reinterpret_cast<void (*)(const char*)>(dlsym(h, "BvFtd2xxCommand")) : nullptr;
    }();
    ASSERT_NE(command, nullptr) << dlerror();
    command(line.c_str());
}

std::string Hex(const Bytes& bytes)
{
    std::string text;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        text += two;
    }
    return text;
}

// Runs close, which is to wait for a disk that holds a flush, and lets the
// disk go only once the close is seen waiting for it: the window's thread
// asleep on a lock, the flush still held and the close not over, five looks
// in a row. False when the close ended without being seen waiting: it did
// not wait for the disk, and the disk then goes all the same.
bool ClosedWaitingForTheDisk(const std::function<void()>& close, const std::function<int()>& held,
                             const std::function<void()>& letGo)
{
    const pid_t window = bvtest::ThisThreadId();
    std::atomic<bool> over{false}, seen{false};
    std::thread disk([&] {
        for (int inARow = 0; !over && inARow < 5; platform::SleepMs(10))
            inARow = bvtest::WaitsOnALock(window) && held() > 0 ? inARow + 1 : 0;
        seen = !over;
        letGo();
    });
    close();
    over = true;
    disk.join();
    return seen;
}

class ShotRoadTest : public bvtest::RangeFrameTest {
protected:
    void TearDown() override
    {
        if (bus)
            bus->Stop();
        RangeFrameTest::TearDown();
    }

    // The range of lanes 1 to 4 on COM1, with units on a simulated bus.
    void StartRange(RangeFolderSetup setup = {})
    {
        bvtest::MakeRangeFolder(setup);
        ASSERT_EQ(pty.Open(), 0);
        auto master = std::make_unique<platform::SerialPort>();
        ASSERT_EQ(master->Adopt(pty.ReleaseMaster()), 0);
        bus = std::make_unique<bvsim::Bus>(std::move(master));
        for (int lane = setup.firstLane; lane <= setup.lastLane; ++lane)
            ASSERT_TRUE(bus->AddUnit(lane));
        bus->SetListener([this](const bvsim::BusEvent& e) {
            if (e.kind == bvsim::BusEvent::Acknowledged) {
                std::lock_guard<std::mutex> hold(m_heard);
                acknowledged.emplace_back(e.lane, e.bytes);
            }
            if (e.kind == bvsim::BusEvent::Broadcast && e.bytes.size() >= 8 && e.bytes[1] == 'S') {
                std::lock_guard<std::mutex> hold(m_heard);
                requests.push_back(e.bytes);
                requestTimes.push_back(std::chrono::steady_clock::now());
                if (onRequest)
                    onRequest(e.bytes);
            }
        });
        ASSERT_EQ(bus->Start(), 0);
        platform::SetComDevice(1, pty.SlavePath());
        if (beforeStart)
            beforeStart();
        Start();
        ASSERT_TRUE(RunUntil([&] { return Frame().m_tick.startState == TickSchedule::StartState::Running; }, 5000));
        ASSERT_EQ(Frame().Objects().ports[0].state, PortState::Open);
    }

    // The card's shots as another program reads them from the files.
    ShotListRecord Shots(int lane)
    {
        CDataComp reader;
        reader.Open(1, 0);
        ShotListRecord list;
        reader.ReadShots(1, lane, list);
        return list;
    }
    bool StoredShots(int lane, int n)
    {
        ShotListRecord list = Shots(lane);
        int stored = 0;
        for (const ShotRecord& s : list.shots)
            stored += s.state == CDataComp::kSlotShot;
        return stored >= n;
    }
    std::vector<Bytes> Requests()
    {
        std::lock_guard<std::mutex> hold(m_heard);
        return requests;
    }
    // The milliseconds between each request and the one before.
    std::vector<long> RequestGapsMs()
    {
        std::lock_guard<std::mutex> hold(m_heard);
        std::vector<long> gaps;
        for (size_t i = 1; i < requestTimes.size(); ++i)
            gaps.push_back(static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(requestTimes[i] - requestTimes[i - 1]).count()));
        return gaps;
    }
    // Whether the range control acknowledged this message of the lane's
    // unit. Not a count of acknowledgements: the unit's other messages (its
    // answer to the mode command among them) may be taken before or after it.
    bool Acknowledged(int lane, const Bytes& payload)
    {
        std::lock_guard<std::mutex> hold(m_heard);
        return std::find(acknowledged.begin(), acknowledged.end(), std::make_pair(lane, payload)) !=
               acknowledged.end();
    }

    platform::PseudoTerminal pty;
    std::unique_ptr<bvsim::Bus> bus;
    std::function<void()> beforeStart;  // more of the range folder
    std::function<void(const Bytes&)> onRequest;
    std::vector<Bytes> requests;
    std::vector<std::chrono::steady_clock::time_point> requestTimes;  // when each was heard
    std::vector<std::pair<int, Bytes>> acknowledged;  // lane and message
    std::mutex m_heard;
};

TEST_F(ShotRoadTest, ShotsReachTheirCardsFieldByField)
{
    StartRange();
    ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 1, 1, 1047, -12345, 2000000)));
    ASSERT_TRUE(bus->QueueMessage(3, ShotPayload(3, 0x20, 1, 1, 950, 1500, -2500)));
    ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 1) && StoredShots(3, 1); }));

    // Lane 2's card holds its shot as the unit sent it; the store adds the
    // series it counts in, and the mark bit of a competition marked shot by
    // shot.
    platform::LocalTime today = platform::Now();
    ShotListRecord list = Shots(2);
    const uint8_t expected[52] = {
        0x80, 0x85, 0x03,                   // state; flags 5 + 0x80 + 0x100 + 0x200
        0xC7, 0xCF, 0xFF, 0xFF,             // X -12345
        0x80, 0x84, 0x1E, 0x00,             // Y 2000000
        0xA6, 0x84, 0x1E, 0x00,             // radius 2000038
        0x17, 0x04, 0x44, 0x34, 0x08, 0x33, 1, 0,
        static_cast<uint8_t>(today.year / 100), static_cast<uint8_t>(today.year % 100),
        static_cast<uint8_t>(today.month), static_cast<uint8_t>(today.day),
        14, 3, 27, 59,
        0xE2, 0xFF, 0xFF, 0xFF,             // second time
        1, 1,                               // series, counting series
        11, 22, 33, 44, 0x55, 0x0A, 0x07, 0x66, 0x77, 0x00, 0x88,
        0, 0, 0, 0,
    };
    uint8_t stored[52];
    std::memcpy(stored, &list.shots[0], sizeof stored);
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(stored[i], expected[i]) << "record byte " << i;
    EXPECT_EQ(list.shots[1].state, CDataComp::kSlotFree);

    // Lane 3 got its own shot, lane 1 none.
    ShotListRecord three = Shots(3);
    EXPECT_EQ(static_cast<int>(three.shots[0].value), 950);
    EXPECT_EQ(static_cast<int>(three.shots[0].x), 1500);
    EXPECT_EQ(Shots(1).shots[0].state, CDataComp::kSlotFree);

    // The warning bit of the shot shows in lane 2's line status.
    EXPECT_EQ(Lane(2).shotWarning, 1);
    // The shot went to the results program at once (program 0, sent automatically).
    ASSERT_TRUE(RunUntil([&] { return !bvtest::TempFolder::Read("BV/H1R00102.txt").empty(); }, 5000));
    std::string result = bvtest::TempFolder::Read("BV/H1R00102.txt");
    EXPECT_NE(result.find("Ser1= 104\r\n"), std::string::npos) << result;
    EXPECT_NE(result.find("X1= -123\r\n"), std::string::npos) << result;
}

// A shot is stored as it arrives, between ticks: with the tick's timer
// stopped it still reaches its card. In a long command's pause it stays
// with its line; once the pause is over, one take of the messages (as the
// tick's) goes on, at the window's next turns, until it took every one of
// a backlog longer than one take holds.
TEST_F(ShotRoadTest, AShotIsTakenAsItArrivesBetweenTicks)
{
    StartRange();
    TickWindow& window = Frame();
    window.KillTimer();  // no tick runs from here on
    ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 1, 1, 1047, 0, 0)));
    ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 1); }));

    Frame().m_tick.pause = true;
    std::vector<std::pair<int, Bytes>> backlog;  // lane and shot
    for (int lane : {3, 4})
        for (int n = 1; n <= 4; ++n)
            backlog.emplace_back(lane, ShotPayload(lane, 0x20, n, n, 900 + n, 0, 0));
    ASSERT_GT(backlog.size(), static_cast<size_t>(Dispatcher::kMaxSweeps));
    for (const auto& [lane, shot] : backlog)
        ASSERT_TRUE(bus->QueueMessage(lane, shot));
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(backlog.begin(), backlog.end(),
                           [&](const auto& sent) { return Acknowledged(sent.first, sent.second); });
    }));
    // The line holds the backlog (or the window took a shot of it), and the
    // window has had every word of its coming.
    CBVSerCom& line = *Frame().Objects().ports[0].line;
    ASSERT_TRUE(RunUntil([&] { return line.QueueCount(QueueKind::Received) >= backlog.size() || StoredShots(3, 1); }));
    ASSERT_TRUE(bvtest::RunPostedEvents(bvtest::kPatienceMs, true));
    EXPECT_FALSE(StoredShots(3, 1));
    EXPECT_GE(Frame().Objects().ports[0].line->QueueCount(QueueKind::Received), backlog.size());
    Frame().m_tick.pause = false;
    Frame().m_tick.TakeMessagesNow(Frame().Range().TickSteps());
    ASSERT_TRUE(RunUntil([&] { return StoredShots(3, 4) && StoredShots(4, 4); }))
        << Frame().Objects().ports[0].line->QueueCount(QueueKind::Received) << " messages left with the line";
}

// Paints of one lane's row in the range's list, counted.
class RowPaints : public QObject {
public:
    RowPaints(CGridList& grid, int row) : m_grid(grid), m_row(row) { grid.viewport()->installEventFilter(this); }
    ~RowPaints() override { m_grid.viewport()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const platform::Rect r = m_grid.GetItemRect(m_row);
            const QRect row(0, r.top, m_grid.viewport()->width(), r.Height());
            if (static_cast<QPaintEvent*>(event)->region().intersects(row))
                ++count;
        }
        return false;
    }

private:
    CGridList& m_grid;
    int m_row;
};

// A flush that waits on the disk holds neither the window's ticks nor the
// lanes: the units' next shots are acknowledged meanwhile and wait with the
// line, the waiting shot is neither counted on its lane, nor painted in its
// row, nor with the office, and all of them reach their cards once the disk
// has the first.
TEST_F(ShotRoadTest, AFlushThatWaitsHoldsNeitherTheTicksNorTheLanes)
{
    StartRange();
    const std::string exportFile = "BV/H1R00102.txt";
    ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 1, 1, 1047, 0, 0)));
    ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 1) && !bvtest::TempFolder::Read(exportFile).empty(); }));
    const std::string exported = bvtest::TempFolder::Read(exportFile);
    const int32_t counter = Lane(2).cardCounter;
    CFormList& list = *Frame().Views().List();
    int row = 0;
    while (row < list.Grid().GetItemCount() && list.LaneOfRow(row) != 2)
        ++row;
    ASSERT_LT(row, list.Grid().GetItemCount());
    // What the first shot set off (its row's paints among it) is over, and a
    // tick has come round after it.
    ASSERT_TRUE(bvtest::RunPostedEvents());
    ASSERT_TRUE(bvtest::TimerTicks(Frame().Window()).RunRounds(1));

    bvtest::SlowFlushes slow(10000);
    ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 2, 2, 1033, 0, 0)));
    ASSERT_TRUE(RunUntil([&] { return slow.Waiting() > 0; }, 10000));
    RowPaints paints(list.Grid(), row);
    const int ticks = Frame().m_tick.QuietTicks();
    std::vector<std::pair<int, Bytes>> later;  // lane and shot
    for (int lane : {3, 4})
        later.emplace_back(lane, ShotPayload(lane, 0x20, 1, 1, 900 + lane, 0, 0));
    for (const auto& [lane, shot] : later)
        ASSERT_TRUE(bus->QueueMessage(lane, shot));
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(later.begin(), later.end(),
                           [&](const auto& sent) { return Acknowledged(sent.first, sent.second); });
    }, 10000));
    ASSERT_TRUE(RunUntil([&] { return Frame().m_tick.QuietTicks() >= ticks + 3; }, 10000));
    EXPECT_GT(slow.Waiting(), 0);
    EXPECT_EQ(Lane(2).cardCounter, counter);
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(bvtest::TempFolder::Read(exportFile), exported);
    EXPECT_GE(Frame().Objects().ports[0].line->QueueCount(QueueKind::Received), later.size());

    slow.Release();
    ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 2) && StoredShots(3, 1) && StoredShots(4, 1); }));
    EXPECT_EQ(slow.Overdue(), 0);
    EXPECT_TRUE(RunUntil([&] { return Lane(2).cardCounter != counter; }, 5000));
    EXPECT_TRUE(RunUntil([&] { return paints.count > 0; }, 5000));
    EXPECT_TRUE(RunUntil([&] { return bvtest::TempFolder::Read(exportFile) != exported; }, 5000));
}

// On a disk where every flush takes 200 ms the window's thread never waits
// for the flush thread: while the lanes' shots stream in take after take,
// the window's ticks, the messages between them and every paint go on, and
// not once does the window find the record files gated by a flush and wait
// for it to end; every shot reaches its card all the same.
TEST_F(ShotRoadTest, TheWindowNeverWaitsForAFlushThatTakesItsTime)
{
    StartRange();
    for (int lane : {1, 2, 3, 4})
        ASSERT_TRUE(bus->QueueMessage(lane, ShotPayload(lane, 0x20, 1, 1, 1000 + lane, 0, 0)));
    ASSERT_TRUE(RunUntil([&] {
        return StoredShots(1, 1) && StoredShots(2, 1) && StoredShots(3, 1) && StoredShots(4, 1);
    }));
    const FileGate& gate = Frame().Range().take.Gate();
    const int waitsBefore = gate.Waits();
    {
        bvtest::SlowFlushes slow(200);
        for (int n = 2; n <= 5; ++n)
            for (int lane : {1, 2, 3, 4})
                ASSERT_TRUE(bus->QueueMessage(lane, ShotPayload(lane, 0x20, n, n, 900 + n, 0, 0)));
        ASSERT_TRUE(RunUntil([&] {
            return StoredShots(1, 5) && StoredShots(2, 5) && StoredShots(3, 5) && StoredShots(4, 5) &&
                   Frame().m_tick.QuietTicks() >= 12;
        }, 60000));
        // The flushes did take their time, and the window ticked meanwhile
        // and after, through its reload of the shot lists and its file touch.
        EXPECT_GT(slow.Overdue(), 0);
    }
    EXPECT_EQ(gate.Waits(), waitsBefore);
}

// Stopped while a flush waits on the disk, the range control stores every
// shot its line acknowledged before it closes.
TEST_F(ShotRoadTest, AStopWhileAFlushWaitsStoresEveryShotAcknowledged)
{
    StartRange();
    // The lanes' cards have their shot lists: what follows only adds to them.
    for (int lane : {2, 3, 4})
        ASSERT_TRUE(bus->QueueMessage(lane, ShotPayload(lane, 0x20, 1, 1, 1000 + lane, 0, 0)));
    ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 1) && StoredShots(3, 1) && StoredShots(4, 1); }));
    bvtest::SlowFlushes slow(30000);
    // Every shot counted on below is one the line acknowledged before the
    // close, lane 2's too: the flush seen waiting may be of another file,
    // and a shot the line has not yet taken when it closes is not the
    // program's to store.
    std::vector<std::pair<int, Bytes>> sent{{2, ShotPayload(2, 0x20, 2, 2, 1047, 0, 0)}};
    ASSERT_TRUE(bus->QueueMessage(2, sent.front().second));
    ASSERT_TRUE(RunUntil([&] { return slow.Waiting() > 0; }, 10000));
    for (int lane : {3, 4})
        for (int n = 2; n <= 3; ++n) {
            sent.emplace_back(lane, ShotPayload(lane, 0x20, n, n, 900 + n, 0, 0));
            ASSERT_TRUE(bus->QueueMessage(lane, sent.back().second));
        }
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(sent.begin(), sent.end(),
                           [&](const auto& shot) { return Acknowledged(shot.first, shot.second); });
    }, 20000));
    // The close waits for the disk, which takes a moment more.
    EXPECT_TRUE(ClosedWaitingForTheDisk([&] { Frame().CloseFrame(true); }, [&] { return slow.Waiting(); },
                                        [&] { slow.Release(); }))
        << "the close did not wait for the disk";
    ASSERT_TRUE(Frame().Closed());
    EXPECT_EQ(slow.Overdue(), 0);
    EXPECT_TRUE(StoredShots(2, 2));
    EXPECT_TRUE(StoredShots(3, 3));
    EXPECT_TRUE(StoredShots(4, 3));
}

// The office's result files on a disk that takes its time: a flush of a
// file in the exchange folder (the new version of a result file) waits until
// released, or at the latest for the limit; the record files' flushes go on.
// One object at a time; the hook stays set, and lets every flush go without
// an object.
class OfficeFilesWait {
public:
    explicit OfficeFilesWait(int limitMs = 10000)
    {
        Shared().Arm(limitMs);
        platform::NativeFile::s_flushRefusal = &Hook;
    }
    ~OfficeFilesWait() { Shared().Release(false); }
    OfficeFilesWait(const OfficeFilesWait&) = delete;
    OfficeFilesWait& operator=(const OfficeFilesWait&) = delete;

    void Release() { Shared().Release(false); }
    int Waiting() { return Shared().Waiting(); }
    int Overdue() { return Shared().Overdue(); }

private:
    static bvtest::FlushHold& Shared()
    {
        static bvtest::FlushHold hold;
        return hold;
    }
    static bool InExchangeFolder(const platform::NativeFile& file)
    {
        const platform::FileIdentity id = file.Identity();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("BV", error)) {
            struct stat st {};
            if (::stat(entry.path().c_str(), &st) == 0 && static_cast<uint64_t>(st.st_ino) == id.inode &&
                static_cast<uint64_t>(st.st_dev) == id.device)
                return true;
        }
        return false;
    }
    static int Hook(const platform::NativeFile& file)
    {
        if (Shared().Active() && InExchangeFolder(file))
            Shared().Wait();
        return 0;
    }
};

// The office's result files come after the shots are on the disk, and the
// lanes' next shots do not wait for them: while a take's result file waits on
// the disk, the next takes' shots reach their cards and are counted on their
// lanes. Once the disk lets the result files go, or when the officer stops
// meanwhile, the office has every lane's file with all its shots.
TEST_F(ShotRoadTest, TheNextShotsReachTheDiskWhileTheOfficesFilesWait)
{
    enum class Then { DiskGoesOn, OfficerStops };
    for (Then then : {Then::DiskGoesOn, Then::OfficerStops}) {
        SCOPED_TRACE(then == Then::DiskGoesOn ? "disk goes on" : "officer stops");
        bvtest::TempFolder caseFolder;
        StartRange();
        const std::string lane2 = "BV/H1R00102.txt", lane3 = "BV/H1R00103.txt";
        ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 1, 1, 1047, 0, 0)));
        ASSERT_TRUE(RunUntil([&] { return !bvtest::TempFolder::Read(lane2).empty(); }));
        const std::string first = bvtest::TempFolder::Read(lane2);

        OfficeFilesWait office(20000);
        ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 2, 2, 1033, 0, 0)));
        ASSERT_TRUE(RunUntil([&] { return office.Waiting() > 0; }, 10000));
        ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 3, 3, 1000, 0, 0)));
        ASSERT_TRUE(bus->QueueMessage(3, ShotPayload(3, 0x20, 1, 1, 950, 0, 0)));
        EXPECT_TRUE(RunUntil([&] { return StoredShots(2, 3) && StoredShots(3, 1) && Lane(3).cardCounter > 0; },
                             5000));
        EXPECT_GT(office.Waiting(), 0);
        EXPECT_EQ(bvtest::TempFolder::Read(lane2), first);

        if (then == Then::DiskGoesOn) {
            office.Release();
            EXPECT_TRUE(RunUntil([&] {
                return bvtest::TempFolder::Read(lane2).find("Ser1= 104 103 100\r\n") != std::string::npos &&
                       !bvtest::TempFolder::Read(lane3).empty();
            }, 10000));
        } else {
            EXPECT_TRUE(ClosedWaitingForTheDisk([&] { Frame().CloseFrame(true); },
                                                [&] { return office.Waiting(); }, [&] { office.Release(); }))
                << "the close did not wait for the office's files";
            ASSERT_TRUE(Frame().Closed());
        }
        EXPECT_EQ(office.Overdue(), 0);
        const std::string last = bvtest::TempFolder::Read(lane2);
        EXPECT_NE(last.find("Ser1= 104 103 100\r\n"), std::string::npos) << last;
        EXPECT_NE(bvtest::TempFolder::Read(lane3).find("Ser1= 95\r\n"), std::string::npos)
            << bvtest::TempFolder::Read(lane3);
        bus->Stop();
        bus.reset();
        app.reset();
        pty.Close();
    }
}

TEST_F(ShotRoadTest, ADroppedShotIsAskedForAndArrives)
{
    StartRange();
    // The unit answers a request for lane 1's shot 2 with the shot again.
    std::atomic<int> answered{0};
    onRequest = [&](const Bytes& b) {
        if (b[2] == 1 && b[5] == 2 && answered++ == 0)
            bus->QueueMessage(1, ShotPayload(1, 0x21, 2, 3, 1000, 0, 100));
    };
    ASSERT_TRUE(bus->QueueMessage(1, ShotPayload(1, 0x20, 1, 1, 900, 300, 0)));
    // Shot 2 is lost on the way; shot 3 tells that the unit holds three.
    ASSERT_TRUE(bus->QueueMessage(1, ShotPayload(1, 0x20, 3, 3, 800, 0, -400)));
    ASSERT_TRUE(RunUntil([&] { return StoredShots(1, 3); }));

    ShotListRecord list = Shots(1);
    EXPECT_EQ(static_cast<int>(list.shots[0].value), 900);
    EXPECT_EQ(static_cast<int>(list.shots[1].value), 1000);
    EXPECT_EQ(static_cast<int>(list.shots[1].shotNumber), 2);
    EXPECT_EQ(static_cast<int>(list.shots[2].value), 800);
    // One request: lane 1, shot 2 to 2, a missing shot (kind 2); the shot
    // that arrived is not asked for again. A loaded computer may bring the
    // answer later than the request waits for it (15 ticks of 200 ms): the
    // same request then goes once more, never before that wait is over.
    std::vector<Bytes> heard = Requests();
    ASSERT_GE(heard.size(), 1u);
    for (const Bytes& request : heard)
        EXPECT_EQ(request, (Bytes{0x40, 'S', 1, 1, 0, 2, 2, 2}));
    for (long gap : RequestGapsMs())
        EXPECT_GE(gap, ShotRequests::WaitTicks(1) * 200 - 50);
    EXPECT_EQ(Lane(1).shotTimers[1], 0);
    EXPECT_EQ(Frame().Window()->PaneText(CMainFrame::kWarningPane), "Missing shot fetched");
}

// Results go to the exchange folder in the chosen results program's format:
// program 0 after every shot, the line formats on the send command.
TEST_F(ShotRoadTest, ResultsInTheResultsProgramsFormat)
{
    struct Case {
        int program;
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {0, "BV/H1R00102.txt", "Ser1= 104\r\n"},
        {3, "BV/H1-01-5.001", " 2: X?????????\r\n"},
        {7, "BV/H1ISSF001.CSV", " 2: 100   0   0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        bvtest::TempFolder caseFolder;  // each case on a range folder of its own
        RangeFolderSetup setup;
        setup.resultsProgram = c.program;
        StartRange(setup);
        ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 1, 1, 1047, 100, 100)));
        ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 1); }));
        if (c.program != 0) {
            Frame().Range().exchange.SendOfficeResults();
            EXPECT_EQ(Frame().Window()->PaneText(CMainFrame::kInfoPane), "Results sent");
        }
        ASSERT_TRUE(RunUntil([&] { return !bvtest::TempFolder::Read(c.file).empty(); }, 5000));
        std::string text = bvtest::TempFolder::Read(c.file);
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        bus->Stop();
        bus.reset();
        app.reset();
        pty.Close();
    }
}

// A display on the clock link gets the clock message about every 5 s once a
// clock command sent it; what the display sends is dropped. The message
// repeats every 25 ticks of the range control, which a busy computer
// stretches: never sooner than 5 s, and only a lost repeat takes long.
TEST_F(ShotRoadTest, ClockLinkToADisplay)
{
    StartRange();
    ASSERT_TRUE(Frame().m_socket && Frame().m_socket->IsOpen());
    QTcpSocket display;
    display.connectToHost("127.0.0.1", static_cast<quint16>(Frame().m_socket->LocalPort()));
    ASSERT_TRUE(RunUntil([&] { return display.state() == QAbstractSocket::ConnectedState; }, 5000));
    ASSERT_TRUE(RunUntil([&] { return Frame().m_socket->PeerCount() == 1; }, 5000));
    display.write("hello");
    display.flush();

    // Nothing before a clock command: two ticks come round, and what they
    // wrote would have reached the display.
    ASSERT_TRUE(bvtest::TimerTicks(Frame().Window()).RunRounds(2));
    ASSERT_TRUE(bvtest::RunPostedEvents(bvtest::kPatienceMs, true));
    EXPECT_EQ(display.bytesAvailable(), 0);

    objects->clock.Set(120, 30, 1);
    Frame().SendClock();
    std::vector<qint64> times;
    std::vector<std::string> messages;
    QElapsedTimer t;
    t.start();
    std::string buffer;
    ASSERT_TRUE(RunUntil([&] {
        buffer += display.readAll().toStdString();
        for (size_t end; (end = buffer.find('\0')) != std::string::npos; buffer.erase(0, end + 1)) {
            messages.push_back(buffer.substr(0, end));
            times.push_back(t.elapsed());
        }
        return messages.size() >= 3;
    }, 60000));
    std::string expected = platform::ComputerName() + ".H1;CLOCK;0;1200;300;0;";
    for (const std::string& m : messages)
        EXPECT_EQ(m, expected);
    ClockMessage parsed;
    ASSERT_TRUE(ClockMessage::Parse(messages[0], parsed));
    EXPECT_EQ(parsed.period, 1200);
    EXPECT_LT(times[0], 4500);  // at once, not at the first repeat
    for (size_t i = 1; i < times.size(); ++i) {
        qint64 gap = times[i] - times[i - 1];
        EXPECT_GT(gap, 4500) << i;
        EXPECT_LT(gap, 20000) << i;
    }
    EXPECT_EQ(Frame().m_socket->ReceivedCount(), 0u);
}

}  // namespace

namespace {

// The twin lane's monitor shows another lane's series shot by shot with its
// running sums, one shot every marking tempo.
TEST_F(ShotRoadTest, TwinLaneShowsTheSums)
{
    StartRange();
    CBVConfig& comp = objects->comp.CompConfig();
    WriteItem(comp, CompSettings::kTwinLane, 4);
    WriteItem(comp, CompSettings::kMarkingTempo, 1);
    ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 1, 1, 1047, 100, 200)));
    ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 2, 2, 950, -300, 400)));
    ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 2) && Lane(2).shotsPerSeries[1] == 2; }));

    Frame().Range().sums.StartSums(2, 1);
    // A loaded machine may keep the unit's answer out long enough for the
    // line to send a shot again: a repeat is the same shot, not another.
    auto sums = [&] {
        std::vector<Bytes> heard;
        for (const Bytes& b : bus->Commands(4))
            if (b.size() > 12 && b[1] == 'p' &&
                (heard.empty() || !std::equal(b.begin() + 3, b.begin() + 13, heard.back().begin() + 3)))
                heard.push_back(b);
        return heard;
    };
    ASSERT_TRUE(RunUntil([&] { return sums().size() >= 2; }, 10000));
    std::vector<Bytes> heard = sums();
    // Kind 2, lane 2, series 1; running and total sums in tenths (whole
    // rings: 10 and 9), the shot's number and value.
    EXPECT_EQ(Bytes(heard[0].begin() + 3, heard[0].begin() + 13), (Bytes{2, 2, 1, 2, 0, 100, 0, 100, 1, 100}));
    EXPECT_EQ(Bytes(heard[1].begin() + 3, heard[1].begin() + 13), (Bytes{2, 2, 1, 2, 0, 190, 0, 190, 2, 90}));
    // The series ends there: the ticks of a sum's tempo come round, and what
    // the line had to send by then reaches the twin lane.
    ASSERT_TRUE(bvtest::TimerTicks(Frame().Window()).RunRounds(1000 / TickCounters::kTickMs + 1));
    ASSERT_TRUE(bvtest::RunUntilHeardOut(*Frame().Objects().ports[0].line, *bus, 4));
    EXPECT_EQ(sums().size(), 2u);
}

}  // namespace

namespace {

// Lanes 5 to 8 on a USB line adapter beside lanes 1 to 4 on COM1.
void AddUsbChannel()
{
    CBVConfig range;
    range.Open(".\\BVLeder.bvc", 1);
    ASSERT_TRUE(range.IsOpen());
    ASSERT_EQ(CRangeSettings::WriteChannel(range, 1, {11, 5, 8}), 0);
    WriteItem(range, RangeItems::UsbAdapter(1), 0);
    CBVConfig comp;
    comp.Open(CompSettings::FileOf(".\\", 1), 1);
    ASSERT_TRUE(comp.IsOpen());
    for (int lane = 5; lane <= 8; ++lane)
        WriteItem(comp, CompSettings::LaneActive(lane), 1);
}

TEST_F(ShotRoadTest, ShotsOfASerialAndAUsbChannelReachTheirCards)
{
    bvtest::ScopedEnv driver("BV_FTD2XX", kUsbStandIn);
    UsbCommand("reset");
    UsbCommand("adapter BV100000");
    beforeStart = AddUsbChannel;
    StartRange();
    ASSERT_EQ(Frame().Objects().ports[1].state, PortState::Open);
    ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 1, 1, 1047, -12345, 2000000)));
    // The adapter runs once it has its set-up.
    ASSERT_TRUE(RunUntil([&] { return Frame().Objects().ports[1].line->LineState() > 1; }, 10000));
    UsbCommand("unit BV100000 6 " + Hex(ShotPayload(6, 0x20, 1, 1, 950, 1500, -2500)));
    ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 1); }));
    ASSERT_TRUE(RunUntil([&] { return StoredShots(6, 1); })) << bvtest::TempFolder::Read("BVLog.txt");
    EXPECT_EQ(static_cast<int>(Shots(6).shots[0].value), 950);
    EXPECT_EQ(static_cast<int>(Shots(2).shots[0].value), 1047);
    UsbCommand("reset");
}

TEST_F(ShotRoadTest, WithoutTheUsbDriverTheSerialLanesRunOn)
{
    bvtest::ScopedEnv driver("BV_FTD2XX", "/no/such/libftd2xx.so");
    beforeStart = AddUsbChannel;
    StartRange();
    ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 1, 1, 1047, -12345, 2000000)));
    ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 1); }));
}

using bvtest::kRci2000StandIn;
const auto OutsideCommand = bvtest::Rci2000Command;

// Lanes 9 and 10 on the outside range system beside lanes 1 to 4 on COM1;
// its library in the working folder when `withLibrary`.
void AddOutsideChannel(bool withLibrary)
{
    CBVConfig range;
    range.Open(".\\BVLeder.bvc", 1);
    ASSERT_TRUE(range.IsOpen());
    ASSERT_EQ(CRangeSettings::WriteChannel(range, 2, {10, 9, 10}), 0);
    CBVConfig comp;
    comp.Open(CompSettings::FileOf(".\\", 1), 1);
    ASSERT_TRUE(comp.IsOpen());
    for (int lane = 9; lane <= 10; ++lane)
        WriteItem(comp, CompSettings::LaneActive(lane), 1);
    bvtest::TempFolder::Write("RCI.INI",
                              "[RCI_MarkII]\r\nName=Range\r\n[BVLeder]\r\nChTo=3\r\nLane9=0\r\nLane10=1\r\n");
    if (withLibrary)
        ASSERT_EQ(::symlink(kRci2000StandIn.c_str(), "libRCI2000.so"), 0);
}

// The outside system's lane message maps its channel 0 to lane 9; seven
// shots follow, of which the tick reads six at a time. A shot above the ring
// gets the value of its score (96 tenths: 1150); one inside ring 9 keeps the
// range's own value when that lies in ring 9 too.
TEST_F(ShotRoadTest, ShotsOfTheOutsideSystemReachTheirCardsBesideTheSerialLanes)
{
    OutsideCommand("reset");
    OutsideCommand("log " + std::filesystem::absolute("rci.log").string());
    OutsideCommand("channels 4");
    OutsideCommand("message 0 80 03 00 09");
    OutsideCommand("message 0 80 04 00");
    beforeStart = [] { AddOutsideChannel(true); };
    StartRange();
    ASSERT_EQ(Frame().Objects().ports[2].state, PortState::Open);
    ASSERT_TRUE(RunUntil([&] { return Lane(9).lineStatus == LineStatus::kOutside; }, 10000));
    OutsideCommand("shot 0 1 4529678 0.0 0.0 9 96 0000");
    OutsideCommand("shot 0 2 4529679 -1.5 2.0 9 50 0000");
    for (int n = 3; n <= 7; ++n)
        OutsideCommand("shot 0 " + std::to_string(n) + " 4529700 3.0 4.0 9 96 0000");
    ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 1, 1, 1047, -12345, 2000000)));
    // The outside system's shots are stored in slots of their own kind.
    auto outsideShots = [&] {
        int n = 0;
        for (const ShotRecord& shot : Shots(9).shots)
            n += shot.state == CDataComp::kSlotNoPosition;
        return n;
    };
    ASSERT_TRUE(RunUntil([&] { return outsideShots() == 7 && StoredShots(2, 1); })) << outsideShots();
    ShotListRecord list = Shots(9);
    EXPECT_EQ(static_cast<int>(list.shots[0].value), 1150);
    const int second = list.shots[1].value;
    EXPECT_TRUE(second >= 900 && second <= 999) << second;
    EXPECT_EQ(static_cast<int>(list.shots[1].x), -1500);
    EXPECT_EQ(static_cast<int>(Shots(2).shots[0].value), 1047);
    // Lanes 9 and 10 were claimed and went under the range control's remote
    // control (year, lane, control mode, demo mode, range type) after their
    // channels were asked for their lanes, and go back to local when the
    // program closes.
    app.reset();
    auto putsOf = [](const std::string& channel) { return bvtest::PutsOn(bvtest::TempFolder::Read("rci.log"), channel); };
    const int year = platform::Now().year;
    char remote[128];
    std::snprintf(remote, sizeof remote,
                  "40 03\n40 04\n00 21 00\n00 3A %02X %02X\n40 03\n00 04 01\n00 0E 00\n00 0D 00 04\n00 04 00\n",
                  year >> 8, year & 0xFF);
    EXPECT_EQ(putsOf("Ch0"), remote);
    EXPECT_EQ(putsOf("Ch1"), remote);
    EXPECT_EQ(putsOf("Ch2"), "40 03\n40 04\n");
    OutsideCommand("reset");
}

TEST_F(ShotRoadTest, WithoutTheOutsideLibraryTheSerialLanesRunOn)
{
    prompter.AnswerMessage(platform::IDOK);
    beforeStart = [] { AddOutsideChannel(false); };
    StartRange();
    EXPECT_EQ(Frame().Objects().ports[2].state, PortState::Failed);
    ASSERT_TRUE(bus->QueueMessage(2, ShotPayload(2, 0x20, 1, 1, 1047, -12345, 2000000)));
    ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 1); }));
}

}  // namespace
