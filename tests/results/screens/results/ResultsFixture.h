#pragma once
// The competition the results form's tests share, made with bvtool as the
// office would make it, and bvtool's own reading of a card to hold the form
// against:
//   event 1  two prone and standing series of 5 and a final of 10 in tenths,
//            two sub-events; Kari (club 12, class Senior) on target 2 of
//            relay 1, Ola (a club not in the register, no class) on 3,
//            target 1 free; relay 2 has its results locked
//   event 2  field: two holds of hits and inner hits, a rapid-fire time hold
//   event 3  moose decimal only; event 4 moose whole rings only
//   event 5  two time holds; event 6 a decimal final (scored in tenths)
//   event 7  two series of 5 whole rings whose result files come from the
//            range (prefix H7, exchange folder BV); Kari on target 1
//   event 8  a points station beside a series of whole rings
#include "MadeOnce.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace resultstest {

inline const char* const kResultsFixture = R"(res comp . 1 --name 'Vårstevne' --org 1 --classes Senior,Junior --exch-on 1
res club . 1 12 'Vestre Skytterlag'
res event . 1 --name Bane --series '5:0:Ligg,5:0:Stå,10:1:Finale' --relays 2 --targets 1-4 --result-type 1 --sub Grunnlag=1.2 --sub Alt=1.2.3
res relay . 1 2 --flags 256
res shooter . 101 'Kari Nordmann' --club 12 --class 1
res entry . 1 1 2 101 --class 1
res shooter . 102 'Ola Hansen' --club 99
res entry . 1 1 3 102
res entry . 1 2 2 101 --class 1
res event . 2 --name Felt --series '6:7:Hold 1,6:7:Hold 2,1:9:Hurtig' --targets 1-4 --sub Treff=1.2
res entry . 2 1 1 101 --class 1
res event . 3 --name Elg --series 5:5,5:5 --targets 1-4
res event . 4 --name 'Elg heltall' --series 10:4 --targets 1-4
res event . 5 --name Tid --series 1:9,1:9 --targets 1-4
res event . 6 --name Finale --series 10:1,10:1 --targets 1-4 --final
res entry . 6 1 1 101 --class 1
res event . 7 --name Bane --series 5:0,5:0 --targets 1-4 --exch 1 --prefix H7
res entry . 7 1 1 101 --class 1
res event . 8 --name Poeng --series 1:10,5:0 --targets 1-4
)";

inline void MakeResultsFolder()
{
    const bvtest::ToolRun run = bvtest::BatchMadeOnce("fixture.txt", kResultsFixture);
    ASSERT_EQ(run.status, 0) << run.err;
}

inline void Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    ASSERT_EQ(run.status, 0) << args << ": " << run.err;
}
// Several commands in one run of bvtool, each of which must succeed.
inline void Tools(const std::vector<std::string>& lines)
{
    const bvtest::ToolRun run = bvtest::RunToolBatch(lines);
    ASSERT_EQ(run.status, 0) << run.err;
}

// bvtool res card's lines, by kind and keys: "series" by series, "sub" by
// sub-event, "shot" by (series, shot); each line's fields after its keys.
struct ToolCard {
    std::map<int, std::vector<std::string>> series;
    std::map<int, std::vector<std::string>> subs;
    std::map<std::pair<int, int>, std::vector<std::string>> shots;

    // The series' sum as counted (tenths) and as shown.
    int Sum(int s) const { return std::stoi(series.at(s).at(2)); }
    const std::string& SumText(int s) const { return series.at(s).at(3); }
    const std::string& SubText(int k) const { return subs.at(k).at(1); }
    // A shot as the card object formats it.
    const std::string& ShotText(int s, int k) const { return shots.at({s, k}).at(5); }
    int Value(int s, int k) const { return std::stoi(shots.at({s, k}).at(1)); }
};

inline ToolCard ReadToolCard(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool("res card " + args);
    EXPECT_EQ(run.status, 0) << run.err;
    ToolCard card;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        if (f.size() < 3)
            continue;
        if (f[0] == "series")
            card.series[std::stoi(f[1])] = {f.begin() + 2, f.end()};
        else if (f[0] == "sub")
            card.subs[std::stoi(f[1])] = {f.begin() + 2, f.end()};
        else if (f[0] == "shot" && f.size() > 3)
            card.shots[{std::stoi(f[1]), std::stoi(f[2])}] = {f.begin() + 3, f.end()};
    }
    return card;
}

}  // namespace resultstest
