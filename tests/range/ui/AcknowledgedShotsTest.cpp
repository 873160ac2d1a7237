// Every shot a target unit saw acknowledged ends on its card, however the
// range control ends: stopped by the system (SIGTERM, Ctrl+C, the end of its
// session) or killed. BVLeder runs as its own process on a range folder,
// again and again, its lines on pseudo-terminals where simulated units fire
// all the while; the test keeps what the units saw acknowledged and reads
// the cards.
#include "tests/range/RangeFolder.h"
#include "ChildProgram.h"
#include "Eventually.h"
#include "LoopbackPort.h"
#include "TempFolder.h"
#include "PowerCutLog.h"
#include "TestSeed.h"

#include "foundation/comp/DataComp.h"
#include "foundation/exchange/ExchangeFiles.h"
#include "platform/ports/PseudoTerminal.h"
#include "platform/ports/SerialPort.h"
#include "platform/system/Clock.h"
#include "tools/bvsim/lib/Bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace acknowledgedshots {

using bvtest::ChildProgram;

const char kBVLeder[] = BV_BINARY_DIR "/range/BVLeder";

// The shots of a lane's program series: more than a lane fires here.
constexpr int kShotsPerLane = 60;

// A lane and a shot number.
using LaneShot = std::pair<int, int>;

// A shot's x in micrometres names it in the lane's result file, whose x
// line holds tenths of millimetres: lane 7's shot 12 is 712 there.
int NamingX(int lane, int shot) { return (lane * 100 + shot) * 100; }

// What the units of every line saw: the shots the range control
// acknowledged, and when the last one was.
class Acknowledged {
public:
    void Heard(const bvsim::BusEvent& e)
    {
        if (e.kind == bvsim::BusEvent::Broadcast && e.bytes.size() > 3 && e.bytes[1] == 'r' && e.bytes[3] == 48) {
            std::lock_guard<std::mutex> hold(m_lock);
            ++m_starts;
            m_changed.notify_all();
            return;
        }
        // A shot message, sent first or again on request.
        if (e.kind != bvsim::BusEvent::Acknowledged || e.bytes.size() < 49 || e.bytes[1] != 'C' ||
            (e.bytes[3] & 0xF0) != 0x20)
            return;
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_shots.insert({e.lane, e.bytes[8]}).second && m_onShot)
            m_onShot({e.lane, e.bytes[8]});
        ++m_count;
        m_changed.notify_all();
    }
    // Told of each shot the first time it is acknowledged, on the line's
    // thread; the shots so far forgotten.
    void OnShot(std::function<void(const LaneShot&)> told)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_onShot = std::move(told);
        m_shots.clear();
    }
    std::set<LaneShot> Shots()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_shots;
    }
    // The mode command of a range control's start, heard on the lines.
    int Starts()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_starts;
    }
    // Waits until a range control's start has been heard on every line
    // since `before` starts were.
    bool WaitForStart(int before, int lines)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::milliseconds(bvtest::kPatienceMs),
                                  [&] { return m_starts >= before + lines; });
    }
    // Acknowledged shots so far.
    int Count()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_count;
    }
    // Waits, at most ms, until the shot is acknowledged.
    bool WaitFor(const LaneShot& shot, int ms)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::milliseconds(ms), [&] { return m_shots.count(shot) != 0; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::set<LaneShot> m_shots;
    std::function<void(const LaneShot&)> m_onShot;
    int m_count = 0;
    int m_starts = 0;
};

// One line of units on a pseudo-terminal, as COM n.
struct UnitLine {
    int com = 0;
    int first = 0, last = 0;
    platform::PseudoTerminal pty;
    std::unique_ptr<bvsim::Bus> bus;
};

class RangeUnderFire : public bvtest::InTempFolder {
protected:
    void TearDown() override
    {
        bvleder.reset();
        for (UnitLine& line : lines)
            if (line.bus)
                line.bus->Stop();
    }

