// What the event form stores after the series and sub-event dialogs: only
// the last row can go, a row in the middle is only emptied, and a new row
// counts only when it holds something.
#include "results/changes/ProgramEdits.h"

#include <gtest/gtest.h>

namespace programeditstest {

using results::PlanSeriesStore;
using results::PlanSubEventCount;
using results::SeriesStore;

// An edit is number, count before, name, shots, value system and stored value system, with -1 for
// a series not stored yet. The value system is written when it differs from the stored one (4
// against 1) or the series is new. A new series needs both a name and shots to count, and an
// emptied series goes only when it is the last.
TEST(ProgramEdits, SeriesStoreRules)
{
    struct Case {
        const char* what;
        results::SeriesEdit edit;
        SeriesStore store;
    };
    const Case cases[] = {
        {"a series changed", {2, 3, "Liggende", 5, 1, 1}, {false, true, 3}},
        {"its value system changed", {2, 3, "Liggende", 5, 4, 1}, {true, true, 3}},
        {"a new one added", {4, 3, "Finale", 10, 1, -1}, {true, true, 4}},
        {"a new one without shots", {4, 3, "Finale", 0, 1, -1}, {false, false, 3}},
        {"a new one without name", {4, 3, "", 10, 1, -1}, {false, false, 3}},
        {"a new one left empty", {4, 3, "", 0, 1, -1}, {false, false, 3}},
        {"the last one emptied goes", {3, 3, "", 0, 1, 1}, {true, true, 2}},
        {"one in the middle is only emptied", {2, 3, "", 0, 1, 1}, {false, true, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the plan is checked here; nothing is written to a file.
        const SeriesStore store = PlanSeriesStore(c.edit);
        EXPECT_EQ(store.valueSystem, c.store.valueSystem);
        EXPECT_EQ(store.nameAndShots, c.store.nameAndShots);
        EXPECT_EQ(store.count, c.store.count);
    }
}

// An edit gives the row, the count before and whether the row is left empty. Only an emptied last
// row lowers the count, and a new row (count + 1) raises it only when it holds something.
TEST(ProgramEdits, SubEventCountRules)
{
    struct Case {
        const char* what;
        results::SubEventEdit edit;
        int count;
    };
    const Case cases[] = {
        {"one in the middle emptied stays", {1, 2, true}, 2},
        {"the last one emptied goes", {2, 2, true}, 1},
        {"a new one with something", {3, 2, false}, 3},
        {"a new one left empty", {3, 2, true}, 2},
        {"the last one kept", {2, 2, false}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlanSubEventCount(c.edit), c.count);
    }
}

}  // namespace programeditstest
