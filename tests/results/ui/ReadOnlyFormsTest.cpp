// Every kind of edit of the forms into a settings or data file that the user
// may read but not write (another owner's office, a copy left read-only):
// the edit is refused at once in one box that names the file and says that
// BVRes may not write it, the form shows again what the file holds, and the
// file keeps its bytes. Permissions do not bind the super-user: run as
// root, each case runs itself again as the user nobody, whom a file of mode
// 0444 binds as it binds any user.
#include "AsNobody.h"
#include "EventLoop.h"
#include "Eventually.h"
#include "FolderSums.h"
#include "FrameFixture.h"
#include "GridDriver.h"
#include "ModalDriver.h"
#include "RunCommand.h"
#include "ScreenInput.h"
#include "StartListTyping.h"

#include "foundation/grid/GridComboCore.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/files/ProfileStore.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/screens/entries/EntryStatus.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/registers/PersonEdit.h"
#include "results/screens/prizes/PrizeColumns.h"
#include "results/screens/rankings/RankColumns.h"
#include "results/screens/teams/TeamColumns.h"
#include "results/ui/exchange/FormExchange.h"
#include "results/ui/forms/FormDefComp.h"
#include "results/ui/forms/FormDefDay.h"
#include "results/ui/forms/FormDefEvent.h"
#include "results/ui/forms/FormDefRelay.h"
#include "results/ui/forms/FormRes.h"
#include "results/ui/forms/FormStart.h"
#include "results/ui/forms/FormTree.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/dialogs/DlgEditFields.h"
#include "results/ui/setup/DlgDefEvent.h"
#include "results/ui/setup/DlgSeries.h"
#include "results/ui/setup/DlgSubEvent.h"
#include "results/ui/setup/DlgValueSystem.h"
#include "results/ui/prizes/FormPrize.h"
#include "results/ui/prizes/FormPrizeB.h"
#include "results/ui/prizes/FormPrizeT.h"
#include "results/ui/rankings/FormPress.h"
#include "results/ui/rankings/FormRank.h"
#include "results/ui/rankings/FormRankT.h"
#include "results/ui/registers/DlgClub.h"
#include "results/ui/registers/FormAdmClub.h"
#include "results/ui/registers/FormAdmOrg.h"
#include "results/ui/registers/FormPerson.h"
#include "results/ui/teams/FormDefTeam.h"
#include "results/ui/teams/FormTeamReg.h"
#include "results/ui/web/FormAdmUser.h"
#include "results/ui/web/FormWebDef.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

namespace bvtest {
namespace readonlyforms {

using namespace results;
namespace fs = std::filesystem;

// One field of a form, where the frame shows it, and the file it writes.
struct Field {
    const char* name;
    std::vector<std::pair<const char*, int>> place;  // the navigation state
    FormId form;
    const char* file;  // in the working folder; as the program names it below
    const char* path;
    std::function<void(CResForm&)> edit;          // what the user does
    std::function<std::string(CResForm&)> shown;  // what the field shows
    // What the box says, beyond the file and why.
    std::string (*then)() = &TextEditNotStored;
    // What the user did before: the list whose rows the edit changes chosen.
    std::function<void(CResForm&)> prepare = nullptr;
    // A register opened at its form's first edit is not named as the office
    // opens: the box that refuses the edit names it, once.
    bool namedAtOpen = true;
};

// A start-list row into an entry file that refuses it stores nothing of the row.
std::string RowNotStored() { return TextEntryRefused({}, false); }

platform::Control Item(CResForm& form, int id) { return form.item(id); }

// Types into an edit and leaves it.
std::function<void(CResForm&)> TypeAndLeave(int id, const char* text)
{
    return [id, text](CResForm& form) {
        QWidget* edit = form.item(id).widget();
        Retype(edit, text);
        edit->clearFocus();
        QApplication::processEvents();
    };
}
std::function<void(CResForm&)> Click(int id)
{
    return [id](CResForm& form) { form.item(id).click(); };
}
std::function<std::string(CResForm&)> Text(int id)
{
    return [id](CResForm& form) { return form.item(id).text(); };
}
std::function<std::string(CResForm&)> Check(int id)
{
    return [id](CResForm& form) { return std::to_string(form.item(id).check()); };
}

// Another day picked in a calendar, another hour in a time picker.
std::function<void(CResForm&)> PickAnother(int id)
{
    return [id](CResForm& form) {
        QWidget* widget = form.item(id).widget();
        widget->setFocus();
        if (auto* calendar = qobject_cast<QCalendarWidget*>(widget)) {
            calendar->setSelectedDate(calendar->selectedDate().addDays(1));
        } else {
            // The hour a step on, and Enter: the time picker tells its
            // form when it is left or Enter is pressed.
            QTest::keyClick(widget, Qt::Key_Up);
            QTest::keyClick(widget, Qt::Key_Return);
        }
        QApplication::processEvents();
    };
}
std::function<std::string(CResForm&)> Time(int id)
{
    return [id](CResForm& form) {
        const platform::LocalTime t = form.item(id).time();
        return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) + " " +
               std::to_string(t.hour) + ":" + std::to_string(t.minute);
    };
}
// A click on a row of a list view.
std::function<void(CResForm&)> ClickRow(int id, int row)
{
    return [id, row](CResForm& form) {
        auto* view = qobject_cast<QTreeWidget*>(form.item(id).widget());
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->topLevelItemCount(), row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(row)).center());
        QApplication::processEvents();
    };
}
std::function<std::string(CResForm&)> ListText(int id, int row, int column)
{
    return [id, row, column](CResForm& form) { return form.item(id).itemText(row, column); };
}
// A grid of a form, as the form's accessor gives it.
template <class Form, class Grid>
CGridList& GridOf(CResForm& form, Grid grid)
{
    return (dynamic_cast<Form&>(form).*grid)();
}
template <class Form, class Grid>
std::function<void(CResForm&)> TypeInto(Grid grid, int row, int column, const char* text)
{
    return [=](CResForm& form) { TypeIntoGrid(GridOf<Form>(form, grid), row, column, text); };
}
template <class Form, class Grid>
std::function<void(CResForm&)> TickIn(Grid grid, int row, int column, std::vector<int> codes)
{
    return [=](CResForm& form) { TickInGrid(GridOf<Form>(form, grid), row, column, codes); };
}
template <class Form, class Grid>
std::function<void(CResForm&)> ChooseIn(Grid grid, int row, int column, int code)
{
    return [=](CResForm& form) { ChooseInGrid(GridOf<Form>(form, grid), row, column, code); };
}
template <class Form, class Grid>
std::function<void(CResForm&)> ClickIn(Grid grid, int row, int column)
{
    return [=](CResForm& form) {
        CGridList& g = GridOf<Form>(form, grid);
        ClickGridCell(g, row, column);
        QApplication::processEvents();
    };
}
template <class Form, class Grid>
std::function<std::string(CResForm&)> Cell(Grid grid, int row, int column)
{
    return [=](CResForm& form) { return GridOf<Form>(form, grid).GetItemText(row, column); };
}

