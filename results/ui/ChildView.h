#pragma once
// The frame's hidden first pane: the frame's layout sizes it to the room
// between tool bar and status bar, and the frame gives that size to its
// outer splitter. It holds and draws nothing.
#include "platform/ui/KitWindow.h"

#include <QWidget>

namespace results {

class CChildView : public QWidget, public platform::KitWindow {
public:
    static constexpr int kPaneId = 0xE900;

    explicit CChildView(QWidget* parent = nullptr);
    ~CChildView() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace results
