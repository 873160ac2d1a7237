// The shooter import without its window, on a competition made with bvtool:
// dates and start times as the files write them, one question per exact
// event name, the warnings before storing, and what storing writes into the
// relays, days, entries, shooters and persons, and into the import's log.
#include "tests/results/screens/import/ImportFixture.h"

#include "PeakMemory.h"
#include "RefusedFlushes.h"
#include "platform/files/TempFile.h"

#include "foundation/files/BVLog.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/Codepage.h"
#include "results/data/Competition.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataPerson.h"
#include "results/data/ImportLog.h"
#include "results/data/ImportSource.h"
#include "results/screens/import/ShooterImport.h"
#include "platform/files/NativeFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <map>

#include <sys/stat.h>

namespace shooterimporttest {

using namespace results;
using importtest::Tool;
using importtest::Sorted;
using importtest::ToolLines;

TEST(ImportDateTest, DatesAndStartTimesAsTheFilesWriteThem)
{
    const std::pair<const char*, int> dates[] = {
        {"12.06.2027", 20270612}, {"1.2.2025", 20250201},   {"01/12/2025", 20251201}, {"9-11-2025", 20251109},
        {" 3.4.2026 ", 20260403}, {"31.12.2025 08:00", 20251231}, {"29.02.2024", 20240229},
        {"29.02.2025", 0},        {"32.01.2025", 0},        {"1.13.2025", 0},         {"0.1.2025", 0},
        {"2025-02-01", 0},        {"01.02.25", 0},          {"01.02.20255", 0},       {"001.02.2025", 0},
        {"1..2025", 0},           {"", 0},                  {"12.06.", 0},
    };
    for (const auto& [text, date] : dates)
        EXPECT_EQ(ParseImportDate(text), date) << text;

    const std::pair<const char*, const char*> times[] = {
        {"8:00", "08:00"}, {"08:00", "08:00"}, {"8.30", "08:30"}, {" 18:05:00", "18:05"}, {"0:00", "00:00"},
        {"23:59", "23:59"}, {"24:00", "24:00"}, {"8:0", "8:0"}, {"8:60", "8:60"}, {"", ""}, {"kl 9", "kl 9"},
    };
    for (const auto& [text, stored] : times)
        EXPECT_EQ(ImportStartTime(text), stored) << text;
}

class ShooterImportTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        importtest::MakeImportFolder();
        comp.SetProfile(&profile);
        ASSERT_EQ(comp.Open(), 0);
        comp.RefreshEvents();
    }

    // Maps the file's rows with the events given for the names, noting the
    // names asked for.
    bool Map(CShooterImport& import, const std::string& bytes, const std::map<std::string, int>& events)
    {
        return import.Map(bytes, [&](const std::string& name) -> std::optional<int> {
            asked.push_back(name);
            const auto it = events.find(name);
            if (it == events.end())
                return std::nullopt;
            return it->second;
        });
    }

    // Stores the file's rows with its events mapped; the log lines.
    std::vector<std::string> Store(const std::string& bytes, const std::map<std::string, int>& events)
    {
        CShooterImport import(comp);
        EXPECT_TRUE(Map(import, bytes, events));
        CImportLog importLog;
        EXPECT_TRUE(importLog.Open("import.log"));
        result = import.Store(bytes, persons, importLog, log);
        importLog.Close();
        return importtest::FileLines(folder.File("import.log"));
    }

    platform::MemoryProfileStore profile;
    CCompetition comp;
    CDataPerson persons;
    CBVLog log;
    std::vector<std::string> asked;
    ImportStoreResult result;
};

TEST_F(ShooterImportTest, EachEventNameIsAskedForOnceAsWrittenAndTheRowsKeepTheFilesOrder)
{
    CShooterImport import(comp);
    ASSERT_TRUE(Map(import,
                    "Bane;12.06.2027;08:00;1;1;1;Ola;Nordmann;;Senior;\r\n"
                    "Felt;13.06.2027;10:00;1;2;1;Per;Hansen;;Senior;\r\n"
                    "Bane;12.06.2027;08:00;1;3;1;Kari;Olsen;;Junior;\r\n"
                    "bane;12.06.2027;08:00;1;4;1;Nils;Nordby;;Senior;\r\n",
                    {{"Bane", 1}, {"Felt", 2}, {"bane", 1}}));
    EXPECT_EQ(asked, (std::vector<std::string>{"Bane", "Felt", "bane"}));
    const std::vector<ImportLine> lines = ReadImportRows(
        "Bane;12.06.2027;08:00;1;1;1;Ola;Nordmann;;Senior;\r\n"
        "Felt;13.06.2027;10:00;1;2;1;Per;Hansen;;Senior;\r\n"
        "Bane;12.06.2027;08:00;1;3;1; Kari ;Olsen;;Junior;\r\n"
        "bane;12.06.2027;08:00;1;4;1;Nils;Nordby;;Senior;\r\n");
    std::vector<int> events;
    for (const ImportLine& line : lines)
        events.push_back(import.RowOf(line).event);
    EXPECT_EQ(events, (std::vector<int>{1, 2, 1, 1}));
    const ImportRow kari = import.RowOf(lines[2]);
    EXPECT_EQ(kari.line, 3);
    EXPECT_EQ(kari.Name(), "Kari Olsen");
    EXPECT_EQ(kari.classNr, 2);
    EXPECT_EQ(kari.date, 20270612);
    ASSERT_EQ(import.Events().size(), 3u);
    const ImportEventMap& felt = import.Events()[1];
    EXPECT_EQ(felt.name, "Felt");
    EXPECT_EQ(felt.firstTarget, 1);
    EXPECT_EQ(felt.lastTarget, 4);
    EXPECT_EQ(felt.classUsed, (std::vector<uint8_t>{0, 1, 0, 0}));

    // Giving up on a name ends the reading there.
    asked.clear();
    CShooterImport again(comp);
    const std::string row = ";12.06.2027;08:00;1;1;1;A;B;;;\r\n";
    EXPECT_FALSE(Map(again, "Bane" + row + "Felt" + row + "Luft" + row, {{"Bane", 1}}));
    EXPECT_EQ(asked, (std::vector<std::string>{"Bane", "Felt"}));
}

