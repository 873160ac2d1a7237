// Org.txt: the lines read into elements, with the line that ends a reading
// named; the register written out in record order and read back under each
// element's key, as bvtool shows the register afterwards.
#include "MadeOnce.h"
#include "PeakMemory.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include "foundation/text/FieldText.h"
#include "results/data/ImportSource.h"
#include "results/screens/registers/OrgFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orgfiletest {
namespace {

using namespace results;
using namespace std::string_literals;

std::string Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    return run.out;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The elements as "org kind item text".
std::vector<std::string> Elements(const std::vector<OrgRecord>& records)
{
    std::vector<std::string> out;
    for (const OrgRecord& r : records)
        out.push_back(std::to_string(r.org) + " " + std::to_string(r.kind) + " " + std::to_string(r.item) + " " +
                      FieldText(r.text, sizeof r.text));
    return out;
}

// A line of `bytes` bytes, its CR LF included: a text of 30 characters,
// padded out with blanks.
std::string LineOf(size_t bytes)
{
    const std::string head = "3\t5\t9\t" + std::string(30, 'x');
    return head + std::string(bytes - head.size() - 2, ' ') + "\r\n";
}

TEST(OrgFileTest, ALineIsOrganisationKindItemAndTextBetweenTabs)
{
    OrgRecord r{};
    r.org = 3;
    r.kind = kRegionA;
    r.item = 2;
    SetFieldText(r.text, sizeof r.text, "Nord");
    EXPECT_EQ(OrgLine(r), "3\t5\t2\tNord\r\n");
    const OrgTextRead read = ReadOrgText("3\t5\t2\tNord");  // too short a rest for a line...
    EXPECT_EQ(read.badLine, 1);                              // ...and not blank: named
    EXPECT_EQ(Elements(ReadOrgText(OrgLine(r)).records), std::vector<std::string>{"3 5 2 Nord"});
}

TEST(OrgFileTest, TheLinesAreReadUntilOneThatCannotBe)
{
    using V = std::vector<std::string>;
    const std::string thirty(30, 'n');
    struct Case {
        const char* what;
        std::string bytes;
        V elements;
        int badLine;
    };
    const Case cases[] = {
        {"line feeds alone", "3\t5\t2\tNord\n1\t1\t0\tDFS\n", {"3 5 2 Nord", "1 1 0 DFS"}, 0},
        {"blanks and tabs around a line", "  3\t5\t2\tNord \t\r\n", {"3 5 2 Nord"}, 0},
        {"a text of 30", "1\t1\t0\t" + thirty + "\r\n", {"1 1 0 " + thirty}, 0},
        // Nothing is cut to fit, nor split at a byte: the line ends the reading.
        {"a text of 31", "1\t1\t0\tA\r\n1\t1\t0\t" + thirty + "X\r\n", {"1 1 0 A"}, 2},
        {"a NUL", "1\t1\t0\tA\r\n1\t1\t0\tB\0C\r\n"s, {"1 1 0 A"}, 2},
        {"a character Windows-1252 lacks", "1\t1\t0\tA\r\n1\t1\t0\tB\x1A\r\n", {"1 1 0 A"}, 2},
        {"empty lines and kind 0 hold nothing", "\r\n\r\n1\t0\t0\tIngen\r\n2\t1\t0\tNSF\r\n\r\n", {"2 1 0 NSF"}, 0},
        {"an empty text", "4\t2\t0\t\r\n", {"4 2 0 "}, 0},
        {"77 bytes with the line end", LineOf(77) + "1\t1\t0\tA\r\n", {"3 5 9 " + std::string(30, 'x'), "1 1 0 A"}, 0},
        {"78 bytes", "1\t1\t0\tA\r\n" + LineOf(78) + "2\t1\t0\tB\r\n", {"1 1 0 A"}, 2},
        {"80 bytes", "1\t1\t0\tA\r\n2\t1\t0\tB\r\n" + LineOf(80), {"1 1 0 A", "2 1 0 B"}, 3},
        {"the last line without its line feed", "1\t1\t0\tA\r\n2\t1\t0\tB", {"1 1 0 A"}, 2},
        {"a short piece at the end", "1\t1\t0\tA\r\n7\t1", {"1 1 0 A"}, 2},
        {"blank bytes at the end", "1\t1\t0\tA\r\n \r\n", {"1 1 0 A"}, 0},
        // Numbers a record cannot hold would wrap onto another element.
        {"organisation 300", "1\t1\t0\tA\r\n300\t1\t0\tB\r\n", {"1 1 0 A"}, 2},
        {"organisation 0", "0\t1\t0\tB\r\n", {}, 1},
        {"kind 8", "1\t8\t0\tB\r\n", {}, 1},
        {"item 65536", "1\t5\t65536\tB\r\n", {}, 1},
        {"item 65535", "1\t5\t65535\tB\r\n", {"1 5 65535 B"}, 0},
        {"a word for a number", "Org\tKind\tItem\tText\r\n1\t1\t0\tA\r\n", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OrgTextRead read = ReadOrgText(c.bytes);
        EXPECT_EQ(Elements(read.records), c.elements);
        EXPECT_EQ(read.badLine, c.badLine);
        EXPECT_EQ(read.why.empty(), c.badLine == 0) << read.why;
    }
    // What the office is told of the line.
    const std::pair<std::string, const char*> whys[] = {
        {"1\t1\t0\t" + thirty + "X\r\n", "teksten \"" /* then the text */},
        {"1\t1\t0\tB\0\r\n"s, "linjen har et NUL-tegn"},
        {"1\t1\t0\tB\x1A\r\n", "linjen har et tegn som ikke finnes i Windows-1252"},
        {LineOf(78), "linjen er for lang (h\xF8yst 77 tegn med linjeskiftet)"},
        {"1\t1\t0\tA", "den siste linjen mangler linjeskift"},
        {"1\t8\t0\tB\r\n", "organisasjon 1, type 8 og nummer 0 passer ikke i registeret (organisasjon 1-255, type "
                              "1-7, nummer 0-65535)"},
        {"Org\tKind\r\n", "organisasjon, type og nummer m\xE5 v\xE6re hele tall"},
    };
    for (const auto& [bytes, why] : whys)
        EXPECT_EQ(ReadOrgText(bytes).why.rfind(why, 0), 0u) << ReadOrgText(bytes).why;
    EXPECT_EQ(ReadOrgText("1\t1\t0\t" + thirty + "X\r\n").why, "teksten \"" + thirty + "X\" har 31 tegn, mer enn 30");
}

// .\Common with two organisations, the lists of organisation 3 and a
// caption of organisation 1.
const char* const kRegister = R"(res org . 1 1 0 DFS
res org . 3 1 0 NJFF
res org . 3 2 0 Fylke
res org . 3 5 2 Nord
res org . 3 5 1 'Sør'
res org . 1 3 0 Krets
res org . 3 6 4 Kyst
)";

class OrgFileRegisterTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        bvtest::BatchMadeOnce("register.txt", kRegister);
    }
    static std::string Orgs(const std::string& dir) { return Tool("res orgs " + dir + " 1") + Tool("res orgs " + dir + " 3"); }
};

