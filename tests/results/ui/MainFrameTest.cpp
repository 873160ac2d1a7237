// BVRes's main frame: the forms it places by tab, tree level and sub-tab,
// the window's place kept in the profile, and the commands that act.
#include "FrameFixture.h"
#include "LayoutCheck.h"
#include "ModalDriver.h"
#include "RunCommand.h"
#include "ScreenPictures.h"

#include "foundation/ui/windows/LockSplitter.h"
#include "results/data/ResStrings.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/dialogs/ResAboutDlg.h"
#include "results/ui/forms/FormDummy.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"
#include "results/ui/registers/FormAdmClub.h"

#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace bvtest {
namespace mainframetest {

using namespace results;
namespace R = results::MainFrmResources;

// Gives -1 for a null form, so an empty pane is told apart from a placeholder, whose id is 0.
int FormIdOf(const CResForm* form) { return form ? form->GetFormId() : -1; }
int TreeWidth(CMainFrame& f)
{
    int current = 0, minimum = 0;
    // Column 0 of the middle splitter holds the tree; its current width is 0 while the tree is
    // hidden, so callers compare it with 0.
    f.Panes().MiddleSplitter()->GetColumnInfo(0, current, minimum);
    return current;
}
// Every form that was placed got two initial updates, the first before its
// id was set; the forms of the panes and nothing else.
void ExpectTwoInitialUpdates(const FormLog& log, int id)
{
    // Log entries read "init <n> of <id>". For id 12 this suffix is " of 12", and the log must
    // hold "init 0 of 12" directly followed by "init 12 of 12".
    const std::string made = " of " + std::to_string(id);
    // Only the first "init 0" entry counts; a later pair for the same form is not looked at.
    const auto first = std::find(log.begin(), log.end(), "init 0" + made);
    ASSERT_NE(first, log.end()) << "no first initial update of form " << id;
    // Guards the dereference below when "init 0" is the last entry.
    ASSERT_NE(first + 1, log.end());
    EXPECT_EQ(*(first + 1), "init " + std::to_string(id) + made);
}

class MainFrameTest : public FrameFixture {};

TEST_F(MainFrameTest, AnEmptyProfileOpensTheAdministrationAt800By600AndExitKeepsEveryContextValue)
{
    // Makes every placed form write its initial updates into `forms`, which
    // ExpectTwoInitialUpdates and the switching test read.
    RecordAllForms();
    CMainFrame& f = Start();
    EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(0, 0));
    // On a 1024 by 768 screen this is 800 by 600; on a 640 by 480 screen the frame shrinks to 638
    // by 478.
    EXPECT_EQ(f.frameGeometry().width(), std::min(800, Screen().width() - 2));
    EXPECT_EQ(f.frameGeometry().height(), std::min(600, Screen().height() - 2));
    EXPECT_EQ(Ctx(kCtxTab), TAB_ADMIN);
    EXPECT_EQ(f.Panes().MainTab()->SelectedTab(), TAB_ADMIN);
    EXPECT_EQ(f.Panes().MainTab()->TabCount(), 8);
    EXPECT_EQ(f.Caption().substr(0, 5), "BVRes");
    // The administration strip above the organiser's form; the tree hidden.
    auto* strip = dynamic_cast<CFormTab*>(f.Panes().UpperForm());
    // ASSERT rather than EXPECT, so the strip is never dereferenced when the upper pane is not a
    // CFormTab.
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetFormId(), FORMID_ADMTAB);
    EXPECT_EQ(strip->TabCount(), 5);
    // Zero-based, so 4 is the fifth and last of the strip's five sub-tabs.
    EXPECT_EQ(strip->SelectedTab(), 4);
    EXPECT_EQ(FormIdOf(f.Panes().LowerForm()), FORMID_ADMUSER);
    ExpectTwoInitialUpdates(forms, FORMID_ADMUSER);
    EXPECT_EQ(TreeWidth(f), 0);
    // Starting on an empty profile has already made the folder of competition 1.
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("Comp1")));

    // Exit writes the context back to the profile; the reads below depend on it having run.
    Exit();
    // Each value as bvtool reads it, all in one run.
    std::vector<std::string> gets;
    for (const ContextEntry& e : kContextTable)
        gets.push_back("ini get " + ProfileFile() + " Context " + e.name);
    // All the reads go in one RunToolEach call, whose results come back in the order of `gets`.
    const std::vector<ToolRun> runs = RunToolEach(gets);
    // Equal sizes keep the indexing into kContextTable below in step with `runs`.
    ASSERT_EQ(runs.size(), std::size(kContextTable));
    for (size_t i = 0; i < runs.size(); ++i) {
        const ContextEntry& e = kContextTable[i];
        EXPECT_EQ(runs[i].status, 0) << e.name;
        EXPECT_EQ(runs[i].out, std::to_string(e.defaultValue) + "\n") << e.name;
    }
}