TEST_F(ShooterImportTest, TargetsOutsideTheRangeAndClassesNotOfferedAskBeforeStoring)
{
    struct Case {
        const char* name;
        std::string rows;  // of event 1 "Bane" (targets 1-4; Senior, Junior) unless another is named
        int question;
    };
    const std::string d = ";12.06.2027;08:00;1;";
    const Case cases[] = {
        {"all inside", "Bane" + d + "4;1;A;B;;Senior;\nBane" + d + "1;1;A;B;;Junior;\n", 0},
        {"target above", "Bane" + d + "5;1;A;B;;Senior;\n", IDS_IMPORT_TARGET_OUTSIDE},
        {"target 0", "Bane" + d + "0;1;A;B;;Senior;\n", IDS_IMPORT_TARGET_OUTSIDE},
        {"class not offered", "Bane" + d + "2;1;A;B;;Veteran;\n", IDS_IMPORT_CLASS_OUTSIDE},
        {"class of no name", "Bane" + d + "2;1;A;B;;senior;\n", IDS_IMPORT_CLASS_OUTSIDE},
        {"no class", "Bane" + d + "2;1;A;B;;;\n", 0},
        {"both in one row", "Bane" + d + "9;1;A;B;;Veteran;\n", IDS_IMPORT_BOTH_OUTSIDE},
        {"both in two rows", "Bane" + d + "9;1;A;B;;Senior;\nFelt" + d + "2;1;A;B;;Junior;\n",
         IDS_IMPORT_BOTH_OUTSIDE},
        {"mapped onto no event", "Ukjent" + d + "9;1;A;B;;Veteran;\n", 0},
        {"mapped onto an event no longer in use", "Luft" + d + "9;1;A;B;;Veteran;\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShooterImport import(comp);
        ASSERT_TRUE(Map(import, c.rows, {{"Bane", 1}, {"Felt", 2}, {"Ukjent", 0}, {"Luft", 3}}));
        EXPECT_EQ(import.WarningQuestion(), c.question);
    }
}

TEST_F(ShooterImportTest, StoringMakesRelaysAndDaysAndGivesEachRowItsOwnShooterOnAFreeTarget)
{
    const std::vector<std::string> logLines = Store(
        // A shooter new to the competition on a free target of relay 1.
        "Bane;12.06.2027;8:00;1;3;2;Kari;Olsen;;Senior;A\r\n"
        // Relay number 7 on a day the event lacks: a new relay on a new day.
        "Bane;14.06.2027;9:30;7;1;1;Ola;Nordmann;;Senior;\r\n"
        // Relay 8 on another new day, its date without leading zeros.
        "Bane;1.6.2027;13:00;8;2;1;Nils;Nordby;;Junior;\r\n"
        // Relay 5 on its own day gets the file's time; a known shooter, blanks around his name.
        "Bane;12.06.2027;10:00;5;1;1;  Per  ; Hansen ;;Junior;B\r\n"
        // Onto Ola Nordmann's target: booked twice, left out whole; Ola keeps it.
        "Bane;12.06.2027;08:00;1;1;1;Ny;Skytter;;Junior;\r\n"
        // No first name: the target is emptied.
        "Bane;12.06.2027;08:00;1;2;;;;;;\r\n"
        // Rows left out.
        "Bane;31.02.2027;08:00;1;4;1;Feil;Dato;;Senior;\r\n"
        "Ukjent;12.06.2027;08:00;1;4;1;Ingen;Ovelse;;Senior;\r\n"
        "Bane;12.06.2027;08:00;0;4;1;Null;Lag;;Senior;\r\n"
        // Kari again in event 2, whose relay moves to the file's new date.
        "Felt;20.06.2027;11:00;1;4;2;Kari;Olsen;;Senior;\r\n",
        {{"Bane", 1}, {"Felt", 2}, {"Ukjent", 0}});
    EXPECT_EQ(result.stored, 6);
    EXPECT_EQ(result.skipped, 4);
    EXPECT_EQ(logLines,
              (std::vector<std::string>{
                  "Skytter Ny Skytter er dobbeltregistrert",
                  "Linje 5: Ny Skytter er ikke importert: skive 1 i lag 1 har allerede startnummer 1001",
                  "Linje 7: Feil Dato er ikke importert: ugyldig dato \"31.02.2027\"",
                  "Linje 8: Ingen Ovelse er ikke importert: \xf8velsen \"Ukjent\" er ikke knyttet til en \xf8velse i "
                  "stevnet",
                  "Linje 9: Null Lag er ikke importert: lagnummer \"0\" er ikke et tall fra 1 til 999",
              }));

    // Relays of event 1 by index: number, day, time; then the event's
    // relays and days, and its days' dates. Event 2's relay is on its day,
    // moved to the file's date.
    std::vector<std::string> queries;
    for (int r = 1; r <= 4; ++r)
        for (const char* key : {" 530", " 531", " 520"})
            queries.push_back("cfg get Comp1/Event1.bvc 5 " + std::to_string(r) + key);
    for (const char* query : {"cfg get Comp1/Comp.bvc 3 1 12", "cfg get Comp1/Comp.bvc 3 1 11",
                              "cfg get Comp1/Event1.bvc 4 1 510", "cfg get Comp1/Event1.bvc 4 2 510",
                              "cfg get Comp1/Event1.bvc 4 3 510", "cfg get Comp1/Comp.bvc 3 2 11",
                              "cfg get Comp1/Event2.bvc 4 1 510", "cfg get Comp1/Event2.bvc 5 1 520"})
        queries.push_back(query);
    EXPECT_EQ(importtest::Batch(queries),
              (std::vector<std::string>{"1", "1", "08:00", "5", "1", "10:00", "7", "2", "09:30", "8", "3", "13:00",
                                        "4", "3", "20270612", "20270614", "20270601", "1", "20270620", "11:00"}));

    // New shooters take the competition's next numbers in file order, past
    // the numbers bvtool gave; Kari's second row finds her by name and club.
    std::map<std::string, std::string> number = importtest::ShooterNumbers();
    const std::string kari = number["Kari Olsen"];
    const std::string nils = number["Nils Nordby"];
    EXPECT_EQ(kari, "1003");
    EXPECT_EQ(nils, "1004");
    EXPECT_EQ(Sorted(ToolLines("res shooters .")),
              Sorted({kari + "\tKari Olsen\t2\t1\t\t", nils + "\tNils Nordby\t1\t2\t\t",
                      "1001\tOla Nordmann\t1\t1\t\t", "1002\tPer Hansen\t1\t2\tB\t"}));

    // Entries: relay index, target, start number, class, category, paid,
    // start score, changed, state, comment. Ola keeps his target and his fee.
    EXPECT_EQ(Sorted(ToolLines("res entries . 1")), (std::vector<std::string>{
                           "1\t1\t1001\t1\t\t15000\t0\t0\t0x0\t",
                           "1\t2\t0\t0\t\t0\t0\t1\t0x0\t",
                           "1\t3\t" + kari + "\t1\tA\t0\t0\t1\t0x0\t",
                           "2\t1\t1002\t2\tB\t0\t0\t1\t0x0\t",
                           "3\t1\t1001\t1\t\t0\t0\t1\t0x0\t",
                           "4\t2\t" + nils + "\t2\t\t0\t0\t1\t0x0\t",
                       }));
    EXPECT_EQ(ToolLines("res entries . 2"),
              (std::vector<std::string>{"1\t4\t" + kari + "\t1\t\t0\t0\t1\t0x0\t"}));

    // Persons: the known one rewritten in place and dated today, the others added.
    EXPECT_EQ(importtest::Persons(),
              (std::vector<std::string>{"Kari Olsen\t2\tSenior", "Nils Nordby\t1\tJunior",
                                        "Ola Nordmann\t1\tSenior", "Per Hansen\t1\tJunior"}));
    EXPECT_NE(importtest::PersonDate("Per Hansen"), "2020.01.01");
    EXPECT_EQ(importtest::PersonDate("Per Hansen"), importtest::PersonDate("Nils Nordby"));
}

TEST_F(ShooterImportTest, ARowWithoutANewStartNumberIsLoggedNotStoredWithNumberZero)
{
    // The sequence's file cannot be opened.
    std::filesystem::remove(folder.File("Comp1/StartNr.bvd"));
    std::filesystem::create_directory(folder.File("Comp1/StartNr.bvd"));
    EXPECT_EQ(Store("Bane;12.06.2027;08:00;1;3;2;Kari;Olsen;;Senior;\r\n"
                    "Bane;12.06.2027;08:00;1;4;1;Per;Hansen;;Junior;\r\n",
                    {{"Bane", 1}}),
              (std::vector<std::string>{"Linje 1: Kari Olsen er ikke importert: fikk ikke nytt startnummer"}));
    EXPECT_EQ(result.stored, 1);
    std::filesystem::remove(folder.File("Comp1/StartNr.bvd"));
    EXPECT_EQ(Sorted(ToolLines("res entries . 1 --relay 1")),
              (std::vector<std::string>{"1\t1\t1001\t1\t\t15000\t0\t0\t0x0\t", "1\t2\t1002\t2\t\t0\t0\t0\t0x0\t",
                                        "1\t4\t1002\t2\t\t0\t0\t1\t0x0\t"}));
}

}  // namespace shooterimporttest

