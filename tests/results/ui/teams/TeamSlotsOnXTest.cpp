// The team entries form's member slots as a secretary uses them, through the
// frame on a real X server under a window manager at 800 x 600, every key and
// click an X event from outside the program: a click on a member's name and
// Enter after Enter over slots of every kind changes no byte of Team.bvd;
// a click on a slot, Enter, a start number and Enter store that shooter in
// that very slot (Team.bvd byte for byte as bvtool writes the member) or
// nothing with a word, on every kind of slot, whichever slot the keys before
// left current; a typed name's start picks as ever. The typing runs in a
// child of this test program on an Xvfb of the test's own.
#include "tests/results/ui/FrameFixture.h"
#include "tests/results/ui/teams/TeamFormFixture.h"
#include "XInput.h"

#include "platform/ui/ScriptedPrompter.h"
#include "results/screens/teams/TeamColumns.h"
#include "results/ui/teams/FormTeamReg.h"

#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bvtest {
namespace teamslotsonxtest {

using namespace results;
using F = CFormTeamReg;

class TeamSlotsOnX : public FrameFixture {
protected:
    // The lists fixture's competition 1 with team shooting 1 as `team`
    // makes it, BVRes on team 1 of it, the window where the manager put it.
    F& StartOnTeamOne(const std::string& team)
    {
        std::string log;
        const std::string work = folder.File("work");
        EXPECT_EQ(liststest::MakeFixture(work, &log), 0) << log;
        std::filesystem::current_path(work);
        const ToolRun run = RunTool("res team . 1 " + team);
        EXPECT_EQ(run.status, 0) << run.err;
        platform::SetPrompter(&prompter);
        StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", EVENT_TEAMS}, {"Day", 1},
                      {"Relay", 1}});
        Start();
        WaitUntilPlaced();
        Activate();
        auto* form = dynamic_cast<F*>(Frame().Panes().PlacedForm(FORMID_TEAMREG));
        EXPECT_NE(form, nullptr);
        return *form;
    }
    void TearDown() override { platform::SetPrompter(nullptr); }

    // A click on slot s's member, where the secretary points: the slot's
    // name becomes the current cell, not yet open, whatever was current
    // before, and the same when it was current already (an editor the click
    // opened would take the Enter meant to open it, and go on to the next
    // slot for the number typed).
    static void ClickRow(F& form, int slot)
    {
        CGridList& grid = form.Grid();
        XClick(grid.viewport(), grid.CellRect(slot - 1, kMemberName).center());
        EXPECT_EQ(grid.m_currentRow, slot - 1) << "the click made another slot current";
        EXPECT_EQ(grid.EditorWindow(), nullptr) << "the click opened the slot";
    }
    // The keys sent from outside, each its own stroke, and the event loop run
    // until the program has taken every one and no editor is open any more.
    void TypeUntilTaken(F& form, const std::vector<std::string>& keys)
    {
        keyReleases.Send(keys, [&] { return form.Grid().EditorWindow() == nullptr; });
    }
    static std::string Cells(F& form)
    {
        std::string cells;
        for (int r = 0; r < form.Grid().GetItemCount(); ++r)
            cells += std::to_string(r + 1) + " '" + form.Grid().GetItemText(r, kMemberName) + "' ";
        return cells;
    }

    platform::ScriptedPrompter prompter;
    XKeyReleases keyReleases;
};

// Six slots of team 1 ("Fjellby 1", club 11), one of each kind: 1 Ola, whom
// the list offers; 2 Per of another club, whom it does not, beside Mari; 3
// empty, offering Mari; 4 Kari in a row of the Veterans, whom nobody of the
// club fits (a text cell); 5 empty in that row; 6 Jon in no row at all.
const char* const kEverySlotKind =
    "Size=6 Represent=0 EntryClub1=11 RowEvent1=1 RowOption1=3 RowCodes1=1 RowEvent2=1 RowOption2=2 RowCodes2=3 "
    "member=1:1:1:1 member=1:2:3:1 member=1:3:0:0 member=1:4:2:1 member=1:5:0:0 member=1:6:8:1 member=2:1:0:0";

