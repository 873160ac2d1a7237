// The shot log's page, its rows' texts and which row goes on which page.
#include "foundation/cards/ShotListLayout.h"

#include "ShotLogFixture.h"
#include "platform/system/Codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shot_list_layout_test {

using namespace ShotListLayout;
using bvtest::TargetShot;

// Each case is the printer's horizontal and vertical offset and the left and top margins expected
// from them. With no offsets both margins are 150. Offsets of 60 and 40 leave 90 and 110. The last
// two cases pin what happens at and just past those 150s. In every case F is the left margin plus
// 10.
TEST(ShotListLayoutTest, MarginsFollowThePrintersOffsetsAndTheShapeSetsTheRows)
{
    struct Case {
        int ox, oy;
        int m, t;
    };
    for (const Case& c : {Case{0, 0, 150, 150}, Case{60, 40, 90, 110}, Case{155, 150, -5, 0}, Case{156, 151, 5, 0}}) {
        Page page = PageOf(2100, 2970, c.ox, c.oy);
        EXPECT_EQ(page.m, c.m) << c.ox;
        EXPECT_EQ(page.t, c.t) << c.oy;
        EXPECT_EQ(page.F, c.m + 10);
    }
    // An A4 sheet in tenths of a millimetre with no offsets. W and H come out 10 under the sheet's
    // width and height, and the taller shape is portrait with 68 rows.
    Page portrait = PageOf(2100, 2970, 0, 0);
    EXPECT_EQ(portrait.W, 2090);
    EXPECT_EQ(portrait.H, 2960);
    EXPECT_FALSE(portrait.landscape);
    EXPECT_EQ(portrait.rowsPerPage, 68);
    // k = (W - F) / (F + 935); x0 = F + 25 k, then each width times k.
    double k = (2090.0 - 160) / (160 + 935);
    // Here F is 160, so k = 1930 / 1095 ≈ 1.7626. That puts x[0] at about 204, and x[13] at
    // 1807.99, which the cast truncates to 1807; the test repeats the same double arithmetic so
    // truncation matches.
    EXPECT_EQ(portrait.x[0], static_cast<int>(160 + 25 * k));
    EXPECT_EQ(portrait.x[13], static_cast<int>(160 + 935 * k));
    // The same sheet turned: wider than tall, so landscape, with 45 rows a page.
    Page landscape = PageOf(2970, 2100, 0, 0);
    EXPECT_TRUE(landscape.landscape);
    EXPECT_EQ(landscape.rowsPerPage, 45);
}

// Each heading has the room up to its neighbour: none runs into another
// when it keeps to its room, on either shape of page.
TEST(ShotListLayoutTest, HeadingsHaveTheRoomOfTheirColumns)
{
    ShotListSettings settings;
    for (const Page& page : {PageOf(2100, 2970, 0, 0), PageOf(2970, 2100, 0, 0)}) {
        SCOPED_TRACE(page.landscape ? "landscape" : "portrait");
        std::vector<Heading> headings = Headings(settings, page);
        ASSERT_EQ(headings.size(), 11u);
        EXPECT_EQ(headings[0].text, settings.valueCaption);
        EXPECT_EQ(headings[4].text, settings.dateCaption);
        EXPECT_FALSE(headings[4].right);
        // A right-aligned heading's x is its right edge and its room reaches left from there; a
        // left-aligned one reaches right.
        int end = page.x[0];  // where the one before may end
        for (const Heading& h : headings) {
            SCOPED_TRACE(h.text);
            EXPECT_GT(h.room, 0);
            const int left = h.right ? h.x - h.room : h.x;
            EXPECT_GE(left, end);
            end = h.right ? h.x : h.x + h.room;
        }
        EXPECT_LE(end, page.W);
    }
}

// Every heading takes the one size at which all of them fit their rooms,
// half a point at a time below the largest.
TEST(ShotListLayoutTest, AllHeadingsShareTheLargestSizeAtWhichEachFits)
{
    // A letter is a tenth of a point wide in these units.
    auto width = [](std::string_view text, int tenths) { return static_cast<int>(text.size()) * tenths; };
    struct Case {
        const char* name;
        std::vector<Heading> headings;
        int tenths;
    };
    // Widths are letters times the size in tenths. Temperatur has 10 letters, so it needs 1100 at
    // 110 but 1050 at 105, and a room of 1070 gives 105. A room of 100 fits nothing down to 50, so
    // the smallest is returned.
    const Case cases[] = {
        {"all fit at the largest", {{"Val", 0, true, 400}, {"X", 0, true, 200}}, 120},
        {"one long heading takes all down", {{"Val", 0, true, 400}, {"Temperatur", 0, true, 1000}}, 100},
        {"between two steps: the step below", {{"Temperatur", 0, true, 1070}}, 105},
        {"none fits: the smallest", {{"Temperatur", 0, true, 100}}, 50},
    };
    // 120 is the largest size tried and 50 the smallest.
    for (const Case& c : cases)
        EXPECT_EQ(HeadingTenths(c.headings, 120, 50, width), c.tenths) << c.name;

    // At the smallest size a heading too wide for its room is cut to it.
    auto at50 = [&](std::string_view text) { return width(text, 50); };
    // At 50 a letter is 50 wide, so a room of 200 keeps four letters; a room of 10 keeps none.
    EXPECT_EQ(HeadingInRoom({"Maskinvare", 0, true, 200}, at50), "Mask");
    EXPECT_EQ(HeadingInRoom({"HW", 0, true, 200}, at50), "HW");
    EXPECT_EQ(HeadingInRoom({"Band", 0, true, 10}, at50), "");
}

