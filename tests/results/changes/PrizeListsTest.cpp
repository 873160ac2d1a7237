// What the prize forms' buttons do to the slots of Prize%d.bvc and
// Team.bvc, and the prize names kept in two halves, on files of the test's own.
#include "TempFolder.h"

#include "foundation/files/BVConfig.h"
#include "results/changes/PrizeLists.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace results {
namespace prizeliststest {

// Each test opens a prize file and a team file in the fixture's temporary folder, and both opens
// must return 0 before any slot is written.
class PrizeSlotsTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        ASSERT_EQ(file.Open(folder.File("Prize1.bvc"), 1), 0);
        ASSERT_EQ(team.Open(folder.File("Team.bvc"), 1), 0);
    }
    // Missing keys read as "-", so a half that was never written shows apart from one written
    // empty.
    std::string Text(int section, int index, int key) { return file.ReadString(section, index, key, "-"); }
    std::string TeamText(int section, int index, int key) { return team.ReadString(section, index, key, "-"); }
    CBVConfig file, team;
};

// Typed text is trimmed of outer spaces and cut at 30 characters; the rest goes to the second
// half, itself capped at 30, so 30 'a' plus 40 'd' keeps only 30 'd' and loses the last 10.
TEST_F(PrizeSlotsTest, PrizeNamesAreKeptInTwoHalvesOfThirty)
{
    const std::string thirty(30, 'a');
    struct Case {
        std::string typed, first, second;
    };
    const Case cases[] = {
        {"  Gylt medalje ", "Gylt medalje", ""},
        {thirty, thirty, ""},
        {thirty + "b", thirty, "b"},
        {thirty + std::string(15, 'c'), thirty, std::string(15, 'c')},
        {thirty + std::string(40, 'd'), thirty, std::string(30, 'd')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Place 1 of list 2 is read back at index 2, key 2, first half in section 13 and second in
        // section 14.
        WritePlaceText(file, GroupPlaceItems(2, 1), c.typed);
        EXPECT_EQ(Text(13, 2, 2), c.first);
        EXPECT_EQ(Text(14, 2, 2), c.second);
        // Reading joins the two halves with nothing between them.
        EXPECT_EQ(ReadPlaceText(file, GroupPlaceItems(2, 1)), c.first + c.second);
        // A team's place p sits at key p.
        WritePlaceText(team, TeamPlaceItems(3, 4), c.typed);
        EXPECT_EQ(TeamText(13, 3, 4), c.first);
        EXPECT_EQ(TeamText(14, 3, 4), c.second);
    }
}

// Removing a class list only clears its row: the count stays 2, so the next add takes slot 3
// instead of reusing 2.
TEST_F(PrizeSlotsTest, ARemovedClassListKeepsItsSlot)
{
    EXPECT_EQ(AddClassPrizeList(file), 1);
    EXPECT_EQ(AddClassPrizeList(file), 2);
    // A new list starts with source 1 and share "0".
    EXPECT_EQ(::ReadItem(file, PrizeItems::ClassSource(2)), 1);
    EXPECT_EQ(::ReadItem(file, PrizeItems::ClassShare(2)), "0");
    RemoveClassPrizeList(file, 2);
    EXPECT_EQ(ClassPrizeRows(file), std::vector<int>{1});
    EXPECT_EQ(::ReadItem(file, PrizeItems::kClassCount), 2);
    EXPECT_EQ(AddClassPrizeList(file), 3);
    EXPECT_EQ(ClassPrizeRows(file), (std::vector<int>{1, 3}));
}

// Each new combined list is named after the number of slots before it, so slot 3 is named "2" even
// with slot 1 removed.
TEST_F(PrizeSlotsTest, CombinedListsAreNamedAfterTheSlotsBefore)
{
    EXPECT_EQ(AddGroupPrizeList(file), 1);
    EXPECT_EQ(AddGroupPrizeList(file), 2);
    EXPECT_EQ(::ReadItem(file, PrizeItems::GroupName(1)), "0");
    EXPECT_EQ(::ReadItem(file, PrizeItems::GroupName(2)), "1");
    RemoveGroupPrizeList(file, 1);
    EXPECT_EQ(GroupPrizeRows(file), std::vector<int>{2});
    EXPECT_EQ(AddGroupPrizeList(file), 3);
    EXPECT_EQ(::ReadItem(file, PrizeItems::GroupName(3)), "2");
}

TEST_F(PrizeSlotsTest, OnlyTheLastPlaceIsRemoved)
{
    for (int p = 1; p <= 3; ++p) {
        AddGroupPlace(file, 1);
        WritePlaceText(file, GroupPlaceItems(1, p), "Premie " + std::to_string(p));
        AddTeamPlace(team, 1);
        WritePlaceText(team, TeamPlaceItems(1, p), "Lag " + std::to_string(p));
    }
    // The group removal names the place to remove, here 3, the last of three.
    RemoveGroupPlace(file, 1, 3);
    EXPECT_EQ(::ReadItem(file, PrizeItems::GroupTextCount(1)), 2);
    EXPECT_EQ(ReadPlaceText(file, GroupPlaceItems(1, 3)), "");
    EXPECT_EQ(ReadPlaceText(file, GroupPlaceItems(1, 2)), "Premie 2");
    // A new place starts without the name the removed one had.
    AddGroupPlace(file, 1);
    EXPECT_EQ(ReadPlaceText(file, GroupPlaceItems(1, 3)), "");

    // The team removal names no place and drops the last one.
    RemoveTeamPlace(team, 1);
    EXPECT_EQ(::ReadItem(team, TeamItems::PrizeCount(1)), 2);
    EXPECT_EQ(ReadPlaceText(team, TeamPlaceItems(1, 3)), "");
    EXPECT_EQ(ReadPlaceText(team, TeamPlaceItems(1, 2)), "Lag 2");
    RemoveTeamPlace(team, 1);
    RemoveTeamPlace(team, 1);
    // Three removals from a count of 2 leave 0, so a removal at zero keeps the count at 0.
    RemoveTeamPlace(team, 1);
    EXPECT_EQ(::ReadItem(team, TeamItems::PrizeCount(1)), 0);
}

}  // namespace prizeliststest
}  // namespace results
