// BVRes in the demo, headless: scripts/run.sh starts the range control and
// BVRes as it does for a newcomer, the simulated units fire, and BVRes's
// worker takes the range's result files in from its own exchange folder,
// where the script pointed the range. What BVRes stored is read back with
// bvtool; then BVRes is opened on the demo's office in this process, on the
// results tab its profile names, and pictured (ScreenPictures.h).
#include "FrameFixture.h"
#include "OutputProcess.h"
#include "RunCommand.h"
#include "ScopedEnv.h"
#include "ScreenPictures.h"
#include "TextLines.h"
#include "tests/results/screens/results/ResultsFixture.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/system/Clock.h"
#include "platform/system/Numbers.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/forms/FormRes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

namespace demo_office_test {

namespace fs = std::filesystem;
using bvtest::RunTool;
using results::CFormRes;

constexpr int kLanes = 10;
constexpr int kShots = 4;
// Three sanitized programs and the shooters' script share a loaded
// two-core machine: the waits are long, and each ends as soon as it can.
constexpr int kPatienceMs = 600000;

// True as soon as test() holds, asked every stepMs; false at the deadline.
bool Until(const std::function<bool()>& test, int ms, int stepMs = 500)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (test())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        platform::SleepMs(stepMs);
    }
}

// Shots by series and shot number, as value bytes: tenths of a ring, an
// inner ten 110..119.
using Shots = std::map<std::pair<int, int>, int>;

// Lanes 1 to kLanes, each with what was read of it.
using Lanes = std::map<int, Shots>;

// The lanes' commands, run as one `bvtool batch`: its output by lane, each
// lane's from the line that starts it on. A lane whose read fails, and
// those after it, are left out; so is everything when `whole` is set.
std::map<int, std::string> OutputsByLane(const std::vector<int>& lanes,
                                         const std::function<std::string(int)>& command, const char* start,
                                         bool whole = false)
{
    std::vector<std::string> lines;
    for (int lane : lanes)
        lines.push_back(command(lane));
    const bvtest::ToolRun run = bvtest::RunToolBatch(lines);
    std::map<int, std::string> outputs;
    if (whole && run.status != 0)
        return outputs;
    size_t at = 0;
    for (const std::string& line : bvtest::Lines(run.out)) {
        if (line.rfind(start, 0) == 0)
            ++at;
        if (at > 0 && at <= lanes.size())
            outputs[lanes[at - 1]] += line + "\n";
    }
    // The lane that failed has its start line but not its end.
    if (run.status != 0 && at > 0)
        outputs.erase(lanes[at - 1]);
    return outputs;
}

// The range's cards of the lanes (relay 1), as bvtool shots lists them: the
// value in rings with its tenths, an inner ten marked '*'. A lane whose card
// the range has not made yet has none.
Lanes RangeShots(const std::string& range, const std::vector<int>& lanes)
{
    Lanes shots;
    const auto outputs = OutputsByLane(
        lanes, [&](int lane) { return "shots '" + range + "' 1 1 " + std::to_string(lane); }, "slot ");
    for (const auto& [lane, out] : outputs)
        for (const std::string& line : bvtest::Lines(out)) {
            const std::vector<std::string> w = bvtest::Words(line);
            if (w.size() < 4 || w[0] == "slot")
                continue;
            const bool inner = w[3][0] == '*';
            const int tenths =
                static_cast<int>(std::lround(platform::ParseNumber(w[3].substr(inner ? 1 : 0)) * 10));
            shots[lane][{std::stoi(w[1]), std::stoi(w[2])}] = inner ? tenths + 10 : tenths;
        }
    return shots;
}

// BVRes's cards of the lanes' targets on relay 1 of event 1: the shots each
// holds, as `res card` lists them ("shot", series, shot, then the value).
Lanes OfficeShots(const std::string& office, const std::vector<int>& lanes)
{
    Lanes shots;
    const auto outputs = OutputsByLane(
        lanes, [&](int lane) { return "res card '" + office + "' 1 1 " + std::to_string(lane); }, "card\t", true);
    EXPECT_EQ(outputs.size(), lanes.size()) << "a card of the office could not be read";
    for (const auto& [lane, out] : outputs)
        for (const std::string& line : bvtest::Lines(out)) {
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');)
                f.push_back(field);
            if (f.size() > 4 && f[0] == "shot" && std::stoi(f[4]) != 255)
                shots[lane][{std::stoi(f[1]), std::stoi(f[2])}] = std::stoi(f[4]);
        }
    return shots;
}

std::vector<int> AllLanes()
{
    std::vector<int> lanes;
    for (int lane = 1; lane <= kLanes; ++lane)
        lanes.push_back(lane);
    return lanes;
}

class DemoOfficeTest : public bvtest::FrameFixture {
protected:
    void TearDown() override
    {
        if (script)
            script->Stop(SIGTERM);
    }

