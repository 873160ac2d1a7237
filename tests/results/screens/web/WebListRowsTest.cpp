// The web form's list rows without a window, on a competition made with
// bvtool: which lists get a row and in which order, their codes and texts,
// the items each cell edit writes and the pages it marks, and the relay
// list's time apart from the class list's that once shared its item.
#include "MadeOnce.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/lists/web/WebChoices.h"
#include "results/screens/web/WebListRows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace weblistrowstest {
namespace {

using namespace results;

// Two events in use and a third deleted; event 1 has class prize lists with
// their classes out of number order, an unused list and one on a series,
// and two combined lists, one without a name; event 2 one class list; team
// competitions 1 and 3 are named, 2 is not.
const char* const kCompetition = R"(res comp . 1 --name 'Vårstevne' --org 1 --classes Senior,Junior,Veteran --categories A
res event . 1 --name Felt --series 5,5 --relays 3 --days 20260516 --targets 1-10 --classes-used 1,2,3 --sub Sum=1.2
res event . 2 --name Bane --series 10 --relays 2 --days 20260517 --targets 1-10 --classes-used 1,2
res event . 3 --name Borte --series 10 --relays 1 --days 20260517 --targets 1-10
cfg set Comp1/Comp.bvc 3 3 680 0
cfg set Comp1/Event1.bvc 8 1 500 Liggende
cfg set Comp1/Event1.bvc 8 2 500 'Stående'
cfg set Comp1/Event2.bvc 8 1 500 Bane
res prize . 1 class 1 Source=0x101 Classes=3,1,2
res prize . 1 class 2 Source=0 Classes=1
res prize . 1 class 3 Source=2 Classes=2
res prize . 1 group 1 'Name=Senior og junior' Classes=1,2 Source=0x101
res prize . 1 group 3 Name=Alle Source=0x101
res prize . 2 class 1 Source=1 Classes=1
res team . 1 Name=Lagkonkurranse
res team . 3 'Name=Beste lag'
)";

std::string Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    std::string out = run.out;
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

std::string Hex(uint32_t code)
{
    char text[12];
    std::snprintf(text, sizeof text, "%08X", code);
    return text;
}

class WebListRowsTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        const bvtest::ToolRun made = bvtest::BatchMadeOnce("competition.txt", kCompetition);
        EXPECT_EQ(made.status, 0) << "batch competition.txt: " << made.err;
        ASSERT_EQ(comp.Open(), 0);
        comp.RefreshEvents();
        rows.Collect();
    }
    const WebListRow& Row(const std::string& text)
    {
        for (const WebListRow& row : rows.Rows())
            if (row.text == text)
                return row;
        ADD_FAILURE() << "no row " << text;
        return rows.Rows().front();
    }

    CCompetition comp;
    WebListRows rows{comp};
};

TEST_F(WebListRowsTest, RowsInTheGridsOrderWithTheirCodes)
{
    struct Expected {
        const char* code;
        const char* text;
        WebListKind kind;
    };
    // Each event's lists are named with the event: Bane's class list on its
    // series "Bane" is not Felt's.
    const Expected expected[] = {
        {"0100007F", "Lagliste for Felt", WebListKind::Relay},
        {"0200007F", "Lagliste for Bane", WebListKind::Relay},
        {"01000103", "Felt: Sum Veteran", WebListKind::Class},  // the classes as the list holds them
        {"01000101", "Felt: Sum Senior", WebListKind::Class},
        {"01000102", "Felt: Sum Junior", WebListKind::Class},
        {"01000302", "Felt: St\xE5" "ende Junior", WebListKind::Class},  // a series' list
        {"01010100", "Felt: Senior og junior", WebListKind::Combined},
        {"01010300", "Felt: Alle", WebListKind::Combined},
        {"02000101", "Bane: Bane Senior", WebListKind::Class},
        {"81000100", "Lagskyting Lagkonkurranse", WebListKind::Team},
        {"83000300", "Lagskyting Beste lag", WebListKind::Team},
    };
    ASSERT_EQ(rows.Rows().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const WebListRow& row = rows.Rows()[i];
        EXPECT_EQ(Hex(row.code), expected[i].code);
        EXPECT_EQ(row.text, expected[i].text);
        EXPECT_EQ(row.kind, expected[i].kind);
        EXPECT_EQ(row.rows.has_value(), row.kind != WebListKind::Relay);
    }
}

