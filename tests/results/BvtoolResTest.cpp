// bvtool res, run as a user runs it on BVRes's working folder; the files it
// leaves are read back by Python's struct module, as another program would.
#include "RunCommand.h"
#include "SideBySide.h"
#include "TempFolder.h"

#include "FolderSums.h"

#include "foundation/files/BVFileEx.h"
#include "results/data/DataShooter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace {

using bvtest::RunPython;
using bvtest::RunSteps;
using bvtest::RunTool;
using bvtest::TempFolder;
namespace fs = std::filesystem;
using results::CDataShooter;
using results::ShooterRecord;

class BvtoolResTest : public bvtest::InTempFolder {
protected:
    void SetUp() override { fs::create_directory("res"); }
};

TEST_F(BvtoolResTest, ACompetitionWithTwoEventsReadBackByStruct)
{
    // Written in one bvtool run (a batch leaves the files one run a line
    // leaves: ABatchKeepsTheCompetitionOpenAndEndsAsOneRunPerLine); the
    // relay lists each run alone.
    bvtest::RunStepsInOneBatch({
        {"res comp res 2 --name 'Høststevne' --classes V55,Jr,Sr --categories A,B --exch-on 1 --interval 9"},
        {"res event res 1 --relays 3 --days 20261024,20261025 --series 5,5:1:Finale --prefix H1 --exch 1 "
         "--sub 'Sum=1.2' --sub 'Med start=0xFF.1' --classes-used 1,3"},
        {"res event res 2 --name 'Felt' --targets 3-6 --text 'Lykke til alle sammen, og god tur hjem!'"},
        {"res shooter res 70000 'Kari Ås' --club 12 --class 2 --cat B --bib 17"},
        {"res shooter res 8 'Per Li' --club 3"},
        {"res entry res 1 2 5 70000 --paid 15000 --score 123 --changed 1 --state 4 --comments 'Sen'"},
        {"res entry res 2 1 4 8 --class 3 --cat A"},
        {"res relay res 1 3 --time 07:45 --day 2 --flags 257 --text 'Siste'"},
    });
    RunSteps({
        {"res relays res 1", 0, "1\t1\t1\t  1 08:00   (10)\n2\t2\t2\t  2 08:00   ( 9)\n3\t3\t8\t  3 07:45   (10)\n"},
        {"res relays res 2", 0, "1\t1\t2\t  1 08:00   ( 3)\n"},
        {"res renumber res 1", 0, "1\t1\t1\t  1 08:00   (10)\n2\t2\t2\t  2 08:00   ( 9)\n3\t3\t8\t  3 07:45   (10)\n"},
    });
    const char* script = R"PY(
import os, struct
os.chdir('res')
def records(path, size):
    data = open(path, 'rb').read()
    counter, rsize, version = struct.unpack_from('<ihh', data, 0)
    assert rsize == size, (path, rsize)
    return version, [data[8 + i * size: 8 + (i + 1) * size] for i in range((len(data) - 8) // size)]
def text(b):
    return b.split(b'\0')[0].decode('cp1252')
def items(path):
    version, recs = records(path, 36)
    return {struct.unpack_from('<i', r)[0]: text(r[4:]) for r in recs}
def key(s, i, k):
    return k + 1000 * s + 1000000 * i
for n in (1, 2):
    version, recs = records('Comp2/Reg%d.bvd' % n, 291)
    for r in recs:
        relay, target, start, cls = struct.unpack_from('<hhiB', r, 0)
        paid, score, changed, state = struct.unpack_from('<iiBi', r, 20)
        print('reg', n, version, relay, target, start, cls, text(r[9:20]), paid, score, changed, state, text(r[33:]))
version, recs = records('Comp2/Shooter.bvd', 136)
for r in recs:
    start, name, club, cls = struct.unpack_from('<i32shB', r, 0)
    print('shooter', version, start, text(name), club, cls, text(r[43:54]), text(r[54:]))
comp = items('Comp2/Comp.bvc')
print('comp', comp[key(2, 1, 500)], comp[key(2, 1, 1)], comp[key(3, 1, 680)], comp[key(3, 2, 500)],
      comp[key(3, 1, 12)], comp[key(3, 2, 14)], comp[key(3, 2, 15)], comp[key(6, 3, 501)], comp[key(7, 2, 501)])
ev = items('Comp2/Event1.bvc')
print('event1', ev[key(4, 2, 510)], ev[key(5, 3, 520)], ev[key(5, 3, 531)], ev[key(5, 3, 680)],
      ev[key(8, 2, 500)], ev[key(8, 2, 650)], ev[key(9, 2, 500)], ev[key(9, 2, 21)].encode('cp1252').hex(),
      ev[key(6, 3, 680)])
exch = items('Comp2/Exch.bvc')
print('exch', exch[key(2, 1, 680)], exch[key(2, 1, 520)], exch[key(12, 1, 630)], exch[key(12, 1, 640)],
      exch[key(12, 2, 620)] + '|' + exch[key(12, 2, 621)])
print('user', items('Common/User.bvc')[key(1, 1, 530)])
)PY";
    int status = -1;
    std::string out = RunPython(script, "", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out,
              "reg 1 4 2 5 70000 2 B 15000 123 1 4 Sen\n"
              "reg 2 4 1 4 8 3 A 0 0 0 0 \n"
              "shooter 4 70000 Kari Ås 12 2 B 17\n"
              "shooter 4 8 Per Li 3 0  \n"
              "comp Høststevne 2 1 Felt 3 3 6 Sr B\n"
              "event1 20261025 07:45 2 257 Finale 1 Med start ff01 1\n"
              "exch 1 9 H1 1 Lykke til alle sammen, og god t|ur hjem!\n"
              "user 2\n");
}

// Four programs draw 250 start numbers each at once, every draw its own
// command (a batch per program saves only the program starts). A draw that
// waited for the lock too long is refused with its line and taken again, as
// the secretary would; it must not use up a number.
TEST_F(BvtoolResTest, FourProgramsDrawDistinctConsecutiveStartNumbers)
{
    RunSteps({{"res comp res 1"}});
    std::string bvtool = std::string(BV_BINARY_DIR) + "/tools/bvtool/bvtool";
    std::ostringstream command;
    command << "for p in 1 2 3 4; do ( : > numbers$p.txt; : > refused$p.txt; "
               "for round in $(seq 100); do "
               "  n=$(wc -l < numbers$p.txt); [ $n -ge 250 ] && break; "
               "  yes 'res startnr res --draw' | head -n $((250 - n)) > draws$p.txt; "
               "  '" << bvtool << "' batch draws$p.txt >> numbers$p.txt 2>> refused$p.txt; "
               "done ) & done; wait";
    int status = -1;
    bvtest::RunCommand(command.str(), &status);
    ASSERT_EQ(status, 0);
    std::vector<long> numbers;
    for (int p = 1; p <= 4; ++p) {
        std::istringstream in(TempFolder::Read("numbers" + std::to_string(p) + ".txt"));
        std::string line;
        long previous = 0;
        while (std::getline(in, line)) {
            long n = std::stol(line);
            EXPECT_GT(n, previous) << "program " << p;  // each program's numbers rise
            previous = n;
            numbers.push_back(n);
        }
        std::istringstream refused(TempFolder::Read("refused" + std::to_string(p) + ".txt"));
        // A refused draw says why, and the batch names its line.
        const std::regex refusal("bvtool: no start number: StartNr.bvd is locked by another program or cannot be "
                                 "written|bvtool: line [0-9]+ failed \\(1\\): res startnr res --draw");
        while (std::getline(refused, line))
            EXPECT_TRUE(std::regex_match(line, refusal)) << line;
    }
    ASSERT_EQ(numbers.size(), 1000u);
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], static_cast<long>(i) + 1);
    EXPECT_EQ(RunTool("res startnr res").out, "1001\n");
}

