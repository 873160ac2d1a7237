// A relay's exchange files through a medium folder: the names out with the
// sponsor file inside the folder, the results back merged into the BV
// folder's files, each medium file taken once, and kept for the next time
// when its merge could not be written.
#include "TempFolder.h"
#include "foundation/files/BVIniFile.h"
#include "platform/files/ArchiveFlag.h"
#include "results/screens/exchange/MediaExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using namespace results;
using bvtest::TempFolder;
namespace fs = std::filesystem;

// Each test runs in its own temporary folder with a BV folder and a medium folder. Relay 3 of
// prefix H1 over lanes 1 to 4 gives the lane files H1R00301.txt to H1R00304.txt.
class MediaExchangeTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        fs::create_directories("BV");
        fs::create_directories("medium");
        relay.prefix = "H1";
        relay.relay = 3;
        relay.firstLane = 1;
        relay.lastLane = 4;
    }
    static std::string Get(const std::string& path, const char* section, const char* key)
    {
        CBVIniFile ini;
        if (ini.OpenRead(path) != 0)
            return "<none>";
        std::string value;
        return ini.Lookup(section, key, &value) ? value : "<missing>";
    }
    MediaRelay relay;
};

// Only lanes 1 and 4 go out: lane 2 has start number 0, lane 3 has no file, and H1R00201 belongs
// to relay 2. The name files N00101 and N00104 go with the exported start numbers 101 and 104.
TEST_F(MediaExchangeTest, NamesOfTheLanesWithAStartNumberGoOutWithTheSponsorFile)
{
    TempFolder::Write("sponsor.txt", "Sparebanken\r\n");
    TempFolder::Write("BV/H1R00301.txt", "[Def]\r\nStartNr=101\r\nName=Kari\r\n");
    TempFolder::Write("BV/H1R00302.txt", "[Def]\r\nStartNr=0\r\n");
    TempFolder::Write("BV/H1R00304.txt", "[Def]\r\nStartNr=104\r\n");
    TempFolder::Write("BV/H1R00201.txt", "[Def]\r\nStartNr=201\r\n");  // another relay
    TempFolder::Write("BV/N00101.txt", "[Def]\r\nName=Kari Nordmann\r\n");
    TempFolder::Write("BV/N00104.txt", "[Def]\r\nName=Ola Nordmann\r\n");

    // An empty list means no file failed, and the sponsor file is copied under its own name into
    // the medium folder.
    EXPECT_TRUE(ExportNamesToMedium(relay, "medium", ".\\sponsor.txt").empty());
    for (const char* name : {"H1R00301.txt", "H1R00304.txt", "N00101.txt", "N00104.txt"})
        EXPECT_EQ(TempFolder::Read(std::string("medium/") + name), TempFolder::Read(std::string("BV/") + name)) << name;
    EXPECT_EQ(TempFolder::Read("medium/sponsor.txt"), "Sparebanken\r\n");
    std::vector<std::string> onMedium;
    for (const auto& entry : fs::directory_iterator("medium"))
        onMedium.push_back(entry.path().filename().string());
    std::sort(onMedium.begin(), onMedium.end());
    EXPECT_EQ(onMedium, (std::vector<std::string>{"H1R00301.txt", "H1R00304.txt", "N00101.txt", "N00104.txt",
                                                  "sponsor.txt"}));

    // A medium that cannot take a file: each failure is told, the rest goes on.
    fs::remove("medium/N00101.txt");
    // A folder in the file's place makes that copy fail, while N00104's new text must still reach
    // the medium.
    fs::create_directories("medium/N00101.txt");
    TempFolder::Write("BV/N00104.txt", "[Def]\r\nName=Ola Nordmann d.y.\r\n");
    // The returned entries name each copy that could not be written.
    const std::vector<std::string> failed = ExportNamesToMedium(relay, "medium", "");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("N00101.txt"), std::string::npos);
    EXPECT_EQ(TempFolder::Read("medium/N00104.txt"), "[Def]\r\nName=Ola Nordmann d.y.\r\n");
}

