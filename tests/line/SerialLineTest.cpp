// A line against the target-unit simulator: the serial bus protocol end to
// end, with the line's threads, the timing and the faults of a real bus. The
// units sit on a pseudo-terminal wired to the line (bvsim::Wire) whose time
// the test drives, so that a loaded machine changes nothing of what happens
// on the bus.
#include "tests/support/Eventually.h"
#include "tests/line/LineMessages.h"
#include "tests/line/LineOnWire.h"
#include "tests/support/BusWatch.h"
#include "tests/support/ThreadState.h"
#include "line/BVSerCom.h"
#include "platform/system/Clock.h"
#include "platform/ports/MemoryPort.h"
#include "platform/ports/SerialPort.h"
#include "platform/system/Thread.h"
#include "tools/bvsim/lib/Bus.h"
#include "tools/bvsim/lib/Wire.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace serial_line_test {

using bvsim::Bytes;

constexpr int kCom = 1;
constexpr int kPortIndex = 2;
using bvtest::kPatienceMs;

using linetest::Command;
using linetest::Count;
using linetest::Payload;
using linetest::ToAll;

// CPU time, in milliseconds, of this process's threads whose name begins so.
double ThreadCpuMs(const std::string& prefix) { return platform::ThreadCpuSeconds(prefix) * 1000.0; }

class SerialLineTest : public linetest::LineOnWireTest {
protected:
    void SetUp() override
    {
        wire = std::make_unique<bvsim::Wire>();
        ASSERT_EQ(wire->Open(), 0);
        bus = &wire->Units();
        // BVSIM_TRACE=1 shows every frame on the bus while a test runs.
        if (getenv("BVSIM_TRACE")) {
            bus->SetTrace(true);
            bus->SetListener([](const bvsim::BusEvent& e) {
                fprintf(stderr, "%.3f %d %s\n", e.time / 1e6, (int)e.kind, bvsim::Hex(e.bytes).c_str());
            });
        }
        line = std::make_unique<CBVSerCom>();
    }

    void Open(int mode = 0x81) { ASSERT_EQ(line->PortOpen(wire->LinePort(), kCom, mode, kPortIndex), 1); }
    void Units(int first, int last)
    {
        for (int lane = first; lane <= last; ++lane) {
            ASSERT_TRUE(bus->AddUnit(lane));
            ASSERT_EQ(line->AddLane(lane), 0);
        }
    }
    // Lets the line run on the wire's time until test holds, at most ms of it.
    bool Eventually(const std::function<bool()>& test, int ms = kPatienceMs) { return bvtest::RunOnWire(*wire, test, ms); }
    // A command reached its unit once, and went well.
    void ExpectHeard(int lane, const Bytes& command)
    {
        EXPECT_EQ(bus->Commands(lane), std::vector<Bytes>{command});
        EXPECT_EQ(Slot(lane).failedSend, 0u);
    }
    // Waits until the line has polled a lane a few more times.
    bool MorePolls(int lane, int more)
    {
        int target = Unit(lane).polls + more;
        return Eventually([&] { return Unit(lane).polls >= target; });
    }

    bvsim::Bus* bus = nullptr;
};


TEST_F(SerialLineTest, PollMessageAndAcknowledgement)
{
    Open();
    Units(3, 3);
    ASSERT_TRUE(bus->QueueShot(3, 7, 1050, 1200, -340));
    const uint32_t before = platform::TickCount();
    ASSERT_TRUE(Eventually([&] { return line->QueueCount(QueueKind::Received) == 1; }));
    const uint32_t after = platform::TickCount();
    auto shot = line->GetMsg();
    EXPECT_EQ(shot->data[0], 50);
    EXPECT_EQ(shot->data[3], 'C');
    EXPECT_EQ(shot->data[4], 3);
    EXPECT_EQ(shot->data[10], 7);
    EXPECT_EQ(shot->data[17] | shot->data[18] << 8, 1050);
    EXPECT_EQ(shot->data[31] | shot->data[32] << 8 | shot->data[33] << 16, 0xFFFFFF & -340);
    EXPECT_EQ(shot->targetAddress, 3);
    EXPECT_EQ(shot->slot, 3);
    EXPECT_EQ(shot->portIndex, kPortIndex);
    EXPECT_EQ(shot->broadcast, 0);
    EXPECT_EQ(shot->raw, 0);
    // Stamped when it arrived.
    EXPECT_LE(shot->tick - before, after - before);
    ASSERT_TRUE(Eventually([&] { return Unit(3).acknowledged == 1; }));
    EXPECT_EQ(Slot(3).okReceive, 1u);
    EXPECT_GE(Slot(3).okPoll, 1u);

    // A command to the lane is heard once and acknowledged.
    const Bytes text = {0x40, 'W', 3, 0x05, 'H', 'I'};
    line->SendMsg(Command(3, text));
    ASSERT_TRUE(Eventually([&] { return Slot(3).okSend == 1; }));
    ExpectHeard(3, text);
    EXPECT_EQ(line->QueueCount(QueueKind::Send), 0u);
}