// A drawn start number is never one the shooter file holds, whatever wrote
// the file: bvtool's `res shooter`, which keeps the sequence past its
// numbers; another computer, an older program or an import of an older
// program, which wrote the file and left the sequence behind; an archive
// restored with an older StartNr.bvd.
TEST_F(BvtoolResTest, ADrawnStartNumberIsNeverOneInUse)
{
    struct Case {
        const char* what;
        std::vector<bvtest::ToolStep> before;  // bvtool lines before the draws
        const char* writtenElsewhere;          // shooter numbers written with the sequence left as it was
        int32_t sequenceRestored;              // StartNr.bvd's counter put back, -1 none
        std::vector<std::string> draws;
    };
    std::vector<bvtest::ToolStep> ten;
    for (int n = 1; n <= 10; ++n)
        ten.push_back({"res shooter res " + std::to_string(n) + " 'Skytter " + std::to_string(n) + "' --club 1"});
    const Case cases[] = {
        {"bvtool made shooters 1 to 10", ten, "", -1, {"11", "12"}},
        {"another program wrote 1 to 10", {}, "1 2 3 4 5 6 7 8 9 10", -1, {"11", "12"}},
        {"another program wrote 3 and 40 past the draws",
         {{"res startnr res --draw", 0, "1\n"}, {"res startnr res --draw", 0, "2\n"}},
         "3 40",
         -1,
         {"41", "42"}},
        {"an older StartNr.bvd restored", ten, "", 2, {"11", "12"}},
        {"a number far above", {{"res shooter res 32000 'Langt Oppe' --club 1"}}, "", -1, {"32001"}},
    };
    // Each case in a folder of its own ("caseN/res"), the cases side by
    // side: a run of bvtool is mostly its start and its leak check.
    struct Found {
        bvtest::ToolRun made;                       // the batch before the draws
        std::string shootersBefore, shootersAfter;  // res shooters
        std::vector<bvtest::ToolRun> draws;
    };
    const size_t count = std::size(cases);
    std::vector<Found> found(count);
    auto caseFolder = [](size_t i) { return "case" + std::to_string(i); };
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < count; ++i) {
        fs::create_directories(caseFolder(i) + "/res");
        // What bvtool writes before the draws, in one run: the draws and the
        // readings below each run alone, as a user runs them.
        std::string lines = "res comp res 1\n";
        for (const bvtest::ToolStep& step : cases[i].before)
            lines += step.args + "\n";
        TempFolder::Write(caseFolder(i) + "/before.txt", lines);
        jobs.push_back([&, i] { found[i].made = bvtest::RunToolIn(caseFolder(i), "batch before.txt"); });
    }
    bvtest::SideBySide(jobs);
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        std::string outputs;
        for (const bvtest::ToolStep& step : c.before)
            outputs += step.out;
        ASSERT_EQ(found[i].made.status, 0) << found[i].made.err;
        ASSERT_EQ(found[i].made.out, outputs);
        // Another program's shooters: records put straight into the file.
        std::istringstream numbers(c.writtenElsewhere);
        for (int32_t n; numbers >> n;) {
            ShooterRecord r{};
            r.startNr = n;
            std::snprintf(r.name, sizeof r.name, "Annen %d", static_cast<int>(n));
            r.club = 1;
            CBVFileEx file;
            ASSERT_EQ(file.Open(caseFolder(i) + "/res/Comp1/Shooter.bvd", sizeof r, CDataShooter::kVersion, 1,
                                0x8E),
                      0);
            ASSERT_EQ(file.WriteRecKey(&r), 0);
        }
        if (c.sequenceRestored >= 0)
            TempFolder::Write(caseFolder(i) + "/res/Comp1/StartNr.bvd",
                              std::string(reinterpret_cast<const char*>(&c.sequenceRestored), 4) +
                                  std::string("\x04\0\x01\0", 4));
    }
    jobs.clear();
    for (size_t i = 0; i < count; ++i)
        jobs.push_back([&, i] {
            Found& f = found[i];
            f.shootersBefore = bvtest::RunToolIn(caseFolder(i), "res shooters res").out;
            for (size_t d = 0; d < cases[i].draws.size(); ++d)
                f.draws.push_back(bvtest::RunToolIn(caseFolder(i), "res startnr res --draw"));
            f.shootersAfter = bvtest::RunToolIn(caseFolder(i), "res shooters res").out;
        });
    bvtest::SideBySide(jobs);
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        ASSERT_EQ(found[i].draws.size(), c.draws.size());
        for (size_t d = 0; d < c.draws.size(); ++d)
            EXPECT_EQ(found[i].draws[d].out, c.draws[d] + "\n");
        // No shooter was renamed or taken.
        EXPECT_EQ(found[i].shootersAfter, found[i].shootersBefore);
    }
}

