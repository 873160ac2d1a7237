#include "line/SerialLine.h"

#include "foundation/files/LogRepeats.h"
#include "platform/system/Clock.h"
#include "platform/system/Codepage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <span>
#include <utility>

namespace {

// Longest single wait of any line thread: the time within which each comes
// back to look at its stop flag even when no event reaches it.
constexpr int64_t kLongestWaitUs = 200000;
// How long a line finds nothing to do before it says so.
constexpr int kIdleBeforeSayingMs = 1000;
// While a read keeps failing (an adapter pulled out), look again this often.
constexpr int kFailingPauseMs = 50;
// A port that has failed for this long is opened again by its name, and
// again this often until its device is back.
constexpr int kLookForDeviceMs = 1000;
// A unit is waited for the answer time only once this many of its misses in
// a row were found lost: an answer held up so that it begins just when a
// prompt answer to the asking again would is taken for one, and a unit held
// up that way now and then keeps its grace.
constexpr int kLostToJudge = 3;

uint32_t Bit(int event) { return 1u << event; }

// A slot nobody answered on yet (a lane without its unit, at the start)
// gets nothing beyond the answer time, or a range of absent units would take
// seconds for its first round.
bool AnsweredOnce(const LaneSlot& slot)
{
    return slot.okPoll.load(std::memory_order_relaxed) != 0 || slot.okSend.load(std::memory_order_relaxed) != 0 ||
           slot.okReceive.load(std::memory_order_relaxed) != 0;
}

}  // namespace

SerialLine::SerialLine(std::shared_ptr<LineChannel> channel, std::unique_ptr<platform::Port> port, int portNumber,
                       int mode)
    : m_channel(std::move(channel)),
      m_port(std::move(port)),
      m_portNumber(portNumber),
      m_mode(mode),
      m_timing(LineTiming::ForMode(mode))
{
}

SerialLine::~SerialLine() { ClosePort(); }

int SerialLine::Prepare()
{
    std::lock_guard<std::mutex> hold(m_portLock);
    if (int rc = SetUpPort(m_channel->Log()); rc != 0)
        return rc;
    m_ring.Reset();
    return 0;
}

int SerialLine::SetUpPort(CBVLog& log)
{
    platform::PortSettings settings;
    settings.baud = m_timing.baud;
    settings.dataBits = 8;
    settings.parity = 'E';
    settings.stopBits = 1;
    if (int e = m_port->Configure(settings); e != 0) {
        BV_LOG(log, 80, "Failed in SetCommState Com%d ErrNo=%d", m_portNumber, e);
        return -104;
    }
    unsigned errors = 0;
    if (int e = m_port->TakeErrors(errors); e != 0) {
        BV_LOG(log, 80, "Failed in ClearCommError Com%d ErrNo=%d", m_portNumber, e);
        return -107;
    }
    if (int e = m_port->Purge(); e != 0) {
        BV_LOG(log, 80, "Failed in PurgeComm for Com%d ErrNo=%d", m_portNumber, e);
        return -108;
    }
    m_port->SetRts(false);
    m_port->SetDtr(false);
    return 0;
}

int SerialLine::StartThreads()
{
    CBVLog& log = m_channel->Log();
    struct Start {
        Which which;
        const char* name;
        platform::ThreadPriority priority;
        void (SerialLine::*body)();
        int failure;
    };
    char names[kThreadCount][16];
    std::snprintf(names[kProtocol], sizeof names[0], "bvline%d-prot", m_portNumber);
    std::snprintf(names[kReceive], sizeof names[0], "bvline%d-rx", m_portNumber);
    std::snprintf(names[kTransmit], sizeof names[0], "bvline%d-tx", m_portNumber);
    // The polling side runs its bus in one thread: handing each poll from
    // thread to thread cost more wake-ups than the poll itself. It raises
    // itself further once it knows its port (TakePriority).
    const Start master[] = {
        {kProtocol, names[kProtocol], platform::ThreadPriority::Highest, &SerialLine::MasterBody, -110},
    };
    const Start listener[] = {
        {kProtocol, names[kProtocol], platform::ThreadPriority::Normal, &SerialLine::ProtocolBody, -110},
        {kReceive, names[kReceive], platform::ThreadPriority::Highest, &SerialLine::ReceiveBody, -111},
        {kTransmit, names[kTransmit], platform::ThreadPriority::Normal, &SerialLine::TransmitBody, -112},
    };
    const bool polls = (m_mode & LineChannel::kMaster) != 0;
    m_events.ResetAll();
    for (const Start& s : polls ? std::span<const Start>(master) : std::span<const Start>(listener)) {
        m_running[s.which].store(true, std::memory_order_release);
        m_stop[s.which].store(false, std::memory_order_release);
        std::shared_ptr<SerialLine> self = shared_from_this();
        auto body = s.body;
        int e = m_threads[s.which].Start(s.name, s.priority, true, [self, body] { (self.get()->*body)(); });
        if (e != 0) {
            m_running[s.which].store(false, std::memory_order_release);
            m_stop[s.which].store(true, std::memory_order_release);
            BV_LOG(log, 80, "Failed in CreateThread(PROT) for Com%d ErrNo=%d", m_portNumber, e);
            return s.failure;
        }
    }
    return 0;
}

void SerialLine::RequestStop()
{
    for (auto& stop : m_stop)
        stop.store(true, std::memory_order_release);
    m_events.Set(kStop);
    m_events.Set(kTransmitRequest);
    m_events.Set(kTransmitterIdle);
    m_channel->Work().Set();
    m_port->Wake();
}

bool SerialLine::Running(Which which) const
{
    if (!(m_mode & LineChannel::kMaster))
        return m_running[which].load(std::memory_order_acquire);
    if (!m_running[kProtocol].load(std::memory_order_acquire))
        return false;
    bool writing = m_writing.load(std::memory_order_acquire);
    return which == kTransmit ? writing : which == kProtocol && !writing;
}

