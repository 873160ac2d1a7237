/*
 * Sorts a list context's result rows under the ranking rules of the request's event or team
 * competition, and collects a shooter's figures in a prize list's source. RulesOf reads those
 * rules from the competition and event settings. ListLookup hands the comparison names, series
 * points and ring counts, loading cards into the context's own result card. SortResultRows either
 * sorts at once, when the ranking reads cards, or turns everything the comparison reads into a
 * byte key. It then reuses an order already kept in list.sortedOrders for that key, or computes
 * one and keeps it.
 */
#include "results/lists/ranking/ListRanking.h"

#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/lists/base/ListContext.h"
#include "results/lists/ranking/RowRanking.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace results {

namespace {

// The program kind of a final event.
constexpr int kFinalEventKind = 4;

// The rules of the request's event, or of its team competition.
RankingRules RulesOf(ListContext& list, const ListRequest& request)
{
    RankingRules rules;
    const int event = request.event;
    CCompetition& comp = list.Competition();
    // For a team competition the low byte is its number, and only figuresRule is set; series types
    // and the final rule keep their defaults.
    if (event & kTeamEventFlag) {
        if (::ReadItem(comp.Team(), TeamItems::RankRule(event & 0xFF)) == kRuleDfsField)
            rules.figuresRule = 2;
        return rules;
    }
    // Event 0 or below, or an event the competition lacks, gets default rules.
    CDataEvent* e = event > 0 ? comp.GetEvent(event) : nullptr;
    if (!e)
        return rules;
    CBVConfig& settings = e->Settings();
    switch (::ReadItem(settings, EventItems::ResultType(event))) {
    case kRuleDfsField:
        // A DFS field event with a hit series also compares series figure 0 (rule 2); without one,
        // only figure 1 (rule 1).
        rules.figuresRule = HasHitSeries(comp, event) ? 2 : 1;
        break;
    case kRuleHuntingField:
    case kRulePistolField:
        rules.figuresRule = 2;
        break;
    default:
        break;
    }
    // seriesTypes is indexed from 1, so 3 series give 4 entries with index 0 unused; a negative
    // series count reads as 0.
    const int series = std::max(0, ::ReadItem(comp.Comp(), CompItems::EventSeries(event)));
    rules.seriesTypes.assign(static_cast<size_t>(series) + 1, 0);
    for (int s = 1; s <= series; ++s)
        rules.seriesTypes[static_cast<size_t>(s)] = ::ReadItem(settings, EventItems::SeriesType(s));
    // The final rule applies only to a combined results list of an event of the final kind.
    rules.finalRule = request.kind == kListResultsCombined &&
                      ::ReadItem(settings, EventItems::kKind) == kFinalEventKind;
    return rules;
}

// The rows' shooters (or teams) and their cards in the event. Cards go
// into the list's own card object of the event: another thread may be
// using the event object's own.
class ListLookup : public RankingLookup {
public:
    ListLookup(ListContext& list, int event) : m_list(list), m_event(event) {}

    std::string_view Name(int row) override
    {
        // Out-of-range rows give an empty name rather than failing.
        if (m_list.teamResults)
            return row >= 0 && static_cast<size_t>(row) < m_list.teamRows.size()
                       ? std::string_view(m_list.teamRows[static_cast<size_t>(row)].name)
                       : std::string_view();
        const ShooterRow* shooter = Shooter(row);
        return shooter ? std::string_view(shooter->name) : std::string_view();
    }

    // Loads the shooter's card at its relay and target on every call; the sum is divided by 1000
    // with integer division, so 85999 gives 85.
    int SeriesPoints(int row, int series) override
    {
        const ShooterRow* shooter = Shooter(row);
        CDataRes* card = Card();
        if (!shooter || !card)
            return 0;
        card->LoadCard(shooter->relay, shooter->target);
        return card->SeriesSum(series) / 1000;
    }