// `res startnr` shows the number the next draw gives and writes nothing, as
// the other listing commands; `--draw` draws it. Shown and drawn agree, past
// the numbers another program stored too.
TEST_F(BvtoolResTest, TheNextStartNumberIsShownWithoutDrawingIt)
{
    RunSteps({{"res comp res 1"}});
    const auto files = [] { return bvtest::FolderSums("res/Comp1"); };
    const auto before = files();
    RunSteps({{"res startnr res", 0, "1\n"}, {"res startnr res", 0, "1\n"}});
    EXPECT_EQ(files(), before);
    RunSteps({{"res startnr res --draw", 0, "1\n"}, {"res startnr res", 0, "2\n"}, {"res startnr res", 0, "2\n"}});
    // Another program's shooters 2 and 40, the sequence left at 1.
    for (const int32_t n : {2, 40}) {
        ShooterRecord r{};
        r.startNr = n;
        CBVFileEx file;
        ASSERT_EQ(file.Open("res/Comp1/Shooter.bvd", sizeof r, CDataShooter::kVersion, 1, 0x8E), 0);
        ASSERT_EQ(file.WriteRecKey(&r), 0);
    }
    RunSteps({{"res startnr res", 0, "41\n"}, {"res startnr res --draw", 0, "41\n"}, {"res startnr res", 0, "42\n"}});
}

