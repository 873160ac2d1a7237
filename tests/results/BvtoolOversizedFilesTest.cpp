// Office files longer than their kind holds (a copy gone wrong, a disk
// error that left a file of gigabytes), read by bvtool's commands as a user
// runs them: the file is named with its fault and the command fails, nothing
// is shown as if the file were empty, and the file is left as it is. The
// files are sparse: 4 GiB on the disk's record of them, nothing written.
#include "RunCommand.h"
#include "TempFolder.h"
#include "TextLines.h"

#include "foundation/files/BVConfig.h"
#include "foundation/files/BVFileEx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using bvtest::RunTool;
using bvtest::TempFolder;

constexpr uint64_t kFourGiB = uint64_t{4} << 30;

struct OfficeFile {
    const char* path;     // in BVRes's working folder "res"
    int recordSize;
    const char* command;  // one that reads the file and writes nothing
};

// Every record file a reading command opens, of the competition and of the
// registers every competition shares.
constexpr OfficeFile kFiles[] = {
    {"Comp1/Shooter.bvd", 136, "res shooters res"},
    {"Comp1/Reg1.bvd", 291, "res entries res 1"},
    {"Comp1/Res1.bvd", 2008, "res card res 1 1 1"},
    {"Comp1/Rank1.bvd", 64, "res ranks res 1"},
    {"Comp1/Team.bvd", 12, "res members res"},
    {"Comp1/Exch.bvd", 110, "res log res"},
    {"Comp1/StartNr.bvd", 4, "res startnr res"},
    {"Comp1/Comp.bvc", CBVConfig::kRecordSize, "res relays res 1"},
    {"Comp1/Event1.bvc", CBVConfig::kRecordSize, "res relays res 1"},
    {"Common/Club.BVD", 338, "res clubs list res 1"},
    {"Common/Org.BVD", 36, "res orgs res 4"},
    {"Common/Person.BVD", 132, "res persons list res 1"},
};

class BvtoolOversizedFilesTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        fs::create_directory("res");
        bvtest::RunStepsInOneBatch({
            {"res comp res 1 --org 1 --exch-on 1"},
            {"res club res 1 7 Nordre"},
            {"res org res 4 1 0 Ungdom"},
            {"res event res 1 --series 10:3 --relays 1 --targets 1-2 --exch 1 --prefix H1"},
            {"res shooter res 101 'Kari Ås' --club 7"},
            {"res entry res 1 1 1 101"},
            {"res shot res 1 1 1 1 1 9", 0, "result\t0\n"},
            {"res shootoff res 1 10 1 1 101 1"},
            {"res persons put res 1 7 'Kari Ås'", 0, "1\n"},
            {"res exchange res", 0, "run\t1\t1\t0\t1\n"},
        });
    }
};

TEST_F(BvtoolOversizedFilesTest, EachReaderNamesTheFileAndShowsNothing)
{
    for (const OfficeFile& file : kFiles) {
        const std::string path = std::string("res/") + file.path;
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        const uint64_t size = fs::file_size(path);
        const std::string bytes = TempFolder::Read(path);
        // A settings file holds one record per item; any other one what a
        // cache reads in one piece.
        const int64_t most = std::string(file.path).ends_with(".bvc") ? CBVConfig::kMostRecords
                                                                      : CBVFileEx::MostCachedRecords(file.recordSize);
        std::string named = std::string(".\\") + file.path + ": damaged (larger than " + std::to_string(most) +
                            " records)";
        for (char& c : named)
            c = c == '/' ? '\\' : c;
        // Whole records, and a last one cut short: the length alone makes the
        // file damaged, not where it ends.
        const uint64_t whole = 8 + (kFourGiB - 8) / file.recordSize * file.recordSize;
        for (const uint64_t length : {whole, whole + file.recordSize / 2}) {
            SCOPED_TRACE(std::string(file.path) + " of " + std::to_string(length) + " bytes");
            fs::resize_file(path, length);
            fs::remove("res/BVLog.txt");
            const fs::file_time_type time = fs::last_write_time(path);

            const bvtest::ToolRun run = RunTool(file.command);
            EXPECT_TRUE(bvtest::FailedWithOneLine(run));
            EXPECT_EQ(run.err, "bvtool: " + named + "\n");
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(fs::file_size(path), length);
            EXPECT_EQ(fs::last_write_time(path), time);
            const std::string log = TempFolder::Read("res/BVLog.txt");
            EXPECT_EQ(bvtest::Occurrences(log, "Can't read " + named), 1u) << log;
            EXPECT_EQ(bvtest::Occurrences(log, "damaged"), 1u) << log;

            fs::resize_file(path, size);
            ASSERT_EQ(TempFolder::Read(path), bytes);
        }
    }
}

}  // namespace
