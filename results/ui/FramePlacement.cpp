#include "results/ui/FramePlacement.h"

#include "results/data/Competition.h"
#include "results/ui/MainFrm.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace results {
namespace {

// The room a window may take: the screen's work area, without the panels
// and docks the desktop keeps on it.
QSize ScreenSize(const QWidget* w)
{
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(800, 600);
}

}  // namespace

void FramePlacement::Place()
{
    CMainFrame& w = m_frame;
    const QSize screen = ScreenSize(&w);
    const Placement p = ClampPlacement(w.Ctx(kCtxWindowX0), w.Ctx(kCtxWindowY0), w.Ctx(kCtxWindowX1),
                                       w.Ctx(kCtxWindowY1), screen.width(), screen.height());
    if (!w.isMaximized()) {
        // The stored rectangle is the outer one, frame included. Our own
        // placing is no move of the user's: the stored rectangle stays.
        m_placing = true;
        const QSize frame = w.frameGeometry().size() - w.size();
        w.move(p.x, p.y);
        w.resize(std::max(p.width - frame.width(), 1), std::max(p.height - frame.height(), 1));
        m_lastPlaced = QRect(p.x, p.y, p.width, p.height);
        m_placing = false;
    }
    m_placed = true;
}

void FramePlacement::Track()
{
    CMainFrame& w = m_frame;
    const QRect r = w.frameGeometry();
    if (m_placing || !m_placed || w.isMaximized() || w.isMinimized() || r == m_lastPlaced)
        return;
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