bool SerialLine::AnyRunning() const
{
    for (const auto& running : m_running)
        if (running.load(std::memory_order_acquire))
            return true;
    return false;
}

bool SerialLine::ReleaseThreads()
{
    bool all = true;
    for (int t = 0; t < kThreadCount; ++t) {
        if (m_running[t].load(std::memory_order_acquire)) {
            m_threads[t].Detach();
            all = false;
        } else {
            m_threads[t].Join();
        }
    }
    return all;
}

void SerialLine::QuietPort()
{
    std::lock_guard<std::mutex> hold(m_portLock);
    if (!m_port)
        return;
    m_port->Purge();
    m_port->SetRts(false);
    m_port->SetDtr(false);
}

int SerialLine::ClosePort()
{
    std::lock_guard<std::mutex> hold(m_portLock);
    if (!m_port)
        return 0;
    return m_port->Close();
}

bool SerialLine::IsOwnFrame(const uint8_t* bytes, int length)
{
    std::lock_guard<std::mutex> hold(m_transmitLock);
    return length == m_sentRecord.data[0] &&
           std::memcmp(bytes, m_sentRecord.data + 1, static_cast<size_t>(length)) == 0;
}

void SerialLine::TakePriority()
{
    // A thread that must drop RTS as soon as its frame has left runs before
    // the computer's other work where it may: woken late, it would still
    // hold the bus when the unit answers. Where the driver keys the bus, or
    // there is no RTS, nothing of the bus waits on the thread's waking (the
    // answers are timed from the frame's end, and what came meanwhile is
    // read before any deadline is looked at), and the fixed-priority class
    // would only make each of its wake-ups cost twice the time: a raised
    // priority does.
    bool keysRts = true;
    {
        std::lock_guard<std::mutex> hold(m_portLock);
        keysRts = m_port->CallerKeysRts();
    }
    const platform::ThreadPriority wanted =
        keysRts ? platform::ThreadPriority::TimeCritical : platform::ThreadPriority::Highest;
    if (platform::CurrentThreadPriority() != wanted)
        platform::SetCurrentThreadPriority(wanted);
    TellPriority(wanted);
}

void SerialLine::TellPriority(platform::ThreadPriority wanted)
{
    // Said once per program: the range reopens its lines at every set-up.
    static std::atomic<bool> told{false};
    platform::ThreadPriority got = platform::CurrentThreadPriority();
    if (got >= wanted || told.exchange(true))
        return;
    if (got == platform::ThreadPriority::Normal)
        BV_LOG(m_protocolLog, 80, "Com%d: no raised priority for the line threads (not allowed here); a busy "
               "computer may hold up the bus", m_portNumber);
    else
        BV_LOG(m_protocolLog, 80, "Com%d: the line threads run at a raised priority, not time-critical (not allowed "
               "here)", m_portNumber);
}

void SerialLine::EchoSeen()
{
    std::lock_guard<std::mutex> hold(m_portLock);
    m_port->SetRts(false);
}

void SerialLine::FrameStored(const LineMessage& raw, int64_t began)
{
    // The first frame after a transmission is the answer to it, if any.
    int64_t none = INT64_MIN;
    m_answerBegan.compare_exchange_strong(none, began, std::memory_order_acq_rel);
    if (!m_channel->CopiesWanted())
        return;
    LineMessage copy = raw;
    if (copy.data[0] > 2)
        m_channel->Decode(copy, true);
    copy.copyDirection = 0;
    m_channel->QueueCopy(copy);
}

// ---------------------------------------------------------------- transmit

void SerialLine::TransmitBody()
{
    LogRepeatScope folding(m_repeats);
    CBVLog log;
    m_events.Reset(kTransmitRequest);
    BV_LOG(log, 10, "Tx thread started for Com%d", m_portNumber);
    m_transmitBusy.store(false, std::memory_order_release);
    m_events.Set(kTransmitterIdle);
    m_events.Set(kTransmitterUp);
    m_transmissionEnd.store(Now(), std::memory_order_release);
    m_earliestEnd.store(m_transmissionEnd.load(std::memory_order_relaxed), std::memory_order_release);

    while (!m_stop[kTransmit].load(std::memory_order_acquire)) {
        if (!m_events.Wait(kTransmitRequest, kLongestWaitUs))
            continue;
        if (m_stop[kTransmit].load(std::memory_order_acquire))
            break;
        m_events.Reset(kTransmitRequest);

        LineMessage frame;
        if (!TakeFrame(frame)) {
            BV_LOG(log, 80, "TxBuffer=NULL! Com%d", m_portNumber);
            m_events.Set(kTransmitDone);
            continue;
        }
        PutOnWire(frame, log);
    }
    BV_LOG(log, 10, "Tx thread stopped for Com%d", m_portNumber);
    m_running[kTransmit].store(false, std::memory_order_release);
}

