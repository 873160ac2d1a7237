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

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class BVVisStopTest : public bvtest::InTempFolder {};

// The names of the files opened in a folder, as the system tells of them.
class OpensIn {
public:
    explicit OpensIn(const std::string& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0) << std::strerror(errno);
        if (m_fd >= 0)
            EXPECT_GE(::inotify_add_watch(m_fd, folder.c_str(), IN_OPEN), 0) << std::strerror(errno);
    }
    ~OpensIn()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpensIn(const OpensIn&) = delete;
    OpensIn& operator=(const OpensIn&) = delete;
    bool Opened(const std::string& name)
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; m_fd >= 0 && (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0)
                    m_names.insert(e->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return m_names.count(name) != 0;
    }

private:
    int m_fd;
    std::set<std::string> m_names;
};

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
    std::vector<std::unique_ptr<OpensIn>> opens;
    for (const Case& c : cases) {
        const std::string config = folder.File(std::string("config-") + c.name);
        const std::string display = folder.File(std::string("display-") + c.name);
        fs::create_directories(config + "/Brevandi");
        bvtest::TempFolder::Write(config + "/Brevandi/BVVis.ini", c.profile);
        fs::copy("demo/display", display, fs::copy_options::recursive);
        opens.push_back(std::make_unique<OpensIn>(display));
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
        // Its window shows and is laid out before it is stopped: its loop
        // runs, which reads the first picture's settings.
        ASSERT_TRUE(bvtest::Eventually([&] { return opens[i]->Opened("Pict1.bvc"); }, 2 * bvtest::kPatienceMs))
            << runs[i]->Output();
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
