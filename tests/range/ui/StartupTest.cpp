// The range control's start-up on the first tick, its questions and its close.
#include "ModalGuard.h"
#include "tests/range/FrameFixture.h"
#include "tests/range/OutsideStandIn.h"

#include "foundation/comp/DataComp.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/ui/net/BVSocket.h"
#include "foundation/ui/windows/LockSplitter.h"
#include "line/BVSerCom.h"
#include "line/outside/CVI9001.h"
#include "line/ui/BVSWLoad.h"
#include "platform/files/FileSystem.h"
#include "platform/ports/PseudoTerminal.h"
#include "platform/system/Clock.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/FrameWnd.h"
#include "range/base/QuestionBox.h"
#include "range/ui/DlgAsk.h"
#include "range/ui/DlgLineSpy.h"
#include "range/ui/FrameViews.h"
#include "range/ui/views/FormPanel.h"
#include "range/ui/dialogs/DlgRelay.h"
#include "range/ui/RangeStartup.h"
#include "range/ui/setup/DlgComp.h"
#include "range/ui/setup/DlgInterface.h"
#include "platform/ports/SerialPort.h"
#include "tools/bvsim/lib/Bus.h"

#include "Eventually.h"
#include "FlushesByThread.h"
#include "ModalDriver.h"
#include "TempFolder.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>

#include <unistd.h>

