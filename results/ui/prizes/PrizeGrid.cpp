#include "results/ui/prizes/PrizeGrid.h"

#include "foundation/ui/grid/GridList.h"
#include "results/data/ResStrings.h"

#include <QPainter>

#include <algorithm>
#include <string>

namespace results {

void InsertPrizeHeaders(CGridList& grid, std::span<const PrizeColumn> columns)
{
    for (int c = grid.GetColumnCount() - 1; c >= 0; --c)
        grid.DeleteColumn(c);
    // Every setting of a prize list side by side in the pane: each column
    // as wide as its heading, the texts it shows and its fixed choices.
    grid.m_widthsByContent = true;
    int c = 0;
    for (const PrizeColumn& def : columns) {
        grid.InsertColumn(c, ResString(def.headerId), def.right ? GridAlign::Right : GridAlign::Left, def.width);
        for (const PrizeChoice& choice : FixedPrizeChoices(def.choices))
            if (choice.textId != 0)
                grid.FitCell(c, ResString(choice.textId));
        ++c;
    }
}

void DrawPrizeRow(CGridList& grid, QPainter& painter, int row, const QRect& rect)
{
    if (row >= grid.m_rowCount)
        return;
    grid.DrawRowCells(painter, row, rect);
}

void EmptyPrizeGrid(CGridList& grid)
{
    grid.DeleteAllItems();
    grid.m_lastColumn.clear();
    grid.m_rowCount = 0;
}

void AddPrizeRow(CGridList& grid, intptr_t data, int lastColumn)
{
    const int row = grid.InsertItem(grid.GetItemCount(), "");
    grid.SetItemData(row, data);
    grid.m_lastColumn.resize(static_cast<size_t>(grid.GetItemCount()), 0);
    grid.m_lastColumn[static_cast<size_t>(row)] = static_cast<uint8_t>(lastColumn);
    grid.m_rowCount = static_cast<int16_t>(grid.GetItemCount());
}

}  // namespace results
