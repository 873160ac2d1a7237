// The searches of the entry, rank and team member files, and an entry's
// change on the file as it is now.
#include "ResultsFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace results;

// Each test works on the fixture's competition 1 and reaches event files through its Event helper.
class EntryRankTeamTest : public restest::CompetitionTest {};

TEST_F(EntryRankTeamTest, NextEntryWalksAShootersEntriesInRelayOrder)
{
    CDataEvent& e = Event(1, 3);
    // File order: (2,5), (1,3), (2,8), (3,1), and another shooter between.
    const std::pair<int, int> places[] = {{2, 5}, {1, 3}, {2, 8}, {3, 1}};
    // Shooter 31 is placed at each place in this order, with shooter 32 on the next target of the
    // same relay. Class number and start score encode the place: (2,5) gives class 25 and score
    // 205.
    for (auto [relay, target] : places) {
        RegRecord entry{};
        entry.relay = static_cast<int16_t>(relay);
        entry.target = static_cast<int16_t>(target);
        entry.startNr = 31;
        entry.classNr = static_cast<uint8_t>(relay * 10 + target);
        entry.startScore = relay * 100 + target;
        // WriteRecKey stores each record under its key, and the order of these writes is the file
        // order that the searches below walk.
        ASSERT_EQ(e.Entries().File().WriteRecKey(&entry), 0);
        RegRecord other{};
        other.relay = static_cast<int16_t>(relay);
        other.target = static_cast<int16_t>(target + 1);
        other.startNr = 32;
        ASSERT_EQ(e.Entries().File().WriteRecKey(&other), 0);
    }
    struct Step {
        int fromRelay, fromTarget;
        int result, relay, target;
    };
    // From (0,0) the first one after it in file order: (2,5), not (1,3).
    const Step steps[] = {{0, 0, 0, 2, 5}, {2, 5, 0, 2, 8}, {2, 8, 0, 3, 1}, {3, 1, 1, 3, 1}, {1, 3, 0, 2, 5}};
    for (const Step& s : steps) {
        // classNr starts at -1 so that a found entry has to overwrite it; it is checked only when
        // the result is 0.
        int relay = s.fromRelay, target = s.fromTarget, classNr = -1;
        EXPECT_EQ(e.Entries().NextEntry(31, relay, target, classNr), s.result) << s.fromRelay << "," << s.fromTarget;
        EXPECT_EQ(relay, s.relay);
        EXPECT_EQ(target, s.target);
        if (s.result == 0)
            EXPECT_EQ(classNr, s.relay * 10 + s.target);
    }
    int relay = 0, target = 0;
    // FindShooter gives the shooter's first entry in file order, (2,5), and the start score is
    // that entry's 205. Unknown shooter 33 gets score 0 and result 1.
    EXPECT_EQ(e.Entries().FindShooter(31, relay, target), 0);
    EXPECT_EQ(std::make_pair(relay, target), std::make_pair(2, 5));
    EXPECT_EQ(e.Entries().GetStartScore(31), 205);
    EXPECT_EQ(e.Entries().GetStartScore(33), 0);
    EXPECT_EQ(e.Entries().FindShooter(33, relay, target), 1);
}

// screen reads the entry, then another writer changes it; screen's own update must see the record
// as the file holds it now and keep that writer's fields.
TEST_F(EntryRankTeamTest, AnUpdateKeepsWhatAnotherWriterStoredSinceTheLoad)
{
    CDataEvent& e = Event(1, 2);
    CDataReg& screen = e.Entries();
    RegRecord entry{};
    entry.relay = 1;
    entry.target = 4;
    entry.startNr = 12;
    entry.classNr = 2;
    ASSERT_EQ(screen.File().WriteRecKey(&entry), 0);
    RegRecord loaded;
    ASSERT_TRUE(screen.Read(1, 4, loaded));

    // Another computer (or the worker) stores the range's state and comment.
    CDataReg other;
    other.Open(".\\Comp1\\Reg1.bvd");
    ASSERT_TRUE(other.IsOpen());
    // Update hands the lambda the place's current record and whether it was found, and writes the
    // record only when the lambda returns true.
    ASSERT_TRUE(other.Update(1, 4, [](RegRecord& r, bool found) {
        r.state |= 0x6;
        std::strcpy(r.comments, "Skive byttet");
        return found;
    }));

    bool sawFound = false;
    EXPECT_TRUE(screen.Update(1, 4, [&](RegRecord& r, bool found) {
        sawFound = found;
        r.startNr = 13;
        r.paid = 15000;
        r.relay = 2;  // the key stays the place updated
        return true;
    }));
    EXPECT_TRUE(sawFound);
    CDataReg reader;
    reader.Open(".\\Comp1\\Reg1.bvd");
    ASSERT_TRUE(reader.IsOpen());
    RegRecord stored;
    // Reading through a third object shows the file, not any copy held by screen or other.
    ASSERT_TRUE(reader.Read(1, 4, stored));
    EXPECT_EQ(+stored.startNr, 13);
    EXPECT_EQ(+stored.paid, 15000);
    // classNr stays from the first store, while state and comment come from the other writer; only
    // startNr and paid are screen's.
    EXPECT_EQ(+stored.classNr, 2);
    EXPECT_EQ(+stored.state, 0x6);
    EXPECT_STREQ(stored.comments, "Skive byttet");
    // The relay set to 2 in the lambda does not move the record: nothing is stored at (2,4).
    EXPECT_FALSE(reader.Read(2, 4, stored));
}

