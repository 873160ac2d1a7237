/*
 * Holds the fixed definition of the start-list grid's ten columns. It decides each column's shown
 * width and whether the keyboard skips it.
 */
#include "results/screens/entries/EntryColumns.h"

namespace results {

namespace {
using K = EntryCellKind;
}

// One definition per column, in EntryColumn order. Only the remarks column takes a separator, a
// comma between its ticked choices.
const std::array<EntryColumnDef, kEntryColumnCount> kEntryColumns = {{
    {15701, 40, false, K::None, false, false, "", {0, 0, 0, 0}},
    {15702, 50, false, K::Choice, false, false, "", {0, 50, 175, 150}},
    {15703, 50, false, K::Choice, true, false, "", {0, 50, 150, 150}},
    {15704, 160, true, K::Choice, true, false, "", {0, 120, 100, 50}},
    {15705, 130, true, K::Choice, false, false, "", {40, 120, 100, 0}},
    {15706, 50, true, K::Choice, false, false, "", {0, 40, 75, 0}},
    {15707, 50, true, K::Choice, false, true, "", {25, 25, 75, 0}},
    {15708, 40, false, K::Text, false, false, "", {0, 0, 0, 0}},
    {15709, 40, false, K::Text, false, false, "", {0, 0, 0, 0}},
    {15710, 65, false, K::Choice, false, true, ",", {25, 40, 120, 0}},
}};

ShownColumn ShowColumn(int column, int startNrMode)
{
    const bool hidden = (column == kColStartNr && startNrMode == 1) || (column == kColBib && startNrMode == 0);
    if (hidden)
        return {0, true};
    // A column outside 0..9 gets width 0 but is not marked to skip.
    return {column >= 0 && column < kEntryColumnCount ? kEntryColumns[static_cast<size_t>(column)].width : 0, false};
}

}  // namespace results
