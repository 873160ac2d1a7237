// Every check box of the forms' ticked lists and every check cell of their
// grids clicked with the mouse as a user clicks it, on a real X server under
// a window manager, while the file the tick goes into may be read but not
// written: the office keeps running, the tick is refused in one box that
// names the file, the form shows again what the file holds, and no file
// changes. The mouse release that made the tick is still on its way through
// the list when the refusal comes; a list rebuilt under it takes the office
// down. The clicks run in a child of this test program on an Xvfb of the
// test's own; run as root, the child runs again as the user nobody, whom a
// file of mode 0444 binds.
#include "tests/results/ui/FrameFixture.h"
#include "EventLoop.h"
#include "GridDriver.h"
#include "RunCommand.h"
#include "XInput.h"

#include "platform/ui/ScriptedPrompter.h"
#include "results/data/WriteRefusalText.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/rankings/RankColumns.h"
#include "results/screens/web/WebListRows.h"
#include "results/ui/forms/FormDefEvent.h"
#include "results/ui/rankings/FormPress.h"
#include "results/ui/rankings/FormRank.h"
#include "results/ui/web/FormWebDef.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace bvtest {
namespace readonlyclicksonxtest {

using namespace results;
namespace fs = std::filesystem;

using Place = std::vector<std::pair<const char*, int>>;

// Where the mouse goes on a form: a widget and a point of it.
struct Target {
    QWidget* widget = nullptr;
    QPoint at;
};

// One click of a form, the file it writes first and every file that must
// keep its bytes.
struct Click {
    const char* name;
    Place place;
    FormId form;
    const char* readOnly;  // in the working folder
    const char* named;     // as the box names it
    std::vector<const char*> unchanged;
    std::function<Target(CResForm&)> where;
    std::function<std::string(CResForm&)> shown;
    // What the user did first: the list whose rows the click changes chosen.
    std::function<void(CResForm&)> prepare = nullptr;
};

// The check box of a row of a ticked list, where the style draws it.
std::function<Target(CResForm&)> TickOf(int list, int row)
{
    return [list, row](CResForm& form) {
        auto* view = qobject_cast<QTreeWidget*>(form.item(list).widget());
        if (!view || view->topLevelItemCount() <= row)
            return Target{};
        QTreeWidgetItem* item = view->topLevelItem(row);
        view->scrollToItem(item);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualItemRect(item);
        option.rect.setLeft(view->header()->sectionViewportPosition(0));
        option.rect.setWidth(view->columnWidth(0));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.checkState = item->checkState(0);
        const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        return Target{view->viewport(), box.center()};
    };
}
std::function<std::string(CResForm&)> Ticks(int list)
{
    return [list](CResForm& form) {
        std::string ticks;
        platform::Control control = form.item(list);
        for (int row = 0; row < control.count(); ++row)
            ticks += std::to_string(control.itemCheck(row));
        return ticks;
    };
}

// A cell of a form's grid, scrolled into sight.
template <class Form>
std::function<Target(CResForm&)> CellOf(int row, int column)
{
    return [row, column](CResForm& form) {
        CGridList& grid = dynamic_cast<Form&>(form).Grid();
        if (grid.GetItemCount() <= row)
            return Target{};
        ScrollGridToCell(grid, row, column);
        return Target{grid.viewport(), grid.CellRect(row, column).center()};
    };
}
template <class Form>
std::function<std::string(CResForm&)> Column(int column)
{
    return [column](CResForm& form) {
        CGridList& grid = dynamic_cast<Form&>(form).Grid();
        std::string cells;
        for (int row = 0; row < grid.GetItemCount(); ++row)
            cells += grid.GetItemText(row, column) + "|";
        return cells;
    };
}

// A click on a row of a list of the form, by the program's own events.
std::function<void(CResForm&)> ChooseRow(int id, int row)
{
    return [id, row](CResForm& form) {
        auto* view = qobject_cast<QTreeWidget*>(form.item(id).widget());
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->topLevelItemCount(), row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualItemRect(view->topLevelItem(row)).center());
        QApplication::processEvents();
    };
}

