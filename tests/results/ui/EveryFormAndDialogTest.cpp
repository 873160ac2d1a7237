// Every form of BVRes where the frame places it, at each tree level that
// places it, and every dialog where the program opens it, at the window's
// first size (800 x 600) and on a large screen (1280 x 1024), with names
// as long as their fields take (30 characters, Nordic letters): no control
// cut, none over another, none outside its pane without a scroll bar to
// reach it, none larger than the screen; what a form's task needs in sight
// without scrolling sideways; every drop-down's choices whole, and F1 in
// each dialog, and in the tree at each node, opening the page of what is
// shown. The user moves as the user does: a click on
// a tab, a node chosen in the tree, a command, a button, a double click on a
// row. At the first size each form and the print preview are pictured as
// bvres-800-<form>.png (ScreenPictures.h).
#include "LayoutCheck.h"
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/FrameFixture.h"

#include "GridDriver.h"
#include "MadeOnce.h"
#include "ModalDriver.h"
#include "RecordingHelp.h"
#include "RunCommand.h"
#include "ScreenPictures.h"

#include "foundation/ui/grid/GridCombo.h"
#include "foundation/ui/windows/FormTabCtrl.h"
#include "foundation/ui/windows/HtmlHelp.h"
#include "platform/files/SystemPath.h"
#include "platform/ui/ScriptedPrompter.h"
#include "platform/ui/draw/PrintPreview.h"
#include "results/lists/base/ListRequest.h"
#include "results/ui/FrameHelp.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/dialogs/DlgCompChoice.h"
#include "results/ui/dialogs/DlgEditFields.h"
#include "results/ui/dialogs/DlgFileName.h"
#include "results/ui/dialogs/DlgFind.h"
#include "results/ui/dialogs/DlgMapEvent.h"
#include "results/ui/dialogs/DlgVerify.h"
#include "results/ui/dialogs/ResAboutDlg.h"
#include "results/ui/exchange/DlgImpExp.h"
#include "results/ui/exchange/FormExchange.h"
#include "results/ui/forms/FormDefComp.h"
#include "results/ui/forms/FormDefEvent.h"
#include "results/ui/forms/FormReport.h"
#include "results/ui/forms/FormRes.h"
#include "results/ui/forms/FormStart.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"
#include "results/ui/prizes/FormPrize.h"
#include "results/ui/rankings/FormPress.h"
#include "results/ui/rankings/FormRank.h"
#include "results/ui/registers/DlgClub.h"
#include "results/ui/registers/FormAdmClub.h"
#include "results/ui/setup/DlgDefEvent.h"
#include "results/ui/setup/DlgDefMain.h"
#include "results/ui/setup/DlgSeries.h"
#include "results/ui/setup/DlgSubEvent.h"
#include "results/ui/setup/DlgValueSystem.h"

#include <QAbstractScrollArea>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <climits>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <set>
#include <vector>

