// bvtool res exchange on an exchange folder with what no range system
// writes: a result file of 300 MB, a FIFO under a result file's name, a line
// file of 2 MB, links out of the folder, and the temporary files of atomic
// writers, one of them killed. What a run logs, what it leaves alone, and what it costs: its
// memory, and the system calls of a run that finds nothing new.
#include "Eventually.h"
#include "FolderSums.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "TextLines.h"
#include "platform/files/ArchiveFlag.h"
#include "platform/files/NativeFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using bvtest::RunSteps;
using bvtest::TempFolder;
namespace fs = std::filesystem;

class BvtoolExchangeFilesTest : public bvtest::InTempFolder {
protected:
    // Event 1 takes a result file per target, event 2 Q-NET line files;
    // shooter 1 on target 2 of event 1. Made in one bvtool batch: a start of
    // bvtool costs more than these steps.
    void SetUp() override
    {
        fs::create_directories("res");
        bvtest::RunStepsInOneBatch({{"res comp res 1 --exch-on 1"},
                  {"res event res 1 --series 3:3 --exch 1 --prefix H1 --targets 1-3"},
                  {"res event res 2 --series 3:3 --exch 2 --prefix H2 --targets 1-3"},
                  {"res shooter res 1 Kari"},
                  {"res entry res 1 1 2 1"}});
    }

    // The most memory a bvtool run held, in kB, its output going to a file;
    // -1 when it did not end well. A small process starts the run: a child
    // forked from this one would count this process's memory as its own.
    static long PeakKilobytes(const std::string& args, const std::string& output)
    {
        const char* script = R"PY(
import resource, subprocess, sys
with open(sys.argv[1], 'wb') as out:
    ok = subprocess.run(sys.argv[2:], stdout=out).returncode == 0
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss if ok else -1)
)PY";
        return std::atol(bvtest::RunPython(script, output + " " BV_BINARY_DIR "/tools/bvtool/bvtool " + args).c_str());
    }

    // The system calls of a bvtool run as strace counts them; -1 when it
    // did not end well. The leak check at the end, which would trace the
    // process itself, stays off.
    // The system calls of a bvtool run, all of them and those that name a
    // file whose name begins with `named` (by its path, by its name beside a
    // folder's handle, or by a handle on it: -y names the file behind each
    // handle); -1 when the run failed.
    struct Calls {
        long all = -1;
        long named = -1;
    };
    static Calls SystemCalls(const std::string& args, const std::string& named)
    {
        const std::string trace = "strace.out";
        int status = -1;
        bvtest::RunCommand("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -y -o " + trace +
                               " " BV_BINARY_DIR "/tools/bvtool/bvtool " + args + " >/dev/null",
                           &status);
        if (status != 0)
            return {};
        std::istringstream lines(TempFolder::Read(trace));
        Calls calls{0, 0};
        for (std::string line; std::getline(lines, line);) {
            // "1234  newfstatat(AT_FDCWD, ".\BV/H1R00101.TXT", ...) = 0"; a
            // call the system interrupted shows twice, as unfinished and as
            // resumed, and counts once.
            if (line.find(" resumed>") != std::string::npos || line.find("+++ exited") != std::string::npos ||
                line.find("--- SIG") != std::string::npos)
                continue;
            ++calls.all;
            if (line.find("/" + named) != std::string::npos || line.find("\"" + named) != std::string::npos)
                ++calls.named;
        }
        return calls;
    }

    // Whether every file of the folder last changed at least that long ago.
    static bool ChangedBefore(const std::string& folder, std::chrono::seconds age)
    {
        auto ns = [](const timespec& t) {
            return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
        };
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        for (const auto& entry : fs::directory_iterator(folder)) {
            struct stat st {};
            if (::stat(entry.path().c_str(), &st) == 0 && ns(now) - ns(st.st_ctim) < age)
                return false;
        }
        return true;
    }

    static void Aged(const std::string& path)
    {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(10));
    }
};

