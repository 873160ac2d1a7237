// The export half of an exchange run: name files, start numbers in the
// result files, the Q-NET name column file, the KME start list with its
// marker, and the sponsor texts; an entry's changed flag cleared only once
// its names are out.
#include "tests/results/ExchangeFixture.h"
#include "foundation/exchange/ExchangeIniFile.h"
#include "platform/files/ArchiveFlag.h"
#include "platform/files/FileStamp.h"
#include "results/registers/DataClub.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace results;
using Log = std::vector<std::string>;

class NameExportTest : public restest::ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ::WriteItem(comp.Comp(), CompItems::ClassName(1), "V55");
        ::WriteItem(comp.Comp(), CompItems::ClassName(2), "Senior");
        ::WriteItem(comp.Comp(), CompItems::kOrgType, 1);
        // Club 12 of organisation 1.
        CDataClub clubs;
        clubs.LoadClubs(1);
        ClubRecord club{};
        SetFieldText(club.name, sizeof club.name, "Bygdelaget");
        ASSERT_EQ(clubs.Put(&club, 12, CDataClub::kClubs), 0);
        ASSERT_EQ(comp.Shooters().Put(101, "", "Kari Nordmann", 12, 1, ""), 0);
        ASSERT_EQ(comp.Shooters().Put(102, "", platform::Ansi("Per Ås"), 0, 2, ""), 0);
    }
};

TEST_F(NameExportTest, NameFilesAndStartNumbers)
{
    ExchangeEvent(1, 1, "H1", {{3, 3}}, 2);
    ::WriteItem(comp.Exch(), ExchItems::StartScore(1), 99);
    PutEntry(1, 1, 3, 101, 1, 955, 1, "B");
    PutEntry(1, 2, 4, 102, 0, -5, 2);
    PutEntry(1, 2, 5, 0, 1);  // the shooter moved away: a free target
    // What the range control wrote already stays; its "unread" mark too.
    RangeWrites("H1R00103.TXT", {{"Res", "Ser1", "90"}, {"Def", "StartNr", "77"}});
    platform::SetArchiveFlag(".\\BV\\H1R00103.TXT", false);
    RangeWrites("H1R00204.TXT", {{"Res", "Ser1", "90"}});
    EXPECT_EQ(Run(*Reader()), "1:2:2");  // the event is new: every file read, every name out

    EXPECT_EQ(Read("BV/N00101.TXT"), "[Shooter]\r\nClub=Bygdelaget\r\nName=Kari Nordmann\r\nClass=V55\r\nCat=B\r\n"
                                     "[H1]\r\nClass=V55\r\nCat=B\r\nStart=95.5\r\n");
    EXPECT_EQ(Read("BV/N00102.TXT"),
              platform::Ansi("[Shooter]\r\nClub=\r\nName=Per Ås\r\nClass=Senior\r\nCat=\r\n[H1]\r\nClass=Senior\r\n"
                             "Cat=\r\nStart=-0.5\r\n"));
    EXPECT_FALSE(Exists("BV/N00000.TXT"));
    EXPECT_EQ(Read("BV/H1R00103.TXT"), "[Res]\r\nSer1=90\r\n[Def]\r\nStartNr=101\r\n");
    EXPECT_FALSE(platform::HasArchiveFlag(".\\BV\\H1R00103.TXT"));
    EXPECT_EQ(Read("BV/H1R00204.TXT"), "[Res]\r\nSer1=90\r\n[Def]\r\nStartNr=102\r\n");
    EXPECT_FALSE(platform::HasArchiveFlag(".\\BV\\H1R00204.TXT"));  // read by this run
    // The free target's file is made, holding start number 0 for the range control.
    EXPECT_EQ(Read("BV/H1R00205.TXT"), "[Def]\r\nStartNr=0\r\n");
    EXPECT_FALSE(platform::HasArchiveFlag(".\\BV\\H1R00205.TXT"));
    EXPECT_EQ(+Entry(1, 1, 3).changed, 0);
    EXPECT_EQ(+Entry(1, 2, 5).changed, 1);
    TakeLog();
}

