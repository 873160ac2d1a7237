// The range officer always knows what runs: a second range control on the
// range folder, or on its line from another folder, is told before it
// writes anything, a line that cannot be
// opened shows on its lanes and the status bar, and a shot the lane cannot
// take (its unit on another relay or competition) stays in sight with lane
// and relay until the officer acts.
#include "tests/range/ui/WindowRange.h"
#include "ChildProgram.h"
#include "Eventually.h"
#include "FolderSums.h"
#include "LoopbackPort.h"
#include "ModalDriver.h"
#include "PluggedUnits.h"

#include "platform/ports/SerialPort.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/UiText.h"
#include "range/shots/HeldShots.h"
#include "range/ui/dialogs/DlgRelay.h"
#include "range/ui/views/LaneImages.h"
#include "range/views/LaneCells.h"

#include <QTest>

#include <csignal>

namespace {

using bvtest::Eventually;
using bvtest::ModalDriver;

class RangeInSightTest : public bvtest::WindowRangeTest {
protected:
    std::string AlertPane() { return Frame().Window()->PaneText(CMainFrame::kAlertPane); }
    std::string WarningPane() { return Frame().Window()->PaneText(CMainFrame::kWarningPane); }
    std::string AlertTip()
    {
        return platform::FromQt(Frame().Window()->PaneWidget(CMainFrame::kAlertPane)->toolTip());
    }
    std::string T(const char* key) { return objects->language.GetText(key); }

    // A BVLeder of its own on the line, offscreen and in Norwegian, its
    // profile in a folder of its name below `outside`.
    static std::vector<std::string> ProgramEnvironment(const std::string& line, const std::string& outside,
                                                       const std::string& name)
    {
        return {"BV_COM1=" + line, "BV_CLOCK_PORT=" + std::to_string(bvtest::FreePort()),
                "QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + outside + "/config-" + name,
                "LC_ALL=nb_NO.UTF-8", "BV_UNSEEN_ANSWER_MS=300"};
    }
    // The test's range folder and a BVLeder of its own running it, its line
    // to units on lanes 1-4; returns once the units heard its start-up. The
    // programs' profiles and outputs lie in a folder outside the range's.
    void StartFirstRangeControl()
    {
        outside = std::make_unique<bvtest::TempFolder>();
        std::filesystem::current_path(folder.Path());
        bvtest::MakeRangeFolder({});
        units = std::make_unique<bvtest::PluggedUnits>(Line(), 1, 4);
        ASSERT_TRUE(units->Ready());
        first = std::make_unique<bvtest::ChildProgram>(std::vector<std::string>{BV_BINARY_DIR "/range/BVLeder"},
                                                       Environment("first"), outside->File("first.txt"));
        ASSERT_TRUE(first->Started());
        ASSERT_TRUE(StartModeHeard(units->Units())) << first->Output();
    }
    std::string Line() { return outside->File("com1"); }
    std::vector<std::string> Environment(const std::string& name)
    {
        return ProgramEnvironment(Line(), outside->Path(), name);
    }
    void TearDown() override
    {
        first.reset();
        units.reset();
        WindowRangeTest::TearDown();
    }
    std::unique_ptr<bvtest::TempFolder> outside;
    std::unique_ptr<bvtest::PluggedUnits> units;
    std::unique_ptr<bvtest::ChildProgram> first;

    // Whether the units heard a range control's start-up put them into the
    // start mode.
    static bool StartModeHeard(bvsim::Bus& bus)
    {
        return bus.WaitFor([&] {
            for (const bvsim::Bytes& b : bus.BroadcastsHeard())
                if (b.size() > 3 && b[1] == 'r' && b[3] == 48)
                    return true;
            return false;
        }, 30000);
    }

