// The competitions of the working folder as the choice dialog lists them,
// and what it does to their folders: the clone, the delete and the emptying
// of the exchange and web folders.
#include "TempFolder.h"

#include "foundation/files/BVConfig.h"
#include "platform/files/FileSystem.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/registers/DataClub.h"
#include "results/registers/RegisterRecords.h"
#include "results/screens/setup/CompetitionFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace competitionfolderstest {

namespace fs = std::filesystem;
using namespace results;

// Every file and folder but the log, where a missing Comp.bvc is noted.
std::set<std::string> Tree()
{
    // Tree snapshots every path under the working folder in generic form, so that a test can prove
    // an action left the disk untouched.
    std::set<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator("."))
        if (e.path().filename() != "BVLog.txt")
            entries.insert(e.path().generic_string());
    return entries;
}

// A competition's Comp.bvc as the wizard leaves it.
void MakeCompetition(const std::string& folder, const std::string& name, const std::string& date, int org)
{
    // Only one level is made, so the folder sits directly in the working folder.
    fs::create_directory(folder);
    CBVConfig comp;
    comp.Open(".\\" + folder + "\\Comp.bvc", 1);
    ::WriteItem(comp, CompItems::kName, name);
    ::WriteItem(comp, CompItems::kTitle2, date);
    ::WriteItem(comp, CompItems::kOrgType, org);
}

// The organisation is stored as record number org, and snprintf cuts the name to fit the record's
// text field.
void AddOrganisation(CDataClub& clubs, int org, const std::string& name)
{
    OrgRecord o{};
    std::snprintf(o.text, sizeof o.text, "%s", name.c_str());
    ASSERT_EQ(clubs.Put(&o, org, 1), 0);
}

// Leading zeros are ignored, digits are read up to the first non-digit ("Comp3x" gives 3), and a
// name without digits gives 0.
TEST(CompetitionNumber, IsTheNumberThatStartsAtTheFifthCharacter)
{
    const std::pair<const char*, int> cases[] = {
        {"Comp7", 7}, {"Comp07", 7}, {"Comp", 0}, {"Comp3x", 3}, {"CompTest", 0}, {"Comp123", 123},
    };
    for (auto [name, n] : cases)
        EXPECT_EQ(CompetitionNumberOf(name), n) << name;
}

// The result is the smallest positive number not listed. Order, duplicates and 0 make no
// difference: {4, 0, 2, 1} gives 3, {7, 7, 1} gives 2, and an empty list gives 1.
TEST(LowestFreeCompetition, SkipsEveryListedNumber)
{
    const std::pair<std::vector<int>, int> cases[] = {
        {{1, 2, 4}, 3}, {{1, 2}, 3}, {{}, 1}, {{2, 3}, 1}, {{4, 0, 2, 1}, 3}, {{7, 7, 1}, 2},
    };
    for (const auto& [taken, n] : cases)
        EXPECT_EQ(LowestFreeCompetition(taken), n);
}

class CompetitionFoldersTest : public bvtest::InTempFolder {};

// Common holds the organisation register. Comp1 and Comp2 have a Comp.bvc, Comp4 is empty,
// CompTest has no number, the 15-character name is a folder, and Comp5 is a file.
TEST_F(CompetitionFoldersTest, ListsTheFoldersAsRowsAndCreatesNothing)
{
    fs::create_directory("Common");
    {
        CDataClub clubs;
        AddOrganisation(clubs, 1, "DFS");
        AddOrganisation(clubs, 2, "NSF");
    }
    MakeCompetition("Comp1", "V\xE5rstevnet", "01.05.2026", 1);
    MakeCompetition("Comp2", "Cup", "", 2);
    fs::create_directory("Comp4");
    fs::create_directory("CompTest");
    fs::create_directory("Comp1234567890a");  // 15 characters
    bvtest::TempFolder::Write("Comp5", "not a folder");
    const std::set<std::string> before = Tree();

    CDataClub orgs;
    // The organisation's name in each row comes from this register through the competition's org
    // type: 1 gives DFS and 2 gives NSF.
    std::vector<CompetitionRow> rows = ListCompetitions(orgs);

    struct Row {
        const char* folder;
        int number;
        const char* name;
        const char* date;
        const char* org;
    };
    // Rows come in number order, named "Comp" plus a two-digit number. CompTest shows as Comp00.
    // The 15-character folder and the file Comp5 do not appear.
    const Row expected[] = {
        {"Comp00", 0, "", "", ""},
        {"Comp01", 1, "V\xE5rstevnet", "01.05.2026", "DFS"},
        {"Comp02", 2, "Cup", "", "NSF"},
        {"Comp04", 4, "", "", ""},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].folder);
        EXPECT_EQ(rows[i].folder, expected[i].folder);
        EXPECT_EQ(rows[i].number, expected[i].number);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].date, expected[i].date);
        EXPECT_EQ(rows[i].organisation, expected[i].org);
    }
    // No Comp0 for CompTest, no Comp.bvc in Comp4.
    EXPECT_EQ(Tree(), before);
}