void SerialLine::PutOnWire(const LineMessage& frame, CBVLog& log)
{
    int size = frame.data[0];
    bool broadcast = frame.broadcast != 0;
    bool answer = frame.answerExpected != 0;

    m_transmitBusy.store(true, std::memory_order_release);
    m_events.Reset(kTransmitterIdle);
    {
        std::lock_guard<std::mutex> hold(m_transmitLock);
        m_sentRecord = frame;
    }
    {
        std::lock_guard<std::mutex> hold(m_portLock);
        m_port->SetRts(true);
    }
    int64_t start = Now();
    m_transmissionEnd.store(start, std::memory_order_release);
    m_lineReleased.store(start, std::memory_order_release);
    m_earliestEnd.store(start, std::memory_order_release);
    // Room in the driver comes at the speed of the line; a port that
    // takes nothing for a second more than that is broken.
    int writeLimitMs = static_cast<int>(m_timing.ByteCounts(size) * 1000 / platform::HighResFrequency()) + 1000;
    size_t written = 0;
    m_writing.store(true, std::memory_order_release);
    {
        // The whole frame in one write: the driver takes it at once all the
        // same, and on a pseudo-terminal or a USB adapter each write costs
        // the system a wake-up of its own, at every poll of an idle bus.
        std::lock_guard<std::mutex> hold(m_portLock);
        if (int e = m_port->Write(frame.data + 1, size, writeLimitMs, written); e != 0) {
            if (written + 1 < static_cast<size_t>(size))
                BV_LOG(log, 80, "Failed to write %d-1 bytes to Com%d (%d)", size, m_portNumber, e);
            else
                BV_LOG(log, 80, "Failed to write 1 bytes to Com%d (%d)", m_portNumber, e);
        }
    }
    m_writing.store(false, std::memory_order_release);
    int64_t t0 = Now();
    if (m_channel->CopiesWanted()) {
        // Sent frames are kept as they went out, escapes and all: the
        // line monitor shows them from the raw bytes.
        LineMessage copy = frame;
        copy.copyDirection = 1;
        m_channel->QueueCopy(copy);
    }
    // The driver takes the bytes at once and the wire needs their time:
    // RTS stays on until the last byte has left, plus the extra time.
    int64_t expectedEnd = std::max(start + m_timing.ByteCounts(size), t0 + m_timing.ByteCounts(1)) +
                          m_timing.ExtraCounts();
    // Had the thread merely been held up after its write (a busy computer),
    // the frame left at its own time from the start: a unit's answer may
    // then begin before the expected end, and is no echo.
    m_earliestEnd.store(start + m_timing.ByteCounts(size) + m_timing.ExtraCounts(), std::memory_order_release);
    bool keysRts = true;
    {
        std::lock_guard<std::mutex> hold(m_portLock);
        keysRts = m_port->CallerKeysRts();
    }
    if (answer && !broadcast && !keysRts) {
        // Nothing to release when the frame has left (the driver keys the
        // bus, or there is no RTS): the thread goes straight on to wait for
        // the answer, timed from the frame's end as ever. A frame that no
        // answer follows still waits out its time below, so that the frame
        // after it is timed from when it really starts.
        m_transmissionEnd.store(expectedEnd, std::memory_order_release);
        m_lineReleased.store(expectedEnd, std::memory_order_release);
        m_transmitBusy.store(false, std::memory_order_release);
        m_events.Set(kTransmitterIdle);
        m_events.Set(kAnswer);
        if (m_receiverInPort.load())
            m_port->Wake();
        return;
    }
    m_port->SleepUntil(expectedEnd);
    int64_t end = Now();
    if (end < t0) {
        BV_LOG(log, 80, "Performance timer wrapped!");
        end = t0;
    }
    // The frame left the wire at its expected end however late this thread
    // woke: the unit's answer, and the answer time, run from there.
    m_transmissionEnd.store(std::min(end, expectedEnd), std::memory_order_release);
    m_lineReleased.store(end, std::memory_order_release);
    {
        std::lock_guard<std::mutex> hold(m_portLock);
        m_port->SetRts(false);
    }
    if (broadcast)
        PauseMs(10);
    m_transmitBusy.store(false, std::memory_order_release);
    m_events.Set(kTransmitterIdle);
    // The polling line listens after a broadcast too, a short while.
    if (answer || (broadcast && (m_mode & LineChannel::kMaster)))
        m_events.Set(kAnswer);
    // A receive thread already asleep in the port must look at its
    // deadline again (the answer time now runs); one that waits for the
    // idle event above needs no second wake-up.
    if (m_receiverInPort.load())
        m_port->Wake();

    int64_t heldMs = (end - t0) * 1000 / platform::HighResFrequency();
    int64_t plannedMs = (static_cast<int64_t>(size) * m_timing.byteTime + m_timing.extraTime) / 100;
    if (heldMs > plannedMs + m_timing.rtsMarginMs)
        BV_LOG(log, 70, "RTS Held %d ms*10 for %d bytes", static_cast<int>(heldMs), size);
    if (broadcast || !answer)
        m_events.Set(kTransmitDone);
}

// ----------------------------------------------------------------- receive

void SerialLine::ReceiveBody()
{
    LogRepeatScope folding(m_repeats);
    CBVLog log;
    LineReceiver receiver(m_ring, *this, m_timing, &log, m_portNumber);
    BV_LOG(log, 10, "Rx thread started for Com%d", m_portNumber);
    receiver.Start(Now());
    m_events.Set(kReceiverUp);

    ReadState read;
    while (!m_stop[kReceive].load(std::memory_order_acquire)) {
        if (m_transmitBusy.load(std::memory_order_acquire)) {
            // The echo of a frame is read only after the frame has left.
            m_events.Wait(kTransmitterIdle, kLongestWaitUs);
            continue;
        }
        ReadOnce(receiver, read, log, kReceive);
    }
    BV_LOG(log, 10, "Rx thread stopped for Com%d", m_portNumber);
    m_running[kReceive].store(false, std::memory_order_release);
}

