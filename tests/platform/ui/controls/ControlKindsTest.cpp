// The table of control kinds: each kind builds the widget it stands for, and
// a control answers only for what its kind has; everything else, and a handle
// of no control at all, does nothing and answers empty.
#include "QtApp.h"
#include "ScopedPlace.h"

#include "platform/ui/ControlWidgets.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/controls/ControlKinds.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>

#include <gtest/gtest.h>

#include <string>

namespace bvtest {
namespace {

using platform::Control;
using platform::ControlKind;
using K = platform::ControlKind;

constexpr int kId = 1200;

// What a kind is built as and which groups of calls it answers.
struct KindCase {
    ControlKind kind;
    const char* widget;  // Qt class it is, or inherits from
    bool text;           // text() gives back setText's text
    bool entries;        // insertItem adds an entry
    bool check;          // setCheck ticks it
    bool position;       // setPos moves it (within its range)
};

const KindCase kKinds[] = {
    {K::Static, "QLabel", true, false, false, false},
    {K::Edit, "QLineEdit", true, false, false, false},
    {K::ComboList, "QComboBox", false, true, false, false},
    {K::ComboEdit, "QComboBox", true, true, false, false},
    {K::ListBox, "QListWidget", false, true, false, false},
    {K::Check, "QCheckBox", true, false, true, false},
    {K::Radio, "QRadioButton", true, false, true, false},
    {K::Group, "QGroupBox", true, false, false, false},
    {K::Button, "QPushButton", true, false, false, false},
    {K::Spin, "platform::SpinCtrl", true, false, false, false},
    {K::Progress, "QProgressBar", true, false, false, true},
    {K::ListView, "platform::ListViewCtrl", true, true, false, false},
    {K::Tree, "platform::TreeCtrl", true, false, false, false},
    {K::Tab, "platform::TabCtrl", true, true, false, false},
    {K::Date, "QDateEdit", true, false, false, false},
    {K::Time, "QTimeEdit", true, false, false, false},
    {K::MonthCal, "QCalendarWidget", true, false, false, false},
    {K::Custom, "QWidget", true, false, false, false},
};

bool Is(QWidget* w, const char* name)
{
    // Our own widgets carry no meta-object of their own: the type tells.
    std::string n = name;
    if (n == "platform::SpinCtrl")
        return dynamic_cast<platform::SpinCtrl*>(w) != nullptr;
    if (n == "platform::ListViewCtrl")
        return dynamic_cast<platform::ListViewCtrl*>(w) != nullptr;
    if (n == "platform::TreeCtrl")
        return dynamic_cast<platform::TreeCtrl*>(w) != nullptr;
    if (n == "platform::TabCtrl")
        return dynamic_cast<platform::TabCtrl*>(w) != nullptr;
    return w->inherits(name);
}

TEST(ControlKindsTest, EachKindBuildsItsWidgetAndAnswersOnlyForWhatItHas)
{
    QtApp();
    ASSERT_EQ(platform::ControlKinds().size(), std::size(kKinds));
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const platform::ControlTemplate controls[] = {{.id = kId, .kind = c.kind, .max = 50}};
        platform::Dialog dlg(platform::DialogTemplate{.id = 1, .controls = controls});
        Control ctl = dlg.item(kId);
        ASSERT_TRUE(ctl);
        EXPECT_EQ(ctl.id(), kId);
        EXPECT_TRUE(Is(ctl.widget(), c.widget)) << ctl.widget()->metaObject()->className();

        ctl.setText("Lane 7");
        EXPECT_EQ(ctl.text() == "Lane 7", c.text);

        EXPECT_EQ(ctl.insertItem(0, "Senior", 42) == 0, c.entries);
        EXPECT_EQ(ctl.count(), c.entries ? 1 : 0);
        EXPECT_EQ(ctl.itemData(0), c.entries ? 42 : 0);
        EXPECT_EQ(ctl.itemText(0), c.entries ? "Senior" : "");

        ctl.setCheck(1);
        EXPECT_EQ(ctl.check(), c.check ? 1 : 0);

        ctl.setPos(30);
        EXPECT_EQ(ctl.pos(), c.position ? 30 : 0);
    }
}

TEST(ControlKindsTest, AHandleOfNoControlDoesNothingAndAnswersEmpty)
{
    QtApp();
    const platform::ControlTemplate controls[] = {{.id = kId, .kind = K::Edit}};
    platform::Dialog dlg(platform::DialogTemplate{.id = 1, .controls = controls});
    Control none = dlg.item(kId + 1);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.widget(), nullptr);
    EXPECT_EQ(none.id(), 0);
    none.setText("x");
    none.show();
    none.click();
    none.choose(0);
    EXPECT_EQ(none.text(), "");
    EXPECT_FALSE(none.visible());
    EXPECT_FALSE(none.enabled());
    EXPECT_EQ(none.insertItem(0, "x"), -1);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.selection(), -1);
    EXPECT_EQ(none.insertTreeItem(platform::kTreeRoot, "x"), platform::kTreeRoot);
    EXPECT_EQ(none.time().year, 0);
}