// Picks the choice whose text holds `part` in a cell's list with the arrow keys.
template <class Form, class Grid>
std::function<void(CResForm&)> PickIn(Grid grid, int row, int column, const char* part)
{
    return [=](CResForm& form) {
        CGridList& g = GridOf<Form>(form, grid);
        QWidget* editor = OpenGridEditor(g, row, column);
        ASSERT_NE(editor, nullptr);
        auto* combo = dynamic_cast<CGridComboCore*>(g.Editor());
        ASSERT_NE(combo, nullptr);
        const CGridColumn& def = *g.Column(column);
        int wanted = -1;
        for (int i = 0; i < def.m_choiceCount && wanted < 0; ++i)
            if (def.ChoiceText(i).find(part) != std::string_view::npos)
                wanted = i;
        ASSERT_GE(wanted, 0) << part;
        QTest::keyClick(editor, Qt::Key_Down);
        for (int guard = 0; combo->ListSelection() != wanted && guard < 200; ++guard)
            QTest::keyClick(editor, combo->ListSelection() < wanted ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(combo->ListSelection(), wanted);
        EnterGridEdit(g, editor);
    };
}

// The club dialog of a double click on the club list's first row: a new
// name typed and OK.
std::function<void(CResForm&)> RenameFirstClub(const char* name)
{
    return [name](CResForm& form) {
        ModalDriver driver;
        driver.Next(CDlgClub::IDD, [name](platform::Dialog& d) {
            Retype(d.item(CDlgClub::IDC_NAME).widget(), name);
            d.item(platform::IDOK).click();
        });
        auto* view = qobject_cast<QTreeWidget*>(form.item(CFormAdmClub::IDC_LIST).widget());
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->topLevelItemCount(), 0);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(0)).center());
        QApplication::processEvents();
        EXPECT_TRUE(driver.Done());
    };
}


// A double click on a row of a list view (-1: below the rows), and what the
// dialog it opens is given, answered in the dialog's own loop.
std::function<void(CResForm&)> DoubleClickRow(int id, int row, int dialog, ModalDriver::Action answer)
{
    return [=](CResForm& form) {
        ModalDriver driver;
        driver.Next(dialog, answer);
        auto* view = qobject_cast<QTreeWidget*>(form.item(id).widget());
        ASSERT_NE(view, nullptr);
        QPoint at(view->viewport()->width() / 2, view->viewport()->height() - 2);
        if (row >= 0) {
            ASSERT_GT(view->topLevelItemCount(), row);
            at = view->visualItemRect(view->topLevelItem(row)).center();
        }
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_TRUE(driver.Done());
    };
}
std::function<std::string(CResForm&)> RowCount(int id)
{
    return [id](CResForm& form) {
        auto* view = qobject_cast<QTreeWidget*>(form.item(id).widget());
        return view ? std::to_string(view->topLevelItemCount()) : std::string("no list");
    };
}

// The series dialog: another name, OK.
void RenameSeries(platform::Dialog& d)
{
    Retype(d.item(CDlgSeries::IDC_NAME).widget(), "Finale");
    d.item(platform::IDOK).click();
}
// The sub-event dialog: a name and the first part ticked, OK.
void NameSubEvent(platform::Dialog& d)
{
    Retype(d.item(CDlgSubEvent::IDC_NAME).widget(), "Sum");
    d.item(CDlgSubEvent::IDC_PARTS).setItemCheck(0, true);
    d.item(platform::IDOK).click();
}

