#include "tools/bvsim/lib/Wire.h"

#include "platform/ports/PseudoTerminal.h"
#include "platform/ports/SerialPort.h"
#include "platform/system/Clock.h"
#include "platform/system/Thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include <poll.h>
#include <time.h>

namespace bvsim {
namespace {

// Bytes written on one side of the pseudo-terminal reach the other a moment
// later (the kernel hands them on); this long at most, in the machine's time.
constexpr int kCrossingMs = 2000;
// How long RunFor waits, in the machine's time, for the line to get there.
constexpr int kPatienceMs = 20000;

int64_t UsToCounts(int64_t us) { return (us * platform::HighResFrequency() + 999999) / 1000000; }

double ThreadCpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

struct Wire::State {
    State(BusOptions options, Time t, Carrier c) : bus(nullptr, options), time(t), carrier(c) {}

    Bus bus;  // run by the line's thread, never by one of its own
    const Time time;
    const Carrier carrier;
    std::deque<uint8_t> input;   // in memory: the bytes the line has not read
    platform::PseudoTerminal pty;  // else, the bytes go through it:
    platform::SerialPort units;    // the units' end
    platform::SerialPort line;     // the line's end

    mutable std::mutex lock;
    std::condition_variable changed;
    int64_t start = 0;
    int64_t now = 0;       // driven time
    int64_t horizon = 0;   // driven time: the line may go this far
    int64_t holdUp = 0;    // the line's next wait ends this much later
    long sleeps = 0;       // driven time: the line's waits that slept
    long timerWakes = 0;   // ... of them, those a timer ended
    long looks = 0;        // the line's waits for input (each a system call on a port)
    bool waiting = false;  // the line stands at the horizon
    bool wake = false;
    bool closed = false;
    size_t pending = 0;    // bytes put on the line's end that it has not read
    double unitsCpu = 0;   // machine time: the line's threads running the units

    bool InMemory() const { return carrier == Carrier::Memory; }
    int64_t Now() const { return time == Time::Driven ? now : platform::HighResCounter(); }

    // Waits (the machine's time) until the port has count bytes to read.
    static bool Holds(platform::SerialPort& port, size_t count)
    {
        const int64_t until = platform::HighResCounter() + kCrossingMs * platform::HighResFrequency() / 1000;
        for (;;) {
            size_t n = 0;
            if (port.InputCount(n) != 0)
                return false;
            if (n >= count)
                return true;
            if (platform::HighResCounter() >= until)
                return false;
            pollfd fd{port.Descriptor(), POLLIN, 0};
            ::poll(&fd, 1, 1);
        }
    }

    // The units' bytes due by at go onto the line's end.
    void Deliver(int64_t at)
    {
        const double cpu = time == Time::Machine ? ThreadCpuNow() : 0;
        Bytes due = bus.Due(at);
        if (!due.empty() && InMemory()) {
            input.insert(input.end(), due.begin(), due.end());
            pending = input.size();
        } else if (!due.empty()) {
            size_t written = 0;
            units.Write(due.data(), due.size(), kCrossingMs, written);
            pending += written;
            Holds(line, pending);
        }
        if (time == Time::Machine)
            unitsCpu += ThreadCpuNow() - cpu;
    }

    // The units hear what the line wrote at at.
    void Heard(const void* data, size_t count, int64_t at)
    {
        const double cpu = time == Time::Machine ? ThreadCpuNow() : 0;
        if (InMemory() && count > 0)
            bus.Hear(static_cast<const uint8_t*>(data), count, at, true);
        uint8_t buffer[512];
        while (!InMemory() && count > 0 && Holds(units, 1)) {
            size_t got = 0;
            if (units.Read(buffer, std::min(count, sizeof buffer), got) != 0 || got == 0)
                break;
            bus.Hear(buffer, got, at, true);
            count -= got;
        }
        if (time == Time::Machine)
            unitsCpu += ThreadCpuNow() - cpu;
    }

    // Driven time: moves the line's time on to target (no further than the
    // horizon lets it, standing there until the test moves it), putting on
    // the line's end what is due on the way. False when a wake-up or the
    // closing ended it early; with forInput it ends as soon as bytes wait.
    bool Advance(std::unique_lock<std::mutex>& hold, int64_t target, bool forInput)
    {
        while (now < target) {
            if (now >= horizon) {
                waiting = true;
                changed.notify_all();
                changed.wait(hold, [&] { return horizon > now || wake || closed; });
                waiting = false;
                if (wake || closed)
                    return false;
            }
            now = std::max(now, std::min({target, horizon, bus.NextDue()}));
            Deliver(now);
            if (forInput && pending > 0)
                return true;
        }
        return true;
    }
};

namespace {

// The line's end of the wire.
class LineEnd : public platform::Port {
public:
    explicit LineEnd(std::shared_ptr<Wire::State> state) : m_s(std::move(state)) {}

