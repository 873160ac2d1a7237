// The competition switch through "&Stevne ...": the navigation state saved
// before the dialog, the competition chosen opened on the set-up tab at its
// root with exchange off, its tree shown and print.lnk leading to its Print
// folder; a switch answered No changes nothing. After a switch, from any tab
// and after the new-competition wizard, the forms placed show the competition
// opened and write into it alone; a competition opened once and deleted
// leaves no folder behind.
#include "FrameFixture.h"
#include "FolderSums.h"
#include "MadeOnce.h"
#include "ModalDriver.h"
#include "RunCommand.h"
#include "ScreenInput.h"
#include "ScreenPictures.h"

#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ResStrings.h"
#include "results/exchange/BVResThread.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/dialogs/DlgCompChoice.h"
#include "results/ui/dialogs/DlgFind.h"
#include "results/ui/dialogs/DlgVerify.h"
#include "results/ui/forms/FormDefComp.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"
#include "results/ui/setup/DlgDefEvent.h"
#include "results/ui/setup/DlgDefMain.h"

#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace bvtest {
namespace frameswitchtest {

using namespace results;
namespace R = results::MainFrmResources;
namespace fs = std::filesystem;
using D = CDlgCompChoice;

// Competition 2 of organisation type 1 with two events and exchange on;
// competition 1, of type 2 with one event and other classes, is the open one.
const char* const kCompetitions = R"(res comp . 2 --name Sommerstevne --org 1 --classes A,B,C --exch-on 1
res event . 1 --name Grovfelt --relays 1 --days 20270601 --targets 1-4
res event . 2 --name Finfelt --relays 1 --days 20270601 --targets 1-4
res comp . 1 --name Vinterstevne --org 2 --classes Senior,Junior
res event . 1 --name Bane --relays 1 --days 20270101 --targets 1-4
res org . 1 1 0 Skytterlag
res org . 2 1 0 Pistolforbund
)";

class FrameSwitchTest : public FrameFixture {
protected:
    void SetUp() override
    {
        const ToolRun run = BatchMadeOnce("competitions.txt", kCompetitions);
        ASSERT_EQ(run.status, 0) << run.err;
        platform::SetPrompter(&prompter);
    }
    void TearDown() override { platform::SetPrompter(nullptr); }

    static std::string Get(const std::string& args) { return RunTool("cfg get " + args).out; }
    std::string Stored(const char* key) { return RunTool("ini get " + ProfileFile() + " Context " + key).out; }
    // The tree's texts, the root and the items below it.
    std::vector<std::string> TreeTexts()
    {
        platform::Control tree = Frame().Panes().Tree()->item(CFormTree::kTreeControl);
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

    // Where print.lnk leads, from the working folder.
    static fs::path LinkTarget()
    {
        return (fs::current_path() / fs::read_symlink("print.lnk")).lexically_normal();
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
    EXPECT_EQ(f.Panes().MainTab()->SelectedTab(), TAB_SETUP);
    ASSERT_NE(f.Panes().UpperForm(), nullptr);
    EXPECT_EQ(f.Panes().UpperForm()->GetFormId(), FORMID_DEFCOMP);
    EXPECT_EQ(Get("Common/User.bvc 1 1 530"), "2\n");
    EXPECT_EQ(Get("Comp2/Exch.bvc 2 1 680"), "0\n");
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Sommerstevne", " Finfelt", " Grovfelt"}));
    // The link leads to the Print folder before the lists make it; the
    // switch makes no folder of its own.
    ASSERT_TRUE(fs::is_symlink("print.lnk"));
    EXPECT_FALSE(fs::exists("Comp2/Print"));
    EXPECT_EQ(LinkTarget(), (here / "Comp2/Print").lexically_normal());
    fs::create_directory("Comp2/Print");
    EXPECT_EQ(fs::canonical("print.lnk"), fs::canonical("Comp2/Print"));
    EXPECT_EQ(f.Caption(), "BVRes - Sommerstevne");
    // The worker's relative names keep meaning the working folder.
    EXPECT_EQ(fs::current_path(), here);

    // Back again: the link follows.
    driver.Next(D::IDD, Choose(1));
    prompter.AnswerMessage(platform::IDYES);
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));
    EXPECT_EQ(app->comp.competition, 1);
    EXPECT_EQ(LinkTarget(), (here / "Comp1/Print").lexically_normal());
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Vinterstevne", " Bane"}));
}

TEST_F(FrameSwitchTest, ASwitchAnsweredNoOrCancelledChangesNothing)
{
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}});
    CMainFrame& f = Start();
    const std::vector<std::string> tree = TreeTexts();
    CResForm* upper = f.Panes().UpperForm();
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
    EXPECT_EQ(f.Panes().UpperForm(), upper);
    EXPECT_EQ(TreeTexts(), tree);
    EXPECT_FALSE(fs::exists(fs::symlink_status("print.lnk")));
    EXPECT_EQ(Get("Comp2/Exch.bvc 2 1 680"), "1\n");
}

