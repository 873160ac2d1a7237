// bvtool's writers, each run as its own program the way the office and the
// range technician run it, and then the power goes: the disk keeps what was
// flushed, and of the rest any sectors or the changes in order up to some
// point (PowerCutLog.h). The computer starts again; the first program to
// open the files puts back what the journals hold. Every write acknowledged
// (bvtool ended with 0) before the cut must be there, and no record left
// torn or all zeros. Each writer sees the disk under a device number of its
// own, as computers sharing the folder do and a computer after a start may:
// a file is known by its inode alone.
//
// BV_TEST_SEED replays the moments; BV_POWER_CUT_WRITERS and
// BV_POWER_CUT_CUTS make the run longer (30 and 40 give the outside run's),
// and BV_POWER_CUT_TOOL runs the writers of another build's bvtool (the rows
// of bvtool's writers alone).
#include "foundation/files/BVFileEx.h"
#include "platform/system/SystemInfo.h"
#include "PowerCutLog.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "TestSeed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bvtest::PowerCutLog;
using bvtest::TempFolder;
using bvtest::Writeback;

int FromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// What a folder shows, line by line under a key, through bvtool's readers.
using View = std::map<std::string, std::string>;

// One kind of writer: the folder it starts from, the command of writer i
// (in folder "w"), what a folder shows, and the key of what writer i wrote.
struct WriterCase {
    const char* name;
    std::vector<std::string> setUp;
    std::function<std::string(int)> command;
    std::function<View(const std::string& folder)> view;
    std::function<std::string(int)> key;
    // The writer's program: bvtool when none.
    const char* program = nullptr;
    // For a writer that stores all or nothing: what a view shows of a
    // writer's work in part ("" when each writer's is whole or absent).
    std::function<std::string(const View&)> partly = nullptr;
};

// The lines of bvtool runs (in one batch), each under the fields the key
// takes from it and the run's number. A lane without a card, or an event
// not made yet, shows nothing.
View Lines(const std::vector<std::string>& runs, const std::function<std::string(size_t, const std::string&)>& keyOf)
{
    View view;
    const std::vector<bvtest::ToolRun> done = bvtest::RunToolApart(runs);
    for (size_t n = 0; n < done.size() && n < runs.size(); ++n) {
        if (done[n].status != 0) {
            if (done[n].err.find("no card") == std::string::npos && done[n].err.find("no event") == std::string::npos)
                view["failed: " + runs[n]] = done[n].err;
            continue;
        }
        std::istringstream lines(done[n].out);
        for (std::string line; std::getline(lines, line);)
            if (std::string key = keyOf(n, line); !key.empty())
                view[key] = line;
    }
    return view;
}

std::string Field(const std::string& line, int n)
{
    std::istringstream fields(line);
    std::string field;
    for (int i = 0; i <= n; ++i)
        if (!(fields >> field))
            return {};
    return field;
}

int SeriesTarget(int i) { return 1 + i % 6; }
int SeriesNumber(int i) { return 1 + i / 6; }
int ShotLane(int i) { return 1 + i % 4; }
// Ten rows a relay, in the event's four relays: up to 40 writers.
int RowRelay(int i) { return 1 + i / 10; }
int RowTarget(int i) { return 1 + i % 10; }

