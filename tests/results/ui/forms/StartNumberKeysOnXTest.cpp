// Start numbers typed into the start list as a secretary types them, through
// the frame on a real X server under a window manager at 800 x 600, every
// key an X event from outside the program: a click on the row's S.Nr cell,
// Enter, the digits, Shift+Enter. A typed number is that shooter or a word
// why it cannot be used here, never the start of another number; a shooter
// the event has already is not entered again without a word; and Enter in
// the question "Vil du endre skytteren på dette startnummeret?" keeps the
// person rather than making a second one. The entries, shooters, start
// numbers and persons are compared byte for byte with what they were, or
// read back. The typing runs in a child of this test program on an Xvfb of
// the test's own.
#include "ModalDriver.h"
#include "XInput.h"
#include "tests/results/ui/forms/StartTypingFixture.h"

#include "platform/ui/Prompter.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace starttyping {
namespace startnumberkeysonxtest {

using bvtest::TempFolder;

// Beside the entries fixture's shooters: 1 a Veteran, a class event 1 does
// not have; 10 entered at relay 1 target 5; 12 and 13 without a club.
const std::string kMoreShooters = R"(res shooter . 1 'Eva Lie' --club 2 --class 3
res shooter . 10 'Tor Bakke' --club 3 --class 1
res shooter . 12 'Nils Uten' --class 2
res shooter . 13 'Siv Uten' --class 1
res entry . 1 1 5 10 --class 1
)";

// The files a save of a row may write.
const char* const kFiles[] = {"Comp1/Reg1.bvd", "Comp1/Shooter.bvd", "Comp1/StartNr.bvd", "Common/Person.BVD"};
using Bytes = std::map<std::string, std::string>;
Bytes ReadFiles()
{
    Bytes bytes;
    for (const char* file : kFiles)
        bytes[file] = std::filesystem::exists(file) ? TempFolder::Read(file) : "<none>";
    return bytes;
}

// The lines of a listing but the one that begins with `prefix`.
std::vector<std::string> Without(std::vector<std::string> lines, const std::string& prefix)
{
    std::erase_if(lines, [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return lines;
}

class StartNumberKeysOnX : public StartTypingFixture {
protected:
    void SetUp() override
    {
        platform::SetPrompter(&prompter);
        startformtest::LayCompetition(startformtest::kCompetition + kMoreShooters);
    }
    // BVRes on relay 1 of event 1, where the manager put it.
    void StartOnRelayOne()
    {
        StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                      {"Target", 1}});
        Start([](CBVResApp& a) { return std::make_unique<CountingFrame>(a); });
        WaitUntilPlaced();
        Activate();
    }
    // A click on the S.Nr cell of the target's row: the cell becomes current
    // (the focus comes to the start list), and Enter opens it.
    void ClickNumber(int target)
    {
        CGridList& grid = Grid();
        bvtest::ScrollGridToCell(grid, target - 1, kColStartNr);
        bvtest::XClick(grid.viewport(), grid.CellRect(target - 1, kColStartNr).center());
    }
    std::vector<std::string> Told() const
    {
        std::vector<std::string> told;
        for (const platform::Question& q : prompter.Questions())
            if (q.kind == platform::QuestionKind::Message)
                told.push_back(q.text);
        return told;
    }

    bvtest::XKeyReleases keys;
};

// Enter on the question once the window manager has given it the focus. A
// box Enter leaves open is closed with Escape, so that the test goes on.
void EnterOn(platform::Dialog& box)
{
    EXPECT_TRUE(bvtest::RunEventsUntil([&] { return box.isActiveWindow(); }, 15000)) << "the question never had the focus";
    bvtest::XKeys({"Return"});
    if (!bvtest::RunEventsUntil([&] { return !box.isVisible(); }, 15000)) {
        ADD_FAILURE() << "Enter answered nothing";
        box.OnCancel();
    }
}

struct NumberCase {
    const char* name;
    int target;                     // an empty target of relay 1
    std::vector<std::string> keys;  // after the click on its S.Nr cell
    int answer;                     // to a message box (0: none expected)
    bool asked;                     // the question of the number's shooter comes (Enter answers it)
    int stored;                     // the number the target holds after (0: none)
    const char* told;               // the start of the one word told, or nullptr
    const char* shooter;            // the stored number's shooter read back; nullptr: every shooter as he was
};

