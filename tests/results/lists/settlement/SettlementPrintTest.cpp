// The competition report printed into a PDF file by bvtool and read back
// with pdftotext: a place decided by a shoot-off ("16eo") fills its column
// of four characters, and still stands apart from the name beside it.
#include "RunCommand.h"
#include "TempFolder.h"
#include "tests/results/lists/FixtureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

using namespace liststest;

class SettlementPrintTest : public bvtest::InTempFolder {};

TEST_F(SettlementPrintTest, APlaceDecidedByAShootOffStandsApartFromTheName)
{
    const std::string work = folder.File("work");
    std::string log;
    ASSERT_EQ(MakeFixture(work, &log), 0) << log;
    std::filesystem::current_path(work);
    const std::string pdf = folder.File("report.pdf");
    // Competition 5's Seniors, in the columns of organisation type 1: Skytter
    // 9 and 21 share place 16 on class list 1 until a shoot-off parts them.
    for (const std::string& step : {std::string("res comp . 5 --org 1"), std::string("cfg set Common/User.bvc 1 1 530 5"),
                                    std::string("res shootoff . 1 10 1 1 9 1"), std::string("res shootoff . 1 10 1 1 21 2"),
                                    "res list . --comp 5 --kind 2 " + std::string(kNow) + " --out " + Quote(pdf)}) {
        const bvtest::ToolRun run = bvtest::RunTool(step);
        ASSERT_EQ(run.status, 0) << step << ": " << run.err;
    }
    const std::string layout = bvtest::RunCommand("pdftotext -layout " + Quote(pdf) + " - 2>/dev/null");
    EXPECT_TRUE(std::regex_search(layout, std::regex("16eo +Skytter 9 "))) << layout;
    EXPECT_TRUE(std::regex_search(layout, std::regex("17eo +Skytter 21 ")));
    const std::string text = bvtest::RunCommand("pdftotext " + Quote(pdf) + " - 2>/dev/null");
    EXPECT_EQ(text.find("eoSkytter"), std::string::npos);
}

}  // namespace
