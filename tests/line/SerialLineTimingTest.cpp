// The serial line's timing against answers that come late, stop in their
// middle, get lost or babble on, and against its own thread being held up:
// the line's threads on a pseudo-terminal wired to simulated units whose
// time the test drives (bvsim::Wire). Time moves only while the line waits,
// so every run goes the same way however busy the machine is, and each case
// is judged, never skipped.
#include "tests/line/LineMessages.h"
#include "tests/line/LineOnWire.h"
#include "tests/support/BusWatch.h"
#include "line/BVSerCom.h"
#include "line/SerialFrame.h"
#include "platform/ports/Port.h"
#include "platform/system/Clock.h"
#include "tools/bvsim/lib/Wire.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace serial_line_timing_test {

using bvsim::Bytes;

constexpr int kCom = 1;
constexpr int kPortIndex = 2;

using linetest::Command;
using linetest::Count;
using linetest::Payload;

// A message of a shot's length, so that an answer takes the wire for a while.
Bytes Message(int lane, uint8_t tag)
{
    Bytes m = {0x40, 0x50, static_cast<uint8_t>(lane), tag};
    for (uint8_t k = 0; k < 40; ++k)
        m.push_back(static_cast<uint8_t>(0x20 + k));
    return m;
}

// The line's end of the wire, through which the line's thread can be held
// up right after it handed a poll to the port, as a busy computer may hold
// it before it notes the time: the wire's time goes on meanwhile, the poll
// leaves the wire and the unit's answer comes.
class HeldAfterPoll : public platform::Port {
public:
    explicit HeldAfterPoll(std::unique_ptr<platform::Port> port) : m_port(std::move(port)) {}

    // The next poll of slot is followed by a hold of ms.
    void HoldAfterNextPoll(int slot, int ms)
    {
        m_ms = ms;
        m_slot = slot;
    }
    bool Holding() const { return m_slot != 0; }

    int Write(const void* data, size_t size, int timeoutMs, size_t& written) override
    {
        const int e = m_port->Write(data, size, timeoutMs, written);
        const auto* bytes = static_cast<const uint8_t*>(data);
        const int slot = m_slot;
        if (slot != 0 && size == 2 && bytes[0] == 0x40 + slot && bytes[1] == 0x0D) {
            m_port->SleepUntil(m_port->Counter() + static_cast<int64_t>(m_ms) * platform::HighResFrequency() / 1000);
            m_slot = 0;
        }
        return e;
    }
    int Configure(const platform::PortSettings& settings) override { return m_port->Configure(settings); }
    int SetRts(bool on) override { return m_port->SetRts(on); }
    int SetDtr(bool on) override { return m_port->SetDtr(on); }
    bool CallerKeysRts() const override { return m_port->CallerKeysRts(); }
    int InputCount(size_t& count) override { return m_port->InputCount(count); }
    int TakeErrors(unsigned& errors) override { return m_port->TakeErrors(errors); }
    int Read(void* buffer, size_t size, size_t& got) override { return m_port->Read(buffer, size, got); }
    int WaitInput(int64_t timeoutUs) override { return m_port->WaitInput(timeoutUs); }
    void Wake() override { m_port->Wake(); }
    int Purge() override { return m_port->Purge(); }
    int Close() override { return m_port->Close(); }
    int64_t Counter() override { return m_port->Counter(); }
    void SleepUntil(int64_t counter) override { m_port->SleepUntil(counter); }

private:
    std::unique_ptr<platform::Port> m_port;
    std::atomic<int> m_slot{0};
    std::atomic<int> m_ms{0};
};

