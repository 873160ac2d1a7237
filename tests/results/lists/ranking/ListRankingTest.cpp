// A list context ranks the same rows again from list to list by the order it
// found the first time, and sorts afresh when any figure changed: a
// shoot-off that another program writes between two lists reorders the
// next one; and it reads the shoot-offs once per list, not per shooter.
// The competition is made with bvtool, the lists in this process.
#include "QtApp.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "tests/results/lists/ListsFixture.h"

#include "results/lists/DataList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace list_ranking_test {
namespace {

using namespace results;

class ListRankingTest : public bvtest::InTempFolder {
protected:
    // Three Seniors of one event tied on 450, a fourth ahead of them, and
    // a class prize list of the series; the tie parted by shoot-offs 2 and 1.
    // Made in one bvtool batch: a start of bvtool costs more than a step.
    void SetUp() override
    {
        bvtest::QtApp();  // the result lists measure their columns
        bvtest::RunStepsInOneBatch({
            {"res comp . 1 --name Omskyting --org 1 --classes Senior", 0},
            {"res event . 1 --name Bane --series 5 --relays 1 --targets 1-4 --classes-used 1", 0},
            {"res shooter . 1 'Ola Nordmann' --class 1", 0},
            {"res shooter . 2 'Per Hansen' --class 1", 0},
            {"res shooter . 3 'Mari Dal' --class 1", 0},
            {"res shooter . 4 'Siri Holm' --class 1", 0},
            {"res entry . 1 1 1 1", 0},
            {"res entry . 1 1 2 2", 0},
            {"res entry . 1 1 3 3", 0},
            {"res entry . 1 1 4 4", 0},
            {"res series . 1 1 1 1 90 90 90 90 90", 0, "result\t0\n"},
            {"res series . 1 1 2 1 90 90 90 90 90", 0, "result\t0\n"},
            {"res series . 1 1 3 1 90 90 90 90 90", 0, "result\t0\n"},
            {"res series . 1 1 4 1 100 100 100 100 100", 0, "result\t0\n"},
            {"res prize . 1 class 1 Source=1 Classes=1 Order=2 Share=0 Kind=1 Columns=1,3,10", 0},
            {"res shootoff . 1 10 1 1 1 2", 0},
            {"res shootoff . 1 10 1 1 3 1", 0},
        });
        ASSERT_EQ(list.OpenCompetition(1), 0);
    }

    // The list's rows as place|name|total, made by `on` (the test's list
    // object when none).
    std::vector<std::string> ClassList(CDataList* on = nullptr)
    {
        CDataList& list = on ? *on : this->list;
        ListRequest request;
        request.kind = kListResultsByClass;
        request.event = 1;
        request.firstRelay = request.lastRelay = 1;
        request.firstTarget = 1;
        request.lastTarget = 4;
        request.filtersActive = 1;
        request.classFilter = {1};
        request.seriesFilter = {1};
        EXPECT_EQ(list.MakeList(request, kOutputModel), 1);
        std::vector<std::string> rows;
        if (list.report.m_defCount > 0)
            rows = liststest::RowTexts(list.Def(1));
        list.report.Reset();
        return rows;
    }

    CDataList list;
};

TEST_F(ListRankingTest, TheSameRowsTakeTheirOrderAgainAndChangedOnesAreSortedAfresh)
{
    const std::vector<std::string> first = ClassList();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_NE(first[0].find("Siri Holm"), std::string::npos);
    EXPECT_NE(first[1].find("Mari Dal"), std::string::npos);
    EXPECT_NE(first[2].find("Ola Nordmann"), std::string::npos);
    EXPECT_NE(first[3].find("Per Hansen"), std::string::npos);
    EXPECT_EQ(list.sortedOrders.Reused(), 0);

    EXPECT_EQ(ClassList(), first);
    EXPECT_EQ(list.sortedOrders.Reused(), 1);

    // Another program parts the tie the other way: the next list follows.
    bvtest::RunSteps({{"res shootoff . 1 10 1 1 1 1", 0}, {"res shootoff . 1 10 1 1 3 2", 0}});
    const std::vector<std::string> parted = ClassList();
    EXPECT_EQ(list.sortedOrders.Reused(), 1);
    ASSERT_EQ(parted.size(), 4u);
    EXPECT_NE(parted[1].find("Ola Nordmann"), std::string::npos);
    EXPECT_NE(parted[2].find("Mari Dal"), std::string::npos);
    CDataList fresh;
    ASSERT_EQ(fresh.OpenCompetition(1), 0);
    EXPECT_EQ(ClassList(&fresh), parted) << "as a list object that never sorted them";
    EXPECT_EQ(ClassList(), parted);
    EXPECT_EQ(list.sortedOrders.Reused(), 2);
}

TEST_F(ListRankingTest, AListReadsTheRankFileOnceNotOncePerShooter)
{
    ClassList();
    CDataEvent* event = list.Competition().GetEvent(1);
    ASSERT_NE(event, nullptr);
    const long before = event->Ranks().File().Stats().readCalls;
    const std::vector<std::string> rows = ClassList();
    ASSERT_EQ(rows.size(), 4u);
    // Its change counter when the list catches up, and once more when the
    // shoot-offs are read for the list: not a look per shooter.
    EXPECT_LE(event->Ranks().File().Stats().readCalls - before, 2);
}

}  // namespace
}  // namespace list_ranking_test
