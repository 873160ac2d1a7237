// The range control running on its own timer when a file of its competition
// is cut off part-way into a record: the box that names it is open while
// the ticks go on behind it (the lanes' work, the file touch), where a box
// opened inside the tick held the tick, and the lanes with it, until the
// officer clicked.
#include "tests/range/FrameFixture.h"

#include "platform/system/Codepage.h"

#include <filesystem>
#include <string>

namespace cut_while_running_box {

namespace fs = std::filesystem;

// A prompter that, while the box naming a damaged file is open, watches
// whether the program's ticks go on.
struct WatchingPrompter : platform::ScriptedPrompter {
    std::function<void(const std::string&)> whileOpen;
    int Message(const platform::MessageRequest& request) override
    {
        if (whileOpen)
            whileOpen(platform::Cp1252ToUtf8(request.text));
        return ScriptedPrompter::Message(request);
    }
};

class CutWhileRunningBoxTest : public bvtest::RangeFrameTest {
protected:
    void SetUp() override
    {
        RangeFrameTest::SetUp();
        platform::SetPrompter(&watching);
    }
    WatchingPrompter watching;
};

TEST_F(CutWhileRunningBoxTest, TheTicksGoOnBehindTheBox)
{
    bvtest::MakeRangeFolder({});
    platform::SetComDevice(1, folder.File("no-such-port"));
    Start();
    ASSERT_TRUE(RunUntil([&] {
        // The start's cards reach the file from the flush thread.
        return Frame().m_tick.startState == TickSchedule::StartState::Running &&
               Frame().Objects().CompetitionNumber() == 1 &&
               fs::file_size("Comp1/Card.BVD") >= static_cast<uintmax_t>(CDataComp::kCardSize);
    }));
    std::string told;
    bool ticked = false;
    watching.whileOpen = [&](const std::string& text) {
        if (text.find("Cannot read the file") == std::string::npos)
            return;
        told = text;
        // The file touch counts its ticks down, a tick every 200 ms.
        const int countdown = Frame().m_tick.fileTouchCountdown;
        ticked = RunUntil([&] { return Frame().m_tick.fileTouchCountdown != countdown; }, 3000);
    };
    fs::resize_file("Comp1/Card.BVD", fs::file_size("Comp1/Card.BVD") - CDataComp::kCardSize / 2);
    ASSERT_TRUE(RunUntil([&] { return !told.empty(); }, 15000));
    EXPECT_TRUE(ticked) << "the ticks stood still behind the box";
    EXPECT_EQ(told, "Cannot read the file\nComp1\\Card.BVD: truncated (last record 27 of 54 bytes)\n\n"
                    "The file is damaged. BVLeder does not write to it meanwhile. Put the file back from a backup: "
                    "BVLeder takes it up again by itself.");
}

}  // namespace cut_while_running_box
