// The programs a stand can be given and what each one sets: the value-system
// bytes (and the bytes it leaves), the text, the final, the stations held
// within the 100 series, and the value-system dialog's rows.
#include "results/screens/setup/EventPrograms.h"

#include "tests/results/screens/setup/SeriesCodes.h"

#include "results/data/ResStrings.h"
#include "results/screens/setup/ValueSystems.h"

#include <gtest/gtest.h>

#include <string>

namespace eventprogramstest {

using results::SeriesValueSystems;
using results::StationCounts;

// Filled in before a program is chosen, to see which bytes it leaves.
constexpr uint8_t kUntouched = 0xEE;
// Each byte becomes one character through bvtest::SeriesCodes, so a byte still holding kUntouched
// reads as '.' and the case tables can show which bytes a program leaves alone.
std::string Codes(const SeriesValueSystems& bytes, size_t n) { return bvtest::SeriesCodes(bytes, n); }

// One row of the program table: the organisation type and program number passed to ApplyProgram,
// the station counts it is given, and the bytes, text code and final flag it must produce.
struct ProgramCase {
    int orgType;
    int program;
    // Only the station programs (15 and 16 of types 2 and 6) get counts; for example {6, 2} on
    // type 2 program 16 gives six '7' bytes followed by two 'a' bytes.
    StationCounts counts;
    const char* codes;  // the first 20 bytes after the choice
    // Every row with -1 also expects "....................", because those programs set no
    // value-system byte at all.
    int textCode;       // -1: the text is left
    bool finalOff;
};

const ProgramCase kPrograms[] = {
    {1, 0, {}, "22222...............", results::kValueSystemDfs, false},
    {1, 3, {}, "22222...............", results::kValueSystemDfs, false},
    {1, 4, {}, "22222...............", results::kValueSystemDfs, true},
    {1, 8, {}, "77777...............", results::kValueSystemField, true},
    {1, 9, {}, "7777777.............", results::kValueSystemField, false},
    {1, 12, {}, "bb..................", results::kValueSystemHits, true},
    {1, 13, {}, "9...................", results::kValueSystemTime, true},
    {1, 14, {}, "....................", -1, false},
    {2, 0, {}, "....................", 0, false},
    {2, 1, {}, "000000..............", 0, false},
    {2, 3, {}, "000000000000........", 0, false},
    {2, 4, {}, "00000000000000......", 0, false},
    {2, 6, {}, "000000000...........", 0, false},
    {2, 15, {10, 0}, "7777777777..........", results::kValueSystemField, true},
    {2, 16, {6, 2}, "777777aa............", results::kValueSystemField, true},
    {6, 14, {}, "000000000000........", 0, false},
    {6, 16, {3, 1}, "777a................", results::kValueSystemField, true},
    {3, 0, {}, "....................", -1, false},
    {3, 1, {}, "777777a.............", results::kValueSystemField, true},
    {3, 2, {}, "777777..............", results::kValueSystemField, true},
    {3, 3, {}, "44..................", results::kValueSystemMoose, false},
    {4, 0, {}, "....................", -1, false},
    {5, 1, {}, "....................", -1, false},
};

TEST(EventProgramsTest, EachProgramSetsItsFirstSeriesTextAndFinal)
{
    // Each case starts from a freshly filled array, so a '.' in the expected codes proves the
    // program left that byte alone rather than one set by an earlier case.
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE("type " + std::to_string(c.orgType) + " program " + std::to_string(c.program));
        SeriesValueSystems bytes;
        bytes.fill(kUntouched);
        results::ProgramOutcome outcome = results::ApplyProgram(c.orgType, c.program, c.counts, bytes);
        // Only the first 20 bytes are compared here; the hundred-series test checks byte 99.
        EXPECT_EQ(Codes(bytes, 20), c.codes);
        EXPECT_EQ(outcome.textCode, c.textCode);
        EXPECT_EQ(outcome.finalOff, c.finalOff);
    }
}

TEST(EventProgramsTest, TheSetUpTextNamesFieldForAHuntingStandWithoutProgram)
{
    // SetUpTextCode is not the same as ApplyProgram's textCode: type 3 program 0 names the field
    // system here, though ApplyProgram returns -1 for it and sets no byte.
    EXPECT_EQ(results::SetUpTextCode(3, 0), results::kValueSystemField);
    EXPECT_EQ(results::SetUpTextCode(3, 3), results::kValueSystemMoose);
    EXPECT_EQ(results::SetUpTextCode(2, 0), 0);
    EXPECT_EQ(results::SetUpTextCode(4, 0), -1);
}