namespace shooterimporttest {

// Each row's numbers, names and bytes against what their fields hold: a row
// is stored as the file gives it or left out whole, with its line and the
// reason in the log, never wrapped into another number or cut.
TEST_F(ShooterImportTest, RowsTheirFieldsCannotHoldAreLeftOutWithTheReason)
{
    struct Case {
        const char* name;
        std::string row;  // of "Bane" (targets 1-4) from the relay field on: relay;target;club;first;last;;class;category
        const char* why;  // the reason logged, or nullptr when the row is stored
    };
    const Case cases[] = {
        {"relay 999", "999;1;1;Ola;Relay;;Senior;", nullptr},
        {"relay 1000", "1000;1;1;Ola;Relay;;Senior;", "lagnummer \"1000\" er ikke et tall fra 1 til 999"},
        {"relay 32767", "32767;1;1;Ola;Relay;;Senior;", "lagnummer \"32767\" er ikke et tall fra 1 til 999"},
        {"relay 32768", "32768;1;1;Ola;Relay;;Senior;", "lagnummer \"32768\" er ikke et tall fra 1 til 999"},
        {"relay 65535", "65535;1;1;Ola;Relay;;Senior;", "lagnummer \"65535\" er ikke et tall fra 1 til 999"},
        {"relay 70000", "70000;1;1;Ola;Relay;;Senior;", "lagnummer \"70000\" er ikke et tall fra 1 til 999"},
        {"relay past 64 bits", "99999999999999999999999;1;1;Ola;Relay;;Senior;",
         "lagnummer \"99999999999999999999999\" er ikke et tall fra 1 til 999"},
        {"relay -1", "-1;1;1;Ola;Relay;;Senior;", "lagnummer \"-1\" er ikke et tall fra 1 til 999"},
        {"target 4, the event's last", "101;4;1;Kari;Target;;Senior;", nullptr},
        {"target 32767", "102;32767;1;Kari;Target;;Senior;", "skive \"32767\" er utenfor øvelsens skiver 1-4"},
        {"target 32768", "102;32768;1;Kari;Target;;Senior;", "skive \"32768\" er utenfor øvelsens skiver 1-4"},
        {"target 65535", "102;65535;1;Kari;Target;;Senior;", "skive \"65535\" er utenfor øvelsens skiver 1-4"},
        {"target 70000", "102;70000;1;Kari;Target;;Senior;", "skive \"70000\" er utenfor øvelsens skiver 1-4"},
        {"target 99999", "102;99999;1;Kari;Target;;Senior;", "skive \"99999\" er utenfor øvelsens skiver 1-4"},
        {"club 32767", "103;1;32767;Per;Club;;Senior;", nullptr},
        {"club 32768", "104;1;32768;Per;Club;;Senior;", "foreningsnummer \"32768\" er ikke et tall fra 0 til 32767"},
        {"club 65535", "104;1;65535;Per;Club;;Senior;", "foreningsnummer \"65535\" er ikke et tall fra 0 til 32767"},
        {"club 70000", "104;1;70000;Per;Club;;Senior;", "foreningsnummer \"70000\" er ikke et tall fra 0 til 32767"},
        {"club -5", "104;1;-5;Per;Club;;Senior;", "foreningsnummer \"-5\" er ikke et tall fra 0 til 32767"},
        {"a NUL in the name", std::string("105;1;1;Nu\0l;Byte;;Senior;", 26), "et felt har et NUL-tegn"},
        {"a name of 30 characters", "106;1;1;Anne-Margrethe;Kristiansen-Hau;;Senior;", nullptr},
        {"a name of 31 characters", "107;1;1;Anne-Margrethe;Kristiansen-Haug;;Senior;",
         "navnet har 31 tegn, mer enn 30"},
        {"a name of 35 characters", "107;1;1;Anne-Margrethe;Kristiansen-Haugland;;Senior;",
         "navnet har 35 tegn, mer enn 30"},
        {"a ';' inside the first name", "108;1;1;Ola;Jr;Semikolon;;Senior;",
         "linjen har 12 felt, de andre linjene har 11 (et ';' inne i et navn flytter feltene etter det)"},
        {"a ';' inside the last name, with a category", "108;1;1;Ola;Semi;kolon;;Senior;A",
         "linjen har 12 felt, de andre linjene har 11 (et ';' inne i et navn flytter feltene etter det)"},
        {"a leading '=' is a name like any other", "109;1;1;=cmd|' /C calc'!A0;;;Senior;", nullptr},
        {"a leading '@' too", "110;1;1;@SUM(A1);;;Senior;", nullptr},
        {"a category of 10 letters", "111;1;1;Cat;Ten;;Senior;ABCDEFGHIJ", nullptr},
        {"a category of 11", "112;1;1;Cat;Eleven;;Senior;ABCDEFGHIJK", "kategorien \"ABCDEFGHIJK\" har mer enn 10 tegn"},
        {"a field of 300 characters", "113;1;1;Long;Field;" + std::string(300, 'x') + ";Senior;",
         "et felt har mer enn 299 tegn"},
        // A number field holds a number and nothing else: "1 2" is no club
        // 1, "2b" no target 2; blanks around a number are no part of it,
        // and an empty club field is a shooter of no club.
        {"relay 12x", "12x;1;1;Ola;Bokstav;;Senior;", "lagnummer \"12x\" er ikke et tall fra 1 til 999"},
        {"relay 1 2", "1 2;1;1;Ola;Mellomrom;;Senior;", "lagnummer \"1 2\" er ikke et tall fra 1 til 999"},
        {"relay empty", ";1;1;Ola;Tom;;Senior;", "lagnummer \"\" er ikke et tall fra 1 til 999"},
        {"target 2b", "114;2b;1;Kari;Bokstav;;Senior;", "skive \"2b\" er ikke et tall"},
        {"target 1.5", "114;1.5;1;Kari;Desimal;;Senior;", "skive \"1.5\" er ikke et tall"},
        {"target empty", "114;;1;Kari;Tom;;Senior;", "skive \"\" er ikke et tall"},
        {"club 1 2", "115;1;1 2;Per;Mellomrom;;Senior;", "foreningsnummer \"1 2\" er ikke et tall fra 0 til 32767"},
        {"club 7x", "115;1;7x;Per;Bokstav;;Senior;", "foreningsnummer \"7x\" er ikke et tall fra 0 til 32767"},
        {"club empty", "116;1;;Per;Uten;;Senior;", nullptr},
        {"numbers with blanks around", " 117 ; 2 ; 3 ;Per;Blanke;;Senior;", nullptr},
    };
    std::string file;
    std::vector<std::string> logged;
    std::vector<std::string> stored;
    int line = 0;
    for (const Case& c : cases) {
        file += "Bane;12.06.2027;08:00;" + c.row + "\r\n";
        ++line;
        const ImportLine read = ReadImportRows(file.substr(file.rfind("Bane;"))).at(0);
        const std::string shown = read.fields[7].empty() ? read.fields[6] : read.fields[6] + " " + read.fields[7];
        if (c.why)
            logged.push_back("Linje " + std::to_string(line) + ": " + shown + " er ikke importert: " + platform::Ansi(c.why));
        else
            stored.push_back(shown);
    }
    EXPECT_EQ(Store(file, {{"Bane", 1}}), logged);
    EXPECT_EQ(result.stored, static_cast<int>(stored.size()));
    EXPECT_EQ(result.skipped, static_cast<int>(logged.size()));

    // What was stored is what the file gave: the names whole, the club and
    // relay numbers as written.
    std::map<std::string, std::string> club;
    for (const std::string& shooter : ToolLines("res shooters ."))
        club[bvtest::Fields(shooter).at(1)] = bvtest::Fields(shooter).at(2);
    for (const std::string& name : stored)
        EXPECT_EQ(club.count(platform::Cp1252ToUtf8(name)), 1u) << name;
    EXPECT_EQ(club["Per Club"], "32767");
    EXPECT_EQ(club["Per Blanke"], "3");
    EXPECT_EQ(club["Per Uten"], "0");
    EXPECT_EQ(club["Anne-Margrethe Kristiansen-Hau"], "1");
    EXPECT_EQ(importtest::Batch({"cfg get Comp1/Comp.bvc 3 1 12", "cfg get Comp1/Event1.bvc 5 3 530"}),
              (std::vector<std::string>{"11", "999"}));
}

}  // namespace shooterimporttest