// A worker that does not end within its bound would go on writing the old
// competition under the new one: the switch waits for another try.
TEST_F(FrameSwitchTest, AWorkerThatDoesNotStopKeepsTheCompetitionOpen)
{
    HangingWorker worker;
    CMainFrame& f = Start(worker.Frame());
    ASSERT_TRUE(worker.Hangs());
    const int tab = Ctx(kCtxTab);
    driver.Next(D::IDD, Choose(2));
    prompter.AnswerMessage(platform::IDYES);
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));
    EXPECT_EQ(app->comp.competition, 1);
    EXPECT_EQ(Get("Common/User.bvc 1 1 530"), "1\n");
    EXPECT_EQ(Ctx(kCtxTab), tab);
    EXPECT_EQ(f.PaneText(CMainFrame::kMessagePane), ResString(IDS_WORKER_NOT_STOPPED));
    EXPECT_FALSE(fs::exists(fs::symlink_status("print.lnk")));
    EXPECT_TRUE(worker.ReleaseAndEnd());
}

// The find and data check dialogs list places of the competition left: they
// close with it, so that no swap or jump from them lands on the new one.
TEST_F(FrameSwitchTest, TheFindAndCheckDialogsCloseWithTheCompetitionLeft)
{
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}});
    CMainFrame& f = Start();
    ASSERT_TRUE(f.RouteCommand(R::ID_SOK));
    ASSERT_TRUE(f.RouteCommand(R::ID_KONTROLL));
    ASSERT_NE(f.Dialogs().FindDialog(), nullptr);
    ASSERT_NE(f.Dialogs().VerifyDialog(), nullptr);
    ASSERT_EQ(f.Dialogs().FindDialog()->m_open, 1);
    ASSERT_EQ(f.Dialogs().VerifyDialog()->m_open, 1);
    driver.Next(D::IDD, Choose(2));
    prompter.AnswerMessage(platform::IDYES);
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));
    ASSERT_EQ(app->comp.competition, 2);
    EXPECT_EQ(f.Dialogs().FindDialog()->m_open, 0);
    EXPECT_FALSE(f.Dialogs().FindDialog()->isVisible());
    EXPECT_EQ(f.Dialogs().VerifyDialog()->m_open, 0);
    EXPECT_FALSE(f.Dialogs().VerifyDialog()->isVisible());
    // Opened again, they are the new competition's.
    EXPECT_TRUE(f.RouteCommand(R::ID_SOK));
    EXPECT_EQ(f.Dialogs().FindDialog()->m_open, 1);
}

// A competition opened once has a Print folder of the program's (its lists,
// the link's target); its deletion takes that along and leaves no row.
TEST_F(FrameSwitchTest, ACompetitionOpenedOnceIsDeletedWithTheFoldersTheProgramMade)
{
    CMainFrame& f = Start();
    driver.Next(D::IDD, Choose(2));
    prompter.AnswerMessage(platform::IDYES);
    ASSERT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));
    ASSERT_EQ(app->comp.competition, 2);
    // A list written to a file while it was open.
    fs::create_directory("Comp2/Print");
    TempFolder::Write("Comp2/Print/Startliste.rtf", "{\\rtf1 }");
    driver.Next(D::IDD, Choose(1));
    prompter.AnswerMessage(platform::IDYES);
    ASSERT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));
    ASSERT_EQ(app->comp.competition, 1);

    std::vector<intptr_t> listed;
    driver.Next(D::IDD, [&listed](platform::Dialog& d) {
        platform::Control list = d.item(D::IDC_LIST);
        list.choose(list.findItemData(2));
        d.item(D::IDC_DELETE).click();
        for (int row = 0; row < list.count(); ++row)
            listed.push_back(list.itemData(row));
        d.OnCancel();
    });
    prompter.AnswerMessage(platform::IDYES);
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(listed, std::vector<intptr_t>{1});
    EXPECT_FALSE(fs::exists("Comp2"));
    EXPECT_EQ(app->comp.competition, 1);
}

// ---- The forms after a switch

// Where the user stands when the competition changes, and how it changes:
// competition 2 chosen, or competition 3 made by "Nytt stevne".
struct SwitchCase {
    const char* name;
    int tab;
    int level;
    bool wizard;
    const char* picture;  // the frame afterwards, into docs/screens
};
const SwitchCase kSwitchCases[] = {
    {"FromTheSetUpTab", TAB_SETUP, LEVEL_COMP, false, nullptr},
    {"FromAnEventOnTheSetUpTab", TAB_SETUP, LEVEL_EVENT, false, nullptr},
    {"FromTheResultsTab", TAB_RESULTS, LEVEL_RELAY, false, "bvres-switched-comp.png"},
    {"FromTheAdministration", TAB_ADMIN, LEVEL_COMP, false, nullptr},
    {"AfterTheWizard", TAB_SETUP, LEVEL_COMP, true, nullptr},
    {"AfterTheWizardFromTheResultsTab", TAB_RESULTS, LEVEL_RELAY, true, nullptr},
};

