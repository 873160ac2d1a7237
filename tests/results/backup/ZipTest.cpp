// The zip backup: entry names, refusals, dates and attributes, appending; the
// archives are checked by unzip -t and read back by Info-ZIP's zipinfo.
#include "RunCommand.h"
#include "TempFolder.h"

#include "platform/files/FileSystem.h"
#include "results/backup/FileDate.h"
#include "results/backup/Zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using bvtest::RunCommand;
using bvtest::RunTool;
using bvtest::TempFolder;
using results::CZip;
namespace fs = std::filesystem;

// SetUp writes a small tree under Data and a file x.txt outside it, and records the working folder
// so that tests can build absolute paths.
class ZipTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        fs::create_directories("Data/Comp1");
        // 19 bytes: 8 for the section line and 11 for the name line, each with CR LF.
        TempFolder::Write("Data/Comp1/Comp.bvc", "[Comp]\r\nName=Test\r\n");
        TempFolder::Write("Data/Comp1/Event1.bvc", std::string(5000, 'e'));
        TempFolder::Write("Data/empty.txt", "");
        TempFolder::Write("x.txt", "outside");
        cwd = fs::current_path().string();
    }
    // unzip -t passes the archive.
    void ExpectUnzipPasses(const std::string& archive)
    {
        int status = -1;
        std::string out = RunCommand("unzip -t " + archive, &status);
        EXPECT_EQ(status, 0) << out;
    }
    // The names the archive lists, one a line.
    static std::string Names(const std::string& archive) { return RunCommand("zipinfo -1 " + archive); }
    // Its entries as zipinfo tells them: name, size, method, date and time,
    // and the DOS attributes in hex.
    static std::vector<std::string> Entries(const std::string& archive)
    {
        int status = -1;
        // The brief listing has one line per entry; the verbose listing gives, in the same order,
        // the DOS attributes that the brief one lacks.
        std::istringstream brief(RunCommand("zipinfo -T -s " + archive, &status));
        EXPECT_EQ(status, 0) << archive;
        const std::string verbose = RunCommand("zipinfo -v " + archive);
        const std::string attributes = "MS-DOS file attributes (";
        size_t at = 0;
        std::vector<std::string> entries;
        for (std::string line; std::getline(brief, line);) {
            std::istringstream fields(line);
            std::string mode, version, system, size, kind, method, date, name;
            // A line with fewer than eight fields, or a short mode, is the heading or the totals.
            if (!(fields >> mode >> version >> system >> size >> kind >> method >> date >> name) || name.empty() ||
                mode.size() < 7)
                continue;  // the heading and the sums
            // The search starts at the previous match, so the n-th entry takes the n-th attribute
            // block; a missing block gives "?".
            at = verbose.find(attributes, at);
            std::string dos = at == std::string::npos ? "?" : verbose.substr(at += attributes.size(), 2);
            entries.push_back(name + " " + size + " " + method + " " + date + " " + dos);
        }
        return entries;
    }
    std::string cwd;
};

TEST_F(ZipTest, EntryNamesAndRefusals)
{
    CZip zip;
    ASSERT_TRUE(zip.Open("backup.zip", "C:\\Data", false));
    // The base folder is kept with a trailing backslash.
    EXPECT_EQ(zip.BaseFolder(), "C:\\Data\\");
    struct Case {
        const char* path;
        bool flat;
        const char* name;  // "" when refused
    } cases[] = {
        {"C:\\Data\\Comp1\\Comp.bvc", false, "Comp1/Comp.bvc"},
        {"c:\\DATA\\Comp1\\Comp.bvc", false, "Comp1/Comp.bvc"},
        {"D:\\Other\\x.txt", false, ""},
        {"C:\\Database\\x.txt", false, ""},
        {".\\Comp1\\Event1.bvc", false, "Comp1/Event1.bvc"},
        {"Comp1/Event1.bvc", false, "Comp1/Event1.bvc"},
        {"..\\x.txt", false, ""},
        {"..\\x.txt", true, "x.txt"},
        {"a\\..\\..\\x", false, ""},
        {"C:\\Data\\a\\..\\..\\x", false, ""},
        {"/etc/passwd", false, ""},
        {"Comp1\\", false, ""},
    };
    // The base matches without regard to case. C:\Database is refused even though its text starts
    // with C:\Data. Relative paths resolve under the base. A name going above the base by .. is
    // refused unless flat, which keeps only the file name. A folder path and a POSIX absolute path
    // are refused.
    for (const Case& c : cases)
        EXPECT_EQ(zip.EntryName(c.path, c.flat), c.name) << c.path << (c.flat ? " flat" : "");
    // 256 characters is the longest name accepted; 257 is refused.
    EXPECT_EQ(zip.EntryName(std::string(256, 'n'), false), std::string(256, 'n'));
    EXPECT_EQ(zip.EntryName(std::string(257, 'n'), false), "");
    // A relative path is joined to the base, and an absolute one is returned as it is.
    EXPECT_EQ(zip.MakeFullPath(".\\Comp1\\Event1.bvc"), "C:\\Data\\Comp1\\Event1.bvc");
    EXPECT_EQ(zip.MakeFullPath("D:\\x"), "D:\\x");

    // Without a base folder no absolute path has a name in the archive.
    ASSERT_TRUE(zip.Open("backup.zip", "", false));
    EXPECT_EQ(zip.EntryName("C:\\Data\\Comp1\\Comp.bvc", false), "");
    EXPECT_EQ(zip.EntryName(cwd + "/x.txt", false), "");
    EXPECT_EQ(zip.MakeFullPath("x.txt"), "x.txt");
}