TEST_F(WebListRowsTest, CellsShowTheStoredChoicesOrTheirDefaults)
{
    const bvtest::ToolRun set = bvtest::RunToolBatch({
        "cfg set Comp1/Prize1.bvc 17 1 2 1",  // Sum Senior in the show
        "cfg set Comp1/Prize1.bvc 18 1 2 25",
        "cfg set Comp1/Prize1.bvc 19 1 2 20",
        "cfg set Comp1/Team.bvc 19 1 1 10",
        "cfg set Comp1/Prize1.bvc 19 1 4 7",  // Sum Veteran: a code no choice has
    });
    ASSERT_EQ(set.status, 0) << set.err;
    comp.GetEvent(1)->Prizes().Refresh();
    comp.Team().Refresh();
    struct Case {
        const char* row;
        const char* cells[kWebColumns];
    };
    const Case cases[] = {
        {"Lagliste for Felt", {"0", "Lagliste for Felt", "25", ""}},  // still class 1's time: nothing of its own yet
        {"Felt: Sum Senior", {"1", "Felt: Sum Senior", "25", "20 p\xE5 topp"}},
        {"Felt: Sum Junior", {"0", "Felt: Sum Junior", "10", "Alle"}},
        {"Felt: Sum Veteran", {"0", "Felt: Sum Veteran", "10", ""}},
        {"Lagskyting Lagkonkurranse", {"0", "Lagskyting Lagkonkurranse", "10", "10 p\xE5 topp"}},
    };
    for (const Case& c : cases)
        for (int column = 0; column < kWebColumns; ++column)
            EXPECT_EQ(rows.CellText(Row(c.row), column), c.cells[column]) << c.row << " column " << column;
    EXPECT_EQ(rows.CountActive(), 1);
}