TEST(EventProgramsTest, StationsAreHeldWithinTheHundredSeries)
{
    struct Case {
        int orgType;
        int program;
        StationCounts in;
        StationCounts held;
        int series;
    };
    // Stations are capped at 100 first, and ranking stations only fill what is left: {60, 50}
    // becomes {60, 40}, and {100, 5} becomes {100, 0}. Program 15 keeps its ranking count
    // untouched. The series count is stations plus ranking for program 16 (6 + 2 = 8) and stations
    // alone for program 15 (12).
    const Case cases[] = {
        {2, 16, {6, 2}, {6, 2}, 8},
        {2, 16, {60, 50}, {60, 40}, 100},
        {6, 16, {100, 5}, {100, 0}, 100},
        {2, 16, {150, 0}, {100, 0}, 100},
        {2, 15, {150, 50}, {100, 50}, 100},  // no ranking stations on this program
        {2, 15, {12, 0}, {12, 0}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.stations) + " + " + std::to_string(c.in.ranking));
        StationCounts held = results::HoldStations(c.orgType, c.program, c.in);
        EXPECT_EQ(held.stations, c.held.stations);
        EXPECT_EQ(held.ranking, c.held.ranking);
        EXPECT_EQ(results::ProgramSeriesCount(c.orgType, c.program, held), c.series);
        SeriesValueSystems bytes;
        bytes.fill(kUntouched);
        results::ApplyProgram(c.orgType, c.program, held, bytes);
        // Index 99 is the hundredth series. It is written only when the held counts reach 100
        // series, so in the {6, 2} case it keeps kUntouched.
        EXPECT_EQ(bytes[99] != kUntouched, c.series == 100);
    }
    EXPECT_TRUE(results::UsesStations(6, 15));
    EXPECT_FALSE(results::UsesRankingStations(6, 15));
    EXPECT_TRUE(results::UsesRankingStations(2, 16));
    EXPECT_FALSE(results::UsesStations(3, 1));
    EXPECT_FALSE(results::UsesStations(1, 15));
}

TEST(EventProgramsTest, AFinalIsRefusedOrGivenTheSeriesAfterTheProgram)
{
    struct Case {
        int orgType;
        int program;
        bool refused;
        int series;
    };
    // Where a final is allowed, its series is one past the bytes ApplyProgram sets: type 2 program
    // 1 sets six bytes and gets 7, and program 3 sets twelve and gets 13. Type 1 program 9 is not
    // refused, yet it gets series 0.
    const Case cases[] = {
        {1, 4, true, 0},   {1, 8, true, 0},    {1, 10, true, 0},  {1, 9, false, 0},  {1, 12, false, 0},
        {2, 1, false, 7},  {2, 2, false, 0},   {2, 3, false, 13}, {2, 4, false, 15}, {2, 6, false, 10},
        {6, 14, false, 13}, {6, 10, false, 7}, {2, 15, false, 0}, {3, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.orgType) + " program " + std::to_string(c.program));
        EXPECT_EQ(results::RefusesFinal(c.orgType, c.program), c.refused);
        EXPECT_EQ(results::FinalSeries(c.orgType, c.program), c.series);
    }
}

TEST(EventProgramsTest, TheValueSystemDialogCountsRowsByThePagesProgramNumbers)
{
    struct Case {
        int orgType;
        int program;
        int given;
        int rows;
        int wordId;
    };
    const Case cases[] = {
        {1, 9, 0, 7, results::IDS_SERIES_HOLD},
        {1, 10, 0, 5, results::IDS_SERIES_HOLD},
        {1, 2, 0, 5, results::IDS_CARD_SERIES},
        {1, 5, 0, 4, results::IDS_CARD_SERIES},
        {1, 12, 0, 1, results::IDS_CARD_SERIES},
        // Each count belongs to the page's program of that many series.
        {2, 2, 0, 6, results::IDS_CARD_SERIES},
        {2, 3, 0, 12, results::IDS_CARD_SERIES},
        {2, 4, 0, 14, results::IDS_CARD_SERIES},
        {2, 6, 0, 9, results::IDS_CARD_SERIES},
        {6, 14, 0, 12, results::IDS_CARD_SERIES},
        {2, 15, 10, 10, results::IDS_CARD_SERIES},
        {6, 16, 8, 8, results::IDS_CARD_SERIES},
        // Outside the table: the rows given, else the series the program sets.
        {2, 1, 0, 6, results::IDS_CARD_SERIES},
        {3, 1, 0, 7, results::IDS_CARD_SERIES},
        {3, 3, 0, 2, results::IDS_CARD_SERIES},
        {4, 0, 5, 5, results::IDS_CARD_SERIES},
        {5, 1, 0, 0, results::IDS_CARD_SERIES},
        {2, 16, 250, 100, results::IDS_CARD_SERIES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.orgType) + " program " + std::to_string(c.program));
        // The rows follow the series count: type 2 program 3 gives 12 rows against FinalSeries 13.
        // A given count of 250 on type 2 program 16 is capped at 100.
        results::ValueSystemRows rows = results::ValueSystemRowsFor(c.orgType, c.program, c.given);
        EXPECT_EQ(rows.rows, c.rows);
        EXPECT_EQ(rows.wordId, c.wordId);
    }
}

TEST(EventProgramsTest, ProgramListsFollowTheOrganisationType)
{
    struct Case {
        int orgType;
        size_t items;
        const char* last;
    };
    // Every list begins with "Tom". Type 4 and the unknown type 0 get only that entry. Types 2 and
    // 6 share a length and a last name but differ at index 3.
    const Case cases[] = {
        {1, 14, "Felthurtig"},
        {2, 17, "Feltpistol m/poenghold"},
        {6, 17, "Feltpistol m/poenghold"},
        {3, 4, "Elgbane fast og l\xF8pende"},
        {4, 1, "Tom"},
        {0, 1, "Tom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orgType);
        auto names = results::ProgramNames(c.orgType);
        ASSERT_EQ(names.size(), c.items);
        EXPECT_STREQ(names.front(), "Tom");
        EXPECT_STREQ(names.back(), c.last);
    }
    EXPECT_STREQ(results::ProgramNames(2)[3], "Helmatch");
    EXPECT_STREQ(results::ProgramNames(6)[3], "Match (3x40)");
    EXPECT_STREQ(results::ProgramNames(1)[9], "Finfelt 42 skudd");
}

}  // namespace eventprogramstest