TEST_F(SerialLineTest, TwoFramesInOneBurst)
{
    LogLevel(70);
    ASSERT_TRUE(bus->AddUnit(4));
    ASSERT_TRUE(bus->QueueMessage(4, {0x40, 0x50, 4, 1}));
    ASSERT_TRUE(bus->QueueMessage(4, {0x40, 0x50, 4, 2}));
    ASSERT_TRUE(bus->SetBurst(4));
    Open();
    ASSERT_EQ(line->AddLane(4), 0);
    // The first frame is taken and acknowledged at the burst's end, the
    // second thrown away, and counted on its unit's slot (the unit may have
    // taken the acknowledgement for it); the unit sends it again at the next
    // poll. Each arrives once.
    ASSERT_TRUE(Eventually([&] { return Unit(4).acknowledged == 2; }));
    auto got = Received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->data[5], 1);
    EXPECT_EQ(got[1]->data[5], 2);
    EXPECT_GE(Unit(4).framesSent, 3);
    EXPECT_GE(Count(Log(), "Throw data Com1 09 C4 40"), 1) << Log();
    EXPECT_EQ(Slot(4).thrownMessages, 1u);
}

TEST_F(SerialLineTest, TheEchoOfOurOwnFramesIsIgnored)
{
    bus->SetEcho(true);
    Open();
    Units(8, 8);
    ASSERT_TRUE(bus->QueueMessage(8, {0x40, 0x50, 8}));
    ASSERT_TRUE(Eventually([&] { return Unit(8).acknowledged == 1; }));
    line->SendMsg(Command(8, {0x40, 0x73, 8}));
    ASSERT_TRUE(Eventually([&] { return Slot(8).okSend == 1; }));
    EXPECT_EQ(Received().size(), 1u);
    ExpectHeard(8, {0x40, 0x73, 8});
}

TEST_F(SerialLineTest, ThreeUnacknowledgedSendsThenTheMessageIsDropped)
{
    LogLevel(70);
    Open();
    Units(6, 6);
    ASSERT_TRUE(bus->SetRefusedAcknowledges(6, 100));
    line->SendMsg(Command(6, {0x40, 0x39, 6}));
    ASSERT_TRUE(Eventually([&] { return Slot(6).failedSend == 3 && line->QueueCount(QueueKind::Send) == 0; }));
    ASSERT_TRUE(MorePolls(6, 3));  // polling goes on, the message does not come back
    EXPECT_EQ(bus->Commands(6).size(), 3u);
    EXPECT_EQ(Slot(6).failedSend, 3u);
    EXPECT_EQ(Slot(6).okSend, 0u);
    // Each failure is logged, the repeats as a count (written at the latest
    // when the line closes).
    line.reset();
    EXPECT_EQ(Count(Log(), "SendMsg failed Com1"), 2) << Log();
    EXPECT_EQ(Count(Log(), "SendMsg failed Com1 (2 times more since "), 1) << Log();
    EXPECT_EQ(Count(Log(), "Retransmit limit - send something else!! Com1"), 1);
}

