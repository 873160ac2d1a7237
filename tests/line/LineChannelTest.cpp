// The line object's own bookkeeping: lanes, queues, copies and the codes of
// opening and closing, without a bus.
#include "line/BVSerCom.h"
#include "line/LineChannel.h"
#include "platform/system/Clock.h"
#include "platform/ports/MemoryPort.h"
#include "platform/ports/PseudoTerminal.h"
#include "platform/ports/SerialPort.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace {

std::unique_ptr<LineMessage> ToLane(int lane, uint8_t command = 0x57)
{
    auto m = std::make_unique<LineMessage>();
    *m = LineMessage{};
    m->data[0] = 4;
    m->data[2] = 0x40;
    m->data[3] = command;
    m->data[4] = static_cast<uint8_t>(lane);
    m->targetAddress = static_cast<uint8_t>(lane);
    return m;
}

class LineChannelTest : public bvtest::InTempFolder {
protected:
    // Every test's channel starts from this identity, which is why queued heads, decoded frames
    // and slots all report port index 2.
    void SetUp() override { channel.SetIdentity(1, 0x81, 2); }
    // The copies test installs a ManualClock that lives on its own stack; clearing it here keeps
    // later tests from reading a destroyed clock.
    void TearDown() override { platform::SetClock(nullptr); }
    LineChannel channel;
};

}  // namespace

