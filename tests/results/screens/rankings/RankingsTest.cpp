// What the ranking forms and the press list decide without a window: the
// keys of the prize lists, which lists take shoot-offs, the numbers typed
// into a shoot-off cell, the points shown, the prize lists an event offers
// on the lists fixture, and what each edit writes, read back with bvtool.
#include "RunCommand.h"
#include "TempFolder.h"
#include "tests/results/lists/FixtureFolder.h"

#include "foundation/files/ConfigItem.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/Codepage.h"
#include "results/data/Competition.h"
#include "results/data/DataEvent.h"
#include "results/data/DataRank.h"
#include "results/data/ResStrings.h"
#include "results/lists/base/ListRows.h"
#include "results/screens/rankings/PressRows.h"
#include "results/screens/rankings/RankCells.h"
#include "results/screens/rankings/RankChoices.h"
#include "results/screens/rankings/RankColumns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rankingstest {

using namespace results;
using bvtest::RunTool;

// Each header is looked up in the string table and turned from code page 1252 into UTF-8 so it
// compares with the literals, then ended by a bar.
TEST(Rankings, ColumnTablesNameEveryHeaderFromTheStringTable)
{
    auto headers = [](auto& table) {
        std::string text;
        for (const RankGridColumn& column : table)
            text += platform::Cp1252ToUtf8(ResString(column.header)) + "|";
        return text;
    };
    EXPECT_EQ(headers(kRankColumns), "Nr.|Omsk|Omsk.res|Navn|Klasse|Kat.|Poeng|Beløp|Gave|Premie|");
    EXPECT_EQ(headers(kTeamRankColumns), "Nr.|Omsk|Lagets navn|Poeng|Premie|");
    EXPECT_EQ(headers(kPressColumns), "Aktiv|Øvelse|Liste|Antall i presselisten (99 -> alle)|");
}

// The class goes in the low byte and the list in the next, plus 0x10000 for a combined list: class
// list 1, class 3 gives 0x103, and combined list 2 gives 0x10200. RankKeyOf must undo this for
// values up to 255 in both bytes.
TEST(Rankings, ChoiceDataCarriesKindListAndClass)
{
    struct Case {
        RankKey key;
        int32_t data;
    };
    const Case cases[] = {
        {{CDataRank::kClassList, 1, 3}, 0x103},
        {{CDataRank::kClassList, 255, 255}, 0xFFFF},
        {{CDataRank::kGroupList, 2, 0}, 0x10200},
        {{CDataRank::kGroupList, 1, 0}, 0x10100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RankChoiceData(c.key), c.data) << c.data;
        EXPECT_EQ(RankKeyOf(c.data), c.key) << c.data;
    }
}

// Only a plain number above zero counts as single; a fraction, zero, empty text or letters do not.
TEST(Rankings, OnlyASingleNonZeroShareTakesShootOffs)
{
    const std::pair<const char*, bool> cases[] = {
        {"5", true}, {"12", true}, {"1/3", false}, {"1/4", false}, {"0", false},
        {"", false}, {"abc", false}, {"0/3", false},
    };
    for (const auto& [share, single] : cases)
        EXPECT_EQ(SingleShare(share), single) << share;
}

