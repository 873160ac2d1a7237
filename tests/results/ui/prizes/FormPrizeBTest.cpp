// The combined lists form on the lists fixture: every cell of a list and a
// prize name edited by row and column and read back with bvtool, new lists
// and their names, "Kateg." without categories, the places added and
// removed, and the prize grid following the current list.
#include "GridDriver.h"
#include "LayoutCheck.h"
#include "tests/results/ui/prizes/PrizeFormFixture.h"

#include "platform/system/Codepage.h"
#include "results/data/ResStrings.h"
#include "results/ui/prizes/FormPrizeB.h"

namespace bvtest::prizetest {
namespace formprizebtest {

using F = CFormPrizeB;

// Fixture for the combined form: Open places it at event level with FORMID_PRIZEB, and Lists and
// Places reach its two grids through Form, which is only valid after Open has set form.
class FormPrizeBTest : public PrizeFormTest {
protected:
    F& Open(int event = 1) { return Place<F>(FORMID_PRIZEB, LEVEL_EVENT, event); }
    F& Form() { return static_cast<F&>(*form); }
    CGridList& Lists() { return Form().Lists(); }
    CGridList& Places() { return Form().Places(); }
    void ClickCell(CGridList& grid, int row, int column)
    {
        ClickGridCell(grid, row, column);
    }
};

// Both categories are enabled before the form opens, so "Kateg." is a choice column rather than
// free text.
TEST_F(FormPrizeBTest, EveryCellOfAListIsWrittenAtOnce)
{
    // The event takes both categories.
    ASSERT_EQ(RunToolBatch({"cfg set Comp1/Event1.bvc 7 1 680 1", "cfg set Comp1/Event1.bvc 7 2 680 1"}).status, 0);
    Open();
    ASSERT_EQ(Lists().GetItemCount(), 2);
    ASSERT_EQ(Lists().GetColumnType(kGroupCategoryColumn), GRID_CHOICE);
    enum Act { Choose, Type, Tick, Click };
    struct Case {
        int column;
        Act act;
        int code;
        const char* typed;
        std::vector<int> ticks;
        int key;
        std::string stored;
        std::string shown;
    };
    // Each case edits one cell of list 1 (row 0) and reads key `key` of section 11, index 1. For
    // example, "99,9" in column 5 is stored in hundredths as "9990" and shown as "99.90". Ticks
    // {3, 2} are stored as one byte per tick, in ascending order.
    const Case cases[] = {
        {0, Type, 0, "  Finale A ", {}, 500, "Finale A", "Finale A"},
        {2, Tick, 0, "", {3, 2}, 2, "\x02\x03", "Junior,Veteran"},
        {3, Tick, 0, "", {2, 1}, 3, "\x01\x02", "AB"},
        {4, Choose, 1, "", {}, 640, "1", "Gjenstander"},
        {5, Type, 0, "99,9", {}, 670, "9990", "99.90"},
        {6, Type, 0, "12", {}, 671, "1200", "12.00"},
        {7, Type, 0, "1 / 3", {}, 530, "1/3", "1/3"},
        {8, Choose, 1, "", {}, 7, "1", "Sluttsum"},
        {9, Choose, 1, "", {}, 5, "1", "Ja"},
        {10, Tick, 0, "", {12, 2}, 8, "\x02\x0C", "2,12"},
        {11, Choose, 1, "", {}, 9, "1", "Liggende"},
        {12, Tick, 0, "", {1}, 10, "\x01", "1"},
        {13, Click, 0, "", {}, 11, "1", "1"},
        {1, Choose, 1, "", {}, 1, "1", ""},
    };
    // The marks are cleared first, so the "1 1" seen after the first case comes from that edit
    // alone.
    ClearWebMarks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        switch (c.act) {
        case Choose: ChooseInGrid(Lists(), 0, c.column, c.code); break;
        case Type: TypeIntoGrid(Lists(), 0, c.column, c.typed); break;
        case Tick: TickInGrid(Lists(), 0, c.column, c.ticks); break;
        case Click: ClickCell(Lists(), 0, c.column); break;
        }
        // Read, and the marks cleared for the next case but the last.
        const bool last = &c == &cases[std::size(cases) - 1];
        const auto [stored, marks] = last ? PrizeAndWebMarks(11, 1, c.key) : PrizeAndWebMarksThenClear(11, 1, c.key);
        EXPECT_EQ(stored, c.stored);
        // Column 1 has an empty `shown` in the table, so its text is checked after the loop
        // instead.
        if (c.column != 1)
            EXPECT_EQ(Lists().GetItemText(0, c.column), c.shown);
        // Every edit sets both marks: event 1's pages and the index.
        EXPECT_EQ(marks, "1 1");
    }
    // Column 1 shows the choice text of code 1, looked up through the column rather than written
    // literally.
    EXPECT_EQ(Lists().GetItemText(0, 1), Lists().Column(1)->ChoiceText(Lists().Column(1)->FindCode(1)));
}

// Event 2 has no lists, so both new lists go to slots 1 and 2, and the mark checks read event 2's
// page mark.
TEST_F(FormPrizeBTest, NewListsAreNamedAfterTheirSlotsAndRemovedOnlyWhenConfirmed)
{
    Open(2);
    ASSERT_EQ(Lists().GetItemCount(), 0);
    ClearWebMarks(2);
    form->item(F::IDC_NEW_LIST).click();
    EXPECT_EQ(WebMarks(2), "1 1");
    form->item(F::IDC_NEW_LIST).click();
    // Key 531 of section 3 counts the lists; each list's item 500 holds a name, "0" for slot 1 and
    // "1" for slot 2.
    EXPECT_EQ(Cfg("Prize2.bvc", 3, 1, 531), "2");
    EXPECT_EQ(Cfg("Prize2.bvc", 11, 1, 500), "0");
    EXPECT_EQ(Cfg("Prize2.bvc", 11, 2, 500), "1");
    ASSERT_EQ(Lists().GetItemCount(), 2);
    EXPECT_EQ(Lists().GetItemText(0, 0), "0");
    EXPECT_EQ(Lists().GetItemText(1, 7), "0");

    MakeCurrent(Lists(), 0, 4);
    // The scripted answers are used in order: Cancel refuses the first removal, and OK lets the
    // second one through.
    prompter.AnswerMessage(platform::IDCANCEL).AnswerMessage(platform::IDOK);
    form->item(F::IDC_REMOVE_LIST).click();
    EXPECT_EQ(Lists().GetItemCount(), 2);
    // The cell is already current, so no click happens and no editor opens.
    MakeCurrent(Lists(), 0, 4);
    form->item(F::IDC_REMOVE_LIST).click();
    const std::string ask = "Message Question OkCancel default 0 [] " + TextAskRemovePrize() + " -> ";
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{ask + "2", ask + "1"}));
    // Slot 1's name is gone, but the count of 2 stays, so the next new list takes slot 3 and is
    // named "2".
    EXPECT_EQ(Cfg("Prize2.bvc", 11, 1, 500), "");
    EXPECT_EQ(Cfg("Prize2.bvc", 3, 1, 531), "2");
    ASSERT_EQ(Lists().GetItemCount(), 1);
    EXPECT_EQ(Lists().GetItemText(0, 0), "1");
    form->item(F::IDC_NEW_LIST).click();
    EXPECT_EQ(Cfg("Prize2.bvc", 11, 3, 500), "2");
}

