// The BVLeder program itself, as the demo runs it: started in a range
// folder with its line on a pseudo-terminal where simulated units answer, on
// the offscreen platform, and stopped by the system, also while it asks the
// officer something.
#include "tests/range/RangeFolder.h"
#include "ChildProgram.h"
#include "Eventually.h"
#include "LoopbackPort.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "ThreadState.h"

#include "foundation/comp/DataComp.h"
#include "platform/system/Clock.h"
#include "platform/ports/PseudoTerminal.h"
#include "platform/ports/SerialPort.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/Thread.h"
#include "tools/bvsim/lib/Bus.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bvtest::Eventually;
using bvtest::FreePort;
using bvtest::Connects;

const char kBVLeder[] = BV_BINARY_DIR "/range/BVLeder";

std::string ComputerNameInRange()
{
    CBVConfig range;
    range.Open(".\\BVLeder.bvc", 0);
    return ReadItem(range, RangeItems::kComputerName);
}

class BVLederProgramTest : public bvtest::InTempFolder {};

TEST_F(BVLederProgramTest, RunsARangeUntilStopped)
{
    bvtest::MakeRangeFolder({});
    platform::PseudoTerminal pty;
    ASSERT_EQ(pty.Open(), 0);
    auto master = std::make_unique<platform::SerialPort>();
    ASSERT_EQ(master->Adopt(pty.ReleaseMaster()), 0);
    bvsim::Bus bus(std::move(master));
    for (int lane = 1; lane <= 4; ++lane)
        ASSERT_TRUE(bus.AddUnit(lane));
    ASSERT_EQ(bus.Start(), 0);

    int port = FreePort();
    pid_t pid = fork();
    if (pid == 0) {
        // A session of its own, as a range started by itself: what it does
        // to its session's share is its own.
        setsid();
        setenv("BV_COM1", pty.SlavePath().c_str(), 1);
        setenv("BV_CLOCK_PORT", std::to_string(port).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
        // A first start asks for the language; nobody answers here.
        setenv("BV_UNSEEN_ANSWER_MS", "300", 1);
        execl(kBVLeder, kBVLeder, static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);

    // Its start-up puts every unit into the start mode.
    ASSERT_TRUE(bus.WaitFor([&] {
        for (const bvsim::Bytes& b : bus.BroadcastsHeard())
            if (b.size() > 3 && b[1] == 'r' && b[3] == 48)
                return true;
        return false;
    }, bvtest::kPatienceMs));
    EXPECT_TRUE(Eventually([&] { return ComputerNameInRange() == platform::ComputerName(); }))
        << ComputerNameInRange();
    EXPECT_TRUE(Eventually([&] { return Connects(port); }, 5000));
    // Running, it keeps its session's share of the processors up where it may.
    if (platform::SessionNice()) {
        const char* expected = bvtest::MayRaisePriorityTo(-5) ? " nice -5" : " nice 0";
        std::string group;
        EXPECT_TRUE(Eventually([&] {
            std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/autogroup"), group);
            return group.ends_with(expected);
        }, 5000)) << group;
    }

    ASSERT_TRUE(bus.QueueShot(3, 1, 1050, 2500, -1200));
    ASSERT_TRUE(Eventually([&] {
        CDataComp reader;
        reader.Open(1, 0);
        ShotListRecord list;
        return reader.ReadShots(1, 3, list) == 0 && list.shots[0].state == CDataComp::kSlotShot &&
               list.shots[0].value == 1050;
    }));
    EXPECT_TRUE(Eventually([] { return !bvtest::TempFolder::Read("BV/H1R00103.txt").empty(); }, 5000));

    // Stopped by the system, it closes as its window would.
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ComputerNameInRange(), "");
    EXPECT_FALSE(Connects(port));
    bus.Stop();
}

TEST_F(BVLederProgramTest, ItsComPortOpensTheDeviceThisComputersProfileNames)
{
    // No BV_COM1 this time: the profile alone sends COM1 to the simulator.
    bvtest::MakeRangeFolder({});
    platform::PseudoTerminal pty;
    ASSERT_EQ(pty.Open(), 0);
    auto master = std::make_unique<platform::SerialPort>();
    ASSERT_EQ(master->Adopt(pty.ReleaseMaster()), 0);
    bvsim::Bus bus(std::move(master));
    ASSERT_TRUE(bus.AddUnit(1));
    ASSERT_EQ(bus.Start(), 0);
    std::filesystem::create_directories("Brevandi");
    bvtest::TempFolder::Write("Brevandi/BVLeder.ini", "[ComPorts]\r\nCOM1=" + pty.SlavePath() + "\r\n");

    int port = FreePort();
    pid_t pid = fork();
    if (pid == 0) {
        unsetenv("BV_COM1");
        setenv("BV_CLOCK_PORT", std::to_string(port).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
        setenv("BV_UNSEEN_ANSWER_MS", "300", 1);
        execl(kBVLeder, kBVLeder, static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // A start of the program and its line: long on a loaded machine.
    EXPECT_TRUE(bus.WaitFor([&] { return !bus.BroadcastsHeard().empty(); }, bvtest::kPatienceMs));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    bus.Stop();
}

// Stopped by the system while a dialog or a message box of the start-up is
// open, nobody answering: the question ends as cancelled and the program
// closes as its window does, with the exit status of its start.
TEST_F(BVLederProgramTest, ASigtermEndsItWhileItAsksTheOfficer)
{
    struct Case {
        const char* what;
        bool damagedConfig;
        const char* asking;  // what standard error shows while it asks
        int status;
    };
    const Case cases[] = {
        {"the language dialog of a first start", false, "BVLeder: Language\n", 0},
        // A start refused for a file that cannot be read ends with 1.
        {"the box naming a damaged range configuration", true, "BVLeder.bvc: truncated (no whole header)\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bvtest::TempFolder here;
        bvtest::MakeRangeFolder({});
        if (c.damagedConfig)
            bvtest::TempFolder::Write("BVLeder.bvc", "BVL");
        const std::string config = bvtest::TempFolder::Read("BVLeder.bvc");
        platform::PseudoTerminal pty;
        ASSERT_EQ(pty.Open(), 0);
        bvtest::ChildProgram bvleder({kBVLeder},
                                     {"BV_COM1=" + pty.SlavePath(), "BV_CLOCK_PORT=" + std::to_string(FreePort()),
                                      "QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + here.Path(),
                                      // A computer whose language the program lacks: a
                                      // first start asks for one.
                                      "LC_ALL=C",
                                      // Nobody answers: only the stop ends the question.
                                      "BV_UNSEEN_ANSWER_MS=600000"},
                                     here.File("bvleder.txt"));
        ASSERT_TRUE(bvleder.WaitForText(c.asking)) << bvleder.Output();
        bvleder.Signal(SIGTERM);
        EXPECT_EQ(bvleder.WaitForEnd(), c.status) << bvleder.Output() << " signal " << bvleder.EndingSignal();
        if (c.damagedConfig)
            EXPECT_EQ(bvtest::TempFolder::Read("BVLeder.bvc"), config);
        else
            EXPECT_EQ(ComputerNameInRange(), "");
    }
}

// Asked for its usage, or given an option it does not know, in a folder
// that is no range: the usage in the machine's language and nothing written,
// neither in the folder nor in the profile, and no window.
TEST_F(BVLederProgramTest, HelpPrintsTheUsageAndWritesNothing)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* args;
        const char* locale;
        int status;
        const char* starts;  // what it prints first
    };
    const Case cases[] = {
        {"--help", "C", 0, "usage: BVLeder [--help] [VERKSTEDER]\n  the range control program."},
        {"-h", "nb_NO.UTF-8", 0, "bruk: BVLeder [--help] [VERKSTEDER]\n  baneprogrammet."},
        {"--help", "de_DE.UTF-8", 0, "Aufruf: BVLeder"},
        {"VERKSTEDER --help", "C", 0, "usage: BVLeder"},
        {"--version", "C", 2, "BVLeder: unknown option --version\nusage: BVLeder"},
        {"--version", "sv_SE.UTF-8", 2, "BVLeder: okänd flagga --version\nanvändning: BVLeder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.locale);
        fs::create_directory("empty");
        const auto time = fs::last_write_time("empty");
        int status = -1;
        // No display to open a window on: one opened all the same would wait
        // for an answer nobody gives, and is ended after a minute.
        const std::string out = bvtest::RunCommand(
            "cd empty && env -u DISPLAY -u WAYLAND_DISPLAY -u LANG -u LC_MESSAGES QT_QPA_PLATFORM=offscreen "
            "LC_ALL=" + std::string(c.locale) + " HOME=\"$PWD/../home\" XDG_CONFIG_HOME=\"$PWD/../config\" "
            "timeout -s KILL 60 " + kBVLeder + " " + c.args + (c.status != 0 ? " 2>&1 >/dev/null" : " 2>/dev/null"),
            &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out;
        EXPECT_EQ(fs::recursive_directory_iterator("empty"), fs::recursive_directory_iterator());
        EXPECT_EQ(fs::last_write_time("empty"), time);
        EXPECT_FALSE(fs::exists("config"));
        EXPECT_FALSE(fs::exists("home"));
        fs::remove_all("empty");
    }
}

}  // namespace
