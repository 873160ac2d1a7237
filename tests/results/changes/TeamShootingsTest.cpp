// The team shootings as their forms change them, on a Team.bvc of a test
// folder: a new definition, rows and rules that keep their numbers, the
// settings each edit writes, and a deletion refused while teams are entered.
#include "TempFolder.h"

#include "foundation/files/BVConfig.h"
#include "results/changes/TeamShootings.h"
#include "results/data/CompetitionItems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace teamshootingstest {
namespace {

using namespace results;

// Each test starts from a freshly opened Team.bvc in its own temp folder; Open must return 0 or
// the test stops in SetUp.
class TeamShootingsTest : public bvtest::InTempFolder {
protected:
    void SetUp() override { ASSERT_EQ(team.Open("Team.bvc", 1), 0); }
    // The "none" default tells an item that was never written apart from one stored as 0 or as
    // empty text.
    std::string Item(const ConfigIntItem& item) { return team.ReadString(item.section, item.index, item.key, "none"); }
    std::string Item(const ConfigTextItem& item) { return team.ReadString(item.section, item.index, item.key, "none"); }

    CBVConfig team;
};

// A stale prize rank rule of 7 is already in slot 2, so the expected 3 shows a new definition
// overwrites leftovers rather than inheriting them.
TEST_F(TeamShootingsTest, ADefinitionIsNamedByItsNumberWithThreeShooters)
{
    ::WriteItem(team, TeamItems::PrizeRankRule(2), 7);  // left over from a definition removed by hand
    // AddTeamShooting returns the new definition's number, counting on from the stored count.
    ASSERT_EQ(AddTeamShooting(team), 1);
    ASSERT_EQ(AddTeamShooting(team), 2);
    EXPECT_EQ(::ReadItem(team, TeamItems::kCount), 2);
    for (int t : {1, 2}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(::ReadItem(team, TeamItems::Name(t)), std::to_string(t));
        EXPECT_EQ(::ReadItem(team, TeamItems::Size(t)), 3);
        EXPECT_EQ(::ReadItem(team, TeamItems::PrizeRankRule(t)), 3);
        // Read with -99 as the default, so an item that was never written fails instead of passing
        // as 0.
        for (const ConfigIntItem& zero : {TeamItems::Fee(t), TeamItems::Represent(t), TeamItems::BestOnly(t),
                                          TeamItems::RankRule(t), TeamItems::SeparateFinal(t),
                                          TeamItems::RuleCount(t), TeamItems::PrizeCount(t)})
            EXPECT_EQ(team.ReadInt(zero.section, zero.index, zero.key, -99), 0) << zero.key;
    }
}

// A removed row or rule keeps its slot, marked -1, and later additions take numbers past it. The
// count therefore stays at the highest number ever given.
TEST_F(TeamShootingsTest, RowsAndRulesKeepTheirNumbersWhenRemoved)
{
    TeamShooting shooting(team, AddTeamShooting(team));
    EXPECT_EQ(shooting.AddEventRow(), 1);
    EXPECT_EQ(shooting.AddEventRow(), 2);
    shooting.RemoveEventRow(2);
    EXPECT_EQ(shooting.AddEventRow(), 3);
    // A new row's event is 0; row 2's event of -1 is the removal mark.
    EXPECT_EQ(Item(TeamItems::RowEvent(1, 1)), "0");
    EXPECT_EQ(Item(TeamItems::RowEvent(1, 2)), "-1");
    EXPECT_EQ(Item(TeamItems::RowCount(1)), "3");

    // AddRule takes a row number, which is stored as the rule's RuleRow. Removing rule 1
    // overwrites that row with -1.
    EXPECT_EQ(shooting.AddRule(3), 1);
    EXPECT_EQ(shooting.AddRule(1), 2);
    shooting.RemoveRule(1);
    EXPECT_EQ(shooting.AddRule(3), 3);
    EXPECT_EQ(Item(TeamItems::RuleRow(1, 1)), "-1");
    EXPECT_EQ(Item(TeamItems::RuleRow(1, 2)), "1");
    EXPECT_EQ(Item(TeamItems::RuleRow(1, 3)), "3");
    EXPECT_EQ(Item(TeamItems::RuleCount(1)), "3");
}

// Two definitions are made so that the edits on number 2 can be checked not to reach number 1.
TEST_F(TeamShootingsTest, EachEditWritesItsOwnItem)
{
    AddTeamShooting(team);
    TeamShooting shooting(team, AddTeamShooting(team));
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::string item;  // read back after the edit
        const char* stored;
    };
    // Each item is written as "section index key", and the index is 2, the edited definition, in
    // every case.
    const Case cases[] = {
        {"name", [&] { shooting.SetName("Lag A"); }, "15 2 500", "Lag A"},
        {"size", [&] { shooting.SetSize(5); }, "15 2 530", "5"},
        {"ranking", [&] { shooting.SetRankRule(2); }, "15 2 3", "2"},
        {"representation", [&] { shooting.SetRepresentation(1); }, "15 2 1", "1"},
        {"best team only", [&] { shooting.SetBestTeamOnly(true); }, "15 2 2", "1"},
        {"fee", [&] { shooting.SetFee(15050); }, "15 2 670", "15050"},
        {"prize order", [&] { shooting.SetPrizeOrder(4); }, "15 2 5", "4"},
        {"row event", [&] { shooting.SetRowEvent(1, 3); }, "16 2 1", "3"},
        {"row classes", [&] { shooting.SetRowClasses(1, "\x01\x03"); }, "505 2 1", "\x01\x03"},
        {"row series", [&] { shooting.SetRowSubEvent(1, 258); }, "8 2 1", "258"},
        {"row counted", [&] { shooting.SetRowCounted(1, 3); }, "503 2 1", "3"},
        {"rule classes", [&] { shooting.SetRuleClasses(1, "\x02"); }, "6 2 1", "\x02"},
        {"rule categories", [&] { shooting.SetRuleCategories(1, "\x01"); }, "7 2 1", "\x01"},
        {"rule least", [&] { shooting.SetRuleMin(1, 1); }, "506 2 1", "1"},
        {"rule most", [&] { shooting.SetRuleMax(1, -1); }, "501 2 1", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        int section = 0, index = 0, key = 0;
        // All three numbers must parse; a malformed item string stops the case instead of reading
        // item 0 0 0.
        ASSERT_EQ(std::sscanf(c.item.c_str(), "%d %d %d", &section, &index, &key), 3);
        EXPECT_EQ(team.ReadString(section, index, key, "none"), std::string(c.stored));
    }
    // Definition 1 is left as it was made.
    EXPECT_EQ(Item(TeamItems::Name(1)), "1");
    EXPECT_EQ(Item(TeamItems::Size(1)), "3");
    EXPECT_EQ(Item(TeamItems::Fee(1)), "0");
    // "none" shows that no row or rule items were ever written for definition 1.
    EXPECT_EQ(Item(TeamItems::RowEvent(1, 1)), "none");
    EXPECT_EQ(Item(TeamItems::RuleMax(1, 1)), "none");
}

// Delete refuses while EntryCount is above 0 and then leaves the definition's items untouched.
TEST_F(TeamShootingsTest, ADefinitionWithEnteredTeamsIsNotDeleted)
{
    TeamShooting shooting(team, AddTeamShooting(team));
    ::WriteItem(team, TeamItems::EntryCount(1), 2);
    EXPECT_FALSE(shooting.Delete());
    EXPECT_EQ(Item(TeamItems::Name(1)), "1");
    EXPECT_EQ(Item(TeamItems::Size(1)), "3");

    ::WriteItem(team, TeamItems::EntryCount(1), 0);
    EXPECT_TRUE(shooting.Delete());
    // After a deletion the items are still present but cleared: the name is empty and the size is
    // "0", not "none".
    EXPECT_EQ(Item(TeamItems::Name(1)), "");
    EXPECT_EQ(Item(TeamItems::Size(1)), "0");
}

}  // namespace
}  // namespace teamshootingstest