    int Configure(const platform::PortSettings& settings) override
    {
        return m_s->InMemory() ? 0 : m_s->line.Configure(settings);
    }
    int SetRts(bool on) override { return m_s->InMemory() ? 0 : m_s->line.SetRts(on); }
    int SetDtr(bool on) override { return m_s->InMemory() ? 0 : m_s->line.SetDtr(on); }
    // There is no RTS to release after a frame.
    bool CallerKeysRts() const override { return false; }
    int InputCount(size_t& count) override
    {
        std::lock_guard<std::mutex> hold(m_s->lock);
        count = m_s->pending;
        return 0;
    }
    int TakeErrors(unsigned& errors) override
    {
        errors = 0;
        return m_s->InMemory() ? 0 : m_s->line.TakeErrors(errors);
    }

    int Read(void* buffer, size_t size, size_t& got) override
    {
        std::lock_guard<std::mutex> hold(m_s->lock);
        m_s->Deliver(m_s->Now());
        int e = 0;
        if (m_s->InMemory()) {
            got = std::min(size, m_s->input.size());
            std::copy_n(m_s->input.begin(), got, static_cast<uint8_t*>(buffer));
            m_s->input.erase(m_s->input.begin(), m_s->input.begin() + static_cast<long>(got));
        } else {
            e = m_s->line.Read(buffer, size, got);
        }
        m_s->pending -= std::min(m_s->pending, got);
        return e;
    }

    int WaitInput(int64_t timeoutUs) override
    {
        {
            std::lock_guard<std::mutex> hold(m_s->lock);
            ++m_s->looks;
        }
        return m_s->time == Wire::Time::Driven ? WaitDriven(timeoutUs) : WaitMachine(timeoutUs);
    }

    void Wake() override
    {
        std::lock_guard<std::mutex> hold(m_s->lock);
        m_s->wake = true;
        m_s->changed.notify_all();
        if (!m_s->InMemory())
            m_s->line.Wake();
    }

    int Write(const void* data, size_t size, int timeoutMs, size_t& written) override
    {
        std::lock_guard<std::mutex> hold(m_s->lock);
        const int64_t at = m_s->Now();
        int e = 0;
        if (m_s->InMemory())
            written = size;
        else
            e = m_s->line.Write(data, size, timeoutMs, written);
        m_s->Heard(data, written, at);
        return e;
    }

    int Purge() override
    {
        std::lock_guard<std::mutex> hold(m_s->lock);
        m_s->pending = 0;
        m_s->input.clear();
        return m_s->InMemory() ? 0 : m_s->line.Purge();
    }

    // The wire stays, for the line opened on it next: only the waits of
    // this end's threads are ended.
    int Close() override
    {
        std::lock_guard<std::mutex> hold(m_s->lock);
        m_s->wake = true;
        m_s->changed.notify_all();
        if (!m_s->InMemory())
            m_s->line.Wake();
        return 0;
    }

    int64_t Counter() override
    {
        std::lock_guard<std::mutex> hold(m_s->lock);
        return m_s->Now();
    }

    void SleepUntil(int64_t counter) override
    {
        if (m_s->time == Wire::Time::Machine) {
            platform::SleepUntilCounter(counter);
            return;
        }
        std::unique_lock<std::mutex> hold(m_s->lock);
        if (counter > m_s->now) {
            ++m_s->sleeps;
            ++m_s->timerWakes;
        }
        // A held-up thread wakes late from a sleep as from a wait.
        counter += std::exchange(m_s->holdUp, 0);
        m_s->Advance(hold, counter, false);
    }

private:
    int WaitDriven(int64_t timeoutUs)
    {
        Wire::State& s = *m_s;
        std::unique_lock<std::mutex> hold(s.lock);
        auto woken = [&] {
            s.wake = false;
            return s.pending > 0 ? 1 : 0;
        };
        if (s.wake)
            return woken();
        if (s.holdUp > 0) {
            const int64_t until = s.now + s.holdUp;
            s.holdUp = 0;
            if (!s.Advance(hold, until, false))
                return woken();
        }
        s.Deliver(s.now);
        if (s.pending > 0)
            return 1;
        // A wait always takes some time, or a line looking again just short
        // of a deadline would never get there.
        const int64_t target = s.now + std::max<int64_t>(UsToCounts(timeoutUs), UsToCounts(1));
        // A port looked at without a time-out does not sleep.
        if (timeoutUs > 0)
            ++s.sleeps;
        if (!s.Advance(hold, target, true))
            return woken();
        if (s.pending > 0)
            return 1;
        if (timeoutUs > 0)
            ++s.timerWakes;
        return 0;
    }