TEST(ShotListLayoutTest, CoordinatesAreMillimetresWithThreeDecimals)
{
    // The third argument is the decimal separator, and the second divides the distance: 12345 at
    // 2.0 gives 24.690. A value under one millimetre keeps its leading 0, and a negative one its
    // minus sign.
    EXPECT_EQ(Millimetres(-1234, 1.0, "."), "-1.234");
    EXPECT_EQ(Millimetres(500, 1.0, ","), "0,500");
    EXPECT_EQ(Millimetres(0, 1.0, "."), "0.000");
    EXPECT_EQ(Millimetres(-40, 1.0, "."), "-0.040");
    EXPECT_EQ(Millimetres(12345, 2.0, "."), "24.690");  // shot at half the distance
}

// One row's inputs (mode, shot, and the n and r passed to Row) with the expected text of each
// column; an empty string means the column stays blank.
struct RowCase {
    const char* what;
    int mode;
    ShotRecord shot;
    int n, r;
    const char* mark;
    const char* number;
    const char* value;
    const char* x;
    const char* turn;
    const char* temperature;
    const char* sensors;
    const char* hardware;
    const char* band;
    const char* remarks;
};

// The shot is taken by value, so each case changes its own copy and plain stays as it was for the
// next case.
ShotRecord With(ShotRecord shot, auto change)
{
    change(shot);
    return shot;
}