// The start list's rows of event 1 as the files hold them: each place with
// its shooter's line, the person register's line of the shooter's name and
// the mark of its relay for the web pages. A save writes them in several
// holds of four files (the entry and the mark, the shooter, the person): a
// place with a number but not all of them is a save half-way, and shows as
// not saved.
View StartRows(const std::string& folder)
{
    std::vector<std::string> runs = {"res entries " + folder + " 1", "res shooters " + folder,
                                     "res persons list " + folder + " 2"};
    for (int relay = 1; relay <= 4; ++relay)
        runs.push_back("cfg get " + folder + "/Comp1/WEB.bvc 3 1 " + std::to_string(relay));
    const std::vector<bvtest::ToolRun> done = bvtest::RunToolApart(runs);
    View view;
    for (size_t n = 0; n < done.size(); ++n)
        if (done[n].status != 0)
            view["failed: " + runs[n]] = done[n].err;
    if (done.size() != runs.size())
        return view;
    // The lines of a listing under their first field, or their second.
    auto byField = [](const std::string& text, int field) {
        std::map<std::string, std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string value;
            for (int k = 0; k <= field; ++k)
                std::getline(fields, value, '\t');
            lines[value] = line;
        }
        return lines;
    };
    const std::map<std::string, std::string> shooters = byField(done[1].out, 0), persons = byField(done[2].out, 1);
    std::istringstream entryLines(done[0].out);
    for (std::string line; std::getline(entryLines, line);) {
        std::istringstream fields(line);
        std::string relay, target, start;
        std::getline(fields, relay, '\t');
        std::getline(fields, target, '\t');
        std::getline(fields, start, '\t');
        const int relayIndex = std::atoi(relay.c_str());
        const auto shooter = shooters.find(start);
        if (start.empty() || start == "0" || shooter == shooters.end() || relayIndex < 1 || relayIndex > 4)
            continue;
        std::istringstream shooterFields(shooter->second);
        std::string number, name;
        std::getline(shooterFields, number, '\t');
        std::getline(shooterFields, name, '\t');
        const auto person = persons.find(name);
        const std::string& mark = done[2 + static_cast<size_t>(relayIndex)].out;
        if (person == persons.end() || mark.rfind("1", 0) != 0)
            continue;
        view["relay " + relay + " target " + target] = shooter->second + " | " + person->second;
    }
    return view;
}

constexpr int kClubsPerList = 1000;
int ClubOfWriter(int i) { return 100 + kClubsPerList * i; }

