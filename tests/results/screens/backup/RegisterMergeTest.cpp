// A restored backup's registers merged into the program's: organisations by
// number, clubs and persons only where missing, the organiser's items only
// where they differ. Both sides are made with bvtool and read back with it.
#include "MadeOnce.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include "foundation/files/BVConfig.h"
#include "platform/system/Clock.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"
#include "results/screens/backup/RegisterMerge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace bvtest {
namespace registermergetest {

using namespace results;

// The program's own registers in .\Common, the backup's in .\theirs\Common.
const char* const kMine = R"(res org . 1 1 0 DFS
res org . 2 1 0 NSF
res club . 1 10 'Mine Ti' --address1 'Vei 1'
res persons put . 1 10 'Ola Nordmann' --class Senior --date 20200101
)";
const char* const kTheirs = R"(res org theirs 1 1 0 'Endret navn'
res org theirs 2 1 0 NSF
res org theirs 4 1 0 NJFF
res club theirs 1 10 'Deres Ti'
res club theirs 1 20 Tjue --address1 'Gate 2' --address2 'Boks 3' --address3 '2600 Lillehammer' --email post@tjue.no --account 1234.56.78901
res club theirs 2 7 Sju
res club theirs 5 1 Fem
res persons put theirs 1 10 'OLA NORDMANN' --class Junior --date 20210101
res persons put theirs 1 20 'Ola Nordmann' --class Veteran --bib V1 --date 20210101
res persons put theirs 1 10 'Kari Olsen' --class Dame --date 20210101
res persons put theirs 5 1 'Per Fem' --date 20210101
)";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class RegisterMergeTest : public InTempFolder {
protected:
    void SetUp() override
    {
        // Both registers made once and copied for each test.
        CopyMadeOnce("register merge: mine and theirs", [] {
            std::filesystem::create_directories("theirs");
            Batch(kMine);
            Batch(kTheirs);
        });
        clock.now = {2026, 3, 14, 10, 0, 0, 0, 0};
        platform::SetClock(&clock);
        ASSERT_EQ(user.Open(".\\Common\\User.bvc", 1), 0);
    }
    void TearDown() override { platform::SetClock(nullptr); }
    static void Batch(const std::string& script)
    {
        TempFolder::Write("batch.txt", script);
        const ToolRun run = RunTool("batch batch.txt");
        ASSERT_EQ(run.status, 0) << run.err;
    }
    static std::vector<std::string> Tool(const std::string& args)
    {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        return Lines(run.out);
    }

    static std::vector<std::string> Organisations()
    {
        std::vector<std::string> orgs;
        for (const std::string& line : Tool("res orgs . 1"))
            if (line.rfind("org\t", 0) == 0)
                orgs.push_back(line);
        return orgs;
    }

    platform::ManualClock clock;
    CDataClub clubs;
    CDataPerson persons;
    CBVConfig user;
    CRegisterMerge merge{clubs, persons, user};
};

TEST_F(RegisterMergeTest, OrganisationsAreAddedByNumberAndNeverTwice)
{
    // Position by position the backup's NSF stands where the program has
    // DFS: only the number tells that the program has it already.
    EXPECT_EQ(merge.MergeOrganisations(".\\theirs\\Common"), 1);
    const std::vector<std::string> expected = {"org\t1\tDFS", "org\t2\tNSF", "org\t4\tNJFF"};
    EXPECT_EQ(Organisations(), expected);

    EXPECT_EQ(merge.MergeOrganisations(".\\theirs\\Common"), 0);
    EXPECT_EQ(Organisations(), expected);
}

