// The refresh cycle on a competition made with bvtool, against a tree in
// memory and a frame that records: the tree it builds, how it follows what
// other programs change between two timer ticks, which forms it reloads
// by level and tab, and the title and exchange pane it computes.
#include "FollowSelection.h"
#include "MemoryNavTree.h"
#include "TreeFixture.h"

#include "platform/files/ProfileStore.h"
#include "results/data/Competition.h"
#include "results/exchange/BusyGate.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"
#include "results/screens/frame/RefreshCycle.h"
#include "results/screens/frame/TreeContent.h"

#include <gtest/gtest.h>

namespace refreshtest {
namespace {

using namespace results;

// Walks the tree depth first, each child's row before its own children's rows, so the rows come
// out in the order shown; the root itself gives no row. This makes the result comparable to
// FixtureTree() row by row.
std::vector<TreeRow> Flatten(const MemoryNavTree::Node& node)
{
    std::vector<TreeRow> rows;
    for (const auto& child : node.children) {
        rows.push_back({MemoryNavTree::PathOf(child.get()), child->text, child->image});
        for (TreeRow& row : Flatten(*child))
            rows.push_back(std::move(row));
    }
    return rows;
}

class RefreshCycleTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        // The competition's files must be in the test's folder before Open reads them.
        MakeTreeFolder();
        comp.SetProfile(&profile);
        ASSERT_EQ(comp.Open(), 0);
        // Every selection goes through FollowSelection, including the selections the refresh makes
        // itself while it rebuilds items.
        tree.onSelect = [this](const std::vector<int32_t>& path) { FollowSelection(path); };
    }

    // The frame's part of a tree selection: outside a refresh the
    // navigation state follows it.
    void FollowSelection(const std::vector<int32_t>& path)
    {
        // Each selection is recorded, even one made during a refresh, so a test can see where the
        // selection passed while the tree was rebuilt.
        selections.push_back(path);
        // During a refresh the navigation state in comp.context is left alone, so the brief jumps
        // of a rebuild do not change the tree level or event.
        if (!cycle.Refreshing())
            refreshtest::FollowSelection(comp, path);
    }

    // Selecting through the tree fires onSelect, the same way as a click, so comp.context follows
    // the new place.
    void Select(std::vector<int32_t> path) { tree.SelectNode(tree.FindNode(path)); }
    std::vector<int32_t> SelectedPath() const { return MemoryNavTree::PathOf(tree.Selected()); }
    // The texts of the direct children of the node at the path, in the order shown.
    std::vector<std::string> Texts(std::vector<int32_t> path) const
    {
        std::vector<std::string> texts;
        for (const auto& child : MemoryNavTree::NodeOf(tree.FindNode(path))->children)
            texts.push_back(child->text);
        return texts;
    }

    platform::MemoryProfileStore profile;
    CCompetition comp;
    CDataClub clubs;
    CDataPerson persons;
    MemoryNavTree tree;
    RecordingTarget frame;
    CBusyGate busy;
    // Members are built in the order they are declared, so everything the cycle is given (comp,
    // clubs, persons, tree, frame, busy) is built before the cycle itself.
    CRefreshCycle cycle{comp, clubs, persons, tree, frame, &busy};
    std::vector<std::vector<int32_t>> selections;
};

TEST_F(RefreshCycleTest, TheFirstRefreshBuildsEveryLevelInItsOrderAndSelectsTheStoredPlace)
{
    cycle.Refresh(REFRESH_INIT);
    EXPECT_EQ(Flatten(tree.Root()), FixtureTree());
    EXPECT_TRUE(cycle.RefreshedOnce());
    EXPECT_FALSE(cycle.Refreshing());
    // A first start stands on the competition.
    EXPECT_EQ(SelectedPath(), (std::vector<int32_t>{1}));
    // On the default tab, the first refresh asks the frame only for the title and the exchange
    // pane, and loads no form.
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"title", "pane"}));

    // Nothing changed: a timer refresh leaves every item as it is.
    const MemoryNavTree::Node* felt = MemoryNavTree::NodeOf(tree.FindNode(std::vector<int32_t>{1, 2, 1, 4}));
    // The node pointer kept above is found again at the same path after the tick, so the item was
    // kept and not rebuilt.
    cycle.Refresh(REFRESH_TIMER);
    EXPECT_EQ(Flatten(tree.Root()), FixtureTree());
    EXPECT_EQ(MemoryNavTree::NodeOf(tree.FindNode(std::vector<int32_t>{1, 2, 1, 4})), felt);
}

