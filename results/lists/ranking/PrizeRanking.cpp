// The prize ranking form's ranking of one prize list of an event: the
// shooters of a class, or of a combined list's classes and categories,
// with their results in the list's source, sorted, placed and paid.
#include "results/lists/ranking/PrizeRanking.h"

#include "foundation/text/FieldText.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataRank.h"
#include "results/data/EventItems.h"
#include "results/lists/ranking/ListRanking.h"
#include "results/lists/ranking/PrizeMoney.h"
#include "results/lists/ranking/RankMarks.h"
#include "results/lists/ranking/RowRanking.h"

#include <algorithm>

namespace results {
namespace {

// The organisation types whose 1/3 lists pay after the prize table.
bool PaysByTable(int orgType, const PrizeShare& share)
{
    // Only a share of exactly 1/3 under organisation type 2 or 6 pays by table; 2/6 does not
    // count.
    return (orgType == 2 || orgType == 6) && share.share == 1 && share.per == 3;
}

}  // namespace

RankingOutcome PrizeRanking::Make(int event, int listKind, int list, int classNr)
{
    m_list.PrepareRows();
    RankingOutcome outcome;
    m_request.event = static_cast<uint16_t>(event);
    CBVConfig& comp = m_comp.Comp();
    const int firstTarget = ::ReadItem(comp, CompItems::EventFirstTarget(event));
    const int lastTarget = ::ReadItem(comp, CompItems::EventLastTarget(event));
    const int relays = ::ReadItem(comp, CompItems::EventRelays(event));
    // Rows are cleared before any early return, so a rejected request leaves no rows of an earlier
    // list.
    m_list.ClearRows();
    CDataEvent* e = m_comp.GetEvent(event);
    CDataRes* card = m_list.GetResultCard(event);
    // Only class and combined lists are ranked; any other kind returns an outcome with nothing
    // filled in.
    if (!e || !card || (listKind != CDataRank::kClassList && listKind != CDataRank::kGroupList))
        return outcome;
    card->LoadEvent(event);
    // The rank file is read once here and each shooter is looked up in memory.
    const RankMarks marks(e->Ranks());

    // The list's definition; a combined list's categories as their letters.
    CBVConfig& prizes = e->Prizes();
    const bool group = listKind == CDataRank::kGroupList;
    const int source = ::ReadItem(prizes, group ? PrizeItems::GroupSource(list) : PrizeItems::ClassSource(list));
    const int order = ::ReadItem(prizes, group ? PrizeItems::GroupOrder(list) : PrizeItems::ClassOrder(list));
    const int stake = ::ReadItem(prizes, group ? PrizeItems::GroupStake(list) : PrizeItems::ClassStake(list));
    const PrizeShare share =
        ParseShare(::ReadItem(prizes, group ? PrizeItems::GroupShare(list) : PrizeItems::ClassShare(list)));
    std::string classes, letters;
    if (group) {
        classes = ::ReadItem(prizes, PrizeItems::GroupClasses(list));
        // Each category code maps to its letter, of which only the first character is kept; a
        // shooter must carry every kept letter.
        for (char code : ::ReadItem(prizes, PrizeItems::GroupCategories(list))) {
            const std::string letter = ::ReadItem(comp, CompItems::CategoryLetter(static_cast<uint8_t>(code)));
            if (!letter.empty())  // no letter asks for nothing
                letters += letter[0];
        }
    }

    // "Alfabetisk" by name, "Sluttsum" by the final total, "Rangert" by
    // the event's ranking rule.
    int kind = std::max(order + 1, 0);
    // An order past kRankFinalSum takes the event's result type as the kind: RankingKindOfRule
    // maps rule r in 0..7 to r + 3 and any other to kRankTotal; a negative order gives kind 0.
    if (kind > kRankFinalSum)
        kind = RankingKindOfRule(::ReadItem(e->Settings(), EventItems::ResultType(event)));
    outcome.kind = kind;
    outcome.share = share.share;
    outcome.per = share.per;
    outcome.stake = stake;

    // With filters off the lookup finds every shooter on the walked targets.
    m_request.filtersActive = 0;
    for (int r = 1; r <= relays; ++r) {
        for (int t = firstTarget; t <= lastTarget; ++t) {
            const int k = m_list.FindShooterRow(m_request, r, t);
            if (k < 0)
                continue;
            const ShooterRow& shooter = m_list.shooterRows[static_cast<size_t>(k)];
            bool keep;
            if (group) {
                // The class number is matched as a byte within the classes text; with no letters,
                // all_of holds for any category.
                keep = shooter.classNr != 0 &&
                       classes.find(static_cast<char>(shooter.classNr)) != std::string::npos &&
                       std::all_of(letters.begin(), letters.end(),
                                   [&](char c) { return shooter.category.find(c) != std::string::npos; });
            } else {
                keep = shooter.classNr == classNr;
            }
            ResultRow row;
            row.shooterRow = static_cast<int16_t>(k);
            // keep is tested first, so shooters outside the list never load a card.
            if (keep && AddSourceResult(*card, shooter, event, source, kind, row)) {
                RankRecord record;
                // A shooter without a record gets zeros, so an empty rank text and shoot-off 0.
                marks.Find(listKind, list, classNr, shooter.startNr, record);
                row.rankText = FieldText(record.rankText, sizeof record.rankText);
                row.shootOff = record.shootOff;
                m_list.resultRows.push_back(std::move(row));
            } else {
                // Shooters not kept are taken back off the end of shooterRows.
                m_list.shooterRows.pop_back();
            }
        }
    }
    // An empty list returns kind, share and stake, but no pool or winners.
    if (m_list.resultRows.empty())
        return outcome;

    SortResultRows(m_list, m_request, kind);
    // The pool counts a negative stake as 0 and uses 64 bits: 40 rows at 5000 give 200000.
    outcome.pool = static_cast<int64_t>(m_list.resultRows.size()) * std::max(stake, 0);
    if (PaysByTable(::ReadItem(comp, CompItems::kOrgType), share)) {
        // The 1/3 passed here is the only share PaysByTable accepts.
        DistributeTablePrizes(m_list.resultRows, 1, 3, stake);
        outcome.table = true;
        outcome.winners = PrizeWinners(m_list.resultRows, 1, 3);
    } else {
        // The time rule follows the ranking kind, and each winner's weight is returned with the
        // outcome.
        outcome.winners = DistributePrizes(m_list.resultRows, share.share, share.per, stake, kind == kRankTime,
                                           &outcome.weights);
    }
    return outcome;
}

}  // namespace results
