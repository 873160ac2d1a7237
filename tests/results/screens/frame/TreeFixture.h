#pragma once
// The competition the navigation tests share, made with bvtool in the
// working folder as a user would make it: two events over two days, relays
// out of time order (one with a one-digit hour, one numbered 0, one on a
// day without date), relays of every fill state and every lock state, and a
// team shooting with three teams, one of them written without a club.
// Beside it: the tree it must give, row by row, and a stand-in for the
// frame that records what the refresh asked of it.
#include "MadeOnce.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include "platform/system/Codepage.h"
#include "results/screens/frame/RefreshTarget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace refreshtest {

inline const char* const kTreeFixture = R"(res comp . 1 --name 'Høststevne' --classes Sr,Jr
res event . 1 --name Mini --relays 6 --days 20261025,20261024,20261026
res relay . 1 1 --time 10:00 --flags 1
res relay . 1 2 --time 09:30 --flags 17
res relay . 1 3 --number 0
res relay . 1 4 --day 2 --time 12:00 --flags 257
res relay . 1 5 --day 2 --time 11:00 --flags 4353
res relay . 1 6 --day 3 --time 13:00
cfg set Comp1/Event1.bvc 4 3 510 0
res event . 2 --name Felt --relays 5 --days 20261024 --targets 1-6
res relay . 2 2 --time 08:30
res relay . 2 3 --time 09:00
res relay . 2 4 --time 9:30
res relay . 2 5 --time 10:00
res entry . 2 2 1 1001
res entry . 2 3 1 1002
res entry . 2 3 2 1003
res entry . 2 3 3 1004
res entry . 2 4 1 1005
res entry . 2 4 2 1006
res entry . 2 4 3 1007
res entry . 2 4 4 1008
res entry . 2 5 1 1009
res entry . 2 5 2 1010
res entry . 2 5 3 1011
res entry . 2 5 4 1012
res entry . 2 5 5 1013
res entry . 2 5 6 1014
res team . 1 Name=3-mann Size=3 EntryName1=Vestre EntryClub1=12 EntryName2=Alvdal EntryClub2=0 EntryName3=Borge member=1:1:1001:2
res team . 2 Name=Ubrukt Size=0 EntryName1=Lag EntryClub1=1
)";

// Makes the competition in the working folder: made once per test program
// and copied into each test's folder.
inline void MakeTreeFolder() { bvtest::BatchMadeOnce("fixture.txt", kTreeFixture); }

// Runs one bvtool command, as another program on the same competition.
inline void Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    ASSERT_EQ(run.status, 0) << args << ": " << run.err;
}

// One item of the tree in the order shown: path of keys, text, state image.
struct TreeRow {
    std::vector<int32_t> path;
    std::string text;
    int image = 0;
    bool operator==(const TreeRow&) const = default;
};

inline void PrintTo(const TreeRow& row, std::ostream* os)
{
    *os << "{";
    for (int32_t key : row.path)
        *os << key << " ";
    *os << "'" << row.text << "' " << row.image << "}";
}

// Competition 1; teams under 256; event 2 "Felt" before event 1 "Mini" by
// name; days by date; relays by start time, "9:30" counting as 9.
inline std::vector<TreeRow> FixtureTree()
{
    using platform::Ansi;
    return {
        {{1}, Ansi("Høststevne"), 0},
        {{1, 256}, " Lagskyting", 0},
        {{1, 256, 1}, "3-mann", 0},
        {{1, 256, 1, 2}, "Alvdal", 1},
        {{1, 256, 1, 1}, "Vestre", 2},
        {{1, 2}, "Felt", 0},
        {{1, 2, 1}, Ansi("Lørdag 24/10"), 0},
        {{1, 2, 1, 4}, "  4 9:30   ( 2)", 4},
        {{1, 2, 1, 1}, "  1 08:00   ( 6)", 1},
        {{1, 2, 1, 2}, "  2 08:30   ( 5)", 2},
        {{1, 2, 1, 3}, "  3 09:00   ( 3)", 3},
        {{1, 2, 1, 5}, "  5 10:00   ( 0)", 5},
        {{1, 1}, "Mini", 0},
        {{1, 1, 2}, Ansi("Lørdag 24/10"), 0},
        {{1, 1, 2, 5}, "  5 11:00   (10)", 9},
        {{1, 1, 2, 4}, "  4 12:00   (10)", 8},
        {{1, 1, 1}, Ansi("Søndag 25/10"), 0},
        {{1, 1, 1, 2}, "  2 09:30   (10)", 7},
        {{1, 1, 1, 1}, "  1 10:00   (10)", 6},
    };
}

// The frame as the refresh sees it: every call written down in order.
class RecordingTarget : public results::RefreshTarget {
public:
    void LoadForm(results::FormId id) override { calls.push_back("load " + std::to_string(id)); }
    void FillExchangeLog() override { calls.push_back("log"); }
    void ActivateTreePane() override { calls.push_back("tree pane"); }
    void UpdateTitle() override { calls.push_back("title"); }
    void UpdateExchangePane() override { calls.push_back("pane"); }

    // The forms loaded and the exchange log filled, in order.
    std::vector<std::string> Loads() const
    {
        std::vector<std::string> loads;
        for (const std::string& c : calls)
            if (c.starts_with("load") || c == "log")
                loads.push_back(c);
        return loads;
    }
    std::vector<std::string> calls;
};

}  // namespace refreshtest
