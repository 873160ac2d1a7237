/*
 * Holds the navigation tree control that fills this form and carries out the NavTree node
 * operations on it. Each node carries an int32 key as its item data. A path is the list of keys
 * from the root down: PathOf builds it for the reports, and Walk follows it to find a node again.
 * Selections and expansions go to the host with the form id, the path's length and the path. This
 * happens only when the form has a nonzero id and the control names a node.
 */
#include "results/ui/forms/FormTree.h"

#include "foundation/files/BVLog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/TemplateList.h"
#include "results/ui/forms/TreeStateImages.h"

#include <QTreeView>

#include <algorithm>

namespace results {
namespace {

const platform::ControlTemplate kTreeControls[] = {
    {.id = CFormTree::kTreeControl, .kind = platform::ControlKind::Tree, .row = 0, .col = 0,
     .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kTreeForm{.id = 102, .cx = 37, .cy = 34, .controls = kTreeControls};
const platform::TemplateListing kTreeFormListed{kTreeForm, __FILE__};

}  // namespace

CFormTree::CFormTree(FormHost& host, QWidget* parent) : CResForm(kTreeForm, host, parent)
{
    // Selection changes and both expansion directions are routed to the two report methods below.
    OnSelChange(kTreeControl, [this] { OnTreeSelChange(); });
    OnNotify(platform::Notify::Expanded, kTreeControl, [this] { OnTreeExpand(true); });
    OnNotify(platform::Notify::Collapsed, kTreeControl, [this] { OnTreeExpand(false); });
    // The tree's column is 200 pixels and locked: a relay's label four levels
    // down must still fit beside its picture.
    if (auto* view = qobject_cast<QTreeView*>(Tree().widget()))
        view->setIndentation(kLevelIndent);
}

CFormTree::~CFormTree() = default;

void CFormTree::OnInitialUpdate()
{
    CResForm::OnInitialUpdate();
    // A form with id 0 neither tells the frame nor gets its images. A later call with an id still
    // makes the images, and only once.
    if (GetFormId() == 0)
        return;
    Host().FormInit(GetFormId());
    if (!m_imagesMade) {
        Tree().setTreeStateImages(TreeStateStrip(), kTreeStateImageSize);
        m_imagesMade = true;
    }
}

std::vector<int32_t> CFormTree::PathOf(NavNode node) const
{
    platform::Control tree = Tree();
    // Keys are collected while climbing to the root, then reversed. A relay under an event under a
    // competition gives competition, event, relay.
    std::vector<int32_t> keys;
    for (; node != 0; node = tree.treeParent(node))
        keys.push_back(static_cast<int32_t>(tree.treeItemData(node)));
    std::reverse(keys.begin(), keys.end());
    return keys;
}

void CFormTree::OnTreeSelChange()
{
    NavNode node = Tree().selectedTreeItem();
    if (GetFormId() == 0 || node == 0)
        return;
    BV_LOG(ProgramLog(), 10, "Tree.SelChange");
    const std::vector<int32_t> keys = PathOf(node);
    Host().FormSelChange(GetFormId(), static_cast<int>(keys.size()), keys);
}

void CFormTree::OnTreeExpand(bool expanded)
{
    NavNode node = Tree().notifiedTreeItem();
    if (GetFormId() == 0 || node == 0)
        return;
    const std::vector<int32_t> keys = PathOf(node);
    Host().FormExpanded(GetFormId(), static_cast<int>(keys.size()), keys, expanded);
}

NavNode CFormTree::InsertNode(NavNode parent, int32_t key, const std::string& text, int image, bool sorted)
{
    platform::Control tree = Tree();
    NavNode node = tree.insertTreeItem(parent, text, key, sorted);
    tree.setTreeItemState(node, image);
    return node;
}

void CFormTree::DeleteNode(NavNode node)
{
    if (node != 0)
        Tree().deleteTreeItem(node);
}

void CFormTree::UpdateNode(NavNode node, int32_t key, const std::string& text, int image, bool resort)
{
    if (node == 0)
        return;
    platform::Control tree = Tree();
    // Each property is set only when it differs. The siblings are sorted again only when the text
    // changed and resort was asked for.
    if (tree.treeItemData(node) != key)
        tree.setTreeItemData(node, key);
    if (tree.treeItemState(node) != image)
        tree.setTreeItemState(node, image);
    if (tree.treeItemText(node) == text)
        return;
    tree.setTreeItemText(node, text);
    if (resort)
        tree.sortTreeChildren(tree.treeParent(node));
}

NavNode CFormTree::Walk(std::span<const int32_t> keys, int& position) const
{
    platform::Control tree = Tree();
    position = 0;
    NavNode parent = platform::kTreeRoot;
    NavNode found = 0;
    for (int32_t key : keys) {
        found = 0;
        const int count = tree.treeChildCount(parent);
        // The key is found by a linear search among the current parent's children, matching on
        // item data. For example, keys 5 then 2, with the node keyed 2 third under node 5, give
        // that node and position 3.
        for (int i = 0; i < count && !found; ++i) {
            NavNode child = tree.treeChild(parent, i);
            if (static_cast<int32_t>(tree.treeItemData(child)) == key) {
                found = child;
                position = i + 1;
            }
        }
        // A key that is not found ends the walk with node 0 and position 0. An empty path also
        // returns node 0.
        if (!found) {
            position = 0;
            return 0;
        }
        parent = found;
    }
    return found;
}

NavNode CFormTree::FindNode(std::span<const int32_t> keys) const
{
    int position = 0;
    return Walk(keys, position);
}

int CFormTree::NodePosition(std::span<const int32_t> keys) const
{
    int position = 0;
    Walk(keys, position);
    return position;
}

void CFormTree::SelectNode(NavNode node) { Tree().selectTreeItem(node); }
void CFormTree::ReselectNode(NavNode node)
{
    // The control tells only a selection that moves.
    if (node != 0 && Tree().selectedTreeItem() == node)
        OnTreeSelChange();
    else
        SelectNode(node);
}
void CFormTree::ExpandNode(NavNode node)
{
    if (node != 0)
        Tree().expandTreeItem(node);
}
void CFormTree::DeleteAll() { Tree().resetContent(); }

}  // namespace results
