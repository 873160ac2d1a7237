#pragma once
// Drags a splitter's bar as the mouse does: pressed at its middle, moved by
// dy pixels and let go, the events sent to the bar itself.
#include <QApplication>
#include <QMouseEvent>
#include <QSplitterHandle>

namespace bvtest {

inline void DragSplitterBar(QSplitterHandle* bar, int dy)
{
    const QPoint from = bar->rect().center();
    const QPoint to = from + QPoint(0, dy);
    QMouseEvent press(QEvent::MouseButtonPress, from, bar->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, bar->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    QApplication::processEvents();
}

}  // namespace bvtest
