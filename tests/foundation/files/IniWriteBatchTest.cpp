// Ini files rewritten in a batch: each merged as a single write merges it,
// one flush of the disk for the lot, and nothing another writer put into a
// file lost, however their writes interleave.
#include "foundation/files/IniWriteBatch.h"
#include "platform/files/ArchiveFlag.h"
#include "platform/files/NativeFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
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
