// Damaged data files of a competition under BVRes's commands and its
// exchange worker, as an outside reliability run finds them: each kind of
// damage to each file the worker reads. The file is named with its fault
// (standard error, and once in the log), it is never written, and nothing
// is made from it: a read-only command changes no file, the worker leaves
// alone everything that depends on the file while the rest goes on, and a
// command's exchange runs, which fail on the file, write nothing at all.
#include "RunCommand.h"
#include "SideBySide.h"
#include "TempFolder.h"
#include "TextLines.h"
#include "platform/system/Codepage.h"
#include "results/data/ResStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace damagedfiles {

using bvtest::Occurrences;
using bvtest::RunStepsInOneBatch;
using bvtest::RunTool;
using bvtest::RunToolIn;
using bvtest::TempFolder;
namespace fs = std::filesystem;

enum class Damage { Empty, ThreeBytes, Random, HalfTruncated, Header, Newer };

// What a damaged file holds back.
enum class Scope {
    Competition,  // the whole exchange: nothing at all may change
    Event,        // event 1: event 2 still takes its results and sends its names
    Names,        // every name going out: the results still come in
    Corrections,  // the corrections kept apart: all the rest goes on
    Alone,        // nothing but the file itself: the whole exchange goes on
};

struct FileKind {
    const char* path;  // in BVRes's working folder
    Scope scope;
    const char* reads;    // a command that reads it and writes nothing
    bool records = true;  // false: a file of its header alone
};

constexpr FileKind kKinds[] = {
    {"Comp1/Comp.bvc", Scope::Competition, "res verify res"},
    {"Comp1/Exch.bvc", Scope::Competition, "res verify res"},
    {"Comp1/Event1.bvc", Scope::Event, "res verify res"},
    {"Comp1/Reg1.bvd", Scope::Event, "res verify res"},
    {"Comp1/Res1.bvd", Scope::Event, "res verify res"},
    {"Comp1/Shooter.bvd", Scope::Names, "res verify res"},
    {"Common/Club.BVD", Scope::Names, "res clubs list res 1"},
    // The range's shots of the corrected cards: the card shown, or sent
    // again by the range; the exchange log; the start numbers' sequence,
    // which the exchange opens with the competition and never draws from.
    {"Comp1/Range1.bvd", Scope::Corrections, "res card res 1 1 1"},
    {"Comp1/Exch.bvd", Scope::Alone, "res log res"},
    {"Comp1/StartNr.bvd", Scope::Alone, "res startnr res", false},
};

// Files the exchange may change in each scope (with their undo journals),
// and those it must change: the work that does not depend on the file.
const std::set<std::string> kMayChange[] = {
    {},
    {"Comp1/Res2.bvd", "Comp1/Reg2.bvd", "Comp1/Event2.bvc", "Comp1/Exch.bvc", "Comp1/Exch.bvd", "Comp1/WEB.bvc",
     "BV/H2R00101.TXT", "BV/H2R00102.TXT", "BV/N00201.TXT", "BV/N00202.TXT", "BV/Sponsor.TXT"},
    {"Comp1/Res1.bvd", "Comp1/Res2.bvd", "Comp1/Range1.bvd", "Comp1/Event1.bvc", "Comp1/Event2.bvc", "Comp1/Exch.bvc",
     "Comp1/Exch.bvd", "Comp1/WEB.bvc"},
    {"Comp1/Res1.bvd", "Comp1/Res2.bvd", "Comp1/Reg1.bvd", "Comp1/Reg2.bvd", "Comp1/Event1.bvc", "Comp1/Event2.bvc",
     "Comp1/Exch.bvc", "Comp1/Exch.bvd", "Comp1/WEB.bvc", "BV/H1R00101.TXT", "BV/H1R00102.TXT", "BV/H2R00101.TXT",
     "BV/H2R00102.TXT", "BV/N00101.TXT", "BV/N00102.TXT", "BV/N00201.TXT", "BV/N00202.TXT", "BV/Sponsor.TXT"},
    {"Comp1/Res1.bvd", "Comp1/Res2.bvd", "Comp1/Range1.bvd", "Comp1/Reg1.bvd", "Comp1/Reg2.bvd", "Comp1/Event1.bvc",
     "Comp1/Event2.bvc", "Comp1/Exch.bvc", "Comp1/Exch.bvd", "Comp1/WEB.bvc", "BV/H1R00101.TXT", "BV/H1R00102.TXT",
     "BV/H2R00101.TXT", "BV/H2R00102.TXT", "BV/N00101.TXT", "BV/N00102.TXT", "BV/N00201.TXT", "BV/N00202.TXT",
     "BV/Sponsor.TXT"},
};
const std::set<std::string> kMustChange[] = {{},
                                             {"Comp1/Res2.bvd"},
                                             {"Comp1/Res1.bvd", "Comp1/Res2.bvd"},
                                             {"Comp1/Res1.bvd", "Comp1/Res2.bvd"},
                                             {"Comp1/Res1.bvd", "Comp1/Res2.bvd", "Comp1/Range1.bvd"}};

