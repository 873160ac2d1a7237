// A relay's start time and the time per relay typed as a secretary types
// them, on a real X server under a window manager at 800 x 600: a click on
// the hours, four digits at a steady pace (10, 40 or 120 ms a key) and Tab
// or Enter, every key an X event from outside the program. What the relay
// then holds in Event1.bvc is what was typed, every time. The typing runs
// in a child of this test program on an Xvfb of the test's own.
#include "tests/results/ui/FrameFixture.h"
#include "MadeOnce.h"
#include "XInput.h"

#include "foundation/files/BVConfig.h"
#include "results/data/EventItems.h"
#include "results/ui/forms/FormDefRelay.h"

#include <QLineEdit>
#include <QTimeEdit>

#include <cstdio>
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

class RelayTimeKeysOnX : public FrameFixture {
protected:
    // A click with the X server's pointer just inside the hours of a picker.
    static void ClickHours(QTimeEdit& picker)
    {
        auto* text = picker.findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        XClick(text, QPoint(text->fontMetrics().horizontalAdvance('0') / 2 + 3, text->height() / 2));
    }
    // What the item holds once the keys have been taken in: the event loop
    // runs until it holds `wanted`, or for as long as a loaded machine may
    // take to get there.
    static std::string StoredOnceTaken(const ConfigTextItem& item, const std::string& wanted)
    {
        std::string stored = Stored(item);
        for (int waited = 0; stored != wanted && waited < 10000; waited += 50) {
            QTest::qWait(50);
            stored = Stored(item);
        }
        return stored;
    }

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
        // Each key its own stroke, at the same pace to the last.
        std::vector<std::string> keys;
        for (const char* d = digits; *d != '\0'; ++d)
            keys.emplace_back(1, *d);
        keys.emplace_back(enter ? "Return" : "Tab");
        XKeys(keys, delay);
        const std::string stored = StoredOnceTaken(item, Clock(typed));
        const bool right = stored == Clock(typed);
        wrong += right ? 0 : 1;
        std::printf("try %d: typed %s%s, stored %s%s\n", t + 1, digits, enter ? " Enter" : " Tab", stored.c_str(),
                    right ? "" : "  WRONG");
        std::fflush(stdout);
    }
    std::printf("wrong %d of %d at %d ms a key\n", wrong, tries, delay);
    EXPECT_EQ(wrong, 0);
}

// Runs the part above as a child on an X server of its own, under openbox,
// at each pace. BV_KEY_TRIES (default 4) tries at each; the run of 50 under
// load: BV_KEY_TRIES=50 scripts/load.sh cpu results_ui_tests
// --gtest_filter='RelayTimeKeysOnXTest.*'.
void TypeOnX(bool duration)
{
    const std::string tries = std::to_string(EnvInt("BV_KEY_TRIES", 4));
    for (int delay : {10, 40, 120}) {
        SCOPED_TRACE(std::to_string(delay) + " ms a key");
        RunChildOnX("RelayTimeKeysOnX.DISABLED_TypedTimesAreStoredAsTyped",
                    {"BV_KEY_DELAY_MS=" + std::to_string(delay), "BV_TRIES=" + tries,
                     std::string("BV_DURATION=") + (duration ? "1" : "0")},
                    800, 600, {"try ", "wrong "});
    }
}

TEST(RelayTimeKeysOnXTest, AStartTimeTypedIsTheStartTimeStored) { TypeOnX(false); }
TEST(RelayTimeKeysOnXTest, ATimePerRelayTypedIsTheTimeStored) { TypeOnX(true); }

}  // namespace relaytimekeysonxtest
}  // namespace bvtest
