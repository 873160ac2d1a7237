#include "results/ui/FramePlacement.h"

#include "results/data/Competition.h"
#include "results/ui/MainFrm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace results {
namespace {

// What the window manager reports after a placing, before the window stands
// at the rectangle asked for, are steps of its answer (a move, then a size).
// A window that never gets there (a manager that keeps it elsewhere) is taken
// where it is after this time, and the user's moves count again.
constexpr qint64 kSettleMs = 3000;

// The room a window may take: the screen's work area, without the panels
// and docks the desktop keeps on it.
QSize ScreenSize(const QWidget* w)
{
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(800, 600);
}

// The window manager's frame around the window; none without one, or before
// it has framed the window.
QMargins FrameMargins(const QWidget& w)
{
    const QRect outer = w.frameGeometry(), inner = w.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

void FramePlacement::Place() { PlaceWindow(false); }

void FramePlacement::PlaceWindow(bool again)
{
    CMainFrame& w = m_frame;
    const QSize screen = ScreenSize(&w);
    const Placement p = ClampPlacement(w.Ctx(kCtxWindowX0), w.Ctx(kCtxWindowY0), w.Ctx(kCtxWindowX1),
                                       w.Ctx(kCtxWindowY1), screen.width(), screen.height());
    if (!w.isMaximized()) {
        // The stored rectangle is the outer one, frame included: the window
        // inside it is smaller by the frame.
        m_margins = FrameMargins(w);
        const QSize frame(m_margins.left() + m_margins.right(), m_margins.top() + m_margins.bottom());
        const QSize inner = QSize(std::max(p.width - frame.width(), 1), std::max(p.height - frame.height(), 1))
                                .expandedTo(w.minimumSize())
                                .boundedTo(w.maximumSize());
        const QRect target(QPoint(p.x, p.y), inner + frame);
        // A window that stands there already is left alone: the focus comes
        // back to it every time it is clicked, also to be dragged away. What
        // the window manager has just framed is placed again whatever Qt
        // believes of it, for the manager may have kept it as it found it.
        if (again || w.frameGeometry() != target) {
            // Our own placing is no move of the user's: the stored rectangle
            // stays, also while the window manager answers it.
            m_placing = true;
            w.move(p.x, p.y);
            w.resize(inner);
            m_placing = false;
            m_settling = true;
            m_settlingSince.start();
            LookAgainWhileSettling();
        }
        m_lastPlaced = target;
    }
    m_placed = true;
}

void FramePlacement::LookAgainWhileSettling()
{
    // A window manager tells its frame as a property of the window, which
    // may come after the move and size it answered with and brings no event
    // of its own: a busy machine would leave the window placed as if it had
    // no frame. Looked at again a few times before the settling ends.
    for (int ms : {100, 300, 700, 1500, 2500})
        QTimer::singleShot(ms, &m_frame, [this] { Track(); });
    // And once after it (a precise timer: a coarse one may come early): a
    // window left elsewhere meanwhile, sized by the user or by the manager
    // after it had placed it, is taken where it stands, so that the window
    // and the stored rectangle agree.
    QTimer::singleShot(kSettleMs + 100, Qt::PreciseTimer, &m_frame, [this] { Track(); });
}

void FramePlacement::Track()
{
    CMainFrame& w = m_frame;
    if (m_placing || !m_placed || w.isMaximized() || w.isMinimized())
        return;
    if (FrameMargins(w) != m_margins) {
        // The window manager has framed the window since it was placed (or
        // drawn another frame): placed again, so that the frame stands where
        // the rectangle says rather than the window inside it.
        PlaceWindow(true);
        return;
    }
    const QRect r = w.frameGeometry();
    if (r == m_lastPlaced) {
        m_settling = false;
        return;
    }
    if (m_settling && m_settlingSince.elapsed() < kSettleMs)
        return;
    m_settling = false;
    w.Ctx(kCtxWindowX0) = r.left();
    w.Ctx(kCtxWindowY0) = r.top();
    w.Ctx(kCtxWindowX1) = r.left() + r.width();
    w.Ctx(kCtxWindowY1) = r.top() + r.height();
}

void FramePlacement::StoreMaximised()
{
    // The next start opens a normal window over the whole screen.
    CMainFrame& w = m_frame;
    const QSize screen = ScreenSize(&w);
    const Placement p = MaximisedPlacement(screen.width(), screen.height());
    w.Ctx(kCtxWindowX0) = p.x;
    w.Ctx(kCtxWindowY0) = p.y;
    w.Ctx(kCtxWindowX1) = p.x + p.width;
    w.Ctx(kCtxWindowY1) = p.y + p.height;
}

}  // namespace results
