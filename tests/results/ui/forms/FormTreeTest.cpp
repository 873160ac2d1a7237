// The navigation tree form on the kit's tree, offscreen: the fixture's tree
// built by the refresh, the node operations the refresh relies on, and the
// reports of selections and expansions to the frame with their paths.
#include "QtApp.h"
#include "ScreenPictures.h"
#include "tests/results/ui/StandaloneHost.h"
#include "tests/results/screens/frame/FollowSelection.h"
#include "tests/results/screens/frame/TreeFixture.h"

#include "platform/files/ProfileStore.h"
#include "results/data/Competition.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"
#include "results/screens/frame/RefreshCycle.h"
#include "results/ui/forms/FormTree.h"
#include "results/ui/forms/TreeStateImages.h"

#include <QCoreApplication>
#include <QIcon>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace formtreetest {
namespace {

using namespace results;
using refreshtest::TreeRow;

// The frame's side of the tree: every report written down; a selection
// outside a refresh moves the navigation state, as the frame's does.
class RecordingHost : public bvtest::StandaloneHost {
public:
    // Keeps the competition so that a selection made outside a refresh can be passed to
    // FollowSelection with its path.
    explicit RecordingHost(CCompetition& comp) : m_comp(comp) {}
    void FormInit(int formId) override { reports.push_back("init " + std::to_string(formId)); }
    // Each selection is written down as "sel", the form id, the value and the path, as in "sel 2
    // 4: 1 256 1 2". The state follows only when no refresh runs, so the refresh's own selections
    // leave it alone.
    void FormSelChange(int formId, int value, std::span<const int32_t> path) override
    {
        reports.push_back("sel " + Describe(formId, value, path));
        // An empty refreshing function counts as no refresh running; testing it first also keeps
        // an empty std::function from being called.
        if (!refreshing || !refreshing())
            refreshtest::FollowSelection(m_comp, path);
    }
    // Expanding and collapsing share one report form, told apart by its first word, as in "open 2
    // 2: 1 2" and "close 2 2: 1 2".
    void FormExpanded(int formId, int level, std::span<const int32_t> path, bool expanded) override
    {
        reports.push_back((expanded ? "open " : "close ") + Describe(formId, level, path));
    }

    // Set by the fixture to ask the refresh cycle whether it is refreshing.
    std::function<bool()> refreshing;
    std::vector<std::string> reports;

private:
    // Builds the id, the value, a colon, then each key after a space: form 2, value 4 and path {1,
    // 1, 1, 1} give "2 4: 1 1 1 1", and an empty path gives "2 4:".
    static std::string Describe(int formId, int value, std::span<const int32_t> path)
    {
        std::string text = std::to_string(formId) + " " + std::to_string(value) + ":";
        for (int32_t key : path)
            text += " " + std::to_string(key);
        return text;
    }
    CCompetition& m_comp;
};

class FormTreeTest : public bvtest::InTempFolder {
protected:
    // The folder is made before the competition opens, and refreshing is set before any refresh.
    // The first initial update runs under FORMID_NONE and the second under FORMID_TREE; the first
    // test expects only "init 2", so only the update with an id reaches the host.
    void SetUp() override
    {
        refreshtest::MakeTreeFolder();
        comp.SetProfile(&profile);
        ASSERT_EQ(comp.Open(), 0);
        host.refreshing = [this] { return cycle.Refreshing(); };
        form.resize(260, 420);
        form.SetFormId(FORMID_NONE);
        form.SendInitialUpdate();
        form.SetFormId(FORMID_TREE);
        form.SendInitialUpdate();
    }