class SerialLineTimingTest : public linetest::LineOnWireTest {
protected:
    // A line on a fresh wire with units on lanes first..last that have all
    // answered: each has had its exchange, and is waited for past the answer
    // time from now on.
    void StartLine(int first, int last, bvsim::BusOptions options = {})
    {
        line.reset();
        wire.reset();
        {
            std::lock_guard<std::mutex> hold(m_lock);
            acknowledged.clear();
            polled.clear();
            frames.clear();
        }
        wire = std::make_unique<bvsim::Wire>(options);
        ASSERT_EQ(wire->Open(), 0);
        wire->Units().SetTrace(true);
        wire->Units().SetListener([this](const bvsim::BusEvent& e) {
            std::lock_guard<std::mutex> hold(m_lock);
            if (e.kind == bvsim::BusEvent::Acknowledged)
                acknowledged.push_back({e.lane, wire->Units().PollOrder().size(), e.time});
            if (e.kind == bvsim::BusEvent::FrameIn && e.bytes.size() == 2 && e.bytes[0] >= 0x41 && e.bytes[0] < 0x7B)
                polled.push_back({e.bytes[0] - 0x40, 0, e.time});
            if (e.kind == bvsim::BusEvent::FrameIn || e.kind == bvsim::BusEvent::FrameOut)
                frames.push_back({e.kind == bvsim::BusEvent::FrameIn, e.lane, e.bytes, e.time});
        });
        line = std::make_unique<CBVSerCom>();
        auto port = std::make_unique<HeldAfterPoll>(wire->LinePort());
        held = port.get();
        ASSERT_EQ(line->PortOpen(std::move(port), kCom, 0x81, kPortIndex), 1);
        for (int lane = first; lane <= last; ++lane) {
            ASSERT_TRUE(wire->Units().AddUnit(lane));
            ASSERT_EQ(line->AddLane(lane), 0);
        }
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] {
            for (int lane = first; lane <= last; ++lane)
                if (Slot(lane).okPoll == 0 || Slot(lane).consecutiveFailures != 0)
                    return false;
            return true;
        }, 5000));
    }

    std::vector<int> Polls(size_t from, size_t to)
    {
        std::vector<int> order = wire->Units().PollOrder();
        to = std::min(to, order.size());
        return from < to ? std::vector<int>(order.begin() + static_cast<long>(from), order.begin() + static_cast<long>(to))
                         : std::vector<int>{};
    }

    // What the units had acknowledged: the lane, the polls heard by then and when.
    struct Ack {
        int lane;
        size_t polls;
        int64_t at;
    };
    std::vector<Ack> Acks()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return acknowledged;
    }
    // Milliseconds of the wire's time between the first two polls of a slot
    // from the nth poll of all on.
    double AskedAgainAfterMs(int slot, size_t from)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<int64_t> at;
        for (size_t k = from; k < polled.size(); ++k)
            if (polled[k].lane == slot)
                at.push_back(polled[k].at);
        return at.size() < 2 ? -1 : static_cast<double>(at[1] - at[0]) * 1000.0 / platform::HighResFrequency();
    }

    size_t PolledSoFar()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return polled.size();
    }
    // When a slot was first polled from the nth poll of all on (-1: not yet).
    int64_t FirstPollOf(int slot, size_t from)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (size_t k = from; k < polled.size(); ++k)
            if (polled[k].lane == slot)
                return polled[k].at;
        return -1;
    }
    static double MsSince(int64_t from, int64_t to)
    {
        return static_cast<double>(to - from) * 1000.0 / platform::HighResFrequency();
    }

    // The message of a unit that had answered went out once, arrived once and
    // was acknowledged, and its unit was asked for it at most twice with no
    // other unit polled in between: it never waited for the next round.
    void ExpectTakenWithoutARound(int lane, const Bytes& message, size_t pollsBefore, int asked)
    {
        std::vector<Ack> acks = Acks();
        ASSERT_EQ(acks.size(), 1u);
        EXPECT_EQ(acks[0].lane, lane);
        std::vector<int> polls = Polls(pollsBefore, acks[0].polls);
        while (!polls.empty() && polls.front() != lane)
            polls.erase(polls.begin());
        EXPECT_EQ(polls, std::vector<int>(static_cast<size_t>(asked), lane));
        auto got = Received();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(Payload(*got[0]), message);
        EXPECT_EQ(Unit(lane).acknowledged, 1);
    }

    // A frame on the wire: the line's, or a unit's; end, when its last byte was on the wire.
    struct WireFrame {
        bool ours;
        int lane;
        Bytes bytes;
        int64_t end;
        double StartMs() const { return EndMs() - static_cast<double>(bytes.size()) * kByteMs; }
        double EndMs() const { return static_cast<double>(end) * 1000.0 / platform::HighResFrequency(); }
    };
    static constexpr double kByteMs = 11.0 * 1000.0 / 9600.0;
    size_t FramesSoFar()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return frames.size();
    }
    std::vector<WireFrame> FramesFrom(size_t from)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return from < frames.size() ? std::vector<WireFrame>(frames.begin() + static_cast<long>(from), frames.end())
                                    : std::vector<WireFrame>{};
    }
    // Each poll of a lane that its unit did not answer, in order: how long
    // from the end of that poll to the start of the line's next frame.
    std::vector<double> MissCosts(int lane, size_t from)
    {
        const std::vector<WireFrame> all = FramesFrom(from);
        std::vector<double> costs;
        for (size_t k = 0; k < all.size(); ++k) {
            if (!all[k].ours || all[k].bytes != Bytes{static_cast<uint8_t>(0x40 + lane), 0x0D})
                continue;
            size_t next = k + 1;
            bool answered = false;
            for (; next < all.size() && !all[next].ours; ++next)
                answered = answered || all[next].lane == lane;
            if (!answered && next < all.size())
                costs.push_back(all[next].StartMs() - all[k].EndMs());
        }
        return costs;
    }

    HeldAfterPoll* held = nullptr;  // the line's port, the line's
    std::vector<Ack> acknowledged;
    std::vector<Ack> polled;  // the slot polled (in lane) and when
    std::vector<WireFrame> frames;
    std::mutex m_lock;
};

