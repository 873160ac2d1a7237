// Which items of the entry form's right-click menu the frame greys, over
// the tab, the tree level, the branch of team shootings, the relay's locks
// and the shooter clipboard.
#include "results/screens/frame/PopupEnabling.h"

#include "results/data/EventItems.h"
#include "results/screens/frame/FormIds.h"

#include <gtest/gtest.h>

#include <set>

namespace bvtest {
namespace popupenablingtest {

using namespace results;
namespace P = PopupItem;

constexpr int kEntriesLocked = RelayFlag::kLocked;
constexpr int kResultsLocked = RelayFlag::kResultsLocked;

// greyed is every item the case expects grey; any item left out must be enabled.
struct PopupCase {
    const char* name;
    PopupPlace place;  // tab, tree level, teams, relay flags, clipboard full
    std::set<int> greyed;
};

const std::set<int> kLists = {P::kRollCall, P::kRelayCards, P::kRelayList};
const std::set<int> kEdits = {P::kCopy, P::kCut, P::kPaste, P::kDelete};

// Takes the union of the sets, so a case can combine the shared groups with its own items.
std::set<int> Join(std::initializer_list<std::set<int>> sets)
{
    std::set<int> all;
    for (const auto& s : sets)
        all.insert(s.begin(), s.end());
    return all;
}

// On the entries tab at relay level only the fitting lock item stays enabled, and locked entries
// grey all edits. The results tab always greys the edits. Levels above the relay grey every lock
// and the single card, and the event level also greys the relay lists.
const PopupCase kCases[] = {
    {"entries, a free relay, a shooter copied", {TAB_ENTRIES, LEVEL_RELAY, false, 0, true},
     {P::kUnlockEntries, P::kLockResults, P::kUnlockResults}},
    {"entries, nothing copied: no paste", {TAB_ENTRIES, LEVEL_RELAY, false, 0, false},
     {P::kUnlockEntries, P::kLockResults, P::kUnlockResults, P::kPaste}},
    {"entries, a locked relay: no edits, only the unlock",
     {TAB_ENTRIES, LEVEL_RELAY, false, kEntriesLocked | kResultsLocked, true},
     Join({kEdits, {P::kLockEntries, P::kLockResults, P::kUnlockResults}})},
    {"entries, a team: only its lock", {TAB_ENTRIES, LEVEL_RELAY, true, 0, true},
     {P::kUnlockEntries, P::kLockResults, P::kUnlockResults}},
    {"entries at a day: no locks, no single card", {TAB_ENTRIES, LEVEL_DAY, false, 0, true},
     {P::kLockEntries, P::kUnlockEntries, P::kLockResults, P::kUnlockResults, P::kOneCard}},
    {"entries at the event: no lists of a relay either", {TAB_ENTRIES, LEVEL_EVENT, false, 0, true},
     Join({kLists, {P::kLockEntries, P::kUnlockEntries, P::kLockResults, P::kUnlockResults, P::kOneCard}})},
    {"results, open results: only their lock and no edits", {TAB_RESULTS, LEVEL_RELAY, false, kEntriesLocked, true},
     Join({kEdits, {P::kLockEntries, P::kUnlockEntries, P::kUnlockResults}})},
    {"results, locked results: only their unlock", {TAB_RESULTS, LEVEL_RELAY, false, kResultsLocked, true},
     Join({kEdits, {P::kLockEntries, P::kUnlockEntries, P::kLockResults}})},
    {"results at a day: no locks at all", {TAB_RESULTS, LEVEL_DAY, false, kResultsLocked, true},
     Join({kEdits, {P::kLockEntries, P::kUnlockEntries, P::kLockResults, P::kUnlockResults, P::kOneCard}})},
};

TEST(PopupEnabling, GreysByTabLevelLocksAndClipboard)
{
    for (const PopupCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::set<int> greyed;
        // Every rule's id is asked, so the comparison also proves that the items not named are
        // enabled.
        for (const PopupRule& rule : PopupRules())
            if (PopupItemGreyed(rule.id, c.place))
                greyed.insert(rule.id);
        EXPECT_EQ(greyed, c.greyed);
    }
}

TEST(PopupEnabling, FindAndTheOutsideStartListAreNeverGreyed)
{
    // The competition level on the results tab, with all of the low 16 flag bits set.
    const PopupPlace nowhere{.tab = TAB_RESULTS, .treeLevel = LEVEL_COMP, .relayFlags = 0xFFFF};
    for (int id : {32929, 32943})
        EXPECT_FALSE(PopupItemGreyed(id, nowhere)) << id;
    // Twelve rules in all, so an item added to PopupRules must also be accounted for in the cases
    // above.
    EXPECT_EQ(PopupRules().size(), 12u);
}

}  // namespace popupenablingtest
}  // namespace bvtest