class FormsAfterSwitchTest : public FrameSwitchTest, public testing::WithParamInterface<SwitchCase> {
protected:
    // "Nytt stevne": page 1 with the name and organisation type 1, one
    // stand of the first program, Yes at the end.
    void MakeByWizard(const std::string& name)
    {
        driver.Next(D::IDD, [](platform::Dialog& d) {
            // From the event loop: the pages run inside the click.
            QTimer::singleShot(0, &d, [&d] { d.item(D::IDC_NEW).click(); });
        });
        driver.Next(CDlgDefMain::IDD, [name](platform::Dialog& d) {
            d.item(CDlgDefMain::IDC_NAME).setText(name);
            d.item(CDlgDefMain::IDC_ORG).choose(d.item(CDlgDefMain::IDC_ORG).findItemData(1));
            d.item(CDlgDefMain::IDC_NEXT).click();
        });
        driver.Next(CDlgDefEvent::IDD, [](platform::Dialog& d) {
            d.item(CDlgDefEvent::IDC_PROGRAM).choose(1);
            d.item(CDlgDefEvent::IDC_FINISH).click();
        });
        prompter.AnswerMessage(platform::IDYES);
    }
    static std::vector<std::string> Codes(platform::Control list)
    {
        std::vector<std::string> codes;
        for (int row = 0; row < list.count(); ++row)
            codes.push_back(list.itemText(row, 0));
        return codes;
    }
    std::string SelectedNode()
    {
        platform::Control tree = Frame().Panes().Tree()->item(CFormTree::kTreeControl);
        const platform::TreeItem node = tree.selectedTreeItem();
        return node ? tree.treeItemText(node) : "<none>";
    }
};

TEST_P(FormsAfterSwitchTest, ThePlacedFormShowsTheCompetitionOpenedAndWritesIntoItAlone)
{
    const SwitchCase& c = GetParam();
    StoreProfile({{"Tab", c.tab}, {"TreeLevel", c.level}, {"Event", 1}, {"Day", 1}, {"Relay", 1}, {"TabAdm", 4}});
    CMainFrame& f = Start();
    Activate();
    // A name being typed belongs to the competition it was typed into.
    if (auto* old = dynamic_cast<CFormDefComp*>(f.Panes().PlacedForm(FORMID_DEFCOMP)))
        Retype(old->item(CFormDefComp::IDC_NAME).widget(), "Vinterstevnet");
    const std::string name = c.wizard ? "Nyttstevne" : "Sommerstevne";
    if (c.wizard) {
        MakeByWizard(name);
    } else {
        driver.Next(D::IDD, Choose(2));
        prompter.AnswerMessage(platform::IDYES);
    }
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_STEVNE));
    EXPECT_TRUE(driver.Done());
    const int n = c.wizard ? 3 : 2;
    ASSERT_EQ(app->comp.competition, n);
    const std::string comp = "Comp" + std::to_string(n) + "/Comp.bvc";
    EXPECT_EQ(Get("Comp1/Comp.bvc 2 1 500"), c.tab == TAB_SETUP ? "Vinterstevnet\n" : "Vinterstevne\n");
    ASSERT_EQ(Get(comp + " 2 1 500"), name + "\n");
    QApplication::processEvents();

    auto* form = dynamic_cast<CFormDefComp*>(f.Panes().UpperForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(f.Panes().PlacedForm(FORMID_DEFEVENT), nullptr);
    EXPECT_EQ(form->item(CFormDefComp::IDC_NAME).text(), name);
    platform::Control org = form->item(CFormDefComp::IDC_ORGANISATION);
    EXPECT_EQ(org.itemText(org.selection()), "Skytterlag");
    const std::vector<std::string> classes = Codes(form->item(CFormDefComp::IDC_CLASSES));
    if (c.wizard) {
        ASSERT_EQ(classes.size(), 14u);
        EXPECT_EQ(classes.front(), "ASP");
    } else {
        EXPECT_EQ(classes, (std::vector<std::string>{"A", "B", "C"}));
    }
    EXPECT_EQ(SelectedNode(), name);
    EXPECT_EQ(f.Caption(), "BVRes - " + name);
    if (c.picture) {
        EXPECT_TRUE(f.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture(c.picture))));
    }

    // An edit now lands in the competition opened, and nothing of the other one moves.
    const auto left = FolderSums("Comp1");
    Activate();
    Retype(form->item(CFormDefComp::IDC_NAME).widget(), "Endret");
    QTest::keyClick(form->item(CFormDefComp::IDC_NAME).widget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Get(comp + " 2 1 500"), "Endret\n");
    EXPECT_EQ(FolderSums("Comp1"), left);
    EXPECT_EQ(f.Caption(), "BVRes - Endret");
    EXPECT_EQ(SelectedNode(), "Endret");
}

INSTANTIATE_TEST_SUITE_P(Switches, FormsAfterSwitchTest, testing::ValuesIn(kSwitchCases),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

}  // namespace frameswitchtest
}  // namespace bvtest