const WriterCase kWriters[] = {
    {"new shooter",
     {"res comp w 1"},
     [](int i) { return "res shooter w " + std::to_string(100 + i) + " 'Skytter " + std::to_string(i) + "'"; },
     [](const std::string& folder) {
         return Lines({"res shooters " + folder}, [](size_t, const std::string& line) { return "shooter " + Field(line, 0); });
     },
     [](int i) { return "shooter " + std::to_string(100 + i); }},
    {"series",
     {"res comp w 1", "res event w 1 --series 10,10,10,10,10,10,10,10,10,10", "res entry w 1 1 1 1",
      "res entry w 1 1 2 2", "res entry w 1 1 3 3", "res entry w 1 1 4 4", "res entry w 1 1 5 5",
      "res entry w 1 1 6 6"},
     [](int i) {
         std::string values;
         for (int k = 0; k < 10; ++k)
             values += " " + std::to_string(i % 10 + 1);
         return "res series w 1 1 " + std::to_string(SeriesTarget(i)) + " " + std::to_string(SeriesNumber(i)) + values;
     },
     [](const std::string& folder) {
         std::vector<std::string> runs;
         for (int target = 1; target <= 6; ++target)
             runs.push_back("res card " + folder + " 1 1 " + std::to_string(target));
         return Lines(runs, [](size_t n, const std::string& line) {
             return Field(line, 0) == "series" ? std::to_string(n + 1) + " series " + Field(line, 1) : "";
         });
     },
     [](int i) { return std::to_string(SeriesTarget(i)) + " series " + std::to_string(SeriesNumber(i)); }},
    {"event's relays through the office's schedule",
     {"res comp w 1", "res event w 1"},
     [](int i) {
         return "res event w " + std::to_string(2 + i) + " --relays " + std::to_string(1 + i % 3) + " --name 'Ovelse " +
                std::to_string(2 + i) + "'";
     },
     [](const std::string& folder) {
         std::vector<std::string> runs;
         for (int event = 2; event < 2 + FromEnvironment("BV_POWER_CUT_WRITERS", 5); ++event)
             runs.push_back("res relays " + folder + " " + std::to_string(event));
         // A writer lays a relay out in several holds of two files (the
         // count, the number, its day and time): a relay is its number, and
         // one counted and not yet numbered is a writer's half-way.
         View view = Lines(runs, [](size_t n, const std::string& line) {
             return Field(line, 1) == "0" ? "" : "event " + std::to_string(n + 2) + " relay " + Field(line, 0);
         });
         for (auto& [key, line] : view)
             if (key.rfind("failed", 0) != 0)
                 line = Field(line, 1);
         return view;
     },
     [](int i) { return "event " + std::to_string(2 + i) + " relay " + std::to_string(1 + i % 3); }},
    {"range shot store, started anew for each shot",
     {"comp create w 1 1-4"},
     [](int i) {
         const std::string file = "shot" + std::to_string(i) + ".txt";
         TempFolder::Write(file, "1 " + std::to_string(ShotLane(i)) + " 1 9.5 " + std::to_string(i) + " 0\n");
         return "shots add w 1 " + file;
     },
     [](const std::string& folder) {
         std::vector<std::string> runs;
         for (int lane = 1; lane <= 4; ++lane)
             runs.push_back("shots " + folder + " 1 1 " + std::to_string(lane));
         return Lines(runs, [](size_t n, const std::string& line) {
             const std::string x = Field(line, 4);
             return x.empty() || x == "x" ? "" : "lane " + std::to_string(n + 1) + " x " + x;
         });
     },
     [](int i) { return "lane " + std::to_string(ShotLane(i)) + " x " + std::to_string(i) + ".000"; }},
    {"start-list row typed and saved",
     {"res comp w 1 --org 2 --classes Senior,Junior",
      "res event w 1 --name Bane --series 5:0 --relays 4 --days 20270612 --targets 1-10 --classes-used 1,2",
      "res relay w 1 1 --number 1 --day 1", "res relay w 1 2 --number 2 --day 1", "res relay w 1 3 --number 3 --day 1",
      "res relay w 1 4 --number 4 --day 1", "res club w 2 1 Vang"},
     [](int i) {
         return "w 1 " + std::to_string(RowRelay(i)) + " " + std::to_string(RowTarget(i)) + " 'Skytter " +
                std::to_string(i) + "' 1 1";
     },
     StartRows,
     [](int i) { return "relay " + std::to_string(RowRelay(i)) + " target " + std::to_string(RowTarget(i)); },
     BV_BINARY_DIR "/tests/bv_typed_row"},
    // A federation's list of a thousand clubs replaces the club register by
    // a new copy: the register as it was or with the whole list.
    {"club list import",
     {},
     [](int i) {
         std::string list;
         for (int k = 0; k < kClubsPerList; ++k) {
             const std::string n = std::to_string(ClubOfWriter(i) + k);
             list += n + ";Skytterlag " + n + ";;;1000;Sted;" + std::to_string(20000000 + i) + ";;0;0;1;;;\r\n";
         }
         const std::string file = "clubs" + std::to_string(i) + ".txt";
         TempFolder::Write(file, list);
         return "res clubs import w 1 " + fs::absolute(file).string();
     },
     [](const std::string& folder) {
         return Lines({"res clubs list " + folder + " 1"},
                      [](size_t, const std::string& line) { return "club " + Field(line, 0); });
     },
     [](int i) { return "club " + std::to_string(ClubOfWriter(i) + kClubsPerList - 1); },
     nullptr,
     [](const View& view) {
         std::map<int, int> clubs;  // by writer
         for (const auto& [key, line] : view)
             if (key.rfind("club ", 0) == 0)
                 ++clubs[(std::atoi(key.c_str() + 5) - ClubOfWriter(0)) / kClubsPerList];
         for (const auto& [writer, n] : clubs)
             if (n != kClubsPerList)
                 return "list " + std::to_string(writer) + " in part: " + std::to_string(n) + " clubs";
         return std::string();
     }},
};

// What a cut left, against what the folder showed before the writers and
// after them all: every line as one or the other (nothing torn), the
// acknowledged writers' lines as after, and no more records of zeros.
std::string Fault(const View& cut, const View& before, const View& after, const std::map<std::string, int>& zeros,
                  const std::map<std::string, int>& zerosAfter, const std::vector<std::string>& acknowledged)
{
    for (const auto& [key, line] : cut) {
        auto b = before.find(key), a = after.find(key);
        if ((b == before.end() || b->second != line) && (a == after.end() || a->second != line))
            return "torn or never written: '" + line + "'";
    }
    for (const std::string& key : acknowledged) {
        auto c = cut.find(key);
        if (c == cut.end() || c->second != after.at(key))
            return "acknowledged and lost: " + key;
    }
    for (const auto& [file, n] : zeros)
        if (n > (zerosAfter.count(file) ? zerosAfter.at(file) : 0))
            return file + " holds " + std::to_string(n) + " records of zeros";
    return {};
}

