// Many files replaced together: one flush of the disk before any target is
// touched and one of the folder after, the archive marks as the single
// atomic writer leaves them, and a target another writer changed meanwhile
// left as that writer made it.
#include "platform/files/ArchiveFlag.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ReplaceBatch.h"
#include "platform/files/SystemPath.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using bvtest::TempFolder;
using platform::ReplaceBatch;

// The version a batch makes from the file as it stands now.
ReplaceBatch::Source Read(const std::string& path)
{
    platform::NativeFile file;
    if (file.OpenExisting(path, platform::NativeFile::Access::Read) != 0)
        return {};
    return ReplaceBatch::SourceOf(file);
}

std::vector<std::string> WriterTemps()
{
    return platform::FindFiles(".\\BV", "~bvw*.TMP");
}

class ReplaceBatchTest : public bvtest::InTempFolder {
protected:
    void SetUp() override { std::filesystem::create_directory("BV"); }
};

// The flush before the moves: when it is made, every target still holds its
// old version, and every new version is complete in its temporary file.
std::vector<std::string> g_atFlush;
void LookAtTheTargets(const platform::NativeFile&)
{
    g_atFlush.clear();
    for (const char* name : {"BV/A.TXT", "BV/B.TXT", "BV/C.TXT"})
        g_atFlush.push_back(std::filesystem::exists(name) ? TempFolder::Read(name) : "-");
}

TEST_F(ReplaceBatchTest, EveryFileInPlaceWithOneFlushOfTheDiskAndOneOfTheFolder)
{
    TempFolder::Write("BV/A.TXT", "old a");
    TempFolder::Write("BV/B.TXT", "old b");
    ASSERT_EQ(platform::SetArchiveFlag(".\\BV\\B.TXT", true), 0);
    ReplaceBatch batch;
    const struct {
        const char* path;
        const char* bytes;
        ReplaceBatch::Mark mark;
        bool marked;  // afterwards
    } files[] = {
        {".\\BV\\A.TXT", "new a", ReplaceBatch::Mark::Keep, false},
        {".\\BV\\b.txt", "new b", ReplaceBatch::Mark::Keep, true},  // any letter case, as the programs spell it
        {".\\BV\\C.TXT", "new c", ReplaceBatch::Mark::Set, true},   // a new file
    };
    for (const auto& f : files)
        ASSERT_EQ(batch.Stage(f.path, f.bytes, Read(f.path), f.mark), 0) << f.path;
    EXPECT_EQ(batch.Size(), 3u);
    EXPECT_EQ(TempFolder::Read("BV/A.TXT"), "old a");  // nothing moves before the commit

    platform::NativeFile::s_syncHook = LookAtTheTargets;
    const long flushes = platform::FlushCount();
    const std::vector<int> results = batch.Commit();
    platform::NativeFile::s_syncHook = nullptr;
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(platform::FlushCount() - flushes, 2);  // the disk's, then the folder's
    EXPECT_EQ(g_atFlush, (std::vector<std::string>{"old a", "old b", "-"}));
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        EXPECT_EQ(TempFolder::Read(platform::NativePath(f.path)), f.bytes);
        EXPECT_EQ(platform::HasArchiveFlag(f.path), f.marked);
    }
    EXPECT_EQ(batch.Size(), 0u);
    EXPECT_TRUE(WriterTemps().empty());
}

// The range control rewrites, makes or holds a file while the batch fills:
// its file stays as it made it, and the caller learns to write it again.
TEST_F(ReplaceBatchTest, AFileAnotherWriterChangedMeanwhileIsLeftToIt)
{
    TempFolder::Write("BV/A.TXT", "old a");
    TempFolder::Write("BV/B.TXT", "old b");
    TempFolder::Write("BV/D.TXT", "old d");
    ReplaceBatch batch;
    for (const char* path : {".\\BV\\A.TXT", ".\\BV\\B.TXT", ".\\BV\\C.TXT", ".\\BV\\D.TXT"})
        ASSERT_EQ(batch.Stage(path, "ours", Read(path), ReplaceBatch::Mark::Set), 0) << path;
    ASSERT_EQ(platform::WriteFileAtomically(".\\BV\\A.TXT", "range a"), 0);
    ASSERT_EQ(platform::WriteFileAtomically(".\\BV\\c.txt", "range c"), 0);
    platform::NativeFile held;
    ASSERT_EQ(held.OpenExisting(".\\BV\\D.TXT", platform::NativeFile::Access::ReadWrite), 0);
    ASSERT_EQ(held.TryLock(0, 0), 0);

    EXPECT_EQ(batch.Commit(), (std::vector<int>{EAGAIN, 0, EAGAIN, EAGAIN}));
    EXPECT_EQ(TempFolder::Read("BV/A.TXT"), "range a");
    EXPECT_EQ(TempFolder::Read("BV/B.TXT"), "ours");
    EXPECT_EQ(TempFolder::Read("BV/c.txt"), "range c");
    EXPECT_FALSE(std::filesystem::exists("BV/C.TXT"));
    EXPECT_EQ(TempFolder::Read("BV/D.TXT"), "old d");
    EXPECT_TRUE(WriterTemps().empty());
}

TEST_F(ReplaceBatchTest, ABatchNeverCommittedLeavesNothing)
{
    TempFolder::Write("BV/A.TXT", "old a");
    {
        ReplaceBatch batch;
        ASSERT_EQ(batch.Stage(".\\BV\\A.TXT", "new a", Read(".\\BV\\A.TXT"), ReplaceBatch::Mark::Set), 0);
        ASSERT_EQ(batch.Stage(".\\BV\\B.TXT", "new b", {}, ReplaceBatch::Mark::Set), 0);
        EXPECT_EQ(WriterTemps().size(), 2u);
    }
    EXPECT_EQ(TempFolder::Read("BV/A.TXT"), "old a");
    EXPECT_FALSE(std::filesystem::exists("BV/B.TXT"));
    EXPECT_TRUE(WriterTemps().empty());
}

}  // namespace
