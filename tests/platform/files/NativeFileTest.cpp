#include "platform/files/NativeFile.h"
#include "platform/files/FileSystem.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

class NativeFileTest : public bvtest::InTempFolder {};

TEST_F(NativeFileTest, ExclusiveCreateNeverTruncates)
{
    NativeFile a;
    ASSERT_EQ(a.CreateExclusive("f.bvd"), 0);
    ASSERT_EQ(a.WriteAt("12345678", 8, 0), 8);
    NativeFile b;
    EXPECT_EQ(b.CreateExclusive("f.bvd"), EEXIST);
    EXPECT_EQ(a.Size(), 8);
    EXPECT_EQ(b.OpenExisting("missing.bvd", NativeFile::Access::Read), ENOENT);
}

TEST_F(NativeFileTest, LockExcludesOtherOpensInThisProcess)
{
    NativeFile a, b;
    ASSERT_EQ(a.CreateExclusive("f.bvd"), 0);
    ASSERT_EQ(b.OpenExisting("f.bvd", NativeFile::Access::ReadWrite), 0);
    ASSERT_EQ(a.TryLock(0, 4), 0);
    EXPECT_EQ(b.TryLock(0, 4), EAGAIN);
    EXPECT_EQ(b.TryLock(4, 4), 0);  // other bytes are free
    {
        // Closing another descriptor of the same file keeps a's lock.
        NativeFile c;
        ASSERT_EQ(c.OpenExisting("f.bvd", NativeFile::Access::Read), 0);
    }
    EXPECT_EQ(b.TryLock(0, 4), EAGAIN);
    ASSERT_EQ(a.Unlock(0, 4), 0);
    EXPECT_EQ(b.TryLock(0, 4), 0);
}

