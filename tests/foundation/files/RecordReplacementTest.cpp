// A batch of a whole import: many changes under one lock hold replace the
// record file by a new copy at the hold's end, two flushes whatever their
// size. Readers see the old file until then and the new one after; a copy
// the disk refuses (its write, flush or move) leaves the old file as it was,
// no copy behind, and the refusal told; a writer waiting on the lock writes
// into the new file; a journal left for the old file never mends the new one.
#include "foundation/files/BVFileEx.h"
#include "foundation/files/RecordWriteBatch.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/TempFile.h"
#include "platform/files/WriteRefusals.h"
#include "RecordBytes.h"
#include "RefusedFlushes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bvtest::kCachedRW;
using bvtest::kKeptRW;
using bvtest::RecordHeader;
using bvtest::TempFolder;

// Records of a kilobyte: a few hundred of them are changes enough to replace
// the file, a few are not.
constexpr int kSize = 1000;
constexpr int kMany = 400;

std::string Rec(char fill) { return std::string(kSize, fill); }

// The file's records as their fill bytes: "AB" for two records of 'A' and 'B'.
std::string Fills(const std::string& path)
{
    const std::string bytes = TempFolder::Read(path);
    std::string fills;
    for (size_t at = 8; at + kSize <= bytes.size(); at += kSize)
        fills += bytes[at];
    return fills;
}

int TempFilesLeft()
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        n += platform::IsTempFileName(entry.path().filename().string());
    return n;
}

mode_t ModeOf(const char* path)
{
    struct stat st {};
    ::stat(path, &st);
    return st.st_mode & 07777;
}

class RecordReplacementTest : public bvtest::InTempFolder {
protected:
    RecordReplacementTest()
    {
        TempFolder::Write("BVLog.ini", "[BVLog]\r\nLevel=0\r\n");
        TempFolder::Write("r.bvd", RecordHeader(1, kSize, 1) + Rec('A') + Rec('B'));
        ::chmod("r.bvd", 0640);
    }
    void TearDown() override { CBVFileEx::s_stepHook = nullptr; }

    // Record 1 rewritten to 'N' and kMany records of 'C' added under one
    // batch of the whole kind; what the batch's end gave.
    static bool ImportMany(CBVFileEx& f)
    {
        CRecordWriteBatch batch({&f}, CRecordWriteBatch::Kind::Whole);
        if (!batch.Begin() || f.WriteRec(1, Rec('N').data()) != 0)
            return false;
        for (int k = 0; k < kMany; ++k) {
            int n = 0;
            if (f.AddRec(n, Rec('C').data()) != 0 || n != 3 + k)
                return false;
        }
        return batch.Commit();
    }
    static std::string Imported() { return "NB" + std::string(kMany, 'C'); }
};

