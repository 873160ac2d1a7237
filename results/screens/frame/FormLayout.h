#pragma once
// What the main frame puts into its two work panes for a main tab, a tree
// level, an event and the two sub-tabs, as constant data; where the window
// goes and how big the start list is on the results tab. Nothing here needs a
// window: the frame follows these answers, tests read them directly.
#include "results/screens/frame/FormIds.h"

namespace results {

// A row of the inner splitter: its ideal height (0 hides it, kRestOfPane
// takes what is left) and the least it may shrink to.
struct RowSize {
    int ideal;
    int minimum;
};
constexpr int kRestOfPane = 10000;

// The forms of the two panes and how the inner splitter looks around them.
// FORMID_NONE is the placeholder form without an id.
struct PaneLayout {
    FormId upper = FORMID_NONE;
    FormId lower = FORMID_NONE;
    RowSize row0{0, 20};
    RowSize row1{kRestOfPane, 20};
    bool locked = true;
    bool flatTopLeft = false;
    bool flatBottomLeft = false;
    // Set on the start-list height of the results tab: row 0 is
    // GetStartPaneHeight's, not row0.ideal.
    bool startPaneHeight = false;
    // Set where two definition forms share the work area: row 0 is the
    // upper form's height by UpperPaneHeight once both stand in their
    // panes, and row0.ideal only until then.
    bool upperFitted = false;
};

// The navigation state the layout depends on.
struct NavState {
    int tab = TAB_ADMIN;
    int treeLevel = LEVEL_COMP;
    int event = 1;
    int tabAdm = 4;
    int tabPrize = 1;
};

// The forms and the splitter for a main tab; a tab outside 1..8 gives two
// placeholders.
PaneLayout SwitchLayout(const NavState& state);

// Whether the upper form may stay when tab newTab replaces oldTab: the same
// tab again (but never the set-up tab, nor the results tab on the branch of
// team shootings), or a move between entries and results on an ordinary event.
bool UpperStays(int newTab, int oldTab, int event);

// The administration tab hides the tree column.
constexpr bool TreeHidden(int tab) { return tab == TAB_ADMIN; }
// The tree column's width when shown.
constexpr int kTreeWidth = 200;
// The tab strip row's height.
constexpr int kTabStripHeight = 21;

// The upper pane's height where two forms share `room` pixels (the bar
// between them not counted), each form's least and wanted heights given with
// its pane's border. The lower form is the one of the node chosen in the
// tree, the upper the one around it. The upper gets what it wants where the
// lower still gets what it wants; else the lower gets what it wants while
// the upper keeps a third of the room (or its least, where that is less),
// scrolling below its least. Never below `rowMinimum`.
int UpperPaneHeight(int room, int upperLeast, int upperWanted, int lowerWanted, int rowMinimum);

// The start list's height on the results tab for a frame of this outer
// height: 75 below 445 pixels, else the height less 370.
int GetStartPaneHeight(int frameHeight);

// The frame's rectangle as it is shown: the stored left and top, the stored
// size shrunk to the screen less 2 pixels.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
Placement ClampPlacement(int x0, int y0, int x1, int y1, int screenWidth, int screenHeight);
// What maximising stores: the whole screen less 2 pixels, from 0, 0.
Placement MaximisedPlacement(int screenWidth, int screenHeight);

}  // namespace results
