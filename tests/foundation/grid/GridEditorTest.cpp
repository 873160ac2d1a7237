// The in-place editors: how each hands the edit on, what it reports, and how
// the value editor checks and completes a shot value while it is typed.
#include "foundation/grid/GridComboCore.h"
#include "foundation/grid/GridEditCore.h"
#include "foundation/grid/GridValueEditCore.h"
#include "GridHarness.h"

#include <gtest/gtest.h>

namespace {

using gridtest::LaneGrid;
using Log = std::vector<std::string>;

// ---- Moves between cells: the same for every editor except where a case says.

struct MoveCase {
    // Also serves as the test's name suffix through the generator at the instantiation, so each
    // entry needs a distinct name made only of letters, digits and underscores.
    const char* name;
    // EditAt must open an editor here: the body asserts a non-null editor before anything is
    // typed.
    int row, column;  // where the editor opens
    // Typed before the log is drained, so only the records caused by the key press are compared;
    // empty keeps the cell's starting text.
    std::string typed;
    // Key and modifier mask handed to Press; GM_SHIFT is the only modifier the table uses.
    int key;
    unsigned modifiers;
    // Exact records the owner receives for the press, in order; an empty list means the key
    // neither ended nor moved the edit.
    Log log;
    // Current cell afterwards; when an editor is still open it must sit on this same cell.
    int endRow, endColumn;
    // Compared with Kind() of the open editor; it also fixes the expected edit mode and
    // open-editor count, 1 when non-zero and 0 otherwise.
    int openKind;  // the editor open afterwards, 0 none
};

// Each row traces one key from one cell. Example: TabFromRowEndToNextRow opens the value editor at
// 2,4, and Tab ends it. Row 2 ends at column 4 (Shift+Right there stays put), so the next editor
// opens at 3,1 with an extra "sel 3" record. Tab past the last cell, Shift+Tab before the first
// and Shift+Enter end the edit in place. Shift+arrows at an edge report nothing and leave the same
// editor open.
const MoveCase kMoves[] = {
    {"TextTabToChoice", 0, 1, "Ola", GK_TAB, 0,
     {"end 0,1 'Ola'/3 0", "sel -2", "sel -2", "begin 0,2"}, 0, 2, GRID_CHOICE},
    {"ChoiceTabPassesFixedToValue", 0, 2, "", GK_TAB, 0,
     {"end 0,2 'Bravo'/6 2", "sel -2", "sel -2", "begin 0,4"}, 0, 4, GRID_VALUE},
    // The value editor passes only fixed columns, not skip-flagged ones.
    {"ValueTabStopsOnSkipColumn", 0, 4, "", GK_TAB, 0,
     {"end 0,4 '9'/1 123", "sel -2", "sel -2", "begin 0,5"}, 0, 5, GRID_TEXT},
    {"TextEnterMovesLikeTab", 1, 1, "", GK_RETURN, 0,
     {"end 1,1 'Name2'/5 0", "sel -2", "sel -2", "begin 1,2"}, 1, 2, GRID_CHOICE},
    // A check cell has no editor: the edit ends there.
    {"TextTabIntoCheckCell", 0, 5, "x", GK_TAB, 0, {"end 0,5 'x'/1 0", "sel -2", "sel -2"}, 0, 6, 0},
    {"TabFromRowEndToNextRow", 2, 4, "", GK_TAB, 0,
     {"end 2,4 '9'/1 123", "sel -2", "sel -2", "begin 3,1", "sel 3"}, 3, 1, GRID_TEXT},
    {"TabFromLastCellEndsTheEdit", 3, 5, "", GK_TAB, 0, {"end 3,5 ''/0 0", "sel -2"}, 3, 5, 0},
    {"ShiftTabFromFirstCellEndsTheEdit", 0, 1, "", GK_TAB, GM_SHIFT, {"end 0,1 'Name1'/5 0", "sel -2"}, 0, 1, 0},
    {"ShiftTabBackOverFixed", 1, 4, "", GK_TAB, GM_SHIFT,
     {"end 1,4 '9'/1 123", "sel -2", "sel -2", "begin 1,2"}, 1, 2, GRID_CHOICE},
    // The new row is not reported when no editor opens there.
    {"ShiftTabToPreviousRowEnd", 1, 1, "", GK_TAB, GM_SHIFT, {"end 1,1 'Name2'/5 0", "sel -2", "sel -2"}, 0, 6, 0},
    {"ShiftEnterEndsTheEdit", 1, 1, "Per", GK_RETURN, GM_SHIFT, {"end 1,1 'Per'/3 0", "sel -2"}, 1, 1, 0},
    {"ShiftDownMovesARow", 0, 1, "", GK_DOWN, GM_SHIFT,
     {"end 0,1 'Name1'/5 0", "sel -2", "sel -2", "begin 1,1", "sel 1"}, 1, 1, GRID_TEXT},
    {"ShiftUpInTopRowStays", 0, 1, "", GK_UP, GM_SHIFT, {}, 0, 1, GRID_TEXT},
    {"ShiftDownInLastRowStays", 3, 2, "", GK_DOWN, GM_SHIFT, {}, 3, 2, GRID_CHOICE},
    {"ShiftRightPassesFixed", 1, 2, "", GK_RIGHT, GM_SHIFT,
     {"end 1,2 'Bravo'/6 2", "sel -2", "sel -2", "begin 1,4"}, 1, 4, GRID_VALUE},
    {"ShiftRightAtRowEndStays", 2, 4, "", GK_RIGHT, GM_SHIFT, {}, 2, 4, GRID_VALUE},
    {"ShiftLeftFromValuePassesFixed", 1, 4, "", GK_LEFT, GM_SHIFT,
     {"end 1,4 '9'/1 123", "sel -2", "sel -2", "begin 1,2"}, 1, 2, GRID_CHOICE},
    {"EscapeCancelsText", 0, 1, "Kari", GK_ESCAPE, 0, {"end 0,1 null/4 -1", "sel -2"}, 0, 1, 0},
    {"EscapeCancelsChoice", 0, 2, "", GK_ESCAPE, 0, {"end 0,2 ''/0 -1", "sel -2"}, 0, 2, 0},
    // A cancelled value sends no record at all.
    {"EscapeCancelsValue", 0, 4, "1", GK_ESCAPE, 0, {"sel -2"}, 0, 4, 0},
};

// Fixture with no state of its own; each case builds a fresh LaneGrid, so one case's edits never
// reach the next.
class EditorMoves : public testing::TestWithParam<MoveCase> {};

// Opens, types, drains, presses, then checks the log, the current cell, the editor kind, the edit
// mode and the open-editor count, plus where the editor or the focus ended up.
TEST_P(EditorMoves, HandOnAndReport)
{
    const MoveCase& c = GetParam();
    LaneGrid g;
    ASSERT_NE(g.EditAt(c.row, c.column), nullptr);
    g.Type(c.typed);
    // Discards the records produced by opening and typing; without it the comparison below would
    // also hold those earlier records.
    g.owner.Take();
    g.Press(c.key, c.modifiers);
    EXPECT_EQ(g.owner.Take(), c.log);
    EXPECT_EQ(g.Current(), std::make_pair(c.endRow, c.endColumn));
    CGridEditorCore* editor = g.grid.Editor();
    // A closed editor counts as kind 0, the table's value for none.
    EXPECT_EQ(editor ? editor->Kind() : 0, c.openKind);
    // The grid's edit mode and the view's open-editor count must both match whether an editor is
    // open, and neither may exceed one.
    EXPECT_EQ(g.grid.m_editMode, c.openKind ? 1 : 0);
    EXPECT_EQ(g.view.openEditors, c.openKind ? 1 : 0);
    if (editor) {
        EXPECT_EQ(editor->Row(), c.endRow);
        EXPECT_EQ(editor->ColumnNumber(), c.endColumn);
    } else {
        // With no editor left, the grid itself takes focus back; the focus-out test below expects
        // the opposite when focus goes to another window.
        EXPECT_TRUE(g.grid.HasFocus());
    }
}

// The generator returns each case's own name, so a failure is reported by that name instead of by
// an index.
INSTANTIATE_TEST_SUITE_P(Table, EditorMoves, testing::ValuesIn(kMoves),
                         [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Columns 2 and 4 are flagged to skip. The text editor at 5 runs over 4, 3 and 2 to reach 1. The
// value editor at 4 passes only column 3 and stops on the skip-flagged 2. The choice editor at 2
// simply reaches 1.
TEST(GridEditorTest, ShiftLeftPassesSkipColumnsOnlyInTheTextEditor)
{
    struct Case {
        int column;
        int endColumn;
    } cases[] = {{5, 1}, {4, 2}, {2, 1}};  // text passes 4, 3 and 2; value stops on 2
    for (const Case& c : cases) {
        LaneGrid g;
        // Set on a fresh grid in each pass, before the editor opens, so the flags are already in
        // place when the move looks for its target.
        g.grid.Column(4)->m_skip = 1;
        g.grid.Column(2)->m_skip = 1;
        g.EditAt(1, c.column);
        g.Press(GK_LEFT, GM_SHIFT);
        EXPECT_EQ(g.Current(), std::make_pair(1, c.endColumn)) << c.column;
    }
}

// The owner refuses the editor at 0,2. The begin record still goes out, but no editor opens and
// the edit mode stays 0. The current cell is not moved back to 0,1.
TEST(GridEditorTest, VetoedMoveLeavesTheCurrentCellOnTheTarget)
{
    LaneGrid g;
    g.owner.vetoes = {{0, 2}};
    g.EditAt(0, 1);
    g.Press(GK_TAB);
    EXPECT_EQ(g.owner.Take(), (Log{"end 0,1 'Name1'/5 0", "sel -2", "sel -2", "begin 0,2"}));
    EXPECT_EQ(g.grid.Editor(), nullptr);
    EXPECT_EQ(g.grid.m_editMode, 0);
    EXPECT_EQ(g.Current(), std::make_pair(0, 2));
}

// Calling EditorFocusOut directly stands for focus moving to another window. For each editor kind,
// the end record carries what the field holds: the value editor's text goes out although it never
// completed, and the choice editor reports the item its search reached ('c' gives Charlie).
TEST(GridEditorTest, FocusLostToAnotherWindowReportsAndTellsTheOwner)
{
    struct Case {
        int column;
        std::string typed;
        Log log;
    } cases[] = {
        {1, "Anne", {"end 0,1 'Anne'/4 0", "sel -1@0"}},
        {4, "7.", {"end 0,4 '7.'/2 123", "sel -1@0"}},
        {2, "c", {"end 0,2 'Charlie'/8 3", "sel -1@0"}},
    };
    for (const Case& c : cases) {
        LaneGrid g;
        g.grid.SetItemData(0, 5);  // a value mode that never completes by itself
        CGridEditorCore* editor = g.EditAt(0, c.column);
        ASSERT_NE(editor, nullptr);
        g.Type(c.typed);
        g.grid.EditorFocusOut(*editor);
        EXPECT_EQ(g.owner.Take(), c.log) << c.column;
        EXPECT_EQ(g.grid.m_editMode, 0);  // cleared by the owner on -1
        EXPECT_EQ(g.grid.Editor(), nullptr);
        EXPECT_EQ(g.view.openEditors, 0);
        // Unlike an edit ended by a key, here the grid does not take focus back.
        EXPECT_FALSE(g.grid.HasFocus());
    }
}

// The text editor opens with the cell's text fully selected, so the first typed character replaces
// all of it and the field then holds exactly what was typed.
TEST(GridEditorTest, TextEditorStartsFromChoiceTextZeroAndWidens)
{
    LaneGrid g;
    auto* edit = dynamic_cast<CGridEditCore*>(g.EditAt(0, 1));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Field().text, "Name1");
    EXPECT_EQ(edit->Field().selStart, 0);
    EXPECT_EQ(edit->Field().selEnd, 5);
    // The cell is x 50..110; the editor starts one pixel in.
    EXPECT_EQ(edit->Rect(), (platform::Rect{51, 0, 110, 16}));
    g.Type("Ola Nordmann");  // 12 characters, 84 pixels
    EXPECT_EQ(edit->Field().text, "Ola Nordmann");
    // Width grows with the text: the left edge 51, plus 84 pixels of text, plus a 5-pixel margin
    // gives 140.
    EXPECT_EQ(edit->Rect().right, 51 + 84 + 5);
    g.Type(std::string(60, 'x'));  // never beyond the grid's edge
    // 72 characters would reach 51 + 504 + 5 = 560, so the right edge is clamped to the grid's
    // 400.
    EXPECT_EQ(edit->Rect().right, 400);
    g.Type("\b\b");
    // Two backspaces take 72 characters down to 70, which shows that clamping the width did not
    // cut the text.
    EXPECT_EQ(edit->Field().text.size(), 70u);
}

// Both editors look at the edit mode on each character. With it cleared, the text field keeps
// Name1, the value field keeps its starting 9, and the owner gets no record.
TEST(GridEditorTest, CharactersAreIgnoredOnceTheOwnerClearedTheEditMode)
{
    LaneGrid g;
    auto* edit = dynamic_cast<CGridEditCore*>(g.EditAt(0, 1));
    g.grid.m_editMode = 0;
    g.Type("zz");
    EXPECT_EQ(edit->Field().text, "Name1");
    auto* value = dynamic_cast<CGridValueEditCore*>(g.EditAt(1, 4));
    g.grid.m_editMode = 0;
    g.Type("7");
    EXPECT_EQ(value->Field().text, "9");
    EXPECT_EQ(g.owner.Take(), Log{});
}

// The value cell lies past a 240-pixel client area, so opening it scrolls by 30. The editor then
// spans 191..240: one pixel inside the cell's shifted left edge 190, and ending at its shifted
// right edge 270 - 30.
TEST(GridEditorTest, EditorsTakeTheRightEdgeAndAlignmentOfTheirCell)
{
    LaneGrid g;
    g.view.clientWidth = 240;
    CGridEditorCore* value = g.EditAt(1, 4);  // x 220..270, scrolled by 30
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(g.grid.GetScrollX(), 30);
    EXPECT_EQ(value->Rect(), (platform::Rect{191, 16, 240, 32}));
    EXPECT_EQ(value->Align(), GridAlign::Right);
    g.view.clientWidth = 400;
    CGridEditorCore* combo = g.EditAt(1, 2);
    // Row 1 is 16 high; the choice editor has room for the list below it.
    EXPECT_EQ(combo->Rect().top, 16 - 3);
    // The bottom is the row's bottom 32 plus 15 list rows of 16 pixels: 32 + 240 = 272.
    EXPECT_EQ(combo->Rect().bottom, 32 + 15 * 16);
    // The item height follows the 16-pixel row, unlike the 13-pixel rows the list clicks below are
    // aimed at.
    EXPECT_EQ(static_cast<CGridComboCore*>(combo)->ItemHeight(), 16);
    EXPECT_EQ(combo->Align(), GridAlign::Left);
}

// ---- The value editor

struct ValueCase {
    // Used as the test's name suffix, so it must be unique and made only of letters, digits and
    // underscores.
    const char* name;
    // Stored as row 1's item data before opening; the editor must report it back through Mode().
    int mode;
    std::string typed;
    std::string shown;  // text left in the editor; unused when it moved on
    bool moved;         // complete: the record went out and the next cell opened
    // Exact sequence of sounds the view records while typing; empty when typing is quiet.
    std::vector<GridSound> sounds;
};

using S = GridSound;
// Row 1's cell starts as a selected 9, so each entry's first character replaces it. In mode 0, 1
// and 12 wait while 7, 10 and 11 complete. Mode 4 completes a 3 at once, but waits on 5 until a
// comma or c follows, and waits on 6. Modes 5 and 9 never complete. A refused point in mode 2
// leaves the field empty, while a refused letter in mode 0 leaves the 9 in place.
const ValueCase kValues[] = {
    {"Mode0OneWaits", 0, "1", "1", false, {}},
    {"Mode0TenCompletes", 0, "10", "", true, {}},
    {"Mode0SevenCompletesAtOnce", 0, "7", "", true, {}},
    {"Mode0ElevenCompletes", 0, "11", "", true, {}},
    {"Mode0TwelveWaits", 0, "12", "12", false, {}},
    {"Mode0StarCompletes", 0, "*", "", true, {}},
    {"Mode0CIsTheStar", 0, "c", "", true, {}},
    {"Mode0TIsX", 0, "t", "", true, {}},
    {"Mode0SpaceWaits", 0, " ", " ", false, {}},
    {"Mode1DecimalCompletes", 1, "9,5", "", true, {}},
    {"Mode1TenPointThreeCompletes", 1, "10.3", "", true, {}},
    {"Mode1TenStarDigitCompletes", 1, "10'4", "", true, {}},
    {"Mode1WaitsForTheTenth", 1, "9.", "9.", false, {}},
    {"Mode1CommaShowsAsPoint", 1, "1,", "1.", false, {}},
    {"Mode3StarTenth", 3, "i.7", "", true, {}},
    {"Mode3TwelveWaits", 3, "12.5", "12.5", false, {}},
    {"Mode2DigitCompletes", 2, "6", "", true, {}},
    {"Mode2PlusIsX", 2, "+", "", true, {}},
    {"Mode2PointIsRejected", 2, ".", "", false, {S::Default}},
    {"Mode2BackspaceOnOneCharacterBeeps", 2, "\b", "", false, {S::Default}},
    {"Mode4LowDigitCompletes", 4, "3", "", true, {}},
    {"Mode4FiveWaits", 4, "5", "5", false, {}},
    {"Mode4FivePointCompletes", 4, "5,", "", true, {}},
    {"Mode4FiveStarCompletes", 4, "5c", "", true, {}},
    {"Mode4SixWaits", 4, "6", "6", false, {}},
    {"Mode5NeverCompletes", 5, "10.9", "10.9", false, {}},
    {"Mode9NeverCompletes", 9, "7", "7", false, {}},
    {"LettersAreRefused", 0, "a", "9", false, {S::Default}},
    {"FiveCharactersAtMost", 5, "1234567", "12345", false, {}},
};

class ValueTyping : public testing::TestWithParam<ValueCase> {};

// Opens the value editor at 1,4 in the case's mode and types. It then expects either a finished
// edit that moved to 1,5, or no record at all with the same editor still open.
TEST_P(ValueTyping, CompletesMapsOrRefuses)
{
    const ValueCase& c = GetParam();
    LaneGrid g;
    g.grid.SetItemData(1, c.mode);
    auto* value = dynamic_cast<CGridValueEditCore*>(g.EditAt(1, 4));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Mode(), c.mode);
    EXPECT_EQ(value->Field().text, "9");
    g.Type(c.typed);  // the starting text is all selected: the first character replaces it
    if (c.moved) {
        Log log = g.owner.Take();
        ASSERT_FALSE(log.empty());
        // Only the prefix is fixed: the rest of the record holds the stored text, which differs
        // with each case's mapping.
        EXPECT_EQ(log[0].substr(0, 8), "end 1,4 ");
        EXPECT_EQ(log.back(), "begin 1,5");
        EXPECT_EQ(g.Current(), std::make_pair(1, 5));
    } else {
        EXPECT_EQ(g.owner.Take(), Log{});
        // Asserting first keeps the next check from reading the field of an editor that is no
        // longer the open one.
        ASSERT_EQ(g.grid.Editor(), value);
        EXPECT_EQ(value->Field().text, c.shown);
    }
    // Checked on both paths, so a completed entry must also be quiet.
    EXPECT_EQ(g.view.sounds, c.sounds);
}

INSTANTIATE_TEST_SUITE_P(Table, ValueTyping, testing::ValuesIn(kValues),
                         [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// In the row's default mode, the typed character is mapped before the record goes out: c and '
// become a star, and t and + become X. Both the record and the stored cell carry the mapped text,
// while 10 passes through unchanged.
TEST(GridEditorTest, ValueRecordCarriesTheMappedText)
{
    struct Case {
        std::string typed;
        const char* record;
        const char* stored;
    } cases[] = {
        {"c", "end 1,4 '*'/1 123", "*"},
        {"t", "end 1,4 'X'/1 123", "X"},
        {"+", "end 1,4 'X'/1 123", "X"},
        {"'", "end 1,4 '*'/1 123", "*"},
        {"10", "end 1,4 '10'/2 123", "10"},
    };
    for (const Case& c : cases) {
        LaneGrid g;
        g.EditAt(1, 4);
        g.Type(c.typed);
        Log log = g.owner.Take();
        ASSERT_FALSE(log.empty()) << c.typed;
        EXPECT_EQ(log[0], c.record);
        EXPECT_EQ(g.grid.GetItemText(1, 4), c.stored);
    }
}

// Mode 5 never completes, so the mapping happens inside text already in the field. The caret is
// placed between 1 and 0 with nothing selected, t lands there as X, and the caret ends after it at
// 2. The comma typed earlier already shows as a point.
TEST(GridEditorTest, ValueMappingKeepsTheSelection)
{
    LaneGrid g;
    g.grid.SetItemData(1, 5);
    auto* value = dynamic_cast<CGridValueEditCore*>(g.EditAt(1, 4));
    g.Type("10,");
    value->Field().selStart = 1;
    value->Field().selEnd = 1;
    g.Type("t");
    EXPECT_EQ(value->Field().text, "1X0.");
    EXPECT_EQ(value->Field().Caret(), 2);
}

// Modes 7 and 8: one digit up to the row's limit; columns 1 and 3 bound each other.
TEST(GridEditorTest, DigitModesUseRowLimitsAndTheOtherColumn)
{
    // Each case edits row 1 in mode 7. Column 1 accepts up to 5 and refuses 6. A digit in column 3
    // raises column 1's floor unless that floor lies above the limit, and a digit in column 1 caps
    // column 3. A refusal there sounds Error then Simple; column 5 takes no digit and sounds
    // Default then Error.
    struct Case {
        const char* name;
        int column;
        const char* other;  // text of the partner column (3 for 1, 1 for 3)
        std::string typed;
        // True when any record reached the owner, meaning the digit completed the cell.
        bool moved;
        std::vector<GridSound> sounds;
    } cases[] = {
        {"within the limit", 1, "", "3", true, {}},
        {"at the limit", 1, "", "5", true, {}},
        {"above the limit", 1, "", "6", false, {S::Error, S::Simple}},
        {"column 3 sets the floor", 1, "2", "1", false, {S::Error, S::Simple}},
        {"floor itself", 1, "2", "2", true, {}},
        {"a floor above the limit is ignored", 1, "7", "1", true, {}},
        {"column 1 sets the ceiling", 3, "2", "3", false, {S::Error, S::Simple}},
        {"ceiling itself", 3, "2", "2", true, {}},
        {"two characters are refused", 1, "", "", false, {S::Error, S::Simple}},
        {"no other column takes a digit", 5, "", "1", false, {S::Default, S::Error}},
    };
    for (const auto& c : cases) {
        LaneGrid g;
        // Columns 1, 3 and 5 hold digit cells in this test.
        g.grid.SetColumnType(1, GRID_VALUE, 0);
        g.grid.SetColumnType(3, GRID_VALUE, 0);
        g.grid.SetColumnType(5, GRID_VALUE, 0);
        // All three columns get the same row limits, so only the column and its partner's text
        // tell the cases apart.
        for (int col : {1, 3, 5})
            g.grid.Column(col)->m_rowLimits = {9, 0x0305, 9};
        g.grid.SetItemData(1, 7);
        // The partner is column 3 for column 1 and column 1 otherwise, so the column-5 case gets
        // an empty column 1.
        g.grid.SetItemText(1, c.column == 1 ? 3 : 1, c.other);
        // The edited cell starts empty, so the typed digit is the only character in the field.
        g.grid.SetItemText(1, c.column, "");
        auto* value = dynamic_cast<CGridValueEditCore*>(g.EditAt(1, c.column));
        ASSERT_NE(value, nullptr) << c.name;
        // No typed text stands for a second digit: the field is forced to 4 with the caret at its
        // end, and typing another 4 makes two characters.
        if (c.typed.empty()) {
            value->Field().text = "4";
            value->Field().SetCaret(1);
            g.Type("4");
        } else {
            g.Type(c.typed);
        }
        Log log = g.owner.Take();
        EXPECT_EQ(!log.empty(), c.moved) << c.name;
        EXPECT_EQ(g.view.sounds, c.sounds) << c.name;
        // A refused digit leaves nothing in the field.
        if (!c.moved)
            EXPECT_EQ(value->Field().text, "") << c.name;
    }
}

// ---- The choice editor

// A lane grid whose class column has the given flags.
struct ComboGrid : LaneGrid {
    // A reference into this grid's column 2. It binds after the LaneGrid base is built, so cases
    // can set the column's flags and choices before Open.
    CGridColumn& classes = *grid.Column(2);
    // Null until Open succeeds.
    CGridComboCore* combo = nullptr;

    // Opens row 1's choice cell by default; ASSERT_NE is allowed here because the function returns
    // void.
    void Open(int row = 1)
    {
        combo = dynamic_cast<CGridComboCore*>(EditAt(row, 2));
        ASSERT_NE(combo, nullptr);
    }
    // Puts a bar between the typed part and the completion offered after it, so "c|harlie" shows
    // where the search filled in.
    std::string Shown()
    {
        CGridComboCore::FieldText f = combo->Field();
        return f.plain + "|" + f.completion;
    }
};

// With nothing typed, the editor opens on the column's current choice 1 (Bravo). The whole text is
// shown as completion, and the list is still closed and 120 pixels wide.
TEST(GridComboTest, OpensOnTheOwnersChoice)
{
    ComboGrid g;
    g.Open();
    EXPECT_EQ(g.classes.m_currentChoice, 1);
    EXPECT_EQ(g.combo->ListSelection(), 1);
    EXPECT_EQ(g.combo->Typed(), "");
    EXPECT_EQ(g.Shown(), "|Bravo");
    EXPECT_FALSE(g.combo->Dropped());
    EXPECT_EQ(g.combo->ListWidth(), 120);
}

// Search is by prefix and ignores case. A letter that matches nothing is dropped and the shorter
// prefix stays, so chx leaves ch on Charlie. When even the first letter fails, nothing stays typed
// and the first choice is taken. A blank with nothing typed is ignored.
TEST(GridComboTest, TypingSearchesByTheStartOfTheTexts)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string typedAfter;
        int selection;
        std::string shown;
        const char* record;
    } cases[] = {
        {"one letter", "c", "c", 2, "c|harlie", "end 1,2 'Charlie'/8 3"},
        {"two letters, either case", "cH", "cH", 2, "cH|arlie", "end 1,2 'Charlie'/8 3"},
        {"longer prefix", "charlo", "charlo", 3, "charlo|tte", "end 1,2 'Charlotte'/10 4"},
        {"no match keeps the longest prefix", "chx", "ch", 2, "ch|arlie", "end 1,2 'Charlie'/8 3"},
        {"no match at all shows and takes the first", "q", "", 0, "|Alfa", "end 1,2 'Alfa'/5 1"},
        {"backspace drops a letter", "de\b", "d", 4, "d|elta", "end 1,2 'Delta'/6 5"},
        {"blank with nothing typed does nothing", " ", "", 1, "|Bravo", "end 1,2 'Bravo'/6 2"},
    };
    for (const auto& c : cases) {
        ComboGrid g;
        g.Open();
        g.Type(c.typed);
        EXPECT_EQ(g.combo->Typed(), c.typedAfter) << c.name;
        EXPECT_EQ(g.combo->ListSelection(), c.selection) << c.name;
        EXPECT_EQ(g.Shown(), c.shown) << c.name;
        g.Press(GK_RETURN);
        // at(0) throws if no record came, so a silent editor fails this case instead of reading
        // past an empty log.
        EXPECT_EQ(g.owner.Take().at(0), c.record) << c.name;
    }
}

// Forty choices with codes 100 to 139 exercise paging; the cell's text Class 3 picks index 3.
TEST(GridComboTest, ListKeysAndPaging)
{
    ComboGrid g;
    g.classes.SetChoiceCount(40);
    for (int i = 0; i < 40; ++i) {
        g.classes.m_codes[i] = static_cast<uint16_t>(100 + i);
        g.classes.m_texts[i] = "Class " + std::to_string(i);
    }
    g.grid.SetItemText(1, 2, "Class 3");
    g.Open();
    EXPECT_EQ(g.combo->ListSelection(), 3);
    g.Press(GK_DOWN);  // closed: opens
    EXPECT_TRUE(g.combo->Dropped());
    EXPECT_EQ(g.combo->ListSelection(), 3);
    g.Press(GK_DOWN);  // open: moves
    EXPECT_EQ(g.combo->ListSelection(), 4);
    EXPECT_EQ(g.classes.m_currentChoice, 4);
    // A page is 14 items: 4 + 14 = 18, then 32, then 46 clamped to 39, and back 14 to 25.
    g.Press(GK_NEXT);
    EXPECT_EQ(g.combo->ListSelection(), 18);
    g.Press(GK_NEXT);
    g.Press(GK_NEXT);
    EXPECT_EQ(g.combo->ListSelection(), 39);  // stops at the end
    g.Press(GK_PRIOR);
    EXPECT_EQ(g.combo->ListSelection(), 25);
    // The dropped list shows 15 rows of 16 pixels in items of 13: 18 items,
    // and keeps the selection among them.
    EXPECT_EQ(g.combo->VisibleItems(), 18);
    EXPECT_LE(g.combo->TopIndex(), 25);
    EXPECT_GT(g.combo->TopIndex() + 18, 25);
    // Enter takes the paged-to choice, as Tab would.
    g.Press(GK_RETURN);
    // The code 125 is 100 plus the paged-to index 25.
    EXPECT_EQ(g.owner.Take().at(0), "end 1,2 'Class 25'/9 125");
}

// A column of typed codes (start numbers 11, 13, 18, 21, 130 in front of the
// names): a number picks the choice with exactly that code; one that no
// choice has is reported as typed, never taken for another choice; a name
// is searched as in any column.
TEST(GridComboTest, ANumberTypedPicksTheChoiceWithThatCode)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string shown;
        const char* record;
    } cases[] = {
        {"a code in the list", "13", "13| Bravo", "end 1,2 'Bravo'/6 13"},
        {"a code on its way to a longer one is itself", "1", "1|", "end 1,2 '1'/2 -3"},
        {"the longer code", "130", "130| Delta", "end 1,2 'Delta'/6 130"},
        {"a code not in the list", "30", "30|", "end 1,2 '30'/3 -3"},
        {"the start of a code is not the code", "2", "2|", "end 1,2 '2'/2 -3"},
        {"a letter after the digits is not taken", "18x", "18| Charlie", "end 1,2 'Charlie'/8 18"},
        {"backspace back to a code", "134\b\b", "1|", "end 1,2 '1'/2 -3"},
        {"a name's start", "ch", "ch|arlie", "end 1,2 'Charlie'/8 18"},
    };
    // Codes go to the five choices in order: 13 is Bravo, 18 Charlie and 130 Delta. A matched code
    // shows its name after a space. With no match, the record keeps the typed digits with -3
    // instead of a code.
    const uint16_t codes[] = {11, 13, 18, 21, 130};
    for (const auto& c : cases) {
        ComboGrid g;
        // A non-zero flag makes digits search the codes.
        g.classes.m_typedCodes = 1;
        for (int i = 0; i < 5; ++i)
            g.classes.m_codes[static_cast<size_t>(i)] = codes[i];
        g.Open();
        g.Type(c.typed);
        EXPECT_EQ(g.Shown(), c.shown) << c.name;
        g.Press(GK_RETURN);
        EXPECT_EQ(g.owner.Take().at(0), c.record) << c.name;
    }
    // Delete after a number still empties the cell; Escape still cancels.
    ComboGrid g;
    g.classes.m_typedCodes = 1;
    g.Open();
    g.Type("99");
    g.Press(GK_DELETE);
    g.Press(GK_RETURN);
    // Delete reports the empty choice -2 even after typed digits.
    EXPECT_EQ(g.owner.Take().at(0), "end 1,2 ''/0 -2");
    // Return ended the first edit, so the same grid can open the cell again.
    g.Open();
    g.Type("99");
    g.Press(GK_ESCAPE);
    // Escape reports -1 and, unlike Return, ignores the typed 99.
    EXPECT_EQ(g.owner.Take().at(0), "end 1,2 ''/0 -1");
}

