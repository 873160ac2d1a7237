// The tree control as the navigation screens use it: sorted insertion and
// re-sorting by text, the selections and expansions it tells its window
// (the program's own among them), and a strip of state images in place of
// the check box. The list view tells the program's changes too.
#include "QtApp.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/UiText.h"

#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvtest {
namespace {

using platform::Control;
using platform::Notify;
using platform::TreeItem;
using K = platform::ControlKind;

constexpr int kTreeId = 1001;
constexpr int kListId = 1002;

// A dialog with a tree and a list view that counts what they tell.
class TreeControlTest : public testing::Test {
protected:
    // Each handler appends one string to told as its report arrives, so a test can compare the
    // whole sequence and its order. The selection handler reads the tree's selected item at the
    // moment of the call, so it records the item just selected.
    void SetUp() override
    {
        dlg.OnSelChange(kTreeId, [this] { told.push_back("sel " + Name(tree().selectedTreeItem())); });
        dlg.OnNotify(Notify::Expanded, kTreeId, [this] { told.push_back("open " + Name(tree().notifiedTreeItem())); });
        dlg.OnNotify(Notify::Collapsed, kTreeId,
                     [this] { told.push_back("close " + Name(tree().notifiedTreeItem())); });
        dlg.OnSelChange(kListId, [this] { told.push_back("list"); });
    }
    // The control is looked up through dlg.item on every call rather than kept.
    Control tree() const { return dlg.item(kTreeId); }
    // A null item reads "none", which is how a selection left with no item shows up in told as
    // "sel none".
    std::string Name(TreeItem item) const { return item ? tree().treeItemText(item) : "none"; }
    // Children are read by index in their current order; given kTreeRoot, this lists the top
    // items.
    std::vector<std::string> Texts(TreeItem parent) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < tree().treeChildCount(parent); ++i)
            texts.push_back(tree().treeItemText(tree().treeChild(parent, i)));
        return texts;
    }

    // Members are built in declaration order, so QtApp() runs before dlg is constructed from the
    // template below.
    QApplication& app = QtApp();
    const platform::ControlTemplate controls[2] = {{.id = kTreeId, .kind = K::Tree},
                                                   {.id = kListId, .kind = K::ListView, .row = 1}};
    platform::Dialog dlg{platform::DialogTemplate{.id = 1, .controls = controls}};
    std::vector<std::string> told;
};