namespace shooterimporttest {

// A file just under the limit is read twice and stored row by row: the
// memory the import takes stays below the file's size, whatever
// its lines hold (it once took 280 bytes for every byte of a file). Its log
// stops at its limit and says how many rows more were left out. Measured in
// a child of the test program (PeakMemory.h).
TEST_F(ShooterImportTest, AFileJustUnderTheLimitIsImportedInLittleMemory)
{
    if (bvtest::PeakGrowthCheckedInChild(kShooterImportLimit >> 10))
        return;
    // Relay 0: left out. The unused ninth field makes the row long, so that
    // the test spends its time on bytes, not rows.
    const std::string row = "Bane;12.06.2027;08:00;0;1;1;Ola;Nordmann;" + std::string(250, 'x') + ";Senior;A\r\n";
    std::string file = std::string(1 << 20, ';') + "\r\n" + "Bane;" + std::string(1 << 20, 'x') + "\r\n";
    int rows = 2;
    while (file.size() + row.size() < static_cast<size_t>(kShooterImportLimit)) {
        file += row;
        ++rows;
    }
    bvtest::TempFolder::Write("big.txt", file);
    file = std::string();

    ASSERT_TRUE(bvtest::ResetPeakMemory());
    const long before = bvtest::MemoryKilobytes();
    CImportSource source;
    ASSERT_EQ(source.Open("big.txt", kShooterImportLimit), ImportRead::Done);
    CShooterImport import(comp);
    std::vector<int> percents;
    auto note = [&percents](int percent, int) {
        if (percents.empty() || percents.back() != percent)
            percents.push_back(percent);
        return true;
    };
    EXPECT_EQ(import.MapFile(source, [](const std::string&) { return std::optional<int>(1); }, note),
              ImportRead::Done);
    CImportLog importLog;
    ASSERT_TRUE(importLog.Open("import.log"));
    EXPECT_EQ(import.StoreFile(source, persons, importLog, log, note), ImportRead::Done);
    importLog.Close();
    std::printf("peak_growth_kB=%ld\n", bvtest::PeakMemoryKilobytes() - before);

    EXPECT_EQ(import.Stored().stored, 0);
    EXPECT_EQ(import.Stored().skipped, rows);
    // Both readings went from 0 to 100 %.
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    const std::vector<std::string> logged = importtest::FileLines(folder.File("import.log"));
    ASSERT_EQ(logged.size(), static_cast<size_t>(CImportLog::kMaxLines + 1));
    EXPECT_EQ(logged[0], "Linje 1 er ikke importert: linjen har 1048577 felt, de andre linjene har 11 (et ';' inne "
                         "i et navn flytter feltene etter det)");
    EXPECT_EQ(logged[1], "Linje 2 er ikke importert: et felt har mer enn 299 tegn");
    EXPECT_EQ(logged.back(), TextImportLogFull(rows - CImportLog::kMaxLines));
}

}  // namespace shooterimporttest