// A list of start numbers (the numbers its texts, the names its second
// texts, the codes counting the choices): a number typed is the choice of
// exactly that number, never the first one that begins with it.
TEST(GridComboTest, ANumberTypedPicksTheChoiceWhoseTextIsThatNumber)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string shown;
        const char* record;
    } cases[] = {
        {"\"1\" where only 10 begins with it", "1", "1|", "end 1,2 '1'/2 -3"},
        {"the number in the list", "10", "10| Tor", "end 1,2 '10'/3 1"},
        {"a longer number", "130", "130| Siri", "end 1,2 '130'/4 3"},
        {"\"0\" is a number too", "0", "0| ", "end 1,2 '0'/2 0"},
        {"a number not in the list", "31", "31|", "end 1,2 '31'/3 -3"},
    };
    // Each choice's text is a number, its second text a name, and its code its own index, so 10
    // reports code 1 and 130 code 3. 1 begins both 10 and 13 yet matches neither. 0 matches choice
    // 0, whose name is empty, hence the lone space after the bar.
    const char* numbers[] = {"0", "10", "13", "130", "7"};
    const char* names[] = {"", "Tor", "Ola", "Siri", "Kari"};
    for (const auto& c : cases) {
        ComboGrid g;
        // GRID_TYPED_TEXTS makes a typed number match the choices' texts.
        g.classes.m_typedCodes = GRID_TYPED_TEXTS;
        // Second texts are sized to the five choices before they are filled.
        g.classes.m_texts2.resize(5);
        for (int i = 0; i < 5; ++i) {
            g.classes.m_codes[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
            g.classes.m_texts[static_cast<size_t>(i)] = numbers[i];
            g.classes.m_texts2[static_cast<size_t>(i)] = names[i];
        }
        g.Open();
        g.Type(c.typed);
        EXPECT_EQ(g.Shown(), c.shown) << c.name;
        g.Press(GK_RETURN);
        EXPECT_EQ(g.owner.Take().at(0), c.record) << c.name;
    }
}

