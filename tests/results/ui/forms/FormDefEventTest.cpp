// The event form on a competition made with bvtool: what it shows, the
// target range and its refusal over an occupied target, the flags and class
// ticks stored at once, the entry fee, the series and sub-events kept as
// rows 1..n, the sub-event dialog's boxes beside their labels, deleting the
// event and adding a day.
#include "tests/results/ui/forms/EventFormFixture.h"
#include "LayoutCheck.h"
#include "ScreenPictures.h"

#include "platform/system/Codepage.h"
#include "platform/ui/ControlWidgets.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/ui/dialogs/DlgEditFields.h"
#include "results/ui/setup/DlgSeries.h"
#include "results/ui/setup/DlgSubEvent.h"

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

#include <filesystem>
#include <vector>

namespace eventformtest {

using results::FORMID_DEFEVENT;
using results::REFRESH_EVENT;
using Lines = std::vector<std::string>;

// With BVLog.ini written before the form opens, the initial update and the load write their Start,
// Cache and End lines to BVLog.txt; each line is only searched for, so their order is not checked.
TEST_F(EventFormTest, ShowsTheCurrentEventAndLogsItsLoads)
{
    bvtest::TempFolder::Write("BVLog.ini", "[BVLog]\nLevel=0\n");
    F& f = Open();
    const std::string log = bvtest::TempFolder::Read("BVLog.txt");
    for (const char* line : {"Event.InitialUpdate Start", "Event.LoadData Start", "Event.LoadData Cache OK",
                             "Event.LoadData End", "Event.InitialUpdate End"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(f.item(F::IDC_NAME).text(), "Bane");
    EXPECT_EQ(f.item(F::IDC_FIRST_TARGET).text(), "3");
    EXPECT_EQ(f.item(F::IDC_LAST_TARGET).text(), "10");
    EXPECT_EQ(f.item(F::IDC_DELETE_EVENT).text(), platform::Ansi("Fjern øvelse"));
    EXPECT_EQ(f.item(F::IDC_NEW_DAY).text(), "Ny dag");
    EXPECT_EQ(f.item(F::IDC_RANKING_RULE).count(), F::kRankingRules);
    EXPECT_EQ(f.item(F::IDC_RANKING_RULE).itemText(7), "NSF Feltpistol");
    // Column n gives that column's text for every row, top to bottom: only the first class has a
    // description, and every fee shows with two decimals.
    EXPECT_EQ(Column(F::IDC_CLASSES, 0), (Lines{"Senior", "Junior", "V55"}));
    EXPECT_EQ(Column(F::IDC_CLASSES, 1), (Lines{"Senior menn", "", ""}));
    EXPECT_EQ(Column(F::IDC_CLASSES, 2), (Lines{"0.00", "0.00", "0.00"}));
    EXPECT_TRUE(f.item(F::IDC_CLASSES).itemCheck(0));
    EXPECT_FALSE(f.item(F::IDC_CLASSES).itemCheck(1));
    EXPECT_EQ(Column(F::IDC_CATEGORIES, 0), (Lines{"A", "B"}));
    EXPECT_EQ(Column(F::IDC_CATEGORIES, 1), (Lines{"Rekrutt", ""}));
    EXPECT_EQ(Column(F::IDC_SERIES, 1), (Lines{platform::Ansi("Prøve"), "Liggende", platform::Ansi("Stående")}));
    EXPECT_EQ(Column(F::IDC_SERIES, 2), (Lines{"5", "10", "10"}));
    EXPECT_EQ(Column(F::IDC_SUB_EVENTS, 0), (Lines{"1"}));
    EXPECT_EQ(Column(F::IDC_SUB_EVENTS, 1), (Lines{"Sum"}));
    // The four lists show grid lines and select whole rows.
    for (int id : {F::IDC_CLASSES, F::IDC_CATEGORIES, F::IDC_SERIES, F::IDC_SUB_EVENTS}) {
        auto* list = static_cast<platform::ListViewCtrl*>(f.item(id).widget());
        EXPECT_TRUE(list->gridLines) << id;
        EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows) << id;
    }
}

// The series count in Comp.bvc is raised to 4 with no fourth series written, and the event's
// default value system is set to 5; the load gives the missing series 5 while series 2 keeps its
// 1.
TEST_F(EventFormTest, AMissingValueSystemGetsTheEventsDefaultOnLoad)
{
    // A fourth series counted but never written, and a default of "Elg Desimal".
    const bvtest::ToolRun set =
        bvtest::RunToolBatch({"cfg set Comp1/Comp.bvc 3 1 13 4", "cfg set Comp1/Event1.bvc 3 1 18 5"});
    // If the tool run fails, nothing after it tests the load, so the test stops here.
    ASSERT_EQ(set.status, 0) << set.err;
    Open();
    EXPECT_EQ(Items({"Event1.bvc 8 4 650", "Event1.bvc 8 2 650"}), (std::vector<std::string>{"5", "1"}));
    // The counted fourth series is listed although it was never written.
    EXPECT_EQ(Column(F::IDC_SERIES, 0), (Lines{"1", "2", "3", "4"}));
}

// 0 and 150 are brought into range; 12 is taken whole, although its first
// key alone would have narrowed the range over the shooter on target 5.
TEST_F(EventFormTest, ATypedTargetIsTakenWhenTheFieldIsLeft)
{
    struct Case {
        int field;
        const char* typed;
        const char* first;
        const char* last;
    };
    // The cases run in order on one form, so each starts from the range the last one left: the
    // first case lowers the first target to 1, and 150 is brought down to 99.
    const Case cases[] = {
        {F::IDC_FIRST_TARGET, "0", "1", "10"},
        {F::IDC_LAST_TARGET, "150", "1", "99"},
        {F::IDC_LAST_TARGET, "12", "1", "12"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Keys 14 and 15 hold the first and last target; they are read before typing so the check
        // after Retype shows that typing alone writes nothing.
        const std::vector<std::string> targets = {"Comp.bvc 3 1 14", "Comp.bvc 3 1 15"};
        const std::vector<std::string> stored = Items(targets);
        bvtest::Retype(Item(c.field).widget(), c.typed);
        EXPECT_EQ(Items(targets), stored) << "stored while typing";
        Item(F::IDC_NAME).focus();
        // The value is stored only when focus goes to the name field; processEvents lets that
        // focus change be handled before the files are read.
        QApplication::processEvents();
        EXPECT_EQ(Items(targets), (std::vector<std::string>{c.first, c.last}));
        EXPECT_EQ(Item(F::IDC_FIRST_TARGET).text(), c.first);
        EXPECT_EQ(Item(F::IDC_LAST_TARGET).text(), c.last);
    }
    // No case may raise a prompt, not even the third, whose typing passes through a one-digit
    // value.
    EXPECT_TRUE(prompter.Questions().empty()) << testing::PrintToString(prompter.Log());
}

TEST_F(EventFormTest, ARangeThatWouldLeaveAShooterOutsideIsRefused)
{
    Open();
    // The first target moved past the shooter on target 5 of relay 1, by
    // typing and by the spin's arrow.
    prompter.AnswerMessage(platform::IDOK).AnswerMessage(platform::IDOK);
    TypeAndLeave(F::IDC_FIRST_TARGET, "6");
    EXPECT_EQ(prompter.Log(), (Lines{Warning("Fjern skytterne på disse skivene først!")}));
    // After the refusal the field shows 3 again and the stored first target stays 3.
    EXPECT_EQ(Item(F::IDC_FIRST_TARGET).text(), "3");
    EXPECT_EQ(Comp(3, 1, 14), "3");

    // One step at a time: 4 and 5 are stored at once, 6 is refused.
    auto arrows = Item(F::IDC_FIRST_TARGET_SPIN).widget()->findChildren<QToolButton*>();
    // The spin is expected to have exactly two arrow buttons; arrows[0] raises the first target by
    // one per click, and each step is written at once.
    ASSERT_EQ(arrows.size(), 2);
    arrows[0]->click();
    EXPECT_EQ(Comp(3, 1, 14), "4");
    arrows[0]->click();
    EXPECT_EQ(Comp(3, 1, 14), "5");
    arrows[0]->click();
    // The third click, toward 6, brings the second queued question and leaves both the field and
    // the file at 5.
    EXPECT_EQ(prompter.Questions().size(), 2u);
    EXPECT_EQ(Item(F::IDC_FIRST_TARGET).text(), "5");
    EXPECT_EQ(Comp(3, 1, 14), "5");

    // A relay without a number holds no one (the refresh reloads the form).
    Tool("res relay . 1 1 --number 0");
    // The tool changed the file behind the form, so LoadData is called here to read it again;
    // Clear drops the earlier log so only new questions are checked.
    form->LoadData();
    prompter.Clear();
    TypeAndLeave(F::IDC_FIRST_TARGET, "6");
    EXPECT_TRUE(prompter.Questions().empty());
    EXPECT_EQ(Comp(3, 1, 14), "6");
}

TEST_F(EventFormTest, TheNameIsStoredWhenLeftAndAsksForTheEventsRefresh)
{
    Open();
    // Leaving the changed name stores it in Comp.bvc, sets the two WEB.bvc items to 1 and posts
    // one event refresh from the event form.
    TypeAndLeave(F::IDC_NAME, "Bane 15m");
    EXPECT_EQ(host.refreshes, (std::vector<std::pair<int, int>>{{FORMID_DEFEVENT, REFRESH_EVENT}}));
    EXPECT_EQ(Items({"Comp.bvc 3 1 500", "WEB.bvc 2 1 1", "WEB.bvc 1 1 1"}),
              (std::vector<std::string>{"Bane 15m", "1", "1"}));
    // Leaving it unchanged stores nothing and asks for nothing.
    Item(F::IDC_NAME).focus();
    // Focus moves in and out with no change, and the refresh count stays 1.
    Item(F::IDC_FIRST_TARGET).focus();
    QApplication::processEvents();
    EXPECT_EQ(host.refreshes.size(), 1u);
}

TEST_F(EventFormTest, FlagsRuleAndShotCheckAreStoredAtOnce)
{
    Open();
    struct Case {
        int id;
        std::string file;
        int section, index, key;
    };
    // Each case names the file, section, index and key of its flag; some flags are kept in
    // Comp.bvc and others in Event1.bvc.
    const Case flags[] = {
        {F::IDC_START_NR, "Comp1/Comp.bvc", 3, 1, 17},
        {F::IDC_DECIMAL_SUM, "Comp1/Event1.bvc", 3, 1, 19},
        {F::IDC_FINAL, "Comp1/Event1.bvc", 3, 1, 680},
        {F::IDC_EXCLUDED, "Comp1/Comp.bvc", 3, 1, 640},
    };
    // Reads the item through the tool, from the file, so a click must have written it rather than
    // only ticked the box.
    auto get = [](const Case& c) {
        return Tool("cfg get " + c.file + " " + std::to_string(c.section) + " " + std::to_string(c.index) + " " +
                    std::to_string(c.key));
    };
    for (const Case& c : flags) {
        SCOPED_TRACE(c.id);
        Item(c.id).click();
        EXPECT_EQ(get(c), "1");
        EXPECT_EQ(Item(c.id).check(), 1);
        Item(c.id).click();
        EXPECT_EQ(get(c), "0");
    }
    // Choosing entry 5 of the ranking rule list stores 5 at once.
    Item(F::IDC_RANKING_RULE).choose(5);
    EXPECT_EQ(Event(1, 3, 1, 20), "5");
    // Clicking the falling shot check stores 2 at key 17.
    Item(F::IDC_SHOT_CHECK_FALLING).click();
    EXPECT_EQ(Event(1, 3, 1, 17), "2");
}

TEST_F(EventFormTest, ClassTicksAreStoredAtOnceButNotTheFormsOwn)
{
    Open();
    // The file read after Open is compared byte for byte after two more loads: filling the ticks
    // on load must not write them.
    const std::string before = bvtest::TempFolder::Read("Comp1/Event1.bvc");
    form->LoadData();
    form->LoadData();
    EXPECT_EQ(bvtest::TempFolder::Read("Comp1/Event1.bvc"), before) << "the load wrote its own ticks";

    // Class row r is kept at index r + 1 of section 6 and category row r at index r + 1 of section
    // 7, so rows 2, 0 and 1 map to the items checked below.
    Tick(F::IDC_CLASSES, 2, true);
    Tick(F::IDC_CLASSES, 0, false);
    Tick(F::IDC_CATEGORIES, 1, true);
    EXPECT_EQ(Items({"Event1.bvc 6 3 680", "Event1.bvc 6 1 680", "Event1.bvc 7 2 680"}),
              (std::vector<std::string>{"1", "0", "1"}));
}

TEST_F(EventFormTest, TheEntryFeeIsTypedWithACommaAndShownWithAPoint)
{
    Open();
    // driver.Next sets the handler for the next dialog with this ID; the double-click below opens
    // it and the handler runs while it is open.
    driver.Next(results::CDlgEditFields::IDD, [](platform::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Klasser");
        EXPECT_EQ(d.item(results::CDlgEditFields::IDC_VALUE1).text(), "Junior");
        EXPECT_FALSE(d.item(results::CDlgEditFields::IDC_VALUE1).enabled());
        EXPECT_EQ(d.item(results::CDlgEditFields::IDC_VALUE3).text(), "0.00");
        bvtest::Retype(d.item(results::CDlgEditFields::IDC_VALUE3).widget(), "12,5");
        d.item(platform::IDOK).click();
    });
    DoubleClick(F::IDC_CLASSES, 1);
    // The fee is stored in hundredths, so 12,5 becomes 1250 and is shown again as 12.50.
    EXPECT_EQ(Event(1, 6, 2, 670), "1250");
    EXPECT_EQ(Item(F::IDC_CLASSES).itemText(1, 2), "12.50");

    // Below the rows there is no class: a beep.
    DoubleClick(F::IDC_CLASSES, -1);
    // Row -1 is below the last row, so no class dialog opens and only the beep is logged.
    EXPECT_EQ(prompter.Log(), (Lines{"Beep 1"}));
}

// One program, edited step by step: each step's series count and names.
TEST_F(EventFormTest, SeriesAreAddedOnTheEmptyAreaAndOnlyTheLastOneIsRemoved)
{
    struct Step {
        const char* what;
        int row;  // -1: below the rows
        const char* number;
        const char* name;
        const char* shots;
        const char* count;
        Lines names;
    };
    const std::string prove = platform::Ansi("Prøve");
    const std::string staende = platform::Ansi("Stående");
    // The steps run in order on one program: a click below the rows offers the next number; an
    // addition without shots or without a name leaves the count at 4; emptying the last series
    // removes it (4 to 3), while emptying a middle one only clears its name.
    const Step steps[] = {
        {"added", -1, "4", "Finale", "10", "4", {prove, "Liggende", staende, "Finale"}},
        {"without shots", -1, "5", "Ekstra", "0", "4", {prove, "Liggende", staende, "Finale"}},
        {"without name", -1, "5", "", "5", "4", {prove, "Liggende", staende, "Finale"}},
        {"the last emptied", 3, "4", "", "0", "3", {prove, "Liggende", staende}},
        {"a middle one emptied", 1, "2", "", "0", "3", {prove, "", staende}},
    };
    Open();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        driver.Next(results::CDlgSeries::IDD, [&](platform::Dialog& d) {
            EXPECT_EQ(d.Caption(), "Skyteprogram");
            EXPECT_EQ(d.item(results::CDlgSeries::IDC_NUMBER).text(), s.number);
            bvtest::Retype(d.item(results::CDlgSeries::IDC_NAME).widget(), s.name);
            bvtest::Retype(d.item(results::CDlgSeries::IDC_SHOTS).widget(), s.shots);
            d.item(platform::IDOK).click();
        });
        DoubleClick(F::IDC_SERIES, s.row);
        // Done shows that the queued dialog was opened and answered.
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(Comp(3, 1, 13), s.count);
        EXPECT_EQ(Column(F::IDC_SERIES, 1), s.names);
    }
    // The value system came from the event's default and is kept with the series.
    EXPECT_EQ(Event(1, 8, 4, 650), "0");
    // The nonzero exit shows that no item was written for a fifth series, so the refused additions
    // left nothing behind.
    EXPECT_NE(bvtest::RunTool("cfg get Comp1/Event1.bvc 8 5 530").status, 0) << "a series not added is written";
}

TEST_F(EventFormTest, ASubEventsTickedPartsBecomeItsCode)
{
    Open();
    driver.Next(results::CDlgSubEvent::IDD, [](platform::Dialog& d) {
        EXPECT_EQ(d.Caption(), platform::Ansi("Deløvelse"));
        platform::Control parts = d.item(results::CDlgSubEvent::IDC_PARTS);
        // Felt's two sub-events, then Bane's own series; 2 and 3 ticked by the code.
        ASSERT_EQ(parts.count(), 5);
        EXPECT_EQ(parts.itemText(1, 1), "Felt");
        EXPECT_EQ(parts.itemText(1, 2), "B");
        EXPECT_EQ(parts.itemText(2, 2), platform::Ansi("Prøve"));
        const std::vector<bool> ticked = {false, false, false, true, true};
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(parts.itemCheck(row), ticked[static_cast<size_t>(row)]) << row;
        auto* view = static_cast<QTreeWidget*>(parts.widget());
        // Ticking rows 1 and 2 and unticking row 3 changes the parts of the code; with settlement
        // ticked, OK writes the new code.
        view->topLevelItem(1)->setCheckState(0, Qt::Checked);
        view->topLevelItem(2)->setCheckState(0, Qt::Checked);
        view->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
        d.item(results::CDlgSubEvent::IDC_SETTLEMENT).click();
        d.item(platform::IDOK).click();
    });
    DoubleClick(F::IDC_SUB_EVENTS, 0);
    const std::string dump = Tool("dump Comp1/Event1.bvc");
    // The dump must hold the new code's bytes as the tool prints them.
    EXPECT_NE(dump.find("82 04 01 03"), std::string::npos) << dump;
    // Key 22 is set once settlement is ticked, and the sub-event count stays 1 because an existing
    // row was edited rather than one added.
    EXPECT_EQ(Items({"Event1.bvc 9 1 22", "Comp.bvc 3 1 16"}), (std::vector<std::string>{"1", "1"}));
}

// The sub-event dialog's two check boxes stand right before their labels.
TEST_F(EventFormTest, TheSubEventDialogsCheckBoxesStandBesideTheirLabels)
{
    Open();
    driver.Next(results::CDlgSubEvent::IDD, [](platform::Dialog& d) {
        using D = results::CDlgSubEvent;
        for (auto [box, label] : {std::pair{D::IDC_START_SCORE, D::IDC_START_SCORE_LABEL},
                                  std::pair{D::IDC_SETTLEMENT, D::IDC_SETTLEMENT_LABEL}}) {
            SCOPED_TRACE(box);
            // Where the box is drawn inside its control, in the dialog.
            auto* check = static_cast<QCheckBox*>(d.item(box).widget());
            QStyleOptionButton option;
            option.initFrom(check);
            // subElementRect gives the box inside the check box; moving it by the widget's
            // position puts it in the dialog's coordinates, like the label's geometry.
            const QRect b =
                check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check).translated(check->pos());
            const QRect l = d.item(label).widget()->geometry();
            // The gap from the box's right edge to the label's left edge must be 0 to 12 pixels;
            // right() is inclusive, so the -1 counts only the pixels between them.
            EXPECT_GE(l.left() - b.right() - 1, 0);
            EXPECT_LE(l.left() - b.right() - 1, 12);
            // The box's and the label's vertical centres must lie within 3 pixels of each other.
            EXPECT_NEAR(b.center().y(), l.center().y(), 3);
        }
        // Cancel closes the dialog so the double-click below returns.
        d.item(platform::IDCANCEL).click();
    });
    DoubleClick(F::IDC_SUB_EVENTS, 0);
}

// The start score and 31 series need 32 bytes: refused with the dialog left
// open, and taken once the start score is let go.
TEST_F(EventFormTest, ACodeOverThirtyOneBytesIsRefusedAndTheDialogStaysOpen)
{
    // Builds "1,1,…,1" with 31 entries, so the tool gives event 5 thirty-one series.
    std::string series = "1";
    for (int s = 2; s <= 31; ++s)
        series += ",1";
    Tool("res event . 5 --name Lang --series " + series);
    Open(5);
    prompter.AnswerMessage(platform::IDOK);
    driver.Next(results::CDlgSubEvent::IDD, [this](platform::Dialog& d) {
        platform::Control parts = d.item(results::CDlgSubEvent::IDC_PARTS);
        auto* view = static_cast<QTreeWidget*>(parts.widget());
        for (int row = 0; row < parts.count(); ++row)
            if (parts.itemData(row) < 0x10000)
                view->topLevelItem(row)->setCheckState(0, Qt::Checked);
        bvtest::Retype(d.item(results::CDlgSubEvent::IDC_NAME).widget(), "Alt");
        d.item(results::CDlgSubEvent::IDC_START_SCORE).click();
        // With the start score ticked, the first OK is refused with the queued warning and the
        // dialog stays visible; unticking the start score lets the second OK through.
        d.item(platform::IDOK).click();
        EXPECT_EQ(prompter.Log(), (Lines{Warning("For mange deler i deløvelsen - fjern noen!")}));
        EXPECT_TRUE(d.isVisible());
        d.item(results::CDlgSubEvent::IDC_START_SCORE).click();
        d.item(platform::IDOK).click();
    });
    DoubleClick(F::IDC_SUB_EVENTS, -1);
    std::string code;
    // The expected code is the bytes 1 to 31 in order, as many as the ticked series.
    for (int s = 1; s <= 31; ++s)
        code += static_cast<char>(s);
    results::CDataEvent* event = host.comp.GetEvent(5);
    ASSERT_NE(event, nullptr);
    // The settings are refreshed before the read so the check sees what was stored in the file.
    event->Settings().Refresh();
    EXPECT_EQ(::ReadItem(event->Settings(), results::EventItems::SubSeries(1)), code);
    // The new sub-event is counted for event 5.
    EXPECT_EQ(Comp(3, 5, 16), "1");
}

TEST_F(EventFormTest, ACodeOfTheStartScoreAloneTicksOnlyItsBox)
{
    // The tool sets a code for the start score alone.
    Tool("res event . 1 --sub Start=0xFF");
    Open();
    driver.Next(results::CDlgSubEvent::IDD, [](platform::Dialog& d) {
        EXPECT_EQ(d.item(results::CDlgSubEvent::IDC_START_SCORE).check(), 1);
        platform::Control parts = d.item(results::CDlgSubEvent::IDC_PARTS);
        for (int row = 0; row < parts.count(); ++row)
            EXPECT_FALSE(parts.itemCheck(row)) << row;
        // OnCancel closes the dialog directly.
        d.OnCancel();
    });
    DoubleClick(F::IDC_SUB_EVENTS, 0);
}

TEST_F(EventFormTest, ANewSubEventLeftEmptyIsNotCounted)
{
    Open();
    driver.Next(results::CDlgSubEvent::IDD, [](platform::Dialog& d) {
        // Below the rows the dialog offers number 2, after the one sub-event; OK with nothing
        // filled in adds nothing.
        EXPECT_EQ(d.item(results::CDlgSubEvent::IDC_NUMBER).text(), "2");
        d.item(platform::IDOK).click();
    });
    DoubleClick(F::IDC_SUB_EVENTS, -1);
    EXPECT_EQ(Comp(3, 1, 16), "1");
    EXPECT_EQ(Column(F::IDC_SUB_EVENTS, 1), (Lines{"Sum"}));
}

TEST_F(EventFormTest, DeletingAnEventWithNumberedRelaysIsRefused)
{
    Open();
    // The queued OK answers the refusal below.
    prompter.AnswerMessage(platform::IDOK);
    Item(F::IDC_DELETE_EVENT).click();
    EXPECT_EQ(prompter.Log(),
              (Lines{Warning("Alle lag må slettes først!")}));
    EXPECT_EQ(Comp(3, 1, 680), "1");
    EXPECT_TRUE(host.refreshes.empty());
    // The form is destroyed before the form for event 4 is opened.
    form.reset();

    // Felt's only relay has no number: it goes, and the tree is asked to follow.
    Open(4);
    Item(F::IDC_DELETE_EVENT).click();
    // Deleting clears event 4's item 680 and posts one event refresh.
    EXPECT_EQ(Items({"Comp.bvc 3 4 680", "Comp.bvc 2 1 1"}), (std::vector<std::string>{"0", "4"}));
    EXPECT_EQ(host.refreshes, (std::vector<std::pair<int, int>>{{FORMID_DEFEVENT, REFRESH_EVENT}}));
}

TEST_F(EventFormTest, ANewDayFollowsTheLatestAndBecomesTheCurrentDay)
{
    Open();
    Item(F::IDC_NEW_DAY).click();
    // The new day is day 2, with a date after the latest day, and becomes the current day.
    EXPECT_EQ(Items({"Comp.bvc 3 1 11", "Event1.bvc 4 2 510"}), (std::vector<std::string>{"2", "20270613"}));
    EXPECT_EQ(host.comp.context[results::kCtxDay], 2);
    EXPECT_EQ(host.refreshes, (std::vector<std::pair<int, int>>{{FORMID_DEFEVENT, REFRESH_EVENT}}));

    // An event holds 999 days: a 1000th is refused with a beep, and the
    // current day stays.
    ::WriteItem(host.comp.Comp(), results::CompItems::EventDays(1), 999);
    // The refreshes are cleared so only the refused click's refresh is counted.
    host.refreshes.clear();
    Item(F::IDC_NEW_DAY).click();
    EXPECT_EQ(Comp(3, 1, 11), "999");
    EXPECT_EQ(host.comp.context[results::kCtxDay], 2);
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{"Beep 1"});
    // Even the refused click posts one event refresh.
    EXPECT_EQ(host.refreshes, (std::vector<std::pair<int, int>>{{FORMID_DEFEVENT, REFRESH_EVENT}}));
}

TEST_F(EventFormTest, Screenshot)
{
    Open();
    QApplication::processEvents();
    EXPECT_TRUE(bvtest::LaysOutWhole(form.get()));
    // save returns false when the picture cannot be written, and the test then fails.
    EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-event-form.png"))));
}

}  // namespace eventformtest