TEST_F(SerialLineTest, ABroadcastIsSentOnce)
{
    Open();
    Units(1, 2);
    // A mode command: its age, in hundredths, goes into positions 6 and 7
    // when it leaves.
    const Bytes mode = {0x40, 0x72, 0, 0x05, 0, 0, 12, 30, 0};
    auto message = ToAll(mode);
    const uint32_t queued = platform::TickCount();
    message->tick = queued - 1500;
    message->agePosition = 6;
    message->ageMode = 0x22;
    line->SendMsg(std::move(message));
    ASSERT_TRUE(Eventually([&] { return line->GetLaneSlot(0)->okSend == 1; }));
    const uint32_t sent = platform::TickCount();
    ASSERT_TRUE(MorePolls(1, 3));
    std::vector<Bytes> heard = bus->BroadcastsHeard();
    ASSERT_EQ(heard.size(), 1u);
    ASSERT_EQ(heard[0].size(), mode.size());
    EXPECT_EQ(Bytes(heard[0].begin(), heard[0].begin() + 4), Bytes(mode.begin(), mode.begin() + 4));
    int age = heard[0][4] | heard[0][5] << 8;
    // Its age when it left: what it had, and what passed until then.
    EXPECT_GE(age, 150);
    EXPECT_LE(age, 150 + static_cast<int>((sent - queued) / 10) + 1);
    EXPECT_EQ(Bytes(heard[0].begin() + 6, heard[0].end()), Bytes(mode.begin() + 6, mode.end()));
    EXPECT_EQ(Unit(1).commands + Unit(2).commands, 0);
    EXPECT_EQ(line->GetLaneSlot(0)->failedSend, 0u);
}

TEST_F(SerialLineTest, AChecksumErrorEarnsNoAcknowledgement)
{
    Open();
    Units(7, 7);
    ASSERT_TRUE(bus->SetChecksumErrors(7, 3));
    const Bytes message = {0x40, 0x50, 7, 0x0D};
    ASSERT_TRUE(bus->QueueMessage(7, message));
    ASSERT_TRUE(Eventually([&] { return Unit(7).acknowledged == 1; }));
    // No bad frame was acknowledged (the unit would have dropped its
    // message at the first), so it went again until a good one came, and
    // only that one arrived; each bad frame is a failed receive.
    EXPECT_EQ(Unit(7).framesSent, 4);
    auto got = Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Payload(*got[0]), message);
    EXPECT_EQ(Slot(7).okReceive, 1u);
    EXPECT_EQ(Slot(7).failedReceive, 3u);
    // The same bad frame each time: logged once, and the repeats as a count.
    line.reset();
    EXPECT_EQ(Count(Log(), "CRC error Com1"), 2) << Log();
    EXPECT_EQ(Count(Log(), "CRC error Com1 09 C7 40 (2 times more since "), 1) << Log();
}

TEST_F(SerialLineTest, FiftyUnitsArePolledInTurn)
{
    Open();
    Units(1, 50);
    ASSERT_TRUE(Eventually([&] {
        for (int lane = 1; lane <= 50; ++lane)
            if (Slot(lane).okPoll == 0)
                return false;
        return true;
    }, 60000));
    std::vector<int> order = bus->PollOrder();
    ASSERT_GE(order.size(), 50u);
    // Each poll goes to the next unit.
    for (size_t k = 1; k < order.size(); ++k)
        ASSERT_EQ(order[k], order[k - 1] % 50 + 1) << "poll " << k;
}

TEST_F(SerialLineTest, ClosingWhileBusyEndsEveryThreadAndFreesTheQueues)
{
    Open();
    Units(1, 10);
    for (int lane = 1; lane <= 10; ++lane)
        for (int shot = 1; shot <= 20; ++shot)
            bus->QueueShot(lane, shot, 1000, 0, 0);
    for (int k = 0; k < 30; ++k)
        line->SendMsg(Command(1 + k % 10, {0x40, 0x57, static_cast<uint8_t>(1 + k % 10), 'X'}));
    ASSERT_TRUE(Eventually([&] { return line->QueueCount(QueueKind::Received) >= 3; }));
    // The line's time stands still while it closes: only threads woken for
    // the close end, and the close gives up on any other (a failure, and
    // "did not stop" in the log).
    EXPECT_EQ(line->PortClose(), 0);
    EXPECT_EQ(line->QueueCount(QueueKind::Received), 0u);
    EXPECT_EQ(line->QueueCount(QueueKind::Send), 0u);
    EXPECT_EQ(line->GetLaneSlot(1)->active, 0);
    EXPECT_EQ(Log().find("did not stop"), std::string::npos);

    // The port is free again and the line works as before.
    Open();
    ASSERT_EQ(line->AddLane(2), 0);
    ASSERT_TRUE(Eventually([&] { return line->QueueCount(QueueKind::Received) >= 1; }));
    EXPECT_EQ(line->PortClose(), 0);
}