// Delete sets the flag and clears the list selection; Tab then reports the empty choice as -2 with
// an empty text.
TEST(GridComboTest, DeleteGivesTheEmptyChoice)
{
    ComboGrid g;
    g.Open();
    g.Press(GK_DELETE);
    EXPECT_TRUE(g.combo->DeleteFlag());
    EXPECT_EQ(g.combo->ListSelection(), -1);
    g.Press(GK_TAB);
    EXPECT_EQ(g.owner.Take().at(0), "end 1,2 ''/0 -2");
    // Typing after Delete clears the flag again.
    ComboGrid h;
    h.Open();
    h.Press(GK_DELETE);
    h.Type("a");
    EXPECT_FALSE(h.combo->DeleteFlag());
}

// Escape still wins over the pending Delete: the record is the cancel -1, and the cell keeps
// Bravo.
TEST(GridComboTest, EscapeAfterDeleteIsStillACancel)
{
    ComboGrid g;
    g.Open();
    g.Press(GK_DELETE);
    g.Press(GK_ESCAPE);
    EXPECT_EQ(g.owner.Take(), (Log{"end 1,2 ''/0 -1", "sel -2"}));
    EXPECT_EQ(g.grid.GetItemText(1, 2), "Bravo");
}

// Clicking the field drops the list. The press at y 44 falls in the fourth 13-pixel row, index 3
// (Charlotte), and drops the typed d because the list chose. Releasing the button closes the list,
// and Tab takes Charlotte.
TEST(GridComboTest, ClickInTheListTakesTheItemAndCloses)
{
    ComboGrid g;
    g.Open();
    g.combo->FieldClick();
    EXPECT_TRUE(g.combo->Dropped());
    g.Type("d");
    g.combo->ListButtonDown(3 * 13 + 5);  // the fourth item shown
    EXPECT_EQ(g.combo->ListSelection(), 3);
    EXPECT_EQ(g.combo->Typed(), "");  // the list chose: the typed text goes
    g.combo->ListButtonUp();
    EXPECT_FALSE(g.combo->Dropped());
    g.Press(GK_TAB);
    EXPECT_EQ(g.owner.Take().at(0), "end 1,2 'Charlotte'/10 4");
}