TEST_F(LineChannelTest, LanesTakeTheirSlotOnce)
{
    // Cases run in order against the slots earlier ones took: 57 is refused because lane 7 already
    // holds slot 7, and 51 is refused after 1 was accepted.
    struct Case { int lane; int result; };
    const Case cases[] = {
        {7, 0}, {57, -1},   // 57 maps to slot 7 in mode 1
        {1, 0}, {50, 0}, {51, -1},
        {0, 0},             // the broadcast slot
        {-1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(channel.AddLane(c.lane), c.result) << c.lane;
    // Asking for 57 returns lane 7's slot, so lookup goes through the slot an address maps to
    // rather than through registered addresses.
    LaneSlot* s = channel.SlotOfAddress(57);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->targetAddress, 7);
    EXPECT_EQ(s->slotNumber, 7);
    EXPECT_EQ(s->portIndex, 2);
    EXPECT_EQ(s->active, 1);

    // With this identity and port index 0, 64 is accepted while 65 and 200 are refused, and an
    // address never registered finds no slot.
    LineChannel direct;
    direct.SetIdentity(1, 0x80, 0);  // addressing by the address itself
    EXPECT_EQ(direct.AddLane(64), 0);
    EXPECT_EQ(direct.AddLane(65), -1);
    EXPECT_EQ(direct.AddLane(200), -1);
    EXPECT_EQ(direct.SlotOfAddress(200), nullptr);
}

TEST_F(LineChannelTest, SendMsgSetsTheLinesFieldsAndDropsMessagesToUnknownLanes)
{
    channel.AddLane(3);
    // A message to an unregistered lane is neither queued nor kept; only the log line records it.
    channel.SendMsg(ToLane(4));  // not registered
    EXPECT_EQ(channel.Count(QueueKind::Send), 0u);
    EXPECT_NE(bvtest::TempFolder::Read("BVLog.txt").find("Message sent to illegal ID (4)"), std::string::npos);

    // Past failures choose the tries: up to 5 consecutive failures give 3, from 6 on only 1.
    // Taking the head uses one, so 5 failures give triesLeft 2 and 250 give 0.
    struct Case { uint32_t failures; int tries; };
    const Case cases[] = {{0, 3}, {5, 3}, {6, 1}, {250, 1}};
    for (const Case& c : cases) {
        channel.Slot(3).consecutiveFailures = c.failures;
        channel.SendMsg(ToLane(3));
        LineMessage head;
        uint64_t id = 0;
        ASSERT_EQ(channel.TakeSendHead(head, id), LineChannel::Head::Message);
        EXPECT_EQ(head.triesLeft, c.tries - 1) << c.failures;  // one try taken
        EXPECT_EQ(head.slot, 3);
        EXPECT_EQ(head.portIndex, 2);
        EXPECT_EQ(head.answerExpected, 1);
        EXPECT_EQ(head.raw, 0);
        // The head stays queued after TakeSendHead; dropping it by id leaves the queue empty for
        // the next case.
        channel.DropSend(id);
    }

    // For a broadcast the target address moves into the slot field and the target becomes 0. No
    // answer is expected, and taking the head leaves triesLeft at 1 rather than decreasing it.
    auto all = ToLane(0);
    all->broadcast = 1;
    all->targetAddress = 60;
    channel.SendMsg(std::move(all));
    LineMessage head;
    uint64_t id = 0;
    ASSERT_EQ(channel.TakeSendHead(head, id), LineChannel::Head::Broadcast);
    EXPECT_EQ(head.slot, 60);
    EXPECT_EQ(head.targetAddress, 0);
    EXPECT_EQ(head.answerExpected, 0);
    EXPECT_EQ(head.triesLeft, 1);
}

TEST_F(LineChannelTest, AMessageOutOfTriesIsDroppedAndOnlyItsOwnIdDropsIt)
{
    channel.AddLane(3);
    channel.SendMsg(ToLane(3, 0x01));
    channel.SendMsg(ToLane(3, 0x02));
    LineMessage head;
    uint64_t first = 0, id = 0;
    // The first message keeps the head for all three of its tries, and each take returns the same
    // id.
    ASSERT_EQ(channel.TakeSendHead(head, first), LineChannel::Head::Message);
    ASSERT_EQ(channel.TakeSendHead(head, id), LineChannel::Head::Message);
    ASSERT_EQ(channel.TakeSendHead(head, id), LineChannel::Head::Message);
    EXPECT_EQ(id, first);
    EXPECT_EQ(head.data[3], 0x01);
    // The fourth take finds no tries left, reports Exhausted and removes the message, so the next
    // take reaches the second one.
    EXPECT_EQ(channel.TakeSendHead(head, id), LineChannel::Head::Exhausted);
    ASSERT_EQ(channel.TakeSendHead(head, id), LineChannel::Head::Message);
    EXPECT_EQ(head.data[3], 0x02);
    // Ids stay tied to their own message: dropping an id already removed leaves the second message
    // queued.
    channel.DropSend(first);  // already gone: the second stays
    EXPECT_EQ(channel.Count(QueueKind::Send), 1u);
    channel.DropSend(id);
    EXPECT_EQ(channel.TakeSendHead(head, id), LineChannel::Head::None);
}

TEST_F(LineChannelTest, CopiesAreBoundedAndStopWhileNobodyReads)
{
    platform::ManualClock clock;
    // Each queued copy is stamped with the clock's tick, so this value is checked on the oldest
    // copy below.
    clock.tick = 100000;
    platform::SetClock(&clock);
    LineMessage m{};
    channel.QueueCopy(m);
    EXPECT_EQ(channel.Count(QueueKind::Copies), 0u);  // copies are off

    channel.CopiesOn();
    // Queuing 10 more than the limit drops the 10 oldest. The index kept in data[1] shows that the
    // oldest left is number 10.
    for (size_t k = 0; k < LineChannel::kCopyLimit + 10; ++k) {
        m.data[1] = static_cast<uint8_t>(k);
        channel.QueueCopy(m);
    }
    EXPECT_EQ(channel.Count(QueueKind::Copies), LineChannel::kCopyLimit);
    auto oldest = channel.GetCopy();
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->data[1], 10);  // the ten oldest went first
    EXPECT_EQ(oldest->tick, 100000u);

    // The monitor stops reading (its window changed channel): copies stop.
    clock.Advance(LineChannel::kCopyReaderGoneMs + 1);
    // Once no reader has called GetCopy for longer than kCopyReaderGoneMs, QueueCopy adds nothing.
    size_t before = channel.Count(QueueKind::Copies);
    channel.QueueCopy(m);
    EXPECT_EQ(channel.Count(QueueKind::Copies), before);
    channel.GetCopy();  // it reads again
    channel.QueueCopy(m);
    // GetCopy took one and the next QueueCopy added one again, so the count is back at its earlier
    // value and copies run once more.
    EXPECT_EQ(channel.Count(QueueKind::Copies), before);

    // On and off each drop the oldest record, and off stops the copies.
    channel.CopiesOff();
    // Turning copies off drops one record and stops queuing; turning them on drops one more,
    // leaving two fewer than before.
    EXPECT_EQ(channel.Count(QueueKind::Copies), before - 1);
    channel.QueueCopy(m);
    EXPECT_EQ(channel.Count(QueueKind::Copies), before - 1);
    channel.CopiesOn();
    EXPECT_EQ(channel.Count(QueueKind::Copies), before - 2);
}

