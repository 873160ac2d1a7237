#pragma once
// What the event form stores after its series and sub-event dialogs: the
// shooting program is a count and rows 1..count, so only the last row can
// go, a row in the middle can only be emptied, and a new row counts only
// when it holds something.
#include <string>

namespace results {

struct SeriesEdit {
    int number = 0;      // the series edited; count + 1 for a new one
    int count = 0;       // series of the event before the edit
    std::string name;
    int shots = 0;
    int valueSystem = 0;        // chosen in the dialog
    int storedValueSystem = 0;  // -1 when the series has none
};

struct SeriesStore {
    bool valueSystem = false;   // the chosen value system is written
    bool nameAndShots = false;  // the name and the shots are written
    int count = 0;              // the event's series count after the edit
};

// The last series (or a new one) left without name and shots goes: it is
// written empty and the count ends before it. A new series is added only
// with a name and shots, and nothing of it is written otherwise.
SeriesStore PlanSeriesStore(const SeriesEdit& edit);

struct SubEventEdit {
    int number = 0;  // count + 1 for a new one
    int count = 0;
    bool empty = true;  // no name, no code and no settlement flag
};

// The sub-event's items are always written (empty ones as they are); the
// count after the edit: the last or a new sub-event left empty ends the
// list before it, anything else keeps it in.
int PlanSubEventCount(const SubEventEdit& edit);

}  // namespace results
