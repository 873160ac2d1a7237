#pragma once
// The receive side of a serial bus: splits the bytes that come off the line
// into frames in the receive ring, drops the echo of our own transmissions,
// and finds the end of each burst by silence. The receive thread feeds it
// what it reads and asks it when to look again; everything it needs from the
// rest of the line comes through LineReceiverSink, so it also runs alone in a
// test or a fuzzer.
//
// Times are counts of the high-resolution counter.
#include "line/LineRing.h"
#include "line/LineTiming.h"

#include <climits>
#include <cstddef>
#include <cstdint>

class CBVLog;

class LineReceiverSink {
public:
    virtual ~LineReceiverSink() = default;
    // When the last byte of our last transmission had left the wire, as the
    // line's speed has it: the answers are timed from there, even when the
    // transmitter woke late to release the line.
    virtual int64_t TransmissionEnd() = 0;
    // When the transmitter released the line after it (RTS dropped): later
    // than TransmissionEnd when it woke late. Until then, and the echo window
    // after, a frame that repeats our own is its echo.
    virtual int64_t LineReleased() { return TransmissionEnd(); }
    // When our last transmission had left the wire had its bytes gone out
    // the moment its write began: its start and its own length. No later than
    // TransmissionEnd, which allows for a write that waited for room in the
    // driver and so runs late whenever the thread was held up after handing
    // its frame on; a unit's prompt answer may then begin before it.
    virtual int64_t EarliestEnd() { return TransmissionEnd(); }
    // The frame (address byte to carriage return) is the one we sent last.
    virtual bool IsOwnFrame(const uint8_t* bytes, int length)
    {
        (void)bytes;
        (void)length;
        return false;
    }
    // How much longer than the answer time the unit asked is waited for (in
    // counter counts): a unit that answered its last exchange gets time for
    // an answer held up on the way, one that did not gets none; less than
    // none where the line only listens a short while (after a broadcast).
    virtual int64_t LateAnswerGrace() { return 0; }
    // A frame other than an answer to our last may come at any moment: the
    // unit asked again after a miss may still send its answer to the first
    // asking, and after a frame that expects no answer (a broadcast, an
    // acknowledgement) whatever comes is some unit's own. A frame that is not
    // ours is then never taken for our echo, however soon it came.
    virtual bool EarlierAnswerDue() { return false; }
    virtual bool TransmitBusy() = 0;
    // The transmitter sent a frame that expects an answer, and none has begun.
    virtual bool AnswerPending() = 0;
    virtual void ClearAnswer() = 0;
    // A second or later frame of a burst is complete.
    virtual void SignalFrame() = 0;
    // The burst has ended (or the line is kicked).
    virtual void SignalBurstEnd() = 0;
    // The protocol waits for the line; false while it waits for work, when
    // kicking an idle line would only wake it for nothing.
    virtual bool KickAllowed() = 0;
    // The echo of our own frame came back: make sure RTS is off.
    virtual void EchoSeen() = 0;
    // A frame went into the ring (for the line monitor's copies); began is
    // when its first byte came, as near as the reads tell (for a later frame
    // of a burst, when the one before it ended).
    virtual void FrameStored(const LineMessage& raw, int64_t began) = 0;
    // The bytes of a frame stopped for the partial-frame silence: the burst
    // ended there without it.
    virtual void AnswerCut() {}
};

class LineReceiver {
public:
    enum State { kIdle = 0, kReceiving = 1, kError = 3, kComplete = 4 };

    // log may be null (nothing is logged); portNumber names the line in the log.
    LineReceiver(LineRing& ring, LineReceiverSink& sink, const LineTiming& timing, CBVLog* log, int portNumber);

    void Start(int64_t now);
    // A read or error-state failure, or bytes lost by the driver.
    void OnError();
    // k > 0 bytes read at now. emptyAt is when the port was last seen
    // empty, if known: the burst cannot have begun before it, however many
    // bytes one read brings (a simulator catching up, a delayed reader).
    void OnBytes(const uint8_t* bytes, size_t k, int64_t now, int64_t emptyAt = INT64_MIN);
    // Nothing was read: the time checks (answer time, idle kick, burst end).
    void OnQuiet(int64_t now);
    // When OnQuiet has something to do next, if nothing arrives first;
    // INT64_MAX when only input can change anything.
    int64_t NextDeadline() const;

    int State() const { return m_state; }
    bool InBurst() const { return m_burst; }
    int FramesInBurst() const { return m_frames; }

private:
    void CheckClock(int64_t now);
    void EndBurst();

    LineRing& m_ring;
    LineReceiverSink& m_sink;
    CBVLog* m_log;
    int m_portNumber;

    // The timing table in counter counts.
    int64_t m_byte;
    int64_t m_echoWindow;
    int64_t m_answerTime;
    int64_t m_frameSilence;
    int64_t m_partialSilence;
    int64_t m_errorSilence;
    int64_t m_idleSafety;
    int64_t m_frameTime;

    int m_state = kIdle;
    int m_index = 0;        // bytes of the current frame so far
    int m_frames = 0;       // frames in this burst
    bool m_burst = false;
    bool m_overflowLogged = false;
    int64_t m_burstStart = 0;    // arrival of the burst's (or frame's) first byte
    int64_t m_lastActivity = 0;  // when bytes last came
};