TEST_F(MainFrameTest, ARectangleLargerThanTheScreenIsShownShrunkAndStaysStored)
{
    // The right and bottom edges, 9000 and 7000, lie far beyond any screen.
    StoreProfile({{"WindowX0", 10}, {"WindowY0", 5}, {"WindowX1", 9000}, {"WindowY1", 7000}});
    CMainFrame& f = Start();
    EXPECT_EQ(f.frameGeometry().width(), Screen().width() - 2);
    EXPECT_EQ(f.frameGeometry().height(), Screen().height() - 2);
    Exit();
    const std::vector<ToolRun> stored =
        RunToolEach({"ini get " + ProfileFile() + " Context WindowX1", "ini get " + ProfileFile() + " Context WindowY0"});
    // The shrunk size is only shown; the stored edge stays 9000 and the top stays 5.
    EXPECT_EQ(stored[0].out, "9000\n");
    EXPECT_EQ(stored[1].out, "5\n");
}

TEST_F(MainFrameTest, MaximisingStoresTheScreenLessTwoPixels)
{
    CMainFrame& f = Start();
    f.showMaximized();
    // Lets the frame handle the resize that maximising queues before the context is read.
    QApplication::processEvents();
    EXPECT_EQ(Ctx(kCtxWindowX0), 0);
    EXPECT_EQ(Ctx(kCtxWindowY0), 0);
    EXPECT_EQ(Ctx(kCtxWindowX1), Screen().width() - 2);
    EXPECT_EQ(Ctx(kCtxWindowY1), Screen().height() - 2);
}

// The frame's rectangle at the moment it is first shown.
class FirstShowRecorder : public QObject {
public:
    // Empty until the first Show event of a CMainFrame.
    std::optional<QRect> rect;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The `!rect` check keeps the first show only, so later shows cannot overwrite the
        // rectangle.
        if (event->type() == QEvent::Show && !rect)
            if (auto* frame = dynamic_cast<CMainFrame*>(watched))
                rect = frame->frameGeometry();
        // Returning false lets every event go on to its receiver, so the frame still gets its
        // Show.
        return false;
    }
};

TEST_F(MainFrameTest, TheWindowShowsAtItsStoredPlaceAndSize)
{
    // Shown first elsewhere and placed after, a window manager could answer
    // the placing late with the size it mapped the window at.
    StoreProfile({{"WindowX0", 20}, {"WindowY0", 30}, {"WindowX1", 620}, {"WindowY1", 480}});
    FirstShowRecorder recorder;
    // Installed on the application, it sees the frame's Show even though that happens inside
    // Start; it is removed once Start has returned.
    qApp->installEventFilter(&recorder);
    Start();
    qApp->removeEventFilter(&recorder);
    ASSERT_TRUE(recorder.rect.has_value());
    // Stored edges 20,30 to 620,480 give a 600 by 450 rectangle at 20,30.
    EXPECT_EQ(*recorder.rect, QRect(20, 30, 600, 450));
}

// One step of the user's and what the panes hold afterwards.
struct SwitchStep {
    const char* name;
    // Performs the user's step on the frame; the fields below give what it must leave behind.
    std::function<void(CMainFrame&)> act;
    int tab;
    int upper;          // form id; 0 the placeholder
    int lower;
    bool upperKept;     // the same upper form as before the step
    bool treeShown;
    // Whether the inner splitter reports m_bLocked after the step.
    bool innerLocked;
};