    // The officer's new shooters, every lane on one relay.
    void NewShooters(int relay)
    {
        ModalDriver dialogs;
        dialogs.Next(CDlgRelay::IDD, [relay](platform::Dialog& d) {
            d.item(CDlgRelay::IDC_RELAY).setText(std::to_string(relay));
            d.item(CDlgRelay::IDC_OK).click();
        });
        Command(32775, dialogs);
    }
};

// BVLeder runs a range with its line to the units; a second BVLeder started
// on the same folder (the first held still meanwhile, so that its own
// writes do not hide the second's) says that another range control runs
// there and on which computer, and ends without writing a file of the
// folder or taking the line: the first goes on storing the units' shots.
TEST_F(RangeInSightTest, ASecondRangeControlOnTheFolderIsToldBeforeItWritesAnything)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstRangeControl());
    bvsim::Bus& bus = units->Units();
    ASSERT_TRUE(bus.QueueShot(1, 1, 1000, 100, 100));
    ASSERT_TRUE(Eventually([&] { return StoredShots(1, 1) == 1; }, 10000));

    first->Signal(SIGSTOP);
    // Its writes in flight are done before the folder is looked at.
    ASSERT_TRUE(first->WaitForState('T')) << first->Output();
    const auto before = bvtest::FilesBelow(".");
    bvtest::ChildProgram second({BV_BINARY_DIR "/range/BVLeder"}, Environment("second"),
                                outside->File("second.txt"));
    ASSERT_TRUE(second.Started());
    const int ended = second.WaitForEnd(30000);
    const std::string told = second.Output();
    const auto after = bvtest::FilesBelow(".");
    first->Signal(SIGCONT);

    EXPECT_EQ(ended, 1) << told;
    EXPECT_NE(told.find("BVLeder kjører allerede på denne banemappen på maskinen " + platform::ComputerName()),
              std::string::npos)
        << told;
    EXPECT_EQ(bvtest::ChangedFiles(before, after), std::vector<std::string>{});
    EXPECT_NE(bvtest::TempFolder::Read("BVLog.txt").find("Another range control runs on this range folder"),
              std::string::npos);

    // The first still has the line and the folder.
    ASSERT_TRUE(bus.QueueShot(2, 1, 900, 200, 200));
    EXPECT_TRUE(Eventually([&] { return StoredShots(1, 2) == 1; }, 10000)) << first->Output();
    first->Signal(SIGTERM);
    EXPECT_EQ(first->WaitForEnd(), 0) << first->Output();
}

// A range control on another range folder, started on the line the first
// runs (its folder's lines set up so): it finds the line held by the first,
// which holds a range folder, says which line and which folder, and ends
// without writing a file of its own folder; the first goes on storing. A
// plain program on the line is no range control: the line-not-opened table
// below shows the range running on beside it.
TEST_F(RangeInSightTest, ARangeControlOnTheLineOfAnotherRangeFolderIsToldBeforeItWritesAnything)
{
    bvtest::TempFolder second;
    std::filesystem::current_path(second.Path());
    bvtest::MakeRangeFolder({});
    ASSERT_NO_FATAL_FAILURE(StartFirstRangeControl());
    bvsim::Bus& bus = units->Units();

    std::filesystem::current_path(second.Path());
    const auto before = bvtest::FilesBelow(".");
    bvtest::ChildProgram other({BV_BINARY_DIR "/range/BVLeder"}, Environment("second"), outside->File("second.txt"));
    ASSERT_TRUE(other.Started());
    const int ended = other.WaitForEnd(30000);
    const std::string told = other.Output();
    const auto after = bvtest::FilesBelow(".");
    std::filesystem::current_path(folder.Path());

    EXPECT_EQ(ended, 1) << told;
    const std::string firstFolder = std::filesystem::canonical(folder.Path()).string();
    EXPECT_NE(told.find("BVLeder kjører allerede linjen COM1 for banemappen " + firstFolder + "."), std::string::npos)
        << told;
    EXPECT_EQ(bvtest::ChangedFiles(before, after), std::vector<std::string>{});
    EXPECT_NE(bvtest::TempFolder::Read(second.File("BVLog.txt")).find("COM1 is held by the range control of " +
                                                                       firstFolder),
              std::string::npos);

    ASSERT_TRUE(bus.QueueShot(2, 1, 900, 200, 200));
    EXPECT_TRUE(Eventually([&] { return StoredShots(1, 2) == 1; }, 10000)) << first->Output();
    first->Signal(SIGTERM);
    EXPECT_EQ(first->WaitForEnd(), 0) << first->Output();
}

// A range control of another folder on another line of the computer holds
// a line and a range folder, but not this range's line: this range control
// starts beside it, takes its own line and stores its units' shots.
TEST_F(RangeInSightTest, ARangeControlOfAnotherFolderOnAnotherLineLetsThisOneStart)
{
    bvtest::TempFolder second;
    bvtest::MakeRangeFolder({});
    ASSERT_NO_FATAL_FAILURE(StartFirstRangeControl());

    std::filesystem::current_path(second.Path());
    ASSERT_NO_FATAL_FAILURE(StartUnits(1, 4));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_FALSE(Frame().Closed());
    EXPECT_EQ(Frame().Objects().CompetitionNumber(), 1);
    EXPECT_EQ(Frame().Objects().ports[0].state, PortState::Open);
    EXPECT_TRUE(prompter.Questions().empty());
    ASSERT_TRUE(bus->QueueShot(2, 1, 900, 200, 200));
    EXPECT_TRUE(RunUntil([&] { return StoredShots(1, 2) == 1; }, 10000));
    app.reset();

    std::filesystem::current_path(folder.Path());
    first->Signal(SIGTERM);
    EXPECT_EQ(first->WaitForEnd(), 0) << first->Output();
}

