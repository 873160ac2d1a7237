// The team shooting definition form on the lists fixture, driven by row and
// column: event rows and composition rules that keep their numbers, the
// cells each edit writes into Team.bvc, the fields, and the deletion of a
// definition as the tree then shows it.
#include "GridDriver.h"
#include "LayoutCheck.h"
#include "ScreenPictures.h"
#include "tests/results/ui/teams/TeamFormFixture.h"

#include "results/data/ResStrings.h"
#include "results/screens/teams/TeamColumns.h"
#include "results/ui/teams/FormDefTeam.h"

namespace teamformtest {
namespace deftest {

using F = CFormDefTeam;
using Texts = std::vector<std::string>;

class FormDefTeamTest : public TeamFormTest {
protected:
    // Places the form for definition `t` on the setup tab.
    F& OpenDefinition(int t) { return Place<F>(t, 0, TAB_SETUP); }
    // Every cell of a grid, row by row.
    static std::vector<Texts> Cells(const CGridList& grid)
    {
        std::vector<Texts> rows;
        for (int r = 0; r < grid.GetItemCount(); ++r) {
            Texts row;
            for (int c = 0; c < grid.GetColumnCount(); ++c)
                row.push_back(grid.GetItemText(r, c));
            rows.push_back(row);
        }
        return rows;
    }
    // The row numbers kept in item data, which can differ from row positions once rows are
    // deleted.
    static std::vector<int> Data(const CGridList& grid)
    {
        std::vector<int> data;
        for (int r = 0; r < grid.GetItemCount(); ++r)
            data.push_back(static_cast<int>(grid.GetItemData(r)));
        return data;
    }
    // A click on a row of a grid makes it the current row.
    static void ClickRow(CGridList& grid, int row)
    {
        // Clicks column 0 and stops the test if that row did not become current.
        bvtest::ClickGridCell(grid, row, 0);
        ASSERT_EQ(grid.m_currentRow, row);
    }
};

TEST_F(FormDefTeamTest, TheDefinitionAsStored)
{
    F& f = OpenDefinition(2);
    EXPECT_EQ(Item(F::IDC_NAME).text(), "Beste lag");
    EXPECT_EQ(Item(F::IDC_SIZE).number(), 3);
    EXPECT_EQ(Item(F::IDC_BEST_TEAM).check(), 1);
    EXPECT_FALSE(Item(F::IDC_SEPARATE_FINAL).enabled());
    EXPECT_EQ(Item(F::IDC_RANKING_RULE).selection(), 0);
    EXPECT_EQ(Item(F::IDC_RANKING_RULE).count(), F::kRankingRules);
    const Texts headers{"\xD8velse", "Lovlige klasser", "Serie", "Antall"};
    for (int c = 0; c < kTeamRowColumnCount; ++c)
        EXPECT_EQ(std::string(f.Rows().GetColumnHeader(c)), headers[static_cast<size_t>(c)]);
    // Definition 2 has one event row and one rule.
    EXPECT_EQ(Cells(f.Rows()), (std::vector<Texts>{{"Felt 10 skudd", "Senior,Junior,Veteran", "Sum", "3"}}));
    EXPECT_EQ(Cells(f.Rules()), (std::vector<Texts>{{"1", "Junior", "", "1", ""}}));
}

TEST_F(FormDefTeamTest, RowsAndRulesKeepTheirNumbersOverDeletions)
{
    F& f = OpenDefinition(1);
    EXPECT_EQ(Data(f.Rows()), (std::vector<int>{1}));
    Item(F::IDC_NEW_ROW).click();
    Item(F::IDC_NEW_ROW).click();
    EXPECT_EQ(Data(f.Rows()), (std::vector<int>{1, 2, 3}));
    // The new row 2 has event item 0, and its event cell shows blank.
    EXPECT_EQ(TeamItem(16, 1, 2), "0");
    EXPECT_EQ(f.Rows().GetItemText(1, kRowEvent), "");

    // Two rules of row 1; the first goes, and the next one made is number 3.
    Item(F::IDC_NEW_RULE).click();
    Item(F::IDC_NEW_RULE).click();
    EXPECT_EQ(Data(f.Rules()), (std::vector<int>{1, 2}));
    // Item 504 of rule 2 holds 1, the row the rule belongs to.
    EXPECT_EQ(TeamItem(504, 1, 2), "1");
    Item(F::IDC_REMOVE_RULE).click();
    // The first rule is removed by setting its row to -1. The counter in item 531 then gives the
    // next rule number 3, so item data reads {2, 3` while the shown numbers are positions 1 and 2.
    EXPECT_EQ(TeamItem(504, 1, 1), "-1");
    Item(F::IDC_NEW_RULE).click();
    EXPECT_EQ(TeamItem(15, 1, 531), "3");
    EXPECT_EQ(Data(f.Rules()), (std::vector<int>{2, 3}));
    EXPECT_EQ(f.Rules().GetItemText(0, kRuleNumber), "1");
    EXPECT_EQ(f.Rules().GetItemText(1, kRuleNumber), "2");

    // Row 2 goes; the next new row is number 4, and row 3 keeps its number.
    ClickRow(f.Rows(), 1);
    Item(F::IDC_REMOVE_ROW).click();
    // Removing row 2 sets its event item to -1. Item 533 then numbers the next row 4, and row 3
    // keeps 3.
    EXPECT_EQ(TeamItem(16, 1, 2), "-1");
    EXPECT_EQ(Data(f.Rows()), (std::vector<int>{1, 3}));
    Item(F::IDC_NEW_ROW).click();
    EXPECT_EQ(Data(f.Rows()), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(TeamItem(15, 1, 533), "4");

    // A rule of row 3 made before its event is chosen shows once it is.
    ASSERT_EQ(f.Rows().m_currentRow, 1);
    Item(F::IDC_NEW_RULE).click();
    EXPECT_EQ(TeamItem(504, 1, 4), "3");
    // The new rule 4 is stored against row 3 but is not listed while that row has no event. It
    // shows once event 2 is chosen.
    EXPECT_EQ(f.Rules().GetItemCount(), 0);
    bvtest::ChooseInGrid(f.Rows(), 1, kRowEvent, 2);
    EXPECT_EQ(TeamItem(16, 1, 3), "2");
    EXPECT_EQ(f.Rows().GetItemText(1, kRowEvent), "Bane 10 skudd");
    EXPECT_EQ(Data(f.Rules()), (std::vector<int>{4}));
    EXPECT_EQ(prompter.Log(), Texts{});
}

TEST_F(FormDefTeamTest, RemovingWithNothingSelectedBeeps)
{
    // Definition 3 is made with a name and size but no rows or rules.
    Tool("res team . 3 Name=Tom Size=2");
    OpenDefinition(3);
    Item(F::IDC_REMOVE_ROW).click();
    Item(F::IDC_NEW_RULE).click();
    Item(F::IDC_REMOVE_RULE).click();
    // Two beeps for the three clicks, and the rule count stays 0.
    EXPECT_EQ(TakePrompts(), (Texts{"Beep 0", "Beep 0"}));
    EXPECT_EQ(TeamNumber(TeamItems::RuleCount(3)), 0);
}

TEST_F(FormDefTeamTest, CountsAndLimitsAsTyped)
{
    // Sets item 500 of definition 2, team 1. The rule edits below must leave it unchanged.
    Tool("cfg set Comp1/Team.bvc 500 2 1 Lag1");
    F& f = OpenDefinition(2);
    struct Case {
        int column;
        std::string typed;
        int key;  // section of the item (t, rule 1)
        std::string stored;
        std::string shown;
    };
    // A blank minimum or maximum stores -1 and shows blank. A typed 0 stores and shows 0, distinct
    // from blank. " 4 " is stored as 4.
    const Case cases[] = {
        {kRuleMin, "", 506, "-1", ""},
        {kRuleMin, "0", 506, "0", "0"},
        {kRuleMax, " 4 ", 501, "4", "4"},
        {kRuleMax, "", 501, "-1", ""},
    };
    for (const Case& c : cases) {
        bvtest::TypeIntoGrid(f.Rules(), 0, c.column, c.typed);
        EXPECT_EQ(TeamItem(c.key, 2, 1), c.stored) << "'" << c.typed << "'";
        EXPECT_EQ(f.Rules().GetItemText(0, c.column), c.shown) << "'" << c.typed << "'";
    }
    // The rule's minimum is apart from the name of team 1.
    EXPECT_EQ(TeamItem(500, 2, 1), "Lag1");
    // The counted column writes item 503.
    bvtest::TypeIntoGrid(f.Rows(), 0, kRowCounted, "5");
    EXPECT_EQ(TeamItem(503, 2, 1), "5");
    EXPECT_EQ(f.Rows().GetItemText(0, kRowCounted), "5");
}

TEST_F(FormDefTeamTest, ShootersPerTeamWithinOneToThirty)
{
    OpenDefinition(1);
    // The size is clamped into 1 to 30: 0 becomes 1, 45 becomes 30, and 12 is kept.
    const std::pair<std::string, int> cases[] = {{"0", 1}, {"45", 30}, {"12", 12}};
    for (const auto& [typed, size] : cases) {
        bvtest::Retype(Item(F::IDC_SIZE).widget(), typed);
        // The focus-out is sent directly, since the new size is only taken when the field loses
        // focus.
        form->SendNotify(F::IDC_SIZE, platform::Notify::KillFocus);
        EXPECT_EQ(Item(F::IDC_SIZE).number(), size) << typed;
        EXPECT_EQ(TeamItem(15, 1, 530), std::to_string(size)) << typed;
    }
}

TEST_F(FormDefTeamTest, AnotherEventKeepsTheRowsClassesSeriesAndRules)
{
    // Event 2 takes both categories.
    Tool("cfg set Comp1/Event2.bvc 7 1 680 1");
    Tool("cfg set Comp1/Event2.bvc 7 2 680 1");
    F& f = OpenDefinition(2);
    // Before the event changes, the row offers Senior, Junior and Veteran, and the series Serie 1,
    // Serie 2 and Sum.
    QWidget* editor = bvtest::OpenGridEditor(f.Rows(), 0, kRowClasses);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ChoiceTexts(f.Rows(), kRowClasses), (Texts{"Senior", "Junior", "Veteran"}));
    QTest::keyClick(editor, Qt::Key_Escape);
    editor = bvtest::OpenGridEditor(f.Rows(), 0, kRowSeries);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ChoiceTexts(f.Rows(), kRowSeries), (Texts{"Serie 1", "Serie 2", "Sum"}));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(TakePrompts(), Texts{});