namespace everyformanddialogtest {

namespace fs = std::filesystem;
using namespace results;

// The nodes of the fixture's competition 1 the tree offers.
enum class Node { Comp, Event, Day, Relay, Teams, TeamShooting, Team };
const std::map<Node, const char*> kNodeNames = {
    {Node::Comp, "competition"},       {Node::Event, "event"}, {Node::Day, "day"},
    {Node::Relay, "relay"},            {Node::Teams, "team shootings"},
    {Node::TeamShooting, "team shooting"}, {Node::Team, "team"},
};
constexpr Node kAllNodes[] = {Node::Comp, Node::Event, Node::Day, Node::Relay, Node::Teams, Node::TeamShooting,
                              Node::Team};

// The name of a form's picture.
const std::map<FormId, const char*> kPictures = {
    {FORMID_START, "entries"},       {FORMID_RES, "results"},       {FORMID_DEFCOMP, "comp"},
    {FORMID_DEFEVENT, "event"},      {FORMID_DEFDAY, "day"},        {FORMID_DEFRELAY, "relay"},
    {FORMID_ADMUSER, "organiser"},   {FORMID_ADMCLUB, "clubs"},     {FORMID_ADMORG, "orgs"},
    {FORMID_PRIZE, "prize"},         {FORMID_PRIZEB, "prize-combined"}, {FORMID_REPORT, "report"},
    {FORMID_EXCHANGE, "exchange"},   {FORMID_PERSON, "persons"},    {FORMID_RANK, "rank"},
    {FORMID_DEFTEAM, "team-def"},    {FORMID_TEAMREG, "team-entries"}, {FORMID_PRIZET, "prize-team"},
    {FORMID_RANKT, "rank-team"},     {FORMID_WEBDEF, "web"},        {FORMID_PRESS, "press"},
    {FORMID_BACKUP, "backup"},
};

// Where each form is pictured: the place where it is the form of the node
// chosen.
struct Picture {
    FormId form;
    int tab;
    Node node;
    int subTab;
};
const Picture kPicturePlaces[] = {
    {FORMID_START, TAB_ENTRIES, Node::Relay, 0},      {FORMID_RES, TAB_RESULTS, Node::Relay, 0},
    {FORMID_REPORT, TAB_REPORT, Node::Event, 0},      {FORMID_DEFCOMP, TAB_SETUP, Node::Comp, 0},
    {FORMID_DEFEVENT, TAB_SETUP, Node::Event, 0},     {FORMID_DEFDAY, TAB_SETUP, Node::Day, 0},
    {FORMID_DEFRELAY, TAB_SETUP, Node::Relay, 0},     {FORMID_DEFTEAM, TAB_SETUP, Node::TeamShooting, 0},
    {FORMID_TEAMREG, TAB_ENTRIES, Node::TeamShooting, 0}, {FORMID_PRIZE, TAB_PRIZE, Node::Event, 1},
    {FORMID_PRIZEB, TAB_PRIZE, Node::Event, 2},       {FORMID_PRIZET, TAB_PRIZE, Node::Event, 3},
    {FORMID_RANK, TAB_PRIZE, Node::Event, 4},         {FORMID_RANKT, TAB_PRIZE, Node::Event, 5},
    {FORMID_PRESS, TAB_PRIZE, Node::Event, 6},        {FORMID_ADMORG, TAB_ADMIN, Node::Comp, 1},
    {FORMID_ADMCLUB, TAB_ADMIN, Node::Comp, 2},       {FORMID_PERSON, TAB_ADMIN, Node::Comp, 3},
    {FORMID_ADMUSER, TAB_ADMIN, Node::Comp, 4},       {FORMID_BACKUP, TAB_ADMIN, Node::Comp, 5},
    {FORMID_EXCHANGE, TAB_EXCHANGE, Node::Event, 0},  {FORMID_WEBDEF, TAB_WEB, Node::Comp, 0},
};

// What each form's task needs side by side at every size: the columns a
// secretary types or reads there, at the node where the task is done. A
// register or a definition grid wider than these may scroll sideways.
struct ColumnsOfTask {
    FormId form;
    Node node;
    bvtest::NeededColumns columns;
};
const ColumnsOfTask kColumnsInSight[] = {
    // An entry row: the start-number column is the event's (bib numbers hidden).
    {FORMID_START, Node::Relay, {CFormStart::IDC_GRID, {"Skive", "S.Nr", "Navn", "Forening", "Klasse", "Kateg.",
                                                         "Bet.", "Start", "Merknader"}}},
    // A card's shots with their series sum and running total.
    {FORMID_RES, Node::Relay, {CFormRes::IDC_GRID, {"Serie", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                                     "Sum", "Tot"}}},
    // A class's fee.
    {FORMID_DEFEVENT, Node::Event, {CFormDefEvent::IDC_CLASSES, {"Klasse", "Beskrivelse", "Innskudd"}}},
    // A shoot-off's order, result, points and prize.
    {FORMID_RANK, Node::Event, {CFormRank::IDC_GRID, {"Nr.", "Omsk", "Omsk.res", "Navn", "Klasse", "Kat.", "Poeng",
                                                       "Beløp", "Gave", "Premie"}}},
    // A ranking's place in the press list and how many it gives.
    {FORMID_PRESS, Node::Event, {CFormPress::IDC_GRID, {"Aktiv", "Øvelse", "Liste",
                                                         "Antall i presselisten (99 -> alle)"}}},
};

// What a form's task needs to see of a list at once, at the node where the
// task is done: the competition's classes an event takes, ticked in the
// event form wherever the frame shows it (under the competition, over a
// day's calendar or a relay's times). At the first size, as many as the
// pane leaves beside the other controls when a window manager's frame takes
// its share of the 800 x 600 (offscreen one more); on a large screen every
// one.
struct RowsOfTask {
    FormId form;
    Node node;
    int list;
    int atFirstSize;
};
const RowsOfTask kRowsInSight[] = {
    {FORMID_DEFEVENT, Node::Event, CFormDefEvent::IDC_CLASSES, 9},
    {FORMID_DEFEVENT, Node::Day, CFormDefEvent::IDC_CLASSES, 9},
    {FORMID_DEFEVENT, Node::Relay, CFormDefEvent::IDC_CLASSES, 12},
};

// The fixture's shooters, clubs, teams and persons under the longest names
// their fields take, as a federation's club list and the entries bring
// them: 30 characters, wide Nordic capitals among them.
const char* const kLongNames[] = {
    "res club . 1 11 'Øvre Ærøskøbing Skytterlag Øst'",
    "res club . 1 12 'Mørkved og Bøfjellå Skyttarlag'",
    "res club . 1 13 'Ærø Åsen og Østre Skytterlaget'",
    "res club . 1 14 'Sørbygda og Vågåmo Skyttarlaug'",
    "res shooter . 1 'Åsmund Ødegård-Bjørnstad Haugå' --club 11 --class 1 --cat A --bib N-101",
    "res shooter . 2 'Kari-Ånne Ødegårdsløkken Bjørå' --club 11 --class 2 --cat B",
    "res shooter . 3 'Pål Ærøskøbing Brønnøysund Øye' --club 12 --class 1 --cat A",
    "res shooter . 4 'Åse Mørkved-Sæterøy Bølgåsen Ø' --club 13 --class 3",
    "res shooter . 5 'Bjørn Åmodt-Wågsæther Løvåsjøe' --club 13 --class 1 --cat AB",
    "res shooter . 6 'Liv-Åse Øvergård Brækkeløkkenæ' --club 14 --class 2 --cat B",
    "res shooter . 7 'Øystein Ålgård-Mæhlumsveen Bøe' --club 15 --class 1 --cat A",
    "res shooter . 8 'Jon Sørli-Ødegård Wærnes Ålvik' --club 12 --class 3 --cat A",
    "res shooter . 9 'Mari Dalsbøttenøy-Wikstrøm Ærø' --club 11 --class 1 --cat A",
    "res shooter . 10 'Tor Bakkeløkken-Østmoe Sætherå' --club 13 --class 2 --cat B",
    "res shooter . 11 'Siri Holmsbøe-Ånestad Vågsøy Ø' --club 14 --class 1 --cat A",
    "res shooter . 12 'Eva Lundesgård-Ørmen Bækkevågå' --club 12 --class 2 --cat A",
    // One command, in two pieces for the line's length.
    ("res team . 1 'EntryName1=Ærøskøbing og Ørsta Lag nr. 12' 'EntryName2=Sørbygda Vågåmo Skyttarlaug 2.'"
     " 'EntryName3=Øvre Ærøskøbing Skytterlag 1.l' 'EntryName4=Mørkved Bøfjellå Skyttarlag lg'"),
    "res persons put . 1 11 'Åsmund Ødegård-Bjørnstad Haugå' --class Senior --bib N-101",
    "res persons put . 1 12 'Pål Ærøskøbing Brønnøysund Øye' --class Senior",
};

// What a dialog's task needs side by side at every size: what the find
// dialog found, every column of a row.
const std::map<int, bvtest::NeededColumns> kDialogColumns = {
    {CDlgFind::IDD,
     {CDlgFind::IDC_LIST, {"S.nr.", "Øvelse", "Lag", "Skive", "Navn", "Forening", "Klasse"}}},
};

struct ScreenSize {
    const char* name;
    QSize size;  // empty: the window as it opens on the screen of the tests, 800 x 600
};

class EveryFormTest : public bvtest::FrameFixture, public testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override
    {
        // Every test starts from the same office, made once.
        bvtest::CopyMadeOnce("every form's office", [] {
            std::string log;
            ASSERT_EQ(liststest::MakeFixture("fixture", &log), 0) << log;
            for (const auto& entry : fs::directory_iterator("fixture"))
                fs::rename(entry.path(), fs::path(".") / entry.path().filename());
            // A competition of a federation's fourteen classes, as the
            // secretary has them: more than a class list shows at once.
            std::vector<std::string> commands{
                "res comp . 1 --classes 'Senior,Junior,Veteran,Rekrutt,Eldre rekrutt,Junior 2,Senior 2,Veteran 65,"
                "Veteran 73,Kvinner,Menn,Åpen,Jeger,Lag'"};
            commands.insert(commands.end(), std::begin(kLongNames), std::end(kLongNames));
            const bvtest::ToolRun made = bvtest::RunToolBatch(commands);
            ASSERT_EQ(made.status, 0) << made.err;
        });
        ASSERT_FALSE(HasFatalFailure());
        StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_COMP}, {"Event", 1}, {"Day", 1}, {"Relay", 1}});
        platform::SetHelpService(&help);
        Start();
        Activate();
        if (GetParam().size.isValid()) {
            Frame().resize(GetParam().size);
            QApplication::processEvents();
        }
    }
    void TearDown() override
    {
        Exit();
        platform::SetHelpService(nullptr);
    }

    bool FirstSize() const { return !GetParam().size.isValid(); }
    // The large window is made larger than the tests' screen on purpose.
    bvtest::LayoutCheckOptions Options() const
    {
        bvtest::LayoutCheckOptions options;
        options.windowOnScreen = FirstSize();
        return options;
    }

    // A click on tab n (1-based) of a strip.
    void ClickTab(CFormTab* strip, int n)
    {
        ASSERT_NE(strip, nullptr);
        QTabBar* bar = strip->Tabs()->Bar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(n - 1).center());
        QApplication::processEvents();
    }
    void GoToTab(int tab) { ClickTab(Frame().Panes().MainTab(), tab); }
    void GoToSubTab(int subTab)
    {
        CResForm* strip = Frame().Panes().UpperForm();
        ClickTab(dynamic_cast<CFormTab*>(strip), subTab);
    }

    platform::Control TreeControl() { return Frame().Panes().Tree()->item(CFormTree::kTreeControl); }
    NavNode FirstChild(NavNode node) { return TreeControl().treeChild(node, 0); }
    NavNode Find(std::vector<int32_t> keys) { return Frame().Panes().Tree()->FindNode(keys); }
    NavNode NodeOf(Node node)
    {
        switch (node) {
        case Node::Comp: return Find({1});
        case Node::Event: return Find({1, 1});
        case Node::Day: return Find({1, 1, 1});
        case Node::Relay: return FirstChild(Find({1, 1, 1}));
        case Node::Teams: return Find({1, EVENT_TEAMS});
        case Node::TeamShooting: return Find({1, EVENT_TEAMS, 1});
        case Node::Team: return FirstChild(Find({1, EVENT_TEAMS, 1}));
        }
        return 0;
    }
    void GoTo(Node node)
    {
        const NavNode n = NodeOf(node);
        ASSERT_NE(n, 0) << kNodeNames.at(node);
        Frame().Panes().Tree()->SelectNode(n);
        QApplication::processEvents();
    }

    // Every form placed now, judged whole, with the columns and rows its
    // task needs at that node in sight; the placeholder has no controls of its own.
    void JudgeForms(const std::string& place, std::optional<Node> node = std::nullopt)
    {
        for (CResForm* form : {Frame().Panes().UpperForm(), Frame().Panes().LowerForm()}) {
            if (!form || form->GetFormId() == FORMID_NONE || !form->isVisible())
                continue;
            bvtest::LayoutCheckOptions options = Options();
            for (const ColumnsOfTask& task : kColumnsInSight)
                if (task.form == form->GetFormId() && node == task.node)
                    options.columnsInSight.push_back(task.columns);
            for (const RowsOfTask& task : kRowsInSight)
                if (task.form == form->GetFormId() && node == task.node) {
                    options.rowsInSight.push_back({task.list, FirstSize() ? task.atFirstSize : INT_MAX});
                    rowTasksSeen.insert({task.form, task.node});
                }
            EXPECT_TRUE(bvtest::LaysOutWhole(form, options)) << place << ", form " << form->GetFormId();
            if (!options.columnsInSight.empty())
                tasksSeen.insert(static_cast<FormId>(form->GetFormId()));
            judged.insert(static_cast<FormId>(form->GetFormId()));
            if (auto* strip = dynamic_cast<CFormTab*>(form))
                EXPECT_TRUE(TabsInSight(strip)) << place;
            // A form may scroll down in a low pane, never sideways: its
            // buttons at the right stay in sight.
            if (auto* pane = qobject_cast<QAbstractScrollArea*>(form->parentWidget()->parentWidget()))
                EXPECT_FALSE(pane->horizontalScrollBar()->isVisible()) << place << ", form " << form->GetFormId();
        }
        EXPECT_TRUE(TabsInSight(Frame().Panes().MainTab())) << place;
    }
    // F1 with the tree at the node opens the page of the form the frame
    // shows for it: the lower one where it shows two, else the one.
    void HelpFromTree(const std::string& place)
    {
        auto topicOf = [](CResForm* form) -> uint32_t {
            if (!form || form->GetFormId() == FORMID_NONE || dynamic_cast<CFormTab*>(form))
                return 0;
            return static_cast<uint32_t>(form->TemplateId());
        };
        const uint32_t lower = topicOf(Frame().Panes().LowerForm());
        const uint32_t shown = lower != 0 ? lower : topicOf(Frame().Panes().UpperForm());
        help.requests.clear();
        QWidget* tree = TreeControl().widget();
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F1);
        ASSERT_EQ(help.requests.size(), 1u) << place;
        EXPECT_EQ(help.requests[0].first, shown) << place;
    }
    // A strip shows all its tabs in its pane as it stands, none of them
    // behind a scroll bar.
    static testing::AssertionResult TabsInSight(CFormTab* strip)
    {
        QTabBar* bar = strip->Tabs()->Bar();
        const QWidget* pane = strip->parentWidget();
        const int right = bar->mapTo(pane, QPoint(bar->tabRect(bar->count() - 1).right(), 0)).x();
        if (right < pane->width())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the last tab ends at " << right << " in a pane " << pane->width()
                                           << " wide";
    }

    // The shoot-off form with its first prize group's ranking.
    void ShowFirstRanking()
    {
        Placed<CFormRank>(FORMID_RANK).item(CFormRank::IDC_GROUPS).setSelection(0);
        QApplication::processEvents();
    }

    // A row of a form's list double-clicked.
    static void DoubleClick(platform::Control list, int row)
    {
        auto* view = static_cast<QTreeWidget*>(list.widget());
        ASSERT_GT(view->topLevelItemCount(), row);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualItemRect(view->topLevelItem(row)).center());
    }
    // A dialog as it shows, judged whole; F1 in it opens its own page of the
    // help that comes with the program; its name noted.
    void Judge(platform::Dialog& d)
    {
        QApplication::processEvents();
        bvtest::LayoutCheckOptions options = Options();
        if (const auto columns = kDialogColumns.find(d.TemplateId()); columns != kDialogColumns.end())
            options.columnsInSight.push_back(columns->second);
        EXPECT_TRUE(bvtest::LaysOutWhole(&d, options)) << "dialog " << d.TemplateId();
        help.requests.clear();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr && d.isAncestorOf(focus) ? focus : &d, Qt::Key_F1);
        const auto topic = static_cast<uint32_t>(d.TemplateId());
        EXPECT_EQ(help.requests, (bvtest::HelpLog{{topic, platform::HELP_WINDOW_TOPIC}})) << "dialog " << topic;
        const CHtmlHelp pages(FrameHelp::HelpFolder(BV_BINARY_DIR "/results"));
        EXPECT_TRUE(fs::is_regular_file(platform::NativePath(pages.PagePath(topic)))) << "dialog " << topic;
        dialogs.insert(d.TemplateId());
    }
    // Judges the next modal dialog of the template, then `then` ends it.
    void JudgeNext(int templateId, std::function<void(platform::Dialog&)> then = {})
    {
        driver.Next(templateId, [this, then](platform::Dialog& d) {
            Judge(d);
            if (then)
                then(d);
            else
                d.OnCancel();
        });
    }
    template <typename Form>
    Form& Placed(FormId id)
    {
        auto* form = dynamic_cast<Form*>(Frame().Panes().PlacedForm(id));
        EXPECT_NE(form, nullptr) << id;
        return *form;
    }

    bvtest::RecordingHelp help;
    std::set<FormId> judged;
    std::set<FormId> tasksSeen;
    std::set<std::pair<FormId, Node>> rowTasksSeen;
    std::set<int> dialogs;
    platform::ScriptedPrompter prompter;
    bvtest::ModalDriver driver;
};