// A press at y 130 is row 10, below the five items: the typed text goes, but the choice Charlie
// found by ch stays current.
TEST(GridComboTest, ClickBelowTheItemsEmptiesTheTypedText)
{
    ComboGrid g;
    g.Open();
    g.combo->SetDropped(true);
    g.Type("ch");
    g.combo->ListButtonDown(10 * 13);
    EXPECT_EQ(g.combo->Typed(), "");
    EXPECT_EQ(g.classes.m_currentChoice, 2);
}

TEST(GridComboTest, FreeTextKeepsWhatWasTyped)
{
    struct Step {
        int key;           // a GridKey, or 0 to type the text
        const char* text;
    };
    // Each case starts from the column's free text, runs its steps, then presses Return. The
    // record's number is the list index (Charlie is 2 here, not its code 3), or -2 when the text
    // matches no choice. Backspace keeps the text as typed, so Charlie less a letter stays Charli.
    struct Case {
        const char* name;
        const char* start;  // the column's free text
        std::vector<Step> steps;
        const char* record;
    } cases[] = {
        {"a choice's text gives its list index", "", {{0, "cha"}}, "end 1,2 'Charlie'/8 2"},
        {"no choice matches", "", {{0, "Xavier"}}, "end 1,2 'Xavier'/7 -2"},
        {"delete cuts at the caret", "", {{0, "Ch"}, {GK_DELETE, ""}}, "end 1,2 'Ch'/3 -2"},
        {"backspace leaves the text free", "", {{0, "Charlie\b"}}, "end 1,2 'Charli'/7 -2"},
        {"starting text is searched", "Del", {}, "end 1,2 'Delta'/6 4"},
        {"empty start picks nothing", "", {}, "end 1,2 ''/1 -2"},
        {"home takes the item over", "", {{0, "b"}, {GK_HOME, ""}, {0, "Z"}}, "end 1,2 'ZBravo'/7 -2"},
    };
    // Home, as in the last case, turns the completed Bravo into typed text with the caret at its
    // start, so Z lands in front.
    for (const auto& c : cases) {
        ComboGrid g;
        // Free text with preferred key -1 leaves the search without a group preference.
        g.classes.m_freeText = 1;
        g.classes.m_freeTextValue = c.start;
        g.classes.m_preferredKey = -1;
        g.Open();
        for (const Step& step : c.steps)
            step.key ? g.Press(step.key) : g.Type(step.text);
        g.Press(GK_RETURN);
        EXPECT_EQ(g.owner.Take().at(0), c.record) << c.name;
    }
}