TEST_F(OrgFileRegisterTest, TheRegisterGoesOutInRecordOrderAndComesBackUnderItsKeys)
{
    const OrgExport done = ExportOrgText(".\\Common", ".\\Org.txt");
    ASSERT_TRUE(done.ok);
    EXPECT_EQ(done.written, 7);
    EXPECT_EQ(FileBytes("Org.txt"), "1\t1\t0\tDFS\r\n3\t1\t0\tNJFF\r\n3\t2\t0\tFylke\r\n3\t5\t2\tNord\r\n"
                                    "3\t5\t1\tS\xF8r\r\n1\t3\t0\tKrets\r\n3\t6\t4\tKyst\r\n");

    // Into an empty register: the same register; into the same register
    // again: nothing added, nothing changed.
    std::filesystem::create_directories("other/Common");
    const OrgImport other = ImportOrgText(".\\Org.txt", ".\\other\\Common");
    EXPECT_TRUE(other.opened);
    EXPECT_FALSE(other.failed);
    EXPECT_EQ(other.written, 7);
    EXPECT_EQ(Orgs("other"), Orgs("."));
    const std::string before = FileBytes("Common/Org.BVD");
    const std::string shown = Orgs(".");
    EXPECT_EQ(ImportOrgText(".\\Org.txt", ".\\Common").written, 7);
    EXPECT_EQ(Orgs("."), shown);
    EXPECT_EQ(FileBytes("Common/Org.BVD").size(), before.size());
}