// The entry fee of the event form's class, or a code and its description in
// the competition form's tables: the fields dialog given new texts, OK.
void GiveClassFee(platform::Dialog& d)
{
    Retype(d.item(CDlgEditFields::IDC_VALUE3).widget(), "150");
    d.item(platform::IDOK).click();
}
void RenameClass(platform::Dialog& d)
{
    Retype(d.item(CDlgEditFields::IDC_VALUE1).widget(), "Veteran");
    Retype(d.item(CDlgEditFields::IDC_VALUE2).widget(), "Over 55");
    d.item(platform::IDOK).click();
}
void NameCategory(platform::Dialog& d)
{
    Retype(d.item(CDlgEditFields::IDC_VALUE1).widget(), "A");
    Retype(d.item(CDlgEditFields::IDC_VALUE2).widget(), "Aktive");
    d.item(platform::IDOK).click();
}
// A code table's row as its list shows it: the code and the description.
std::function<std::string(CResForm&)> CodeRow(int id, int row)
{
    return [id, row](CResForm& form) { return form.item(id).itemText(row, 0) + "|" + form.item(id).itemText(row, 1); };
}

// "Ny øvelse" on the competition form: the first program chosen on the event
// page and, where `valueSystem`, the first series given another value system
// before Finish.
std::function<void(CResForm&)> NewEvent(bool valueSystem)
{
    return [valueSystem](CResForm& form) {
        ModalDriver driver;
        driver.Next(CDlgDefEvent::IDD, [valueSystem](platform::Dialog& d) {
            d.item(CDlgDefEvent::IDC_PROGRAM).choose(1);
            // The value-system dialog opens from a step of its own, which
            // waits in that dialog while the driver answers it.
            QTimer::singleShot(0, &d, [&d, valueSystem] {
                if (valueSystem)
                    d.item(CDlgDefEvent::IDC_VALUE_SYSTEM).click();
                d.item(CDlgDefEvent::IDC_FINISH).click();
            });
        });
        if (valueSystem)
            driver.Next(CDlgValueSystem::IDD, [](platform::Dialog& d) {
                CGridList& grid = dynamic_cast<CDlgValueSystem&>(d).Grid();
                QWidget* editor = OpenGridEditor(grid, 0, CDlgValueSystem::kColumnValue);
                ASSERT_NE(editor, nullptr);
                auto* combo = dynamic_cast<CGridComboCore*>(grid.Editor());
                ASSERT_NE(combo, nullptr);
                QTest::keyClick(editor, Qt::Key_Down);  // opens the list
                const int was = combo->ListSelection();
                QTest::keyClick(editor, Qt::Key_Down);
                if (combo->ListSelection() == was)
                    QTest::keyClick(editor, Qt::Key_Up);
                ASSERT_NE(combo->ListSelection(), was);
                EnterGridEdit(grid, editor);
                d.item(platform::IDOK).click();
            });
        form.item(CFormDefComp::IDC_NEW_EVENT).click();
        EXPECT_TRUE(RunEventsUntil([&] { return driver.Done(); }, kPatienceMs)) << "a dialog of the new event never came";
        QApplication::processEvents();
    };
}
// The places the tree shows: the competition's events, days and relays.
std::string TreePlaces(CResForm& form)
{
    for (CFormTree* tree : form.window()->findChildren<CFormTree*>())
        if (auto* view = tree->findChild<QTreeWidget*>()) {
            int n = 0;
            for (QTreeWidgetItemIterator it(view); *it; ++it)
                ++n;
            return std::to_string(n);
        }
    return "no tree";
}