    bvtest::ChooseInGrid(f.Rows(), 0, kRowEvent, 2);
    EXPECT_EQ(TeamItem(16, 2, 1), "2");
    // The class codes stay 1, 2 and 3 although event 2 takes only two categories.
    EXPECT_EQ(TeamText(TeamItems::RowCodes(2, 1)), "\x01\x02\x03");
    // Item 8 keeps its value across the change of event.
    EXPECT_EQ(TeamItem(8, 2, 1), "257");
    EXPECT_EQ(Cells(f.Rules()), (std::vector<Texts>{{"1", "Junior", "", "1", ""}}));
    // Event 2 takes Senior and Junior and has one series and no sub-event:
    // the row's sub-event 1 is kept, and shows as nothing.
    editor = bvtest::OpenGridEditor(f.Rows(), 0, kRowSeries);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ChoiceTexts(f.Rows(), kRowSeries), Texts{"Serie 1"});
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(TeamItem(8, 2, 1), "257");
    // Event 2 offers only "Serie 1", and the kept value shows as blank rather than as that series.
    EXPECT_EQ(f.Rows().GetItemText(0, kRowSeries), "");

    // The ticks are stored in the list's order, whatever order they were made in.
    TickInGrid(f.Rows(), 0, kRowClasses, {"Junior", "Senior"});
    // Junior was ticked before Senior, yet the codes are stored as 1 then 2 and shown as
    // "Senior,Junior".
    EXPECT_EQ(TeamText(TeamItems::RowCodes(2, 1)), "\x01\x02");
    EXPECT_EQ(f.Rows().GetItemText(0, kRowClasses), "Senior,Junior");
    TickInGrid(f.Rules(), 0, kRuleCategories, {"B"});
    EXPECT_EQ(TeamText(TeamItems::RuleCategories(2, 1)), "\x02");
    EXPECT_EQ(f.Rules().GetItemText(0, kRuleCategories), "B");
}