    // scripts/run.sh with this build's programs, without a display and
    // without the display program, a few shots a lane at a quick pace.
    void StartTheDemo()
    {
        auto set = [this](const char* name, const std::string& value) {
            env.push_back(std::make_unique<bvtest::ScopedEnv>(name, value));
        };
        set("BV_BUILD", BV_BINARY_DIR);
        set("BV_DEMO", demo);
        set("BV_DEMO_SHOTS", std::to_string(kShots));
        set("BV_DEMO_PACE", "0.2");
        set("BV_DEMO_SEED", "2");
        set("BV_DEMO_PROGRAMS", "BVLeder BVRes");
        set("DISPLAY", "");
        set("WAYLAND_DISPLAY", "");
        set("QT_QPA_PLATFORM", "");  // the script's own choice for a computer without a display
        script = std::make_unique<bvtest::OutputProcess>(folder.File("run.out"),
                                                         std::vector<std::string>{"/bin/bash", BV_SOURCE_DIR "/scripts/run.sh"});
    }

    // What to look at when a wait ran out.
    std::string Story() const
    {
        return "run.sh:\n" + bvtest::TempFolder::Read(folder.File("run.out")) + "\nBVRes:\n" +
               bvtest::TempFolder::Read(demo + "/BVRes.out") + "\nBVRes's log:\n" +
               bvtest::TempFolder::Read(office + "/BVLog.txt") + "\nexchange folder:\n" +
               bvtest::RunCommand("ls -l '" + office + "/BV'") + "\nExch.bvc:\n" +
               RunTool("dump '" + office + "/Comp1/Exch.bvc'").out;
    }

    const std::string demo = folder.File("demo");
    const std::string office = demo + "/office";
    std::vector<std::unique_ptr<bvtest::ScopedEnv>> env;
    std::unique_ptr<bvtest::OutputProcess> script;
};

TEST_F(DemoOfficeTest, TheRangesShotsReachBVResCardsAndItsResultsTab)
{
    ASSERT_NO_FATAL_FAILURE(StartTheDemo());

    // ---- The range: every lane has fired.
    // Each look reads every lane in one bvtool run.
    auto rangeDone = [&] {
        const Lanes shots = RangeShots(demo, AllLanes());
        for (int lane = 1; lane <= kLanes; ++lane)
            if (!shots.count(lane) || static_cast<int>(shots.at(lane).size()) < kShots)
                return false;
        return true;
    };
    ASSERT_TRUE(Until(rangeDone, kPatienceMs, 1000)) << Story();

    // ---- BVRes's worker becomes the exchange's reader and takes each
    // lane's result file onto its card of the same target, shot by shot.
    Lanes range = RangeShots(demo, AllLanes());
    // The wait ends once every lane has as many shots as the range's card:
    // a shot taken wrong fails at once below, not at the deadline. Each
    // look reads the lanes not yet whole in one bvtool run.
    Lanes taken;
    auto everyLaneTaken = [&] {
        std::vector<int> behind;
        for (int lane = 1; lane <= kLanes; ++lane)
            if (taken[lane].size() < range[lane].size())
                behind.push_back(lane);
        if (behind.empty())
            return true;
        for (auto& [lane, shots] : OfficeShots(office, behind))
            taken[lane] = shots;
        for (int lane : behind)
            if (taken[lane].size() < range[lane].size())
                return false;
        return true;
    };
    EXPECT_TRUE(Until(everyLaneTaken, kPatienceMs, 1000)) << Story();
    for (int lane = 1; lane <= kLanes; ++lane)
        EXPECT_EQ(taken[lane], range[lane]) << "lane " << lane;

    // ---- The demo ends as Ctrl+C ends it; BVRes closes with it.
    EXPECT_EQ(script->Stop(SIGTERM), 0) << Story();
    script.reset();

    // ---- BVRes on the office as the demo left it: its profile opens the
    // results tab on target 1, whose card shows the range's shots.
    fs::current_path(office);
    bvtest::ScopedEnv profile("XDG_CONFIG_HOME", demo + "/config");
    results::CMainFrame& f = Start();
    Activate();
    auto* res = dynamic_cast<CFormRes*>(f.Panes().LowerForm());
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->GetFormId(), results::FORMID_RES);
    const resultstest::ToolCard card = resultstest::ReadToolCard("'" + office + "' 1 1 1");
    ASSERT_EQ(res->Grid().GetItemCount(), 2);
    for (int k = 1; k <= kShots; ++k) {
        EXPECT_FALSE(card.ShotText(1, k).empty()) << k;
        EXPECT_EQ(res->Grid().GetItemText(0, k), card.ShotText(1, k)) << k;
    }
    // Pictured as the office runs: its worker the exchange's reader again
    // once it has counted its quiet passes, as the demo's BVRes was.
    auto reading = [&] { return f.PaneText(results::CMainFrame::kExchangePane).starts_with("Aktiv"); };
    QElapsedTimer waited;
    waited.start();
    while (!reading() && waited.elapsed() < kPatienceMs)
        QTest::qWait(50);
    EXPECT_TRUE(reading()) << f.PaneText(results::CMainFrame::kExchangePane);
    EXPECT_TRUE(f.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("demo-bvres.png"))));
    Exit();
}

}  // namespace demo_office_test
