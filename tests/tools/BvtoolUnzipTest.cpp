// bvtool unzip, run as a user runs it.
#include "RefusedFlushes.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "TestSeed.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using bvtest::MakeZip;
using bvtest::RunTool;
using bvtest::TempFolder;
using bvtest::ToolRun;

class BvtoolUnzipTest : public bvtest::InTempFolder {};

TEST_F(BvtoolUnzipTest, UnpacksWithFoldersAndRefusesUnsafeArchives)
{
    fs::create_directories("range/pkg/soft");
    TempFolder::Write("range/pkg/soft/T1.S28", "S00600004844521B\r\n");
    ASSERT_EQ(std::system("cd range && zip -qr pkg.zip pkg && rm -r pkg"), 0);
    MakeZip("range/evil.zip", {{.name = "good.txt", .data = "fine"}, {.name = "../../evil", .data = "gotcha"}});
    TempFolder::Write("range/notzip.zip", "plain text");

    ToolRun ok = RunTool("unzip range/pkg.zip range/out");
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(TempFolder::Read("range/out/pkg/soft/T1.S28"), "S00600004844521B\r\n");

    // In the office's words, Norwegian throughout (the usage line aside,
    // which is every command's).
    struct Case {
        const char* args;
        const char* says;
    } failures[] = {
        {"unzip range/evil.zip range/out2",
         "Arkivet er ikke pakket ut: filnavnet «..\\..\\evil» peker ut av mappen. Ingenting er endret."},
        {"unzip range/notzip.zip range/out2",
         "range/notzip.zip: Filen er ikke en gyldig zip-fil. Ingenting er endret."},
        {"unzip range/missing.zip range/out2",
         "range/missing.zip: Filen er ikke en gyldig zip-fil. Ingenting er endret."},
        {"unzip range/pkg.zip", "usage: bvtool unzip ARCHIVE FOLDER"},
    };
    for (const Case& c : failures) {
        ToolRun r = RunTool(c.args);
        EXPECT_TRUE(bvtest::FailedWithOneLine(r)) << c.args;
        EXPECT_EQ(r.err, std::string("bvtool: ") + c.says + "\n") << c.args;
    }
    EXPECT_FALSE(fs::exists("range/out2"));
    EXPECT_FALSE(fs::exists("evil"));
    EXPECT_FALSE(fs::exists("../evil"));
}

// Two names of one file in two letter cases: the archive is refused as
// unsafe names are, and nothing is unpacked.
TEST_F(BvtoolUnzipTest, RefusesTwoNamesOfOneFileAndWritesNothing)
{
    MakeZip("backup.zip", {{.name = "Comp1/Comp.bvc", .data = "first"},
                           {.name = "Comp1/Event1.bvc", .data = "event"},
                           {.name = "COMP1/comp.BVC", .data = "last"}});
    ToolRun r = RunTool("unzip backup.zip out");
    EXPECT_TRUE(bvtest::FailedWithOneLine(r));
    EXPECT_EQ(r.err, "bvtool: Arkivet er ikke pakket ut: «Comp1\\Comp.bvc» og «COMP1\\comp.BVC» er samme fil. "
                     "Ingenting er endret.\n");
    EXPECT_FALSE(fs::exists("out"));
}

// A later entry the archive must not give: a link, or data that fails its
// checksum. The whole archive is checked before anything is written, so the
// good entries before it are not unpacked either, and the refusal says why
// in the words BVRes's restore uses.
TEST_F(BvtoolUnzipTest, ALaterBadEntryLeavesTheFolderAsItWas)
{
    MakeZip("link.zip", {{.name = "Comp1/Comp.bvc", .data = "first"},
                         {.name = "Comp1/Res1.bvd", .data = "/etc/passwd", .external = 0120777u << 16}});
    std::string results;
    for (int i = 0; i < 10; ++i)
        results += "results";
    MakeZip("crc.zip", {{.name = "Comp1/Comp.bvc", .data = "first"}, {.name = "Comp1/Res1.bvd", .data = results}});
    std::string crc = bvtest::ZipBytes("crc.zip");
    crc[bvtest::EntryDataAt(crc, 1)] ^= 0x20;
    bvtest::SetZipBytes("crc.zip", crc);
    const struct {
        const char* archive;
        const char* says;
    } cases[] = {
        {"link.zip", "bvtool: Arkivet er ikke pakket ut: «Comp1\\Res1.bvd» er en lenke og ikke en fil. Ingenting er "
                     "endret.\n"},
        {"crc.zip", "bvtool: Arkivet er ikke pakket ut: «Comp1\\Res1.bvd» er skadet (feil sjekksum). Ingenting er "
                    "endret.\n"},
    };
    fs::create_directory("out");
    TempFolder::Write("out/Kept.txt", "as it was");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        ToolRun r = RunTool(std::string("unzip ") + c.archive + " out");
        EXPECT_TRUE(bvtest::FailedWithOneLine(r));
        EXPECT_EQ(r.err, c.says);
        EXPECT_EQ(std::distance(fs::directory_iterator("out"), fs::directory_iterator()), 1);
        EXPECT_EQ(TempFolder::Read("out/Kept.txt"), "as it was");
    }
}

