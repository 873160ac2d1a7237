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
#include <filesystem>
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

// A data file whose name is a link, to a whole file elsewhere or to none:
// opened as the worker opens a file it writes, neither is followed. Nothing
// is read, made or written where they point, the links stay, and each is
// named once with what to do.
TEST_F(DamagedFileNoticesTest, ALinkInTheCompetitionFolderIsNamedAndNotFollowed)
{
    std::atomic<int> wakes{0};
    CDamagedFileNotices notices([&wakes] { ++wakes; });
    const std::string whole = FileBytes(1, 64, 2, std::string(128, 'k'));
    std::filesystem::create_directory("elsewhere");
    TempFolder::Write("elsewhere/Rank7.bvd", whole);
    std::filesystem::create_symlink(std::filesystem::absolute("elsewhere/Rank7.bvd"), "Comp1/Rank7.bvd");
    std::filesystem::create_symlink(std::filesystem::absolute("elsewhere/none.bvd"), "Comp1/Rank8.bvd");
    for (int twice = 0; twice < 2; ++twice) {
        OpenOnAnotherThread(".\\Comp1\\Rank7.bvd");
        OpenOnAnotherThread(".\\Comp1\\Rank8.bvd");
    }

    EXPECT_EQ(wakes, 2);
    const std::vector<DamagedFileNotice> taken = notices.Take();
    EXPECT_EQ(taken, (std::vector<DamagedFileNotice>{
                         {.path = ".\\Comp1\\Rank7.bvd", .fault = kLinkFault, .link = true},
                         {.path = ".\\Comp1\\Rank8.bvd", .fault = kLinkFault, .link = true},
                     }));
    EXPECT_EQ(CDamagedFileNotices::Message(taken),
              ResString(IDS_LINKED_FILE) + " .\\Comp1\\Rank7.bvd\n" + ResString(IDS_LINKED_FILE) +
                  " .\\Comp1\\Rank8.bvd\n\n" + ResString(IDS_FILE_LEFT_ALONE) + "\n" + ResString(IDS_LINK_ADVICE));
    EXPECT_EQ(TempFolder::Read("elsewhere/Rank7.bvd"), whole);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("elsewhere/none.bvd")));
    EXPECT_TRUE(std::filesystem::is_symlink("Comp1/Rank7.bvd"));
    EXPECT_TRUE(std::filesystem::is_symlink("Comp1/Rank8.bvd"));
}

// The box tells a damaged file (a backup brings it back) from a folder or a
// FIFO in its place (taken away, the file put there) and from one the user
// may not read (a right to give), each with its own heading and advice; one
// box of several kinds gives each advice once.
TEST_F(DamagedFileNoticesTest, TheBoxNamesEachFileByItsKindOfFault)
{
    const std::string leftAlone = "\n" + ResString(IDS_FILE_LEFT_ALONE);
    const struct {
        std::vector<DamagedFileNotice> notices;
        std::string message;
    } cases[] = {
        {{{.path = ".\\Comp1\\Event1.bvc", .fault = "not a file"}},
         ResString(IDS_NOT_A_FILE) + " .\\Comp1\\Event1.bvc\n" + leftAlone + "\n" + ResString(IDS_NOT_A_FILE_ADVICE)},
        {{{.path = ".\\Comp1\\Shooter.bvd", .fault = "no right to read it"}},
         ResString(IDS_NO_RIGHT_FILE) + " .\\Comp1\\Shooter.bvd\n" + leftAlone + "\n" + ResString(IDS_NO_RIGHT_ADVICE)},
        {{{.path = ".\\Comp1\\Exch.bvd", .fault = "truncated (last record 18 of 36 bytes)"},
          {.path = ".\\Comp1\\Reg1.bvd", .fault = "not a file"},
          {.path = ".\\Comp1\\Reg2.bvd", .fault = "not a file"}},
         ResString(IDS_DAMAGED_FILE) + " .\\Comp1\\Exch.bvd\n" + ResString(IDS_NOT_A_FILE) + " .\\Comp1\\Reg1.bvd\n" +
             ResString(IDS_NOT_A_FILE) + " .\\Comp1\\Reg2.bvd\n" + leftAlone + "\n" + ResString(IDS_RESTORE_ADVICE) + "\n" +
             ResString(IDS_NOT_A_FILE_ADVICE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notices[0].path);
        EXPECT_EQ(CDamagedFileNotices::Message(c.notices), c.message);
    }
}

}  // namespace
