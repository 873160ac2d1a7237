// The display's window at its usual pace (BVVis.ini's defaults: settings
// every 15 s, shots every half second) on a range whose record files are cut
// off part-way into a record while it shows faces with places, one file at
// a time: by the next look at the shots (counted by the loop's ticks) the
// window shows the message screen alone, in the display's language, no
// panel and no place; the log names the file once; put back, the faces come
// back by themselves.
#include "RangeOnScreenFixture.h"
#include "TextLines.h"

#include <filesystem>
#include <string>

namespace cut_while_shown {

using namespace bvtest;
namespace fs = std::filesystem;

struct Case {
    const char* name;
    const char* file;
    size_t recordSize;
    const char* language;
    const char* shown;   // the file and its fault as the screen names it
    const char* logged;  // as the log names it
};

const Case kCases[] = {
    {"Shots", "R1/Comp1/Shot.BVD", CDataComp::kShotSize, "NO",
     "R1\\Comp1\\Shot.BVD: avkortet (siste post 6627 av 13254 byte)",
     "R1\\Comp1\\Shot.BVD: truncated (last record 6627 of 13254 bytes)"},
    {"Cards", "R1/Comp1/Card.BVD", CDataComp::kCardSize, "NO",
     "R1\\Comp1\\Card.BVD: avkortet (siste post 27 av 54 byte)",
     "R1\\Comp1\\Card.BVD: truncated (last record 27 of 54 bytes)"},
    {"Lanes", "R1/Comp1/Active.BVD", CDataComp::kActiveSize, "EN",
     "R1\\Comp1\\Active.BVD: truncated (last record 6 of 12 bytes)",
     "R1\\Comp1\\Active.BVD: truncated (last record 6 of 12 bytes)"},
    {"Names", "R1/Comp1/Name.BVD", CDataComp::kNameSize, "EN",
     "R1\\Comp1\\Name.BVD: truncated (last record 58 of 116 bytes)",
     "R1\\Comp1\\Name.BVD: truncated (last record 58 of 116 bytes)"},
};

class CutWhileShownTest : public RangeOnScreenTest {
protected:
    // Four lanes, their faces with places shown at the display's usual pace.
    void SetUp() override
    {
        RangeOnScreenTest::SetUp();
        TempFolder::Write("BVVis.ini", "[BVVis]\r\nConfig=15000\r\nName=15000\r\nShot=500\r\nPict=10000\r\n");
        MakeShownRange({.lanes = 4, .seconds = 600, .inWhole = false});
    }
};

TEST_F(CutWhileShownTest, TheMessageScreenWithinALookNoPlaceOneLogLineAndBackWhenWhole)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove("BVLog.txt");
        ASSERT_TRUE(StartDisplay(c.language));
        ASSERT_TRUE(RunUntil([&] { return PanelsShown(CVisTarget::kValPlace); }, 20000));
        const std::string whole = TempFolder::Read(c.file);

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "cut" : "cut again");
            std::string cut = whole;
            cut.resize(whole.size() - c.recordSize / 2);
            TempFolder::Write(c.file, cut);
            // The looks at the shots the loop finished meanwhile, counted by
            // its own ticks, whatever the machine's load.
            const CTickCounter& shots = frame->Loop().shotCounter;
            int looks = 0, last = shots.Get();
            const std::string told = (std::string(c.language) == "NO" ? "Kan ikke lese filen\n" : "Cannot read the file\n") +
                                     std::string(c.shown);
            ASSERT_TRUE(RunUntil(
                [&] {
                    looks += shots.Get() < last ? 1 : 0;
                    last = shots.Get();
                    return Message().rfind(told, 0) == 0;
                },
                20000))
                << Message();
            EXPECT_LE(looks, 2) << "the next look at the shots names it";
            ASSERT_TRUE(RunTicks(7));
            EXPECT_EQ(Message().rfind(told, 0), 0u) << Message();
            EXPECT_TRUE(OnlyTheMessage()) << "no panel, no place";
            EXPECT_TRUE(prompter.Log().empty()) << "no box waits for a click";

            TempFolder::Write(c.file, whole);
            EXPECT_TRUE(RunUntil([&] { return PanelsShown(CVisTarget::kValPlace); }, 20000)) << Message();
            EXPECT_EQ(Message(), "");
        }
        // Each cut named once in the log, whatever the ticks met meanwhile.
        const std::string log = Log();
        EXPECT_EQ(Occurrences(log, std::string("Can't read ") + c.logged), 2u) << log;
        EXPECT_EQ(Occurrences(log, "IDS_ERROR_NOSHOTFILE"), 0u) << log;
        EXPECT_EQ(Occurrences(log, "IDS_ERROR_NOCARD"), 0u) << log;
        CloseDisplay();
    }
}

}  // namespace cut_while_shown