// However late a unit's answer comes up to a second after the poll, its
// message is taken: one that begins within the answer time (45 ms; the
// unit's turnaround is 20 ms) once, at its asking; a later one is not
// waited for, the bus goes on, and the message is taken when the unit is
// asked again, or in its turn. A unit that still hears the bus while it
// holds its answer answers the askings meanwhile too, with the same message
// (none was acknowledged yet): the copies that reach their unit's turn are
// taken as sent (the range keeps each shot once). A unit that hears nothing
// until its answer is out sends it once.
TEST_F(SerialLineTimingTest, AnAnswerHeldUpToASecondIsTakenOnce)
{
    const Bytes message = Message(3, 0x21);
    std::vector<int> holds;
    for (int heldMs = 0; heldMs <= 1000; heldMs += 10)
        holds.push_back(heldMs);
    for (int heldMs = 212; heldMs <= 258; heldMs += 2)
        if (heldMs % 10 != 0)
            holds.push_back(heldMs);
    std::sort(holds.begin(), holds.end());
    for (bool deaf : {false, true}) {
        for (int heldMs : holds) {
            SCOPED_TRACE(testing::Message() << "held " << heldMs << " ms" << (deaf ? ", deaf meanwhile" : ""));
            StartLine(1, 5);
            const size_t pollsBefore = wire->Units().PollOrder().size();
            ASSERT_TRUE(wire->Units().SetDelayedAnswers(3, heldMs, 1, deaf));
            ASSERT_TRUE(wire->Units().QueueMessage(3, message));
            ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(3).acknowledged == 1; }, 5000));
            // Whatever was still on its way has come and gone.
            ASSERT_TRUE(wire->RunFor(2000));
            if (heldMs <= 25) {
                ExpectTakenWithoutARound(3, message, pollsBefore, 1);
            } else {
                auto got = Received();
                ASSERT_GE(got.size(), 1u);
                if (deaf)
                    EXPECT_EQ(got.size(), 1u);
                for (const auto& m : got)
                    EXPECT_EQ(Payload(*m), message);
            }
            if (HasFailure())
                return;
        }
    }
}

// A command's acknowledgement held up the same way: within the answer time
// it ends the command's one sending; later, the command goes again at once
// (three times at most), the bus not waiting for the held one, and the unit
// has heard it.
TEST_F(SerialLineTimingTest, AHeldUpAcknowledgementIsNotWaitedFor)
{
    const Bytes command = {0x40, 0x57, 3, 0x21, 0x22};
    for (bool deaf : {false, true}) {
        for (int heldMs : {0, 20, 100, 220, 226, 230, 234, 240, 250, 300, 500, 800, 1000}) {
            SCOPED_TRACE(testing::Message() << "held " << heldMs << " ms" << (deaf ? ", deaf meanwhile" : ""));
            StartLine(1, 5);
            ASSERT_TRUE(wire->Units().SetDelayedAnswers(3, heldMs, 1, deaf));
            line->SendMsg(Command(3, command));
            ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return line->QueueCount(QueueKind::Send) == 0; }, 5000));
            ASSERT_TRUE(wire->RunFor(2000));
            const std::vector<Bytes> heard = wire->Units().Commands(3);
            ASSERT_FALSE(heard.empty());
            for (const Bytes& h : heard)
                EXPECT_EQ(h, command);
            if (heldMs <= 20) {
                EXPECT_EQ(heard.size(), 1u);
                EXPECT_EQ(Slot(3).okSend, 1u);
                EXPECT_EQ(Slot(3).failedSend, 0u);
                for (int lane : {1, 2, 4, 5})
                    EXPECT_EQ(Slot(lane).failedPoll, 0u) << "lane " << lane;
            } else {
                EXPECT_LE(Slot(3).okSend + Slot(3).failedSend, 3u);
            }
            if (HasFailure())
                return;
        }
    }
}

// An answer whose bytes stop for the partial silence (40 ms) is cut off:
// the burst ends there, the unit is asked again at once and its whole answer
// taken, whatever of the cut one comes late is passed over. A shorter pause
// is no cut. The cut is logged once for the lane however often it happens.
TEST_F(SerialLineTimingTest, ACutAnswerCostsOneMoreAsking)
{
    struct Case {
        const char* name;
        int pauseMs;  // the rest of the next answer follows after this
        int cuts;     // the next answers stop for good
        int asked;    // askings until the message is taken; 0: a round later
        bool logged;
    };
    const Case cases[] = {
        {"a pause of 30 ms", 30, 0, 1, false},
        {"one answer cut off", 0, 1, 2, true},
        {"the rest 45 ms later", 45, 0, 2, true},
        {"the rest 100 ms later", 100, 0, 2, true},
        {"the rest 500 ms later", 500, 0, 2, true},
        {"two answers cut off", 0, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;
        LogLevel(70);
        StartLine(1, 5);
        const size_t pollsBefore = wire->Units().PollOrder().size();
        const size_t pollsFrom = PolledSoFar();
        const Bytes message = Message(3, 0x42);
        ASSERT_TRUE(wire->Units().SetAnswerPause(3, c.pauseMs, c.pauseMs > 0 ? 1 : 0));
        ASSERT_TRUE(wire->Units().SetCutAnswers(3, c.cuts));
        ASSERT_TRUE(wire->Units().QueueMessage(3, message));
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(3).acknowledged == 1; }, 10000));
        ASSERT_TRUE(wire->RunFor(2000));
        if (c.asked > 0) {
            ExpectTakenWithoutARound(3, message, pollsBefore, c.asked);
            // Asked again as soon as the bytes stopped for the partial
            // silence: the unit's turnaround, half its answer (25 bytes),
            // 40 ms, and the poll; not the longest frame's time on top.
            if (c.asked == 2)
                EXPECT_LT(AskedAgainAfterMs(3, pollsFrom), 20 + 30 + 40 + 10);
        } else {
            auto got = Received();
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(Payload(*got[0]), message);
        }
        EXPECT_EQ(Slot(3).failedReceive, 0u);
        for (int lane : {1, 2, 4, 5})
            EXPECT_EQ(Slot(lane).failedPoll, 0u) << "lane " << lane;
        line.reset();
        const std::string log = Log();
        EXPECT_EQ(Count(log, "Answer cut off at slot 3 Com1"), c.logged ? 1 : 0) << log;
        EXPECT_EQ(Count(log, "Answer cut off"), c.logged ? 1 : 0) << log;
    }
}

