// The web form driven by control id and its grid as the user drives it, on
// competition 1 of the lists fixture: the rows it lists, each cell edit and
// switch stored where the worker and bvtool read it, the copies the form
// hands the competition, the list object and the running worker, the relay
// group by the tree's place, the font size, and the form on the screen.
#include "WebFormFixture.h"

#include "GridDriver.h"
#include "LayoutCheck.h"
#include "ScreenInput.h"
#include "ScreenPictures.h"

#include "platform/ui/ControlWidgets.h"

#include <QTest>

#include <cstdio>

namespace bvtest {
namespace webformtest {
namespace {

TEST_F(WebFormTest, TheGridListsTheSlideShowsListsWithTheirChoices)
{
    Open(1, LEVEL_EVENT, 1);
    const CGridList& g = form->Grid();
    std::vector<std::string> rows;
    for (int r = 0; r < g.GetItemCount(); ++r) {
        char code[12];
        std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(g.GetItemData(r)));
        rows.push_back(std::string(code) + " " + g.GetItemText(r, 0) + "|" + g.GetItemText(r, 1) + "|" +
                       g.GetItemText(r, 2) + "|" + g.GetItemText(r, 3) + " last " + std::to_string(g.LastColumn(r)));
    }
    // Event 1's class lists 1 to 6 with their classes, its combined lists,
    // then the team competitions; event 2 has no prize lists.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "0100007F 0|Lagliste for Felt 10 skudd|10| last 2",
                        "0200007F 0|Lagliste for Bane 10 skudd|10| last 2",
                        "01000101 0|Felt 10 skudd: Sum Senior|10|Alle last 3",
                        "01000102 0|Felt 10 skudd: Sum Junior|10|Alle last 3",
                        "01000103 0|Felt 10 skudd: Sum Veteran|10|Alle last 3",
                        "01000201 0|Felt 10 skudd: Serie 1 Senior|10|Alle last 3",
                        "01000202 0|Felt 10 skudd: Serie 1 Junior|10|Alle last 3",
                        "01000203 0|Felt 10 skudd: Serie 1 Veteran|10|Alle last 3",
                        "01000301 0|Felt 10 skudd: Sum Senior|10|Alle last 3",
                        "01000302 0|Felt 10 skudd: Sum Junior|10|Alle last 3",
                        "01000303 0|Felt 10 skudd: Sum Veteran|10|Alle last 3",
                        "01000401 0|Felt 10 skudd: Sum Senior|10|Alle last 3",
                        "01000402 0|Felt 10 skudd: Sum Junior|10|Alle last 3",
                        "01000403 0|Felt 10 skudd: Sum Veteran|10|Alle last 3",
                        "01000501 0|Felt 10 skudd: Sum Senior|10|Alle last 3",
                        "01000502 0|Felt 10 skudd: Sum Junior|10|Alle last 3",
                        "01000601 0|Felt 10 skudd: Serie 1 Senior|10|Alle last 3",
                        "01000602 0|Felt 10 skudd: Serie 1 Junior|10|Alle last 3",
                        "01010100 0|Felt 10 skudd: Senior og junior A|10|Alle last 3",
                        "01010200 0|Felt 10 skudd: Alle klasser|10|Alle last 3",
                        "81000100 0|Lagskyting Lagkonkurranse|10|Alle last 3",
                        "82000200 0|Lagskyting Beste lag|10|Alle last 3",
                    }));
    EXPECT_EQ(g.m_rowCount, g.GetItemCount());
}

