#pragma once
// Counts the rounds of a window's own timers (those its screen sets with
// SetTimer: the range control's tick, the display's loop), so that a test
// lets the program's clock run so many rounds instead of a time that a
// loaded computer stretches. A check that something does not happen while
// the program ticks is only a check once the ticks have come; one that
// waits for the next tick waits for that tick, not for a guess at it.
#include "EventLoop.h"

#include <QObject>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace bvtest {

class TimerTicks {
public:
    // The window's timers as they stand now (set once by the screen, kept
    // when killed and set again).
    explicit TimerTicks(QWidget* window) : m_count(std::make_shared<int>(0))
    {
        for (QTimer* timer : window->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
            // SetTimer's timers pace the program's work to the millisecond;
            // the kit's own (the tool bar's idle look) do not.
            if (timer->timerType() != Qt::PreciseTimer)
                continue;
            ++m_timers;
            // After the window's own handler: a round counted has run.
            QObject::connect(timer, &QTimer::timeout, &m_context, [count = m_count] { ++*count; });
        }
    }
    TimerTicks(const TimerTicks&) = delete;
    TimerTicks& operator=(const TimerTicks&) = delete;

    // Whether the window has a timer to count.
    bool Found() const { return m_timers > 0; }
    int Count() const { return *m_count; }
    // Runs the event loop until the timers have come round n more times;
    // false when they had not within ms.
    bool RunRounds(int n, int ms = kPatienceMs)
    {
        const int until = Count() + n;
        return Found() && RunEventsUntil([&] { return Count() >= until; }, ms);
    }

private:
    QObject m_context;
    std::shared_ptr<int> m_count;
    int m_timers = 0;
};

}  // namespace bvtest
