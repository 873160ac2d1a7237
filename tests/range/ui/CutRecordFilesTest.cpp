// Every program on a range whose files are cut off part-way into a record,
// one file at a time: the range control, the display (--render), the remote
// program (--print) and bvtool's commands that read the file. Each names the
// file once with its fault ("truncated (last record 27 of 54 bytes)") and
// what to do, writes nothing into it (nor anything else of the folder), and
// shows or prints no figure from it; the range control does not start on a
// cut competition, and goes on without the shooting programs of a cut
// program file; the commands fail with nothing on their output.
#include "tests/range/ReadersRange.h"
#include "tests/range/RangeFolder.h"
#include "Eventually.h"
#include "FolderSums.h"
#include "ProgramsUnderTest.h"
#include "RunCommand.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "TextLines.h"

#include "foundation/comp/DataComp.h"
#include "foundation/files/BVConfig.h"
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cut_record_files_test {

namespace fs = std::filesystem;
using bvtest::TempFolder;

// BV_PROGRAMS_UNDER_TEST, when set, is a build folder whose programs and
// bvtool the table runs instead of this build's (ProgramsUnderTest.h).
const std::string kBVLeder = bvtest::ProgramUnderTest("range/BVLeder");
const std::string kBVVis = bvtest::ProgramUnderTest("display/BVVis");
const std::string kBVRemote = bvtest::ProgramUnderTest("remote/BVRemote");
const std::string kBvtool = bvtest::ProgramUnderTest("tools/bvtool/bvtool");

// What the range control does with the file cut.
enum class Range { Reads, GoesOn, None };

struct Case {
    const char* name;
    const char* file;  // below the case's folder; the range folder is R
    int recordSize;
    Range range;
    bool display;   // BVVis --render reads it
    bool remote;    // BVRemote --print reads it
    std::vector<std::string> commands;  // bvtool's that read it
};

// The competition shoots program 101, of Program2.BVC; the display's and
// the remote program's own files lie beside the range folder.
const std::vector<std::string> kCompetitionCommands = {"cards R 1", "shots R 1 1 2", "export R 1 EX"};
const Case kCases[] = {
    {"Cards", "R/Comp1/Card.BVD", 54, Range::Reads, true, true, kCompetitionCommands},
    {"Lanes", "R/Comp1/Active.BVD", 12, Range::Reads, true, true, kCompetitionCommands},
    {"Names", "R/Comp1/Name.BVD", 116, Range::Reads, true, true, kCompetitionCommands},
    {"Shots", "R/Comp1/Shot.BVD", 13254, Range::Reads, true, true, kCompetitionCommands},
    {"Competition", "R/Comp1/Comp.BVC", 36, Range::Reads, true, true, kCompetitionCommands},
    {"RangeSettings", "R/BVLeder.bvc", 36, Range::Reads, true, true, {"export R 1 EX"}},
    {"Programs", "R/Program.BVC", 36, Range::GoesOn, false, false, {"prog R 1"}},
    {"SecondPrograms", "R/Program2.BVC", 36, Range::GoesOn, true, true, {"prog R 101", "export R 1 EX"}},
    {"DisplaySettings", "BVVis.bvc", 36, Range::None, true, false, {}},
    {"Picture", "Pict1.bvc", 36, Range::None, true, false, {}},
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The file's name and its fault, as every program names it (in any letter
// case: the programs name the files as they ask for them).
std::string Named(const Case& c)
{
    const std::string half = std::to_string(c.recordSize - c.recordSize / 2);
    return Lower(fs::path(c.file).filename().string() + ": truncated (last record " + half + " of " +
                 std::to_string(c.recordSize) + " bytes)");
}

void CutMidRecord(const Case& c)
{
    fs::resize_file(c.file, fs::file_size(c.file) - static_cast<uintmax_t>(c.recordSize / 2));
}

// The range control started headless in its range folder, as the officer
// starts it: its boxes go to standard error, kept in <folder>.err.
pid_t StartRangeControl(const std::string& folder)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        const int err = open((folder + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_CONFIG_HOME", (folder + "-profile").c_str(), 1);
        setenv("BV_COM1", "/dev/null", 1);  // a line without units
        setenv("BV_UNSEEN_ANSWER_MS", "300", 1);
        setenv("BV_CLOCK_PORT", "0", 1);
        setenv("LC_ALL", "C", 1);
        execl(kBVLeder.c_str(), kBVLeder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

class CutRecordFilesTest : public bvtest::InTempFolder {
protected:
    // In "whole": the readers' range (ReadersRange.h).
    void SetUp() override
    {
        bvtest::MakeReadersRange();
        fs::current_path(folder.Path());
    }
    // The display's and the remote program's profiles stay in the test's folder.
    bvtest::ScopedEnv configHome{"XDG_CONFIG_HOME", folder.Path()};

    struct Run {
        int status = -1;
        std::string out, err;
    };
    // A reading program run in the working folder, standard error apart, in
    // the language the programs fall back on.
    static Run RunReader(const std::string& command)
    {
        Run run;
        run.out = bvtest::RunCommand("LC_ALL=C " + command + " 2>reader.err", &run.status);
        run.err = TempFolder::Read("reader.err");
        fs::remove("reader.err");
        return run;
    }
    static std::vector<std::string> ReaderRuns(const Case& c)
    {
        std::vector<std::string> runs;
        if (c.display)
            runs.push_back(kBVVis + " --render 1 1 out.png");
        if (c.remote)
            runs.push_back(kBVRemote + " --print 1 1 out.pdf");
        for (const std::string& command : c.commands)
            runs.push_back(kBvtool + " " + command);
        return runs;
    }
};

TEST_F(CutRecordFilesTest, EveryProgramNamesTheFileOnceAndWritesAndShowsNothingFromIt)
{
    const std::string top = folder.Path();
    // Whole, the folder reads in every program that reads it.
    {
        bvtest::WorkInACopy(top, "whole");
        std::vector<std::string> all;
        for (const Case& c : kCases)
            for (const std::string& run : ReaderRuns(c))
                if (std::find(all.begin(), all.end(), run) == all.end())
                    all.push_back(run);
        for (const std::string& command : all) {
            SCOPED_TRACE(command);
            const Run run = RunReader(command);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
        }
        EXPECT_TRUE(fs::exists("out.png"));
        EXPECT_TRUE(fs::exists("out.pdf"));
        EXPECT_FALSE(fs::is_empty("EX"));
        fs::current_path(top);
    }

    // The range control of every case at once: its start is most of the cost.
    struct Started {
        const Case* c;
        std::string folder;
        std::string before;  // the cut file
        std::map<std::string, bvtest::FileState> files;
        pid_t pid = 0;
        int status = -1;
    };
    std::vector<Started> ranges;
    for (const Case& c : kCases) {
        if (c.range == Range::None)
            continue;
        const std::string work = std::string(c.name) + "-range";
        bvtest::WorkInACopy(top, "whole", work);
        CutMidRecord(c);
        Started s{&c, top + "/" + work + "/R", TempFolder::Read(c.file), bvtest::FilesBelow("R")};
        fs::current_path(top);
        s.pid = StartRangeControl(s.folder);
        ASSERT_GT(s.pid, 0);
        ranges.push_back(std::move(s));
    }

    // The readers, one program after the other on a folder of their own.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        bvtest::WorkInACopy(top, "whole", std::string(c.name) + "-read");
        CutMidRecord(c);
        for (const std::string& command : ReaderRuns(c)) {
            SCOPED_TRACE(command);
            fs::remove("BVLog.txt");
            const auto before = bvtest::FilesBelow(".");
            const Run run = RunReader(command);
            EXPECT_NE(run.status, 0);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(bvtest::Occurrences(run.err, "\n"), 1u) << run.err;
            EXPECT_EQ(bvtest::Occurrences(Lower(run.err), Named(c)), 1u) << run.err;
            if (command.starts_with(kBVRemote))
                EXPECT_NE(run.err.find("Put the file back from a backup"), std::string::npos) << run.err;
            if (command.starts_with(kBVVis))
                EXPECT_EQ(bvtest::Occurrences(Lower(TempFolder::Read("BVLog.txt")), "can't read "), 1u)
                    << TempFolder::Read("BVLog.txt");
            EXPECT_FALSE(fs::exists("out.png"));
            EXPECT_FALSE(fs::exists("out.pdf"));
            EXPECT_TRUE(fs::is_empty("EX"));
            EXPECT_EQ(bvtest::ChangedFiles(before, bvtest::FilesBelow(".")), std::vector<std::string>{});
        }
        fs::current_path(top);
    }

    // A cut competition ends the range control's start; a cut program file
    // is said once and the range goes on without its programs, for a whole
    // period of its file touch (it moves Active.BVD's counter, twice from
    // when the box was seen).
    auto counter = [](const Started& s) { return TempFolder::Read(s.folder + "/Comp1/Active.BVD").substr(0, 4); };
    std::vector<std::vector<std::string>> seen(ranges.size());
    EXPECT_TRUE(bvtest::Eventually(
        [&] {
            bool all = true;
            for (size_t k = 0; k < ranges.size(); ++k) {
                Started& s = ranges[k];
                int status = 0;
                if (s.status != -1)
                    continue;
                if (waitpid(s.pid, &status, WNOHANG) == s.pid) {
                    s.status = status;
                    continue;
                }
                if (s.c->range == Range::Reads ||
                    Lower(TempFolder::Read(s.folder + ".err")).find(Named(*s.c)) == std::string::npos) {
                    all = false;
                    continue;
                }
                if (seen[k].empty() || seen[k].back() != counter(s))
                    seen[k].push_back(counter(s));
                all = all && seen[k].size() >= 3;
            }
            return all;
        },
        2 * bvtest::kPatienceMs));
    for (Started& s : ranges) {
        SCOPED_TRACE(s.c->name);
        const bool ranOn = s.status == -1;
        if (ranOn) {
            kill(s.pid, SIGTERM);
            for (int waited = 0; waited < 30000 && waitpid(s.pid, &s.status, WNOHANG) != s.pid; waited += 50)
                platform::SleepMs(50);
            if (s.status == -1) {
                ADD_FAILURE() << "did not stop on SIGTERM";
                kill(s.pid, SIGKILL);
                waitpid(s.pid, &s.status, 0);
            }
        }
        const std::string err = TempFolder::Read(s.folder + ".err");
        const std::string log = TempFolder::Read(s.folder + "/BVLog.txt");
        EXPECT_EQ(bvtest::Occurrences(Lower(err), Named(*s.c)), 1u) << err;
        EXPECT_EQ(bvtest::Occurrences(Lower(log), Named(*s.c)), 1u) << log;
        EXPECT_NE(err.find("Put the file back from a backup"), std::string::npos) << err;
        EXPECT_EQ(TempFolder::Read(fs::path(s.folder).parent_path().string() + "/" + s.c->file), s.before);
        if (s.c->range == Range::Reads) {
            EXPECT_FALSE(ranOn);
            EXPECT_TRUE(WIFEXITED(s.status) && WEXITSTATUS(s.status) != 0) << s.status;
            // Nothing of the competition was written: the start ended
            // before it was opened.
            fs::current_path(fs::path(s.folder).parent_path());
            for (const std::string& changed : bvtest::ChangedFiles(s.files, bvtest::FilesBelow("R")))
                EXPECT_TRUE(!changed.starts_with("R/Comp1") && !changed.starts_with(std::string(s.c->file) + " "))
                    << changed;
            fs::current_path(top);
        } else {
            EXPECT_TRUE(ranOn) << err;
            EXPECT_NE(err.find("BVLeder goes on without the shooting programs in the file"), std::string::npos) << err;
        }
    }
}

}  // namespace cut_record_files_test
