// The watch of a folder on this computer's disk: it tells of a file written,
// marked, made or removed in it, and of nothing while the folder is only
// read; a folder moved away ends it, and a share is not watched.
#include "platform/files/ArchiveFlag.h"
#include "platform/files/FolderWatch.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using platform::FolderWatch;

class FolderWatchTest : public bvtest::InTempFolder {};

TEST_F(FolderWatchTest, TellsOfEveryChangeInTheFolderAndOfNothingElse)
{
    std::filesystem::create_directory("BV");
    std::ofstream("BV/R.TXT") << "90 91 92";
    const std::string folder = std::filesystem::absolute("BV").string();
    FolderWatch watch(folder);
    ASSERT_TRUE(watch.Watching());
    EXPECT_FALSE(watch.TakeChanged());
    const struct {
        const char* what;
        std::function<void()> change;
        bool told;
    } steps[] = {
        {"the file read", [] { std::ifstream("BV/R.TXT").get(); }, false},
        {"the file written in place", [] { std::fstream("BV/R.TXT", std::ios::in | std::ios::out) << "80"; }, true},
        {"nothing since", [] {}, false},
        {"its mark set", [] { ASSERT_EQ(platform::SetArchiveFlag(".\\BV\\R.TXT", true), 0); }, true},
        {"a file beside the folder", [] { std::ofstream("S.TXT") << "x"; }, false},
        {"a new file renamed in", [] {
             std::ofstream("T.TXT") << "x";
             std::filesystem::rename("T.TXT", "BV/T.TXT");
         }, true},
        {"a file removed", [] { std::filesystem::remove("BV/T.TXT"); }, true},
        {"nothing at last", [] {}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(watch.TakeChanged(), s.told);
    }

    // Moved away, the folder is no longer watched: every look after says
    // that something may have changed.
    std::filesystem::rename("BV", "BV-old");
    EXPECT_TRUE(watch.TakeChanged());
    EXPECT_FALSE(watch.Watching());
    EXPECT_TRUE(watch.TakeChanged());
}

TEST_F(FolderWatchTest, AShareOrAMissingFolderIsNotWatched)
{
    std::filesystem::create_directory("BV");
    const std::string folder = std::filesystem::absolute("BV").string();
    {
        FolderWatch missing(folder + "/none");
        EXPECT_FALSE(missing.Watching());
        EXPECT_TRUE(missing.TakeChanged());
    }
    FolderWatch::TreatAllAsShares(true);
    FolderWatch share(folder);
    FolderWatch::TreatAllAsShares(false);
    EXPECT_FALSE(share.Watching());
    EXPECT_TRUE(share.TakeChanged());
}

}  // namespace
