#include "results/ui/rankings/RankGrid.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/ui/UiText.h"
#include "results/data/ResStrings.h"

#include <QFontMetrics>

#include <algorithm>

namespace results {

void DefineRankGrid(CGridList& grid, std::span<const RankGridColumn> columns)
{
    grid.DeleteAllItems();
    while (grid.GetColumnCount() > 0)
        grid.DeleteColumn(grid.GetColumnCount() - 1);
    grid.m_columns.clear();
    const QFontMetrics metrics(grid.font());
    for (size_t c = 0; c < columns.size(); ++c) {
        const RankGridColumn& column = columns[c];
        const int n = static_cast<int>(c);
        const std::string header = ResString(column.header);
        // The widths were chosen for a smaller font: a header is never cut.
        const int fits = metrics.horizontalAdvance(platform::ToQt(header)) + 12;
        grid.InsertColumn(n, header, column.left ? GridAlign::Left : GridAlign::Right, std::max(column.width, fits));
        grid.SetColumnType(n, column.kind, 0);
        grid.Column(n)->m_leftAlign = column.left ? 1 : 0;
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