const Place kAtEvent = {{"Tab", TAB_SETUP}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}};
Place OnPrizes(int sub) { return {{"Tab", TAB_PRIZE}, {"TabPrize", sub}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}}; }
const Place kAtWeb = {{"Tab", TAB_WEB}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}};

const Click kClicks[] = {
    {"ClassTick", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc", {},
     TickOf(CFormDefEvent::IDC_CLASSES, 1), Ticks(CFormDefEvent::IDC_CLASSES)},
    {"ClassUntick", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc", {},
     TickOf(CFormDefEvent::IDC_CLASSES, 0), Ticks(CFormDefEvent::IDC_CLASSES)},
    {"CategoryTick", kAtEvent, FORMID_DEFEVENT, "Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc", {},
     TickOf(CFormDefEvent::IDC_CATEGORIES, 0), Ticks(CFormDefEvent::IDC_CATEGORIES)},
    {"GiftPrize", OnPrizes(4), FORMID_RANK, "Comp1/Rank1.bvd", ".\\Comp1\\Rank1.bvd", {},
     CellOf<CFormRank>(0, RANK_GIFT), Column<CFormRank>(RANK_GIFT), ChooseRow(CFormRank::IDC_GROUPS, 0)},
    {"PressListActive", OnPrizes(6), FORMID_PRESS, "Comp1/Prize1.bvc", ".\\Comp1\\Prize1.bvc", {},
     CellOf<CFormPress>(0, PRESS_ACTIVE), Column<CFormPress>(PRESS_ACTIVE)},
    {"WebListActive", kAtWeb, FORMID_WEBDEF, "Comp1/Prize1.bvc", ".\\Comp1\\Prize1.bvc", {"Comp1/WEB.bvc"},
     CellOf<CFormWebDef>(0, kWebColActive), Column<CFormWebDef>(kWebColActive)},
    // The tick is stored with the marks that have the pages made: where
    // the marks may not be written, neither is the tick.
    {"WebListActiveMarks", kAtWeb, FORMID_WEBDEF, "Comp1/WEB.bvc", ".\\Comp1\\WEB.bvc", {"Comp1/Prize1.bvc"},
     CellOf<CFormWebDef>(0, kWebColActive), Column<CFormWebDef>(kWebColActive)},
};

// As RanAgainAsNobody, for the child's own test, which is a disabled one.
bool ClickedAgainAsNobody()
{
    if (geteuid() != 0)
        return false;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    int status = -1;
    const std::string out =
        // From a folder nobody may enter: the test's own is root's. Freed
        // memory is filled, as a build without the sanitizer reuses it: a
        // list's row freed under the click that is still on its way through
        // the kit's own code fails here as it fails in the office.
        RunCommand("cd / && ASAN_OPTIONS=\"$ASAN_OPTIONS:max_free_fill_size=4096:free_fill_byte=190\" setpriv --reuid=65534 --regid=65534 --clear-groups '" +
                       fs::read_symlink("/proc/self/exe").string() + "' --gtest_also_run_disabled_tests --gtest_filter='" +
                       test->test_suite_name() + "." + test->name() + "' 2>&1",
                   &status);
    for (const std::string& line : Lines(out))
        if (line.rfind("clicked ", 0) == 0)
            std::printf("%s\n", line.c_str());
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    return true;
}