void SerialLine::ReadOnce(LineReceiver& receiver, ReadState& read, CBVLog& log, Which which)
{
    auto failed = [&](const char* what, int e) {
        // Each failure is logged; the thread's log writes a run of them once
        // with its count.
        BV_LOG(log, 80, "%s at  Com%d Err=%d", what, m_portNumber, e);
        const int64_t now = Now();
        if (read.failures++ == 0)
            read.failingSince = now;
        // Nothing comes from a port that fails, and the line's time goes on
        // all the same: the wait for an answer ends, and the poll counts as
        // unanswered, so the lanes show that their line is gone.
        receiver.OnError();
        receiver.OnQuiet(now);
        // A device back under its name may key its bus otherwise.
        if (LookForDevice(read, log) && which == kProtocol)
            TakePriority();
        PauseMs(read.failures > 10 ? kFailingPauseMs : m_timing.retryPauseMs);
    };

    // Said before the deadline is taken: a transmission that ends later
    // sees it and wakes the wait; one that ended before has set what the
    // deadline looks at.
    m_receiverInPort.store(true);
    int64_t now = Now();
    int64_t deadline = receiver.NextDeadline();
    int64_t waitUs = kLongestWaitUs;
    if (deadline != INT64_MAX)
        waitUs = std::clamp<int64_t>((deadline - now) * 1000000 / platform::HighResFrequency(), 0, kLongestWaitUs);
    // Watched, not slept through: the bytes of an answer end the wait, so
    // that the silence after it is timed from its last byte, however late it
    // came (a sleep to when the unit's answer usually ends would find a late
    // one whole and take its silence for done).
    const int ready = m_port->WaitInput(waitUs);
    const int64_t waitStart = now;
    m_receiverInPort.store(false);
    if (m_stop[which].load(std::memory_order_acquire))
        return;
    if (m_transmitBusy.load(std::memory_order_acquire))
        return;
    size_t got = 0;
    unsigned errors = 0;
    int e = 0;
    int errorsFailed = 0;
    if (ready < 0) {
        e = -ready;
    } else if (ready > 0) {
        // The error counters matter only with bytes to read: an idle
        // line asks the driver nothing between its waits.
        std::lock_guard<std::mutex> hold(m_portLock);
        errorsFailed = m_port->TakeErrors(errors);
        if (errorsFailed == 0)
            e = m_port->Read(read.buffer, sizeof read.buffer, got);
    }
    if (errorsFailed != 0) {
        failed("ClearCommError failed!", errorsFailed);
        return;
    }
    now = Now();
    if (e != 0) {
        failed("ReadFile failed!", e);
        return;
    }
    read.failures = 0;
    read.nextLook = 0;
    if (errors & platform::kPortOverrun)
        receiver.OnError();
    if (got > 0) {
        // A wait that slept found the port empty when it began.
        bool slept = now - waitStart >= m_timing.ByteCounts(1);
        receiver.OnBytes(read.buffer, got, now, slept ? waitStart : INT64_MIN);
    } else {
        receiver.OnQuiet(now);
    }
}

bool SerialLine::ReceiverBusy() const
{
    return m_receiver && (m_receiver->State() != LineReceiver::kIdle || m_receiver->InBurst());
}

bool SerialLine::LookForDevice(ReadState& read, CBVLog& log)
{
    const int64_t now = Now();
    if (now - read.failingSince < m_timing.Ms(kLookForDeviceMs) || now < read.nextLook)
        return false;
    read.nextLook = now + m_timing.Ms(kLookForDeviceMs);
    std::lock_guard<std::mutex> hold(m_portLock);
    const int e = m_port->Reopen();
    if (e == ENODEV) {
        // A port not opened by name: only the officer's set-up brings it back.
        read.nextLook = INT64_MAX;
        return false;
    }
    if (e != 0 || SetUpPort(log) != 0)
        return false;
    BV_LOG(log, 80, "Com%d is back: open again", m_portNumber);
    read.failures = 0;
    read.nextLook = 0;
    return true;
}

// ---------------------------------------------------------------- protocol

void SerialLine::Transmit(const LineMessage& frame)
{
    m_answerCut.store(false, std::memory_order_release);
    m_answerBegan.store(INT64_MIN, std::memory_order_release);
    const int slot = frame.slot;
    const bool expectsAnswer = frame.answerExpected && !frame.broadcast;
    const bool answered = expectsAnswer && slot >= 1 && slot < SerialFrame::kBroadcastSlot;
    const int graceMs = answered ? LateAnswerMs(slot) : 0;
    m_inGrace = graceMs > 0;
    int64_t grace = m_timing.Ms(graceMs);
    // Nobody answers a broadcast, but a unit that held its message until
    // the bus was free may begin it just after one: the line listens for the
    // answer time, as after any frame, before anything else goes out, and
    // takes what comes (SweepRing).
    m_afterBroadcast = frame.broadcast != 0;
    m_answerGrace.store(grace, std::memory_order_release);
    // The unit asked again after a miss may still send its first answer;
    // after a frame that expects none, whatever comes is some unit's own.
    m_askingAgain = answered && AnsweredOnce(m_channel->Slot(slot)) &&
                    m_channel->Slot(slot).consecutiveFailures.load(std::memory_order_relaxed) == 1;
    m_askedAgain.store(m_askingAgain || !expectsAnswer, std::memory_order_release);
    {
        std::lock_guard<std::mutex> hold(m_transmitLock);
        m_transmitRecord = frame;
        m_transmitReady = true;
    }
    m_events.Set(kTransmitRequest);
}

void SerialLine::SendAcknowledge()
{
    LineMessage ack;
    SerialFrame::BuildAcknowledge(SerialFrame::kAcknowledge, ack);
    ack.slot = static_cast<uint8_t>(m_currentSlot);
    ack.portIndex = static_cast<uint8_t>(m_channel->PortIndex());
    Transmit(ack);
}

int SerialLine::HeldAnswerOf(const LineMessage& r)
{
    auto fromSlot = [&](int slot) {
        return slot >= 1 && slot < SerialFrame::kBroadcastSlot &&
               m_channel->Slot(slot).active.load(std::memory_order_acquire) &&
               SerialFrame::Classify(r, slot, m_channel->AddressingMode(),
                                     m_channel->Slot(slot).targetAddress.load(std::memory_order_relaxed)) ==
                   FrameClass::MessageFromSlot;
    };
    if (m_askAgainSlot != 0 && fromSlot(m_askAgainSlot))
        return m_askAgainSlot;
    // After a broadcast the bus was free for any unit that held its message.
    if (m_afterBroadcast)
        if (const int sender = SenderOf(r); fromSlot(sender))
            return sender;
    return 0;
}

