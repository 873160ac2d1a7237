#pragma once
// The columns of the start list grid: what each shows, how wide it is, how
// its cells are edited, and which of the two number columns the event hides.
#include <array>
#include <cstdint>

namespace results {

enum EntryColumn : int {
    kColTarget = 0,
    kColStartNr = 1,
    kColBib = 2,
    kColName = 3,
    kColClub = 4,
    kColClass = 5,
    kColCategory = 6,
    kColPaid = 7,
    kColStartScore = 8,
    kColRemarks = 9,
};
inline constexpr int kEntryColumnCount = 10;
inline constexpr int kFirstEntryColumn = kColStartNr;
inline constexpr int kLastEntryColumn = kColRemarks;

enum class EntryCellKind { None, Choice, Text };

struct EntryColumnDef {
    int captionId;       // string id of the header
    int width;           // pixels
    bool leftAlign;      // else right-aligned
    EntryCellKind kind;
    bool freeText;       // a choice cell that takes a typed text too
    bool multi;          // several choices ticked at once
    const char* separator;
    std::array<int16_t, 4> listWidths;  // code, text and the two extra texts of the drop-down list
};

extern const std::array<EntryColumnDef, kEntryColumnCount> kEntryColumns;

// How a column shows under the event's start-number setting: 1 hides the
// start-number column (the shooters are known by their bib numbers), 0 the
// bib column; any other value shows both. A hidden column has width 0 and is passed over by the
// keyboard.
struct ShownColumn {
    int width;
    bool skip;
};
ShownColumn ShowColumn(int column, int startNrMode);

}  // namespace results
