// Opens that fail where a pause may help (a folder that answers with an
// error, not with "no such file"): paused for and tried again by every
// caller, tried once on a thread inside a TryOnceScope.
#include "foundation/files/BVFileEx.h"
#include "foundation/files/BVIniFile.h"
#include "foundation/files/BVLog.h"
#include "foundation/files/TryOnceScope.h"
#include "platform/files/NativeFile.h"
#include "platform/system/Clock.h"
#include "RecordBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

namespace {

class TryOnceScopeTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        bvtest::TempFolder::Write("BVLog.ini", "[BVLog]\r\nLevel=0\r\n");
        // A plain file where a folder is expected: everything under it
        // fails with ENOTDIR, an error that is no missing file.
        bvtest::TempFolder::Write("share", "");
        CBVFileEx made;
        ASSERT_EQ(made.Open(".\\Gone.BVD", 36, 1, 1, bvtest::kPlainRW), 0);
    }
};

struct Case {
    const char* what;
    // Fails, and tells how it failed.
    std::function<int()> fail;
};

TEST_F(TryOnceScopeTest, EachFailingOpenIsTriedOnceInsideAndPausedForOutside)
{
    CBVFileEx vanished;
    const Case cases[] = {
        {"a record file opened", [] { CBVFileEx f; return f.Open(".\\share\\Rec.BVD", 36, 1, 0, bvtest::kPlainRW); }},
        {"a record file's handle for one read",
         [&vanished] {
             EXPECT_EQ(vanished.Open(".\\Gone.BVD", 36, 1, 0, bvtest::kPlainRW), 0);
             std::filesystem::rename("Gone.BVD", "Gone.away");
             char record[36];
             const int rc = vanished.ReadRec(1, record);
             std::filesystem::rename("Gone.away", "Gone.BVD");
             return rc;
         }},
        {"an ini file read", [] { CBVIniFile ini; return ini.Open(".\\share\\N00001.txt"); }},
        {"the log appended to",
         [] {
             std::filesystem::remove("BVLog.txt");
             std::filesystem::create_directory("BVLog.txt");
             CBVLog log;
             BV_LOG(log, 80, "a line that finds no log");
             std::filesystem::remove("BVLog.txt");
             return -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = platform::SleptMsOnThisThread();
        const int outside = c.fail();
        const uint64_t paused = platform::SleptMsOnThisThread() - before;
        EXPECT_GT(paused, 0u) << "no pause to leave out";
        EXPECT_LT(outside, 0);

        int inside = 0;
        uint64_t pausedInside = 0;
        // On a thread of its own, as on the display's window thread: the
        // scope is the thread's alone.
        std::thread([&] {
            TryOnceScope once;
            const uint64_t start = platform::SleptMsOnThisThread();
            inside = c.fail();
            pausedInside = platform::SleptMsOnThisThread() - start;
        }).join();
        EXPECT_EQ(pausedInside, 0u);
        EXPECT_EQ(inside, outside) << "tried once, failing as after every try";
        // Another thread's scope leaves this one's pauses alone.
        EXPECT_FALSE(TryOnceScope::Active());
    }
}

// A writer rewriting an ini file (a lane's result file after a shot) holds
// its lock for milliseconds: a reader inside the scope still waits for it,
// but only a tenth of a second in all, where others wait a second.
TEST_F(TryOnceScopeTest, AWritersLockIsWaitedForATenthOfASecondAtMost)
{
    bvtest::TempFolder::Write("H1R00103.txt", "[Def]\r\nStartNr=7\r\n");
    platform::NativeFile writer;
    ASSERT_EQ(writer.OpenExisting("H1R00103.txt", platform::NativeFile::Access::ReadWrite), 0);
    ASSERT_EQ(writer.TryLock(0, 0), 0);
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside the scope" : "outside");
        int rc = 0;
        uint64_t paused = 0;
        std::thread([&] {
            std::optional<TryOnceScope> once;
            if (inside)
                once.emplace();
            const uint64_t start = platform::SleptMsOnThisThread();
            CBVIniFile ini;
            rc = ini.Open(".\\H1R00103.txt");
            paused = platform::SleptMsOnThisThread() - start;
        }).join();
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(paused, inside ? 100u : 1000u);
    }
}

}  // namespace
