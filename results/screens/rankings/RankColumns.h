#pragma once
// The grids of the prize tab's ranking forms and press list: each column's
// header (a string id), width in pixels, cell kind and side of its text,
// one table per grid.
#include <array>
#include <cstdint>

namespace results {

struct RankGridColumn {
    int header;    // string id
    int width;     // pixels
    int16_t kind;  // GridCellKind; 0: the cell is never edited
    bool left;     // the text starts at the left edge, else it ends at the right
    // A name or a prize's text: shown cut where the numbers beside it need
    // the room (CGridListCore::SetColumnGivesWay).
    bool givesWay = false;
};

// The ranking form: the ranked shooters of one prize list.
enum RankColumn : int {
    RANK_PLACE,
    RANK_SHOOTOFF,        // the shoot-off order typed by the office
    RANK_SHOOTOFF_TEXT,   // the shoot-off's result, a free text
    RANK_NAME,
    RANK_CLASS,
    RANK_CATEGORY,
    RANK_POINTS,
    RANK_AMOUNT,          // prize money in whole units
    RANK_GIFT,            // the money prize taken as a gift
    RANK_PRIZE,           // a combined list's prize text of the place
    RANK_COLUMNS
};
extern const std::array<RankGridColumn, RANK_COLUMNS> kRankColumns;

// The team ranking form: the ranked teams of one team shooting.
enum TeamRankColumn : int { TEAMRANK_PLACE, TEAMRANK_SHOOTOFF, TEAMRANK_NAME, TEAMRANK_POINTS, TEAMRANK_PRIZE,
                            TEAMRANK_COLUMNS };
extern const std::array<RankGridColumn, TEAMRANK_COLUMNS> kTeamRankColumns;

// The press list form: one row per ranking of the competition.
enum PressColumn : int { PRESS_ACTIVE, PRESS_EVENT, PRESS_LIST, PRESS_PLACES, PRESS_COLUMNS };
extern const std::array<RankGridColumn, PRESS_COLUMNS> kPressColumns;

}  // namespace results
