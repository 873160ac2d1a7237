// The results form's decisions without a window: the grid layout each mix
// of value systems asks for, how each series row may be typed, and the
// card's cells and sums against bvtool's reading of the same card.
#include "tests/results/screens/results/ResultsFixture.h"

#include "platform/files/ProfileStore.h"
#include "results/data/Competition.h"
#include "results/registers/DataClub.h"
#include "results/screens/results/ResultColumns.h"
#include "results/screens/results/ResultSheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace resultsheettest {
namespace {

using namespace results;

// A layout case has one value system per series and the layout expected for that mix.
struct LayoutCase {
    const char* name;
    std::vector<int> systems;
    bool hitMode, timeFlag;
    std::vector<std::string> headers;
};

// Shot columns follow the widest system: 10 for whole rings, 5 for moose decimal alone, and 1 for
// points or an unknown system. With no series there are none. Field, time and pole systems switch
// to hit mode, where the first header reads "Hold" and there is no Sum or Tot column. Time in the
// mix makes the hits header "Tid(sek)", and pole hits add ring columns 4 to 10 after the inner
// hits.
TEST(ResultColumns, TheValueSystemsDecideTheColumnsAndTheirHeaders)
{
    const LayoutCase cases[] = {
        {"no series", {}, false, false, {"Serie", "Sum", "Tot"}},
        {"whole rings", {0, 2}, false, false,
         {"Serie", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Sum", "Tot"}},
        {"moose decimal alone", {5}, false, false, {"Serie", "1", "2", "3", "4", "5", "Sum", "Tot"}},
        {"moose whole rings", {4}, false, false,
         {"Serie", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Sum", "Tot"}},
        {"points keep value mode", {10}, false, false, {"Serie", "1", "Sum", "Tot"}},
        {"time alone", {9, 9}, true, true, {"Hold", "Tid(sek)"}},
        {"field", {7, 8}, true, false, {"Hold", "Treff", "/", "Inner"}},
        {"field beside time", {7, 9}, true, true, {"Hold", "Tid(sek)", "/", "Inner"}},
        {"pole hits beside rings", {11, 0}, true, false,
         {"Hold", "Treff", "/", "Inner", "4", "5", "6", "7", "8", "9", "10"}},
        {"an unknown system needs one cell", {42}, false, false, {"Serie", "1", "Sum", "Tot"}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultLayout layout = DefineColumns(c.systems);
        EXPECT_EQ(layout.hitMode, c.hitMode);
        EXPECT_EQ(layout.timeFlag, c.timeFlag);
        std::vector<std::string> headers;
        for (const ResultColumn& column : layout.columns)
            headers.push_back(column.header);
        EXPECT_EQ(headers, c.headers);
        // In value mode Sum follows the shot columns and Tot follows Sum. For whole rings that
        // gives shotColumns 10, so Sum is column 11 and Tot is column 12, matching the headers.
        // Hit mode marks both as -1.
        EXPECT_EQ(layout.sumColumn, c.hitMode ? -1 : layout.shotColumns + 1);
        EXPECT_EQ(layout.totalColumn, c.hitMode ? -1 : layout.shotColumns + 2);
        ASSERT_FALSE(layout.columns.empty());
        // Column 0 holds the series or hold name in every layout: left text, 100 wide, kind 0.
        EXPECT_TRUE(layout.columns[0].leftText);
        EXPECT_EQ(layout.columns[0].width, 100);
        EXPECT_EQ(layout.columns[0].kind, 0);
    }
}

// For field alone the columns are name, hits, slash and inner hits, so LastColumn is 3.
TEST(ResultColumns, HitModeHasAFixedSlashBetweenHitsAndLeftAlignedInnerHits)
{
    const std::vector<int> field = {7};
    const ResultLayout hits = DefineColumns(field);
    ASSERT_EQ(hits.LastColumn(), 3);
    EXPECT_EQ(hits.columns[1].kind, GRID_VALUE);
    EXPECT_EQ(hits.columns[1].width, 50);
    EXPECT_EQ(hits.columns[2].kind, GRID_FIXED);
    EXPECT_EQ(hits.columns[2].width, 15);
    EXPECT_EQ(hits.columns[2].align, GridAlign::Center);
    EXPECT_EQ(hits.columns[3].kind, GRID_VALUE);
    EXPECT_TRUE(hits.columns[3].leftText);
    EXPECT_EQ(hits.columns[3].align, GridAlign::Left);

    const std::vector<int> rings = {1};
    const ResultLayout values = DefineColumns(rings);
    for (int c = 1; c <= 10; ++c) {
        EXPECT_EQ(values.columns[static_cast<size_t>(c)].kind, GRID_VALUE);
        EXPECT_EQ(values.columns[static_cast<size_t>(c)].width, 35);
        EXPECT_FALSE(values.columns[static_cast<size_t>(c)].leftText);
    }
    // The Sum and Tot columns share kind 0 with the name column rather than GRID_VALUE.
    EXPECT_EQ(values.columns[11].kind, 0);
    EXPECT_EQ(values.columns[12].kind, 0);
}

// RowRuleFor gives the last column a row can be typed in, and which columns are limited. Most
// systems stop at their shot count; moose whole rings with 0 shots stop at 0. Field (7) ends at 3,
// with hits in column 1 and inner hits in column 3 limited around the slash. System 8 ends at 1
// with column 1 limited. Time, points and pole hits end at 1 whatever the shot count.
TEST(ResultColumns, EachSeriesRowEndsWhereItsSystemStopsTyping)
{
    struct Case {
        int system, shots, last;
        std::vector<int> limited;
    };
    const Case cases[] = {
        {0, 10, 10, {}}, {1, 6, 6, {}},  {5, 5, 5, {}},   {4, 0, 0, {}},  {7, 6, 3, {1, 3}},
        {8, 4, 1, {1}},  {9, 1, 1, {}},  {10, 20, 1, {}}, {11, 3, 1, {}}, {12, 7, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "system " << c.system);
        const SeriesRowRule rule = RowRuleFor(c.system, c.shots);
        EXPECT_EQ(rule.lastColumn, c.last);
        EXPECT_EQ(rule.limitedColumns, c.limited);
    }
    // Totals are counted in tenths: 1234 reads "123" in whole rings and "123.4" in decimal. Zero
    // in decimal still shows its tenth, as "0.0".
    EXPECT_EQ(RunningTotalText(1234, false), "123");
    EXPECT_EQ(RunningTotalText(1234, true), "123.4");
    EXPECT_EQ(RunningTotalText(0, true), "0.0");
}

// Each test builds the shared fixture competition with bvtool and opens it against an in-memory
// profile.
class ResultSheetTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        resultstest::MakeResultsFolder();
        // The profile is attached before Open.
        comp.SetProfile(&profile);
        ASSERT_EQ(comp.Open(), 0);
    }

    CResultSheet SheetOf(int n)
    {
        // The events are refreshed on every call, since the tests write shots with bvtool after
        // SetUp has opened the competition.
        comp.RefreshEvents();
        CDataEvent* event = comp.GetEvent(n);
        EXPECT_NE(event, nullptr);
        CResultSheet sheet(event->Card(), comp.Comp(), event->Settings(), n);
        // The rows that Rows, Sums and the cells rely on come from DefineSeries, so it runs before
        // the sheet is handed out.
        sheet.DefineSeries();
        return sheet;
    }

    platform::MemoryProfileStore profile;
    CCompetition comp;
};

TEST_F(ResultSheetTest, CellsSumsAndTotalsAreThoseOfTheCardTool)
{
    struct Case {
        int event, target, resultType;
        std::vector<std::string> shots;  // "SERIES SHOT TEXT"
        int32_t startNr;
        bool decimal;
    };
    // The cases are: event 1 target 2 in value mode with an X and tenth values, which whole rings
    // must show by the tool's rules; event 6, a decimal final; and event 1 target 1, an empty
    // card.
    const Case cases[] = {
        {1, 2, 1, {"1 1 10", "1 2 9", "1 3 X", "1 4 8", "1 5 7", "2 1 6", "2 2 10", "3 1 10.4", "3 2 9.8"}, 101, false},
        {6, 1, 0, {"1 1 10.9", "1 2 8.3", "2 1 9.9"}, 101, true},
        {1, 1, 1, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << c.event << " target " << c.target);
        std::vector<std::string> shots;
        for (const std::string& shot : c.shots)
            shots.push_back("res shot . " + std::to_string(c.event) + " 1 " + std::to_string(c.target) + " " + shot);
        // For the empty card bvtool is not run, and the sheet must match the tool's reading of a
        // card with no shots.
        if (!shots.empty())
            resultstest::Tools(shots);
        CResultSheet sheet = SheetOf(c.event);
        sheet.LoadCard(1, c.target);
        const SheetSums sums = sheet.Sums(c.startNr, c.resultType);
        const resultstest::ToolCard card = resultstest::ReadToolCard(
            ". " + std::to_string(c.event) + " 1 " + std::to_string(c.target) + " --kind 1 --start " +
            std::to_string(c.startNr));
        const auto& rows = sheet.Rows();
        ASSERT_EQ(sums.seriesSums.size(), rows.size());
        int running = 0;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const int s = r + 1;
            EXPECT_EQ(sums.seriesSums[static_cast<size_t>(r)], card.SumText(s)) << s;
            // The running total adds the tool's sums in tenths, and each row's running text must
            // equal RunningTotalText of that sum in the event's mode.
            running += card.Sum(s);
            EXPECT_EQ(sums.runningTotals[static_cast<size_t>(r)], RunningTotalText(running, c.decimal)) << s;
            for (int k = 1; k <= rows[static_cast<size_t>(r)].shots; ++k)
                EXPECT_EQ(sheet.ShotCell(r, k), card.ShotText(s, k)) << s << "." << k;
            // Cells past a row's shot count, up to column 10, must stay empty.
            for (int k = rows[static_cast<size_t>(r)].shots + 1; k <= 10; ++k)
                EXPECT_EQ(sheet.ShotCell(r, k), "") << s << "." << k;
        }
        EXPECT_EQ(sums.total, RunningTotalText(running, c.decimal));
        // A sub-sum is empty where the tool printed no line for that sub-event.
        for (int k = 1; k <= CResultSheet::kSubSums; ++k)
            EXPECT_EQ(sums.subSums[static_cast<size_t>(k - 1)], card.subs.count(k) ? card.SubText(k) : "") << k;
    }
}

// Event 2 is field. Series 1 gets shots 1 and 3, which show on either side of a fixed "/".
TEST_F(ResultSheetTest, HitSeriesShowASlashAndNoTotals)
{
    resultstest::Tool("res shot . 2 1 1 1 1 5");
    resultstest::Tool("res shot . 2 1 1 1 3 2");
    CResultSheet sheet = SheetOf(2);
    ASSERT_EQ(sheet.Rows().size(), 3u);
    EXPECT_EQ(sheet.Rows()[0].name, "Hold 1");
    EXPECT_FALSE(sheet.ShowsTotals());
    sheet.LoadCard(1, 1);
    const resultstest::ToolCard card = resultstest::ReadToolCard(". 2 1 1 --kind 1");
    EXPECT_EQ(sheet.ShotCells(0), (std::vector<std::string>{card.ShotText(1, 1), "/", card.ShotText(1, 3)}));
    // Row 3 is the rapid-fire time hold with one shot, so only its first cell is filled.
    EXPECT_EQ(sheet.ShotCells(2), (std::vector<std::string>{card.ShotText(3, 1), "", ""}));
    const SheetSums sums = sheet.Sums(101, 0);
    // In hit mode the total and the running totals are empty, but each series still shows its own
    // sum.
    EXPECT_EQ(sums.total, "");
    EXPECT_EQ(sums.runningTotals, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(sums.seriesSums[0], card.SumText(1));
    // "Treff" is the fixture's only sub-event (--sub Treff=1.2), so sub-event 2 has no caption.
    EXPECT_EQ(sheet.SubEventCaption(1), "Treff");
    EXPECT_EQ(sheet.SubEventCaption(2), "");
}

// In these cases totals show for events 1 (systems 0 and 1) and 3 (system 5). They do not show for
// events 2 and 5 (field and time, in hit mode) or for event 8, whose points series (system 10)
// hides the totals though the layout stays in value mode.
TEST_F(ResultSheetTest, TotalsAreShownOnlyWhenNoSeriesIsScoredFromFieldOn)
{
    struct Case {
        int event;
        bool totals, hitMode;
    };
    for (const Case& c : {Case{1, true, false}, Case{3, true, false}, Case{2, false, true}, Case{5, false, true},
                          Case{8, false, false}}) {
        SCOPED_TRACE(c.event);
        CResultSheet sheet = SheetOf(c.event);
        EXPECT_EQ(sheet.ShowsTotals(), c.totals);
        EXPECT_EQ(sheet.Layout().hitMode, c.hitMode);
        sheet.LoadCard(1, 1);
        // Even on the free target 1, shown totals are non-empty text, and hidden ones are empty.
        const SheetSums sums = sheet.Sums(0, 0);
        EXPECT_EQ(sums.total.empty(), !c.totals);
        for (const std::string& running : sums.runningTotals)
            EXPECT_EQ(running.empty(), !c.totals);
    }
}

TEST_F(ResultSheetTest, TheHolderIsReadFromTheEntryTheShooterAndTheRegisters)
{
    CDataClub clubs;
    // The club register is loaded for the competition's organisation type before any lookup.
    clubs.LoadClubs(comp.orgType);
    comp.RefreshEvents();
    CDataEvent& event = *comp.GetEvent(1);
    struct Case {
        int relay, target;
        int32_t startNr;
        const char* name;
        const char* club;
        const char* className;
    };
    // Target 2 is Kari, with club 12 named from the register and class Senior. Target 3 is Ola,
    // whose club 99 is not in the register and who has no class, so both are empty. Free target 1
    // and target 0, which is outside 1-4, both give start number 0 and empty texts.
    const Case cases[] = {
        {1, 2, 101, "Kari Nordmann", "Vestre Skytterlag", "Senior"},
        {1, 3, 102, "Ola Hansen", "", ""},
        {1, 1, 0, "", "", ""},
        {1, 0, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const CardHolder holder = HolderOfTarget(comp, clubs, event, c.relay, c.target);
        EXPECT_EQ(holder.startNr, c.startNr);
        EXPECT_EQ(holder.name, c.name);
        EXPECT_EQ(holder.club, c.club);
        EXPECT_EQ(holder.className, c.className);
    }
}

}  // namespace
}  // namespace resultsheettest