TEST_F(BvtoolExchangeFilesTest, HugeFilesAndAFifoAreLoggedAndLeftAsTheyAre)
{
    TempFolder::Write("res/BV/H1R00101.TXT", "[Res]\r\nSer1=90 91 92\r\n");
    TempFolder::Write("res/BV/H1R00102.TXT", "[Res]\r\nSer1=80 81 82\r\n");
    ASSERT_EQ(::truncate("res/BV/H1R00102.TXT", 300l << 20), 0);  // sparse: no disk, but 300 MB to read
    ASSERT_EQ(::mkfifo("res/BV/H1R00103.TXT", 0666), 0);
    TempFolder::Write("res/BV/H2-01-0.001", "01: 999\r\n");
    ASSERT_EQ(::truncate("res/BV/H2-01-0.001", 2l << 20), 0);
    for (const char* name : {"H1R00101.TXT", "H1R00102.TXT"})
        ASSERT_EQ(platform::SetArchiveFlag(std::string(".\\res\\BV\\") + name, true), 0);
    const std::string huge = "H1R00102.TXT";
    const auto hugeBefore = bvtest::FolderSums("res/BV")[huge];

    // The run stays small: nothing of the huge files is held in memory.
    const long peak = PeakKilobytes("res exchange res", "run.out");
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 200l << 10);
    RecordProperty("peak_kB", static_cast<int>(peak));
    // Everything of event 1 was read, its name written; nothing of event 2.
    EXPECT_EQ(TempFolder::Read("run.out"), "run\t1\t1\t1\t1\nrun\t1\t2\t0\t0\n");
    bvtest::ToolRun card = bvtest::RunTool("res card res 1 1 1");

    const std::string log = TempFolder::Read("res/BVLog.txt");
    for (const char* line : {".\\BV\\H1R00102.TXT: 314572800 bytes, more than 1048576; not read",
                             ".\\BV\\$$H2-01-0.001: 2097152 bytes, more than 1048576; not read"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_NE(card.out.find("\t90\t"), std::string::npos) << card.out;
    card = bvtest::RunTool("res card res 1 1 2");
    EXPECT_EQ(card.out.find("\t80\t"), std::string::npos) << card.out;

    // The huge file got no start number (it was not rewritten); the FIFO,
    // which no listing of result files shows, is still one; the line file was taken aside, as any line file is, and
    // put with the files read, not read again every run.
    const auto after = bvtest::FolderSums("res/BV");
    EXPECT_EQ(after.at(huge), hugeBefore);
    EXPECT_EQ(after.at("H1R00103.TXT"), "fifo");
    EXPECT_EQ(fs::file_size("res/BV/$H2-01-0.001"), 2u << 20);
    EXPECT_FALSE(fs::exists("res/BV/H2-01-0.001"));
    EXPECT_FALSE(fs::exists("res/BV/$$H2-01-0.001"));

    // The exchange log on the exchange tab names both, as errors, once.
    EXPECT_EQ(bvtest::RunTool("res exchange res").status, 0);
    const std::string exchangeLog = bvtest::RunTool("res log res").out;
    for (const char* line :
         {"3\t1\tFor stor fil, ikke lest: H1R00102.TXT\t", "3\t2\tFor stor fil, ikke lest: H2-01-0.001\t"}) {
        const size_t at = exchangeLog.find(line);
        EXPECT_NE(at, std::string::npos) << line << "\n" << exchangeLog;
        EXPECT_EQ(exchangeLog.find(line, at + 1), std::string::npos) << line << "\n" << exchangeLog;
    }
}

// Links in the exchange folder, as anyone who may write there can make
// them: dangling, under the result file the start number goes into; to a
// file outside, under a result file with shots, the Q-NET line file and the
// sponsor file; to a folder outside, under a name file to be written. A
// run of bvtool res exchange, and the background worker's runs, neither
// read nor write through any of them: nothing outside is made, changed or
// read, the links stay as they are, each is named once in the exchange log
// (and BVLog.txt), and the rest of the exchange goes on.
class ExchangeFolderLinksTest : public BvtoolExchangeFilesTest, public testing::WithParamInterface<const char*> {
protected:
    // The files and folders opened in a folder (not below it), as the
    // system tells of them: a witness of reads that needs no access times,
    // which many file systems do not keep.
    class OpenedIn {
    public:
        explicit OpenedIn(const std::string& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        {
            EXPECT_GE(m_fd, 0) << "inotify: " << std::strerror(errno);
            if (m_fd >= 0)
                EXPECT_GE(::inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS), 0) << std::strerror(errno);
        }
        ~OpenedIn()
        {
            if (m_fd >= 0)
                ::close(m_fd);
        }
        OpenedIn(const OpenedIn&) = delete;
        OpenedIn& operator=(const OpenedIn&) = delete;
        // Each name opened or read since, once.
        std::set<std::string> Names()
        {
            alignas(inotify_event) char buffer[4096];
            for (ssize_t n; m_fd >= 0 && (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                    m_names.insert(e->len > 0 ? e->name : "(the folder)");
                    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                }
            return m_names;
        }

    private:
        int m_fd;
        std::set<std::string> m_names;
    };
};

TEST_P(ExchangeFolderLinksTest, NothingOutsideTheFolderIsMadeReadOrWritten)
{
    // Shooter 1 on target 2 of event 1: its name file and the start number
    // in target 2's result file go out with every run that sends names.
    fs::create_directories("outside/folder");
    TempFolder::Write("outside/shots.txt", "[Res]\r\nSer1=90 91 92\r\n");
    TempFolder::Write("outside/line.txt", "01  999\r\n");
    TempFolder::Write("outside/sponsor.txt", "[H1]\r\nLane1=Fra utsiden\r\n");
    const struct {
        const char* name;
        const char* to;
    } links[] = {
        {"H1R00102.TXT", "outside/nothing.txt"},  // dangling
        {"H1R00101.TXT", "outside/shots.txt"},
        {"H2-01-0.001", "outside/line.txt"},
        {"Sponsor.TXT", "outside/sponsor.txt"},
        {"N00001.TXT", "outside/folder"},
    };
    for (const auto& link : links)
        fs::create_symlink(fs::absolute(link.to), std::string("res/BV/") + link.name);
    // The range's one plain file: its shots come in beside the links.
    TempFolder::Write("res/BV/H1R00103.TXT", "[Res]\r\nSer1=70 71 72\r\n");
    ASSERT_EQ(platform::SetArchiveFlag(".\\res\\BV\\H1R00103.TXT", true), 0);
    const auto outside = bvtest::FilesBelow("outside");
    const std::string untouchedCard = bvtest::RunTool("res card res 2 1 1").out;

    const std::string command = GetParam();
    if (command.starts_with("res worker"))
        RunSteps({{"res comp res 1 --interval 1"}});
    OpenedIn opened("outside");
    const bvtest::ToolRun run = bvtest::RunTool(command);
    EXPECT_EQ(run.status, 0) << run.err;

    EXPECT_EQ(opened.Names(), std::set<std::string>{});
    EXPECT_EQ(bvtest::FilesBelow("outside"), outside);
    EXPECT_FALSE(fs::exists(fs::symlink_status("outside/nothing.txt")));
    for (const auto& link : links) {
        const std::string at = std::string("res/BV/") + link.name;
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(at))) << at << " is no longer the link";
        EXPECT_EQ(fs::read_symlink(at), fs::absolute(link.to)) << at;
    }
    // The plain file was read, the linked ones not.
    EXPECT_NE(bvtest::RunTool("res card res 1 1 3").out.find("\t70\t"), std::string::npos);
    EXPECT_EQ(bvtest::RunTool("res card res 1 1 1").out.find("\t90\t"), std::string::npos);
    EXPECT_EQ(bvtest::RunTool("res card res 2 1 1").out, untouchedCard);

    const std::string exchangeLog = bvtest::RunTool("res log res").out;
    const std::string log = TempFolder::Read("res/BVLog.txt");
    for (const auto& link : links) {
        const std::string named = std::string("Lenke, verken lest eller skrevet: ") + link.name + "\t";
        EXPECT_EQ(bvtest::Occurrences(exchangeLog, named), 1u) << named << "\n" << exchangeLog;
        const std::string logged = std::string(".\\BV\\") + link.name + " is a link";
        EXPECT_EQ(bvtest::Occurrences(log, logged), 1u) << logged << "\n" << log;
    }
}

