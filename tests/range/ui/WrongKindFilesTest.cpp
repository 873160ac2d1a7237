// Every program on a range whose files are, one at a time, of the wrong
// kind: a folder or a FIFO in the file's place, a file of 4 GiB (more
// records than its kind can hold, sparse), or a file the user may not read.
// The range control, the display (--render), the remote program (--print)
// and bvtool's commands that read the file each name it once with its true
// fault ("not a file", "no right to read it", "damaged (larger than 65535
// records)"), in the program's language, show or print no figure of the
// range, wait on no FIFO and read no gigabytes (each run has a bound), end
// with a failing status, and write nothing, least of all in the file's
// place. A file cut while a program reads it is the cut files' test's.
//
// BV_PROGRAMS_UNDER_TEST, when set, is a build folder whose programs and
// bvtool the table runs instead of this build's (ProgramsUnderTest.h). The
// table is a suite per program and a test per kind of file, so that the
// programs' rows run side by side, an older build's too, whose rows run
// into their bound.
#include "tests/range/ReadersRange.h"
#include "tests/range/RangeFolder.h"
#include "AsNobody.h"
#include "ChildProgram.h"
#include "Eventually.h"
#include "FileDamage.h"
#include "FolderSums.h"
#include "ProgramsUnderTest.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "TextLines.h"

#include "foundation/comp/DataComp.h"
#include "foundation/files/BVConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace wrong_kind_files_test {

namespace fs = std::filesystem;
using bvtest::ChildProgram;
using bvtest::TempFolder;

const std::string kBVLeder = bvtest::ProgramUnderTest("range/BVLeder");
const std::string kBVVis = bvtest::ProgramUnderTest("display/BVVis");
const std::string kBVRemote = bvtest::ProgramUnderTest("remote/BVRemote");
const std::string kBvtool = bvtest::ProgramUnderTest("tools/bvtool/bvtool");

// A reader that reads a whole file of gigabytes, or waits on a FIFO, runs
// past this; one that names the file ends within a few seconds. An older
// build under test runs into it at many rows: BV_RUN_BOUND_MS shortens it.
int RunBoundMs()
{
    const char* bound = std::getenv("BV_RUN_BOUND_MS");
    return bound != nullptr && std::atoi(bound) > 0 ? std::atoi(bound) : 45000;
}
const int kRunMs = RunBoundMs();

using Wrong = bvtest::WrongKind;

struct Damage {
    const char* name;
    Wrong wrong;
};
const Damage kDamages[] = {
    {"folder", Wrong::Folder},
    {"fifo", Wrong::Fifo},
    {"huge", Wrong::Huge},
    {"noright", Wrong::NoRight},
};

// The program a test of the table runs.
enum class Program { Range, Display, Remote, Tool };

// What the range control does with the file of the wrong kind.
enum class Range { Reads, GoesOn, None };

struct Case {
    const char* name;
    const char* file;  // below the case's folder; the range folder is R
    int recordSize;
    int64_t mostRecords;  // what the file's kind can hold
    Range range;
    bool display;   // BVVis --render reads it
    bool remote;    // BVRemote --print reads it
    std::vector<std::string> commands;  // bvtool's that read it
};

