#include "results/ui/prizes/PrizeGrid.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/ui/UiText.h"
#include "results/data/ResStrings.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <string>

namespace results {

void InsertPrizeHeaders(CGridList& grid, std::span<const PrizeColumn> columns)
{
    for (int c = grid.GetColumnCount() - 1; c >= 0; --c)
        grid.DeleteColumn(c);
    // The widths were chosen for a smaller font: a column never cuts its
    // header or a text of its fixed choices.
    const QFontMetrics metrics(grid.font());
    auto fits = [&metrics](const std::string& text) { return metrics.horizontalAdvance(platform::ToQt(text)) + 12; };
    int c = 0;
    for (const PrizeColumn& def : columns) {
        const std::string header = ResString(def.headerId);
        int width = std::max(def.width, fits(header));
        for (const PrizeChoice& choice : FixedPrizeChoices(def.choices))
            if (choice.textId != 0)
                width = std::max(width, fits(ResString(choice.textId)));
        grid.InsertColumn(c++, header, def.right ? GridAlign::Right : GridAlign::Left, width);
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
