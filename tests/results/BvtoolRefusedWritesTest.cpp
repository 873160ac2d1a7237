// bvtool res's writers on a disk that refuses to flush what they write (a
// full disk, a failing one): each command names every file it could not
// write once, with the system's reason in BVRes's words, stores nothing of
// it, and exits non-zero.
#include "MadeOnce.h"
#include "RefusedFlushes.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "TextLines.h"

#include "platform/system/Codepage.h"
#include "results/data/WriteRefusalText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bvtoolrefusedwrites {

using bvtest::TempFolder;
namespace fs = std::filesystem;

struct Case {
    const char* name;
    const char* command;              // after "bvtool res "
    std::vector<const char*> files;   // as BVRes names them, each told once
    int error = EIO;
    const char* refused = "/office/";  // the paths whose flushes the disk refuses
};

const Case kCases[] = {
    {"Comp", "comp . 1 --name Vinter", {".\\Common\\User.bvc"}},
    {"Event", "event . 1 --name Finale", {".\\Comp1\\Comp.bvc"}},
    {"Relay", "relay . 1 1 --time 10:00", {".\\Comp1\\Event1.bvc"}},
    {"Renumber", "renumber . 1", {".\\Comp1\\Event1.bvc"}},
    {"ShooterOnAFullDisk", "shooter . 102 'Nils Berg'", {".\\Comp1\\Shooter.bvd"}, ENOSPC},
    {"Entry", "entry . 1 1 2 101", {".\\Comp1\\Reg1.bvd"}},
    {"StartNumber", "startnr . --draw", {".\\Comp1\\StartNr.bvd"}, ENOSPC},
    {"Series", "series . 1 1 1 1 100 90", {".\\Comp1\\Res1.bvd"}},
    {"Shot", "shot . 1 1 1 1 1 9", {".\\Comp1\\Range1.bvd", ".\\Comp1\\Res1.bvd"}},
    {"ClubList", "clubs import . 1", {".\\Common\\Club.BVD"}},
    {"Club", "club . 1 8 'Søndre'", {".\\Common\\Club.BVD"}},
    {"Organisation", "org . 1 1 1 Krets", {".\\Common\\Org.BVD"}},
    {"Person", "persons put . 1 7 'Per Li'", {".\\Common\\Person.BVD"}},
    {"CreateEvent", "create-event . --org 1 --kind 1", {".\\Comp1\\Comp.bvc"}},
    {"Exchange", "exchange .", {".\\Comp1\\Res1.bvd"}, EIO, "/office/Comp1/Res1"},
    {"WorkerElection", "worker . --passes 12 --pass-ms 1 --take-part", {".\\Comp1\\Exch.bvc"}, EIO,
     "/office/Comp1/Exch.bvc"},
    {"ClearLog", "log . --clear", {".\\Comp1\\Exch.bvd"}},
    {"Export", "export . shooters", {".\\export.txt"}},
    {"WebPages", "web . --pweb 1 --pages 1", {".\\PWeb\\StartFrame.htm", ".\\PWeb\\data\\1-Relay-1.htm"}, ENOSPC,
     "/office/PWeb/"},
    {"Prize", "prize . 1 class 1 kind=1", {".\\Comp1\\Prize1.bvc"}},
    {"ShootOff", "shootoff . 1 10 1 1 101 1", {".\\Comp1\\Rank1.bvd"}},
    {"Team", "team . 1 name=Lag", {".\\Comp1\\Team.bvc"}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.command; }

// The file on the disk as the program names it.
std::string DiskPath(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return "office/" + path.substr(2);
}

class BvtoolRefusedWritesTest : public bvtest::InTempFolder, public testing::WithParamInterface<Case> {
protected:
    // An office with an exchange event, a shooter on its start list whose
    // card the range sent, a club, a club list to import and an exchange
    // log with entries.
    void SetUp() override
    {
        fs::create_directory("office");
        fs::current_path("office");
        bvtest::BatchMadeOnce("office.txt",
                              "res comp . 1 --name Testen --org 1 --exch-on 1 --interval 1\n"
                              "res club . 1 7 Nordre\n"
                              "res event . 1 --series 10:3 --relays 1 --exch 1 --prefix H1 --targets 1-4\n"
                              "res shooter . 101 'Kari Ås' --club 7\n"
                              "res entry . 1 1 1 101\n"
                              "res persons put . 1 7 'Kari Ås'\n"
                              "res exchange .\n");
        TempFolder::Write("Skytterlag.txt", "8\tSøndre skytterlag\ta\tb\t1234\tSted\t1\t2\t3\t4\t5\t123\t\t\r\n");
        TempFolder::Write("BV/H1R00101.TXT", "[Res]\r\nSer1=100 90 80\r\n");
        fs::current_path("..");
    }
};

TEST_P(BvtoolRefusedWritesTest, EveryFileNotWrittenIsNamedOnceWithWhyAndNothingOfItIsStored)
{
    const Case& c = GetParam();
    std::map<std::string, std::string> before;
    for (const char* file : c.files)
        before[file] = fs::exists(DiskPath(file)) ? TempFolder::Read(DiskPath(file)) : "(missing)";
    int status = 0;
    const std::string err = bvtest::RunCommand("cd office && " + bvtest::RefusedFlushesFor({c.refused}, c.error) +
                                                   BV_BINARY_DIR "/tools/bvtool/bvtool res " + c.command +
                                                   " 2>&1 >/dev/null",
                                               &status);
    EXPECT_NE(status, 0) << err;
    const std::string reason = platform::Cp1252ToUtf8(results::WriteRefusalReason(c.error));
    for (const char* file : c.files) {
        const std::string told = "Kunne ikke skrive til " + std::string(file) + ": " + reason + ".";
        EXPECT_EQ(bvtest::Occurrences(err, told), 1u) << err;
        EXPECT_EQ(bvtest::Occurrences(err, file), 1u) << err;
        const std::string now = fs::exists(DiskPath(file)) ? TempFolder::Read(DiskPath(file)) : "(missing)";
        EXPECT_EQ(now, before[file]) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, BvtoolRefusedWritesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace bvtoolrefusedwrites