int16_t HeaderField(const std::string& bytes, size_t at)
{
    int16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::string DamageOf(const std::string& whole, Damage damage)
{
    std::string bytes = whole;
    switch (damage) {
    case Damage::Empty: return {};
    case Damage::ThreeBytes: return bytes.substr(0, 3);
    case Damage::Random: {
        std::mt19937 random(52);
        for (char& c : bytes)
            c = static_cast<char>(random());
        return bytes;
    }
    case Damage::HalfTruncated: return bytes.substr(0, bytes.size() / 2);
    case Damage::Header: std::memset(&bytes[4], 0xFF, 4); return bytes;
    case Damage::Newer: {
        const int16_t version = HeaderField(bytes, 6) + 1;
        std::memcpy(&bytes[6], &version, sizeof version);
        return bytes;
    }
    }
    return bytes;
}

// The fault the programs name for the damaged file (whole: as it was).
std::string FaultOf(const std::string& whole, const std::string& damaged, Damage damage)
{
    const int recordSize = HeaderField(whole, 4);
    switch (damage) {
    case Damage::Empty:
    case Damage::ThreeBytes: return "truncated (no whole header)";
    case Damage::Random:
    case Damage::Header:
        return "damaged header (version " + std::to_string(HeaderField(damaged, 6)) + ", record size " +
               std::to_string(HeaderField(damaged, 4)) + ")";
    case Damage::HalfTruncated:
        if (damaged.size() < 8)
            return "truncated (no whole header)";
        return "truncated (last record " + std::to_string((damaged.size() - 8) % recordSize) + " of " +
               std::to_string(recordSize) + " bytes)";
    case Damage::Newer: return platform::Cp1252ToUtf8(results::ResString(results::IDS_NEWER_VERSION));
    }
    return {};
}

// Every file under the folder by its path from there, the program log aside.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "BVLog.txt")
            files[fs::relative(entry.path(), folder).generic_string()] = TempFolder::Read(entry.path().string());
    return files;
}

std::set<std::string> ChangedFiles(const std::map<std::string, std::string>& before,
                                   const std::map<std::string, std::string>& after)
{
    std::set<std::string> changed;
    for (const auto& [path, bytes] : after)
        if (auto it = before.find(path); it == before.end() || it->second != bytes)
            changed.insert(path);
    for (const auto& [path, bytes] : before)
        if (!after.count(path))
            changed.insert(path);
    return changed;
}

// The range's result file of a target in BVRes's working folder `res`:
// three shots of series 1.
void RangeWrites(const std::string& res, const std::string& file, const std::string& shots)
{
    TempFolder::Write(res + "/BV/" + file, "[Res]\r\nSer1=" + shots + "\r\n");
}

const char* const kResultFiles[] = {"H1R00101.TXT", "H1R00102.TXT", "H2R00101.TXT", "H2R00102.TXT"};

struct Case {
    FileKind kind;
    Damage damage;
};

const char* DamageName(Damage damage)
{
    static const char* const kNames[] = {"Empty", "ThreeBytes", "Random", "HalfTruncated", "Header", "Newer"};
    return kNames[static_cast<int>(damage)];
}

// A case as its tests are named: the file without its folder, its ending
// after an underscore (Exch.bvc and Exch.bvd are two files), and the damage.
std::string NameOf(const Case& c)
{
    std::string name = c.kind.path;
    name = name.substr(name.find('/') + 1);
    std::replace(name.begin(), name.end(), '.', '_');
    return name + "_" + DamageName(c.damage);
}