TEST_F(CompetitionFoldersTest, TwoFoldersOfOneNumberReadOneFile)
{
    MakeCompetition("Comp7", "Sju", "", 1);
    fs::create_directory("Comp07");
    CDataClub orgs;
    std::vector<CompetitionRow> rows = ListCompetitions(orgs);
    // Comp7 and Comp07 give two rows, both named Comp07 and both carrying the name from Comp7's
    // Comp.bvc.
    ASSERT_EQ(rows.size(), 2u);
    for (const CompetitionRow& r : rows) {
        EXPECT_EQ(r.folder, "Comp07");
        EXPECT_EQ(r.number, 7);
        EXPECT_EQ(r.name, "Sju");
    }
}

// A clone copies the .bvc set-up files and leaves data and other files behind. The name is marked
// with "*" and cut to 30 characters, so 31 N's become "*" plus 30 N's, and the date is replaced.
// Team entries are emptied while each row's codes stay.
TEST_F(CompetitionFoldersTest, CloneTakesTheSetUpAndLeavesTheEntriesBehind)
{
    const std::string longName(31, 'N');
    MakeCompetition("Comp2", longName, "01.01.2020", 2);
    {
        CBVConfig comp;
        comp.Open(".\\Comp2\\Comp.bvc", 1);
        ::WriteItem(comp, CompItems::kClassCount, 1);
        ::WriteItem(comp, CompItems::ClassName(1), "M");
        CBVConfig team;
        team.Open(".\\Comp2\\Team.bvc", 1);
        ::WriteItem(team, TeamItems::kCount, 2);
        ::WriteItem(team, TeamItems::EntryCount(1), 2);
        for (int g = 1; g <= 2; ++g) {
            ::WriteItem(team, TeamItems::EntryName(1, g), "Lag " + std::to_string(g));
            ::WriteItem(team, TeamItems::EntryClub(1, g), 40 + g);
            ::WriteItem(team, TeamItems::RowCodes(1, g), "\x01\x02");
        }
        ::WriteItem(team, TeamItems::EntryName(2, 1), "Ikke talt");  // beyond the count of 0
        CBVConfig event;
        event.Open(".\\Comp2\\Event1.bvc", 1);
        ::WriteItem(event, EventItems::kKind, 1);
    }
    bvtest::TempFolder::Write("Comp2/Shooter.bvd", "records");
    bvtest::TempFolder::Write("Comp2/Notes.txt", "not a setting");

    // The arguments are the source number, the target number and the clone's date.
    CloneCompetition(2, 3, "11.12.2026");

    EXPECT_TRUE(fs::exists("Comp3/Event1.bvc"));
    EXPECT_TRUE(fs::exists("Comp3/Team.bvc"));
    EXPECT_FALSE(fs::exists("Comp3/Shooter.bvd"));
    EXPECT_FALSE(fs::exists("Comp3/Notes.txt"));
    CBVConfig comp;
    comp.Open(".\\Comp3\\Comp.bvc", 0);
    EXPECT_EQ(::ReadItem(comp, CompItems::kName), "*" + longName.substr(0, 30));
    EXPECT_EQ(::ReadItem(comp, CompItems::kTitle2), "11.12.2026");
    EXPECT_EQ(::ReadItem(comp, CompItems::ClassName(1)), "M");
    CBVConfig team;
    team.Open(".\\Comp3\\Team.bvc", 0);
    EXPECT_EQ(::ReadItem(team, TeamItems::EntryCount(1)), 0);
    for (int g = 1; g <= 2; ++g) {
        EXPECT_EQ(::ReadItem(team, TeamItems::EntryName(1, g)), "");
        EXPECT_EQ(::ReadItem(team, TeamItems::EntryClub(1, g)), 0);
        EXPECT_EQ(::ReadItem(team, TeamItems::RowCodes(1, g)), "\x01\x02") << "a row's classes are set-up";
    }
    EXPECT_EQ(::ReadItem(team, TeamItems::EntryName(2, 1)), "Ikke talt");
    // The source is as it was.
    CBVConfig source;
    source.Open(".\\Comp2\\Team.bvc", 0);
    EXPECT_EQ(::ReadItem(source, TeamItems::EntryName(1, 2)), "Lag 2");
}

