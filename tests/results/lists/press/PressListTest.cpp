// The press list's helpers: a championship's name without its word
// "Mesterskap", and the rows that share the last place asked for; each
// event's lists under the event's name.
#include "RunCommand.h"
#include "TempFolder.h"
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/lists/ListsFixture.h"

#include <sstream>
#include <string>
#include <vector>

#include "results/lists/base/ListBuild.h"
#include "results/lists/press/PressList.h"

namespace {

using namespace results;
using namespace liststest;

// Each "Mesterskap" that has more text after it is dropped, so repeated ones all go. A trailing
// "Mesterskap", or the word inside a longer word, stays.
TEST(PressListName, DropsTheChampionshipWordBeforeAName)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"NM Mesterskap Senior", "NM Senior"},
        {"NM Mesterskap", "NM Mesterskap"},  // the word at the end stays
        {"Mesterskap Mesterskap Junior", "Junior"},
        {"Kretsmesterskap", "Kretsmesterskap"},
        {"Senior", "Senior"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PressList::Name(c.name), c.shown) << c.name;
}

// Rows are numbered from 1, and LastTiedRow walks down while the cell in the given column keeps
// the same text. For example, rows 3 to 5 all hold "3", so rows 3 and 4 both reach 5.
TEST(LastTiedRow, ReachesTheLastRowOfTheSamePlace)
{
    CDataList list;
    ListRequest request;
    list.report.aListDef.resize(2);
    for (const char* place : {"1", "2", "3", "3", "3", "6"})
        list.report.AddRow(Cells(2, {place, "x"}), 2);
    struct Case {
        int row, column, last;
    };
    // Column 2 is "x" in every row, so row 2 reaches row 6. Column 0 and row 9, past the six rows,
    // each give back the row asked for.
    for (const Case& c : {Case{1, 1, 1}, Case{3, 1, 5}, Case{4, 1, 5}, Case{6, 1, 6}, Case{2, 2, 6}, Case{3, 0, 3},
                          Case{9, 1, 9}})
        EXPECT_EQ(PressList(list, request).LastTiedRow(c.row, c.column), c.last) << c.row << " " << c.column;
}

class PressListEventsTest : public bvtest::InTempFolder {};

TEST_F(PressListEventsTest, EachEventsListsComeUnderItsName)
{
    const std::string work = folder.File("work");
    std::string log;
    // The fixture's log is printed only when building the work folder fails.
    ASSERT_EQ(MakeFixture(work, &log), 0) << log;
    std::filesystem::current_path(work);
    // Competition 8: event 1's combined list "Senior" and class list 1's
    // Seniors, and event 2's class list 1 of Seniors, whose heading is the
    // same "Klasse Senior".
    std::vector<std::string> sets;
    // All six settings go to the tool in a single batch call.
    for (const char* item : {"Prize1.bvc 36 2 1 1", "Prize1.bvc 38 2 1 2", "Prize1.bvc 35 1 2 1",
                             "Prize1.bvc 37 1 2 1", "Prize2.bvc 35 1 2 1", "Prize2.bvc 37 1 2 1"})
        sets.push_back(std::string("cfg set Comp8/") + item);
    const bvtest::ToolRun set = bvtest::RunToolBatch(sets);
    ASSERT_EQ(set.status, 0) << set.err;
    // Writing to "-" sends the model to standard output, where it is parsed line by line below.
    const bvtest::ToolRun run = bvtest::RunTool("res list . --kind 5 --comp 8 " + std::string(kNow) + " --out -");
    ASSERT_EQ(run.status, 0) << run.err;
    // The rows as "place|name|club|total", from bvtool's model (UTF-8).
    std::vector<std::string> rows;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // Only model lines that begin with the "row" and 1 fields are kept.
        if (!line.starts_with("row\t1\t"))
            continue;
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            cells.push_back(field);
        // Padding to eight cells gives short rows empty fields, so cells 4 to 7 can always be
        // read.
        cells.resize(8);
        rows.push_back(cells[4] + "|" + cells[5] + "|" + cells[6] + "|" + cells[7]);
    }
    // Per and Ola are tied on 95 and both get place 2. Both "Klasse Senior" headings appear, each
    // under its own event's name.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "|Vårstevnet 8, Skytterlaget Øst, 16.-18. mai 2026||",
                        "|Mesterskap||",
                        "|Felt 10 skudd||",
                        "|Senior||",
                        "1|Nils Nordvik|Nordvik|99",
                        "2|Per Hansen|Nordvik|95",
                        "2|Ola Nordmann|Fjellby|95",
                        "|Hovedskyting||",
                        "|Felt 10 skudd||",
                        "|Klasse Senior||",
                        "1|Nils Nordvik|Nordvik|99",
                        "|Bane 10 skudd||",
                        "|Klasse Senior||",
                        "1|Per Hansen|Nordvik|93",
                    }));
}

}  // namespace
