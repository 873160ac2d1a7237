#pragma once
// The frame window's rectangle, kept in the competition's context as the
// outer rectangle, frame included: the window placed there before it shows
// and whenever it takes the focus, shrunk to the screen less 2 pixels; the
// user's moves and sizes stored back, never the frame's own placing nor the
// window manager's answer to it (a window that stands elsewhere once the
// answer's time is over is stored as it stands); a maximised window stored
// as a normal one over the whole screen, for the next start.
#include <QElapsedTimer>
#include <QMargins>
#include <QRect>

class QWidget;

namespace results {

class CMainFrame;

class FramePlacement {
public:
    explicit FramePlacement(CMainFrame& frame) : m_frame(frame) {}

    // The window at the stored rectangle (a maximised one stays as it is).
    void Place();
    // Whether the window has been placed once: until then the panes are not
    // laid out and nothing is stored.
    bool Placed() const { return m_placed; }
    // Whether the window manager may still be answering the last placing.
    bool Settling() const { return m_settling; }
    // The window moved or changed its size.
    void Track();
    // The window was maximised.
    void StoreMaximised();

private:
    // `again`: placed even where Qt believes the window stands already.
    void PlaceWindow(bool again);
    void LookAgainWhileSettling();

    CMainFrame& m_frame;
    bool m_placed = false;
    bool m_placing = false;
    QRect m_lastPlaced;  // the outer rectangle Place gave the window
    // The frame the window manager drew around the window when it was placed:
    // none until it has framed a new window.
    QMargins m_margins;
    // From a placing until the window stands at m_lastPlaced: what the window
    // manager reports meanwhile is its answer, not a move of the user's.
    bool m_settling = false;
    QElapsedTimer m_settlingSince;
};

}  // namespace results