// Two choices share the text Oslo in different groups. The exact text wins inside the preferred
// group (group 2 gives index 1). Next, a prefix whose code equals the preferred key wins (7 gives
// Osteroy). Otherwise the first prefix is taken.
TEST(GridComboTest, FreeTextPrefersTheGroupKey)
{
    ComboGrid g;
    g.classes.m_freeText = 1;
    g.classes.SetChoiceCount(4);
    const char* texts[] = {"Oslo", "Oslo", "Osteroy", "Bergen"};
    const uint16_t groups[] = {1, 2, 2, 2};
    const uint16_t codes[] = {11, 12, 7, 14};
    for (int i = 0; i < 4; ++i) {
        g.classes.m_texts[i] = texts[i];
        g.classes.m_groupKeys[i] = groups[i];
        g.classes.m_codes[i] = codes[i];
    }
    struct Case {
        int preferred;
        std::string typed;
        int found;
    } cases[] = {
        {2, "oslo", 1},   // the exact text in the preferred group
        {1, "oslo", 0},
        {7, "os", 2},     // a prefix whose code is the preferred key
        {9, "os", 0},     // neither: the first prefix
        {-1, "oslo", 0},  // no preferred key
    };
    for (const auto& c : cases) {
        // The same grid is reused, so each case sets its key before opening again.
        g.classes.m_preferredKey = static_cast<int16_t>(c.preferred);
        g.Open();
        // FindChoice also moves the list selection to what it found.
        EXPECT_EQ(g.combo->FindChoice(c.typed), c.found) << c.preferred << " " << c.typed;
        EXPECT_EQ(g.combo->ListSelection(), c.found);
        // The four items fit the list, so it never scrolls.
        EXPECT_EQ(g.combo->TopIndex(), 0);  // four items all fit
    }
}

