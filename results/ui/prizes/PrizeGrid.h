#pragma once
// What the three prize forms' grids share: the header row made from a
// column table, the rows drawn as the office's grids are drawn (check
// boxes for check cells), and an emptied grid.
#include "results/screens/prizes/PrizeColumns.h"

#include <span>

class CGridList;
class QPainter;
class QRect;

namespace results {

// Headers, widths and alignment of the table's columns, once.
void InsertPrizeHeaders(CGridList& grid, std::span<const PrizeColumn> columns);
// A row of the grid: every cell in the grid's colours; rows past the grid's
// row count are left blank.
void DrawPrizeRow(CGridList& grid, QPainter& painter, int row, const QRect& rect);
// No rows, none editable.
void EmptyPrizeGrid(CGridList& grid);
// A row at the end of the list with its item data, editable up to
// `lastColumn`.
void AddPrizeRow(CGridList& grid, intptr_t data, int lastColumn);

}  // namespace results
