// Reading never writes. Every bvtool res command that only reads, and BVRes
// opened on a competition and left alone for two refreshes of its timer,
// leave every file of the working folder (the competitions, Common, BV, the
// web and backup folders) and the profile with its bytes and its time: any
// write would look like news to every other program sharing the folder.
// Where the office lacks what a command looks at, the command makes nothing.
#include "Eventually.h"
#include "FolderSums.h"
#include "FrameFixture.h"
#include "RunCommand.h"
#include "tests/results/lists/FixtureFolder.h"

#include "results/screens/frame/FormIds.h"

#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace bvtest {
namespace noreadwritestest {

using namespace results;
namespace fs = std::filesystem;

// The read commands, on the lists' fixture: competitions 1 to 4 with
// entries, cards, prize lists, shoot-offs, team competitions and registers;
// with what each gives in a new folder, which has neither a competition
// (said so, exit 1) nor registers (none listed). Output null: not looked at.
constexpr int kNoCompetition = 1;
struct Read {
    const char* args;
    int newStatus = kNoCompetition;
    const char* newOut = "";
};
const Read kReads[] = {
    {"res entries . 1"},
    {"res entries . 2 --relay 1"},
    {"res shooters ."},
    {"res relays . 1"},
    {"res values 1", 0, nullptr},
    {"res card . 1 1 1"},
    {"res card . 1 1 2 --kind 1"},
    {"res clubs list . 1", 0},
    {"res clubs list . 1 --by number", 0},
    {"res orgs . 1", 0, "caption\tA\t\ncaption\tB\t\ncaption\tC\t\n"},
    {"res persons list . 1", 0},
    {"res persons find . 1 5 Ola", 0, "0\n"},
    {"res verify ."},
    {"res verify . 1"},
    {"res log .", 0},  // a competition not there has no log either
    {"res list . --kind 0 --out -"},
    {"res list . --kind 1 --out -"},
    {"res list . --kind 10 --classes 1,2,3 --series 1,5,6 --out -"},
    {"res list . --kind 11 --event 1 --series 1 --out -"},
    {"res list . --kind 7 --event 1 --relays 1-3 --out -"},
    {"res list . --kind 14 --team 1 --out -"},
    {"res list . --comp 4 --kind 11 --event 1 --series 1 --out -"},
    {"res rank . 1 class 1 1"},
    {"res rank . 1 group 1"},
    {"res rank . team 1"},
    {"res ranks . 1"},
    {"res members ."},
    {"res members . 1"},
    {"res prize-table 12", 0, nullptr},
};

// The lists' fixture moved into the working folder.
void MakeOffice()
{
    std::string log;
    ASSERT_EQ(liststest::MakeFixture("fixture", &log), 0) << log;
    for (const auto& entry : fs::directory_iterator("fixture"))
        fs::rename(entry.path(), fs::path(".") / entry.path().filename());
    fs::remove("fixture");
}

class NoReadWritesTest : public FrameFixture {
protected:
    CountingFrame& StartCounting()
    {
        return static_cast<CountingFrame&>(
            Start([](CBVResApp& a) { return std::make_unique<CountingFrame>(a); }));
    }
    void RunOfficeUntouched(int refreshes)
    {
        CountingFrame& f = StartCounting();
        QElapsedTimer waited;
        waited.start();
        while (f.timerRefreshes < refreshes && waited.elapsed() < kPatienceMs)
            QTest::qWait(20);
        EXPECT_GE(f.timerRefreshes, refreshes);
        Exit();
    }
};

TEST_F(NoReadWritesTest, ReadCommandsAndAnOfficeLeftAloneWriteNoFile)
{
    MakeOffice();
    // The office has worked here before, on the results tab at a relay: its
    // folders and profile are there, and its window's place is kept.
    StoreProfile({{"Tab", TAB_RESULTS}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                  {"Target", 1}});
    RunOfficeUntouched(1);
    app = std::make_unique<CBVResApp>();

    const FolderState before(".");
    ASSERT_FALSE(before.Empty());
    for (const Read& read : kReads) {
        SCOPED_TRACE(read.args);
        const ToolRun run = RunTool(read.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(before.ChangedNow(), std::vector<std::string>{});
    }
    RunOfficeUntouched(2);
    EXPECT_EQ(before.ChangedNow(), std::vector<std::string>{});
}

// An office that lacks what a read looks at: a new folder, with neither
// registers nor a competition; or an office without the organisation and
// person registers (the fixture has only clubs) whose competition an older
// program or a copy by hand left without some of its files and folders. A
// look finds no registers (and no competition, said so) and makes none, and
// reads the competition as far as it is there.
TEST_F(NoReadWritesTest, ALookAtWhatIsNotThereMakesNothing)
{
    const fs::path home = fs::current_path();
    fs::create_directory("new");
    fs::create_directory("older");
    fs::current_path("older");
    MakeOffice();
    ASSERT_FALSE(fs::exists("Common/Org.BVD") || fs::exists("Common/Person.BVD"));
    for (const char* gone :
         {"Comp1/StartNr.bvd", "Comp1/WEB.bvc", "Comp1/Exch.bvc", "Comp1/Rank1.bvd", "Comp1/Prize2.bvc", "BV", "AWeb",
          "PWeb", "Backup"})
        ASSERT_GT(fs::remove_all(gone), 0u) << gone;
    fs::current_path(home);
    for (const char* office : {"new", "older"}) {
        const bool isNew = office == std::string("new");
        fs::current_path(home / office);
        const FolderState before(".");
        for (const Read& read : kReads) {
            SCOPED_TRACE(std::string(office) + ": " + read.args);
            const ToolRun run = RunTool(read.args);
            EXPECT_EQ(run.status, isNew ? read.newStatus : 0) << run.err;
            if (isNew && read.newStatus == kNoCompetition)
                EXPECT_NE(run.err.find("no competition"), std::string::npos) << run.err;
            if (isNew && read.newOut)
                EXPECT_EQ(run.out, read.newOut);
            EXPECT_EQ(before.ChangedNow(), std::vector<std::string>{});
        }
        fs::current_path(home);
    }
}

// A read where no office has worked yet: a fresh empty folder. Each read
// that looks at a folder says on standard error that it holds no
// competition, and the folder keeps its bytes and its time: no log line, no
// Common, nothing made and nothing made and taken away again.
TEST_F(NoReadWritesTest, AReadInAnEmptyFolderLeavesItAsItWas)
{
    const fs::path home = fs::current_path();
    for (const Read& read : kReads) {
        const std::string args = read.args;
        if (args.find(" .") == std::string::npos)
            continue;  // no folder looked at
        SCOPED_TRACE(args);
        fs::create_directory("empty");
        fs::last_write_time("empty", fs::last_write_time("empty") - std::chrono::hours(1));
        const auto time = fs::last_write_time("empty");
        fs::current_path("empty");
        const ToolRun run = RunTool(args);
        fs::current_path(home);
        EXPECT_EQ(run.status, read.newStatus) << run.err;
        EXPECT_NE(run.err.find("no competition"), std::string::npos) << run.err;
        std::vector<std::string> made;
        for (const auto& entry : fs::recursive_directory_iterator("empty"))
            made.push_back(entry.path().string());
        EXPECT_EQ(made, std::vector<std::string>{});
        EXPECT_EQ(fs::last_write_time("empty"), time);
        fs::remove_all("empty");
    }
}

// BVRes asked for its usage prints it and ends, as it does for an option it
// does not know (on standard error, exit 2): no window, and nothing made in
// the folder it was started in, nor in the user's settings.
TEST_F(NoReadWritesTest, TheUsageAskedForMakesNothing)
{
    const struct {
        const char* args;
        int status;
        bool onError;
        const char* locale;  // the usage speaks the machine's language
        const char* usage;
    } cases[] = {{"--help", 0, false, "C", "usage: BVRes [--help]\n"},
                 {"-h", 0, false, "nb_NO.UTF-8", "bruk: BVRes [--help]\n  resultatprogrammet"},
                 {"--version", 2, true, "C", "BVRes: unknown option --version\nusage: BVRes"},
                 {"--version", 2, true, "da_DK.UTF-8", "BVRes: ukendt tilvalg --version\nbrug: BVRes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.locale);
        fs::create_directory("empty");
        const auto time = fs::last_write_time("empty");
        int status = -1;
        // No display to open a window on; a program that opened one all
        // the same is ended after a minute.
        const std::string out = RunCommand("cd empty && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                           "XDG_CONFIG_HOME=\"$PWD/config\" LC_ALL=" + std::string(c.locale) + " timeout -s KILL 60 " BV_BINARY_DIR
                                           "/results/BVRes " +
                                               std::string(c.args) + (c.onError ? " 2>&1 >/dev/null" : " 2>/dev/null"),
                                           &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out.rfind(c.usage, 0), 0u) << out;
        EXPECT_EQ(fs::recursive_directory_iterator("empty"), fs::recursive_directory_iterator());
        EXPECT_EQ(fs::last_write_time("empty"), time);
        fs::remove_all("empty");
    }
}

}  // namespace noreadwritestest
}  // namespace bvtest