TEST_F(NativeFileTest, LockExcludesOtherProcesses)
{
    NativeFile a;
    ASSERT_EQ(a.CreateExclusive("f.bvd"), 0);
    ASSERT_EQ(a.TryLock(0, 4), 0);
    pid_t child = fork();
    if (child == 0) {
        NativeFile b;
        if (b.OpenExisting("f.bvd", NativeFile::Access::ReadWrite) != 0)
            _exit(2);
        _exit(b.TryLock(0, 4) == EAGAIN ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(NativeFileTest, IdentityChangesWhenAFileIsReplaced)
{
    NativeFile a;
    ASSERT_EQ(a.CreateExclusive("f.bvd"), 0);
    FileIdentity first = a.Identity();
    EXPECT_EQ(IdentityOf("F.BVD"), first);
    NativeFile b;
    ASSERT_EQ(b.CreateExclusive("g.bvd"), 0);
    ASSERT_EQ(rename("g.bvd", "f.bvd"), 0);
    EXPECT_NE(IdentityOf("f.bvd"), first);
    EXPECT_EQ(IdentityOf("none"), FileIdentity{});
}

// An open file keeps the device and inode it was opened on, also once
// another file has its name, and the length it had when opened; both go
// with the descriptor when it is moved or closed.
TEST_F(NativeFileTest, AnOpenFileKeepsItsIdentityAndTheLengthItWasOpenedWith)
{
    NativeFile made;
    ASSERT_EQ(made.CreateExclusive("f.bvd"), 0);
    EXPECT_EQ(made.SizeWhenOpened(), -1);  // made here, never looked at
    EXPECT_EQ(made.Identity(), IdentityOf("f.bvd"));
    ASSERT_EQ(made.WriteAt("12345678", 8, 0), 8);

    NativeFile a;
    ASSERT_EQ(a.OpenExisting("f.bvd", NativeFile::Access::ReadWrite), 0);
    const FileIdentity first = a.Identity();
    EXPECT_EQ(first, made.Identity());
    EXPECT_EQ(a.SizeWhenOpened(), 8);
    ASSERT_EQ(a.WriteAt("9abc", 4, 8), 4);
    EXPECT_EQ(a.Size(), 12);
    EXPECT_EQ(a.SizeWhenOpened(), 8);

    NativeFile other;
    ASSERT_EQ(other.CreateExclusive("g.bvd"), 0);
    ASSERT_EQ(rename("g.bvd", "f.bvd"), 0);
    EXPECT_EQ(a.Identity(), first);
    EXPECT_NE(IdentityOf("f.bvd"), first);

    NativeFile b(std::move(a));
    EXPECT_EQ(b.Identity(), first);
    EXPECT_EQ(b.SizeWhenOpened(), 8);
    EXPECT_EQ(a.Identity(), FileIdentity{});
    EXPECT_EQ(a.SizeWhenOpened(), -1);
    ASSERT_EQ(a.OpenExisting("f.bvd", NativeFile::Access::Read), 0);
    EXPECT_EQ(a.Identity(), IdentityOf("f.bvd"));
    EXPECT_EQ(a.SizeWhenOpened(), 0);
    a = std::move(b);
    EXPECT_EQ(a.Identity(), first);
    EXPECT_EQ(a.SizeWhenOpened(), 8);
    ASSERT_EQ(a.Close(), 0);
    EXPECT_EQ(a.Identity(), FileIdentity{});
    EXPECT_EQ(a.SizeWhenOpened(), -1);
}

// Anyone can put a FIFO or a link to a device under an exchange file's name;
// an open of it, or a read, would wait for a writer for ever. Such names
// are refused at once, whatever the access.
TEST_F(NativeFileTest, OnlyPlainFilesOpenAndNothingWaitsForAWriter)
{
    ASSERT_EQ(::mkfifo("N00001.TXT", 0666), 0);
    ASSERT_EQ(::symlink("/dev/zero", "H1R00101.TXT"), 0);
    ASSERT_EQ(::mkdir("H1R00102.TXT", 0777), 0);
    const struct {
        const char* path;
        int error;
    } cases[] = {{"N00001.TXT", kNotRegularFile}, {"H1R00101.TXT", kNotRegularFile}, {"H1R00102.TXT", EISDIR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        NativeFile f;
        EXPECT_EQ(f.OpenExisting(c.path, NativeFile::Access::Read), c.error);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(f.OpenExisting(c.path, NativeFile::Access::ReadWrite), c.error);
        EXPECT_EQ(f.OpenOrCreate(c.path), c.error);
        EXPECT_FALSE(f.IsOpen());
    }
    NativeFile plain;
    ASSERT_EQ(plain.OpenOrCreate("N00002.TXT"), 0);
    EXPECT_EQ(plain.WriteAt("[Shooter]", 9, 0), 9);
    ASSERT_EQ(plain.OpenExisting("N00002.TXT", NativeFile::Access::Read), 0);
    char text[9];
    EXPECT_EQ(plain.ReadAt(text, sizeof text, 0), 9);
}

// A writer that does not follow links, under a name that is one (dangling,
// or to a file elsewhere): refused, nothing made or written where it points.
TEST_F(NativeFileTest, WithoutFollowingLinksNothingIsMadeOrWrittenWhereOnePoints)
{
    ASSERT_EQ(::mkdir("elsewhere", 0777), 0);
    bvtest::TempFolder::Write("elsewhere/N00001.TXT", "[Shooter]");
    ASSERT_EQ(::symlink("elsewhere/N00001.TXT", "N00001.TXT"), 0);
    ASSERT_EQ(::symlink("elsewhere/N00002.TXT", "N00002.TXT"), 0);
    for (const char* path : {"N00001.TXT", "N00002.TXT"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(IsSymbolicLink(path));
        NativeFile f;
        EXPECT_EQ(f.OpenOrCreate(path, false), kNotRegularFile);
        EXPECT_EQ(f.OpenExisting(path, NativeFile::Access::ReadWrite, false), kNotRegularFile);
        EXPECT_FALSE(f.IsOpen());
    }
    EXPECT_EQ(bvtest::TempFolder::Read("elsewhere/N00001.TXT"), "[Shooter]");
    EXPECT_NE(::access("elsewhere/N00002.TXT", F_OK), 0);
    EXPECT_FALSE(IsSymbolicLink("elsewhere/N00001.TXT"));
    EXPECT_FALSE(IsSymbolicLink("missing"));
}

// A write flushed on its own puts its bytes where asked, grows the file, is
// counted as a flush, and tells the power-cut tests which bytes it made
// durable (or, to tests that only count flushes, that a flush happened);
// on a handle that cannot write it fails with the system's error.
TEST_F(NativeFileTest, AWriteFlushedOnItsOwnIsAFlushOfItsBytes)
{
    static std::vector<std::pair<int64_t, int64_t>> ranges;
    static int wholeFlushes = 0;
    ranges.clear();
    wholeFlushes = 0;
    NativeFile f;
    ASSERT_EQ(f.CreateExclusive("j.undo"), 0);
    ASSERT_EQ(f.WriteAt("abcdefgh", 8, 0), 8);

    NativeFile::s_syncHook = [](const NativeFile&) { ++wholeFlushes; };
    NativeFile::s_rangeSyncHook = [](const NativeFile&, int64_t offset, int64_t length) {
        ranges.push_back({offset, length});
    };
    const long flushes = FlushCount();
    EXPECT_EQ(f.WriteDurableAt("XYZ", 3, 2), 0);
    EXPECT_EQ(f.WriteDurableAt("tail", 4, 10), 0);
    NativeFile::s_rangeSyncHook = nullptr;
    EXPECT_EQ(f.WriteDurableAt("!", 1, 0), 0);
    NativeFile::s_syncHook = nullptr;

    EXPECT_EQ(FlushCount() - flushes, 3);
    EXPECT_EQ(ranges, (std::vector<std::pair<int64_t, int64_t>>{{2, 3}, {10, 4}}));
    EXPECT_EQ(wholeFlushes, 1);
    char bytes[14] = {};
    ASSERT_EQ(f.ReadAt(bytes, sizeof bytes, 0), 14);
    EXPECT_EQ(std::string(bytes, 14), std::string("!bXYZfgh\0\0tail", 14));

    NativeFile reader;
    ASSERT_EQ(reader.OpenExisting("j.undo", NativeFile::Access::Read), 0);
    EXPECT_EQ(reader.WriteDurableAt("x", 1, 0), EBADF);
}