TEST_F(RecordReplacementTest, ManyChangesReplaceTheFileWithTwoFlushesAndReadersSeeTheOldFileUntilTheEnd)
{
    CBVFileEx reader;
    ASSERT_EQ(reader.Open("r.bvd", kSize, 1, 0, kKeptRW), 0);
    ASSERT_EQ(reader.GetRecCount(), 2);
    const platform::FileIdentity before = platform::IdentityOf("r.bvd");

    CBVFileEx f;
    ASSERT_EQ(f.Open("r.bvd", kSize, 1, 0, kCachedRW), 0);
    const long flushesBefore = platform::FlushCount();
    long flushesInside = -1;
    {
        CRecordWriteBatch batch({&f}, CRecordWriteBatch::Kind::Whole);
        ASSERT_TRUE(batch.Begin());
        ASSERT_EQ(f.WriteRec(1, Rec('N').data()), 0);
        for (int k = 0; k < kMany; ++k) {
            int n = 0;
            ASSERT_EQ(f.AddRec(n, Rec('C').data()), 0);
        }
        // The writer reads its own changes; nobody else sees any yet.
        std::string record(kSize, '\0');
        ASSERT_EQ(f.ReadRec(1, record.data()), 0);
        EXPECT_EQ(record, Rec('N'));
        flushesInside = platform::FlushCount() - flushesBefore;
        EXPECT_EQ(Fills("r.bvd"), "AB");
        EXPECT_EQ(reader.GetRecCount(), 2);
        ASSERT_TRUE(batch.Commit());
    }
    EXPECT_EQ(flushesInside, 0);
    EXPECT_EQ(platform::FlushCount() - flushesBefore, 2);  // the copy, its folder
    EXPECT_EQ(Fills("r.bvd"), Imported());
    EXPECT_NE(platform::IdentityOf("r.bvd"), before);
    EXPECT_EQ(ModeOf("r.bvd"), 0640u);
    EXPECT_EQ(TempFilesLeft(), 0);
    EXPECT_FALSE(platform::FileExists("r.bvd.undo"));
    EXPECT_EQ(reader.GetRecCount(), 2 + kMany);
    std::string record(kSize, '\0');
    ASSERT_EQ(reader.ReadRec(1, record.data()), 0);
    EXPECT_EQ(record, Rec('N'));

    // Both go on with the new file as any writer would, through its journal.
    ASSERT_EQ(f.WriteRec(2, Rec('M').data()), 0);
    ASSERT_EQ(reader.WriteRec(3, Rec('R').data()), 0);
    EXPECT_EQ(Fills("r.bvd").substr(0, 4), "NMRC");

    // A few changes in a batch of the same kind go through the journal: one
    // flush, the file kept.
    const platform::FileIdentity kept = platform::IdentityOf("r.bvd");
    const long flushesFew = platform::FlushCount();
    CRecordWriteBatch few({&f}, CRecordWriteBatch::Kind::Whole);
    ASSERT_TRUE(few.Begin());
    ASSERT_EQ(f.WriteRec(1, Rec('F').data()), 0);
    ASSERT_TRUE(few.Commit());
    EXPECT_EQ(platform::FlushCount() - flushesFew, 1);
    EXPECT_EQ(platform::IdentityOf("r.bvd"), kept);
    EXPECT_EQ(Fills("r.bvd").substr(0, 4), "FMRC");
}

