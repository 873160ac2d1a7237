// BVRes's command table: every menu item, tool button and key reaches the
// handler it belongs to or stays disabled; the find dialog opens once and
// beeps while open; the entry form's right-click menu is greyed by the place
// shown, whatever had the focus before; and the menu as it opens.
#include "MadeOnce.h"
#include "FrameFixture.h"
#include "ModalDriver.h"
#include "ScreenPictures.h"
#include "tests/results/ui/forms/StartFormFixture.h"

#include "platform/ui/ScriptedPrompter.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/dialogs/DlgFind.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace bvtest {
namespace framecommandstest {

using namespace results;
namespace R = results::MainFrmResources;
using F = StartListMenu;

// A frame that notes the handler each command reaches instead of running it.
class NotingFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    bool noting = false;
    std::vector<std::string> commands;

protected:
    void RunCommand(const FrameCommand& command, int id) override
    {
        if (noting)
            commands.push_back(command.handler);
        else
            CMainFrame::RunCommand(command, id);
    }
};

// The handler of every command of the menu, the tool bar and the keys; ""
// for a command that stays disabled.
const std::map<int, std::string> kHandlers = {
    {32770, "FormSelChange"}, {32771, "FormSelChange"}, {32772, "FormSelChange"}, {32774, "FormSelChange"},
    {32775, "FormSelChange"}, {32776, "FormSelChange"}, {32777, "FormSelChange"}, {32778, "FormSelChange"},
    {32779, "FormSelChange"}, {32780, "FormSelChange"},
    {32781, "Refresh"}, {32792, "Refresh"},
    {32783, "ChooseCompetition"},
    {32931, "ImportShooters"}, {32941, "ImportShooters"},
    {32930, "ExportShooters"}, {32942, "ExportRelay"}, {32940, "RenumberRelays"},
    {32793, "OpenFindDialog"}, {32794, "OpenVerifyDialog"},
    {32791, "Nothing"}, {32795, "Nothing"},
    {57667, "WinHelp"}, {57670, "HelpForPlace"}, {57669, "HelpForPlace"},
    {57664, "OnAppAbout"}, {57665, "Exit"},
    {57680, "OnNextPane"}, {57681, "OnNextPane"},
    // The target keys step the start list's target; with recording forms
    // in the panes there is none to step.
    {32786, ""}, {32787, ""},
    // No handler anywhere.
    {57634, ""}, {57635, ""}, {57637, ""}, {57643, ""}, {32782, ""}, {32784, ""}, {32785, ""}, {32788, ""},
};

std::vector<int> AllIds()
{
    std::set<int> ids;
    for (const platform::MenuItem& m : R::Menu())
        if (m.id != 0)
            ids.insert(m.id);
    for (const platform::ToolButton& b : R::ToolBar())
        if (b.id != 0)
            ids.insert(b.id);
    for (const platform::Accelerator& a : R::Accelerators())
        ids.insert(a.id);
    return {ids.begin(), ids.end()};
}

class FrameCommandsTest : public FrameFixture {
protected:
    void SetUp() override { platform::SetPrompter(&prompter); }
    void TearDown() override { platform::SetPrompter(nullptr); }

