#pragma once
// What the two team forms do alike with their grids: columns made from a
// constant table, a column's drop-down list filled from choices, the ticks
// of a several-choice column set from and read back into code bytes.
#include "foundation/ui/grid/GridList.h"
#include "results/screens/teams/TeamColumns.h"
#include "results/screens/teams/TeamDefinition.h"

#include <span>
#include <string>
#include <vector>

namespace results {

// Sets the columns' kinds and, the first time, their headers.
void DefineTeamColumns(CGridList& grid, std::span<const TeamColumnDef> columns, bool headers);
// A column's list; a choice column without choices becomes a text column
// when textWhenEmpty (and a choice column again once it has some).
void SetTeamChoices(CGridList& grid, int column, const std::vector<TeamChoice>& choices, bool textWhenEmpty);
// Ticks the choices whose codes are among the bytes; the first ticked is
// the current choice (the first choice when none is).
void TickTeamChoices(CGridList& grid, int column, const std::string& codes);
// The codes of the ticked choices in the list's order.
std::vector<int> TickedTeamCodes(const CGridList& grid, int column);
// A text column's editor starts with this text.
void SetStartText(CGridList& grid, int column, const std::string& text);
// Empties the grid: no rows, none reachable.
void ClearTeamGrid(CGridList& grid);
// Rows 0..rows-1 reachable, each up to lastColumn.
void SetTeamRows(CGridList& grid, int lastColumn);

}  // namespace results