TEST_F(SerialLineTest, SentFramesAreCopiedRawForTheLineMonitor)
{
    Open();
    Units(3, 3);
    line->CopiesOn();
    ASSERT_TRUE(bus->QueueMessage(3, {0x40, 0x50, 3}));
    line->SendMsg(Command(3, {0x40, 0x57, 3, 0x05}));
    ASSERT_TRUE(Eventually([&] { return Slot(3).okSend == 1 && Slot(3).okReceive == 1; }));
    bool poll = false, command = false, message = false;
    while (auto copy = line->GetCopy()) {
        Bytes raw(copy->data + 1, copy->data + 1 + copy->data[0]);
        if (copy->copyDirection == 1 && raw == Bytes{0x43, 0x0D})
            poll = true;
        // The command as it went out: escapes and checksum included.
        if (copy->copyDirection == 1 && raw.size() > 2 && raw[0] == 0x83) {
            EXPECT_EQ(raw, (Bytes{0x83, 0x40, 0x57, 0x0F, 0x13, 0x0F, 0x15, 0xAA, 0x0D}));
            EXPECT_EQ(copy->slot, 3);
            command = true;
        }
        if (copy->copyDirection == 0 && copy->data[0] > 2 && copy->data[3] == 0x50) {
            EXPECT_EQ(Payload(*copy), (Bytes{0x40, 0x50, 3}));
            EXPECT_EQ(copy->data[1], 0xC3);
            message = true;
        }
    }
    EXPECT_TRUE(poll);
    EXPECT_TRUE(command);
    EXPECT_TRUE(message);
}

TEST_F(SerialLineTest, AFrameTooLongForTheLineIsRefusedAndCounted)
{
    Open();
    Units(2, 2);
    Bytes big(150, 0x05);  // 300 bytes once escaped
    big[0] = 0x40;
    line->SendMsg(Command(2, big));
    ASSERT_TRUE(Eventually([&] { return Slot(2).failedSend == 1 && line->QueueCount(QueueKind::Send) == 0; }));
    line->SendMsg(Command(2, {0x40, 0x57, 2}));
    ASSERT_TRUE(Eventually([&] { return Slot(2).okSend == 1; }));
    EXPECT_EQ(Slot(2).failedSend, 1u);  // the refused one
    EXPECT_EQ(bus->Commands(2), std::vector<Bytes>{(Bytes{0x40, 0x57, 2})});
    EXPECT_NE(Log().find("too long for Com1"), std::string::npos);
}

TEST_F(SerialLineTest, AnIdleLineDoesNotSpin)
{
    Open();
    // No lanes: nothing to poll, nothing to send; measured once it says so.
    ASSERT_TRUE(bvtest::Eventually([&] { return Count(Log(), "Nothing to do!! Com1") == 1; }));
    double before = ThreadCpuMs("bvline1-");
    platform::SleepMs(1000);
    double used = ThreadCpuMs("bvline1-") - before;
    EXPECT_LT(used, 100.0);  // spinning would use a whole core
    EXPECT_EQ(Count(Log(), "Nothing to do!! Com1"), 1);
    EXPECT_EQ(Count(Log(), "Safety event"), 0);

    // Work wakes it at once.
    Units(9, 9);
    ASSERT_TRUE(Eventually([&] { return Slot(9).okPoll >= 1; }, 5000));
}

