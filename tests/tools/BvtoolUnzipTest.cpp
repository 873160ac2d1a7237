// bvtool unzip, run as a user runs it.
#include "RunCommand.h"
#include "TempFolder.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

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

    struct Case {
        const char* args;
        const char* says;
    } failures[] = {
        {"unzip range/evil.zip range/out2", "unsafe entry name '..\\..\\evil'"},
        {"unzip range/notzip.zip range/out2", "cannot open"},
        {"unzip range/missing.zip range/out2", "cannot open"},
        {"unzip range/pkg.zip", "usage"},
    };
    for (const Case& c : failures) {
        ToolRun r = RunTool(c.args);
        EXPECT_TRUE(bvtest::FailedWithOneLine(r)) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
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
    EXPECT_NE(r.err.find("refused: entry names 'Comp1\\Comp.bvc' and 'COMP1\\comp.BVC' name one file; nothing was "
                         "written"),
              std::string::npos)
        << r.err;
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
        {"link.zip", "bvtool: refused: \u00abComp1\\Res1.bvd\u00bb er en lenke og ikke en fil; nothing was written\n"},
        {"crc.zip", "bvtool: refused: \u00abComp1\\Res1.bvd\u00bb er skadet (feil sjekksum); nothing was written\n"},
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
    EXPECT_EQ(r.err, "bvtool: refused: \u00abComp1\\Res1.bvd\u00bb er st\u00f8rre enn et stevne kan bli; nothing was written\n");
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
         "refused: 'Comp1\\Event1.bvc' cannot be unpacked over what out holds in its place"},
        {"file at a folder's place", "backup.zip", "Comp1=",
         "refused: 'Comp1\\Comp.bvc' cannot be unpacked over what out holds in its place"},
        {"a file and a folder of one name", "both.zip", "",
         "refused: entry 'Comp1\\Event1.bvc' is a file, and entry 'Comp1\\Event1.bvc\\x' lies in a folder of that "
         "name; nothing was written"},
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

}  // namespace