TEST_F(RefreshCycleTest, AStartTimeChangedElsewhereReordersTheDayAtTheNextTimerTickAndKeepsTheSelection)
{
    cycle.Refresh(REFRESH_INIT);
    Select({1, 1, 1, 1});
    // A path of four keys is a relay; FollowSelection set the level from the selection.
    ASSERT_EQ(comp.context[kCtxTreeLevel], LEVEL_RELAY);
    cycle.Refresh(REFRESH_TIMER);
    EXPECT_EQ(Texts({1, 1, 1}), (std::vector<std::string>{"  2 09:30   (10)", "  1 10:00   (10)"}));

    // Relay 1's new time, 09:00, sorts it before relay 2 (09:30).
    Tool("res relay . 1 1 --time 09:00");
    // Cleared so that only the selections made by the next refresh are compared.
    selections.clear();
    cycle.Refresh(REFRESH_TIMER);
    EXPECT_EQ(Texts({1, 1, 1}), (std::vector<std::string>{"  1 09:00   (10)", "  2 09:30   (10)"}));
    // The day's relays were made anew: the selection left for the
    // competition meanwhile (not followed) and came back to the relay.
    EXPECT_EQ(selections, (std::vector<std::vector<int32_t>>{{1}, {1, 1, 1, 1}}));
    EXPECT_EQ(SelectedPath(), (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(comp.context[kCtxTreeLevel], LEVEL_RELAY);
    // The other day of the event kept its items.
    EXPECT_EQ(Texts({1, 1, 2}), (std::vector<std::string>{"  5 11:00   (10)", "  4 12:00   (10)"}));
}

// The secretary types the day's start times from the top down on the relay
// form: a relay whose new time sorts it below the next keeps its row while
// the form is in use, so that the row below is still the next relay; the day
// is sorted at the first refresh after the form is left.
TEST_F(RefreshCycleTest, ARelaysNewTimeKeepsItsRowUntilTheRelayFormIsLeft)
{
    // The setup tab with a relay selected is where the relay form is in use.
    comp.context[kCtxTab] = TAB_SETUP;
    cycle.Refresh(REFRESH_INIT);
    Select({1, 1, 1, 2});
    ASSERT_EQ(comp.context[kCtxTreeLevel], LEVEL_RELAY);
    ASSERT_EQ(Texts({1, 1, 1}), (std::vector<std::string>{"  2 09:30   (10)", "  1 10:00   (10)"}));

    // At 10:30, relay 2 would sort after relay 1 (10:00). Yet after the relay refresh and a tick
    // it keeps the top row and stays selected.
    Tool("res relay . 1 2 --time 10:30");
    cycle.Refresh(REFRESH_RELAY);
    cycle.Refresh(REFRESH_TIMER);
    EXPECT_EQ(Texts({1, 1, 1}), (std::vector<std::string>{"  2 10:30   (10)", "  1 10:00   (10)"}));
    EXPECT_EQ(SelectedPath(), (std::vector<int32_t>{1, 1, 1, 2}));

    // Another tab, or the day chosen: the form is left, and the day sorted.
    for (const bool otherTab : {true, false}) {
        SCOPED_TRACE(otherTab ? "another tab" : "the day chosen");
        Select({1, 1, 1, 2});
        // The second pass writes 10:45 so that the time really differs from the 09:30 restored at
        // the end of the first pass.
        Tool(std::string("res relay . 1 2 --time ") + (otherTab ? "10:30" : "10:45"));
        cycle.Refresh(REFRESH_RELAY);
        // Only the relay number of the first row is checked: relay 2 still holds the top row
        // before the form is left.
        ASSERT_EQ(Texts({1, 1, 1})[0].substr(0, 3), "  2");
        if (otherTab)
            comp.context[kCtxTab] = TAB_ENTRIES;
        else
            Select({1, 1, 1});
        cycle.Refresh(REFRESH_TIMER);
        EXPECT_EQ(Texts({1, 1, 1}), (std::vector<std::string>{"  1 10:00   (10)",
                                                              otherTab ? "  2 10:30   (10)" : "  2 10:45   (10)"}));
        // The setup tab is restored, and relay 2 is moved back to 09:30, ahead of relay 1.
        // Selecting the day lets the tick sort it, so the next pass starts from the fixture's
        // order.
        comp.context[kCtxTab] = TAB_SETUP;
        // Back to the first row's time before it.
        Tool("res relay . 1 2 --time 09:30");
        Select({1, 1, 1});
        cycle.Refresh(REFRESH_TIMER);
    }
}

TEST_F(RefreshCycleTest, ADayWhoseDateIsClearedLosesItsBranch)
{
    cycle.Refresh(REFRESH_INIT);
    Tool("cfg set Comp1/Event1.bvc 4 2 510 0");
    cycle.Refresh(REFRESH_TIMER);
    // FindNode gives 0 for a path with no item: day key 2 of Mini, the Saturday, is gone.
    EXPECT_EQ(tree.FindNode(std::vector<int32_t>{1, 1, 2}), 0);
    EXPECT_EQ(Texts({1, 1}), (std::vector<std::string>{platform::Ansi("Søndag 25/10")}));
    // The Sunday keeps both of its relays.
    EXPECT_EQ(Texts({1, 1, 1}).size(), 2u);
}

TEST_F(RefreshCycleTest, TheCurrentEventTakenOutOfUseMovesToTheFirstEvent)
{
    // For each tab, whether losing the current event also activates the tree pane. The entries and
    // setup tabs expect it once; the report tab never does.
    const struct {
        int tab;
        bool treeFocused;
    } cases[] = {{TAB_ENTRIES, true}, {TAB_SETUP, true}, {TAB_REPORT, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // Each pass first writes the value back to 1 and runs a first refresh, undoing the
        // previous pass's 0, so the passes do not depend on each other.
        Tool("cfg set Comp1/Comp.bvc 3 2 680 1");
        comp.context[kCtxTab] = c.tab;
        cycle.Refresh(REFRESH_INIT);
        Select({1, 2});
        ASSERT_EQ(comp.context[kCtxEvent], 2);
        // Cleared so the tree pane count covers only the timer refresh.
        frame.calls.clear();

        Tool("cfg set Comp1/Comp.bvc 3 2 680 0");
        cycle.Refresh(REFRESH_TIMER);
        // The current event falls back to 1, and the selection lands on that event's own item, {1,
        // 1}, at event level.
        EXPECT_EQ(comp.context[kCtxEvent], 1);
        EXPECT_EQ(comp.GetEvent(2), nullptr);
        EXPECT_EQ(tree.FindNode(std::vector<int32_t>{1, 2}), 0);
        EXPECT_EQ(SelectedPath(), (std::vector<int32_t>{1, 1}));
        EXPECT_EQ(comp.context[kCtxTreeLevel], LEVEL_EVENT);
        EXPECT_EQ(std::count(frame.calls.begin(), frame.calls.end(), "tree pane"), c.treeFocused ? 1 : 0);
    }
}

TEST_F(RefreshCycleTest, EachLevelAndTabReloadsTheFormsWhoseFilesChanged)
{
    const struct {
        const char* name;
        int tab, sub;
        std::vector<int32_t> place;
        const char* change;  // a bvtool command run between two refreshes, or none
        int level;
        std::vector<std::string> loads;
    } cases[] = {
        {"timer, nothing changed", TAB_RESULTS, 0, {1, 1, 1, 1}, nullptr, REFRESH_TIMER, {}},
        {"timer, an entry of the relay's event", TAB_RESULTS, 0, {1, 2, 1, 1}, "res entry . 2 1 6 1020",
         REFRESH_TIMER, {"load 3", "load 4"}},
        {"timer, another event's relay renamed", TAB_ENTRIES, 0, {1, 1, 1, 1}, "cfg set Comp1/Event2.bvc 5 1 500 Ny",
         REFRESH_TIMER, {}},
        {"timer, the competition renamed", TAB_SETUP, 0, {1, 1, 1, 1}, "cfg set Comp1/Comp.bvc 2 1 500 Vinter",
         REFRESH_TIMER, {"load 7", "load 9"}},
        {"an entry's deletion, competition renamed", TAB_SETUP, 0, {1, 1, 1, 1},
         "cfg set Comp1/Comp.bvc 2 1 500 Sommer", REFRESH_START, {}},
        {"the whole refresh", TAB_RESULTS, 0, {1, 1, 1, 1}, nullptr, REFRESH_ALL, {"load 3", "load 4"}},
        {"the first refresh on the prize tab", TAB_PRIZE, 4, {1, 1}, nullptr, REFRESH_INIT, {"load 20"}},
        {"timer on the prize tab", TAB_PRIZE, 4, {1, 1}, nullptr, REFRESH_TIMER, {}},
        {"timer on the exchange tab", TAB_EXCHANGE, 0, {1}, nullptr, REFRESH_TIMER, {"log"}},
        {"timer, exchange settings changed", TAB_EXCHANGE, 0, {1}, "cfg set Comp1/Exch.bvc 2 1 520 7", REFRESH_TIMER,
         {"load 17", "log"}},
        {"an entry's deletion on the exchange tab", TAB_EXCHANGE, 0, {1}, nullptr, REFRESH_START, {}},
        {"timer, a team shooting changed", TAB_ENTRIES, 0, {1, 256, 1}, "res team . 1 Fee=5000", REFRESH_TIMER,
         {"load 22"}},
        {"timer on the report tab, competition renamed", TAB_REPORT, 0, {1}, "cfg set Comp1/Comp.bvc 2 1 500 Vår",
         REFRESH_TIMER, {}},
    };
    // One first refresh for the whole table. The cases then run in order on the same cycle and
    // tree, each settling before its own change.
    cycle.Refresh(REFRESH_INIT);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        comp.context[kCtxTab] = c.tab;
        comp.context[kCtxTabPrize] = c.sub;
        Select(c.place);
        // The tree level is the number of keys in the path: {1} is level 1, {1, 2, 1, 1} is level
        // 4.
        ASSERT_EQ(comp.context[kCtxTreeLevel], static_cast<int>(c.place.size()));
        // Settled: what changed before the case is seen and taken.
        cycle.Refresh(REFRESH_TIMER);
        cycle.Refresh(REFRESH_TIMER);
        // Cleared after the settling ticks, so only the case's own refresh is compared.
        frame.calls.clear();
        if (c.change)
            Tool(c.change);
        // The level field holds a REFRESH_ kind, passed as the kind of refresh to run.
        cycle.Refresh(c.level);
        EXPECT_EQ(frame.Loads(), c.loads);
    }
}

// The pane re-reads Exch.bvc whenever the frame updates it (a focus change
// between two ticks); the exchange tab must still reload at the next tick.
TEST_F(RefreshCycleTest, TheExchangePanesReReadBetweenTicksStillReloadsTheExchangeTab)
{
    cycle.Refresh(REFRESH_INIT);
    comp.context[kCtxTab] = TAB_EXCHANGE;
    Select({1});
    cycle.Refresh(REFRESH_TIMER);
    frame.calls.clear();
    Tool("cfg set Comp1/Exch.bvc 2 1 520 7");
    // The pane's re-read happens between ticks, yet the next tick still loads form 17 and fills
    // the log. The tick after that, with no change, only fills the log.
    cycle.ExchangePane(false);
    cycle.Refresh(REFRESH_TIMER);
    EXPECT_EQ(frame.Loads(), (std::vector<std::string>{"load 17", "log"}));
    frame.calls.clear();
    cycle.Refresh(REFRESH_TIMER);
    EXPECT_EQ(frame.Loads(), std::vector<std::string>{"log"});
}

TEST_F(RefreshCycleTest, TheFormsShownByTabAndTreeLevel)
{
    const struct {
        int tab, sub, treeLevel, event;
        std::vector<std::string> loads;
    } cases[] = {
        {TAB_SETUP, 0, 1, 1, {"load 6"}},
        {TAB_SETUP, 0, 2, EVENT_TEAMS, {"load 6"}},
        {TAB_SETUP, 0, 2, 1, {"load 6", "load 7"}},
        {TAB_SETUP, 0, 3, 1, {"load 7", "load 8"}},
        {TAB_SETUP, 0, 4, 1, {"load 7", "load 9"}},
        {TAB_SETUP, 0, 3, EVENT_TEAMS, {"load 21"}},
        {TAB_SETUP, 0, 4, EVENT_TEAMS, {"load 21"}},
        {TAB_ENTRIES, 0, 3, EVENT_TEAMS, {"load 22"}},
        {TAB_ENTRIES, 0, 4, EVENT_TEAMS, {"load 22"}},
        {TAB_ENTRIES, 0, 4, 1, {"load 3"}},
        {TAB_ENTRIES, 0, 3, 1, {}},
        {TAB_RESULTS, 0, 4, 1, {"load 3", "load 4"}},
        {TAB_RESULTS, 0, 3, 1, {}},
        {TAB_REPORT, 0, 1, 1, {"load 16"}},
        {TAB_PRIZE, 1, 2, 1, {"load 14"}},
        {TAB_PRIZE, 2, 2, 1, {"load 15"}},
        {TAB_PRIZE, 3, 2, 1, {"load 23"}},
        {TAB_PRIZE, 4, 2, 1, {"load 20"}},
        {TAB_PRIZE, 5, 2, 1, {"load 24"}},
        {TAB_PRIZE, 6, 2, 1, {"load 26"}},
        {TAB_PRIZE, 7, 2, 1, {}},
        {TAB_ADMIN, 3, 1, 1, {"load 19"}},
        {TAB_ADMIN, 2, 1, 1, {}},
        {TAB_EXCHANGE, 0, 1, 1, {"load 17"}},
        {TAB_WEB, 0, 1, 1, {"load 25"}},
        {0, 0, 1, 1, {}},
        {9, 0, 1, 1, {}},
    };
    // ReloadForms runs alone on context values set by hand, with no selection or refresh, so level
    // and event need not match the tree.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << " sub " << c.sub << " level " << c.treeLevel << " event "
                                        << c.event);
        comp.context[kCtxTab] = c.tab;
        comp.context[kCtxTabPrize] = c.sub;
        // One sub value serves both the prize cases and the admin cases, so it is written to both
        // sub-tab slots.
        comp.context[kCtxTabAdm] = c.sub;
        comp.context[kCtxTreeLevel] = c.treeLevel;
        comp.context[kCtxEvent] = c.event;
        frame.calls.clear();
        cycle.ReloadForms();
        EXPECT_EQ(frame.Loads(), c.loads);
    }
}