TEST_F(SerialLineTest, ALineGivenItsLanesJustAfterOpeningLogsNoIdleness)
{
    // The range control opens a line, then adds its lanes: the turns in
    // between find nothing to do, and a range that starts well logs no
    // fault. The lanes come once the line has had its first turns: it found
    // nothing to do, waited for work, and found nothing again.
    Open();
    pid_t protocol = 0;
    ASSERT_TRUE(bvtest::Eventually([&] { return (protocol = bvtest::ThreadNamed("bvline1-prot")) != 0; }));
    long firstWait = -1;
    ASSERT_TRUE(bvtest::Eventually([&] {
        if (!bvtest::WaitsOnALock(protocol))
            return false;
        const long waits = bvtest::VoluntarySwitches(protocol);
        if (firstWait < 0)
            firstWait = waits;
        return waits > firstWait;
    }));
    Units(1, 2);
    ASSERT_TRUE(MorePolls(2, 3));
    EXPECT_EQ(Count(Log(), "Nothing to do"), 0) << Log();
}

TEST_F(SerialLineTest, RtsIsKeyedAroundEveryFrame)
{
    // Over an in-memory stream, with the simulator on its other end.
    auto [mine, theirs] = platform::MemoryPort::MakePair();
    platform::MemoryPort* port = mine.get();
    bvsim::BusOptions options;
    options.baud = 4800;
    options.turnaroundMs = 30;  // the echo window is 20 ms at this speed
    bvsim::Bus memoryBus(std::move(theirs), options);
    ASSERT_EQ(memoryBus.Start(), 0);
    ASSERT_TRUE(memoryBus.AddUnit(1));
    ASSERT_TRUE(memoryBus.QueueMessage(1, {0x40, 0x50, 1}));
    CBVSerCom slow;
    ASSERT_EQ(slow.PortOpen(std::move(mine), 5, 0x91, 0), 1);  // 4800 baud
    ASSERT_EQ(slow.AddLane(1), 0);
    slow.SendMsg(Command(1, {0x40, 0x57, 1}));
    ASSERT_TRUE(bvtest::WaitOnBus(memoryBus, [&] {
        bvsim::UnitStats s;
        memoryBus.Stats(1, s);
        // A loaded machine may make the line send again: at least once each.
        return s.acknowledged >= 1 && s.commands >= 1 && s.polls >= 3;
    }, kPatienceMs));
    platform::PortSettings settings = port->Settings();
    EXPECT_EQ(settings.baud, 4800);
    EXPECT_EQ(settings.dataBits, 8);
    EXPECT_EQ(settings.parity, 'E');
    EXPECT_EQ(settings.stopBits, 1);
    std::istringstream trace(port->LineTrace());
    std::vector<std::string> steps;
    for (std::string s; trace >> s;)
        steps.push_back(s);
    ASSERT_GE(steps.size(), 6u);
    // Every frame: RTS on, all its bytes (at least a poll's two) in one
    // write, RTS off.
    size_t complete = steps.size() - steps.size() % 3;
    for (size_t k = 0; k < complete; k += 3) {
        EXPECT_EQ(steps[k], "R") << k;
        EXPECT_EQ(steps[k + 1][0], 'w') << k;
        EXPECT_GE(std::atoi(steps[k + 1].c_str() + 1), 2) << k;
        EXPECT_EQ(steps[k + 2], "r") << k;
    }
    EXPECT_EQ(slow.PortClose(), 0);
    EXPECT_FALSE(port == nullptr);
    memoryBus.Stop();
}


