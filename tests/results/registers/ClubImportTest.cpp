// The federations' club lists read into the club register from files as the
// federations write them (Windows-1252, lines ending in CR LF): what each
// format stores, the lines that are no club left out with their line and
// reason in klubbimport.log, the one message each import gives, and lists
// larger than any federation's.
#include "PeakMemory.h"
#include "RefusedFlushes.h"
#include "TempFolder.h"

#include "foundation/text/FieldText.h"
#include "platform/files/NativeFile.h"
#include "platform/files/SystemPath.h"
#include "platform/files/TempFile.h"
#include "platform/files/FileSystem.h"
#include "platform/system/Clock.h"
#include "platform/system/Codepage.h"
#include "results/data/ImportLog.h"
#include "results/data/ImportSource.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataClub.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace results;
using namespace std::string_literals;
using bvtest::TempFolder;

class ClubImportTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("Common");
        reg.SetReport([this](const std::string& text) { reports.push_back(text); });
    }
    // "NUMBER NAME|ADDRESS3|A B C|EMAIL" per club in number order.
    std::vector<std::string> Listed(int org)
    {
        reg.LoadClubs(org);
        std::vector<std::string> out;
        ClubRecord c;
        for (int i = 0; reg.Get(&c, i, 72) == 0; ++i)
            out.push_back(std::to_string(c.number) + " " + FieldText(c.name, 32) + "|" + FieldText(c.address3, 32) +
                          "|" + std::to_string(c.regionA) + " " + std::to_string(c.regionB) + " " +
                          std::to_string(c.regionC) + "|" + FieldText(c.email, 50));
        return out;
    }
    // The import's log, a line each as the program's texts (the log is
    // UTF-8; CR LF taken off).
    static std::vector<std::string> Logged()
    {
        std::vector<std::string> lines;
        std::string text = platform::Utf8ToCp1252(TempFolder::Read("klubbimport.log"));
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 2;
        }
        return lines;
    }
    static std::string Here() { return platform::ShownPath("."); }
    static std::string Summary(const char* file, int stored, int skipped, int replaced = 0)
    {
        return TextClubImportSummary(file, Here(), stored, skipped, platform::ShownPath("klubbimport.log"), true,
                                     replaced);
    }
    CDataClub reg;
    std::vector<std::string> reports;
};

TEST_F(ClubImportTest, ColumnList)
{
    TempFolder::Write("Skytterlag.txt",
                      "Nr;Navn;Adr1;Adr2;Postnr;Sted;Tlf1;Tlf2;B;C;A;Konto\r\n"          // header: 12 columns
                      "5;Hamar skytterlag;Vei 1;;2300;Hamar;1;2;3;4;5;123\r\n"          // 12 columns
                      "6;Short line;a;b;c;d;e;f;1;2;3\r\n"                               // 11: left out
                      "7;\xC6rfjord sk.l;x;y;9990;\xC5s;;;0;0;1;9;e@x.no;w;15;16;17;18;19;20;21\r\n"
                      "8;Sk.l;;;;;;;;;;\r\n"                                             // pattern at 0 stays
                      "9\tTab skytterl\t\t\t1\tA\t\t\t\t\t\t\r\n"
                      "\r\n"
                      "70000;Too big;;;;;;;;;;\r\n"
                      "10;Last without end;;;;;;;;;;");
    EXPECT_EQ(reg.ImportClubList("Skytterlag.txt"), 0);
    EXPECT_EQ(reg.ImportClubList("Skytterlag.txt"), 0);  // twice: one record per club
    EXPECT_EQ(Listed(1), (std::vector<std::string>{
                             "5 Hamar|2300 Hamar|5 3 4|",
                             "7 \xC6rfjord|9990 \xC5s|1 0 0|e@x.no",
                             "8 Sk.l||0 0 0|",
                             "9 Tab|1 A|0 0 0|",
                             "10 Last without end||0 0 0|",
                         }));
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "Linje 1 er utelatt: foreningsnummer \"Nr\" er ikke et tall fra 1 til 65535",
                            "Linje 3 er utelatt: linjen har 11 kolonner, en forening har minst 12",
                            "Linje 8 er utelatt: foreningsnummer \"70000\" er ikke et tall fra 1 til 65535",
                        }));
    EXPECT_EQ(reports, std::vector<std::string>(2, Summary("Skytterlag.txt", 5, 3)));
    // Names with national letters sort after Z.
    ClubRecord c;
    ASSERT_EQ(reg.Get(&c, 4, 56), 0);
    EXPECT_EQ(FieldText(c.name, 32), "\xC6rfjord");
}

