#pragma once
// The frame window's rectangle, kept in the competition's context as the
// outer rectangle, frame included: the window placed there when the frame
// takes the focus, shrunk to the screen less 2 pixels; the user's moves and
// sizes stored back, never the frame's own placing; a maximised window
// stored as a normal one over the whole screen, for the next start.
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
    // The window moved or changed its size.
    void Track();
    // The window was maximised.
    void StoreMaximised();

private:
    CMainFrame& m_frame;
    bool m_placed = false;
    bool m_placing = false;
    QRect m_lastPlaced;  // the outer rectangle Place gave the window
};

}  // namespace results
