// The backup's archives: the members the boxes choose, in their order and
// byte for byte as Python's zipfile and unzip -t read them, a stale file in
// .\backup left alone, a member that cannot be read leaving no archive, and
// an export killed half-way leaving its temporary file only until the next.
#include "RunCommand.h"
#include "TempFolder.h"

#include "platform/files/FileSystem.h"
#include "platform/files/TempFile.h"
#include "platform/files/SystemPath.h"
#include "results/screens/backup/BackupArchive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bvtest {
namespace backuparchivetest {

using namespace results;
namespace fs = std::filesystem;

class BackupArchiveTest : public InTempFolder {
protected:
    void SetUp() override
    {
        fs::create_directories("Comp3/Print");
        fs::create_directories("Comp3/Old.bvd");  // a folder: never a member
        fs::create_directories("Comp4");
        fs::create_directories("Common");
        TempFolder::Write("Comp3/Comp.bvc", "comp\r\n");
        TempFolder::Write("Comp3/Event1.bvc", std::string(3000, 'e'));
        TempFolder::Write("Comp3/Res1.BVD", std::string(700, '\0') + "res");
        TempFolder::Write("Comp3/Res1.BVD.undo", "the record file's journal: no member");
        // Temporary files, whatever their names: never members.
        TempFolder::Write("Comp3/~bvw1A2B.TMP", "a writer's temporary file");
        TempFolder::Write("Comp3/~Res2.bvd", "a temporary file named like a member");
        TempFolder::Write("Comp3/notes.txt", "not a member");
        TempFolder::Write("Comp4/notes.txt", "no file of its own");
        for (const char* name : {"Person.BVD", "Org.BVD", "Club.BVD", "User.bvc"})
            TempFolder::Write(std::string("Common/") + name, std::string("register ") + name);
    }
    static std::vector<std::string> Names(const BackupPlan& plan)
    {
        std::vector<std::string> names;
        for (const std::string& m : plan.members)
            names.emplace_back(platform::BaseName(m));
        return names;
    }
    // Each member as "name method same-bytes-as-SOURCE" (the sources in the
    // members' order), after zipfile's own test of the archive.
    static std::string Members(const std::string& archive, const BackupPlan& plan)
    {
        std::string sources;
        for (const std::string& m : plan.members)
            sources += " '" + platform::NativePath(m) + "'";
        return RunPython(R"PY(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
for info, source in zip(z.infolist(), sys.argv[2:]):
    print(info.filename, info.compress_type, z.read(info) == open(source, 'rb').read())
print(len(z.infolist()))
)PY",
                         "'" + archive + "'" + sources);
    }
};

TEST_F(BackupArchiveTest, TheBoxesChooseTheArchiveAndItsMembers)
{
    struct Case {
        BackupChoice choice;
        int competition;
        const char* archive;
        std::vector<std::string> members;
    } cases[] = {
        {{.competition = true}, 3, ".\\backup\\Comp3.zip",
         {"Comp.bvc", "Event1.bvc", "Res1.BVD", "Person.bvd", "Org.bvd", "Club.bvd", "User.bvc"}},
        {{.competition = true, .persons = true, .clubs = true, .organiser = true}, 3, ".\\backup\\Comp3.zip",
         {"Comp.bvc", "Event1.bvc", "Res1.BVD", "Person.bvd", "Org.bvd", "Club.bvd", "User.bvc"}},
        // A competition without a file of its own: nothing to keep.
        {{.competition = true, .persons = true}, 4, "", {}},
        {{.persons = true, .clubs = true, .organiser = true}, 3, ".\\backup\\Felles.zip",
         {"Person.bvd", "Club.bvd", "User.bvc"}},
        {{.persons = true}, 3, ".\\backup\\Felles.zip", {"Person.bvd"}},
        {{.persons = true, .organiser = true}, 3, ".\\backup\\Felles.zip", {"Person.bvd", "User.bvc"}},
        {{.clubs = true, .organiser = true}, 3, ".\\backup\\Felles.zip", {"Club.bvd", "User.bvc"}},
        {{.organiser = true}, 3, ".\\backup\\Felles.zip", {"User.bvc"}},
        {{}, 3, "", {}},
    };
    for (const Case& c : cases) {
        const BackupPlan plan = PlanBackup(c.choice, c.competition);
        EXPECT_EQ(plan.archive, c.archive) << c.choice.competition << c.choice.persons << c.choice.clubs;
        EXPECT_EQ(Names(plan), c.members) << c.archive;
    }
    EXPECT_EQ(WriteBackup(PlanBackup({}, 3)).result, BackupResult::Nothing);
    EXPECT_FALSE(fs::exists("backup"));

    // A register that was never made has nothing to keep.
    fs::remove("Common/Org.BVD");
    EXPECT_EQ(Names(PlanBackup({.competition = true}, 3)),
              (std::vector<std::string>{"Comp.bvc", "Event1.bvc", "Res1.BVD", "Person.bvd", "Club.bvd", "User.bvc"}));
}