TEST_F(WebListRowsTest, EachEditWritesItsItemAndMarksItsPages)
{
    struct Case {
        const char* row;
        void (*edit)(WebListRows&, const WebListRow&);
        const char* file;
        const char* item;
        const char* stored;
        const char* dirty;  // the WEB.bvc item of the pages marked
    };
    auto toggle = [](WebListRows& r, const WebListRow& row) { r.ToggleActive(row); };
    const Case cases[] = {
        {"Lagliste for Bane", toggle, "Prize2.bvc", "17 1 1", "1", "2 2 1"},
        {"Felt: Sum Veteran", toggle, "Prize1.bvc", "17 1 4", "1", "2 1 1"},
        {"Lagskyting Beste lag", toggle, "Team.bvc", "17 3 1", "1", "2 131 1"},
        {"Felt: Alle", [](WebListRows& r, const WebListRow& row) { r.StoreSeconds(row, "  42 sek "); }, "Prize1.bvc",
         "21 3 1", "42", "2 1 1"},
        {"Felt: Sum Junior", [](WebListRows& r, const WebListRow& row) { r.StoreSeconds(row, "abc"); }, "Prize1.bvc",
         "18 1 3", "0", "2 1 1"},
        {"Lagliste for Felt", [](WebListRows& r, const WebListRow& row) { r.StoreSeconds(row, "15"); }, "Prize1.bvc",
         "18 1 1", "15", "2 1 1"},
        {"Felt: Sum Senior", [](WebListRows& r, const WebListRow& row) { r.StoreRowsCode(row, 20); }, "Prize1.bvc",
         "19 1 2", "20", "2 1 1"},
        {"Bane: Bane Senior", [](WebListRows& r, const WebListRow& row) { r.StoreRowsCode(row, 10); }, "Prize2.bvc",
         "19 1 2", "10", "2 2 1"},
        {"Lagskyting Lagkonkurranse", [](WebListRows& r, const WebListRow& row) { r.StoreRowsCode(row, 10); },
         "Team.bvc", "19 1 1", "10", "2 129 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Tool("cfg set Comp1/WEB.bvc " + std::string(c.dirty) + " 0");
        comp.Web().Refresh();
        c.edit(rows, Row(c.row));
        // The item written, and its pages marked.
        EXPECT_EQ(bvtest::ToolValues({std::string("Comp1/") + c.file + " " + c.item,
                                      std::string("Comp1/WEB.bvc ") + c.dirty}),
                  (std::vector<std::string>{c.stored, "1"}));
    }
    // A choice stored as it stands writes nothing and has no page made again.
    Tool("cfg set Comp1/WEB.bvc 2 2 1 0");
    comp.Web().Refresh();
    const std::string prizes = bvtest::TempFolder::Read("Comp1/Prize2.bvc");
    rows.StoreRowsCode(Row("Bane: Bane Senior"), 10);
    EXPECT_EQ(bvtest::TempFolder::Read("Comp1/Prize2.bvc"), prizes);
    EXPECT_EQ(bvtest::ToolValues({"Comp1/WEB.bvc 2 2 1"}), (std::vector<std::string>{"0"}));
    // Three rows ticked: the slide show has three pages, and its frames are remade.
    EXPECT_EQ(bvtest::ToolValues({"Comp1/WEB.bvc 2 1 4", "Comp1/WEB.bvc 2 1 3"}),
              (std::vector<std::string>{"3", "1"}));
    // Ticked again, a list leaves the show.
    rows.ToggleActive(Row("Felt: Sum Veteran"));
    EXPECT_EQ(bvtest::ToolValues({"Comp1/Prize1.bvc 17 1 4", "Comp1/WEB.bvc 2 1 4"}),
              (std::vector<std::string>{"0", "2"}));
    // The relay list has no "Antall".
    EXPECT_NE(rows.StoreRowsCode(Row("Lagliste for Felt"), 10), 0);
}

TEST_F(WebListRowsTest, TheRelayListsTimeIsApartFromClassOnesOfTheFirstList)
{
    const WebListRow& relay = Row("Lagliste for Felt");
    const WebListRow& senior = Row("Felt: Sum Senior");  // class 1 of class prize list 1: (18,1,2)
    // A file of before: the one item serves both until the relay list gets its own.
    Tool("cfg set Comp1/Prize1.bvc 18 1 2 12");
    comp.GetEvent(1)->Prizes().Refresh();
    EXPECT_EQ(rows.CellText(relay, kWebColSeconds), "12");
    EXPECT_EQ(WebChoice::RelaySeconds(comp.GetEvent(1)->Prizes()), 12);

    rows.StoreSeconds(relay, "15");
    EXPECT_EQ(rows.CellText(relay, kWebColSeconds), "15");
    EXPECT_EQ(rows.CellText(senior, kWebColSeconds), "12");
    rows.StoreSeconds(senior, "30");
    EXPECT_EQ(rows.CellText(relay, kWebColSeconds), "15");
    EXPECT_EQ(bvtest::ToolValues({"Comp1/Prize1.bvc 18 1 1", "Comp1/Prize1.bvc 18 1 2"}),
              (std::vector<std::string>{"15", "30"}));
}

TEST_F(WebListRowsTest, MarkingAllMarksTheEventsInUseAndTheNamedTeams)
{
    MarkEveryOwner(comp);
    EXPECT_EQ(bvtest::ToolValues({"Comp1/WEB.bvc 2 1 1", "Comp1/WEB.bvc 2 2 1", "Comp1/WEB.bvc 2 129 1",
                                  "Comp1/WEB.bvc 2 131 1"}),
              (std::vector<std::string>{"1", "1", "1", "1"}));
    // The deleted event and the unnamed team are left alone (no item at all).
    for (const char* clean : {"2 3 1", "2 130 1"})
        EXPECT_NE(bvtest::RunTool("cfg get Comp1/WEB.bvc " + std::string(clean)).status, 0) << clean;
}

}  // namespace
}  // namespace weblistrowstest