TEST(ShotListLayoutTest, EveryColumnOfARow)
{
    const ShotRecord plain = TargetShot(1, 2, 1050, -1234, 500);
    // The degree sign is converted to the platform's code page so the expected bytes match what
    // Row writes.
    const std::string degrees = platform::Ansi("21°C");
    const RowCase cases[] = {
        {"plain", 0, plain, 2, 1, "[X]", " 1", "10,5", "-1.234", "12.34", degrees.c_str(), " 30: 30: 30", "3:07", "120", ""},
        {"counted in series 3, fired in 2", 0, With(plain, [](ShotRecord& s) { s.countingSeries = 3; }), 3, 4, "[X]",
         " 4 Serie 2", "10,5", "-1.234", "12.34", degrees.c_str(), " 30: 30: 30", "3:07", "120", ""},
        {"counts in no series", 0, With(plain, [](ShotRecord& s) { s.countingSeries = 0; }), 2, 1, "[  ]", " 1",
         "10,5", "-1.234", "12.34", degrees.c_str(), " 30: 30: 30", "3:07", "120", ""},
        {"without coordinates", 0, With(plain, [](ShotRecord& s) { s.flags |= CDataComp::kFlagNoCoordinates; }), 2,
         1, "[X]", " 1", "10,5", "", "", "", "", "", "", "Gen "},
        {"turning, marked", 1, With(plain, [](ShotRecord& s) { s.flags |= CDataComp::kFlagMarked; }), 2, 1, "[X]",
         " 1", "[10,5]", "-1.234", "-12.34", degrees.c_str(), " 30: 30: 30", "3:07", "120", "Turned "},
        {"turning with run counters", 129, With(plain, [](ShotRecord& s) {
             // With mode 129 and this data44, the turn column gains a two-digit prefix, 05, before
             // the position.
             s.shotAt = -1234;
             s.data44 = 0x85;
         }),
         2, 1, "[X]", " 1", "10,5", "-1.234", "05: -12.34", degrees.c_str(), " 30: 30: 30", "3:07", "120", ""},
        {"simulated frame shot, short advance", 0, With(plain, [](ShotRecord& s) {
             // The flags are replaced rather than ORed, so only the frame flag and 0x0200 are set,
             // giving both remarks and no others.
             s.flags = CDataComp::kFlagFrame | 0x0200;
         }),
         2, 1, "[X]", " 1", "10,5", "-1.234", "12.34", degrees.c_str(), " 30: 30: 30", "3:07", "120",
         "Sim Frameshot Small advance "},
        {"hardware data, four sensors, band marker", 0, With(plain, [](ShotRecord& s) {
             // Hardware data changes three columns at once: the temperature goes blank, the fourth
             // sensor appears, and the hardware and band columns show the new bytes.
             s.flags |= 0x0020 | 0x0100;
             s.data17 = 0xA6;
             s.sensorD = 31;
             // The top bit of data45 is what turns the band text into ">77".
             s.data45 = static_cast<int16_t>(0x8000 | 77);
         }),
         2, 1, "[X]", " 1", "10,5", "-1.234", "12.34", "", " 30: 30: 30: 31", "6", ">77", ""},
        {"no sensors, no temperature", 0, With(plain, [](ShotRecord& s) {
             // 255 marks an absent sensor, and a temperature of 12700 is shown blank.
             s.sensorA = s.sensorB = s.sensorC = 255;
             s.temperature = 12700;
         }),
         2, 1, "[X]", " 1", "10,5", "-1.234", "12.34", "", "", "3:07", "120", ""},
        {"one sensor", 0, With(plain, [](ShotRecord& s) { s.sensorB = s.sensorC = 255; }), 2, 1, "[X]", " 1", "10,5",
         "-1.234", "12.34", degrees.c_str(), " 30", "3:07", "120", ""},
        {"copied, weak signal", 0, With(plain, [](ShotRecord& s) {
             // The copied remark uses settings.copiedText and data41. Sensor values of 5 add
             // "Wrong pressure" and are padded to three places like 30.
             s.flags |= CDataComp::kFlagCopied;
             s.data41 = 9;
             s.sensorA = s.sensorB = s.sensorC = 5;
         }),
         2, 1, "[X]", " 1", "10,5", "-1.234", "12.34", degrees.c_str(), "  5:  5:  5", "3:07", "120",
         "Kopi (9) Wrong pressure"},
    };
    // Settings, values and card are shared by all cases; only the mode is set again each time.
    ShotListSettings settings;
    settings.copiedText = "Kopi";
    CDataComp values;
    const CardRecord card = bvtest::LogCard();
    for (const RowCase& c : cases) {
        // A fresh, cleared list per case, so earlier cases leave nothing behind; the shot always
        // sits in slot 0.
        ShotListRecord list;
        CDataComp::ClearShots(list);
        list.shots[0] = c.shot;
        settings.mode = c.mode;
        RowTexts row = Row(settings, values, card, list, 0, c.n, c.r, 0);
        EXPECT_EQ(row.mark, c.mark) << c.what;
        EXPECT_EQ(row.number, c.number) << c.what;
        EXPECT_EQ(row.value, c.value) << c.what;
        EXPECT_EQ(row.x, c.x) << c.what;
        EXPECT_EQ(row.turn, c.turn) << c.what;
        EXPECT_EQ(row.temperature, c.temperature) << c.what;
        EXPECT_EQ(row.sensors, c.sensors) << c.what;
        EXPECT_EQ(row.hardware, c.hardware) << c.what;
        EXPECT_EQ(row.band, c.band) << c.what;
        EXPECT_EQ(row.remarks, c.remarks) << c.what;
        // Date and time come from the fixture's shot and are the same in every case.
        EXPECT_EQ(row.date, "2026.12.10") << c.what;
        EXPECT_EQ(row.time, "14:05:01.07") << c.what;
    }
}

TEST(ShotListLayoutTest, RunNumbersCountFromTheSeriesFirstRun)
{
    struct Case {
        int first, shot, run;
    };
    // (a & 127) + (2 when the first's bit 7 is set, else 1) - (b & 127), plus 128 past a wrap.
    for (const Case& c : {Case{10, 10, 1}, Case{10, 12, 3}, Case{0x80 | 10, 12, 4}, Case{120, 3, 12}}) {
        ShotListSettings settings;
        settings.mode = 2;
        ShotListRecord list;
        CDataComp::ClearShots(list);
        // Slot 0 is the series' first run and slot 1 the shot whose run number is read, both in
        // series 1.
        list.shots[0] = TargetShot(1, 1, 1000, 0, 100);
        list.shots[0].data44 = static_cast<uint8_t>(c.first);
        list.shots[1] = TargetShot(2, 1, 1000, 0, 100);
        list.shots[1].data44 = static_cast<uint8_t>(c.shot);
        CDataComp values;
        EXPECT_EQ(Row(settings, values, bvtest::LogCard(), list, 1, 1, 2, 0).turn, std::to_string(c.run))
            << c.first << " " << c.shot;
    }
}