TEST_P(EveryFormTest, EveryFormShowsWholeWhereverTheFramePlacesIt)
{
    // The tabs whose forms follow the tree, at every node.
    for (int tab : {TAB_ENTRIES, TAB_RESULTS, TAB_REPORT, TAB_SETUP, TAB_EXCHANGE, TAB_WEB}) {
        GoToTab(tab);
        for (Node node : kAllNodes) {
            GoTo(node);
            const std::string place = "tab " + std::to_string(tab) + " at the " + kNodeNames.at(node);
            JudgeForms(place, node);
            HelpFromTree(place);
        }
    }
    // The report form shows other boxes for each kind of list.
    GoToTab(TAB_REPORT);
    GoTo(Node::Event);
    for (int kind = 0; kind < 16; ++kind) {
        QWidget* radio = Placed<CFormReport>(FORMID_REPORT).item(CFormReport::IDC_KIND_FIRST + kind).widget();
        if (!radio->isEnabled())
            continue;
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        QApplication::processEvents();
        JudgeForms("report of kind " + std::to_string(kind));
    }
    // The prize strip's six forms at every node.
    GoToTab(TAB_PRIZE);
    for (int sub = 1; sub <= 6; ++sub) {
        GoToSubTab(sub);
        for (Node node : kAllNodes) {
            GoTo(node);
            JudgeForms("prize tab " + std::to_string(sub) + " at the " + kNodeNames.at(node), node);
            HelpFromTree("prize tab " + std::to_string(sub) + " at the " + kNodeNames.at(node));
            if (sub == 4 && node == Node::Event) {
                ShowFirstRanking();
                JudgeForms("the first ranking of prize tab 4", node);
            }
        }
    }
    // The administration hides the tree: its five forms wherever it stands.
    GoToTab(TAB_ADMIN);
    for (int sub = 1; sub <= 5; ++sub) {
        GoToSubTab(sub);
        JudgeForms("administration tab " + std::to_string(sub));
    }
    for (const auto& [form, name] : kPictures)
        EXPECT_TRUE(judged.count(form)) << name << " was never placed";
    for (const ColumnsOfTask& task : kColumnsInSight)
        EXPECT_TRUE(tasksSeen.count(task.form)) << kPictures.at(task.form) << " was never placed at its task's node";
    for (const RowsOfTask& task : kRowsInSight)
        EXPECT_TRUE(rowTasksSeen.count({task.form, task.node}))
            << kPictures.at(task.form) << " was never placed at the " << kNodeNames.at(task.node);
}

