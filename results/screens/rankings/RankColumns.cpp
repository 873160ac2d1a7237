#include "results/screens/rankings/RankColumns.h"

#include "foundation/grid/GridColumn.h"

namespace results {

const std::array<RankGridColumn, RANK_COLUMNS> kRankColumns = {{
    {19002, 30, 0, false},           // "Nr."
    {19003, 40, GRID_TEXT, false},   // "Omsk"
    {19004, 60, GRID_TEXT, false},   // "Omsk.res"
    {19005, 120, 0, true, true},     // "Navn"
    {19006, 45, 0, false},           // "Klasse"
    {19007, 45, 0, false},           // "Kat."
    {19008, 45, 0, false},           // "Poeng"
    {19009, 40, 0, false},           // "Beløp"
    {19010, 40, GRID_CHECK, false},  // "Gave"
    {19011, 120, 0, true, true},     // "Premie"
}};

const std::array<RankGridColumn, TEAMRANK_COLUMNS> kTeamRankColumns = {{
    {19500, 30, 0, false},          // "Nr."
    {19501, 50, GRID_TEXT, false},  // "Omsk"
    {19502, 150, 0, true, true},    // "Lagets navn"
    {19503, 50, 0, false},          // "Poeng"
    {19504, 250, 0, true, true},    // "Premie"
}};

const std::array<RankGridColumn, PRESS_COLUMNS> kPressColumns = {{
    {16750, 40, GRID_CHECK, true},  // "Aktiv"
    {16751, 100, 0, true, true},    // "Øvelse"
    {16752, 200, 0, true, true},    // "Liste"
    {16753, 170, GRID_TEXT, false}, // "Antall i presselisten (99 -> alle)"
}};

}  // namespace results
