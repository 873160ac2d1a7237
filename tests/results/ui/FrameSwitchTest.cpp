// The competition switch through "&Stevne ...": the navigation state saved
// before the dialog, the competition chosen opened on the set-up tab at its
// root with exchange off, its tree shown and print.lnk leading to its Print
// folder; a switch answered No changes nothing.
#include "FrameFixture.h"
#include "ModalDriver.h"
#include "RunCommand.h"

#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ResStrings.h"
#include "results/exchange/BVResThread.h"
#include "results/ui/MainFrmResources.h"
#include "results/ui/dialogs/DlgCompChoice.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace bvtest {
namespace frameswitchtest {

using namespace results;
namespace R = results::MainFrmResources;
namespace fs = std::filesystem;
using D = CDlgCompChoice;

// Competition 2 with two events and exchange on; competition 1, with one,
// is the open one.
const char* const kCompetitions = R"(res comp . 2 --name Sommerstevne --exch-on 1
res event . 1 --name Grovfelt --relays 1 --days 20270601 --targets 1-4
res event . 2 --name Finfelt --relays 1 --days 20270601 --targets 1-4
res comp . 1 --name Vinterstevne
res event . 1 --name Bane --relays 1 --days 20270101 --targets 1-4
)";

class FrameSwitchTest : public FrameFixture {
protected:
    void SetUp() override
    {
        TempFolder::Write("competitions.txt", kCompetitions);
        const ToolRun run = RunTool("batch competitions.txt");
        ASSERT_EQ(run.status, 0) << run.err;
        platform::SetPrompter(&prompter);
    }
    void TearDown() override { platform::SetPrompter(nullptr); }

    static std::string Get(const std::string& args) { return RunTool("cfg get " + args).out; }
    std::string Stored(const char* key) { return RunTool("ini get " + ProfileFile() + " Context " + key).out; }
    // The tree's texts, the root and the items below it.
    std::vector<std::string> TreeTexts()
    {
        platform::Control tree = Frame().Tree()->item(CFormTree::kTreeControl);
        std::vector<std::string> texts;
        for (int i = 0; i < tree.treeChildCount(platform::kTreeRoot); ++i) {
            const platform::TreeItem root = tree.treeChild(platform::kTreeRoot, i);
            texts.push_back(tree.treeItemText(root));
            for (int j = 0; j < tree.treeChildCount(root); ++j)
                texts.push_back(" " + tree.treeItemText(tree.treeChild(root, j)));
        }
        return texts;
    }
    // Chooses competition n in the dialog and presses "Velg stevne".
    static ModalDriver::Action Choose(int n, std::function<void(platform::Dialog&)> then = {})
    {
        return [n, then](platform::Dialog& d) {
            platform::Control list = d.item(D::IDC_LIST);
            list.choose(list.findItemData(n));
            d.item(D::IDC_SELECT).click();
            if (then)
                then(d);
        };
    }

    platform::ScriptedPrompter prompter;
    ModalDriver driver;
};