std::string CaseName(const testing::TestParamInfo<Case>& info) { return NameOf(info.param); }

// What a test's own bvtool run on its own damaged copy gave, and the files
// around it: made for all the suite's tests at once, side by side.
struct CaseRun {
    size_t wholeSize = 0, recordSize = 0;  // the file before its damage
    bool records = true;                  // it has records to damage
    std::string named, path;              // the file and its fault, as standard error and the log name them
    std::map<std::string, std::string> before, after;
    bvtest::ToolRun run;
    std::string log;  // BVRes's log of the run, the exchange's
};

class DamagedFilesTest : public testing::TestWithParam<Case> {
protected:
    // The competition every case damages: two exchange events of two
    // shooters each, their results in and their names sent once.
    static void SetUpTestSuite()
    {
        s_fixture = std::make_unique<TempFolder>();
        const std::string top = s_fixture->Path();
        fs::create_directories("made/res");
        fs::current_path("made");
        // Made with two bvtool batches: a start of bvtool costs more than
        // most of these steps.
        RunStepsInOneBatch({
            {"res comp res 1 --exch-on 1 --org 1"},
            {"res club res 1 7 'Nordre'"},
            {"res event res 1 --series 10:3 --relays 1 --exch 1 --prefix H1 --targets 1-2"},
            {"res event res 2 --series 10:3 --relays 1 --exch 1 --prefix H2 --targets 1-2"},
            {"res shooter res 101 'Kari Ås' --club 7"},
            {"res shooter res 102 'Per Li' --club 7"},
            {"res shooter res 201 'Ola Nordmann' --club 7"},
            {"res shooter res 202 'Siri Bø' --club 7"},
            {"res entry res 1 1 1 101 --changed 1"},
            {"res entry res 1 1 2 102 --changed 1"},
            {"res entry res 2 1 1 201 --changed 1"},
            {"res entry res 2 1 2 202 --changed 1"},
        });
        for (const char* file : kResultFiles)
            RangeWrites("res", file, "100 90 80");
        // The exchange takes them in; then a shot corrected by hand keeps
        // the range's shots of its card apart (Range1.bvd); a shoot-off
        // place, a prize list and a person of the register give the files
        // only commands read.
        RunStepsInOneBatch({
            {"res exchange res --read-now", 0, "run\t1\t1\t2\t2\nrun\t1\t2\t2\t2\n"},
            {"res shot res 1 1 1 1 2 8", 0, "result\t0\n"},
            {"res shootoff res 1 10 1 1 101 1"},
            {"res prize res 1 class 1 Share=50"},
            {"res persons put res 1 7 'Kari Ås'", 0, "1\n"},
        });
        fs::current_path(top);
        RunSideBySide(top + "/made/res");
    }
    static void TearDownTestSuite()
    {
        s_runs.clear();
        s_fixture.reset();
    }

    void SetUp() override
    {
        const auto found = s_runs.find(testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_NE(found, s_runs.end()) << "no run made for the test";
        m_run = &found->second;
        ASSERT_GE(m_run->wholeSize, 8u + (m_run->records ? m_run->recordSize : 0)) << "a file to damage";
        m_named = m_run->named;
        m_path = m_run->path;
    }

    // The two checks, for the files both a command and the exchange read,
    // and for those only one of them reads.
    void ReadingNamesTheFileAndChangesNothing();
    void ExchangeLeavesWhatDependsOnTheFileAlone();

    const CaseRun* m_run = nullptr;
    std::string m_named;  // the file and its fault, as standard error names them
    std::string m_path;   // the file as the log names it

private:
    // Each test of the suite that runs gets a copy of the competition of
    // its own, the range's next shots and its damage, and its own fresh
    // bvtool run there; the runs go side by side, and each test then checks
    // what its run did.
    static void RunSideBySide(const std::string& made);
    static inline std::unique_ptr<TempFolder> s_fixture;
    static inline std::map<std::string, CaseRun> s_runs;  // by test name
};

TEST_P(DamagedFilesTest, ReadingNamesTheFileAndChangesNothing) { ReadingNamesTheFileAndChangesNothing(); }

TEST_P(DamagedFilesTest, ExchangeLeavesWhatDependsOnTheFileAlone) { ExchangeLeavesWhatDependsOnTheFileAlone(); }

// `res exchange` fails on the damaged file: it names it before its first
// write and writes nothing, not the part of its runs the file does not hold
// back.
TEST_P(DamagedFilesTest, AnExchangeCommandWritesNothing)
{
    const bvtest::ToolRun& run = m_run->run;  // res exchange res --read-now --runs 2
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Occurrences(run.err, "bvtool: " + m_named + "\n"), 1u) << run.err;
    EXPECT_EQ(ChangedFiles(m_run->before, m_run->after), std::set<std::string>{});
}