class BvtoolPowerCutTest : public bvtest::InTempFolder {
protected:
    void TearDown() override { platform::SetBootIdentityForTests(0); }
};

}  // namespace

TEST_F(BvtoolPowerCutTest, NoAcknowledgedWriteIsLostAndNoRecordTornAtAnyMoment)
{
    bvtest::TestSeed seed;
    std::mt19937 random(seed.Value());
    const int writers = FromEnvironment("BV_POWER_CUT_WRITERS", 5);
    const int cuts = FromEnvironment("BV_POWER_CUT_CUTS", 6);
    const char* otherTool = std::getenv("BV_POWER_CUT_TOOL");
    const std::string tool = otherTool && *otherTool ? otherTool : BV_BINARY_DIR "/tools/bvtool/bvtool";
    for (const WriterCase& c : kWriters) {
        // Another build's bvtool writes the rows of bvtool alone.
        if (c.program && otherTool && *otherTool) {
            std::printf("[ power cut ] %s: not run, written by a program of this build\n", c.name);
            continue;
        }
        // The writers run once; their log is cut both ways, each cut laid
        // from the folder as it stood before them.
        SCOPED_TRACE(c.name);
        fs::remove_all("w");
        fs::create_directory("w");
        // The folder the writers start from, made in one run of bvtool.
        if (!c.setUp.empty()) {
            const bvtest::ToolRun made = bvtest::RunToolBatch(c.setUp);
            ASSERT_EQ(made.status, 0) << made.err;
        }
        PowerCutLog log("w");
        const std::string logPath = fs::absolute("disk.log").string();
        fs::remove(logPath);
        const View before = c.view("w");
        // Each writer's acknowledgement: the moment of the log it ended at.
        std::vector<size_t> acknowledgedAt;
        for (int i = 0; i < writers; ++i) {
            const std::string command = c.command(i);
            // Each writer sees the disk under a number of its own, as
            // the computers sharing a folder do.
            const std::string onDisk = bvtest::PowerCutFor("w", logPath, 1 + i);
            int status = -1;
            bvtest::RunCommand(onDisk + (c.program ? c.program : tool) + " " + command + " >/dev/null 2>&1",
                               &status);
            ASSERT_EQ(status, 0) << command;
            acknowledgedAt.push_back(log.Load(logPath));
        }
        ASSERT_GT(log.Count(PowerCutLog::kWrite), static_cast<size_t>(writers));
        const View after = c.view("w");
        const std::map<std::string, int> zerosAfter = bvtest::ZeroRecords("w");
        for (int i = 0; i < writers; ++i)
            ASSERT_TRUE(after.count(c.key(i))) << c.key(i);
        for (const Writeback writeback : {Writeback::AnySectors, Writeback::InOrder}) {
            SCOPED_TRACE(testing::Message() << "written back " << bvtest::WritebackName(writeback));
            int lost = 0, faults = 0;
            for (int cut = 0; cut < cuts; ++cut) {
                const size_t moment = std::uniform_int_distribution<size_t>(1, log.Moments())(random);
                log.LayCut(moment, writeback, random);
                bvtest::OpenAsAfterRestart("w", 7000 + static_cast<uint64_t>(cut));
                std::vector<std::string> acknowledged;
                for (int i = 0; i < writers; ++i)
                    if (acknowledgedAt[static_cast<size_t>(i)] <= moment)
                        acknowledged.push_back(c.key(i));
                const View shown = c.view("w");
                for (const std::string& key : acknowledged)
                    lost += !shown.count(key) || shown.at(key) != after.at(key);
                std::string fault = Fault(shown, before, after, bvtest::ZeroRecords("w"), zerosAfter, acknowledged);
                if (fault.empty() && c.partly)
                    fault = c.partly(shown);
                faults += !fault.empty();
                EXPECT_EQ(fault, "") << "cut at moment " << moment << " of " << log.Moments();
            }
            std::printf("[ power cut ] %s, written back %s: %d writers, %d cuts, %d acknowledged writes lost, %d "
                        "cuts with a fault (seed %u)\n",
                        c.name, bvtest::WritebackName(writeback), writers, cuts, lost, faults, seed.Value());
            std::fflush(stdout);
        }
    }
}
