#pragma once
// The grid of the results entry form, decided from the value systems of the
// event's series: how many shot columns, their headers, widths and kinds,
// and per series the last column that can be typed into and the columns
// whose digits the series' shot count limits. A hit series (field, time,
// pole hits) turns the whole grid into hit mode: hits, "/", inner hits,
// and no sum or running-total columns.
#include "foundation/grid/GridListCore.h"

#include <span>
#include <string>
#include <vector>

namespace results {

struct ResultColumn {
    std::string header;
    int width = 0;
    GridAlign align = GridAlign::Right;  // the header's
    bool leftText = false;               // cell text 5 pixels in from the left edge
    int kind = 0;                        // GRID_VALUE, GRID_FIXED, or 0 for a column never edited
    // The widest text the column shows: the window widens the column when
    // its font needs more room than the width above.
    std::string sample;

    bool operator==(const ResultColumn&) const = default;
};

struct ResultLayout {
    int shotColumns = 0;
    bool hitMode = false;
    bool timeFlag = false;
    // The series sum and running-total columns, right after the shot
    // columns; -1 in hit mode.
    int sumColumn = -1;
    int totalColumn = -1;
    std::vector<ResultColumn> columns;  // column 0 is the series' name

    int LastColumn() const { return static_cast<int>(columns.size()) - 1; }
    bool operator==(const ResultLayout&) const = default;
};

// Shot cells a series of the value system needs: 10, 5 for moose decimal,
// 3 for the field systems (hits, "/", inner hits), 1 for the others.
int ShotColumnsFor(int valueSystem);
// Field, field hits, time and pole hits: series typed as counts, not values.
bool IsHitSeries(int valueSystem);
ResultLayout DefineColumns(std::span<const int> valueSystems);

// How one series row may be typed.
struct SeriesRowRule {
    // The last column that can become current: 1 for one-cell systems, 3
    // for field (column 2 is "/"), the series' shots otherwise.
    int lastColumn = 0;
    // Columns whose highest digit is the series' shot count: a field series
    // cannot have more hits (or inner hits) than shots.
    std::vector<int> limitedColumns;
};
SeriesRowRule RowRuleFor(int valueSystem, int shots);

// The running total's text when the event has value-scored series only;
// decimal events count in tenths, the others in whole points.
std::string RunningTotalText(int tenths, bool decimal);

}  // namespace results
