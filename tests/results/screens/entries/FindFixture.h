#pragma once
// A competition made with bvtool for the find dialog and the swap: shooters
// in two clubs registered in two events, one of them twice in event 1, and
// results on two targets. Relay index 2 of event 1 has the number 5, so a
// relay number and its index differ:
//   event 1 "Bane"  relay 1 (number 1): 1 Ola Nordmann, 2 Per Hansen (results)
//                   relay 2 (number 5): 1 Ola Nordmann, 3 Kari Olsen (results, a
//                   comment and a state bit the import set)
//   event 2 "Felt"  relay 1: 1 Nils Nordby, 2 Kari Olsen
// Shooter 1005 has no name (a record a removal emptied) and no entry.
#include "MadeOnce.h"
#include "RunCommand.h"
#include "TextLines.h"
#include "TempFolder.h"

#include "platform/files/ProfileStore.h"
#include "results/data/Competition.h"
#include "results/screens/frame/FormIds.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace findtest {

inline const char* const kFindFixture = R"(res comp . 1 --name Cup --org 2 --classes Senior,Junior
res event . 1 --name Bane --series 5:0,5:0 --relays 2 --days 20270612 --targets 1-4 --classes-used 1,2
res relay . 1 1 --number 1 --day 1
res relay . 1 2 --number 5 --day 1
res event . 2 --name Felt --series 5:0 --relays 1 --days 20270613 --targets 1-4 --classes-used 1,2
res relay . 2 1 --number 1 --day 1
res club . 2 1 Vang
res club . 2 2 Hamar
res shooter . 1001 'Ola Nordmann' --club 1 --class 1
res shooter . 1002 'Per Hansen' --club 1 --class 2
res shooter . 1003 'Kari Olsen' --club 2 --class 1
res shooter . 1004 'Nils Nordby' --club 2 --class 2
res shooter . 1005 '' --club 2
res entry . 1 1 1 1001 --class 1
res entry . 1 1 2 1002 --class 2 --paid 15000
res entry . 1 2 1 1001 --class 1
res entry . 1 2 3 1003 --class 1 --comments Protest --state 2
res entry . 2 1 1 1004 --class 2
res entry . 2 1 2 1003 --class 1
res series . 1 1 2 1 100 90 90 80 70
res series . 1 2 3 1 60 60 50 50 40
)";

inline std::string Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    return run.out;
}

// Made once per test program and copied into each test's folder.
inline void MakeFindFolder() { bvtest::BatchMadeOnce("fixture.txt", kFindFixture); }

using bvtest::Lines;

// The entries of event 1 as bvtool lists them: relay, target, start number,
// class, category, paid, start score, changed, state, comment.
inline std::vector<std::string> Entries() { return Lines(Tool("res entries . 1")); }

// The competition opened as BVRes opens it, at a place of event 1.
inline void OpenAt(results::CCompetition& comp, platform::MemoryProfileStore& profile, int tab, int relay,
                   int target)
{
    comp.SetProfile(&profile);
    ASSERT_EQ(comp.Open(), 0);
    comp.RefreshEvents();
    auto& ctx = comp.context;
    ctx[results::kCtxTab] = tab;
    ctx[results::kCtxEvent] = 1;
    ctx[results::kCtxDay] = 1;
    ctx[results::kCtxRelay] = relay;
    ctx[results::kCtxTarget] = target;
    ctx[results::kCtxTreeLevel] = results::LEVEL_RELAY;
}

}  // namespace findtest
