// The day form on its own: the calendar's date kept apart from the other
// days', a day without a date on today, a new relay after the day's latest
// with numbers running on over the days, and a day deleted only once its
// relays are; an event takes no 1000th relay.
#include "DayRelayFormFixture.h"
#include "LayoutCheck.h"

#include "platform/system/Clock.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/ui/forms/FormDefDay.h"

#include <QCalendarWidget>
#include <QDate>

namespace bvtest {
namespace formdefdaytest {

using namespace results;

// Event 1 over three days; relays 1 and 2 on day 1 at 08:00 and 09:30, the
// time per relay left at its 00:45.
const char* const kCompetition = R"(res comp . 1 --name Dagstevne
res event . 1 --name Mini --relays 2 --days 20261024,20261025,20261026
res relay . 1 2 --time 09:30
)";

class FormDefDayTest : public DayRelayFormTest {
protected:
    void SetUp() override
    {
        DayRelayFormTest::SetUp();
        MakeCompetition(kCompetition);
    }
    // The day form placed on event 1, day d.
    void PlaceOn(int day)
    {
        At(1, day);
        Place(form, FORMID_DEFDAY);
    }
    QCalendarWidget& Calendar() { return *static_cast<QCalendarWidget*>(form.item(CFormDefDay::IDC_DATE).widget()); }
    static std::string DayDate(int d) { return Cfg("Event1.bvc", EventItems::DayDate(d)); }
    static std::string Exclamation(const std::string& text)
    {
        return "Message Exclamation Ok default 0 [] " + text + " -> 1";
    }

    CFormDefDay form{host};
};

TEST_F(FormDefDayTest, TheCalendarTakesADateNoOtherDayHas)
{
    struct Case {
        const char* what;
        int day;
        QDate chosen;
        QDate shown;               // by the calendar afterwards
        const char* stored;        // the day's date in Event1.bvc
        bool refused;
    };
    const Case cases[] = {
        {"day 2's date for day 1", 1, {2026, 10, 25}, {2026, 10, 24}, "20261024", true},
        {"a free date", 1, {2026, 10, 30}, {2026, 10, 30}, "20261030", false},
        {"day 1's new date for day 3", 3, {2026, 10, 30}, {2026, 10, 26}, "20261026", true},
        {"day 1's old date, free again", 3, {2026, 10, 24}, {2026, 10, 24}, "20261024", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceOn(c.day);
        if (c.refused)
            prompter.AnswerMessage(platform::IDOK);
        Calendar().setSelectedDate(c.chosen);
        EXPECT_EQ(Calendar().selectedDate(), c.shown);
        EXPECT_EQ(DayDate(c.day), c.stored);
        const std::vector<std::string> message = {Exclamation("Dagen er allerede benyttet")};
        const Refreshes refresh = {{FORMID_DEFDAY, REFRESH_EVENT}};
        EXPECT_EQ(TakePrompts(), c.refused ? message : std::vector<std::string>{});
        EXPECT_EQ(TakeRefreshes(), c.refused ? Refreshes{} : refresh);
    }
}

TEST_F(FormDefDayTest, ADayWithoutADateShowsTodayAndTodayIsComparedLikeAnyDate)
{
    platform::ManualClock clock;
    clock.now = {2026, 10, 24, 9, 0, 0, 0, 6};
    platform::SetClock(&clock);
    ::WriteItem(EventSettings(), EventItems::DayDate(2), 0);
    ::WriteItem(EventSettings(), EventItems::DayDate(3), 20011231);

    struct Case {
        const char* what;
        int event;
        int day;
        QDate shown;
    };
    const Case cases[] = {
        {"a stored date", 1, 1, {2026, 10, 24}},
        {"date 0", 1, 2, {2026, 10, 24}},
        {"a date before the program's first year", 1, 3, {2026, 10, 24}},
        {"no event object", 9, 1, {2026, 10, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.item(CFormDefDay::IDC_DATE).setTime({2000, 1, 1});
        At(c.event, c.day);
        form.LoadData();
        EXPECT_EQ(Calendar().selectedDate(), c.shown);
    }

    // Day 2 shows today, which day 1 has: taking it is refused as any date.
    At(1, 2);
    form.LoadData();
    prompter.AnswerMessage(platform::IDOK);
    form.SendNotify(CFormDefDay::IDC_DATE, platform::Notify::SelChange);
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Exclamation("Dagen er allerede benyttet")}));
    EXPECT_EQ(DayDate(2), "0");
    EXPECT_TRUE(TakeRefreshes().empty());
    platform::SetClock(nullptr);
}

TEST_F(FormDefDayTest, NewRelaysFollowTheDaysLatestStartAndNumbersRunOnOverTheDays)
{
    struct Step {
        const char* what;
        int event;
        int day;
        int relay;  // the current relay afterwards
    };
    const Step steps[] = {
        {"the first of day 2 at 08:00", 1, 2, 3},
        {"day 1: 00:45 after 09:30, numbered after day 2's", 1, 1, 4},
        {"day 2 again: after its own 08:00", 1, 2, 5},
        {"no event object: nothing made, the refresh still asked for", 9, 2, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        PlaceOn(s.day);
        At(s.event, s.day);
        form.item(CFormDefDay::IDC_NEW_RELAY).click();
        EXPECT_EQ(Comp().context[kCtxRelay], s.relay);
        EXPECT_EQ(TakeRefreshes(), (Refreshes{{FORMID_DEFDAY, REFRESH_DAY}}));
    }
    EXPECT_EQ(Relays(), "1\t1\t1\t  1 08:00   (10)\n"
                        "2\t2\t1\t  2 09:30   (10)\n"
                        "3\t3\t1\t  3 08:00   (10)\n"
                        "4\t4\t1\t  4 10:15   (10)\n"
                        "5\t5\t1\t  5 08:45   (10)\n");
    // Relays 3 to 5 on their days; the web pages of the event and the index
    // are made again.
    EXPECT_EQ(CfgEach({{"Comp.bvc", CompItems::EventRelays(1)},
                       {"Event1.bvc", EventItems::RelayDay(3)},
                       {"Event1.bvc", EventItems::RelayDay(4)},
                       {"Event1.bvc", EventItems::RelayDay(5)},
                       {"WEB.bvc", WebItems::EventDirty(1)},
                       {"WEB.bvc", WebItems::kIndexDirty}}),
              (std::vector<std::string>{"5", "2", "1", "2", "1", "1"}));
    EXPECT_TRUE(TakePrompts().empty());
}

TEST_F(FormDefDayTest, TheEventsThousandthRelayIsRefused)
{
    PlaceOn(1);
    ::WriteItem(Comp().Comp(), CompItems::EventRelays(1), 998);
    At(1, 1, 2);
    form.item(CFormDefDay::IDC_NEW_RELAY).click();
    EXPECT_EQ(Comp().context[kCtxRelay], 999);
    EXPECT_EQ(Cfg("Event1.bvc", EventItems::RelayNumber(999)), "3");
    EXPECT_TRUE(TakePrompts().empty());

    // The 1000th: a beep, nothing written, the current relay kept.
    ::WriteItem(Comp().Web(), WebItems::EventDirty(1), 0);
    ::WriteItem(Comp().Web(), WebItems::kIndexDirty, 0);
    form.item(CFormDefDay::IDC_NEW_RELAY).click();
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{"Beep 1"}));
    EXPECT_EQ(TakeRefreshes(), (Refreshes{{FORMID_DEFDAY, REFRESH_DAY}, {FORMID_DEFDAY, REFRESH_DAY}}));
    EXPECT_EQ(Comp().context[kCtxRelay], 999);
    EXPECT_EQ(CfgEach({{"Comp.bvc", CompItems::EventRelays(1)},
                       {"WEB.bvc", WebItems::EventDirty(1)},
                       {"WEB.bvc", WebItems::kIndexDirty}}),
              (std::vector<std::string>{"999", "0", "0"}));
}

