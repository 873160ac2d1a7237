// The cells of the class and combined prize lists without a window: the
// choices a column offers at an event, the texts of stored values, what an
// editor starts with and what the end of an edit writes, on a competition
// small enough to read.
#include "TempFolder.h"

#include "foundation/files/BVConfig.h"
#include "foundation/grid/GridListCore.h"
#include "platform/system/Codepage.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/screens/prizes/PrizeCells.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace results {
namespace prizecellstest {

using R = PrizeChoiceRow;

}  // namespace prizecellstest

void PrintTo(const PrizeChoiceRow& row, std::ostream* out)
{
    *out << "{" << row.code << ", \"" << row.text << "\", \"" << row.text2 << "\"}";
}

namespace prizecellstest {

constexpr PrizeListKind kClass = PrizeListKind::Class;
constexpr PrizeListKind kGroup = PrizeListKind::Group;

// Event 1 of three series (the second without a name) and two sub-events
// (the second without one); classes Senior and Junior used, an unnamed
// class used and Veteran not used; category A used, B not.
class PrizeCellsTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        ASSERT_EQ(comp.Open(folder.File("Comp.bvc"), 1), 0);
        ASSERT_EQ(settings.Open(folder.File("Event1.bvc"), 1), 0);
        ASSERT_EQ(prizes.Open(folder.File("Prize1.bvc"), 1), 0);
        ::WriteItem(comp, CompItems::EventSeries(1), 3);
        ::WriteItem(comp, CompItems::EventSubEvents(1), 2);
        ::WriteItem(settings, EventItems::SeriesName(1), "Ligg");
        ::WriteItem(settings, EventItems::SeriesName(3), platform::Ansi("Stå"));
        ::WriteItem(settings, EventItems::SubEventName(1), "Sum");
        ::WriteItem(comp, CompItems::kClassCount, 4);
        const char* names[] = {"Senior", "Junior", "", "Veteran"};
        for (int j = 1; j <= 4; ++j) {
            ::WriteItem(comp, CompItems::ClassName(j), names[j - 1]);
            ::WriteItem(settings, EventItems::ClassUsed(j), j < 4 ? 1 : 0);
        }
        ::WriteItem(comp, CompItems::ClassText(1), "Senior klasse");
        ::WriteItem(comp, CompItems::kCategoryCount, 2);
        ::WriteItem(comp, CompItems::CategoryLetter(1), "A");
        ::WriteItem(comp, CompItems::CategoryText(1), platform::Ansi("Åpen"));
        ::WriteItem(comp, CompItems::CategoryLetter(2), "B");
        ::WriteItem(settings, EventItems::CategoryUsed(1), 1);
    }
    std::vector<R> Rows(PrizeChoices choices) { return PrizeChoiceRows(choices, comp, settings, 1); }
    // Every column of a table defined on `grid` with the event's choices.
    template <size_t N>
    void Define(CGridListCore& grid, const std::array<PrizeColumn, N>& table)
    {
        for (size_t c = 0; c < N; ++c)
            DefinePrizeColumn(grid, static_cast<int>(c), table[c], Rows(table[c].choices));
    }
    // The end of an edit as the grid reports it.
    static GridEditRecord Ended(const char* text, intptr_t param)
    {
        GridEditRecord record;
        record.text = const_cast<char*>(text);
        record.param = param;
        return record;
    }

    CBVConfig comp, settings, prizes;
};

TEST_F(PrizeCellsTest, ChoicesComeFromTheEventAndTheStringTable)
{
    EXPECT_EQ(Rows(PrizeChoices::Series), (std::vector<R>{{1, "Ligg", ""}, {3, platform::Ansi("Stå"), ""}, {0x101, "Sum", ""}}));
    EXPECT_EQ(Rows(PrizeChoices::Classes), (std::vector<R>{{1, "Senior", "Senior klasse"}, {2, "Junior", ""}}));
    EXPECT_EQ(Rows(PrizeChoices::Categories), (std::vector<R>{{1, "A", platform::Ansi("Åpen")}}));
    EXPECT_EQ(Rows(PrizeChoices::Kinds), (std::vector<R>{{0, "Ingen", ""}, {1, "Gjenstander", ""}, {2, "Penger", ""}}));
    EXPECT_EQ(Rows(PrizeChoices::YesNo), (std::vector<R>{{0, "Nei", ""}, {1, "Ja", ""}}));
    EXPECT_EQ(Rows(PrizeChoices::Orders),
              (std::vector<R>{{0, "Alfabetisk", ""}, {1, "Sluttsum", ""}, {2, "Rangert", ""}}));
    // A class list is printed upright; only a combined list may lie.
    EXPECT_EQ(Rows(PrizeChoices::Portrait), (std::vector<R>{{0, platform::Ansi("Stående"), ""}}));
    EXPECT_EQ(Rows(PrizeChoices::Pages), (std::vector<R>{{0, platform::Ansi("Stående"), ""}, {1, "Liggende", ""}}));
    const std::vector<R> columns = Rows(PrizeChoices::ListColumns);
    ASSERT_EQ(columns.size(), 12u);
    EXPECT_EQ(columns.front(), (R{1, "1", "Plass nr."}));
    EXPECT_EQ(columns[6], (R{7, "7", "Skuddliste"}));
    EXPECT_EQ(columns.back(), (R{12, "12", "Merknader"}));
}