TEST_F(RegisterMergeTest, ClubsMissingFromANamedOrganisationAreAddedWhole)
{
    clubs.LoadClubs(2);
    EXPECT_EQ(merge.MergeClubs(".\\theirs\\Common"), 2);
    // The club the program has keeps its own name; the new one comes with
    // every field; organisation 5, which the program does not know, brings none.
    const std::vector<std::string> theirs = Tool("res clubs list theirs 1");
    ASSERT_EQ(theirs.size(), 2u);
    const std::vector<std::string> expected = {"10\tMine Ti\tVei 1\t\t\t\t\t\t\t\t\t\t", theirs[1]};
    EXPECT_EQ(Tool("res clubs list . 1 --by number"), expected);
    EXPECT_EQ(Tool("res clubs list . 2"), std::vector<std::string>{"7\tSju\t\t\t\t\t\t\t\t\t\t\t"});
    EXPECT_TRUE(Tool("res clubs list . 5").empty());
    // The screens go on with the organisation they had.
    EXPECT_EQ(clubs.ClubOrg(), 2);

    EXPECT_EQ(merge.MergeClubs(".\\theirs\\Common"), 0);
}

TEST_F(RegisterMergeTest, PersonsMissingByNameAndClubAreAddedDatedToday)
{
    EXPECT_EQ(merge.MergePersons(".\\theirs\\Common", "Person.BVD"), 2);
    // The same name in another letter case and the same club is there already.
    const std::vector<std::string> expected = {
        "2\tKari Olsen\t10\tDame\t2026.03.14\t",
        "1\tOla Nordmann\t10\tSenior\t2020.01.01\t",
        "3\tOla Nordmann\t20\tVeteran\t2026.03.14\tV1",
    };
    EXPECT_EQ(Tool("res persons list . 1"), expected);
    EXPECT_TRUE(Tool("res persons list . 5").empty());

    EXPECT_EQ(merge.MergePersons(".\\theirs\\Common", "Person.BVD"), 0);
    EXPECT_EQ(Tool("res persons list . 1").size(), 3u);
}

TEST_F(RegisterMergeTest, TheOrganiserItemsAreWrittenOnlyWhereTheyDifferAndTheFtpItemsStay)
{
    struct Item {
        int key;
        const char* mine;    // nullptr: not in the file
        const char* theirs;
        const char* after;   // nullptr: still not in the file
    } items[] = {
        {560, "Skytterlaget", "Skytterlaget", "Skytterlaget"},
        {561, "Vei 1", "Gate 2", "Gate 2"},
        {562, nullptr, "Boks 3", "Boks 3"},
        {563, "2600 Lillehammer", "2600 Lillehammer", "2600 Lillehammer"},
        {600, "1234.56.78901", "", ""},
        {570, nullptr, nullptr, nullptr},  // "http://" on both sides: not written
        {571, "", "x", "x"},
        {580, "post@", "post@", "post@"},
        {581, "mine.no", "deres.no", "deres.no"},
        {501, "ftp.mine.no", "ftp.deres.no", "ftp.mine.no"},
        {503, "meg", "dem", "meg"},
        {504, "hemmelig", "annet", "hemmelig"},
    };
    CBVConfig theirs;
    ASSERT_EQ(theirs.Open(".\\theirs\\Common\\User.bvc", 1), 0);
    for (const Item& i : items) {
        if (i.mine)
            user.WriteString(1, 1, i.key, i.mine);
        if (i.theirs)
            theirs.WriteString(1, 1, i.key, i.theirs);
    }
    EXPECT_EQ(merge.MergeOrganiser(".\\theirs\\Common", "User.bvc"), 5);
    for (const Item& i : items) {
        const ToolRun run = RunTool("cfg get Common/User.bvc 1 1 " + std::to_string(i.key));
        EXPECT_EQ(run.out, i.after ? std::string(i.after) + "\n" : std::string()) << i.key;
    }

    // Equal everywhere now: the file is not written at all.
    CBVConfig watcher;
    ASSERT_EQ(watcher.Open(".\\Common\\User.bvc", 0), 0);
    EXPECT_EQ(merge.MergeOrganiser(".\\theirs\\Common", "User.bvc"), 0);
    EXPECT_EQ(watcher.Refresh(), 0);
}

}  // namespace registermergetest
}  // namespace bvtest