TEST_F(NameExportTest, OnlyChangedEntriesGoOutAgain)
{
    ExchangeEvent(1, 1, "H1", {{3, 3}}, 2);
    PutEntry(1, 1, 3, 101, 1);
    PutEntry(1, 2, 4, 102, 1);
    auto worker = Reader();
    EXPECT_EQ(Run(*worker), "1:0:2");
    EXPECT_EQ(TakeLog(), (Log{"2 skyttere lagt ut for ulike lag"}));
    EXPECT_EQ(Run(*worker), "1:0:0");
    // A worker new to the event sends every name; a file that says it
    // already is not written again.
    struct stat before {}, after {};
    ASSERT_EQ(::stat("BV/N00101.TXT", &before), 0);
    EXPECT_EQ(Run(*Reader()), "1:0:2");
    ASSERT_EQ(::stat("BV/N00101.TXT", &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    TakeLog();
    std::filesystem::remove("BV/N00101.TXT");
    std::filesystem::remove("BV/N00102.TXT");
    PutEntry(1, 2, 4, 102, 1, 0, 2, "X");
    EXPECT_EQ(Run(*worker), "1:0:1");
    EXPECT_FALSE(Exists("BV/N00101.TXT"));
    EXPECT_NE(Read("BV/N00102.TXT").find("Cat=X"), std::string::npos);
    EXPECT_EQ(TakeLog(), (Log{"1 skyttere lagt ut for lag 2"}));
    // The start number in a result file the range control made anew comes back.
    std::filesystem::remove("BV/H1R00103.TXT");
    ::WriteItem(comp.Exch(), ExchItems::kReadNow, 1);
    EXPECT_EQ(Run(*worker), "1:0:2");
    EXPECT_EQ(Read("BV/H1R00103.TXT"), "[Def]\r\nStartNr=101\r\n");
}

// The export takes a result file's start number from the import's read of
// it, while the file is that one: a file the range control replaced in
// between (without our start number) gets it again, its new shots kept.
TEST_F(NameExportTest, AResultFileReplacedAfterItWasReadGetsItsStartNumberAgain)
{
    ExchangeEvent(1, 1, "H1", {{3, 3}}, 2);
    PutEntry(1, 1, 3, 101, 1);
    PutEntry(1, 2, 4, 102, 1);
    RangeWrites("H1R00103.TXT", {{"Res", "Ser1", "90"}});
    RangeWrites("H1R00204.TXT", {{"Res", "Ser1", "91"}});
    EXPECT_EQ(Run(*Reader()), "1:2:2");
    ASSERT_EQ(Read("BV/H1R00103.TXT"), "[Res]\r\nSer1=90\r\n[Def]\r\nStartNr=101\r\n");
    // A worker new to the event reads both files, their start numbers
    // right; the range control writes relay 1's file anew meanwhile.
    auto worker = Reader();
    worker->onCardStored = [](int relay, int) {
        if (relay != 1)
            return;
        CBVIniFile fresh;
        fresh.PutString("Res", "Ser1", "80");
        ASSERT_EQ(fresh.Write(".\\BV\\H1R00103.TXT", true), 0);
    };
    EXPECT_EQ(Run(*worker), "1:2:2");
    EXPECT_EQ(Read("BV/H1R00103.TXT"), "[Res]\r\nSer1=80\r\n[Def]\r\nStartNr=101\r\n");
    EXPECT_EQ(Read("BV/H1R00204.TXT"), "[Res]\r\nSer1=91\r\n[Def]\r\nStartNr=102\r\n");
    TakeLog();
}

TEST_F(NameExportTest, ANameFileNotWrittenIsSentAgain)
{
    ExchangeEvent(1, 1, "H1", {{3, 3}});
    PutEntry(1, 1, 3, 101, 1);
    std::filesystem::create_directories("BV/N00101.TXT");  // in the way of the file
    auto worker = Reader();
    EXPECT_EQ(Run(*worker), "1:0:0");
    EXPECT_EQ(+Entry(1, 1, 3).changed, 1);
    std::filesystem::remove("BV/N00101.TXT");
    PutEntry(1, 1, 3, 101, 1);  // the entry screen touches it, so the worker looks again
    EXPECT_EQ(Run(*worker), "1:0:1");
    EXPECT_EQ(+Entry(1, 1, 3).changed, 0);
    EXPECT_TRUE(Exists("BV/N00101.TXT"));
}

TEST_F(NameExportTest, StartScoreFromASubEvent)
{
    ExchangeEvent(1, 1, "H1", {{3, 3}, {3, 3}});
    CBVConfig& s = comp.GetEvent(1)->Settings();
    ::WriteItem(s, EventItems::SubSeries(1), std::string("\x01\x02", 2));
    ::WriteItem(comp.Comp(), CompItems::EventSubEvents(1), 1);
    ::WriteItem(comp.Exch(), ExchItems::StartScore(1), 1);
    PutEntry(1, 1, 3, 101, 1);
    PutEntry(1, 1, 4, 102, 1);  // no shots: a total below 0 sends 0
    RangeWrites("H1R00103.TXT", {{"Res", "Ser1", "100 95 90"}, {"Res", "Ser2", "81"}});
    Run(*Reader());
    EXPECT_NE(Read("BV/N00101.TXT").find("Start=36.0\r\n"), std::string::npos) << Read("BV/N00101.TXT");
    EXPECT_NE(Read("BV/N00102.TXT").find("Start=0.0\r\n"), std::string::npos);
}

TEST_F(NameExportTest, NameColumnFileOfAQnetRelay)
{
    ExchangeEvent(1, 2, "Q1", {{3, 3}}, 2, 1, 12);
    ::WriteItem(comp.Exch(), ExchItems::StartScore(1), 99);
    PutEntry(1, 1, 11, 101, 1, 955, 1);
    PutEntry(1, 1, 2, 102, 0, 0, 2);
    PutEntry(1, 1, 5, 0, 1);
    auto worker = Reader();
    Run(*worker);
    std::string line2 = " 2          Sen " + platform::Ansi("Per Ås") + std::string(14, ' ') + " " + std::string(20, ' ') +
                        "   0\r\n";
    std::string line11 = "11          V55 Kari Nordmann        Bygdelaget           955\r\n";
    EXPECT_EQ(Read("BV/Q1-XX-S.001"), line2 + line11);
    EXPECT_FALSE(Exists("BV/Q1-XX-S.002"));  // relay 2 has no entries
    EXPECT_EQ(+Entry(1, 1, 5).changed, 0);    // the free target went out with the file
    // A relay whose entries did not change keeps its file.
    bvtest::TempFolder::Write("BV/Q1-XX-S.001", "kept");
    EXPECT_EQ(Run(*worker), "1:0:0");
    EXPECT_EQ(Read("BV/Q1-XX-S.001"), "kept");
    // The range control's spelling of the file is kept.
    std::filesystem::rename("BV/Q1-XX-S.001", "BV/Q1-XX-s.001");
    PutEntry(1, 1, 2, 102, 1, 0, 2);
    Run(*worker);
    EXPECT_EQ(Read("BV/Q1-XX-s.001"), line2 + line11);
    EXPECT_FALSE(Exists("BV/Q1-XX-S.001"));
}

class KmeExportTest : public NameExportTest {
protected:
    void SetUp() override
    {
        NameExportTest::SetUp();
        std::filesystem::create_directory("kme");
        ExchangeEvent(1, 4, "STEVNE7", {{3, 3}}, 2);
        ::WriteItem(comp.GetEvent(1)->Settings(), EventItems::RelayNumber(2), 4);
        WriteItem(comp.Exch(), ExchItems::EventFolder(1), ".\\kme");
        ::WriteItem(comp.Exch(), ExchItems::StartScore(1), 99);
    }
};

TEST_F(KmeExportTest, StartListAndMarker)
{
    ASSERT_EQ(comp.Shooters().Put(103, "", "Ola;\rNord", 12, 0, ""), 0);
    PutEntry(1, 1, 3, 101, 1, 955, 1);
    PutEntry(1, 1, 5, 0, 1);
    PutEntry(1, 2, 2, 103, 1, 20);
    auto worker = Reader();
    EXPECT_EQ(Run(*worker), "1:0:3");
    EXPECT_EQ(Read("kme/kminew.txt"), "STEVNE7;1;3;Kari Nordmann;Bygdelaget;V55;95;101\r\n"
                                      "STEVNE7;1;5;;;;0;0\r\n"
                                      "STEVNE7;4;2;Ola, Nord;Bygdelaget;;2;103\r\n");
    EXPECT_EQ(Read("kme/kmi.upd"), std::string("k\0", 2));
    EXPECT_EQ(+Entry(1, 1, 3).changed, 0);
    EXPECT_EQ(+Entry(1, 1, 5).changed, 0);
    EXPECT_EQ(TakeLog(), (Log{"3 skyttere lagt ut for ulike lag"}));

    // Until the KME system takes the list, nothing more is written and the
    // changes wait.
    PutEntry(1, 1, 3, 101, 1, 100, 1);
    EXPECT_EQ(Run(*worker), "1:0:0");
    EXPECT_EQ(+Entry(1, 1, 3).changed, 1);
    std::filesystem::remove("kme/kmi.upd");
    std::filesystem::remove("kme/kminew.txt");
    PutEntry(1, 1, 3, 101, 1, 100, 1);
    EXPECT_EQ(Run(*worker), "1:0:1");
    EXPECT_EQ(Read("kme/kminew.txt"), "STEVNE7;1;3;Kari Nordmann;Bygdelaget;V55;10;101\r\n");
    EXPECT_TRUE(Exists("kme/kmi.upd"));
}

TEST_F(KmeExportTest, AFinalsRelaysAndAListTakenButLeftBehind)
{
    ::WriteItem(comp.Exch(), ExchItems::KmeFinal(1), 1);
    PutEntry(1, 2, 3, 101, 1, 0, 1);
    auto worker = Reader();
    Run(*worker);
    EXPECT_EQ(Read("kme/kminew.txt"), "STEVNE7;1004;3;Kari Nordmann;Bygdelaget;V55;0;101\r\n");
    // The KME system took the list but left the file: with nothing new it goes.
    std::filesystem::remove("kme/kmi.upd");
    PutEntry(1, 2, 3, 101, 0, 0, 1);
    Run(*worker);
    EXPECT_FALSE(Exists("kme/kminew.txt"));
    EXPECT_FALSE(Exists("kme/kmi.upd"));
}

TEST_F(NameExportTest, SponsorTextsPerLane)
{
    ExchangeEvent(1, 1, "H1", {{3, 3}}, 1, 2, 3);
    ExchangeEvent(2, 4, "STEVNE7", {{3, 3}}, 1, 1, 1);
    WriteItem(comp.Exch(), ExchItems::EventText(1), std::string(31, 'a') + "b\r\nc");
    WriteItem(comp.Exch(), ExchItems::EventText(2), "KME-sponsor");
    auto worker = Reader();
    Run(*worker);
    const std::string text = std::string(31, 'a') + "b  c";
    EXPECT_EQ(Read("BV/Sponsor.TXT"), "[H1]\r\nLane2=" + text + "\r\nLane3=" + text +
                                          "\r\n[STEVNE7]\r\nLane1=KME-sponsor\r\n");
    // Unchanged texts leave the file alone.
    struct stat before {}, after {};
    ASSERT_EQ(::stat("BV/Sponsor.TXT", &before), 0);
    Run(*worker);
    ASSERT_EQ(::stat("BV/Sponsor.TXT", &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    WriteItem(comp.Exch(), ExchItems::EventText(2), "Ny sponsor");
    Run(*worker);
    EXPECT_NE(Read("BV/Sponsor.TXT").find("[STEVNE7]\r\nLane1=Ny sponsor\r\n"), std::string::npos);
}

// An idle run finds the texts where the last run saw them by one look at
// the file's status; whatever changed since (the file by another computer,
// the texts, the targets) is looked into and put right by the next run.
TEST_F(NameExportTest, SponsorTextsAreLookedIntoAgainOnlyAfterAChange)
{
    ExchangeEvent(1, 1, "H1", {{3, 3}}, 1, 2, 3);
    WriteItem(comp.Exch(), ExchItems::EventText(1), "Sponsor A");
    const std::string file = "BV/Sponsor.TXT";
    auto texts = [](const std::string& text, int last) {
        std::string out = "[H1]\r\n";
        for (int t = 2; t <= last; ++t)
            out += "Lane" + std::to_string(t) + "=" + text + "\r\n";
        return out;
    };
    auto stamp = [&file] {
        platform::FileStamp s;
        EXPECT_TRUE(platform::StampOf(file, s));
        return s;
    };
    // Another computer's writer: the same number of bytes in place, and the
    // modification time it had.
    auto writeInPlace = [&file](const std::string& bytes) {
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << bytes;
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };

    auto worker = Reader();
    Run(*worker);
    ASSERT_EQ(Read(file), texts("Sponsor A", 3));
    // A file written lately may yet be written again within the same tick
    // of the file system's clock: it is looked into until it is older.
    worker->SetStampTrustedAgeNs(int64_t{3600} * 1'000'000'000);
    long reads = worker->SponsorFileReads();
    Run(*worker);
    Run(*worker);
    EXPECT_EQ(worker->SponsorFileReads(), reads + 2);
    worker->SetStampTrustedAgeNs(0);

    struct Change {
        const char* what;
        std::function<void()> make;
        std::string text;
        int last;
    };
    const Change changes[] = {
        {"another computer wrote it in place", [&] { writeInPlace(texts("Sponsor B", 3)); }, "Sponsor A", 3},
        {"another computer put a file in its place",
         [&] {
             std::ofstream("BV/new", std::ios::binary) << texts("Sponsor B", 3);
             ASSERT_EQ(std::rename("BV/new", file.c_str()), 0);
         },
         "Sponsor A", 3},
        {"the text changed", [&] { WriteItem(comp.Exch(), ExchItems::EventText(1), "Sponsor C"); }, "Sponsor C", 3},
        {"the targets changed", [&] { ::WriteItem(comp.Comp(), CompItems::EventLastTarget(1), 4); }, "Sponsor C", 4},
        {"the file went", [&] { std::filesystem::remove(file); }, "Sponsor C", 4},
        {"a file too large to read, then an old one",
         [&] {
             std::ofstream(file, std::ios::binary) << std::string(kExchangeFileMaxBytes + 1, 'x');
             const platform::FileStamp large = stamp();
             reads = worker->SponsorFileReads();
             Run(*worker);
             Run(*worker);
             // Refused, and neither rewritten nor taken as read.
             EXPECT_EQ(worker->SponsorFileReads(), reads + 2);
             EXPECT_EQ(stamp(), large);
             std::filesystem::resize_file(file, 0);
             writeInPlace(texts("Sponsor B", 4));
         },
         "Sponsor C", 4},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Run(*worker);  // found as it was written, and so remembered
        reads = worker->SponsorFileReads();
        const platform::FileStamp idle = stamp();
        Run(*worker);
        EXPECT_EQ(worker->SponsorFileReads(), reads);
        EXPECT_EQ(stamp(), idle);
        change.make();
        Run(*worker);
        EXPECT_GT(worker->SponsorFileReads(), reads);
        EXPECT_EQ(Read(file), texts(change.text, change.last));
    }
}

}  // namespace
