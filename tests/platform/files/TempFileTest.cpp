// The temporary files: every one under the one prefix, held while its
// writer lives, gone when it did not take its name; the sweep takes what
// dead writers left and nothing else; a pass under a kept listing sweeps
// once and reads the folder once; and which names count as temporary.
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/SystemPath.h"
#include "platform/files/TempFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace platform;
namespace fs = std::filesystem;

class TempFileTest : public bvtest::InTempFolder {
protected:
    void SetUp() override { ASSERT_EQ(CreateFolder("Web"), 0); }
    // Older than the moment a writer needs between making its file and holding it.
    static void Age(const std::string& name)
    {
        fs::last_write_time("Web/" + name, fs::file_time_type::clock::now() - std::chrono::seconds(60));
    }
    static std::vector<std::string> Names() { return FindFiles("Web", "*"); }
};

TEST_F(TempFileTest, ATempFileIsHeldWhileItLivesAndGoesUnlessItTookItsName)
{
    {
        TempFile temp(".\\Web");
        ASSERT_TRUE(temp.IsOpen());
        const std::string name(BaseName(temp.Path()));
        EXPECT_TRUE(name.starts_with(kTempFilePrefix) && name.ends_with(".TMP")) << name;
        EXPECT_TRUE(IsTempFileName(name));
        // Held: another open of the file cannot lock it, and no sweep takes it, however old.
        NativeFile other;
        ASSERT_EQ(other.OpenExisting(temp.Path(), NativeFile::Access::ReadWrite), 0);
        EXPECT_EQ(other.TryLock(0, 0), EAGAIN);
        Age(name);
        EXPECT_EQ(RemoveAbandonedTempFiles(".\\Web"), 0);
        EXPECT_EQ(Names(), std::vector<std::string>{name});
    }
    EXPECT_TRUE(Names().empty()) << "a temporary file that took no name goes with its writer";

    TempFile temp(".\\Web");
    ASSERT_EQ(temp.File().WriteAt("page", 4, 0), 4);
    EXPECT_EQ(temp.TakeName(".\\Web\\Index.htm"), 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"Index.htm"});
    EXPECT_EQ(bvtest::TempFolder::Read("Web/Index.htm"), "page");
    // The lock went with the writer: a reader of the new file locks it.
    NativeFile reader;
    ASSERT_EQ(reader.OpenExisting(".\\Web\\Index.htm", NativeFile::Access::ReadWrite), 0);
    EXPECT_EQ(reader.TryLock(0, 0), 0);
    EXPECT_TRUE(temp.Path().empty());

    TempFile nowhere(".\\Missing");
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_EQ(nowhere.Error(), ENOENT);
}

TEST_F(TempFileTest, TheSweepTakesOnlyWhatDeadWritersLeftAndAPassSweepsOnce)
{
    auto leave = [](const std::string& name, bool old) {
        bvtest::TempFolder::Write("Web/" + name, "left");
        if (old)
            Age(name);
    };
    TempFile living(".\\Web");  // a writer at work: stays
    const std::string held(BaseName(living.Path()));
    Age(held);
    leave("~bvw0001.TMP", true);    // a dead writer's: goes
    leave("~bvw0002.TMP", false);   // made this very moment, not held yet: stays
    leave("~bv0003.TMP", true);     // another beginning: not ours to take
    leave("Felt_1_1.png", true);

    EXPECT_EQ(RemoveAbandonedTempFiles(".\\Web"), 1);
    const std::vector<std::string> names = Names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"Felt_1_1.png", held, "~bv0003.TMP", "~bvw0002.TMP"}));

    // Under a kept listing the folder is read once, and swept at the first
    // writer only, however many files the pass writes.
    leave("~bvw0004.TMP", true);
    const long listings = FolderListings();
    {
        KeptListing pass(".\\Web");
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(WriteFileAtomically(".\\Web\\Page" + std::to_string(i) + ".htm", "p"), 0);
    }
    EXPECT_EQ(FolderListings() - listings, 1);
    EXPECT_FALSE(FileExists(".\\Web\\~bvw0004.TMP"));
}

TEST_F(TempFileTest, TemporaryNamesAreThoseOfAnyWriterThatEndInTmp)
{
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"~bvw1A2B.TMP", true},  {"~bvwbeef.tmp", true},   {"~bv1A2B.TMP", true},   {"~bvz0001.TMP", true},
        {"~bvn0001.TMP", true},  {"~bz0001.TMP", true},    {"Felt_1_1.png", false}, {"1-Relay-1.htm", false},
        {"~Res2.bvd", false},    {"a~bvw1A2B.TMP", false}, {"~bvw1A2B.TMP.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTempFileName(c.name), c.temporary) << c.name;
}

}  // namespace