void DamagedFilesTest::ReadingNamesTheFileAndChangesNothing()
{
    const bvtest::ToolRun& run = m_run->run;  // the kind's command that reads
    EXPECT_TRUE(bvtest::FailedWithOneLine(run));
    // The newer version's message is BVRes's own, after the file.
    EXPECT_EQ(run.err, "bvtool: " + m_named + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ChangedFiles(m_run->before, m_run->after), std::set<std::string>{});
}

void DamagedFilesTest::ExchangeLeavesWhatDependsOnTheFileAlone()
{
    const bvtest::ToolRun& run = m_run->run;  // the worker, the reader after its quiet passes
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Occurrences(run.err, "bvtool: " + m_named + "\n"), 1u) << run.err;

    const std::string& log = m_run->log;
    const std::string logged = GetParam().damage == Damage::Newer
                                   ? "File version is newer than program in " + m_path
                                   : "Can't read " + m_named;
    EXPECT_EQ(Occurrences(log, logged), 1u) << log;

    const Scope scope = GetParam().kind.scope;
    const std::set<std::string>& may = kMayChange[static_cast<int>(scope)];
    std::set<std::string> changed = ChangedFiles(m_run->before, m_run->after);
    for (const std::string& file : kMustChange[static_cast<int>(scope)])
        EXPECT_TRUE(changed.count(file)) << file << " did not change";
    // The damaged file least of all.
    EXPECT_EQ(changed.count(GetParam().kind.path), 0u);
    std::erase_if(changed, [&may](const std::string& file) {
        const std::string journalOf = file.ends_with(".undo") ? file.substr(0, file.size() - 5) : file;
        return may.count(journalOf) != 0;
    });
    EXPECT_EQ(changed, std::set<std::string>{});
}

template <size_t N>
std::vector<Case> AllCases(const FileKind (&kinds)[N])
{
    std::vector<Case> cases;
    for (const FileKind& kind : kinds)
        for (Damage d : {Damage::Empty, Damage::ThreeBytes, Damage::Random, Damage::HalfTruncated, Damage::Header,
                         Damage::Newer})
            cases.push_back({kind, d});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFileEveryDamage, DamagedFilesTest, testing::ValuesIn(AllCases(kKinds)), CaseName);

// Files a command reads that the exchange does not: the shoot-off places,
// the prize lists and the person register.
constexpr FileKind kReadKinds[] = {
    {"Comp1/Rank1.bvd", Scope::Event, "res ranks res 1"},
    {"Comp1/Prize1.bvc", Scope::Event, "res list res --kind 10 --event 1 --out -"},
    {"Common/Person.BVD", Scope::Names, "res persons list res 1"},
};

class DamagedReadFilesTest : public DamagedFilesTest {};

TEST_P(DamagedReadFilesTest, ReadingNamesTheFileAndChangesNothing) { ReadingNamesTheFileAndChangesNothing(); }

INSTANTIATE_TEST_SUITE_P(EveryFileEveryDamage, DamagedReadFilesTest, testing::ValuesIn(AllCases(kReadKinds)),
                         CaseName);