// A unit that answered before and whose answer is then lost (none came, it
// was garbled, it stopped in its middle) is polled again at once, before the
// next unit: its message does not wait for the next round. A unit that keeps
// failing is polled again only once, and then in its turn.
TEST_F(SerialLineTimingTest, ALostAnswerIsAskedForAgainAtOnce)
{
    struct Case {
        const char* name;
        std::function<bool(bvsim::Bus&)> fault;
        uint32_t failedPolls, failedReceives;
        int asked;  // 0: a round later
    };
    const Case cases[] = {
        {"no answer", [](bvsim::Bus& b) { return b.SetLostAnswers(3, 1); }, 1, 0, 2},
        {"a wrong checksum", [](bvsim::Bus& b) { return b.SetChecksumErrors(3, 1); }, 0, 1, 2},
        {"an answer cut off", [](bvsim::Bus& b) { return b.SetCutAnswers(3, 1); }, 1, 0, 2},
        {"no answer three times", [](bvsim::Bus& b) { return b.SetLostAnswers(3, 3); }, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLine(1, 5);
        const size_t pollsBefore = wire->Units().PollOrder().size();
        ASSERT_TRUE(c.fault(wire->Units()));
        const Bytes message = {0x40, 0x50, 3, 0x42};
        ASSERT_TRUE(wire->Units().QueueMessage(3, message));
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(3).acknowledged == 1; }, 10000));
        ASSERT_TRUE(wire->RunFor(1000));
        if (c.asked > 0)
            ExpectTakenWithoutARound(3, message, pollsBefore, c.asked);
        // Slot 3 twice in a row once, never three times.
        std::vector<int> order = Polls(pollsBefore, SIZE_MAX);
        int twice = 0;
        for (size_t k = 1; k < order.size(); ++k) {
            twice += order[k] == 3 && order[k - 1] == 3;
            if (k >= 2)
                EXPECT_FALSE(order[k] == 3 && order[k - 1] == 3 && order[k - 2] == 3) << k;
        }
        EXPECT_EQ(twice, 1);
        EXPECT_EQ(Slot(3).failedPoll, c.failedPolls);
        EXPECT_EQ(Slot(3).failedReceive, c.failedReceives);
    }
}

// A unit that misses polls as on a loose cable (every other poll it hears,
// the askings again included, or half of them at random) costs the bus no
// more a miss than a unit that does not answer: from the end of the poll it
// missed to the start of the line's next frame, the answer time and the
// frame silence (60 ms) at most, whether the units answer when they always
// do or anywhere up to 12 ms later, as real units do; from its first miss
// on, and after an answer of it that came late. Its messages still never
// wait for a round; the others lose nothing.
TEST_F(SerialLineTimingTest, AFlakyUnitCostsTheAnswerTimeAMiss)
{
    struct Case {
        const char* name;
        bool atRandom;
        int jitterMs;
    };
    const Case cases[] = {
        {"every other poll", false, 0},
        {"every other poll, answers varying", false, 12},
        {"half at random", true, 0},
        {"half at random, answers varying", true, 12},
    };
    constexpr double kAnswerAndSilenceMs = 45 + 15;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvsim::BusOptions options;
        options.jitterMs = c.jitterMs;
        StartLine(1, 5, options);
        const size_t from = FramesSoFar();
        ASSERT_TRUE(wire->Units().SetFlaky(3, 2, c.atRandom));
        ASSERT_TRUE(wire->RunFor(30000));
        const std::vector<double> costs = MissCosts(3, from);
        ASSERT_GE(costs.size(), 40u);
        std::string shape;  // L a miss waited for past the answer time, s one that was not
        for (double cost : costs)
            shape += cost > kAnswerAndSilenceMs ? 'L' : 's';
        EXPECT_EQ(shape.find('L'), std::string::npos) << shape;

        // Its message comes once; missing every other poll, at its next poll
        // or at the asking again after it (missing half at random, it may
        // miss that too).
        const size_t pollsBefore = wire->Units().PollOrder().size();
        const Bytes message = Message(3, 0x31);
        ASSERT_TRUE(wire->Units().QueueMessage(3, message));
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(3).acknowledged == 1; }, 10000));
        ASSERT_TRUE(wire->RunFor(1000));
        const std::vector<Ack> acks = Acks();
        ASSERT_EQ(acks.size(), 1u);
        std::vector<int> polls = Polls(pollsBefore, acks[0].polls);
        while (!polls.empty() && polls.front() != 3)
            polls.erase(polls.begin());
        if (!c.atRandom)
            EXPECT_TRUE(polls == std::vector<int>{3} || polls == (std::vector<int>{3, 3}))
                << testing::PrintToString(polls) << " shape " << shape;
        auto got = Received();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(Payload(*got[0]), message);
        for (int lane : {1, 2, 4, 5})
            EXPECT_EQ(Slot(lane).failedPoll + Slot(lane).failedReceive, 0u) << "lane " << lane;
        if (HasFailure())
            return;
    }
}

