// The results entry form on a competition made with bvtool: the grid each
// kind of program gets, shots typed through the grid's editor and the sums
// the form shows next to bvtool's reading of the same card, the field
// series' hits and inner hits, the order check, the relay's result lock,
// the web mark, a card the exchange imports into while it is typed, and
// Alt+Down in the main frame.
#include "tests/results/ui/FrameFixture.h"
#include "GridDriver.h"
#include "LayoutCheck.h"
#include "QtApp.h"
#include "Eventually.h"
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "tests/results/screens/results/ResultsFixture.h"
#include "tests/results/ui/StandaloneHost.h"

#include "foundation/grid/GridEditorCore.h"
#include "platform/files/ArchiveFlag.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ResStrings.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/exchange/BVResThread.h"
#include "results/exchange/ExchLog.h"

#include "results/ui/exchange/FormExchange.h"
#include "results/ui/forms/FormRes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>

namespace formrestest {
namespace {

using namespace results;
using resultstest::ReadToolCard;
using resultstest::Tool;
using F = CFormRes;

// Types a shot as the office does: the cell's editor opened, its text
// replaced key by key; a value that is complete moves the editor on by
// itself, any other is ended with Enter. The editor that opens next is left.
void TypeShot(CGridList& grid, int row, int column, const std::string& text)
{
    QWidget* editor = bvtest::OpenGridEditor(grid, row, column);
    ASSERT_NE(editor, nullptr) << row << ":" << column;
    QTest::keyClick(editor, Qt::Key_Backspace);
    for (char ch : text) {
        ASSERT_NE(grid.EditorWindow(), nullptr) << text;
        QTest::keyClick(grid.EditorWindow(), ch);
    }
    if (CGridEditorCore* open = grid.Editor(); open && open->Row() == row && open->ColumnNumber() == column)
        QTest::keyClick(grid.EditorWindow(), Qt::Key_Return);
    if (grid.EditorWindow())
        QTest::keyClick(grid.EditorWindow(), Qt::Key_Escape);
    EXPECT_EQ(grid.EditorWindow(), nullptr);
}

std::string WebMark(int event)
{
    return bvtest::RunTool("cfg get Comp1/WEB.bvc 2 " + std::to_string(event) + " 1").out;
}

class FormResTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        bvtest::QtApp();
        resultstest::MakeResultsFolder();
        host.comp.SetProfile(&profile);
        ASSERT_EQ(host.comp.Open(), 0);
        host.comp.RefreshEvents();
        host.clubs.LoadClubs(host.comp.orgType);
        platform::SetPrompter(&prompter);
    }
    void TearDown() override
    {
        form.reset();
        platform::SetPrompter(nullptr);
    }

    // The form placed as the frame places it, at a place of the tree.
    CFormRes& Place(int event, int relay, int target, int level = LEVEL_RELAY)
    {
        auto& ctx = host.comp.context;
        ctx[kCtxEvent] = event;
        ctx[kCtxRelay] = relay;
        ctx[kCtxTarget] = target;
        ctx[kCtxTreeLevel] = level;
        form = std::make_unique<CFormRes>(host);
        form->resize(760, 300);
        form->SendInitialUpdate();
        form->SetFormId(FORMID_RES);
        form->SendInitialUpdate();
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        return *form;
    }
    CGridList& Grid() { return form->Grid(); }
    std::string Text(int id) { return form->item(id).text(); }
    std::string Cell(int row, int column) { return Grid().GetItemText(row, column); }
    std::vector<std::string> Headers()
    {
        std::vector<std::string> headers;
        for (int c = 0; c < Grid().GetColumnCount(); ++c)
            headers.emplace_back(Grid().GetColumnHeader(c));
        return headers;
    }
    // Whether the status pane showed the text since the log was last cleared
    // (a status text stays for two of the grid's selection reports only).
    bool Showed(const std::string& text) const
    {
        return std::find(host.statusTexts.begin(), host.statusTexts.end(), text) != host.statusTexts.end();
    }
    int Beeps(platform::BeepKind kind) const
    {
        int n = 0;
        for (const platform::Question& q : prompter.Questions())
            n += q.kind == platform::QuestionKind::Beep && q.beep == kind;
        return n;
    }
    void SaveScreen(const char* name)
    {
        // The grid without the focus, as the office sees it beside the start list.
        Grid().SelectItem(-1);
        form->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture(std::string("bvres-") + name + ".png"))));
    }

    platform::MemoryProfileStore profile;
    bvtest::StandaloneHost host;
    platform::ScriptedPrompter prompter;
    std::unique_ptr<CFormRes> form;
};

