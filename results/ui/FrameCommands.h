#pragma once
// The frame's command table: every command of menu 128, the tool bar and the
// accelerators that the frame answers, with the handler it runs, registered
// on the window, which runs each through the frame's RunCommand; and the
// greying of the entry form's right-click menu by the place shown. A command
// in no entry has no handler and shows disabled (the edit commands, and the
// keys only the forms answer).
#include "results/screens/frame/PopupEnabling.h"

#include <functional>
#include <vector>

namespace results {

class CMainFrame;

// One entry of the frame's command table: the commands of a menu item, its
// keys and tool buttons, and the handler, named so that a test's frame can
// note which one a command reached.
struct FrameCommand {
    std::vector<int> ids;
    const char* handler;
    std::function<void(int id)> run;
};

class FrameCommands {
public:
    explicit FrameCommands(CMainFrame& frame) : m_frame(frame) {}

    // Builds the table and hands each command to the frame's window.
    void Register();
    const std::vector<FrameCommand>& Table() const { return m_table; }
    // Whether the place shown greys this item of the entry form's
    // right-click menu (results/screens/frame/PopupEnabling.h); false for
    // any other command.
    bool Greyed(int id);

private:
    void Build();
    // The place the right-click menu of the entry form is greyed for.
    PopupPlace PlaceNow();

    CMainFrame& m_frame;
    std::vector<FrameCommand> m_table;
};

}  // namespace results
