// A relay's start time and the time per relay typed as a secretary types
// them, on a real X server under a window manager at 800 x 600: a click on
// the hours, four digits at a steady pace (10, 40 or 120 ms a key) and Tab
// or Enter, every key an X event from outside the program. What the relay
// then holds in Event1.bvc is what was typed, every time. The typing runs
// in a child of this test program on an Xvfb of the test's own.
#include "tests/results/ui/FrameFixture.h"
#include "MadeOnce.h"
#include "RunCommand.h"
#include "TextLines.h"
#include "XServer.h"

#include "foundation/files/BVConfig.h"
#include "results/data/EventItems.h"
#include "results/ui/forms/FormDefRelay.h"

#include <QLineEdit>
#include <QProcess>
#include <QTimeEdit>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace bvtest {
namespace relaytimekeysonxtest {

using namespace results;

// Event 1 with four relays on its one day, the first at 08:00.
const char* const kCompetition = R"(res comp . 1 --name Tidsstevne
res event . 1 --name Mini --relays 4 --days 20261024
res relay . 1 2 --time 09:30
res relay . 1 3 --time 11:00
res relay . 1 4 --time 12:15
)";

// "HH:MM" of a time hours * 100 + minutes.
std::string Clock(int time)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", time / 100 % 100, time % 100);
    return text;
}

int EnvInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

class RelayTimeKeysOnX : public FrameFixture {
protected:
    // The keys, as xdotool gives them to the X server: the window that has
    // the keyboard gets them as it gets a user's. The event loop runs
    // meanwhile, as it does while a user types.
    static void Xdotool(const QStringList& args)
    {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), args);
        ASSERT_TRUE(tool.waitForStarted(10000));
        while (tool.state() != QProcess::NotRunning)
            QTest::qWait(5);
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    // A click with the X server's pointer just inside the hours of a picker.
    static void ClickHours(QTimeEdit& picker)
    {
        auto* text = picker.findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        const QPoint at = text->mapToGlobal(QPoint(text->fontMetrics().horizontalAdvance('0') / 2 + 3,
                                                    text->height() / 2));
        Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    // The event loop runs until it has been idle a while: what the keys set
    // off (the store, the refresh it asks for, the tree and the forms placed
    // again) has run.
    static void Settle() { QTest::qWait(400); }

    CFormDefRelay* RelayForm() { return dynamic_cast<CFormDefRelay*>(Frame().Panes().PlacedForm(FORMID_DEFRELAY)); }
    QTimeEdit* Picker(int id)
    {
        CFormDefRelay* form = RelayForm();
        return form ? static_cast<QTimeEdit*>(form->item(id).widget()) : nullptr;
    }

    // The time Event1.bvc holds under an item, read by a reader of its own.
    static std::string Stored(const ConfigTextItem& item)
    {
        CBVConfig settings;
        if (settings.Open(".\\Comp1\\Event1.bvc", 0) != 0)
            return "<unreadable>";
        return ::ReadItem(settings, item);
    }
};

// The child's part: tries typed into one picker, at the pace of
// BV_KEY_DELAY_MS; each line of what it found goes to its output.
TEST_F(RelayTimeKeysOnX, DISABLED_TypedTimesAreStoredAsTyped)
{
    const int delay = EnvInt("BV_KEY_DELAY_MS", 40);
    const int tries = EnvInt("BV_TRIES", 4);
    const bool duration = EnvInt("BV_DURATION", 0) != 0;
    BatchMadeOnce("competition.txt", kCompetition);
    StoreProfile({{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}});
    Start();
    WaitUntilPlaced();
    Activate();
    const int id = duration ? CFormDefRelay::IDC_DURATION : CFormDefRelay::IDC_START;
    const ConfigTextItem item = duration ? EventItems::kRelayDuration : EventItems::RelayTime(1);

    std::mt19937 random(static_cast<unsigned>(EnvInt("BV_SEED", 1) * 7919 + delay));
    int wrong = 0;
    for (int t = 0; t < tries; ++t) {
        // A time whose hours and minutes both differ from the one shown.
        QTimeEdit* picker = Picker(id);
        ASSERT_NE(picker, nullptr);
        const QTime shown = picker->time();
        int hours, minutes;
        do {
            hours = static_cast<int>(random() % (duration ? 3 : 24));
            minutes = static_cast<int>(random() % 60);
        } while (hours == shown.hour() || minutes == shown.minute());
        const int typed = hours * 100 + minutes;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04d", typed);
        const bool enter = t % 2 == 1;

        ClickHours(*picker);
        // Each key its own key stroke, at the same pace to the last.
        QStringList keys = {"key", "--delay", QString::number(delay)};
        for (const char* d = digits; *d != '\0'; ++d)
            keys << QString(QChar(*d));
        keys << (enter ? "Return" : "Tab");
        Xdotool(keys);
        Settle();
        const std::string stored = Stored(item);
        const bool right = stored == Clock(typed);
        wrong += right ? 0 : 1;
        std::printf("try %d: typed %s%s, stored %s%s\n", t + 1, digits, enter ? " Enter" : " Tab", stored.c_str(),
                    right ? "" : "  WRONG");
        std::fflush(stdout);
    }
    std::printf("wrong %d of %d at %d ms a key\n", wrong, tries, delay);
    EXPECT_EQ(wrong, 0);
}

// Runs the part above as a child on an X server of its own, under openbox.
// BV_KEY_TRIES (default 4) tries at each pace; a run of 50 under load is
// scripts/load.sh cpu with BV_KEY_TRIES=50.
void TypeOnX(bool duration)
{
    TempFolder scratch;
    XServer x;
    if (!x.Start(800, 600, scratch.Path()))
        GTEST_SKIP() << "no Xvfb (scripts/deps.sh installs it)";
    if (!x.StartWindowManager())
        GTEST_SKIP() << "no openbox (scripts/deps.sh installs it)";
    if (!HaveTool("xdotool"))
        GTEST_SKIP() << "no xdotool (scripts/deps.sh installs it)";
    const std::string tries = std::to_string(EnvInt("BV_KEY_TRIES", 4));
    for (int delay : {10, 40, 120}) {
        SCOPED_TRACE(std::to_string(delay) + " ms a key");
        ChildProgram child(ChildProgram::ThisProgramRunning("RelayTimeKeysOnX.DISABLED_TypedTimesAreStoredAsTyped"),
                           {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Display(), "BV_KEY_DELAY_MS=" + std::to_string(delay),
                            "BV_TRIES=" + tries, std::string("BV_DURATION=") + (duration ? "1" : "0"),
                            // The sanitizer takes the X keyboard library's own string copies
                            // for overflows: it reads them whole.
                            "ASAN_OPTIONS=intercept_strndup=0:detect_leaks=0"},
                           scratch.File("child-" + std::to_string(delay) + ".out"));
        ASSERT_TRUE(child.Started());
        const int status = child.WaitForEnd(600000);
        const std::string out = child.Output();
        // What each try stored, in this test's output too.
        for (const std::string& line : Lines(out))
            if (line.rfind("try ", 0) == 0 || line.rfind("wrong ", 0) == 0)
                std::printf("%s\n", line.c_str());
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    }
}

TEST(RelayTimeKeysOnXTest, AStartTimeTypedIsTheStartTimeStored) { TypeOnX(false); }
TEST(RelayTimeKeysOnXTest, ATimePerRelayTypedIsTheTimeStored) { TypeOnX(true); }

}  // namespace relaytimekeysonxtest
}  // namespace bvtest
