// The ranking form on the lists fixture: the prize lists it offers, each
// list's grid held against bvtool's ranking of the same list, the shoot-off
// order, result and gift mark written into the rank file and taken into the
// next ranking and into the results by class, and the chosen list kept over
// a refresh but not over another event.
#include "tests/results/ui/rankings/RankFormFixture.h"

#include "GridDriver.h"

#include "results/data/DataRank.h"
#include "platform/ui/UiText.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/rankings/RankChoices.h"
#include "results/screens/rankings/RankColumns.h"
#include "results/ui/FormFactory.h"
#include "results/ui/rankings/FormPress.h"
#include "results/ui/rankings/FormRank.h"
#include "results/ui/rankings/FormRankT.h"

#include <algorithm>
#include <fstream>

namespace formranktest {

using namespace rankformtest;

using F = CFormRank;

// bvtool's ranking of a list as the grid shows it: "place|name|points|amount"
// per row, the points in tenths of the first figure.
std::vector<std::string> ToolRanking(const std::string& args)
{
    std::vector<std::string> rows;
    std::string row;
    for (const std::string& line : Lines(bvtest::RunTool(args).out)) {
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "row") {
            row = f[6] + "|" + f[13] + "|";
            row += "|" + std::to_string(std::stol(f[10]) / 100);
        } else if (f[0] == "figures") {
            const std::string figures = f[2];
            const size_t a = figures.find(',') + 1;
            const int tenths = std::stoi(figures.substr(a, figures.find(',', a) - a));
            const size_t bar = row.rfind('|');
            rows.push_back(row.substr(0, bar) + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) +
                           row.substr(bar));
        }
    }
    return rows;
}

class FormRankTest : public RankFormTest {
protected:
    void SetUp() override
    {
        RankFormTest::SetUp();
        UseFixture();
    }
    F& Rank() { return static_cast<F&>(*form); }
    platform::Control Groups() { return form->item(F::IDC_GROUPS); }
    std::vector<std::string> GroupTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Groups().count(); ++i)
            texts.push_back(platform::Cp1252ToUtf8(Groups().itemText(i)));
        return texts;
    }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> rows;
        for (int r = 0; r < grid->m_rowCount; ++r)
            rows.push_back(Cell(r, RANK_PLACE) + "|" + Cell(r, RANK_NAME) + "|" + Cell(r, RANK_POINTS) + "|" +
                           Cell(r, RANK_AMOUNT));
        return rows;
    }
    int32_t RankFileCounter()
    {
        std::ifstream file("Comp1/Rank1.bvd", std::ios::binary);
        int32_t counter = 0;
        file.read(reinterpret_cast<char*>(&counter), sizeof counter);
        return counter;
    }
};

TEST_F(FormRankTest, TheListsOfferedAndEachGridAreBvtoolsRankingOfTheList)
{
    Place<F>(FORMID_RANK, LEVEL_EVENT, 1);
    // Of event 1's lists only class list 5 (1/3 with gifts) takes shoot-offs:
    // lists of a prize per so many are offered only when they allow gifts.
    EXPECT_EQ(GroupTexts(), (std::vector<std::string>{"Sum Senior", "Sum Junior"}));
    EXPECT_EQ(grid->m_rowCount, 0);
    // The lists left out are told in the status pane, and named with why
    // in the list's tip.
    const std::vector<std::string> leftOut = {
        "Sum Senior/Junior/Veteran (1/3)", "Serie 1 Senior/Junior/Veteran (1/4)", "Sum Senior/Junior/Veteran (0)",
        "Sum Senior/Junior/Veteran (1/2)", "Serie 1 Senior/Junior (1/2)",     "Senior og junior A (1/2)",
        "Alle klasser (1/2)"};
    EXPECT_EQ(host.statusTexts, (std::vector<std::string>{TextListsNotForShootOffShort(leftOut)}));
    EXPECT_EQ(platform::FromQt(Groups().widget()->toolTip()), TextListsNotForShootOff(leftOut));
    // A refresh with the same lists left out tells nothing again; the list
    // chosen and shown takes the old news away.
    host.statusTexts.clear();
    Rank().LoadData();
    EXPECT_TRUE(host.statusTexts.empty());
    Groups().choose(1);
    EXPECT_EQ(host.statusTexts, (std::vector<std::string>{""}));
    host.statusTexts.clear();
    Rank().LoadData();
    EXPECT_TRUE(host.statusTexts.empty());

    Tool("res prize . 1 class 1 Gifts=1");
    Tool("res prize . 1 group 1 Share=2");
    host.statusTexts.clear();
    Rank().LoadData();
    const std::vector<std::string> fewer = {"Serie 1 Senior/Junior/Veteran (1/4)", "Sum Senior/Junior/Veteran (0)",
                                            "Sum Senior/Junior/Veteran (1/2)", "Serie 1 Senior/Junior (1/2)",
                                            "Alle klasser (1/2)"};
    EXPECT_EQ(host.statusTexts, (std::vector<std::string>{TextListsNotForShootOffShort(fewer)}));
    ASSERT_EQ(GroupTexts(), (std::vector<std::string>{"Sum Senior", "Sum Junior", "Sum Veteran", "Sum Senior",
                                                      "Sum Junior", "Senior og junior A"}));
    for (int i = 0; i < Groups().count(); ++i) {
        Groups().choose(i);
        const RankKey key = RankKeyOf(static_cast<int32_t>(Groups().itemData(i)));
        const std::string args =
            key.kind == CDataRank::kGroupList
                ? "res rank . 1 group " + std::to_string(key.list)
                : "res rank . 1 class " + std::to_string(key.list) + " " + std::to_string(key.classNr);
        EXPECT_EQ(Rank().ChosenRow(), i);
        EXPECT_EQ(Shown(), ToolRanking(args)) << args;
        for (int r = 0; r < grid->m_rowCount; ++r)
            EXPECT_EQ(grid->m_lastColumn[static_cast<size_t>(r)], RANK_GIFT);
    }
    // The combined list's prize text of the first place only (one text).
    EXPECT_EQ(Column(RANK_PRIZE), (std::vector<std::string>{"Gylt medalje", "", "", "", ""}));
    Groups().choose(0);
    ASSERT_EQ(Cell(0, RANK_NAME), "Per Hansen");
    EXPECT_EQ(Cell(0, RANK_CLASS) + " " + Cell(0, RANK_CATEGORY), "Senior A");
    EXPECT_EQ(Column(RANK_PRIZE), (std::vector<std::string>(5, "")));  // class lists have no place texts
    EXPECT_EQ(Column(RANK_AMOUNT), (std::vector<std::string>{"150", "100", "0", "0", "0"}));
}

