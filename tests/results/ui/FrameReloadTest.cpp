// The main frame with the real refresh on a competition made with bvtool:
// which placed forms a refresh reloads, per level and tab, the title, the
// exchange pane, and a name being typed while another program writes.
#include "MadeOnce.h"
#include "FrameFixture.h"
#include "LayoutCheck.h"
#include "RunCommand.h"
#include "ScreenPictures.h"

#include "foundation/files/ConfigItem.h"
#include "platform/system/Codepage.h"
#include "results/data/CompetitionItems.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <filesystem>

namespace bvtest {
namespace framereloadtest {

using namespace results;
namespace R = results::MainFrmResources;

// Competition 1 with one event of two relays on one day, exchange on.
const char* const kCompetition = R"(res comp . 1 --name 'Vårstevne' --exch-on 1 --interval 2
res event . 1 --name Mini --series 3:3 --relays 2 --days 20261024 --exch 1 --prefix H1
res relay . 1 1 --time 10:00
res relay . 1 2 --time 11:00
)";

// On failure the message names the arguments and the tool's error output.
void Tool(const std::string& args)
{
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << args << ": " << run.err;
}

class FrameReloadTest : public FrameFixture {
protected:
    void SetUp() override
    {
        // Every test starts from the competition built by the kCompetition script.
        BatchMadeOnce("competition.txt", kCompetition);
    }
    // Waits for the event, running the program's events meanwhile.
    static bool Within(int ms, const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < ms)
            QTest::qWait(20);
        return done();
    }
    // Keeps only the recorded form events that begin with "load", in the order they came.
    std::vector<std::string> Loads() const
    {
        std::vector<std::string> loads;
        for (const std::string& e : forms)
            if (e.starts_with("load"))
                loads.push_back(e);
        return loads;
    }
};

// profile places the forms; level is posted as the refresh; loads lists the form loads expected,
// in order.
struct ReloadCase {
    const char* name;
    std::initializer_list<std::pair<const char*, int>> profile;
    int level;
    std::vector<std::string> loads;
};

TEST_F(FrameReloadTest, ARefreshReloadsThePlacedFormsThatShowItsData)
{
    const ReloadCase cases[] = {
        {"set-up of a relay, F5", {{"Tab", 4}, {"TreeLevel", 4}, {"Event", 1}, {"Day", 1}, {"Relay", 2}},
         REFRESH_ALL, {"load 7", "load 9"}},
        {"set-up of the competition, F5", {{"Tab", 4}, {"TreeLevel", 1}}, REFRESH_ALL, {"load 6"}},
        {"the report, F5", {{"Tab", 3}}, REFRESH_ALL, {"load 16"}},
        {"the persons, F5", {{"Tab", 6}, {"TabAdm", 3}}, REFRESH_ALL, {"load 19"}},
        {"the organiser, F5: it loads itself when placed", {{"Tab", 6}, {"TabAdm", 4}}, REFRESH_ALL, {}},
        {"the exchange, F5", {{"Tab", 7}}, REFRESH_ALL, {"load 17"}},
        {"the prize tab's ranking at an initial refresh", {{"Tab", 5}, {"TabPrize", 4}}, REFRESH_INIT,
         {"load 20"}},
        {"the entry form after a deletion: the tree only",
         {{"Tab", 1}, {"TreeLevel", 4}, {"Event", 1}, {"Day", 1}, {"Relay", 1}}, REFRESH_START, {}},
        {"the set-up of a relay, nothing changed", {{"Tab", 4}, {"TreeLevel", 4}, {"Event", 1}, {"Day", 1}, {"Relay", 2}},
         REFRESH_TIMER, {}},
    };
    for (const ReloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh application per case, so no profile, forms or recordings carry over from the
        // previous case.
        app = std::make_unique<CBVResApp>();
        RecordAllForms();
        StoreProfile(c.profile);
        CMainFrame& f = Start();
        // Cleared after Start, so loads made while placing the forms are not counted.
        forms.clear();
        platform::PostMessage(&f, WM_FRAME_REFRESH, 0, c.level);
        QApplication::processEvents();
        EXPECT_EQ(Loads(), c.loads);
        // Each case exits before the next Start.
        Exit();
    }
}

TEST_F(FrameReloadTest, CompBvcWrittenByAnotherProgramReloadsTheSetUpAtTheNextTimerRefresh)
{
    RecordAllForms();
    StoreProfile({{"Tab", 4}, {"TreeLevel", 1}});
    Start();
    forms.clear();
    Tool("cfg set Comp1/Comp.bvc 2 1 500 'Vinterstevne'");
    // 6000 ms leaves room for more than one timer period.
    ASSERT_TRUE(Within(6000, [&] { return !Loads().empty(); }));
    // The same single load as F5 on the competition's set-up.
    EXPECT_EQ(Loads(), (std::vector<std::string>{"load 6"}));
    EXPECT_EQ(Frame().Caption(), "BVRes - Vinterstevne");
}