const std::vector<std::string> kCompetitionCommands = {"cards R 1", "shots R 1 1 2", "export R 1 EX"};
const Case kCases[] = {
    {"Cards", "R/Comp1/Card.BVD", 54, CDataComp::kMostCards, Range::Reads, true, true, kCompetitionCommands},
    {"Lanes", "R/Comp1/Active.BVD", 12, CDataComp::kMostActive, Range::Reads, true, true, kCompetitionCommands},
    {"Names", "R/Comp1/Name.BVD", 116, CDataComp::kMostNames, Range::Reads, true, true, kCompetitionCommands},
    {"Shots", "R/Comp1/Shot.BVD", 13254, CDataComp::kMostShotLists, Range::Reads, true, true, kCompetitionCommands},
    {"Competition", "R/Comp1/Comp.BVC", 36, CBVConfig::kMostRecords, Range::Reads, true, true, kCompetitionCommands},
    {"RangeSettings", "R/BVLeder.bvc", 36, CBVConfig::kMostRecords, Range::Reads, true, true, {"export R 1 EX"}},
    {"SecondPrograms", "R/Program2.BVC", 36, CBVConfig::kMostRecords, Range::GoesOn, true, true,
     {"prog R 101", "export R 1 EX"}},
    {"DisplaySettings", "BVVis.bvc", 36, CBVConfig::kMostRecords, Range::None, true, false, {}},
    {"Picture", "Pict1.bvc", 36, CBVConfig::kMostRecords, Range::None, true, false, {}},
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The fault in English, as the logs and the tools give it, and in Norwegian,
// as the range control's box gives it on a Norwegian computer.
std::string Fault(const Case& c, Wrong wrong, bool norwegian = false)
{
    const std::string most = std::to_string(c.mostRecords);
    switch (wrong) {
    case Wrong::Folder:
    case Wrong::Fifo: return norwegian ? "er ikke en fil" : "not a file";
    case Wrong::Huge: return norwegian ? "skadet (større enn " + most + " poster)" : "damaged (larger than " + most + " records)";
    case Wrong::NoRight: return norwegian ? "mangler rett til å lese den" : "no right to read it";
    }
    return {};
}

// The file's name and its fault, as every program names it (in any letter
// case: the programs name the files as they ask for them).
std::string Named(const Case& c, Wrong wrong, bool norwegian = false)
{
    return Lower(fs::path(c.file).filename().string() + ": " + Fault(c, wrong, norwegian));
}

// The file of the case made into something of the wrong kind, in the folder
// at hand (a copy of the whole range).
void Spoil(const Case& c, Wrong wrong)
{
    bvtest::PutWrongKind(c.file, wrong, static_cast<size_t>(c.recordSize));
}

class WrongKindFilesTest : public bvtest::InTempFolder,
                           public ::testing::WithParamInterface<std::tuple<Program, Wrong>> {
protected:
    // In "whole": the readers' range (ReadersRange.h).
    void MakeWholeRange()
    {
        bvtest::MakeReadersRange();
        fs::current_path(folder.Path());
    }

    // The display's and the remote program's profiles stay in the test's folder.
    bvtest::ScopedEnv configHome{"XDG_CONFIG_HOME", folder.Path()};

    // The runs of the program that read the case's file (none for the
    // range control, which the test starts on its own).
    static std::vector<std::vector<std::string>> ReaderRuns(const Case& c, Program program)
    {
        std::vector<std::vector<std::string>> runs;
        if (c.display && program == Program::Display)
            runs.push_back({kBVVis, "--render", "1", "1", "out.png"});
        if (c.remote && program == Program::Remote)
            runs.push_back({kBVRemote, "--print", "1", "1", "out.pdf"});
        for (const std::string& command : program == Program::Tool ? c.commands : std::vector<std::string>{}) {
            runs.push_back({kBvtool});
            for (const std::string& word : bvtest::Split(command, ' '))
                runs.back().push_back(word);
        }
        return runs;
    }
};

TEST_P(WrongKindFilesTest, EveryProgramNamesTheFileOnceAndShowsNothingFromIt)
{
    const auto [program, wrong] = GetParam();
    const Damage& d = kDamages[static_cast<int>(wrong)];
    // A file of mode 0 binds every user but the super-user.
    if (bvtest::RanAgainAsNobody())
        return;
    MakeWholeRange();
    const std::string top = folder.Path();

    // Whole, the folder reads in the program (once for every kind of file):
    // each of the program's runs once, as many cases share a run.
    if (wrong == Wrong::Folder) {
        bvtest::WorkInACopy(top, "whole");
        std::set<std::vector<std::string>> wholeRuns;
        for (const Case& c : kCases)
            for (const std::vector<std::string>& run : ReaderRuns(c, program))
                wholeRuns.insert(run);
        for (const std::vector<std::string>& run : wholeRuns) {
            std::string command;
            for (const std::string& word : run)
                command += (command.empty() ? "" : " ") + word;
            SCOPED_TRACE(command);
            ChildProgram reader(run, {"LC_ALL=C"}, top + "/reader.out");
            EXPECT_EQ(reader.WaitForEnd(kRunMs), 0) << TempFolder::Read(top + "/reader.out");
        }
        EXPECT_EQ(fs::exists("out.png"), program == Program::Display);
        EXPECT_EQ(fs::exists("out.pdf"), program == Program::Remote);
        EXPECT_EQ(fs::is_empty("EX"), program != Program::Tool);
        fs::current_path(top);
    }

    // The range control of every case at once, on a Norwegian computer: its
    // start is most of the cost. Its boxes go to its output.
    struct Started {
        const Case* c;
        Wrong wrong;
        std::string folder;
        std::map<std::string, bvtest::FileState> files;
        std::unique_ptr<ChildProgram> program;
    };
    std::vector<Started> ranges;
    for (const Case& c : kCases) {
        if (c.range == Range::None || program != Program::Range)
            continue;
        {
            const std::string work = std::string(c.name) + "-" + d.name + "-range";
            bvtest::WorkInACopy(top, "whole", work);
            Spoil(c, d.wrong);
            Started s{&c, d.wrong, top + "/" + work + "/R", bvtest::FilesBelow("R"), nullptr};
            fs::current_path(s.folder);
            s.program = std::make_unique<ChildProgram>(
                std::vector<std::string>{kBVLeder},
                std::vector<std::string>{"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + s.folder + "-profile",
                                         "BV_COM1=/dev/null", "BV_UNSEEN_ANSWER_MS=300", "BV_CLOCK_PORT=0",
                                         "LC_ALL=nb_NO.UTF-8", "LANG=nb_NO.UTF-8"},
                s.folder + ".out");
            ASSERT_TRUE(s.program->Started());
            fs::current_path(top);
            ranges.push_back(std::move(s));
        }
    }

    // The readers, one program after the other on a folder of their own.
    for (const Case& c : kCases) {
        if (ReaderRuns(c, program).empty())
            continue;
        {
            SCOPED_TRACE(std::string(c.name) + " " + d.name);
            bvtest::WorkInACopy(top, "whole", std::string(c.name) + "-" + d.name + "-read");
            Spoil(c, d.wrong);
            for (const std::vector<std::string>& run : ReaderRuns(c, program)) {
                SCOPED_TRACE(run[0] + " " + run[1]);
                fs::remove("BVLog.txt");
                const auto before = bvtest::FilesBelow(".");
                ChildProgram reader(run, {"LC_ALL=C"}, top + "/reader.out");
                EXPECT_GT(reader.WaitForEnd(kRunMs), 0) << "no failing end within the bound";
                const std::string out = TempFolder::Read(top + "/reader.out");
                EXPECT_EQ(bvtest::Occurrences(out, "\n"), 1u) << out;
                EXPECT_EQ(bvtest::Occurrences(Lower(out), Named(c, d.wrong)), 1u) << out;
                if (run[0] == kBVVis)
                    EXPECT_EQ(bvtest::Occurrences(Lower(TempFolder::Read("BVLog.txt")), Named(c, d.wrong)), 1u)
                        << TempFolder::Read("BVLog.txt");
                EXPECT_FALSE(fs::exists("out.png"));
                EXPECT_FALSE(fs::exists("out.pdf"));
                EXPECT_TRUE(fs::is_empty("EX"));
                EXPECT_EQ(bvtest::ChangedFiles(before, bvtest::FilesBelow(".")), std::vector<std::string>{});
            }
            fs::current_path(top);
        }
    }

    // A competition or range file of the wrong kind ends the range control's
    // start; a program file's is said once and the range goes on without
    // its programs.
    for (Started& s : ranges) {
        SCOPED_TRACE(std::string(s.c->name) + " " + kDamages[static_cast<int>(s.wrong)].name);
        const std::string output = s.folder + ".out";
        if (s.c->range == Range::Reads) {
            EXPECT_GT(s.program->WaitForEnd(kRunMs), 0) << "no failing end within the bound";
        } else {
            const std::string named = fs::path(s.c->file).filename().string() + ": " + Fault(*s.c, s.wrong, true);
            EXPECT_TRUE(s.program->WaitForText(named, kRunMs)) << TempFolder::Read(output);
            s.program->Signal(SIGTERM);
            EXPECT_EQ(s.program->WaitForEnd(kRunMs), 0);
        }
        const std::string box = Lower(TempFolder::Read(output));
        const std::string log = Lower(TempFolder::Read(s.folder + "/BVLog.txt"));
        EXPECT_EQ(bvtest::Occurrences(box, Named(*s.c, s.wrong, true)), 1u) << box;
        // A file the user may not read is no damaged file; none of them
        // comes back from a backup ("Legg inn filen fra en sikkerhetskopi").
        if (s.wrong == Wrong::NoRight)
            EXPECT_EQ(bvtest::Occurrences(box, "skadet"), 0u) << box;
        EXPECT_EQ(bvtest::Occurrences(box, "sikkerhetskopi"), 0u) << box;
        EXPECT_EQ(bvtest::Occurrences(log, Named(*s.c, s.wrong)), 1u) << log;
        // Nothing was made anew in the file's place, and nothing of the
        // competition was written: the start ended before it was opened.
        fs::current_path(fs::path(s.folder).parent_path());
        for (const std::string& changed : bvtest::ChangedFiles(s.files, bvtest::FilesBelow("R")))
            EXPECT_TRUE(!changed.starts_with(s.c->file) &&
                        (s.c->range == Range::GoesOn || !changed.starts_with("R/Comp1")))
                << changed;
        fs::current_path(top);
    }
}

// A suite per program, each kind of file a test of it.
std::string KindName(const ::testing::TestParamInfo<std::tuple<Program, Wrong>>& info)
{
    return kDamages[static_cast<int>(std::get<1>(info.param))].name;
}
const auto kKinds = ::testing::Values(Wrong::Folder, Wrong::Fifo, Wrong::Huge, Wrong::NoRight);
INSTANTIATE_TEST_SUITE_P(BVLeder, WrongKindFilesTest, ::testing::Combine(::testing::Values(Program::Range), kKinds),
                         KindName);
INSTANTIATE_TEST_SUITE_P(BVVis, WrongKindFilesTest, ::testing::Combine(::testing::Values(Program::Display), kKinds),
                         KindName);
INSTANTIATE_TEST_SUITE_P(BVRemote, WrongKindFilesTest,
                         ::testing::Combine(::testing::Values(Program::Remote), kKinds), KindName);
INSTANTIATE_TEST_SUITE_P(bvtool, WrongKindFilesTest, ::testing::Combine(::testing::Values(Program::Tool), kKinds),
                         KindName);

}  // namespace wrong_kind_files_test
