#pragma once
// A competition made with bvtool whose entries and cards disagree, for the
// data check dialog:
//   event 1 "Bane"  relay 1: target 2 entered without shots, shots on 5
//                   without entry, target 1 paid, the class's fee set;
//                   relay 3: target 4 entered without paying
//   event 2 "Felt"  relay 4 (day 1): target 3 in a class the event does not
//                   use; relay 12 (day 2, index 2): target 7's shots rise
//                   where the event wants them falling
#include "MadeOnce.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "platform/system/Codepage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace verifytest {

inline const char* const kVerifyFixture = R"(res comp . 1 --name Cup --org 2 --classes Senior,Junior
res event . 1 --name Bane --series 5:0 --relays 2 --days 20270612 --targets 1-8 --classes-used 1,2
res relay . 1 1 --number 1 --day 1
res relay . 1 2 --number 3 --day 1
res event . 2 --name Felt --series 5:0 --relays 2 --days 20270612,20270613 --targets 1-8 --classes-used 1
res relay . 2 1 --number 4 --day 1
res relay . 2 2 --number 12 --day 2
cfg set Comp1/Event1.bvc 6 1 670 10000
cfg set Comp1/Event2.bvc 3 2 17 1
res club . 2 1 Vang
res shooter . 1001 'Ola Nordmann' --club 1 --class 1
res shooter . 1002 'Per Hansen' --club 1 --class 2
res shooter . 1003 'Kari Olsen' --club 1 --class 1
res shooter . 1004 'Nils Nordby' --club 1 --class 2
res entry . 1 1 1 1001 --class 1 --paid 10000
res entry . 1 1 2 1002 --class 2
res entry . 1 2 4 1003 --class 1
res entry . 2 1 3 1004 --class 2
res entry . 2 2 7 1001 --class 1
res series . 1 1 1 1 100 90 90 80 70
res series . 1 1 5 1 60 60 50 50 40
res series . 1 2 4 1 80 80 80 80 80
res series . 2 1 3 1 50 60 70 80 90
res series . 2 2 7 1 90 80 70 80 90
)";

// Made once per test program and copied into each test's folder.
inline void MakeVerifyFolder() { bvtest::BatchMadeOnce("fixture.txt", kVerifyFixture); }

// The rows of `bvtool res verify . ARGS` as it prints them (UTF-8, fields
// by tab), without its closing count.
inline std::vector<std::string> ToolRows(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool("res verify ." + args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    std::vector<std::string> rows;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("rows ", 0) != 0)
            rows.push_back(line);
    return rows;
}

// One row of the dialog's list in bvtool's form.
inline std::string ToolRow(int event, const std::string& name, const std::string& relay, const std::string& target,
                           const std::string& text)
{
    return std::to_string(event) + "\t" + platform::Cp1252ToUtf8(name) + "\t" + relay + "\t" + target + "\t" +
           platform::Cp1252ToUtf8(text);
}

}  // namespace verifytest
