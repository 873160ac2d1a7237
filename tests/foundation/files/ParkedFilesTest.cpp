// A record file opened for each operation keeps its descriptor, and its
// journal's, for the next operation: the next one still writes into the file
// and the journal the names lead to now, a removed file is not written into,
// and the lock still keeps out every other handle, in this process too.
#include "foundation/files/BVFileEx.h"
#include "foundation/files/ParkedFiles.h"
#include "platform/files/NativeFile.h"
#include "RecordBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace parked_files_test {

using bvtest::kPlainRW;
using bvtest::RecordHeader;
using bvtest::TempFolder;

constexpr int kSize = 36;

std::string Rec(char fill) { return std::string(kSize, fill); }

// The fill byte of record n (from 1) of the file at path, '-' past its end.
char Fill(const std::string& path, int n)
{
    const std::string bytes = TempFolder::Read(path);
    const size_t at = 8 + static_cast<size_t>(n - 1) * kSize;
    return at + kSize <= bytes.size() ? bytes[at + 4] : '-';
}

class ParkedFilesTest : public bvtest::InTempFolder {
protected:
    ParkedFilesTest()
    {
        TempFolder::Write("BVLog.ini", "[BVLog]\r\nLevel=0\r\n");
        TempFolder::Write("r.bvd", RecordHeader(1, kSize, 1) + Rec('A') + Rec('B'));
    }
    ~ParkedFilesTest() override { parked_files::DropAll(); }
};

// Between two writes of a handle opened for each operation, something
// happens to the file or its journal under their names; the second write
// must go where the names lead then, as if both were opened anew.
struct Between {
    const char* what;
    std::function<void()> act;
    int written;       // the second write's result
    char record2;      // record 2 of the file under the name afterwards
    bool journalNamed; // a journal under its name holds the second write
};

TEST_F(ParkedFilesTest, TheNextOperationWritesWhereTheNamesLeadNow)
{
    const Between cases[] = {
        {"nothing", [] {}, 0, 'D', true},
        {"the file replaced by a copy moved over it",
         [] {
             std::filesystem::copy_file("r.bvd", "copy.bvd");
             std::filesystem::rename("copy.bvd", "r.bvd");
         },
         0, 'D', true},
        {"the journal removed", [] { std::filesystem::remove("r.bvd.undo"); }, 0, 'D', true},
        {"the journal replaced by a copy moved over it",
         [] {
             std::filesystem::copy_file("r.bvd.undo", "copy.undo");
             std::filesystem::rename("copy.undo", "r.bvd.undo");
         },
         0, 'D', true},
        {"the file removed", [] { std::filesystem::remove("r.bvd"); }, -1, '-', false},
    };
    for (const Between& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder::Write("r.bvd", RecordHeader(1, kSize, 1) + Rec('A') + Rec('B'));
        std::filesystem::remove("r.bvd.undo");
        CBVFileEx f;
        ASSERT_EQ(f.Open("r.bvd", kSize, 1, 0, kPlainRW), 0);
        ASSERT_EQ(f.WriteRec(1, Rec('C').data()), 0);
        ASSERT_EQ(Fill("r.bvd", 1), 'C');
        c.act();
        const platform::FileIdentity journal = platform::IdentityOf("r.bvd.undo");
        const uintmax_t journalBytes = journal == platform::FileIdentity{} ? 0 : std::filesystem::file_size("r.bvd.undo");
        const std::string before = journalBytes ? TempFolder::Read("r.bvd.undo") : "";

        EXPECT_EQ(f.WriteRec(2, Rec('D').data()) == 0 ? 0 : -1, c.written);
        EXPECT_EQ(Fill("r.bvd", 2), c.record2);
        EXPECT_EQ(Fill("r.bvd", 1), c.written == 0 ? 'C' : '-');
        const bool journalNow = std::filesystem::exists("r.bvd.undo");
        EXPECT_EQ(journalNow && TempFolder::Read("r.bvd.undo") != before, c.journalNamed);
        if (c.written != 0) {
            EXPECT_FALSE(std::filesystem::exists("r.bvd"));  // nothing made in its place
            continue;
        }
        // The write went through the journal under the name: another
        // program opening the file reads what the journal and file hold.
        CBVFileEx other;
        ASSERT_EQ(other.Open("r.bvd", kSize, 1, 0, kPlainRW), 0);
        std::string got(kSize, '\0');
        ASSERT_EQ(other.ReadRec(2, got.data()), 0);
        EXPECT_EQ(got, Rec('D'));
    }
}

// The descriptor one handle parked, taken by another handle in the same
// process, carries no lock of the first and shares none with it.
TEST_F(ParkedFilesTest, AParkedDescriptorCarriesNoLockAndSharesNone)
{
    CBVFileEx first, second;
    ASSERT_EQ(first.Open("r.bvd", kSize, 1, 0, kPlainRW), 0);
    ASSERT_EQ(second.Open("r.bvd", kSize, 1, 0, kPlainRW), 0);
    ASSERT_EQ(first.WriteRec(1, Rec('C').data()), 0);  // parks its descriptor

    ASSERT_EQ(second.CheckOpen(), 0);  // takes it
    ASSERT_EQ(second.WaitLock(1, 0), 0);
    ASSERT_EQ(first.CheckOpen(), 0);  // a descriptor of its own
    EXPECT_NE(first.WaitLock(1, 2), 0) << "the lock must keep the other handle out";
    first.CheckClose(0);
    ASSERT_EQ(second.WriteRec(2, Rec('D').data()), 0);
    second.CheckClose(0);

    ASSERT_EQ(first.WriteRec(1, Rec('E').data()), 0);
    EXPECT_EQ(Fill("r.bvd", 1), 'E');
    EXPECT_EQ(Fill("r.bvd", 2), 'D');
}

// A few are kept: the oldest goes when more are parked.
TEST_F(ParkedFilesTest, OnlyTheNewestFewAreKept)
{
    for (int i = 0; i <= parked_files::kMostParked; ++i) {
        const std::string name = "f" + std::to_string(i);
        TempFolder::Write(name, "x");
        platform::NativeFile file;
        ASSERT_EQ(file.OpenExisting(name, platform::NativeFile::Access::Read), 0);
        parked_files::Park(name, platform::NativeFile::Access::Read, std::move(file));
    }
    platform::NativeFile file;
    EXPECT_FALSE(parked_files::Take("f0", platform::NativeFile::Access::Read, file));
    EXPECT_FALSE(parked_files::Take("f1", platform::NativeFile::Access::ReadWrite, file)) << "kept per access";
    int64_t size = 0;
    EXPECT_TRUE(parked_files::Take("f1", platform::NativeFile::Access::Read, file, &size));
    EXPECT_EQ(size, 1);
    file.Close();
    EXPECT_FALSE(parked_files::Take("f1", platform::NativeFile::Access::Read, file)) << "given out once";
}

}  // namespace parked_files_test