TEST_F(WebFormTest, CellEditsStoreTheirItemsAndMarkTheirPages)
{
    Open(1, LEVEL_EVENT, 1);
    form->resize(760, 720);  // every row in sight
    Activate(form.get());
    CGridList& g = form->Grid();

    // "Aktiv" of a team competition: Team.bvc, its pages, the frames and the count.
    const int team = RowOf("Lagskyting Beste lag");
    bvtest::ClickGridCell(g, team, kWebColActive);
    EXPECT_EQ(CfgEach({"Comp1/Team.bvc 17 2 1", "Comp1/WEB.bvc 2 130 1", "Comp1/WEB.bvc 2 1 3", "Comp1/WEB.bvc 2 1 4"}),
              (std::vector<std::string>{"1", "1", "1", "1"}));
    EXPECT_EQ(g.GetItemText(team, kWebColActive), "1");
    EXPECT_EQ(form->CountActive(), 1);

    // "Vistid (sek)" of the relay list: its own item, marking event 1.
    const int relay = RowOf("Lagliste for Felt 10 skudd");
    TypeIntoGrid(g, relay, kWebColSeconds, "15");
    EXPECT_EQ(CfgEach({"Comp1/Prize1.bvc 18 1 1", "Comp1/WEB.bvc 2 1 1"}), (std::vector<std::string>{"15", "1"}));
    EXPECT_EQ(Cfg("Comp1/Prize1.bvc", "18 1 2"), "-");  // class 1 of the first class list keeps its own
    EXPECT_EQ(g.GetItemText(relay, kWebColSeconds), "15");

    // "Antall" of the combined list, each choice's code.
    const int combined = RowOf("Felt 10 skudd: Senior og junior A");
    for (int code : {10, 20, 0}) {
        SCOPED_TRACE(code);
        ChooseInGrid(g, combined, kWebColRows, code);
        EXPECT_EQ(Cfg("Comp1/Prize1.bvc", "22 1 1"), std::to_string(code));
    }
    EXPECT_EQ(g.GetItemText(combined, kWebColRows), "Alle");
    // A relay list shows all its rows: its "Antall" cannot be opened.
    EXPECT_EQ(OpenGridEditor(g, relay, kWebColRows), nullptr);
    EXPECT_EQ(g.Editor(), nullptr);
}

TEST_F(WebFormTest, SwitchesStoreTheirItemsAndTheirCopies)
{
    Open(1, LEVEL_COMP, 0);
    CCompetition& comp = host.comp;
    struct Case {
        int id;
        const char* file;
        const char* address;
        int (*copy)(CCompetition&);
    };
    const Case cases[] = {
        {F::IDC_AWEB, "Comp1/WEB.bvc", "23 1 1", [](CCompetition& c) { return c.awebOn; }},
        {F::IDC_PWEB, "Comp1/WEB.bvc", "24 1 1", [](CCompetition& c) { return c.pwebOn; }},
        {F::IDC_CARDS, "Comp1/WEB.bvc", "24 1 2", [](CCompetition& c) { return c.cardsOn; }},
        {F::IDC_FTP, "Comp1/WEB.bvc", "24 1 3", [](CCompetition& c) { return static_cast<int>(c.ftpOn); }},
        {F::IDC_THIS_PC, "Comp1/Comp.bvc", "17 1 680", [](CCompetition& c) { return c.context[kCtxWebExchange]; }},
    };
    for (int on : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.id << " " << on);
            Item(c.id).click();
            EXPECT_EQ(Item(c.id).check(), on);
            EXPECT_EQ(Cfg(c.file, c.address), std::to_string(on));
            EXPECT_EQ(c.copy(comp), on);
        }
        // This computer's part reaches the running worker at once.
        EXPECT_EQ(worker->webTakePart.load(), on);
    }
    // The profile keeps it with the rest of the context.
    comp.SaveContext();
    EXPECT_EQ(RunTool("ini get " + liststest::Quote(profile->Path()) + " Context WebExchange").out, "0\n");
}

TEST_F(WebFormTest, WebMakingSwitchedOnHereRemakesEverythingUntilAButtonEndsIt)
{
    Open(1, LEVEL_COMP, 0);
    Item(F::IDC_AWEB).click();  // marks every event and team competition
    EXPECT_EQ(CfgEach({"Comp1/WEB.bvc 2 1 1", "Comp1/WEB.bvc 2 2 1", "Comp1/WEB.bvc 2 129 1", "Comp1/WEB.bvc 2 130 1"}),
              (std::vector<std::string>{"1", "1", "1", "1"}));
    EXPECT_EQ(worker->webRebuildAll.load(), 0);
    RunTool("cfg set Comp1/WEB.bvc 2 1 3 0");
    Item(F::IDC_THIS_PC).click();
    EXPECT_EQ(worker->webRebuildAll.load(), 1);
    EXPECT_EQ(host.list.Competition().webRebuildAll, 1);
    EXPECT_EQ(CfgEach({"Comp1/WEB.bvc 2 1 3", "Comp1/WEB.bvc 2 1 4"}),
              (std::vector<std::string>{"1", "0"}));  // no list ticked yet
    // The speaker web's contents follow at once when it is switched on here.
    Item(F::IDC_PWEB).click();
    EXPECT_TRUE(std::filesystem::exists("PWeb/StartFrame.htm"));

    Item(F::IDC_UPDATE_PAGES).click();
    EXPECT_EQ(worker->webRebuildAll.load(), 0);
    EXPECT_EQ(host.list.Competition().webRebuildAll, 0);
}