// A unit's answer held up past its wait may begin just after a broadcast,
// while the line listens after it (for the answer time, as after any frame):
// whether the line was about to ask the unit again, or had given it up after
// the asking again went unanswered too. Such an answer is no echo of the
// broadcast (nobody answers one): the line hears it out, takes it and
// acknowledges it at once, and the unit's message costs one send, not a
// round. Looked at with the answer beginning from the end of the broadcast
// to 40 ms after it, in steps of about 2 ms; the bus is never silent longer
// than the answer time and the frame silence.
TEST_F(SerialLineTimingTest, AHeldAnswerAfterABroadcastCostsOneSend)
{
    struct Case {
        const char* name;
        int missesBefore;  // polls of the unit that went unanswered when the broadcast is queued
        int fromMs, toMs;  // how long the unit holds its answer
    };
    const Case cases[] = {
        {"to be asked again", 0, 40, 300},
        {"given up after the asking again", 2, 80, 200},
    };
    const Bytes broadcast = {0x40, 0x59, 0, 1, 2, 3};
    constexpr double kAnswerAndSilenceMs = 45 + 15;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> judged;  // ms after the broadcast, rounded
        for (int heldMs = c.fromMs; heldMs <= c.toMs; heldMs += 2) {
            StartLine(1, 5);
            const size_t from = FramesSoFar();
            const uint32_t failedBefore = Slot(3).failedPoll;
            const Bytes message = Message(3, 0x44);
            ASSERT_TRUE(wire->Units().SetDelayedAnswers(3, heldMs, 1, true));
            ASSERT_TRUE(wire->Units().QueueMessage(3, message));
            // The unit heard its poll and holds its answer.
            ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] {
                return Unit(3).framesSent == 1 && Slot(3).failedPoll >= failedBefore + c.missesBefore;
            }, 5000, 1));
            line->SendMsg(linetest::ToAll(broadcast));
            ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(3).acknowledged >= 1; }, 5000));
            ASSERT_TRUE(wire->RunFor(1000));

            // Where the answer began, after the end of the broadcast.
            const std::vector<WireFrame> all = FramesFrom(from);
            double broadcastEnd = -1, answerStart = -1;
            for (const WireFrame& f : all) {
                if (f.ours && f.bytes.size() > 2 && f.bytes[0] == SerialFrame::kBroadcastAddress && broadcastEnd < 0)
                    broadcastEnd = f.EndMs();
                if (!f.ours && f.lane == 3 && f.bytes.size() > 2 && answerStart < 0)
                    answerStart = f.StartMs();
            }
            ASSERT_GE(broadcastEnd, 0);
            ASSERT_GE(answerStart, 0);
            const double after = answerStart - broadcastEnd;
            SCOPED_TRACE(testing::Message() << "held " << heldMs << " ms, beginning " << after
                                            << " ms after the broadcast");
            if (after < 0 || after > 40)
                continue;
            judged.insert(static_cast<int>(after));
            EXPECT_EQ(Unit(3).framesSent, 1);
            EXPECT_EQ(Unit(3).acknowledged, 1);
            auto got = Received();
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(Payload(*got[0]), message);
            EXPECT_EQ(wire->Units().BroadcastsHeard().size(), 1u);
            EXPECT_EQ(wire->Units().Collisions(), 0);
            EXPECT_EQ(Slot(3).thrownMessages.load(), 0u);
            // (A unit polled while the held answer kept the wire answers
            // only behind it.)
            if (c.missesBefore == 0)
                for (int lane : {1, 2, 4, 5})
                    EXPECT_EQ(Slot(lane).failedPoll + Slot(lane).failedReceive, 0u) << "lane " << lane;
            // The acknowledgement follows the answer's silence at once.
            for (size_t k = 0; k + 1 < all.size(); ++k)
                if (!all[k].ours && all[k].lane == 3 && all[k].bytes.size() > 2)
                    EXPECT_LE(all[k + 1].StartMs() - all[k].EndMs(), kAnswerAndSilenceMs);
            if (HasFailure())
                return;
        }
        // From the broadcast's end to 40 ms after it.
        ASSERT_FALSE(judged.empty());
        EXPECT_LE(*judged.begin(), 2);
        EXPECT_GE(*judged.rbegin(), 36);
        EXPECT_GE(judged.size(), 12u);
    }
}

