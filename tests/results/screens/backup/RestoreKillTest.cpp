// A restore killed at random moments, in a process of its own as the
// program would be: afterwards (and after the next opening's clear-up) the
// competition is wholly the old one or wholly the backup's, file for file
// and byte for byte, and nothing of the killed restore is left. Run with the
// folders swapped in one step and, as on a disk that cannot swap, in two
// renames.
#include "RecordBytes.h"
#include "TempFolder.h"
#include "TestSeed.h"

#include "foundation/files/BVConfig.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "results/backup/RestoreStaging.h"
#include "results/screens/backup/BackupArchive.h"
#include "results/screens/backup/BackupRestore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bvtest {
namespace restorekilltest {

using namespace results;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A competition's files by name, with their bytes.
std::map<std::string, std::string> Files(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : CompetitionFiles(folder))
        files[name] = TempFolder::Read(platform::NativePath(platform::JoinSystemPath(folder, name)));
    return files;
}

// Records of random bytes: nothing for the archive to squeeze, so that
// unpacking takes long enough to be killed in the middle of.
std::string RecordFile(int16_t size, int records, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes = RecordHeader(records, size, 1);
    for (int i = 0; i < size * records; ++i)
        bytes += static_cast<char>(random());
    return bytes;
}

void Settings(const std::string& path, const char* name)
{
    CBVConfig comp;
    ASSERT_EQ(comp.Open(path, 1), 0);
    comp.WriteString(2, 1, 500, name);
}

class RestoreKillTest : public InTempFolder {
protected:
    void SetUp() override
    {
        // The backup's competition.
        fs::create_directories("Comp3");
        Settings(".\\Comp3\\Comp.bvc", "Ny");
        Settings(".\\Comp3\\Event1.bvc", "Ny");
        TempFolder::Write("Comp3/Notes1.bvd", RecordFile(1000, 6000, 1));
        TempFolder::Write("Comp3/Notes2.bvd", RecordFile(500, 2000, 2));
        ASSERT_EQ(WriteBackup(PlanBackup({.competition = true}, 3)).result, BackupResult::Written);
        fresh = Files(".\\Comp3");
        // The competition as it is now, kept to start each run from.
        fs::remove_all("Comp3");
        fs::create_directories("old/Print");
        Settings(".\\old\\Comp.bvc", "Gammel");
        TempFolder::Write("old/Notes1.bvd", RecordFile(1000, 3000, 3));
        TempFolder::Write("old/Shooter.bvd", RecordFile(100, 50, 4));
        TempFolder::Write("old/Print/Liste.pdf", "%PDF");
        old = Files(".\\old");
    }

    // One restore in a child killed after `delay`, or left to finish (then
    // `worked` is how long its work took, its exit aside: a process of this
    // size takes a while to go); the competition as the next opening finds it.
    std::map<std::string, std::string> Run(bool inOneStep, Clock::duration delay, Clock::duration& worked)
    {
        fs::remove_all("Comp3");
        fs::copy("old", "Comp3", fs::copy_options::recursive);
        int done[2];
        EXPECT_EQ(pipe(done), 0);
        const pid_t child = fork();
        if (child == 0) {
            char rc = 0;
            {
                CBackupRestore restore;
                restore.inOneStep = inOneStep;
                if (!restore.Prepare(".\\backup\\Comp3.zip"))
                    rc = 2;
                else if (restore.Replace(".\\Comp3") != 0)
                    rc = 3;
            }
            (void)!write(done[1], &rc, 1);
            _exit(rc);
        }
        close(done[1]);
        const Clock::time_point start = Clock::now();
        const Clock::time_point until = start + delay;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (Clock::now() >= until) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
            usleep(100);
        }
        char rc = -1;
        worked = read(done[0], &rc, 1) == 1 ? Clock::now() - start : Clock::duration::zero();
        close(done[0]);
        EXPECT_TRUE(rc <= 0) << int(rc);
        RecoverInterruptedRestores();
        return Files(".\\Comp3");
    }

    std::map<std::string, std::string> fresh;
    std::map<std::string, std::string> old;
};

TEST_F(RestoreKillTest, EveryKilledRestoreLeavesTheOldCompetitionOrTheNewOneWhole)
{
    // How long a restore's work takes here, left alone.
    Clock::duration whole{};
    ASSERT_EQ(Run(true, std::chrono::minutes(5), whole), fresh);
    ASSERT_GT(whole.count(), 0);

    const bvtest::TestSeed seed;
    std::mt19937 random(seed.Value());
    const int64_t wholeUs = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();
    // Anywhere in the restore, and in every other run in its second half,
    // where the unpacked competition takes the old one's place.
    std::uniform_int_distribution<int64_t> anywhere(0, wholeUs * 6 / 5);
    std::uniform_int_distribution<int64_t> late(wholeUs / 2, wholeUs * 11 / 10);
    int olds = 0, news = 0;
    for (int run = 0; run < 20; ++run) {
        const bool inOneStep = run % 2 == 0;
        const auto delay = std::chrono::microseconds(run % 4 < 2 ? anywhere(random) : late(random));
        SCOPED_TRACE("run " + std::to_string(run) + (inOneStep ? " swapped" : " in two renames") + ", killed after " +
                     std::to_string(delay.count()) + " us");
        Clock::duration worked{};
        const std::map<std::string, std::string> now = Run(inOneStep, delay, worked);
        EXPECT_TRUE(now == old || now == fresh) << now.size() << " files";
        olds += now == old;
        news += now == fresh;
        // The printed lists stay with either.
        EXPECT_EQ(TempFolder::Read("Comp3/Print/Liste.pdf"), "%PDF");
        EXPECT_TRUE(platform::FindFiles(".", "~*", true).empty());
    }
    std::cout << "a restore's work of " << wholeUs / 1000 << " ms killed 20 times: " << olds << " old, " << news
              << " new\n";
}

}  // namespace restorekilltest
}  // namespace bvtest