    // A range folder with competition 1 on lanes first..last of the lines
    // given, their units firing for relay 1 of competition 1.
    void MakeRange(const std::vector<std::pair<int, int>>& laneRanges)
    {
        bvtest::RangeFolderSetup setup;
        setup.firstLane = laneRanges.front().first;
        setup.lastLane = laneRanges.back().second;
        setup.shotsPerSeries = kShotsPerLane;
        bvtest::MakeRangeFolder(setup);
        // The language chosen before: a start asks nothing (a kill never
        // stores the profile).
        std::filesystem::create_directories("Brevandi");
        bvtest::TempFolder::Write("Brevandi/BVLeder.ini", "[Context]\r\nLanguage=EN\r\n");
        CBVConfig range;
        range.Open(".\\BVLeder.bvc", 1);
        ASSERT_TRUE(range.IsOpen());
        lines = std::vector<UnitLine>(laneRanges.size());
        for (size_t k = 0; k < laneRanges.size(); ++k) {
            UnitLine& line = lines[k];
            line.com = static_cast<int>(k) + 1;
            line.first = laneRanges[k].first;
            line.last = laneRanges[k].second;
            ASSERT_EQ(CRangeSettings::WriteChannel(range, static_cast<int>(k), {line.com, line.first, line.last}), 0);
            ASSERT_EQ(line.pty.Open(), 0);
            auto master = std::make_unique<platform::SerialPort>();
            ASSERT_EQ(master->Adopt(line.pty.ReleaseMaster()), 0);
            line.bus = std::make_unique<bvsim::Bus>(std::move(master));
            for (int lane = line.first; lane <= line.last; ++lane)
                ASSERT_TRUE(line.bus->AddUnit(lane));
            ASSERT_TRUE(line.bus->SetTarget(0, 1, 1, 1, 1));
            line.bus->SetListener([this](const bvsim::BusEvent& e) { acknowledged.Heard(e); });
            ASSERT_EQ(line.bus->Start(), 0);
            for (int lane = line.first; lane <= line.last; ++lane)
                fired[lane] = 0;
        }
    }

    // BVLeder started afresh; returns once its lines run (its start-up's
    // mode command heard on each).
    void StartRangeControl()
    {
        const int before = acknowledged.Starts();
        std::vector<std::string> env = {"BV_CLOCK_PORT=" + std::to_string(bvtest::FreePort()),
                                        "QT_QPA_PLATFORM=offscreen",
                                        "XDG_CONFIG_HOME=" + (configHome.empty() ? folder.Path() : configHome),
                                        // Nobody answers a question the start may ask.
                                        "BV_UNSEEN_ANSWER_MS=300"};
        for (const UnitLine& line : lines)
            env.push_back("BV_COM" + std::to_string(line.com) + "=" + line.pty.SlavePath());
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        bvleder = std::make_unique<ChildProgram>(std::vector<std::string>{kBVLeder}, env,
                                                 folder.File("bvleder" + std::to_string(++starts) + ".txt"));
        ASSERT_TRUE(bvleder->Started());
        const std::vector<int> polled = Polls();
        ASSERT_TRUE(acknowledged.WaitForStart(before, static_cast<int>(lines.size())))
            << "polls the units of each line heard since the start (none: the start never reached its lines;"
               " some: its mode command was lost on the way):"
            << Since(polled) << "\n"
            << bvleder->Output();
    }
    // The polls the units of each line heard so far.
    std::vector<int> Polls()
    {
        std::vector<int> polls;
        for (UnitLine& line : lines) {
            int n = 0;
            for (const bvsim::UnitStats& unit : line.bus->AllStats())
                n += unit.polls;
            polls.push_back(n);
        }
        return polls;
    }
    std::string Since(const std::vector<int>& before)
    {
        std::string text;
        const std::vector<int> now = Polls();
        for (size_t k = 0; k < now.size() && k < before.size(); ++k)
            text += " COM" + std::to_string(lines[k].com) + " " + std::to_string(now[k] - before[k]);
        return text;
    }

    // A unit fires its next shot: on the lane given, or one drawn at random
    // up to lastRandomLane.
    void FireOne(int lane = 0)
    {
        if (lane == 0) {
            std::uniform_int_distribution<int> anyLane(lines.front().first, lastRandomLane);
            lane = anyLane(random);
        }
        UnitLine* line = nullptr;
        for (UnitLine& l : lines)
            if (lane >= l.first && lane <= l.last)
                line = &l;
        ASSERT_NE(line, nullptr);
        if (fired[lane] >= kShotsPerLane - 10)
            return;
        const int shot = ++fired[lane];
        ASSERT_TRUE(line->bus->QueueShot(lane, shot, 1000, NamingX(lane, shot), 0));
    }
    // Units fire, a shot every everyMs on the range, for ms milliseconds.
    void FireFor(int ms, int everyMs)
    {
        const int64_t until = platform::MonotonicUs() + static_cast<int64_t>(ms) * 1000;
        while (platform::MonotonicUs() < until) {
            FireOne();
            platform::SleepMs(static_cast<unsigned>(everyMs));
        }
    }