    NotingFrame& StartNoting()
    {
        RecordAllForms();
        Start([](CBVResApp& a) { return std::make_unique<NotingFrame>(a); });
        return static_cast<NotingFrame&>(Frame());
    }
    void Press(const char* keys)
    {
        const QKeyCombination key = QKeySequence::fromString(QString::fromLatin1(keys))[0];
        Activate();
        QTest::keyClick(&Frame(), key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    }

    platform::ScriptedPrompter prompter;
};

TEST_F(FrameCommandsTest, EveryMenuItemToolButtonAndKeyReachesItsHandler)
{
    NotingFrame& f = StartNoting();
    f.noting = true;
    for (int id : AllIds()) {
        SCOPED_TRACE(id);
        const auto expected = kHandlers.find(id);
        ASSERT_NE(expected, kHandlers.end()) << "a command the table does not name";
        f.commands.clear();
        const bool enabled = !expected->second.empty();
        EXPECT_EQ(f.QueryCommand(id).enabled, enabled);
        EXPECT_EQ(f.RouteCommand(id), enabled);
        EXPECT_EQ(f.commands, enabled ? std::vector<std::string>{expected->second} : std::vector<std::string>{});
    }
    // The print preview's Print and the entry form's "Søk og bytt skytter".
    for (auto [id, handler] : {std::pair{int(R::ID_FILE_PRINT), "OnFilePrint"}, {32929, "OpenFindDialog"}}) {
        f.commands.clear();
        EXPECT_TRUE(f.RouteCommand(id)) << id;
        EXPECT_EQ(f.commands, std::vector<std::string>{handler});
    }
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(FrameCommandsTest, EveryKeyPressedOnTheWindow)
{
    NotingFrame& f = StartNoting();
    f.noting = true;
    for (const platform::Accelerator& a : R::Accelerators()) {
        // F1 and Shift+F1 stay with the window that has the focus (help tests).
        if (a.id == R::ID_HELP || a.id == R::ID_CONTEXT_HELP)
            continue;
        SCOPED_TRACE(a.keys);
        f.commands.clear();
        Press(a.keys);
        const std::string& handler = kHandlers.at(a.id);
        EXPECT_EQ(f.commands, handler.empty() ? std::vector<std::string>{} : std::vector<std::string>{handler});
    }
    EXPECT_TRUE(prompter.Log().empty());
    EXPECT_TRUE(f.isVisible());
}

// The tab keys share their keys with the tab strip's own: each press moves
// to its tab, however often.
TEST_F(FrameCommandsTest, EachTabKeyChoosesItsTabEveryTime)
{
    RecordAllForms();
    CMainFrame& f = Start();
    const std::pair<const char*, int> keys[] = {{"Alt+1", 1}, {"Alt+3", 3}, {"Alt+2", 2}, {"Alt+5", 5}, {"Alt+4", 4},
                                                {"Alt+7", 7}, {"Alt+6", 6}, {"Alt+8", 8}, {"Alt+9", 8}, {"Shift+F2", 1}};
    for (int round = 0; round < 2; ++round)
        for (auto [key, tab] : keys) {
            SCOPED_TRACE(key);
            Press(key);
            EXPECT_EQ(Ctx(kCtxTab), tab);
            EXPECT_EQ(f.Panes().MainTab()->SelectedTab(), tab);
        }
}

// Alt+Down and Alt+Up step the target on the entries and results tabs
// wherever the focus is: in the tree, as at the start, too.
TEST_F(FrameCommandsTest, TheTargetKeysStepTheTargetFromTheTree)
{
    TempFolder::Write("competition.txt", startformtest::kCompetition);
    startformtest::Tool("batch competition.txt");
    for (int tab : {TAB_RESULTS, TAB_ENTRIES}) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        StoreProfile({{"Tab", tab}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}, {"Target", 1}});
        Start();
        Activate();
        QWidget* tree = Frame().Panes().Tree()->item(CFormTree::kTreeControl).widget();
        tree->setFocus();
        QApplication::processEvents();
        const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Up, 2}};
        for (auto [key, target] : steps) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            QApplication::processEvents();
            EXPECT_EQ(Ctx(kCtxTarget), target);
        }
        Exit();
        app = std::make_unique<CBVResApp>();
    }
}