TEST_F(RefreshCycleTest, WhileBusyARefreshDoesNothingAtAll)
{
    {
        // While hold exists, neither the first refresh nor the whole refresh touches the tree or
        // the frame, and RefreshedOnce stays false.
        CBusyGate::Hold hold(busy);
        cycle.Refresh(REFRESH_INIT);
        cycle.Refresh(REFRESH_ALL);
    }
    EXPECT_TRUE(tree.Root().children.empty());
    EXPECT_TRUE(frame.calls.empty());
    EXPECT_FALSE(cycle.RefreshedOnce());
    // Once hold is destroyed at the end of the block, a first refresh builds the whole fixture
    // tree.
    cycle.Refresh(REFRESH_INIT);
    EXPECT_EQ(Flatten(tree.Root()), FixtureTree());
}

TEST_F(RefreshCycleTest, FirstEventIsTheFirstWithAnObject)
{
    cycle.Refresh(REFRESH_INIT);
    EXPECT_EQ(cycle.FirstEvent(), 1);
    Tool("cfg set Comp1/Comp.bvc 3 1 680 0");
    // The events are read again after each bvtool change, before FirstEvent is asked. With event 1
    // gone the first is 2; with both gone FirstEvent gives 1.
    comp.RefreshEvents();
    EXPECT_EQ(cycle.FirstEvent(), 2);
    Tool("cfg set Comp1/Comp.bvc 3 2 680 0");
    comp.RefreshEvents();
    EXPECT_EQ(cycle.FirstEvent(), 1);
    // With no event left the tree holds the competition and the teams, and
    // the current event is the first.
    comp.context[kCtxEvent] = 2;
    cycle.Refresh(REFRESH_TIMER);
    EXPECT_EQ(comp.context[kCtxEvent], 1);
    EXPECT_EQ(Texts({1}), (std::vector<std::string>{" Lagskyting"}));
}