// The stored A (byte 1) is not shown without categories, and typing into the free cell clears the
// stored value rather than keeping the text.
TEST_F(FormPrizeBTest, WithoutCategoriesKategIsAFreeCellWhoseTextIsNotKept)
{
    // The fixture's event 1 takes no category; its first list asks for A.
    Open();
    EXPECT_EQ(Prize(11, 1, 3), "\x01");
    ASSERT_EQ(Lists().GetColumnType(kGroupCategoryColumn), GRID_TEXT);
    EXPECT_EQ(Lists().GetItemText(0, kGroupCategoryColumn), "");
    TypeIntoGrid(Lists(), 0, kGroupCategoryColumn, "AB");
    EXPECT_EQ(Prize(11, 1, 3), "");
    EXPECT_EQ(Lists().GetItemText(0, kGroupCategoryColumn), "");
}

TEST_F(FormPrizeBTest, APrizeNameIsStoredInHalvesAndShownWhole)
{
    Open();
    MakeCurrent(Lists(), 0, 4);
    ASSERT_EQ(Places().GetItemCount(), 1);
    EXPECT_EQ(Row(Places(), 0), (std::vector<std::string>{"1", "Gylt medalje"}));
    ClearWebMarks();
    // The name is 45 Cp1252 characters. Characters 0–29 go to section 13 and 30–44 to section 14,
    // both in UTF-8, while the grid shows the name whole, even after LoadData reloads it.
    const std::string name = "Gavekort p\xE5 500 kr fra Sparebanken Vest og Co";
    ASSERT_EQ(name.size(), 45u);
    TypeIntoGrid(Places(), 0, kPlaceTextColumn, name);
    EXPECT_EQ(Prize(13, 1, 2), platform::Cp1252ToUtf8(name.substr(0, 30)));
    EXPECT_EQ(Prize(14, 1, 2), platform::Cp1252ToUtf8(name.substr(30)));
    EXPECT_EQ(Places().GetItemText(0, kPlaceTextColumn), name);
    EXPECT_EQ(WebMarks(), "1 1");
    form->LoadData();
    EXPECT_EQ(Places().GetItemText(0, kPlaceTextColumn), name);
}