// A unit that answers once late (40 ms after its poll, still within the
// answer time) and then misses its next poll and the asking again after it,
// round after round: the bus is never silent for longer than the answer time
// and the frame silence, from any frame's end to the next frame's start.
TEST_F(SerialLineTimingTest, ALateAnswerThenTwoMissesNeverSilenceTheBus)
{
    constexpr double kAnswerAndSilenceMs = 45 + 15;
    StartLine(1, 5);
    const size_t from = FramesSoFar();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        const uint32_t okBefore = Slot(3).okPoll;
        ASSERT_TRUE(wire->Units().SetDelayedAnswers(3, 20, 1));  // its turnaround is 20 ms
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Slot(3).okPoll > okBefore; }, 5000));
        const uint32_t failedBefore = Slot(3).failedPoll;
        ASSERT_TRUE(wire->Units().SetLostAnswers(3, 2));
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Slot(3).failedPoll >= failedBefore + 2; }, 5000));
        ASSERT_TRUE(wire->RunFor(500));
    }
    const std::vector<WireFrame> all = FramesFrom(from);
    ASSERT_GT(all.size(), 20u);
    double longest = 0;
    for (size_t k = 0; k + 1 < all.size(); ++k)
        longest = std::max(longest, all[k + 1].StartMs() - all[k].EndMs());
    EXPECT_LE(longest, kAnswerAndSilenceMs);
    for (double cost : MissCosts(3, from))
        EXPECT_LE(cost, kAnswerAndSilenceMs);
    for (int lane : {1, 2, 4, 5})
        EXPECT_EQ(Slot(lane).failedPoll + Slot(lane).failedReceive, 0u) << "lane " << lane;
}

// A unit's message held up past every wait for it may reach the bus just
// before another unit's answer, or right behind it, in one burst (the
// answers to the polls meanwhile wait behind it): the line takes the polled
// unit's answer and throws the other frames away, as ever, and counts each
// on the slot of the unit that sent it, which may have taken the burst's
// acknowledgement for its own (the range then asks it for what it holds).
// Each message is taken once, the thrown ones again in their unit's turn.
TEST_F(SerialLineTimingTest, AMessageThrownFromABurstIsCountedOnItsUnit)
{
    int inOneBurst = 0;
    for (int heldMs = 1300; heldMs <= 1345; heldMs += 5) {
        SCOPED_TRACE(testing::Message() << "held " << heldMs << " ms");
        StartLine(1, 5);
        const size_t from = FramesSoFar();
        const Bytes held = Message(2, 0x52), polled = Message(3, 0x53);
        ASSERT_TRUE(wire->Units().SetDelayedAnswers(2, heldMs, 1, true));
        ASSERT_TRUE(wire->Units().QueueMessage(2, held));
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(2).framesSent == 1; }, 5000, 1));
        ASSERT_TRUE(wire->Units().QueueMessage(3, polled));
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(2).acknowledged == 1 && Unit(3).acknowledged == 1; },
                                      10000));
        ASSERT_TRUE(wire->RunFor(1000));
        // Unit 2's held message and unit 3's answer with no silence between.
        const std::vector<WireFrame> all = FramesFrom(from);
        bool oneBurst = false;
        for (size_t k = 0; k + 1 < all.size(); ++k)
            oneBurst = oneBurst || (!all[k].ours && !all[k + 1].ours &&
                                    std::min(all[k].lane, all[k + 1].lane) == 2 &&
                                    std::max(all[k].lane, all[k + 1].lane) == 3 &&
                                    all[k + 1].StartMs() - all[k].EndMs() < 15);
        if (!oneBurst)
            continue;
        ++inOneBurst;
        EXPECT_GE(Slot(2).thrownMessages.load(), 1u);
        std::vector<Bytes> got;
        for (const auto& m : Received())
            got.push_back(Payload(*m));
        std::sort(got.begin(), got.end());
        std::vector<Bytes> sent{polled, held};
        std::sort(sent.begin(), sent.end());
        EXPECT_EQ(got, sent);
        if (HasFailure())
            return;
    }
    EXPECT_GE(inOneBurst, 3);
}

// A unit whose answers come late now and then, past the answer time, and
// that hears nothing while it holds one: no poll waits for it longer, and
// each of its messages is still taken once, however its lateness falls.
TEST_F(SerialLineTimingTest, AUnitLateNowAndThenHasEachMessageTakenOnce)
{
    StartLine(1, 5);
    int sent = 0;
    for (int heldMs : {300, 226, 500, 240, 1000, 260, 250, 700, 150, 236, 400}) {
        SCOPED_TRACE(testing::Message() << "held " << heldMs << " ms");
        ASSERT_TRUE(wire->Units().SetDelayedAnswers(3, heldMs, 1, true));
        ASSERT_TRUE(wire->Units().QueueMessage(3, Message(3, static_cast<uint8_t>(0x40 + sent))));
        ++sent;
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(3).acknowledged == sent; }, 5000));
        ASSERT_TRUE(wire->RunFor(1000));
        auto got = Received();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(Payload(*got[0]), Message(3, static_cast<uint8_t>(0x40 + sent - 1)));
    }
}