TEST_F(WebFormTest, TheRelayGroupFollowsTheTreeAndItsRelayIsStored)
{
    const int group[] = {F::IDC_RELAY_GROUP, F::IDC_RELAY_EVENT, F::IDC_RELAY_LABEL, F::IDC_ACTIVE_RELAY,
                         F::IDC_RELAY_SPIN};
    Open(1, LEVEL_COMP, 0);
    RunTool("cfg set Comp1/WEB.bvc 23 2 2 3");
    struct Case {
        int level, event;
        bool enabled;
        const char* relay;
        const char* name;
    };
    const Case cases[] = {
        {LEVEL_COMP, 0, false, "1", ""},
        {LEVEL_DAY, EVENT_TEAMS, false, "1", ""},
        {LEVEL_EVENT, 2, true, "3", "Bane 10 skudd"},
        {LEVEL_RELAY, 1, true, "1", "Felt 10 skudd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.event);
        At(c.level, c.event);
        form->LoadData();
        for (int id : group)
            EXPECT_EQ(Item(id).enabled(), c.enabled) << id;
        EXPECT_EQ(Item(F::IDC_ACTIVE_RELAY).text(), c.relay);
        EXPECT_EQ(Item(F::IDC_RELAY_EVENT).text(), c.name);
    }
    // Filling the form for another event changed nothing stored.
    EXPECT_EQ(Web("23 1 2"), "-");
    EXPECT_EQ(Web("23 2 2"), "3");

    RunTool("cfg set Comp1/WEB.bvc 2 1 3 0");
    Activate(form.get());
    Retype(Item(F::IDC_ACTIVE_RELAY).widget(), "2");
    EXPECT_EQ(CfgEach({"Comp1/WEB.bvc 23 1 2", "Comp1/WEB.bvc 2 1 1", "Comp1/WEB.bvc 2 1 3"}),
              (std::vector<std::string>{"2", "1", "1"}));
    // The spin steps within the event's three relays.
    auto* spin = static_cast<platform::SpinCtrl*>(Item(F::IDC_RELAY_SPIN).widget());
    EXPECT_EQ(spin->Upper(), 3);
    spin->Step(1);
    EXPECT_EQ(Web("23 1 2"), "3");
    spin->Step(1);
    EXPECT_EQ(Web("23 1 2"), "3");
}

TEST_F(WebFormTest, AFontSizeOutsideOneToFiveIsNotStored)
{
    Open(1, LEVEL_COMP, 0);
    Activate(form.get());
    EXPECT_EQ(Item(F::IDC_FONT_SIZE).text(), "3");
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {{"4", "4"}, {"6", "4"}, {"0", "4"}, {"1", "1"}, {"5", "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Retype(Item(F::IDC_FONT_SIZE).widget(), c.typed);
        Item(F::IDC_AWEB).widget()->setFocus();  // leaves the field
        QCoreApplication::processEvents();
        EXPECT_EQ(Web("2 1 5"), c.stored);
    }
    EXPECT_TRUE(TakePrompts().empty());
}

TEST_F(WebFormTest, TheFormOnTheScreen)
{
    const ToolRun set = RunToolBatch({"cfg set Comp1/Prize1.bvc 17 1 1 1", "cfg set Comp1/Prize1.bvc 20 1 1 1",
                                      "cfg set Comp1/Prize1.bvc 22 1 1 10", "cfg set Comp1/WEB.bvc 23 1 1 1"});
    ASSERT_EQ(set.status, 0) << set.err;
    Open(1, LEVEL_EVENT, 1);
    host.comp.awebOn = 1;
    form->LoadData();
    form->resize(760, 640);
    form->show();
    EXPECT_TRUE(bvtest::LaysOutWhole(form.get()));
    EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-web.png"))));
}

}  // namespace
}  // namespace webformtest
}  // namespace bvtest
