// A row of the start list being typed in BVRes's frame while the refresh
// timer runs: another program's write of the entries, the event, the
// competition or the shooters reloads the form around the open choice list
// and the row is stored as typed; the user's Escape still cancels it. Then
// the keys a secretary presses, as the grid's rules give them: Enter starts
// typing in the current cell, Enter and Tab go on, Shift+Enter or leaving
// the row stores it.
#include "tests/results/ui/forms/StartTypingFixture.h"

namespace starttyping {

// ---- A reload while a row is being typed

struct ReloadCase {
    const char* name;
    int list;             // the column whose list is open: club or class
    const char* written;  // what another program writes meanwhile
};

void PrintTo(const ReloadCase& c, std::ostream* out) { *out << c.name; }

class StartReloadFrameTest : public StartTypingFixture, public testing::WithParamInterface<ReloadCase> {};

// Target 2 of relay 1 is empty: "Nils Berg" typed, Enter, the list of the
// case's column opened; another program writes; the list is still open on
// the row, and choosing from it and Shift+Enter store the row as typed.
TEST_P(StartReloadFrameTest, TheRowBeingTypedIsStoredAsTypedAfterTheReload)
{
    const ReloadCase& c = GetParam();
    StartOnEntries(2);
    Click(1, kColName);
    Press(Qt::Key_Return);
    ASSERT_EQ(EditorAt(), std::make_pair(1, int(kColName)));
    Type("Nils Berg");
    Press(Qt::Key_Return);
    if (c.list == kColClass) {
        Type("L");  // Lillehammer
        Press(Qt::Key_Return);
    }
    ASSERT_EQ(EditorAt(), std::make_pair(1, c.list));
    Press(Qt::Key_Down);
    ASSERT_TRUE(Combo() && Combo()->Dropped());

    WriteElsewhere(c.written);
    EXPECT_EQ(EditorAt(), std::make_pair(1, c.list));
    ASSERT_TRUE(Combo() && Combo()->Dropped());
    EXPECT_EQ(Form().CellText(1, kColName), "Nils Berg");

    Type(c.list == kColClub ? "H" : "J");  // Hamar, Junior
    Press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(EditorAt(), std::make_pair(-1, -1));
    const Stored stored = StoredAt({2}).at(0);
    ASSERT_NE(stored.number, 0) << "nothing stored";
    EXPECT_EQ(stored.shooter, c.list == kColClub ? "Nils Berg\t3\t0" : "Nils Berg\t2\t2");
    EXPECT_EQ(Form().CellText(1, kColName), "Nils Berg");
}

INSTANTIATE_TEST_SUITE_P(
    ReloadWhileTyping, StartReloadFrameTest,
    testing::Values(ReloadCase{"clubs-Reg", kColClub, "res entry . 1 1 5 1002 --class 1"},
                    ReloadCase{"clubs-Event", kColClub, "cfg set Comp1/Event1.bvc 5 1 521 Finale"},
                    ReloadCase{"clubs-Comp", kColClub, "cfg set Comp1/Comp.bvc 2 1 15 1"},
                    ReloadCase{"clubs-Shooter", kColClub, "res shooter . 2001 'Eva Lie' --club 2 --class 2"},
                    ReloadCase{"classes-Reg", kColClass, "res entry . 1 1 5 1002 --class 1"},
                    ReloadCase{"classes-Event", kColClass, "cfg set Comp1/Event1.bvc 5 1 521 Finale"},
                    ReloadCase{"classes-Comp", kColClass, "cfg set Comp1/Comp.bvc 2 1 15 1"},
                    ReloadCase{"classes-Shooter", kColClass, "res shooter . 2001 'Eva Lie' --club 2 --class 2"}),
    [](const testing::TestParamInfo<ReloadCase>& info) {
        std::string name = info.param.name;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

class StartTypingFrameTest : public StartTypingFixture {};

TEST_F(StartTypingFrameTest, EscapeStillCancelsTheRowAfterAReload)
{
    StartOnEntries(2);
    Click(1, kColName);
    Press(Qt::Key_Return);
    Type("Nils Berg");
    Press(Qt::Key_Return);
    Press(Qt::Key_Down);
    WriteElsewhere("res entry . 1 1 5 1002 --class 1");
    ASSERT_EQ(EditorAt(), std::make_pair(1, int(kColClub)));
    Press(Qt::Key_Escape);
    EXPECT_EQ(EditorAt(), std::make_pair(-1, -1));
    EXPECT_EQ(Frame().PaneText(CMainFrame::kMessagePane), "Avbrutt");
    EXPECT_EQ(EntryAt(2), "");
    EXPECT_EQ(Form().CellText(1, kColName), "");
    // The next refresh keeps it so.
    NextRefresh();
    EXPECT_EQ(Form().CellText(1, kColName), "");
    EXPECT_EQ(EntryAt(2), "");
}

// ---- The keys of a row

// What a secretary presses for a new shooter on target 2, from the moment
// the form is on the screen, and what the start list holds after.
struct KeysCase {
    const char* name;
    int startNrMode;  // the event's choice of number column: 0 S.Nr, 1 Bib Nr
    std::function<void()> keys;
    std::string shooter;  // the stored shooter of target 2
    std::pair<int, int> editorAfter;
    int startTarget = 1;  // the target current when the form shows
};

TEST_F(StartTypingFrameTest, TheKeysOfANewRow)
{
    // F6 twice: from the tab strip through the tree to the start list.
    auto toGrid = [] {
        Press(Qt::Key_F6);
        Press(Qt::Key_F6);
    };
    const KeysCase cases[] = {
        {"S.Nr shown: Enter, Enter past S.Nr, name, club, class, Shift+Enter", 0,
         [&] {
             toGrid();
             Press(Qt::Key_Down);
             Press(Qt::Key_Return);
             EXPECT_EQ(EditorAt(), std::make_pair(1, int(kColStartNr)));
             Press(Qt::Key_Return);
             Type("Nils Berg");
             Press(Qt::Key_Return);
             Type("L");
             Press(Qt::Key_Return);
             Type("J");
             Press(Qt::Key_Return, Qt::ShiftModifier);
         },
         "Nils Berg\t2\t2", {-1, -1}},
        {"S.Nr shown: Enter through every cell stores the row and opens the next", 0,
         [&] {
             toGrid();
             Press(Qt::Key_Down);
             Press(Qt::Key_Return);
             Press(Qt::Key_Return);
             Type("Odd Vik");
             Press(Qt::Key_Return);
             Type("L");
             for (int cell = kColClub; cell <= kLastEntryColumn; ++cell)
                 Press(Qt::Key_Return);
         },
         "Odd Vik\t2\t0", {2, kColStartNr}},
        {"Bib Nr shown: Enter types into the bib at once", 1,
         [&] {
             toGrid();
             Press(Qt::Key_Down);
             Press(Qt::Key_Return);
             EXPECT_EQ(EditorAt(), std::make_pair(1, int(kColBib)));
             Type("C9");
             Press(Qt::Key_Tab);
             Type("Lise Dahl");
             Press(Qt::Key_Tab);
             Type("H");
             Press(Qt::Key_Return, Qt::ShiftModifier);
         },
         "Lise Dahl\t3\t0", {-1, -1}},
        {"Bib Nr shown: Enter past the last cell stores the row and opens the next one's bib", 1,
         [&] {
             Click(1, kColName);
             Press(Qt::Key_Return);
             Type("Anne Moe");
             for (int cell = kColName; cell <= kLastEntryColumn; ++cell)
                 Press(Qt::Key_Return);
         },
         "Anne Moe\t0\t0", {2, kColBib}},
        {"a click on another row with the club list open and no club chosen", 0,
         [&] {
             Click(1, kColName);
             Press(Qt::Key_Return);
             Type("Eli Sand");
             Press(Qt::Key_Return);
             Press(Qt::Key_Down);
             Click(4, kColName);
         },
         "Eli Sand\t0\t0", {-1, -1}},
        {"Shift+Enter on the club cell with no club chosen", 0,
         [&] {
             Click(1, kColName);
             Press(Qt::Key_Return);
             Type("Tor Lie");
             Press(Qt::Key_Return);
             Press(Qt::Key_Return, Qt::ShiftModifier);
         },
         "Tor Lie\t0\t0", {-1, -1}},
        // The form shows with target 2's row current, the focus in the tree:
        // a click on the row's current cell brings the focus to the start
        // list and no more, so Enter starts the row there as it does after
        // the keys.
        {"a click on the current cell from the tree, then Enter, Enter to the name", 0,
         [&] {
             Click(1, kColStartNr);
             EXPECT_EQ(EditorAt(), std::make_pair(-1, -1));
             Press(Qt::Key_Return);
             EXPECT_EQ(EditorAt(), std::make_pair(1, int(kColStartNr)));
             Press(Qt::Key_Return);
             EXPECT_EQ(EditorAt(), std::make_pair(1, int(kColName)));
             Type("Siv Holm");
             Press(Qt::Key_Return, Qt::ShiftModifier);
         },
         "Siv Holm\t0\t0", {-1, -1}, 2},
        // In the start list already, a second click on the current cell
        // opens it.
        {"a second click on the current cell opens it", 0,
         [&] {
             Click(1, kColName);
             Click(1, kColName);
             EXPECT_EQ(EditorAt(), std::make_pair(1, int(kColName)));
             Type("Siv Holm");
             Press(Qt::Key_Return, Qt::ShiftModifier);
         },
         "Siv Holm\t0\t0", {-1, -1}},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        startformtest::ToolAll({"res entry . 1 1 2 0", "cfg set Comp1/Comp.bvc 3 1 17 " + std::to_string(c.startNrMode)});
        StartOnEntries(c.startTarget);
        c.keys();
        const Stored stored = StoredAt({2}).at(0);
        EXPECT_NE(stored.number, 0) << "nothing stored";
        EXPECT_EQ(stored.shooter, c.shooter);
        EXPECT_EQ(EditorAt(), c.editorAfter);
        Exit();
        app = std::make_unique<CBVResApp>();
    }
}

// Row after row: a secretary types a shooter, ends the row with Shift+Enter
// and goes on at once with Enter on the next target, at the cell a row is
// typed from, whichever number column the event shows; no Home, no arrow.
TEST_F(StartTypingFrameTest, RowAfterRowWithShiftEnterAndEnter)
{
    struct Case {
        int startNrMode;
        int firstColumn;  // where a row is typed from
        int enters;       // the Enters from there to the name
    };
    for (const Case& c : {Case{0, kColStartNr, 1}, Case{1, kColBib, 1}}) {
        SCOPED_TRACE("number column mode " + std::to_string(c.startNrMode));
        startformtest::ToolAll({"res entry . 1 1 2 0", "res entry . 1 1 3 0",
                                "cfg set Comp1/Comp.bvc 3 1 17 " + std::to_string(c.startNrMode)});
        StartOnEntries(1);
        Click(1, c.firstColumn);
        for (const auto& [row, name] : {std::pair{1, "Nils Berg"}, std::pair{2, "Lise Dahl"}}) {
            Press(Qt::Key_Return);
            ASSERT_EQ(EditorAt(), std::make_pair(row, c.firstColumn));
            for (int n = 0; n < c.enters; ++n)
                Press(Qt::Key_Return);
            ASSERT_EQ(EditorAt(), std::make_pair(row, int(kColName)));
            Type(name);
            Press(Qt::Key_Tab);
            Type("H");  // Hamar
            Press(Qt::Key_Return, Qt::ShiftModifier);
            EXPECT_EQ(EditorAt(), std::make_pair(-1, -1));
            EXPECT_EQ(Grid().m_currentRow, row + 1);
            EXPECT_EQ(Grid().m_currentColumn, c.firstColumn);
        }
        const std::vector<Stored> stored = StoredAt({2, 3});
        EXPECT_EQ(stored.at(0).shooter, "Nils Berg\t3\t0");
        EXPECT_EQ(stored.at(1).shooter, "Lise Dahl\t3\t0");
        Exit();
        app = std::make_unique<CBVResApp>();
    }
}

// However the secretary came to target 2's row, the same keys start it:
// the first Enter opens the row's first cell, the second the name. A click
// that brings the focus from the tree to the grid makes a cell current and
// opens nothing, even on the cell that was current already.
TEST_F(StartTypingFrameTest, TheKeysThatStartARowAreTheSameHoweverTheRowWasReached)
{
    struct Way {
        const char* name;
        int startTarget;  // current when the form shows, the focus in the tree
        bool click;       // a click on target 2's first cell, else F6, F6 and Down
    };
    const Way ways[] = {
        {"a click on the current cell", 2, true},
        {"a click on the cell of the next row", 1, true},
        {"the keys: F6 to the grid, Down", 1, false},
    };
    for (const auto& [startNrMode, firstColumn] : {std::pair{0, int(kColStartNr)}, std::pair{1, int(kColBib)}})
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + ", number column mode " + std::to_string(startNrMode));
            startformtest::ToolAll(
                {"res entry . 1 1 2 0", "cfg set Comp1/Comp.bvc 3 1 17 " + std::to_string(startNrMode)});
            StartOnEntries(way.startTarget);
            if (way.click) {
                Click(1, firstColumn);
            } else {
                Press(Qt::Key_F6);
                Press(Qt::Key_F6);
                Press(Qt::Key_Down);
            }
            EXPECT_EQ(EditorAt(), std::make_pair(-1, -1));
            Press(Qt::Key_Return);
            EXPECT_EQ(EditorAt(), std::make_pair(1, firstColumn));
            Press(Qt::Key_Return);
            EXPECT_EQ(EditorAt(), std::make_pair(1, int(kColName)));
            Press(Qt::Key_Escape);
            Exit();
            app = std::make_unique<CBVResApp>();
        }
}

// ---- The name editor

// What the secretary does in the name cell of target 2 after typing a name
// there, and the name the row is stored with. The name cell offers the
// persons of the register and takes any name typed.
struct NameCase {
    const char* name;
    const char* first;            // typed into the empty cell first
    std::function<void()> keys;   // then
    const char* stored;
};

TEST_F(StartTypingFrameTest, TheNameCellTakesWhatIsTypedAsEveryOtherField)
{
    const NameCase cases[] = {
        {"Ctrl+A and a new name put the new name in the old one's place", "Jorunn B\xf8" "e",
         [] {
             Press(Qt::Key_A, Qt::ControlModifier);
             Type("Nils Berg");
         },
         "Nils Berg"},
        {"Ctrl+A over a person the list completed", "Ka",
         [] {
             Press(Qt::Key_A, Qt::ControlModifier);
             Type("Nils Berg");
         },
         "Nils Berg"},
        {"Ctrl+A and Backspace empty the cell for the next name", "Per Dal",
         [] {
             Press(Qt::Key_A, Qt::ControlModifier);
             Press(Qt::Key_Backspace);
             Type("Nils Berg");
         },
         "Nils Berg"},
        {"Ctrl+A and Delete empty the cell for the next name", "Per Dal",
         [] {
             Press(Qt::Key_A, Qt::ControlModifier);
             Press(Qt::Key_Delete);
             Type("Nils Berg");
         },
         "Nils Berg"},
        {"Home puts what is typed in front", "Berg",
         [] {
             Press(Qt::Key_Home);
             Type("Nils ");
         },
         "Nils Berg"},
        {"End after Ctrl+A goes on at the end", "Odd",
         [] {
             Press(Qt::Key_A, Qt::ControlModifier);
             Press(Qt::Key_End);
             Type(" Vik");
         },
         "Odd Vik"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        startformtest::ToolAll({"res entry . 1 1 2 0", "cfg set Comp1/Comp.bvc 3 1 17 0"});
        StartOnEntries(1);
        Click(1, kColName);
        Press(Qt::Key_Return);
        ASSERT_EQ(EditorAt(), std::make_pair(1, int(kColName)));
        ASSERT_TRUE(Combo() != nullptr) << "the name cell offers the register's persons";
        Type(c.first);
        c.keys();
        Press(Qt::Key_Tab);
        Type("H");  // Hamar
        Press(Qt::Key_Return, Qt::ShiftModifier);
        const Stored stored = StoredAt({2}).at(0);
        EXPECT_NE(stored.number, 0) << "nothing stored";
        EXPECT_EQ(stored.shooter, std::string(c.stored) + "\t3\t0");
        Exit();
        app = std::make_unique<CBVResApp>();
    }
}

}  // namespace starttyping
