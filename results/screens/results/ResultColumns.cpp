/*
 * Builds the results grid from the value systems of the event's series. DefineColumns makes one
 * column list for all series, sized by the largest shot count and switched to hit mode by any hit
 * system. RowRuleFor then limits what each series row may use within that grid, and
 * RunningTotalText formats the total. The functions keep no state.
 */
#include "results/screens/results/ResultColumns.h"

#include "results/screens/setup/ValueSystems.h"

#include <algorithm>
#include <cstdio>

namespace results {

int ShotColumnsFor(int valueSystem)
{
    switch (valueSystem) {
    case 0: case 1: case 2: case 3: case 4: case 6: return 10;
    case 5: return 5;
    case kValueSystemField: case kValueSystemFieldHits: return 3;
    default: return 1;
    }
}

bool IsHitSeries(int valueSystem)
{
    return valueSystem == kValueSystemField || valueSystem == kValueSystemFieldHits ||
           valueSystem == kValueSystemTime || valueSystem == kValueSystemHits;
}

ResultLayout DefineColumns(std::span<const int> valueSystems)
{
    ResultLayout layout;
    for (int system : valueSystems) {
        // The grid fits the widest system: systems 0 and field give 10 shot columns, and a single
        // hit series puts the whole grid in hit mode.
        layout.shotColumns = std::max(layout.shotColumns, ShotColumnsFor(system));
        layout.hitMode = layout.hitMode || IsHitSeries(system);
        layout.timeFlag = layout.timeFlag || system == kValueSystemTime;
    }
    // Column 0 holds the series' name and is never edited; its header follows the mode.
    layout.columns.push_back({layout.hitMode ? "Hold" : "Serie", 100, GridAlign::Left, true, 0});
    for (int c = 1; c <= layout.shotColumns; ++c) {
        const std::string number = std::to_string(c);
        if (!layout.hitMode) {
            layout.columns.push_back({number, 35, GridAlign::Right, false, GRID_VALUE, "10.9*"});
            continue;
        }
        // Hit mode with more than three shot columns, for example a field series beside a 10-shot
        // one, keeps numbered columns from 4 onward, each 50 wide.
        switch (c) {
        case 1:
            layout.columns.push_back({layout.timeFlag ? "Tid(sek)" : "Treff", 50, GridAlign::Right, false, GRID_VALUE});
            break;
        case 2: layout.columns.push_back({"/", 15, GridAlign::Center, false, GRID_FIXED}); break;
        case 3: layout.columns.push_back({"Inner", 50, GridAlign::Left, true, GRID_VALUE}); break;
        default: layout.columns.push_back({number, 50, GridAlign::Right, false, GRID_VALUE}); break;
        }
    }
    if (!layout.hitMode) {
        // Sum and Tot follow the shots directly: with 10 shot columns they are columns 11 and 12.
        layout.sumColumn = layout.shotColumns + 1;
        layout.totalColumn = layout.shotColumns + 2;
        layout.columns.push_back({"Sum", 50, GridAlign::Right, false, 0, "109.0"});
        layout.columns.push_back({"Tot", 50, GridAlign::Right, false, 0, "9999.9"});
    }
    return layout;
}

SeriesRowRule RowRuleFor(int valueSystem, int shots)
{
    switch (valueSystem) {
    case kValueSystemField: return {3, {1, 3}};
    case kValueSystemFieldHits: return {1, {1}};
    case kValueSystemTime:
    case kValueSystemPoints:
    case kValueSystemHits: return {1, {}};
    // Other systems allow as many cells as the series has shots; a negative count gives 0.
    default: return {std::max(0, shots), {}};
    }
}

std::string RunningTotalText(int tenths, bool decimal)
{
    char text[24];
    // With decimal on, 1234 tenths gives "123.4"; without it, "123", dropping the tenth.
    if (decimal)
        std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    else
        std::snprintf(text, sizeof text, "%d", tenths / 10);
    return text;
}

}  // namespace results
