#pragma once
// What the ranking forms and the press list do alike with their grids:
// columns made from a column table, rows filled from cell texts, rows drawn
// as the owner-drawn grids of BVRes draw them.
#include "results/screens/rankings/RankColumns.h"

#include <span>
#include <string>
#include <vector>

class CGridList;
class QPainter;
class QRect;

namespace results {

// Deletes the grid's columns and makes them anew from the table: headers
// from the string table, widths, cell kinds and the side of each text.
void DefineRankGrid(CGridList& grid, std::span<const RankGridColumn> columns);
// Sets the texts of row r, adding the row when the grid has fewer.
void SetRankGridRow(CGridList& grid, int r, const std::vector<std::string>& cells);
// One row in the grid's cell colours; rows beyond the row count are not drawn.
void DrawRankGridRow(CGridList& grid, QPainter& painter, int row, const QRect& rect);

}  // namespace results