// An idle bus costs its line's thread one timer's wake-up a poll: the bytes
// of the answer end the wait for them, and only the silence after them is
// timed. That is two wake-ups a poll in all, the least that times the
// silence from the answer's last byte (on a pseudo-terminal a wake-up by
// bytes costs near what a timer's does). So from the first rounds of a bus opened afresh (the range opens
// its lines again at every set-up), and on a bus that echoes our frames,
// whose echo ends a wait of its own. The polls come as often as the bus's
// timing lets them, and what is not the usual answer (a message, a
// nothing-to-send late, none) is taken as ever.
TEST_F(SerialLineTimingTest, AnIdleBusWakesByTimerOnceAPoll)
{
    for (bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "echo" : "no echo");
        bvsim::BusOptions options;
        options.echo = echo;
        StartLine(1, 5, options);
        const size_t from = PolledSoFar();
        const long timersBefore = wire->LineTimerWakes();
        ASSERT_TRUE(wire->RunFor(10000));
        const long timers = wire->LineTimerWakes() - timersBefore;
        std::vector<double> gaps;  // from a poll to the next, all of them
        {
            std::lock_guard<std::mutex> hold(m_lock);
            for (size_t k = from + 1; k < polled.size(); ++k)
                gaps.push_back(MsSince(polled[k - 1].at, polled[k].at));
        }
        ASSERT_GE(gaps.size(), 200u);
        const double perPoll = static_cast<double>(timers) / static_cast<double>(gaps.size());
        EXPECT_LE(perPoll, 1.05);
        // The poll (3.4 ms), the turnaround (20 ms), the answer (2.3 ms) and
        // the silence (15 ms), and the echo's time where it comes: never more.
        for (double gap : gaps)
            EXPECT_LT(gap, echo ? 44.0 : 41.5) << "timer's wake-ups a poll " << perPoll;

        // A nothing-to-send later than usual, within the poll's wait, and a
        // message, each taken at its asking.
        for (int heldMs : {3, 12, 20}) {
            SCOPED_TRACE(testing::Message() << "held " << heldMs << " ms");
            ASSERT_TRUE(wire->Units().SetDelayedAnswers(3, heldMs, 1));
            ASSERT_TRUE(wire->RunFor(600));  // some rounds
        }
        const size_t pollsBefore = wire->Units().PollOrder().size();
        const Bytes message = Message(3, 0x61);
        ASSERT_TRUE(wire->Units().QueueMessage(3, message));
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(3).acknowledged == 1; }, 5000));
        ASSERT_TRUE(wire->RunFor(1000));
        ExpectTakenWithoutARound(3, message, pollsBefore, 1);
        for (int lane = 1; lane <= 5; ++lane)
            EXPECT_EQ(Slot(lane).failedPoll + Slot(lane).failedReceive, 0u) << "lane " << lane;
        if (HasFailure())
            return;
    }
}

// Nothing goes out on the bus until a unit's frame has been followed by the
// frame silence (15 ms), however late the frame came: a nothing-to-send a
// few milliseconds later than the unit's usual, after a long run of prompt
// ones, and the answers of units whose timing varies from one to the next
// up to 12 ms.
TEST_F(SerialLineTimingTest, EveryAnswerIsFollowedByTheFrameSilence)
{
    struct Case {
        const char* name;
        int jitterMs;
        std::vector<int> lateMs;  // unit 3's nothing-to-send, held up so, one at a time
    };
    const Case cases[] = {
        {"a nothing-to-send late", 0, {2, 4, 6, 8, 10, 12, 14}},
        {"answers varying", 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvsim::BusOptions options;
        options.jitterMs = c.jitterMs;
        StartLine(1, 5, options);
        // Long enough for the line to know the units and how they answer.
        ASSERT_TRUE(wire->RunFor(5000));
        const size_t from = FramesSoFar();
        for (int lateMs : c.lateMs) {
            ASSERT_TRUE(wire->Units().SetDelayedAnswers(3, lateMs, 1));
            ASSERT_TRUE(wire->RunFor(1000));
        }
        ASSERT_TRUE(wire->RunFor(10000 - 1000 * static_cast<int>(c.lateMs.size())));
        const std::vector<WireFrame> all = FramesFrom(from);
        int answers = 0;
        for (size_t k = 0; k + 1 < all.size(); ++k) {
            if (all[k].ours || all[k + 1].ours == false)
                continue;
            ++answers;
            EXPECT_GE(all[k + 1].StartMs() - all[k].EndMs(), 15.0 - 0.01)
                << "after lane " << all[k].lane << "'s " << bvsim::Hex(all[k].bytes);
        }
        EXPECT_GE(answers, 200);
        for (int lane = 1; lane <= 5; ++lane)
            EXPECT_EQ(Slot(lane).failedPoll + Slot(lane).failedReceive, 0u) << "lane " << lane;
        if (HasFailure())
            return;
    }
}

// A busy computer holding the line's own thread up (after it polled, while
// the answer comes) costs nothing: the answer waits in the port and is taken
// when the thread runs again, however long that was.
TEST_F(SerialLineTimingTest, TheLineThreadHeldUpLosesNoAnswer)
{
    const Bytes message = Message(3, 0x55);
    for (int heldMs : {5, 30, 60, 150, 300, 700, 1500, 3000}) {
        SCOPED_TRACE(testing::Message() << "held " << heldMs << " ms");
        StartLine(1, 5);
        const size_t pollsBefore = wire->Units().PollOrder().size();
        ASSERT_TRUE(wire->Units().QueueMessage(3, message));
        // Up to the poll of unit 3, then the thread is held.
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(3).framesSent == 1; }, 2000, 1));
        wire->HoldLine(heldMs);
        ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(3).acknowledged == 1; }, 5000));
        ASSERT_TRUE(wire->RunFor(1000));
        ExpectTakenWithoutARound(3, message, pollsBefore, 1);
        for (int lane = 1; lane <= 5; ++lane)
            EXPECT_EQ(Slot(lane).failedPoll + Slot(lane).failedReceive, 0u) << "lane " << lane;
    }
}

