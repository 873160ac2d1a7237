#pragma once
// The grids of the three prize forms as constant tables: the class prize
// lists of an event, its combined lists, and the prize names by place of a
// combined list or a team shooting. Each column says what it shows, how its
// cells are edited, which choices its drop-down offers and which item of
// Prize%d.bvc it stands for.
#include <array>
#include <cstdint>
#include <span>

namespace results {

// What a column of a prize list's row stands for. The class lists and the
// combined lists keep the same items in sections 10 and 11 of Prize%d.bvc.
enum class PrizeField {
    Name,          // combined lists only
    Source,        // series s, or sub-event k | kSubEventSource
    Classes,       // one character per class code
    Categories,    // one character per category code
    Kind,          // 0 none, 1 objects, 2 money
    Fee,           // entry fee in hundredths
    Stake,         // a combined list's prize deposit in hundredths
    Share,         // "%d" or "%d/%d"
    Gifts,         // 0/1
    Order,         // 0 alphabetical, 1 final sum, 2 ranked
    List,          // 0/1
    Columns,       // printed list: one character per list column code
    Landscape,     // 0 portrait, 1 landscape
    WebColumns,    // web page: one character per list column code
    NoSettlement,  // 0/1: left out of the settlement
};

enum class PrizeCell { Choice, MultiChoice, Text, Check, Fixed };

// Where a choice column's list comes from.
enum class PrizeChoices {
    None,
    Series,       // the event's named series, then its named sub-events
    Classes,      // the competition's named classes the event uses
    Categories,   // the competition's categories the event uses
    Kinds,        // "Ingen", "Gjenstander", "Penger"
    YesNo,        // "Nei", "Ja"
    Orders,       // "Alfabetisk", "Sluttsum", "Rangert"
    ListColumns,  // the list column codes 1..12
    Portrait,     // "Stående"
    Pages,        // "Stående", "Liggende"
};

struct PrizeColumn {
    int headerId;  // string id of the header
    int width;     // pixels
    PrizeCell cell;
    bool right;    // right-aligned, else left
    PrizeField field;
    PrizeChoices choices;
    const char* separator;              // between the texts of ticked choices
    std::array<int16_t, 4> listWidths;  // drop-down: code, text, second and third text
};

inline constexpr int kClassPrizeColumnCount = 12;
inline constexpr int kGroupPrizeColumnCount = 14;
// A combined list's "Kateg." column: a free text cell where the event uses
// no categories.
inline constexpr int kGroupCategoryColumn = 3;

extern const std::array<PrizeColumn, kClassPrizeColumnCount> kClassPrizeColumns;
extern const std::array<PrizeColumn, kGroupPrizeColumnCount> kGroupPrizeColumns;

// The grids of prize names by place: the place (not editable) and the name.
inline constexpr int kPlaceTextColumn = 1;
extern const std::array<PrizeColumn, 2> kGroupPlaceColumns;
extern const std::array<PrizeColumn, 2> kTeamPlaceColumns;

// One entry of a choice column's drop-down list.
struct PrizeChoice {
    int code = 0;
    int textId = 0;   // 0: the text is the code, "%d"
    int text2Id = 0;  // 0: none
};

// The fixed lists; the series, classes and categories are read from the
// competition (PrizeChoiceLists.h). Empty for those.
std::span<const PrizeChoice> FixedPrizeChoices(PrizeChoices choices);

// The list column codes 1..12 of printed lists and web pages.
inline constexpr int kListColumnCount = 12;

}  // namespace results