TEST_F(OrgFileRegisterTest, AnImportWritesWhatCameBeforeTheBadLine)
{
    bvtest::TempFolder::Write("ORG.TXT", "3\t5\t2\tNordvest\r\n3\t7\t1\tAust\r\n" + LineOf(80) + "3\t7\t2\tVest\r\n");
    const OrgImport import = ImportOrgText(".\\Org.txt", ".\\Common");  // found in any letter case
    EXPECT_TRUE(import.opened);
    EXPECT_EQ(import.written, 2);
    EXPECT_EQ(import.badLine, 3);
    const std::string orgs = Tool("res orgs . 3");
    EXPECT_NE(orgs.find("region\tA\t2\tNordvest\n"), std::string::npos) << orgs;
    EXPECT_NE(orgs.find("region\tC\t1\tAust\n"), std::string::npos) << orgs;
    EXPECT_EQ(orgs.find("region\tC\t2\t"), std::string::npos) << orgs;
}

// Org.txt rewritten in place by another program (an editor saving it, a
// copy over it) while the import writes the register: the import stores
// what the file held when it began, every line of it, and the file the
// other program wrote is left to the next import.
TEST_F(OrgFileRegisterTest, AFileRewrittenDuringTheImportIsImportedAsItWasRead)
{
    // Some hundred kilobytes: more than one block of the disk's reading.
    std::string file;
    const int lines = 8000;
    for (int item = 1; item <= lines; ++item)
        file += "3\t5\t" + std::to_string(item) + "\tRegion nummer " + std::to_string(item) + "\r\n";
    bvtest::TempFolder::Write("Org.txt", file);
    bool rewritten = false;
    const OrgImport import = ImportOrgText(".\\Org.txt", ".\\Common", [&](int64_t, int64_t) {
        if (!rewritten) {
            // Cut in the middle of its second line, as a copy half-way.
            bvtest::TempFolder::Write("Org.txt", "3\t5\t1\tAnnen fil\r\n3\t5\t2\tAn");
            rewritten = true;
        }
        return true;
    });
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(import.badLine, 0) << import.why;
    EXPECT_FALSE(import.failed);
    EXPECT_EQ(import.written, lines);
    EXPECT_EQ(import.lastLine, lines);
    const std::string orgs = Tool("res orgs . 3");
    EXPECT_NE(orgs.find("region\tA\t1\tRegion nummer 1\n"), std::string::npos);
    EXPECT_NE(orgs.find("region\tA\t8000\tRegion nummer 8000\n"), std::string::npos);
}