TEST(ControlKindsTest, AScreensOwnWidgetInAControlsPlaceWorksByWhatItIs)
{
    QtApp();
    const platform::ControlTemplate controls[] = {{.id = kId, .kind = K::Custom},
                                                  {.id = kId + 1, .kind = K::Custom}};
    platform::Dialog dlg(platform::DialogTemplate{.id = 1, .controls = controls});
    // A tab strip of the screen's own is a tab strip ...
    dlg.SetCustomControl(kId, new platform::TabCtrl);
    Control tabs = dlg.item(kId);
    tabs.insertItem(0, "Card", 1);
    tabs.insertItem(1, "Series", 2);
    int changes = 0;
    dlg.OnSelChange(kId, [&] { ++changes; });
    tabs.choose(1);
    EXPECT_EQ(tabs.selection(), 1);
    EXPECT_EQ(changes, 1);
    // ... and any other widget, even one Qt has entries for, is custom: the
    // kit works on it only as a window.
    auto* combo = new QComboBox;
    dlg.SetCustomControl(kId + 1, combo);
    Control own = dlg.item(kId + 1);
    EXPECT_EQ(own.widget(), combo);
    EXPECT_EQ(own.insertItem(0, "Senior"), -1);
    EXPECT_EQ(combo->count(), 0);
}

// Spin arrows step their buddy within the range: a plain spin stops at either
// end, a wrapping one goes on from the other end. Each step is a text change
// of the buddy, as typing is.
TEST(ControlKindsTest, ASpinStopsAtTheEndsOrWrapsAround)
{
    QtApp();
    enum { kPlainEdit = kId, kPlain, kWrapEdit, kWrap };
    const platform::ControlTemplate controls[] = {
        {.id = kPlainEdit, .kind = K::Edit, .row = 0, .col = 0},
        {.id = kPlain, .kind = K::Spin, .row = 0, .col = 1, .buddy = kPlainEdit, .min = 1, .max = 9999},
        {.id = kWrapEdit, .kind = K::Edit, .row = 1, .col = 0},
        {.id = kWrap, .kind = K::Spin, .row = 1, .col = 1, .style = platform::CS_WRAP, .buddy = kWrapEdit,
         .min = 1, .max = 9999},
    };
    platform::Dialog dlg(platform::DialogTemplate{.id = 1, .controls = controls});
    struct Case {
        int spin;
        int start;
        int step;
        int after;
    };
    const Case cases[] = {
        {kPlain, 9999, 1, 9999}, {kPlain, 1, -1, 1},    {kPlain, 41, 1, 42},
        {kWrap, 9999, 1, 1},     {kWrap, 1, -1, 9999},  {kWrap, 41, -1, 40},
        {kWrap, 9998, 1, 9999},
    };
    int changes = 0;
    dlg.OnChange(kPlainEdit, [&] { ++changes; });
    dlg.OnChange(kWrapEdit, [&] { ++changes; });
    for (const Case& c : cases) {
        int edit = c.spin - 1;
        dlg.item(edit).setText(std::to_string(c.start));
        changes = 0;
        static_cast<platform::SpinCtrl*>(dlg.item(c.spin).widget())->Step(c.step);
        EXPECT_EQ(dlg.item(c.spin).pos(), c.after) << c.spin << " from " << c.start;
        EXPECT_EQ(changes, c.after == c.start ? 0 : 1) << c.spin << " from " << c.start;
    }
}

