// The team prize form on the lists fixture's team shootings: the ranking
// choice, the fee written as the field is left (and only when it changed),
// the prize names in two halves, the places added and removed, and the
// buttons refused away from a team shooting.
#include "tests/results/ui/prizes/PrizeFormFixture.h"
#include "LayoutCheck.h"

#include "results/ui/prizes/FormPrizeT.h"

#include <regex>

namespace bvtest::prizetest {
namespace formprizettest {

using F = CFormPrizeT;

class FormPrizeTTest : public PrizeFormTest {
protected:
    F& Open(int team = 1, int level = LEVEL_DAY) { return Place<F>(FORMID_PRIZET, level, EVENT_TEAMS, team); }
    F& Form() { return static_cast<F&>(*form); }
    CGridList& Grid() { return Form().Grid(); }
    static std::string Team(int section, int index, int key) { return Cfg("Team.bvc", section, index, key); }
    // Team.bvc's change counter: any write moves it.
    static std::string ChangeCounter()
    {
        const ToolRun run = RunTool("dump Comp1/Team.bvc");
        std::smatch m;
        return std::regex_search(run.out, m, std::regex("change counter: (\\d+)")) ? m[1].str() : "none";
    }
    // The fee typed into its field, which then loses the focus to the grid.
    void TypeFee(const std::string& text)
    {
        QWidget* fee = form->item(F::IDC_FEE).widget();
        fee->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(fee->hasFocus());
        QTest::keyClick(fee, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(fee, Qt::Key_Backspace);
        QTest::keyClicks(fee, QString::fromLatin1(text.c_str()));
        Grid().setFocus();
        QApplication::processEvents();
    }
};

TEST_F(FormPrizeTTest, TheRankingChoiceIsTheStoredOrder)
{
    // Team shooting 1 ranks its prizes by final sum, 2 as ranked; without
    // an order nothing is chosen.
    Open(1);
    const platform::Control order = form->item(F::IDC_ORDER);
    ASSERT_EQ(order.count(), 2);
    EXPECT_EQ(order.itemText(0), "Sluttsum");
    EXPECT_EQ(order.itemText(1), "Rangert");
    EXPECT_EQ(order.selection(), 0);
    At(LEVEL_DAY, EVENT_TEAMS, 2);
    form->LoadData();
    EXPECT_EQ(order.selection(), 1);
    ASSERT_EQ(RunTool("cfg set Comp1/Team.bvc 15 1 5 0").status, 0);
    At(LEVEL_DAY, EVENT_TEAMS, 1);
    host.comp.Team().Refresh();  // as the frame's refresh does
    form->LoadData();
    EXPECT_EQ(order.selection(), -1);
    form->item(F::IDC_ORDER).choose(1);
    EXPECT_EQ(Team(15, 1, 5), "3");
    form->item(F::IDC_ORDER).choose(0);
    EXPECT_EQ(Team(15, 1, 5), "2");
    EXPECT_EQ(Team(15, 2, 5), "3");
}

TEST_F(FormPrizeTTest, TheFeeIsWrittenWhenItChanged)
{
    Open(1);
    EXPECT_EQ(form->item(F::IDC_FEE).text(), "0.00");
    TypeFee("200");
    EXPECT_EQ(Team(15, 1, 670), "20000");
    const std::string counter = ChangeCounter();
    TypeFee("200");
    EXPECT_EQ(ChangeCounter(), counter);
    TypeFee("150,5");
    EXPECT_EQ(Team(15, 1, 670), "15050");
    EXPECT_NE(ChangeCounter(), counter);
    form->LoadData();
    EXPECT_EQ(form->item(F::IDC_FEE).text(), "150.50");
    EXPECT_EQ(Team(15, 2, 670), "missing");
}

TEST_F(FormPrizeTTest, PrizeNamesOfThirtyAndThirtyOneCharacters)
{
    Open(1);
    ASSERT_EQ(Grid().GetItemCount(), 0);
    form->item(F::IDC_NEW).click();
    form->item(F::IDC_NEW).click();
    EXPECT_EQ(Team(15, 1, 532), "2");
    ASSERT_EQ(Grid().GetItemCount(), 2);
    EXPECT_EQ(Row(Grid(), 1), (std::vector<std::string>{"2", ""}));
    const std::string thirty = "Vandrepokal fra Fjellby skytte";
    ASSERT_EQ(thirty.size(), 30u);
    TypeIntoGrid(Grid(), 0, kPlaceTextColumn, thirty);
    TypeIntoGrid(Grid(), 1, kPlaceTextColumn, thirty + "r");
    EXPECT_EQ(Team(13, 1, 1), thirty);
    EXPECT_EQ(Team(14, 1, 1), "");
    EXPECT_EQ(Team(13, 1, 2), thirty);
    EXPECT_EQ(Team(14, 1, 2), "r");
    form->LoadData();
    EXPECT_EQ(Grid().GetItemText(0, 1), thirty);
    EXPECT_EQ(Grid().GetItemText(1, 1), thirty + "r");

    // The last place goes, and a place added again starts empty.
    form->item(F::IDC_REMOVE).click();
    EXPECT_EQ(Team(15, 1, 532), "1");
    EXPECT_EQ(Team(13, 1, 2), "");
    EXPECT_EQ(Team(14, 1, 2), "");
    form->item(F::IDC_NEW).click();
    EXPECT_EQ(Grid().GetItemText(1, 1), "");
    EXPECT_EQ(Grid().GetItemText(0, 1), thirty);
}

TEST_F(FormPrizeTTest, AwayFromATeamShootingTheButtonsOnlyBeep)
{
    Place<F>(FORMID_PRIZET, LEVEL_EVENT, 1);
    EXPECT_EQ(form->item(F::IDC_FEE).text(), "");
    EXPECT_EQ(form->item(F::IDC_ORDER).count(), 0);
    const std::string counter = ChangeCounter();
    form->item(F::IDC_NEW).click();
    form->item(F::IDC_REMOVE).click();
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{"Beep 1", "Beep 1"}));
    EXPECT_EQ(ChangeCounter(), counter);
    EXPECT_EQ(Team(15, 1, 532), "missing");
}

TEST_F(FormPrizeTTest, OnTheScreen)
{
    Open(1);
    form->item(F::IDC_NEW).click();
    form->item(F::IDC_NEW).click();
    TypeIntoGrid(Grid(), 0, kPlaceTextColumn, "Vandrepokal");
    TypeIntoGrid(Grid(), 1, kPlaceTextColumn, "Gavekort");
    TypeFee("200");
    form->resize(620, 300);
    QApplication::processEvents();
    EXPECT_TRUE(bvtest::LaysOutWhole(form.get()));
    SaveScreen(*form, "bvres-prize-team.png");
}

}  // namespace formprizettest
}  // namespace bvtest::prizetest