TEST_F(PrizeCellsTest, TheGridsColumnsFollowTheTables)
{
    CGridListCore classGrid;
    Define(classGrid, kClassPrizeColumns);
    std::string kinds;
    for (int c = 0; c < kClassPrizeColumnCount; ++c)
        kinds += std::to_string(classGrid.GetColumnType(c)) + (classGrid.Column(c)->m_multiChoice ? "m" : "") + " ";
    EXPECT_EQ(kinds, "2 2m 2 1 1 2 2 2 2m 2 2m 6 ");
    EXPECT_EQ(classGrid.Column(1)->m_separator.view(), ",");
    EXPECT_EQ(classGrid.Column(11)->m_choiceCount, 0);
    const int16_t classWidths[] = {25, 40, 75, 0};
    EXPECT_TRUE(std::equal(std::begin(classWidths), std::end(classWidths), classGrid.Column(1)->m_listWidths));

    CGridListCore groupGrid;
    Define(groupGrid, kGroupPrizeColumns);
    EXPECT_EQ(groupGrid.GetColumnType(kGroupCategoryColumn), GRID_CHOICE);
    EXPECT_EQ(groupGrid.Column(kGroupCategoryColumn)->m_separator.view(), "");
    EXPECT_EQ(groupGrid.Column(11)->m_choiceCount, 2);
    // Without a category the event uses, "Kateg." is a free text cell.
    ::WriteItem(settings, EventItems::CategoryUsed(1), 0);
    Define(groupGrid, kGroupPrizeColumns);
    EXPECT_EQ(groupGrid.GetColumnType(kGroupCategoryColumn), GRID_TEXT);
    EXPECT_EQ(groupGrid.Column(kGroupCategoryColumn)->m_multiChoice, 0);
}

TEST_F(PrizeCellsTest, CellsShowTheStoredValuesByTheirChoices)
{
    ::WriteItem(prizes, PrizeItems::ClassSource(1), 0x101);
    ::WriteItem(prizes, PrizeItems::ClassClasses(1), "\x02\x01\x04");
    ::WriteItem(prizes, PrizeItems::ClassKind(1), 2);
    ::WriteItem(prizes, PrizeItems::ClassStake(1), 15050);
    ::WriteItem(prizes, PrizeItems::ClassShare(1), "1/3");
    ::WriteItem(prizes, PrizeItems::ClassGifts(1), 1);
    ::WriteItem(prizes, PrizeItems::ClassOrder(1), 2);
    ::WriteItem(prizes, PrizeItems::ClassList(1), 1);
    ::WriteItem(prizes, PrizeItems::ClassColumns(1), "\x01\x03\x0C");
    ::WriteItem(prizes, PrizeItems::ClassNoSettlement(1), 1);
    CGridListCore grid;
    Define(grid, kClassPrizeColumns);
    std::vector<std::string> texts;
    for (int c = 0; c < kClassPrizeColumnCount; ++c)
        texts.push_back(PrizeCellText(prizes, kClass, 1, kClassPrizeColumns[c], *grid.Column(c)));
    // Veteran is not used by the event: its code shows nothing.
    EXPECT_EQ(texts, (std::vector<std::string>{"Sum", "Junior,Senior", "Penger", "150.50", "1/3", "Ja", "Rangert", "Ja",
                                               "1,3,12", platform::Ansi("Stående"), "", "1"}));
    // A list that never had a share shows "0"; a series without a choice shows nothing.
    ::WriteItem(prizes, PrizeItems::ClassSource(2), 2);
    EXPECT_EQ(PrizeCellText(prizes, kClass, 2, kClassPrizeColumns[4], *grid.Column(4)), "0");
    EXPECT_EQ(PrizeCellText(prizes, kClass, 2, kClassPrizeColumns[0], *grid.Column(0)), "");
}