    platform::Control Tree() const { return form.item(CFormTree::kTreeControl); }
    // Walks the tree depth first, each parent before its children, which is the order FixtureTree
    // is compared in.
    std::vector<TreeRow> Rows(platform::TreeItem parent = platform::kTreeRoot) const
    {
        std::vector<TreeRow> rows;
        platform::Control tree = Tree();
        for (int i = 0; i < tree.treeChildCount(parent); ++i) {
            platform::TreeItem item = tree.treeChild(parent, i);
            std::vector<int32_t> path;
            // Each row's path is the item data of the item and of every ancestor, put in front as
            // the loop climbs, until the parent found is empty.
            for (platform::TreeItem at = item; at; at = tree.treeParent(at))
                path.insert(path.begin(), static_cast<int32_t>(tree.treeItemData(at)));
            rows.push_back({path, tree.treeItemText(item), tree.treeItemState(item)});
            for (TreeRow& row : Rows(item))
                rows.push_back(std::move(row));
        }
        return rows;
    }
    NavNode Find(std::vector<int32_t> keys) const { return form.FindNode(keys); }

    // Members are built in this order: the application exists before the form widget, the host
    // before the form that takes it, and the cycle last because it refers to the competition,
    // registers, form and frame.
    QApplication& app = bvtest::QtApp();
    platform::MemoryProfileStore profile;
    CCompetition comp;
    CDataClub clubs;
    CDataPerson persons;
    RecordingHost host{comp};
    CFormTree form{host};
    refreshtest::RecordingTarget frame;
    CRefreshCycle cycle{comp, clubs, persons, form, frame, nullptr};
};

TEST_F(FormTreeTest, TheRefreshBuildsTheFixturesTreeWithItsStateImages)
{
    // Only the initial update with an id tells the frame.
    EXPECT_EQ(host.reports, (std::vector<std::string>{"init 2"}));
    cycle.Refresh(REFRESH_INIT);
    EXPECT_EQ(Rows(), refreshtest::FixtureTree());

    // Each state shows its own picture of the strip drawn for the tree.
    auto* widget = static_cast<QTreeWidget*>(Tree().widget());
    const QImage strip = TreeStateStrip();
    ASSERT_EQ(strip.width(), kTreeStateImageSize * kTreeStateImageCount);
    platform::TreeItem day = Find({1, 2, 1});
    for (int i = 0; i < Tree().treeChildCount(day); ++i) {
        platform::TreeItem relay = Tree().treeChild(day, i);
        const int state = Tree().treeItemState(relay);
        // These widget indexes reach the same day node: first top-level item, its second child,
        // then that child's first child.
        const QVariant icon = widget->topLevelItem(0)->child(1)->child(0)->child(i)->data(0, Qt::DecorationRole);
        ASSERT_TRUE(icon.isValid()) << state;
        const QImage shown = icon.value<QIcon>().pixmap(kTreeStateImageSize).toImage().convertToFormat(strip.format());
        EXPECT_EQ(shown, strip.copy(state * kTreeStateImageSize, 0, kTreeStateImageSize, kTreeStateImageSize));
    }
    // The top-level node has no state picture.
    EXPECT_FALSE(widget->topLevelItem(0)->data(0, Qt::DecorationRole).isValid());
}

TEST_F(FormTreeTest, ARelayMovedElsewhereIsReorderedOnTheScreenAndStaysSelected)
{
    cycle.Refresh(REFRESH_INIT);
    form.SelectNode(Find({1, 1, 1, 1}));
    ASSERT_EQ(comp.context[kCtxTreeLevel], LEVEL_RELAY);
    // bvtool retimes relay 1 in its own process, so only the timer refresh brings the change into
    // the tree.
    refreshtest::Tool("res relay . 1 1 --time 09:00");
    host.reports.clear();
    cycle.Refresh(REFRESH_TIMER);
    EXPECT_EQ(form.NodePosition(std::vector<int32_t>{1, 1, 1, 1}), 1);
    EXPECT_EQ(form.NodePosition(std::vector<int32_t>{1, 1, 1, 2}), 2);
    EXPECT_EQ(Tree().selectedTreeItem(), Find({1, 1, 1, 1}));
    EXPECT_EQ(comp.context[kCtxTreeLevel], LEVEL_RELAY);
    // The re-sorted relay is selected again, and that selection is reported to the frame with its
    // path.
    EXPECT_EQ(host.reports.back(), "sel 2 4: 1 1 1 1");
}

TEST_F(FormTreeTest, SelectionsAndExpansionsAreReportedWithTheirPathButNotWithoutAnId)
{
    cycle.Refresh(REFRESH_INIT);
    host.reports.clear();
    // One selection, one expansion through the form, and one collapse through the control, each
    // reported once and in order.
    form.SelectNode(Find({1, 256, 1, 2}));
    form.ExpandNode(Find({1, 2}));
    Tree().expandTreeItem(Find({1, 2}), false);
    EXPECT_EQ(host.reports, (std::vector<std::string>{"sel 2 4: 1 256 1 2", "open 2 2: 1 2", "close 2 2: 1 2"}));

    host.reports.clear();
    // Without an id the form still acts on the tree but tells the frame nothing.
    form.SetFormId(FORMID_NONE);
    form.SelectNode(Find({1, 1}));
    form.ExpandNode(Find({1, 1}));
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(FormTreeTest, NodeOperationsFindUpdateAndReSort)
{
    // Built by hand: Stevne (1) holds Mini (1) and Felt (2), and Felt holds Dag (1).
    const NavNode comp1 = form.InsertNode(0, 1, "Stevne", 0, false);
    const NavNode mini = form.InsertNode(comp1, 1, "Mini", 0, true);
    const NavNode felt = form.InsertNode(comp1, 2, "Felt", 0, true);
    const NavNode day = form.InsertNode(felt, 1, "Dag", 0, false);
    EXPECT_EQ(form.FindNode(std::vector<int32_t>{1, 2, 1}), day);
    // Positions count from 1 among siblings, with 0 for no match. Felt sorts before Mini, so {1,
    // 2} is at 1.
    EXPECT_EQ(form.NodePosition(std::vector<int32_t>{1, 2}), 1);
    // A match at the first two levels and none at the third finds nothing.
    EXPECT_EQ(form.FindNode(std::vector<int32_t>{1, 2, 7}), 0);
    EXPECT_EQ(form.NodePosition(std::vector<int32_t>{1, 2, 7}), 0);
    EXPECT_EQ(form.FindNode(std::vector<int32_t>{}), 0);

    // A new text re-sorts the siblings only when asked to.
    form.UpdateNode(mini, 1, "Bane", 3, false);
    EXPECT_EQ(form.NodePosition(std::vector<int32_t>{1, 1}), 2);
    EXPECT_EQ(Tree().treeItemState(mini), 3);
    form.UpdateNode(mini, 1, "Aasen", 3, true);
    EXPECT_EQ(form.NodePosition(std::vector<int32_t>{1, 1}), 1);
    // Changing Felt's key to 5 changes the path of everything under it, so Dag is now found at {1,
    // 5, 1}.
    form.UpdateNode(felt, 5, "Felt", 0, true);
    EXPECT_EQ(form.FindNode(std::vector<int32_t>{1, 5, 1}), day);

    form.DeleteNode(0);
    form.DeleteNode(felt);
    EXPECT_EQ(form.FindNode(std::vector<int32_t>{1, 5}), 0);
    form.DeleteAll();
    EXPECT_EQ(Tree().treeChildCount(platform::kTreeRoot), 0);
}

TEST_F(FormTreeTest, ScreenshotOfTheFixturesTree)
{
    cycle.Refresh(REFRESH_INIT);
    // Each parent is opened before its children, so every path listed is found.
    for (std::vector<int32_t> open : {std::vector<int32_t>{1, 256}, {1, 256, 1}, {1, 2}, {1, 2, 1}, {1, 1}, {1, 1, 2},
                                      {1, 1, 1}})
        form.ExpandNode(Find(open));
    form.SelectNode(Find({1, 1, 1, 2}));
    // Shown and given its events so the widget is laid out before it is grabbed.
    form.show();
    QCoreApplication::processEvents();
    QImage shot = form.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(QString::fromStdString(bvtest::ScreenPicture("bvres-tree.png")), "PNG"));
}

}  // namespace
}  // namespace formtreetest