TEST_F(TeamSlotsOnX, DISABLED_EnterAfterEnterOverEverySlotKindChangesNothing)
{
    F& form = StartOnTeamOne(kEverySlotKind);
    ASSERT_EQ(form.Grid().GetItemCount(), 6);
    const std::string members = TempFolder::Read("Comp1/Team.bvd");
    const std::string settings = TempFolder::Read("Comp1/Team.bvc");
    const std::string shown = Cells(form);
    std::printf("slots: %s\n", shown.c_str());

    // The click makes the first name current; Enter opens it, and each
    // Enter after takes the edit on to the next slot, past the last.
    ClickRow(form, 1);
    TypeUntilTaken(form, std::vector<std::string>(7, "Return"));
    std::printf("after: %s\n", Cells(form).c_str());
    EXPECT_EQ(TempFolder::Read("Comp1/Team.bvd"), members);
    EXPECT_EQ(TempFolder::Read("Comp1/Team.bvc"), settings);
    EXPECT_EQ(Cells(form), shown);
    EXPECT_EQ(form.item(F::IDC_COUNT).text(), "4");
    EXPECT_TRUE(prompter.Log().empty());
}

// Team 1 representing the organisation: every Senior of event 1 that no
// other team has fits its four slots (Ola in slot 1; Ole 7 and Siri 11 free).
const char* const kTypedNumbers =
    "Size=4 Represent=1 RowEvent1=1 RowOption1=4 RowCodes1=1 member=1:1:1:1 member=1:2:0:0 member=1:3:0:0 "
    "member=1:4:0:0";