TEST_F(ClubImportTest, MappedList)
{
    TempFolder::Write("MapID.txt", "[ID]\r\nGR01230045=12\r\nGR02000000=13\r\nBIG=70000\r\nID=0\r\n");
    TempFolder::Write("Klubbliste.txt",
                      "ID;Navn;A2;A1;Post;Sted;Epost;Web;8;9;10;11\r\n"
                      "GR01230045;Oslo Pistolklubb;Boks 1;Gate 2;0150;Oslo;p@o.no;o.no;;;;\r\n"
                      "UNMAPPED;Bergen Skytterlag;;;;;;;;;;\r\n"
                      "BIG;Big club;;;;;;;;;;\r\n"
                      "GR02000000;Salongskytterlag;;;1;X;;;;;;;12;13;14;15;16;17;18;19\r\n"
                      "GR01230045;Short;;;\r\n");
    EXPECT_EQ(reg.ImportMapFile("Klubbliste.txt"), 0);
    EXPECT_EQ(Listed(2), (std::vector<std::string>{
                             "12 Oslo Pk|0150 Oslo|1 123 0|p@o.no",
                             "13 SSL|1 X|2 200 0|",
                         }));
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "Linje 1 er utelatt: foreningen \"Navn\" har nummer \"0\" i MapID.txt, ikke et tall "
                            "fra 1 til 65535",
                            "Linje 3 er utelatt: foreningen \"Bergen Skytterlag\" (UNMAPPED) st\xe5r ikke i MapID.txt "
                            "i mappen " + Here(),
                            "Linje 4 er utelatt: foreningen \"Big club\" har nummer \"70000\" i MapID.txt, ikke et "
                            "tall fra 1 til 65535",
                            "Linje 6 er utelatt: linjen har 5 felt, en forening har minst 12",
                        }));
    EXPECT_EQ(reports, std::vector<std::string>{Summary("Klubbliste.txt", 2, 4)});
}

TEST_F(ClubImportTest, NjffList)
{
    TempFolder::Write("NJFF.txt", "Nummer;Navn\r\n12;Elverum JFF;x;y\r\n14\r\n13;Siste");
    EXPECT_EQ(reg.ImportNjff("NJFF.txt"), 0);
    EXPECT_EQ(reg.ImportNjff("NJFF.txt"), 0);
    EXPECT_EQ(Listed(3), (std::vector<std::string>{"12 Elverum JFF||0 0 0|", "13 Siste||0 0 0|"}));
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "Linje 1 er utelatt: foreningsnummer \"Nummer\" er ikke et tall fra 1 til 65535",
                            "Linje 3 er utelatt: linjen har ikke navnet p\xe5 foreningen",
                        }));
    EXPECT_EQ(reports.back(), Summary("NJFF.txt", 2, 2));
}