TEST_F(EntryRankTeamTest, AnUpdateOfAFreeTargetStartsFromAnEmptyEntry)
{
    CDataEvent& e = Event(1, 2);
    // A change that declines writes nothing.
    EXPECT_FALSE(e.Entries().Update(2, 7, [](RegRecord& r, bool found) {
        r.startNr = 5;
        return found;
    }));
    EXPECT_EQ(e.Entries().File().GetRecCount(), 0);

    // seen starts with startNr -1, so its 0 afterwards shows the lambda got an empty record
    // holding only relay 2 and target 7.
    RegRecord seen{};
    seen.startNr = -1;
    EXPECT_TRUE(e.Entries().Update(2, 7, [&](RegRecord& r, bool found) {
        seen = r;
        EXPECT_FALSE(found);
        r.startNr = 5;
        return true;
    }));
    EXPECT_EQ(+seen.relay, 2);
    EXPECT_EQ(+seen.target, 7);
    EXPECT_EQ(+seen.startNr, 0);
    RegRecord stored;
    ASSERT_TRUE(e.Entries().Read(2, 7, stored));
    EXPECT_EQ(+stored.startNr, 5);

    // Without the file there is nothing to change.
    CDataReg closed;
    // An object whose file was never opened returns false.
    EXPECT_FALSE(closed.Update(2, 7, [](RegRecord&, bool) { return true; }));
}

TEST_F(EntryRankTeamTest, RankFindPutAndClearShooter)
{
    CDataRank& ranks = Event(1).Ranks();
    RankRecord out;
    // out is filled with 0x5a first, so any byte that Find leaves alone would show in the memcmp.
    std::memset(&out, 0x5a, sizeof out);
    // A missing record gives -1 and fills out with the four key fields and zeros everywhere else.
    EXPECT_EQ(ranks.Find(10, 2, 3, 77, out), -1);
    RankRecord expected{};
    expected.listKind = 10;
    expected.list = 2;
    expected.classNr = 3;
    expected.startNr = 77;
    EXPECT_EQ(std::memcmp(&out, &expected, sizeof out), 0);

    struct Put {
        int kind, list, classNr, startNr;
        const char* text;
        int gift, shootOff;
    };
    // Put replaces a record with the same kind, list, class and start number, so the first two
    // puts share one record and five puts leave four.
    const Put puts[] = {
        {10, 2, 3, 77, "first", 1, 1}, {10, 2, 3, 77, "again", 1, 2},   // one record, rewritten
        {11, 2, 0, 77, "group", 1, 3},  {10, 2, 4, 77, "class4", 0, 4},
        {10, 2, 3, 78, "other", 1, 5},
    };
    for (const Put& p : puts) {
        RankRecord r{};
        r.listKind = static_cast<uint8_t>(p.kind);
        r.list = static_cast<int16_t>(p.list);
        r.classNr = static_cast<uint8_t>(p.classNr);
        r.startNr = p.startNr;
        std::strcpy(r.rankText, p.text);
        r.gift = static_cast<int16_t>(p.gift);
        r.shootOff = static_cast<int16_t>(p.shootOff);
        // zero[19] is set so the test can see whether ClearShooter resets it.
        r.zero[19] = 9;
        ASSERT_EQ(ranks.Put(p.kind, p.list, p.classNr, p.startNr, r), 0);
    }
    EXPECT_EQ(ranks.File().GetRecCount(), 4);
    ASSERT_EQ(ranks.Find(10, 2, 3, 77, out), 0);
    EXPECT_STREQ(out.rankText, "again");
    EXPECT_EQ(+out.shootOff, 2);

    // For each of shooter 77's records, ClearShooter zeroes gift, shootOff and zero but keeps the
    // rank text; shooter 78's record keeps shootOff 5. The call returns -1 here.
    EXPECT_EQ(ranks.ClearShooter(77), -1);
    for (auto [kind, classNr, text] : {std::tuple{10, 3, "again"}, std::tuple{11, 0, "group"}, std::tuple{10, 4, "class4"}}) {
        ASSERT_EQ(ranks.Find(kind, 2, classNr, 77, out), 0);
        EXPECT_STREQ(out.rankText, text);
        EXPECT_EQ(+out.gift, 0);
        EXPECT_EQ(+out.shootOff, 0);
        EXPECT_EQ(out.zero[19], 0);
    }
    ASSERT_EQ(ranks.Find(10, 2, 3, 78, out), 0);
    EXPECT_EQ(+out.shootOff, 5);
}