// A question bvtool answers for the user is printed as BVRes's box words it,
// each sentence apart from the next: an empty relay of the relay list.
TEST_F(BvtoolResTest, TheEmptyRelaysQuestionKeepsItsSentencesApart)
{
    bvtest::RunStepsInOneBatch({
        {"res comp res 1"},
        {"res event res 1 --series 10:3 --relays 2 --targets 1-2"},
        {"res relay res 1 2 --number 2"},
        {"res shooter res 101 'Kari Ås'"},
        {"res entry res 1 1 1 101"},
    });
    const bvtest::ToolRun run = RunTool("res list res --kind 7 --event 1 --relays 1-2 --out -");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "Fant ingen skyttere!\nSkal tomme lister skrives ut?\n");
}

TEST_F(BvtoolResTest, AFileOfANewerBVResStopsTheToolAndStaysAsItIs)
{
    RunSteps({{"res comp res 1"}});
    std::string newer("\x05\0\0\0\x88\0\x05\0", 8);
    newer += std::string(136, 'n');
    TempFolder::Write("res/Comp1/Shooter.bvd", newer);
    bvtest::ToolRun run = RunTool("res startnr res");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "bvtool: .\\Comp1\\Shooter.bvd: Du må bruke en nyere BVRes på disse filene!!!\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(TempFolder::Read("res/Comp1/Shooter.bvd"), newer);
}

TEST_F(BvtoolResTest, EntriesAndShootersAreListedInFileOrder)
{
    // What is listed, written in one bvtool run; the lists each run alone.
    bvtest::RunStepsInOneBatch({
        {"res comp res 1 --classes V55,Jr"},
        {"res event res 1 --relays 2"},
        {"res shooter res 70000 'Kari Ås' --club 12 --class 2 --cat B --bib 17"},
        {"res shooter res 8 'Per Li' --club 3"},
        {"res entry res 1 2 5 70000 --paid 15000 --score -25 --changed 1 --state 4 --comments 'Sen på skive'"},
        {"res entry res 1 1 4 8 --class 1 --cat AB --remarks 0x80000003"},
        {"res entry res 1 2 6 0"},
    });
    RunSteps({
        {"res entries res 1", 0,
         "2\t5\t70000\t2\tB\t15000\t-25\t1\t0x4\tSen på skive\n"
         "1\t4\t8\t1\tAB\t0\t0\t0\t0x80000003\t\n"
         "2\t6\t0\t0\t\t0\t0\t0\t0x0\t\n"},
        {"res entries res 1 --relay 1", 0, "1\t4\t8\t1\tAB\t0\t0\t0\t0x80000003\t\n"},
        {"res entries res 1 --relay 3", 0, ""},
        {"res shooters res", 0, "70000\tKari Ås\t12\t2\tB\t17\n8\tPer Li\t3\t0\t\t\n"},
        {"res entries res 2", 1},
        {"res entries res 1 --relay 0", 1},
        {"res shooters res extra", 1},
    });
}

