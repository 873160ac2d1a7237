/*
 * Decides which prize lists of an event the ranking form offers and labels them. RankChoices and
 * ListsLeftOut walk the same class lists and combined lists with opposite tests. Take a class list
 * with a source and classes, or a combined list with a source and a name: it lands in exactly one
 * of the two results. RankChoiceData and RankKeyOf pack a RankKey into the grid's int32 item data
 * and unpack it again.
 */
#include "results/screens/rankings/RankChoices.h"

#include "foundation/files/BVConfig.h"
#include "foundation/text/TextUtil.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataEvent.h"
#include "results/data/DataRank.h"
#include "results/data/EventItems.h"

#include <cstdlib>

namespace results {

int32_t RankChoiceData(const RankKey& key)
{
    const int32_t base = (key.list & 0xFF) << 8;
    // List 2, class 7 gives 0x207; combined list 3 gives 0x10300. Only the low byte of each number
    // is kept.
    return key.kind == CDataRank::kGroupList ? 0x10000 + base : base + (key.classNr & 0xFF);
}

RankKey RankKeyOf(int32_t data)
{
    RankKey key;
    // Any value above 0xFFFF is read as a combined list. A combined list reads back class 0,
    // because RankChoiceData adds no class byte for it.
    key.kind = data > 0xFFFF ? CDataRank::kGroupList : CDataRank::kClassList;
    key.list = (data >> 8) & 0xFF;
    key.classNr = data & 0xFF;
    return key;
}

bool SingleShare(const std::string& share)
{
    std::string first, rest;
    CTextUtil::SplitAt(share, first, rest, "/", 30);
    // "3" leaves rest empty, so the result is true. "1/3" has a rest, so it is false. "0" and
    // "abc" read 0, so they are false.
    return rest.empty() && std::atoi(first.c_str()) != 0;
}

std::string PrizeListLabel(CDataRes& card, int source, const std::string& className)
{
    // Above 255, the low seven bits pick the sub-event, so 259 is sub-event 3. Otherwise the
    // source is a series number.
    const std::string name = source > 255 ? card.GetSubEventName(source & 0x7F) : card.GetSeriesName(source);
    return name + " " + className;
}

std::vector<RankChoice> RankChoices(CCompetition& comp, CDataEvent& event)
{
    std::vector<RankChoice> choices;
    CBVConfig& prizes = event.Prizes();
    // The settings are refreshed and the card is loaded for this event before any label is made,
    // as in PressRows.
    prizes.Refresh();
    event.Card().LoadEvent(event.Number());

    const int classLists = IndexCount(::ReadItem(prizes, PrizeItems::kClassCount));
    for (int p = 1; p <= classLists; ++p) {
        const int source = ::ReadItem(prizes, PrizeItems::ClassSource(p));
        if (source == 0)
            continue;
        // Allowing gifts makes a class list rankable even when its share is a fraction or 0.
        const bool rankable =
            SingleShare(::ReadItem(prizes, PrizeItems::ClassShare(p))) || ::ReadItem(prizes, PrizeItems::ClassGifts(p));
        if (!rankable)
            continue;
        for (char code : ::ReadItem(prizes, PrizeItems::ClassClasses(p))) {
            const int c = static_cast<uint8_t>(code);
            choices.push_back({RankChoiceData({CDataRank::kClassList, p, c}),
                               PrizeListLabel(event.Card(), source, comp.GetClassName(c))});
        }
    }

    const int groups = IndexCount(::ReadItem(prizes, PrizeItems::kGroupCount));
    for (int g = 1; g <= groups; ++g) {
        const std::string name = ::ReadItem(prizes, PrizeItems::GroupName(g));
        if (::ReadItem(prizes, PrizeItems::GroupSource(g)) == 0 || name.empty())
            continue;
        // Combined lists need a single share; gifts do not count for them.
        if (SingleShare(::ReadItem(prizes, PrizeItems::GroupShare(g))))
            choices.push_back({RankChoiceData({CDataRank::kGroupList, g, 0}), name});
    }
    return choices;
}

std::vector<std::string> ListsLeftOut(CCompetition& comp, CDataEvent& event)
{
    std::vector<std::string> left;
    CBVConfig& prizes = event.Prizes();
    prizes.Refresh();
    event.Card().LoadEvent(event.Number());

    const int classLists = IndexCount(::ReadItem(prizes, PrizeItems::kClassCount));
    for (int p = 1; p <= classLists; ++p) {
        const int source = ::ReadItem(prizes, PrizeItems::ClassSource(p));
        const std::string share = ::ReadItem(prizes, PrizeItems::ClassShare(p));
        const std::string classes = ::ReadItem(prizes, PrizeItems::ClassClasses(p));
        if (source == 0 || classes.empty() || SingleShare(share) || ::ReadItem(prizes, PrizeItems::ClassGifts(p)))
            continue;
        std::string names;
        for (char code : classes) {
            // A list's class names are joined by '/', so each left-out list is one line.
            if (!names.empty())
                names += '/';
            names += comp.GetClassName(static_cast<uint8_t>(code));
        }
        left.push_back(PrizeListLabel(event.Card(), source, names) + " (" + share + ")");
    }

    const int groups = IndexCount(::ReadItem(prizes, PrizeItems::kGroupCount));
    for (int g = 1; g <= groups; ++g) {
        const std::string name = ::ReadItem(prizes, PrizeItems::GroupName(g));
        const std::string share = ::ReadItem(prizes, PrizeItems::GroupShare(g));
        if (::ReadItem(prizes, PrizeItems::GroupSource(g)) != 0 && !name.empty() && !SingleShare(share))
            left.push_back(name + " (" + share + ")");
    }
    return left;
}

}  // namespace results