// A line whose device is not there, or that another program holds: every
// lane of it shows its line not opened on the first tick, and the status
// bar names the port and why, until the line opens; a new relay made
// meanwhile does not make the lanes look as if their units were about to
// confirm it.
TEST_F(RangeInSightTest, ALineThatCannotBeOpenedShowsOnItsLanesAndTheBar)
{
    struct Case {
        const char* what;
        bool held;  // another program holds the device, else there is none
        const char* why;
    };
    const Case cases[] = {
        {"no device", false, "The line cannot be opened: COM1 (not found)"},
        {"a device another program holds", true, "The line cannot be opened: COM1 (in use by another program)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bvtest::RangeFolderSetup setup;
        setup.lastLane = 3;
        bvtest::MakeRangeFolder(setup);
        platform::PseudoTerminal pty;
        ASSERT_EQ(pty.Open(), 0);
        platform::SerialPort holder;
        if (c.held)
            ASSERT_EQ(holder.Open(pty.SlavePath()), 0);
        platform::SetComDevice(1, c.held ? pty.SlavePath() : folder.File("no-such-port"));
        Start();
        Ticks(1);
        for (int lane = 1; lane <= 3; ++lane) {
            SCOPED_TRACE(lane);
            EXPECT_EQ(Lane(lane).lineStatus, LineStatus::kLineNotOpen);
            EXPECT_EQ(LaneCells::StatusImage(*objects, lane), LineStatus::kLineNotOpen);
        }
        EXPECT_EQ(AlertPane(), c.why);
        // Its mark is a white sign, barred: no other mark shows so much white.
        auto light = [](int index) {
            const QImage image = LaneImages::Image(index).toImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    n += c.alpha() > 200 && c.red() > 220 && c.green() > 220 && c.blue() > 220;
                }
            return n;
        };
        for (int index = 0; index < LaneImages::kCount; ++index)
            if (index != LineStatus::kLineNotOpen)
                EXPECT_GT(light(LineStatus::kLineNotOpen), 2 * light(index)) << index;

        NewShooters(2);
        // The new relay's cards reach the disk on the take's thread, and the
        // lanes' work waits for them: a tick once they are there marks the
        // lanes, and every tick after keeps them so.
        EXPECT_TRUE(RunUntil([&] {
            Ticks(1);
            return Lane(2).card.relay == 2 && Lane(2).lineStatus == LineStatus::kLineNotOpen;
        }, 10000)) << static_cast<int>(Lane(2).lineStatus);
        Ticks(3);
        EXPECT_EQ(Lane(2).card.relay, 2);
        EXPECT_EQ(Lane(2).lineStatus, LineStatus::kLineNotOpen);
        EXPECT_EQ(AlertPane(), c.why);
        app.reset();
        objects.reset();
        std::filesystem::remove_all("Comp1");
    }
}

