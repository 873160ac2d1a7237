// The relay form on its own: what it shows and stores, "Sett skytetider" and
// "Sett inn pause" over the day's relays, and "Fjern lag" on an empty relay
// only.
#include "DayRelayFormFixture.h"
#include "LayoutCheck.h"
#include "ScopedPlace.h"

#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/ui/forms/FormDefRelay.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QTime>
#include <QTimeEdit>

#include <array>
#include <string>
#include <vector>

namespace bvtest {
namespace formdefrelaytest {

using namespace results;

// Event 1: relays 1 to 3 on day 1 at 08:00, 08:30 and 09:00, relay 4 of day
// 1 deleted, relay 5 on day 2; a shooter on target 3 of relay 1.
const char* const kCompetition = R"(res comp . 1 --name Lagstevne
res event . 1 --name Mini --relays 5 --days 20261024,20261025
res relay . 1 2 --time 08:30 --text 'Gamle skiver'
res relay . 1 3 --time 09:00
res relay . 1 4 --number 0 --time 08:15
res relay . 1 5 --day 2 --time 08:10
res shooter . 101 'Kari Nordmann'
res entry . 1 1 3 101
)";

constexpr int kRelays = 5;
using Times = std::array<const char*, kRelays>;

class FormDefRelayTest : public DayRelayFormTest {
protected:
    void SetUp() override
    {
        DayRelayFormTest::SetUp();
        MakeCompetition(kCompetition);
    }
    // The relay form placed on relay r of event 1 (on its day).
    void PlaceOn(int relay, int day = 1)
    {
        At(1, day, relay);
        Place(form, FORMID_DEFRELAY);
    }
    QTimeEdit& Picker(int id) { return *static_cast<QTimeEdit*>(form.item(id).widget()); }
    QString Shown(int id) { return Picker(id).time().toString("HH:mm"); }
    void StoreTimes(const Times& times)
    {
        for (int r = 1; r <= kRelays; ++r)
            ::WriteItem(EventSettings(), EventItems::RelayTime(r), times[r - 1]);
    }
    static std::vector<std::string> StoredTimes()
    {
        std::vector<CfgItem> items;
        for (int r = 1; r <= kRelays; ++r)
            items.emplace_back("Event1.bvc", EventItems::RelayTime(r));
        return CfgEach(items);
    }
    static std::vector<std::string> AsStrings(const Times& times) { return {times.begin(), times.end()}; }