TEST_F(FormDefDayTest, ADayIsDeletedOnlyWhenItsRelaysAre)
{
    PlaceOn(1);
    prompter.AnswerMessage(platform::IDOK);
    form.item(CFormDefDay::IDC_DELETE_DAY).click();
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Exclamation(TextDeleteTeamsFirst())}));
    EXPECT_TRUE(TakeRefreshes().empty());
    EXPECT_EQ(DayDate(1), "20261024");
    EXPECT_EQ(Cfg("WEB.bvc", WebItems::kIndexDirty), "none");

    // Relays of other days do not hold a day back; deleted ones neither.
    ::WriteItem(EventSettings(), EventItems::RelayDay(2), 3);
    ::WriteItem(EventSettings(), EventItems::RelayNumber(1), 0);
    form.item(CFormDefDay::IDC_DELETE_DAY).click();
    EXPECT_TRUE(TakePrompts().empty());
    EXPECT_EQ(TakeRefreshes(), (Refreshes{{FORMID_DEFDAY, REFRESH_DAY}}));
    EXPECT_EQ(DayDate(1), "0");
    EXPECT_EQ(CfgEach({{"Comp.bvc", CompItems::EventDays(1)},
                       {"WEB.bvc", WebItems::EventDirty(1)},
                       {"WEB.bvc", WebItems::kIndexDirty}}),
              (std::vector<std::string>{"3", "1", "1"}));

    // Day 3 still has relay 2.
    At(1, 3);
    prompter.AnswerMessage(platform::IDOK);
    form.item(CFormDefDay::IDC_DELETE_DAY).click();
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Exclamation(TextDeleteTeamsFirst())}));
    EXPECT_EQ(DayDate(3), "20261026");

    // Without an event object there is nothing to delete, but the refresh runs.
    At(9, 1);
    form.item(CFormDefDay::IDC_DELETE_DAY).click();
    EXPECT_EQ(TakeRefreshes(), (Refreshes{{FORMID_DEFDAY, REFRESH_DAY}}));
}

// The form as its picture shows it: day 1's date, every control whole.
TEST_F(FormDefDayTest, TheFormShowsWholeWithTheDaysDate)
{
    PlaceOn(1);
    form.resize(form.sizeHint().expandedTo({360, 200}));
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(Calendar().selectedDate(), QDate(2026, 10, 24));
    EXPECT_TRUE(LaysOutWhole(&form));
    SaveScreen(form, "bvres-day-form.png");
}

}  // namespace formdefdaytest
}  // namespace bvtest