namespace shooterimporttest {

// Entry systems that close every row's last field with a ';' write twelve
// fields a row: those rows are stored, and a row with more fields than the
// others (a ';' inside a name) is not. No file names more events than a
// competition can have: past 255 names nothing more is asked, and the rows
// of the names past them are left out.
TEST_F(ShooterImportTest, TheRowsUsualFieldCountAndTheNumberOfEventNames)
{
    EXPECT_EQ(Store("Bane;12.06.2027;08:00;1;3;2;Kari;Olsen;;Senior;A;\r\n"
                    "Bane;12.06.2027;08:00;1;4;1;Nils;Nordby;;Junior;;\r\n"
                    "Bane;12.06.2027;08:00;5;1;1;Ola;Jr;Nordmann;;Senior;;\r\n",
                    {{"Bane", 1}}),
              (std::vector<std::string>{"Linje 3: Ola Jr er ikke importert: linjen har 13 felt, de andre linjene har "
                                        "12 (et ';' inne i et navn flytter feltene etter det)"}));
    EXPECT_EQ(result.stored, 2);

    std::string file;
    std::map<std::string, int> events;
    for (int n = 1; n <= 257; ++n) {
        const std::string name = "Navn " + std::to_string(n);
        events[name] = 0;
        file += name + ";12.06.2027;08:00;1;1;1;A;B;;;\r\n";
    }
    asked.clear();
    const std::vector<std::string> logged = Store(file, events);
    EXPECT_EQ(asked.size(), kImportMaxEventNames);
    EXPECT_EQ(result.skipped, 257);
    ASSERT_EQ(logged.size(), 257u);
    EXPECT_EQ(logged[254], platform::Ansi("Linje 255: A B er ikke importert: øvelsen \"Navn 255\" er ikke knyttet til "
                                          "en øvelse i stevnet"));
    EXPECT_EQ(logged[255],
              platform::Ansi("Linje 256: A B er ikke importert: filen har flere enn 255 ulike navn på øvelser"));
}

}  // namespace shooterimporttest

