// bvtool's dump, cfg and unique commands, run as a range technician runs them.
#include "foundation/files/BVFileEx.h"
#include "RecordBytes.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using bvtest::ItemBytes;
using bvtest::RecordHeader;
using bvtest::RunSteps;
using bvtest::RunTool;
using bvtest::TempFolder;
using bvtest::ToolRun;

class BvtoolRecordTest : public bvtest::InTempFolder {};

}  // namespace

TEST_F(BvtoolRecordTest, CfgSetCreatesTheFileAndGetReadsItBack)
{
    // Each step gives the command, its exit status and what it prints. The third set overwrites
    // the first's value, so the file ends with two items and change counter 3. Items are keyed as
    // index times 1000000 plus section times 1000 plus key: "1 1 680" becomes 1001680 and "29 5
    // 500" becomes 5029500. A section of 1000 is refused.
    RunSteps({
        {"cfg set .\\\\Comp.BVC 1 1 680 'Bane Ås'", 0, ""},
        {"cfg set Comp.BVC 29 5 500 12", 0, ""},
        {"cfg set Comp.BVC 1 1 680 'Skive Ø'", 0, ""},
        {"cfg get comp.bvc 1 1 680", 0, "Skive Ø\n"},
        {"cfg get Comp.BVC 29 5 500", 0, "12\n"},
        {"cfg get Comp.BVC 1 1 681", 1, ""},
        {"cfg get Comp.BVC 0 1 680", 1, ""},
        {"cfg set Comp.BVC 1 1000 1 x", 1, ""},
        {"cfg set Comp.BVC 1 1 x 1", 1, ""},
        {"cfg set Comp.BVC 1 1 1 0123456789012345678901234567890123", 1, ""},
        {"cfg get Missing.bvc 1 1 1", 1, ""},
        {"cfg set NoFolder/x.bvc 1 1 1 x", 1, ""},
        {"cfg frob Comp.BVC 1 1 1", 1, ""},
    });
    // The file as the programs store it: Windows-1252 text in 36-byte items.
    EXPECT_EQ(TempFolder::Read("Comp.BVC"),
              RecordHeader(3, 36, 1) + ItemBytes(1001680, "Skive \xD8") + ItemBytes(5029500, "12"));
}

TEST_F(BvtoolRecordTest, CfgRefusesFilesOfAnotherLayout)
{
    // A file whose header says record size 4 and version 1, the start-number layout, with no
    // records.
    TempFolder::Write("StartNr.bvd", RecordHeader(5, 4, 1));
    // The refusal is decided from the header alone and names its record size and version.
    ToolRun r = RunTool("cfg get StartNr.bvd 1 1 1");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "bvtool: StartNr.bvd is not a configuration file (record size 4, version 1)\n");
    r = RunTool("cfg set StartNr.bvd 1 1 1 x");
    EXPECT_EQ(r.status, 1);
    // The refused set leaves the file byte for byte as it was.
    EXPECT_EQ(TempFolder::Read("StartNr.bvd"), RecordHeader(5, 4, 1));
}

TEST_F(BvtoolRecordTest, UniqueDrawsTheNextStartNumber)
{
    // Starting with no file, each unique raises the change counter and prints the new value.
    for (const char* expected : {"1\n", "2\n", "3\n"}) {
        ToolRun r = RunTool("unique StartNr.bvd");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected);
    }
    // After three draws the file is a bare header with counter 3 and no records.
    EXPECT_EQ(TempFolder::Read("StartNr.bvd"), RecordHeader(3, 4, 1));

    // A configuration header (record size 36) is refused by unique, as cfg refuses the
    // start-number layout.
    TempFolder::Write("Comp.bvc", RecordHeader(0, 36, 1));
    ToolRun r = RunTool("unique Comp.bvc");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "bvtool: Comp.bvc is not a start-number file (record size 36, version 1)\n");
}

TEST_F(BvtoolRecordTest, UniqueGivesUpOnAFileLockedByAnotherProgram)
{
    // Another opener of the same layout (record size 4, version 1) holds the lock for as long as
    // the tool runs.
    CBVFileEx holder;
    ASSERT_EQ(holder.Open("StartNr.bvd", 4, 1, 1, 0x82), 0);
    ASSERT_EQ(holder.CheckOpen(), 0);
    ASSERT_EQ(holder.Lock(), 0);
    // The locked attempt prints nothing on standard output and fails with the Norwegian message.
    ToolRun r = RunTool("unique StartNr.bvd");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "bvtool: Kunne ikke skrive til StartNr.bvd: filen holdes l\xC3\xA5st av et annet program eller en annen "
                     "maskin.\nDet er ikke lagret. Kj\xC3\xB8r kommandoen p\xC3\xA5 nytt n\xC3\xA5r feilen er rettet.\n");
    holder.CheckClose(0);
    // Once the lock is released, the first draw prints 1, so the refused attempt raised nothing.
    EXPECT_EQ(RunTool("unique StartNr.bvd").out, "1\n");
}

TEST_F(BvtoolRecordTest, DumpShowsHeaderAndRecords)
{
    std::string record(20, '\0');
    // Ten bytes are set and the rest of the 20-byte record stays zero. Byte C5 is shown in the
    // text column as UTF-8 Å.
    std::memcpy(record.data(), "\x01\x00\x00\x00Ola \xC5s", 10);
    // The two bytes after the record are stray: the 8-byte header plus one 20-byte record puts
    // them at offset 28.
    TempFolder::Write("Name.BVD", RecordHeader(7, 20, 3) + record + "\xFF\xFE");
    ToolRun r = RunTool("dump Name.BVD");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "file: Name.BVD\n"
              "change counter: 7\n"
              "record size: 20\n"
              "version: 3\n"
              "records: 1\n"
              "stray bytes after the last record: 2\n"
              "\n"
              "record 1 (offset 8)\n"
              "  0000  01 00 00 00 4f 6c 61 20 c5 73 00 00 00 00 00 00  ....Ola \xC3\x85s......\n"
              "  0010  00 00 00 00                                      ....\n"
              "\n"
              "stray bytes (offset 28)\n"
              "  0000  ff fe                                            \xC3\xBF\xC3\xBE\n");

    TempFolder::Write("short.bvd", "abc");
    r = RunTool("dump short.bvd");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "bvtool: short.bvd is too short for a record file header (3 bytes)\n");

    // With record size 0 the header is still printed before the tool gives up with status 1.
    TempFolder::Write("zero.bvd", RecordHeader(1, 0, 1) + "xyz");
    r = RunTool("dump zero.bvd");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "file: zero.bvd\nchange counter: 1\nrecord size: 0\nversion: 1\n");
    EXPECT_EQ(r.err, "bvtool: record size 0: the records cannot be told apart\n");
}

TEST_F(BvtoolRecordTest, HelpListsTheRecordCommands)
{
    ToolRun r = RunTool("help");
    EXPECT_EQ(r.status, 0);
    // Each usage line only has to appear somewhere in the help text, in any order.
    for (const char* usage : {"bvtool dump FILE\n", "bvtool cfg get FILE SECTION INDEX KEY\n",
                              "bvtool cfg set FILE SECTION INDEX KEY TEXT\n", "bvtool unique FILE\n"})
        EXPECT_NE(r.out.find(usage), std::string::npos) << usage;
}
