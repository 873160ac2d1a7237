// The list view's double click and check boxes as the choice screens use
// them: a double click names the row hit or none, and only the user's tick
// is told as a check change, while every change still counts as a change of
// the row for the screens that listen to that.
#include "QtApp.h"

#include "LayoutCheck.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/KitFont.h"
#include "platform/ui/ListRows.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvtest {
namespace {

using platform::Control;
using platform::Notify;
using K = platform::ControlKind;

constexpr int kRowsId = 1101;

class ListViewControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        dlg.OnNotify(Notify::DoubleClick, kRowsId,
                     [this] { told.push_back("double " + std::to_string(list().notifiedRow())); });
        dlg.OnNotify(Notify::CheckChange, kRowsId, [this] {
            const int row = list().notifiedRow();
            told.push_back("tick " + std::to_string(row) + (list().itemCheck(row) ? " on" : " off"));
        });
        dlg.OnNotify(Notify::HeaderClick, kRowsId,
                     [this] { told.push_back("header " + std::to_string(list().notifiedColumn())); });
        dlg.OnSelChange(kRowsId, [this] { ++selChanges; });
        list().insertColumn(0, "Stevne", 120);
        list().insertItem(0, "Vinterstevne", 1);
        list().insertItem(1, "Sommerstevne", 2);
        dlg.resize(300, 300);
        dlg.show();
        told.clear();
        selChanges = 0;
    }
    Control list() const { return dlg.item(kRowsId); }
    QTreeWidget* view() const { return static_cast<QTreeWidget*>(list().widget()); }

    QApplication& app = QtApp();
    const platform::ControlTemplate controls[1] = {
        {.id = kRowsId, .kind = K::ListView, .style = platform::CS_CHECKBOXES | platform::CS_STRETCH}};
    platform::Dialog dlg{platform::DialogTemplate{.id = 1, .cx = 200, .cy = 200, .controls = controls}};
    std::vector<std::string> told;
    int selChanges = 0;
};

TEST_F(ListViewControlTest, ADoubleClickNamesTheRowHitOrNoneBelowTheRows)
{
    const QRect second = view()->visualItemRect(view()->topLevelItem(1));
    ASSERT_FALSE(second.isEmpty());
    const QPoint below(second.center().x(), second.bottom() + 3 * second.height());
    ASSERT_LT(below.y(), view()->viewport()->height());
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(told, (std::vector<std::string>{"double 1", "double -1"}));
}

TEST_F(ListViewControlTest, OnlyTheUsersTickIsACheckChangeAndEveryTickStaysARowChange)
{
    // The program's own ticks, on either row, stay quiet ...
    list().setItemCheck(0, true);
    list().setItemCheck(1, true);
    list().setItemCheck(1, false);
    list().setItemText(0, 0, "Vinterstevne 2027");
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(selChanges, 4);
    // ... the user's are told with their row, a text change is not a tick,
    // and a tick the program set is taken back by the user as a change.
    view()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    view()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    view()->topLevelItem(0)->setText(0, "Vinterstevne");
    EXPECT_EQ(told, (std::vector<std::string>{"tick 1 on", "tick 0 off"}));
    EXPECT_EQ(selChanges, 7);
}

TEST_F(ListViewControlTest, AHeaderClickNamesItsColumnAndLeavesTheRowsAlone)
{
    list().insertColumn(1, "Dato", 80);
    QHeaderView* header = view()->header();
    for (int column : {1, 0}) {
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }
    EXPECT_EQ(told, (std::vector<std::string>{"header 1", "header 0"}));
    EXPECT_EQ(list().itemText(0), "Vinterstevne");
    EXPECT_EQ(selChanges, 0);
}

// A width is given in pixels of the screens' 6 x 13 dialog font and comes
// out in the list's; a column then grows to its heading, to the texts of its
// rows and to a longer heading set later, so none of them shows cut. A
// hidden column stays hidden.
TEST_F(ListViewControlTest, ColumnsGrowToTheirHeadingsAndTheTextsOfTheirRows)
{
    const int base = platform::DialogBaseUnits(view()->font()).width();
    list().insertColumn(1, "Nr", 60, true);
    list().insertColumn(2, "Skjult", 0);
    EXPECT_EQ(view()->columnWidth(1), (60 * base + 3) / 6);
    list().setItemText(0, 1, "1250,75");
    list().setItemText(1, 1, "150,50");
    list().setItemText(0, 2, "Ingen ser denne");
    list().insertItem(2, "Vinterstevne med en lang ekstra tekst", 3);
    list().setColumnHeader(1, "Betalt innskudd");
    EXPECT_EQ(view()->columnWidth(2), 0);
    dlg.resize(700, 300);
    EXPECT_TRUE(LaysOutWhole(&dlg));
}

// Rows added whole show as rows added an entry at a time with their cells
// set one by one: the same texts, item data, alignments, clear boxes and
// column widths, after the rows there were. Filling a list is no change of
// a row: the screen hears of none, and no row is chosen.
TEST_F(ListViewControlTest, RowsAddedWholeShowAsRowsAddedCellByCell)
{
    const std::vector<platform::ListRow> rows = {
        {{"Hoststevne", "1250,75", "Ingen ser denne", "x"}, 3},
        {{"Julestevne med en lang ekstra tekst", "7"}, 4},
        {{}, 5},
        {{"Paaskestevne", "", "", "", "forbi kolonnene"}, 6},
    };
    platform::Dialog byCell{platform::DialogTemplate{.id = 2, .cx = 200, .cy = 200, .controls = controls}};
    Control cells = byCell.item(kRowsId);
    cells.insertColumn(0, "Stevne", 120);
    cells.insertItem(0, "Vinterstevne", 1);
    cells.insertItem(1, "Sommerstevne", 2);
    for (Control l : {list(), cells}) {
        l.insertColumn(1, "Nr", 60, true);
        l.insertColumn(2, "Skjult", 0);
        l.insertColumn(3, "M", 10, true);
    }
    platform::AddListRows(list(), rows);
    for (const platform::ListRow& row : rows) {
        const int at = cells.addItem(row.texts.empty() ? "" : row.texts[0], row.data);
        for (size_t c = 1; c < row.texts.size(); ++c)
            cells.setItemText(at, static_cast<int>(c), row.texts[c]);
    }

    EXPECT_TRUE(told.empty());
    EXPECT_EQ(selChanges, 0);
    EXPECT_EQ(list().selection(), -1);
    const auto* other = static_cast<QTreeWidget*>(cells.widget());
    ASSERT_EQ(list().count(), 6);
    ASSERT_EQ(cells.count(), 6);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(list().itemData(r), cells.itemData(r));
        EXPECT_EQ(view()->topLevelItem(r)->checkState(0), other->topLevelItem(r)->checkState(0));
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(list().itemText(r, c), cells.itemText(r, c)) << c;
            EXPECT_EQ(view()->topLevelItem(r)->textAlignment(c), other->topLevelItem(r)->textAlignment(c)) << c;
        }
    }
    EXPECT_EQ(list().itemText(2, 0), "Hoststevne");
    EXPECT_EQ(list().itemText(5, 4), "forbi kolonnene");
    EXPECT_EQ(view()->topLevelItem(2)->textAlignment(1), int(Qt::AlignRight | Qt::AlignVCenter));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(view()->columnWidth(c), other->columnWidth(c)) << c;
    EXPECT_GT(view()->columnWidth(0), (120 * platform::DialogBaseUnits(view()->font()).width() + 3) / 6);
    EXPECT_EQ(view()->columnWidth(2), 0);
}

}  // namespace
}  // namespace bvtest
