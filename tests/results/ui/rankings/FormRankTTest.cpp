// The team ranking form on the lists fixture's team shooting 1: the grid
// held against bvtool's ranking of the team shooting, prize texts for the
// places that have them, shoot-off numbers written into the team's own slot
// of the member file and the order they give at the next load.
#include "tests/results/ui/rankings/RankFormFixture.h"

#include "GridDriver.h"

#include "results/screens/frame/FormIds.h"
#include "results/screens/rankings/RankColumns.h"
#include "results/ui/rankings/FormRankT.h"

#include <algorithm>

namespace formrankttest {

using namespace rankformtest;

using F = CFormRankT;

class FormRankTTest : public RankFormTest {
protected:
    void SetUp() override
    {
        RankFormTest::SetUp();
        UseFixture();
    }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> rows;
        for (int r = 0; r < grid->m_rowCount; ++r)
            rows.push_back(Cell(r, TEAMRANK_PLACE) + "|" + Cell(r, TEAMRANK_NAME) + "|" + Cell(r, TEAMRANK_POINTS));
        return rows;
    }
    // bvtool's ranking of team shooting 1: "place|name|points" per team.
    static std::vector<std::string> ToolRanking()
    {
        std::vector<std::string> rows;
        std::string row;
        for (const std::string& line : Lines(bvtest::RunTool("res rank . team 1").out)) {
            const std::vector<std::string> f = Fields(line);
            if (f[0] == "row") {
                row = f[6] + "|" + f[13] + "|";
            } else if (f[0] == "figures") {
                const std::vector<std::string> figures = Fields(f[2] == "" ? "0,0" : f[2]);
                const std::string all = f[2];
                const size_t a = all.find(',') + 1;
                const int tenths = std::stoi(all.substr(a, all.find(',', a) - a));
                rows.push_back(row + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
            }
        }
        return rows;
    }
};

TEST_F(FormRankTTest, TheGridIsBvtoolsTeamRankingWithPrizeTextsOfTheFirstPlaces)
{
    Tool("res team . 1 PrizeText1=Gull PrizeText2=Sølv 'PrizeText3=Bronse og blomster til hele laget' "
         "PrizeText4=Gammel PrizeCount=3");
    Place<F>(FORMID_RANKT, LEVEL_DAY, EVENT_TEAMS, 1);
    ASSERT_EQ(Shown(), ToolRanking());
    EXPECT_EQ(Column(TEAMRANK_NAME), (std::vector<std::string>{"Åsen", "Nordvik", "Fjellby 1", "Sørbygda"}));
    EXPECT_EQ(Column(TEAMRANK_SHOOTOFF), (std::vector<std::string>{"", "1", "", ""}));
    // A text is shown in one field's length; the fourth place has a text but no prize.
    EXPECT_EQ(Column(TEAMRANK_PRIZE),
              (std::vector<std::string>{"Gull", "Sølv", "Bronse og blomster til hele la", ""}));
    for (int r = 0; r < grid->m_rowCount; ++r)
        EXPECT_EQ(grid->m_lastColumn[static_cast<size_t>(r)], TEAMRANK_SHOOTOFF);

    // Outside a team shooting of the team branch the grid is empty.
    struct Case {
        int level, event;
    };
    for (const Case& c : {Case{LEVEL_EVENT, EVENT_TEAMS}, Case{LEVEL_DAY, 1}, Case{LEVEL_COMP, EVENT_TEAMS}}) {
        At(c.level, c.event);
        form->LoadData();
        EXPECT_EQ(grid->GetItemCount(), 0) << c.level << " " << c.event;
    }
    At(LEVEL_DAY, EVENT_TEAMS);
    form->LoadData();
    SaveScreen("rank-team");
}

// Only the shoot-off order is typed, yet every row shows its team, points
// and prize in the text's colour: none is greyed as if it could not be
// used. Text drawn grey on white is nowhere darker than the grey itself, so
// each cell of every row but the current one must hold ink darker than that.
TEST_F(FormRankTTest, EveryRowIsDrawnInTheTextsColour)
{
    Tool("res team . 1 PrizeText1=Gull PrizeText2=Sølv PrizeCount=2");
    Place<F>(FORMID_RANKT, LEVEL_DAY, EVENT_TEAMS, 1);
    form->resize(800, 500);
    form->show();
    QApplication::processEvents();
    const QImage shown = grid->viewport()->grab().toImage();
    ASSERT_LE(grid->CellRect(grid->m_rowCount - 1, 0).bottom(), shown.height()) << "every row in sight";
    const int grey = qGray(grid->Color(GridColor::GrayText).rgb());
    ASSERT_LT(qGray(grid->Color(GridColor::WindowText).rgb()), grey);
    for (int r = 0; r < grid->m_rowCount; ++r) {
        if (r == grid->m_currentRow)
            continue;
        for (int c : {TEAMRANK_PLACE, TEAMRANK_NAME, TEAMRANK_POINTS, TEAMRANK_PRIZE}) {
            if (grid->GetItemText(r, c).empty())
                continue;
            const QRect cell = grid->CellRect(r, c).adjusted(2, 1, -1, -1);
            int darkest = 255;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    darkest = std::min(darkest, qGray(shown.pixel(x, y)));
            EXPECT_LT(darkest, grey) << "row " << r << " column " << c << " '" << grid->GetItemText(r, c) << "'";
        }
    }
}

TEST_F(FormRankTTest, ShootOffNumbersGoIntoTheTeamsOwnSlotAndOrderTheNextLoad)
{
    Place<F>(FORMID_RANKT, LEVEL_DAY, EVENT_TEAMS, 1);
    // Nordvik and Fjellby 1 are tied; the fixture's shoot-off puts Nordvik first.
    bvtest::TypeIntoGrid(*grid, 1, TEAMRANK_SHOOTOFF, "abc");
    bvtest::TypeIntoGrid(*grid, 0, TEAMRANK_SHOOTOFF, "0");
    bvtest::TypeIntoGrid(*grid, 2, TEAMRANK_SHOOTOFF, " 1 ");
    EXPECT_EQ(Column(TEAMRANK_SHOOTOFF), (std::vector<std::string>{"", "", "1", ""}));
    EXPECT_EQ(Column(TEAMRANK_NAME), (std::vector<std::string>{"Åsen", "Nordvik", "Fjellby 1", "Sørbygda"}));
    const std::string members = Tool("res members . 1");
    for (const char* record : {"1\t101\t2\t0\t0\n", "1\t101\t3\t0\t0\n", "1\t101\t1\t1\t0\n"})
        EXPECT_NE(members.find(record), std::string::npos) << record << members;
    EXPECT_EQ(Tool("res members . 2"), "");

    form->LoadData();
    EXPECT_EQ(Column(TEAMRANK_NAME), (std::vector<std::string>{"Åsen", "Fjellby 1", "Nordvik", "Sørbygda"}));
    EXPECT_EQ(Shown(), ToolRanking());
}

}  // namespace formrankttest
