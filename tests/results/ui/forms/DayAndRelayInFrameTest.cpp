// The day and relay forms where the program places them, below the event in
// the set-up tab: what they change reaches the navigation tree through the
// refresh they ask for, and a relay removed leaves the day's form in its
// place.
#include "tests/results/ui/FrameFixture.h"
#include "RunCommand.h"

#include "results/ui/forms/FormDefDay.h"
#include "results/ui/forms/FormDefRelay.h"
#include "results/ui/forms/FormTree.h"

#include <QLineEdit>
#include <QTime>
#include <QTimeEdit>

#include <functional>
#include <vector>

namespace bvtest {
namespace dayandrelayinframetest {

using namespace results;

// Event 1 with relays at 08:00 and 09:30 on its one day.
const char* const kCompetition = R"(res comp . 1 --name Dagstevne
res event . 1 --name Mini --relays 2 --days 20261024
res relay . 1 2 --time 09:30
)";

class DayAndRelayInFrameTest : public FrameFixture {
protected:
    void SetUp() override
    {
        TempFolder::Write("competition.txt", kCompetition);
        const ToolRun run = RunTool("batch competition.txt");
        ASSERT_EQ(run.status, 0) << run.err;
    }
    NavNode Node(std::vector<int32_t> keys) { return Frame().Panes().Tree()->FindNode(keys); }
    platform::Control TreeControl() { return Frame().Panes().Tree()->item(CFormTree::kTreeControl); }
    std::string Label(NavNode node) { return TreeControl().treeItemText(node); }
    int Children(NavNode node) { return TreeControl().treeChildCount(node); }
    NavNode Selected() { return TreeControl().selectedTreeItem(); }
    // BVRes started on relay 1's form, as the user left it: its start picker
    // (null when the form is not there).
    QTimeEdit* StartOnRelayOne()
    {
        StoreProfile({{"Tab", 4}, {"TreeLevel", 4}, {"Event", 1}, {"Day", 1}, {"Relay", 1}});
        Start();
        Activate();
        auto* relay = dynamic_cast<CFormDefRelay*>(Frame().Panes().PlacedForm(FORMID_DEFRELAY));
        return relay ? static_cast<QTimeEdit*>(relay->item(CFormDefRelay::IDC_START).widget()) : nullptr;
    }
    static std::string Get(const std::string& args)
    {
        std::string out = RunTool("cfg get " + args).out;
        if (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
};

TEST_F(DayAndRelayInFrameTest, TheTreeFollowsANewRelayItsTimeAndItsDeletion)
{
    StoreProfile({{"Tab", 4}, {"TreeLevel", 3}, {"Event", 1}, {"Day", 1}});
    Start();
    auto* day = dynamic_cast<CFormDefDay*>(Frame().Panes().PlacedForm(FORMID_DEFDAY));
    ASSERT_NE(day, nullptr);
    ASSERT_EQ(Children(Node({1, 1, 1})), 2);

    day->item(CFormDefDay::IDC_NEW_RELAY).click();
    QApplication::processEvents();
    ASSERT_EQ(Children(Node({1, 1, 1})), 3);
    ASSERT_NE(Node({1, 1, 1, 3}), 0);
    EXPECT_EQ(Label(Node({1, 1, 1, 3})), "  3 10:15   (10)");
    EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_DAY);

    // The user goes to the new relay: its form takes the day's place.
    Frame().Panes().Tree()->SelectNode(Node({1, 1, 1, 3}));
    QApplication::processEvents();
    EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_RELAY);
    EXPECT_EQ(Ctx(kCtxRelay), 3);
    auto* relay = dynamic_cast<CFormDefRelay*>(Frame().Panes().PlacedForm(FORMID_DEFRELAY));
    ASSERT_NE(relay, nullptr);
    auto* start = static_cast<QTimeEdit*>(relay->item(CFormDefRelay::IDC_START).widget());
    EXPECT_EQ(start->time(), QTime(10, 15));

    start->setTime(QTime(11, 5));
    QApplication::processEvents();
    EXPECT_EQ(Label(Node({1, 1, 1, 3})), "  3 11:05   (10)");

    relay->item(CFormDefRelay::IDC_DELETE_RELAY).click();
    QApplication::processEvents();
    EXPECT_EQ(Node({1, 1, 1, 3}), 0);
    EXPECT_EQ(Children(Node({1, 1, 1})), 2);
}

// "Fjern lag" on the relay the user made: the tree selects the day, and the
// forms below are the day's, whichever node the control had chosen itself.
TEST_F(DayAndRelayInFrameTest, ARemovedRelayLeavesTheDaysFormsInItsPlace)
{
    StoreProfile({{"Tab", 4}, {"TreeLevel", 3}, {"Event", 1}, {"Day", 1}});
    Start();
    Activate();
    Frame().Panes().PlacedForm(FORMID_DEFDAY)->item(CFormDefDay::IDC_NEW_RELAY).click();
    QApplication::processEvents();
    Frame().Panes().Tree()->SelectNode(Node({1, 1, 1, 3}));
    QApplication::processEvents();
    auto* relay = dynamic_cast<CFormDefRelay*>(Frame().Panes().PlacedForm(FORMID_DEFRELAY));
    ASSERT_NE(relay, nullptr);
    ASSERT_EQ(Ctx(kCtxRelay), 3);

    relay->item(CFormDefRelay::IDC_DELETE_RELAY).click();
    QApplication::processEvents();
    ASSERT_EQ(Node({1, 1, 1, 3}), 0);
    EXPECT_EQ(Get("Comp1/Event1.bvc 5 3 530"), "0");
    EXPECT_EQ(Selected(), Node({1, 1, 1}));
    EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_DAY);
    EXPECT_EQ(Frame().Panes().PlacedForm(FORMID_DEFRELAY), nullptr);
    ASSERT_NE(Frame().Panes().PlacedForm(FORMID_DEFDAY), nullptr);
    EXPECT_NE(Frame().Panes().PlacedForm(FORMID_DEFEVENT), nullptr);