    // Units fire until a shot is acknowledged (a few seconds at most), and
    // on for a random moment of up to maxMs: the moment a program ends
    // between the acknowledgement of a shot and its store, or just after.
    void FireUntilAcknowledged(int maxMs)
    {
        const int seen = acknowledged.Count();
        const int64_t giveUp = platform::MonotonicUs() + 5000000;
        while (acknowledged.Count() == seen && platform::MonotonicUs() < giveUp) {
            FireOne();
            platform::SleepMs(2);
        }
        std::uniform_int_distribution<int> moment(0, maxMs);
        platform::SleepMs(static_cast<unsigned>(moment(random)));
    }

    // Units fire, a shot every everyMs on the range, until the range control
    // has acknowledged `more` shots more than before: however slowly it
    // starts (a loaded computer, a disk that logs every write), it takes
    // shots for a while. False when it does not within the patience.
    bool FireUntilTaken(int more, int everyMs)
    {
        const int target = acknowledged.Count() + more;
        const int64_t giveUp = platform::MonotonicUs() + static_cast<int64_t>(bvtest::kPatienceMs) * 1000;
        while (acknowledged.Count() < target) {
            if (platform::MonotonicUs() > giveUp)
                return false;
            FireOne();
            platform::SleepMs(static_cast<unsigned>(everyMs));
        }
        return true;
    }

    // The lane's unit fires a shot; returns as soon as it is acknowledged:
    // the shot, or none when it was not within the patience. A range control
    // just started on a loaded computer may take many seconds to poll the
    // unit; a shorter wait would let the kill come before the shot is
    // acknowledged, and the kill would then test nothing.
    LaneShot FireOneAndWait(int lane)
    {
        FireOne(lane);
        const LaneShot shot{lane, fired[lane]};
        return acknowledged.WaitFor(shot, bvtest::kPatienceMs) ? shot : LaneShot{0, 0};
    }

    // Whether count() comes to 0, waiting as long as it keeps falling: false
    // once it stood still for the patience.
    static bool WhileFewer(const std::function<size_t()>& count)
    {
        size_t fewest = count();
        while (fewest != 0) {
            const size_t before = fewest;
            if (!bvtest::Eventually([&] { return (fewest = count()) < before; }))
                return false;
        }
        return true;
    }

    // The acknowledged shots missing from the lanes' cards in Shot.BVD,
    // and, with results, from their result files for the office.
    static std::vector<std::string> Missing(const std::set<LaneShot>& shots, bool results)
    {
        // Nothing to look for: a cut before the range control's start made
        // the shot and card files leaves a competition that does not open
        // yet, and loses nothing.
        if (shots.empty())
            return {};
        std::vector<std::string> missing;
        CDataComp reader;
        if (reader.Open(1, 0) != 0)
            return {"competition 1 does not open"};
        std::map<int, ShotListRecord> lists;
        std::map<int, std::set<std::string>> xs;
        for (const auto& [lane, shot] : shots) {
            if (!lists.count(lane)) {
                ShotListRecord list{};
                reader.ReadShots(1, lane, list);
                lists[lane] = list;
                std::istringstream text(
                    bvtest::TempFolder::Read("BV/" + ExchangeFiles::ResultFileName("H1", 1, lane)));
                for (std::string line; std::getline(text, line);)
                    if (line.size() > 1 && line[0] == 'X' && std::isdigit(static_cast<unsigned char>(line[1]))) {
                        std::istringstream values(line.substr(line.find('=') + 1));
                        for (std::string v; values >> v;)
                            xs[lane].insert(v);
                    }
            }
            const ShotRecord& stored = lists[lane].shots[shot - 1];
            const std::string name = "lane " + std::to_string(lane) + " shot " + std::to_string(shot);
            if (stored.state != CDataComp::kSlotShot || stored.shotNumber != shot)
                missing.push_back(name + " (card)");
            else if (results && !xs[lane].count(std::to_string(NamingX(lane, shot) / 100)))
                missing.push_back(name + " (result file)");
        }
        return missing;
    }

