// The team ranking form's ranking of a team competition: one row per
// entered team, its members' results in their events added up, the teams
// sorted and placed. No prize money.
#include "results/lists/ranking/TeamRanking.h"

#include "results/data/CompetitionItems.h"
#include "results/data/DataTeam.h"
#include "results/data/EventItems.h"
#include "results/lists/ranking/ListRanking.h"
#include "results/lists/ranking/RowRanking.h"

#include <algorithm>

namespace results {

// Make gives one TeamRow per entry that has a name and a club not below 0, and next to it a
// ResultRow. The ResultRow's shooterRow is that team row's index. Each counted member's card adds
// its ranking and series figures to the ResultRow and its score to the TeamRow. The rows are then
// sorted under the kind found from the definition rows. When no definition row has an event, the
// outcome keeps its default kind and no row is made.
RankingOutcome TeamRanking::Make(int team)
{
    m_list.PrepareRows();
    RankingOutcome outcome;
    m_list.ClearRows();
    m_list.teamRows.clear();
    m_list.teamResults = true;
    m_request.treeSelection = team;
    // No event: the comparison applies no rule of an event's.
    m_request.event = 0;

    CBVConfig& settings = m_comp.Team();
    const int rowCount = ::ReadItem(settings, TeamItems::RowCount(team));
    const int entries = ::ReadItem(settings, TeamItems::EntryCount(team));
    int slotCount = ::ReadItem(settings, TeamItems::Size(team));
    // The member arrays of a TeamRow hold kSlots entries, so a larger team size is cut down and
    // only the first kSlots slots are read.
    if (slotCount > TeamRow::kSlots) {
        BV_LOG(m_list.Log(), 50, "Team %d has %d members; %d are ranked", team, slotCount, TeamRow::kSlots);
        slotCount = TeamRow::kSlots;
    }
    // A negative team size gives 0 member slots, and then the member loop below does not run.
    outcome.memberSlots = std::max(slotCount, 0);

    // The kind is that of the first definition row with an event; without
    // one no team is ranked.
    int firstRow = 0;
    // The loop stops at the first definition row (from 1) whose event is above 0. That row's event
    // decides the kind when the prize rule is above kRankFinalSum.
    for (int k = 1; k <= rowCount && firstRow == 0; ++k)
        if (::ReadItem(settings, TeamItems::RowEvent(team, k)) > 0)
            firstRow = k;
    if (firstRow == 0)
        return outcome;
    int kind = ::ReadItem(settings, TeamItems::PrizeRankRule(team));
    // Prize rules 0 to 2 are used as they are. A higher value is replaced by the kind of the first
    // event's result type: type 5 (time) gives kind 8. A missing event counts as type 0 and gives
    // kind 3.
    if (kind > kRankFinalSum) {
        CDataEvent* event = m_comp.GetEvent(::ReadItem(settings, TeamItems::RowEvent(team, firstRow)));
        const int rule = event ? ::ReadItem(event->Settings(), EventItems::ResultType(event->Number())) : 0;
        kind = RankingKindOfRule(rule);
    }
    // A negative prize rule falls back to kind 0, the order by total.
    kind = std::max(kind, 0);
    outcome.kind = kind;

    CBVFileEx& members = m_comp.TeamMembers().File();
    const bool membersOpen = m_comp.TeamMembers().IsOpen();
    // The record key is the team competition, the slot and the entry number. The record is zeroed
    // first, so a failed read leaves no field of an earlier member behind. A closed members file
    // counts as no record.
    auto readMember = [&](int slot, int j, TeamMemberRecord& record) {
        record = {};
        record.competition = static_cast<uint8_t>(team);
        record.slot = static_cast<uint8_t>(slot);
        record.team = static_cast<int16_t>(j);
        return membersOpen && members.ReadRecKey(&record) == 0;
    };

    CountedTeamCards counted;
    for (int j = 1; j <= entries; ++j) {
        const std::string name = ::ReadItem(settings, TeamItems::EntryName(team, j));
        if (name.empty() || ::ReadItem(settings, TeamItems::EntryClub(team, j)) < 0)
            continue;
        m_list.teamRows.emplace_back();
        TeamRow& row = m_list.teamRows.back();
        row.team = static_cast<int16_t>(j);
        row.name = name;
        ResultRow result;
        // The lookup finds the team by this index into teamRows. That is why exactly one result
        // row is pushed for each team row, also for a team with no counted member.
        result.shooterRow = static_cast<int16_t>(m_list.teamRows.size() - 1);
        TeamMemberRecord record;
        // The record in the team's own slot carries the team's shoot-off value in its start
        // number.
        if (readMember(CDataTeam::kTeamSlot, j, record))
            result.shootOff = static_cast<int16_t>(record.startNr);

        for (int s = 1; s <= slotCount; ++s) {
            CDataEvent* event = nullptr;
            int relay = 0, target = 0;
            // A member is left out, with memberEvent -1, in four cases: no record, an event or
            // start number below 1, no entry found on a relay and target, or a card that
            // counted.Count turns down.
            if (readMember(s, j, record) && record.event >= 1 && record.startNr >= 1)
                event = m_comp.GetEvent(record.event);
            if (!event || event->FindOtherEntry(record.startNr, relay, target) == 0 ||
                !counted.Count(record.event, relay, target)) {
                row.memberEvent[s] = -1;
                continue;
            }
            row.memberStart[s] = record.startNr;
            // This finds the definition row of the member's event. Its sub-event setting
            // (RowSubEvent of k) chooses what of the card is counted. An event that no row names
            // keeps the start number, but its event, relay, target and score stay unset.
            int k = 1;
            while (k <= rowCount && ::ReadItem(settings, TeamItems::RowEvent(team, k)) != record.event)
                ++k;
            if (k > rowCount)
                continue;  // an event the competition does not count
            row.memberEvent[s] = static_cast<int16_t>(record.event);
            row.memberRelay[s] = static_cast<int16_t>(relay);
            row.memberTarget[s] = static_cast<int16_t>(target);
            CDataRes* card = m_list.GetResultCard(record.event);
            if (!card)
                continue;
            card->LoadEvent(record.event);
            const int source = ::ReadItem(settings, TeamItems::RowSubEvent(team, k));
            int score = 0;
            // With the sub-event flag set, the low 8 bits are the sub-event number, and SubTotal
            // gives the score and fills the figures. Otherwise the setting is a series source,
            // used only when the card loads and has shots in it.
            if (source & kSubEventSource) {
                card->LoadCard(relay, target);
                score = card->SubTotal(record.startNr, record.event, source & 0xFF, nullptr, &result.ranking,
                                       &result.series, kind);
            } else if (card->LoadCard(relay, target) == 0 && card->CountShots(source) > 0) {
                card->AddSeriesStats(source, &result.ranking, &result.series, kind, 0, 1);
                score = card->SeriesSum(source);
            }
            row.memberScore[s] = score;
            // The member's score is always kept for display, but only a score above 0 adds to the
            // team total.
            if (score > 0)
                row.total += score;
        }
        m_list.resultRows.push_back(std::move(result));
    }
    // With no team entered there is nothing to sort or place.
    if (!m_list.resultRows.empty())
        SortResultRows(m_list, m_request, kind);
    return outcome;
}

}  // namespace results
