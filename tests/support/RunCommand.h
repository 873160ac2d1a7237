#pragma once
// Outside programs run from the tests: the checkers that read our files
// (pngcheck, pdftotext, iconv, Python's own modules) and the bvtool built
// with the tests, run the way a user runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvtest {

// Runs a shell command line and gives what it wrote on standard output;
// standard error passes through to the test's own. exitCode gets the exit
// status, -1 when the command could not start or did not exit by itself.
std::string RunCommand(const std::string& command, int* exitCode = nullptr);

// True in a CI run: CI set to anything but "", "0" or "false", as CI
// services and .ci/run set it.
bool InCi();

// True when the outside program is on the path. scripts/deps.sh installs
// every checker the tests run; a test skips where one is missing, but in a
// CI run a missing one fails the test, so that no check goes unrun there.
bool HaveTool(const std::string& program);

// The pages of a PDF file as pdfinfo counts them; -1 when it cannot read it.
int PdfPages(const std::string& path);

// What a run of bvtool gave back.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the bvtool of this build with the arguments as the shell splits them,
// catching standard output and standard error apart.
ToolRun RunTool(const std::string& args);
// The same, run in another folder than the working folder (from a thread
// of SideBySide, which must leave the working folder alone).
ToolRun RunToolIn(const std::string& folder, const std::string& args);

// Runs bvtool commands, one a line as they would follow "bvtool", in one run
// of `bvtool batch` (a start of the checked bvtool costs more than most
// commands): their outputs one after the other, and the status of the
// first that failed.
ToolRun RunToolBatch(const std::vector<std::string>& lines);

// Commands that each print one line (such as "cfg get"), run in one
// `bvtool batch`: each one's run as if it had run alone. Where a command
// fails or the lines do not match the commands, each runs alone instead, so
// that every command gives its own status, output and error.
std::vector<ToolRun> RunToolEach(const std::vector<std::string>& lines);

// Commands of any output, run in one `bvtool batch` with a line of its own
// between each two: each one's run as if it had run alone, in order. Where a
// command fails, the batch stops there: that one gives its status and
// error, and those after it run on in a batch of their own (no command
// runs twice).
std::vector<ToolRun> RunToolApart(const std::vector<std::string>& lines);

// Items of files as `cfg get` takes them ("Comp1/Comp.bvc 2 1 620": the file
// and the item's address), read in one bvtool run: each value without its
// line end. A read that fails fails the test.
std::vector<std::string> ToolValues(const std::vector<std::string>& items);
// The same, where an item bvtool cannot read gives `missing` in its place
// (as a `cfg get` of its own that fails would) rather than failing the test.
std::vector<std::string> ToolValuesOr(const std::vector<std::string>& items, const std::string& missing);

// bvtool's way to fail: an exit status other than 0, and one line on
// standard error that starts "bvtool: ".
testing::AssertionResult FailedWithOneLine(const ToolRun& run);

// One call of bvtool and what it must give: its exit status and standard
// output, and bvtool's one line on standard error when it fails.
struct ToolStep {
    std::string args;
    int status = 0;
    std::string out;
};
// Runs the steps in order, each checked as it runs.
void RunSteps(const std::vector<ToolStep>& steps);
// A set-up's steps that all succeed, run in one `bvtool batch` (a start of
// the checked bvtool costs more than most steps): the batch must succeed
// and give each step's output after the one before. Where it fails, its
// line on standard error names the step.
void RunStepsInOneBatch(const std::vector<ToolStep>& steps);

// Runs a Python script, with the arguments as the shell splits them, in the
// working folder, and gives its standard output. The script itself is kept
// outside the working folder, so a test sees only the files it expects. The
// interpreter is the one the build was configured with, not whatever comes
// first on PATH.
std::string RunPython(const std::string& script, const std::string& args = {}, int* exitCode = nullptr);

}  // namespace bvtest
