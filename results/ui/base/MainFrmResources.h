#pragma once
// The main frame's resource 128 as constant tables: the menu, the whole
// accelerator table and the tool bar, with the pictures of the tool buttons
// and of the program (drawn here, not taken from anywhere).
#include "platform/ui/FrameWnd.h"

#include <QIcon>

#include <span>

namespace results::MainFrmResources {

enum : int {
    ID_TAB_1 = 32770,        // Alt+1
    ID_TAB_1_SHIFT_F2 = 32771,
    ID_TAB_2 = 32772,        // Alt+2; Alt+3..8 are 32774..32779
    ID_TAB_3 = 32774,
    ID_TAB_8 = 32779,
    ID_TAB_9 = 32780,        // Alt+9: no tab of its own
    ID_REFRESH = 32781,      // F5
    ID_FIL_STEVNE = 32783,
    ID_PREV_TARGET = 32786,  // Alt+Up, for the entry and results forms
    ID_NEXT_TARGET = 32787,  // Alt+Down
    ID_UTSKRIFT = 32791,
    ID_OPPDATER = 32792,     // the tool bar's refresh, as F5
    ID_SOK = 32793,
    ID_KONTROLL = 32794,
    ID_SIKKERHETSKOPI = 32795,
    ID_POPUP_SOKOGBYTTSKYTTER = 32929,  // the entry form's menu: the find dialog
    ID_FIL_EKSPORTERSKYTTERE = 32930,
    ID_FIL_IMPORTERSKYTTERE = 32931,
    ID_FIL_SORTERLAGNUMMER = 32940,
    ID_FIL_IMPORTERLAG = 32941,
    ID_FIL_EKSPORTERLAG = 32942,
    ID_FILE_PRINT = 57607,   // the print preview's Print
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57667,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_NEXT_PANE = 57680,    // F6
    ID_PREV_PANE = 57681,    // Shift+F6
};

std::span<const platform::MenuItem> Menu();
std::span<const platform::Accelerator> Accelerators();
std::span<const platform::ToolButton> ToolBar();

// The main tab an accelerator chooses (1..9); 0 for any other command.
int TabOfCommand(int id);

// A tool button's picture, 16 x 15 pixels; empty for an unknown command.
QIcon ToolIcon(int id);
// The program's icon (resource 128): the window's and the about box's.
QIcon ProgramIcon();

}  // namespace results::MainFrmResources