// Nor does holding the thread up right after it handed a poll on, before it
// noted when the poll had left: the unit's prompt answer, come meanwhile, is
// no echo of the poll, on a bus that hears itself or not. It is taken in the
// poll's own exchange, and the unit sends its message once.
TEST_F(SerialLineTimingTest, TheLineThreadHeldUpAfterItsWriteTakesThePromptAnswer)
{
    const Bytes message = Message(3, 0x56);
    for (bool echo : {false, true})
        for (int heldMs : {2, 10, 30, 100, 300, 1500}) {
            SCOPED_TRACE(testing::Message() << (echo ? "a bus that hears itself, " : "") << "held " << heldMs
                                            << " ms");
            bvsim::BusOptions options;
            options.echo = echo;
            StartLine(1, 5, options);
            const size_t pollsBefore = wire->Units().PollOrder().size();
            ASSERT_TRUE(wire->Units().QueueMessage(3, message));
            held->HoldAfterNextPoll(3, heldMs);
            ASSERT_TRUE(bvtest::RunOnWire(*wire, [&] { return Unit(3).acknowledged == 1; }, 5000));
            ASSERT_FALSE(held->Holding());
            ASSERT_TRUE(wire->RunFor(1000));
            ExpectTakenWithoutARound(3, message, pollsBefore, 1);
            EXPECT_EQ(Unit(3).framesSent, 1);
            for (int lane = 1; lane <= 5; ++lane)
                EXPECT_EQ(Slot(lane).failedPoll + Slot(lane).failedReceive, 0u) << "lane " << lane;
        }
}

// An answer that begins within the echo window after the poll is taken for
// the echo of the poll on a bus that hears itself, and the poll counts as
// failed: every one of them, never one by chance.
TEST_F(SerialLineTimingTest, AnAnswerInsideTheEchoWindowIsTakenForTheEcho)
{
    bvsim::BusOptions options;
    options.echo = true;
    StartLine(4, 4, options);
    ASSERT_TRUE(wire->Units().AddUnit(5));
    ASSERT_EQ(line->AddLane(5), 0);
    ASSERT_TRUE(wire->Units().SetTurnaround(5, 1));
    ASSERT_TRUE(wire->Units().QueueMessage(5, {0x40, 0x50, 5}));
    ASSERT_TRUE(wire->RunFor(3000));
    EXPECT_GE(Slot(5).failedPoll, 5u);
    EXPECT_EQ(Slot(5).okPoll, 0u);
    EXPECT_EQ(Unit(5).acknowledged, 0);
    EXPECT_TRUE(Received().empty());
    // Its neighbour, answering after its turnaround, is heard as ever.
    EXPECT_EQ(Slot(4).failedPoll, 0u);
    EXPECT_GE(Slot(4).okPoll, 5u);
}

// A unit left babbling random bytes at the line's speed for two minutes:
// the line writes each complaint once, then its count once a minute, not
// one line per complaint.
TEST_F(SerialLineTimingTest, ABabblingUnitDoesNotFloodTheLog)
{
    platform::ManualClock clock;
    clock.tick = 1000;
    platform::SetClock(&clock);
    StartLine(1, 3);
    wire->Units().SetNoise(true);
    for (int second = 0; second < 120; ++second) {
        ASSERT_TRUE(wire->RunFor(1000));
        clock.Advance(1000);
    }
    wire->Units().SetNoise(false);
    line.reset();
    platform::SetClock(nullptr);
    const std::string log = Log();
    const int lines = Count(log, "\n");
    EXPECT_LE(lines, 40) << log;
    // The line's complaint is there, and how often it came.
    EXPECT_GE(Count(log, "Illegal event=1 in state=0 for Com1"), 2) << log;
    EXPECT_GE(Count(log, "for Com1 ("), 1) << log;
}

}  // namespace serial_line_timing_test
