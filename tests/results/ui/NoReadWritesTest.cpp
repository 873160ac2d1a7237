// Reading never writes. Every bvtool res command that only reads, and BVRes
// opened on a competition and left alone for two refreshes of its timer,
// leave every file of the working folder (the competitions, Common, BV, the
// web and backup folders) and the profile with its bytes and its time: any
// write would look like news to every other program sharing the folder.
#include "Eventually.h"
#include "FrameFixture.h"
#include "RunCommand.h"
#include "tests/results/lists/FixtureFolder.h"

#include "results/screens/frame/FormIds.h"

#include <QElapsedTimer>
#include <QTest>

#include <filesystem>
#include <map>
#include <string>

namespace bvtest {
namespace noreadwritestest {

using namespace results;
namespace fs = std::filesystem;

// The read commands, on the lists' fixture: competitions 1 to 4 with
// entries, cards, prize lists, shoot-offs, team competitions and registers.
const char* const kReads[] = {
    "res entries . 1",
    "res entries . 2 --relay 1",
    "res shooters .",
    "res relays . 1",
    "res values 1",
    "res card . 1 1 1",
    "res card . 1 1 2 --kind 1",
    "res clubs list . 1",
    "res orgs . 1",
    "res persons list . 1",
    "res verify .",
    "res verify . 1",
    "res log .",
    "res list . --kind 0 --out -",
    "res list . --kind 1 --out -",
    "res list . --kind 10 --classes 1,2,3 --series 1,5,6 --out -",
    "res list . --kind 11 --event 1 --series 1 --out -",
    "res list . --kind 7 --event 1 --relays 1-3 --out -",
    "res list . --kind 14 --team 1 --out -",
    "res list . --comp 4 --kind 11 --event 1 --series 1 --out -",
    "res rank . 1 class 1 1",
    "res rank . 1 group 1",
    "res rank . team 1",
    "res ranks . 1",
    "res members .",
    "res members . 1",
    "res prize-table 12",
};

struct FileState {
    std::string bytes;
    fs::file_time_type time;
    bool operator==(const FileState&) const = default;
};

// Every file below the folder, by its path; the log of the programs' own
// messages aside, which says what they did and is no data.
std::map<std::string, FileState> Files(const std::string& folder)
{
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == "BVLog.txt")
            continue;
        files[entry.path().string()] = {TempFolder::Read(entry.path().string()), entry.last_write_time()};
    }
    return files;
}

std::vector<std::string> Changed(const std::map<std::string, FileState>& before,
                                 const std::map<std::string, FileState>& after)
{
    std::vector<std::string> changed;
    for (const auto& [path, state] : after) {
        const auto was = before.find(path);
        if (was == before.end())
            changed.push_back(path + " made");
        else if (was->second.bytes != state.bytes)
            changed.push_back(path + " written");
        else if (was->second.time != state.time)
            changed.push_back(path + " touched");
    }
    for (const auto& [path, state] : before)
        if (!after.count(path))
            changed.push_back(path + " removed");
    return changed;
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
    std::string log;
    ASSERT_EQ(liststest::MakeFixture("fixture", &log), 0) << log;
    for (const auto& entry : fs::directory_iterator("fixture"))
        fs::rename(entry.path(), fs::path(".") / entry.path().filename());
    // The office has worked here before, on the results tab at a relay: its
    // folders and profile are there, and its window's place is kept.
    StoreProfile({{"Tab", TAB_RESULTS}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                  {"Target", 1}});
    RunOfficeUntouched(1);
    app = std::make_unique<CBVResApp>();

    const auto before = Files(".");
    ASSERT_FALSE(before.empty());
    for (const char* read : kReads) {
        SCOPED_TRACE(read);
        const ToolRun run = RunTool(read);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Changed(before, Files(".")), std::vector<std::string>{});
    }
    RunOfficeUntouched(2);
    EXPECT_EQ(Changed(before, Files(".")), std::vector<std::string>{});
}

// An office without registers (a new folder, or one whose Common folder
// went): a look at the registers finds them empty and makes none.
TEST_F(NoReadWritesTest, ALookAtRegistersThatAreNotThereMakesNone)
{
    const struct {
        const char* read;
        const char* out;
    } cases[] = {
        {"res persons list . 1", ""},
        {"res persons find . 1 5 Ola", "0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        fs::remove_all("office");
        fs::create_directories("office");
        const fs::path home = fs::current_path();
        fs::current_path("office");
        const ToolRun run = RunTool(c.read);
        fs::current_path(home);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        // The log of the tool's own messages aside.
        for (const auto& entry : fs::directory_iterator("office"))
            EXPECT_EQ(entry.path().filename(), "BVLog.txt") << "made in a folder only looked at";
    }
}

}  // namespace noreadwritestest
}  // namespace bvtest
