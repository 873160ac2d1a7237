// An event's days and relays as the forms, the import and a new event
// change them: the relay added to a day with the items it writes and the
// web marks it leaves, up to the 999 an event holds; the import's relay
// placed on the day of its date; a day's date, removal and the 999 days;
// a new event laid out.
#include "tests/results/ResultsFixture.h"

#include "results/changes/EventSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace results;

class EventScheduleTest : public restest::CompetitionTest {
protected:
    // An item as the file holds it; "none" when missing.
    static std::string Item(CBVConfig& file, const ConfigIntItem& item)
    {
        return file.ReadString(item.section, item.index, item.key, "none");
    }
    static std::string Item(CBVConfig& file, const ConfigTextItem& item)
    {
        return file.ReadString(item.section, item.index, item.key, "none");
    }
    // The web marks of event n and of the index, "event index".
    std::string Marks(int n)
    {
        return Item(comp.Web(), WebItems::EventDirty(n)) + " " + Item(comp.Web(), WebItems::kIndexDirty);
    }
    void ClearIndexMark() { ::WriteItem(comp.Web(), WebItems::kIndexDirty, 0); }
    // The relay's items: "number day time".
    std::string Relay(CDataEvent& event, int r)
    {
        CBVConfig& s = event.Settings();
        return Item(s, EventItems::RelayNumber(r)) + " " + Item(s, EventItems::RelayDay(r)) + " " +
               Item(s, EventItems::RelayTime(r));
    }
};

