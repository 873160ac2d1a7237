// The display beside its real counterpart: BVLeder's application runs a
// range in this test process, with ten simulated units on its line and its
// shooting clock started; BVVis --render, a program of its own, follows the
// range and the clock link, and its picture shows the clock and the shots.
#include <QElapsedTimer>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Eventually.h"
#include "ScopedEnv.h"
#include "tests/display/ui/RenderFixture.h"
#include "tests/range/FrameFixture.h"

#include "display/loop/DisplayClock.h"
#include "foundation/settings/ProgramStore.h"
#include "foundation/ui/net/BVSocket.h"
#include "platform/ports/PseudoTerminal.h"
#include "platform/ports/SerialPort.h"
#include "range/ui/MainFrm.h"
#include "tools/bvsim/lib/Bus.h"

namespace bvtest {
namespace {

const std::vector<int> kLanes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

class DisplayOnRangeTest : public RangeFrameTest {
protected:
    void TearDown() override
    {
        if (m_child > 0) {
            kill(m_child, SIGTERM);
            waitpid(m_child, nullptr, 0);
        }
        if (bus)
            bus->Stop();
        RangeFrameTest::TearDown();
    }
    // BVVis with the arguments given, in the background; its output to out.
    void RunBVVis(const std::vector<std::string>& args, const std::string& out)
    {
        const std::string program = kBVVis;
        const int port = Frame().m_socket->LocalPort();
        m_child = fork();
        if (m_child == 0) {
            int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            int err = ::open((out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            setenv("BV_CLOCK_PORT", std::to_string(port).c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }
    // The child's exit code once it ended (-1 while it runs).
    int Ended()
    {
        int status = 0;
        if (m_child <= 0 || waitpid(m_child, &status, WNOHANG) != m_child)
            return -1;
        m_child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    platform::PseudoTerminal pty;
    std::unique_ptr<bvsim::Bus> bus;
    pid_t m_child = -1;
};

TEST_F(DisplayOnRangeTest, TheClockAndTheShotsOfARunningRange)
{
    // The range: lanes 1-10 on COM1 with their units.
    RangeFolderSetup setup;
    setup.lastLane = 10;
    setup.shotsPerSeries = 10;
    setup.autoSend = false;
    MakeRangeFolder(setup);
    {
        // The program's time two minutes, its first series' timer half a
        // minute: the clock the panel sets for the series (and sets again
        // whenever it shows the series anew) counts them down.
        CBVConfig programs;
        programs.Open(".\\Program.BVC", 1);
        ASSERT_TRUE(programs.IsOpen());
        programs.WriteInt(ProgramItems::kProgramSection, 1, ProgramItems::kKeyCommand, 1200);
        programs.WriteString(ProgramItems::kSerieTiming, 1, 2, "300;0;0;0;0;");
    }
    ASSERT_EQ(pty.Open(), 0);
    auto master = std::make_unique<platform::SerialPort>();
    ASSERT_EQ(master->Adopt(pty.ReleaseMaster()), 0);
    bus = std::make_unique<bvsim::Bus>(std::move(master));
    for (int lane : kLanes)
        ASSERT_TRUE(bus->AddUnit(lane));
    ASSERT_EQ(bus->Start(), 0);
    platform::SetComDevice(1, pty.SlavePath());
    Start();
    ASSERT_TRUE(RunUntil([&] { return Frame().m_tick.startState == TickSchedule::StartState::Running; }, 10000));
    ASSERT_TRUE(Frame().m_socket && Frame().m_socket->IsOpen());

    // The display's folder beside it: ten faces with header and clock.
    ASSERT_EQ(platform::CreateFolders("display"), 0);
    ASSERT_EQ(chdir("display"), 0);
    bvtest::ScopedEnv configHome("XDG_CONFIG_HOME", ".");
    ASSERT_EQ(platform::CopyFile(std::string(BV_BINARY_DIR) + "/lang/BVView.bvt", "BVView.bvt"), 0);
    DisplayFiles::Event(1, "Bane 1", "..");
    std::vector<Slot> faces;
    for (int lane : kLanes)
        faces.push_back({lane, 1, 0});
    DisplayFiles::Picture(1, "Skiver", faces, {{VisItems::kShowPlace, 1}, {VisItems::kShowClock, 1}});
    DisplayFiles::Profile({{1, 10}});
    ASSERT_EQ(chdir(".."), 0);

    // The officer starts the series' clock: two minutes, then half a minute
    // extra. The test's own count begins first, so that the range's clock is
    // never ahead of it and at most `started` behind.
    ASSERT_EQ(objects->clock.GetPeriodTenths(), 1200);
    ASSERT_EQ(objects->clock.GetExtraTenths(), 300);
    QElapsedTimer sinceStart;
    sinceStart.start();
    objects->clock.Start();
    const qint64 started = sinceStart.elapsed();
    Frame().SendClock();

    // The lanes' active records reach the disk with the start-up's take, on
    // its flush thread.
    std::map<int, ActiveRecord> active;
    ASSERT_TRUE(RunUntil([&] {
        for (int lane : kLanes)
            if (objects->comp.ReadActive(lane, active[lane]) != 0)
                return false;
        return true;
    }, 30000));
    CardRecord card;
    ASSERT_EQ(objects->comp.CardFile().ReadRec(active[1].cardRec, &card), 0);

    // The display runs until it is told that the shots are stored, and then
    // looks at every file of its picture once more.
    RunBVVis({"--render", "1", "1", "faces.png", "--folder", "display", "--seconds", std::to_string(kPatienceMs / 1000),
              "--until", "stored", "--report"},
             "report.txt");
    // The shots come while the display looks: once its picture runs, which
    // opens its clock link to the range control. Whatever clock it shows was
    // sent after the last look that found it not yet linked.
    qint64 unlinked = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (Frame().m_socket->PeerCount() > 0 || Ended() >= 0)
            return true;
        unlinked = sinceStart.elapsed();
        return false;
    }, 60000));
    ASSERT_GT(Frame().m_socket->PeerCount(), 0u) << TempFolder::Read("report.txt.err");
    // The range control sends its clock every 25 of its ticks, which a
    // loaded machine stretches past the display's seven seconds: the clock
    // goes out once more now that the display listens, as it does when the
    // officer starts it.
    Frame().SendClock();
    std::vector<KnownShot> shots = SpreadShots(kLanes, 0, 2, card.targetType);
    std::map<int, int> fired;
    for (const KnownShot& s : shots)
        ASSERT_TRUE(bus->QueueShot(s.lane, ++fired[s.lane], s.value, static_cast<int>(s.x * 1000),
                                   static_cast<int>(s.y * 1000), 1, active[s.lane].relay, 1));
    // Every shot on its card, as another program reads the cards: the
    // display is told.
    ASSERT_TRUE(RunUntil([&] {
        CDataComp reader;
        if (reader.Open(1, 0) != 0)
            return false;
        for (int lane : kLanes) {
            ShotListRecord list;
            if (reader.ReadShots(active[lane].relay, lane, list) != 0)
                return false;
            int stored = 0;
            for (const ShotRecord& s : list.shots)
                stored += s.state == CDataComp::kSlotShot;
            if (stored < fired[lane])
                return false;
        }
        return true;
    }, kPatienceMs));
    ASSERT_EQ(platform::WriteFileAtomically("stored", "stored\n"), 0);
    // The range control runs on until the display is done. Its picture is
    // written (under its own name once whole) right after its last tick.
    int status = -1;
    qint64 drawn = -1;
    ASSERT_TRUE(RunUntil([&] {
        if (drawn < 0 && platform::FileExists("faces.png"))
            drawn = sinceStart.elapsed();
        status = Ended();
        return status >= 0;
    }, 60000));
    ProgramRun run{status, TempFolder::Read("report.txt"), TempFolder::Read("report.txt.err")};
    ASSERT_GE(drawn, 0);

    // The clock the range control runs, as it stood at some moment between
    // the display's link and the picture being seen: the header shows one of
    // these. How long before the picture was seen the display drew its
    // header, and how late it read the clock sent to it, are the machine's
    // business (a loaded one draws, writes and reads seconds late); the
    // display's own count between two messages has tests of its own.
    Report r = Report::Parse(run.out);
    std::set<std::string> expected;
    for (qint64 ms = std::max<qint64>(0, unlinked - started); ms <= drawn; ms += 50)
        expected.insert("\"" + DisplayClock::Format(DisplayClock::ShownTenths(2, 1200, 300, static_cast<uint32_t>(ms / 100))) + "\"");
    // The header's last field, in its quotes.
    const std::string clock = r.header.substr(r.header.rfind("\" \"") + 2);
    EXPECT_TRUE(expected.count(clock)) << r.header << ", linked after " << unlinked << " ms, written " << drawn
                                       << " ms after the start\n"
                                       << run.err;
    EXPECT_NE(clock, "\" 0:00\"");
    CheckRender(run, "faces.png", shots, kLanes, true);
}

}  // namespace
}  // namespace bvtest