TEST_F(FrameReloadTest, TheTitleNamesTheEventBelowTheCompetitionsLevel)
{
    StoreProfile({{"Tab", 4}, {"TreeLevel", 1}});
    CMainFrame& f = Start();
    // Ansi converts the expected caption, which holds "å", to the program's code page before
    // comparing.
    EXPECT_EQ(f.Caption(), platform::Ansi("BVRes - Vårstevne"));
    const int32_t event[] = {1, 1};
    f.Panes().Tree()->SelectNode(f.Panes().Tree()->FindNode(event));
    // The selection's effect on context and caption arrives through events.
    QApplication::processEvents();
    EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_EVENT);
    EXPECT_EQ(f.Caption(), platform::Ansi("BVRes - Vårstevne - Mini"));
}

TEST_F(FrameReloadTest, TheExchangePaneTellsPassiveThenTheRelayWhoseShotsCameIn)
{
    CMainFrame& f = Start();
    // With the default profile the pane reads "Passiv".
    EXPECT_EQ(f.PaneText(CMainFrame::kExchangePane), "Passiv");
    Exit();

    // This computer takes part; the worker's passes short.
    app = std::make_unique<CBVResApp>();
    // A fresh application, started with this profile after the range is set up below.
    StoreProfile({{"ExchangeOff", 1}, {"Tab", 7}});
    // A range shoots relay 1 on lanes 1-3 and puts its results into BV as
    // the range control does.
    std::filesystem::create_directories("range");
    Tool("comp create range 1 1-10");
    Tool("cfg set range/BVLeder.bvc 1 1 680 1");
    Tool("cfg set range/Program.BVC 29 1 500 'Demo 1x3'");
    Tool("cfg set range/Program.BVC 29 1 531 1");
    Tool("cfg set range/Program.BVC 25 1 2 3");
    Tool("cfg set range/Comp1/Comp.BVC 2 1 15 1");
    std::string shots;
    for (int lane = 1; lane <= 3; ++lane)
        for (int k = 1; k <= 3; ++k)
            shots += "1 " + std::to_string(lane) + " 1 9." + std::to_string(k) + " 1.0 2.0\n";
    TempFolder::Write("shots.txt", shots);
    Tool("shots add range 1 shots.txt");
    Tool("export range 1 BV --relays 1");
    Start([](CBVResApp& a) {
        auto frame = std::make_unique<CMainFrame>(a);
        // Shortens the worker's pass to 5 ms so the shots are picked up within the wait.
        frame->configureWorker = [](CBVResThread& worker) { worker.passMs = 5; };
        return frame;
    });
    const std::string active = "Aktiv - Skudd lagt inn for lag: 1 Mini";
    // On failure the pane's actual text is printed.
    EXPECT_TRUE(Within(20000, [&] { return Frame().PaneText(CMainFrame::kExchangePane) == active; }))
        << Frame().PaneText(CMainFrame::kExchangePane);
}

// ---- The tree's screen

TEST_F(FrameReloadTest, TheSetUpWithTheTreeOpenAsItShows)
{
    StoreProfile({{"Tab", 4}, {"TreeLevel", 4}, {"Event", 1}, {"Day", 1}, {"Relay", 2}});
    CMainFrame& f = Start();
    Activate();
    // Relay 2 in the tree: its event's form above its own, both whole.
    EXPECT_EQ(f.Panes().MainTab()->SelectedTab(), TAB_SETUP);
    EXPECT_TRUE(f.Panes().Tree()->isVisible());
    ASSERT_NE(f.Panes().UpperForm(), nullptr);
    ASSERT_NE(f.Panes().LowerForm(), nullptr);
    EXPECT_EQ(f.Panes().UpperForm()->GetFormId(), FORMID_DEFEVENT);
    EXPECT_EQ(f.Panes().LowerForm()->GetFormId(), FORMID_DEFRELAY);
    // Both forms must lay out whole in their panes.
    EXPECT_TRUE(bvtest::LaysOutWhole(f.Panes().UpperForm()));
    EXPECT_TRUE(bvtest::LaysOutWhole(f.Panes().LowerForm()));
    // The frame's image is saved under the name bvres-tab4-tree.png.
    EXPECT_TRUE(f.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-tab4-tree.png"))));
}

}  // namespace framereloadtest
}  // namespace bvtest