    // What the user does next belongs to the day: the removed relay's time
    // and number stay as the removal left them.
    const std::string time = Get("Comp1/Event1.bvc 5 3 520");
    Frame().Panes().PlacedForm(FORMID_DEFDAY)->item(CFormDefDay::IDC_NEW_RELAY).click();
    QApplication::processEvents();
    EXPECT_NE(Node({1, 1, 1, 4}), 0);
    EXPECT_EQ(Get("Comp1/Event1.bvc 5 3 520"), time);
    EXPECT_EQ(Get("Comp1/Event1.bvc 5 3 530"), "0");
    // The other relays are as they were: a relay's node gives the relay's form.
    Frame().Panes().Tree()->SelectNode(Node({1, 1, 1, 2}));
    QApplication::processEvents();
    relay = dynamic_cast<CFormDefRelay*>(Frame().Panes().PlacedForm(FORMID_DEFRELAY));
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(static_cast<QTimeEdit*>(relay->item(CFormDefRelay::IDC_START).widget())->time(), QTime(9, 30));
}

// ---- Typing a relay's start time

// A click in the picker's text just before its character `at` ("08:00": 0
// before the hours, as a click at its left end falls, 3 before the minutes).
void ClickBefore(QTimeEdit& picker, int at)
{
    auto* text = picker.findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    const int y = text->height() / 2;
    int x = 0;
    while (x < text->width() && text->cursorPositionAt(QPoint(x, y)) < at)
        ++x;
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x + 1, y));
    QApplication::processEvents();
}

// What the secretary does with relay 1's start time (08:00), the keys going
// where the focus is, and the time the tree shows for the relay after.
struct TimeCase {
    const char* name;
    std::function<void(QTimeEdit&)> keys;
    const char* label;
};

void Keys(const char* text)
{
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    QApplication::processEvents();
}
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QApplication::processEvents();
}

TEST_F(DayAndRelayInFrameTest, AStartTimeIsTypedAsInTheOfficesOtherPrograms)
{
    const TimeCase cases[] = {
        {"a click before the hours, then the digits", [](QTimeEdit& t) { ClickBefore(t, 0); Keys("0930"); },
         "  1 09:30   (10)"},
        {"a click in the minutes, then the digits", [](QTimeEdit& t) { ClickBefore(t, 4); Keys("45"); },
         "  1 08:45   (10)"},
        {"Tab from the hours goes to the minutes", [](QTimeEdit& t) { ClickBefore(t, 0); Key(Qt::Key_Tab); Keys("15"); },
         "  1 08:15   (10)"},
        {"Shift+Tab from the minutes goes back to the hours",
         [](QTimeEdit& t) { ClickBefore(t, 4); Key(Qt::Key_Tab, Qt::ShiftModifier); Keys("11"); },
         "  1 11:00   (10)"},
        {"fast typing and Enter", [](QTimeEdit& t) { ClickBefore(t, 0); Keys("1045"); Key(Qt::Key_Return); },
         "  1 10:45   (10)"},
        {"one digit of the minutes and Enter", [](QTimeEdit& t) { ClickBefore(t, 4); Keys("5"); Key(Qt::Key_Return); },
         "  1 08:05   (10)"},
        {"an hour that takes no second digit moves on at once",
         [](QTimeEdit& t) { ClickBefore(t, 0); Keys("720"); }, "  1 07:20   (10)"},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RunTool("res relay . 1 1 --time 08:00").status, 0);
        QTimeEdit* start = StartOnRelayOne();
        ASSERT_NE(start, nullptr);
        ASSERT_EQ(start->time(), QTime(8, 0));
        c.keys(*start);
        // The user goes on to the relay's comment: the time stands.
        auto* relay = dynamic_cast<CFormDefRelay*>(Frame().Panes().PlacedForm(FORMID_DEFRELAY));
        ASSERT_NE(relay, nullptr);
        relay->item(CFormDefRelay::IDC_COMMENT).focus();
        QApplication::processEvents();
        EXPECT_EQ(Label(Node({1, 1, 1, 1})), c.label);
        Exit();
        app = std::make_unique<CBVResApp>();
    }
}

// Tab from the minutes leaves the picker for the next control.
TEST_F(DayAndRelayInFrameTest, TabFromTheMinutesLeavesThePicker)
{
    QTimeEdit* start = StartOnRelayOne();
    ASSERT_NE(start, nullptr);
    ClickBefore(*start, 4);
    ASSERT_TRUE(start->hasFocus());
    Key(Qt::Key_Tab);
    EXPECT_FALSE(start->hasFocus());
}

}  // namespace dayandrelayinframetest
}  // namespace bvtest