INSTANTIATE_TEST_SUITE_P(ExchangeRuns, ExchangeFolderLinksTest,
                         testing::Values("res exchange res --read-now --runs 3",
                                         "res worker res --take-part --passes 24 --pass-ms 2"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "BvtoolExchange" : "Worker");
                         });

// The atomic writer's temporary files: one left by a writer that died, in
// the exchange folder and in the competition's; one that a writer at work
// holds; one made a moment ago. The run writes nothing through the atomic
// writer, and yet the dead writers' files go, and only they.
TEST_F(BvtoolExchangeFilesTest, TheFirstRunRemovesTheTemporaryFilesOfDeadWriters)
{
    TempFolder::Write("res/BV/H1R00101.TXT", "[Res]\r\nSer1=90 91 92\r\n");
    RunSteps({{"res exchange res", 0, "run\t1\t1\t1\t1\nrun\t1\t2\t0\t0\n"}});
    const auto before = bvtest::FolderSums("res/BV");

    TempFolder::Write("res/BV/~bvw1A2B.TMP", "[Res]\r\nSer1=");
    Aged("res/BV/~bvw1A2B.TMP");
    TempFolder::Write("res/Comp1/~bvw3C4D.TMP", "");
    Aged("res/Comp1/~bvw3C4D.TMP");
    platform::NativeFile working;
    ASSERT_EQ(working.CreateExclusive(".\\res\\BV\\~bvwBEEF.TMP"), 0);
    ASSERT_EQ(working.TryLock(0, 0), 0);
    Aged("res/BV/~bvwBEEF.TMP");
    // A file a writer made a moment ago: stamped ahead, so that it is still
    // young when a busy machine comes round to the run.
    TempFolder::Write("res/BV/~bvwCAFE.TMP", "");
    fs::last_write_time("res/BV/~bvwCAFE.TMP", fs::file_time_type::clock::now() + std::chrono::hours(1));

    RunSteps({{"res exchange res", 0, "run\t1\t1\t1\t1\nrun\t1\t2\t0\t0\n"}});
    auto after = bvtest::FolderSums("res/BV");
    EXPECT_FALSE(fs::exists("res/BV/~bvw1A2B.TMP"));
    EXPECT_FALSE(fs::exists("res/Comp1/~bvw3C4D.TMP"));
    EXPECT_EQ(after.erase("~bvwBEEF.TMP") + after.erase("~bvwCAFE.TMP"), 2u);
    EXPECT_EQ(after, before);
    const std::string log = TempFolder::Read("res/BVLog.txt");
    EXPECT_NE(log.find("1 temporary file(s) of a writer that died removed from .\\BV"), std::string::npos) << log;
    EXPECT_NE(log.find("1 temporary file(s) of a writer that died removed from .\\Comp1\\"), std::string::npos)
        << log;
}