    // Finds the shooter's entry by start number through FindOtherEntry, not by the row's relay and
    // target; no entry, shooter or event gives all-zero counts.
    std::array<int, 12> RingCounts(int row, int series) override
    {
        std::array<int, 12> buckets{};
        const ShooterRow* shooter = Shooter(row);
        CDataRes* card = Card();
        CDataEvent* event = card ? m_list.Competition().GetEvent(m_event) : nullptr;
        int relay = 0, target = 0;
        if (!shooter || !event || event->FindOtherEntry(shooter->startNr, relay, target) == 0)
            return buckets;
        card->LoadCard(relay, target);
        for (int k = 1; k <= card->GetSeriesShots(series); ++k)
            ++buckets[static_cast<size_t>(std::clamp(card->CountedValue(series, k) / 10, 0, 11))];
        return buckets;
    }

private:
    const ShooterRow* Shooter(int row) const
    {
        // Team rows have no shooter, so card figures read as zero in team mode.
        if (m_list.teamResults || row < 0 || static_cast<size_t>(row) >= m_list.shooterRows.size())
            return nullptr;
        return &m_list.shooterRows[static_cast<size_t>(row)];
    }
    CDataRes* Card()
    {
        // The card is fetched once and its event loaded once; a failed fetch is tried again on the
        // next call.
        if (!m_card && m_event > 0 && !(m_event & kTeamEventFlag)) {
            m_card = m_list.GetResultCard(m_event);
            if (m_card)
                m_card->LoadEvent(m_event);
        }
        return m_card;
    }

    ListContext& m_list;
    int m_event;
    CDataRes* m_card = nullptr;
};

// Everything the comparison reads of the rows under the kind and rules, as
// bytes: the same bytes give the same order.
std::string OrderSource(const std::vector<ResultRow>& rows, const RankingRules& rules, int kind,
                        RankingLookup& lookup)
{
    std::string bytes;
    // Values are appended in native byte order; each vector is prefixed with its length so
    // [1,2][3] and [1][2,3] give different bytes.
    auto put = [&bytes](int32_t value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
    auto putAll = [&](const std::vector<int32_t>& values) {
        put(static_cast<int32_t>(values.size()));
        bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(int32_t));
    };
    put(kind);
    put(rules.figuresRule);
    put(rules.finalRule ? 1 : 0);
    putAll(std::vector<int32_t>(rules.seriesTypes.begin(), rules.seriesTypes.end()));
    put(static_cast<int32_t>(rows.size()));
    for (const ResultRow& row : rows) {
        put(row.shootOff);
        putAll(row.ranking);
        putAll(row.series);
        // Names are read only for the name kind, the only kind whose comparison uses them.
        if (kind == kRankName) {
            const std::string_view name = lookup.Name(row.shooterRow);
            put(static_cast<int32_t>(name.size()));
            bytes.append(name);
        }
    }
    return bytes;
}

}  // namespace

void SortResultRows(ListContext& list, const ListRequest& request, int kind)
{
    const RankingRules rules = RulesOf(list, request);
    ListLookup lookup(list, request.event);
    RowRanking ranking(rules, lookup);
    // Kinds that read cards compare figures the key bytes do not hold, so a kept order could be
    // stale; these are sorted every time and never kept.
    if (ranking.ReadsCards(kind)) {
        ranking.Sort(list.resultRows, kind);
        return;
    }
    // The next list, the report, the giro forms and the web pages rank the
    // same rows again: their order is taken from the first.
    std::string source = OrderSource(list.resultRows, rules, kind, lookup);
    // A kept order for the same bytes is replayed; Place still renumbers places and shared flags.
    if (const std::vector<size_t>* order = list.sortedOrders.Find(source)) {
        ranking.Place(list.resultRows, *order, kind);
        return;
    }
    std::vector<size_t> order = ranking.Order(list.resultRows, kind);
    ranking.Place(list.resultRows, order, kind);
    list.sortedOrders.Keep(std::move(source), std::move(order));
}

bool HasHitSeries(CCompetition& comp, int eventNr)
{
    CDataEvent* event = comp.GetEvent(eventNr);
    if (!event)
        return false;
    // A series count of zero or below finds no hit series.
    int series = ::ReadItem(comp.Comp(), CompItems::EventSeries(eventNr));
    for (int s = 1; s <= series; ++s)
        if (::ReadItem(event->Settings(), EventItems::SeriesType(s)) == kHitSeriesType)
            return true;
    return false;
}

bool AddSourceResult(CDataRes& card, const ShooterRow& shooter, int event, int source, int kind, ResultRow& row)
{
    // The low byte of a sub-event source is the sub-event; SubTotal below 0 means the shooter has
    // no result there.
    if (source & kSubEventSource) {
        card.LoadCard(shooter.relay, shooter.target);
        return card.SubTotal(shooter.startNr, event, source & 0xFF, nullptr, &row.ranking, &row.series, kind) >= 0;
    }
    // A failed card load or no shots in the source leaves the row untouched.
    if (card.LoadCard(shooter.relay, shooter.target) != 0 || card.CountShots(source) == 0)
        return false;
    card.AddSeriesStats(source, &row.ranking, &row.series, kind, 0, 1);
    return true;
}

}  // namespace results