// The time picker shows seconds unless the template leaves them out; the
// time it shows is the time of day it was given, in every zone.
TEST(ControlKindsTest, TheTimePickerShowsSecondsUnlessTheTemplateLeavesThemOut)
{
    QtApp();
    const platform::ControlTemplate controls[] = {
        {.id = kId, .kind = K::Time},
        {.id = kId + 1, .kind = K::Time, .row = 1, .style = platform::CS_NO_SECONDS},
    };
    platform::Dialog dlg(platform::DialogTemplate{.id = 1, .controls = controls});
    const struct {
        int id;
        const char* format;
        const char* shown;
    } cases[] = {{kId, "HH:mm:ss", "09:05:30"}, {kId + 1, "HH:mm", "09:05"}};
    InEveryPlace([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.format);
            auto* edit = static_cast<QDateTimeEdit*>(dlg.item(c.id).widget());
            EXPECT_EQ(edit->displayFormat().toStdString(), c.format);
            dlg.item(c.id).setTime(platform::LocalTime{2026, 12, 11, 9, 5, 30});
            EXPECT_EQ(edit->text().toStdString(), c.shown);
            EXPECT_EQ(dlg.item(c.id).time().hour, 9);
            EXPECT_EQ(dlg.item(c.id).time().minute, 5);
        }
    });
}

// Both pickers give back the day and the time of day they were given, as
// they show them, in every zone and language: the edges of the day, the
// hour the clocks skip in spring and the one they show twice in autumn.
TEST(ControlKindsTest, ThePickersKeepTheDayAndTimeOfDayAcrossMidnightAndClockChanges)
{
    QtApp();
    const platform::ControlTemplate controls[] = {
        {.id = kId, .kind = K::Date},
        {.id = kId + 1, .kind = K::Time, .row = 1},
    };
    platform::Dialog dlg(platform::DialogTemplate{.id = 1, .controls = controls});
    const struct {
        const char* what;
        platform::LocalTime time;
        const char* day;
        const char* shown;
    } cases[] = {
        {"midnight", {2027, 1, 1, 0, 0, 0}, "01.01.2027", "00:00:00"},
        {"the day's last second", {2026, 12, 31, 23, 59, 59}, "31.12.2026", "23:59:59"},
        {"the hour Oslo skips", {2026, 3, 29, 2, 30, 0}, "29.03.2026", "02:30:00"},
        {"the hour Oslo shows twice", {2026, 10, 25, 2, 30, 0}, "25.10.2026", "02:30:00"},
        {"the hour New York skips", {2026, 3, 8, 2, 30, 0}, "08.03.2026", "02:30:00"},
    };
    auto shown = [&](int id) { return static_cast<QDateTimeEdit*>(dlg.item(id).widget())->text().toStdString(); };
    auto date = [](const platform::LocalTime& t) { return t.year * 10000 + t.month * 100 + t.day; };
    auto seconds = [](const platform::LocalTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; };
    InEveryPlace([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            for (int id : {kId, kId + 1})
                dlg.item(id).setTime(c.time);
            EXPECT_EQ(shown(kId), c.day);
            EXPECT_EQ(shown(kId + 1), c.shown);
            EXPECT_EQ(date(dlg.item(kId).time()), date(c.time));
            EXPECT_EQ(seconds(dlg.item(kId + 1).time()), seconds(c.time));
        }
    });
}

// The calendar and the date picker take and give the day the same way, keep
// the program's own setting quiet and tell the user's choice as a selection
// change.
TEST(ControlKindsTest, TheCalendarAndTheDatePickerAgreeOnTheDayAndTellOnlyTheUsersChoice)
{
    QtApp();
    const platform::ControlTemplate controls[] = {
        {.id = kId, .kind = K::Date},
        {.id = kId + 1, .kind = K::MonthCal, .row = 1},
    };
    platform::Dialog dlg(platform::DialogTemplate{.id = 1, .controls = controls});
    for (int id : {kId, kId + 1}) {
        SCOPED_TRACE(id);
        int changes = 0;
        dlg.OnSelChange(id, [&] { ++changes; });
        Control day = dlg.item(id);
        day.setTime(platform::LocalTime{2027, 2, 28});
        EXPECT_EQ(changes, 0);
        const platform::LocalTime got = day.time();
        EXPECT_EQ(got.year, 2027);
        EXPECT_EQ(got.month, 2);
        EXPECT_EQ(got.day, 28);
        EXPECT_EQ(got.dayOfWeek, 0);  // a Sunday
        const QDate next(2027, 3, 1);
        if (auto* calendar = qobject_cast<QCalendarWidget*>(day.widget()))
            calendar->setSelectedDate(next);  // as the user's click does
        else
            static_cast<QDateTimeEdit*>(day.widget())->setDate(next);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(day.time().month, 3);
    }
}

}  // namespace
}  // namespace bvtest
