#include "results/screens/prizes/PrizeColumns.h"

#include "results/data/ResStrings.h"

namespace results {
namespace {

using F = PrizeField;
using C = PrizeCell;
using L = PrizeChoices;

// Drop-down widths of the kinds of lists.
constexpr std::array<int16_t, 4> kNone{0, 0, 0, 0};
constexpr std::array<int16_t, 4> kTextOnly40{0, 40, 0, 0};
constexpr std::array<int16_t, 4> kCodeTexts{25, 40, 75, 0};  // classes, categories
constexpr std::array<int16_t, 4> kKinds{0, 75, 0, 0};
constexpr std::array<int16_t, 4> kYesNo{0, 25, 0, 0};
constexpr std::array<int16_t, 4> kOrders{0, 100, 0, 0};
constexpr std::array<int16_t, 4> kListColumns{25, 20, 80, 0};
constexpr std::array<int16_t, 4> kPages{0, 75, 0, 0};

constexpr int H = IDS_PRIZE_CLASS_HEADER_FIRST;
constexpr int G = IDS_PRIZE_GROUP_HEADER_FIRST;

constexpr PrizeChoice kKindChoices[] = {
    {0, IDS_PRIZE_KIND_FIRST}, {1, IDS_PRIZE_KIND_FIRST + 1}, {2, IDS_PRIZE_KIND_FIRST + 2}};
constexpr PrizeChoice kYesNoChoices[] = {{0, IDS_PRIZE_NO}, {1, IDS_PRIZE_YES}};
constexpr PrizeChoice kOrderChoices[] = {
    {0, IDS_PRIZE_ORDER_FIRST}, {1, IDS_PRIZE_ORDER_FIRST + 1}, {2, IDS_PRIZE_ORDER_FIRST + 2}};
constexpr PrizeChoice kPortraitChoices[] = {{0, IDS_PRIZE_PORTRAIT}};
constexpr PrizeChoice kPageChoices[] = {{0, IDS_PRIZE_PORTRAIT}, {1, IDS_PRIZE_LANDSCAPE}};
constexpr PrizeChoice kListColumnChoices[] = {
    {1, 0, IDS_PRIZE_LIST_COLUMN_FIRST},      {2, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 1},
    {3, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 2},  {4, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 3},
    {5, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 4},  {6, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 5},
    {7, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 6},  {8, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 7},
    {9, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 8},  {10, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 9},
    {11, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 10}, {12, 0, IDS_PRIZE_LIST_COLUMN_FIRST + 11},
};
static_assert(std::size(kListColumnChoices) == kListColumnCount);

}  // namespace

const std::array<PrizeColumn, kClassPrizeColumnCount> kClassPrizeColumns = {{
    {H + 0, 85, C::Choice, false, F::Source, L::Series, "", kTextOnly40},
    {H + 1, 110, C::MultiChoice, false, F::Classes, L::Classes, ",", kCodeTexts},
    {H + 2, 75, C::Choice, false, F::Kind, L::Kinds, "", kKinds},
    {H + 3, 40, C::Text, true, F::Fee, L::None, "", kNone},
    {H + 4, 40, C::Text, true, F::Share, L::None, "", kNone},
    {H + 5, 45, C::Choice, false, F::Gifts, L::YesNo, "", kYesNo},
    {H + 6, 60, C::Choice, false, F::Order, L::Orders, "", kOrders},
    {H + 7, 45, C::Choice, false, F::List, L::YesNo, "", kYesNo},
    {H + 8, 85, C::MultiChoice, true, F::Columns, L::ListColumns, ",", kListColumns},
    {H + 9, 75, C::Choice, false, F::Landscape, L::Portrait, "", kPages},
    {H + 10, 85, C::MultiChoice, true, F::WebColumns, L::ListColumns, ",", kListColumns},
    {H + 11, 120, C::Check, true, F::NoSettlement, L::None, "", kNone},
}};

const std::array<PrizeColumn, kGroupPrizeColumnCount> kGroupPrizeColumns = {{
    {G + 0, 85, C::Text, false, F::Name, L::None, "", kNone},
    {G + 1, 85, C::Choice, false, F::Source, L::Series, "", kTextOnly40},
    {G + 2, 85, C::MultiChoice, false, F::Classes, L::Classes, ",", kCodeTexts},
    {G + 3, 40, C::MultiChoice, false, F::Categories, L::Categories, "", kCodeTexts},
    {G + 4, 60, C::Choice, false, F::Kind, L::Kinds, "", kKinds},
    {G + 5, 40, C::Text, true, F::Fee, L::None, "", kNone},
    {G + 6, 40, C::Text, true, F::Stake, L::None, "", kNone},
    {G + 7, 45, C::Text, true, F::Share, L::None, "", kNone},
    {G + 8, 60, C::Choice, false, F::Order, L::Orders, "", kOrders},
    {G + 9, 45, C::Choice, false, F::List, L::YesNo, "", kYesNo},
    {G + 10, 85, C::MultiChoice, true, F::Columns, L::ListColumns, ",", kListColumns},
    {G + 11, 75, C::Choice, false, F::Landscape, L::Pages, "", kPages},
    {G + 12, 85, C::MultiChoice, true, F::WebColumns, L::ListColumns, ",", kListColumns},
    {G + 13, 120, C::Check, false, F::NoSettlement, L::None, "", kNone},
}};

const std::array<PrizeColumn, 2> kGroupPlaceColumns = {{
    {IDS_PRIZE_PLACE_HEADER, 50, C::Fixed, true, F::Name, L::None, "", kNone},
    {IDS_PRIZE_NAME_HEADER, 495, C::Text, false, F::Name, L::None, "", kNone},
}};

const std::array<PrizeColumn, 2> kTeamPlaceColumns = {{
    {IDS_TEAM_PRIZE_PLACE_HEADER, 40, C::Fixed, true, F::Name, L::None, "", kNone},
    {IDS_TEAM_PRIZE_NAME_HEADER, 350, C::Text, false, F::Name, L::None, "", kNone},
}};

std::span<const PrizeChoice> FixedPrizeChoices(PrizeChoices choices)
{
    switch (choices) {
    case L::Kinds: return kKindChoices;
    case L::YesNo: return kYesNoChoices;
    case L::Orders: return kOrderChoices;
    case L::ListColumns: return kListColumnChoices;
    case L::Portrait: return kPortraitChoices;
    case L::Pages: return kPageChoices;
    default: return {};
    }
}

}  // namespace results
