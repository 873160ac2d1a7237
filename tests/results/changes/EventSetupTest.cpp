// An event's own settings as the event form changes them: the targets
// refused over a shooter of a relay in use that they would leave out; the
// name with the web pages it marks; a flag written only when it changes, in
// the file that keeps it; the series and sub-events stored as their plans
// say.
#include "tests/results/ResultsFixture.h"

#include "results/changes/EventSetup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace results;

class EventSetupTest : public restest::CompetitionTest {
protected:
    void SetUp() override
    {
        restest::CompetitionTest::SetUp();
        event = &Event(1, 2);
        ::WriteItem(comp.Comp(), CompItems::EventFirstTarget(1), 1);
        ::WriteItem(comp.Comp(), CompItems::EventLastTarget(1), 10);
        // Relay 1 in use with a shooter on target 8; relay 2 deleted, with one on target 9.
        ::WriteItem(event->Settings(), EventItems::RelayNumber(1), 1);
        auto enter = [](RegRecord& entry, bool) {
            entry.startNr = 5;
            return true;
        };
        ASSERT_TRUE(event->Entries().Update(1, 8, enter));
        ASSERT_TRUE(event->Entries().Update(2, 9, enter));
    }
    std::string Item(CBVConfig& file, const ConfigIntItem& item)
    {
        return file.ReadString(item.section, item.index, item.key, "none");
    }

    CDataEvent* event = nullptr;
};

TEST_F(EventSetupTest, TargetsAreRefusedOverAShooterTheyWouldLeaveOut)
{
    struct Step {
        const char* what;
        TargetRange range;
        TargetChange change;
        const char* stored;  // first and last target after
    };
    const Step steps[] = {
        {"the same range", {1, 10}, TargetChange::Unchanged, "1 10"},
        {"wider", {1, 12}, TargetChange::Stored, "1 12"},
        {"past the shooter on target 8", {1, 7}, TargetChange::Occupied, "1 12"},
        {"over a deleted relay's shooter", {2, 8}, TargetChange::Stored, "2 8"},
    };
    EventSetup setup(comp, *event);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(setup.SetTargets(step.range), step.change);
        EXPECT_EQ(Item(comp.Comp(), CompItems::EventFirstTarget(1)) + " " +
                      Item(comp.Comp(), CompItems::EventLastTarget(1)),
                  step.stored);
    }
}

TEST_F(EventSetupTest, TheNameMarksTheEventsPagesAndTheIndex)
{
    EventSetup(comp, *event).SetName("Bane");
    EXPECT_EQ(::ReadItem(comp.Comp(), CompItems::EventName(1)), "Bane");
    EXPECT_EQ(Item(comp.Web(), WebItems::EventDirty(1)), "1");
    EXPECT_EQ(Item(comp.Web(), WebItems::kIndexDirty), "1");
}

TEST_F(EventSetupTest, AFlagIsWrittenInItsOwnFileOnlyWhenItChanges)
{
    struct Case {
        EventFlag flag;
        bool inComp;
        ConfigIntItem item;
    };
    const Case cases[] = {
        {EventFlag::UseStartNumbers, true, CompItems::EventUseStartNr(1)},
        {EventFlag::DecimalSum, false, EventItems::Final(1)},
        {EventFlag::SeparateFinal, false, EventItems::kSeparateFinal},
        {EventFlag::Excluded, true, CompItems::EventExcluded(1)},
    };
    EventSetup setup(comp, *event);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.key);
        CBVConfig& file = c.inComp ? comp.Comp() : event->Settings();
        EXPECT_FALSE(setup.SetFlag(c.flag, false));
        EXPECT_EQ(Item(file, c.item), "none");
        EXPECT_TRUE(setup.SetFlag(c.flag, true));
        EXPECT_EQ(Item(file, c.item), "1");
        EXPECT_TRUE(setup.Flag(c.flag));
    }
}

TEST_F(EventSetupTest, SeriesAndSubEventsAreCountedAsTheirPlansSay)
{
    EventSetup setup(comp, *event);
    setup.StoreSeries({.number = 1, .count = 0, .name = "Grunnlag", .shots = 10, .valueSystem = 3,
                       .storedValueSystem = -1});
    EXPECT_EQ(setup.SeriesCount(), 1);
    EXPECT_EQ(setup.SeriesName(1), "Grunnlag");
    EXPECT_EQ(setup.StoredSeriesType(1), 3);
    // A new series without name and shots is not added.
    setup.StoreSeries({.number = 2, .count = 1, .name = "", .shots = 0, .valueSystem = 0, .storedValueSystem = -1});
    EXPECT_EQ(setup.SeriesCount(), 1);

    setup.StoreSubEvent(1, {.name = "Sum", .code = "\x01", .settlement = 1});
    EXPECT_EQ(setup.SubEventCount(), 1);
    EXPECT_EQ(setup.SubEvent(1).name, "Sum");
    setup.StoreSubEvent(1, {});
    EXPECT_EQ(setup.SubEventCount(), 0);
}

// A sub-event removed takes the prize lists ranked by it along, of both
// kinds; the lists on a series or another sub-event stay as they were.
TEST_F(EventSetupTest, ARemovedSubEventTakesItsPrizeListsAlong)
{
    EventSetup setup(comp, *event);
    setup.StoreSubEvent(1, {.name = "Grunnlag", .code = "\x01", .settlement = 0});
    setup.StoreSubEvent(2, {.name = "Finale", .code = "\x02", .settlement = 0});
    CBVConfig& prizes = event->Prizes();
    const int classSources[] = {0x102, 1, 0x101, 0x102};
    ::WriteItem(prizes, PrizeItems::kClassCount, 4);
    for (int p = 1; p <= 4; ++p)
        ::WriteItem(prizes, PrizeItems::ClassSource(p), classSources[p - 1]);
    const int groupSources[] = {0x101, 0x102};
    ::WriteItem(prizes, PrizeItems::kGroupCount, 2);
    for (int g = 1; g <= 2; ++g) {
        ::WriteItem(prizes, PrizeItems::GroupSource(g), groupSources[g - 1]);
        ::WriteItem(prizes, PrizeItems::GroupName(g), "Cup " + std::to_string(g));
    }
    const auto sources = [&] {
        std::string text;
        for (int p = 1; p <= 4; ++p)
            text += std::to_string(::ReadItem(prizes, PrizeItems::ClassSource(p))) + " ";
        for (int g = 1; g <= 2; ++g)
            text += std::to_string(::ReadItem(prizes, PrizeItems::GroupSource(g))) + ":" +
                    ::ReadItem(prizes, PrizeItems::GroupName(g)) + " ";
        return text;
    };
    ::WriteItem(comp.Web(), WebItems::EventDirty(1), 0);

    // Sub-event 1 emptied in the middle stays counted: nothing goes.
    setup.StoreSubEvent(1, {});
    EXPECT_EQ(setup.SubEventCount(), 2);
    EXPECT_EQ(sources(), "258 1 257 258 257:Cup 1 258:Cup 2 ");
    EXPECT_EQ(::ReadItem(comp.Web(), WebItems::EventDirty(1)), 0);
    // The last one removed: its lists go, the pages are made again.
    setup.StoreSubEvent(2, {});
    EXPECT_EQ(setup.SubEventCount(), 1);
    EXPECT_EQ(sources(), "0 1 257 0 257:Cup 1 0: ");
    EXPECT_NE(::ReadItem(comp.Web(), WebItems::EventDirty(1)), 0);
}

}  // namespace
