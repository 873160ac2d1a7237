// The class prize form on the lists fixture: every cell of a list edited
// by row and column and read back with bvtool, a new list, the removal
// through the prompter, the web marks and a refresh that comes while a
// cell is being edited.
#include "GridDriver.h"
#include "LayoutCheck.h"
#include "tests/results/ui/prizes/PrizeFormFixture.h"

#include "platform/system/Codepage.h"
#include "results/data/ResStrings.h"
#include "results/ui/prizes/FormPrize.h"

namespace bvtest::prizetest {
namespace formprizetest {

using F = CFormPrize;

class FormPrizeTest : public PrizeFormTest {
protected:
    F& Open(int level = LEVEL_EVENT, int event = 1) { return Place<F>(FORMID_PRIZE, level, event); }
    CGridList& Grid() { return static_cast<F&>(*form).Grid(); }
    static std::string Ask(int answer)
    {
        return "Message Question OkCancel default 0 [] " + TextAskRemovePrize() + " -> " + std::to_string(answer);
    }
};

TEST_F(FormPrizeTest, EveryCellIsWrittenAtOnceAndMarksTheWebPages)
{
    Open();
    ASSERT_EQ(Grid().GetItemCount(), 6);
    const std::string sub(Grid().Column(0)->ChoiceText(Grid().Column(0)->FindCode(0x101)));
    ASSERT_FALSE(sub.empty());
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
    // List 2 of the fixture (series 1, money, 1/4, 25.00, ranked); Veteran
    // ticked before Senior and the columns against their order.
    const Case cases[] = {
        {0, Choose, 0x101, "", {}, 1, "257", sub},
        {1, Tick, 0, "", {3, 1}, 2, "\x01\x03", "Senior,Veteran"},
        {2, Choose, 1, "", {}, 640, "1", "Gjenstander"},
        {3, Type, 0, "150,5", {}, 670, "15050", "150.50"},
        {4, Type, 0, "1 / 3", {}, 530, "1/3", "1/3"},
        {5, Choose, 1, "", {}, 6, "1", "Ja"},
        {6, Choose, 0, "", {}, 7, "0", "Alfabetisk"},
        {7, Choose, 1, "", {}, 5, "1", "Ja"},
        {8, Tick, 0, "", {11, 3, 1}, 8, "\x01\x03\x0B", "1,3,11"},
        {9, Choose, 0, "", {}, 9, "0", platform::Ansi("Stående")},
        {10, Tick, 0, "", {2}, 10, "\x02", "2"},
        {11, Click, 0, "", {}, 11, "1", "1"},
    };
    ClearWebMarks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        switch (c.act) {
        case Choose: ChooseInGrid(Grid(), 1, c.column, c.code); break;
        case Type: TypeIntoGrid(Grid(), 1, c.column, c.typed); break;
        case Tick: TickInGrid(Grid(), 1, c.column, c.ticks); break;
        case Click: ClickGridCell(Grid(), 1, c.column); break;
        }
        // Read, and the marks cleared for the next case but the last.
        const bool last = &c == &cases[std::size(cases) - 1];
        const auto [stored, marks] = last ? PrizeAndWebMarks(10, 2, c.key) : PrizeAndWebMarksThenClear(10, 2, c.key);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(Grid().GetItemText(1, c.column), c.shown);
        EXPECT_EQ(marks, "1 1");
    }
    // The other lists are as they were.
    const std::vector<ToolRun> others = RunToolEach({CfgGet("Prize1.bvc", 10, 1, 530), CfgGet("Prize1.bvc", 10, 3, 670)});
    EXPECT_EQ(Value(others[0]), "1/3");
    EXPECT_EQ(Value(others[1]), "5000");
}

TEST_F(FormPrizeTest, SharesAndFeesAreStoredAsTheirNumbers)
{
    Open();
    struct Case {
        int column;
        const char* typed;
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {4, "5", "5", "5"},
        {4, "en av tre", "0", "0"},
        {4, " 2 /7", "2/7", "2/7"},
        {3, "200", "20000", "200.00"},
        {3, "gratis", "0", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeIntoGrid(Grid(), 0, c.column, c.typed);
        EXPECT_EQ(Prize(10, 1, c.column == 4 ? 530 : 670), c.stored);
        EXPECT_EQ(Grid().GetItemText(0, c.column), c.shown);
    }
}

TEST_F(FormPrizeTest, TheSettlementCheckFlipsAtEachClick)
{
    Open();
    for (const char* expected : {"1", "0"}) {
        ClickGridCell(Grid(), 2, 11);
        EXPECT_EQ(Prize(10, 3, 11), expected);
        EXPECT_EQ(Grid().GetItemText(2, 11), expected);
    }
}

// The grid scrolled sideways, as at the window's first size: a double
// click on "Gave" opens the gift's list, not the classes' that stood
// there before the first click.
TEST_F(FormPrizeTest, ADoubleClickAfterASidewaysScrollOpensTheCellClicked)
{
    Open();
    form->resize(420, 260);
    QApplication::processEvents();
    CGridList& grid = Grid();
    // Scrolled until "Gave" stands near the left edge.
    grid.horizontalScrollBar()->setValue(grid.CellRect(1, 5).left() - 20);
    QApplication::processEvents();
    ASSERT_GT(grid.GetScrollX(), 0);
    const QRect gift = grid.CellRect(1, 5);
    ASSERT_TRUE(grid.viewport()->rect().contains(gift)) << "the gift cell is not in sight";
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, gift.center());
    QApplication::processEvents();
    ASSERT_NE(grid.Editor(), nullptr);
    EXPECT_EQ(grid.Editor()->ColumnNumber(), 5);
    QTest::keyClick(grid.EditorWindow(), Qt::Key_Escape);
}

TEST_F(FormPrizeTest, ANewListStartsOnSeriesOneWithShareZero)
{
    Open();
    ClearWebMarks();
    form->item(F::IDC_NEW).click();
    EXPECT_EQ(Prize(3, 1, 530), "7");
    EXPECT_EQ(Prize(10, 7, 1), "1");
    EXPECT_EQ(Prize(10, 7, 530), "missing");
    ASSERT_EQ(Grid().GetItemCount(), 7);
    EXPECT_EQ(Grid().GetItemData(6), 7);
    const std::vector<std::string> row = Row(Grid(), 6);
    EXPECT_EQ(row[0], Grid().Column(0)->ChoiceText(Grid().Column(0)->FindCode(1)));
    EXPECT_EQ(std::vector<std::string>(row.begin() + 1, row.end()),
              (std::vector<std::string>{"", "Ingen", "0.00", "0", "Nei", "Alfabetisk", "Nei", "", platform::Ansi("Stående"), "", "0"}));
    EXPECT_EQ(WebMarks(), "1 1");
}

TEST_F(FormPrizeTest, RemovalAsksFirstAndKeepsTheSlot)
{
    Open();
    MakeCurrent(Grid(), 1, 2);
    prompter.AnswerMessage(platform::IDCANCEL);
    form->item(F::IDC_REMOVE).click();
    EXPECT_EQ(Prize(10, 2, 1), "1");
    EXPECT_EQ(Grid().GetItemCount(), 6);

    ClearWebMarks();
    MakeCurrent(Grid(), 1, 2);
    prompter.AnswerMessage(platform::IDOK);
    form->item(F::IDC_REMOVE).click();
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Ask(platform::IDCANCEL), Ask(platform::IDOK)}));
    EXPECT_EQ(Prize(10, 2, 1), "0");
    EXPECT_EQ(Prize(3, 1, 530), "6");
    EXPECT_EQ(WebMarks(), "1 1");
    ASSERT_EQ(Grid().GetItemCount(), 5);
    EXPECT_EQ(Grid().GetItemData(1), 3);
    // The slot is not taken again.
    form->item(F::IDC_NEW).click();
    EXPECT_EQ(Prize(3, 1, 530), "7");
    EXPECT_EQ(Grid().GetItemData(5), 7);
}

