/*
 * Decides, without touching a store, what the series and sub-event dialogs' results write and
 * which count follows.
 */
#include "results/changes/ProgramEdits.h"

#include <algorithm>

namespace results {

SeriesStore PlanSeriesStore(const SeriesEdit& edit)
{
    SeriesStore store{.count = edit.count};
    const bool blank = edit.name.empty() && edit.shots == 0;
    // Example: with count 3, series 3 left blank writes both items empty and gives count 2. A
    // blank series 4 writes nothing and keeps count 3.
    if (edit.number >= edit.count && blank) {
        if (edit.number > edit.count)
            return store;
        return {.valueSystem = true, .nameAndShots = true, .count = edit.number - 1};
    }
    if (edit.number > edit.count) {
        if (edit.name.empty() || edit.shots <= 0)
            return store;
        store.count = edit.number;
    }
    store.valueSystem = edit.valueSystem != edit.storedValueSystem;
    store.nameAndShots = true;
    return store;
}

int PlanSubEventCount(const SubEventEdit& edit)
{
    if (edit.number < edit.count || !edit.empty)
        return std::max(edit.count, edit.number);
    return edit.number - 1;
}

}  // namespace results