// The status pane's line: the lists by name while they fit beside the rest
// of the status bar on a screen of 800 x 600, else how many; the why is in
// the tip. None left out empties it.
TEST_F(FormRankTest, TheLineOfListsLeftOutFitsASmallScreenAndGoesWithTheLast)
{
    EXPECT_EQ(TextListsNotForShootOffShort({"Alle klasser (1/2)"}),
              platform::Ansi("Ikke med her: Alle klasser (1/2) (pek på listen for å se hvorfor)"));
    EXPECT_EQ(TextListsNotForShootOffShort({"Sum Senior/Junior/Veteran (1/3)", "Serie 1 Senior/Junior/Veteran (1/4)"}),
              platform::Ansi("Ikke med her: 2 premielister (pek på listen for å se hvorfor)"));

    Place<F>(FORMID_RANK, LEVEL_EVENT, 1);
    ASSERT_FALSE(host.statusTexts.empty());
    for (const char* list : {"class 1 Gifts=1", "class 2 Gifts=1", "class 3 Gifts=1", "class 4 Gifts=1",
                             "class 6 Gifts=1", "group 1 Share=2", "group 2 Share=2"})
        Tool(std::string("res prize . 1 ") + list);
    host.statusTexts.clear();
    Rank().LoadData();
    ASSERT_EQ(Groups().widget()->toolTip(), QString());
    EXPECT_EQ(host.statusTexts, (std::vector<std::string>{""}));
}