TEST_F(FormDefTeamTest, TheFieldsWriteTheirItems)
{
    Tool("res org . 1 1 0 Skytterforbundet");
    Tool("res org . 1 2 0 Krets");
    Tool("res org . 1 3 0 Landsdel");
    Tool("res org . 1 4 0 Region");
    OpenDefinition(1);
    platform::Control represents = Item(F::IDC_REPRESENTS);
    Texts shown;
    for (int i = 0; i < represents.count(); ++i)
        shown.push_back(represents.itemText(i));
    // "Foreninger" comes first, then the four levels added above in their order.
    EXPECT_EQ(shown, (Texts{"Foreninger", "Skytterforbundet", "Krets", "Landsdel", "Region"}));
    // Position 3 is stored as 3 in item 1; the ranking rule goes to item 3 and the best-team tick
    // to item 2.
    represents.choose(3);
    EXPECT_EQ(TeamItem(15, 1, 1), "3");
    Item(F::IDC_RANKING_RULE).choose(5);
    EXPECT_EQ(TeamItem(15, 1, 3), "5");
    Item(F::IDC_BEST_TEAM).click();
    EXPECT_EQ(TeamItem(15, 1, 2), "1");

    bvtest::Retype(Item(F::IDC_NAME).widget(), "Lagfelt");
    // The name is taken on focus-out. It is written to item 500, asks for a competition refresh,
    // and renames the definition in the tree.
    form->SendNotify(F::IDC_NAME, platform::Notify::KillFocus);
    EXPECT_EQ(TeamItem(15, 1, 500), "Lagfelt");
    EXPECT_EQ(host.refreshes.back(), (std::pair<int, int>{FORMID_DEFTEAM, REFRESH_COMP}));
    EXPECT_EQ(TeamBranch().front(), "1 Lagfelt");
}