// The import's bounds: a file larger than any register's text is refused
// unread; one in UTF-8 is read as UTF-8; a stop asked for (the program is
// to end) leaves the lines before it stored and says which.
TEST_F(OrgFileRegisterTest, AnImportIsBoundedReadsUtf8AndStopsWhereItIsAsked)
{
    struct Case {
        const char* what;
        std::string bytes;
        int stopAt;  // the element whose progress says stop, 0 none
        bool tooLarge;
        int written;
        int lastLine;
        const char* listed;  // a line `res orgs . 3` then shows (UTF-8), or nullptr
    };
    const std::string sorUtf8 = "3\t5\t7\tS\xC3\xB8r-Tr\xC3\xB8ndelag\r\n";
    const Case cases[] = {
        {"a good file", "3\t5\t7\tVest\r\n3\t5\t8\tAust\r\n", 0, false, 2, 2, "region\tA\t8\tAust"},
        {"UTF-8", sorUtf8, 0, false, 1, 1, "region\tA\t7\tSør-Trøndelag"},
        {"UTF-8 with its byte order mark", "\xEF\xBB\xBF" + sorUtf8, 0, false, 1, 1,
         "region\tA\t7\tSør-Trøndelag"},
        {"Windows-1252 as it always was", "3\t5\t7\tS\xF8r\r\n", 0, false, 1, 1, "region\tA\t7\tSør"},
        {"stopped at the third element", "3\t5\t7\tA\r\n\r\n3\t5\t8\tB\r\n3\t5\t9\tC\r\n", 3, false, 2, 3,
         "region\tA\t8\tB"},
        {"larger than the limit", std::string(), 0, true, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("Common");
        std::filesystem::create_directories("Common");
        bvtest::TempFolder::Write("Org.txt", c.bytes);
        if (c.tooLarge)
            std::filesystem::resize_file("Org.txt", kOrgListLimit + 1);  // sparse
        int elements = 0;
        const OrgImport import = ImportOrgText(".\\Org.txt", ".\\Common", [&](int64_t done, int64_t size) {
            EXPECT_LE(done, size);
            return ++elements != c.stopAt;
        });
        EXPECT_EQ(import.tooLarge, c.tooLarge);
        EXPECT_EQ(import.opened, !c.tooLarge);
        EXPECT_EQ(import.stopped, c.stopAt != 0);
        EXPECT_EQ(import.written, c.written);
        EXPECT_EQ(import.lastLine, c.lastLine);
        EXPECT_EQ(import.badLine, 0);
        EXPECT_FALSE(import.failed);
        const std::string orgs = Tool("res orgs . 3");
        if (c.listed)
            EXPECT_NE(orgs.find(std::string(c.listed) + "\n"), std::string::npos) << orgs;
        if (c.tooLarge)
            EXPECT_FALSE(std::filesystem::exists("Common/Org.BVD") && std::filesystem::file_size("Common/Org.BVD") > 8);
    }
}

// A file just under the limit, of elements and of lines that stop nothing,
// is held once, as its text: the memory the import takes stays below twice
// the file's size (the text, and the few megabytes the program's files and
// first reads take), whatever its lines. Measured in a child of the test
// program (PeakMemory.h).
TEST_F(OrgFileRegisterTest, AFileJustUnderTheLimitIsHeldOnce)
{
    if (bvtest::PeakGrowthCheckedInChild(2 * (kOrgListLimit >> 10)))
        return;
    // Lines of kind 0 hold nothing and write nothing: the test spends its
    // time on bytes, and a few thousand elements stand among them.
    std::string file;
    int elements = 0;
    for (int item = 0; file.size() < static_cast<size_t>(kOrgListLimit) - 100; ++item) {
        if (item % 100 == 0) {
            file += "3\t5\t" + std::to_string(item / 100) + "\tNavn\r\n";
            ++elements;
        } else {
            file += "3\t0\t" + std::to_string(item) + "\t" + std::string(30, 'x') + "\r\n";
        }
    }
    bvtest::TempFolder::Write("Org.txt", file);
    file = std::string();
    file.shrink_to_fit();
    ASSERT_TRUE(bvtest::ResetPeakMemory());
    const long before = bvtest::MemoryKilobytes();
    const OrgImport import = ImportOrgText(".\\Org.txt", ".\\Common");
    std::printf("peak_growth_kB=%ld\n", bvtest::PeakMemoryKilobytes() - before);
    EXPECT_EQ(import.written, elements);
    EXPECT_EQ(import.badLine, 0) << import.why;
}

TEST_F(OrgFileRegisterTest, NoFileNoImportAndAnEmptyRegisterLeavesAnEarlierExport)
{
    const OrgImport missing = ImportOrgText(".\\Org.txt", ".\\Common");
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.written, 0);

    std::filesystem::create_directories("empty/Common");
    bvtest::TempFolder::Write("Org.txt", "1\t1\t0\tDFS\r\n");
    const OrgExport nothing = ExportOrgText(".\\empty\\Common", ".\\Org.txt");
    EXPECT_TRUE(nothing.ok);
    EXPECT_EQ(nothing.written, 0);
    EXPECT_EQ(FileBytes("Org.txt"), "1\t1\t0\tDFS\r\n");
}

}  // namespace
}  // namespace orgfiletest