// Turns column 2 into a multiple-choice list joined by a comma and a space.
struct MultiGrid : ComboGrid {
    MultiGrid()
    {
        classes.m_multiChoice = 1;
        classes.m_separator = ", ";
        classes.m_listWidths[0] = 16;
    }
};

// Space ticks the selected item, and Down first opens the list, then moves. Leaving with Tab joins
// the ticked texts and reports the code of the current choice (4 for Charlotte). The ticks stay in
// the column.
TEST(GridComboTest, MultiChoiceTicksBySpaceAndKeepsThemOnLeaving)
{
    MultiGrid g;
    g.Open();
    EXPECT_EQ(g.combo->ListSelection(), 0);  // the owner set no choice: the first
    g.Press(GK_SPACE);  // Alfa
    g.Press(GK_DOWN);   // opens
    g.Press(GK_DOWN);   // Bravo
    g.Press(GK_DOWN);   // Charlie
    g.Press(GK_DOWN);   // Charlotte
    g.Press(GK_SPACE);
    EXPECT_EQ(g.Shown(), "Alfa, Charlotte|");
    EXPECT_EQ(g.classes.m_currentChoice, 3);
    g.Press(GK_TAB);
    EXPECT_EQ(g.owner.Take().at(0), "end 1,2 'Alfa, Charlotte'/16 4");
    EXPECT_EQ(g.classes.m_checks, (std::vector<uint8_t>{1, 0, 0, 1, 0}));
}