TEST_F(MainFrameTest, SwitchFormFollowsTabsSubTabsAndKeysAndKeepsWhatStays)
{
    RecordAllForms();
    CMainFrame& f = Start();
    // A step that routes the given command id to the frame, as a key would.
    auto key = [](int id) { return [id](CMainFrame& frame) { frame.RouteCommand(id); }; };
    // A step that chooses prize sub-tab n, counted from 1, on the upper strip; choose takes a
    // zero-based index, so prize(4) chooses index 3.
    auto prize = [](int n) {
        return [n](CMainFrame& frame) {
            auto* strip = dynamic_cast<CFormTab*>(frame.Panes().UpperForm());
            // An ASSERT inside the lambda leaves only the lambda; the loop then goes on to its
            // checks.
            ASSERT_NE(strip, nullptr);
            strip->item(CFormTab::IDC_TABS).choose(n - 1);
        };
    };
    // The steps run in order on one frame, and each expectation rests on the state left by the
    // steps before it; "the entry form stays" holds only because the step before placed
    // FORMID_START.
    const SwitchStep steps[] = {
        {"Alt+5: the prize strip, the tree back", key(R::ID_TAB_1 + 6), 5, FORMID_PRIZETAB, FORMID_PRIZE, false, true, true},
        {"prize sub-tab 4: only the lower form anew", prize(4), 5, FORMID_PRIZETAB, FORMID_RANK, true, true, true},
        {"Alt+1: entries", key(R::ID_TAB_1), 1, FORMID_START, 0, false, true, true},
        {"Alt+2: the entry form stays", key(R::ID_TAB_2), 2, FORMID_START, FORMID_RES, true, true, false},
        {"Alt+9: nothing changes", key(R::ID_TAB_9), 2, FORMID_START, FORMID_RES, true, true, false},
        {"Alt+1 back: the entry form still stays", key(R::ID_TAB_1), 1, FORMID_START, 0, true, true, true},
        {"Alt+4: the competition's set-up", key(R::ID_TAB_8 - 4), 4, FORMID_DEFCOMP, 0, false, true, true},
        {"Shift+F2: entries", key(R::ID_TAB_1_SHIFT_F2), 1, FORMID_START, 0, false, true, true},
        {"Alt+6: the tree hidden", key(R::ID_TAB_8 - 2), 6, FORMID_ADMTAB, FORMID_ADMUSER, false, false, true},
    };
    for (const SwitchStep& s : steps) {
        SCOPED_TRACE(s.name);
        CResForm* before = f.Panes().UpperForm();
        // Cleared before each step, so the log holds only the updates that this step caused.
        forms.clear();
        s.act(f);
        QApplication::processEvents();
        EXPECT_EQ(Ctx(kCtxTab), s.tab);
        EXPECT_EQ(f.Panes().MainTab()->SelectedTab(), s.tab);
        EXPECT_EQ(FormIdOf(f.Panes().UpperForm()), s.upper);
        EXPECT_EQ(FormIdOf(f.Panes().LowerForm()), s.lower);
        // Compares pointers, so a new form with the same id counts as not kept.
        EXPECT_EQ(f.Panes().UpperForm() == before, s.upperKept);
        EXPECT_EQ(TreeWidth(f) > 0, s.treeShown);
        EXPECT_EQ(f.Panes().InnerSplitter()->m_bLocked != 0, s.innerLocked);
        if (s.lower == 0)
            EXPECT_NE(dynamic_cast<CFormDummy*>(f.Panes().LowerForm()), nullptr);
        // The prize and administration strips are exempt from the two-update check.
        if (!s.upperKept && s.upper != FORMID_PRIZETAB && s.upper != FORMID_ADMTAB)
            ExpectTwoInitialUpdates(forms, s.upper);
        // A kept upper form must not appear in this step's log at all.
        if (s.upperKept)
            EXPECT_EQ(std::count_if(forms.begin(), forms.end(),
                                    [&](const std::string& e) { return e.ends_with(" of " + std::to_string(s.upper)); }),
                      0);
    }
}

