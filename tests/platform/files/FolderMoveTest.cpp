// Whole folders swapped, renamed, copied and removed by system path: a swap
// and a rename that never replaces, a removal and a copy that never follow a
// link out of the folder, and the disk's free room.
#include "platform/files/FolderMove.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using bvtest::TempFolder;
using namespace platform;

std::set<std::string> Tree(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(e.path(), folder).string() + (e.is_symlink() ? "@" : e.is_directory() ? "/" : ""));
    return names;
}

class FolderMoveTest : public bvtest::InTempFolder {};

TEST_F(FolderMoveTest, ASwapExchangesTwoFoldersWholeAndARenameNeverReplaces)
{
    fs::create_directories("Comp7/Print");
    TempFolder::Write("Comp7/Comp.bvc", "old");
    fs::create_directories("new");
    TempFolder::Write("new/Comp.bvc", "new");
    // Any letter case finds the folder, as every system path does.
    ASSERT_EQ(ExchangeFolders(".\\new", ".\\COMP7"), 0);
    EXPECT_EQ(TempFolder::Read("Comp7/Comp.bvc"), "new");
    EXPECT_EQ(Tree("new"), (std::set<std::string>{"Comp.bvc", "Print/"}));
    EXPECT_EQ(ExchangeFolders(".\\new", ".\\missing"), ENOENT);

    // A folder of the name, even an empty one, is never replaced by a rename.
    fs::create_directories("empty");
    EXPECT_EQ(MoveFolderNoReplace(".\\new", ".\\empty"), EEXIST);
    EXPECT_EQ(MoveFolderNoReplace(".\\new", ".\\Comp7"), EEXIST);
    EXPECT_EQ(TempFolder::Read("new/Comp.bvc"), "old");
    EXPECT_EQ(MoveFolderNoReplace(".\\new", ".\\Comp8"), 0);
    EXPECT_EQ(TempFolder::Read("Comp8/Comp.bvc"), "old");
    EXPECT_FALSE(fs::exists("new"));
}

TEST_F(FolderMoveTest, RemovalAndCopyStayInsideTheFolder)
{
    fs::create_directories("outside");
    TempFolder::Write("outside/keep.txt", "not ours");
    fs::create_directories("tree/Print/deeper");
    TempFolder::Write("tree/Comp.bvc", "c");
    TempFolder::Write("tree/Print/deeper/list.pdf", std::string(200000, 'p'));
    fs::create_directory_symlink(fs::absolute("outside"), "tree/Print/link");
    fs::create_symlink(fs::absolute("outside/keep.txt"), "tree/file-link");

    ASSERT_EQ(CopyFolderTree(".\\tree", ".\\copy\\of"), 0);
    EXPECT_EQ(Tree("copy/of"), (std::set<std::string>{"Comp.bvc", "Print/", "Print/deeper/", "Print/deeper/list.pdf"}));
    EXPECT_EQ(TempFolder::Read("copy/of/Print/deeper/list.pdf"), std::string(200000, 'p'));

    ASSERT_EQ(RemoveFolderTree(".\\tree"), 0);
    EXPECT_FALSE(fs::exists("tree"));
    EXPECT_EQ(TempFolder::Read("outside/keep.txt"), "not ours");
    EXPECT_EQ(RemoveFolderTree(".\\tree"), 0);  // nothing there: nothing to do
    EXPECT_EQ(RemoveFolderTree(".\\outside\\keep.txt"), ENOTDIR);
    EXPECT_EQ(CopyFolderTree(".\\tree", ".\\again"), ENOENT);
}

TEST_F(FolderMoveTest, FreeRoomOfTheDiskOfAPath)
{
    EXPECT_GT(FreeDiskBytes("."), 0);
    EXPECT_EQ(FreeDiskBytes(".\\missing"), -1);
}

}  // namespace
