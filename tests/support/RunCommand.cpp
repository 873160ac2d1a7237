/*
 * Runs outside programs through the shell and gathers what they print, for tests of the built
 * bvtool and of outside checkers. RunCommand is the one path to the shell: every bvtool helper
 * builds a command line and passes it there, with standard error sent to a file in a Scratch
 * folder that is removed once the helper returns. The batch helpers write the commands into a file
 * run by a single `bvtool batch`, then split its output back into one ToolRun per command.
 * RunToolEach splits on line ends, and RunToolApart splits on a marker line it places between
 * commands.
 */
#include "RunCommand.h"

#include "TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace bvtest {
namespace {

// A folder of its own for the files a run needs beside the test's; gone
// with the object.
class Scratch {
public:
    // mkdtemp fills in the XXXXXX in place; when it fails, m_path stays empty, so Made() is false
    // and the destructor removes nothing.
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bvrun-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~Scratch()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool Made() const { return !m_path.empty(); }
    std::string File(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace

// pclose waits for the shell to finish after the pipe is read to its end; a command stopped by a
// signal gives -1, as a command that never started does.
std::string RunCommand(const std::string& command, int* exitCode)
{
    std::string output;
    if (exitCode != nullptr)
        *exitCode = -1;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int status = ::pclose(pipe);
    if (exitCode != nullptr)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

bool InCi()
{
    const char* ci = std::getenv("CI");
    // CI set to "", "0" or "false" counts as no CI run.
    return ci != nullptr && *ci != '\0' && std::strcmp(ci, "0") != 0 && std::strcmp(ci, "false") != 0;
}

bool HaveTool(const std::string& program)
{
    int found = -1;
    // `command -v` exits with 0 only when the shell can find the program.
    RunCommand("command -v '" + program + "' >/dev/null", &found);
    if (found == 0)
        return true;
    if (InCi())
        ADD_FAILURE() << program << " is not installed, and where CI is set scripts/deps.sh has installed it";
    return false;
}

ToolRun RunTool(const std::string& args)
{
    return RunToolIn({}, args);
}

ToolRun RunToolIn(const std::string& folder, const std::string& args)
{
    ToolRun run;
    Scratch scratch;
    if (!scratch.Made())
        return run;
    // The error file is read before scratch goes out of scope, because the scratch folder is
    // removed with the object.
    std::string errors = scratch.File("stderr.txt");
    const std::string into = folder.empty() ? std::string() : "cd '" + folder + "' && ";
    run.out = RunCommand(into + std::string(BV_BINARY_DIR) + "/tools/bvtool/bvtool " + args + " 2>'" + errors + "'",
                         &run.status);
    run.err = TempFolder::Read(errors);
    return run;
}

ToolRun RunToolBatch(const std::vector<std::string>& lines)
{
    Scratch scratch;
    if (!scratch.Made())
        return {};
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    const std::string file = scratch.File("batch.txt");
    TempFolder::Write(file, text);
    return RunTool("batch '" + file + "'");
}

std::vector<ToolRun> RunToolEach(const std::vector<std::string>& lines)
{
    const ToolRun batch = RunToolBatch(lines);
    std::vector<ToolRun> runs;
    size_t at = 0;
    // Each line, with its line end, becomes one run, and every run carries the batch's whole
    // standard error; for two commands, "a\nb\n" gives "a\n" and "b\n", leaving at at 4, the
    // output's size.
    for (size_t end; batch.status == 0 && (end = batch.out.find('\n', at)) != std::string::npos; at = end + 1)
        runs.push_back({.status = 0, .out = batch.out.substr(at, end + 1 - at), .err = batch.err});
    // The split is kept only when the counts match and no text follows the last line end;
    // otherwise each command runs on its own, so every status comes from its own run.
    if (batch.status == 0 && runs.size() == lines.size() && at == batch.out.size())
        return runs;
    runs.clear();
    for (const std::string& line : lines)
        runs.push_back(RunTool(line));
    return runs;
}

std::vector<ToolRun> RunToolApart(const std::vector<std::string>& lines)
{
    // The line between two commands' outputs: an ini file's value, which no
    // command prints. The ini read holds no competition, so the command
    // after it opens its own afresh, as it would alone.
    static const std::string kBetween = "bvtest-next-command-output-5e1d9c";
    std::vector<ToolRun> runs;
    Scratch scratch;
    if (lines.empty() || !scratch.Made())
        return runs;
    const std::string mark = scratch.File("between.ini");
    TempFolder::Write(mark, "[Between]\nLine=" + kBetween + "\n");
    std::vector<std::string> batch;
    for (const std::string& line : lines) {
        if (!batch.empty())
            batch.push_back("ini get '" + mark + "' Between Line");
        batch.push_back(line);
    }
    const ToolRun run = RunToolBatch(batch);
    const std::string between = kBetween + "\n";
    size_t at = 0;
    // Each piece before a marker gets status 0 and no error text; the last piece, pushed below,
    // gets the batch's status and error.
    for (size_t end; (end = run.out.find(between, at)) != std::string::npos; at = end + between.size())
        runs.push_back({.status = 0, .out = run.out.substr(at, end - at), .err = {}});
    runs.push_back({.status = run.status, .out = run.out.substr(at), .err = run.err});
    // More pieces than commands, or a successful batch with fewer, means the output cannot be
    // parted; every run is then default, with status -1.
    if (runs.size() > lines.size() || (run.status == 0 && runs.size() != lines.size())) {
        ADD_FAILURE() << "the outputs of the batch do not part by command: " << run.out;
        return std::vector<ToolRun>(lines.size());
    }
    // The batch stopped at the command that failed; those after it never
    // ran, and run now, in a batch of their own, as they would have after it.
    if (runs.size() < lines.size()) {
        // The failed command's run is the last one kept; with five commands and a failure at the
        // third, runs holds three, and the fourth and fifth run here.
        const std::vector<std::string> rest(lines.begin() + static_cast<std::ptrdiff_t>(runs.size()), lines.end());
        for (ToolRun& later : RunToolApart(rest))
            runs.push_back(std::move(later));
    }
    return runs;
}

namespace {

// Reads many settings in one bvtool run: each item's run as it came, and its
// value without the line end.
struct ToolValueRuns {
    std::vector<std::string> gets;
    std::vector<ToolRun> runs;
};

ToolValueRuns GetToolValues(const std::vector<std::string>& items)
{
    ToolValueRuns read;
    for (const std::string& item : items)
        read.gets.push_back("cfg get " + item);
    read.runs = RunToolApart(read.gets);
    for (ToolRun& run : read.runs)
        while (!run.out.empty() && (run.out.back() == '\n' || run.out.back() == '\r'))
            run.out.pop_back();
    return read;
}

} // namespace

std::vector<std::string> ToolValues(const std::vector<std::string>& items)
{
    const ToolValueRuns read = GetToolValues(items);
    std::vector<std::string> values;
    for (size_t i = 0; i < read.runs.size(); ++i) {
        EXPECT_EQ(read.runs[i].status, 0) << read.gets[i] << ": " << read.runs[i].err;
        values.push_back(read.runs[i].out);
    }
    return values;
}

std::vector<std::string> ToolValuesOr(const std::vector<std::string>& items, const std::string& missing)
{
    std::vector<std::string> values;
    // A failed read gives `missing` whatever its output was.
    for (const ToolRun& run : GetToolValues(items).runs)
        values.push_back(run.status != 0 ? missing : run.out);
    return values;
}

testing::AssertionResult FailedWithOneLine(const ToolRun& run)
{
    if (run.status == 0)
        return testing::AssertionFailure() << "exit status 0";
    // rfind with position 0 tests only whether the text starts with the prefix.
    if (run.err.rfind("bvtool: ", 0) != 0)
        return testing::AssertionFailure() << "standard error does not start with \"bvtool: \": " << run.err;
    // One message: a refused write adds a line saying nothing was stored,
    // but the program names its fault once.
    if (run.err.empty() || run.err.back() != '\n' || run.err.find("\nbvtool: ") != std::string::npos)
        return testing::AssertionFailure() << "standard error is not one message: " << run.err;
    return testing::AssertionSuccess();
}

void RunSteps(const std::vector<ToolStep>& steps)
{
    for (const ToolStep& step : steps) {
        ToolRun run = RunTool(step.args);
        EXPECT_EQ(run.status, step.status) << step.args;
        EXPECT_EQ(run.out, step.out) << step.args;
        if (step.status != 0)
            EXPECT_TRUE(FailedWithOneLine(run)) << step.args;
    }
}

void RunStepsInOneBatch(const std::vector<ToolStep>& steps)
{
    std::vector<std::string> lines;
    std::string expected;
    for (const ToolStep& step : steps) {
        // A failing step is reported but still joins the batch, and its output is expected in
        // order.
        EXPECT_EQ(step.status, 0) << step.args << ": a step that fails has no place in a batch";
        lines.push_back(step.args);
        expected += step.out;
    }
    const ToolRun run = RunToolBatch(lines);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected) << testing::PrintToString(lines);
}

std::string RunPython(const std::string& script, const std::string& args, int* exitCode)
{
    if (exitCode != nullptr)
        *exitCode = -1;
    Scratch scratch;
    if (!scratch.Made())
        return {};
    std::string file = scratch.File("script.py");
    TempFolder::Write(file, script);
    // BV_PYTHON is a string literal joined at compile time with the quote around it.
    return RunCommand("'" BV_PYTHON "' '" + file + "' " + args, exitCode);
}

int PdfPages(const std::string& path)
{
    const std::string info = RunCommand("pdfinfo '" + path + "' 2>&1");
    const size_t at = info.find("Pages:");
    // atoi starts just past the 6 characters of "Pages:" and skips the spaces before the number.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

}  // namespace bvtest
