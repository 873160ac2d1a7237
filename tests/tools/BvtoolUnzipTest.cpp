// bvtool unzip, run as a user runs it.
#include "RunCommand.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using bvtest::RunTool;
using bvtest::TempFolder;
using bvtest::ToolRun;

class BvtoolUnzipTest : public bvtest::InTempFolder {};

TEST_F(BvtoolUnzipTest, UnpacksWithFoldersAndRefusesUnsafeArchives)
{
    fs::create_directories("range/pkg/soft");
    TempFolder::Write("range/pkg/soft/T1.S28", "S00600004844521B\r\n");
    ASSERT_EQ(std::system("cd range && zip -qr pkg.zip pkg && rm -r pkg"), 0);
    int made = -1;
    bvtest::RunPython("import zipfile\n"
                      "z = zipfile.ZipFile('range/evil.zip', 'w')\n"
                      "z.writestr('good.txt', b'fine')\n"
                      "z.writestr('../../evil', b'gotcha')\n"
                      "z.close()\n",
                      {}, &made);
    ASSERT_EQ(made, 0);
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
    int made = -1;
    bvtest::RunPython("import zipfile\n"
                      "z = zipfile.ZipFile('backup.zip', 'w')\n"
                      "z.writestr('Comp1/Comp.bvc', b'first')\n"
                      "z.writestr('Comp1/Event1.bvc', b'event')\n"
                      "z.writestr('COMP1/comp.BVC', b'last')\n"
                      "z.close()\n",
                      {}, &made);
    ASSERT_EQ(made, 0);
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
    int made = -1;
    bvtest::RunPython("import zipfile\n"
                      "z = zipfile.ZipFile('link.zip', 'w')\n"
                      "z.writestr('Comp1/Comp.bvc', b'first')\n"
                      "link = zipfile.ZipInfo('Comp1/Res1.bvd')\n"
                      "link.create_system = 3\n"
                      "link.external_attr = 0o120777 << 16\n"
                      "z.writestr(link, '/etc/passwd')\n"
                      "z.close()\n"
                      "z = zipfile.ZipFile('crc.zip', 'w')\n"
                      "z.writestr('Comp1/Comp.bvc', b'first')\n"
                      "z.writestr('Comp1/Res1.bvd', b'results' * 10)\n"
                      "z.close()\n"
                      "b = bytearray(open('crc.zip', 'rb').read())\n"
                      "i = b.find(b'results')\n"
                      "b[i] ^= 0x20\n"
                      "open('crc.zip', 'wb').write(b)\n",
                      {}, &made);
    ASSERT_EQ(made, 0);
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
    int made = -1;
    // The entry says it unpacks to a gibibyte and one byte.
    bvtest::RunPython("import struct, zipfile\n"
                      "z = zipfile.ZipFile('big.zip', 'w')\n"
                      "z.writestr('small.txt', b'fine')\n"
                      "z.writestr('Comp1/Res1.bvd', b'x' * 100)\n"
                      "z.close()\n"
                      "b = bytearray(open('big.zip', 'rb').read())\n"
                      "for sig, at in ((b'PK\\x03\\x04', 22), (b'PK\\x01\\x02', 24)):\n"
                      "    i = b.rfind(sig)\n"
                      "    struct.pack_into('<I', b, i + at, (1 << 30) + 1)\n"
                      "open('big.zip', 'wb').write(b)\n",
                      {}, &made);
    ASSERT_EQ(made, 0);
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
    int made = -1;
    bvtest::RunPython("import zipfile\n"
                      "z = zipfile.ZipFile('backup.zip', 'w')\n"
                      "z.writestr('Comp1/Comp.bvc', b'first')\n"
                      "z.writestr('Comp1/Event1.bvc', b'event')\n"
                      "z.close()\n"
                      "z = zipfile.ZipFile('both.zip', 'w')\n"
                      "z.writestr('Comp1/Comp.bvc', b'first')\n"
                      "z.writestr('Comp1/Event1.bvc', b'event')\n"
                      "z.writestr('Comp1/Event1.bvc/x', b'inside')\n"
                      "z.close()\n",
                      {}, &made);
    ASSERT_EQ(made, 0);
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
