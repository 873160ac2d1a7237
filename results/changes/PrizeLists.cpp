/*
 * Keeps the slot rules of the prize stores. A class list shows while its source is nonzero and a
 * combined list while its name is non-empty. Removing one therefore clears only that item: the
 * count stays and no slot is handed out again. Adds take the slot after the stored count, and past
 * CBVConfig::kLastIndex they refuse, writing nothing. A place's prize name spans two text items
 * located by PlaceHalvesOf.
 */
#include "results/changes/PrizeLists.h"

#include "foundation/text/TextUtil.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"

#include <algorithm>
#include <cstdint>

namespace results {
namespace {

// Both halves together: 60 characters.
constexpr uint16_t kPrizePlaceChars = 2 * kPlaceHalf;

// A pair without a second section keeps both halves in the first section, under its two keys.
PlaceTextItems PlaceHalvesOf(const ConfigTextPair& pair)
{
    const int second = pair.secondSection != 0 ? pair.secondSection : pair.section;
    return {{pair.section, pair.index, pair.firstKey, ""}, {second, pair.index, pair.secondKey, ""}};
}

}  // namespace

PlaceTextItems GroupPlaceItems(int g, int p)
{
    const ConfigTextPair pair = PrizeItems::GroupPlaceText(g, p);
    return PlaceHalvesOf(pair);
}

PlaceTextItems TeamPlaceItems(int t, int p)
{
    const ConfigTextPair pair = TeamItems::PrizeText(t, p);
    return PlaceHalvesOf(pair);
}

std::string ReadPlaceText(CBVConfig& store, const PlaceTextItems& items)
{
    return ::ReadItem(store, items.first) + ::ReadItem(store, items.second);
}

void WritePlaceText(CBVConfig& store, const PlaceTextItems& items, std::string typed)
{
    CTextUtil::Trim(typed, " ", kPrizePlaceChars);
    // Example: a 45-character name puts 30 characters in the first item and 15 in the second. A
    // 10-character one writes all 10 first and an empty second, which clears any old tail.
    const size_t half = std::min<size_t>(typed.size(), kPlaceHalf);
    ::WriteItem(store, items.first, typed.substr(0, half));
    ::WriteItem(store, items.second, typed.substr(half));
}

std::vector<int> ClassPrizeRows(CBVConfig& prizes)
{
    std::vector<int> rows;
    const int count = IndexCount(::ReadItem(prizes, PrizeItems::kClassCount));
    for (int p = 1; p <= count; ++p)
        if (::ReadItem(prizes, PrizeItems::ClassSource(p)) != 0)
            rows.push_back(p);
    return rows;
}

int AddClassPrizeList(CBVConfig& prizes)
{
    const int p = ::ReadItem(prizes, PrizeItems::kClassCount) + 1;
    // A stored count of kLastIndex, or a negative one, puts p out of range: 0 is returned and
    // nothing is written. Source 1 is what makes the new slot appear in ClassPrizeRows.
    if (p < 1 || p > CBVConfig::kLastIndex)
        return 0;
    ::WriteItem(prizes, PrizeItems::kClassCount, p);
    ::WriteItem(prizes, PrizeItems::ClassSource(p), 1);
    return p;
}

void RemoveClassPrizeList(CBVConfig& prizes, int p) { ::WriteItem(prizes, PrizeItems::ClassSource(p), 0); }

std::vector<int> GroupPrizeRows(CBVConfig& prizes)
{
    std::vector<int> rows;
    const int count = IndexCount(::ReadItem(prizes, PrizeItems::kGroupCount));
    for (int g = 1; g <= count; ++g)
        if (!::ReadItem(prizes, PrizeItems::GroupName(g)).empty())
            rows.push_back(g);
    return rows;
}

int AddGroupPrizeList(CBVConfig& prizes)
{
    const int n = ::ReadItem(prizes, PrizeItems::kGroupCount);
    // Example: count 2 makes slot 3, named "2". A number is never empty, so GroupPrizeRows always
    // shows the new list.
    if (n < 0 || n >= CBVConfig::kLastIndex)
        return 0;
    ::WriteItem(prizes, PrizeItems::kGroupCount, n + 1);
    ::WriteItem(prizes, PrizeItems::GroupName(n + 1), std::to_string(n));
    return n + 1;
}

void RemoveGroupPrizeList(CBVConfig& prizes, int g) { ::WriteItem(prizes, PrizeItems::GroupName(g), ""); }

void AddGroupPlace(CBVConfig& prizes, int g)
{
    const int c = ::ReadItem(prizes, PrizeItems::GroupTextCount(g));
    // Place c + 1 sits at key c + 2, and no key goes beyond the last.
    if (c < 0 || c + 2 > CBVConfig::kLastIndex)
        return;
    ::WriteItem(prizes, PrizeItems::GroupTextCount(g), c + 1);
    WritePlaceText(prizes, GroupPlaceItems(g, c + 1), "");
}

void RemoveGroupPlace(CBVConfig& prizes, int g, int shownPlaces)
{
    // shownPlaces 3 clears place 3 and leaves the count at 2. shownPlaces 0 still clears place 1
    // and sets the count to 0.
    const int b = std::max(0, shownPlaces - 1);
    WritePlaceText(prizes, GroupPlaceItems(g, b + 1), "");
    ::WriteItem(prizes, PrizeItems::GroupTextCount(g), b);
}

void AddTeamPlace(CBVConfig& team, int t)
{
    const int n = ::ReadItem(team, TeamItems::PrizeCount(t)) + 1;
    // Refused, writing nothing, when the next place would pass kLastIndex.
    if (n < 1 || n > CBVConfig::kLastIndex)
        return;
    WritePlaceText(team, TeamPlaceItems(t, n), "");
    ::WriteItem(team, TeamItems::PrizeCount(t), n);
}

void RemoveTeamPlace(CBVConfig& team, int t)
{
    const int n = ::ReadItem(team, TeamItems::PrizeCount(t));
    if (n <= 0)
        return;
    // A count beyond kLastIndex has no item to clear, yet it still drops by one.
    if (n <= CBVConfig::kLastIndex)
        WritePlaceText(team, TeamPlaceItems(t, n), "");
    ::WriteItem(team, TeamItems::PrizeCount(t), n - 1);
}

}  // namespace results