TEST_P(EveryFormTest, EveryDialogShowsWholeAndOpensItsHelpWhereTheProgramOpensIt)
{
    platform::ScopedPrompter scoped(prompter);
    namespace R = results::MainFrmResources;

    // The frame's commands: About, the competition choice and, from its
    // "Nytt", the first page of a new competition.
    JudgeNext(CResAboutDlg::IDD);
    Frame().RouteCommand(R::ID_APP_ABOUT);
    JudgeNext(CDlgCompChoice::IDD, [this](platform::Dialog& d) {
        JudgeNext(CDlgDefMain::IDD);
        QTimer::singleShot(0, &d, [&d] {
            d.item(CDlgCompChoice::IDC_NEW).click();
            if (d.isVisible())
                d.OnCancel();
        });
    });
    Frame().RouteCommand(R::ID_FIL_STEVNE);

    // The modeless find and data check dialogs, with what they found.
    Frame().RouteCommand(R::ID_SOK);
    ASSERT_NE(Frame().Dialogs().FindDialog(), nullptr);
    CDlgFind& find = *Frame().Dialogs().FindDialog();
    find.item(CDlgFind::IDC_NAME).setText("a");
    find.item(CDlgFind::IDC_SEARCH).click();
    Judge(find);
    find.OnCancel();
    Frame().RouteCommand(R::ID_KONTROLL);
    ASSERT_NE(Frame().Dialogs().VerifyDialog(), nullptr);
    Judge(*Frame().Dialogs().VerifyDialog());
    Frame().Dialogs().VerifyDialog()->OnCancel();

    // The set-up tab: a class's fields and a new event's page with its value
    // systems at the competition; a series and a sub-event at an event.
    GoToTab(TAB_SETUP);
    GoTo(Node::Comp);
    JudgeNext(CDlgEditFields::IDD);
    DoubleClick(Placed<CFormDefComp>(FORMID_DEFCOMP).item(CFormDefComp::IDC_CLASSES), 0);
    JudgeNext(CDlgDefEvent::IDD, [this](platform::Dialog& d) {
        JudgeNext(CDlgValueSystem::IDD);
        QTimer::singleShot(0, &d, [&d] {
            d.item(CDlgDefEvent::IDC_PROGRAM).choose(2);
            d.item(CDlgDefEvent::IDC_VALUE_SYSTEM).click();
            d.OnCancel();
        });
    });
    Placed<CFormDefComp>(FORMID_DEFCOMP).item(CFormDefComp::IDC_NEW_EVENT).click();
    GoTo(Node::Event);
    JudgeNext(CDlgSeries::IDD);
    DoubleClick(Placed<CFormDefEvent>(FORMID_DEFEVENT).item(CFormDefEvent::IDC_SERIES), 0);
    JudgeNext(CDlgSubEvent::IDD);
    DoubleClick(Placed<CFormDefEvent>(FORMID_DEFEVENT).item(CFormDefEvent::IDC_SUB_EVENTS), 0);

    // The report form's file of a list.
    GoToTab(TAB_REPORT);
    JudgeNext(CDlgFileName::IDD);
    Placed<CFormReport>(FORMID_REPORT).item(CFormReport::IDC_FILE).click();

    // The exchange form's medium at an event.
    GoToTab(TAB_EXCHANGE);
    JudgeNext(CDlgImpExp::IDD);
    Placed<CFormExchange>(FORMID_EXCHANGE).item(CFormExchange::IDC_MEDIA).click();

    // The club register: a club's fields, and the question before a club goes.
    GoToTab(TAB_ADMIN);
    GoToSubTab(2);
    CFormAdmClub& clubs = Placed<CFormAdmClub>(FORMID_ADMCLUB);
    JudgeNext(CDlgClub::IDD);
    DoubleClick(clubs.item(CFormAdmClub::IDC_LIST), 0);
    JudgeNext(CDlgChoice::IDD, [](platform::Dialog& d) { d.item(CDlgChoice::IDC_BUTTON2).click(); });
    clubs.item(CFormAdmClub::IDC_LIST).setSelection(0);
    clubs.item(CFormAdmClub::IDC_DELETE).click();

    // A shooter import naming an event the competition does not have.
    GoToTab(TAB_ENTRIES);
    const std::string file = fs::absolute("skyttere.txt").string();
    bvtest::TempFolder::Write(file, "Ukjent;17.05.2026;9:00;1;3;2;Kari;Olsen;;Senior;A\r\n");
    prompter.AnswerFile(file);
    for (int i = 0; i < 4; ++i)
        prompter.AnswerMessage(platform::IDOK);
    JudgeNext(CDlgMapEvent::IDD);
    Frame().Import().ImportShooters();

    EXPECT_TRUE(driver.Done()) << "a dialog the test waited for never opened";
    const int all[] = {CResAboutDlg::IDD,   CDlgCompChoice::IDD, CDlgDefMain::IDD, CDlgFind::IDD,
                       CDlgVerify::IDD,     CDlgEditFields::IDD, CDlgDefEvent::IDD, CDlgValueSystem::IDD,
                       CDlgSeries::IDD,     CDlgSubEvent::IDD,   CDlgFileName::IDD, CDlgImpExp::IDD,
                       CDlgClub::IDD,       CDlgChoice::IDD,     CDlgMapEvent::IDD};
    for (int id : all)
        EXPECT_TRUE(dialogs.count(id)) << "dialog " << id << " was never judged";
}

