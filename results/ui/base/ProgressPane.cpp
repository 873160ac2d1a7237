/*
 * Shows a long task's progress through a caller-given text setter while letting paints and timers
 * run. The pane filters events on the window and on the application: it swallows Close and Quit,
 * noting that each was asked for. The destructor removes both filters, clears the text, and then
 * carries out a held close (queued) and a held quit.
 */
#include "results/ui/base/ProgressPane.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

namespace results {

CProgressPane::CProgressPane(std::function<void(std::string_view)> setText, QWidget* window)
    : m_setText(std::move(setText)), m_window(window)
{
    if (m_window)
        m_window->installEventFilter(this);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CProgressPane::~CProgressPane()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
    Done();
    // The close is queued on a zero timer so it runs once control is back in the event loop; the
    // QPointer is tested again there because the window may be gone by then.
    if (m_closeAsked && m_window)
        QTimer::singleShot(0, m_window.data(), [window = m_window] {
            if (window)
                window->close();
        });
    if (m_quitAsked)
        QCoreApplication::quit();
}

void CProgressPane::Show(const std::string& text, bool now)
{
    // Example: a call 40 ms after the last pump returns at once, without even updating the text,
    // unless `now` is set.
    if (!now && std::chrono::steady_clock::now() - m_lastPump < std::chrono::milliseconds(100))
        return;
    if (text != m_shown && m_setText) {
        m_shown = text;
        m_setText(text);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_lastPump = std::chrono::steady_clock::now();
}

void CProgressPane::Done()
{
    if (m_setText && !m_shown.empty())
        m_setText("");
    m_shown.clear();
}

int CProgressPane::Percent(int64_t done, int64_t whole)
{
    // Example: 88 of 100 gives 88, and 2 of 3 gives 66 by integer division; a whole of 0 or less
    // gives 0, and done at or past whole gives 100.
    if (whole <= 0 || done >= whole)
        return whole <= 0 ? 0 : 100;
    return static_cast<int>(done * 100 / whole);
}

bool CProgressPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == m_window.data()) {
        // Ignoring the close and returning true keeps the window open; the destructor replays the
        // close.
        event->ignore();
        m_closeAsked = true;
        return true;
    }
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        m_quitAsked = true;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace results