TEST_F(ZipTest, ArchiveReadByUnzipAndZipinfo)
{
    platform::LocalTime when{2025, 6, 14, 9, 30, 42, 0, 0};
    ASSERT_EQ(platform::SetModifiedTime("Data/Comp1/Comp.bvc", when), 0);
    // Making the file read-only gives its entry DOS attribute 01; the other entries read 80.
    ASSERT_EQ(::chmod("Data/Comp1/Event1.bvc", 0444), 0);
    platform::LocalTime got;
    ASSERT_TRUE(results::GetFileDate("Data/Comp1/Comp.bvc", got, true));
    EXPECT_EQ(got.hour, 9);
    // A failed GetFileDate zeroes the result, so year reads 0.
    EXPECT_FALSE(results::GetFileDate("Data/missing", got, true));
    EXPECT_EQ(got.year, 0);

    // Given only the archive path, the base is the archive's folder Data, so relative names
    // resolve under Data.
    CZip zip("Data/backup.zip");  // base folder: the archive's own
    ASSERT_TRUE(zip.IsOpen());
    EXPECT_TRUE(zip.AddFile(cwd + "/Data/Comp1/Comp.bvc"));
    EXPECT_TRUE(zip.AddFile(".\\Comp1\\Event1.bvc"));
    EXPECT_TRUE(zip.AddFile("empty.txt"));
    EXPECT_TRUE(zip.AddFile("..\\x.txt", true));
    EXPECT_FALSE(zip.AddFile("..\\x.txt"));
    EXPECT_FALSE(zip.AddFile("missing.txt"));
    EXPECT_FALSE(zip.AddFile("Comp1"));  // a folder reads as an error: no member
    EXPECT_EQ(zip.FilesAdded(), 4);
    // The sum is the sizes of the four added files: 19 + 5000 + 0 + 7.
    EXPECT_EQ(zip.BytesRead(), 19 + 5000 + 0 + 7);
    ASSERT_TRUE(zip.Close());
    ::chmod("Data/Comp1/Event1.bvc", 0644);

    ExpectUnzipPasses("Data/backup.zip");
    // Every entry deflated; the read-only file marked so, the others plain.
    const std::vector<std::string> entries = Entries("Data/backup.zip");
    ASSERT_EQ(entries.size(), 4u) << testing::PrintToString(entries);
    // The time set above reaches the entry as zipinfo's sortable date, and defN shows deflation.
    EXPECT_EQ(entries[0], "Comp1/Comp.bvc 19 defN 20250614.093042 80");
    EXPECT_EQ(entries[1].substr(0, 27), "Comp1/Event1.bvc 5000 defN ");
    EXPECT_EQ(entries[1].substr(entries[1].size() - 3), " 01");
    EXPECT_EQ(entries[2].substr(0, 17), "empty.txt 0 defN ");
    EXPECT_EQ(entries[2].substr(entries[2].size() - 3), " 80");
    EXPECT_EQ(entries[3].substr(0, 13), "x.txt 7 defN ");
    EXPECT_EQ(entries[3].substr(entries[3].size() - 3), " 80");
    EXPECT_EQ(RunCommand("unzip -p Data/backup.zip Comp1/Comp.bvc"), TempFolder::Read("Data/Comp1/Comp.bvc"));
    EXPECT_EQ(RunCommand("unzip -p Data/backup.zip x.txt"), "outside");
}

TEST_F(ZipTest, AppendingToMissingAndExistingArchives)
{
    {
        // With append set, a missing archive is made anew, and an existing one keeps its entries
        // ahead of the new one.
        CZip zip("Data/backup.zip", nullptr, true);  // missing: made anew
        ASSERT_TRUE(zip.AddFile("Comp1\\Comp.bvc"));
    }
    {
        CZip zip("Data/backup.zip", nullptr, true);
        ASSERT_TRUE(zip.AddFile("Comp1\\Event1.bvc"));
    }
    ExpectUnzipPasses("Data/backup.zip");
    EXPECT_EQ(Names("Data/backup.zip"), "Comp1/Comp.bvc\nComp1/Event1.bvc\n");
    {
        // Without append, the existing archive is replaced.
        CZip zip("Data/backup.zip", nullptr, false);  // without append: a new archive
        ASSERT_TRUE(zip.AddFile("empty.txt"));
    }
    EXPECT_EQ(Names("Data/backup.zip"), "empty.txt\n");
    // A CZip never opened refuses AddFile and an empty archive name, but Close still reports
    // success.
    CZip none;
    EXPECT_FALSE(none.AddFile("x.txt"));
    EXPECT_FALSE(none.Open(""));
    EXPECT_TRUE(none.Close());
}

TEST_F(ZipTest, BvtoolZip)
{
    // The refused ../x.txt makes the status 1, while the files after it are still added.
    auto run = RunTool("res zip Data/b.zip Comp1/Comp.bvc ../x.txt empty.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "added Comp1/Comp.bvc\nrefused ../x.txt\nadded empty.txt\n");
    // --append with --flat adds x.txt under its bare name after the first run's entries.
    run = RunTool("res zip Data/b.zip --append --flat ../x.txt");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "added x.txt\n");
    // --base sets the base folder apart from where the archive is written.
    run = RunTool("res zip b2.zip --base Data Comp1/Event1.bvc");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "added Comp1/Event1.bvc\n");
    ExpectUnzipPasses("Data/b.zip");
    EXPECT_EQ(Names("Data/b.zip"), "Comp1/Comp.bvc\nempty.txt\nx.txt\n");
}

}  // namespace