TEST_F(FrameCommandsTest, TheUtskriftAndSikkerhetskopiButtonsAreEnabledAndDoNothing)
{
    RecordAllForms();
    CMainFrame& f = Start();
    const int tab = Ctx(kCtxTab);
    for (int id : {int(R::ID_UTSKRIFT), int(R::ID_SIKKERHETSKOPI)}) {
        forms.clear();
        EXPECT_TRUE(f.QueryCommand(id).enabled) << id;
        EXPECT_TRUE(f.RouteCommand(id)) << id;
        QApplication::processEvents();
        EXPECT_TRUE(forms.empty()) << id;
    }
    EXPECT_EQ(Ctx(kCtxTab), tab);
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(FrameCommandsTest, TheFindDialogOpensOnceAndOnlyBeepsWhileOpen)
{
    CMainFrame& f = Start();
    EXPECT_TRUE(f.RouteCommand(R::ID_SOK));
    CDlgFind* first = f.Dialogs().FindDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_open, 1);
    EXPECT_TRUE(first->isVisible());
    // The tool bar's and the entry form's command alike.
    for (int id : {int(R::ID_SOK), int(R::ID_POPUP_SOKOGBYTTSKYTTER)}) {
        EXPECT_TRUE(f.RouteCommand(id));
        EXPECT_EQ(f.Dialogs().FindDialog(), first);
    }
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{"Beep 1", "Beep 1"}));

    first->item(platform::IDOK).click();
    EXPECT_EQ(first->m_open, 0);
    EXPECT_TRUE(f.RouteCommand(R::ID_POPUP_SOKOGBYTTSKYTTER));
    ASSERT_NE(f.Dialogs().FindDialog(), nullptr);
    EXPECT_EQ(f.Dialogs().FindDialog()->m_open, 1);
    EXPECT_TRUE(f.Dialogs().FindDialog()->isVisible());
    EXPECT_EQ(prompter.Log().size(), 2u);
}

// The entry form's right-click menu in the frame, on a competition made with
// bvtool; `act` runs while the menu is open.
class FramePopupTest : public FrameCommandsTest {
protected:
    void SetUp() override
    {
        FrameCommandsTest::SetUp();
        BatchMadeOnce("competition.txt", startformtest::kCompetition);
    }
    // A right click takes no keyboard focus: the menu is the form's all the
    // same, wherever the focus was.
    void RightClick(CGridList& grid, int row, const std::function<void(QMenu&)>& act) { RightClickRow(grid, row, act); }
    // The items of the open menu that are enabled.
    static std::set<int> EnabledItems(QMenu& menu)
    {
        std::set<int> enabled;
        for (QAction* a : menu.actions())
            if (!a->isSeparator() && a->isEnabled())
                enabled.insert(a->data().toInt());
        return enabled;
    }
};

TEST_F(FramePopupTest, TheFrameGreysTheMenuByTabAndTheRelaysLocks)
{
    // Relay 1 locked for changes.
    startformtest::Tool("res relay . 1 1 --flags 1");
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                  {"Target", 1}});
    CMainFrame& f = Start();
    auto* form = dynamic_cast<CFormStart*>(f.Panes().PlacedForm(FORMID_START));
    ASSERT_NE(form, nullptr);
    Activate();
    const std::set<int> lists = {F::ID_POPUP_OPPROPSLISTE, F::ID_POPUP_ETTSKYTEKORT, F::ID_POPUP_SKYTEKORTFORLAGET,
                                 F::ID_POPUP_LAGVISLISTE, F::ID_FIND_SHOOTER, F::ID_POPUP_SENDSTARTLISTE};
    auto with = [&](std::initializer_list<int> more) {
        std::set<int> all = lists;
        all.insert(more);
        return all;
    };

    std::set<int> enabled;
    RightClick(form->Grid(), 0, [&](QMenu& menu) { enabled = EnabledItems(menu); });
    EXPECT_EQ(enabled, with({F::ID_POPUP_FJERNLASINGAVLAG}));

    // The results tab keeps the start list: the results' lock, no edits.
    f.RouteCommand(R::ID_TAB_2);
    QApplication::processEvents();
    ASSERT_EQ(f.Panes().PlacedForm(FORMID_START), form);
    Activate();
    RightClick(form->Grid(), 0, [&](QMenu& menu) { enabled = EnabledItems(menu); });
    EXPECT_EQ(enabled, with({F::ID_POPUP_LASRESULTATER}));
    EXPECT_TRUE(prompter.Log().empty());
}