TEST_F(LineChannelTest, DecodeFillsTheLinesFields)
{
    // Address 55 is registered on slot 5, so the decoded frame below is matched to that slot.
    channel.AddLane(55);  // slot 5
    LineMessage r{};
    const uint8_t frame[] = {0xC5, 0x40, 0x57, 0x0F, 0x15, 0x99, 0x0D};
    // A raw record keeps the frame's byte count in data[0] and its bytes from data[1] on; Decode
    // rewrites the count to 4 and clears raw.
    r.data[0] = sizeof frame;
    std::copy(frame, frame + sizeof frame, r.data + 1);
    r.raw = 1;
    ASSERT_TRUE(channel.Decode(r, false));
    EXPECT_EQ(r.data[0], 4);
    EXPECT_EQ(r.slot, 5);
    EXPECT_EQ(r.targetAddress, 55);
    EXPECT_EQ(r.portIndex, 2);
    EXPECT_EQ(r.broadcast, 0);
    EXPECT_EQ(r.raw, 0);

    LineMessage bad{};
    // Only the sixth byte differs from the good frame. Decode fails, empties the record and logs
    // the received 152 against the computed 153.
    const uint8_t wrong[] = {0xC5, 0x40, 0x57, 0x0F, 0x15, 0x98, 0x0D};
    bad.data[0] = sizeof wrong;
    std::copy(wrong, wrong + sizeof wrong, bad.data + 1);
    // Decode zeroes the failed record's length, so an untouched copy is kept for the channel that
    // skips the check.
    LineMessage badCopy = bad;
    EXPECT_FALSE(channel.Decode(bad, false));
    EXPECT_EQ(bad.data[0], 0);
    EXPECT_NE(bvtest::TempFolder::Read("BVLog.txt").find("CRC error Msg=152 Calc=153 Len=4"), std::string::npos);

    // Without checksum tests (4800-baud lines) the frame is taken.
    LineChannel slow;
    slow.SetIdentity(1, 0x91, 0);
    EXPECT_TRUE(slow.Decode(badCopy, false));
}

class OpenCloseTest : public bvtest::InTempFolder {
protected:
    // The tests map Com8 to a missing path or a pseudo-terminal; resetting the mapping keeps later
    // tests from opening those.
    void TearDown() override { platform::SetComDevice(8, ""); }
};

TEST_F(OpenCloseTest, OpenAndCloseCodes)
{
    CBVSerCom line;
    // -100 answers both closing a line that isn't open and opening one that already is.
    EXPECT_EQ(line.PortClose(), -100);
    platform::SetComDevice(8, "/nonexistent/ttyBV8");
    // A device path that can't be opened gives -101 and leaves the port number at 0.
    EXPECT_EQ(line.PortOpen(8, 0x81, 0), -101);
    EXPECT_EQ(line.PortNumber(), 0);
    // A USB line opens whether its adapter is there or not.
    EXPECT_EQ(line.PortOpen(8, 0xA1, 0), 1);
    EXPECT_EQ(line.LineState(), 0);
    EXPECT_EQ(line.PortOpen(8, 0xA1, 0), -100);
    EXPECT_EQ(line.PortClose(), 0);
    EXPECT_EQ(line.PortNumber(), 0);

    auto [mine, other] = platform::MemoryPort::MakePair();
    // An open on a given port object reports line state 2, while the USB kind above reported 0;
    // the port index given here is kept.
    ASSERT_EQ(line.PortOpen(std::move(mine), 8, 0x81, 3), 1);
    EXPECT_EQ(line.LineState(), 2);
    EXPECT_EQ(line.PortIndex(), 3);
    EXPECT_EQ(line.AddLane(12), 0);
    auto [again, unused] = platform::MemoryPort::MakePair();
    // The refused second open keeps the first port index and the registered lanes active, and it
    // logs which port is already open.
    EXPECT_EQ(line.PortOpen(std::move(again), 8, 0x81, 0), -100);
    EXPECT_EQ(line.PortIndex(), 3);
    EXPECT_EQ(line.GetLaneSlot(12)->active, 1);
    std::string log = bvtest::TempFolder::Read("BVLog.txt");
    EXPECT_NE(log.find("Port 0 already open with Com8!"), std::string::npos);

    EXPECT_EQ(line.PortClose(), 0);
    EXPECT_EQ(line.PortNumber(), 0);
    // Closing deactivates every registered lane, so a reopened line starts without active lanes.
    EXPECT_EQ(line.GetLaneSlot(12)->active, 0);
    EXPECT_EQ(line.PortClose(), -100);
}