// In the "equal text" case, "bane", "Felt" and "Bane" give bane, Bane, Felt. The comparison
// ignores letter case, and "Bane" lands after the equal "bane". In the unsorted case, Mini and
// Bane go in where put, and the sorted Felt goes ahead of Mini.
TEST_F(TreeControlTest, SortedItemsGoToTheirPlaceByTextLetterCaseAsideOthersToTheEnd)
{
    struct Insert {
        const char* text;
        bool sorted;
    };
    const struct {
        const char* name;
        std::vector<Insert> inserts;
        std::vector<std::string> order;
    } cases[] = {
        {"sorted among sorted", {{"Mini", true}, {"felt", true}, {"Bane", true}}, {"Bane", "felt", "Mini"}},
        {"a leading blank sorts first", {{"Bane", true}, {" Lagskyting", true}}, {" Lagskyting", "Bane"}},
        {"an equal text goes after", {{"bane", true}, {"Felt", true}, {"Bane", true}}, {"bane", "Bane", "Felt"}},
        {"unsorted stays where put", {{"Mini", false}, {"Bane", false}, {"Felt", true}}, {"Felt", "Mini", "Bane"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the tree between cases lets each case start from a single root.
        tree().resetContent();
        TreeItem root = tree().insertTreeItem(platform::kTreeRoot, "Stevne", 1);
        for (const Insert& in : c.inserts)
            tree().insertTreeItem(root, in.text, 0, in.sorted);
        EXPECT_EQ(Texts(root), c.order);
    }
}

TEST_F(TreeControlTest, ResortingOrdersOneParentsChildrenAndLeavesTheSelectionAndItsReportsAlone)
{
    TreeItem root = tree().insertTreeItem(platform::kTreeRoot, "Stevne", 1);
    TreeItem mini = tree().insertTreeItem(root, "Mini", 1);
    TreeItem felt = tree().insertTreeItem(root, "Felt", 2);
    TreeItem day = tree().insertTreeItem(mini, "Zulu", 3);
    tree().insertTreeItem(mini, "Alfa", 4);
    tree().selectTreeItem(day);
    // Clearing after the setup leaves told holding only what the rename and the sort report.
    told.clear();

    tree().setTreeItemText(felt, "Bane");
    // Felt was renamed Bane, so sorting root's children puts it ahead of Mini.
    tree().sortTreeChildren(root);
    EXPECT_EQ(Texts(root), (std::vector<std::string>{"Bane", "Mini"}));
    // Only the parent's own children move; the selected item, the item
    // data and the children of each moved item stay as they were.
    EXPECT_EQ(Texts(mini), (std::vector<std::string>{"Zulu", "Alfa"}));
    EXPECT_EQ(tree().selectedTreeItem(), day);
    // The first child now carries data 2, the value given to felt, so the data moved with its
    // item.
    EXPECT_EQ(tree().treeItemData(tree().treeChild(root, 0)), 2);
    EXPECT_TRUE(told.empty());

    // The top items sort the same way.
    tree().insertTreeItem(platform::kTreeRoot, "Arkiv", 9);
    tree().sortTreeChildren(platform::kTreeRoot);
    EXPECT_EQ(Texts(platform::kTreeRoot), (std::vector<std::string>{"Arkiv", "Stevne"}));
}

TEST_F(TreeControlTest, TheProgramsSelectionsAndExpansionsAreToldWithTheirItem)
{
    TreeItem root = tree().insertTreeItem(platform::kTreeRoot, "Stevne", 1);
    TreeItem event = tree().insertTreeItem(root, "Bane", 2);
    tree().insertTreeItem(event, "Mandag 1/6", 3);

    tree().selectTreeItem(event);
    tree().selectTreeItem(event);  // already selected: nothing to tell
    tree().expandTreeItem(root);
    tree().expandTreeItem(event);
    tree().expandTreeItem(event, false);
    tree().selectTreeItem(root);
    EXPECT_EQ(told, (std::vector<std::string>{"sel Bane", "open Stevne", "open Bane", "close Bane", "sel Stevne"}));
    EXPECT_TRUE(tree().treeItemExpanded(root));
    EXPECT_FALSE(tree().treeItemExpanded(event));

    // Deleting the selected item moves the selection, and that is told too.
    told.clear();
    // Only the last report is checked, because deleting the selected item and selecting kTreeRoot
    // may each report.
    tree().deleteTreeItem(event);
    tree().selectTreeItem(platform::kTreeRoot);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "sel none");
}

TEST_F(TreeControlTest, AStripOfStateImagesTakesThePlaceOfTheCheckBox)
{
    TreeItem root = tree().insertTreeItem(platform::kTreeRoot, "Stevne", 1);
    // Without a strip the state is a check box.
    TreeItem ticked = tree().insertTreeItem(root, "Lag 1", 1);
    // With no strip set, state 2 is held as the item's check state; the next check looks for that
    // role.
    tree().setTreeItemState(ticked, 2);
    EXPECT_EQ(tree().treeItemState(ticked), 2);
    auto* widget = static_cast<QTreeWidget*>(tree().widget());
    EXPECT_TRUE(widget->topLevelItem(0)->child(0)->data(0, Qt::CheckStateRole).isValid());

    // Twenty images of 16 pixels, each its own colour: the first 16 are kept.
    tree().resetContent();
    // Twenty 16-pixel images laid side by side; image i is filled with red i*10, so state 9, for
    // example, should show red 90.
    QImage strip(20 * 16, 16, QImage::Format_ARGB32);
    for (int i = 0; i < 20; ++i)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                strip.setPixelColor(i * 16 + x, y, QColor(i * 10, 0, 0));
    // The second argument is the width of one image in the strip.
    tree().setTreeStateImages(strip, 16);
    root = tree().insertTreeItem(platform::kTreeRoot, "Stevne", 1);
    struct {
        int state;
        bool shown;
    } cases[] = {{0, false}, {1, true}, {9, true}, {15, true}, {16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        TreeItem item = tree().insertTreeItem(root, "Lag", 1);
        tree().setTreeItemState(item, c.state);
        EXPECT_EQ(tree().treeItemState(item), c.state);
        // The item just inserted is taken as the root's last child.
        QTreeWidgetItem* it = widget->topLevelItem(0)->child(widget->topLevelItem(0)->childCount() - 1);
        EXPECT_FALSE(it->data(0, Qt::CheckStateRole).isValid());
        const QVariant icon = it->data(0, Qt::DecorationRole);
        ASSERT_EQ(icon.isValid(), c.shown);
        if (c.shown) {
            const QImage shown = icon.value<QIcon>().pixmap(16, 16).toImage();
            EXPECT_EQ(shown.pixelColor(8, 8), QColor(c.state * 10, 0, 0));
        }
    }
    // The view's icon size follows the width of one strip image.
    EXPECT_EQ(widget->iconSize(), QSize(16, 16));
}

TEST_F(TreeControlTest, TheListViewTellsTheProgramsSelectionsAndRowChanges)
{
    Control list = dlg.item(kListId);
    list.insertColumn(0, "Navn", 80);
    list.insertItem(0, "Kari", 1);
    list.insertItem(1, "Per", 2);
    told.clear();
    list.setSelection(1);
    // A selection set by the program reports once.
    EXPECT_EQ(told, (std::vector<std::string>{"list"}));
    list.setItemText(0, 0, "Ola");
    list.setItemData(0, 7);
    // The text change and the data change each report once more, making three reports in all.
    EXPECT_EQ(told, (std::vector<std::string>{"list", "list", "list"}));
}

}  // namespace
}  // namespace bvtest
