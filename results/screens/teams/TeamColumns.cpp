/*
 * Holds the fixed layout tables for the team grids, indexed by the header's column enums.
 */
#include "results/screens/teams/TeamColumns.h"

namespace results {

namespace {
using K = TeamCellKind;
}

// listWidths has a nonzero entry for each list column shown. The classes column allows several
// ticks, with ',' as separator.
const std::array<TeamColumnDef, kTeamRowColumnCount> kTeamRowColumns = {{
    {"\xD8velse", 0, 150, true, K::Choice, false, "", {30, 150, 0, 0}},
    {"Lovlige klasser", 0, 120, true, K::Choice, true, ",", {20, 75, 150, 0}},
    {"Serie", 0, 120, true, K::Choice, false, "", {40, 150, 0, 0}},
    {"Antall", 0, 50, false, K::Text, false, "", {0, 0, 0, 0}},
}};

// Categories allow several ticks with no separator. Nr has no editor kind and only shows the
// rule's position.
const std::array<TeamColumnDef, kTeamRuleColumnCount> kTeamRuleColumns = {{
    {"Nr", 0, 30, false, K::None, false, "", {0, 0, 0, 0}},
    {"Klasse", 0, 75, true, K::Choice, true, ",", {20, 75, 150, 0}},
    {"Kat.", 0, 50, true, K::Choice, true, "", {20, 30, 150, 0}},
    {"Min", 0, 40, false, K::Text, false, "", {0, 0, 0, 0}},
    {"Max", 0, 40, false, K::Text, false, "", {0, 0, 0, 0}},
}};

// Captions come from string ids 19200 to 19206, one per column in order. Only the name column has
// a list.
const std::array<TeamColumnDef, kTeamMemberColumnCount> kTeamMemberColumns = {{
    {"", 19200, 30, false, K::None, false, "", {0, 0, 0, 0}},
    {"", 19201, 80, true, K::None, false, "", {0, 0, 0, 0}},
    {"", 19202, 150, true, K::Choice, false, "", {45, 110, 110, 0}},
    {"", 19203, 120, true, K::None, false, "", {0, 0, 0, 0}},
    {"", 19204, 45, true, K::None, false, "", {0, 0, 0, 0}},
    {"", 19205, 45, true, K::None, false, "", {0, 0, 0, 0}},
    {"", 19206, 45, false, K::None, false, "", {0, 0, 0, 0}},
}};

}  // namespace results