TEST_F(MediaExchangeTest, ResultsAreMergedOnceAndAFailedWriteKeepsTheMark)
{
    TempFolder::Write("BV/H1R00301.txt", "[Def]\r\nStartNr=101\r\nTarget=\r\n[Res]\r\nSer1=1 2 3\r\n");
    TempFolder::Write("BV/H1R00303.txt", "[Def]\r\nStartNr=103\r\n");
    // The medium file carries a StartNr, a note and an empty TargetIDDef that the merge must not
    // take over, and an empty Ser2 whose X2 must be left out.
    const std::string shot = "[Def]\r\nStartNr=999\r\nTarget=9\r\nTargetID=K9\r\nTargetIDDef=\r\n[Res]\r\n"
                             "Ser1=100 95 90\r\nX1=1 2 3\r\nY1=4 5 6\r\nT1=7 8 9\r\nSer2=\r\nX2=9\r\n"
                             "Ser3=80\r\n[Notes]\r\nText=fra standplass\r\n";
    TempFolder::Write("medium/H1R00301.txt", shot);
    TempFolder::Write("medium/H1R00302.txt", shot);  // shot, but not marked: skipped
    TempFolder::Write("medium/H1R00303.txt", shot);
    TempFolder::Write("medium/H1R00304.txt", "[Def]\r\nTarget=4\r\n");  // no series value
    // Lanes 1, 3 and 4 get the archive flag; the import takes only flagged files, so lane 2 is
    // skipped.
    for (int lane : {1, 3, 4})
        ASSERT_EQ(platform::SetArchiveFlag("medium/H1R0030" + std::to_string(lane) + ".txt", true), 0);
    // Lane 3's BV file cannot be written.
    fs::remove("BV/H1R00303.txt");
    fs::create_directories("BV/H1R00303.txt");

    // Only lane 1 is merged, because lane 3's write fails and lane 4 has no series value. The last
    // argument 3 lets Ser1 to Ser3 through, while 0 takes nothing in the last test.
    EXPECT_EQ(ImportResultsFromMedium(relay, "medium", 3), 1);
    const std::string bv = "BV/H1R00301.txt";
    struct Key {
        const char* section;
        const char* key;
        const char* value;
    };
    // The BV start number 101 stays, and the target and target id come from the medium. Ser1 with
    // its X, Y and T lines is written, and so is Ser3 with an empty X3. The empty Ser2 brings no
    // X2, and neither TargetIDDef nor the note is copied.
    const Key keys[] = {
        {"Def", "StartNr", "101"},  {"Def", "Target", "9"},     {"Def", "TargetID", "K9"},
        {"Def", "TargetIDDef", "<missing>"},
        {"Res", "Ser1", "100 95 90"}, {"Res", "X1", "1 2 3"},   {"Res", "Y1", "4 5 6"}, {"Res", "T1", "7 8 9"},
        {"Res", "X2", "<missing>"}, {"Res", "Ser3", "80"},      {"Res", "X3", ""},
        {"Notes", "Text", "<missing>"},
    };
    for (const Key& k : keys)
        EXPECT_EQ(Get(bv, k.section, k.key), k.value) << k.section << " " << k.key;
    EXPECT_TRUE(platform::HasArchiveFlag(bv));  // for the worker's import
    // A merged medium file loses its flag so it is not taken again, while lanes 3 and 4 keep
    // theirs.
    EXPECT_FALSE(platform::HasArchiveFlag("medium/H1R00301.txt"));
    EXPECT_TRUE(platform::HasArchiveFlag("medium/H1R00303.txt"));
    EXPECT_TRUE(platform::HasArchiveFlag("medium/H1R00304.txt"));
    EXPECT_FALSE(fs::exists("BV/H1R00302.txt"));

    // Taken once: the next import finds nothing new, lane 3 again once it can be written.
    ASSERT_TRUE(platform::SetArchiveFlag(bv, false) == 0);
    EXPECT_EQ(ImportResultsFromMedium(relay, "medium", 3), 0);
    EXPECT_FALSE(platform::HasArchiveFlag(bv));
    // With the folder gone the write succeeds, lane 3 is counted and its flag cleared. Lane 4
    // stays flagged and uncounted.
    fs::remove("BV/H1R00303.txt");
    EXPECT_EQ(ImportResultsFromMedium(relay, "medium", 3), 1);
    EXPECT_EQ(Get("BV/H1R00303.txt", "Res", "Ser1"), "100 95 90");
    EXPECT_FALSE(platform::HasArchiveFlag("medium/H1R00303.txt"));
}

TEST_F(MediaExchangeTest, AnEventWithoutSeriesTakesNothing)
{
    TempFolder::Write("medium/H1R00301.txt", "[Res]\r\nSer1=100\r\n");
    ASSERT_EQ(platform::SetArchiveFlag("medium/H1R00301.txt", true), 0);
    // With no series nothing is merged, no BV file appears and the medium file keeps its flag for
    // a later import.
    EXPECT_EQ(ImportResultsFromMedium(relay, "medium", 0), 0);
    EXPECT_FALSE(fs::exists("BV/H1R00301.txt"));
    EXPECT_TRUE(platform::HasArchiveFlag("medium/H1R00301.txt"));
}

}  // namespace
