// The record files of BVRes byte for byte, their conversion from older
// layouts and the stop at a newer one.
#include "tests/results/ResultsFixture.h"
#include "platform/files/FileSystem.h"
#include "foundation/files/BVFileEx.h"
#include "results/data/DataFileOpen.h"
#include "results/data/DataShooter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace results;
using bvtest::TempFolder;
using restest::Field;
using restest::FileBytes;
using restest::Le;

class DataFilesTest : public restest::CompetitionTest {
protected:
    std::string Records(const std::string& path) { return TempFolder::Read(path).substr(8); }
    std::string Header(const std::string& path) { return TempFolder::Read(path).substr(0, 8); }
    // Writes the bytes at a system path (".\Comp1\X.bvd"); the path on this machine.
    static std::string Lay(const char* systemPath, const std::string& bytes)
    {
        std::string native = std::string(systemPath + 2);
        std::replace(native.begin(), native.end(), '\\', '/');
        TempFolder::Write(native, bytes);
        return native;
    }
};

TEST_F(DataFilesTest, RecordsAreLaidOutAsOtherProgramsReadThem)
{
    CDataEvent& event = Event(1);
    RegRecord entry{};
    entry.relay = 2;
    entry.target = 7;
    entry.startNr = 0x01020304;
    entry.classNr = 3;
    std::strcpy(entry.category, "B");
    entry.paid = 15000;
    entry.startScore = -25;
    entry.changed = 1;
    entry.state = 0x44;
    std::strcpy(entry.comments, "Sen");
    ASSERT_EQ(event.Entries().File().WriteRecKey(&entry), 0);
    EXPECT_EQ(Header("Comp1/Reg1.bvd").substr(4), Le<int16_t>(291) + Le<int16_t>(4));
    EXPECT_EQ(Records("Comp1/Reg1.bvd"), Le<int16_t>(2) + Le<int16_t>(7) + Le<int32_t>(0x01020304) + "\x03" +
                                             Field("B", 11) + Le<int32_t>(15000) + Le<int32_t>(-25) + "\x01" +
                                             Le<int32_t>(0x44) + Field("Sen", 258));

    RankRecord rank{};
    rank.listKind = CDataRank::kGroupList;
    rank.list = 513;
    rank.classNr = 0;
    rank.startNr = 77;
    std::strcpy(rank.rankText, "1/2");
    rank.gift = 1;
    rank.shootOff = 2;
    ASSERT_EQ(event.Ranks().Put(11, 513, 0, 77, rank), 0);
    EXPECT_EQ(Header("Comp1/Rank1.bvd").substr(4), Le<int16_t>(64) + Le<int16_t>(2));
    EXPECT_EQ(Records("Comp1/Rank1.bvd"), "\x0b" + Le<int16_t>(513) + std::string(1, '\0') + Le<int32_t>(77) +
                                              Field("1/2", 32) + Le<int16_t>(1) + Le<int16_t>(2) +
                                              std::string(20, '\0'));

    TeamMemberRecord member{4, CDataTeam::kTeamSlot, 300, -3, 2};
    ASSERT_EQ(comp.TeamMembers().File().WriteRecKey(&member), 0);
    EXPECT_EQ(Header("Comp1/Team.bvd").substr(4), Le<int16_t>(12) + Le<int16_t>(1));
    EXPECT_EQ(Records("Comp1/Team.bvd"), "\x04\x65" + Le<int16_t>(300) + Le<int32_t>(-3) + Le<int32_t>(2));

    ASSERT_EQ(comp.Shooters().Put(1234567, "B-17", "Kari \xc5s", 12, 5, "Jr"), 0);
    EXPECT_EQ(Header("Comp1/Shooter.bvd").substr(4), Le<int16_t>(136) + Le<int16_t>(4));
    EXPECT_EQ(Records("Comp1/Shooter.bvd"), Le<int32_t>(1234567) + Field("Kari \xc5s", 32) + Le<int16_t>(12) + "\x05" +
                                                std::string(4, '\0') + Field("Jr", 11) + Field("B-17", 82));
}

TEST_F(DataFilesTest, StartNumbersAreTheCounterOfAnEmptyFile)
{
    EXPECT_EQ(TempFolder::Read("Comp1/StartNr.bvd"), FileBytes(0, 4, 1));
    EXPECT_EQ(comp.NextStartNumber(), 1);
    EXPECT_EQ(comp.NextStartNumber(), 2);
    EXPECT_EQ(TempFolder::Read("Comp1/StartNr.bvd"), FileBytes(2, 4, 1));
}