// Whatever the disk refuses of the copy, the batch's end says so, the
// refusal is told once with the file's name, the old file stays as it was
// (its inode too), no copy is left behind, and the next writer writes.
TEST_F(RecordReplacementTest, ACopyTheDiskRefusesLeavesTheOldFileAndIsToldOnce)
{
    struct Case {
        const char* name;
        std::function<void()> refuse;  // in the writing process, before the batch
        int error;                     // told
    };
    const Case cases[] = {
        {"its write, past a file-size limit",
         [] {
             signal(SIGXFSZ, SIG_IGN);
             rlimit limit{8 + 3 * kSize, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         EFBIG},
        {"its flush", [] { new bvtest::RefusedFlushes({"~bvw"}); }, EIO},
        {"its move over the old file",
         [] {
             // Between the copy's flush and its move, another hand takes it.
             CBVFileEx::s_stepHook = [](const char* step) {
                 if (std::strcmp(step, "converted") != 0)
                     return;
                 for (const auto& entry : std::filesystem::directory_iterator("."))
                     if (platform::IsTempFileName(entry.path().filename().string()))
                         std::filesystem::rename(entry.path(), "taken");
             };
         },
         ENOENT},
    };
    const std::string old = TempFolder::Read("r.bvd");
    const platform::FileIdentity before = platform::IdentityOf("r.bvd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t child = fork();
        if (child == 0) {
            c.refuse();
            platform::WriteRefusalWatch watch;
            CBVFileEx f;
            if (f.Open("r.bvd", kSize, 1, 0, kCachedRW) != 0)
                _exit(10);
            if (ImportMany(f))
                _exit(11);  // a refusal taken for success
            const auto told = watch.Take();
            if (told.size() != 1 || told[0].path != "r.bvd")
                _exit(12);
            if (told[0].error != c.error)
                _exit(13);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::filesystem::remove("taken");
        EXPECT_EQ(TempFolder::Read("r.bvd"), old);
        EXPECT_EQ(platform::IdentityOf("r.bvd"), before);
        EXPECT_EQ(TempFilesLeft(), 0);
        CBVFileEx next;
        ASSERT_EQ(next.Open("r.bvd", kSize, 1, 0, kCachedRW), 0);
        EXPECT_EQ(next.GetRecCount(), 2);
    }
    CBVFileEx f;
    ASSERT_EQ(f.Open("r.bvd", kSize, 1, 0, kCachedRW), 0);
    EXPECT_TRUE(ImportMany(f));
    EXPECT_EQ(Fills("r.bvd"), Imported());
}

// Another program writes the file while the import holds it: it waits for
// the lock, finds the new file under the name, and writes there; nothing it
// wrote is lost under the import, nor the import under it.
TEST_F(RecordReplacementTest, AWriterWaitingOnTheLockWritesIntoTheNewFile)
{
    // The other program starts first: a child made under the import's lock
    // would share its open file, and the lock with it.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(go[1]);
        CBVFileEx other;
        if (other.Open("r.bvd", kSize, 1, 0, kCachedRW) != 0)
            _exit(10);
        char c = 0;
        if (read(go[0], &c, 1) != 1)
            _exit(11);
        // Waits for the import's lock.
        _exit(other.WriteRec(2, Rec('W').data()) == 0 ? 0 : 12);
    }
    close(go[0]);
    CBVFileEx f;
    ASSERT_EQ(f.Open("r.bvd", kSize, 1, 0, kCachedRW), 0);
    CRecordWriteBatch batch({&f}, CRecordWriteBatch::Kind::Whole);
    ASSERT_TRUE(batch.Begin());
    ASSERT_EQ(write(go[1], "g", 1), 1);
    close(go[1]);
    ASSERT_EQ(f.WriteRec(1, Rec('N').data()), 0);
    for (int k = 0; k < kMany; ++k) {
        int n = 0;
        ASSERT_EQ(f.AddRec(n, Rec('C').data()), 0);
    }
    // The other writer has not come in under the import's lock.
    EXPECT_EQ(Fills("r.bvd"), "AB");
    ASSERT_TRUE(batch.Commit());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Fills("r.bvd"), "NW" + std::string(kMany, 'C'));
}

// A writer died with its change in the journal and not yet in the file; the
// import's lock finishes it, and the copy holds it. The journal goes with
// the old file: one brought back as the dead writer left it (a disk that
// lost the removal) names the old file and never mends the new one.
TEST_F(RecordReplacementTest, AJournalOfTheOldFileNeverMendsTheNewOne)
{
    const pid_t child = fork();
    if (child == 0) {
        CBVFileEx f;
        if (f.Open("r.bvd", kSize, 1, 0, kCachedRW) != 0)
            _exit(2);
        CBVFileEx::s_stepHook = [](const char* step) {
            if (std::strcmp(step, "saved") == 0)
                raise(SIGKILL);
        };
        f.WriteRec(2, Rec('X').data());
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ASSERT_TRUE(CRecordJournal::PendingAt("r.bvd.undo"));
    const std::string stale = TempFolder::Read("r.bvd.undo");

    CBVFileEx f;
    ASSERT_EQ(f.Open("r.bvd", kSize, 1, 0, kCachedRW), 0);
    ASSERT_TRUE(ImportMany(f));
    EXPECT_EQ(Fills("r.bvd"), "NX" + std::string(kMany, 'C'));  // the dead writer's change, finished
    EXPECT_FALSE(platform::FileExists("r.bvd.undo"));
    ASSERT_EQ(f.WriteRec(2, Rec('Z').data()), 0);
    f.Close();

    TempFolder::Write("r.bvd.undo", stale);
    CBVFileEx next;
    ASSERT_EQ(next.Open("r.bvd", kSize, 1, 0, kCachedRW), 0);
    ASSERT_EQ(next.WriteRec(1, Rec('Y').data()), 0);
    EXPECT_EQ(Fills("r.bvd"), "YZ" + std::string(kMany, 'C'));
}

}  // namespace
