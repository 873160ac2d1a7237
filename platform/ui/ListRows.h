#pragma once
// Rows that go into a list view whole. A register of tens of thousands of
// rows added an entry at a time, with its cells set one by one after, has
// the view redo its rows for each row and hear of every cell as a change;
// made whole and added together, the rows cost the view one insertion.
#include "platform/ui/Controls.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A row: its cells' texts from the first column on (Windows-1252) and its
// item data.
struct ListRow {
    std::vector<std::string> texts;
    intptr_t data = 0;
};

// Appends the rows after the list view's last, as addItem and setItemText
// would have made them: texts, item data, the columns' alignments, a clear
// box with CS_CHECKBOXES, columns widened to their texts. The screen hears
// of no change of a row. A control that is no list view takes none.
void AddListRows(const Control& list, std::span<const ListRow> rows);

}  // namespace platform
