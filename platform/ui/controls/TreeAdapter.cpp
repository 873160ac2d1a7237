/*
 * Backs the tree control with a QTreeWidget. Each TreeItem handle is the address of a
 * QTreeWidgetItem, and kTreeRoot stands for the widget's invisible root when inserting or sorting.
 * Wire turns current-item changes, clicks and double clicks into notifications. For expand and
 * collapse it first records the item for NotifiedTreeItem. Each item keeps its item data under
 * kDataRole. Its state is a check box, or an index under kStateRole with the matching image once
 * SetTreeStateImages has given the tree a strip. The static functions work from the handle alone
 * and reach the tree through the item.
 */
#include "platform/ui/controls/TreeAdapter.h"

#include "platform/ui/ControlWidgets.h"
#include "platform/ui/KitWindow.h"
#include "platform/ui/UiText.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>

namespace platform {
namespace {

// The state as the screen set it, whether a check or an image index.
constexpr int kStateRole = Qt::UserRole + 1;
// A strip is cut into at most this many images; any further images in a wider strip are dropped.
constexpr int kMaxStateImages = 16;

// Sorts as sorted insertion places: by text, letter case aside.
class TreeCtrlItem : public QTreeWidgetItem {
public:
    // sortChildren in SortTreeChildren calls this for items made by InsertTreeItem, so "apple"
    // sorts before "Banana".
    bool operator<(const QTreeWidgetItem& other) const override
    {
        return QString::compare(text(0), other.text(0), Qt::CaseInsensitive) < 0;
    }
};

QTreeWidgetItem* TreeItemOf(TreeItem item)
{
    // A handle stays usable only while its item lives; DeleteTreeItem and ResetContent free items.
    return reinterpret_cast<QTreeWidgetItem*>(item);
}

TreeItem HandleOf(QTreeWidgetItem* item)
{
    return reinterpret_cast<TreeItem>(item);
}

}  // namespace

std::unique_ptr<ControlAdapter> TreeAdapter::Build(const ControlTemplate& t, ControlBuild& build)
{
    return std::make_unique<TreeAdapter>(new TreeCtrl(build.parent), t.id);
}

TreeAdapter::TreeAdapter(TreeCtrl* tree, int id) : ControlAdapter(tree, id), m_tree(tree) {}

void TreeAdapter::Wire(KitWindow& window, QObject* context)
{
    auto tell = [w = &window, id = Id()](Notify code) { return [w, id, code] { w->SendNotify(id, code); }; };
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, context, tell(Notify::SelChange));
    QObject::connect(m_tree, &QTreeWidget::itemClicked, context, tell(Notify::Click));
    QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, context, tell(Notify::DoubleClick));
    // The handle is stored before SendNotify, so the window can read it through NotifiedTreeItem
    // while handling the notification.
    auto tellItem = [this, w = &window, id = Id()](Notify code) {
        return [this, w, id, code](QTreeWidgetItem* item) {
            m_notified = HandleOf(item);
            w->SendNotify(id, code);
        };
    };
    QObject::connect(m_tree, &QTreeWidget::itemExpanded, context, tellItem(Notify::Expanded));
    QObject::connect(m_tree, &QTreeWidget::itemCollapsed, context, tellItem(Notify::Collapsed));
}

int TreeAdapter::Count() const
{
    return m_tree->topLevelItemCount();
}

void TreeAdapter::ResetContent()
{
    m_tree->clear();
}

void TreeAdapter::EnsureVisible(int row)
{
    if (row >= 0 && row < m_tree->topLevelItemCount())
        m_tree->scrollToItem(m_tree->topLevelItem(row));
}

TreeItem TreeAdapter::InsertTreeItem(TreeItem parent, std::string_view text, intptr_t data, bool sorted)
{
    auto* item = new TreeCtrlItem;
    item->setText(0, ToQt(text));
    item->setData(0, kDataRole, DataValue(data));
    QTreeWidgetItem* under = parent == kTreeRoot ? m_tree->invisibleRootItem() : TreeItemOf(parent);
    // An unsorted insert appends; a sorted one takes the index SortedPlace finds among the
    // existing children's first-column texts.
    int at = under->childCount();
    if (sorted)
        at = SortedPlace(text, at, [under](int i) { return under->child(i)->text(0); });
    under->insertChild(at, item);
    return HandleOf(item);
}

void TreeAdapter::DeleteTreeItem(TreeItem item)
{
    // Deleting the item detaches it from its parent and frees its children with it; the root
    // itself is never deleted.
    if (item != kTreeRoot)
        delete TreeItemOf(item);
}

void TreeAdapter::SortTreeChildren(TreeItem parent)
{
    // Qt's own sort keeps the current item and each item's children.
    QTreeWidgetItem* under = parent == kTreeRoot ? m_tree->invisibleRootItem() : TreeItemOf(parent);
    under->sortChildren(0, Qt::AscendingOrder);
}

