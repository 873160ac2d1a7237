#pragma once
// The machinery of one serial bus: the port and its lock, the line events,
// the receive ring, and the threads that run the bus.
//
// A polling line (the bus master) runs in one thread, raised, and
// time-critical where it keys RTS itself and the system allows it, that
// does in turn what the bus needs:
//  - the protocol sends the message at the head of the send queue, or polls
//    the next registered unit, and reads the answers from the ring
//    (acknowledging messages, counting failures in the lane slots, queuing
//    what units sent);
//  - the frame goes out: RTS keyed, the bytes written, RTS held until the
//    frame has left the wire;
//  - the receiver splits the incoming bytes into frames, drops the echo of
//    our own frames and finds the end of each answer by silence on the bus.
// One poll then costs three wake-ups (the frame gone, the answer's bytes,
// the silence after them) where handing it between threads cost twice as
// many; two where nobody need release RTS after the frame (the driver's
// RS-485 mode keys it, a pseudo-terminal has none), of which only the
// silence's is a timer's: the answer's bytes end the other wait. Every
// answer is watched as it comes, so that the silence after it is timed from
// its last byte, however late it came.
//
// A busy computer must not cost the bus a unit's message, which the unit
// would otherwise send again only when its turn comes round, seconds later
// on a busy bus: answers are timed from when the frame left the wire, not
// from when the thread woke to release the line; a prompt answer is not
// taken for the frame's echo because the thread was held up after its write
// (the echo window runs from the frame's end as its length has it); and a
// unit whose answer was lost after good exchanges (none, cut off, garbled)
// is polled again at once, before the next unit, and the answer held up on
// the way that comes in that asking's wait is taken, not taken for the echo
// of the asking again when it comes just after it. Should a message go out
// first, what that unit sends meanwhile is still its answer: after a
// broadcast the line listens for the answer time, hears out any unit that
// began to talk (one that held its message for a free bus), and takes its
// frame. None of this makes the bus wait: no unit is waited for past the
// answer time unless an answer of it has begun; only the asking again after
// an answer that began and failed (cut off, garbled) is waited for longer,
// as the rest of that answer may still come first.
//
// A port whose device has gone fails every read; the line's time goes on all
// the same, every poll counts as unanswered, and the device is looked for
// again by its name until it is back.
//
// A line that does not poll only listens: a receive thread stores what
// comes, beside a protocol and a transmit thread that wait.
//
// Every wait is bounded, so each thread comes back to its stop flag; the
// reading thread sleeps in the port until bytes come or the next time check
// is due, never spinning.
#include "foundation/files/LogRepeats.h"
#include "line/LineChannel.h"
#include "line/LineReceiver.h"
#include "line/LineRing.h"
#include "line/LineTiming.h"
#include "line/SerialFrame.h"
#include "platform/system/EventSet.h"
#include "platform/ports/Port.h"
#include "platform/system/Thread.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>

class SerialLine : public std::enable_shared_from_this<SerialLine>, private LineReceiverSink {
public:
    // The line events; a polling line takes 0..3 between its turns.
    enum EventIndex {
        kStop = 0,
        kFrame = 1,          // a second or later frame of a burst is complete
        kTransmitDone = 2,   // a frame that expects no answer has left
        kBurstEnd = 3,
        kReceiverUp = 4,
        kTransmitterUp = 5,
        kTransmitRequest = 6,
        kAnswer = 7,         // the frame sent expects an answer
        kTransmitterIdle = 8,
        kEventCount = 9,
    };
    enum Which { kProtocol = 0, kReceive = 1, kTransmit = 2, kThreadCount = 3 };

    SerialLine(std::shared_ptr<LineChannel> channel, std::unique_ptr<platform::Port> port, int portNumber, int mode);
    ~SerialLine() override;

    // Sets the port up for the bus: character format and speed, errors
    // cleared, queues purged, RTS and DTR off. 0, or the line's open code
    // (-104, -107, -108) after logging.
    int Prepare();
    // Starts the protocol, receive and transmit threads. 0, or -110..-112.
    int StartThreads();

    // Tells the threads to end and wakes every wait they may be in.
    void RequestStop();
    // On a polling line the one thread is reported in the role it is in: one
    // that hangs in a write is the transmitter.
    bool Running(Which which) const;
    bool AnyRunning() const;
    // Joins the threads that have ended and detaches the others, which keep
    // this object alive until they end. True when all had ended.
    bool ReleaseThreads();
    // Purges the port and drops RTS and DTR (with the threads gone).
    void QuietPort();
    // Closes the port: 0, or the system error.
    int ClosePort();

