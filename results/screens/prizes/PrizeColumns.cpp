/*
 * Constant tables for the three prize grids, plus the fixed drop-down lists. Each PrizeColumn row
 * gives a header string id, a width, a cell kind, the alignment, the field it stands for, its
 * choice source, a separator and drop-down widths. DefinePrizeColumn and the other cell functions
 * in PrizeCells consume these rows. FixedPrizeChoices resolves the fixed choice sources to the
 * arrays here, while series, classes and categories are built by PrizeChoiceRows.
 */
#include "results/screens/prizes/PrizeColumns.h"

#include "results/data/ResStrings.h"

namespace results {
namespace {

// Drop-down widths of the kinds of lists.
constexpr std::array<int16_t, 4> kNoList{0, 0, 0, 0};
// Widths are in the order code, text, second and third text; a 0 hides that part. A series list
// shows only its name.
constexpr std::array<int16_t, 4> kSeriesList{0, 40, 0, 0};
// Code, name and the class or category text that PrizeChoiceRows puts in text2.
constexpr std::array<int16_t, 4> kCodeTextList{25, 40, 75, 0};  // classes, categories
constexpr std::array<int16_t, 4> kKindList{0, 75, 0, 0};
constexpr std::array<int16_t, 4> kYesNoList{0, 25, 0, 0};
constexpr std::array<int16_t, 4> kOrderList{0, 100, 0, 0};
// List column choices have no text id, so their text is the code again, with the description in
// the second text.
constexpr std::array<int16_t, 4> kColumnCodeList{25, 20, 80, 0};
constexpr std::array<int16_t, 4> kPageList{0, 75, 0, 0};

// Header ids run consecutively from these firsts, so column i of a table takes header first + i.
constexpr int kClassHeader = IDS_PRIZE_CLASS_HEADER_FIRST;
constexpr int kGroupHeader = IDS_PRIZE_GROUP_HEADER_FIRST;

// Codes 0 to 2 are the stored Kind values (none, objects, money), each with a consecutive string
// id.
constexpr PrizeChoice kKindChoices[] = {
    {0, IDS_PRIZE_KIND_FIRST}, {1, IDS_PRIZE_KIND_FIRST + 1}, {2, IDS_PRIZE_KIND_FIRST + 2}};
constexpr PrizeChoice kYesNoChoices[] = {{0, IDS_PRIZE_NO}, {1, IDS_PRIZE_YES}};
constexpr PrizeChoice kOrderChoices[] = {
    {0, IDS_PRIZE_ORDER_FIRST}, {1, IDS_PRIZE_ORDER_FIRST + 1}, {2, IDS_PRIZE_ORDER_FIRST + 2}};
// The class lists offer only portrait, while the combined lists use kPageChoices with landscape as
// well.
constexpr PrizeChoice kPortraitChoices[] = {{0, IDS_PRIZE_PORTRAIT}};
constexpr PrizeChoice kPageChoices[] = {{0, IDS_PRIZE_PORTRAIT}, {1, IDS_PRIZE_LANDSCAPE}};
// Codes 1 to 12 with textId 0, so each shows its number in decimal, and a consecutive description
// id as the second text.
constexpr PrizeChoice kListColumnChoices[] = {
    {1, 0, IDS_PRIZE_LIST_COLUMN_FIRST},      {2, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 1},
    {3, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 2},  {4, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 3},
    {5, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 4},  {6, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 5},
    {7, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 6},  {8, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 7},
    {9, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 8},  {10, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 9},
    {11, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 10}, {12, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 11},
};
// Keeps the choice table in step with the list column count declared in the header.
static_assert(std::size(kListColumnChoices) == kListColumnCount);

}  // namespace

// The class lists have no Name or Stake column; their Fee row is stored as the class stake item by
// PrizeNumberItem. Classes, Columns and WebColumns join ticked texts with ",".
const std::array<PrizeColumn, kClassPrizeColumnCount> kClassPrizeColumns = {{
    {kClassHeader + 0, 85, PrizeCell::Choice, false, PrizeField::Source, PrizeChoices::Series, "", kSeriesList},
    {kClassHeader + 1, 110, PrizeCell::MultiChoice, false, PrizeField::Classes, PrizeChoices::Classes, ",", kCodeTextList},
    {kClassHeader + 2, 75, PrizeCell::Choice, false, PrizeField::Kind, PrizeChoices::Kinds, "", kKindList},
    {kClassHeader + 3, 40, PrizeCell::Text, true, PrizeField::Fee, PrizeChoices::None, "", kNoList},
    {kClassHeader + 4, 40, PrizeCell::Text, true, PrizeField::Share, PrizeChoices::None, "", kNoList},
    {kClassHeader + 5, 45, PrizeCell::Choice, false, PrizeField::Gifts, PrizeChoices::YesNo, "", kYesNoList},
    {kClassHeader + 6, 60, PrizeCell::Choice, false, PrizeField::Order, PrizeChoices::Orders, "", kOrderList},
    {kClassHeader + 7, 45, PrizeCell::Choice, false, PrizeField::List, PrizeChoices::YesNo, "", kYesNoList},
    {kClassHeader + 8, 85, PrizeCell::MultiChoice, true, PrizeField::Columns, PrizeChoices::ListColumns, ",", kColumnCodeList},
    {kClassHeader + 9, 75, PrizeCell::Choice, false, PrizeField::Landscape, PrizeChoices::Portrait, "", kPageList},
    {kClassHeader + 10, 85, PrizeCell::MultiChoice, true, PrizeField::WebColumns, PrizeChoices::ListColumns, ",", kColumnCodeList},
    {kClassHeader + 11, 120, PrizeCell::Check, true, PrizeField::NoSettlement, PrizeChoices::None, "", kNoList},
}};

// Row 3, Categories, is the one kGroupCategoryColumn names, so reordering rows must keep it there.
// Its empty separator joins the category letters with nothing between them.
const std::array<PrizeColumn, kGroupPrizeColumnCount> kGroupPrizeColumns = {{
    {kGroupHeader + 0, 85, PrizeCell::Text, false, PrizeField::Name, PrizeChoices::None, "", kNoList},
    {kGroupHeader + 1, 85, PrizeCell::Choice, false, PrizeField::Source, PrizeChoices::Series, "", kSeriesList},
    {kGroupHeader + 2, 85, PrizeCell::MultiChoice, false, PrizeField::Classes, PrizeChoices::Classes, ",", kCodeTextList},
    {kGroupHeader + 3, 40, PrizeCell::MultiChoice, false, PrizeField::Categories, PrizeChoices::Categories, "", kCodeTextList},
    {kGroupHeader + 4, 60, PrizeCell::Choice, false, PrizeField::Kind, PrizeChoices::Kinds, "", kKindList},
    {kGroupHeader + 5, 40, PrizeCell::Text, true, PrizeField::Fee, PrizeChoices::None, "", kNoList},
    {kGroupHeader + 6, 40, PrizeCell::Text, true, PrizeField::Stake, PrizeChoices::None, "", kNoList},
    {kGroupHeader + 7, 45, PrizeCell::Text, true, PrizeField::Share, PrizeChoices::None, "", kNoList},
    {kGroupHeader + 8, 60, PrizeCell::Choice, false, PrizeField::Order, PrizeChoices::Orders, "", kOrderList},
    {kGroupHeader + 9, 45, PrizeCell::Choice, false, PrizeField::List, PrizeChoices::YesNo, "", kYesNoList},
    {kGroupHeader + 10, 85, PrizeCell::MultiChoice, true, PrizeField::Columns, PrizeChoices::ListColumns, ",", kColumnCodeList},
    {kGroupHeader + 11, 75, PrizeCell::Choice, false, PrizeField::Landscape, PrizeChoices::Pages, "", kPageList},
    {kGroupHeader + 12, 85, PrizeCell::MultiChoice, true, PrizeField::WebColumns, PrizeChoices::ListColumns, ",", kColumnCodeList},
    {kGroupHeader + 13, 120, PrizeCell::Check, false, PrizeField::NoSettlement, PrizeChoices::None, "", kNoList},
}};

// Both rows carry PrizeField::Name; kPlaceTextColumn picks the second row, the editable text
// column.
const std::array<PrizeColumn, 2> kGroupPlaceColumns = {{
    {IDS_PRIZE_PLACE_HEADER, 50, PrizeCell::Fixed, true, PrizeField::Name, PrizeChoices::None, "", kNoList},
    {IDS_PRIZE_NAME_HEADER, 495, PrizeCell::Text, false, PrizeField::Name, PrizeChoices::None, "", kNoList},
}};

const std::array<PrizeColumn, 2> kTeamPlaceColumns = {{
    {IDS_TEAM_PRIZE_PLACE_HEADER, 40, PrizeCell::Fixed, true, PrizeField::Name, PrizeChoices::None, "", kNoList},
    {IDS_TEAM_PRIZE_NAME_HEADER, 350, PrizeCell::Text, false, PrizeField::Name, PrizeChoices::None, "", kNoList},
}};

// Series, Classes, Categories, None and any other source give an empty span.
std::span<const PrizeChoice> FixedPrizeChoices(PrizeChoices choices)
{
    switch (choices) {
    case PrizeChoices::Kinds: return kKindChoices;
    case PrizeChoices::YesNo: return kYesNoChoices;
    case PrizeChoices::Orders: return kOrderChoices;
    case PrizeChoices::ListColumns: return kListColumnChoices;
    case PrizeChoices::Portrait: return kPortraitChoices;
    case PrizeChoices::Pages: return kPageChoices;
    default: return {};
    }
}

}  // namespace results