// Another program stores shooters with numbers the sequence did not give
// (an earlier build, or one that does not move the sequence) while this
// office runs with the shooter file cached: the next draw sees them and
// gives a number no shooter holds.
TEST_F(DataFilesTest, ADrawSeesShootersAnotherProgramStoredMeanwhile)
{
    // Another program's write of the record at n (0: a new one).
    auto storeElsewhere = [](int n, int32_t startNr) {
        const pid_t pid = fork();
        if (pid == 0) {
            CBVFileEx other;
            ShooterRecord r{};
            r.startNr = startNr;
            std::strcpy(r.name, "Ola Nordmann");
            int added = 0;
            const bool stored = other.Open("Comp1/Shooter.bvd", sizeof r, CDataShooter::kVersion, 0, 0x82) == 0 &&
                                (n == 0 ? other.AddRec(added, &r) : other.WriteRec(n, &r)) == 0;
            _exit(stored ? 0 : 1);
        }
        int status = -1;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    auto heldOnDisk = [](int32_t startNr) {
        CBVFileEx reader;
        if (reader.Open("Comp1/Shooter.bvd", sizeof(ShooterRecord), CDataShooter::kVersion, 0, 0x80) != 0)
            return true;
        for (int n = 1; n <= reader.GetRecCount(); ++n) {
            ShooterRecord r{};
            if (reader.ReadRec(n, &r) != 0 || r.startNr == startNr)
                return true;
        }
        return false;
    };
    const int32_t first = comp.NextStartNumber();
    ASSERT_EQ(comp.Shooters().Put(first, "", "Kari Nordmann", 0, 0, ""), 0);
    ASSERT_TRUE(comp.Shooters().Has(first));

    // A shooter added, with the number the sequence gives next.
    ASSERT_TRUE(storeElsewhere(0, first + 1));
    const int32_t second = comp.NextStartNumber();
    EXPECT_GT(second, first + 1);
    EXPECT_FALSE(heldOnDisk(second)) << second;

    // A shooter's number changed in place to the one the sequence gives next.
    ASSERT_TRUE(storeElsewhere(1, second + 1));
    const int32_t third = comp.NextStartNumber();
    EXPECT_GT(third, second);
    EXPECT_FALSE(heldOnDisk(third)) << third;
}

TEST_F(DataFilesTest, AnOlderEntryFileIsConvertedAndOpensNextTime)
{
    // Version 3 ended after the state bits.
    std::string old = Le<int16_t>(1) + Le<int16_t>(4) + Le<int32_t>(55) + "\x02" + Field("A", 11) + Le<int32_t>(100) +
                      Le<int32_t>(7) + "\x01" + Le<int32_t>(3);
    ASSERT_EQ(old.size(), 33u);
    TempFolder::Write("Comp1/Reg9.bvd", FileBytes(6, 33, 3, old));
    CDataReg reg;
    EXPECT_EQ(reg.Open(".\\Comp1\\Reg9.bvd"), -1);
    EXPECT_FALSE(reg.IsOpen());
    EXPECT_EQ(TempFolder::Read("Comp1/Reg9.bvd"), FileBytes(6, 291, 4, old + std::string(258, '\0')));
    EXPECT_FALSE(std::filesystem::is_empty("Common"));  // the old file, kept

    EXPECT_GE(reg.Open(".\\Comp1\\Reg9.bvd"), 0);
    RegRecord entry;
    ASSERT_TRUE(reg.Read(1, 4, entry));
    EXPECT_EQ(+entry.startNr, 55);
    EXPECT_EQ(+entry.state, 3);
    EXPECT_EQ(entry.comments[0], '\0');
}

TEST_F(DataFilesTest, AnOlderShooterFileLosesOnlyItsBibNumbers)
{
    // Version 3 had no bib number; whatever lay past the category goes.
    std::string old = Le<int32_t>(15) + Field("Ola", 32) + Le<int16_t>(3) + "\x01" + "junk" + Field("C", 11);
    TempFolder::Write("Comp1/Shooter.bvd", FileBytes(2, 54, 3, old));
    CDataShooter shooters;
    EXPECT_EQ(shooters.Open(".\\Comp1\\Shooter.bvd"), 1);
    EXPECT_EQ(shooters.Open(".\\Comp1\\Shooter.bvd"), 0);
    EXPECT_EQ(shooters.GetName(15), "Ola");
    EXPECT_EQ(shooters.GetClub(15), 3);
    EXPECT_EQ(shooters.GetText(15), "C");
    EXPECT_EQ(shooters.GetBibNr(15), "");
    EXPECT_EQ(Records("Comp1/Shooter.bvd").size(), 136u);
}

TEST_F(DataFilesTest, AnOlderResultFileOpensOnTheNextCall)
{
    TempFolder::Write("Comp1/Res3.bvd", FileBytes(0, 1004, 1, std::string(1004, '\x07')));
    CDataEvent event;
    EXPECT_EQ(event.OpenResults(".\\Comp1\\Res3.bvd"), 1);
    EXPECT_FALSE(event.ResultsOpen());
    EXPECT_EQ(event.OpenResults(".\\Comp1\\Res3.bvd"), 0);
    EXPECT_TRUE(event.ResultsOpen());
    EXPECT_EQ(event.ResultFile().GetRecCount(), 1);
    EXPECT_EQ(Records("Comp1/Res3.bvd"), std::string(1004, '\x07') + std::string(1004, '\0'));
}

TEST_F(DataFilesTest, ANewerFileReachesTheHandlerAndStaysUntouched)
{
    std::vector<std::string> told;
    SetNewerVersionHandler([&](const std::string& path) { told.push_back(path); });
    struct Case {
        const char* path;
        std::string bytes;
        std::function<bool()> open;  // true when it claims the file open
    };
    CDataReg reg;
    CDataRank rank;
    CDataTeam team;
    CDataShooter shooters;
    CDataEvent event;
    const Case cases[] = {
        {".\\Comp1\\Reg5.bvd", FileBytes(1, 300, 5, std::string(300, 'r')),
         [&] { reg.Open(".\\Comp1\\Reg5.bvd"); return reg.IsOpen(); }},
        {".\\Comp1\\Team5.bvd", FileBytes(1, 12, 2, std::string(12, 't')),
         [&] { team.Open(".\\Comp1\\Team5.bvd"); return team.IsOpen(); }},
        {".\\Comp1\\Shooter5.bvd", FileBytes(1, 140, 5, std::string(140, 's')),
         [&] { return shooters.Open(".\\Comp1\\Shooter5.bvd") == 0; }},
        {".\\Comp1\\Res5.bvd", FileBytes(1, 2008, 3, std::string(2008, 'x')),
         [&] { return event.OpenResults(".\\Comp1\\Res5.bvd") == 0; }},
    };
    for (const Case& c : cases) {
        const std::string native = Lay(c.path, c.bytes);
        told.clear();
        EXPECT_FALSE(c.open()) << c.path;
        EXPECT_EQ(told, std::vector<std::string>{c.path});
        EXPECT_EQ(TempFolder::Read(native), c.bytes) << c.path;
    }
    SetNewerVersionHandler(nullptr);
}

// Not a newer program's file, but one no program wrote: named with its fault,
// and left as it is for whoever repairs it.
TEST_F(DataFilesTest, ADamagedFileReachesItsHandlerAndStaysUntouched)
{
    std::vector<std::string> told;
    SetDamagedFileHandler(
        [&](const std::string& path, const std::string& fault) { told.push_back(path + ": " + fault); });
    CDataRank rank;
    CDataTeam team;
    CDataReg reg;
    struct Case {
        const char* path;
        std::string bytes;
        std::function<bool()> open;  // true when it claims the file open
        const char* fault;
    };
    const Case cases[] = {
        {".\\Comp1\\Rank6.bvd", FileBytes(1, 60, 2, std::string(60, 'k')),
         [&] { rank.Open(".\\Comp1\\Rank6.bvd"); return rank.IsOpen(); }, "wrong record size 60"},
        {".\\Comp1\\Team6.bvd", FileBytes(1, 12, 0, std::string(12, 't')),
         [&] { team.Open(".\\Comp1\\Team6.bvd"); return team.IsOpen(); }, "damaged header (version 0, record size 12)"},
        // An older file cut short is not converted: the conversion would keep
        // the records that are left as the whole file.
        {".\\Comp1\\Reg6.bvd", FileBytes(1, 200, 3, std::string(300, 'r')),
         [&] { return reg.Open(".\\Comp1\\Reg6.bvd") >= 0; }, "truncated (last record 100 of 200 bytes)"},
    };
    for (const Case& c : cases) {
        const std::string native = Lay(c.path, c.bytes);
        told.clear();
        EXPECT_FALSE(c.open()) << c.path;
        EXPECT_FALSE(c.open()) << c.path << " the second time";
        // Told once: the worker meets the file on every pass.
        EXPECT_EQ(told, std::vector<std::string>{std::string(c.path) + ": " + c.fault});
        EXPECT_EQ(TempFolder::Read(native), c.bytes) << c.path;
        EXPECT_FALSE(std::filesystem::exists("Common/" + native.substr(native.find('/') + 1))) << c.path << " converted";
    }
    SetDamagedFileHandler(nullptr);
}

// The worker opens a damaged file on every pass: it is news again only once
// it has read in between, its fault has changed, or the competition was
// opened anew.
TEST_F(DataFilesTest, ADamagedFileIsToldAgainOnlyWhenThatIsNews)
{
    std::vector<std::string> told;
    SetDamagedFileHandler([&](const std::string& path, const std::string& fault) { told.push_back(path + ": " + fault); });
    const std::string whole = FileBytes(1, 64, 2, std::string(128, 'k'));
    const std::string named = ".\\Comp1\\Rank7.bvd: ";
    struct Step {
        const char* what;
        std::string bytes;
        std::vector<std::string> told;  // by this step's two opens
    };
    const Step steps[] = {
        {"cut short", whole.substr(0, 100), {named + "truncated (last record 28 of 64 bytes)"}},
        {"cut shorter", whole.substr(0, 90), {named + "truncated (last record 18 of 64 bytes)"}},
        {"mended", whole, {}},
        {"cut short anew", whole.substr(0, 100), {named + "truncated (last record 28 of 64 bytes)"}},
        {"and still", whole.substr(0, 100), {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Lay(".\\Comp1\\Rank7.bvd", step.bytes);
        told.clear();
        for (int open = 0; open < 2; ++open) {
            CDataRank rank;
            rank.Open(".\\Comp1\\Rank7.bvd");
        }
        EXPECT_EQ(told, step.told);
    }
    // The competition opened anew names what is still damaged.
    told.clear();
    ASSERT_EQ(comp.Open(), 0);
    CDataRank rank;
    rank.Open(".\\Comp1\\Rank7.bvd");
    EXPECT_EQ(told, std::vector<std::string>{named + "truncated (last record 28 of 64 bytes)"});
    SetDamagedFileHandler(nullptr);
}

// Another program's writer leaves a file the office has open longer than its
// kind holds (gigabytes, sparse here): the office's looks, several a second,
// name it once and log it once; it shows nothing of it, and once it has read
// again a second growth is news.
TEST_F(DataFilesTest, AFileGrownPastItsKindUnderTheOfficeIsToldOnce)
{
    std::vector<std::string> told;
    SetDamagedFileHandler([&](const std::string& path, const std::string& fault) { told.push_back(path + ": " + fault); });
    RegRecord entry{};
    entry.relay = 1;
    entry.target = 2;
    entry.startNr = 101;
    const std::string whole = FileBytes(1, sizeof entry, CDataReg::kVersion,
                                        std::string(reinterpret_cast<const char*>(&entry), sizeof entry));
    const std::string native = Lay(".\\Comp1\\Reg6.bvd", whole);
    const int64_t most = CBVFileEx::MostCachedRecords(sizeof entry);
    // What another writer leaves: its change counter, the file's length.
    const auto written = [&](int32_t counter, uint64_t length) {
        std::filesystem::resize_file(native, length);
        std::fstream file(native, std::ios::in | std::ios::out | std::ios::binary);
        file.write(reinterpret_cast<const char*>(&counter), sizeof counter);
    };
    const uint64_t grown = 8 + ((uint64_t{4} << 30) / sizeof entry) * sizeof entry;
    const std::string named = ".\\Comp1\\Reg6.bvd: damaged (larger than " + std::to_string(most) + " records)";

    CDataReg reg;
    RegRecord read{};
    ASSERT_GE(reg.Open(".\\Comp1\\Reg6.bvd"), 0);
    ASSERT_TRUE(reg.Read(1, 2, read));
    struct Step {
        const char* what;
        int32_t counter;
        uint64_t length;
        bool reads;
        std::vector<std::string> told;  // by this step's looks
    };
    const Step steps[] = {
        {"grown", 2, grown, false, {named}},
        {"mended", 3, whole.size(), true, {}},
        {"grown anew", 4, grown, false, {named}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        written(step.counter, step.length);
        std::filesystem::remove("BVLog.txt");
        told.clear();
        for (int look = 0; look < 20; ++look)
            reg.Open(".\\Comp1\\Reg6.bvd");
        EXPECT_EQ(told, step.told);
        EXPECT_EQ(reg.Read(1, 2, read), step.reads);
        EXPECT_EQ(std::filesystem::file_size(native), step.length);
        // The file's own line and the office's: once each.
        const std::string log = std::filesystem::exists("BVLog.txt") ? TempFolder::Read("BVLog.txt") : "";
        EXPECT_LE(std::count(log.begin(), log.end(), '\n'), step.reads ? 0 : 2) << log;
    }
    SetDamagedFileHandler(nullptr);
}

TEST_F(DataFilesTest, AnUnreadableFileIsNotMadeAnew)
{
    TempFolder::Write("Comp1/Reg6.bvd", "\x01\x02\x03");
    CDataReg reg;
    EXPECT_EQ(reg.Open(".\\Comp1\\Reg6.bvd"), -1);
    EXPECT_EQ(TempFolder::Read("Comp1/Reg6.bvd"), "\x01\x02\x03");
}

}  // namespace