// Event1.bvc is not copied over EVENT1.BVC: the names match regardless of case, and the target's
// file and content stay as they were.
TEST_F(CompetitionFoldersTest, CloneKeepsAFileTheTargetHasAlready)
{
    MakeCompetition("Comp1", "Kilde", "", 1);
    bvtest::TempFolder::Write("Comp1/Event1.bvc", "source");
    fs::create_directory("Comp2");
    bvtest::TempFolder::Write("Comp2/EVENT1.BVC", "target");
    CloneCompetition(1, 2, "01.01.2027");
    EXPECT_EQ(bvtest::TempFolder::Read("Comp2/EVENT1.BVC"), "target");
    EXPECT_FALSE(fs::exists("Comp2/Event1.bvc"));
}

// The competition's files always go. The folder goes too when it holds nothing more than files and
// a Print folder of list files. A Print/old or any other subfolder keeps the folder, still without
// its competition files.
TEST_F(CompetitionFoldersTest, DeleteTakesTheListsFolderAndLeavesAFolderThatHoldsASubfolder)
{
    struct Case {
        const char* made;  // besides the competition's files
        bool stays;
    };
    const Case cases[] = {
        {nullptr, false},
        // The lists' files, in the folder the lists made.
        {"Comp3/Print/Resultatliste.rtf", false},
        {"Comp3/Print/kort1_1.png", false},
        // What the user put there.
        {"Comp3/Print/old/liste.rtf", true},
        {"Comp3/Egne/notat.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made ? c.made : "files only");
        MakeCompetition("Comp3", "Borte", "", 1);
        bvtest::TempFolder::Write("Comp3/Shooter.bvd", "x");
        if (c.made) {
            fs::create_directories(fs::path(c.made).parent_path());
            bvtest::TempFolder::Write(c.made, "x");
        }
        DeleteCompetitionFiles(3);
        EXPECT_EQ(fs::exists("Comp3"), c.stays);
        if (c.stays) {
            EXPECT_TRUE(fs::exists(c.made));
            EXPECT_FALSE(fs::exists("Comp3/Comp.bvc"));
            EXPECT_FALSE(fs::exists("Comp3/Shooter.bvd"));
            // Each case starts without Comp3.
            fs::remove_all("Comp3");
        }
    }
}

TEST_F(CompetitionFoldersTest, ClearingSwitchesTheExchangeOffAndEmptiesTheOutputFolders)
{
    CCompetition open;
    // Open with no argument opens Comp1, the folder whose Exch.bvc is read back below.
    ASSERT_EQ(open.Open(), 0);
    ::WriteItem(open.Exch(), ExchItems::kOn, 1);
    const char* files[] = {"BV/A1B2.txt", "BV/noext", "AWeb/index.html", "PWeb/frame.htm", "AWeb/data/s.png"};
    for (const char* f : files)
        bvtest::TempFolder::Write(f, "x");

    ClearExchangeAndWeb(open);

    // The exchange is switched off both in the open competition's settings and in Exch.bvc on
    // disk.
    EXPECT_EQ(::ReadItem(open.Exch(), ExchItems::kOn), 0);
    CBVConfig exch;
    exch.Open(".\\Comp1\\Exch.bvc", 0);
    EXPECT_EQ(::ReadItem(exch, ExchItems::kOn), 0);
    for (const char* f : files)
        EXPECT_EQ(fs::exists(f), std::string(f) == "AWeb/data/s.png") << f;
}

}  // namespace competitionfolderstest
