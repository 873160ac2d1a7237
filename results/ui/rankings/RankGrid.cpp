#include "results/ui/rankings/RankGrid.h"

#include "foundation/ui/grid/GridList.h"
#include "results/data/ResStrings.h"

namespace results {

void DefineRankGrid(CGridList& grid, std::span<const RankGridColumn> columns)
{
    grid.DeleteAllItems();
    while (grid.GetColumnCount() > 0)
        grid.DeleteColumn(grid.GetColumnCount() - 1);
    grid.m_columns.clear();
    // A ranking's places, names, points and prizes side by side beside its
    // list of groups: each column as wide as its heading and what it shows.
    grid.m_widthsByContent = true;
    for (size_t c = 0; c < columns.size(); ++c) {
        const RankGridColumn& column = columns[c];
        const int n = static_cast<int>(c);
        grid.InsertColumn(n, ResString(column.header), column.left ? GridAlign::Left : GridAlign::Right, column.width);
        grid.SetColumnType(n, column.kind, 0);
        grid.Column(n)->m_leftAlign = column.left ? 1 : 0;
        grid.SetColumnGivesWay(n, column.givesWay);
    }
    grid.m_lastColumn.clear();
    grid.m_rowCount = 0;
}

void SetRankGridRow(CGridList& grid, int r, const std::vector<std::string>& cells)
{
    if (r >= grid.GetItemCount())
        grid.InsertItem(r, cells.empty() ? std::string() : cells[0]);
    for (size_t c = 0; c < cells.size(); ++c)
        grid.SetItemText(r, static_cast<int>(c), cells[c]);
}

void DrawRankGridRow(CGridList& grid, QPainter& painter, int row, const QRect& rect)
{
    if (row >= grid.m_rowCount)
        return;
    grid.DrawRowCells(painter, row, rect);
}

}  // namespace results
