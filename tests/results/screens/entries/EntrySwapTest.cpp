// Two entries changing places on a competition made with bvtool: what is
// refused, that the shooters move while the cards stay, and that a failed
// write never loses a shooter.
#include "tests/results/screens/entries/FindFixture.h"

#include "foundation/files/BVLog.h"
#include "results/data/EventItems.h"
#include "results/registers/DataPerson.h"
#include "results/screens/entries/EntryStatus.h"
#include "results/screens/entries/EntrySwap.h"

namespace entryswaptest {

using namespace results;

// Each entry's relay, target, start number, class, category, paid, start
// score, state and comment: all but the mark of a write.
std::vector<std::string> Shooters(std::vector<std::string> entries)
{
    // Each line's state field is found as the last "\t0x", and the field just before it is the
    // changed mark. Erasing from the tab before that mark up to the state's tab drops it, so
    // "1\t2\t1003\t1\t\t0\t0\t1\t0x2\tProtest" becomes "1\t2\t1003\t1\t\t0\t0\t0x2\tProtest".
    for (std::string& line : entries) {
        const size_t changed = line.rfind("\t0x");
        const size_t before = line.rfind('\t', changed - 1);
        line.erase(before, changed - before);
    }
    return entries;
}

// The fixture is copied into each test's temp folder, and the test's steps share one competition,
// profile, person register and log. Open must come before Swap or CheckSwap, since it opens the
// competition and sets the navigation context.
class EntrySwapTest : public bvtest::InTempFolder {
protected:
    void SetUp() override { findtest::MakeFindFolder(); }

    void Open(int tab, int relay, int target) { findtest::OpenAt(comp, profile, tab, relay, target); }

    // A fresh store is built for each swap. With no writer given, every write SwapEntries makes
    // goes through the store's WriteEntry, so a test can pass its own writer to make a chosen
    // write fail.
    SwapOutcome Swap(const EntryPlace& a, const EntryPlace& b, const EntryWriter& write = {})
    {
        CEntryStore store(comp, persons, log);
        return SwapEntries(comp, a, b, write ? write : [&](const EntryPlace& at, const auto& fill) {
            return store.WriteEntry(at, fill);
        });
    }

    platform::MemoryProfileStore profile;
    CCompetition comp;
    CDataPerson persons;
    CBVLog log;
};

TEST_F(EntrySwapTest, ASwapIsRefusedUnlessBothPlacesOfOneEventHoldEntriesAndNeitherRelayIsLocked)
{
    struct Case {
        const char* what;
        std::vector<std::string> tools;  // run after the fixture
        int tab, level, relay, target;   // the navigation's place
        int event, relayNumber, foundTarget;  // the found row
        SwapRefusal refusal;
    };
    const Case cases[] = {
        {"above relay level", {}, TAB_ENTRIES, LEVEL_DAY, 1, 2, 1, 5, 3, SwapRefusal::NothingChosen},
        {"on the report tab", {}, TAB_REPORT, LEVEL_RELAY, 1, 2, 1, 5, 3, SwapRefusal::NothingChosen},
        {"a found event without object", {}, TAB_ENTRIES, LEVEL_RELAY, 1, 2, 9, 1, 1, SwapRefusal::NothingChosen},
        {"another event", {}, TAB_ENTRIES, LEVEL_RELAY, 1, 2, 2, 1, 2, SwapRefusal::OtherEvent},
        {"the same place", {}, TAB_RESULTS, LEVEL_RELAY, 2, 3, 1, 5, 3, SwapRefusal::SamePlace},
        {"an empty target here", {}, TAB_ENTRIES, LEVEL_RELAY, 1, 4, 1, 5, 3, SwapRefusal::NothingChosen},
        {"no target here", {}, TAB_ENTRIES, LEVEL_RELAY, 1, 0, 1, 5, 3, SwapRefusal::NothingChosen},
        {"a found place emptied meanwhile", {}, TAB_ENTRIES, LEVEL_RELAY, 1, 2, 1, 5, 4, SwapRefusal::NothingChosen},
        {"this relay locked", {"res relay . 1 1 --flags 1"}, TAB_ENTRIES, LEVEL_RELAY, 1, 2, 1, 5, 3,
         SwapRefusal::RelayLocked},
        {"the found relay locked", {"res relay . 1 2 --flags 1"}, TAB_ENTRIES, LEVEL_RELAY, 1, 2, 1, 5, 3,
         SwapRefusal::RelayLocked},
        {"results locked only", {"res relay . 1 2 --flags 256"}, TAB_ENTRIES, LEVEL_RELAY, 1, 2, 1, 5, 3,
         SwapRefusal::None},
    };
    // Each case sets only tab, tree level, relay and target over the context OpenAt left at event
    // 1. The found row is given as event, relay number and target, so "the same place" pairs relay
    // index 2 with relay number 5, both at target 3.
    Open(TAB_ENTRIES, 1, 2);
    auto& ctx = comp.context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& tool : c.tools)
            findtest::Tool(tool);
        ctx[kCtxTab] = c.tab;
        ctx[kCtxTreeLevel] = c.level;
        ctx[kCtxRelay] = c.relay;
        ctx[kCtxTarget] = c.target;
        EXPECT_EQ(CheckSwap(comp, c.event, c.relayNumber, c.foundTarget).refusal, c.refusal);
        // Both relays are unlocked after every case so that a lock set by one case does not refuse
        // the next. Flags 256 alone bring no refusal; of the flags tried, only 1 refuses.
        findtest::Tool("res relay . 1 1 --flags 0");
        findtest::Tool("res relay . 1 2 --flags 0");
    }
}

