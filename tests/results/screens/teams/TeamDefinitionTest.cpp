// What the team screens decide without a window: the typed counts and
// limits, the size bound, and which event row each member slot belongs to.
#include "TempFolder.h"

#include "foundation/files/BVConfig.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataTeam.h"
#include "results/screens/teams/TeamColumns.h"
#include "results/screens/teams/TeamEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace results;

TEST(TeamTextTest, CountsAndLimitsAsTyped)
{
    struct Case {
        const char* typed;
        int count;
        int limit;
    };
    const Case cases[] = {
        {"", 0, -1}, {"   ", 0, -1}, {"0", 0, 0}, {" 7 ", 7, 7}, {"12abc", 12, 12}, {"abc", 0, 0}, {"-3", -3, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadCountText(c.typed), c.count) << "'" << c.typed << "'";
        EXPECT_EQ(ReadLimitText(c.typed), c.limit) << "'" << c.typed << "'";
    }
    EXPECT_EQ(LimitText(-1), "");
    EXPECT_EQ(LimitText(0), "0");
    EXPECT_EQ(LimitText(4), "4");
}

TEST(TeamTextTest, SizeWithinWhatTheMembersAreCountedOver)
{
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {12, 12}, {30, 30}, {31, 30}, {45, 30}};
    for (auto [typed, size] : cases)
        EXPECT_EQ(ClampTeamSize(typed), size) << typed;
    EXPECT_EQ(CDataTeam::kMaxMembers, 30);
}

TEST(TeamTextTest, OnlyTheShooterIsEditedInTheMemberGrid)
{
    for (int c = 0; c < kTeamMemberColumnCount; ++c)
        EXPECT_EQ(kTeamMemberColumns[static_cast<size_t>(c)].kind == TeamCellKind::Choice, c == kMemberName) << c;
    EXPECT_EQ(kTeamMemberColumns[kMemberName].listWidths, (std::array<int16_t, 4>{45, 110, 110, 0}));
    EXPECT_TRUE(kTeamRowColumns[kRowClasses].multi);
    EXPECT_STREQ(kTeamRuleColumns[kRuleCategories].separator, "");
    EXPECT_EQ(kTeamRuleColumns[kRuleNumber].kind, TeamCellKind::None);
}

class SlotRowsTest : public bvtest::InTempFolder {
protected:
    void SetUp() override { ASSERT_EQ(team.Open("Team.bvc", 1), 0); }
    // Event row r of definition 1: its event (-1 deleted) and how many count.
    void Row(int r, int event, int counted)
    {
        ::WriteItem(team, TeamItems::RowEvent(1, r), event);
        ::WriteItem(team, TeamItems::RowOption(1, r), counted);
        ::WriteItem(team, TeamItems::RowCount(1), std::max(r, ::ReadItem(team, TeamItems::RowCount(1))));
    }
    CBVConfig team;
};

TEST_F(SlotRowsTest, EachRowTakesTheSlotsItCountsInOrder)
{
    // Row 2 is deleted, row 3 has no event yet: its slots have no row.
    Row(1, 1, 2);
    Row(2, -1, 5);
    Row(3, 0, 1);
    Row(4, 2, 3);
    EXPECT_EQ(SlotEventRows(team, 1, 7), (std::vector<int>{1, 1, 0, 4, 4, 4, 0}));
    EXPECT_EQ(SlotEventRows(team, 1, 4), (std::vector<int>{1, 1, 0, 4}));
    EXPECT_EQ(ShownEventRows(team, 1), (std::vector<int>{1, 3, 4}));
    // A row whose event item is missing counts as deleted, though the
    // catalogue reads it as 0.
    ::WriteItem(team, TeamItems::RowCount(1), 5);
    EXPECT_EQ(ShownEventRows(team, 1), (std::vector<int>{1, 3, 4}));
}

TEST_F(SlotRowsTest, TheFormShowsNoMoreSlotsThanAreCounted)
{
    for (auto [size, slots] : {std::pair{0, 0}, {3, 3}, {30, 30}, {40, 30}}) {
        ::WriteItem(team, TeamItems::Size(1), size);
        EXPECT_EQ(MemberSlots(team, 1), slots) << size;
    }
}

TEST(TeamNameTest, ATeamNamedByItsNumberTakesAnotherName)
{
    EXPECT_TRUE(NamedByNumber("", 2));
    EXPECT_TRUE(NamedByNumber("2", 2));
    EXPECT_FALSE(NamedByNumber("2", 12));
    EXPECT_FALSE(NamedByNumber("Nordvik", 2));
}

}  // namespace
