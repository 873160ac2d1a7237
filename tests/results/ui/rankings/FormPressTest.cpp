// The press list form on a competition of two events and a team shooting
// made with bvtool: its rows, and each tick and number written into the
// settings of the row's own event or team shooting whatever the tree shows.
#include "MadeOnce.h"
#include "tests/results/ui/rankings/RankFormFixture.h"

#include "GridDriver.h"

#include "results/screens/frame/FormIds.h"
#include "results/screens/rankings/RankColumns.h"
#include "results/ui/rankings/FormPress.h"

namespace formpresstest {

using namespace rankformtest;

using F = CFormPress;

class FormPressTest : public RankFormTest {
protected:
    void SetUp() override
    {
        RankFormTest::SetUp();
        std::filesystem::create_directory("res");
        std::filesystem::current_path("res");
        // Made once and copied for each test.
        bvtest::CopyMadeOnce("the press list's competition", [] {
            for (const char* step : {
                     "res comp . 1 --classes Senior,Junior,Veteran",
                     "res event . 1 --name Bane --series 10:0:Grunnlag",
                     "res event . 2 --name Felt --series 6 --sub Sum=1",
                     "res prize . 1 class 1 Source=1 Classes=1,2",
                     "res prize . 2 class 1 Source=0x101 Classes=2,3",
                     "res prize . 2 class 2 Classes=1",  // no source: not a list
                     "res prize . 2 group 1 Source=1 Classes=1",  // no name: not a list
                     "res team . 1 'Name=Lag NM'",
                 })
                Tool(step);
        });
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int r = 0; r < grid->m_rowCount; ++r)
            rows.push_back(Cell(r, PRESS_ACTIVE) + "|" + Cell(r, PRESS_EVENT) + "|" + Cell(r, PRESS_LIST) + "|" +
                           Cell(r, PRESS_PLACES));
        return rows;
    }
    static std::string Item(const std::string& file, const std::string& address)
    {
        const bvtest::ToolRun run = bvtest::RunTool("cfg get Comp1/" + file + " " + address);
        return run.status == 0 ? run.out.substr(0, run.out.size() - 1) : "none";
    }
};

TEST_F(FormPressTest, TwoEventsAndATeamShootingGiveFiveRowsEachWrittenIntoItsOwnFile)
{
    // The tree shows event 2; the rows of event 1 are written into event 1's file all the same.
    Place<F>(FORMID_PRESS, LEVEL_EVENT, 2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0|Bane|Grunnlag Senior|0", "0|Bane|Grunnlag Junior|0",
                                                "0|Felt|Sum Junior|0", "0|Felt|Sum Veteran|0",
                                                "0||Lagskyting Lag NM|0"}));
    EXPECT_EQ(grid->GetItemData(0), 1 << 24 | 1 << 8 | 1);
    EXPECT_EQ(grid->GetItemData(3), 2 << 24 | 1 << 8 | 3);
    EXPECT_EQ(static_cast<uint32_t>(grid->GetItemData(4)), 0x81u << 24 | 1 << 8);

    Tick(4, PRESS_ACTIVE);
    EXPECT_EQ(Item("Team.bvc", "35 1 1"), "1");
    bvtest::TypeIntoGrid(*grid, 0, PRESS_PLACES, "99");
    bvtest::TypeIntoGrid(*grid, 3, PRESS_PLACES, "5");
    bvtest::TypeIntoGrid(*grid, 3, PRESS_PLACES, "alle");
    Tick(2, PRESS_ACTIVE);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0|Bane|Grunnlag Senior|99", "0|Bane|Grunnlag Junior|0",
                                                "1|Felt|Sum Junior|0", "0|Felt|Sum Veteran|0",
                                                "1||Lagskyting Lag NM|0"}));
    struct Case {
        const char* file;
        const char* address;
        const char* value;
    };
    const Case items[] = {
        {"Prize1.bvc", "37 1 2", "99"},   {"Prize2.bvc", "37 1 2", "none"},  // Senior is event 1's
        {"Prize2.bvc", "37 1 4", "0"},    {"Prize1.bvc", "37 1 4", "none"},  // Veteran event 2's
        {"Prize2.bvc", "35 1 3", "1"},    {"Prize1.bvc", "35 1 3", "none"},
        {"Prize1.bvc", "35 1 1", "none"}, {"Prize2.bvc", "35 1 1", "none"},  // the team's is Team.bvc's
    };
    for (const Case& c : items)
        EXPECT_EQ(Item(c.file, c.address), c.value) << c.file << " " << c.address;
    Tick(4, PRESS_ACTIVE);
    EXPECT_EQ(Item("Team.bvc", "35 1 1"), "0");

    // A class taken out of its list leaves the press list; its items stay.
    Tool("res prize . 1 class 1 Classes=2");
    form->LoadData();
    EXPECT_EQ(grid->m_rowCount, 4);
    EXPECT_EQ(Cell(0, PRESS_LIST), "Grunnlag Junior");
    EXPECT_EQ(Item("Prize1.bvc", "37 1 2"), "99");
    Tool("res prize . 1 class 1 Classes=1,2");
    form->LoadData();
    SaveScreen("press");
}

}  // namespace formpresstest
