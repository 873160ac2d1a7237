// The lane list's columns in a narrow list: what only names gives way so that
// each view keeps in sight what it is for, the shots of the shots view, the
// sums and place of the sums view.
#include "range/views/LaneColumns.h"

#include "foundation/comp/DataComp.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace {

using LaneColumns::Column;
using LaneColumns::FitRoom;

// Every letter 5 pixels wide.
int Letters(std::string_view text) { return static_cast<int>(text.size()) * 5; }

Column Col(uint8_t code, const char* header, const char* sample, bool right) { return {code, header, sample, right}; }

std::vector<int> OwnWidths(const std::vector<Column>& columns)
{
    std::vector<int> own;
    for (const Column& c : columns)
        own.push_back(LaneColumns::ColumnWidth(c, Letters));
    return own;
}

TEST(LaneColumnsFit, TheSumsViewKeepsItsSumsAndPlace)
{
    // Lane, relay, series, count, name, series sum, total, place.
    const std::vector<Column> columns = {
        Col(LaneColumns::kLane, "Lane", "X 44", true), Col(91, "Durchg.", "4444", true),
        Col(93, "Serie", "Prøveskudd Nr.1", false),   Col(92, "Schüsse", "44", true),
        Col(20, "Name", "Aaaaaaaaaaaaaaaaaaaaaa", false), Col(30, "Serie", "444.44", true),
        Col(31, "Total", "1444.44", true),             Col(32, "Platz", "44", true)};
    const std::vector<int> own = OwnWidths(columns);
    const int natural = std::accumulate(own.begin(), own.end(), 0);
    struct Case {
        const char* what;
        int room;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"room enough: as they are", natural, own},
        // 40 short: the name, the widest text, gives down to the series' width,
        // then both alike.
        {"a little short", natural - 40, {39, 47, 78, 52, 78, 37, 38, 37}},
        // Both texts down to five letters, then the headers wider than their
        // numbers are cut, the widest first, down to the numbers.
        {"much too short", 250, {39, 28, 28, 28, 28, 33, 38, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LaneColumns::Fitting fitting = LaneColumns::FitWidths(columns, own, {.room = c.room, .view = 4}, Letters);
        EXPECT_EQ(fitting.widths, c.widths);
        EXPECT_TRUE(fitting.inSight);
        EXPECT_LE(std::accumulate(fitting.widths.begin(), fitting.widths.end(), 0), c.room);
        // The numbers keep their own width: the sums and the place are read whole.
        for (size_t i = 5; i < columns.size(); ++i)
            EXPECT_GE(fitting.widths[i], Letters(columns[i].sample) + 3) << i;
    }
}

// The shots view on a narrow list: the ten shots stay in sight, down to the
// widest text the lanes' value system gives, while the sums after them may
// stand beyond the edge; the series' name goes entirely only when allowed,
// and never leaves a sliver.
TEST(LaneColumnsFit, TheShotsViewKeepsItsTenShots)
{
    std::vector<Column> columns = {Col(LaneColumns::kLane, "Lane", "X 44", true), Col(91, "Durchg.", "4444", true),
                                   Col(93, "Serie", "Prøveskudd Nr.1", false), Col(92, "Schüsse", "44", true)};
    for (int shot = 1; shot <= 10; ++shot)
        columns.push_back(Col(static_cast<uint8_t>(shot), std::to_string(shot).c_str(), "10,44*", true));
    columns.push_back(Col(30, "Serie", "444.44", true));
    columns.push_back(Col(31, "Total", "1444.44", true));
    const std::vector<int> own = OwnWidths(columns);
    // A value system of tenths with starred tens: "*10,4" at the widest.
    const std::vector<std::string> tenths = {"4,4", "44,4", "*44,4", "*4,4"};
    struct Case {
        const char* what;
        int room;
        bool hideNames;
        std::vector<int> fixed;  // lane, relay, series, count
        int shot;                // each of the ten
        bool inSight;
    };
    const Case cases[] = {
        // The series down to five letters, then the headers over numbers and
        // the shots down to "*10,4"; the sums keep their width beyond the edge.
        {"the ten shots fit", 400, false, {39, 26, 28, 27}, 28, true},
        {"short, the series kept", 360, false, {39, 23, 28, 13}, 28, false},
        // The series would keep five pixels: it goes.
        {"short, the series given up", 360, true, {39, 23, 0, 13}, 28, true},
        {"too short for anything", 350, true, {39, 23, 0, 13}, 28, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FitRoom fit{.room = c.room, .view = 3, .shotTexts = tenths, .hideNames = c.hideNames};
        const LaneColumns::Fitting fitting = LaneColumns::FitWidths(columns, own, fit, Letters);
        EXPECT_EQ(std::vector<int>(fitting.widths.begin(), fitting.widths.begin() + 4), c.fixed);
        for (size_t i = 4; i < 14; ++i)
            EXPECT_EQ(fitting.widths[i], c.shot) << "shot " << i - 3;
        EXPECT_EQ(std::vector<int>(fitting.widths.begin() + 14, fitting.widths.end()),
                  std::vector<int>(own.begin() + 14, own.end()));
        EXPECT_EQ(fitting.inSight, c.inSight);
    }
    // Without the lanes' value systems the shots keep their sample's width.
    const LaneColumns::Fitting unknown = LaneColumns::FitWidths(columns, own, {.room = 300, .view = 3}, Letters);
    EXPECT_EQ(unknown.widths[4], Letters("10,44*") + 3);
    EXPECT_FALSE(unknown.inSight);
}

TEST(LaneColumnsFit, ShotShapesAreTheValueSystemsTexts)
{
    CDataComp comp;
    comp.decimalSeparator = ",";
    auto shapes = [&](int system) {
        return LaneColumns::ShotShapes([&](int value) {
            std::string text;
            comp.ValueText(value, system, text);
            return text;
        });
    };
    EXPECT_EQ(shapes(1), (std::vector<std::string>{"4,4", "44,4", "*44,4", "*4,4"}));
    EXPECT_EQ(shapes(5), (std::vector<std::string>{"4", "*4"}));
    EXPECT_EQ(shapes(6), (std::vector<std::string>{"4,44", "44,44", "*44,44", "*4,44"}));
    // A system the list does not know shows nothing.
    EXPECT_TRUE(shapes(9).empty());
}

TEST(LaneColumnsFit, EachViewIsForItsOwnColumns)
{
    struct Case {
        int view;
        uint8_t code;
        bool isFor;
    };
    const Case cases[] = {
        {1, LaneColumns::kName, true},       {1, LaneColumns::kClub, false},     {2, LaneColumns::kTargetType, true},
        {3, 1, true},                        {3, 10, true},                      {3, LaneColumns::kSeriesSum, false},
        {4, LaneColumns::kPlace, true},      {4, LaneColumns::kName, false},     {5, LaneColumns::kLiftStand, true},
        {6, LaneColumns::kName, true},       {6, LaneColumns::kSeriesName, false}, {3, LaneColumns::kLane, false},
        {7, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaneColumns::ViewIsFor(c.view, c.code), c.isFor) << c.view << " " << int(c.code);
}

// A column that gave way heads itself with as much of its header as fits
// beside the margins, marked by a full stop, down to its first letter; with
// room for the whole header, the whole header.
TEST(LaneColumnsFit, AColumnThatGaveWayShortensItsHeader)
{
    struct Case {
        const char* header;
        int width;  // 12 of it the margins, every letter 5 wide
        const char* shown;
    };
    const Case cases[] = {
        {"Serie", 37, "Serie"}, {"Serie", 36, "Ser."}, {"Serie", 31, "Se."}, {"Serie", 22, "S."},
        {"Serie", 17, "S"},     {"Serie", 16, ""},      {"Lag nr", 37, "Lag."}, {"", 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaneColumns::HeaderIn(c.header, c.width, Letters), c.shown) << c.header << " " << c.width;
}

}  // namespace