namespace {

using bvtest::RangeFolderSetup;

class StartupTest : public bvtest::RangeFrameTest {
protected:
    // A simulated range with its line on a channel: the start-up question
    // comes at the first tick.
    static void MakeSimulatedRange(int competition = 1)
    {
        RangeFolderSetup setup;
        setup.competition = competition;
        setup.com = 0;
        setup.simulation = true;
        bvtest::MakeRangeFolder(setup);
        CBVConfig range;
        range.Open(".\\BVLeder.bvc", 1);
        CRangeSettings::WriteChannel(range, 0, {1, 1, 4});
    }
};

TEST(StartupWord, WorkshopModeByTheWordAfterTheName)
{
    struct Case {
        const char* line;
        bool production;
    };
    const Case cases[] = {
        {"BVLeder", false},
        {"BVLeder VERKSTEDER", true},
        {"BVLeder verksteder", true},       // compared in capitals
        {"BVLeder VerkSteder more", true},  // only the first word counts
        {"BVLeder other", false},
        {"BVLeder VERKSTEDERX", false},
        {"BVLeder ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RangeStartup::IsProductionMode(c.line), c.production) << c.line;
}

// The workshop started where the program's texts are not (a source checkout)
// works beside the program, where they are: its loader has every text in
// Norwegian, and its settings and log stay out of the folder it was started in.
TEST(StartupWord, WorkshopWorksWhereTheProgramsTextsAre)
{
    bvtest::TempFolder root;
    namespace fs = std::filesystem;
    for (const char* folder : {"checkout", "range", "program", "bare", "locked"})
        fs::create_directory(root.File(folder));
    for (const char* folder : {"range", "program", "locked"})
        bvtest::TempFolder::Write(root.File(std::string(folder) + "/BVRange.bvt"), "texts");
    fs::permissions(root.File("locked"), fs::perms::owner_write, fs::perm_options::remove);
    const bool rootWritesAnyway = ::access(root.File("locked").c_str(), W_OK) == 0;
    struct Case {
        const char* working;
        const char* program;
        const char* chosen;
    };
    const Case cases[] = {
        {"checkout", "program", "program"},  // started in the source tree
        {"range", "program", "range"},       // a range folder keeps its own
        {"checkout", "bare", "checkout"},    // no texts beside the program either
        {"checkout", "", "checkout"},        // the program's folder unknown
        {"checkout", "locked", rootWritesAnyway ? "locked" : "checkout"},  // one it may not write
    };
    for (const Case& c : cases) {
        const std::string program = *c.program ? root.File(c.program) : "";
        EXPECT_EQ(RangeStartup::WorkshopFolder(root.File(c.working), program), root.File(c.chosen))
            << c.working << " " << c.program;
    }
    fs::permissions(root.File("locked"), fs::perms::owner_write, fs::perm_options::add);
}

// Each start-up that cannot open a competition tells why, and the program
// closes on the first tick.
TEST_F(StartupTest, WithoutACompetitionTheProgramCloses)
{
    struct Case {
        const char* name;
        RangeFolderSetup setup;
        bool removeFolder;
        const char* log;
        const char* message;
    };
    RangeFolderSetup none;
    none.competition = -1;
    const Case cases[] = {
        {"no competition", none, false, "No valid competition selected!", "No valid competition selected"},
        {"competition folder missing", {}, true, "Comp1: missing", "Cannot read the file\nComp1: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;  // each case on a range folder of its own
        bvtest::MakeRangeFolder(c.setup);
        if (c.removeFolder)
            std::filesystem::remove_all("Comp1");
        prompter.Clear();
        // The officer is offered the competition choice first, and cancels it.
        bvtest::ModalDriver dialogs;
        dialogs.Cancel(CDlgComp::IDD);
        Start();
        Ticks(1);
        EXPECT_TRUE(dialogs.Done());
        EXPECT_TRUE(Frame().Closed());
        EXPECT_NE(Log().find(c.log), std::string::npos);
        ASSERT_EQ(prompter.Questions().size(), 1u);
        EXPECT_EQ(prompter.Questions()[0].text, c.message);
        EXPECT_EQ(Frame().Objects().CompetitionNumber(), -1);
        app.reset();
    }
}

// A box of the start-up (a file it cannot read) shows over the window as it
// will stay: the lane list and the panel laid out at the window's size, not
// squeezed to the sizes they were made with.
TEST_F(StartupTest, AStartUpBoxShowsOverTheLaidOutWindow)
{
    // What the panes measure while the box is up.
    struct MeasuringPrompter : platform::ScriptedPrompter {
        std::function<void()> measure;
        int Message(const platform::MessageRequest& request) override
        {
            measure();
            return ScriptedPrompter::Message(request);
        }
    };
    struct Case {
        const char* file;  // spoilt with a header no program writes
        const char* box;   // the box names it
    };
    const Case cases[] = {
        {"BVLeder.bvc", "BVLeder.bvc: damaged header"},
        {"Comp1/Card.BVD", "Comp1\\Card.BVD: damaged header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        bvtest::TempFolder caseFolder;
        bvtest::MakeRangeFolder({});
        {
            CDataComp comp;  // the competition's record files, as a start makes them
            ASSERT_EQ(comp.Open(1, 1), 0);
        }
        const std::string bytes = bvtest::TempFolder::Read(c.file);
        bvtest::TempFolder::Write(c.file, std::string(bytes.size(), 'x'));
        MeasuringPrompter boxes;
        int windowWidth = 0, listColumn = 0, minimum = 0, panelLeft = 0;
        boxes.measure = [&] {
            platform::FrameWnd* w = Frame().Window();
            windowWidth = w->width();
            Frame().Views().OuterSplitter()->GetColumnInfo(0, listColumn, minimum);
            panelLeft = Frame().Views().Panel()->mapTo(w, QPoint(0, 0)).x();
        };
        platform::SetPrompter(&boxes);
        Start();
        Ticks(1);
        platform::SetPrompter(&prompter);
        ASSERT_EQ(boxes.Questions().size(), 1u);
        EXPECT_NE(boxes.Questions()[0].text.find(c.box), std::string::npos) << boxes.Questions()[0].text;
        const int panelWidth = Frame().Views().Panel()->PanelWidth();
        ASSERT_GT(windowWidth, panelWidth + 100);
        EXPECT_EQ(listColumn, windowWidth - panelWidth - 21);
        EXPECT_GE(panelLeft, listColumn);
        app.reset();
    }
}

// The workshop sees only the software loader, in Norwegian, whatever the
// range's language; closing it closes the program.
TEST_F(StartupTest, WorkshopModeShowsOnlyTheLoaderAndClosesWithIt)
{
    bvtest::MakeRangeFolder({});
    setenv("BV_FTD2XX", BV_BINARY_DIR "/standin/libftd2xx.so", 1);
    CLanguageTable norwegian;
    ASSERT_EQ(norwegian.Load("BVRange.bvt", "NO"), 0);
    Start("BVLeder verksteder");
    ASSERT_NE(objects->language.GetText("C_BVSWLOAD_STRING_CAPTION"), norwegian.GetText("C_BVSWLOAD_STRING_CAPTION"));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* loader = dynamic_cast<CBVSWLoad*>(QApplication::activeModalWidget());
        ASSERT_NE(loader, nullptr);
        seen = true;
        EXPECT_EQ(loader->Caption(), norwegian.GetText("C_BVSWLOAD_STRING_CAPTION"));
        EXPECT_EQ(loader->item(CBVSWLoad::IDC_EXIT).text(), "Avslutt");
        EXPECT_TRUE(Frame().Window()->isMinimized());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != loader && w->isVisible())
                EXPECT_TRUE(w->isMinimized()) << w->metaObject()->className();
        // Competitions, lines and clock link stay closed.
        EXPECT_FALSE(objects->comp.IsOpen());
        loader->item(CBVSWLoad::IDC_EXIT).click();
    });
    const bvtest::ExpectModal loaderRuns(CBVSWLoad::IDD);
    Ticks(1);
    unsetenv("BV_FTD2XX");
    EXPECT_TRUE(seen);
    EXPECT_EQ(Frame().m_tick.startState, TickSchedule::StartState::Running);
    EXPECT_TRUE(Frame().Closed());
    EXPECT_TRUE(prompter.Questions().empty());
    EXPECT_TRUE(platform::FileExists(".\\Admin.ini"));
}

// A language file that is missing or unreadable is logged once, and the
// program shows the English texts built into it, the same as the file's.
TEST_F(StartupTest, WithoutItsLanguageFileTheProgramShowsBuiltInEnglish)
{
    CLanguageTable english;
    ASSERT_GT(english.Load(std::string(BV_BINARY_DIR) + "/lang/BVRange.bvt", "EN"), 0);
    ASSERT_EQ(static_cast<int>(BuiltInRangeTexts().size()), english.GetCount());
    struct Case {
        const char* name;
        const char* bytes;  // of BVRange.bvt; none: missing
        const char* logged;
    };
    const Case cases[] = {
        {"Missing", nullptr, "BVRange.bvt: missing"},
        {"Garbage", "xxxxxxxxxxxxxxxxxxxx", "BVRange.bvt: unreadable"},
        {"Empty", "", "BVRange.bvt: unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;
        bvtest::MakeRangeFolder({});
        std::filesystem::remove("BVRange.bvt");
        if (c.bytes)
            bvtest::TempFolder::Write("BVRange.bvt", c.bytes);
        Start();
        std::string log = Log();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(log.find("BVRange.bvt"), log.rfind("BVRange.bvt")) << log;
        for (const CLanguageTable::Entry& e : BuiltInRangeTexts())
            EXPECT_EQ(objects->language.GetText(e.key), english.GetText(e.key)) << e.key;
        EXPECT_EQ(platform::TextOfKey("IDR_MAINFRAME"), english.GetText("IDR_MAINFRAME"));
        app.reset();
        objects.reset();
    }
}

TEST_F(StartupTest, FirstTickOpensCompetitionLinesAndClockLink)
{
    RangeFolderSetup setup;
    setup.firstLane = 2;
    setup.lastLane = 5;
    bvtest::MakeRangeFolder(setup);
    {
        // A competition run before: its panel's mark kind is stored (the
        // first start of a new one stores it as the panel is first read).
        CBVConfig comp;
        comp.Open(CompSettings::FileOf(".\\", 1), 1);
        WriteItem(comp, CompSettings::kMarkKind, 1);
        // The computer's name of a range control that ended as it should.
        CBVConfig range;
        range.Open(".\\BVLeder.bvc", 1);
        WriteItem(range, RangeItems::kComputerName, std::string());
    }
    // The line of channel 1 cannot open.
    platform::SetComDevice(1, folder.File("no-such-port"));
    Start();
    // The first focus arms the tick; nothing is opened before it runs.
    EXPECT_EQ(Frame().m_tick.startState, TickSchedule::StartState::FirstFocus);
    EXPECT_EQ(Frame().Objects().CompetitionNumber(), -1);
    {
        // The competition's new record files and the lanes' new cards reach
        // the disk beside the window, on threads of their own: the window's
        // thread makes no record file durable itself, nor the new files it
        // opens, nor the range's and the competition's settings.
        bvtest::FlushesByThread flushes;
        Ticks(1);
        Frame().Range().take.Settle(true);
        EXPECT_EQ(flushes.Own(), 0);
        EXPECT_EQ(flushes.OwnNew(), 0);
        EXPECT_EQ(flushes.OwnSettings(), 0) << flushes.OwnSettingsNames();
        EXPECT_GT(flushes.Others(), 0);
    }

    EXPECT_FALSE(Frame().Closed());
    EXPECT_EQ(Frame().Objects().CompetitionNumber(), 1);
    EXPECT_EQ(Frame().Objects().ports[0].state, PortState::Failed);
    EXPECT_NE(Log().find("Failed to open Com1"), std::string::npos);
    // The displays still get their clock link.
    ASSERT_TRUE(Frame().m_socket);
    EXPECT_TRUE(Frame().m_socket->IsOpen());
    EXPECT_GT(Frame().m_socket->LocalPort(), 0);
    // Written beside the window, soon after.
    EXPECT_TRUE(bvtest::Eventually([&] { return RangeText(RangeItems::kComputerName) == platform::ComputerName(); }))
        << RangeText(RangeItems::kComputerName);

    // Every lane of the competition got its card for relay 1, on the disk as
    // another program reads it.
    CDataComp comp;
    ASSERT_EQ(comp.Open(1, 0), 0);
    for (int lane = 1; lane <= 6; ++lane) {
        SCOPED_TRACE(lane);
        bool active = lane >= 2 && lane <= 5;
        EXPECT_EQ(Lane(lane).enabled, active ? 1 : 0);
        ActiveRecord a;
        EXPECT_EQ(comp.ReadActive(lane, a), active ? 0 : -1);
        if (active) {
            EXPECT_EQ(a.relay, 1);
            EXPECT_NE(a.cardRec, 0);
            EXPECT_EQ(Lane(lane).card.relay, 1);
            EXPECT_EQ(Lane(lane).card.lane, lane);
        }
    }
    // The final marking's record, cleared.
    ActiveRecord zero;
    EXPECT_EQ(comp.ReadActive(0, zero), 0);
    EXPECT_EQ(zero.seriesState, 129);
    EXPECT_EQ(Frame().Window()->Caption(), "BVLeder - Test 1");
}

// The start-up box waits 15 ticks for the targets; when not one of them told
// its state, it says so.
TEST_F(StartupTest, StartupQuestion)
{
    struct Case {
        const char* name;
        int competition;
        bool question;
    };
    const Case cases[] = {
        {"a lane not heard in a competition", 1, true},
        // In the practice competition a lane not heard is no difference.
        {"practice competition", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;  // each case on a range folder of its own
        MakeSimulatedRange(c.competition);
        Start();
        Ticks(1);
        ASSERT_FALSE(Frame().Closed());
        CDlgAsk* box = Frame().Questions().AskBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsOpen());
        EXPECT_EQ(Frame().Questions().Asking(), AskState::Startup);
        EXPECT_EQ(box->Caption(), "Start-up");
        EXPECT_FALSE(box->item(CDlgAsk::IDC_BUTTON1).visible());
        // The first tick counted one; the bar fills towards the end.
        Ticks(13);
        EXPECT_EQ(Frame().Questions().Asking(), AskState::Startup);
        EXPECT_TRUE(box->item(CDlgAsk::IDC_PROGRESS).visible());
        EXPECT_EQ(box->item(CDlgAsk::IDC_PROGRESS).pos(), 94);
        Ticks(1);
        if (c.question) {
            EXPECT_EQ(Frame().Questions().Asking(), AskState::Startup);
            EXPECT_TRUE(box->IsOpen());
            EXPECT_EQ(box->Line(0), "No target answered");
            EXPECT_FALSE(box->item(CDlgAsk::IDC_BUTTON1).visible());
            EXPECT_FALSE(box->item(CDlgAsk::IDC_BUTTON2).visible());
            EXPECT_FALSE(box->item(CDlgAsk::IDC_PROGRESS).visible());
            // Cancel leaves everything as it is.
            box->item(CDlgAsk::IDC_BUTTON4).click();
            EXPECT_FALSE(box->IsOpen());
            EXPECT_EQ(Frame().Objects().CompetitionNumber(), 1);
        } else {
            EXPECT_FALSE(box->IsOpen());
        }
        EXPECT_EQ(Frame().Questions().Asking(), AskState::None);
        app.reset();
    }
}

// Fifty units on one bus need longer than the fixed wait to report their
// lane states after the reset: the question waits for them, and with every
// unit on the range's competition and relay it closes without asking.
TEST_F(StartupTest, TheStartupQuestionWaitsForEveryUnitOfABusyLine)
{
    RangeFolderSetup setup;
    setup.lastLane = 50;
    bvtest::MakeRangeFolder(setup);
    platform::PseudoTerminal pty;
    ASSERT_EQ(pty.Open(), 0);
    auto master = std::make_unique<platform::SerialPort>();
    ASSERT_EQ(master->Adopt(pty.ReleaseMaster()), 0);
    bvsim::Bus bus(std::move(master));
    for (int lane = 1; lane <= 50; ++lane)
        ASSERT_TRUE(bus.AddUnit(lane));
    bus.SetTarget(0, 1, 1, 1, 1);
    ASSERT_EQ(bus.Start(), 0);
    platform::SetComDevice(1, pty.SlavePath());
    Start();
    ASSERT_TRUE(RunUntil([&] { return Frame().Questions().Asking() == AskState::Startup; }, 10000));
    QPointer<CDlgAsk> box = Frame().Questions().AskBox();
    ASSERT_NE(box, nullptr);
    EXPECT_GT(Frame().m_tick.askCountdown, 15);
    bool asked = false;
    EXPECT_TRUE(RunUntil([&] {
        asked |= box && box->Line(0) == "The targets are set to another competition or relay";
        return Frame().Questions().Asking() == AskState::None;
    }, 60000));
    EXPECT_FALSE(asked);
    for (int lane = 1; lane <= 50; ++lane)
        EXPECT_EQ(Frame().Objects().lanes[lane].startupDifference, 0) << lane;
    app.reset();
    bus.Stop();
    platform::SetComDevice(1, "");
}

// Units on a bus of the test's own, for COM1; none when last is 0.
class UnitsOnPty {
public:
    bool Start(int last, const std::function<void(bvsim::Bus&)>& set)
    {
        if (m_pty.Open() != 0)
            return false;
        auto master = std::make_unique<platform::SerialPort>();
        if (master->Adopt(m_pty.ReleaseMaster()) != 0)
            return false;
        bus = std::make_unique<bvsim::Bus>(std::move(master));
        for (int lane = 1; lane <= last; ++lane)
            bus->AddUnit(lane);
        set(*bus);
        if (bus->Start() != 0)
            return false;
        platform::SetComDevice(1, m_pty.SlavePath());
        return true;
    }
    ~UnitsOnPty()
    {
        if (bus)
            bus->Stop();
        platform::SetComDevice(1, "");
    }
    std::unique_ptr<bvsim::Bus> bus;

private:
    platform::PseudoTerminal m_pty;
};

// The shots stored on a lane's card of competition 1, as another program
// reads them.
int StoredShots(int relay, int lane)
{
    CDataComp reader;
    ShotListRecord list;
    if (reader.Open(1, 0) != 0 || reader.ReadShots(relay, lane, list) != 0)
        return 0;
    int n = 0;
    for (const ShotRecord& s : list.shots)
        n += s.state == CDataComp::kSlotShot;
    return n;
}

// The officer is asked to leave the competition only when a target reports
// another competition or relay, and the question names the lane and what it
// reports. No target heard (a line that did not open, a bus without units)
// is said as it is, with nothing to choose; a range restarted in the middle
// of a relay, whose units stand idle on its competition and relay, asks
// nothing, whether it was stopped or killed (its files as they were on the
// disk while it ran).
TEST_F(StartupTest, TheStartupBoxSaysWhatTheTargetsReport)
{
    enum class Before { Nothing, Stop, Kill };
    struct Case {
        const char* name;
        const char* device;  // COM1's device; null: the units' pseudo-terminal
        int units;           // on lanes 1..units
        Before before;
        int laneOnRelay2;    // that lane's unit shoots relay 2; 0 none
        std::vector<std::string> lines;  // the box's message; empty: no box
        bool choice;                     // the question's Choose competition and Practice
    };
    const std::string noneAnswered = "No target answered";
    const Case cases[] = {
        {"line not opened", "/nonexistent/ttyBV", 0, Before::Nothing, 0, {noneAnswered}, false},
        {"all units on the relay, after a stop mid-relay", nullptr, 4, Before::Stop, 0, {}, false},
        {"all units on the relay, after a kill mid-relay", nullptr, 4, Before::Kill, 0, {}, false},
        {"one unit on another relay", nullptr, 4, Before::Nothing, 3,
         {"The targets are set to another competition or relay", "Lane 3: competition 1, relay 2"}, true},
        {"no unit answering", nullptr, 0, Before::Nothing, 0, {noneAnswered}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;
        bvtest::MakeRangeFolder({});
        if (c.before != Before::Nothing) {
            // Shots of relay 1 on every lane, and the range goes down with
            // the relay half shot.
            UnitsOnPty first;
            ASSERT_TRUE(first.Start(c.units, [](bvsim::Bus& bus) { bus.SetTarget(0, 1, 1, 1, 1); }));
            Start();
            ASSERT_TRUE(RunUntil([&] { return Frame().Questions().Asking() == AskState::None; }, 30000));
            for (int lane = 1; lane <= c.units; ++lane)
                for (int shot = 1; shot <= 2; ++shot)
                    ASSERT_TRUE(first.bus->QueueShot(lane, shot, 1000, 100 * shot, 0));
            ASSERT_TRUE(RunUntil([&] {
                for (int lane = 1; lane <= c.units; ++lane)
                    if (StoredShots(1, lane) != 2)
                        return false;
                return true;
            }, 30000));
            const std::filesystem::path onDisk = caseFolder.Path() + ".disk";
            if (c.before == Before::Kill)
                std::filesystem::copy(caseFolder.Path(), onDisk, std::filesystem::copy_options::recursive);
            app.reset();
            if (c.before == Before::Kill) {
                for (const auto& entry : std::filesystem::directory_iterator(caseFolder.Path()))
                    std::filesystem::remove_all(entry.path());
                std::filesystem::copy(onDisk, caseFolder.Path(), std::filesystem::copy_options::recursive);
                std::filesystem::remove_all(onDisk);
            }
        }
        UnitsOnPty units;
        ASSERT_TRUE(units.Start(c.units, [&](bvsim::Bus& bus) {
            // Restarted units stand idle; the one on relay 2 shoots it.
            bus.SetTarget(0, 0, 1, 1, 1);
            if (c.laneOnRelay2 != 0)
                bus.SetTarget(c.laneOnRelay2, 1, 2, 1, 1);
        }));
        if (c.device)
            platform::SetComDevice(1, c.device);
        Start();
        ASSERT_TRUE(RunUntil([&] { return Frame().Questions().Asking() == AskState::Startup; }, 10000));
        QPointer<CDlgAsk> box = Frame().Questions().AskBox();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(RunUntil([&] {
            return Frame().Questions().Asking() == AskState::None || (box && !box->Line(0).empty());
        }, 60000));
        if (c.lines.empty()) {
            EXPECT_EQ(Frame().Questions().Asking(), AskState::None);
            EXPECT_FALSE(box && box->IsOpen());
        } else {
            ASSERT_TRUE(box && box->IsOpen());
            for (size_t i = 0; i < CDlgAsk::kLines; ++i)
                EXPECT_EQ(box->Line(static_cast<int>(i)), i < c.lines.size() ? c.lines[i] : "") << i;
            EXPECT_EQ(box->item(CDlgAsk::IDC_BUTTON1).visible(), c.choice);
            EXPECT_EQ(box->item(CDlgAsk::IDC_BUTTON2).visible(), c.choice);
            EXPECT_TRUE(box->item(CDlgAsk::IDC_BUTTON4).visible());
            if (c.choice)
                EXPECT_EQ(box->item(CDlgAsk::IDC_BUTTON2).text(), "Practice");
            else
                EXPECT_EQ(box->item(CDlgAsk::IDC_BUTTON4).text(), "OK");
            // Closing it leaves the range on its competition.
            box->item(CDlgAsk::IDC_BUTTON4).click();
            EXPECT_FALSE(box->IsOpen());
            EXPECT_EQ(Frame().Questions().Asking(), AskState::None);
        }
        EXPECT_EQ(Frame().Objects().CompetitionNumber(), 1);
        app.reset();
    }
}

// The ticks run faster than the line here (the test gives them, each once
// the disk has what the tick before wrote), as on a computer whose line
// falls behind. When the countdown runs out while a unit's report may still
// come (its line has not asked it twice, or it answers and has more to
// send), the question waits on for it: as long as the unit keeps sending,
// and at most twice its wait after it fell silent; a unit that never
// answers does not hold it.
TEST_F(StartupTest, TheStartupQuestionWaitsOnForAReportStillOnItsWay)
{
    enum class Lane3 { Prompt, Late, Never };
    struct Case {
        const char* name;
        Lane3 lane3;      // lane 3's unit (on relay 2): its report comes before the end, after it, never
        bool lane4Unit;   // false: nothing answers on lane 4
        bool heldAtEnd;   // the question waits on when the countdown has run out
        std::vector<std::string> lines;  // what it asks in the end; empty: it closes without asking
    };
    const std::vector<std::string> lane3OnRelay2 = {"The targets are set to another competition or relay",
                                                    "Lane 3: competition 1, relay 2"};
    const Case cases[] = {
        {"a unit that never answers holds nothing", Lane3::Prompt, false, false, lane3OnRelay2},
        {"a report that comes after the countdown", Lane3::Late, true, true, lane3OnRelay2},
        {"a unit that sends on and on, then falls silent before its report", Lane3::Never, true, true, {}},
    };
    const int wait = StartupWaitTicks(4, false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;
        bvtest::MakeRangeFolder({});
        std::mutex heardLock;
        std::set<int> reported;  // lanes whose lane state the range acknowledged
        UnitsOnPty units;
        ASSERT_TRUE(units.Start(c.lane4Unit ? 4 : 3, [&](bvsim::Bus& bus) {
            bus.SetTarget(0, 1, 1, 1, 1);
            bus.SetTarget(3, 1, 2, 1, 1);
            // Lane 3's unit has more to send than it gets through before
            // its report: its mode confirmations, again and again.
            if (c.lane3 != Lane3::Prompt)
                for (int i = 0; i < 5000; ++i)
                    bus.QueueMessage(3, {0x40, 0xB2, 3, 0});
            bus.SetListener([&](const bvsim::BusEvent& e) {
                if (e.kind == bvsim::BusEvent::Acknowledged && e.bytes.size() > 1 && e.bytes[1] == 0xB3) {
                    std::lock_guard<std::mutex> hold(heardLock);
                    reported.insert(e.lane);
                }
            });
        }));
        auto reportedAll = [&](std::initializer_list<int> lanes) {
            std::lock_guard<std::mutex> hold(heardLock);
            for (int lane : lanes)
                if (!reported.count(lane))
                    return false;
            return true;
        };
        auto tick = [&](int n) {
            for (int i = 0; i < n; ++i) {
                ASSERT_TRUE(bvtest::Eventually([&] { return Frame().Range().take.Settle(false); }));
                Ticks(1);
            }
        };
        Start();
        Ticks(1);
        ASSERT_EQ(Frame().Questions().Asking(), AskState::Startup);
        QPointer<CDlgAsk> box = Frame().Questions().AskBox();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(Frame().m_tick.askCountdown, wait - 1);
        // Before the countdown runs out: the prompt units have reported, lane
        // 3's unit has sent something (it is there), and lane 4's silent
        // slot was asked twice since the reset.
        auto slotOf = [&](int lane) {
            return Frame().Objects().ports[Lane(lane).channel].line->GetLaneSlot(lane);
        };
        ASSERT_TRUE(bvtest::Eventually([&] {
            if (c.lane3 == Lane3::Prompt ? !reportedAll({1, 2, 3}) : !reportedAll({1, 2, 4}))
                return false;
            if (c.lane3 != Lane3::Prompt && slotOf(3)->okReceive.load() == Lane(3).startupCounts.okReceive)
                return false;
            return c.lane4Unit || slotOf(4)->failedPoll.load() >= Lane(4).startupCounts.failedPoll + 2;
        }));
        tick(wait - 1);
        auto expectAsked = [&](const std::vector<std::string>& lines) {
            if (lines.empty()) {
                EXPECT_EQ(Frame().Questions().Asking(), AskState::None);
                EXPECT_FALSE(box && box->IsOpen());
                return;
            }
            EXPECT_EQ(Frame().Questions().Asking(), AskState::Startup);
            ASSERT_TRUE(box && box->IsOpen());
            for (size_t i = 0; i < CDlgAsk::kLines; ++i)
                EXPECT_EQ(box->Line(static_cast<int>(i)), i < lines.size() ? lines[i] : "") << i;
        };
        if (!c.heldAtEnd) {
            expectAsked(c.lines);
            app.reset();
            continue;
        }
        // Waiting on, the box shows what it showed while it counted down.
        EXPECT_EQ(Frame().Questions().Asking(), AskState::Startup);
        ASSERT_TRUE(box && box->IsOpen());
        EXPECT_EQ(box->Line(0), "");
        EXPECT_FALSE(box->item(CDlgAsk::IDC_BUTTON1).visible());
        if (c.lane3 == Lane3::Late) {
            // The unit gets through: its report follows at its next turn.
            ASSERT_TRUE(units.bus->RemoveUnit(3));
            ASSERT_TRUE(units.bus->AddUnit(3));
            ASSERT_TRUE(units.bus->QueueLaneState(3, 1, 2, 1, 1));
            ASSERT_TRUE(bvtest::Eventually([&] { return reportedAll({3}); }));
            for (int more = 0; more < 2 * wait - 1 && box && box->Line(0).empty(); ++more)
                tick(1);
        } else {
            // Each tick takes another of its messages: longer than the wait
            // on, the question waits for it.
            for (int more = 0; more < 2 * wait + 5; ++more) {
                const uint32_t taken = Lane(3).startupMessages;
                ASSERT_TRUE(bvtest::Eventually([&] {
                    return slotOf(3)->okReceive.load() > Lane(3).startupCounts.okReceive + taken;
                }));
                tick(1);
            }
            EXPECT_EQ(Frame().Questions().Asking(), AskState::Startup);
            // Fallen silent, it holds the question at most twice the wait
            // after its last message was taken.
            ASSERT_TRUE(units.bus->RemoveUnit(3));
            const uint32_t failed = slotOf(3)->failedPoll.load();
            ASSERT_TRUE(bvtest::Eventually([&] { return slotOf(3)->failedPoll.load() >= failed + 2; }));
            while (slotOf(3)->okReceive.load() - Lane(3).startupCounts.okReceive > Lane(3).startupMessages)
                tick(1);
            // (The tick after the one that took its last message sees it.)
            int ticks = 0;
            for (; ticks <= 2 * wait + 1 && Frame().Questions().Asking() == AskState::Startup; ++ticks)
                tick(1);
            EXPECT_LE(ticks, 2 * wait + 1);
        }
        expectAsked(c.lines);
        app.reset();
    }
}

// A range that comes back to units that went on shooting while it was down
// (killed, and started again 25 s later): each unit sends the shots it held
// first, and its lane state after them. A unit that sends anything has
// answered: the question waits for the lane states while the units get
// their shots through, and asks once, about what they report. A unit heard
// first after the question closed (switched on late) is asked about then.
// The ticks keep pace with the line: one for each message the units get
// through (the timer gives about two such messages a tick), at once when
// every unit on the bus has reported and has nothing more to send.
TEST_F(StartupTest, UnitsSendingTheShotsTheyHeldHaveAnswered)
{
    struct Case {
        const char* name;
        int heldShots;    // each unit's shots from while the range was down
        int lane3Relay;   // the relay lane 3's unit reports
        bool lane3Late;   // lane 3's unit is switched on only after the question closed
        std::vector<std::string> lines;  // what the question asks in the end; empty: nothing
    };
    const std::vector<std::string> lane3OnRelay2 = {"The targets are set to another competition or relay",
                                                    "Lane 3: competition 1, relay 2"};
    const Case cases[] = {
        {"units holding shots, all on the range's relay", 10, 1, false, {}},
        {"units holding shots, lane 3's on relay 2", 10, 2, false, lane3OnRelay2},
        {"lane 3's unit switched on after the question closed, on relay 2", 0, 2, true, lane3OnRelay2},
    };
    constexpr int kUnits = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;
        RangeFolderSetup setup;
        setup.lastLane = kUnits;
        setup.shotsPerSeries = std::max(c.heldShots, 5);
        bvtest::MakeRangeFolder(setup);
        std::atomic<int> acknowledged{0};
        std::mutex reportsLock;
        std::set<int> reported;  // lanes whose lane state the range acknowledged
        UnitsOnPty units;
        ASSERT_TRUE(units.Start(kUnits, [&](bvsim::Bus& bus) {
            bus.SetTarget(0, 1, 1, 1, 1);
            bus.SetTarget(3, 1, c.lane3Relay, 1, 1);
            for (int lane = 1; lane <= kUnits; ++lane)
                for (int shot = 1; shot <= c.heldShots; ++shot)
                    bus.QueueShot(lane, shot, 1000, 100 * shot, 0, 1, lane == 3 ? c.lane3Relay : 1);
            if (c.lane3Late)
                bus.RemoveUnit(3);
            bus.SetListener([&](const bvsim::BusEvent& e) {
                if (e.kind != bvsim::BusEvent::Acknowledged)
                    return;
                if (e.bytes.size() > 1 && e.bytes[1] == 0xB3) {
                    std::lock_guard<std::mutex> hold(reportsLock);
                    reported.insert(e.lane);
                }
                ++acknowledged;
            });
        }));
        bvsim::Bus& bus = *units.bus;
        auto unitsIdle = [&] {
            std::lock_guard<std::mutex> hold(reportsLock);
            for (const bvsim::UnitStats& u : bus.AllStats())
                if (u.queued != 0 || !reported.count(u.lane))
                    return false;
            return true;
        };
        // What the box has shown: "No target answered", and how often it
        // began to ask.
        int toldNoneAnswered = 0;
        int askings = 0;
        bool asking = false;
        auto look = [&] {
            CDlgAsk* box = Frame().Questions().AskBox();
            const bool open = box && box->IsOpen();
            toldNoneAnswered += open && box->Line(0) == "No target answered";
            askings += open && !asking && !box->Line(0).empty();
            asking = open && !box->Line(0).empty();
        };
        auto tick = [&] {
            const int seen = acknowledged.load();
            ASSERT_TRUE(bvtest::Eventually([&] { return acknowledged.load() > seen || unitsIdle(); }));
            ASSERT_TRUE(bvtest::Eventually([&] { return Frame().Range().take.Settle(false); }));
            Ticks(1);
            look();
        };
        auto tickUntil = [&](const std::function<bool()>& test) {
            for (int i = 0; i < 1000 && !test(); ++i)
                ASSERT_NO_FATAL_FAILURE(tick());
            ASSERT_TRUE(test());
        };
        Start();
        Ticks(1);
        ASSERT_EQ(Frame().Questions().Asking(), AskState::Startup);
        ASSERT_NO_FATAL_FAILURE(tickUntil([&] { return Frame().Questions().Asking() == AskState::None || asking; }));
        if (c.lane3Late) {
            // Six seconds later lane 3's unit is switched on and reports.
            for (int i = 0; i < 30; ++i)
                ASSERT_NO_FATAL_FAILURE(tick());
            EXPECT_EQ(askings, 0);
            ASSERT_TRUE(bus.AddUnit(3));
            ASSERT_TRUE(bus.SetTarget(3, 1, c.lane3Relay, 1, 1));
            ASSERT_TRUE(bus.QueueLaneState(3, 1, c.lane3Relay, 1, 1));
        }
        ASSERT_NO_FATAL_FAILURE(tickUntil(unitsIdle));
        for (int i = 0; i < 5; ++i)
            ASSERT_NO_FATAL_FAILURE(tick());

        EXPECT_EQ(toldNoneAnswered, 0);
        EXPECT_EQ(askings, c.lines.empty() ? 0 : 1);
        CDlgAsk* box = Frame().Questions().AskBox();
        if (c.lines.empty()) {
            EXPECT_EQ(Frame().Questions().Asking(), AskState::None);
            EXPECT_FALSE(box && box->IsOpen());
        } else {
            EXPECT_EQ(Frame().Questions().Asking(), AskState::Startup);
            ASSERT_TRUE(box && box->IsOpen());
            for (size_t i = 0; i < CDlgAsk::kLines; ++i)
                EXPECT_EQ(box->Line(static_cast<int>(i)), i < c.lines.size() ? c.lines[i] : "") << i;
            EXPECT_TRUE(box->item(CDlgAsk::IDC_BUTTON1).visible());
            EXPECT_EQ(box->item(CDlgAsk::IDC_BUTTON2).text(), "Practice");
        }
        // Every shot the units held on the range's relay is stored.
        for (int lane = 1; lane <= kUnits; ++lane)
            if (lane != 3 || c.lane3Relay == 1)
                EXPECT_EQ(StoredShots(1, lane), c.heldShots) << lane;
        app.reset();
    }
}

TEST_F(StartupTest, StartupAnswerPracticeSwitchesTheRange)
{
    MakeSimulatedRange();
    Start();
    Ticks(1);
    // Lane 1's simulated target reports on the first tick that does the
    // lanes' work, one with no take on its way to the disk (a busy disk puts
    // it off): what the test sets below is not overwritten by it after.
    LaneBlock& lane = Frame().Objects().lanes[1];
    ASSERT_TRUE(bvtest::Eventually([&] {
        if (!Frame().Range().take.Settle(false))
            return false;
        Ticks(1);
        return lane.lineStatus == LineStatus::kSimulated;
    }));
    // Lane 1's target reported relay 2.
    lane.startupDifference = 0x40;
    lane.targetCompetition = 1;
    lane.targetRelay = 2;
    Ticks(15);
    CDlgAsk* box = Frame().Questions().AskBox();
    ASSERT_TRUE(box && box->IsOpen());
    EXPECT_EQ(box->Line(1), "Lane 1: competition 1, relay 2");
    box->item(CDlgAsk::IDC_BUTTON2).click();
    EXPECT_EQ(Frame().Objects().CompetitionNumber(), 0);
    EXPECT_EQ(RangeText({1, 1, 680, ""}), "0");
    // The practice folder was made, and named.
    CBVConfig practice;
    practice.Open(CompSettings::FileOf(".\\", 0), 0);
    EXPECT_EQ(ReadItem(practice, CompSettings::kName), "Practice");
    EXPECT_FALSE(box->IsOpen());
    EXPECT_EQ(Frame().Questions().Asking(), AskState::None);
}

// Closing while the range control talks to targets asks first.
TEST_F(StartupTest, ExitQuestion)
{
    struct Case {
        const char* name;
        int competition;
        bool simulation;
        int button;       // 0: no question expected
        bool closed;      // right after the answer
        int ticksToClose; // then
    };
    const Case cases[] = {
        {"no: closes at once", 1, true, CDlgAsk::IDC_BUTTON2, true, 0},
        {"cancel: goes on", 1, true, CDlgAsk::IDC_BUTTON4, false, -1},
        // Yes: the targets go to practice, and the program closes when the
        // exit countdown has run out.
        {"yes: closes after the countdown", 1, true, CDlgAsk::IDC_BUTTON1, false, 30},
        {"practice competition: no question", 0, true, 0, true, 0},
        {"no line and no simulation: no question", 1, false, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;  // each case on a range folder of its own
        RangeFolderSetup setup;
        setup.competition = c.competition;
        setup.com = 0;
        setup.simulation = c.simulation;
        bvtest::MakeRangeFolder(setup);
        // A range without channels offers its interface first.
        bvtest::ModalDriver dialogs;
        dialogs.Cancel(CDlgInterface::IDD);
        Start();
        Ticks(1);
        EXPECT_TRUE(dialogs.Done());
        ASSERT_FALSE(Frame().Closed());
        ASSERT_TRUE(bvtest::Eventually([&] { return RangeText(RangeItems::kComputerName) == platform::ComputerName(); }));
        Frame().Window()->close();
        if (c.button != 0) {
            EXPECT_FALSE(Frame().Closed());
            EXPECT_EQ(Frame().Questions().Asking(), AskState::Exit);
            CDlgAsk* box = Frame().Questions().AskBox();
            ASSERT_TRUE(box && box->IsOpen());
            EXPECT_EQ(box->Line(0), "Set the targets to practice before closing?");
            box->item(c.button).click();
        }
        EXPECT_EQ(Frame().Closed(), c.closed);
        if (c.ticksToClose > 0) {
            EXPECT_EQ(Frame().Objects().CompetitionNumber(), 0);
            EXPECT_EQ(Frame().Questions().Asking(), AskState::ExitCountdown);
            Ticks(c.ticksToClose - 1);
            EXPECT_FALSE(Frame().Closed());
            Ticks(1);
            EXPECT_TRUE(Frame().Closed());
        }
        if (Frame().Closed()) {
            // The displays no longer find this computer, and the window
            // layout is kept for the next start.
            EXPECT_EQ(RangeText(RangeItems::kComputerName), "");
            EXPECT_FALSE(Frame().m_socket);
            EXPECT_EQ(profile.GetInt("Context", "StatusOn", -1), 1);
        }
        app.reset();
    }
}

// The frame's own timer: first tick 100 ms after the focus, then every 200 ms.
TEST_F(StartupTest, TheTimerRunsTheTick)
{
    bvtest::MakeRangeFolder({});
    platform::SetComDevice(1, folder.File("no-such-port"));
    Start();
    ASSERT_TRUE(RunUntil([&] { return Frame().m_tick.startState == TickSchedule::StartState::Running; }, 5000));
    EXPECT_EQ(Frame().Objects().CompetitionNumber(), 1);
    // The start-up's new cards reach the disk beside the window, a moment
    // after its tick.
    Frame().Range().take.Settle(true);
    // The file touch runs every 25 ticks (5 s): other programs see the
    // change counter of Active.BVD move, when the countdown the timer's
    // ticks take down comes round. However late the test looks, the ticks
    // still to come are at least the timer's period apart (a coarse timer
    // may fire 5 % early).
    auto counter = [] { return bvtest::TempFolder::Read("Comp1/Active.BVD").substr(0, 4); };
    const std::string before = counter();
    ASSERT_EQ(before.size(), 4u);
    QElapsedTimer t;
    t.start();
    const int ticksToTouch = Frame().m_tick.fileTouchCountdown;
    int countdown = ticksToTouch;
    bool cameRound = false;
    ASSERT_TRUE(RunUntil([&] {
        const int now = Frame().m_tick.fileTouchCountdown;
        cameRound = cameRound || now > countdown;
        countdown = now;
        return counter() != before;
    }, bvtest::kPatienceMs));
    EXPECT_TRUE(cameRound || Frame().m_tick.fileTouchCountdown == TickCounters::kFileTouchTicks);
    EXPECT_GE(t.elapsed(), (ticksToTouch - 1) * TickCounters::kTickMs * 95 / 100);
}

}  // namespace

namespace {

// The line monitor is the frame's: one at a time, fed by the tick, closed
// with the program.
TEST_F(StartupTest, TheLineMonitorIsOneAtATimeAndClosesWithTheProgram)
{
    bvtest::MakeRangeFolder({});
    platform::PseudoTerminal pty;
    ASSERT_EQ(pty.Open(), 0);
    platform::SetComDevice(1, pty.SlavePath());
    Start();
    Ticks(1);
    ASSERT_FALSE(Frame().Closed());
    Frame().Dialogs().OpenLineMonitor();
    QPointer<CDlgLineSpy> first = Frame().Dialogs().LineMonitor();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    Frame().Dialogs().OpenLineMonitor();
    QPointer<CDlgLineSpy> second = Frame().Dialogs().LineMonitor();
    ASSERT_NE(second.data(), first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);

    // A frame the line copies for the monitor reaches its list on the tick.
    CBVSerCom* line = Frame().Objects().ports[0].line.get();
    ASSERT_NE(line, nullptr);
    LineMessage copy{};
    const uint8_t frame[] = {0x82, 0x40, 0x57, 0x02, 0x30, 0x0D};
    std::memcpy(copy.data + 1, frame, sizeof frame);
    copy.data[0] = sizeof frame;
    copy.copyDirection = 1;
    copy.slot = 2;
    // Copies go to a monitor that reads them: offered until it has. The
    // line's own polls may come first, so the frame is looked for in any row.
    const std::string shown = "  M02 40 57 02 30 0D ";
    auto listed = [&] {
        const platform::Control list = second->item(CDlgLineSpy::IDC_LIST);
        for (int row = 0; row < list.count(); ++row)
            if (list.itemText(row, 2) == shown)
                return true;
        return false;
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            if (listed())
                return true;
            line->QueueCopy(copy);
            return false;
        },
        10000));
    EXPECT_TRUE(second->LogOpen());

    Frame().CloseFrame(true);
    EXPECT_EQ(Frame().Dialogs().LineMonitor(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    EXPECT_NE(bvtest::TempFolder::Read("BVLederMessage.TXT").find("  M02 40"), std::string::npos);
}

}  // namespace

namespace {

// The system's stop signal may come while the program starts, before its
// first tick: the frame closes, and no start-up question keeps the program
// alive behind the closed window.
TEST_F(StartupTest, AStopBeforeTheFirstTickLeavesNoQuestionOpen)
{
    MakeSimulatedRange();
    Start();
    Frame().CloseFrame(true);
    ASSERT_TRUE(Frame().Closed());
    for (int tick = 0; tick < 3; ++tick)
        Frame().OnTick();
    EXPECT_EQ(Frame().Questions().AskBox(), nullptr);
    EXPECT_NE(Frame().m_tick.startState, TickSchedule::StartState::Running);
}

}  // namespace

namespace {

// Whether every line of `part` comes in `whole`, in the same order.
bool LinesInOrder(const std::string& part, const std::string& whole)
{
    size_t from = 0;
    for (size_t at = 0, end; at < part.size(); at = end + 1) {
        end = part.find('\n', at);
        const std::string line = "\n" + part.substr(at, end - at) + "\n";
        size_t found = ("\n" + whole).find(line, from);
        if (found == std::string::npos)
            return false;
        from = found + line.size() - 1;
    }
    return true;
}

// Lanes 1 to 3 on the outside range system, on its channels 1 to 3; the
// competition enables lanes 1 and 2. At the start the enabled lanes are
// claimed and put under remote control (year, lane, control mode, demo mode,
// range type) with the very calls a competition chosen on the running range
// makes for them, and show a command under way; lane 3 and the channel
// without a lane hear nothing after the opening.
TEST_F(StartupTest, OutsideLanesGoUnderRemoteControlAsAChosenCompetitionPutsThem)
{
    using bvtest::PutsOn;
    using bvtest::Rci2000Command;
    Rci2000Command("reset");
    Rci2000Command("log " + std::filesystem::absolute("rci.log").string());
    Rci2000Command("channels 4");
    ASSERT_EQ(::symlink(bvtest::kRci2000StandIn.c_str(), "libRCI2000.so"), 0);
    bvtest::TempFolder::Write("RCI.INI",
                              "[RCI_MarkII]\r\nName=Range\r\n[BVLeder]\r\nChTo=3\r\nLane1=1\r\nLane2=2\r\nLane3=3\r\n");
    RangeFolderSetup setup;
    setup.com = 10;
    setup.lastLane = 3;
    bvtest::MakeRangeFolder(setup);
    {
        CBVConfig comp;
        comp.Open(CompSettings::FileOf(".\\", 1), 1);
        WriteItem(comp, CompSettings::LaneActive(3), 0);
    }
    // A second competition with the same lanes, for the choice below.
    std::filesystem::copy("Comp1", "Comp2", std::filesystem::copy_options::recursive);

    Start();
    Ticks(1);
    ASSERT_EQ(Frame().Objects().CompetitionNumber(), 1);
    CVI9001* vi = Frame().Range().channels.OutsideSystem();
    ASSERT_NE(vi, nullptr);
    EXPECT_GT(vi->State(), 1);
    const int year = platform::Now().year;
    char claimed[128];
    std::snprintf(claimed, sizeof claimed, "00 21 00\n00 3A %02X %02X\n40 03\n00 04 01\n00 0E 00\n00 0D 00 04\n",
                  year >> 8, year & 0xFF);
    const std::string opened = "40 03\n40 04\n";
    const std::string atStart = bvtest::TempFolder::Read("rci.log");
    for (const char* channel : {"Ch1", "Ch2"})
        EXPECT_EQ(PutsOn(atStart, channel), opened + claimed) << channel;
    for (const char* channel : {"Ch0", "Ch3"})
        EXPECT_EQ(PutsOn(atStart, channel), opened) << channel;
    for (int lane : {1, 2}) {
        EXPECT_TRUE(vi->IsRemote(lane)) << lane;
        EXPECT_EQ(Lane(lane).lineStatus, LineStatus::kPending) << lane;
    }
    EXPECT_FALSE(vi->IsRemote(3));

    // Another competition chosen on the running range (the one it runs on
    // again changes nothing: there is nothing to switch to).
    prompter.AnswerMessage(platform::IDYES);
    bvtest::ModalDriver dialogs;
    dialogs.Next(CDlgComp::IDD, [](platform::Dialog& d) {
        platform::Control list = d.item(CDlgComp::IDC_LIST);
        list.choose(list.findText("Comp02"));
        d.item(CDlgComp::IDC_SELECT).click();
    });
    dialogs.Next(CDlgRelay::IDD, [](platform::Dialog& d) { d.item(CDlgRelay::IDC_OK).click(); });
    Frame().Window()->RouteCommand(32806);
    ASSERT_TRUE(dialogs.Done());
    const std::string byChoice = bvtest::TempFolder::Read("rci.log").substr(atStart.size());
    for (const char* channel : {"Ch1", "Ch2"})
        EXPECT_TRUE(LinesInOrder(claimed, PutsOn(byChoice, channel))) << channel << ":\n" << PutsOn(byChoice, channel);
    for (const char* channel : {"Ch0", "Ch3"})
        EXPECT_EQ(PutsOn(byChoice, channel), "") << channel;
    for (int lane : {1, 2})
        EXPECT_TRUE(vi->IsRemote(lane)) << lane;
    app.reset();
    Rci2000Command("reset");
}

}  // namespace