// Units left on relay 2 while the range control has its lanes on relay 1:
// lane 2's shot is held, named with lane and relay on the status bar for as
// long as it takes (the warning of the moment goes after 150 ticks, the
// alert does not), and stored on relay 2's card once the officer puts the
// lanes on relay 2. A shot of another competition waits the same way until
// the officer, shown every held shot, puts them aside.
TEST_F(RangeInSightTest, AShotOfAUnitOnAnotherRelayStaysInSightUntilTheOfficerActs)
{
    bvtest::RangeFolderSetup setup;
    setup.lastLane = 3;
    bvtest::MakeRangeFolder(setup);
    StartUnits(1, 3);
    StartProgram();
    ASSERT_TRUE(RunUntil([&] { return Lane(2).lineStatus == LineStatus::kAnswers; }));

    ASSERT_TRUE(bus->QueueShot(2, 1, 1050, 100, 200, 1, 2, 1));
    ASSERT_TRUE(RunUntil([&] { return !Frame().Range().intake.Held().Empty(); }));
    const std::string held = "Shots for another relay wait (lane/relay): 2/2 (1)";
    EXPECT_EQ(AlertPane(), held);
    // Its tip says that a click shows them.
    EXPECT_EQ(AlertTip(), "Click to see the shots and put them aside");
    EXPECT_EQ(WarningPane(), T("IDS_WRN_ILLEGAL_RELAY"));
    Ticks(160);
    EXPECT_EQ(WarningPane(), "");
    EXPECT_EQ(AlertPane(), held);
    EXPECT_EQ(StoredShots(1, 2), 0);

    NewShooters(2);
    ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 2) == 1; }));
    EXPECT_EQ(AlertPane(), "");
    EXPECT_EQ(AlertTip(), "");
    EXPECT_TRUE(Frame().Range().intake.Held().Empty());

    // A shot of competition 2 while competition 1 is open: held; the
    // officer clicks the alert, reads lane and competition with the shot's
    // number, and puts it aside.
    ASSERT_TRUE(bus->QueueShot(3, 4, 990, 100, 200, 1, 2, 2));
    ASSERT_TRUE(RunUntil([&] { return !Frame().Range().intake.Held().Empty(); }));
    EXPECT_EQ(AlertPane(), "Shots for another competition wait (lane/competition): 3/2 (1)");
    prompter.Clear();
    prompter.AnswerMessage(platform::IDNO);
    QTest::mouseClick(Frame().Window()->PaneWidget(CMainFrame::kAlertPane), Qt::LeftButton);
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_NE(prompter.Questions()[0].text.find("Shots for another competition wait (lane/competition):\n  3/2: 4\n"),
              std::string::npos)
        << prompter.Questions()[0].text;
    // No is the default: Enter pressed without reading keeps them.
    EXPECT_EQ(prompter.Questions()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(prompter.Questions()[0].defaultButton, 1);
    EXPECT_NE(AlertPane(), "");
    prompter.AnswerMessage(platform::IDYES);
    QTest::mouseClick(Frame().Window()->PaneWidget(CMainFrame::kAlertPane), Qt::LeftButton);
    EXPECT_EQ(AlertPane(), "");
    EXPECT_EQ(AlertTip(), "");
    EXPECT_NE(Log().find("Held shot put aside by the officer: Lane=3 Competition=2 Relay=2 Shot=4"),
              std::string::npos);
}

// Shots held for another relay outlive the range control: started again
// with its unit still on relay 2, the range shows them on the status bar at
// once and lists them when the officer looks, from the file the held shots
// are kept in; put on relay 2, the lane stores each of them once, and the
// file goes.
TEST_F(RangeInSightTest, ShotsHeldForAnotherRelayAreShownAgainAfterARestart)
{
    bvtest::RangeFolderSetup setup;
    setup.lastLane = 3;
    bvtest::MakeRangeFolder(setup);
    StartUnits(1, 3);
    StartProgram();
    ASSERT_TRUE(RunUntil([&] { return Lane(2).lineStatus == LineStatus::kAnswers; }));
    ASSERT_TRUE(bus->QueueShot(2, 1, 1050, 100, 200, 1, 2, 1));
    ASSERT_TRUE(bus->QueueShot(2, 2, 990, 300, 100, 1, 2, 1));
    ASSERT_TRUE(RunUntil([&] { return Frame().Range().intake.Held().Shots().size() == 2; }));
    EXPECT_TRUE(std::filesystem::exists("HeldShots.bvd"));

    app.reset();
    objects.reset();
    StartProgram();
    const std::string held = "Shots for another relay wait (lane/relay): 2/2 (2)";
    EXPECT_EQ(AlertPane(), held);
    EXPECT_EQ(AlertTip(), "Click to see the shots and put them aside");
    prompter.Clear();
    prompter.AnswerMessage(platform::IDNO);
    QTest::mouseClick(Frame().Window()->PaneWidget(CMainFrame::kAlertPane), Qt::LeftButton);
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_NE(prompter.Questions()[0].text.find("Shots for another relay wait (lane/relay):\n  2/2: 1, 2\n"),
              std::string::npos)
        << prompter.Questions()[0].text;
    EXPECT_EQ(AlertPane(), held);
    EXPECT_EQ(StoredShots(2, 2), 0);

    NewShooters(2);
    ASSERT_TRUE(RunUntil([&] { return StoredShots(2, 2) == 2; }));
    EXPECT_EQ(AlertPane(), "");
    EXPECT_TRUE(Frame().Range().intake.Held().Empty());
    EXPECT_FALSE(std::filesystem::exists("HeldShots.bvd"));
    Ticks(20);
    EXPECT_EQ(StoredShots(2, 2), 2);
}

}  // namespace