    const LineTiming& Timing() const { return m_timing; }

private:
    enum class State { Idle, WaitAcknowledge, WaitPollAnswer, AcknowledgePending, BroadcastSent };

    void MasterBody();
    void ProtocolBody();
    void ReceiveBody();
    void TransmitBody();

    // Keys RTS, writes the frame and drops RTS once it has left the wire,
    // then tells the receiver and the protocol what comes next.
    void PutOnWire(const LineMessage& frame, CBVLog& log);
    // The frame handed on by Transmit, if any.
    bool TakeFrame(LineMessage& frame);

    struct ReadState {
        uint8_t buffer[512];
        int failures = 0;           // in a row
        int64_t failingSince = 0;   // the first of them
        int64_t nextLook = 0;       // when the device is looked for again
    };
    // One wait in the port, until bytes come or the receiver's next
    // deadline, and what came (or did not) handed to the receiver.
    void ReadOnce(LineReceiver& receiver, ReadState& read, CBVLog& log, Which which);
    // A port whose reads keep failing has lost its device: it is opened
    // again by its name now and then, and the line goes on when it is back
    // (true).
    bool LookForDevice(ReadState& read, CBVLog& log);
    // Speed, character format, errors cleared, queues purged, RTS and DTR
    // off (under the port lock): 0 or the line's open code.
    int SetUpPort(CBVLog& log);

    // The port's time (the machine's, or a simulated wire's).
    int64_t Now() { return m_port->Counter(); }
    void PauseMs(int ms) { m_port->SleepUntil(Now() + m_timing.Ms(ms)); }

    // The protocol's turns.
    void IdleTurn(int event, bool& again);
    void WaitAcknowledgeTurn(int event, bool& again);
    void WaitPollAnswerTurn(int event, bool& again);
    void AcknowledgePendingTurn(int event, bool& again);
    void BroadcastSentTurn(int event, bool& again);
    // Polls a registered unit.
    void PollSlot(int slot);
    // Builds and hands on the frame of the send queue's head; false when it
    // cannot go (then counted and dropped).
    bool SendMessage(LineMessage& message, uint64_t id, bool broadcast);
    void Transmit(const LineMessage& frame);
    void SendAcknowledge();
    LaneSlot& Current() { return m_channel->Slot(m_currentSlot); }

    // What the line has learnt of a unit's answers and misses (the protocol
    // thread's own).
    struct AnswerHistory {
        bool missed = false;         // its last exchange brought no usable answer
        bool missedInGrace = false;  // ... though it was waited for past the answer time
        int lostInARow = 0;          // misses found lost, not late, since one was found late
        bool losing = false;         // waited for the answer time only, until an answer comes late
        bool began = false;          // bytes of its last failed exchange came (cut, garbled, not its answer)
    };
    // The current slot's exchange failed, or brought a usable answer (poll:
    // to a poll, whose timing tells whether a miss before it was lost).
    void Missed(bool began);
    void Answered(bool poll);
    // An answer that began this long after our frame came as a prompt answer
    // does: after the echo window, within the answer time.
    bool Prompt(int64_t delay) const;
    // An answer of the unit on a slot came late: it is waited for again.
    void CameLate(int slot);
    // What came while nobody was asked (after a broadcast, an
    // acknowledgement): the answer of the unit about to be asked again,
    // held up past its wait, is taken (true: it was, and its burst is over;
    // only then is take set), the rest thrown. With take false the unit's
    // frame stays in the ring.
    bool SweepRing(bool take);
    // The slot whose held answer a record off the ring is (the unit about
    // to be asked again, or after a broadcast any unit), or 0.
    int HeldAnswerOf(const LineMessage& record);
    // A record off the ring that no exchange takes: logged, and a message
    // of a unit counted on its slot (the unit may hold it for sent).
    void Throw(const LineMessage& record);
    // The slot whose unit sent a message frame (quietly decoded), or -1.
    int SenderOf(const LineMessage& record);
    // A unit talks: the receiver is in a burst.
    bool ReceiverBusy() const;