    CFormDefRelay form{host};
};

TEST_F(FormDefRelayTest, ItShowsTheRelaysTimeTheTimePerRelayAndTheComment)
{
    ::WriteItem(EventSettings(), EventItems::RelayTime(3), "");
    ::WriteItem(EventSettings(), EventItems::kRelayDuration, "01:10");
    struct Case {
        int relay;
        const char* start;
        const char* comment;
    };
    const Case cases[] = {
        {2, "08:30", "Gamle skiver"},
        {1, "08:00", ""},
        {3, "08:00", ""},  // never given a time: the creation's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relay);
        PlaceOn(c.relay);
        EXPECT_EQ(Shown(CFormDefRelay::IDC_START), c.start);
        EXPECT_EQ(Shown(CFormDefRelay::IDC_DURATION), "01:10");
        EXPECT_EQ(form.item(CFormDefRelay::IDC_COMMENT).text(), c.comment);
    }
    EXPECT_EQ(Picker(CFormDefRelay::IDC_START).displayFormat(), "HH:mm");
    EXPECT_EQ(Picker(CFormDefRelay::IDC_DURATION).displayFormat(), "HH:mm");
    EXPECT_TRUE(TakeRefreshes().empty());
}

TEST_F(FormDefRelayTest, TheUsersTimesAndCommentAreStored)
{
    PlaceOn(2);
    Picker(CFormDefRelay::IDC_START).setTime(QTime(9, 15));
    EXPECT_EQ(Cfg("Event1.bvc", EventItems::RelayTime(2)), "09:15");
    EXPECT_EQ(TakeRefreshes(), (Refreshes{{FORMID_DEFRELAY, REFRESH_RELAY}}));

    // The time per relay is the event's, and nothing else shows it.
    Picker(CFormDefRelay::IDC_DURATION).setTime(QTime(1, 0));
    EXPECT_EQ(Cfg("Event1.bvc", EventItems::kRelayDuration), "01:00");
    EXPECT_TRUE(TakeRefreshes().empty());

    // Stored as the focus leaves, at most 31 characters.
    const std::string comment = "Skivene 1-10 er reserveskiver til finalen";
    form.item(CFormDefRelay::IDC_COMMENT).setText(comment);
    EXPECT_EQ(Cfg("Event1.bvc", EventItems::RelayText(2)), "Gamle skiver");
    form.SendNotify(CFormDefRelay::IDC_COMMENT, platform::Notify::KillFocus);
    EXPECT_EQ(Cfg("Event1.bvc", EventItems::RelayText(2)), comment.substr(0, 31));
    EXPECT_TRUE(TakeRefreshes().empty());
    EXPECT_TRUE(TakePrompts().empty());
}

// The form shown again while the user has clicked the hours and not yet
// typed (the refresh after the last time stored, or another office's time):
// the digits go into the hours still, not into the minutes where setting
// the text left the cursor.
TEST_F(FormDefRelayTest, TheClickedPartTakesTheDigitsWhateverTheFormShowsMeanwhile)
{
    struct Case {
        const char* what;
        const char* meanwhile;  // stored before the form is shown again
        int picker;
        ConfigTextItem item;
    };
    const Case cases[] = {
        {"start, the same time again", "08:30", CFormDefRelay::IDC_START, EventItems::RelayTime(2)},
        {"start, another office's time", "10:05", CFormDefRelay::IDC_START, EventItems::RelayTime(2)},
        {"time per relay, another office's", "00:50", CFormDefRelay::IDC_DURATION, EventItems::kRelayDuration},
    };
    PlaceOn(2);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTimeEdit& picker = Picker(c.picker);
        auto* text = picker.findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        picker.setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(text, Qt::LeftButton, {},
                          QPoint(text->fontMetrics().horizontalAdvance('0') / 2 + 3, text->height() / 2));
        ASSERT_TRUE(picker.hasFocus());
        ::WriteItem(EventSettings(), c.item, c.meanwhile);
        form.LoadData();
        for (Qt::Key key : {Qt::Key_1, Qt::Key_5, Qt::Key_4, Qt::Key_6, Qt::Key_Return})
            QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(Cfg("Event1.bvc", c.item), "15:46");
        TakeRefreshes();
    }
}