// A letter ticks the first text that starts with it, in either case. The Backspace after cc
// unticks Charlie yet leaves it selected, and the next one unticks Alfa. With nothing ticked the
// record is an empty text.
TEST(GridComboTest, MultiChoiceTicksByLetterAndUnticksByBackspace)
{
    MultiGrid g;
    g.Open();
    g.Type("dA");
    EXPECT_EQ(g.classes.m_checks, (std::vector<uint8_t>{1, 0, 0, 0, 1}));
    g.Type("D", GM_SHIFT);  // with Shift a letter unticks
    EXPECT_EQ(g.classes.m_checks, (std::vector<uint8_t>{1, 0, 0, 0, 0}));
    g.Type("cc");  // the first text with that letter each time
    EXPECT_EQ(g.classes.m_checks, (std::vector<uint8_t>{1, 0, 1, 0, 0}));
    g.Type("\b");
    EXPECT_EQ(g.classes.m_checks, (std::vector<uint8_t>{1, 0, 0, 0, 0}));
    EXPECT_EQ(g.combo->ListSelection(), 2);
    g.Type("\b\b");  // nothing ticked any more: an ordinary character
    EXPECT_EQ(g.classes.m_checks, (std::vector<uint8_t>{0, 0, 0, 0, 0}));
    g.Press(GK_RETURN);
    EXPECT_EQ(g.owner.Take().at(0), "end 1,2 ''/1 1");
}