// The pictures show the frame as it first opens, 800 x 600.
class EveryFormPictureTest : public EveryFormTest {};

// The drop-down lists of the choices a secretary picks from: every choice's
// texts whole, whatever widths the list was drawn up with.
struct DropDown {
    const char* name;
    int tab;
    int subTab;
    FormId form;
    int grid;
    int column;
};
const DropDown kDropDowns[] = {
    {"entry's club", TAB_ENTRIES, 0, FORMID_START, CFormStart::IDC_GRID, 4},
    {"entry's class", TAB_ENTRIES, 0, FORMID_START, CFormStart::IDC_GRID, 5},
    {"entry's remarks", TAB_ENTRIES, 0, FORMID_START, CFormStart::IDC_GRID, 9},
    {"class prize list's classes", TAB_PRIZE, 1, FORMID_PRIZE, CFormPrize::IDC_GRID, 1},
    {"class prize list's kind", TAB_PRIZE, 1, FORMID_PRIZE, CFormPrize::IDC_GRID, 2},
};

TEST_P(EveryFormTest, EveryDropDownShowsItsChoicesWhole)
{
    for (const DropDown& d : kDropDowns) {
        SCOPED_TRACE(d.name);
        GoToTab(d.tab);
        GoTo(d.tab == TAB_ENTRIES ? Node::Relay : Node::Event);
        if (d.subTab > 0)
            GoToSubTab(d.subTab);
        CResForm* form = Frame().Panes().PlacedForm(d.form);
        ASSERT_NE(form, nullptr);
        auto* grid = dynamic_cast<CGridList*>(form->item(d.grid).widget());
        ASSERT_NE(grid, nullptr);
        auto* combo = dynamic_cast<CGridCombo*>(bvtest::OpenGridEditor(*grid, 0, d.column));
        ASSERT_NE(combo, nullptr);
        QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_TRUE(combo->List()->isVisible());
        EXPECT_TRUE(bvtest::LaysOutWhole(combo->List(), Options()));
        QTest::keyClick(combo, Qt::Key_Escape);
        if (grid->EditorWindow())
            QTest::keyClick(grid->EditorWindow(), Qt::Key_Escape);
    }
}