TEST_F(FormResTest, EachProgramGetsItsColumnsAndEachSeriesItsLastEditableColumn)
{
    struct Case {
        int event;
        std::vector<std::string> headers;
        std::vector<int> lastColumns;
        std::vector<int> systems;
        bool hitMode, timeFlag;
    };
    const Case cases[] = {
        {1, {"Serie", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Sum", "Tot"}, {5, 5, 10}, {0, 0, 1}, false,
         false},
        {2, {"Hold", "Tid(sek)", "/", "Inner"}, {3, 3, 1}, {7, 7, 9}, true, true},
        {3, {"Serie", "1", "2", "3", "4", "5", "Sum", "Tot"}, {5, 5}, {5, 5}, false, false},
        {4, {"Serie", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Sum", "Tot"}, {10}, {4}, false, false},
        {5, {"Hold", "Tid(sek)"}, {1, 1}, {9, 9}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Place(c.event, 1, 1);
        EXPECT_EQ(Headers(), c.headers);
        EXPECT_EQ(form->HitMode(), c.hitMode);
        EXPECT_EQ(form->TimeFlag(), c.timeFlag);
        ASSERT_EQ(Grid().m_rowCount, static_cast<int>(c.lastColumns.size()));
        EXPECT_EQ(Grid().m_firstColumn, 1);
        for (int r = 0; r < Grid().m_rowCount; ++r) {
            EXPECT_EQ(Grid().LastColumn(r), c.lastColumns[static_cast<size_t>(r)]) << r;
            EXPECT_EQ(Grid().GetItemData(r), c.systems[static_cast<size_t>(r)]) << r;
        }
    }
    // The field holds of event 2: six shots, so at most six hits and six
    // inner hits; "/" between them is passed over.
    Place(2, 1, 1);
    EXPECT_EQ(Grid().GetItemText(0, 0), "Hold 1");
    EXPECT_EQ(Grid().GetColumnType(2), GRID_FIXED);
    for (int column : {1, 3}) {
        ASSERT_GE(Grid().Column(column)->m_rowLimits.size(), 2u);
        EXPECT_EQ(Grid().Column(column)->m_rowLimits[0], 6);
        EXPECT_EQ(Grid().Column(column)->m_rowLimits[1], 6);
    }
    EXPECT_EQ(Grid().GetColumnFormat(2), GridAlign::Center);
    EXPECT_EQ(Grid().Column(3)->m_leftAlign, 1);
    // The frame keeps the results row in view with the series it stored.
    form->SelectSeries(2);
    EXPECT_EQ(Grid().GetSelectedItem(), 2);
    form->SelectSeries(7);
    EXPECT_EQ(Grid().GetSelectedItem(), 2);
}

TEST_F(FormResTest, WithoutARelayTheFormIsClearedOrShowsOnlyTheColumns)
{
    Place(1, 1, 2, LEVEL_COMP);
    EXPECT_EQ(Grid().GetItemCount(), 0);
    EXPECT_EQ(Text(F::IDC_SUB1_CAPTION), "Delsum 1");
    EXPECT_EQ(Text(F::IDC_SUB5_CAPTION), "Delsum 5");
    EXPECT_EQ(Text(F::IDC_NAME_CAPTION), "Navn");
    EXPECT_EQ(Text(F::IDC_TOTAL_CAPTION), "Totalsum");
    EXPECT_EQ(Text(F::IDC_NAME), "");
    // An event: its columns and sub-event names, nobody's card.
    Place(1, 1, 2, LEVEL_EVENT);
    EXPECT_EQ(Headers().size(), 13u);
    EXPECT_EQ(Text(F::IDC_SUB1_CAPTION), "Grunnlag");
    EXPECT_EQ(Text(F::IDC_SUB3_CAPTION), "");
    EXPECT_EQ(Text(F::IDC_NAME), "");
    // Rows an earlier relay level left stay shut.
    Place(1, 1, 2);
    host.comp.context[kCtxTreeLevel] = LEVEL_EVENT;
    form->LoadData();
    EXPECT_EQ(Grid().m_rowCount, 3);
    EXPECT_EQ(bvtest::OpenGridEditor(Grid(), 0, 1), nullptr);
    // The branch of team shootings has no card.
    Place(EVENT_TEAMS, 1, 2);
    EXPECT_EQ(Grid().GetItemCount(), 0);
    EXPECT_EQ(Text(F::IDC_SUB2_CAPTION), "Delsum 2");
}

TEST_F(FormResTest, TypedShotsAreStoredAndTheSumsAreThoseOfTheCardTool)
{
    Place(1, 1, 2);
    EXPECT_EQ(Text(F::IDC_NAME), "Kari Nordmann");
    EXPECT_EQ(Text(F::IDC_CLUB), "Vestre Skytterlag");
    EXPECT_EQ(Text(F::IDC_CLASS), "Senior");
    EXPECT_EQ(form->StartNr(), 101);
    EXPECT_NE(WebMark(1), "1\n");

    struct Shot {
        int row, column;
        const char* text;
    };
    const Shot shots[] = {
        {0, 1, "10"}, {0, 2, "9"}, {0, 3, "X"}, {0, 4, "8"}, {0, 5, "7"},
        {1, 1, "6"},  {1, 2, "10"}, {2, 1, "10.4"}, {2, 2, "9.8"},
        {0, 2, "5"},  // a correction
    };
    for (const Shot& s : shots)
        TypeShot(Grid(), s.row, s.column, s.text);
    EXPECT_TRUE(Showed(TextShotWritten()));
    EXPECT_FALSE(Showed(TextShotWriteFailed()));
    EXPECT_EQ(WebMark(1), "1\n");

    const resultstest::ToolCard card = ReadToolCard(". 1 1 2 --kind 1 --start 101");
    EXPECT_EQ(card.Value(1, 2), 50);
    int running = 0;
    for (int r = 0; r < 3; ++r) {
        const int s = r + 1;
        const int shotCount = r < 2 ? 5 : 10;
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(Cell(r, k), k <= shotCount ? card.ShotText(s, k) : "") << s << "." << k;
        EXPECT_EQ(Cell(r, 11), card.SumText(s)) << s;
        running += card.Sum(s);
        EXPECT_EQ(Cell(r, 12), std::to_string(running / 10)) << s;
    }
    EXPECT_EQ(Cell(0, 1), "10");
    EXPECT_EQ(Text(F::IDC_TOTAL), std::to_string(running / 10));
    EXPECT_EQ(Text(F::IDC_SUB1_CAPTION), "Grunnlag");
    EXPECT_EQ(Text(F::IDC_SUB1), card.SubText(1));
    EXPECT_EQ(Text(F::IDC_SUB2), card.SubText(2));
    EXPECT_EQ(Text(F::IDC_SUB3), "");
    EXPECT_FALSE(card.SubText(1).empty());
    // What another load shows is what was stored.
    form->LoadData();
    EXPECT_EQ(Cell(2, 2), card.ShotText(3, 2));
    EXPECT_EQ(Text(F::IDC_TOTAL), std::to_string(running / 10));
    SaveScreen("results-value");
}

TEST_F(FormResTest, FieldHitsAndInnerHitsAndEmptiedHitsEmptyTheInnerHits)
{
    Place(2, 1, 1);
    TypeShot(Grid(), 0, 1, "5");
    TypeShot(Grid(), 0, 3, "2");
    TypeShot(Grid(), 1, 1, "4");
    TypeShot(Grid(), 1, 3, "4");
    TypeShot(Grid(), 2, 1, "31");
    resultstest::ToolCard card = ReadToolCard(". 2 1 1 --kind 1");
    EXPECT_EQ(Cell(0, 2), "/");
    for (int r = 0; r < 2; ++r)
        for (int k : {1, 3})
            EXPECT_EQ(Cell(r, k), card.ShotText(r + 1, k)) << r << ":" << k;
    EXPECT_EQ(Cell(0, 1), "5");
    EXPECT_EQ(Cell(0, 3), "2");
    EXPECT_EQ(Cell(2, 1), card.ShotText(3, 1));
    // No totals with hit series.
    EXPECT_EQ(Text(F::IDC_TOTAL), "");
    EXPECT_EQ(Text(F::IDC_SUB1), card.SubText(1));
    // "/" cannot be entered.
    QWidget* editor = bvtest::OpenGridEditor(Grid(), 0, 2);
    if (editor) {
        EXPECT_NE(Grid().Editor()->ColumnNumber(), 2);
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    SaveScreen("results-hits");
    // Hits emptied: the inner hits go with them.
    TypeShot(Grid(), 1, 1, "");
    card = ReadToolCard(". 2 1 1 --kind 1");
    EXPECT_NE(Cell(1, 1), "4");
    EXPECT_EQ(Cell(1, 1), card.ShotText(2, 1));
    EXPECT_EQ(Cell(1, 3), card.ShotText(2, 1));
    EXPECT_EQ(card.ShotText(2, 3), card.ShotText(2, 1));
    EXPECT_EQ(card.ShotText(1, 3), "2");
    EXPECT_EQ(WebMark(2), "1\n");
}

TEST_F(FormResTest, AShotAgainstTheOrderRuleIsStoredAndReported)
{
    // Shots must not fall.
    Tool("cfg set Comp1/Event1.bvc 3 1 17 1");
    host.comp.GetEvent(1)->Settings().Refresh();
    Place(1, 1, 2);
    TypeShot(Grid(), 0, 1, "9");
    TypeShot(Grid(), 0, 2, "9");
    EXPECT_TRUE(Showed(TextShotWritten()));
    EXPECT_FALSE(Showed(TextShotOrder()));
    EXPECT_EQ(Beeps(platform::BeepKind::Default), 0);
    host.statusTexts.clear();
    TypeShot(Grid(), 0, 3, "5");
    EXPECT_TRUE(Showed(TextShotOrder()));
    EXPECT_EQ(Beeps(platform::BeepKind::Default), 1);
    EXPECT_EQ(Cell(0, 3), "5");
    EXPECT_EQ(ReadToolCard(". 1 1 2").ShotText(1, 3), "5");
}

TEST_F(FormResTest, AShotNotStoredAsTypedIsReportedAndTheCellShowsWhatTheCardHolds)
{
    Place(5, 1, 1);
    TypeShot(Grid(), 0, 1, "31");
    EXPECT_EQ(Cell(0, 1), "31.00");
    EXPECT_EQ(Beeps(platform::BeepKind::Default), 0);
    host.statusTexts.clear();
    // Five digits are more seconds than a time hold keeps.
    TypeShot(Grid(), 0, 1, "99999");
    EXPECT_TRUE(Showed(TextShotWriteFailed()));
    EXPECT_FALSE(Showed(TextShotWritten()));
    EXPECT_EQ(Beeps(platform::BeepKind::Default), 1);
    EXPECT_EQ(Cell(0, 1), ReadToolCard(". 5 1 1").ShotText(1, 1));
    EXPECT_NE(Cell(0, 1), "99999");
}

TEST_F(FormResTest, ALockedRelaysResultsCannotBeEdited)
{
    const std::string before = bvtest::RunTool("res card . 1 2 2").out;
    Place(1, 2, 2);
    EXPECT_EQ(Text(F::IDC_NAME), "Kari Nordmann");
    EXPECT_EQ(bvtest::OpenGridEditor(Grid(), 0, 1), nullptr);
    EXPECT_TRUE(Showed(TextResultsLocked()));
    EXPECT_GE(Beeps(platform::BeepKind::Stop), 1);
    EXPECT_EQ(bvtest::RunTool("res card . 1 2 2").out, before);
    EXPECT_NE(WebMark(1), "1\n");
}

TEST_F(FormResTest, TheExchangeImportingIntoTheCardBeingTypedLosesNoShot)
{
    Place(7, 1, 1);
    TypeShot(Grid(), 1, 1, "8");
    // The range's result file of the same target, read by the exchange
    // while the office types the second series.
    std::filesystem::create_directories("BV");
    bvtest::TempFolder::Write("BV/H7R00101.TXT", "[Res]\r\nSer1=90 91 92\r\n");
    platform::SetArchiveFlag(".\\BV\\H7R00101.TXT", true);  // new from the range
    Tool("res exchange .");
    TypeShot(Grid(), 1, 2, "7");
    form->LoadData();
    const resultstest::ToolCard card = ReadToolCard(". 7 1 1");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(card.ShotText(1, k), "9") << k;
        EXPECT_EQ(Cell(0, k), "9") << k;
    }
    EXPECT_EQ(Cell(1, 1), "8");
    EXPECT_EQ(Cell(1, 2), "7");
    EXPECT_EQ(card.ShotText(2, 1), "8");
    EXPECT_EQ(card.ShotText(2, 2), "7");
}

// ---- In the main frame

// The frame with a quick worker, counting the refreshes its timer ran.
class QuickFrame : public CMainFrame {
public:
    explicit QuickFrame(CBVResApp& app) : CMainFrame(app)
    {
        configureWorker = [](CBVResThread& worker) { worker.passMs = 5; };
    }
    std::atomic<int> timerRefreshes{0};

protected:
    void OnTimer(int id) override
    {
        CMainFrame::OnTimer(id);
        if (id == IDT_REFRESH)
            ++timerRefreshes;
    }
};

class FormResFrameTest : public bvtest::FrameFixture {
protected:
    void SetUp() override
    {
        resultstest::MakeResultsFolder();
        platform::SetPrompter(&prompter);
    }
    void TearDown() override
    {
        Exit();
        platform::SetPrompter(nullptr);
    }
    CFormRes* ResForm() { return dynamic_cast<CFormRes*>(Frame().Panes().LowerForm()); }
    // BVRes on tab 2 at a target, its worker quick.
    CMainFrame& StartAt(int event, int relay, int target, bool exchange = false)
    {
        StoreProfile({{"Tab", TAB_RESULTS}, {"TreeLevel", LEVEL_RELAY}, {"Event", event}, {"Day", 1}, {"Relay", relay},
                      {"Target", target}, {"ExchangeOff", exchange ? 1 : 0}});
        CMainFrame& f = Start([](CBVResApp& a) { return std::make_unique<QuickFrame>(a); });
        Activate();
        return f;
    }
    int TimerRefreshes() { return static_cast<QuickFrame&>(Frame()).timerRefreshes; }
    // A cell made current by a click and opened with Enter, as the office
    // does; the editor's window, or null.
    static QWidget* OpenWithEnter(CGridList& grid, int row, int column)
    {
        bvtest::ClickGridCell(grid, row, column);
        if (!grid.EditorWindow())
            QTest::keyClick(&grid, Qt::Key_Return);
        return grid.EditorWindow();
    }
    // Waits for what another process or the refresh timer brings, running
    // the program's events meanwhile.
    static bool Within(const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < bvtest::kPatienceMs)
            QTest::qWait(20);
        return done();
    }
    // One shot of a card as stored: value, x, y and time.
    static std::vector<std::string> Stored(const std::string& card, int series, int shot)
    {
        const resultstest::ToolCard read = ReadToolCard(card);
        const std::vector<std::string>& fields = read.shots.at({series, shot});
        return {fields.begin() + 1, fields.begin() + 5};
    }
    int Messages() const
    {
        return static_cast<int>(std::count_if(prompter.Questions().begin(), prompter.Questions().end(),
                                              [](const auto& q) { return q.kind == platform::QuestionKind::Message; }));
    }

    platform::ScriptedPrompter prompter;
};

using Shot = std::vector<std::string>;

// At the window's first size a long name and club over the card show
// whole, and the card's ten shots, "Sum" and "Tot" all stand in sight.
TEST_F(FormResFrameTest, TheShooterAndTheWholeCardAreInSightAt800x600)
{
    resultstest::Tools({"res club . 1 12 'Berg og Omegn Skytterlag'",
                       "res shooter . 101 'Kristoffer Bjørnstad-Hansen' --club 12 --class 1"});
    StartAt(1, 1, 2);
    CFormRes* form = ResForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->item(CFormRes::IDC_CLUB).text(), "Berg og Omegn Skytterlag");
    bvtest::LayoutCheckOptions options;
    options.columnsInSight = {{CFormRes::IDC_GRID, {"Serie", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Sum",
                                                    "Tot"}}};
    EXPECT_TRUE(bvtest::LaysOutWhole(form, options));
}

TEST_F(FormResFrameTest, AShotCellOpenedAndLeftAsItWasWritesNothing)
{
    struct Case {
        const char* name;
        int series;
        const char* stored;  // bvtool's V:X:Y:T
    };
    const Case cases[] = {
        {"whole rings", 1, "90"},
        {"tenths of a decimal series, with the shot's place", 3, "104:10:20:5"},
        {"tenths of a whole-ring series, with the shot's place", 1, "73:10:20:5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tool("res series . 1 1 2 " + std::to_string(c.series) + " " + c.stored);
        const std::string before = bvtest::TempFolder::Read("Comp1/Res1.bvd");
        const resultstest::ToolCard card = ReadToolCard(". 1 1 2");
        app = std::make_unique<CBVResApp>();
        CMainFrame& f = StartAt(1, 1, 2);
        CGridList& grid = ResForm()->Grid();
        const int row = c.series - 1;
        EXPECT_EQ(grid.GetItemText(row, 1), card.ShotText(c.series, 1));
        QWidget* editor = OpenWithEnter(grid, row, 1);
        ASSERT_NE(editor, nullptr);
        // Enter goes on to the next cell, whose editor is left by a click
        // elsewhere: neither cell was typed in.
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_NE(grid.EditorWindow(), nullptr);
        EXPECT_EQ(grid.Editor()->ColumnNumber(), 2);
        EXPECT_NE(f.PaneText(CMainFrame::kMessagePane), TextShotWritten());
        QTest::mouseClick(ResForm()->item(F::IDC_NAME).widget(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(grid.EditorWindow(), nullptr);
        EXPECT_NE(f.PaneText(CMainFrame::kMessagePane), TextShotWritten());
        EXPECT_EQ(grid.GetItemText(row, 1), card.ShotText(c.series, 1));
        EXPECT_EQ(grid.GetItemText(row, 2), card.ShotText(c.series, 2));
        Exit();
        EXPECT_TRUE(bvtest::TempFolder::Read("Comp1/Res1.bvd") == before);
    }
}

TEST_F(FormResFrameTest, AnOpenEditorOutlastsTheRefreshesAndTakesTheDigitTypedAfterThem)
{
    Tool("res series . 1 1 2 1 107:10:20:5");
    CMainFrame& f = StartAt(1, 1, 2);
    CGridList& grid = ResForm()->Grid();
    QWidget* editor = OpenWithEnter(grid, 0, 1);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(grid.Editor()->EditField()->text, "10");
    // Another program writes the card twice; the refresh timer shows each
    // write around the open editor.
    for (const auto& write : {std::pair{1, "9"}, std::pair{2, "8"}}) {
        const int shot = write.first;
        const std::string value = write.second;
        SCOPED_TRACE(shot);
        Tool("res shot . 1 1 2 2 " + std::to_string(shot) + " " + value);
        ASSERT_TRUE(Within([&] { return grid.GetItemText(1, shot) == value; }));
        ASSERT_EQ(grid.EditorWindow(), editor);
        EXPECT_EQ(grid.Editor()->Row(), 0);
        EXPECT_EQ(grid.Editor()->ColumnNumber(), 1);
        EXPECT_EQ(grid.Editor()->EditField()->text, "10");
    }
    EXPECT_EQ(Stored(". 1 1 2", 1, 1), (Shot{"107", "10", "20", "5"}));
    EXPECT_NE(f.PaneText(CMainFrame::kMessagePane), TextShotWritten());
    // The digit takes the place of the text; a whole value moves on.
    QTest::keyClick(editor, '8');
    EXPECT_EQ(Stored(". 1 1 2", 1, 1), (Shot{"80", "0", "0", "0"}));
    EXPECT_EQ(grid.GetItemText(0, 1), "8");
    EXPECT_EQ(f.PaneText(CMainFrame::kMessagePane), TextShotWritten());
    ASSERT_NE(grid.Editor(), nullptr);
    EXPECT_EQ(grid.Editor()->ColumnNumber(), 2);
    QTest::keyClick(grid.EditorWindow(), Qt::Key_Escape);
    EXPECT_EQ(Messages(), 0);
}

TEST_F(FormResFrameTest, AHandCorrectionOutlastsReadNowAndARestartAndTheRangeWritingOverItIsTold)
{
    // Kari's card of event 7 comes from the range; this computer reads the exchange.
    Tool("res comp . 1 --interval 2");
    std::filesystem::create_directories("BV");
    bvtest::TempFolder::Write("BV/H7R00101.TXT",
                              "[Res]\r\nSer1=90 91 92 93 94\r\nX1=1 2 3 4 5\r\nY1=6 7 8 9 10\r\n");
    CMainFrame* f = &StartAt(7, 1, 1, true);
    CGridList* grid = &ResForm()->Grid();
    ASSERT_TRUE(Within([&] { return grid->GetItemText(0, 2) == "9"; }));
    EXPECT_EQ(Stored(". 7 1 1", 1, 2), (Shot{"91", "2", "7", "0"}));

    // Shot 2 corrected by hand.
    TypeShot(*grid, 0, 2, "7");
    EXPECT_EQ(Stored(". 7 1 1", 1, 2), (Shot{"70", "0", "0", "0"}));

    // "Utveksle nå": the reader reads every file again.
    QTest::keyClick(f, Qt::Key_7, Qt::AltModifier);
    QApplication::processEvents();
    auto* exchange = dynamic_cast<CFormExchange*>(f->Panes().PlacedForm(FORMID_EXCHANGE));
    ASSERT_NE(exchange, nullptr);
    // A run the office asked for logs the names it sent, whether or not
    // they are news.
    const auto namesSent = [] {
        const std::string log = bvtest::RunTool("res log .").out;
        int n = 0;
        for (size_t at = log.find("lagt ut"); at != std::string::npos; at = log.find("lagt ut", at + 1))
            ++n;
        return n;
    };
    const int sentBefore = namesSent();
    exchange->item(CFormExchange::IDC_READ_NOW).click();
    ASSERT_TRUE(Within([&] { return namesSent() > sentBefore; }));
    EXPECT_EQ(Stored(". 7 1 1", 1, 2), (Shot{"70", "0", "0", "0"}));

    // A restart: the new worker meets the event anew and reads every file.
    Exit();
    Tool("cfg set Comp1/Exch.bvc 2 1 521 0");
    app = std::make_unique<CBVResApp>();
    f = &StartAt(7, 1, 1, true);
    ASSERT_TRUE(Within([] { return bvtest::RunTool("cfg get Comp1/Exch.bvc 2 1 521").out == "2\n"; }));
    EXPECT_EQ(Stored(". 7 1 1", 1, 2), (Shot{"70", "0", "0", "0"}));
    grid = &ResForm()->Grid();
    EXPECT_EQ(grid->GetItemText(0, 2), "7");
    EXPECT_EQ(grid->GetItemText(0, 1), "9");
    EXPECT_EQ(Messages(), 0) << testing::PrintToString(prompter.Log());

    // The range sends the card again, shot 2 as it sees it, while the
    // office types on the next series: the range's value goes over the
    // correction, and once the typing is done the office is told so.
    QWidget* editor = bvtest::OpenGridEditor(*grid, 1, 1);
    ASSERT_NE(editor, nullptr);
    // As the range's writer does: a new file in its place, marked.
    ASSERT_EQ(platform::WriteFileAtomically(".\\BV\\H7R00101.TXT", "[Res]\r\nSer1=90 95 92 93 94\r\n", true), 0);
    const std::string overwritten = platform::Cp1252ToUtf8(ResString(kLogTypedOverwritten)) + " 1:1";
    ASSERT_TRUE(Within([&] { return bvtest::RunTool("res log .").out.find(overwritten) != std::string::npos; }));
    const int refreshes = TimerRefreshes();
    ASSERT_TRUE(Within([&] { return TimerRefreshes() >= refreshes + 2; }));
    EXPECT_EQ(grid->GetItemText(0, 2), "9");
    EXPECT_EQ(Stored(". 7 1 1", 1, 2), (Shot{"95", "0", "0", "0"}));
    EXPECT_EQ(grid->EditorWindow(), editor);
    EXPECT_EQ(Messages(), 0);
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_TRUE(Within([&] { return Messages() > 0; }));
    ASSERT_EQ(Messages(), 1) << testing::PrintToString(prompter.Log());
    const std::string told = prompter.Questions().back().text;
    EXPECT_NE(told.find("Bane, lag 1 skive 1"), std::string::npos) << told;
}

TEST_F(FormResFrameTest, AltDownMovesToTheNextTargetAndOnToItsFirstSeriesWithoutShots)
{
    // Ola on target 3 has shot the first series.
    Tool("res shot . 1 1 3 1 1 9");
    StoreProfile({{"Tab", 2}, {"TreeLevel", 4}, {"Event", 1}, {"Day", 1}, {"Relay", 1}, {"Target", 2}});
    results::CMainFrame& f = Start();
    Activate();
    CFormRes* res = ResForm();
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->GetFormId(), FORMID_RES);
    EXPECT_EQ(res->item(F::IDC_NAME).text(), "Kari Nordmann");

    // Typing on target 2: the editor goes on on target 3.
    QWidget* editor = bvtest::OpenGridEditor(res->Grid(), 0, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, '1');  // not complete: 1 or 10
    EXPECT_TRUE(f.RouteCommand(MainFrmResources::ID_NEXT_TARGET));
    QApplication::processEvents();
    res = ResForm();
    EXPECT_EQ(Ctx(kCtxTarget), 3);
    EXPECT_EQ(res->item(F::IDC_NAME).text(), "Ola Hansen");
    ASSERT_NE(res->Grid().Editor(), nullptr);
    EXPECT_EQ(res->Grid().Editor()->Row(), 1);
    EXPECT_EQ(res->Grid().Editor()->ColumnNumber(), 1);
    QTest::keyClick(res->Grid().EditorWindow(), Qt::Key_Escape);
    // The edit left on target 2 was stored there, not on Ola's card.
    EXPECT_EQ(ReadToolCard(". 1 1 3").ShotText(1, 1), "9");
    EXPECT_EQ(ReadToolCard(". 1 1 2").ShotText(1, 1), "1");

    // Without an editor the cell becomes current; on the last target
    // Alt+Down only moves the cell.
    for (int expected : {4, 4}) {
        EXPECT_TRUE(f.RouteCommand(MainFrmResources::ID_NEXT_TARGET));
        QApplication::processEvents();
        EXPECT_EQ(Ctx(kCtxTarget), expected);
        EXPECT_EQ(ResForm()->Grid().m_currentRow, 0);
        EXPECT_EQ(ResForm()->Grid().m_currentColumn, 1);
        EXPECT_EQ(ResForm()->Grid().Editor(), nullptr);
        EXPECT_EQ(ResForm()->item(F::IDC_NAME).text(), "");
    }
    // Alt+Up goes back to Ola.
    EXPECT_TRUE(f.RouteCommand(MainFrmResources::ID_PREV_TARGET));
    EXPECT_EQ(Ctx(kCtxTarget), 3);
    EXPECT_EQ(ResForm()->item(F::IDC_NAME).text(), "Ola Hansen");
    EXPECT_EQ(ResForm()->Grid().m_currentRow, 1);
}

}  // namespace
}  // namespace formrestest