TEST_F(BvtoolResTest, RankRecordsAndTeamMembersAreListedInFileOrder)
{
    bvtest::RunStepsInOneBatch({{"res comp res 1"}, {"res event res 1"}, {"res event res 2"}});
    RunSteps({
        {"res ranks res 1", 0, ""},
        {"res members res", 0, ""},
    });
    // The records listed are written in one bvtool run each, the lists run alone.
    bvtest::RunStepsInOneBatch({
        {"res shootoff res 1 10 2 3 70000 2 --text 'Vant\tomsk Å'"},
        {"res shootoff res 1 11 1 0 8 0 --gift 1"},
        // The same key again is rewritten where it stands.
        {"res shootoff res 1 10 2 3 70000 1"},
        {"res shootoff res 2 10 1 1 8 4"},
    });
    RunSteps({
        {"res ranks res 1", 0, "10\t2\t3\t70000\t0\t1\tVant\\tomsk Å\n11\t1\t0\t8\t1\t0\t\n"},
        {"res ranks res 2", 0, "10\t1\t1\t8\t0\t4\t\n"},
    });
    bvtest::RunStepsInOneBatch({
        {"res team res 2 member=3:1:8:1 shootoff=3:2"},
        {"res team res 1 member=1:2:70000:2"},
        {"res team res 2 shootoff=3:0"},
    });
    RunSteps({
        {"res members res", 0, "2\t1\t3\t8\t1\n2\t101\t3\t0\t0\n1\t2\t1\t70000\t2\n"},
        {"res members res 2", 0, "2\t1\t3\t8\t1\n2\t101\t3\t0\t0\n"},
        {"res members res 7", 0, ""},
        {"res ranks res 3", 1},  // no event 3
        {"res ranks res", 1},
        {"res ranks res 1 2", 1},
        {"res members res 0", 1},
        {"res members res 1 2", 1},
        {"res members nowhere", 1},
    });
    bvtest::ToolRun help = RunTool("help");
    for (const char* usage : {"bvtool res ranks DIR EVENT\n", "bvtool res members DIR [T]"})
        EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
}

TEST_F(BvtoolResTest, WrongCallsFailWithOneLine)
{
    // An event holds 999 days.
    std::string thousandDays = "res event res 1 --days 20270101";
    for (int d = 2; d <= 1000; ++d)
        thousandDays += ",20270101";
    RunSteps({
        {"res comp res 1"},
        {"res nothing res", 1},
        {"res comp nowhere 1", 1},
        {"res comp res 0", 1},
        {"res event res 1 --colour red", 1},
        {"res event res 1 --relays", 1},
        {"res event res 1 --sub 'A=1.300'", 1},
        {"res event res 1 --targets 9-2", 1},
        {thousandDays, 1},
        {"res relays res 1", 1},           // no event 1 yet
        {"res entry res 1 1 1 5", 1},
        {"res shooter res 0 'Ingen'", 1},
        {"res startnr res extra", 1},
    });
    EXPECT_FALSE(fs::exists("res/Comp1/Event1.bvc"));
}

// Every file under a folder with what it holds; the program log, a trace of
// what each process did, aside.
// The files of a tree and their sums; the log, and the record files'
// journals (their holds carry numbers of their own), left out.
std::map<std::string, std::string> TreeSums(const std::string& folder)
{
    auto counts = [](const std::string& name) { return name != "BVLog.txt" && !name.ends_with(".undo"); };
    std::map<std::string, std::string> sums;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_directory())
            for (const auto& [name, sum] : bvtest::FolderSums(e.path().string()))
                if (counts(name))
                    sums[fs::relative(e.path(), folder).string() + "/" + name] = sum;
    for (const auto& [name, sum] : bvtest::FolderSums(folder))
        if (counts(name))
            sums[name] = sum;
    return sums;
}