// Leading spaces are skipped and digits are read up to the first non-digit. A minus sign reads as
// 0, and anything above 32767 is held at 32767.
TEST(Rankings, ShootOffNumbersAreTheLeadingDigitsHeldToSixteenBits)
{
    const std::pair<const char*, int> cases[] = {
        {"2", 2},      {"  7  ", 7},        {"abc", 0},    {"", 0},      {"12abc", 12},
        {"-3", 0},     {"99999", 32767},    {"32767", 32767},
        // Only the first 30 characters count.
        {"                              5", 5}, {"000000000000000000000000000001", 1},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(ShootOffNumber(text), number) << "'" << text << "'";
}

// Rules 0 to 3 show ranking[1] as tenths, 953 giving "95.3". Rules 4 to 7 show the second series
// value over the first, {3, 6} giving "6/3", and "0/0" when there are none.
TEST(Rankings, PointsAreTenthsOrHitsOverInnerHitsByTheRule)
{
    ResultRow row;
    row.ranking[1] = 953;
    row.series = {3, 6};
    for (int rule : {0, 1, 2, 3})
        EXPECT_EQ(PointsText(row, rule), "95.3") << rule;
    for (int rule : {4, 5, 6, 7})
        EXPECT_EQ(PointsText(row, rule), "6/3") << rule;
    EXPECT_EQ(TenthsText(0), "0.0");
    EXPECT_EQ(TenthsText(-15), "-1.5");
    row.series.clear();
    EXPECT_EQ(PointsText(row, 4), "0/0");
}

// The lists fixture's competition 1, opened as the program opens it.
class RankingsOnFixture : public bvtest::InTempFolder {
protected:
    // The fixture is built in work and the test runs inside it, since the tool calls name the
    // competition as "." and its files by relative path.
    void SetUp() override
    {
        const std::string work = folder.File("work");
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(work, &log), 0) << log;
        std::filesystem::current_path(work);
        Tool("cfg set Common/User.bvc 1 1 530 1");
        comp.SetProfile(&profile);
        ASSERT_EQ(comp.Open(), 0);
        comp.RefreshEvents();
    }
    // Runs the tool, reports a failing status with its arguments and error text without stopping
    // the test, and returns what it printed.
    static std::string Tool(const std::string& args)
    {
        const bvtest::ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        return run.out;
    }
    // Each choice of event 1 becomes its UTF-8 text, an equals sign and its data, so 1281 is
    // 0x501: list 5, class 1.
    std::vector<std::string> Choices()
    {
        std::vector<std::string> texts;
        for (const RankChoice& choice : RankChoices(comp, *comp.GetEvent(1)))
            texts.push_back(platform::Cp1252ToUtf8(choice.text) + "=" + std::to_string(choice.data));
        return texts;
    }

    platform::MemoryProfileStore profile;
    CCompetition comp;
};

TEST_F(RankingsOnFixture, ListsOfOnePrizePerSoManyAreRankedOnlyWithGifts)
{
    // Class list 5 (1/3, gifts, Senior and Junior) only: lists 1 to 4 and 6
    // pay one prize per so many without gifts, and the combined lists too.
    EXPECT_EQ(Choices(), (std::vector<std::string>{"Sum Senior=1281", "Sum Junior=1282"}));

    // After these edits a list is offered when its share is a single number, or when it is a class
    // list that gives gifts.
    Tool("res prize . 1 class 1 Gifts=1");
    Tool("res prize . 1 class 2 Share=4");
    Tool("res prize . 1 group 1 Share=2 Gifts=1");
    Tool("res prize . 1 group 2 Gifts=1");  // a gift does not make a combined list rankable
    const std::string series = platform::Cp1252ToUtf8(comp.GetEvent(1)->Card().GetSeriesName(1));
    EXPECT_EQ(Choices(), (std::vector<std::string>{
                             "Sum Senior=257", "Sum Junior=258", "Sum Veteran=259",
                             series + " Senior=513", series + " Junior=514", series + " Veteran=515",
                             "Sum Senior=1281", "Sum Junior=1282", "Senior og junior A=65792"}));
}

TEST_F(RankingsOnFixture, EditsWriteTheRankRecordAndTheTeamsOwnSlot)
{
    CDataEvent& event = *comp.GetEvent(2);
    const RankKey key{CDataRank::kClassList, 1, 2};
    // Column 6 keeps only the leading digits, so " 2x " stores 2, and column 2 stores its text
    // trimmed; both land in one record for row 6 under this key.
    EXPECT_EQ(StoreRankEdit(event.Ranks(), key, 6, 1, " 2x "), 0);
    EXPECT_EQ(StoreRankEdit(event.Ranks(), key, 6, 2, "  Vant etter omskyting  "), 0);
    EXPECT_EQ(StoreRankEdit(event.Ranks(), key, 6, 3, "Liv"), 1);  // the name is not the rank file's
    // A tick in column 8 of row 9 needs no text; it sets the mark, which the tool shows as 1 on a
    // second record.
    EXPECT_EQ(StoreRankEdit(event.Ranks(), key, 9, 8, ""), 0);
    EXPECT_EQ(Tool("res ranks . 2"), "10\t1\t2\t6\t0\t2\tVant etter omskyting\n10\t1\t2\t9\t1\t0\t\n");
    // A tick again takes the mark away; the record stays where it is.
    EXPECT_EQ(StoreRankEdit(event.Ranks(), key, 9, 8, ""), 0);
    // The combined list's key gets a record of its own, appended after the class list's two; "abc"
    // reads as 0.
    EXPECT_EQ(StoreRankEdit(event.Ranks(), {CDataRank::kGroupList, 1, 0}, 9, 1, "abc"), 0);
    EXPECT_EQ(Tool("res ranks . 2"),
              "10\t1\t2\t6\t0\t2\tVant etter omskyting\n10\t1\t2\t9\t0\t0\t\n11\t1\t0\t9\t0\t0\t\n");

    // Team shooting 1 has Nordvik's shoot-off 1 (team 2) from the fixture.
    EXPECT_EQ(TeamShootOff(comp.TeamMembers(), 1, 2), 1);
    // The text is read as a number, so "abc" clears team 2's shoot-off to 0 and " 3 " gives team 3
    // a 3, each in its own slot of the members file.
    EXPECT_EQ(StoreTeamShootOff(comp.TeamMembers(), 1, 2, "abc"), 0);
    EXPECT_EQ(StoreTeamShootOff(comp.TeamMembers(), 1, 3, " 3 "), 0);
    EXPECT_EQ(TeamShootOff(comp.TeamMembers(), 1, 3), 3);
    const std::string members = Tool("res members . 1");
    EXPECT_NE(members.find("1\t101\t2\t0\t0\n"), std::string::npos) << members;
    EXPECT_NE(members.find("1\t101\t3\t3\t0\n"), std::string::npos) << members;
    EXPECT_EQ(Tool("res members . 2"), "");
}

