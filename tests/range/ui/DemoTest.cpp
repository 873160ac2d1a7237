// The demo as scripts/run.sh starts it, headless: the script makes the demo
// range and the display's folder, starts bvsim's ten units and fires the
// shooters' shots; BVLeder runs in this process on the demo folder, as the
// script would start it there, so that the test can do what a newcomer does
// on the window: look at the shots, shoot and mark a series, open the
// competition's settings and the program editor, print a shot log. What the
// demo leaves is read back from outside with bvtool, and pictured
// (ScreenPictures.h).
#include "ModalDriver.h"
#include "OutputProcess.h"
#include "RunCommand.h"
#include "ScopedEnv.h"
#include "ScreenPictures.h"
#include "TextLines.h"
#include "WindowRange.h"

#include "foundation/grid/GridListCore.h"
#include "foundation/ui/grid/GridList.h"
#include "range/ui/scorecard/DlgCard.h"
#include "range/ui/setup/DlgDefComp.h"
#include "range/ui/setup/DlgProgram.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace demo_test {

namespace fs = std::filesystem;
using bvtest::ModalDriver;
using bvtest::Lines;
using bvtest::RunTool;
using bvtest::RunToolBatch;
using bvtest::Words;

constexpr int kLanes = 10;
constexpr int kShots = 6;

class DemoTest : public bvtest::WindowRangeTest {
protected:
    void SetUp() override
    {
        WindowRangeTest::SetUp();
        demo = (fs::current_path() / "demo").string();
    }
    void TearDown() override
    {
        if (script)
            script->Stop(SIGTERM);
        WindowRangeTest::TearDown();
    }

    // scripts/run.sh with this build's programs, without a display, and
    // without BVLeder, which this test runs itself.
    void StartTheDemo()
    {
        env.emplace_back(std::make_unique<bvtest::ScopedEnv>("BV_BUILD", BV_BINARY_DIR));
        env.emplace_back(std::make_unique<bvtest::ScopedEnv>("BV_DEMO", demo));
        env.emplace_back(std::make_unique<bvtest::ScopedEnv>("BV_DEMO_SHOTS", std::to_string(kShots)));
        env.emplace_back(std::make_unique<bvtest::ScopedEnv>("BV_DEMO_PACE", "0.2"));
        // The shooters' draws repeat: a seed whose six shots a lane give
        // every lane five values or more.
        env.emplace_back(std::make_unique<bvtest::ScopedEnv>("BV_DEMO_SEED", "2"));
        env.emplace_back(std::make_unique<bvtest::ScopedEnv>("BV_DEMO_PROGRAMS", ""));
        env.emplace_back(std::make_unique<bvtest::ScopedEnv>("XDG_CONFIG_HOME", (fs::current_path() / "config").string()));
        env.emplace_back(std::make_unique<bvtest::ScopedEnv>("DISPLAY", ""));
        // A machine whose language the programs lack: the demo is English.
        env.emplace_back(std::make_unique<bvtest::ScopedEnv>("LC_ALL", "C"));
        env.emplace_back(std::make_unique<bvtest::ScopedEnv>("WAYLAND_DISPLAY", ""));
        script = std::make_unique<bvtest::OutputProcess>(
            (fs::current_path() / "run.out").string(),
            std::vector<std::string>{"/bin/bash", BV_SOURCE_DIR "/scripts/run.sh"});
        ASSERT_TRUE(RunUntil([&] { return bvtest::TempFolder::Read(demo + "/bvsim.log").find("ready") != std::string::npos; },
                             120000))
            << bvtest::TempFolder::Read("run.out");
        // BVLeder in the range folder, its COM1 on the units' line.
        fs::current_path(demo);
        platform::SetComDevice(1, demo + "/COM1");
        StartProgram();
    }

