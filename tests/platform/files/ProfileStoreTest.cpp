/*
 * Tests the INI-backed profile store. Reads give the caller's default until a value is written,
 * and writes create the missing folders. Section and key names match without regard to case, and
 * line breaks are dropped from values. Rewriting an unchanged value leaves the file untouched, and
 * Python's configparser can read the result. The program's own profile lives under XDG_CONFIG_HOME
 * and can be swapped for an in-memory store. A last test checks that TextOfKey echoes keys until a
 * text table is set.
 */
#include "RunCommand.h"
#include "TempFolder.h"

#include "platform/system/Codepage.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/TextTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

using bvtest::InTempFolder;
using bvtest::TempFolder;

class ProfileStoreTest : public InTempFolder {};

TEST_F(ProfileStoreTest, ReadsDefaultsWritesAndReadsBack)
{
    // Neither cfg nor the folder beneath it exists yet, so the first write has to create both
    // before the file can appear.
    platform::IniProfileStore store(folder.File("cfg/Brevandi/BVLeder.ini"));
    EXPECT_EQ(store.GetString("Context", "Language", "EN"), "EN");  // no file yet
    EXPECT_EQ(store.GetInt("Context", "Tab", 6), 6);
    ASSERT_TRUE(store.WriteString("Context", "Language", "NO"));  // makes the folders
    ASSERT_TRUE(store.WriteInt("Context", "WindowX1", 800));
    ASSERT_TRUE(store.WriteInt("Context", "WindowX0", -4));
    ASSERT_TRUE(store.WriteString("Other", "Name", platform::Ansi("Påmelding")));
    // The lowercase spelling updates the existing WindowX1 entry rather than adding a second key:
    // the expected file text below has one WindowX1 line, with the first spelling, in its first
    // position.
    ASSERT_TRUE(store.WriteInt("context", "windowx1", 1024));  // names without regard to case
    EXPECT_EQ(store.GetString("CONTEXT", "language", ""), "NO");
    EXPECT_EQ(store.GetInt("Context", "WindowX1", 0), 1024);
    EXPECT_EQ(store.GetInt("Context", "WindowX0", 0), -4);
    EXPECT_EQ(store.GetString("Other", "Name", ""), platform::Ansi("Påmelding"));
    // A value that is no number reads as the default.
    ASSERT_TRUE(store.WriteString("Context", "Tab", "x"));
    EXPECT_EQ(store.GetInt("Context", "Tab", 6), 6);
    // A line break cannot smuggle a second key into the file.
    ASSERT_TRUE(store.WriteString("Context", "Serie", "1\nTab=9"));
    // The newline is removed rather than kept, so the value stays on one line as "1Tab=9". Tab
    // keeps its earlier "x", which GetInt still turns into the default 6.
    EXPECT_EQ(store.GetString("Context", "Serie", ""), "1Tab=9");
    EXPECT_EQ(store.GetInt("Context", "Tab", 6), 6);
    // Keys keep the spelling and order in which they were first written, lines end in a bare "\n",
    // and a blank line separates the sections.
    EXPECT_EQ(TempFolder::Read(folder.File("cfg/Brevandi/BVLeder.ini")),
              "[Context]\nLanguage=NO\nWindowX1=1024\nWindowX0=-4\nTab=x\nSerie=1Tab=9\n\n[Other]\nName=" +
                  platform::Ansi("Påmelding") + "\n");
    // After the write, no leftover ".new" file sits beside the profile.
    EXPECT_FALSE(std::filesystem::exists(folder.File("cfg/Brevandi/BVLeder.ini.new")));
}

TEST_F(ProfileStoreTest, AValueWrittenAsItIsLeavesTheFileAlone)
{
    const std::string path = folder.File("p.ini");
    platform::IniProfileStore store(path);
    ASSERT_TRUE(store.WriteInt("Context", "Tab", 3));
    const auto written = std::filesystem::last_write_time(path);
    // Moving the modification time an hour back makes any rewrite show as a changed time, however
    // coarse the file system's clock is.
    std::filesystem::last_write_time(path, written - std::chrono::hours(1));
    const auto aged = std::filesystem::last_write_time(path);
    ASSERT_TRUE(store.WriteInt("Context", "Tab", 3));
    EXPECT_EQ(std::filesystem::last_write_time(path), aged);
    ASSERT_TRUE(store.WriteInt("Context", "Tab", 4));
    EXPECT_NE(std::filesystem::last_write_time(path), aged);
    EXPECT_EQ(store.GetInt("Context", "Tab", 0), 4);
}

TEST_F(ProfileStoreTest, FileIsReadableByAnIniParser)
{
    platform::IniProfileStore store(folder.File("p.ini"));
    store.WriteString("Context", "Language", "DK");
    store.WriteInt("Context", "Tab", 3);
    int checked = -1;
    // Python's configparser lowercases option names, so 'language' and 'tab' find the keys written
    // as Language and Tab; the script's exit status arrives in checked.
    bvtest::RunPython("import configparser,sys\n"
                      "c=configparser.ConfigParser()\n"
                      "c.read(sys.argv[1])\n"
                      "sys.exit(0 if c['Context']['language']=='DK' and c['Context'].getint('tab')==3 else 1)\n",
                      folder.File("p.ini"), &checked);
    EXPECT_EQ(checked, 0);
}

TEST_F(ProfileStoreTest, ProgramProfileLivesUnderTheUsersConfigFolder)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    std::string saved = old ? old : "";
    // Points XDG_CONFIG_HOME at the temp folder so that ProfilePath and Profile() resolve inside
    // it; the old value is put back at the end of the test.
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    platform::SetProgramName("BVRemote");
    EXPECT_EQ(platform::ProfilePath("BVRemote"), folder.Path() + "/Brevandi/BVRemote.ini");
    EXPECT_TRUE(platform::Profile().WriteString("Context", "Language", "SE"));
    EXPECT_EQ(platform::IniProfileStore(folder.Path() + "/Brevandi/BVRemote.ini").GetString("Context", "Language", ""),
              "SE");
    platform::MemoryProfileStore memory;
    // While a store is set, Profile() reads from it, so "EN" is the default coming back from the
    // empty memory store; nullptr returns to the file, which still holds "SE".
    platform::SetProfile(&memory);
    EXPECT_EQ(platform::Profile().GetString("Context", "Language", "EN"), "EN");
    platform::SetProfile(nullptr);
    EXPECT_EQ(platform::Profile().GetString("Context", "Language", "EN"), "SE");
    // Resets the program name, and restores XDG_CONFIG_HOME, or unsets it if it had no value
    // before.
    platform::SetProgramName("Brevandi");
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(TextTable, KeyShowsUntilATableIsSet)
{
    struct : platform::TextTable {
        // The table answers only IDS_LANG; every other key gets "", which TextOfKey passes on as
        // it is, instead of the key.
        std::string GetText(std::string_view key) override { return key == "IDS_LANG" ? "NO" : ""; }
    } table;
    EXPECT_EQ(platform::TextOfKey("IDS_LANG"), "IDS_LANG");
    platform::SetTextTable(&table);
    EXPECT_EQ(platform::TextOfKey("IDS_LANG"), "NO");
    EXPECT_EQ(platform::TextOfKey("IDS_NONE"), "");
    // The table is a local object, so the pointer is cleared before the object goes out of scope.
    platform::SetTextTable(nullptr);
}

}  // namespace
