// The lane list's columns in a narrow list: the naming texts give way so that
// the view keeps its shots and sums in sight.
#include "range/views/LaneColumns.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string_view>
#include <vector>

namespace {

// Every letter 5 pixels wide.
int Letters(std::string_view text) { return static_cast<int>(text.size()) * 5; }

LaneColumns::Column Col(uint8_t code, const char* header, const char* sample, bool right)
{
    return {code, header, sample, right};
}

TEST(LaneColumnsFit, NamingTextsGiveWayBeforeNumbers)
{
    // The sums view: lane, relay, series, count, name, series sum, total, place.
    const std::vector<LaneColumns::Column> columns = {
        Col(LaneColumns::kLane, "Lane", "X 44", true), Col(91, "Durchg.", "4444", true),
        Col(93, "Serie", "Prøveskudd Nr.1", false),   Col(92, "Schüsse", "44", true),
        Col(20, "Name", "Aaaaaaaaaaaaaaaaaaaaaa", false), Col(30, "Serie", "444.44", true),
        Col(31, "Total", "1444.44", true),             Col(32, "Platz", "44", true)};
    std::vector<int> own;
    for (const auto& c : columns)
        own.push_back(LaneColumns::ColumnWidth(c, Letters));
    const int natural = std::accumulate(own.begin(), own.end(), 0);
    struct Case {
        const char* what;
        int room;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"room enough: as they are", natural, own},
        // 40 short: the name (the widest text) gives it all.
        {"a little short", natural - 40, {39, 47, 83, 52, 73, 37, 38, 37}},
        // Both texts down to five letters, then the widest headers over
        // numbers (count, then relay) are cut.
        {"much too short", 250, {39, 30, 28, 13, 28, 37, 38, 37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> fitted = LaneColumns::FitWidths(columns, own, c.room, Letters);
        EXPECT_EQ(fitted, c.widths);
        // The numbers keep their own width: the sums and the place are read whole.
        for (size_t i = 5; i < columns.size(); ++i)
            EXPECT_GE(fitted[i], Letters(columns[i].sample) + 3) << i;
    }
}

}  // namespace