    bool EveryLaneOn(int series)
    {
        for (int lane = 1; lane <= kLanes; ++lane)
            if (Lane(lane).active.seriesState != series)
                return false;
        return true;
    }
    // The lanes' series as their active records hold them for the other
    // programs (bit 7: the target has not reported it yet), read by one
    // bvtool run.
    void ExpectEveryActiveRecordOn(int series)
    {
        std::vector<std::string> commands;
        for (int lane = 1; lane <= kLanes; ++lane)
            commands.push_back("active . 1 " + std::to_string(lane));
        const std::vector<std::string> out = Lines(RunToolBatch(commands).out);
        for (size_t lane = 1; lane <= kLanes; ++lane) {
            const std::vector<std::string> w = lane <= out.size() ? Words(out[lane - 1]) : std::vector<std::string>{};
            EXPECT_EQ(w.size() == 5 ? std::stoi(w[4]) : -1, series) << "lane " << lane;
        }
    }

    // The shots of lanes 1 to `lanes` as bvtool lists them, one run for
    // them all: series and value text, a list a lane (each starts at
    // bvtool's head line).
    using ShotList = std::vector<std::pair<int, std::string>>;
    static std::vector<ShotList> ShotsOfLanes(int lanes, int first = 1)
    {
        std::vector<std::string> commands;
        for (int lane = first; lane < first + lanes; ++lane)
            commands.push_back("shots . 1 1 " + std::to_string(lane));
        std::vector<ShotList> shots;
        for (const std::string& line : Lines(RunToolBatch(commands).out)) {
            std::vector<std::string> w = Words(line);
            if (!w.empty() && w[0] == "slot")
                shots.emplace_back();
            else if (w.size() >= 4 && !shots.empty())
                shots.back().emplace_back(std::stoi(w[1]), w[3]);
        }
        shots.resize(static_cast<size_t>(lanes));
        return shots;
    }

    std::string demo;
    std::vector<std::unique_ptr<bvtest::ScopedEnv>> env;
    std::unique_ptr<bvtest::OutputProcess> script;
};

