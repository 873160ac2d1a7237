#pragma once
// The cells of the class prize lists and the combined lists: the choices a
// column offers at an event, the text a cell shows, what an editor starts
// with and what the end of an edit writes into Prize%d.bvc. The grid's
// column definitions carry the choices and the ticks, as the grid reads
// and leaves them.
#include "foundation/files/ConfigItem.h"
#include "results/screens/prizes/PrizeColumns.h"

#include <string>
#include <vector>

class CGridColumn;
class CGridListCore;
struct GridEditRecord;

namespace results {

// Section 10 of Prize%d.bvc (the class prize lists) or 11 (the combined lists).
enum class PrizeListKind { Class, Group };

// One entry of a drop-down as the grid shows it (Windows-1252).
struct PrizeChoiceRow {
    int code = 0;
    std::string text;
    std::string text2;
    bool operator==(const PrizeChoiceRow&) const = default;
};

// The choices of a column at event n: the fixed lists from the string
// table; the event's named series and sub-events; the named classes the
// event uses; the categories with a letter that the event uses.
std::vector<PrizeChoiceRow> PrizeChoiceRows(PrizeChoices choices, CBVConfig& comp, CBVConfig& eventSettings, int n);

// Column n of the grid as the table defines it, with these choices. A
// multi-choice column without choices (a competition without categories)
// becomes a free text cell.
void DefinePrizeColumn(CGridListCore& grid, int n, const PrizeColumn& def, const std::vector<PrizeChoiceRow>& rows);

// The stored value of a field of list p, as a number or as its text.
int ReadPrizeNumber(CBVConfig& prizes, PrizeListKind kind, int p, PrizeField field);
std::string ReadPrizeText(CBVConfig& prizes, PrizeListKind kind, int p, PrizeField field);

// The text of list p's cell in a column defined by DefinePrizeColumn.
std::string PrizeCellText(CBVConfig& prizes, PrizeListKind kind, int p, const PrizeColumn& def,
                          const CGridColumn& column);

// Before an editor opens on list p's cell: the ticks of a multi-choice
// column, the current choice of a choice column, the starting text of a
// text column (the cell's text).
void PreparePrizeEdit(CBVConfig& prizes, PrizeListKind kind, int p, const PrizeColumn& def, CGridColumn& column);

// The end of an edit of list p's cell written at once: a choice's code, the
// ticked choices' codes in list order (one character each), an amount, a
// share, a name; a check cell flips the stored flag. False when the edit was
// cancelled and nothing was written.
bool StorePrizeEdit(CBVConfig& prizes, PrizeListKind kind, int p, const PrizeColumn& def, const CGridColumn& column,
                    const GridEditRecord& record);

// The codes of the ticked choices in list order, one character each.
std::string TickedCodes(const CGridColumn& column);

}  // namespace results