// The secretary clicks the hours again for the next relay soon after the
// last click: Qt takes the second click for a double click (a word
// selected) and a third for a triple click (the whole text selected, the
// cursor in the minutes). Each digit goes into the part clicked still; a
// click just after the hours' digits, left of the colon's middle, is on the
// hours.
TEST_F(FormDefRelayTest, ClicksInQuickSuccessionSelectThePartClicked)
{
    enum Where { kHours, kJustAfterTheHours, kMinutes };
    struct Case {
        const char* what;
        int clicks;
        Where where;
        std::vector<Qt::Key> keys;
        const char* stored;
    };
    const std::vector<Qt::Key> hoursAndMinutes = {Qt::Key_1, Qt::Key_5, Qt::Key_4, Qt::Key_6, Qt::Key_Return};
    const std::vector<Qt::Key> minutesOnly = {Qt::Key_2, Qt::Key_7, Qt::Key_Return};
    const Case cases[] = {
        {"hours, one click", 1, kHours, hoursAndMinutes, "15:46"},
        {"hours, a double click", 2, kHours, hoursAndMinutes, "15:46"},
        {"hours, a third click soon after", 3, kHours, hoursAndMinutes, "15:46"},
        {"just after the hours' digits, one click", 1, kJustAfterTheHours, hoursAndMinutes, "15:46"},
        {"minutes, a third click soon after", 3, kMinutes, minutesOnly, "08:27"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::WriteItem(EventSettings(), EventItems::RelayTime(2), "08:30");
        PlaceOn(2);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QTimeEdit& picker = Picker(CFormDefRelay::IDC_START);
        auto* text = picker.findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        picker.setFocus(Qt::MouseFocusReason);
        const QFontMetrics metrics = text->fontMetrics();
        QPoint at((c.where == kMinutes ? metrics.horizontalAdvance("00:") : 0) + metrics.horizontalAdvance('0') / 2 + 3,
                  text->height() / 2);
        if (c.where == kJustAfterTheHours) {
            // The last point whose nearest place in the text is the one
            // between the hours' digits and the colon.
            while (at.x() < text->width() && text->cursorPositionAt(at) < 2)
                at.rx()++;
            while (at.x() < text->width() && text->cursorPositionAt(at + QPoint(1, 0)) == 2)
                at.rx()++;
            ASSERT_EQ(text->cursorPositionAt(at), 2);
        }
        if (c.clicks >= 2)
            QTest::mouseDClick(text, Qt::LeftButton, {}, at);
        if (c.clicks != 2)
            QTest::mouseClick(text, Qt::LeftButton, {}, at);
        ASSERT_TRUE(picker.hasFocus());
        for (Qt::Key key : c.keys)
            QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(Cfg("Event1.bvc", EventItems::RelayTime(2)), c.stored);
        TakeRefreshes();
    }
}

TEST_F(FormDefRelayTest, SettingTimesAndAPauseMoveTheDaysRelaysInStartOrder)
{
    const Times day = {"08:00", "08:30", "09:00", "08:15", "08:10"};
    const Times late = {"22:30", "23:30", "23:45", "08:15", "08:10"};
    enum Button { kSetTimes = CFormDefRelay::IDC_SET_TIMES, kPause = CFormDefRelay::IDC_INSERT_PAUSE };
    struct Case {
        const char* what;
        Times before;
        int relay;
        Button button;
        const char* start;     // shown in the start picker before; null: the relay's
        const char* duration;  // shown in the duration picker before; null: the event's 00:45
        Times after;
        const char* shown;     // by the start picker afterwards
        bool beep;
    };
    const Case cases[] = {
        {"the others spaced from the first; the deleted relay and day 2 left alone", day, 1, kSetTimes, nullptr,
         nullptr, {"08:00", "08:45", "09:30", "08:15", "08:10"}, "08:00", false},
        {"a pause before the first moves all three", day, 1, kPause, nullptr, nullptr,
         {"08:45", "09:15", "09:45", "08:15", "08:10"}, "08:45", false},
        {"from the times the pickers show", day, 2, kSetTimes, "10:00", "01:00",
         {"08:00", "08:30", "11:00", "08:15", "08:10"}, "10:00", false},
        {"a pause from the middle", day, 2, kPause, nullptr, nullptr, {"08:00", "09:15", "09:45", "08:15", "08:10"},
         "09:15", false},
        {"a pause past midnight", late, 2, kPause, nullptr, "01:00", {"22:30", "00:30", "00:45", "08:15", "08:10"},
         "00:30", false},
        {"spaced past midnight", late, 1, kSetTimes, nullptr, "01:00", {"22:30", "23:30", "00:30", "08:15", "08:10"},
         "22:30", false},
        {"a deleted relay: a beep", day, 4, kSetTimes, nullptr, nullptr, day, "08:15", true},
        {"a deleted relay's pause: a beep", day, 4, kPause, nullptr, nullptr, day, "08:15", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreTimes(c.before);
        PlaceOn(c.relay);
        if (c.start)
            form.item(CFormDefRelay::IDC_START).setTime(
                {.year = 2000, .month = 1, .day = 1, .hour = std::stoi(c.start), .minute = std::stoi(c.start + 3)});
        if (c.duration)
            form.item(CFormDefRelay::IDC_DURATION).setTime(
                {.year = 2000, .month = 1, .day = 1, .hour = std::stoi(c.duration), .minute = std::stoi(c.duration + 3)});
        form.item(c.button).click();
        EXPECT_EQ(StoredTimes(), AsStrings(c.after));
        EXPECT_EQ(Shown(CFormDefRelay::IDC_START), c.shown);
        const std::vector<std::string> beep = {"Beep 1"};
        const Refreshes refresh = {{FORMID_DEFRELAY, REFRESH_EVENT}};
        EXPECT_EQ(TakePrompts(), c.beep ? beep : std::vector<std::string>{});
        EXPECT_EQ(TakeRefreshes(), c.beep ? Refreshes{} : refresh);
    }

    // Relay 5 is day 2's: on day 1 it is none of the day's relays.
    StoreTimes(day);
    PlaceOn(5, 1);
    form.item(CFormDefRelay::IDC_SET_TIMES).click();
    EXPECT_EQ(StoredTimes(), AsStrings(day));
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{"Beep 1"}));
}

