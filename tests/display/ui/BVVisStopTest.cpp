// BVVis itself, stopped by the system while its select dialog, a modal
// dialog, waits for the operator: the dialog ends as its Exit button does
// and the program exits 0. And BVVis run without a display (the demo on a
// computer without one): the place its window took there is nobody's, and
// its profile keeps the place of the last run on a screen, or none.
#include "ChildProgram.h"
#include "Eventually.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include "platform/system/Clock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class BVVisStopTest : public bvtest::InTempFolder {};

TEST_F(BVVisStopTest, ASigtermEndsItsSelectDialog)
{
    bvtest::ChildProgram bvvis({BV_BINARY_DIR "/display/BVVis"},
                               {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + folder.Path()},
                               folder.File("bvvis.txt"));
    ASSERT_TRUE(bvvis.Started());
    // Its profiles file is made as the select dialog is filled.
    ASSERT_TRUE(bvtest::Eventually([] { return !bvtest::TempFolder::Read("Profil.bvc").empty(); }));
    ASSERT_TRUE(bvvis.WaitForHandler(SIGTERM)) << bvvis.Output();
    bvvis.Signal(SIGTERM);
    EXPECT_EQ(bvvis.WaitForEnd(), 0) << bvvis.Output() << " signal " << bvvis.EndingSignal();
}

// The demo's display as scripts/run.sh starts it, without a display: its
// countdown starts the pictures in a window, which the system then stops.
TEST_F(BVVisStopTest, ARunWithoutADisplayKeepsTheLastPlace)
{
    int status = -1;
    bvtest::RunCommand("LC_ALL=C '" BV_SOURCE_DIR "/scripts/demo-folder.sh' '" BV_BINARY_DIR "' demo", &status);
    ASSERT_EQ(status, 0);
    struct Case {
        const char* name;
        std::string profile;  // BVVis.ini before the run
    };
    const Case cases[] = {
        {"placed", "[Context]\nLanguage=EN\nWindowX0=700\nWindowY0=40\nWindowX1=1260\nWindowY1=400\n"},
        {"never placed", "[Context]\nLanguage=EN\n"},
    };
    // Side by side: each waits out the countdown.
    std::vector<std::unique_ptr<bvtest::ChildProgram>> runs;
    for (const Case& c : cases) {
        const std::string config = folder.File(std::string("config-") + c.name);
        const std::string display = folder.File(std::string("display-") + c.name);
        fs::create_directories(config + "/Brevandi");
        bvtest::TempFolder::Write(config + "/Brevandi/BVVis.ini", c.profile);
        fs::copy("demo/display", display, fs::copy_options::recursive);
        ASSERT_EQ(chdir(display.c_str()), 0);
        runs.push_back(std::make_unique<bvtest::ChildProgram>(
            std::vector<std::string>{BV_BINARY_DIR "/display/BVVis", "--window"},
            std::vector<std::string>{"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + config},
            folder.File(std::string(c.name) + ".out")));
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        ASSERT_TRUE(runs.back()->Started());
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string ini = folder.File(std::string("config-") + cases[i].name + "/Brevandi/BVVis.ini");
        // The countdown has started the profile's pictures once it is noted.
        ASSERT_TRUE(bvtest::Eventually([&] { return bvtest::TempFolder::Read(ini).find("[LastStart]") != std::string::npos; },
                                       2 * bvtest::kPatienceMs))
            << runs[i]->Output();
        ASSERT_TRUE(runs[i]->WaitForHandler(SIGTERM)) << runs[i]->Output();
        // Its window shows and is laid out before it is stopped.
        platform::SleepMs(1000);
        runs[i]->Signal(SIGTERM);
        EXPECT_EQ(runs[i]->WaitForEnd(), 0) << runs[i]->Output();
        const std::string after = bvtest::TempFolder::Read(ini);
        for (const char* key : {"WindowX0", "WindowY0", "WindowX1", "WindowY1"}) {
            const size_t before = cases[i].profile.find(key);
            const size_t now = after.find(key);
            ASSERT_EQ(now == std::string::npos, before == std::string::npos) << key << "\n" << after;
            if (now != std::string::npos)
                EXPECT_EQ(after.substr(now, after.find('\n', now) - now),
                          cases[i].profile.substr(before, cases[i].profile.find('\n', before) - before))
                    << after;
        }
    }
}

}  // namespace