TEST_F(MainFrameTest, AStoredTabOf0FillsBothPanesWithPlaceholders)
{
    StoreProfile({{"Tab", 0}});
    CMainFrame& f = Start();
    EXPECT_EQ(Ctx(kCtxTab), 0);
    EXPECT_NE(dynamic_cast<CFormDummy*>(f.Panes().UpperForm()), nullptr);
    EXPECT_NE(dynamic_cast<CFormDummy*>(f.Panes().LowerForm()), nullptr);
    // Placeholders report id 0, unlike FormIdOf's -1 for an empty pane.
    EXPECT_EQ(FormIdOf(f.Panes().UpperForm()), 0);
    EXPECT_EQ(FormIdOf(f.Panes().LowerForm()), 0);
    // The user's choice of a tab places its forms.
    f.Panes().MainTab()->item(CFormTab::IDC_TABS).choose(2);
    EXPECT_EQ(Ctx(kCtxTab), TAB_REPORT);
    EXPECT_EQ(FormIdOf(f.Panes().UpperForm()), FORMID_REPORT);
}

TEST_F(MainFrameTest, TheResultsTabGivesTheStartListItsHeightAndAResizeKeepsItSo)
{
    RecordAllForms();
    CMainFrame& f = Start();
    f.RouteCommand(R::ID_TAB_2);
    // Subtracts the frame's decoration, so that frameGeometry is 600 high; with 30 pixels of
    // decoration the client area becomes 570.
    f.resize(f.width(), 600 - (f.frameGeometry().height() - f.height()));
    QApplication::processEvents();
    int current = 0, minimum = 0;
    f.Panes().InnerSplitter()->GetRowInfo(0, current, minimum);
    // The start list's row height is computed from the whole frame's height, not the client
    // height.
    EXPECT_EQ(current, GetStartPaneHeight(f.frameGeometry().height()));
    EXPECT_EQ(minimum, 20);
}

TEST_F(MainFrameTest, F6StepsTheFocusThroughThePanesAndExitClosesTheProgram)
{
    RecordAllForms();
    StoreProfile({{"Tab", 4}});
    CMainFrame& f = Start();
    // Activation is needed before focus can move between panes.
    Activate();
    // True when the focus widget is the pane itself or any widget inside it.
    auto focusIn = [](QWidget* pane) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == pane || pane->isAncestorOf(focus));
    };
    f.Panes().MainTab()->item(CFormTab::IDC_TABS).focus();
    ASSERT_TRUE(focusIn(f.Panes().MainTab()));
    // The lower row is hidden on the competition's set-up: three panes.
    QWidget* panes[] = {f.Panes().Tree(), f.Panes().UpperForm(), f.Panes().MainTab()};
    // Starting from the main tab, ID_NEXT_PANE visits the tree, then the upper form, then wraps
    // round to the main tab.
    for (QWidget* pane : panes) {
        f.RouteCommand(R::ID_NEXT_PANE);
        EXPECT_TRUE(focusIn(pane)) << pane->metaObject()->className();
    }
    // Stepping back from the main tab returns to the upper form.
    f.RouteCommand(R::ID_PREV_PANE);
    EXPECT_TRUE(focusIn(f.Panes().UpperForm()));

    // Changed in memory only, so the later read proves that ID_APP_EXIT writes the context.
    Ctx(kCtxTabAdm) = 2;
    f.RouteCommand(R::ID_APP_EXIT);
    QApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(RunTool("ini get " + ProfileFile() + " Context TabAdm").out, "2\n");
}