    std::vector<UnitLine> lines;
    std::map<int, int> fired;  // shots fired per lane
    int lastRandomLane = 0;  // lanes after it fire only when told
    Acknowledged acknowledged;
    std::unique_ptr<ChildProgram> bvleder;
    int starts = 0;
    std::string configHome;              // the start's settings folder; the test's folder when empty
    std::vector<std::string> extraEnv;   // more for the start's environment
    // The moments drawn: BV_TEST_SEED replays a failed run's.
    bvtest::TestSeed seed;
    std::mt19937 random{seed.Value()};
};

// Stopped by the system at a random moment while 30 lanes on two lines
// fire, often just after a shot was acknowledged: the lines stop acknowledging, and what they acknowledged is on the
// cards and in the lanes' result files before the program ends.
class SystemStopTest : public RangeUnderFire {};
class KillStormTest : public RangeUnderFire {};

TEST_F(SystemStopTest, EveryStopKeepsTheShotsAcknowledged)
{
    lastRandomLane = 30;
    ASSERT_NO_FATAL_FAILURE(MakeRange({{1, 15}, {16, 30}}));
    const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    std::uniform_int_distribution<int> moment(100, 800);
    for (int stop = 0; stop < 20; ++stop) {
        const int signal = kSignals[stop % 3];
        SCOPED_TRACE("stop " + std::to_string(stop + 1) + " by signal " + std::to_string(signal));
        ASSERT_NO_FATAL_FAILURE(StartRangeControl());
        const int before = acknowledged.Count();
        // Forty shots a second: more than the lines carry, so that the
        // units always have shots to send.
        FireFor(moment(random), 25);
        FireUntilAcknowledged(30);
        // The stop comes while the lines take shots: how many depends on
        // how fast a loaded computer starts the program, not on the stop.
        EXPECT_GT(acknowledged.Count(), before) << "no shot acknowledged before the stop";
        bvleder->Signal(signal);
        ASSERT_EQ(bvleder->WaitForEnd(), 0) << bvleder->Output();
        const std::set<LaneShot> shots = acknowledged.Shots();
        const std::vector<std::string> missing = Missing(shots, true);
        ASSERT_TRUE(missing.empty()) << missing.size() << " of " << shots.size() << " missing, first "
                                     << missing.front();
    }
}

// Killed again and again, at random moments, many of them right after a
// unit saw a shot acknowledged: at the end every shot the units saw
// acknowledged is on its card, the gaps asked for until they came. The
// storm's last kills each take a lane's only shot between its
// acknowledgement and its store (another program holds the shot file a
// moment): no later shot of the lane shows that gap, the lane's first
// report after the restart has to find it.
TEST_F(KillStormTest, NoShotAcknowledgedStaysOffItsCard)
{
    lastRandomLane = 6;
    const int kKills = 50, kLastKills = 5;
    // The lanes of the last kills on a line of their own, whose units have
    // little to say: their shot goes at once.
    ASSERT_NO_FATAL_FAILURE(MakeRange({{1, lastRandomLane}, {lastRandomLane + 1, lastRandomLane + kLastKills}}));
    std::uniform_int_distribution<int> moment(50, 800);
    int tailGaps = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        ASSERT_NO_FATAL_FAILURE(StartRangeControl());
        CDataComp holder;
        LaneShot last{0, 0};
        if (kill < kKills - kLastKills) {
            // About half what the line carries.
            FireFor(moment(random), 150);
            if (kill % 2 == 0)
                FireUntilAcknowledged(15);
        } else {
            // A writer's hold: a reader's would not keep the store waiting.
            // The range control just started may hold the file itself, storing
            // the shots the last kill left over: on a loaded computer longer
            // than one writer waits for another before it gives up, so the
            // test asks again until it has the file.
            ASSERT_EQ(holder.Open(1, 1), 0);
            ASSERT_EQ(holder.ShotFile().CheckOpen(), 0);
            ASSERT_TRUE(bvtest::Eventually([&] { return holder.ShotFile().Lock() == 0; }));
            last = FireOneAndWait(lastRandomLane + kill - (kKills - kLastKills) + 1);
        }
        bvleder->Signal(SIGKILL);
        bvleder->WaitForEnd();
        if (holder.ShotFile().IsOpen()) {
            holder.ShotFile().Unlock();
            holder.ShotFile().CheckClose(0);
        }
        // The kill took it: acknowledged, and off its card.
        if (last.first != 0 && !Missing({last}, false).empty())
            ++tailGaps;
    }
    EXPECT_GT(tailGaps, 0);
    // The last start takes what the kills left over; no unit fires now. It
    // takes the shots back from the shot file and asks the units for the
    // gaps a lane at a time: on a loaded computer that goes on for longer
    // than any one wait, and the test waits as long as the missing shots
    // become fewer. A shot lost for good stops that: the wait ends a
    // patience after the last shot came back.
    ASSERT_NO_FATAL_FAILURE(StartRangeControl());
    std::vector<std::string> missing;
    const bool whole = WhileFewer([&] {
        missing = Missing(acknowledged.Shots(), false);
        return missing.size();
    });
    EXPECT_TRUE(whole) << missing.size() << " of " << acknowledged.Shots().size() << " missing, first "
                       << missing.front();
    bvleder->Signal(SIGTERM);
    EXPECT_EQ(bvleder->WaitForEnd(), 0) << bvleder->Output();
}