TEST_F(FormRankTest, ShootOffsAndGiftsGoIntoTheRankFileAndTheNextRankingFollowsThem)
{
    Tool("res prize . 1 class 1 Gifts=1");
    Place<F>(FORMID_RANK, LEVEL_EVENT, 1);
    Groups().choose(0);  // class list 1, Senior: Per and Ola tied, the fixture's shoot-off 1 and 2
    ASSERT_EQ(Column(RANK_NAME),
              (std::vector<std::string>{"Per Hansen", "Ola Nordmann", "Mari Dal", "Berg; Anders", "Ole Utenfor"}));
    EXPECT_EQ(Column(RANK_SHOOTOFF), (std::vector<std::string>{"1", "2", "", "", ""}));
    EXPECT_EQ(Column(RANK_SHOOTOFF_TEXT), (std::vector<std::string>{"Vant omskyting", "", "", "", ""}));
    EXPECT_EQ(Column(RANK_GIFT), (std::vector<std::string>{"0", "0", "0", "0", "0"}));

    bvtest::TypeIntoGrid(*grid, 0, RANK_SHOOTOFF, "2");
    bvtest::TypeIntoGrid(*grid, 1, RANK_SHOOTOFF, "1");
    bvtest::TypeIntoGrid(*grid, 1, RANK_SHOOTOFF_TEXT, "  Tapte  ");
    // Shown at once, but the rows keep their order until the list is ranked again.
    EXPECT_EQ(Cell(0, RANK_NAME) + " " + Cell(0, RANK_SHOOTOFF), "Per Hansen 2");
    EXPECT_EQ(Cell(1, RANK_NAME) + " " + Cell(1, RANK_SHOOTOFF), "Ola Nordmann 1");
    EXPECT_EQ(Cell(1, RANK_SHOOTOFF_TEXT), "Tapte");
    // Mari Dal's place no other row shares: a shoot-off for her is refused
    // with a word, and her list would not print "eo" beside the same place.
    prompter.AnswerMessage(platform::IDOK);
    bvtest::TypeIntoGrid(*grid, 2, RANK_SHOOTOFF, "3");
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(prompter.Questions()[0].text, TextNoTieForShootOff("Mari Dal"));
    EXPECT_EQ(Cell(2, RANK_SHOOTOFF), "");
    prompter.Clear();

    // Two ticks on a shooter without a record make it and leave the mark
    // as it was, writing the record twice.
    const int32_t before = RankFileCounter();
    Tick(2, RANK_GIFT);
    EXPECT_EQ(Cell(2, RANK_GIFT), "1");
    Tick(2, RANK_GIFT);
    EXPECT_EQ(Cell(2, RANK_GIFT), "0");
    EXPECT_EQ(RankFileCounter(), before + 2);
    Tick(1, RANK_GIFT);
    // The fixture's records first (class list 5 has Liv Lie's gift), Mari Dal's new one last.
    EXPECT_EQ(Tool("res ranks . 1"), "10\t1\t1\t3\t0\t2\tVant omskyting\n"
                                     "10\t1\t1\t1\t1\t1\tTapte\n"
                                     "10\t5\t2\t6\t1\t0\t\n"
                                     "10\t1\t1\t9\t0\t0\t\n");

    // The next ranking: a refresh of the same event ranks the chosen list again.
    Rank().LoadData();
    EXPECT_EQ(Rank().ChosenRow(), 0);
    EXPECT_EQ(Column(RANK_NAME),
              (std::vector<std::string>{"Ola Nordmann", "Per Hansen", "Mari Dal", "Berg; Anders", "Ole Utenfor"}));
    EXPECT_EQ(Shown(), ToolRanking("res rank . 1 class 1 1"));
    EXPECT_EQ(Column(RANK_SHOOTOFF), (std::vector<std::string>{"1", "2", "", "", ""}));
    SaveScreen("rank");

    // The results by class with prizes: Ola first, his prize a gift.
    std::vector<std::string> rows;
    for (const std::string& line :
         Lines(Tool("res list . --kind 10 --classes 1 --series 1 --with-prizes " + std::string(liststest::kNow) +
                    " --out -"))) {
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "row" && f[1] == "1")
            rows.push_back(f[4] + " " + f[5] + " " + (f.size() > 9 ? f[9] : ""));  // place, name, prize
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"1eo Ola Nordmann Gave", "2eo Per Hansen Kr 100", "3 Mari Dal ",
                                              "4 Berg; Anders ", "5 Ole Utenfor "}));
}

TEST_F(FormRankTest, TheChosenListStaysOverARefreshAndGoesWithAnotherEvent)
{
    Place<F>(FORMID_RANK, LEVEL_EVENT, 1);
    Groups().choose(1);
    const std::vector<std::string> junior{"Liv Lie", "Kari Nordmann"};
    EXPECT_EQ(Column(RANK_NAME), junior);
    Rank().LoadData();
    EXPECT_EQ(Rank().ChosenRow(), 1);
    EXPECT_EQ(Groups().selection(), 1);
    EXPECT_EQ(Column(RANK_NAME), junior);

    struct Case {
        int level, event;
        int groups;
    };
    // Event 2 has no prize lists; the team branch and the competition show nothing.
    const Case elsewhere[] = {{LEVEL_EVENT, 2, 0}, {LEVEL_DAY, EVENT_TEAMS, 0}, {LEVEL_COMP, 1, 0}};
    for (const Case& c : elsewhere) {
        At(c.level, c.event);
        Rank().LoadData();
        EXPECT_EQ(Groups().count(), c.groups) << c.event;
        EXPECT_EQ(grid->GetItemCount(), 0) << c.event;
    }
    EXPECT_EQ(grid->GetColumnType(RANK_GIFT), 0);  // no gift marks on the team branch
    At(LEVEL_EVENT, 1);
    Rank().LoadData();
    EXPECT_EQ(Rank().ChosenRow(), -1);
    EXPECT_EQ(Groups().count(), 2);
    EXPECT_EQ(grid->GetItemCount(), 0);
    EXPECT_EQ(grid->GetColumnType(RANK_GIFT), GRID_CHECK);
}

TEST_F(FormRankTest, TheFactoryMakesTheRankingFormsForTheirIds)
{
    CFormFactory factory;
    auto made = [&](int id) { return std::unique_ptr<CResForm>(factory.Create(id, host, nullptr)); };
    EXPECT_NE(dynamic_cast<CFormRank*>(made(FORMID_RANK).get()), nullptr);
    EXPECT_NE(dynamic_cast<CFormRankT*>(made(FORMID_RANKT).get()), nullptr);
    EXPECT_NE(dynamic_cast<CFormPress*>(made(FORMID_PRESS).get()), nullptr);
}

}  // namespace formranktest