    // LineReceiverSink
    int64_t TransmissionEnd() override { return m_transmissionEnd.load(std::memory_order_acquire); }
    int64_t LineReleased() override { return m_lineReleased.load(std::memory_order_acquire); }
    int64_t EarliestEnd() override { return m_earliestEnd.load(std::memory_order_acquire); }
    bool IsOwnFrame(const uint8_t* bytes, int length) override;
    int64_t LateAnswerGrace() override
    {
        return m_answerGrace.load(std::memory_order_acquire);
    }
    bool EarlierAnswerDue() override { return m_askedAgain.load(std::memory_order_acquire); }
    bool TransmitBusy() override { return m_transmitBusy.load(std::memory_order_acquire); }
    bool AnswerPending() override { return m_events.IsSet(kAnswer); }
    void ClearAnswer() override { m_events.Reset(kAnswer); }
    void SignalFrame() override { m_events.Set(kFrame); }
    void SignalBurstEnd() override { m_events.Set(kBurstEnd); }
    bool KickAllowed() override { return !m_waitingForWork.load(std::memory_order_acquire); }
    void EchoSeen() override;
    void FrameStored(const LineMessage& raw, int64_t began) override;
    void AnswerCut() override { m_answerCut.store(true, std::memory_order_release); }
    // The protocol's side of a troubled answer of the current slot: logged
    // once per lane, as every poll round would repeat it; the counts stay
    // the slot's failed poll or send.
    void NoteAnswerTrouble(bool nothingCame);
    // A poll of the current slot brought no usable answer: counted, and a
    // unit that answered its exchange before is asked again at once.
    void PollFailed(std::atomic<uint32_t>& counter, bool began);
    // The unit of the slot answered before, and its last exchange was good.
    static bool AnsweredLast(const LaneSlot& slot);
    // How much longer than the answer time the unit of a slot is waited for.
    int LateAnswerMs(int slot) const;
    // The polling thread's scheduling, as its port needs it, and what it
    // got, told once per program when that is less.
    void TakePriority();
    void TellPriority(platform::ThreadPriority wanted);

    std::shared_ptr<LineChannel> m_channel;
    std::unique_ptr<platform::Port> m_port;
    std::mutex m_portLock;
    const int m_portNumber;
    const int m_mode;
    const LineTiming& m_timing;

    platform::EventSet m_events{kEventCount};
    platform::Thread m_threads[kThreadCount];
    std::atomic<bool> m_running[kThreadCount]{};
    std::atomic<bool> m_stop[kThreadCount]{};

    // Shared timing values.
    std::atomic<int64_t> m_transmissionEnd{0};
    std::atomic<int64_t> m_lineReleased{0};
    std::atomic<int64_t> m_earliestEnd{0};
    std::atomic<int64_t> m_answerGrace{0};
    std::atomic<bool> m_transmitBusy{false};
    std::atomic<bool> m_waitingForWork{false};
    std::atomic<bool> m_receiverInPort{false};  // the receive thread waits in the port
    std::atomic<bool> m_writing{false};         // a frame's bytes are being handed to the port
    std::atomic<bool> m_answerCut{false};  // the answer to the last frame was cut off
    // The frame sent asks a unit again after a miss, or expects no answer: a
    // frame other than ours may come at any moment.
    std::atomic<bool> m_askedAgain{false};
    std::atomic<int64_t> m_answerBegan{INT64_MIN};  // when the first frame after it began

    // The frame the transmitter sends next, handed over under its own lock,
    // and the frame it sent last, for telling its echo.
    std::mutex m_transmitLock;
    LineMessage m_transmitRecord{};
    bool m_transmitReady = false;
    LineMessage m_sentRecord{};

    LineRing m_ring;

    // Every thread of the line writes a log entry that repeats (a babbling
    // unit, a device gone) once, and then its count.
    LogRepeats m_repeats;

    // Protocol thread's own.
    CBVLog m_protocolLog;
    State m_state = State::Idle;
    int m_currentSlot = SerialFrame::kBroadcastSlot;
    int m_lastPolledSlot = 0;
    int m_askAgainSlot = 0;  // polled next, before the round goes on; 0 none
    uint16_t m_pollCycles = 0;
    uint64_t m_sentId = 0;
    bool m_nothingToDoLogged = false;
    // When the turns began to find nothing to do (high-resolution counts);
    // 0 while there is work.
    int64_t m_idleSince = 0;
    bool m_inGrace = false;       // the exchange is waited for past the answer time
    bool m_askingAgain = false;   // ... and it asks a unit again after a miss
    bool m_afterBroadcast = false;  // the last frame sent was a broadcast
    int64_t m_hearOutUntil = 0;   // after a broadcast: listened to, a unit that talks heard out, until then
    AnswerHistory m_history[SerialFrame::kSlotCount];
    // The polling thread's receiver, while it runs.
    LineReceiver* m_receiver = nullptr;
    bool m_cutLogged[SerialFrame::kBroadcastSlot + 1] = {};
    bool m_silentLogged[SerialFrame::kBroadcastSlot + 1] = {};
};
