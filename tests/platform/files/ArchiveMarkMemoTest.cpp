// An importer's memory of the archive marks of a folder's files: one look at
// each file's status while nothing changes, and every change of a file or of
// its mark seen at the next pass, for both stores of the mark and both ways
// of asking (a file's path, or its name in the listed folder).
#include "platform/files/ArchiveFlag.h"
#include "platform/files/ArchiveMarkMemo.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using bvtest::TempFolder;
using platform::ArchiveStore;

// How a pass asks after a file: by its path, or as the worker's import does,
// by its name in the folder it has listed (a file the listing lacks is not
// asked after, and counts as unmarked).
enum class Asked { ByPath, ByListedName };

constexpr int kFiles = 20;

std::string Name(int i) { return "H1R0010" + std::to_string(i % 10) + std::to_string(i / 10) + ".TXT"; }
std::string System(int i) { return ".\\BV\\" + Name(i); }

class ArchiveMarkMemoTest : public bvtest::InTempFolder,
                            public testing::WithParamInterface<std::tuple<ArchiveStore, Asked>> {
protected:
    void SetUp() override
    {
        platform::SetArchiveStore(std::get<0>(GetParam()));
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
        for (int i = 0; i < kFiles; ++i) {
            if (std::get<1>(GetParam()) == Asked::ByPath) {
                marks.push_back(memo.Has(platform::NativePath(System(i))));
            } else {
                const std::string* onDisk = listing.Listed(Name(i));
                marks.push_back(onDisk && memo.Has(listing, *onDisk));
            }
        }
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
        {"the removed file comes back, marked", 6,
         [] { TempFolder::Write("BV/" + Name(6), "[Res]\r\nSer1=96\r\n"); platform::SetArchiveFlag(System(6), true); }},
        // Another computer's writer: the same number of bytes in place, the
        // modification time set back to what it was; only the change time
        // tells.
        {"another computer rewrites a file in place and marks it", 5,
         [] {
             const std::string file = "BV/" + Name(5);
             struct stat before {};
             ASSERT_EQ(::stat(file.c_str(), &before), 0);
             std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << "[Res]\r\nSer1=95\r\n";
             const struct timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
             platform::SetArchiveFlag(System(5), true);
         }},
        {"an unmarked file renamed into a marked one's place", 9,
         [] {
             TempFolder::Write("BV/copy", "[Res]\r\nSer1=99\r\n");
             std::filesystem::rename("BV/copy", "BV/" + Name(9));
         }},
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
    EXPECT_EQ(memo.Size(), static_cast<size_t>(kFiles));
    memo.Prune();  // the end of a run
    platform::RemoveFile(System(6));
    Pass(memo, looks);
    // A file asked after and gone is forgotten at once; one not listed any
    // more is not asked after, and forgotten by the next Prune.
    EXPECT_EQ(memo.Size(), static_cast<size_t>(std::get<1>(GetParam()) == Asked::ByPath ? kFiles - 1 : kFiles));
    memo.Prune();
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
    auto has = [&memo] {
        if (std::get<1>(GetParam()) == Asked::ByPath)
            return memo.Has(platform::NativePath(System(7)));
        platform::KeptListing listing(".\\BV");
        const std::string* onDisk = listing.Listed(Name(7));
        return onDisk && memo.Has(listing, *onDisk);
    };
    for (int round = 0; round < 20; ++round) {
        platform::SetArchiveFlag(System(7), false);
        platform::WriteFileAtomically(System(7), "[Res]\r\nSer1=" + std::to_string(round) + "\r\n");
        EXPECT_FALSE(has()) << round;
        platform::SetArchiveFlag(System(7), true);
        EXPECT_TRUE(has()) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ArchiveMarkMemoTest,
                         testing::Combine(testing::Values(ArchiveStore::Auto, ArchiveStore::MarkerFile),
                                          testing::Values(Asked::ByPath, Asked::ByListedName)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == ArchiveStore::Auto ? "Attribute"
                                                                                             : "MarkerFile") +
                                    (std::get<1>(info.param) == Asked::ByPath ? "ByPath" : "ByListedName");
                         });

}  // namespace