bool SerialLine::SweepRing(bool take)
{
    bool taken = false;
    while (LineMessage* r = m_ring.ReadRecord()) {
        const int owed = taken ? 0 : HeldAnswerOf(*r);
        if (owed == 0) {
            Throw(*r);
            m_ring.Pop();
            continue;
        }
        // Its acknowledgement goes out once the burst is over.
        if (!take)
            return false;
        LineMessage record = *r;
        m_ring.Pop();
        LaneSlot& slot = m_channel->Slot(owed);
        const uint8_t rawHead[3] = {record.data[0], record.data[1], record.data[2]};
        if (!m_channel->Decode(record, false)) {
            // Garbled: the unit is asked again as it was to be.
            slot.failedReceive.fetch_add(1, std::memory_order_relaxed);
            BV_LOG(m_protocolLog, 80, "CRC error Com%d %02X %02X %02X", m_portNumber, rawHead[0], rawHead[1],
                   rawHead[2]);
            continue;
        }
        // The answer missed, held up past its wait and on its way while a
        // message went out first, or a message held for a free bus: taken
        // now, and the unit needs no asking again.
        if (m_askAgainSlot == owed)
            m_askAgainSlot = 0;
        m_currentSlot = owed;
        CameLate(owed);
        slot.Good(slot.okReceive);
        m_channel->PutReceived(std::make_unique<LineMessage>(record));
        taken = true;
    }
    return taken;
}

void SerialLine::Throw(const LineMessage& r)
{
    BV_LOG(m_protocolLog, 70, "Throw data Com%d %02X %02X %02X", m_portNumber, r.data[0], r.data[1], r.data[2]);
    const int sender = SenderOf(r);
    if (sender < 0)
        return;
    // A second frame of a burst goes unanswered while the burst's
    // acknowledgement, sent for the first, may have reached its unit too.
    m_channel->Slot(sender).thrownMessages.fetch_add(1, std::memory_order_relaxed);
    // Heard outside its unit's turn: that unit's answers come late.
    if (sender != m_currentSlot)
        CameLate(sender);
}

int SerialLine::SenderOf(const LineMessage& r)
{
    if (r.data[0] <= 2)
        return -1;
    LineMessage copy = r;
    if (!m_channel->Decode(copy, true) || copy.data[0] < 4)
        return -1;
    // A unit's frame names its slot, or (in the addressing modes that number
    // a unit within its group, and in a message to all) its lane inside.
    int slot = r.data[1] >= SerialFrame::kUnitBase ? r.data[1] - SerialFrame::kUnitBase : -1;
    if (slot < 1 || slot >= SerialFrame::kBroadcastSlot)
        slot = m_channel->SlotOf(copy.data[4]);
    if (slot < 1 || slot >= SerialFrame::kBroadcastSlot ||
        !m_channel->Slot(slot).active.load(std::memory_order_acquire))
        return -1;
    return slot;
}

void SerialLine::ProtocolBody()
{
    LogRepeatScope folding(m_repeats);
    // A line that does not poll only listens: its receive thread stores
    // what comes, and the protocol has nothing to decide.
    CBVLog& log = m_protocolLog;
    if (!m_events.Wait(kTransmitterUp, 1000000))
        BV_LOG(log, 80, "Tx thread not active? Com%d", m_portNumber);
    if (!m_events.Wait(kReceiverUp, 1000000))
        BV_LOG(log, 80, "Rx thread not active? Com%d", m_portNumber);
    m_events.Reset(kTransmitterUp);
    m_events.Reset(kReceiverUp);
    BV_LOG(log, 10, "Slave protocol thread started for Com%d", m_portNumber);
    while (!m_stop[kProtocol].load(std::memory_order_acquire))
        m_events.Wait(kStop, kLongestWaitUs);
    BV_LOG(log, 10, "Protocol thread stopped for Com%d", m_portNumber);
    m_repeats.Flush();
    m_running[kProtocol].store(false, std::memory_order_release);
}

bool SerialLine::TakeFrame(LineMessage& frame)
{
    std::lock_guard<std::mutex> hold(m_transmitLock);
    if (!m_transmitReady)
        return false;
    frame = m_transmitRecord;
    m_transmitReady = false;
    return true;
}

void SerialLine::MasterBody()
{
    LogRepeatScope folding(m_repeats);
    CBVLog& log = m_protocolLog;
    LineReceiver receiver(m_ring, *this, m_timing, &log, m_portNumber);
    BV_LOG(log, 10, "Master protocol thread started for Com%d", m_portNumber);
    TakePriority();
    m_transmitBusy.store(false, std::memory_order_release);
    m_transmissionEnd.store(Now(), std::memory_order_release);
    m_lineReleased.store(m_transmissionEnd.load(std::memory_order_relaxed), std::memory_order_release);
    m_earliestEnd.store(m_transmissionEnd.load(std::memory_order_relaxed), std::memory_order_release);
    receiver.Start(Now());
    m_state = State::Idle;
    m_currentSlot = SerialFrame::kBroadcastSlot;
    m_events.Set(kBurstEnd);  // the first turn looks for work at once

    ReadState read;
    m_receiver = &receiver;
    bool again = false;
    int event = -1;
    const uint32_t lineEvents = Bit(kStop) | Bit(kFrame) | Bit(kTransmitDone) | Bit(kBurstEnd);
    while (!m_stop[kProtocol].load(std::memory_order_acquire)) {
        if (!again) {
            // A frame a turn handed on leaves first; then what the
            // receiver or the transmission signalled is taken; only with
            // nothing to do does the thread sleep, in the port, until bytes
            // come or the receiver's next deadline.
            if (LineMessage frame; TakeFrame(frame)) {
                PutOnWire(frame, log);
                continue;
            }
            event = m_events.WaitAnyAndReset(lineEvents, 0);
            if (event < 0) {
                ReadOnce(receiver, read, log, kProtocol);
                continue;
            }
        }
        again = false;
        if (event == kStop) {
            m_state = State::Idle;
            if (!m_stop[kProtocol].load(std::memory_order_acquire))
                PauseMs(m_timing.retryPauseMs);
            continue;
        }
        switch (m_state) {
        case State::Idle: IdleTurn(event, again); break;
        case State::WaitAcknowledge: WaitAcknowledgeTurn(event, again); break;
        case State::WaitPollAnswer: WaitPollAnswerTurn(event, again); break;
        case State::AcknowledgePending: AcknowledgePendingTurn(event, again); break;
        case State::BroadcastSent: BroadcastSentTurn(event, again); break;
        }
    }
    m_receiver = nullptr;
    BV_LOG(log, 10, "Protocol thread stopped for Com%d", m_portNumber);
    m_repeats.Flush();
    m_running[kProtocol].store(false, std::memory_order_release);
}