TEST_F(FrameSwitchTest, ChoosingCompetition2OpensItOnTheSetUpTabAtItsRoot)
{
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}});
    // A link of an earlier program, a plain file, is replaced.
    TempFolder::Write("print.lnk", "old");
    CMainFrame& f = Start();
    ASSERT_EQ(app->comp.competition, 1);
    const fs::path here = fs::current_path();
    Ctx(kCtxTabAdm) = 2;
    std::string storedWhileOpen;
    driver.Next(D::IDD, Choose(2, [&](platform::Dialog&) { storedWhileOpen = Stored("TabAdm"); }));
    prompter.AnswerMessage(platform::IDYES);

    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(storedWhileOpen, "2\n");
    EXPECT_EQ(app->comp.competition, 2);
    EXPECT_EQ(Ctx(kCtxTab), TAB_SETUP);
    EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_COMP);
    EXPECT_EQ(f.MainTab()->SelectedTab(), TAB_SETUP);
    ASSERT_NE(f.UpperForm(), nullptr);
    EXPECT_EQ(f.UpperForm()->GetFormId(), FORMID_DEFCOMP);
    EXPECT_EQ(Get("Common/User.bvc 1 1 530"), "2\n");
    EXPECT_EQ(Get("Comp2/Exch.bvc 2 1 680"), "0\n");
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Sommerstevne", " Finfelt", " Grovfelt"}));
    ASSERT_TRUE(fs::is_symlink("print.lnk"));
    EXPECT_TRUE(fs::is_directory("Comp2/Print"));
    EXPECT_EQ(fs::canonical("print.lnk"), fs::canonical("Comp2/Print"));
    EXPECT_EQ(f.Caption(), "BVRes - Sommerstevne");
    // The worker's relative names keep meaning the working folder.
    EXPECT_EQ(fs::current_path(), here);

    // Back again: the link follows.
    driver.Next(D::IDD, Choose(1));
    prompter.AnswerMessage(platform::IDYES);
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));
    EXPECT_EQ(app->comp.competition, 1);
    EXPECT_EQ(fs::canonical("print.lnk"), fs::canonical("Comp1/Print"));
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Vinterstevne", " Bane"}));
}

TEST_F(FrameSwitchTest, ASwitchAnsweredNoOrCancelledChangesNothing)
{
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}});
    CMainFrame& f = Start();
    const std::vector<std::string> tree = TreeTexts();
    CResForm* upper = f.UpperForm();
    driver.Next(D::IDD, Choose(2, [](platform::Dialog& d) { d.OnCancel(); }));
    prompter.AnswerMessage(platform::IDNO);
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));
    driver.Cancel(D::IDD);
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));

    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(app->comp.competition, 1);
    EXPECT_EQ(Get("Common/User.bvc 1 1 530"), "1\n");
    EXPECT_EQ(Ctx(kCtxTab), TAB_ENTRIES);
    EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_EVENT);
    EXPECT_EQ(f.UpperForm(), upper);
    EXPECT_EQ(TreeTexts(), tree);
    EXPECT_FALSE(fs::exists(fs::symlink_status("print.lnk")));
    EXPECT_EQ(Get("Comp2/Exch.bvc 2 1 680"), "1\n");
}

// A worker that does not end within its bound would go on writing the old
// competition under the new one: the switch waits for another try.
TEST_F(FrameSwitchTest, AWorkerThatDoesNotStopKeepsTheCompetitionOpen)
{
    auto hanging = std::make_shared<std::atomic<int>>(0);
    auto release = std::make_shared<std::atomic<int>>(0);
    CMainFrame& f = Start([hanging, release](CBVResApp& a) {
        auto frame = std::make_unique<CMainFrame>(a);
        frame->configureWorker = [hanging, release](CBVResThread& worker) {
            worker.passMs = 5;
            worker.onJobPass = [hanging, release](const JobReport&) {
                hanging->store(1);
                while (release->load() == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            };
        };
        return frame;
    });
    QElapsedTimer waited;
    waited.start();
    while (hanging->load() == 0 && waited.elapsed() < 5000)
        QTest::qWait(10);
    ASSERT_EQ(hanging->load(), 1);
    const int tab = Ctx(kCtxTab);
    driver.Next(D::IDD, Choose(2));
    prompter.AnswerMessage(platform::IDYES);
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));
    EXPECT_EQ(app->comp.competition, 1);
    EXPECT_EQ(Get("Common/User.bvc 1 1 530"), "1\n");
    EXPECT_EQ(Ctx(kCtxTab), tab);
    EXPECT_EQ(f.PaneText(CMainFrame::kMessagePane), ResString(IDS_WORKER_NOT_STOPPED));
    EXPECT_FALSE(fs::exists(fs::symlink_status("print.lnk")));
    // Let go, it ends as asked, before the test's folder goes.
    release->store(1);
    QTest::qWait(300);
}

}  // namespace frameswitchtest
}  // namespace bvtest