// The menu is the start list's whatever the user did before the right
// click: nothing since the start, a click in the tree, or a query box
// answered (the find dialog's swap). "Lås resultater" is offered and runs.
TEST_F(FramePopupTest, TheMenuIsTheFormsWhereverTheFocusWas)
{
    struct Case {
        const char* before;
        std::function<void(CMainFrame&)> act;
    };
    const Case cases[] = {
        {"the start", [](CMainFrame&) {}},
        {"a click in the tree",
         [](CMainFrame& f) {
             auto* tree = static_cast<QTreeWidget*>(f.Panes().Tree()->item(CFormTree::kTreeControl).widget());
             ASSERT_NE(tree->currentItem(), nullptr);
             QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                               tree->visualItemRect(tree->currentItem()).center());
             QApplication::processEvents();
             EXPECT_TRUE(tree->hasFocus());
         }},
        {"a query box",
         [](CMainFrame& f) {
             // Per Hansen found and swapped with the current target's Ola
             // Nordmann, and back again.
             for (int swap = 0; swap < 2; ++swap) {
                 ASSERT_TRUE(f.RouteCommand(R::ID_SOK));
                 CDlgFind& find = *f.Dialogs().FindDialog();
                 find.item(CDlgFind::IDC_NAME).setText(swap == 0 ? "Per" : "Ola");
                 find.item(CDlgFind::IDC_SEARCH).click();
                 ModalDriver answer;
                 answer.Next(CDlgChoice::IDD,
                             [](platform::Dialog& box) { box.item(CDlgChoice::IDC_BUTTON1).click(); });
                 find.item(CDlgFind::IDC_SWAP).click();
                 EXPECT_TRUE(answer.Done());
                 EXPECT_EQ(find.m_open, 0);
                 QApplication::processEvents();
             }
         }},
    };
    const std::set<int> offered = {F::ID_POPUP_OPPROPSLISTE, F::ID_POPUP_ETTSKYTEKORT,
                                   F::ID_POPUP_SKYTEKORTFORLAGET, F::ID_POPUP_LAGVISLISTE,
                                   F::ID_FIND_SHOOTER,       F::ID_POPUP_SENDSTARTLISTE,
                                   F::ID_POPUP_LASRESULTATER};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        startformtest::Tool("cfg set Comp1/Event1.bvc 5 1 680 0");
        StoreProfile({{"Tab", TAB_RESULTS}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                      {"Target", 1}});
        CMainFrame& f = Start();
        auto* form = dynamic_cast<CFormStart*>(f.Panes().PlacedForm(FORMID_START));
        ASSERT_NE(form, nullptr);
        Activate();
        c.act(f);

        std::set<int> enabled;
        RightClick(form->Grid(), 0, [&](QMenu& menu) {
            enabled = EnabledItems(menu);
            Frame().ChoosePopupItem(F::ID_POPUP_LASRESULTATER);
        });
        EXPECT_EQ(enabled, offered);
        EXPECT_EQ(startformtest::Tool("cfg get Comp1/Event1.bvc 5 1 680"), "256\n");
        Exit();
        app = std::make_unique<CBVResApp>();
    }
}

TEST_F(FrameCommandsTest, TheFileMenuAsItOpens)
{
    CMainFrame& f = Start();
    Activate();
    QMenu* file = f.Popup({0});
    ASSERT_NE(file, nullptr);
    const QRect title = f.menuBar()->actionGeometry(file->menuAction());
    file->popup(f.menuBar()->mapToGlobal(title.bottomLeft()));
    QApplication::processEvents();
    ASSERT_TRUE(file->isVisible());
    // Every item of the file menu is offered.
    for (QAction* a : file->actions())
        EXPECT_TRUE(a->isSeparator() || a->isEnabled()) << a->text().toStdString();
    QImage shot = f.grab().toImage();
    QPainter painter(&shot);
    painter.drawImage(f.mapFromGlobal(file->pos()), file->grab().toImage());
    painter.end();
    file->close();
    EXPECT_TRUE(shot.save(QString::fromStdString(bvtest::ScreenPicture("bvres-menu.png"))));
}

}  // namespace framecommandstest
}  // namespace bvtest