TEST_F(BackupArchiveTest, TheArchiveHoldsEveryMemberInOrderAndAStaleFileStaysWhereItLies)
{
    fs::create_directories("backup");
    TempFolder::Write("backup/Person.bvd", "stale copy of an old backup");
    const BackupPlan plan = PlanBackup({.competition = true}, 3);
    const BackupOutcome outcome = WriteBackup(plan);
    ASSERT_EQ(outcome.result, BackupResult::Written) << outcome.member;

    EXPECT_EQ(Members("backup/Comp3.zip", plan),
              "Comp.bvc 8 True\nEvent1.bvc 8 True\nRes1.BVD 8 True\nPerson.bvd 8 True\nOrg.bvd 8 True\n"
              "Club.bvd 8 True\nUser.bvc 8 True\n7\n");
    int status = -1;
    const std::string out = RunCommand("unzip -t backup/Comp3.zip", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(TempFolder::Read("backup/Person.bvd"), "stale copy of an old backup");
    EXPECT_EQ(platform::FindFiles(".\\backup", "*"), (std::vector<std::string>{"Comp3.zip", "Person.bvd"}));
}

TEST_F(BackupArchiveTest, AMemberThatCannotBeReadLeavesTheLastGoodArchive)
{
    fs::create_directories("backup");
    TempFolder::Write("backup/Comp3.zip", "the last good backup");
    const BackupPlan plan = PlanBackup({.competition = true}, 3);
    fs::remove("Comp3/Event1.bvc");
    const BackupOutcome outcome = WriteBackup(plan);
    EXPECT_EQ(outcome.result, BackupResult::MemberFailed);
    EXPECT_EQ(outcome.member, ".\\Comp3\\Event1.bvc");
    EXPECT_EQ(TempFolder::Read("backup/Comp3.zip"), "the last good backup");
    EXPECT_EQ(platform::FindFiles(".\\backup", "*"), std::vector<std::string>{"Comp3.zip"});

    // A file where the folder should be: no archive can be made.
    fs::remove_all("backup");
    TempFolder::Write("backup", "a file");
    EXPECT_EQ(WriteBackup(PlanBackup({.persons = true}, 3)).result, BackupResult::NotCreated);
    EXPECT_EQ(TempFolder::Read("backup"), "a file");
}

TEST_F(BackupArchiveTest, AKilledExportLeavesItsTemporaryFileOnlyUntilTheNextExport)
{
    // A member large enough that the child is still writing when it is killed.
    std::string big(24 << 20, '\0');
    std::mt19937 random(7);
    for (char& c : big)
        c = static_cast<char>(random());
    TempFolder::Write("Comp3/Res2.bvd", big);
    fs::create_directories("backup");
    auto temps = [] { return platform::FindFiles(".\\backup", "~*.TMP"); };
    // Three exports killed, each once its archive has begun and a while into it.
    for (int kills = 0; kills < 3; ++kills) {
        const size_t before = temps().size();
        const pid_t child = fork();
        if (child == 0)
            _exit(WriteBackup(PlanBackup({.competition = true}, 3)).result == BackupResult::Written ? 0 : 1);
        for (int waited = 0; waited < 30000 && temps().size() == before; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * kills));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the export ended before it was killed";
    }
    const std::vector<std::string> left = temps();
    ASSERT_FALSE(left.empty());
    for (const std::string& name : left)
        EXPECT_TRUE(name.starts_with(platform::kTempFilePrefix)) << name;
    EXPECT_FALSE(fs::exists("backup/Comp3.zip"));

    // Another export at work holds its own: that one stays.
    platform::TempFile living(".\\backup");
    ASSERT_TRUE(living.IsOpen());
    // Both older than a writer needs between making its file and holding it.
    for (const std::string& name : platform::FindFiles(".\\backup", "~*.TMP"))
        fs::last_write_time("backup/" + name, fs::file_time_type::clock::now() - std::chrono::seconds(60));

    ASSERT_EQ(WriteBackup(PlanBackup({.competition = true}, 3)).result, BackupResult::Written);
    EXPECT_EQ(platform::FindFiles(".\\backup", "*"),
              (std::vector<std::string>{"Comp3.zip", std::string(platform::BaseName(living.Path()))}));
    const std::string members = RunPython("import zipfile\nprint(sorted(zipfile.ZipFile('backup/Comp3.zip').namelist()))\n");
    EXPECT_EQ(members, "['Club.bvd', 'Comp.bvc', 'Event1.bvc', 'Org.bvd', 'Person.bvd', 'Res1.BVD', 'Res2.bvd', "
                       "'User.bvc']\n");
}

}  // namespace backuparchivetest
}  // namespace bvtest