TEST_F(RankingsOnFixture, PressRowsOfEveryEventAndTeamShootingWriteTheirOwnFiles)
{
    Tool("res prize . 2 class 1 Source=1 Classes=1,3");
    std::vector<std::string> rows;
    for (const PressRow& row : PressRows(comp))
        rows.push_back(std::to_string(row.event) + " " + platform::Cp1252ToUtf8(row.eventName) + " | " +
                       platform::Cp1252ToUtf8(row.label) + " | " + std::to_string(row.Key()));
    // Event 1's class lists 1 to 6 and combined lists 1 and 2, event 2's
    // class list, then the team shootings; shares and gifts do not matter.
    ASSERT_EQ(rows.size(), 22u) << ::testing::PrintToString(rows);
    // A row's key holds the event in the top byte and the list's choice data below it: event 1,
    // class list 1, class 1 gives 1<<24 | 0x101.
    EXPECT_EQ(rows.front(), "1 Felt 10 skudd | Sum Senior | " + std::to_string(1 << 24 | 1 << 8 | 1));
    EXPECT_EQ(rows[rows.size() - 6], "1 Felt 10 skudd | Senior og junior A | " + std::to_string(1 << 24 | 0x10100));
    EXPECT_EQ(rows[rows.size() - 3].substr(rows[rows.size() - 3].rfind('|')), "| " + std::to_string(2 << 24 | 0x103));
    // Team shootings come last, with event 0 and no event name. Their top byte is 0x81 or 0x82,
    // and their number sits in the second byte.
    EXPECT_EQ(rows[rows.size() - 2], "0  | Lagskyting Lagkonkurranse | " + std::to_string(0x81u << 24 | 1 << 8));
    EXPECT_EQ(rows.back(), "0  | Lagskyting Beste lag | " + std::to_string(0x82u << 24 | 2 << 8));

    // The rows are built again from the competition. The second last is team shooting 1, and the
    // third last is event 2's class list for class 3.
    const std::vector<PressRow> all = PressRows(comp);
    const PressRow& team = all[all.size() - 2];
    const PressRow& event2Veteran = all[all.size() - 3];
    // Each toggle flips the active flag in Team.bvc, which reads back as 1 and, after the second
    // toggle, as 0.
    EXPECT_EQ(TogglePressActive(comp, team), 0);
    // Spaces around the number are trimmed, so 99 is stored and shown as "99"; "alle" has no
    // digits and stores 0.
    EXPECT_EQ(StorePressPlaces(comp, event2Veteran, " 99 "), 0);
    EXPECT_EQ(Tool("cfg get Comp1/Team.bvc 35 1 1"), "1\n");
    EXPECT_EQ(Tool("cfg get Comp1/Prize2.bvc 37 1 4"), "99\n");
    EXPECT_EQ(PressCells(comp, event2Veteran)[PRESS_PLACES], "99");
    EXPECT_EQ(StorePressPlaces(comp, event2Veteran, "alle"), 0);
    EXPECT_EQ(Tool("cfg get Comp1/Prize2.bvc 37 1 4"), "0\n");
    EXPECT_EQ(TogglePressActive(comp, team), 0);
    EXPECT_EQ(Tool("cfg get Comp1/Team.bvc 35 1 1"), "0\n");
}

}  // namespace rankingstest