// A port whose writes hang until released, like a driver that never
// returns. Its destruction is reported, so a test sees when the line let go.
class HangingPort : public platform::Port {
public:
    struct Control {
        std::mutex lock;
        std::condition_variable released;
        bool hang = true;
        bool hanging = false;
        bool destroyed = false;
    };
    explicit HangingPort(std::shared_ptr<Control> c) : m_control(std::move(c)) {}
    ~HangingPort() override
    {
        std::lock_guard<std::mutex> hold(m_control->lock);
        m_control->destroyed = true;
    }
    int Configure(const platform::PortSettings&) override { return 0; }
    int SetRts(bool) override { return 0; }
    int SetDtr(bool) override { return 0; }
    int InputCount(size_t& c) override { c = 0; return 0; }
    int TakeErrors(unsigned& e) override { e = 0; return 0; }
    int Read(void*, size_t, size_t& got) override { got = 0; return 0; }
    int WaitInput(int64_t us) override
    {
        platform::SleepMs(static_cast<unsigned>(std::min<int64_t>(us / 1000, 20)));
        return 0;
    }
    void Wake() override {}
    int Write(const void*, size_t size, int, size_t& written) override
    {
        std::unique_lock<std::mutex> hold(m_control->lock);
        m_control->hanging = true;
        m_control->released.wait(hold, [&] { return !m_control->hang; });
        written = size;
        return 0;
    }
    int Purge() override { return 0; }
    int Close() override { return 0; }

private:
    std::shared_ptr<Control> m_control;
};


TEST_F(SerialLineTest, AThreadThatDoesNotEndIsLeftWithWhatItUses)
{
    auto control = std::make_shared<HangingPort::Control>();
    CBVSerCom stuck;
    ASSERT_EQ(stuck.PortOpen(std::make_unique<HangingPort>(control), 4, 0x81, 1), 1);
    ASSERT_EQ(stuck.AddLane(1), 0);
    stuck.SendMsg(Command(1, {0x40, 0x57, 1}));
    ASSERT_TRUE(bvtest::Eventually([&] {
        std::lock_guard<std::mutex> hold(control->lock);
        return control->hanging;
    }));
    // The transmitter hangs in the port holding the port lock; the receiver
    // waits for that lock. Closing gives up on both after its time, logs
    // them, and frees nothing they still use.
    int code = stuck.PortClose();
    EXPECT_EQ(code, -152);
    std::string log = Log();
    EXPECT_NE(log.find("Tx thread did not stop for Com4"), std::string::npos);
    EXPECT_EQ(log.find("Protocol thread did not stop"), std::string::npos);
    EXPECT_EQ(stuck.PortNumber(), 0);
    EXPECT_EQ(stuck.QueueCount(QueueKind::Send), 0u);
    {
        std::lock_guard<std::mutex> hold(control->lock);
        EXPECT_FALSE(control->destroyed);
    }
    // The line object is usable again at once.
    Open();
    Units(2, 2);
    ASSERT_TRUE(Eventually([&] { return Slot(2).okPoll >= 1; }));

    // Released, the left threads end and their line goes with them.
    {
        std::lock_guard<std::mutex> hold(control->lock);
        control->hang = false;
    }
    control->released.notify_all();
    ASSERT_TRUE(bvtest::Eventually([&] {
        std::lock_guard<std::mutex> hold(control->lock);
        return control->destroyed;
    }, 10000));
}
// Where the system refuses the line threads a raised priority, the log says
// so once, however many lines open and however often. Told once per
// program, so it runs in a program of its own: this test program again, as
// a user without the right (the superuser's given up), running only the
// part below.
TEST(SerialLinePriority, ARefusedPriorityIsLoggedOnce)
{
    bvtest::TempFolder place;
    ASSERT_EQ(chmod(place.Path().c_str(), 0777), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        execl("/proc/self/exe", "line_tests", "--gtest_also_run_disabled_tests",
              "--gtest_filter=SerialLinePriority.DISABLED_LinesOfAUserWithoutTheRight", static_cast<char*>(nullptr));
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    if (!bvtest::TempFolder::Read("raised").empty())
        GTEST_SKIP() << "this user may raise its threads";
    const std::string log = bvtest::TempFolder::Read("BVLog.txt");
    EXPECT_EQ(Count(log, "no raised priority for the line threads"), 1) << log;
}

// The line's thread runs in the real-time class only where it drops RTS
// itself after each frame (and the process may use that class): on a port
// whose RTS nobody keys, a pseudo-terminal here, nothing waits on its waking,
// and each of its wake-ups would cost about twice the time there.
TEST(SerialLinePriority, OnlyALineThatKeysRtsRunsInTheRealTimeClass)
{
    bvtest::TempFolder place;
    bool mayUseRealTime = false;
    std::thread probe([&] {
        sched_param param{};
        param.sched_priority = 1;
        mayUseRealTime = sched_setscheduler(0, SCHED_FIFO, &param) == 0;
    });
    probe.join();
    // The scheduling class of the named thread of this process; -1 none.
    auto policyOf = [](const std::string& name) {
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            if (bvtest::TempFolder::Read(task.path().string() + "/comm") != name + "\n")
                continue;
            const int policy = sched_getscheduler(std::stoi(task.path().filename().string()));
            return policy < 0 ? -1 : policy & ~SCHED_RESET_ON_FORK;
        }
        return -1;
    };
    struct Case {
        const char* name;
        bool keysRts;
    };
    for (const Case& c : {Case{"a port the line keys RTS on", true}, Case{"a pseudo-terminal", false}}) {
        SCOPED_TRACE(c.name);
        bvsim::Wire wire;
        ASSERT_EQ(wire.Open(), 0);
        auto ends = platform::MemoryPort::MakePair();
        std::unique_ptr<platform::Port> port = c.keysRts ? std::unique_ptr<platform::Port>(std::move(ends.first))
                                                         : wire.LinePort();
        ASSERT_EQ(port->CallerKeysRts(), c.keysRts);
        CBVSerCom line;
        ASSERT_EQ(line.PortOpen(std::move(port), 4, 0x81, 0), 1);
        const int wanted = c.keysRts && mayUseRealTime ? SCHED_FIFO : SCHED_OTHER;
        const int64_t until = platform::HighResCounter() + 5 * platform::HighResFrequency();
        int policy = policyOf("bvline4-prot");
        // It takes its class as it starts.
        while (policy != wanted && platform::HighResCounter() < until) {
            platform::SleepMs(5);
            policy = policyOf("bvline4-prot");
        }
        EXPECT_EQ(policy, wanted) << (mayUseRealTime ? "may" : "may not") << " use the real-time class";
        EXPECT_EQ(line.PortClose(), 0);
    }
}