TEST_F(StartNumberKeysOnX, DISABLED_ATypedNumberIsThatShooterOrAWord)
{
    StartOnRelayOne();
    // No case clicks the cell the one before left current: a second click
    // there would open it, and Enter then go on to the next cell.
    const NumberCase cases[] = {
        {"\"1\" where only 10 is offered: shooter 1 is a Veteran", 2, {"Return", "1", "shift+Return"}, 0, false, 0,
         "Startnummer 1 er Eva Lie i klassen Veteran, som \xF8velsen ikke har.", nullptr},
        {"a number nobody has", 4, {"Return", "3", "0", "shift+Return"}, 0, false, 0,
         "Startnummer 30 finnes ikke i stevnet.", nullptr},
        {"10 is at target 5 already: No keeps him there", 2, {"Return", "1", "0", "shift+Return"},
         platform::IDNO, false, 0, "Tor Bakke (startnummer 10) er allerede p\xE5meldt i \xF8velsen, p\xE5 lag 1 skive 5.",
         nullptr},
        {"a club-less shooter picked by number, Enter", 6, {"Return", "1", "2", "Return", "shift+Return"}, 0, false, 12,
         nullptr, nullptr},
        // His name typed anew over the number: the question comes, and Enter
        // changes the shooter on the number rather than make a second one.
        {"a club-less shooter renamed: Enter keeps the number",
         4,
         {"Return", "1", "3", "Return", "ctrl+a", "s", "i", "v", "space", "u", "t", "n", "e", "shift+Return"},
         0,
         true,
         13,
         nullptr,
         "Siv Utne\t0\t1"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::printf("case: %s\n", c.name);
        const Bytes before = ReadFiles();
        const startformtest::Registers was = startformtest::ReadRegisters();
        prompter.Clear();
        if (c.answer != 0)
            prompter.AnswerMessage(c.answer);
        // The question is answered by the user's Enter, whichever answer has
        // the focus.
        bvtest::ModalDriver driver;
        driver.Next(CDlgChoice::IDD, [](platform::Dialog& box) { EnterOn(box); });
        ClickNumber(c.target);
        keys.Send(c.keys, [&] { return EditorAt() == std::make_pair(-1, -1); });
        EXPECT_EQ(EditorAt(), std::make_pair(-1, -1));

        EXPECT_EQ(driver.Done(), c.asked) << "the question of the number's shooter";
        const std::vector<std::string> told = Told();
        for (const std::string& line : told)
            std::printf("told: %s\n", line.c_str());
        if (c.told == nullptr) {
            EXPECT_TRUE(told.empty());
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].rfind(c.told, 0), 0u) << told[0];
        }
        const Bytes after = ReadFiles();
        const startformtest::Registers now = startformtest::ReadRegisters();
        const std::string place = "1\t" + std::to_string(c.target) + "\t";
        EXPECT_EQ(NumberIn(now.entries, c.target), c.stored);
        if (c.stored == 0) {
            // A refusal writes nothing anywhere.
            EXPECT_EQ(after, before);
            continue;
        }
        // The row holds the shooter as picked; the other rows, the sequence
        // of start numbers and the persons are as they were.
        EXPECT_EQ(Without(now.entries, place), Without(was.entries, place));
        EXPECT_EQ(after.at("Comp1/StartNr.bvd"), before.at("Comp1/StartNr.bvd")) << "a new start number was taken";
        EXPECT_EQ(after.at("Common/Person.BVD"), before.at("Common/Person.BVD"));
        const std::string number = std::to_string(c.stored) + "\t";
        if (c.shooter == nullptr) {
            // No second record of him: every shooter read back as before.
            EXPECT_EQ(now.shooters, was.shooters);
        } else {
            EXPECT_EQ(ShooterIn(now.shooters, c.stored), c.shooter);
            EXPECT_EQ(Without(now.shooters, number), Without(was.shooters, number));
        }
    }
}

TEST(StartNumberKeysOnXTest, ATypedNumberIsThatShooterOrAWordAndEnterKeepsThePerson)
{
    bvtest::RunChildOnX("StartNumberKeysOnX.DISABLED_ATypedNumberIsThatShooterOrAWord", {}, 800, 600,
                        {"case: ", "told: "}, 300000);
}

}  // namespace startnumberkeysonxtest
}  // namespace starttyping