namespace shooterimporttest {

// An entry system's file with repeats books targets twice: the first row
// of a target is stored, the others are left out whole. A row left out
// writes nothing: no shooter, no person, no relay, whatever left it out;
// the shooters afterwards are those of the entries.
TEST_F(ShooterImportTest, ARowLeftOutLeavesNothingBehind)
{
    std::string file;
    // Relay 5 (index 2) is empty: three rounds of four targets, each row a
    // shooter of its own; then Ola once more where he is, and a new relay
    // whose only row is left out.
    for (int round = 0; round < 3; ++round)
        for (int target = 1; target <= 4; ++target)
            file += "Bane;12.06.2027;09:00;5;" + std::to_string(target) + ";2;Skytter;R" + std::to_string(round) +
                    "T" + std::to_string(target) + ";;Senior;\r\n";
    file += "Bane;12.06.2027;08:00;1;1;1;Ola;Nordmann;;Senior;\r\n";
    file += "Bane;12.06.2027;08:00;9;1;2;Anne-Margrethe;Kristiansen-Haug;;Senior;\r\n";
    const std::vector<std::string> logged = Store(file, {{"Bane", 1}});
    EXPECT_EQ(result.stored, 5);
    EXPECT_EQ(result.skipped, 9);
    ASSERT_EQ(logged.size(), 2u * 8 + 1) << testing::PrintToString(logged);
    EXPECT_EQ(logged[0], "Skytter Skytter R1T1 er dobbeltregistrert");
    EXPECT_EQ(logged[1], "Linje 5: Skytter R1T1 er ikke importert: skive 1 i lag 5 har allerede startnummer 1003");

    std::vector<std::string> names;
    for (const std::string& line : ToolLines("res shooters ."))
        names.push_back(bvtest::Fields(line).at(1));
    EXPECT_EQ(Sorted(names), (std::vector<std::string>{"Ola Nordmann", "Per Hansen", "Skytter R0T1", "Skytter R0T2",
                                                       "Skytter R0T3", "Skytter R0T4"}));
    EXPECT_EQ(importtest::Persons(),
              (std::vector<std::string>{"Ola Nordmann\t1\tSenior", "Per Hansen\t1\tJunior", "Skytter R0T1\t2\tSenior",
                                        "Skytter R0T2\t2\tSenior", "Skytter R0T3\t2\tSenior",
                                        "Skytter R0T4\t2\tSenior"}));
    EXPECT_EQ(Sorted(ToolLines("res entries . 1 --relay 2")),
              (std::vector<std::string>{"2\t1\t1003\t1\t\t0\t0\t1\t0x0\t", "2\t2\t1004\t1\t\t0\t0\t1\t0x0\t",
                                        "2\t3\t1005\t1\t\t0\t0\t1\t0x0\t", "2\t4\t1006\t1\t\t0\t0\t1\t0x0\t"}));
    // No relay 9: the event still has its two.
    EXPECT_EQ(importtest::Batch({"cfg get Comp1/Comp.bvc 3 1 12"}), std::vector<std::string>{"2"});
}

// The rows reach the disk in one batch at the import's end: each file of it
// (start numbers, shooters, persons, entries) is flushed once or twice (its
// journal, or a new copy and its folder) for all the rows, not once a row
// nor once a few hundred.
TEST_F(ShooterImportTest, RowsReachTheDiskInOneBatch)
{
    constexpr int kRows = 200;
    std::string file;
    for (int i = 0; i < kRows; ++i)
        file += "Bane;12.06.2027;09:00;" + std::to_string(10 + i / 4) + ";" + std::to_string(i % 4 + 1) +
                ";2;Skytter;N" + std::to_string(i) + ";;Senior;\r\n";
    static std::map<std::string, int> flushes;
    flushes.clear();
    platform::NativeFile::s_syncHook = [](const platform::NativeFile& f) {
        const std::string path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(f.Descriptor()));
        ++flushes[std::filesystem::path(path).filename().string()];
    };
    Store(file, {{"Bane", 1}});
    platform::NativeFile::s_syncHook = nullptr;
    EXPECT_EQ(result.stored, kRows);
    int batchFiles = 0;
    for (const char* name : {"StartNr.bvd", "Shooter.bvd", "Person.BVD", "Reg1.bvd"})
        batchFiles += flushes[name] + flushes[std::string(name) + ".undo"];
    for (const auto& [name, n] : flushes)
        batchFiles += platform::IsTempFileName(name) ? n : 0;
    EXPECT_LE(batchFiles, 8) << testing::PrintToString(flushes);
    EXPECT_EQ(ToolLines("res shooters .").size(), 2u + kRows);
}