TEST_F(RefreshCycleTest, TitleAndExchangePane)
{
    cycle.Refresh(REFRESH_INIT);
    const std::string name = platform::Ansi("Høststevne");
    const struct {
        int treeLevel, event;
        std::string title;
    } titles[] = {
        {1, 1, "BVRes - " + name},
        {2, 1, "BVRes - " + name + " - Mini"},
        {4, 2, "BVRes - " + name + " - Felt"},
        {3, EVENT_TEAMS, "BVRes - " + name},
    };
    // Levels 2 and 4 add the event's name to the title. Level 1 and the teams event (EVENT_TEAMS)
    // give only the competition's name.
    for (const auto& t : titles) {
        comp.context[kCtxTreeLevel] = t.treeLevel;
        comp.context[kCtxEvent] = t.event;
        EXPECT_EQ(TitleText(comp), t.title);
    }

    const struct {
        const char* lastEvent;
        const char* lastRelay;
        bool reader;
        std::string pane;
    } panes[] = {
        {"0", "2", true, "Aktiv"},
        {"1", "2", true, "Aktiv - Skudd lagt inn for lag: 2 Mini"},
        {"2", "5", false, "Passiv - Skudd lagt inn for lag: 5 Felt"},
        {"65537", "2", false, "Passiv - Skudd lagt inn for lag: 2 Mini"},  // read as 16 bits
        {"1", "0", true, ""},
        {"9", "1", false, "Passiv"},  // no such event
    };
    // The reader flag picks "Aktiv" or "Passiv". A last event and relay that name a known event
    // add the relay and event name. "65537" is 65536 + 1, so read as 16 bits it is event 1, Mini.
    // A last relay of 0 gives no text at all.
    for (const auto& p : panes) {
        SCOPED_TRACE(p.pane);
        // Both values are written with bvtool before each pane text is computed.
        Tool(std::string("cfg set Comp1/Exch.bvc 2 1 530 ") + p.lastEvent);
        Tool(std::string("cfg set Comp1/Exch.bvc 2 1 531 ") + p.lastRelay);
        EXPECT_EQ(ExchangePaneText(comp, p.reader), p.pane);
    }
}

TEST(RelaySortKeyTest, TheStartTimeAsStoredGivesTheKey)
{
    const struct {
        const char* time;
        uint32_t key;
    } cases[] = {{"09:30", 9030}, {"08:00", 8000}, {"23:59", 23059}, {"8:00", 8}, {"00:00", 0},
                 {"", 0},         {"12:45:10", 12045}, {"9:5", 9}};
    // The key is hour × 1000 + minutes when the hour has two digits: 09:30 gives 9 × 1000 + 30 =
    // 9030, and 23:59 gives 23059. A one-digit hour counts alone ("8:00" gives 8, "9:5" gives 9).
    // Seconds are dropped, so "12:45:10" gives 12045. That is why "9:30", at 9, sorts before
    // 08:00, at 8000.
    for (const auto& c : cases)
        EXPECT_EQ(RelaySortKey(c.time), c.key) << c.time;
}

}  // namespace
}  // namespace refreshtest
