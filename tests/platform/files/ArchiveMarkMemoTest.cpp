// An importer's memory of the archive marks of a folder's files: one look at
// each file's status while nothing changes, and every change of a file or of
// its mark seen at the next pass, for both stores of the mark.
#include "platform/files/ArchiveFlag.h"
#include "platform/files/ArchiveMarkMemo.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using bvtest::TempFolder;
using platform::ArchiveStore;

constexpr int kFiles = 20;

std::string Name(int i) { return "H1R0010" + std::to_string(i % 10) + std::to_string(i / 10) + ".TXT"; }
std::string System(int i) { return ".\\BV\\" + Name(i); }

class ArchiveMarkMemoTest : public bvtest::InTempFolder, public testing::WithParamInterface<ArchiveStore> {
protected:
    void SetUp() override
    {
        platform::SetArchiveStore(GetParam());
        std::filesystem::create_directory("BV");
        for (int i = 0; i < kFiles; ++i) {
            TempFolder::Write("BV/" + Name(i), "[Res]\r\nSer1=90\r\n");
            if (i % 3 == 0)
                platform::SetArchiveFlag(System(i), true);
        }
    }
    void TearDown() override { platform::SetArchiveStore(ArchiveStore::Auto); }

    // One pass as the worker makes it: the folder listed, then every file
    // asked after; the marks found, and the system calls the marks cost.
    std::vector<bool> Pass(platform::ArchiveMarkMemo& memo, long& looks)
    {
        platform::KeptListing listing(".\\BV");
        const long before = platform::ArchiveMarkLooks();
        std::vector<bool> marks;
        for (int i = 0; i < kFiles; ++i)
            marks.push_back(memo.Has(platform::NativePath(System(i))));
        looks = platform::ArchiveMarkLooks() - before;
        return marks;
    }

    // The marks as the plain look finds them.
    static std::vector<bool> OnDisk()
    {
        std::vector<bool> marks;
        for (int i = 0; i < kFiles; ++i)
            marks.push_back(platform::HasArchiveFlag(System(i)));
        return marks;
    }
};

TEST_P(ArchiveMarkMemoTest, OneLookPerUnchangedFileAndEveryChangeSeenAtTheNextPass)
{
    platform::ArchiveMarkMemo memo;
    memo.SetTrustedAgeNs(0);
    long looks = 0;
    EXPECT_EQ(Pass(memo, looks), OnDisk());
    EXPECT_EQ(Pass(memo, looks), OnDisk());
    EXPECT_EQ(looks, kFiles);

    const struct {
        const char* change;
        int file;
        std::function<void()> make;
    } changes[] = {
        {"the range rewrites a file and marks it", 1,
         [] { platform::WriteFileAtomically(System(1), "[Res]\r\nSer1=91\r\n"); platform::SetArchiveFlag(System(1), true); }},
        {"the range rewrites a file without a mark", 2,
         [] { platform::WriteFileAtomically(System(2), "[Res]\r\nSer1=92\r\n"); }},
        {"a mark set on a file as it was", 4, [] { platform::SetArchiveFlag(System(4), true); }},
        {"an importer clears a mark", 3,
         [] { platform::ClearArchiveFlagOf(platform::NativePath(System(3)), platform::IdentityOf(System(3))); }},
        {"a file removed", 6, [] { platform::RemoveFile(System(6)); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        c.make();
        EXPECT_EQ(Pass(memo, looks), OnDisk());
        // The changed file's mark is read again; the rest cost their status.
        EXPECT_LE(looks, kFiles + 2);
        EXPECT_EQ(Pass(memo, looks), OnDisk());
        EXPECT_LE(looks, kFiles);
    }
    // The removed file is forgotten; the others are remembered while asked after.
    EXPECT_EQ(memo.Size(), static_cast<size_t>(kFiles - 1));
    memo.Prune();
    memo.Prune();
    EXPECT_EQ(memo.Size(), 0u);
}

// A mark set within the tick of the file's last change leaves its change
// time as it was: a status that young is never taken as the answer.
TEST_P(ArchiveMarkMemoTest, AMarkSetRightAfterTheFileWasWrittenIsSeen)
{
    platform::ArchiveMarkMemo memo;
    for (int round = 0; round < 20; ++round) {
        const std::string native = platform::NativePath(System(7));
        platform::SetArchiveFlag(System(7), false);
        platform::WriteFileAtomically(System(7), "[Res]\r\nSer1=" + std::to_string(round) + "\r\n");
        EXPECT_FALSE(memo.Has(native)) << round;
        platform::SetArchiveFlag(System(7), true);
        EXPECT_TRUE(memo.Has(native)) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ArchiveMarkMemoTest, testing::Values(ArchiveStore::Auto, ArchiveStore::MarkerFile),
                         [](const auto& info) {
                             return info.param == ArchiveStore::Auto ? std::string("Attribute")
                                                                     : std::string("MarkerFile");
                         });

}  // namespace