class ReadOnlyClicksOnX : public FrameFixture {
protected:
    // Event 1 with a relay, classes Senior (ticked) and Junior (not) and a
    // category; two shooters level on the same shots in prize list 1.
    static void MakeOffice()
    {
        fs::create_directory("office");
        RunStepsInOneBatch({
            {"res comp office 1 --name Testen --org 1 --classes Senior,Junior --categories A"},
            {"res event office 1 --name Bane --series 10:3 --relays 1 --days 20270101 --exch 1 --prefix H1 "
             "--classes-used 1"},
            {"cfg set office/Comp1/Prize1.bvc 18 1 2 10"},
            {"res club office 1 7 Nordre"},
            {"res shooter office 102 'Per Li' --club 7 --class 1"},
            {"res entry office 1 1 3 102 --class 1"},
            {"res series office 1 1 3 1 9 9 9", 0, "result\t0\n"},
            {"res shooter office 103 'Ola Dal' --club 7 --class 1"},
            {"res entry office 1 1 4 103 --class 1"},
            {"res series office 1 1 4 1 9 9 9", 0, "result\t0\n"},
            {"res prize office 1 class 1 Source=1 Classes=1 Kind=2 Share=1/3 Gifts=1 Order=2"},
        });
    }

    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
};

TEST_F(ReadOnlyClicksOnX, DISABLED_EveryTickAndCheckCellRefusedAndShownAsTheFile)
{
    if (ClickedAgainAsNobody())
        return;
    MakeOffice();
    const fs::path base = fs::current_path();
    const fs::path office = base / "office";
    for (const Click& c : kClicks) {
        SCOPED_TRACE(c.name);
        const fs::path work = base / (std::string("work-") + c.name);
        fs::create_directory(work);
        fs::current_path(work);
        fs::copy(office, ".", fs::copy_options::recursive);
        fs::permissions(c.readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        std::vector<std::pair<std::string, std::string>> bytes = {{c.readOnly, TempFolder::Read(c.readOnly)}};
        for (const char* file : c.unchanged)
            bytes.emplace_back(file, TempFolder::Read(file));
        {
            platform::IniProfileStore store(ProfileFile());
            for (const auto& [key, value] : c.place)
                store.WriteInt("Context", key, value);
        }
        prompter.Clear();
        app = std::make_unique<CBVResApp>();
        CMainFrame& frame = Start();
        WaitUntilPlaced();
        Activate();
        auto* form = dynamic_cast<CResForm*>(frame.Panes().PlacedForm(c.form));
        ASSERT_NE(form, nullptr);
        if (c.prepare)
            c.prepare(*form);
        // The form shows the row to click, and has done what choosing it set off.
        ASSERT_TRUE(RunEventsUntil([&] { return c.where(*form).widget != nullptr; }, kPatienceMs));
        ASSERT_TRUE(RunPostedEvents());
        const std::string before = c.shown(*form);
        ASSERT_FALSE(before.empty());
        const Target target = c.where(*form);
        ASSERT_NE(target.widget, nullptr);
        const std::string refusal = WriteRefusalLines({{c.named, EACCES}}) + TextEditNotStored();
        const auto refusals = [&] {
            int n = 0;
            for (const platform::Question& q : prompter.Questions())
                n += q.kind == platform::QuestionKind::Message && q.text == refusal;
            return n;
        };
        prompter.AnswerMessage(platform::IDOK);
        prompter.AnswerMessage(platform::IDOK);
        XClick(target.widget, target.at);
        EXPECT_TRUE(RunEventsUntil([&] { return refusals() > 0; }, kPatienceMs)) << "the tick was never refused";
        // Whatever else the click set off (the form shown again from its
        // file, a box more) has been handled.
        ASSERT_TRUE(RunPostedEvents());
        const std::string after = c.shown(*form);
        std::printf("clicked %s: %s -> %s\n", c.name, before.c_str(), after.c_str());
        EXPECT_EQ(refusals(), 1) << testing::PrintToString(prompter.Log());
        EXPECT_EQ(after, before);
        for (const auto& [file, held] : bytes)
            EXPECT_EQ(TempFolder::Read(file), held) << file;
        Exit();
        fs::current_path(base);
    }
}

TEST(ReadOnlyClicksOnXTest, EveryTickAndCheckCellClickedOnAReadOnlyFileIsRefusedWithoutACrash)
{
    RunChildOnX("ReadOnlyClicksOnX.DISABLED_EveryTickAndCheckCellRefusedAndShownAsTheFile", {}, 800, 600,
                {"clicked "});
}

}  // namespace readonlyclicksonxtest
}  // namespace bvtest