TEST_F(EventScheduleTest, ARelayIsAddedAfterTheDaysLatestStartUpToTheEventsNineHundredAndNinetyNinth)
{
    struct Case {
        const char* what;
        int relays;                    // the event's relay count before
        std::vector<int> numbered;     // relay indexes that have a number (their index) on day 1 ...
        std::vector<const char*> at;   // ... starting at these times
        int index;                     // the relay made; 0 none
        const char* items;             // its number, day and time; "none none none" when nothing was written
        const char* count;             // the event's relay count after
        const char* marks;             // the event's web mark and the index's
    };
    const Case cases[] = {
        {"an empty event", 0, {}, {}, 1, "1 1 08:00", "1", "1 1"},
        {"a day with relays", 2, {1, 2}, {"08:00", "09:30"}, 3, "3 1 10:15", "3", "1 1"},
        {"998 relays", 998, {998}, {"12:00"}, 999, "999 1 12:45", "999", "1 1"},
        {"999 relays", 999, {999}, {"12:00"}, 0, "none none none", "999", "none 0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        CDataEvent& event = Event(n, c.relays);
        for (size_t i = 0; i < c.numbered.size(); ++i) {
            const int r = c.numbered[i];
            ::WriteItem(event.Settings(), EventItems::RelayNumber(r), r);
            ::WriteItem(event.Settings(), EventItems::RelayDay(r), 1);
            ::WriteItem(event.Settings(), EventItems::RelayTime(r), std::string(c.at[i]));
        }
        ClearIndexMark();

        EXPECT_EQ(EventSchedule(comp, event).AddNextRelay(1), c.index);
        EXPECT_EQ(Relay(event, c.index != 0 ? c.index : c.relays + 1), c.items);
        EXPECT_EQ(Item(comp.Comp(), CompItems::EventRelays(n)), c.count);
        EXPECT_EQ(Marks(n), c.marks);
    }
}

TEST_F(EventScheduleTest, TheImportsRelayIsPlacedOnTheDayOfItsDate)
{
    CDataEvent& event = Event(1, 1, 1);
    CBVConfig& s = event.Settings();
    ::WriteItem(s, EventItems::DayDate(1), 20270612);
    ::WriteItem(s, EventItems::RelayNumber(1), 4);
    ::WriteItem(s, EventItems::RelayDay(1), 1);
    EventSchedule schedule(comp, event);
    struct Step {
        const char* what;
        int number;
        int date;
        const char* time;
        int index;           // the relay placed
        const char* relay;   // its number, day and time
        const char* days;    // the dates of days 1 and 2
        const char* marks;   // the event's web mark and the index's
    };
    const Step steps[] = {
        {"a new relay on a day that has the date", 7, 20270612, "09:00", 2, "7 1 09:00", "20270612 none", "1 1"},
        {"a new relay on a new day", 8, 20270613, "10:00", 3, "8 2 10:00", "20270612 20270613", "1 1"},
        {"a known relay whose day takes the new date", 4, 20270614, "11:00", 1, "4 1 11:00", "20270614 20270613",
         "0 1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ::WriteItem(comp.Web(), WebItems::EventDirty(1), 0);
        ClearIndexMark();
        EXPECT_EQ(schedule.PlaceRelay(step.number, step.date, step.time), step.index);
        EXPECT_EQ(Relay(event, step.index), step.relay);
        EXPECT_EQ(Item(s, EventItems::DayDate(1)) + " " + Item(s, EventItems::DayDate(2)), step.days);
        EXPECT_EQ(Marks(1), step.marks);
    }

    // Neither a 1000th relay nor a 1000th day is made for a row.
    ::WriteItem(comp.Comp(), CompItems::EventRelays(1), kMostRelays);
    EXPECT_EQ(schedule.PlaceRelay(9, 20270612, "12:00"), 0);
    ::WriteItem(comp.Comp(), CompItems::EventRelays(1), 3);
    ::WriteItem(comp.Comp(), CompItems::EventDays(1), kMostDays);
    EXPECT_EQ(schedule.PlaceRelay(9, 20270701, "12:00"), 0);
    EXPECT_EQ(Item(comp.Comp(), CompItems::EventRelays(1)), "3");
    EXPECT_EQ(Item(s, EventItems::RelayNumber(4)), "none");
}

TEST_F(EventScheduleTest, DaysTakeADateNoOtherDayHasAndGoOnlyWithoutRelays)
{
    CDataEvent& event = Event(1, 1, 0);
    EventSchedule schedule(comp, event);
    EXPECT_EQ(schedule.AddDay(20270612), 1);
    EXPECT_EQ(schedule.AddDay(20270613), 2);
    ::WriteItem(event.Settings(), EventItems::RelayNumber(1), 1);
    ::WriteItem(event.Settings(), EventItems::RelayDay(1), 1);
    ClearIndexMark();

    EXPECT_EQ(schedule.SetDayDate(2, 20270612), DayChange::DateInUse);
    EXPECT_EQ(schedule.DayDate(2), 20270613);
    EXPECT_EQ(schedule.SetDayDate(2, 20270615), DayChange::Done);
    EXPECT_EQ(schedule.DayDate(2), 20270615);
    EXPECT_EQ(Marks(1), "none 0");

    EXPECT_EQ(schedule.RemoveDay(1), DayChange::HasRelays);
    EXPECT_EQ(schedule.DayDate(1), 20270612);
    EXPECT_EQ(schedule.RemoveDay(2), DayChange::Done);
    EXPECT_EQ(schedule.DayDate(2), 0);
    EXPECT_EQ(schedule.DayCount(), 2);
    EXPECT_EQ(Marks(1), "1 1");

    ::WriteItem(comp.Comp(), CompItems::EventDays(1), kMostDays);
    EXPECT_EQ(schedule.AddDay(20270701), 0);
    EXPECT_EQ(Item(comp.Comp(), CompItems::EventDays(1)), "999");
}

TEST_F(EventScheduleTest, ANewEventIsLaidOutWithoutWebMarks)
{
    CDataEvent& event = Event(1, 0, 0);
    const int dates[] = {20270612, 20270613};
    ClearIndexMark();
    ASSERT_TRUE(LayOutDays(comp.Comp(), event.Settings(), 1, dates));
    ASSERT_TRUE(LayOutRelays(comp.Comp(), event.Settings(), 1, 3));
    EventSchedule schedule(comp, event);
    EXPECT_EQ(schedule.DayCount(), 2);
    EXPECT_EQ(schedule.DayDate(2), 20270613);
    EXPECT_EQ(schedule.RelayCount(), 3);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(Relay(event, r), std::to_string(r) + " 1 08:00");
    EXPECT_EQ(Marks(1), "none 0");

    const std::vector<int> tooMany(kMostDays + 1, 20270612);
    EXPECT_FALSE(LayOutDays(comp.Comp(), event.Settings(), 1, tooMany));
    EXPECT_FALSE(LayOutRelays(comp.Comp(), event.Settings(), 1, kMostRelays + 1));
    EXPECT_EQ(schedule.DayCount(), 2);
    EXPECT_EQ(schedule.RelayCount(), 3);
}

}  // namespace