// The program of the test above: two lines opened and closed twice.
TEST(SerialLinePriority, DISABLED_LinesOfAUserWithoutTheRight)
{
    // A user that may still raise its threads shows nothing here.
    if (platform::SetCurrentThreadPriority(platform::ThreadPriority::Highest) != platform::ThreadPriority::Normal) {
        bvtest::TempFolder::Write("raised", "yes");
        return;
    }
    std::vector<std::pair<std::unique_ptr<platform::MemoryPort>, std::unique_ptr<platform::MemoryPort>>> ends;
    CBVSerCom first, second;
    for (int round = 0; round < 2; ++round) {
        for (CBVSerCom* line : {&first, &second}) {
            ends.push_back(platform::MemoryPort::MakePair());
            ASSERT_EQ(line->PortOpen(std::move(ends.back().first), line == &first ? 4 : 5, 0x81, 0), 1);
        }
        // Each line's threads have looked at their priority once they find
        // nothing to do.
        ASSERT_TRUE(bvtest::Eventually([&] {
            const std::string log = bvtest::TempFolder::Read("BVLog.txt");
            return Count(log, "Nothing to do!! Com4") > round && Count(log, "Nothing to do!! Com5") > round;
        }));
        EXPECT_EQ(first.PortClose(), 0);
        EXPECT_EQ(second.PortClose(), 0);
    }
}

TEST_F(SerialLineTest, ALaneThatNeverAnswersIsLoggedOnce)
{
    LogLevel(70);
    Open();
    Units(1, 1);
    ASSERT_EQ(line->AddLane(4), 0);  // no unit on its slot
    ASSERT_TRUE(Eventually([&] { return Slot(4).failedPoll >= 4; }));
    EXPECT_EQ(Count(Log(), "No answer at slot 4 Com1"), 1) << Log();
    EXPECT_EQ(Count(Log(), "No answer at slot 1 Com1"), 0);
    // Never answered, it is never asked again at once: it costs the bus one
    // answer time a round.
    std::vector<int> order = bus->PollOrder();
    for (size_t k = 1; k < order.size(); ++k)
        EXPECT_FALSE(order[k] == 4 && order[k - 1] == 4) << k;
}
}  // namespace