// With three places and row 0 current, the remove button still takes the last one. Its name half
// at key 4 (place 1's is key 2) is emptied, and the count drops to 2.
TEST_F(FormPrizeBTest, PlacesAreAddedAtTheEndAndTheLastGoesWhicheverIsCurrent)
{
    Open();
    MakeCurrent(Lists(), 0, 4);
    ClearWebMarks();
    form->item(F::IDC_NEW_PLACE).click();
    form->item(F::IDC_NEW_PLACE).click();
    EXPECT_EQ(Prize(11, 1, 531), "3");
    ASSERT_EQ(Places().GetItemCount(), 3);
    TypeIntoGrid(Places(), 1, kPlaceTextColumn, "Pokal");
    TypeIntoGrid(Places(), 2, kPlaceTextColumn, "Diplom");
    MakeCurrent(Places(), 0, kPlaceTextColumn);
    ClearWebMarks();
    form->item(F::IDC_REMOVE_PLACE).click();
    EXPECT_EQ(Prize(11, 1, 531), "2");
    EXPECT_EQ(Prize(13, 1, 4), "");
    ASSERT_EQ(Places().GetItemCount(), 2);
    EXPECT_EQ(Places().GetItemText(0, 1), "Gylt medalje");
    EXPECT_EQ(Places().GetItemText(1, 1), "Pokal");
    // Places come and go without remaking the web pages.
    EXPECT_EQ(WebMarks(), "0 0");
}

// The new list is row 2 and starts with no places. Adding a place there counts 1 for list 3,
// leaves list 1's count alone, and row 0 brings list 1's place back.
TEST_F(FormPrizeBTest, ThePrizesFollowTheCurrentList)
{
    Open();
    form->item(F::IDC_NEW_LIST).click();
    ASSERT_EQ(Lists().GetItemCount(), 3);
    MakeCurrent(Lists(), 2, 4);
    EXPECT_EQ(Places().GetItemCount(), 0);
    form->item(F::IDC_NEW_PLACE).click();
    EXPECT_EQ(Prize(11, 3, 531), "1");
    EXPECT_EQ(Prize(11, 1, 531), "1");
    MakeCurrent(Lists(), 0, 4);
    ASSERT_EQ(Places().GetItemCount(), 1);
    EXPECT_EQ(Places().GetItemText(0, 1), "Gylt medalje");
}

TEST_F(FormPrizeBTest, OnTheScreen)
{
    Open();
    MakeCurrent(Lists(), 0, 4);
    form->item(F::IDC_NEW_PLACE).click();
    TypeIntoGrid(Places(), 1, kPlaceTextColumn, "Pokal");
    // processEvents lets the new size settle before the layout check and the picture.
    form->resize(1140, 360);
    QApplication::processEvents();
    EXPECT_TRUE(bvtest::LaysOutWhole(form.get()));
    SaveScreen(*form, "bvres-prize-combined.png");
}

}  // namespace formprizebtest
}  // namespace bvtest::prizetest
