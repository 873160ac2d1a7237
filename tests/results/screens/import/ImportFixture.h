#pragma once
// A competition made with bvtool for the shooter import:
//   event 1 "Bane"  targets 1-4, classes Senior and Junior; day 1 12.06.2027;
//                   relay 1 (number 1, 08:00): target 1 Ola Nordmann (1001,
//                   paid), target 2 Per Hansen (1002); relay 2 (number 5, 09:00)
//   event 2 "Felt"  targets 1-4, class Senior; day 1 13.06.2027; relay 1
//                   (number 1, 10:00)
//   event 3 "Luft"  no longer in use
// Classes Senior, Junior, Veteran; clubs 1 Vang and 2 Hamar of organisation
// type 2; Per Hansen is in the person register since 2020.
#include "MadeOnce.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "TextLines.h"
#include "platform/system/Codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace importtest {

inline const char* const kImportFixture = R"(res comp . 1 --name Cup --org 2 --classes Senior,Junior,Veteran
res event . 1 --name Bane --series 5:0 --relays 2 --days 20270612 --targets 1-4 --classes-used 1,2
res relay . 1 1 --number 1 --day 1 --time 08:00
res relay . 1 2 --number 5 --day 1 --time 09:00
res event . 2 --name Felt --series 5:0 --relays 1 --days 20270613 --targets 1-4 --classes-used 1
res relay . 2 1 --number 1 --day 1 --time 10:00
res event . 3 --name Luft --series 5:0 --relays 1 --days 20270613 --targets 1-4
cfg set Comp1/Comp.bvc 3 3 680 0
res club . 2 1 Vang
res club . 2 2 Hamar
res shooter . 1001 'Ola Nordmann' --club 1 --class 1
res shooter . 1002 'Per Hansen' --club 1 --class 2
res entry . 1 1 1 1001 --class 1 --paid 15000 --changed 0
res entry . 1 1 2 1002 --class 2 --changed 0
res persons put . 2 1 'Per Hansen' --class Junior --date 20200101
)";

inline std::string Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    return run.out;
}

// Made once per test program and copied into each test's folder.
inline void MakeImportFolder() { bvtest::BatchMadeOnce("fixture.txt", kImportFixture); }

inline std::vector<std::string> ToolLines(const std::string& args) { return bvtest::Lines(Tool(args)); }

// What several bvtool commands print, run as one batch.
inline std::vector<std::string> Batch(const std::vector<std::string>& commands)
{
    std::string file;
    for (const std::string& command : commands)
        file += command + "\n";
    bvtest::TempFolder::Write("queries.txt", file);
    return ToolLines("batch queries.txt");
}

// The start numbers of the shooters by name, as `res shooters` lists them.
inline std::map<std::string, std::string> ShooterNumbers()
{
    std::map<std::string, std::string> numbers;
    for (const std::string& line : ToolLines("res shooters ."))
        numbers[bvtest::Fields(line).at(1)] = bvtest::Fields(line).at(0);
    return numbers;
}

inline std::vector<std::string> Sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The persons of organisation type 2 as bvtool lists them, without the
// record number and the date last used: name, club, class.
inline std::vector<std::string> Persons()
{
    std::vector<std::string> persons;
    for (const std::string& line : ToolLines("res persons list . 2")) {
        const std::vector<std::string> f = bvtest::Fields(line);
        persons.push_back(f.at(1) + "\t" + f.at(2) + "\t" + f.at(3));
    }
    return persons;
}

// The date a person was last used, as bvtool shows it ("2020.01.01").
inline std::string PersonDate(const std::string& name)
{
    for (const std::string& line : ToolLines("res persons list . 2"))
        if (bvtest::Fields(line).at(1) == name)
            return bvtest::Fields(line).at(4);
    return {};
}

// An import log's lines as the program's texts (the log is UTF-8; CR LF
// taken off).
inline std::vector<std::string> FileLines(const std::string& path)
{
    std::vector<std::string> lines =
        bvtest::Split(platform::Utf8ToCp1252(bvtest::TempFolder::Read(path)), '\n');
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return lines;
}

}  // namespace importtest