void SerialLine::IdleTurn(int event, bool& again)
{
    CBVLog& log = m_protocolLog;
    // The answer of the unit about to be asked again may have come after
    // all; its acknowledgement waits for the end of its burst.
    const bool heldAnswer = SweepRing(!ReceiverBusy());
    if (event != kTransmitDone && event != kBurstEnd) {
        BV_LOG(log, 80, "Illegal event=%d in state=%d for Com%d", event, static_cast<int>(m_state), m_portNumber);
        if (heldAnswer)
            SendAcknowledge();
        return;
    }
    if (heldAnswer) {
        SendAcknowledge();
        return;
    }
    // Reset before looking, so that work queued after the look still wakes us.
    m_channel->Work().Reset();

    LineMessage message;
    uint64_t id = 0;
    LineChannel::Head head = m_channel->TakeSendHead(message, id);
    if (head != LineChannel::Head::None)
        m_waitingForWork.store(false, std::memory_order_release);
    switch (head) {
    case LineChannel::Head::Broadcast:
        m_currentSlot = SerialFrame::kBroadcastSlot;
        if (SendMessage(message, id, true))
            m_state = State::BroadcastSent;
        else
            again = true;
        return;
    case LineChannel::Head::Exhausted:
        BV_LOG(log, 70, "Retransmit limit - send something else!! Com%d", m_portNumber);
        again = true;
        return;
    case LineChannel::Head::Message:
        m_currentSlot = message.slot;
        if (SendMessage(message, id, false))
            m_state = State::WaitAcknowledge;
        else
            again = true;
        return;
    case LineChannel::Head::None: break;
    }

    // Nothing to send: poll the unit whose answer was just lost again, or
    // the next registered unit.
    const int askAgain = std::exchange(m_askAgainSlot, 0);
    if (askAgain != 0 && m_channel->Slot(askAgain).active.load(std::memory_order_acquire)) {
        BV_LOG(log, 70, "Answer lost at slot %d, asked again Com%d", askAgain, m_portNumber);
        PollSlot(askAgain);
        return;
    }
    int slot = m_lastPolledSlot;
    for (int look = 0; look < 59; ++look) {
        slot = slot + 1;
        if (slot > 59) {
            slot = 1;
            ++m_pollCycles;
        }
        if (m_channel->Slot(slot).active.load(std::memory_order_acquire)) {
            m_lastPolledSlot = slot;
            PollSlot(slot);
            return;
        }
    }
    // No lane and no message: wait for work instead of looking again every
    // millisecond, and say so once when it lasts. A line is opened before
    // its lanes are added, and its first turns find nothing: that is no
    // fault to log.
    if (!m_nothingToDoLogged) {
        const int64_t now = platform::HighResCounter();
        if (m_idleSince == 0) {
            m_idleSince = now;
        } else if (now - m_idleSince >= m_timing.Ms(kIdleBeforeSayingMs)) {
            BV_LOG(log, 80, "Nothing to do!! Com%d", m_portNumber);
            m_nothingToDoLogged = true;
        }
    }
    // Stays set over the timed-out waits too: the receiver must not kick a
    // line that only looked for work again.
    m_waitingForWork.store(true, std::memory_order_release);
    m_channel->Work().Wait(kLongestWaitUs);
    again = true;
}

void SerialLine::PollSlot(int slot)
{
    m_currentSlot = slot;
    LineMessage poll;
    SerialFrame::BuildPoll(slot, poll);
    poll.portIndex = static_cast<uint8_t>(m_channel->PortIndex());
    poll.targetAddress = m_channel->Slot(slot).targetAddress.load(std::memory_order_relaxed);
    m_nothingToDoLogged = false;
    m_idleSince = 0;
    m_waitingForWork.store(false, std::memory_order_release);
    Transmit(poll);
    m_state = State::WaitPollAnswer;
}

bool SerialLine::AnsweredLast(const LaneSlot& slot)
{
    return AnsweredOnce(slot) && slot.consecutiveFailures.load(std::memory_order_relaxed) == 0;
}

int SerialLine::LateAnswerMs(int slotIndex) const
{
    const LaneSlot& slot = m_channel->Slot(slotIndex);
    // A unit that loses its answers has nothing late to wait for.
    if (!AnsweredOnce(slot) || m_history[slotIndex].losing)
        return 0;
    // The exchange that follows a first failure at once (the unit asked
    // again, the message sent again) may meet the rest of the answer that
    // failure lost, held up further still: it is waited for longest, but
    // only when that answer had begun (cut off, garbled, not the unit's
    // own). After a miss with nothing heard the unit is waited for the
    // answer time, and the bus is not kept silent for it.
    switch (slot.consecutiveFailures.load(std::memory_order_relaxed)) {
    case 0: return m_timing.lateAnswerMs;
    case 1: return m_history[slotIndex].began ? m_timing.askedAgainMs : 0;
    default: return 0;
    }
}