// The print preview stands where the frame stood, no larger than the
// screen: its page as wide as the window and the rest of it reached by
// scrolling down; F1 in it opens the report form's page.
TEST_P(EveryFormPictureTest, ThePrintPreviewFitsTheScreenAtThePagesWidth)
{
    platform::ScopedPrompter scoped(prompter);
    GoToTab(TAB_REPORT);
    GoTo(Node::Event);
    CFormReport& report = Placed<CFormReport>(FORMID_REPORT);
    report.item(int(CFormReport::IDC_KIND_FIRST) + kListParticipants).click();
    report.item(CFormReport::IDC_VIEW).click();
    platform::PrintPreview* preview = app->list.report.Preview();
    ASSERT_NE(preview, nullptr) << testing::PrintToString(prompter.Log());
    QApplication::processEvents();
    EXPECT_TRUE(bvtest::LaysOutWhole(preview, Options()));
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->zoomMode(), QPrintPreviewWidget::FitToWidth);
    auto* view = pages->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->verticalScrollBar()->isVisible()) << "the page's foot is reached by scrolling";
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << "the page is as wide as the window";

    help.requests.clear();
    QTest::keyClick(view->viewport(), Qt::Key_F1);
    EXPECT_EQ(help.requests, (bvtest::HelpLog{{CFormReport::IDD, platform::HELP_WINDOW_TOPIC}}));

    EXPECT_TRUE(preview->grab().save(QString::fromStdString(bvtest::ScreenPicture("bvres-800-preview.png"))));
    preview->close();
    QApplication::processEvents();
    EXPECT_TRUE(Frame().isVisible());
}

