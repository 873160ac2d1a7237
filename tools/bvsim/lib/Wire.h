#pragma once
// A bus of simulated target units wired to a range control's line through a
// pseudo-terminal, and run by the line's own thread: every look the line
// takes at its port (a wait, a read, a write) first lets the units hear what
// it wrote and puts on the pseudo-terminal what they have sent by then. The
// units are never late on their own account, as a simulator's thread is on a
// busy machine; whatever is late is the line's.
//
// Its time is the machine's (the range control's benchmarks), or driven by a
// test: the line's time then moves only while the line waits, and only as
// far as the test lets it (RunFor), so a run goes the same way however busy
// the machine is, and a test sees the line stand still between its steps.
//
// The bytes go through a pseudo-terminal, as a serial device's do, or are
// handed over in memory: then nothing of the system (the kernel's worker
// that carries a terminal's bytes across, itself held up on a busy machine)
// stands between the units and the line, and what a benchmark measures is
// the range control alone.
#include "platform/ports/Port.h"
#include "tools/bvsim/lib/Bus.h"

#include <functional>
#include <memory>

namespace bvsim {

class Wire {
public:
    enum class Time { Machine, Driven };
    enum class Carrier { PseudoTerminal, Memory };

    explicit Wire(BusOptions options = {}, Time time = Time::Driven, Carrier carrier = Carrier::PseudoTerminal);
    ~Wire();
    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;

    // Makes the pseudo-terminal pair (when the bytes go through one): 0, or
    // the system error.
    int Open();
    // The line's end of the wire, to open a line on; closed, the line may be
    // opened again on a new end (the range reopens its lines).
    std::unique_ptr<platform::Port> LinePort();
    // The units on the wire.
    Bus& Units();

    // Driven time. Lets the line run for ms more of the wire's time and
    // waits until it has got there: false when it did not within the
    // patience (the line stopped waiting on its port).
    bool RunFor(int ms);
    // Runs in steps of stepMs until test holds (looked at between steps,
    // while the line stands still), for at most maxMs: false if it never did.
    bool RunUntil(const std::function<bool()>& test, int maxMs, int stepMs = 5);
    // The wire's time, in milliseconds since it opened.
    double NowMs() const;
    // Driven time: how often the line's thread went to sleep on the wire,
    // as it would in the system (a wait with a time-out, a pause), so far.
    long LineSleeps() const;
    // Driven time: how many of those sleeps a timer ended (a wait that ran
    // out, a pause), not bytes that came: the wake-ups a system charges most.
    long LineTimerWakes() const;
    // How often the line's thread waited on the wire for input (on a port,
    // a system call each), so far.
    long LineLooks() const;
    // A busy machine holds the line's thread up: its next wait on the port
    // ends ms later than it asked, with what came meanwhile waiting.
    void HoldLine(int ms);

    // The machine's time: CPU seconds the line's threads spent running the
    // units, which a benchmark takes off the line's cost.
    double UnitsCpuSeconds() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace bvsim