TEST_F(PrizeCellsTest, AnEditorStartsOnTheStoredValue)
{
    ::WriteItem(prizes, PrizeItems::GroupName(1), platform::Ansi("Åpen klasse"));
    ::WriteItem(prizes, PrizeItems::GroupClasses(1), "\x02");
    ::WriteItem(prizes, PrizeItems::GroupOrder(1), 1);
    ::WriteItem(prizes, PrizeItems::GroupStake(1), 2500);
    CGridListCore grid;
    Define(grid, kGroupPrizeColumns);
    // Text cells start on the cell's text, choice cells on the stored code,
    // multi-choice cells with exactly the stored codes ticked.
    CGridColumn& name = *grid.Column(0);
    PreparePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[0], name);
    EXPECT_EQ(name.m_texts[0].view(), platform::Ansi("Åpen klasse"));
    CGridColumn& stake = *grid.Column(6);
    PreparePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[6], stake);
    EXPECT_EQ(stake.m_texts[0].view(), "25.00");
    CGridColumn& classes = *grid.Column(2);
    classes.m_checks = {1, 1};
    PreparePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[2], classes);
    EXPECT_EQ(classes.m_checks, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(classes.m_currentChoice, 1);
    struct Case {
        int column;
        int currentChoice;
    };
    const Case cases[] = {{1, -1}, {4, 0}, {8, 1}, {9, 0}, {11, 0}};
    for (const Case& c : cases) {
        CGridColumn& column = *grid.Column(c.column);
        column.m_currentChoice = -5;
        PreparePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[c.column], column);
        EXPECT_EQ(column.m_currentChoice, c.currentChoice) << c.column;
    }
}

TEST_F(PrizeCellsTest, AnEditIsWrittenAtOnce)
{
    CGridListCore grid;
    Define(grid, kGroupPrizeColumns);
    // The ticks' codes go in the list's order, one character each.
    CGridColumn& classes = *grid.Column(2);
    classes.m_checks = {1, 1};
    EXPECT_TRUE(StorePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[2], classes, Ended("Senior,Junior", 1)));
    EXPECT_EQ(::ReadItem(prizes, PrizeItems::GroupClasses(1)), "\x01\x02");

    EXPECT_TRUE(StorePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[0], *grid.Column(0), Ended("  Finale  ", 0)));
    EXPECT_EQ(::ReadItem(prizes, PrizeItems::GroupName(1)), "Finale");
    EXPECT_TRUE(StorePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[11], *grid.Column(11), Ended("Liggende", 1)));
    EXPECT_EQ(::ReadItem(prizes, PrizeItems::GroupLandscape(1)), 1);
    EXPECT_TRUE(StorePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[6], *grid.Column(6), Ended("10,5", 0)));
    EXPECT_EQ(::ReadItem(prizes, PrizeItems::GroupStake(1)), 1050);
    EXPECT_EQ(::ReadItem(prizes, PrizeItems::GroupFee(1)), 0);
    EXPECT_TRUE(StorePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[7], *grid.Column(7), Ended("1 / 4", 0)));
    EXPECT_EQ(::ReadItem(prizes, PrizeItems::GroupShare(1)), "1/4");

    // A cancelled edit writes nothing.
    EXPECT_FALSE(StorePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[0], *grid.Column(0), Ended(nullptr, -1)));
    EXPECT_FALSE(StorePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[8], *grid.Column(8), Ended("", -1)));
    EXPECT_EQ(::ReadItem(prizes, PrizeItems::GroupName(1)), "Finale");
    EXPECT_EQ(::ReadItem(prizes, PrizeItems::GroupOrder(1)), 0);

    // A check cell flips the stored flag, whatever the record says.
    for (int expected : {1, 0, 1}) {
        EXPECT_TRUE(StorePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[13], *grid.Column(13), Ended("", 0)));
        EXPECT_EQ(::ReadItem(prizes, PrizeItems::GroupNoSettlement(1)), expected);
    }
}

TEST_F(PrizeCellsTest, WhatIsTypedIntoAFreeCategoryCellIsNoCode)
{
    ::WriteItem(prizes, PrizeItems::GroupCategories(1), "\x01");
    ::WriteItem(settings, EventItems::CategoryUsed(1), 0);
    CGridListCore grid;
    Define(grid, kGroupPrizeColumns);
    CGridColumn& categories = *grid.Column(kGroupCategoryColumn);
    ASSERT_EQ(categories.Kind(), GRID_TEXT);
    EXPECT_TRUE(StorePrizeEdit(prizes, kGroup, 1, kGroupPrizeColumns[kGroupCategoryColumn], categories,
                               Ended("AB", 0)));
    EXPECT_EQ(::ReadItem(prizes, PrizeItems::GroupCategories(1)), "");
}

}  // namespace prizecellstest
}  // namespace results