TEST(ShotListLayoutTest, UnnamedSeriesShowTheirNumber)
{
    ShotListSettings settings;
    // A default ShotListSettings shows series 20 as "Serie 20" and 21 as its bare number.
    EXPECT_EQ(settings.SeriesName(20), "Serie 20");
    EXPECT_EQ(settings.SeriesName(21), "21");
    // seriesNames is indexed from 0, so index 27 names series 28.
    settings.seriesNames[27] = "Finale";
    EXPECT_EQ(settings.SeriesName(28), "Finale");
    EXPECT_EQ(settings.SeriesName(29), "29");
}

// Copies, in plan order, the lines of one page and one kind.
std::vector<Line> LinesOfPage(const Plan& plan, int page, Line::Kind kind)
{
    std::vector<Line> lines;
    for (const Line& l : plan.lines)
        if (l.page == page && l.kind == kind)
            lines.push_back(l);
    return lines;
}

TEST(ShotListLayoutTest, RowsBreakToANewPageAndHeadingsCountTwoRows)
{
    // One series of 100 shots, landscape (45 rows a page): the heading
    // counts 2, so 44 rows fit the first page; the row that opens a page is
    // not counted there, so the second takes 47; the heading is not repeated.
    ShotListRecord list = bvtest::ShotsOf(100, 100);
    uint8_t order[CDataComp::kSlots];
    CDataComp::BuildShotOrder(list, order, false);
    Plan plan = PlanOf(list, order, 45);
    EXPECT_EQ(plan.pages, 3);
    EXPECT_EQ(LinesOfPage(plan, 1, Line::kRow).size(), 44u);
    EXPECT_EQ(LinesOfPage(plan, 2, Line::kRow).size(), 47u);
    // 44 + 47 + 9 make the 100 rows.
    EXPECT_EQ(LinesOfPage(plan, 3, Line::kRow).size(), 9u);
    EXPECT_EQ(LinesOfPage(plan, 1, Line::kHeading).size(), 1u);
    EXPECT_EQ(LinesOfPage(plan, 2, Line::kHeading).size(), 0u);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(LinesOfPage(plan, page, Line::kHead).size(), 1u) << page;
    // Rows are 3.5 mm apart from below the head; a heading takes 1.7 + 3.5 mm.
    std::vector<Line> first = LinesOfPage(plan, 1, Line::kRow);
    // In tenths of a millimetre: 17 is the 1.7 mm gap, and 35 the 3.5 mm row step.
    EXPECT_EQ(LinesOfPage(plan, 1, Line::kHeading)[0].y, 275 + 17);
    EXPECT_EQ(first[0].y, 275 + 17 + 35);
    EXPECT_EQ(first[1].y - first[0].y, 35);
    // Page 2 has no heading, so its first row sits right below the head at 275, and it is row 45
    // because page 1 held 44.
    EXPECT_EQ(LinesOfPage(plan, 2, Line::kRow)[0].y, 275);
    EXPECT_EQ(LinesOfPage(plan, 2, Line::kRow)[0].r, 45);

    // 70 shots in portrait (68 rows): two pages, also in series of ten.
    for (int perSeries : {70, 10}) {
        ShotListRecord seventy = bvtest::ShotsOf(70, perSeries);
        CDataComp::BuildShotOrder(seventy, order, false);
        EXPECT_EQ(PlanOf(seventy, order, 68).pages, 2) << perSeries;
    }
}

TEST(ShotListLayoutTest, ShotsAreListedUnderTheSeriesTheyCountIn)
{
    ShotListRecord list;
    CDataComp::ClearShots(list);
    list.shots[0] = TargetShot(1, 2, 1000, 0, 0);
    list.shots[1] = TargetShot(2, 2, 1000, 0, 0);
    list.shots[1].countingSeries = 3;  // fired in 2, counts in 3
    list.shots[2] = TargetShot(3, 1, 1000, 0, 0);
    list.shots[2].countingSeries = 0;  // a practice shot: listed with the series it was fired in
    uint8_t order[CDataComp::kSlots];
    CDataComp::BuildShotOrder(list, order, false);
    Plan plan = PlanOf(list, order, 68);
    std::vector<std::pair<int, int>> rows;  // series, slot
    for (const Line& l : plan.lines)
        if (l.kind == Line::kRow)
            rows.push_back({l.series, l.slot});
    // Pairs are series and slot. The practice shot fired in series 1 comes first, then series 2
    // with slot 0, and series 3 holds slot 1, fired in 2; each of the three series gets its
    // heading.
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{1, 2}, {2, 0}, {3, 1}}));
    EXPECT_EQ(LinesOfPage(plan, 1, Line::kHeading).size(), 3u);

    ShotListRecord none;
    CDataComp::ClearShots(none);
    CDataComp::BuildShotOrder(none, order, false);
    // With no shots the plan has no lines, yet still one page, and a last bottom of 0.
    Plan empty = PlanOf(none, order, 68);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.pages, 1);
    EXPECT_EQ(empty.lastBottom, 0);
}

}  // namespace