// A power cut while the range control stores shots, and after it was
// stopped and started again: the disk keeps what was flushed, and of the
// rest any sectors or the changes in order up to some point
// (PowerCutLog.h); the computer starts again and the first program to open
// the files puts back what the journals hold. What the stop before the
// restart stored is on the disk, on its card and in the lane's result file,
// and no record is left torn or all zeros. The range control acknowledges a
// shot before it stores it: started again after the cut, it has every shot
// acknowledged before the cut on its card, from the disk or asked again
// from the unit. Each start sees the disk under a device number of its
// own, as a computer started again may.
//
// The range control starts slowly on the logged disk: the units fire until
// it has taken a number of shots, however long its start takes. BV_TEST_SEED
// replays the moments and BV_POWER_CUT_CUTS makes the run longer.
class RangePowerCutTest : public RangeUnderFire {};

TEST_F(RangePowerCutTest, NoShotAcknowledgedIsLostAtAnyMomentOfAPowerCut)
{
    namespace fs = std::filesystem;
    const char* cutsText = std::getenv("BV_POWER_CUT_CUTS");
    const int cuts = cutsText && *cutsText ? std::atoi(cutsText) : 4;
    // The shots each start of the range control takes before it ends.
    constexpr int kTaken = 12;
    const struct Case {
        const char* name;
        bool restart;
    } cases[] = {{"the range's takes", false}, {"a restart of the range control", true}};
    int n = 0;
    for (const Case& c : cases) {
        for (const bvtest::Writeback writeback : {bvtest::Writeback::AnySectors, bvtest::Writeback::InOrder}) {
            SCOPED_TRACE(testing::Message() << c.name << ", written back " << bvtest::WritebackName(writeback));
            const std::string range = folder.File("r" + std::to_string(++n));
            fs::create_directory(range);
            fs::current_path(range);
            for (UnitLine& line : lines)
                line.bus->Stop();
            lastRandomLane = 8;
            ASSERT_NO_FATAL_FAILURE(MakeRange({{1, 8}}));
            configHome = range;
            bvtest::PowerCutLog log(range);
            const std::string logPath = folder.File("disk" + std::to_string(n) + ".log");
            // When each shot was acknowledged: the log's length then.
            struct Acks {
                std::mutex lock;
                std::map<LaneShot, uint64_t> at;
            };
            const auto acks = std::make_shared<Acks>();
            acknowledged.OnShot([acks, logPath](const LaneShot& shot) {
                std::lock_guard<std::mutex> hold(acks->lock);
                acks->at.emplace(shot, bvtest::PowerCutLog::Bytes(logPath));
            });
            const std::map<LaneShot, uint64_t>& ackAt = acks->at;
            auto onDisk = [&](int device) {
                extraEnv = {"LD_PRELOAD=" BV_BINARY_DIR "/standin/libbv_power_cut.so",
                            "BV_POWER_CUT_FOLDER=" + fs::canonical(range).string(), "BV_POWER_CUT_LOG=" + logPath,
                            "BV_POWER_CUT_DEVICE=" + std::to_string(device)};
            };
            onDisk(1);
            ASSERT_NO_FATAL_FAILURE(StartRangeControl());
            ASSERT_TRUE(FireUntilTaken(kTaken, 40)) << acknowledged.Count() << " taken\n" << bvleder->Output();
            FireUntilAcknowledged(0);
            uint64_t restartAt = 0;
            std::set<LaneShot> beforeRestart;
            if (c.restart) {
                bvleder->Signal(SIGTERM);
                ASSERT_EQ(bvleder->WaitForEnd(), 0) << bvleder->Output();
                beforeRestart = acknowledged.Shots();
                restartAt = bvtest::PowerCutLog::Bytes(logPath);
                onDisk(2);
                ASSERT_NO_FATAL_FAILURE(StartRangeControl());
                ASSERT_TRUE(FireUntilTaken(kTaken, 40)) << acknowledged.Count() << " taken\n" << bvleder->Output();
                FireUntilAcknowledged(0);
            }
            // The power goes: the range control ends where it stands.
            bvleder->Signal(SIGKILL);
            bvleder->WaitForEnd();
            acknowledged.OnShot(nullptr);
            extraEnv.clear();
            ASSERT_GT(ackAt.size(), 5u);
            log.Load(logPath);
            ASSERT_GT(log.Count(bvtest::PowerCutLog::kWrite), ackAt.size());
            const std::map<std::string, int> zerosAfter = bvtest::ZeroRecords(range);
            const size_t from = c.restart ? log.MomentAtBytes(restartAt) : 1;
            int lost = 0, faults = 0;
            for (int cut = 0; cut < cuts; ++cut) {
                const size_t moment = std::uniform_int_distribution<size_t>(from, log.Moments())(random);
                log.LayCut(moment, writeback, random);
                bvtest::OpenAsAfterRestart(range, 7000 + static_cast<uint64_t>(cut));
                // The disk as the power left it: what the stop before the
                // restart stored (the cards and the lanes' result files) is
                // there, and no record is torn or all zeros.
                const std::vector<std::string> stored = Missing(beforeRestart, true);
                std::string fault = stored.empty() ? "" : "stored by the stop and lost: " + stored.front();
                for (const auto& [file, count] : bvtest::ZeroRecords(range))
                    if (count > (zerosAfter.count(file) ? zerosAfter.at(file) : 0))
                        fault = file + " holds " + std::to_string(count) + " records of zeros";
                // The range control started again: every shot acknowledged
                // before the cut is on its card, from the disk or, when the
                // cut came between its acknowledgement and its store, asked
                // again from its unit.
                std::set<LaneShot> shots;
                for (const auto& [shot, bytes] : ackAt)
                    if (log.MomentAtBytes(bytes) <= moment)
                        shots.insert(shot);
                ASSERT_NO_FATAL_FAILURE(StartRangeControl());
                std::vector<std::string> missing;
                const bool whole = bvtest::Eventually([&] {
                    missing = Missing(shots, false);
                    return missing.empty();
                });
                bvleder->Signal(SIGTERM);
                EXPECT_EQ(bvleder->WaitForEnd(), 0) << bvleder->Output();
                if (!whole && fault.empty())
                    fault = "acknowledged and lost: " + missing.front();
                lost += static_cast<int>(stored.size() + missing.size());
                faults += !fault.empty();
                EXPECT_EQ(fault, "") << "cut at moment " << moment << " of " << log.Moments() << ", "
                                     << stored.size() << " of " << beforeRestart.size() << " stored by the stop and "
                                     << missing.size() << " of " << shots.size() << " acknowledged lost";
            }
            std::printf("[ power cut ] %s, written back %s: %zu shots acknowledged, %d cuts, %d acknowledged shots "
                        "lost, %d cuts with a fault (seed %u)\n",
                        c.name, bvtest::WritebackName(writeback), ackAt.size(), cuts, lost, faults, seed.Value());
            std::fflush(stdout);
            fs::current_path(folder.Path());
        }
    }
}

}  // namespace acknowledgedshots