// A batch keeps BVRes's competition open while its lines go to one folder,
// and yet every line finds the files as a bvtool of its own would: the same
// lines, one bvtool each and in one batch, give the same output and leave
// the same files. Between them: a line of another command writing the
// competition's settings, another competition and back, an event made by
// the templates, another folder, and lines that read.
TEST_F(BvtoolResTest, ABatchKeepsTheCompetitionOpenAndEndsAsOneRunPerLine)
{
    const std::vector<std::string> lines = {
        "res comp DIR 1 --name Stevne --classes V55,Jr",
        "res event DIR 1 --series 3:3 --relays 2",
        "res shooter DIR 1 'Kari Ås' --club 12 --class 2",
        "res entry DIR 1 1 1 1 --changed 1",
        "res entry DIR 1 1 2 1",
        "cfg set DIR/Comp1/Comp.BVC 3 1 12 3",  // event 1 gets a third relay
        "res relays DIR 1",
        "res shooter DIR 2 'Per Li'",
        "res entry DIR 1 2 3 2 --score 15",
        "res comp DIR 2 --name Annen",
        "res shooter DIR 7 Ola",
        "res shooters DIR",
        "res comp DIR 1",
        "res shooters DIR",
        "res create-event DIR --org 0 --kind 0 --exch 1",
        "res relay DIR 2 1 --number 4",
        "res entry DIR 2 1 5 7",
        "res comp OTHER 1",
        "res shooter OTHER 3 Eva",
        "res entries DIR 1",
        "res entries DIR 2",
        "res relays DIR 1",
        "res startnr DIR --draw",
        "res startnr DIR",
        "res shooters DIR",
    };
    auto linesFor = [&](const std::string& dir) {
        std::string text;
        for (std::string line : lines) {
            for (const auto& [from, to] : {std::pair<std::string, std::string>{"DIR", dir + "/res"},
                                          {"OTHER", dir + "/other"}})
                for (size_t at; (at = line.find(from)) != std::string::npos;)
                    line.replace(at, from.size(), to);
            text += line + "\n";
        }
        return text;
    };
    std::string separate;
    for (const std::string& dir : {"one", "batch"})
        for (const char* folder : {"/res", "/other"})
            fs::create_directories(dir + folder);
    std::istringstream one(linesFor("one"));
    for (std::string line; std::getline(one, line);) {
        const bvtest::ToolRun run = RunTool(line);
        ASSERT_EQ(run.status, 0) << line << "\n" << run.err;
        separate += run.out;
    }
    TempFolder::Write("lines.txt", linesFor("batch"));
    const bvtest::ToolRun batch = RunTool("batch lines.txt");
    ASSERT_EQ(batch.status, 0) << batch.err;
    // The batch's output names its own folders.
    EXPECT_EQ(std::regex_replace(batch.out, std::regex("batch/"), "one/"), separate);
    EXPECT_NE(separate.find("\n3\t"), std::string::npos) << separate;
    EXPECT_EQ(TreeSums("batch"), TreeSums("one"));
}

// What keeping it open saves: the shooter file is opened once for a batch of
// lines that write shooters into one competition, not once a line, and a
// line of another command lets it go.
TEST_F(BvtoolResTest, ABatchOpensTheShooterFileOncePerRunOfLinesInOneFolder)
{
    if (!bvtest::HaveTool("strace"))
        GTEST_SKIP() << "strace is not installed (scripts/deps.sh)";
    RunSteps({{"res comp res 1"}});
    std::string text;
    for (int i = 1; i <= 20; ++i)
        text += "res shooter res " + std::to_string(i) + " S" + std::to_string(i) + "\n";
    TempFolder::Write("lines.txt", text + "cfg set res/Comp1/Comp.bvc 2 1 500 Navn\n" + text);
    int status = -1;
    const std::string opens = bvtest::RunCommand(
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -e trace=openat -o opens.txt " BV_BINARY_DIR
        "/tools/bvtool/bvtool batch lines.txt && grep -c 'Shooter.bvd\", O_RDWR' opens.txt",
        &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(opens, "2\n");  // once before the other command's line, once after
    EXPECT_NE(RunTool("res shooters res").out.find("20\tS20"), std::string::npos);
}

}  // namespace