TEST_F(OpenCloseTest, AFailedSetUpLeavesTheLineOpenForItsClose)
{
    class Unconfigurable : public platform::Port {
    public:
        int Configure(const platform::PortSettings&) override { return EIO; }
        int SetRts(bool) override { return 0; }
        int SetDtr(bool) override { return 0; }
        int InputCount(size_t& c) override { c = 0; return 0; }
        int TakeErrors(unsigned& e) override { e = 0; return 0; }
        int Read(void*, size_t, size_t& got) override { got = 0; return 0; }
        int WaitInput(int64_t) override { return 0; }
        void Wake() override {}
        int Write(const void*, size_t, int, size_t& w) override { w = 0; return EIO; }
        int Purge() override { return 0; }
        int Close() override { return 0; }
    };
    CBVSerCom line;
    // Configure failing makes the open return -104, but the port number stays 2, so the line still
    // counts as open and PortClose can release it.
    EXPECT_EQ(line.PortOpen(std::make_unique<Unconfigurable>(), 2, 0x81, 0), -104);
    EXPECT_EQ(line.PortNumber(), 2);
    EXPECT_EQ(line.PortClose(), 0);
    EXPECT_EQ(line.PortNumber(), 0);
}

namespace {

// A driver that has the RS-485 mode or refuses it; the modem lines it takes.
bool g_driverHasRs485 = false;
// Only the RS-485 get and set requests depend on the flag; every other request, such as the modem
// lines, succeeds.
int Rs485Driver(int, unsigned long request, void*)
{
    if (request == TIOCGRS485 || request == TIOCSRS485)
        return g_driverHasRs485 ? 0 : ENOTTY;
    return 0;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // The search restarts one character past each match, so overlapping occurrences are counted
    // too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST_F(OpenCloseTest, HowTheBusDirectionIsSwitchedIsLoggedOnceForADevice)
{
    platform::PseudoTerminal pty;
    ASSERT_EQ(pty.Open(), 0);
    platform::SetComDevice(8, pty.SlavePath());
    platform::SetPortIoctl(&Rs485Driver);
    const std::string byDriver = "Com8 on " + pty.SlavePath() + ": bus direction by the driver's RS-485 mode";
    const std::string byRts = "Com8 on " + pty.SlavePath() + ": bus direction by RTS, released when the frame has left";
    // Reopened as the range does at every set-up: told once, and told again
    // when another adapter behind the same name answers otherwise.
    for (bool rs485 : {true, true, false, false}) {
        g_driverHasRs485 = rs485;
        CBVSerCom line;
        ASSERT_EQ(line.PortOpen(8, 0x81, 0), 1);
        EXPECT_EQ(line.PortClose(), 0);
    }
    platform::SetPortIoctl(nullptr);
    const std::string log = bvtest::TempFolder::Read("BVLog.txt");
    EXPECT_EQ(Count(log, byDriver), 1u) << log;
    EXPECT_EQ(Count(log, byRts), 1u) << log;
    // The driver line must come before the RTS line, matching the order in which the adapters
    // answered.
    EXPECT_LT(log.find(byDriver), log.find(byRts));
}