TEST_F(FormDefTeamTest, ADefinitionWithTeamsStaysAndOneWithoutLeavesTheTree)
{
    OpenDefinition(1);
    Item(F::IDC_DELETE).click();
    // Definition 1 has teams, so deletion is refused with a message; its size and name stay, and
    // nothing is refreshed.
    EXPECT_EQ(TakePrompts(), (Texts{"Message None Ok default 0 [] " + TextDeleteTeamsBeforeDefinition() + " -> 1 (unanswered)"}));
    EXPECT_EQ(TeamItem(15, 1, 530), "3");
    EXPECT_EQ(TeamItem(15, 1, 500), "Lagkonkurranse");
    EXPECT_TRUE(host.refreshes.empty());

    // Day context 2 and a reload make the delete below act on definition 2's items.
    host.comp.context[kCtxDay] = 2;
    form->LoadData();
    Item(F::IDC_DELETE).click();
    EXPECT_EQ(TakePrompts(), Texts{});
    EXPECT_EQ(TeamItem(15, 2, 530), "0");
    EXPECT_EQ(TeamItem(15, 2, 500), "");
    EXPECT_EQ(host.refreshes, (std::vector<std::pair<int, int>>{{FORMID_DEFTEAM, REFRESH_COMP}}));
    // Its number is not given again: the count stays.
    EXPECT_EQ(TeamItem(2, 1, 530), "2");
    const Texts branch = TeamBranch();
    // Rows not starting with a space are definitions; only definition 1 is left.
    EXPECT_EQ(std::count_if(branch.begin(), branch.end(), [](const std::string& row) { return row[0] != ' '; }), 1);
    EXPECT_EQ(branch.front(), "1 Lagkonkurranse");
}

TEST_F(FormDefTeamTest, TheFormOnTheScreen)
{
    F& f = OpenDefinition(2);
    Item(F::IDC_NEW_RULE).click();
    // A second rule with maximum 2, so the picture shows more than one rule.
    bvtest::TypeIntoGrid(f.Rules(), 1, kRuleMax, "2");
    form->resize(760, 420);
    form->show();
    EXPECT_TRUE(bvtest::LaysOutWhole(form.get()));
    EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-team-def.png"))));
}

}  // namespace deftest
}  // namespace teamformtest