    int WaitMachine(int64_t timeoutUs)
    {
        Wire::State& s = *m_s;
        const int64_t until = platform::HighResCounter() + UsToCounts(timeoutUs);
        for (;;) {
            int64_t next;
            {
                std::lock_guard<std::mutex> hold(s.lock);
                if (s.wake) {
                    s.wake = false;
                    return s.pending > 0 ? 1 : 0;
                }
                s.Deliver(platform::HighResCounter());
                if (s.pending > 0)
                    return 1;
                next = s.bus.NextDue();
            }
            const int64_t now = platform::HighResCounter();
            if (now >= until) {
                // As the system looks at a port once more when a wait's
                // time is up: what came by now is there.
                std::lock_guard<std::mutex> hold(s.lock);
                s.Deliver(now);
                return s.pending > 0 ? 1 : 0;
            }
            const int64_t wait = std::min(until, next) - now;
            if (s.InMemory()) {
                // Until the next byte is due, the time is up or a wake-up.
                std::unique_lock<std::mutex> hold(s.lock);
                s.changed.wait_for(hold, std::chrono::nanoseconds(wait * 1000000000 / platform::HighResFrequency()),
                                   [&] { return s.wake; });
                continue;
            }
            int r = s.line.WaitInput(std::max<int64_t>(0, wait * 1000000 / platform::HighResFrequency()));
            if (r < 0)
                return r;
        }
    }

    std::shared_ptr<Wire::State> m_s;
};

}  // namespace

Wire::Wire(BusOptions options, Time time, Carrier carrier)
    : m_state(std::make_shared<State>(options, time, carrier))
{
}

Wire::~Wire()
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->closed = true;
    m_state->changed.notify_all();
}

int Wire::Open()
{
    State& s = *m_state;
    if (s.InMemory()) {
        std::lock_guard<std::mutex> hold(s.lock);
        s.start = s.now = s.horizon = platform::HighResCounter();
        return 0;
    }
    if (int e = s.pty.Open(); e != 0)
        return e;
    if (int e = s.units.Adopt(s.pty.ReleaseMaster()); e != 0)
        return e;
    if (int e = s.line.Open(s.pty.SlavePath()); e != 0)
        return e;
    std::lock_guard<std::mutex> hold(s.lock);
    s.start = s.now = s.horizon = platform::HighResCounter();
    return 0;
}

std::unique_ptr<platform::Port> Wire::LinePort() { return std::make_unique<LineEnd>(m_state); }

Bus& Wire::Units() { return m_state->bus; }

bool Wire::RunFor(int ms)
{
    State& s = *m_state;
    std::unique_lock<std::mutex> hold(s.lock);
    s.horizon = std::max(s.horizon, s.now) + static_cast<int64_t>(ms) * platform::HighResFrequency() / 1000;
    s.changed.notify_all();
    return s.changed.wait_for(hold, std::chrono::milliseconds(kPatienceMs),
                              [&] { return s.waiting && s.now >= s.horizon; });
}

bool Wire::RunUntil(const std::function<bool()>& test, int maxMs, int stepMs)
{
    for (int ran = 0; ran < maxMs; ran += stepMs) {
        if (test())
            return true;
        if (!RunFor(stepMs))
            return false;
    }
    return test();
}

double Wire::NowMs() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return static_cast<double>(m_state->Now() - m_state->start) * 1000.0 / platform::HighResFrequency();
}

long Wire::LineSleeps() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->sleeps;
}

long Wire::LineTimerWakes() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->timerWakes;
}

long Wire::LineLooks() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->looks;
}

void Wire::HoldLine(int ms)
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->holdUp += static_cast<int64_t>(ms) * platform::HighResFrequency() / 1000;
}

double Wire::UnitsCpuSeconds() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->unitsCpu;
}

}  // namespace bvsim