// An archive that would unpack past what a competition can be is refused
// whole, in the words BVRes refuses it with; nothing is written.
TEST_F(BvtoolUnzipTest, RefusesAnArchivePastTheBoundAsBVResDoes)
{
    // The entry says it unpacks to a gibibyte and one byte, in its local
    // header and in the directory.
    MakeZip("big.zip", {{.name = "small.txt", .data = "fine"}, {.name = "Comp1/Res1.bvd", .data = std::string(100, 'x')}});
    std::string big = bvtest::ZipBytes("big.zip");
    const size_t central = bvtest::CentralEntryAt(big, 1);
    bvtest::PutLe(big, central + 24, (1u << 30) + 1, 4);
    bvtest::PutLe(big, bvtest::GetLe(big, central + 42, 4) + 22, (1u << 30) + 1, 4);
    bvtest::SetZipBytes("big.zip", big);
    ToolRun r = RunTool("unzip big.zip out");
    EXPECT_TRUE(bvtest::FailedWithOneLine(r));
    EXPECT_EQ(r.err, "bvtool: Arkivet er ikke pakket ut: «Comp1\\Res1.bvd» er større enn et stevne kan bli. Ingenting er "
                     "endret.\n");
    EXPECT_FALSE(fs::exists("out"));
}

// What stands in the way of an entry, in the folder or in the archive
// itself: a folder where a file goes, a file where a folder goes, or an
// archive holding a file and a folder of one name. The archive is refused
// before anything is written, where it used to unpack the entries before
// the one that failed.
TEST_F(BvtoolUnzipTest, AnEntryThatCannotBeUnpackedWhereItGoesWritesNothing)
{
    MakeZip("backup.zip", {{.name = "Comp1/Comp.bvc", .data = "first"}, {.name = "Comp1/Event1.bvc", .data = "event"}});
    MakeZip("both.zip", {{.name = "Comp1/Comp.bvc", .data = "first"},
                         {.name = "Comp1/Event1.bvc", .data = "event"},
                         {.name = "Comp1/Event1.bvc/x", .data = "inside"}});
    const struct {
        const char* name;
        const char* archive;
        const char* inTheWay;  // a folder below out, or a file when it ends in '='
        const char* says;
    } cases[] = {
        {"folder at a file's place", "backup.zip", "Comp1/Event1.bvc",
         "«Comp1\\Event1.bvc» kan ikke pakkes ut over det som står på plassen i out"},
        {"file at a folder's place", "backup.zip", "Comp1=",
         "«Comp1\\Comp.bvc» kan ikke pakkes ut over det som står på plassen i out"},
        {"a file and a folder of one name", "both.zip", "",
         "«Comp1\\Event1.bvc» er en fil, og «Comp1\\Event1.bvc\\x» ligger i en mappe med samme navn. Ingenting er "
         "endret."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("out");
        fs::create_directory("out");
        const std::string way = c.inTheWay;
        if (way.ends_with("="))
            TempFolder::Write("out/" + way.substr(0, way.size() - 1), "a file");
        else if (!way.empty())
            fs::create_directories("out/" + way);
        const auto before = std::distance(fs::recursive_directory_iterator("out"), fs::recursive_directory_iterator());
        ToolRun r = RunTool(std::string("unzip ") + c.archive + " out");
        EXPECT_TRUE(bvtest::FailedWithOneLine(r));
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator("out"), fs::recursive_directory_iterator()), before);
        EXPECT_FALSE(fs::exists("out/Comp1/Comp.bvc"));
    }
}