TEST_F(EntrySwapTest, TheQuestionNamesBothPlacesByRelayNumber)
{
    Open(TAB_ENTRIES, 1, 2);
    // Relay number 5 of event 1 resolves to index 2. The question gives each place as relay
    // number, target and name.
    const SwapCheck check = CheckSwap(comp, 1, 5, 3);
    ASSERT_EQ(check.refusal, SwapRefusal::None);
    EXPECT_EQ(check.found.place.relay, 2);
    EXPECT_EQ(check.found.startNr, 1003);
    EXPECT_EQ(SwapQuestion(check), "Vil du bytte skytterne:\n\n   " "  1: 2 Per Hansen\n     5: 3 Kari Olsen");
    EXPECT_EQ(SwapRefusalText(SwapRefusal::OtherEvent), "Skyttere fra ulike \xF8velser kan ikke byttes!");
}

TEST_F(EntrySwapTest, TheShootersChangePlacesWithTheirEntriesWhileTheCardsStay)
{
    const std::string card2 = findtest::Tool("res card . 1 1 2");
    const std::string card3 = findtest::Tool("res card . 1 2 3");
    Open(TAB_ENTRIES, 1, 2);

    EXPECT_EQ(Swap({1, 2, 3}, {1, 1, 2}), SwapOutcome::Swapped);

    // The cards are read by place: what they showed for the old shooter
    // they show for the new one, and the results go nowhere.
    EXPECT_EQ(findtest::Tool("res card . 1 1 2 --start 1002"), card2);
    EXPECT_EQ(findtest::Tool("res card . 1 2 3 --start 1003"), card3);
    // The entry's own fields travel with the shooter: 1003 takes its comment and state 0x2 to
    // relay 1, 1002 its paid 15000 to relay 2, and both written rows carry the changed mark 1.
    EXPECT_EQ(findtest::Entries(), (std::vector<std::string>{
                                       "1\t1\t1001\t1\t\t0\t0\t0\t0x0\t",
                                       "1\t2\t1003\t1\t\t0\t0\t1\t0x2\tProtest",
                                       "2\t1\t1001\t1\t\t0\t0\t0\t0x0\t",
                                       "2\t3\t1002\t2\t\t15000\t0\t1\t0x0\t",
                                   }));
    // Both relays' pages are to be made again.
    EXPECT_EQ(findtest::Tool("cfg get Comp1/WEB.bvc 3 1 1"), "1\n");
    EXPECT_EQ(findtest::Tool("cfg get Comp1/WEB.bvc 3 1 5"), "1\n");
}

TEST_F(EntrySwapTest, AFailedWritePutsTheFirstPlaceBackAndALockedRelayIsLeftAlone)
{
    const std::vector<std::string> before = findtest::Entries();
    Open(TAB_ENTRIES, 1, 2);
    CEntryStore store(comp, persons, log);
    struct Case {
        const char* what;
        int failingWrite;  // 1-based; 0 none fails
        SwapOutcome outcome;
    };
    const Case cases[] = {
        {"the first write", 1, SwapOutcome::NotWritten},
        {"the second write", 2, SwapOutcome::PutBack},
    };
    for (const Case& c : cases) {
        // The counter starts anew for each case. On the failing write the writer returns false
        // before calling the store, so that place is not written.
        int writes = 0;
        const SwapOutcome outcome = Swap({1, 2, 3}, {1, 1, 2}, [&](const EntryPlace& at, const auto& fill) {
            return ++writes != c.failingWrite && store.WriteEntry(at, fill);
        });
        EXPECT_EQ(outcome, c.outcome) << c.what;
        // The changed mark is stripped before comparing, since the writes made before a failure
        // may set it while every shooter is back where he was.
        EXPECT_EQ(Shooters(findtest::Entries()), Shooters(before)) << c.what;
    }

    // The flags go back to 0 before the entry is emptied, so the last swap meets only the missing
    // entry and not the lock.
    findtest::Tool("res relay . 1 2 --flags 1");
    EXPECT_EQ(Swap({1, 2, 3}, {1, 1, 2}), SwapOutcome::Locked);
    findtest::Tool("res relay . 1 2 --flags 0");
    findtest::Tool("res entry . 1 2 3 0");
    EXPECT_EQ(Swap({1, 2, 3}, {1, 1, 2}), SwapOutcome::Missing);
}

}  // namespace entryswaptest