// A known shooter's name retyped in the start list: the start list asks
// whether a new shooter is meant or the known one changed; changed.
void RenameKnownShooter(CResForm& form)
{
    ModalDriver driver;
    driver.Next(CDlgChoice::IDD, [](platform::Dialog& d) { d.item(CDlgChoice::IDC_BUTTON2).click(); });
    CGridList& grid = dynamic_cast<CFormStart&>(form).Grid();
    QWidget* editor = OpenGridEditor(grid, 0, kColName);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Kari Vik");
    QTest::keyClick(editor, Qt::Key_Return);
    if (QWidget* club = QApplication::focusWidget())
        QTest::keyClick(club, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(RunEventsUntil([&] { return driver.Done(); }, kPatienceMs)) << "the question on the name never came";
    QApplication::processEvents();
}

const std::vector<std::pair<const char*, int>> kAtEvent = {{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}};
const std::vector<std::pair<const char*, int>> kAtRelay = {
    {"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}};
const std::vector<std::pair<const char*, int>> kAtDay = {
    {"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_DAY}, {"Event", 1}, {"Day", 1}};
// Team shooting 1, and its team 1.
const std::vector<std::pair<const char*, int>> kAtTeamShooting = {
    {"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_DAY}, {"Event", EVENT_TEAMS}, {"Day", 1}};
const std::vector<std::pair<const char*, int>> kAtTeam = {
    {"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", EVENT_TEAMS}, {"Day", 1}, {"Relay", 1}};
// A sub-tab of the prize tab on event 1, or on team shooting 1.
std::vector<std::pair<const char*, int>> OnPrizes(int sub, int event = 1)
{
    return {{"Tab", TAB_PRIZE}, {"TabPrize", sub}, {"TreeLevel", event == EVENT_TEAMS ? LEVEL_DAY : LEVEL_EVENT},
            {"Event", event}, {"Day", 1}};
}
std::vector<std::pair<const char*, int>> OnAdmin(int sub) { return {{"Tab", TAB_ADMIN}, {"TabAdm", sub}}; }
std::vector<std::pair<const char*, int>> OnTarget(int tab, int target)
{
    return {{"Tab", tab}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}, {"Target", target}};
}

void TypeNewShooter(CResForm& form) { TypeNewShooterOnSecondTarget(dynamic_cast<CFormStart&>(form)); }
std::string NewShooterShown(CResForm& form) { return dynamic_cast<CFormStart&>(form).CellText(1, kColName); }

// Types a shot: a value that is complete moves the editor on by itself,
// which is left.
void TypeShot(CGridList& grid, int row, int column, const std::string& text)
{
    QWidget* editor = OpenGridEditor(grid, row, column);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Backspace);
    for (char ch : text)
        if (QWidget* open = grid.EditorWindow())
            QTest::keyClick(open, ch);
    if (CGridEditorCore* open = grid.Editor(); open && open->Row() == row && open->ColumnNumber() == column)
        QTest::keyClick(grid.EditorWindow(), Qt::Key_Return);
    if (grid.EditorWindow())
        QTest::keyClick(grid.EditorWindow(), Qt::Key_Escape);
}

const Field kFields[] = {
    {"CompetitionName", {{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_COMP}}, FORMID_DEFCOMP, "Comp1/Comp.bvc",
     ".\\Comp1\\Comp.bvc", TypeAndLeave(CFormDefComp::IDC_NAME, "Vinterstevnet"), Text(CFormDefComp::IDC_NAME)},
    {"EventName", kAtEvent, FORMID_DEFEVENT, "Comp1/Comp.bvc", ".\\Comp1\\Comp.bvc",
     TypeAndLeave(CFormDefEvent::IDC_NAME, "Finale"), Text(CFormDefEvent::IDC_NAME)},
    {"EventClassTick", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     [](CResForm& form) {
         auto* view = qobject_cast<QTreeWidget*>(form.item(CFormDefEvent::IDC_CLASSES).widget());
         ASSERT_NE(view, nullptr);
         view->topLevelItem(0)->setCheckState(0, view->topLevelItem(0)->checkState(0) == Qt::Checked
                                                      ? Qt::Unchecked
                                                      : Qt::Checked);
     },
     [](CResForm& form) { return std::to_string(form.item(CFormDefEvent::IDC_CLASSES).itemCheck(0)); }},
    {"EventDecimalSum", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     Click(CFormDefEvent::IDC_DECIMAL_SUM), Check(CFormDefEvent::IDC_DECIMAL_SUM)},
    {"EventRankingRule", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     [](CResForm& form) { form.item(CFormDefEvent::IDC_RANKING_RULE).choose(3); },
     [](CResForm& form) { return std::to_string(form.item(CFormDefEvent::IDC_RANKING_RULE).selection()); }},
    {"EventShotCheck", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     Click(CFormDefEvent::IDC_SHOT_CHECK_FALLING), Check(CFormDefEvent::IDC_SHOT_CHECK_FALLING)},
    {"RelayComment", kAtRelay, FORMID_DEFRELAY, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     TypeAndLeave(CFormDefRelay::IDC_COMMENT, "Siste lag"), Text(CFormDefRelay::IDC_COMMENT)},
    {"ExchangeInCompetition", {{"Tab", TAB_EXCHANGE}, {"TreeLevel", LEVEL_COMP}}, FORMID_EXCHANGE,
     "Comp1/Exch.bvc", ".\\Comp1\\Exch.bvc", Click(CFormExchange::IDC_COMP_ON), Check(CFormExchange::IDC_COMP_ON)},
    {"ExchangeLaneText", {{"Tab", TAB_EXCHANGE}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}}, FORMID_EXCHANGE,
     "Comp1/Exch.bvc", ".\\Comp1\\Exch.bvc", TypeAndLeave(CFormExchange::IDC_LANE_TEXT, "Lykke til"),
     Text(CFormExchange::IDC_LANE_TEXT)},
    {"WebSlideShow", {{"Tab", TAB_WEB}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}}, FORMID_WEBDEF, "Comp1/WEB.bvc",
     ".\\Comp1\\WEB.bvc", Click(CFormWebDef::IDC_AWEB), Check(CFormWebDef::IDC_AWEB)},
    {"WebFontSize", {{"Tab", TAB_WEB}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}}, FORMID_WEBDEF, "Comp1/WEB.bvc",
     ".\\Comp1\\WEB.bvc", TypeAndLeave(CFormWebDef::IDC_FONT_SIZE, "5"), Text(CFormWebDef::IDC_FONT_SIZE)},
    {"WebListSeconds", {{"Tab", TAB_WEB}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}}, FORMID_WEBDEF,
     "Comp1/Prize1.bvc", ".\\Comp1\\Prize1.bvc",
     [](CResForm& form) { TypeIntoGrid(dynamic_cast<CFormWebDef&>(form).Grid(), 0, 2, "25"); },
     [](CResForm& form) { return dynamic_cast<CFormWebDef&>(form).Grid().GetItemText(0, 2); }},
    {"Organiser", {{"Tab", TAB_ADMIN}, {"TabAdm", 4}}, FORMID_ADMUSER, "Common/User.bvc", ".\\Common\\User.bvc",
     TypeAndLeave(CFormAdmUser::IDC_ORGANISER, "Skytterlaget Nord"), Text(CFormAdmUser::IDC_ORGANISER)},
    {"PersonName", {{"Tab", TAB_ADMIN}, {"TabAdm", 3}}, FORMID_PERSON, "Common/Person.BVD", ".\\Common\\Person.BVD",
     [](CResForm& form) { TypeIntoGrid(dynamic_cast<CFormPerson&>(form).Grid(), 0, kPersonName, "Kari Vik"); },
     [](CResForm& form) { return dynamic_cast<CFormPerson&>(form).Grid().GetItemText(0, kPersonName); },
     &TextEditNotStored, nullptr, false},
    {"ResultShot", OnTarget(TAB_RESULTS, 1), FORMID_RES, "Comp1/Res1.bvd", ".\\Comp1\\Res1.bvd",
     [](CResForm& form) { TypeShot(dynamic_cast<CFormRes&>(form).Grid(), 0, 1, "9"); },
     [](CResForm& form) { return dynamic_cast<CFormRes&>(form).Grid().GetItemText(0, 1); }},
    // The shot goes with the mark that has its pages made, or not at all.
    {"ResultShotMarks", OnTarget(TAB_RESULTS, 1), FORMID_RES, "Comp1/WEB.bvc", ".\\Comp1\\WEB.bvc",
     [](CResForm& form) { TypeShot(dynamic_cast<CFormRes&>(form).Grid(), 0, 1, "9"); },
     [](CResForm& form) { return dynamic_cast<CFormRes&>(form).Grid().GetItemText(0, 1); }},
    {"StartListRow", OnTarget(TAB_ENTRIES, 2), FORMID_START, "Comp1/Reg1.bvd", ".\\Comp1\\Reg1.bvd",
     TypeNewShooter, NewShooterShown, &RowNotStored},
    // The new shooter's record, and the marks that have the row's pages
    // made: either refused, no start number is drawn for the row.
    {"StartListRowShooter", OnTarget(TAB_ENTRIES, 2), FORMID_START, "Comp1/Shooter.bvd", ".\\Comp1\\Shooter.bvd",
     TypeNewShooter, NewShooterShown, &RowNotStored},
    {"StartListRowMarks", OnTarget(TAB_ENTRIES, 2), FORMID_START, "Comp1/WEB.bvc", ".\\Comp1\\WEB.bvc",
     TypeNewShooter, NewShooterShown, &RowNotStored},
    // Only the amount paid changes: the shooter's record, which holds the
    // same as before, is not written again either.
    {"StartListPaid", OnTarget(TAB_ENTRIES, 1), FORMID_START, "Comp1/Reg1.bvd", ".\\Comp1\\Reg1.bvd",
     [](CResForm& form) {
         CGridList& grid = dynamic_cast<CFormStart&>(form).Grid();
         QWidget* editor = OpenGridEditor(grid, 0, kColPaid);
         ASSERT_NE(editor, nullptr);
         QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(editor, "150");
         QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
     },
     [](CResForm& form) { return dynamic_cast<CFormStart&>(form).CellText(0, kColPaid); }, &RowNotStored},
    {"TeamShootingName", kAtTeamShooting, FORMID_DEFTEAM, "Comp1/Team.bvc", ".\\Comp1\\Team.bvc",
     TypeAndLeave(CFormDefTeam::IDC_NAME, "Lagskyting"), Text(CFormDefTeam::IDC_NAME)},
    {"TeamBestTeam", kAtTeamShooting, FORMID_DEFTEAM, "Comp1/Team.bvc", ".\\Comp1\\Team.bvc",
     Click(CFormDefTeam::IDC_BEST_TEAM), Check(CFormDefTeam::IDC_BEST_TEAM)},
    {"TeamRowCounted", kAtTeamShooting, FORMID_DEFTEAM, "Comp1/Team.bvc", ".\\Comp1\\Team.bvc",
     TypeInto<CFormDefTeam>(&CFormDefTeam::Rows, 0, kRowCounted, "3"), Cell<CFormDefTeam>(&CFormDefTeam::Rows, 0, kRowCounted)},
    {"TeamRuleMax", kAtTeamShooting, FORMID_DEFTEAM, "Comp1/Team.bvc", ".\\Comp1\\Team.bvc",
     TypeInto<CFormDefTeam>(&CFormDefTeam::Rules, 0, kRuleMax, "1"), Cell<CFormDefTeam>(&CFormDefTeam::Rules, 0, kRuleMax)},
    {"TeamName", kAtTeam, FORMID_TEAMREG, "Comp1/Team.bvc", ".\\Comp1\\Team.bvc",
     TypeAndLeave(CFormTeamReg::IDC_NAME, "Nordre 2"), Text(CFormTeamReg::IDC_NAME)},
    {"TeamMember", kAtTeam, FORMID_TEAMREG, "Comp1/Team.bvd", ".\\Comp1\\Team.bvd",
     PickIn<CFormTeamReg>(&CFormTeamReg::Grid, 1, kMemberName, "Per Li"),
     Cell<CFormTeamReg>(&CFormTeamReg::Grid, 1, kMemberName)},
    {"TeamShootOff", OnPrizes(5, EVENT_TEAMS), FORMID_RANKT, "Comp1/Team.bvd", ".\\Comp1\\Team.bvd",
     TypeInto<CFormRankT>(&CFormRankT::Grid, 0, TEAMRANK_SHOOTOFF, "2"),
     Cell<CFormRankT>(&CFormRankT::Grid, 0, TEAMRANK_SHOOTOFF)},
    // Per Li and Ola Dal level on the same shots: a shoot-off parts them.
    {"ShootOff", OnPrizes(4), FORMID_RANK, "Comp1/Rank1.bvd", ".\\Comp1\\Rank1.bvd",
     TypeInto<CFormRank>(&CFormRank::Grid, 0, RANK_SHOOTOFF, "1"), Cell<CFormRank>(&CFormRank::Grid, 0, RANK_SHOOTOFF),
     &TextEditNotStored, ClickRow(CFormRank::IDC_GROUPS, 0)},
    {"GiftPrize", OnPrizes(4), FORMID_RANK, "Comp1/Rank1.bvd", ".\\Comp1\\Rank1.bvd",
     ClickIn<CFormRank>(&CFormRank::Grid, 0, RANK_GIFT), Cell<CFormRank>(&CFormRank::Grid, 0, RANK_GIFT),
     &TextEditNotStored, ClickRow(CFormRank::IDC_GROUPS, 0)},
    {"ClassPrizeShare", OnPrizes(1), FORMID_PRIZE, "Comp1/Prize1.bvc", ".\\Comp1\\Prize1.bvc",
     TypeInto<CFormPrize>(&CFormPrize::Grid, 0, 4, "1/4"), Cell<CFormPrize>(&CFormPrize::Grid, 0, 4)},
    {"ClassPrizeClasses", OnPrizes(1), FORMID_PRIZE, "Comp1/Prize1.bvc", ".\\Comp1\\Prize1.bvc",
     TickIn<CFormPrize>(&CFormPrize::Grid, 0, 1, {}), Cell<CFormPrize>(&CFormPrize::Grid, 0, 1)},
    {"CombinedListName", OnPrizes(2), FORMID_PRIZEB, "Comp1/Prize1.bvc", ".\\Comp1\\Prize1.bvc",
     TypeInto<CFormPrizeB>(&CFormPrizeB::Lists, 0, 0, "Finale A"), Cell<CFormPrizeB>(&CFormPrizeB::Lists, 0, 0)},
    {"CombinedPlaceText", OnPrizes(2), FORMID_PRIZEB, "Comp1/Prize1.bvc", ".\\Comp1\\Prize1.bvc",
     TypeInto<CFormPrizeB>(&CFormPrizeB::Places, 0, kPlaceTextColumn, "Pokal"),
     Cell<CFormPrizeB>(&CFormPrizeB::Places, 0, kPlaceTextColumn)},
    {"TeamPrizeFee", OnPrizes(3, EVENT_TEAMS), FORMID_PRIZET, "Comp1/Team.bvc", ".\\Comp1\\Team.bvc",
     TypeAndLeave(CFormPrizeT::IDC_FEE, "150"), Text(CFormPrizeT::IDC_FEE)},
    {"TeamPrizeOrder", OnPrizes(3, EVENT_TEAMS), FORMID_PRIZET, "Comp1/Team.bvc", ".\\Comp1\\Team.bvc",
     [](CResForm& form) { form.item(CFormPrizeT::IDC_ORDER).choose(1); },
     [](CResForm& form) { return std::to_string(form.item(CFormPrizeT::IDC_ORDER).selection()); }},
    {"PressPlaces", OnPrizes(6), FORMID_PRESS, "Comp1/Prize1.bvc", ".\\Comp1\\Prize1.bvc",
     TypeInto<CFormPress>(&CFormPress::Grid, 0, PRESS_PLACES, "5"), Cell<CFormPress>(&CFormPress::Grid, 0, PRESS_PLACES)},
    {"RelayStart", kAtRelay, FORMID_DEFRELAY, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     PickAnother(CFormDefRelay::IDC_START), Time(CFormDefRelay::IDC_START)},
    {"RelayDuration", kAtRelay, FORMID_DEFRELAY, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     PickAnother(CFormDefRelay::IDC_DURATION), Time(CFormDefRelay::IDC_DURATION)},
    {"DayDate", kAtDay, FORMID_DEFDAY, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc", PickAnother(CFormDefDay::IDC_DATE),
     Time(CFormDefDay::IDC_DATE)},
    {"OrganisationListName", OnAdmin(1), FORMID_ADMORG, "Common/Org.BVD", ".\\Common\\Org.BVD",
     TypeAndLeave(CFormAdmOrg::IDC_LIST1_NAME, "Regioner"), Text(CFormAdmOrg::IDC_LIST1_NAME)},
    {"ClubName", OnAdmin(2), FORMID_ADMCLUB, "Common/Club.BVD", ".\\Common\\Club.BVD", RenameFirstClub("Nordre SL"),
     ListText(CFormAdmClub::IDC_LIST, 0, 0), &TextEditNotStored, nullptr, false},
    {"SeriesName", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     DoubleClickRow(CFormDefEvent::IDC_SERIES, 0, CDlgSeries::IDD, RenameSeries),
     ListText(CFormDefEvent::IDC_SERIES, 0, 1)},
    {"NewSubEvent", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     DoubleClickRow(CFormDefEvent::IDC_SUB_EVENTS, -1, CDlgSubEvent::IDD, NameSubEvent),
     RowCount(CFormDefEvent::IDC_SUB_EVENTS)},
    {"ClassFee", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc",
     DoubleClickRow(CFormDefEvent::IDC_CLASSES, 0, CDlgEditFields::IDD, GiveClassFee),
     ListText(CFormDefEvent::IDC_CLASSES, 0, 2)},
    {"ClassCode", {{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_COMP}}, FORMID_DEFCOMP, "Comp1/Comp.bvc",
     ".\\Comp1\\Comp.bvc", DoubleClickRow(CFormDefComp::IDC_CLASSES, 0, CDlgEditFields::IDD, RenameClass),
     CodeRow(CFormDefComp::IDC_CLASSES, 0)},
    {"NewCategory", {{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_COMP}}, FORMID_DEFCOMP, "Comp1/Comp.bvc",
     ".\\Comp1\\Comp.bvc", DoubleClickRow(CFormDefComp::IDC_CATEGORIES, -1, CDlgEditFields::IDD, NameCategory),
     RowCount(CFormDefComp::IDC_CATEGORIES)},
    {"NewEvent", {{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_COMP}}, FORMID_DEFCOMP, "Comp1/Comp.bvc",
     ".\\Comp1\\Comp.bvc", NewEvent(false), TreePlaces},
    {"NewEventValueSystem", {{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_COMP}}, FORMID_DEFCOMP, "Comp1/Comp.bvc",
     ".\\Comp1\\Comp.bvc", NewEvent(true), TreePlaces},
    {"KnownShooterName", OnTarget(TAB_ENTRIES, 1), FORMID_START, "Comp1/Shooter.bvd", ".\\Comp1\\Shooter.bvd",
     RenameKnownShooter, [](CResForm& form) { return dynamic_cast<CFormStart&>(form).CellText(0, kColName); },
     &RowNotStored},
};

void PrintTo(const Field& f, std::ostream* os) { *os << f.name; }

class ReadOnlyFormsTest : public FrameFixture, public testing::WithParamInterface<Field> {
protected:
    // One event with a relay and two classes, the first ticked.
    static void SetUpTestSuite()
    {
        s_fixture = std::make_unique<TempFolder>();
        fs::create_directory("office");
        RunStepsInOneBatch({
            {"res comp office 1 --name Testen --org 1 --classes Senior,Junior"},
            {"res event office 1 --name Bane --series 10:3 --relays 1 --days 20270101 --exch 1 --prefix H1 --classes-used 1 --sub Sum=1"},
            {"res relay office 1 1 --text 'Første lag'"},
            // Senior's fee.
            {"cfg set office/Comp1/Event1.bvc 6 1 670 12000"},
            {"cfg set office/Comp1/Prize1.bvc 18 1 2 10"},
            {"res club office 1 7 Nordre"},
            {"res shooter office 101 'Kari Ås' --club 7"},
            {"res entry office 1 1 1 101"},
            {"res persons put office 1 7 'Kari Ås'", 0, "1\n"},
            {"cfg set office/Common/User.bvc 1 1 500 'Skytterlaget Sør'"},
            // A ranked shooter of class 1 in prize list 1, a combined list
            // with a prize by place, and a team shooting with one team whose
            // slots are still empty.
            {"res shooter office 102 'Per Li' --club 7 --class 1"},
            {"res entry office 1 1 3 102 --class 1"},
            {"res series office 1 1 3 1 9 9 9", 0, "result\t0\n"},
            // A second of class 1 on the very same shots: ranked by the
            // event's rule, the two tie for first place, and count-back does
            // not part them.
            {"res shooter office 103 'Ola Dal' --club 7 --class 1"},
            {"res entry office 1 1 4 103 --class 1"},
            {"res series office 1 1 4 1 9 9 9", 0, "result\t0\n"},
            {"res prize office 1 class 1 Source=1 Classes=1 Kind=2 Share=1/3 Gifts=1 Order=2"},
            {"res prize office 1 group 1 Name=Finale Source=1 Classes=1 TextCount=1 PlaceText1=Gull"},
            {"res team office 1 Name=Lag Size=2 Represent=0 RowEvent1=1 RowCodes1=1 RowOption1=2 RuleRow1=1 RuleMax1=2 "
             "EntryName1=Nordre EntryClub1=7"},
            {"res org office 1 1 0 Skytterforbundet"},
            {"res org office 1 2 0 Kretser"},
        });
        s_office = fs::current_path() / "office";
    }
    static void TearDownTestSuite() { s_fixture.reset(); }

    // Every file of the competition and of the common registers, with
    // what it holds.
    static std::map<std::string, std::string> CompetitionFiles()
    {
        std::map<std::string, std::string> files;
        for (const char* folder : {"Comp1", "Common"})
            for (const auto& [name, sum] : FolderSums(folder))
                files[std::string(folder) + "/" + name] = sum;
        return files;
    }

    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
    static inline fs::path s_office;

private:
    static inline std::unique_ptr<TempFolder> s_fixture;
};

TEST_P(ReadOnlyFormsTest, TheEditIsRefusedAtOnceWithTheFileNamedAndTheFormShowsTheFile)
{
    if (bvtest::RanAgainAsNobody())
        return;
    const Field& f = GetParam();
    fs::copy(s_office, ".", fs::copy_options::recursive);
    fs::permissions(f.file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string bytes = TempFolder::Read(f.file);
    {
        platform::IniProfileStore store(ProfileFile());
        for (const auto& [key, value] : f.place)
            store.WriteInt("Context", key, value);
    }
    CMainFrame& frame = Start();
    // The file is named once as the office opens it (a register, when its
    // form first reads it): what it holds is shown, not written.
    const std::string named = ResString(IDS_READ_ONLY_FILE) + " " + f.path;
    const auto notices = [&] {
        int n = 0;
        for (const platform::Question& q : prompter.Questions())
            n += q.kind == platform::QuestionKind::Message && q.text.rfind(named, 0) == 0;
        return n;
    };
    if (f.namedAtOpen)
        EXPECT_TRUE(RunEventsUntil([&] { return notices() > 0; }, kPatienceMs)) << "the file was never named";
    const int noticesBefore = notices();
    auto* form = dynamic_cast<CResForm*>(frame.Panes().PlacedForm(f.form));
    ASSERT_NE(form, nullptr);
    Activate();
    if (f.prepare)
        f.prepare(*form);
    QApplication::processEvents();
    const std::string before = f.shown(*form);

    const size_t asked = prompter.Questions().size();
    const auto filesBefore = CompetitionFiles();
    prompter.AnswerMessage(platform::IDOK);
    prompter.AnswerMessage(platform::IDOK);
    f.edit(*form);
    QApplication::processEvents();
    frame.RefreshBetweenTimers(REFRESH_TIMER);
    QApplication::processEvents();
    const std::string after = f.shown(*form);
    std::vector<std::string> refused;
    for (size_t i = asked; i < prompter.Questions().size(); ++i) {
        const platform::Question& q = prompter.Questions()[i];
        if (q.kind == platform::QuestionKind::Message && q.text.rfind(named, 0) != 0)
            refused.push_back(q.text);
    }
    const int noticesAfter = notices();
    const auto filesAfter = CompetitionFiles();
    Exit();

    ASSERT_EQ(refused.size(), 1u) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(refused[0], WriteRefusalLines({{f.path, EACCES}}) + f.then());
    // Named once: as the office opened the file, or else in the box that
    // refused the edit.
    EXPECT_EQ(noticesBefore, f.namedAtOpen ? 1 : 0) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(noticesAfter, noticesBefore) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(after, before);
    EXPECT_EQ(TempFolder::Read(f.file), bytes);
    // A refusal writes nothing anywhere: not the other files the edit
    // would have changed with it (the marks of the web pages, a new
    // shooter's start number drawn from its sequence), nor the same bytes
    // again.
    EXPECT_EQ(filesAfter, filesBefore);
}

// The event form over an Event1.bvc the user may read but not write shows
// the event whole, as it shows it where the file may be written: the
// classes ticked and their fees, the series with their names and shots,
// the sub-events with their names.
TEST_F(ReadOnlyFormsTest, AnEventFileThatMayNotBeWrittenIsShownWhole)
{
    if (bvtest::RanAgainAsNobody())
        return;
    fs::copy(s_office, ".", fs::copy_options::recursive);
    const auto shown = [this] {
        {
            platform::IniProfileStore store(ProfileFile());
            for (const auto& [key, value] : kAtEvent)
                store.WriteInt("Context", key, value);
        }
        app = std::make_unique<CBVResApp>();
        CMainFrame& frame = Start();
        std::string text;
        if (auto* form = dynamic_cast<CResForm*>(frame.Panes().PlacedForm(FORMID_DEFEVENT))) {
            for (int id : {CFormDefEvent::IDC_CLASSES, CFormDefEvent::IDC_CATEGORIES, CFormDefEvent::IDC_SERIES,
                           CFormDefEvent::IDC_SUB_EVENTS}) {
                platform::Control list = form->item(id);
                for (int row = 0; row < list.count(); ++row)
                    text += list.itemText(row, 0) + "|" + list.itemText(row, 1) + "|" + list.itemText(row, 2) + "|" +
                            std::to_string(list.itemCheck(row)) + "\n";
                text += "--\n";
            }
        }
        Exit();
        return text;
    };
    const std::string writable = shown();
    ASSERT_NE(writable.find("|120.00|1"), std::string::npos) << writable;
    ASSERT_NE(writable.find("1|Sum|"), std::string::npos) << writable;
    fs::permissions("Comp1/Event1.bvc", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string bytes = TempFolder::Read("Comp1/Event1.bvc");
    prompter.AnswerMessage(platform::IDOK);
    EXPECT_EQ(shown(), writable);
    EXPECT_EQ(TempFolder::Read("Comp1/Event1.bvc"), bytes);
}

// The edits in two halves, each a process of its own: every case starts the
// office anew, and on a loaded computer one process for all of them took
// longer than a test may.
bool OnSetUpTabs(const Field& f)
{
    for (const auto& [key, value] : f.place)
        if (std::string_view(key) == "Tab")
            return value == TAB_SETUP || value == TAB_EXCHANGE || value == TAB_WEB || value == TAB_ADMIN;
    return false;
}

std::vector<Field> FieldsOnSetUpTabs(bool setUp)
{
    std::vector<Field> fields;
    for (const Field& f : kFields)
        if (OnSetUpTabs(f) == setUp)
            fields.push_back(f);
    return fields;
}

std::string FieldName(const testing::TestParamInfo<Field>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(EveryKindOfSetUpEdit, ReadOnlyFormsTest, testing::ValuesIn(FieldsOnSetUpTabs(true)),
                         FieldName);
INSTANTIATE_TEST_SUITE_P(EveryKindOfListEdit, ReadOnlyFormsTest, testing::ValuesIn(FieldsOnSetUpTabs(false)),
                         FieldName);

}  // namespace readonlyforms
}  // namespace bvtest
