#include "platform/ui/FrameOnScreen.h"

#include <QGuiApplication>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {

// A place kept where the window had no frame (or by an earlier version that
// put the window itself at the top left) would stand the window manager's
// title bar above the screen, where the window cannot be dragged; a window
// as large as a small screen (a first start's 800 x 600 on an 800 x 600
// screen) would stand its foot, where a status bar says what is wrong,
// below it. The manager tells the frame some time after the window shows,
// with no event of its own, so the frame is looked at every quarter of a
// second over the first seconds. The program keeps what is fitted as it
// keeps a place the user gave.
//
// A window moved just after it shows (to a place its profile keeps) goes
// there in more than one step, and between two of them may stand for a
// moment far below the screen. A frame is judged only once two looks in a
// row saw the window at the same place and size.
class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QWidget* window) : QObject(window), m_window(window)
    {
        m_looks.setInterval(kLookEveryMs);
        QObject::connect(&m_looks, &QTimer::timeout, this, [this] {
            Look();
            if (++m_looked >= kLooks) {
                m_looks.stop();
                deleteLater();
            }
        });
        m_looks.start();
    }

private:
    // Looks over the first four seconds: a loaded machine's manager may
    // frame the window late.
    static constexpr int kLookEveryMs = 250;
    static constexpr int kLooks = 16;

    void Look()
    {
        const QRect frame = m_window->frameGeometry();
        const QRect inner = m_window->geometry();
        const bool stoodStill = m_looked > 0 && frame == m_frame && inner == m_inner;
        m_frame = frame;
        m_inner = inner;
        if (stoodStill)
            Fit(frame);
    }

    void Fit(const QRect& frame)
    {
        if (!m_window->isVisible() || m_window->isMaximized() || m_window->isMinimized() || m_window->isFullScreen())
            return;
        if (frame == m_window->geometry())
            return;  // not framed (yet), or no window manager
        const QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect room = screen->availableGeometry();
        // The decorations stay as the manager draws them; the window gives way.
        const int width = std::min(frame.width(), room.width());
        const int height = std::min(frame.height(), room.height());
        if (width != frame.width() || height != frame.height())
            m_window->resize(m_window->width() - (frame.width() - width),
                             m_window->height() - (frame.height() - height));
        const int x = std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - width));
        const int y = std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - height));
        if (x != frame.left() || y != frame.top())
            m_window->move(x, y);  // a window's position is its frame's
    }

    QWidget* m_window;
    QTimer m_looks;
    int m_looked = 0;
    QRect m_frame;
    QRect m_inner;
};

}  // namespace

void KeepFrameOnScreen(QWidget* window)
{
    new FrameKeeper(window);  // the window's child, gone after its last look
}

}  // namespace platform