// The room an unpacking asks of the disk is what the archive's files take
// with a margin kept beside them: a small archive unpacks on a disk with
// little room left (it used to want 65 MB for 40 KB), and one that does not
// fit is refused, saying what it needs.
TEST_F(BvtoolUnzipTest, TheRoomAskedIsTheArchivesWithAMargin)
{
    std::mt19937 random(7);
    std::vector<bvtest::ZipItem> items;
    for (const char* name : {"Comp1/Comp.bvc", "Comp1/Event1.bvc", "Comp1/Reg1.bvd", "Comp1/Shooter.bvd"}) {
        std::string data(10 << 10, '\0');
        for (char& c : data)
            c = static_cast<char>(random());
        items.push_back({.name = name, .data = data});
    }
    MakeZip("backup.zip", items);
    int status = -1;
    const std::string tool = BV_BINARY_DIR "/tools/bvtool/bvtool unzip backup.zip ";
    const std::string full = bvtest::RunCommand(bvtest::DiskWithFreeBytes(100 << 10) + tool + "full 2>&1", &status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(full, "bvtool: Arkivet er ikke pakket ut: det er ikke nok ledig plass på disken (trenger 2 MB). "
                    "Ingenting er endret.\n");
    EXPECT_FALSE(fs::exists("full"));
    const std::string fits = bvtest::RunCommand(bvtest::DiskWithFreeBytes(3 << 20) + tool + "fits 2>&1", &status);
    EXPECT_EQ(status, 0) << fits;
    EXPECT_EQ(TempFolder::Read("fits/Comp1/Shooter.bvd"), items[3].data);
}

// A competition's files by name with their bytes, the folders below too.
std::map<std::string, std::string> Files(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[fs::relative(e.path(), folder).string()] = TempFolder::Read(e.path().string());
    return files;
}

// bvtool unzip over a competition the office uses, killed at random moments
// (as a power switch or an impatient hand would): the competition is wholly
// as it was or wholly the archive's, file for file, every time; what the
// archive does not hold (the printed lists, a file's journal) stays; and the
// next unzip clears up what the killed one left beside the folder. It used
// to leave some files new beside others old.
TEST_F(BvtoolUnzipTest, AKilledUnzipLeavesTheCompetitionOldOrNewWhole)
{
    // Records of random bytes, nothing for the archive to squeeze: the
    // unpacking takes long enough to be killed in the middle of.
    std::mt19937 random(11);
    const auto bytes = [&random](size_t size) {
        std::string data(size, '\0');
        for (char& c : data)
            c = static_cast<char>(random());
        return data;
    };
    const char* const names[] = {"Comp.bvc", "Event1.bvc", "Reg1.bvd", "Shooter.bvd"};
    std::vector<bvtest::ZipItem> items;
    fs::create_directories("old/Comp1/Print");
    for (const char* name : names) {
        items.push_back({.name = std::string("Comp1/") + name, .data = bytes(3 << 20)});
        TempFolder::Write(std::string("old/Comp1/") + name, bytes(1000));
    }
    TempFolder::Write("old/Comp1/Print/Liste.pdf", "%PDF");
    TempFolder::Write("old/Comp1/Res1.bvd", "results");
    TempFolder::Write("old/Comp1/Res1.bvd.undo", "journal");
    MakeZip("backup.zip", items);
    std::map<std::string, std::string> old = Files("old/Comp1");
    std::map<std::string, std::string> fresh = old;
    for (const bvtest::ZipItem& item : items)
        fresh[item.name.substr(6)] = item.data;

    using Clock = std::chrono::steady_clock;
    const std::string tool = BV_BINARY_DIR "/tools/bvtool/bvtool";
    // One unzip over the old competition, killed after `delay`; how long it
    // took when it was not.
    const auto run = [&](Clock::duration delay) {
        fs::remove_all("office");
        fs::copy("old", "office", fs::copy_options::recursive);
        const Clock::time_point start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            const int none = open("/dev/null", O_WRONLY);
            dup2(none, 1);
            dup2(none, 2);
            execl(tool.c_str(), tool.c_str(), "unzip", "backup.zip", "office", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (Clock::now() - start >= delay) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
            usleep(200);
        }
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        return Clock::now() - start;
    };
    const Clock::duration whole = run(std::chrono::minutes(5));
    ASSERT_EQ(Files("office/Comp1"), fresh);

    const bvtest::TestSeed seed;
    std::mt19937 draws(seed.Value());
    const int64_t wholeUs = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();
    // Anywhere, and every other run in the last part, where the files are
    // unpacked and the folder switched.
    std::uniform_int_distribution<int64_t> anywhere(0, wholeUs);
    std::uniform_int_distribution<int64_t> late(wholeUs * 3 / 4, wholeUs * 11 / 10);
    int olds = 0, news = 0;
    for (int k = 0; k < 20; ++k) {
        const auto delay = std::chrono::microseconds(k % 2 == 0 ? anywhere(draws) : late(draws));
        SCOPED_TRACE("run " + std::to_string(k) + ", killed after " + std::to_string(delay.count()) + " us");
        run(delay);
        const std::map<std::string, std::string> now = Files("office/Comp1");
        EXPECT_TRUE(now == old || now == fresh) << now.size() << " files";
        olds += now == old;
        news += now == fresh;
    }
    // The next unzip clears up beside the folder before its own work.
    ASSERT_EQ(RunTool("unzip backup.zip office").status, 0);
    EXPECT_EQ(Files("office/Comp1"), fresh);
    EXPECT_EQ(std::distance(fs::directory_iterator("office"), fs::directory_iterator()), 1);
    std::cout << "an unzip of " << wholeUs / 1000 << " ms killed 20 times: " << olds << " old, " << news << " new\n";
}

}  // namespace