void TreeAdapter::SetTreeStateImages(const QImage& strip, int width)
{
    m_tree->stateImages.clear();
    // The old images are cleared first, so a zero width or a null strip returns the tree to
    // check-box states.
    if (width <= 0 || strip.isNull())
        return;
    // A strip 80 pixels wide cut at width 16 gives 5 images; one 400 wide would give 25, capped at
    // 16.
    const int count = std::min(kMaxStateImages, strip.width() / width);
    for (int i = 0; i < count; ++i)
        m_tree->stateImages.emplace_back(QPixmap::fromImage(strip.copy(i * width, 0, width, strip.height())));
    m_tree->setIconSize(QSize(width, strip.height()));
}

TreeItem TreeAdapter::TreeChild(TreeItem parent, int index) const
{
    // An index outside the parent's children gives handle 0.
    if (index < 0 || index >= TreeChildCount(parent))
        return 0;
    return HandleOf(parent == kTreeRoot ? m_tree->topLevelItem(index) : TreeItemOf(parent)->child(index));
}

int TreeAdapter::TreeChildCount(TreeItem parent) const
{
    return parent == kTreeRoot ? m_tree->topLevelItemCount() : TreeItemOf(parent)->childCount();
}

TreeItem TreeAdapter::SelectedTreeItem() const
{
    return HandleOf(m_tree->currentItem());
}

void TreeAdapter::SelectTreeItem(TreeItem item)
{
    // kTreeRoot leaves the tree with no current item.
    m_tree->setCurrentItem(item == kTreeRoot ? nullptr : TreeItemOf(item));
}

std::string TreeAdapter::TextOf(TreeItem item)
{
    return item == kTreeRoot ? std::string() : FromQt(TreeItemOf(item)->text(0));
}

void TreeAdapter::SetTextOf(TreeItem item, std::string_view text)
{
    if (item != kTreeRoot)
        TreeItemOf(item)->setText(0, ToQt(text));
}

intptr_t TreeAdapter::ItemDataOf(TreeItem item)
{
    return item == kTreeRoot ? 0 : DataOf(TreeItemOf(item)->data(0, kDataRole));
}

void TreeAdapter::SetItemDataOf(TreeItem item, intptr_t data)
{
    if (item != kTreeRoot)
        TreeItemOf(item)->setData(0, kDataRole, DataValue(data));
}

void TreeAdapter::SetStateOf(TreeItem item, int state)
{
    if (item == kTreeRoot)
        return;
    QTreeWidgetItem* it = TreeItemOf(item);
    auto* tree = static_cast<TreeCtrl*>(it->treeWidget());
    // An item not yet in a tree, or in a tree without images, falls through to check-box states.
    if (tree && !tree->stateImages.empty()) {
        it->setData(0, kStateRole, state);
        // The state is kept even when no image shows: with 2 images, state 3 shows nothing, yet
        // StateOf still returns 3. State 0 never shows an image.
        const bool shown = state > 0 && state < static_cast<int>(tree->stateImages.size());
        it->setData(0, Qt::DecorationRole, shown ? QVariant(tree->stateImages[static_cast<size_t>(state)]) : QVariant());
        return;
    }
    // State 0 removes the check box; 2 ticks it; any other value shows it clear.
    if (state == 0) {
        it->setData(0, Qt::CheckStateRole, QVariant());
        it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
    } else {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, state == 2 ? Qt::Checked : Qt::Unchecked);
    }
}

int TreeAdapter::StateOf(TreeItem item)
{
    if (item == kTreeRoot)
        return 0;
    QTreeWidgetItem* it = TreeItemOf(item);
    auto* tree = static_cast<TreeCtrl*>(it->treeWidget());
    if (tree && !tree->stateImages.empty())
        return it->data(0, kStateRole).toInt();
    QVariant v = it->data(0, Qt::CheckStateRole);
    if (!v.isValid())
        return 0;
    // Ticked reads back as 2 and any other check state as 1, so a clear box set with 5 comes back
    // as 1.
    return v.toInt() == Qt::Checked ? 2 : 1;
}

TreeItem TreeAdapter::ParentOf(TreeItem item)
{
    // A top-level item's parent is null, and its handle comes back.
    return item == kTreeRoot ? 0 : HandleOf(TreeItemOf(item)->parent());
}

void TreeAdapter::Expand(TreeItem item, bool on)
{
    if (item != kTreeRoot)
        TreeItemOf(item)->setExpanded(on);
}

bool TreeAdapter::IsExpanded(TreeItem item)
{
    return item != kTreeRoot && TreeItemOf(item)->isExpanded();
}

}  // namespace platform
