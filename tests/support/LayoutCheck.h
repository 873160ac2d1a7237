#pragma once
// Whether a window, as it is shown now, lets the user read every control:
// no control's text wider than its rectangle (labels, buttons, check boxes,
// group titles, edits, the widest entry of a drop-down, tabs, the headings
// and cells of list views and grids; but for an edit or a list view's cell
// whose tip holds its text and a grid column that gives way, which show a
// long name cut and whole in a tip), no control lower than it needs, no
// two controls over each other (but for a decoration the mouse passes
// through, drawn over a control on purpose), and none outside its pane
// unless a scroll bar reaches it (but a main window's tab strip, which is
// whole in sight or a fault); where asked, the window no larger than
// its screen's work area and the columns the caller names in sight without
// scrolling sideways. An open grid drop-down, a window of its own, is judged when it
// is passed itself: every choice's texts whole in their columns.
//
// It works on a whole dialog or on one form placed in a frame: pass the form
// and only its controls are judged, against every pane and scroll area
// around it up to the window.
//
//     dlg.show();
//     EXPECT_TRUE(bvtest::LaysOutWhole(&dlg));
#include <gtest/gtest.h>

#include <string>
#include <vector>

class QWidget;

namespace bvtest {

// The columns of one grid or list view (by its kit id) that a screen's task
// needs side by side: by their headings, UTF-8, as shown.
struct NeededColumns {
    int controlId = 0;
    std::vector<std::string> headings;
};

struct LayoutCheckOptions {
    // An edit whose text is wider than the edit is a fault too; off for a
    // screen whose edits hold free texts of any length (the user scrolls).
    bool editTexts = true;
    // Each of these columns stands whole in the part of its list that the
    // user sees without scrolling sideways: "out of sight: grid 1002 column
    // 'Tot' at 540..590, seen 0..560".
    std::vector<NeededColumns> columnsInSight;
    // A dialog or main window fits its screen's work area (the tests'
    // screen is 800 x 600): a dialog with the title bar and borders a window
    // manager puts around it, since a dialog larger than the screen has
    // controls off its edges that nobody can reach. Off only for a frame a
    // test has made larger than the screen on purpose.
    bool windowOnScreen = true;
    // A dialog's title shows whole in the title bar a window manager gives
    // it, beside the program's icon and the window's buttons: "cut: title
    // 'BVRes' needs 160 px, has 148".
    bool titleWhole = false;
};

// One line per fault, naming the control by its kit id (or its class) and
// text: "cut: label 1144 'Skytterlag' needs 62 px, has 53".
std::vector<std::string> LayoutFaults(QWidget* root, const LayoutCheckOptions& options = {});

// For EXPECT_TRUE: fails with every fault listed.
testing::AssertionResult LaysOutWhole(QWidget* root, const LayoutCheckOptions& options = {});

}  // namespace bvtest
