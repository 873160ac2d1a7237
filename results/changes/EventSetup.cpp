/*
 * Reads and changes one event's settings through two stores: the competition store (m_comp) and
 * the event's settings store (m_settings). The competition store holds the event's name, in-use
 * mark, target ends, flags placed there, and the series and sub-event counts, each keyed by
 * m_number. The settings store holds the rows and the remaining items. Readers fetch one item
 * each. Writers write their items and, where a change reaches the web, mark the event's pages and
 * the index in m_web. Counts are written only after the row items were accepted, so a refused
 * write never leaves a count that covers rows not stored.
 */
#include "results/changes/EventSetup.h"

#include "foundation/files/BVConfig.h"
#include "results/changes/PrizeLists.h"
#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"

namespace results {

// Keeps references to the competition's and the event's stores, so an EventSetup must not outlive
// comp or event.
EventSetup::EventSetup(CCompetition& comp, CDataEvent& event)
    : m_comp(comp.Comp()), m_settings(event.Settings()), m_web(comp.Web()), m_event(event), m_number(event.Number())
{
}

namespace {

// A prize list's source: 0x100 + k for sub-event k, else a series.
constexpr int kSubEventPrizeSource = 0x100;

// Where one EventFlag is stored: the item, and which of the two stores holds it.
struct FlagItem {
    bool inComp;  // in Comp.bvc, else in the event's settings
    ConfigIntItem item;
};

// Excluded, and any value outside the enum, falls past the switch to the event's excluded item in
// the competition store.
FlagItem ItemOf(EventFlag flag, int event)
{
    switch (flag) {
    case EventFlag::UseStartNumbers: return {true, CompItems::EventUseStartNr(event)};
    case EventFlag::DecimalSum: return {false, EventItems::Final(event)};
    case EventFlag::SeparateFinal: return {false, EventItems::kSeparateFinal};
    case EventFlag::Excluded: break;
    }
    return {true, CompItems::EventExcluded(event)};
}

}  // namespace

bool EventSetup::InUse() const { return ::ReadItem(m_comp, CompItems::EventInUse(m_number)) != 0; }

std::string EventSetup::Name() const { return ::ReadItem(m_comp, CompItems::EventName(m_number)); }

TargetRange EventSetup::Targets() const
{
    return {::ReadItem(m_comp, CompItems::EventFirstTarget(m_number), 1),
            ::ReadItem(m_comp, CompItems::EventLastTarget(m_number), 1)};
}

int EventSetup::RankingRule() const { return ::ReadItem(m_settings, EventItems::ResultType(m_number)); }

int EventSetup::ShotCheck() const { return ::ReadItem(m_settings, EventItems::ShotCheck(m_number)); }

bool EventSetup::Flag(EventFlag flag) const
{
    const FlagItem at = ItemOf(flag, m_number);
    return ::ReadItem(at.inComp ? m_comp : m_settings, at.item) != 0;
}

bool EventSetup::ClassUsed(int cls) const { return ::ReadItem(m_settings, EventItems::ClassUsed(cls)) != 0; }

bool EventSetup::CategoryUsed(int category) const
{
    return ::ReadItem(m_settings, EventItems::CategoryUsed(category)) != 0;
}

int EventSetup::ClassFee(int cls) const { return ::ReadItem(m_settings, EventItems::ClassFee(cls)); }

int EventSetup::SeriesCount() const { return IndexCount(::ReadItem(m_comp, CompItems::EventSeries(m_number))); }

int EventSetup::SubEventCount() const
{
    return IndexCount(::ReadItem(m_comp, CompItems::EventSubEvents(m_number)));
}

int EventSetup::StoredSeriesType(int series) const
{
    return ::ReadItem(m_settings, EventItems::StoredSeriesType(series));
}

int EventSetup::DefaultSeriesType() const { return ::ReadItem(m_settings, EventItems::DefaultSeriesType(m_number)); }

std::string EventSetup::SeriesName(int series) const { return ::ReadItem(m_settings, EventItems::SeriesName(series)); }

int EventSetup::SeriesShots(int series) const { return ::ReadItem(m_settings, EventItems::SeriesShots(series)); }

SubEventFields EventSetup::SubEvent(int k) const
{
    return {::ReadItem(m_settings, EventItems::SubEventName(k)), ::ReadItem(m_settings, EventItems::SubSeries(k)),
            ::ReadItem(m_settings, EventItems::SubEventReport(k))};
}

void EventSetup::SetName(const std::string& name)
{
    // A name refused (Comp.bvc read-only, a full disk) leaves the pages
    // as they are: nothing to make again.
    if (::WriteItem(m_comp, CompItems::EventName(m_number), name) == 0)
        MarkEventAndIndex(m_web, m_number);
}

void EventSetup::SetRankingRule(int rule) { ::WriteItem(m_settings, EventItems::ResultType(m_number), rule); }

void EventSetup::SetShotCheck(int check) { ::WriteItem(m_settings, EventItems::ShotCheck(m_number), check); }

// Reading the current value first means a flag already so writes nothing and returns false.
// Otherwise 1 or 0 is written and true is returned; the write's own result is not looked at.
bool EventSetup::SetFlag(EventFlag flag, bool on)
{
    if (Flag(flag) == on)
        return false;
    const FlagItem at = ItemOf(flag, m_number);
    ::WriteItem(at.inComp ? m_comp : m_settings, at.item, on ? 1 : 0);
    return true;
}

TargetChange EventSetup::SetTargets(TargetRange range)
{
    const TargetRange before = Targets();
    const std::vector<int> leaving = TargetsLeaving(before, range);
    // Only relays with a number are scanned, 1 to the event's relay count, so a removed relay does
    // not block the change. Any entry with a nonzero start number on a target from TargetsLeaving
    // refuses the whole change before anything is written.
    if (!leaving.empty()) {
        const int relays = IndexCount(::ReadItem(m_comp, CompItems::EventRelays(m_number)));
        for (int r = 1; r <= relays; ++r) {
            if (::ReadItem(m_settings, EventItems::RelayNumber(r)) == 0)
                continue;
            for (int target : leaving) {
                RegRecord entry;
                if (m_event.Entries().Read(r, target, entry) && entry.startNr != 0)
                    return TargetChange::Occupied;
            }
        }
    }
    // Checked after occupation. Each end is then written only if it moved: 1..20 to 1..16 writes
    // just the last target.
    if (range == before)
        return TargetChange::Unchanged;
    if (range.first != before.first)
        ::WriteItem(m_comp, CompItems::EventFirstTarget(m_number), range.first);
    if (range.last != before.last)
        ::WriteItem(m_comp, CompItems::EventLastTarget(m_number), range.last);
    return TargetChange::Stored;
}

void EventSetup::SetClassUsed(int cls, bool used)
{
    ::WriteItem(m_settings, EventItems::ClassUsed(cls), used ? 1 : 0);
}

void EventSetup::SetCategoryUsed(int category, bool used)
{
    ::WriteItem(m_settings, EventItems::CategoryUsed(category), used ? 1 : 0);
}

void EventSetup::SetClassFee(int cls, int hundredths)
{
    ::WriteItem(m_settings, EventItems::ClassFee(cls), hundredths);
}

void EventSetup::GiveSeriesDefaultType()
{
    const int count = SeriesCount();
    for (int n = 1; n <= count; ++n)
        if (StoredSeriesType(n) == -1)
            ::WriteItem(m_settings, EventItems::StoredSeriesType(n), DefaultSeriesType());
}

void EventSetup::StoreSeries(const SeriesEdit& edit)
{
    const SeriesStore store = PlanSeriesStore(edit);
    // PlanSeriesStore decides which items to write. refused ORs every WriteItem result, so a
    // single refused item holds the count back.
    int refused = 0;
    if (store.valueSystem)
        refused |= ::WriteItem(m_settings, EventItems::StoredSeriesType(edit.number), edit.valueSystem);
    if (store.nameAndShots) {
        refused |= ::WriteItem(m_settings, EventItems::SeriesName(edit.number), edit.name);
        refused |= ::WriteItem(m_settings, EventItems::SeriesShots(edit.number), edit.shots);
    }
    // The count follows only a series that reached the event's file: else
    // the list would show an empty series the file does not hold.
    if (refused == 0 && store.count != edit.count)
        ::WriteItem(m_comp, CompItems::EventSeries(m_number), store.count);
}

void EventSetup::StoreSubEvent(int k, const SubEventFields& fields)
{
    const int count = SubEventCount();
    const bool empty = fields.name.empty() && fields.code.empty() && fields.settlement == 0;
    // Example: with count 3, sub-event 3 left empty gives after 2. Its items are written empty,
    // the count becomes 2, and the lists ranked by it go. Sub-event 4 left empty keeps after at 3,
    // so only its items are written.
    const int after = PlanSubEventCount({.number = k, .count = count, .empty = empty});
    int refused = ::WriteItem(m_settings, EventItems::SubEventName(k), fields.name);
    refused |= ::WriteItem(m_settings, EventItems::SubSeries(k), fields.code);
    refused |= ::WriteItem(m_settings, EventItems::SubEventReport(k), fields.settlement);
    // As with a series: no count for a sub-event the event's file refused.
    if (refused != 0)
        return;
    if (after != count)
        ::WriteItem(m_comp, CompItems::EventSubEvents(m_number), after);
    // after falls below count only when k is the last sub-event and left empty. That makes k
    // exactly the one gone.
    if (after < count)
        DropPrizeListsOf(k);
}

void EventSetup::DropPrizeListsOf(int k)
{
    // A prize list ranked by a sub-event that is gone has nothing to rank:
    // left behind it would stand on the lists and the web under an empty
    // name. The lists go with the sub-event, as the prize forms remove one.
    CBVConfig& prizes = m_event.Prizes();
    prizes.Refresh();
    // For k = 2 the lists sought carry source 0x102.
    const int source = kSubEventPrizeSource + k;
    bool dropped = false;
    for (int p : ClassPrizeRows(prizes))
        if (::ReadItem(prizes, PrizeItems::ClassSource(p)) == source) {
            RemoveClassPrizeList(prizes, p);
            dropped = true;
        }
    for (int g : GroupPrizeRows(prizes))
        if (::ReadItem(prizes, PrizeItems::GroupSource(g)) == source) {
            // A combined list is hidden by emptying its name. Its source is also set to 0, so the
            // emptied slot keeps no tie to sub-event k.
            RemoveGroupPrizeList(prizes, g);
            ::WriteItem(prizes, PrizeItems::GroupSource(g), 0);
            dropped = true;
        }
    // Marks only when a list actually went, so storing a sub-event that ranked nothing leaves the
    // pages alone.
    if (dropped)
        MarkEventAndIndex(m_web, m_number);
}

}  // namespace results
