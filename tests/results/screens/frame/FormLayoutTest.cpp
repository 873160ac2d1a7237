// What the main frame puts into its work panes, and where its window goes.
#include "results/screens/frame/FormLayout.h"

#include <gtest/gtest.h>

namespace bvtest {
namespace {

using results::FormId;
using results::NavState;
using results::PaneLayout;
using results::RowSize;

// T is the event number of the branch of team shootings, used where a case stands on that branch.
constexpr int T = results::EVENT_TEAMS;
// kRest marks the row given the rest of the pane; the other row has a fixed ideal or 0.
constexpr int kRest = results::kRestOfPane;

// One expected layout: the forms of the two panes, each row's ideal and minimum height, whether
// the splitter is locked, and the two flat flags of the left side.
struct LayoutCase {
    const char* name;
    NavState state;  // tab, tree level, event, sub-tab of the administration, of the prizes
    FormId upper;
    FormId lower;
    RowSize row0;  // row 0's ideal is ignored where the start list's height applies
    RowSize row1;
    bool locked;
    bool flatTopLeft;
    bool flatBottomLeft;
};

// Every row of the switching table, and the selections that fall between them.
const LayoutCase kLayouts[] = {
    {"entries", {1, 4, 1, 4, 1}, results::FORMID_START, results::FORMID_NONE, {kRest, 20}, {0, 20}, true, false, true},
    {"entries of a team shooting", {1, 2, T, 4, 1}, results::FORMID_TEAMREG, results::FORMID_NONE, {kRest, 20}, {0, 20}, true, false, true},
    {"entries at the competition", {1, 1, T, 4, 1}, results::FORMID_START, results::FORMID_NONE, {kRest, 20}, {0, 20}, true, false, true},
    {"results", {2, 4, 1, 4, 1}, results::FORMID_START, results::FORMID_RES, {0, 20}, {kRest, 20}, false, false, false},
    {"report", {3, 1, 1, 4, 1}, results::FORMID_REPORT, results::FORMID_NONE, {kRest, 20}, {0, 20}, true, false, true},
    {"set-up: team shooting", {4, 3, T, 4, 1}, results::FORMID_DEFTEAM, results::FORMID_NONE, {kRest, 20}, {0, 20}, true, false, true},
    {"set-up: competition", {4, 1, 1, 4, 1}, results::FORMID_DEFCOMP, results::FORMID_NONE, {kRest, 20}, {0, 20}, true, false, true},
    {"set-up: branch of teams", {4, 2, T, 4, 1}, results::FORMID_DEFCOMP, results::FORMID_NONE, {kRest, 20}, {0, 20}, true, false, true},
    {"set-up: event", {4, 2, 3, 4, 1}, results::FORMID_DEFCOMP, results::FORMID_DEFEVENT, {110, 20}, {kRest, 20}, false, false, false},
    {"set-up: day", {4, 3, 3, 4, 1}, results::FORMID_DEFEVENT, results::FORMID_DEFDAY, {110, 20}, {kRest, 20}, false, false, false},
    {"set-up: relay", {4, 4, 3, 4, 1}, results::FORMID_DEFEVENT, results::FORMID_DEFRELAY, {110, 20}, {kRest, 20}, false, false, false},
    {"set-up: a level past the relays", {4, 5, 3, 4, 1}, results::FORMID_NONE, results::FORMID_NONE, {0, 20}, {kRest, 20}, true, false, false},
    {"prizes: class lists", {5, 1, 1, 4, 1}, results::FORMID_PRIZETAB, results::FORMID_PRIZE, {21, 20}, {kRest, 20}, true, true, true},
    {"prizes: press list", {5, 1, 1, 4, 6}, results::FORMID_PRIZETAB, results::FORMID_PRESS, {21, 20}, {kRest, 20}, true, true, true},
    {"prizes: a sub-tab past the strip", {5, 1, 1, 4, 7}, results::FORMID_PRIZETAB, results::FORMID_NONE, {21, 20}, {kRest, 20}, true, true, true},
    {"administration: organisations", {6, 1, 1, 1, 1}, results::FORMID_ADMTAB, results::FORMID_ADMORG, {21, 20}, {kRest, 20}, true, true, true},
    {"administration: persons", {6, 1, 1, 3, 1}, results::FORMID_ADMTAB, results::FORMID_PERSON, {21, 20}, {kRest, 20}, true, true, true},
    {"administration: organiser, its own frame", {6, 1, 1, 4, 1}, results::FORMID_ADMTAB, results::FORMID_ADMUSER, {21, 20}, {kRest, 20}, true, true, false},
    {"administration: backup", {6, 1, 1, 5, 1}, results::FORMID_ADMTAB, results::FORMID_BACKUP, {21, 20}, {kRest, 20}, true, true, true},
    {"administration: a stored sub-tab of 0", {6, 1, 1, 0, 1}, results::FORMID_ADMTAB, results::FORMID_BACKUP, {21, 20}, {kRest, 20}, true, true, true},
    {"exchange", {7, 1, 1, 4, 1}, results::FORMID_EXCHANGE, results::FORMID_NONE, {kRest, 20}, {0, 20}, true, false, true},
    {"web", {8, 1, 1, 4, 1}, results::FORMID_WEBDEF, results::FORMID_NONE, {kRest, 20}, {0, 20}, true, true, true},
    {"a stored tab of 0", {0, 1, 1, 4, 1}, results::FORMID_NONE, results::FORMID_NONE, {0, 20}, {kRest, 20}, true, true, false},
    {"tab 9", {9, 1, 1, 4, 1}, results::FORMID_NONE, results::FORMID_NONE, {0, 20}, {kRest, 20}, true, true, false},
};

// Each case runs through SwitchLayout, and the start pane height is expected on the results tab
// only.
TEST(FormLayout, EveryTabLevelAndSubTabGetsItsFormsAndSplitter)
{
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        const PaneLayout l = results::SwitchLayout(c.state);
        EXPECT_EQ(l.upper, c.upper);
        EXPECT_EQ(l.lower, c.lower);
        // Where the start pane height is used, row 0's ideal follows the window height instead,
        // which GetStartPaneHeight's test below checks.
        if (!l.startPaneHeight)
            EXPECT_EQ(l.row0.ideal, c.row0.ideal);
        EXPECT_EQ(l.row0.minimum, c.row0.minimum);
        EXPECT_EQ(l.row1.ideal, c.row1.ideal);
        EXPECT_EQ(l.row1.minimum, c.row1.minimum);
        EXPECT_EQ(l.locked, c.locked);
        EXPECT_EQ(l.flatTopLeft, c.flatTopLeft);
        EXPECT_EQ(l.flatBottomLeft, c.flatBottomLeft);
        EXPECT_EQ(l.startPaneHeight, c.state.tab == results::TAB_RESULTS);
        // Two definition forms share the set-up tab's area by their heights.
        EXPECT_EQ(l.upperFitted, c.state.tab == results::TAB_SETUP && l.lower != results::FORMID_NONE);
    }
}

TEST(FormLayout, TwoDefinitionFormsShareTheAreaByTheirHeights)
{
    struct Case {
        const char* name;
        int room, upperLeast, upperWanted, lowerWanted;
        int upper;
    };
    // Each case uses a row minimum of 20. When the room covers both wishes, the upper gets its
    // wish (900 gives 400). Otherwise the lower gets its wish and the upper the remainder if that
    // reaches its least (750 − 400 = 350, 670 − 400 = 270). Below that the upper gets the smaller
    // of its least and a third of the room (474 / 3 = 158, while 900 / 3 = 300 gives 200), never
    // under 20. A wish below the least is raised to it: 600 − 300 = 300.
    const Case cases[] = {
        {"room for what both want", 900, 270, 400, 400, 400},
        {"the lower's wish first, the upper between its least and its wish", 750, 270, 400, 400, 350},
        {"the upper at its least", 670, 270, 400, 400, 270},
        {"the upper keeps a third and scrolls", 474, 270, 400, 400, 158},
        {"a third more than the upper's least: its least", 900, 200, 400, 800, 200},
        {"a wish below the least counts as the least", 600, 300, 100, 100, 300},
        {"never below the row's minimum", 30, 270, 400, 400, 20},
        {"no room at all", 0, 270, 400, 400, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(results::UpperPaneHeight(c.room, c.upperLeast, c.upperWanted, c.lowerWanted, 20), c.upper)
            << c.name;
}

TEST(FormLayout, TheUpperFormStaysOnASubTabChangeAndBetweenEntriesAndResults)
{
    struct Case {
        int newTab, oldTab, event;
        bool stays;
    };
    // The upper form is kept on an unchanged prize or administration tab, and between results and
    // entries or results and results off the team branch. Tab 4 is rebuilt, and an old tab of 0 or
    // -1 never keeps it.
    const Case cases[] = {
        {5, 5, 1, true},   // a prize sub-tab: the strip stays
        {6, 6, 1, true},   // an administration sub-tab
        {4, 4, 1, false},  // the set-up tab is made anew every time
        {2, 2, 1, true},  {2, 2, T, false},  // results on the branch of team shootings
        {1, 2, 1, true},  {2, 1, 1, true},   // the entry form and its edit state go along
        {1, 2, T, false}, {2, 1, T, false},
        {3, 1, 1, false}, {6, 0, 1, false},  // tab 0 around a tree change: both panes new
        {6, -1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(results::UpperStays(c.newTab, c.oldTab, c.event), c.stays)
            << c.newTab << " after " << c.oldTab << " on event " << c.event;
    // The tree is hidden on the administration tab and shown on the prize tab.
    EXPECT_TRUE(results::TreeHidden(results::TAB_ADMIN));
    EXPECT_FALSE(results::TreeHidden(results::TAB_PRIZE));
}

TEST(FormLayout, TheStartListTakesWhatTheResultsLeaveDownTo75Pixels)
{
    // The start pane is the window height less 370, but at least 75: 600 gives 230, 446 gives 76,
    // and 445 and below give 75.
    const std::pair<int, int> cases[] = {{600, 230}, {445, 75}, {446, 76}, {440, 75}, {100, 75}, {1080, 710}};
    for (auto [height, start] : cases)
        EXPECT_EQ(results::GetStartPaneHeight(height), start) << height;
}

TEST(FormLayout, AStoredWindowIsShrunkToTheScreenAndKeepsItsCorner)
{
    struct Case {
        int x0, y0, x1, y1, screenW, screenH;
        results::Placement p;
    };
    // ClampPlacement keeps the stored corner and cuts width and height to the screen's less 2. A
    // window 5000 wide on a 1920 screen becomes 1918, and 800 by 600 on an 800 by 600 screen
    // becomes 798 by 598.
    const Case cases[] = {
        {0, 0, 800, 600, 1920, 1080, {0, 0, 800, 600}},
        {100, 50, 5100, 4050, 1920, 1080, {100, 50, 1918, 1078}},
        {0, 0, 800, 600, 800, 600, {0, 0, 798, 598}},
    };
    for (const Case& c : cases) {
        const results::Placement p = results::ClampPlacement(c.x0, c.y0, c.x1, c.y1, c.screenW, c.screenH);
        EXPECT_EQ(p.x, c.p.x);
        EXPECT_EQ(p.y, c.p.y);
        EXPECT_EQ(p.width, c.p.width);
        EXPECT_EQ(p.height, c.p.height);
    }
    // A maximised window starts at 0,0 and takes the screen size less 2.
    const results::Placement max = results::MaximisedPlacement(1920, 1080);
    EXPECT_EQ(max.x, 0);
    EXPECT_EQ(max.y, 0);
    EXPECT_EQ(max.width, 1918);
    EXPECT_EQ(max.height, 1078);
}

}  // namespace
}  // namespace bvtest