// A worker that finds nothing new looks at each result file's status once,
// in the run after the one that took the files in (the mark each had then
// taken as it was); while the folder stands as that run found it, no file
// can have been written since, and the runs after look at none of them.
// Ten relays of fifty targets, each file written and marked by the range.
TEST_F(BvtoolExchangeFilesTest, AnIdleRunCostsNoSystemCallPerResultFile)
{
    if (!bvtest::HaveTool("strace"))
        GTEST_SKIP() << "strace is not installed (scripts/deps.sh)";
    constexpr int kRelays = 10, kTargets = 50;
    // The files first, unmarked, so that what follows gives them time to
    // grow old (below).
    for (int r = 1; r <= kRelays; ++r)
        for (int t = 1; t <= kTargets; ++t) {
            char name[32];
            std::snprintf(name, sizeof name, "H1R%03d%02d.TXT", r, t);
            TempFolder::Write(std::string("res/BV/") + name, "[Res]\r\nSer1=90 91 92\r\n");
        }
    std::vector<bvtest::ToolStep> steps{{"res event res 1 --relays 10 --targets 1-50"}};
    for (int r = 1; r <= kRelays; ++r)
        steps.push_back({"res relay res 1 " + std::to_string(r) + " --number " + std::to_string(r)});
    bvtest::RunStepsInOneBatch(steps);
    RunSteps({{"res exchange res", 0, "run\t1\t1\t500\t1\nrun\t1\t2\t0\t0\n"}});
    // A status younger than the file system's clock tells apart is not
    // trusted (a second write may hide in it): the folder's time is set
    // back, and the files' change times, which nobody can set, are waited
    // for, before any run is counted, so that every counted run sees them
    // alike.
    fs::last_write_time("res/BV", fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(bvtest::Eventually([] { return ChangedBefore("res/BV", std::chrono::seconds(2)); }, 10000));
    // Each process's first run reads every file, as a worker started anew.
    const Calls one = SystemCalls("res exchange res --runs 1", "H1R0");
    const Calls two = SystemCalls("res exchange res --runs 2", "H1R0");
    const Calls six = SystemCalls("res exchange res --runs 6", "H1R0");
    ASSERT_GE(one.named, kRelays * kTargets);
    ASSERT_GE(two.named, one.named);
    ASSERT_GE(six.named, two.named);
    const long looking = two.named - one.named, idle = (six.named - two.named) / 4;
    RecordProperty("result_file_calls_looking_run", static_cast<int>(looking));
    RecordProperty("result_file_calls_per_idle_run", static_cast<int>(idle));
    RecordProperty("calls_per_idle_run", static_cast<int>((six.all - two.all) / 4));
    // The looking run looks at each file once; the idle runs at none.
    EXPECT_EQ(looking, kRelays * kTargets) << one.named << " " << two.named << " " << six.named;
    EXPECT_EQ(idle, 0);
    // Beside the files, about a hundred calls a run whatever their number
    // (the settings, the listing, the sponsor text and the heartbeat), and
    // what a loaded machine adds (waits, calls restarted): far below a call
    // a file.
    EXPECT_LE((six.all - two.all) / 4, kRelays * kTargets / 2);
}

}  // namespace