TEST_F(EntryRankTeamTest, TeamFillStateBySizeAndMembers)
{
    struct Case {
        int size;
        int members;
        int state;
    };
    // Worked cases: size 3 gives 1, 2, 4 and 5 for 0 to 3 members. Size 6 gives 2 for 2 members
    // and 3 for 3. Size 35 with 30 members counts as full (5), but 29 gives 4.
    const Case cases[] = {
        {3, 0, 1}, {3, 1, 2}, {3, 2, 4}, {3, 3, 5},
        {6, 2, 2}, {6, 3, 3}, {6, 4, 4}, {6, 6, 5},
        {35, 30, 5}, {35, 29, 4},  // only slots 1..30 count
    };
    CDataTeam& team = comp.TeamMembers();
    int t = 0;
    for (const Case& c : cases) {
        ++t;
        ::WriteItem(comp.Team(), TeamItems::Size(t), c.size);
        for (int s = 1; s <= c.members; ++s) {
            TeamMemberRecord m{static_cast<uint8_t>(t), static_cast<uint8_t>(s), 7, 1000 + s, 1};
            ASSERT_EQ(team.File().WriteRecKey(&m), 0);
        }
        // Neither an empty slot, another team nor the team's own record counts.
        TeamMemberRecord empty{static_cast<uint8_t>(t), static_cast<uint8_t>(c.members + 1), 7, 0, 1};
        TeamMemberRecord other{static_cast<uint8_t>(t), 1, 8, 5, 1};
        // The record in slot kTeamSlot is the team's own record, not a member, and is left out of
        // the count.
        TeamMemberRecord own{static_cast<uint8_t>(t), CDataTeam::kTeamSlot, 7, 3, 0};
        for (const TeamMemberRecord* r : {&empty, &other, &own})
            ASSERT_EQ(team.File().WriteRecKey(r), 0);
        // The count is capped at kMaxMembers, so 30 of a size-35 team count in full.
        EXPECT_EQ(team.CountMembers(t, 7), std::min(c.members, CDataTeam::kMaxMembers)) << "size " << c.size;
        EXPECT_EQ(team.FillState(t, 7), c.state) << "size " << c.size << ", " << c.members << " members";
    }
}

// RuleMin and EntryName for the same pair are separate items, and each reads back its own value; a
// RuleMin never written reads -1.
TEST_F(EntryRankTeamTest, TeamRuleNumbersAndTeamNamesKeepApart)
{
    ::WriteItem(comp.Team(), TeamItems::RuleMin(1, 2), 18);
    ::WriteItem(comp.Team(), TeamItems::EntryName(1, 2), std::string("Lag Nord"));
    EXPECT_EQ(::ReadItem(comp.Team(), TeamItems::RuleMin(1, 2)), 18);
    EXPECT_EQ(::ReadItem(comp.Team(), TeamItems::EntryName(1, 2)), "Lag Nord");
    EXPECT_EQ(::ReadItem(comp.Team(), TeamItems::RuleMin(1, 3)), -1);
}

}  // namespace