bool SerialLine::Prompt(int64_t delay) const
{
    // No unit answers within the echo window (it would be taken for our
    // echo), and none that answers at all later than the answer time; in
    // between, a unit's answers begin now sooner, now later. An answer held
    // up and met by the asking again may begin there by chance: the
    // judgement wants several misses in a row.
    return delay >= m_timing.Ms(m_timing.echoWindowMs) && delay <= m_timing.Ms(m_timing.answerTimeMs);
}

void SerialLine::CameLate(int slot)
{
    AnswerHistory& h = m_history[slot];
    h.missed = false;
    h.lostInARow = 0;
    h.losing = false;
}

void SerialLine::Missed(bool began)
{
    AnswerHistory& h = m_history[m_currentSlot];
    h.missed = true;
    h.began = began;
    h.missedInGrace = m_inGrace;
    // Asked again and waited for its longest, the unit sent nothing: no
    // answer of it was on its way, however late.
    if (m_askingAgain && m_inGrace)
        h.losing = true;
}

void SerialLine::Answered(bool poll)
{
    AnswerHistory& h = m_history[m_currentSlot];
    const int64_t began = m_answerBegan.load(std::memory_order_acquire);
    const bool missed = std::exchange(h.missed, false);
    if (!poll || began == INT64_MIN)
        return;
    const int64_t delay = began - TransmissionEnd();
    if (missed) {
        if (Prompt(delay)) {
            // The unit answered as it does when asked: the answer missed
            // before was lost, not late. Judged on a miss that was waited for
            // past the answer time, for only such a wait shows it.
            if (h.missedInGrace && ++h.lostInARow >= kLostToJudge)
                h.losing = true;
            return;
        }
        CameLate(m_currentSlot);
        return;
    }
    // Late, and taken in the grace: a unit whose answers come late.
    if (delay > m_timing.Ms(m_timing.answerTimeMs))
        CameLate(m_currentSlot);
}

void SerialLine::PollFailed(std::atomic<uint32_t>& counter, bool began)
{
    LaneSlot& slot = Current();
    // The first failure after good exchanges: the unit is there and still
    // holds what it wanted to send. A unit that keeps failing is left to its
    // turn, so that it costs the bus no more than before.
    if (AnsweredLast(slot))
        m_askAgainSlot = m_currentSlot;
    Missed(began);
    slot.Failed(counter);
}

bool SerialLine::SendMessage(LineMessage& message, uint64_t id, bool broadcast)
{
    CBVLog& log = m_protocolLog;
    AgeStamp stamp = SerialFrame::StampAge(message, platform::TickCount());
    if (stamp == AgeStamp::Meaningless || stamp == AgeStamp::Refused)
        BV_LOG(log, 90, "Meaningless timestamp mode Com%d", m_portNumber);
    LineMessage frame;
    if (!SerialFrame::Build(message, m_currentSlot, broadcast, frame)) {
        // Never written past the transmit buffer: counted as a failed send,
        // and the message is gone.
        int length = SerialFrame::FrameLength(message);
        if (length < 0)
            BV_LOG(log, 80, "Message of length %d cannot be sent on Com%d", message.data[0], m_portNumber);
        else
            BV_LOG(log, 80, "Frame of %d bytes too long for Com%d", length, m_portNumber);
        Current().Failed(Current().failedSend);
        m_channel->DropSend(id);
        return false;
    }
    frame.broadcast = broadcast ? 1 : 0;
    frame.answerExpected = broadcast ? 0 : 1;
    frame.slot = static_cast<uint8_t>(m_currentSlot);
    frame.targetAddress = message.targetAddress;
    frame.portIndex = message.portIndex;
    m_sentId = id;
    m_nothingToDoLogged = false;
    m_idleSince = 0;
    Transmit(frame);
    return true;
}

void SerialLine::WaitAcknowledgeTurn(int event, bool& again)
{
    CBVLog& log = m_protocolLog;
    const bool cut = m_answerCut.load(std::memory_order_acquire);
    NoteAnswerTrouble(false);
    if (event == kFrame || !m_ring.Empty()) {
        LineMessage* r = m_ring.ReadRecord();
        if (!r) {
            BV_LOG(log, 80, "No buffer available Com%d", m_portNumber);
            m_state = State::Idle;
            return;
        }
        if (event == kBurstEnd)
            again = true;
        FrameClass c = SerialFrame::Classify(*r, m_currentSlot, m_channel->AddressingMode(),
                                             Current().targetAddress.load(std::memory_order_relaxed));
        if (c == FrameClass::Acknowledge) {
            Answered(false);
            Current().Good(Current().okSend);
            m_channel->DropSend(m_sentId);
        } else {
            Missed(true);
            Current().Failed(Current().failedSend);
            BV_LOG(log, 80, "Msg is not ack Com%d %02X %02X %02X", m_portNumber, r->data[0], r->data[1], r->data[2]);
        }
        m_ring.Pop();
        m_state = State::Idle;
        return;
    }
    if (event == kBurstEnd) {
        BV_LOG(log, 70, "SendMsg failed Com%d", m_portNumber);
        Missed(cut);
        Current().Failed(Current().failedSend);
        m_state = State::Idle;
        again = true;
        return;
    }
    BV_LOG(log, 80, "%s Com%d", platform::Ansi("Hæææ").c_str(), m_portNumber);
    Missed(false);
    Current().Failed(Current().failedSend);
    BV_LOG(log, 80, "Illegal event=%d in state=%d for Com%d", event, static_cast<int>(m_state), m_portNumber);
    m_state = State::Idle;
}

