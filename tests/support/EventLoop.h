#pragma once
// Lets a test's event loop run until a condition holds, as a program would
// between its events: timers, sockets and posted messages all get their turn.
#include "Eventually.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

namespace bvtest {

// True as soon as the test holds; false when ms passed without it.
inline bool RunEventsUntil(const std::function<bool()>& test, int ms, int stepMs = 5)
{
    QElapsedTimer t;
    t.start();
    while (!test()) {
        if (t.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(stepMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Lets the event loop run until what is posted has been handled, and what
// that posted in turn: what a click, a key or a message set off, however many
// turns of the loop it takes, rather than a time that a loaded computer
// may not reach. A marker posted behind the queue comes back after what
// was in it; the run ends at the first marker whose turn handled nothing
// else. Timers are the program's clock and are not waited for, nor are,
// unless asked, sockets and the wake-ups of other threads' messages (a
// worker's): they come whenever they come. With `wakeUps`, what a socket
// or another thread had already brought is handled too (a line's message
// posted to the window, a peer's bytes). False when the program was still
// busy after ms.
inline bool RunPostedEvents(int ms = kPatienceMs, bool wakeUps = false)
{
    class Handled : public QObject {
    public:
        explicit Handled(bool wakeUps) : m_wakeUps(wakeUps) {}
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            const QEvent::Type type = event->type();
            if (type != QEvent::Timer && (m_wakeUps || (type != QEvent::SockAct && type != QEvent::SockClose)))
                ++count;
            return false;
        }

    private:
        bool m_wakeUps;
    } handled(wakeUps);
    QCoreApplication::instance()->installEventFilter(&handled);
    QElapsedTimer t;
    t.start();
    bool settled = false;
    while (!settled && t.elapsed() <= ms) {
        const int before = handled.count;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        settled = handled.count - before <= 1;  // the marker alone
    }
    QCoreApplication::instance()->removeEventFilter(&handled);
    return settled;
}

}  // namespace bvtest
