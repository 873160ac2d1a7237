#include "results/screens/frame/PopupEnabling.h"

#include "results/data/EventItems.h"
#include "results/screens/frame/FormIds.h"

namespace results {
namespace {

bool EntriesLocked(const PopupPlace& p) { return (p.relayFlags & RelayFlag::kLocked) != 0; }
bool ResultsLocked(const PopupPlace& p) { return (p.relayFlags & RelayFlag::kResultsLocked) != 0; }
// A relay (or a team) of the tab chosen in the tree.
bool AtRelayOf(const PopupPlace& p, int tab) { return p.tab == tab && p.treeLevel >= LEVEL_RELAY; }
// The results tab never changes entries; the entries tab not on a locked relay.
bool EntriesFixed(const PopupPlace& p)
{
    return p.tab == TAB_RESULTS || (p.tab == TAB_ENTRIES && EntriesLocked(p));
}

constexpr PopupRule kRules[] = {
    // Of lock and unlock only the one that changes something; a team has
    // no lock to show, so only its lock is offered.
    {PopupItem::kLockEntries,
     [](const PopupPlace& p) { return !AtRelayOf(p, TAB_ENTRIES) || (!p.teams && EntriesLocked(p)); }},
    {PopupItem::kUnlockEntries,
     [](const PopupPlace& p) { return !AtRelayOf(p, TAB_ENTRIES) || p.teams || !EntriesLocked(p); }},
    {PopupItem::kCopy, EntriesFixed},
    {PopupItem::kCut, EntriesFixed},
    {PopupItem::kPaste, [](const PopupPlace& p) { return EntriesFixed(p) || !p.clipboardFull; }},
    {PopupItem::kDelete, EntriesFixed},
    {PopupItem::kLockResults, [](const PopupPlace& p) { return !AtRelayOf(p, TAB_RESULTS) || ResultsLocked(p); }},
    {PopupItem::kUnlockResults,
     [](const PopupPlace& p) { return !AtRelayOf(p, TAB_RESULTS) || !ResultsLocked(p); }},
    // One card needs its target's relay; the relay's lists at least its day.
    {PopupItem::kOneCard, [](const PopupPlace& p) { return p.treeLevel < LEVEL_RELAY; }},
    {PopupItem::kRollCall, [](const PopupPlace& p) { return p.treeLevel < LEVEL_DAY; }},
    {PopupItem::kRelayCards, [](const PopupPlace& p) { return p.treeLevel < LEVEL_DAY; }},
    {PopupItem::kRelayList, [](const PopupPlace& p) { return p.treeLevel < LEVEL_DAY; }},
};

}  // namespace

std::span<const PopupRule> PopupRules() { return kRules; }

bool PopupItemGreyed(int id, const PopupPlace& place)
{
    for (const PopupRule& rule : kRules)
        if (rule.id == id)
            return rule.greyed(place);
    return false;
}

}  // namespace results