void DamagedFilesTest::RunSideBySide(const std::string& made)
{
    std::map<std::string, Case> cases;
    for (const auto& kinds : {AllCases(kKinds), AllCases(kReadKinds)})
        for (const Case& c : kinds)
            cases.emplace(NameOf(c), c);
    s_runs.clear();
    std::vector<std::function<void()>> jobs;
    const testing::TestSuite& suite = *testing::UnitTest::GetInstance()->current_test_suite();
    for (int i = 0; i < suite.total_test_count(); ++i) {
        const testing::TestInfo& test = *suite.GetTestInfo(i);
        const std::string name = test.name();  // the check, "/", the case
        const auto found = cases.find(name.substr(name.find('/') + 1));
        if (!test.should_run() || found == cases.end())
            continue;
        const Case c = found->second;
        const bool worker = name.starts_with("ExchangeLeavesWhatDependsOnTheFileAlone/");
        const bool exchange = name.starts_with("AnExchangeCommandWritesNothing/");
        const std::string res = s_fixture->File("case" + std::to_string(i)) + "/res";
        CaseRun* run = &s_runs[name];
        jobs.push_back([=] {
            fs::create_directories(res);
            fs::copy(made, res, fs::copy_options::recursive);
            // The range's next shots, for the run to take in.
            for (const char* file : kResultFiles)
                RangeWrites(res, file, "70 60 50");
            const std::string path = res + "/" + c.kind.path;
            const std::string whole = TempFolder::Read(path);
            run->wholeSize = whole.size();
            run->recordSize = whole.size() >= 8 ? static_cast<size_t>(HeaderField(whole, 4)) : 0;
            run->records = c.kind.records;
            if (run->wholeSize < 8u + (run->records ? run->recordSize : 0))
                return;
            const std::string damaged = DamageOf(whole, c.damage);
            TempFolder::Write(path, damaged);
            std::string system = std::string(".\\") + c.kind.path;
            std::replace(system.begin(), system.end(), '/', '\\');
            run->named = system + ": " + FaultOf(whole, damaged, c.damage);
            run->path = system;
            run->before = Snapshot(res);
            const std::string folder = fs::path(res).parent_path().string();
            if (worker) {
                // Past the election's quiet passes (twice the interval) and
                // the reader's first run, which takes every file as new.
                fs::remove(res + "/BVLog.txt");
                run->run = RunToolIn(folder, "res worker res --take-part --pass-ms 1 --passes 60");
                run->log = TempFolder::Read(res + "/BVLog.txt");
            } else if (exchange) {
                run->run = RunToolIn(folder, "res exchange res --read-now --runs 2");
            } else {
                run->run = RunToolIn(folder, c.kind.reads);
            }
            run->after = Snapshot(res);
        });
    }
    bvtest::SideBySide(jobs);
}

// A settings file that reads can still hold any count: events, relays and
// targets are settings indexes, and a run looks no further than they go.
TEST(DamagedCountsTest, CountsBeyondTheSettingsIndexesEndTheRunInTime)
{
    TempFolder folder;
    fs::create_directory("res");
    RunStepsInOneBatch({
        {"res comp res 1 --exch-on 1"},
        {"res event res 1 --series 10:3 --relays 1 --exch 1 --prefix H1 --targets 1-2"},
        {"res shooter res 101 'Kari Ås'"},
        {"res entry res 1 1 1 101 --changed 1"},
        {"cfg set res/Comp1/Comp.bvc 2 1 1 2000000000"},   // events
        {"cfg set res/Comp1/Comp.bvc 3 1 12 2000000000"},  // relays of event 1
        {"cfg set res/Comp1/Comp.bvc 3 1 14 -2000000000"},  // its first target
        {"cfg set res/Comp1/Comp.bvc 3 1 15 2000000000"},  // and its last
    });
    RangeWrites("res", "H1R00101.TXT", "100 90 80");
    const auto start = std::chrono::steady_clock::now();
    const bvtest::ToolRun run = RunTool("res exchange res --read-now");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "run\t1\t1\t1\t1\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));

    // The web pages and the lists walk the events as well.
    RunStepsInOneBatch({
        {"cfg set res/Comp1/Comp.bvc 3 1 12 1"},
        {"cfg set res/Comp1/Comp.bvc 3 1 14 1"},
        {"cfg set res/Comp1/Comp.bvc 3 1 15 2"},
    });
    const auto webStart = std::chrono::steady_clock::now();
    const bvtest::ToolRun web = RunTool("res web res --pweb 1 --aweb 1");
    EXPECT_EQ(web.status, 0) << web.err;
    EXPECT_LT(std::chrono::steady_clock::now() - webStart, std::chrono::seconds(60));
}

}  // namespace damagedfiles