// A time of day is shown and stored as the time of day it is, wherever the
// office's computer is: the stored start and time per relay, the start a
// pause gives, and the times the user picks, midnight and the hour the
// clocks skip in spring among them.
TEST_F(FormDefRelayTest, TimesOfDayStayAsTheyAreInEveryZoneAndLanguage)
{
    InEveryPlace([&] {
        StoreTimes({"08:00", "08:30", "09:00", "08:15", "08:10"});
        ::WriteItem(EventSettings(), EventItems::kRelayDuration, "00:45");
        PlaceOn(1);
        EXPECT_EQ(Shown(CFormDefRelay::IDC_START), "08:00");
        EXPECT_EQ(Shown(CFormDefRelay::IDC_DURATION), "00:45");
        form.item(CFormDefRelay::IDC_INSERT_PAUSE).click();
        EXPECT_EQ(Cfg("Event1.bvc", EventItems::RelayTime(1)), "08:45");
        EXPECT_EQ(Shown(CFormDefRelay::IDC_START), "08:45");
        for (const char* picked : {"00:00", "02:30", "23:59"}) {
            Picker(CFormDefRelay::IDC_START).setTime(QTime::fromString(picked, "HH:mm"));
            EXPECT_EQ(Cfg("Event1.bvc", EventItems::RelayTime(1)), picked);
            PlaceOn(2);
            PlaceOn(1);
            EXPECT_EQ(Shown(CFormDefRelay::IDC_START), picked);
        }
        TakeRefreshes();
    });
}

TEST_F(FormDefRelayTest, OnlyAnEmptyRelayIsDeletedAndEveryPressAsksForARefresh)
{
    // Relay 3 locked for changes, without shooters.
    ::WriteItem(EventSettings(), EventItems::RelayFlags(3), RelayFlag::kLocked);
    const std::string refused = "Message Exclamation Ok default 0 [] " + TextDeleteShootersFirst() + " -> 1";
    struct Case {
        const char* what;
        int relay;
        const char* number;  // afterwards
        bool refused;
    };
    const Case cases[] = {
        {"a shooter on it", 1, "1", true},
        {"locked", 3, "3", true},
        {"empty", 2, "0", false},
        {"already deleted", 2, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceOn(c.relay);
        if (c.refused)
            prompter.AnswerMessage(platform::IDOK);
        form.item(CFormDefRelay::IDC_DELETE_RELAY).click();
        EXPECT_EQ(Cfg("Event1.bvc", EventItems::RelayNumber(c.relay)), c.number);
        EXPECT_EQ(TakePrompts(), c.refused ? std::vector<std::string>(1, refused) : std::vector<std::string>{});
        EXPECT_EQ(TakeRefreshes(), (Refreshes{{FORMID_DEFRELAY, REFRESH_RELAY}}));
    }
    EXPECT_EQ(Relays(), "1\t1\t2\t  1 08:00   ( 9)\n"
                        "2\t0\t0\t\n"
                        "3\t3\t6\t  3 09:00   (10)\n"
                        "4\t0\t0\t\n"
                        "5\t5\t1\t  5 08:10   (10)\n");
}

// The form as its picture shows it on a Norwegian office's computer: relay 2
// at 08:30 as stored, not an hour off, every control whole.
TEST_F(FormDefRelayTest, TheFormShowsWholeWithTheRelaysValues)
{
    ScopedPlace oslo({"Europe/Oslo", "nb_NO.UTF-8"});
    PlaceOn(2);
    form.resize(form.sizeHint().expandedTo({420, 110}));
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(Shown(CFormDefRelay::IDC_START), "08:30");
    EXPECT_EQ(Shown(CFormDefRelay::IDC_DURATION), "00:45");
    EXPECT_EQ(form.item(CFormDefRelay::IDC_COMMENT).text(), "Gamle skiver");
    EXPECT_TRUE(LaysOutWhole(&form));
    SaveScreen(form, "bvres-relay-form.png");
}

}  // namespace formdefrelaytest
}  // namespace bvtest