void SerialLine::NoteAnswerTrouble(bool nothingCame)
{
    int slot = m_currentSlot;
    if (slot < 0 || slot > SerialFrame::kBroadcastSlot)
        return;
    if (m_answerCut.exchange(false, std::memory_order_acq_rel)) {
        if (!m_cutLogged[slot])
            BV_LOG(m_protocolLog, 80, "Answer cut off at slot %d Com%d", slot, m_portNumber);
        m_cutLogged[slot] = true;
    } else if (nothingCame) {
        if (!m_silentLogged[slot])
            BV_LOG(m_protocolLog, 80, "No answer at slot %d Com%d", slot, m_portNumber);
        m_silentLogged[slot] = true;
    }
}

void SerialLine::WaitPollAnswerTurn(int event, bool& again)
{
    CBVLog& log = m_protocolLog;
    const bool cut = m_answerCut.load(std::memory_order_acquire);
    NoteAnswerTrouble(event == kBurstEnd && m_ring.Empty());
    if (event == kFrame || !m_ring.Empty()) {
        LineMessage* r = m_ring.ReadRecord();
        if (!r) {
            BV_LOG(log, 80, "No buffer available Com%d", m_portNumber);
            BV_LOG(log, 80, "Illegal event=%d in state=%d for Com%d", event, static_cast<int>(m_state), m_portNumber);
            m_state = State::Idle;
            return;
        }
        LaneSlot& slot = Current();
        auto classify = [&](const LineMessage& m) {
            return SerialFrame::Classify(m, m_currentSlot, m_channel->AddressingMode(),
                                         slot.targetAddress.load(std::memory_order_relaxed));
        };
        FrameClass c = classify(*r);
        // What is no answer (the rest of an answer cut off before, heard in
        // this burst) is passed over when an answer follows it.
        while (c != FrameClass::NothingToSend && c != FrameClass::MessageFromSlot &&
               c != FrameClass::BroadcastMessage && m_ring.HasSecond()) {
            Throw(*r);
            m_ring.Pop();
            r = m_ring.ReadRecord();
            c = classify(*r);
        }
        LineMessage record = *r;
        m_ring.Pop();
        m_state = State::Idle;
        switch (c) {
        case FrameClass::NothingToSend:
            Answered(true);
            slot.Good(slot.okPoll);
            again = event == kBurstEnd;
            return;
        case FrameClass::MessageFromSlot:
        case FrameClass::BroadcastMessage: {
            uint8_t rawHead[3] = {record.data[0], record.data[1], record.data[2]};
            if (!m_channel->Decode(record, false)) {
                PollFailed(slot.failedReceive, true);
                BV_LOG(log, 80, "CRC error Com%d %02X %02X %02X", m_portNumber, rawHead[0], rawHead[1], rawHead[2]);
                again = event == kBurstEnd;
                return;
            }
            Answered(true);
            slot.okPoll.fetch_add(1, std::memory_order_relaxed);
            slot.Good(slot.okReceive);
            m_channel->PutReceived(std::make_unique<LineMessage>(record));
            if (c == FrameClass::BroadcastMessage) {
                again = event == kBurstEnd;
                return;
            }
            if (event == kBurstEnd) {
                SendAcknowledge();
                return;
            }
            // More of the burst is still coming: acknowledge at its end.
            m_state = State::AcknowledgePending;
            return;
        }
        default:
            // Another unit's message in this one's turn: its answer came late.
            if (const int sender = SenderOf(record); sender >= 0 && sender != m_currentSlot)
                CameLate(sender);
            PollFailed(slot.failedPoll, true);
            again = event == kBurstEnd;
            return;
        }
    }
    if (event == kBurstEnd) {
        PollFailed(Current().failedPoll, cut);
        m_state = State::Idle;
        again = true;
        return;
    }
    BV_LOG(log, 80, "Try to survive");
    m_state = State::Idle;
    again = true;
}

void SerialLine::AcknowledgePendingTurn(int event, bool& again)
{
    if (event == kBurstEnd) {
        SendAcknowledge();
        m_state = State::Idle;
        return;
    }
    // A third or later frame of the same burst: the answer taken from it is
    // still acknowledged at its end (else its unit sends it again).
    if (event == kFrame)
        return;
    BV_LOG(m_protocolLog, 80, "Illegal SendAck state Com%d", m_portNumber);
    BV_LOG(m_protocolLog, 80, "Illegal event=%d in state=%d for Com%d", event, static_cast<int>(m_state),
           m_portNumber);
    m_state = State::Idle;
    again = true;
}

void SerialLine::BroadcastSentTurn(int event, bool& again)
{
    SweepRing(false);
    if (event == kTransmitDone && m_hearOutUntil == 0) {
        m_channel->Slot(SerialFrame::kBroadcastSlot).Good(m_channel->Slot(SerialFrame::kBroadcastSlot).okSend);
        m_channel->DropSend(m_sentId);
        // The line listens for a unit that began to talk after the broadcast
        // (a held answer), and hears it out before anything else goes out:
        // the burst's end, or nothing in the listening, ends this state; a
        // bus that babbles on, the longest frame's time.
        m_hearOutUntil = Now() + m_timing.ByteCounts(SerialFrame::kMaxReceivedFrame + 1) +
                         m_timing.Ms(m_timing.frameSilenceMs);
        return;
    }
    if (m_hearOutUntil != 0 && (event == kBurstEnd || Now() >= m_hearOutUntil)) {
        m_hearOutUntil = 0;
        m_state = State::Idle;
        again = true;
        return;
    }
    if (event == kFrame || event == kBurstEnd)
        return;
    BV_LOG(m_protocolLog, 80, "Illegal event=%d in state=%d for Com%d", event, static_cast<int>(m_state),
           m_portNumber);
    m_hearOutUntil = 0;
    m_state = State::Idle;
}