TEST_F(TeamSlotsOnX, DISABLED_ATypedStartNumberStoresThatShooter)
{
    F& form = StartOnTeamOne(kTypedNumbers);
    struct Case {
        const char* name;
        int slot;
        std::vector<std::string> keys;
        int stored;  // the slot's start number afterwards
        bool told;   // a word that nobody fits
    };
    const Case cases[] = {
        {"a number in the list", 2, {"1", "1"}, 11, false},
        {"a number not in the list", 3, {"3", "0"}, 0, true},
        {"a number only the start of one in the list", 4, {"1"}, 0, true},
        {"a name's start", 4, {"O", "l"}, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Clear();
        if (c.told)
            prompter.AnswerMessage(platform::IDOK);
        // The row clicked, its name opened with Enter, typed, Enter; the
        // next slot's editor Enter opened is left with Escape.
        ClickRow(form, c.slot);
        std::vector<std::string> keys = {"Return"};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keys.insert(keys.end(), {"Return", "Escape"});
        TypeUntilTaken(form, keys);
        EXPECT_EQ(teamformtest::Member(1, c.slot, 1).first, c.stored);
        const std::vector<std::string> told = prompter.Log();
        EXPECT_EQ(told.size(), c.told ? 1u : 0u);
        for (const std::string& line : told)
            std::printf("told: %s\n", line.c_str());
    }
    // Nothing else moved: Ola stays in slot 1.
    EXPECT_EQ(teamformtest::Member(1, 1, 1), (std::pair<int, int>{1, 1}));
}

// Team 1 representing the organisation, with a row on event 1's Seniors and
// one on event 2's Veterans: 1 Ola, whom the list offers; 2 Per, whom
// another team holds; 3 empty, offering Ole and Siri; 4 Jon in the
// Veterans' row, which no shooter fits (a text cell); 5 empty in that row;
// 6 Tor in no row at all.
const char* const kSlotKinds =
    "Size=6 Represent=1 RowEvent1=1 RowOption1=3 RowCodes1=1 RowEvent2=2 RowOption2=2 RowCodes2=3 "
    "member=1:1:1:1 member=1:2:3:1 member=1:3:0:0 member=1:4:8:2 member=1:5:0:0 member=1:6:10:1";

TEST_F(TeamSlotsOnX, DISABLED_ClickEnterNumberEnterGoesIntoThatSlot)
{
    F& form = StartOnTeamOne(kSlotKinds);
    ASSERT_EQ(form.Grid().GetItemCount(), 6);
    const std::string settings = TempFolder::Read("Comp1/Team.bvc");
    struct Case {
        const char* name;
        int slot;
        std::string number;
        int stored;  // the start number the slot holds after; -1: as it was, with a word
    };
    // In slot order: each click falls on the slot the Enter and Escape
    // before left current, as when a secretary goes down the team.
    const Case cases[] = {
        {"a member the list offers, another typed", 1, "7", 7},
        {"a member another team holds, one free typed", 2, "1", 1},
        {"an empty slot", 3, "11", 11},
        {"a member in a row nobody fits", 4, "2", -1},
        {"an empty slot in that row", 5, "9", -1},
        {"a member in no row", 6, "10", -1},
        {"a number another team holds", 1, "5", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Clear();
        if (c.stored < 0)
            prompter.AnswerMessage(platform::IDOK);
        const std::string before = TempFolder::Read("Comp1/Team.bvd");
        // The member stored as bvtool stores it, in a copy of the office.
        std::string expected = before;
        if (c.stored >= 0) {
            const std::string copy = folder.File("expected");
            std::filesystem::remove_all(copy);
            std::filesystem::copy(".", copy, std::filesystem::copy_options::recursive);
            const ToolRun run = RunTool("res team " + copy + " 1 member=1:" + std::to_string(c.slot) + ":" +
                                        std::to_string(c.stored) + ":1");
            ASSERT_EQ(run.status, 0) << run.err;
            expected = TempFolder::Read(copy + "/Comp1/Team.bvd");
        }
        // The slot clicked, Enter, the number, Enter; the next slot's editor
        // that Enter opened is left with Escape (past the last slot there is
        // none).
        ClickRow(form, c.slot);
        std::vector<std::string> keys = {"Return"};
        for (char digit : c.number)
            keys.push_back(std::string(1, digit));
        keys.push_back("Return");
        if (c.slot < 6)
            keys.push_back("Escape");
        TypeUntilTaken(form, keys);
        std::printf("slots: %s\n", Cells(form).c_str());
        EXPECT_EQ(TempFolder::Read("Comp1/Team.bvd"), expected);
        EXPECT_EQ(TempFolder::Read("Comp1/Team.bvc"), settings);
        const std::vector<std::string> told = prompter.Log();
        EXPECT_EQ(told.size(), c.stored < 0 ? 1u : 0u);
        for (const std::string& line : told)
            std::printf("told: %s\n", line.c_str());
    }
}

TEST(TeamSlotsOnXTest, EnterAfterEnterOverEverySlotKindChangesNoByteOfTeamBvd)
{
    RunChildOnX("TeamSlotsOnX.DISABLED_EnterAfterEnterOverEverySlotKindChangesNothing", {}, 800, 600,
                {"slots: ", "after: "});
}

TEST(TeamSlotsOnXTest, ATypedStartNumberStoresThatShooterOrNothingWithAWord)
{
    RunChildOnX("TeamSlotsOnX.DISABLED_ATypedStartNumberStoresThatShooter", {}, 800, 600, {"told: "});
}

TEST(TeamSlotsOnXTest, ClickEnterNumberEnterOnEverySlotKindGoesIntoThatSlotOrIsRefusedWithAWord)
{
    RunChildOnX("TeamSlotsOnX.DISABLED_ClickEnterNumberEnterGoesIntoThatSlot", {}, 800, 600, {"slots: ", "told: "},
                300000);
}

}  // namespace teamslotsonxtest
}  // namespace bvtest
