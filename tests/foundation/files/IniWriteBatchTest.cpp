// Ini files rewritten in a batch: each merged as a single write merges it,
// one flush of the disk for the lot, and nothing another writer put into a
// file lost, however their writes interleave.
#include "foundation/files/IniWriteBatch.h"
#include "platform/files/ArchiveFlag.h"
#include "platform/files/NativeFile.h"
#include "platform/system/Clock.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using bvtest::TempFolder;

class IniWriteBatchTest : public bvtest::InTempFolder {};

std::unique_ptr<CBVIniFile> StartNr(int number)
{
    auto ini = std::make_unique<CBVIniFile>();
    ini->PutInt("Def", "StartNr", number);
    return ini;
}

// The results program's start numbers into the range control's files, one
// of which the range writes again between the merge and the commit.
TEST_F(IniWriteBatchTest, EachFileMergedAndAFileChangedMeanwhileMergedAgain)
{
    for (const char* name : {"R1.TXT", "R2.TXT"}) {
        CBVIniFile range;
        range.PutString("Res", "Ser1", "10 9");
        ASSERT_EQ(range.Write(name), 0);
    }
    ASSERT_EQ(platform::SetArchiveFlag("R2.TXT", false), 0);  // read by the importer
    CIniWriteBatch batch;
    batch.Add(StartNr(1), "R1.TXT", CBVIniFile::ArchiveMark::Keep);
    batch.Add(StartNr(2), "R2.TXT", CBVIniFile::ArchiveMark::Keep);
    batch.Add(StartNr(3), "R3.TXT", CBVIniFile::ArchiveMark::Keep);
    auto name = std::make_unique<CBVIniFile>();
    name->PutString("Shooter", "Name", "Kari");
    batch.Add(std::move(name), "N00001.TXT");
    EXPECT_EQ(batch.Size(), 4u);
    {
        CBVIniFile range;  // a new shot, marked unread
        range.PutString("Res", "Ser1", "10 9 8");
        ASSERT_EQ(range.Write("R1.TXT"), 0);
    }
    const long flushes = platform::FlushCount();
    EXPECT_EQ(batch.Commit(), (std::vector<int>{0, 0, 0, 0}));
    // The disk's and the folder's for the batch, the file written again its own two.
    EXPECT_EQ(platform::FlushCount() - flushes, 4);

    EXPECT_EQ(TempFolder::Read("R1.TXT"), "[Res]\r\nSer1=10 9 8\r\n[Def]\r\nStartNr=1\r\n");
    EXPECT_EQ(TempFolder::Read("R2.TXT"), "[Res]\r\nSer1=10 9\r\n[Def]\r\nStartNr=2\r\n");
    EXPECT_EQ(TempFolder::Read("R3.TXT"), "[Def]\r\nStartNr=3\r\n");
    EXPECT_EQ(TempFolder::Read("N00001.TXT"), "[Shooter]\r\nName=Kari\r\n");
    EXPECT_TRUE(platform::HasArchiveFlag("R1.TXT"));   // the range's news stays news
    EXPECT_FALSE(platform::HasArchiveFlag("R2.TXT"));  // a start number is none
    EXPECT_FALSE(platform::HasArchiveFlag("R3.TXT"));
    EXPECT_TRUE(platform::HasArchiveFlag("N00001.TXT"));
}

// A writer of batches killed at any moment leaves every file whole, of one
// version or another, and no temporary file the next writer keeps.
TEST_F(IniWriteBatchTest, AWriterKilledAtAnyMomentLeavesEveryFileWhole)
{
    constexpr int kFiles = 8;
    const std::string filler(700, 'x');
    auto name = [](int f) { return "N0000" + std::to_string(f) + ".TXT"; };
    for (int round = 0; round < 6; ++round) {
        int written[2];
        ASSERT_EQ(pipe(written), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int version = 0;; ++version) {
                CIniWriteBatch batch;
                for (int f = 0; f < kFiles; ++f) {
                    auto ini = std::make_unique<CBVIniFile>();
                    for (int k = 0; k < 20; ++k)
                        ini->PutString("Shooter", "K" + std::to_string(k), std::to_string(version) + filler);
                    batch.Add(std::move(ini), name(f));
                }
                batch.Commit();
                if (version == 0)
                    (void)!write(written[1], "w", 1);  // every file is in place
            }
        }
        char byte;
        ASSERT_EQ(read(written[0], &byte, 1), 1);
        close(written[0]);
        close(written[1]);
        platform::SleepMs(static_cast<unsigned>(round * 4));  // somewhere in a later batch
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);

        for (int f = 0; f < kFiles; ++f) {
            CBVIniFile ini;
            ASSERT_EQ(ini.Open(name(f)), 0);
            const std::string first = ini.GetString("Shooter", "K0", "none");
            ASSERT_NE(first, "none") << "round " << round << " file " << f;
            for (int k = 1; k < 20; ++k)
                ASSERT_EQ(ini.GetString("Shooter", "K" + std::to_string(k), "none"), first)
                    << "round " << round << " file " << f << " key " << k;
        }
    }
    // The temporary files the killed writer held go with the next writer's
    // sweep, once they are older than a writer's moment between making and
    // holding its file.
    for (const auto& e : std::filesystem::directory_iterator("."))
        if (e.path().filename().string().rfind("~bvw", 0) == 0)
            std::filesystem::last_write_time(e.path(), std::filesystem::file_time_type::clock::now() -
                                                           std::chrono::seconds(10));
    CIniWriteBatch next;
    next.Add(StartNr(1), "R1.TXT");
    EXPECT_EQ(next.Commit(), std::vector<int>{0});
    for (const auto& e : std::filesystem::directory_iterator("."))
        EXPECT_NE(e.path().filename().string().rfind("~bvw", 0), 0u) << e.path();
}

// The range control writing its keys one by one while the results program
// adds its own in batches: every key of both is in the file at the end.
TEST_F(IniWriteBatchTest, AWriterBesideTheBatchesLosesNothing)
{
    constexpr int kKeys = 60;
    const pid_t range = fork();
    ASSERT_GE(range, 0);
    if (range == 0) {
        int failures = 0;
        for (int k = 0; k < kKeys; ++k) {
            CBVIniFile ini;
            ini.PutInt("Range", "K" + std::to_string(k), k);
            failures += ini.Write("Shared.ini") != 0;
        }
        _exit(failures);
    }
    int failures = 0;
    for (int k = 0; k < kKeys; k += 3) {
        CIniWriteBatch batch;
        for (int j = k; j < k + 3; ++j) {
            auto ini = std::make_unique<CBVIniFile>();
            ini->PutInt("Results", "K" + std::to_string(j), j);
            // Each into its own copy too, so that a batch holds several files.
            batch.Add(std::move(ini), j == k ? "Shared.ini" : "Own" + std::to_string(j) + ".ini");
        }
        for (int rc : batch.Commit())
            failures += rc != 0;
    }
    int status = 0;
    ASSERT_EQ(waitpid(range, &status, 0), range);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(failures, 0);

    CBVIniFile shared;
    ASSERT_EQ(shared.Open("Shared.ini"), 0);
    for (int k = 0; k < kKeys; ++k) {
        EXPECT_EQ(shared.GetInt("Range", "K" + std::to_string(k), -1), k);
        if (k % 3 == 0)
            EXPECT_EQ(shared.GetInt("Results", "K" + std::to_string(k), -1), k);
    }
}

}  // namespace