TEST_F(FormPrizeTest, ARefreshDuringAnEditIsDoneAtTheNextEditWhichIsRefused)
{
    F& prize = Open();
    QWidget* editor = OpenGridEditor(Grid(), 0, 3);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, "75");
    // Another computer changes the list's share while the fee is typed.
    ASSERT_EQ(RunTool("cfg set Comp1/Prize1.bvc 10 1 530 1/5").status, 0);
    prize.LoadData();
    EXPECT_TRUE(prize.ReloadPending());
    EXPECT_EQ(Grid().GetItemText(0, 4), "1/3");
    EXPECT_TRUE(prompter.Log().empty());

    // Enter stores the fee; its move on to the share is the next edit.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Prize(10, 1, 670), "7500");
    EXPECT_EQ(Grid().EditorWindow(), nullptr);
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{"Beep 0"});
    EXPECT_FALSE(prize.ReloadPending());
    EXPECT_EQ(Grid().GetItemText(0, 4), "1/5");
    EXPECT_EQ(Grid().GetItemText(0, 3), "75.00");
    // The edit after goes on as ever.
    TypeIntoGrid(Grid(), 0, 4, "1/6");
    EXPECT_EQ(Prize(10, 1, 530), "1/6");
    EXPECT_EQ(prompter.Log().size(), 1u);
}

TEST_F(FormPrizeTest, AboveAnEventAndOnTeamShootingsTheGridIsEmpty)
{
    Open(LEVEL_COMP, 1);
    EXPECT_EQ(Grid().GetItemCount(), 0);
    At(LEVEL_DAY, EVENT_TEAMS, 1);
    form->LoadData();
    EXPECT_EQ(Grid().GetItemCount(), 0);
    At(LEVEL_RELAY, 2, 1);
    form->LoadData();
    EXPECT_EQ(Grid().GetItemCount(), 0);  // event 2 has no prize lists
    At(LEVEL_DAY, 1, 1);
    form->LoadData();
    EXPECT_EQ(Grid().GetItemCount(), 6);
}

// The form as its picture shows it: the event's six lists, every control
// and cell whole.
TEST_F(FormPrizeTest, TheFormShowsItsListsWhole)
{
    Open();
    form->resize(1120, 260);
    QApplication::processEvents();
    ASSERT_EQ(Grid().GetItemCount(), 6);
    // Lists 1 and 2 of the fixture: their shares and fees.
    EXPECT_EQ(Grid().GetItemText(0, 4), "1/3");
    EXPECT_EQ(Grid().GetItemText(1, 3), "25.00");
    EXPECT_EQ(Grid().GetItemText(1, 4), "1/4");
    EXPECT_TRUE(LaysOutWhole(form.get()));
    SaveScreen(*form, "bvres-prize.png");
}

}  // namespace formprizetest
}  // namespace bvtest::prizetest
