// The notices of files the office cannot use: reported from any thread,
// taken on another, each file once with its latest fault, and nothing
// reported once the notices are gone.
#include "tests/results/ResultsFixture.h"

#include "results/data/DamagedFileNotices.h"
#include "results/data/DataFileOpen.h"
#include "results/data/DataRank.h"
#include "results/data/ResStrings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace results;
using bvtest::TempFolder;
using restest::FileBytes;

class DamagedFileNoticesTest : public restest::CompetitionTest {
protected:
    // Opens the file as the worker does, on a thread of its own.
    static void OpenOnAnotherThread(const char* path)
    {
        std::thread worker([path] {
            CDataRank rank;
            rank.Open(path);
        });
        worker.join();
    }
};

TEST_F(DamagedFileNoticesTest, ReportsFromAnyThreadAreTakenOncePerFile)
{
    std::atomic<int> wakes{0};
    auto notices = std::make_unique<CDamagedFileNotices>([&wakes] { ++wakes; });
    const std::string whole = FileBytes(1, 64, 2, std::string(128, 'k'));
    TempFolder::Write("Comp1/Rank7.bvd", whole.substr(0, 100));
    TempFolder::Write("Comp1/Rank8.bvd", FileBytes(1, 64, 9, std::string(64, 'k')));
    OpenOnAnotherThread(".\\Comp1\\Rank7.bvd");
    OpenOnAnotherThread(".\\Comp1\\Rank8.bvd");
    // Damaged otherwise before anyone looked: the file comes once, as it is now.
    TempFolder::Write("Comp1/Rank7.bvd", whole.substr(0, 90));
    OpenOnAnotherThread(".\\Comp1\\Rank7.bvd");
    EXPECT_EQ(wakes, 3);
    ASSERT_TRUE(notices->Pending());
    const std::vector<DamagedFileNotice> taken = notices->Take();
    EXPECT_EQ(taken, (std::vector<DamagedFileNotice>{
                         {.path = ".\\Comp1\\Rank8.bvd", .newer = true},
                         {.path = ".\\Comp1\\Rank7.bvd", .fault = "truncated (last record 18 of 64 bytes)"},
                     }));
    EXPECT_FALSE(notices->Pending());
    EXPECT_EQ(CDamagedFileNotices::Message(taken),
              ResString(IDS_NEWER_FILE) + " .\\Comp1\\Rank8.bvd\n" + ResString(IDS_DAMAGED_FILE) +
                  " .\\Comp1\\Rank7.bvd\n\n" + ResString(IDS_FILE_LEFT_ALONE) + "\n" + ResString(IDS_RESTORE_ADVICE) +
                  "\n" + ResString(IDS_NEWER_VERSION));

    // Gone: the files answer with their log line alone.
    notices.reset();
    TempFolder::Write("Comp1/Rank7.bvd", whole.substr(0, 80));
    OpenOnAnotherThread(".\\Comp1\\Rank7.bvd");
    EXPECT_EQ(wakes, 3);
}

}  // namespace