TEST_F(MainFrameTest, TheAboutBoxShowsTheVersionAndTheNotice)
{
    CMainFrame& f = Start();
    ModalDriver driver;
    std::string version, notice;
    // The handler runs while the dialog is modal; clicking OK ends that modal loop, so
    // RouteCommand can return.
    driver.Next(CResAboutDlg::IDD, [&](platform::Dialog& d) {
        version = d.item(CResAboutDlg::IDC_VERSION).text();
        notice = d.item(CResAboutDlg::IDC_NOTICE).text();
        EXPECT_TRUE(d.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-about.png"))));
        d.item(CResAboutDlg::IDC_OK).click();
    });
    // RouteCommand reports whether a handler took the command.
    EXPECT_TRUE(f.RouteCommand(R::ID_APP_ABOUT));
    // Done confirms that the queued handler actually ran.
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(version, "BVRes versjon 7.27");
    EXPECT_EQ(notice, ResString(IDS_ABOUT_NOTICE));
    // Keeps the comparison above from passing on two empty strings.
    EXPECT_FALSE(notice.empty());
}

TEST_F(MainFrameTest, OnlyTheCommandsThatActNowAreEnabled)
{
    CMainFrame& f = Start();
    for (int id : {int(R::ID_TAB_1), int(R::ID_TAB_9), int(R::ID_REFRESH), int(R::ID_OPPDATER), int(R::ID_NEXT_PANE),
                   int(R::ID_APP_ABOUT), int(R::ID_APP_EXIT), int(R::ID_KONTROLL), int(R::ID_SOK),
                   int(R::ID_FIL_STEVNE)})
        EXPECT_TRUE(f.QueryCommand(id).enabled) << id;
    // The edit commands have no handler.
    for (int id : {57634, 57635, 57637, 57643})
        EXPECT_FALSE(f.QueryCommand(id).enabled) << id;
}

// The picture: the organiser's form under the administration strip, whole.
TEST_F(MainFrameTest, TheAdministrationScreenAsItShows)
{
    CMainFrame& f = Start();
    Activate();
    EXPECT_EQ(f.Panes().MainTab()->SelectedTab(), TAB_ADMIN);
    EXPECT_EQ(FormIdOf(f.Panes().UpperForm()), FORMID_ADMTAB);
    ASSERT_EQ(FormIdOf(f.Panes().LowerForm()), FORMID_ADMUSER);
    // The lower form must be laid out whole before its picture is taken.
    EXPECT_TRUE(bvtest::LaysOutWhole(f.Panes().LowerForm()));
    EXPECT_TRUE(f.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-tab6.png"))));
}

// Started on the club register, the list shows the federation's clubs in
// name order as bvtool lists them, each cell aligned left. They are read
// from the program's register, loaded when the competition opened: the
// form's own is not loaded a second time.
TEST_F(MainFrameTest, StartedOnTheClubRegisterTheListShowsTheFederationsClubsLoadedOnce)
{
    std::filesystem::copy_file(BV_SOURCE_DIR "/tests/results/registers/clubs/Skytterlag.txt", "Skytterlag.txt");
    // Creates competition 1 and imports the clubs into it; each tool run must exit 0.
    for (const char* args : {"res comp . 1 --name Cup --org 1", "res clubs import . 1 Skytterlag.txt"})
        ASSERT_EQ(RunTool(args).status, 0) << args;
    StoreProfile({{"Tab", TAB_ADMIN}, {"TabAdm", 2}});
    CMainFrame& f = Start();
    auto* clubs = dynamic_cast<CFormAdmClub*>(f.Panes().PlacedForm(FORMID_ADMCLUB));
    ASSERT_NE(clubs, nullptr);
    // The form's own register was never read, so the clubs it shows come from the program's
    // register.
    EXPECT_FALSE(clubs->Register().ClubsReadable());

    platform::Control list = clubs->item(CFormAdmClub::IDC_LIST);
    auto* view = static_cast<QTreeWidget*>(list.widget());
    std::vector<std::string> shown, listed;
    for (int row = 0; row < list.count(); ++row) {
        // Joined as column 1, a space, then column 0, to match the form of `listed` below.
        shown.push_back(list.itemText(row, 1) + " " + list.itemText(row, 0));
        for (int c = 0; c < list.columnCount(); ++c)
            EXPECT_EQ(view->topLevelItem(row)->textAlignment(c), int(Qt::AlignLeft | Qt::AlignVCenter)) << row;
    }
    std::istringstream in(RunTool("res clubs list . 1").out);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        char number[16];
        // The first field is padded to four digits, so "7" becomes "0007"; std::stoi throws on a
        // non-numeric field.
        std::snprintf(number, sizeof number, "%04d", std::stoi(line.substr(0, tab)));
        // The second field lies between the first and second tab; with no second tab, find gives
        // npos and substr takes the rest of the line.
        listed.push_back(number + (" " + platform::Ansi(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1))));
    }
    ASSERT_EQ(listed.size(), 3u);
    // Compares both text and order, so the form's name order must equal bvtool's.
    EXPECT_EQ(shown, listed);
}

}  // namespace mainframetest
}  // namespace bvtest