// Each click toggles the item under it and the list stays open: 0, 4 and 2 tick, and the second 4
// unticks. The record's code 5 follows the current choice Delta, not a ticked item.
TEST(GridComboTest, MultiChoiceListStaysOpenForSeveralClicks)
{
    MultiGrid g;
    g.Open();
    g.combo->SetDropped(true);
    for (int item : {0, 4, 2, 4}) {
        g.combo->ListButtonDown(item * 13 + 2);
        g.combo->ListButtonUp();
        EXPECT_TRUE(g.combo->Dropped());
    }
    EXPECT_EQ(g.classes.m_checks, (std::vector<uint8_t>{1, 0, 1, 0, 0}));
    EXPECT_EQ(g.classes.m_currentChoice, 4);
    g.grid.EditorFocusOut(*g.combo);
    EXPECT_EQ(g.owner.Take(), (Log{"end 1,2 'Alfa, Charlie'/14 5", "sel -1@0"}));
}

// Five 40-character texts joined by two-character separators would make 208 characters; the join
// is cut to 99.
TEST(GridComboTest, JoinedTicksAreCutToTheCellsLength)
{
    MultiGrid g;
    for (int i = 0; i < 5; ++i) {
        g.classes.m_texts[i] = std::string(40, static_cast<char>('A' + i));
        g.classes.m_checks[i] = 1;
    }
    g.Open();
    EXPECT_EQ(g.combo->JoinTicked().size(), 99u);
}

// Of 120 typed characters, only 99 are kept.
TEST(GridComboTest, TypedTextStopsAtNinetyNineCharacters)
{
    ComboGrid g;
    g.classes.m_freeText = 1;
    g.Open();
    g.Type(std::string(120, 'z'));
    EXPECT_EQ(g.combo->Typed().size(), 99u);
}

// In free text, plain Left and End move the caret inside the typed text: in Abc, two Lefts take it
// from 3 to 1, x lands as Axbc, and End gives 4. Shift+Left instead leaves the cell, reports the
// text with -2, and opens the text editor at 1,1.
TEST(GridComboTest, ShiftArrowsMoveAndPlainArrowsEditTheFreeText)
{
    ComboGrid g;
    g.classes.m_freeText = 1;
    g.Open();
    g.Type("Abc");
    g.Press(GK_LEFT);
    g.Press(GK_LEFT);
    EXPECT_EQ(g.combo->Caret(), 1);
    g.Type("x");
    EXPECT_EQ(g.combo->Typed(), "Axbc");
    g.Press(GK_END);
    EXPECT_EQ(g.combo->Caret(), 4);
    g.Press(GK_LEFT, GM_SHIFT);
    EXPECT_EQ(g.owner.Take(), (Log{"end 1,2 'Axbc'/5 -2", "sel -2", "sel -2", "begin 1,1"}));
}

}  // namespace