// A batch the disk does not take is told row by row, and leaves none of its
// rows half stored: no shooter without its entry, nor an entry without its
// shooter. The shooters' journal is no file the program can write, or the
// disk refuses to flush it.
TEST_F(ShooterImportTest, ABatchTheDiskRefusesIsLoggedRowByRowAndStoresNeitherEntryNorShooter)
{
    const std::string journal = folder.File("Comp1/Shooter.bvd.undo");
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "journal no file" : "flush refused");
        std::optional<bvtest::RefusedFlushes> disk;
        if (fifo) {
            std::filesystem::remove(journal);
            ASSERT_EQ(mkfifo(journal.c_str(), 0666), 0);
        } else {
            disk.emplace(std::vector<std::string>{"/Comp1/Shooter.bvd"});
        }
        const std::vector<std::string> entriesBefore = Sorted(ToolLines("res entries . 1"));
        const std::vector<std::string> personsBefore = importtest::Persons();
        EXPECT_EQ(Store("Bane;12.06.2027;09:00;5;1;2;Kari;Olsen;;Senior;\r\n"
                        "Bane;12.06.2027;09:00;5;2;2;Liv;Lund;;Junior;\r\n",
                        {{"Bane", 1}}),
                  (std::vector<std::string>{"Linje 1: Kari Olsen er ikke importert: disken tok ikke imot raden",
                                            "Linje 2: Liv Lund er ikke importert: disken tok ikke imot raden"}));
        EXPECT_EQ(result.stored, 0);
        EXPECT_EQ(result.skipped, 2);
        if (fifo)
            std::filesystem::remove(journal);
        disk.reset();
        EXPECT_EQ(Sorted(ToolLines("res entries . 1")), entriesBefore);
        EXPECT_EQ(importtest::Persons(), personsBefore);
        EXPECT_EQ(ToolLines("res shooters .").size(), 2u);
    }
}