// Not a check: the pictures of every form at the window's first size that
// the README shows, made by scripts/screens.sh (which runs this alone).
TEST_P(EveryFormPictureTest, DISABLED_EachFormPictured)
{
    for (const Picture& p : kPicturePlaces) {
        SCOPED_TRACE(kPictures.at(p.form));
        GoToTab(p.tab == TAB_ADMIN ? TAB_ENTRIES : p.tab);
        if (p.tab != TAB_ADMIN)
            GoTo(p.node);
        if (p.tab == TAB_ADMIN)
            GoToTab(TAB_ADMIN);
        if (p.subTab > 0)
            GoToSubTab(p.subTab);
        ASSERT_NE(Frame().Panes().PlacedForm(p.form), nullptr);
        if (p.form == FORMID_RANK)
            ShowFirstRanking();
        const std::string file = bvtest::ScreenPicture(std::string("bvres-800-") + kPictures.at(p.form) + ".png");
        EXPECT_TRUE(Frame().grab().save(QString::fromStdString(file)));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryFormTest,
                         testing::Values(ScreenSize{"FirstSize", {}}, ScreenSize{"Large", {1280, 1024}}),
                         [](const testing::TestParamInfo<ScreenSize>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Screens, EveryFormPictureTest, testing::Values(ScreenSize{"FirstSize", {}}),
                         [](const testing::TestParamInfo<ScreenSize>& info) { return info.param.name; });

}  // namespace everyformanddialogtest