// A list that is not there, or larger than any federation's list, is told
// with its name and folder, and nothing is stored. A list a byte past the
// limit is told in bytes: in megabytes it would read as large as the limit.
TEST_F(ClubImportTest, MissingAndHugeListsAreToldWithTheirFolder)
{
    std::filesystem::create_directory("lists");
    const std::string folder = platform::ShownPath("lists");
    TempFolder::Write("lists/NJFF.txt", ";;;");
    ASSERT_EQ(::truncate("lists/NJFF.txt", 20l << 20), 0);  // sparse: no disk, but 20 MB to read
    TempFolder::Write("lists/Over.txt", ";;;");
    ASSERT_EQ(::truncate("lists/Over.txt", kClubListLimit + 1), 0);
    struct Case {
        int org;
        std::string path;
        std::string told;
    };
    const Case cases[] = {
        {1, "lists\\Skytterlag.txt", TextClubListMissing("Skytterlag.txt", folder)},
        {2, "lists\\Klubbliste.txt", TextClubListMissing("Klubbliste.txt", folder)},
        {3, "lists\\NJFF.txt", TextClubListTooLarge("NJFF.txt", folder, "20,0 MB", MegabytesText(kClubListLimit))},
        {3, "lists\\Over.txt", TextClubListTooLarge("Over.txt", folder, "4 194 305 byte", "4 194 304 byte")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        reports.clear();
        reg.LoadClubs(c.org);
        const int result = c.org == 1   ? reg.ImportClubList(c.path)
                           : c.org == 2 ? reg.ImportMapFile(c.path)
                                        : reg.ImportNjff(c.path);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(reports, std::vector<std::string>{c.told});
        EXPECT_TRUE(Listed(c.org).empty());
        EXPECT_FALSE(std::filesystem::exists("lists/klubbimport.log"));
    }
    EXPECT_EQ(TextClubListTooLarge("NJFF.txt", "/x", "20,0 MB", "4,0 MB"),
              platform::Ansi("Foreningslisten NJFF.txt i mappen /x er på 20,0 MB. En foreningsliste kan være på "
                             "høyst 4,0 MB, så ingenting er importert."));
}

// Whatever the format, a line is a club only when every number fits its
// field, the name fits the register's 30 characters, no field is longer
// than 99 characters and no NUL stands in it; any other line is left out
// whole, never wrapped, cut or split at the NUL.
TEST_F(ClubImportTest, LinesThatAreNoClubAreLeftOutWithTheReason)
{
    TempFolder::Write("MapID.txt", "[ID]\r\nGR01000000=21\r\nGR02000000=22\r\nGR03000000=23\r\nGR04000000=24\r\n"
                                   "GR05000000=12x\r\nGR06000000=1 2\r\nGR07000000= 25 \r\n");
    const std::string name30 = "Nordre Land og Torpa Sportsskl";
    const std::string name31 = name30 + "x";
    struct Case {
        int org;
        std::string line;  // the line after a club line that is stored
        const char* why;   // the reason logged, or nullptr when it is stored
    };
    const Case cases[] = {
        {1, "21;Region 65535;;;;;;;65535;65535;65535;\r\n", nullptr},
        {1, "22;Region 65536;;;;;;;65536;0;0;\r\n",
         "regionnummer \"65536\" i kolonne 9 er ikke et tall fra 0 til 65535"},
        {1, "22;Region 70000;;;;;;;0;70000;0;\r\n",
         "regionnummer \"70000\" i kolonne 10 er ikke et tall fra 0 til 65535"},
        {1, "22;Region -1;;;;;;;0;0;-1;\r\n", "regionnummer \"-1\" i kolonne 11 er ikke et tall fra 0 til 65535"},
        {1, "22;Region wide;;;;;;;0;0;99999999999999999999;\r\n",
         "regionnummer \"99999999999999999999\" i kolonne 11 er ikke et tall fra 0 til 65535"},
        {1, "23;" + name30 + ";;;;;;;;;;\r\n", nullptr},
        {1, "24;" + name31 + ";;;;;;;;;;\r\n", "navnet \"Nordre Land og Torpa Sportssklx\" har 31 tegn, mer enn 30"},
        {1, "24;Nul\0 skytterlag;;;;;;;;;;\r\n"s, "linjen har et NUL-tegn"},
        {1, "24;Long;" + std::string(100, 'a') + ";;;;;;;;;\r\n", "et felt har mer enn 99 tegn"},
        {2, "GR02000000;Oslo Pistolklubb;;;;;;;;;;\r\n", nullptr},
        {2, "GR03000000;Nordre Land og Oestre Toten Pistol Klubben;;;;;;;;;;\r\n",
         "navnet \"Nordre Land og Oestre Toten Pken\" har 32 tegn, mer enn 30"},
        {2, "GR04000000;Vang\0;;;;;;;;;;\r\n"s, "linjen har et NUL-tegn"},
        {3, "25;Elverum JFF\r\n", nullptr},
        {3, "26;Elverum\0JFF\r\n"s, "linjen har et NUL-tegn"},
        {3, "26\0;Elverum JFF\r\n"s, "linjen har et NUL-tegn"},
        {3, "27;" + name31 + "\r\n", "navnet \"Nordre Land og Torpa Sportssklx\" har 31 tegn, mer enn 30"},
        // A number field holds a number and nothing else: "12x" is no club
        // 12, "1 2" no club 1; blanks around a number are no part of it,
        // and an empty region is region 0.
        {1, "12x;Bokstav;;;;;;;;;;\r\n", "foreningsnummer \"12x\" er ikke et tall fra 1 til 65535"},
        {1, "1 2;Mellomrom;;;;;;;;;;\r\n", "foreningsnummer \"1 2\" er ikke et tall fra 1 til 65535"},
        {1, "1.5;Desimal;;;;;;;;;;\r\n", "foreningsnummer \"1.5\" er ikke et tall fra 1 til 65535"},
        {1, " 12 ;Blanke rundt;;;;;;;1;; 3 ;\r\n", nullptr},
        {1, "22;Region;;;;;;;3b;0;0;\r\n", "regionnummer \"3b\" i kolonne 9 er ikke et tall fra 0 til 65535"},
        {1, "22;Region;;;;;;;0;1 2;0;\r\n", "regionnummer \"1 2\" i kolonne 10 er ikke et tall fra 0 til 65535"},
        {2, "GR05000000;Bokstav;;;;;;;;;;\r\n",
         "foreningen \"Bokstav\" har nummer \"12x\" i MapID.txt, ikke et tall fra 1 til 65535"},
        {2, "GR06000000;Mellomrom;;;;;;;;;;\r\n",
         "foreningen \"Mellomrom\" har nummer \"1 2\" i MapID.txt, ikke et tall fra 1 til 65535"},
        {2, "GR07000000;Blanke rundt;;;;;;;;;;\r\n", nullptr},
        {3, "12x;Bokstav\r\n", "foreningsnummer \"12x\" er ikke et tall fra 1 til 65535"},
        {3, "1 2;Mellomrom\r\n", "foreningsnummer \"1 2\" er ikke et tall fra 1 til 65535"},
    };
    const char* const files[] = {"", "Skytterlag.txt", "Klubbliste.txt", "NJFF.txt"};
    const std::string lead[] = {"", "20;Vang;;;;;;;;;;\r\n", "GR01000000;Vang;;;;;;;;;;\r\n", "20;Vang\r\n"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::filesystem::remove("Common/Club.BVD");
        CDataClub clubs;
        clubs.LoadClubs(c.org);
        TempFolder::Write(files[c.org], lead[c.org] + c.line);
        const int result = c.org == 1   ? clubs.ImportClubList(files[c.org])
                           : c.org == 2 ? clubs.ImportMapFile(files[c.org])
                                        : clubs.ImportNjff(files[c.org]);
        EXPECT_EQ(result, 0);
        clubs.LoadClubs(c.org);
        EXPECT_EQ(clubs.Count(CDataClub::kClubs), c.why ? 1 : 2);
        EXPECT_EQ(Logged(), c.why ? std::vector<std::string>{"Linje 2 er utelatt: " + platform::Ansi(c.why)}
                                  : std::vector<std::string>{});
    }
    // What was stored is whole: the name of 30 characters, the regions of 65535.
    reg.LoadClubs(1);
    TempFolder::Write("Skytterlag.txt", "21;Region 65535;;;;;;;65535;65535;65535;\r\n23;" + name30 + ";;;;;;;;;;\r\n");
    reg.ImportClubList("Skytterlag.txt");
    EXPECT_EQ(Listed(1), (std::vector<std::string>{"21 Region 65535||65535 65535 65535|", "23 " + name30 + "||0 0 0|"}));
}

// A list that names a club on more than one line stores it once, the last
// line over the ones above: the message counts the clubs the register got
// from the list and, apart, the lines that replaced a line above them, and
// the log names each such line with the one it replaced.
TEST_F(ClubImportTest, LinesThatRepeatAClubAreCountedApartFromTheClubsStored)
{
    TempFolder::Write("MapID.txt", "[ID]\r\nGR01000000=21\r\nGR09000000=21\r\nGR02000000=22\r\n");
    struct Case {
        int org;
        std::string list;
        std::vector<std::string> clubs;  // number and name, as the register holds them
        int stored, replaced, skipped;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {1, "6;Vang;;;;;;;;;;\r\n6;Hamar;;;;;;;;;;\r\n6;Elverum;;;;;;;;;;\r\n", {"6 Elverum"}, 1, 2, 0,
         {TextClubLineReplaced(2, 6, 1), TextClubLineReplaced(3, 6, 2)}},
        {1, "6;Vang;;;;;;;;;;\r\n7;Hamar;;;;;;;;;;\r\nx;Ingen;;;;;;;;;;\r\n6;Elverum;;;;;;;;;;\r\n",
         {"6 Elverum", "7 Hamar"}, 2, 1, 1,
         {"Linje 3 er utelatt: foreningsnummer \"x\" er ikke et tall fra 1 til 65535", TextClubLineReplaced(4, 6, 1)}},
        // Two identifiers the map gives one number.
        {2, "GR01000000;Vang;;;;;;;;;;\r\nGR02000000;Hamar;;;;;;;;;;\r\nGR09000000;Elverum;;;;;;;;;;\r\n",
         {"21 Elverum", "22 Hamar"}, 2, 1, 0, {TextClubLineReplaced(3, 21, 1)}},
        {3, "6;Vang\r\n6;Hamar\r\n", {"6 Hamar"}, 1, 1, 0, {TextClubLineReplaced(2, 6, 1)}},
    };
    const char* const files[] = {"", "Skytterlag.txt", "Klubbliste.txt", "NJFF.txt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        std::filesystem::remove("Common/Club.BVD");
        reports.clear();
        CDataClub clubs;
        clubs.SetReport([this](const std::string& text) { reports.push_back(text); });
        clubs.LoadClubs(c.org);
        TempFolder::Write(files[c.org], c.list);
        const int result = c.org == 1   ? clubs.ImportClubList(files[c.org])
                           : c.org == 2 ? clubs.ImportMapFile(files[c.org])
                                        : clubs.ImportNjff(files[c.org]);
        EXPECT_EQ(result, 0);
        clubs.LoadClubs(c.org);
        std::vector<std::string> stored;
        ClubRecord club;
        for (int i = 0; clubs.Get(&club, i, 72) == 0; ++i)
            stored.push_back(std::to_string(club.number) + " " + FieldText(club.name, 32));
        EXPECT_EQ(stored, c.clubs);
        EXPECT_EQ(static_cast<int>(stored.size()), c.stored);
        EXPECT_EQ(reports, std::vector<std::string>{Summary(files[c.org], c.stored, c.skipped, c.replaced)});
        EXPECT_EQ(Logged(), c.logged);
    }
    EXPECT_EQ(Summary("NJFF.txt", 1, 0, 63548),
              platform::Ansi("Foreningslisten NJFF.txt i mappen ") + Here() +
                  platform::Ansi(" er lest: 1 forening er lagret, 63548 linjer gjentok en forening lenger opp i "
                                 "listen og erstattet den, 0 linjer er utelatt.\nHver gjentatt og utelatt linje står "
                                 "i loggen ") +
                  platform::ShownPath("klubbimport.log") + ".");
}

// A list just under the limit is read block by block: half of it one line
// of nothing but ';' (which once took 1.1 GB for 20 MB; it holds no club, as
// an empty line does not), half of it lines left out for a NUL, whose
// reasons the log stops writing at its limit. The
// memory the import takes stays below the list's size. Measured
// in a child of the test program (PeakMemory.h).
TEST_F(ClubImportTest, AListJustUnderTheLimitIsReadInLittleMemory)
{
    if (bvtest::PeakGrowthCheckedInChild(kClubListLimit >> 10))
        return;
    std::string list(kClubListLimit / 2, ';');
    list += "\r\n";
    int lines = 0;
    for (const std::string line = "12;Elverum\0JFF\r\n"s; list.size() + line.size() < kClubListLimit; ++lines)
        list += line;
    TempFolder::Write("NJFF.txt", list);
    list = std::string();

    reg.LoadClubs(3);
    ASSERT_TRUE(bvtest::ResetPeakMemory());
    const long before = bvtest::MemoryKilobytes();
    EXPECT_EQ(reg.ImportNjff("NJFF.txt"), 0);
    std::printf("peak_growth_kB=%ld\n", bvtest::PeakMemoryKilobytes() - before);

    EXPECT_TRUE(Listed(3).empty());
    EXPECT_EQ(reports, std::vector<std::string>{Summary("NJFF.txt", 0, lines)});
    const std::vector<std::string> logged = Logged();
    ASSERT_EQ(logged.size(), static_cast<size_t>(CImportLog::kMaxLines + 1));
    EXPECT_EQ(logged[0], "Linje 2 er utelatt: linjen har et NUL-tegn");
    EXPECT_EQ(logged[1], "Linje 3 er utelatt: linjen har et NUL-tegn");
    EXPECT_EQ(logged.back(), TextImportLogFull(lines - CImportLog::kMaxLines));
}

// A list in UTF-8 is read as UTF-8, one in Windows-1252 as always; a line
// with a character Windows-1252 lacks is left out with the reason. A list
// that mixes the two, whose names neither reading gives right ("Ã…sen"), or
// one in UTF-16 is refused whole, saying which. A stop
// asked for while the list is read (the program is to end) leaves the clubs
// before it stored and says so.
TEST_F(ClubImportTest, AListInEitherEncodingAndAStopWhereItIsAsked)
{
    struct Case {
        const char* what;
        std::string bytes;
        int stopAtLine;  // the line whose progress says stop, 0 none
        std::vector<std::string> clubs;   // number and name (Windows-1252)
        std::vector<std::string> logged;  // Windows-1252
        std::string told;
    };
    const Case cases[] = {
        {"Windows-1252", "12;B\xE6rum JFF\r\n13;\xC5s JFF\r\n", 0, {"12 B\xE6rum JFF", "13 \xC5s JFF"}, {},
         Summary("NJFF.txt", 2, 0)},
        {"UTF-8", "12;B\xC3\xA6rum JFF\r\n13;\xC5\x81\xC3\xB3" "d\xC5\xBA JFF\r\n14;\xC3\x85s JFF\r\n", 0,
         {"12 B\xE6rum JFF", "14 \xC5s JFF"},
         {"Linje 2 er utelatt: " + platform::Ansi("linjen har et tegn som ikke finnes i Windows-1252")},
         Summary("NJFF.txt", 2, 1)},
        {"UTF-8 with its byte order mark", "\xEF\xBB\xBF" "12;B\xC3\xA6rum JFF\r\n", 0, {"12 B\xE6rum JFF"}, {},
         Summary("NJFF.txt", 1, 0)},
        {"UTF-8 and Windows-1252 mixed", "12;\xC3\x85sen JFF\r\n13;B\xE6rum JFF\r\n", 0, {}, {},
         TextClubListMixed("NJFF.txt", Here())},
        {"UTF-16 with its byte order mark", "\xFF\xFE" "1\0" "2\0;\0V\0" "a\0n\0g\0\r\0\n\0"s, 0, {}, {},
         TextClubListUtf16("NJFF.txt", Here())},
        {"UTF-16 without it", "1\0" "2\0;\0V\0" "a\0n\0g\0\r\0\n\0"s, 0, {}, {},
         TextClubListUtf16("NJFF.txt", Here())},
        {"stopped at line 3", "12;Vang\r\n13;Hamar\r\n14;Elverum\r\n", 3, {"12 Vang", "13 Hamar"},
         {TextClubImportStopped("NJFF.txt", Here(), 2, 2, 0)}, TextClubImportStopped("NJFF.txt", Here(), 2, 2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("Common/Club.BVD");
        std::filesystem::remove("klubbimport.log");
        reports.clear();
        TempFolder::Write("NJFF.txt", c.bytes);
        CDataClub clubs;
        clubs.SetReport([this](const std::string& text) { reports.push_back(text); });
        int line = 0;
        // Told once before the first line, then before each line.
        clubs.SetProgress([&](int64_t done, int64_t size) {
            EXPECT_LE(done, size);
            return done == 0 || ++line != c.stopAtLine;
        });
        clubs.LoadClubs(3);
        clubs.ImportNjff("NJFF.txt");
        std::vector<std::string> stored;
        clubs.LoadClubs(3);
        ClubRecord club;
        for (int i = 0; clubs.Get(&club, i, 72) == 0; ++i)
            stored.push_back(std::to_string(club.number) + " " + FieldText(club.name, 32));
        EXPECT_EQ(stored, c.clubs);
        EXPECT_EQ(Logged(), c.logged);
        EXPECT_EQ(reports, std::vector<std::string>{c.told});
    }
}

// The list reaches the disk in one batch at its end: a list of thousands of
// clubs replaces the register by a new copy, flushed once (and its folder),
// not once a club nor once a few thousand. A batch the disk does not take is
// told club by club, counted as left out, and leaves the register as it
// was: a small one through the register's journal (no file the program can
// write, or its flush refused), a large one as the copy (its flush refused).
TEST_F(ClubImportTest, TheListReachesTheDiskInOneBatch)
{
    constexpr int kClubs = 3000;
    std::string list;
    for (int n = 1; n <= kClubs; ++n)
        list += std::to_string(n) + ";Klubb " + std::to_string(n) + "\r\n";
    reg.LoadClubs(3);
    // The register made first, by a list of one club.
    TempFolder::Write("NJFF.txt", "1;Klubb 1\r\n");
    EXPECT_EQ(reg.ImportNjff("NJFF.txt"), 0);
    reports.clear();
    TempFolder::Write("NJFF.txt", list);
    static long flushes = 0;
    flushes = 0;
    platform::NativeFile::s_syncHook = [](const platform::NativeFile& f) {
        const std::string name =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(f.Descriptor())).filename().string();
        flushes += name == "Club.BVD" || name == "Club.BVD.undo" || platform::IsTempFileName(name);
    };
    const platform::FileIdentity first = platform::IdentityOf("Common/Club.BVD");
    EXPECT_EQ(reg.ImportNjff("NJFF.txt"), 0);
    platform::NativeFile::s_syncHook = nullptr;
    EXPECT_EQ(reports, std::vector<std::string>{Summary("NJFF.txt", kClubs, 0)});
    EXPECT_EQ(Listed(3).size(), static_cast<size_t>(kClubs));
    EXPECT_EQ(flushes, 1);  // the copy; its folder's flush is no file's
    EXPECT_NE(platform::IdentityOf("Common/Club.BVD"), first);  // a new copy

    struct Case {
        const char* name;
        bool fifo;
        const char* refused;  // the flushes of paths holding it
        int clubs;
    };
    for (const Case& c : {Case{"small, journal no file", true, nullptr, 3},
                          Case{"small, journal's flush refused", false, "/Common/Club.BVD", 3},
                          Case{"large, copy's flush refused", false, "~bvw", kClubs}}) {
        SCOPED_TRACE(c.name);
        reports.clear();
        std::optional<bvtest::RefusedFlushes> disk;
        if (c.fifo) {
            std::filesystem::remove("Common/Club.BVD.undo");
            ASSERT_EQ(mkfifo("Common/Club.BVD.undo", 0666), 0);
        }
        if (c.refused)
            disk.emplace(std::vector<std::string>{c.refused});
        // Club numbers past the register's, the first named twice.
        std::string named = "4001;Vang\r\n";
        for (int n = 4002; n < 4000 + c.clubs; ++n)
            named += std::to_string(n) + ";Klubb " + std::to_string(n) + "\r\n";
        named += "4001;Elverum\r\n";
        TempFolder::Write("NJFF.txt", named);
        const std::string before = TempFolder::Read("Common/Club.BVD");
        EXPECT_EQ(reg.ImportNjff("NJFF.txt"), 0);
        EXPECT_EQ(reports, std::vector<std::string>{Summary("NJFF.txt", 0, c.clubs)});
        const std::vector<std::string> logged = Logged();
        ASSERT_EQ(logged.size(), static_cast<size_t>(c.clubs + 1));
        EXPECT_EQ(logged[0], TextClubLineReplaced(c.clubs, 4001, 1));
        EXPECT_EQ(logged[1], "Linje 1: foreningen 4001 kunne ikke skrives i foreningsregisteret");
        EXPECT_EQ(logged.back(),
                  "Linje " + std::to_string(c.clubs) + ": foreningen 4001 kunne ikke skrives i foreningsregisteret");
        if (c.fifo)
            std::filesystem::remove("Common/Club.BVD.undo");
        disk.reset();
        EXPECT_EQ(TempFolder::Read("Common/Club.BVD"), before);
        EXPECT_EQ(Listed(3).size(), static_cast<size_t>(kClubs));
        for (const auto& entry : std::filesystem::directory_iterator("Common"))
            EXPECT_FALSE(platform::IsTempFileName(entry.path().filename().string())) << entry.path();
    }
}

// Nothing of the list reaches the disk before its end: a disk that refuses
// flushes while the lines are read and takes them again before the last
// line stores the whole list, each club once, at the line that named it last.
TEST_F(ClubImportTest, NothingReachesTheDiskBeforeTheListsEnd)
{
    TempFolder::Write("NJFF.txt", "4001;Vang\r\n4002;Hamar\r\n4001;Elverum\r\n4003;Moelv\r\n4001;Brumunddal\r\n");
    std::optional<bvtest::RefusedFlushes> disk(std::in_place, std::vector<std::string>{"/Common/Club.BVD"});
    int line = 0;
    reg.SetProgress([&](int64_t done, int64_t) {
        if (done == 0)
            return true;
        if (++line == 5)
            disk.reset();
        return true;
    });
    reg.LoadClubs(3);
    EXPECT_EQ(reg.ImportNjff("NJFF.txt"), 0);
    EXPECT_EQ(reports, std::vector<std::string>{Summary("NJFF.txt", 3, 0, 2)});
    EXPECT_EQ(Logged(), (std::vector<std::string>{TextClubLineReplaced(3, 4001, 1), TextClubLineReplaced(5, 4001, 3)}));
    EXPECT_EQ(Listed(3), (std::vector<std::string>{"4001 Brumunddal||0 0 0|", "4002 Hamar||0 0 0|", "4003 Moelv||0 0 0|"}));
}

// The small lists kept beside the tests, which the club register form's
// tests import too.
TEST_F(ClubImportTest, TheSampleListsOfTheThreeFederations)
{
    const std::string from = std::string(BV_SOURCE_DIR) + "/tests/results/registers/clubs/";
    for (const char* file : {"Skytterlag.txt", "Klubbliste.txt", "MapID.txt", "NJFF.txt"})
        std::filesystem::copy_file(from + file, file);
    EXPECT_EQ(reg.ImportClubList("Skytterlag.txt"), 0);
    EXPECT_EQ(reg.ImportMapFile("Klubbliste.txt"), 0);
    EXPECT_EQ(reg.ImportNjff("NJFF.txt"), 0);
    EXPECT_EQ(Listed(1), (std::vector<std::string>{
                             "102 L\xF8ten|2340 L\xF8ten|1 0 0|",
                             "103 \xC5s skytterlag|1430 \xC5s|2 0 0|",
                             "104 Hamar|2300 Hamar|1 0 0|post@hamar.no",
                         }));
    EXPECT_EQ(Listed(2), (std::vector<std::string>{
                             "12 Oslo Pk|0150 Oslo|1 123 0|p@o.no",
                             "13 B\xE6rum Pk|1300 Sandvika|2 200 0|",
                         }));
    EXPECT_EQ(Listed(3), (std::vector<std::string>{"12 Elverum JFF||0 0 0|", "13 L\xF8ten JFF||0 0 0|"}));
    // Only the header lines are left out.
    EXPECT_EQ(reports, (std::vector<std::string>{Summary("Skytterlag.txt", 3, 1), Summary("Klubbliste.txt", 2, 1),
                                                 Summary("NJFF.txt", 2, 1)}));
}

}  // namespace