// The file as it comes off the disk, UTF-8 from a newer entry system or
// Windows-1252 as always, read twice and stored; the storing tells the row's
// line as it goes, and a stop asked for (the program is to end) leaves the
// rows before it stored and no more. Each case's rows make a relay of their
// own, index 3 the first.
TEST_F(ShooterImportTest, AFileReadFromTheDiskInEitherEncodingAndStoppedWhereAsked)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;  // "first;last" on targets 1, 2 ...
        bool utf8;
        bool byteOrderMark;
        int stopAfterLine;                 // 0: not stopped
        std::vector<std::string> entered;  // the names on the relay's targets (UTF-8)
        std::vector<std::string> logged;   // UTF-8
    };
    const Case cases[] = {
        {"Windows-1252", {"K\xE5" "re;\xD8" "deg\xE5" "rd", "Nils;Nordby"}, false, false, 0, {"Kåre Ødegård", "Nils Nordby"}, {}},
        {"UTF-8", {"Kåre;Ødegård", "Łukasz;Nowak", "Nils;Nordby"}, true, false, 0, {"Kåre Ødegård", "", "Nils Nordby"},
         {"Linje 2: ?ukasz Nowak er ikke importert: et felt har et tegn som ikke finnes i Windows-1252"}},
        {"UTF-8 with its byte order mark", {"Kåre;Ødegård"}, true, true, 0, {"Kåre Ødegård"}, {}},
        {"stopped after line 1", {"Kari;Olsen", "Nils;Nordby"}, false, false, 1, {"Kari Olsen", ""},
         {platform::Cp1252ToUtf8(TextImportStopped(1))}},
    };
    int relay = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++relay;
        std::string bytes = c.byteOrderMark ? "\xEF\xBB\xBF" : "";
        for (size_t t = 0; t < c.rows.size(); ++t)
            bytes += "Bane;12.06.2027;09:00;" + std::to_string(relay) + ";" + std::to_string(t + 1) + ";2;" +
                     c.rows[t] + ";;Senior;\r\n";
        bvtest::TempFolder::Write("shooters.txt", bytes);
        CImportSource source;
        ASSERT_EQ(source.Open("shooters.txt", kShooterImportLimit), ImportRead::Done);
        EXPECT_EQ(source.Encoding(), c.utf8 ? ImportEncoding::Utf8 : ImportEncoding::Windows1252);
        CShooterImport import(comp);
        ASSERT_EQ(import.MapFile(source, [](const std::string&) { return std::optional<int>(1); }, {}),
                  ImportRead::Done);
        CImportLog importLog;
        ASSERT_TRUE(importLog.Open("import.log"));
        std::vector<int> lines;
        const ImportRead stored = import.StoreFile(source, persons, importLog, log, [&](int, int line) {
            lines.push_back(line);
            return c.stopAfterLine == 0 || line < c.stopAfterLine;
        });
        if (stored == ImportRead::Stopped)
            importLog.Line(TextImportStopped(import.LastLineStored()) + "\r\n");
        importLog.Close();
        EXPECT_EQ(stored, c.stopAfterLine ? ImportRead::Stopped : ImportRead::Done);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], 0);
        EXPECT_EQ(lines[1], 1);

        std::map<std::string, std::string> names;
        for (const auto& [name, number] : importtest::ShooterNumbers())
            names[number] = name;
        std::vector<std::string> entered(c.rows.size());
        const int index = relay - 8;
        for (const std::string& line : ToolLines("res entries . 1 --relay " + std::to_string(index))) {
            const std::vector<std::string> f = bvtest::Fields(line);
            entered.at(static_cast<size_t>(std::stoi(f.at(1)) - 1)) = names[f.at(2)];
        }
        EXPECT_EQ(entered, c.entered);
        std::vector<std::string> logged;
        for (const std::string& line : importtest::FileLines(folder.File("import.log")))
            logged.push_back(platform::Cp1252ToUtf8(line));
        EXPECT_EQ(logged, c.logged);
    }
}

}  // namespace shooterimporttest
