/*
 * Turns the navigation state into the forms and splitter rows of the two work panes by walking a
 * constant table in order: the first row whose tab and tree-selection match fit supplies the
 * layout. For the prize and administration tabs, the lower form then comes from the sub-tab. The
 * remaining functions are plain arithmetic for the splitter's upper row, the results tab's start
 * list and the window rectangle. None of them keeps state.
 */
#include "results/screens/frame/FormLayout.h"

#include <algorithm>
#include <array>

namespace results {
namespace {

// Which tree selections a row of the table is for; the first row of a tab
// that matches wins.
enum class Match { Any, TeamsFromLevel2, TeamsFromLevel3, CompLevel, Level2, Level3, Level4 };
// Where the lower form comes from: the row itself or a sub-tab.
enum class LowerBy { Row, PrizeTab, AdminTab };

// One rule of the table. The order of rows matters, because a team-branch row has to come before
// its tab's Any row to be reached.
struct LayoutRow {
    int tab;
    Match match;
    LowerBy lowerBy;
    PaneLayout layout;
};

// kWhole takes whatever the pane has left, kHidden collapses the row, and kStrip fits the tab
// strip alone.
constexpr RowSize kWhole{kRestOfPane, 20};
constexpr RowSize kHidden{0, 20};
constexpr RowSize kStrip{kTabStripHeight, 20};
// Until the forms stand in their panes and tell their heights.
constexpr RowSize kDefinition{110, 20};

// One form over the whole work area, the lower row hidden.
constexpr PaneLayout Single(FormId upper, bool flatTop = false)
{
    // The bottom-left corner is flat in every single-form layout; the top-left one is flat only on
    // request, as for the web tab.
    return {.upper = upper, .row0 = kWhole, .row1 = kHidden, .flatTopLeft = flatTop, .flatBottomLeft = true};
}
// Two forms, the bar between them movable.
constexpr PaneLayout Pair(FormId upper, FormId lower)
{
    // The rows are unlocked and start at kDefinition. upperFitted tells the frame to replace row 0
    // with UpperPaneHeight's answer once both forms report their heights.
    return {.upper = upper, .lower = lower, .row0 = kDefinition, .row1 = kWhole, .locked = false,
            .upperFitted = true};
}

// For the set-up tab, teams at level 3 or 4 stop at the first row and teams at level 1 or 2 stop
// at CompLevel. Level2 therefore only sees ordinary events. The Any row, with two placeholders, is
// left for a tree level outside 1..4.
constexpr LayoutRow kLayouts[] = {
    {TAB_ENTRIES, Match::TeamsFromLevel2, LowerBy::Row, Single(FORMID_TEAMREG)},
    {TAB_ENTRIES, Match::Any, LowerBy::Row, Single(FORMID_START)},
    {TAB_RESULTS, Match::Any, LowerBy::Row,
     {.upper = FORMID_START, .lower = FORMID_RES, .row0 = kWhole, .row1 = kWhole, .locked = false,
      .startPaneHeight = true}},
    {TAB_REPORT, Match::Any, LowerBy::Row, Single(FORMID_REPORT)},
    {TAB_SETUP, Match::TeamsFromLevel3, LowerBy::Row, Single(FORMID_DEFTEAM)},
    {TAB_SETUP, Match::CompLevel, LowerBy::Row, Single(FORMID_DEFCOMP)},
    {TAB_SETUP, Match::Level2, LowerBy::Row, Pair(FORMID_DEFCOMP, FORMID_DEFEVENT)},
    {TAB_SETUP, Match::Level3, LowerBy::Row, Pair(FORMID_DEFEVENT, FORMID_DEFDAY)},
    {TAB_SETUP, Match::Level4, LowerBy::Row, Pair(FORMID_DEFEVENT, FORMID_DEFRELAY)},
    {TAB_SETUP, Match::Any, LowerBy::Row, {}},
    {TAB_PRIZE, Match::Any, LowerBy::PrizeTab,
     {.upper = FORMID_PRIZETAB, .row0 = kStrip, .row1 = kWhole, .flatTopLeft = true, .flatBottomLeft = true}},
    {TAB_ADMIN, Match::Any, LowerBy::AdminTab,
     {.upper = FORMID_ADMTAB, .row0 = kStrip, .row1 = kWhole, .flatTopLeft = true, .flatBottomLeft = true}},
    {TAB_EXCHANGE, Match::Any, LowerBy::Row, Single(FORMID_EXCHANGE)},
    {TAB_WEB, Match::Any, LowerBy::Row, Single(FORMID_WEBDEF, true)},
};

// The prize strip's forms for sub-tabs 1..6.
constexpr std::array<FormId, 6> kPrizeForms = {FORMID_PRIZE, FORMID_PRIZEB, FORMID_PRIZET,
                                               FORMID_RANK,  FORMID_RANKT,  FORMID_PRESS};
// The administration strip's forms for sub-tabs 1..4; any other shows the backup.
constexpr std::array<FormId, 4> kAdminForms = {FORMID_ADMORG, FORMID_ADMCLUB, FORMID_PERSON, FORMID_ADMUSER};

// CompLevel also takes the team branch's own node (level 2), so that node shows the competition
// form and not an event pair.
bool Matches(Match match, const NavState& s)
{
    const bool teams = s.event == EVENT_TEAMS;
    switch (match) {
    case Match::Any: return true;
    case Match::TeamsFromLevel2: return teams && s.treeLevel >= LEVEL_EVENT;
    case Match::TeamsFromLevel3: return teams && s.treeLevel >= LEVEL_DAY;
    case Match::CompLevel: return s.treeLevel == LEVEL_COMP || (s.treeLevel == LEVEL_EVENT && teams);
    case Match::Level2: return s.treeLevel == LEVEL_EVENT;
    case Match::Level3: return s.treeLevel == LEVEL_DAY;
    case Match::Level4: return s.treeLevel == LEVEL_RELAY;
    }
    return false;
}

}  // namespace

// Copies the first matching row's layout and overwrites only its lower form. For example, tabPrize
// 4 gives FORMID_RANK and tabPrize 7 gives FORMID_NONE, while tabAdm 2 gives FORMID_ADMCLUB and
// tabAdm 5 gives FORMID_BACKUP.
PaneLayout SwitchLayout(const NavState& s)
{
    for (const LayoutRow& row : kLayouts) {
        if (row.tab != s.tab || !Matches(row.match, s))
            continue;
        PaneLayout layout = row.layout;
        if (row.lowerBy == LowerBy::PrizeTab) {
            layout.lower = s.tabPrize >= 1 && s.tabPrize <= static_cast<int>(kPrizeForms.size())
                               ? kPrizeForms[static_cast<size_t>(s.tabPrize - 1)]
                               : FORMID_NONE;
        } else if (row.lowerBy == LowerBy::AdminTab) {
            layout.lower = s.tabAdm >= 1 && s.tabAdm <= static_cast<int>(kAdminForms.size())
                               ? kAdminForms[static_cast<size_t>(s.tabAdm - 1)]
                               : FORMID_BACKUP;
            // The organiser's form draws its own frame.
            layout.flatBottomLeft = layout.lower != FORMID_ADMUSER;
        }
        return layout;
    }
    // No row is listed for this tab, so both panes get placeholders.
    return {.flatTopLeft = true};
}

bool UpperStays(int newTab, int oldTab, int event)
{
    const bool teams = event == EVENT_TEAMS;
    if (newTab == oldTab)
        return newTab != TAB_SETUP && !(newTab == TAB_RESULTS && teams);
    const bool entriesAndResults = (newTab == TAB_ENTRIES && oldTab == TAB_RESULTS) ||
                                   (newTab == TAB_RESULTS && oldTab == TAB_ENTRIES);
    // For example, results to entries on event 3 keeps the start list, but on event 256 it does
    // not, since teams register in another form.
    return entriesAndResults && !teams;
}

int UpperPaneHeight(int room, int upperLeast, int upperWanted, int lowerWanted, int rowMinimum)
{
    // Worked case: room 600, least 100, wanted 200, lower 350 gives min(200, max(250, 100)) = 200.
    // With lower 550 it gives min(200, max(50, 100)) = 100. If least were 300 instead, wanted is
    // raised to 300 and the floor becomes the third, 200.
    upperWanted = std::max(upperWanted, upperLeast);
    const int upper = std::min(upperWanted, std::max(room - lowerWanted, std::min(upperLeast, room / 3)));
    return std::max(upper, rowMinimum);
}

// For a 600-pixel frame, max(50, 525) - 295 = 230 = 600 - 370. For a 400-pixel frame, 30 is raised
// to 75. The inner max(50, …) only matters below 125 pixels, where 75 wins anyway.
int GetStartPaneHeight(int frameHeight) { return std::max(75, std::max(50, frameHeight - 75) - 295); }

// Only the size is clamped, never the position, and no lower bound is applied. For example, a
// stored 0..2000 on a 1920-wide screen gives width 1918.
Placement ClampPlacement(int x0, int y0, int x1, int y1, int screenWidth, int screenHeight)
{
    return {.x = x0,
            .y = y0,
            .width = std::min(screenWidth - 2, x1 - x0),
            .height = std::min(screenHeight - 2, y1 - y0)};
}

Placement MaximisedPlacement(int screenWidth, int screenHeight)
{
    return {.x = 0, .y = 0, .width = screenWidth - 2, .height = screenHeight - 2};
}

}  // namespace results