TEST_F(DemoTest, ANewcomersDemo)
{
    ASSERT_NO_FATAL_FAILURE(StartTheDemo());

    // ---- The shooters' shots: spread over the face, measured as a target does.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (int lane = 1; lane <= kLanes; ++lane)
                if (StoredShots(1, lane) < kShots)
                    return false;
            return true;
        },
        600000))
        << bvtest::TempFolder::Read(demo + "/bvsim.log");
    CDataComp reader;
    ASSERT_EQ(reader.Open(1, 0), 0);
    const std::vector<ShotList> shotsOfLanes = ShotsOfLanes(kLanes);
    for (int lane = 1; lane <= kLanes; ++lane) {
        SCOPED_TRACE(testing::Message() << "lane " << lane);
        std::set<std::string> values;
        for (const auto& [series, value] : shotsOfLanes[static_cast<size_t>(lane) - 1])
            values.insert(value);
        EXPECT_GE(values.size(), 5u);
        CardRecord card{};
        card.relay = 1;
        card.lane = static_cast<int16_t>(lane);
        ASSERT_EQ(reader.GetCard(card, 0), 0);
        ShotListRecord list;
        ASSERT_EQ(reader.ReadShots(1, lane, list), 0);
        for (int slot = 0; slot < kShots; ++slot)
            EXPECT_NE(reader.RateSensors(list, slot, card.targetType, card.sensitivity), 75) << "slot " << slot;
    }

    // ---- The printed shot log: every heading whole, no wrong pressure.
    Frame().Dialogs().OpenCardDialog();
    ASSERT_NE(Frame().Dialogs().CardDialog(), nullptr);
    CDlgCard& card = *Frame().Dialogs().CardDialog();
    card.item(CDlgCard::IDC_RELAY).setText("1");
    card.item(CDlgCard::IDC_LANE).setText("1");
    platform::PrinterChoice pdf;
    pdf.pdfPath = (fs::current_path() / "log.pdf").string();
    prompter.AnswerPrinter(true, pdf);
    card.item(CDlgCard::IDC_PRINT).click();
    ASSERT_TRUE(fs::exists(pdf.pdfPath));
    const std::string log = bvtest::RunCommand("pdftotext -layout '" + pdf.pdfPath + "' -");
    for (const char* heading : {"Value", "X (mm)", "Y (mm)", "Date and time", "Turn time", "HW", "Band", "Status"})
        EXPECT_NE(log.find(heading), std::string::npos) << heading << "\n" << log;
    for (const char* runTogether : {"ValueX", "(mm)Y", "timeTurn", "HWBand", "Wrong pressure"})
        EXPECT_EQ(log.find(runTogether), std::string::npos) << runTogether << "\n" << log;
    // The head and the first rows of the page, for the docs.
    bvtest::RunCommand("pdftoppm -png -r 100 -x 0 -y 0 -W 827 -H 330 -singlefile '" + pdf.pdfPath +
                       "' '" + bvtest::ScreenPicture("demo-shot-log") + "'");
    card.item(CDlgCard::IDC_OK).click();

    // ---- Series 2 chosen on the panel, shot, then marked, by the officer's
    // keys: every lane reaches it, and shoots in it.
    Press("Alt+Down");
    EXPECT_EQ(Panel().SeriesIndex(), 1);
    Press("Alt+S");
    EXPECT_TRUE(RunUntil([&] { return EveryLaneOn(2); }, 60000)) << bvtest::RunCommand("tail -40 bvsim.log");
    ExpectEveryActiveRecordOn(2);
    Press("Alt+A");
    EXPECT_TRUE(RunUntil([&] { return EveryLaneOn(2); }, 60000));
    ExpectEveryActiveRecordOn(2);
    bvtest::TempFolder::Write(demo + "/bvsim.ctl", "shot 4 7 950 1000 1000\n");
    EXPECT_TRUE(RunUntil([&] { return StoredShots(1, 4) == kShots + 1; }, 30000));
    const ShotList shots = ShotsOfLanes(1, 4).front();
    ASSERT_EQ(shots.size(), static_cast<size_t>(kShots + 1));
    EXPECT_EQ(shots.back().first, 2);
    Press("Alt+3");  // the shots view
    Picture(*Frame().Window(), "demo-range-control.png");

    // ---- The competition's settings, OK without a change: the program stays.
    ModalDriver dialogs;
    dialogs.Next(CDlgDefComp::IDD, [](platform::Dialog& d) {
        platform::Control program = d.item(CDlgDefComp::IDC_PROGRAM);
        EXPECT_EQ(program.selection() < 0 ? 0 : static_cast<int>(program.itemData(program.selection())), 101);
        d.item(CDlgDefComp::IDC_OK).click();
    });
    Command(32803, dialogs);
    EXPECT_EQ(RunTool("cfg get Comp1/Comp.BVC 2 1 15").out, "101\n");

    // ---- The program editor lists the demo's program under its organisation.
    dialogs.Next(CDlgProgram::IDD, [](platform::Dialog& dialog) {
        auto& d = static_cast<CDlgProgram&>(dialog);
        ASSERT_EQ(d.Programs().GetItemCount(), 1);
        EXPECT_EQ(d.Programs().GetItemText(0, 0), "Demo 2x10");
        EXPECT_EQ(static_cast<int>(d.Programs().GetItemData(0)), 101);
        EXPECT_EQ(d.Series().GetItemCount(), 2);
        d.item(CDlgProgram::IDC_OK).click();
    });
    Command(32814, dialogs);

    // ---- The display beside it: the header whole, at two sizes.
    for (const char* size : {"1280x720", "800x600"}) {
        const std::string out = bvtest::ScreenPicture(std::string("demo-display-") + size + ".png");
        const std::string report = bvtest::RunCommand(std::string(BV_BINARY_DIR "/display/BVVis --render 1 1 '") +
                                                      out + "' --folder display --report --size " + size);
        EXPECT_NE(report.find("header \"Demo range - Relay 1\" \"Serie 2\""), std::string::npos) << report;
    }
}

}  // namespace demo_test
