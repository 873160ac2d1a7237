#pragma once
// The tree: items with item data and a state, held by the screens as
// TreeItem handles. The state is a check box (none, clear, ticked) until the
// screen gives the tree a strip of state images; then it is an image index.
// Every change of the current item is told, the program's own selections
// too: a screen that rebuilds its tree relies on hearing where it landed.
#include "platform/ui/controls/ControlAdapter.h"

namespace platform {

class TreeCtrl;

class TreeAdapter : public ControlAdapter {
public:
    static std::unique_ptr<ControlAdapter> Build(const ControlTemplate& t, ControlBuild& build);
    TreeAdapter(TreeCtrl* tree, int id);
    void Wire(KitWindow& window, QObject* context) override;
    // The top-level items count as the entries.
    int Count() const override;
    void ResetContent() override;
    void EnsureVisible(int row) override;
    TreeItem InsertTreeItem(TreeItem parent, std::string_view text, intptr_t data, bool sorted) override;
    void DeleteTreeItem(TreeItem item) override;
    void SortTreeChildren(TreeItem parent) override;
    void SetTreeStateImages(const QImage& strip, int width) override;
    TreeItem NotifiedTreeItem() const override { return m_notified; }
    TreeItem TreeChild(TreeItem parent, int index) const override;
    int TreeChildCount(TreeItem parent) const override;
    TreeItem SelectedTreeItem() const override;
    void SelectTreeItem(TreeItem item) override;

    // What a handle tells by itself, whatever tree it came from.
    static std::string TextOf(TreeItem item);
    static void SetTextOf(TreeItem item, std::string_view text);
    static intptr_t ItemDataOf(TreeItem item);
    static void SetItemDataOf(TreeItem item, intptr_t data);
    static void SetStateOf(TreeItem item, int state);
    static int StateOf(TreeItem item);
    static TreeItem ParentOf(TreeItem item);
    static void Expand(TreeItem item, bool on);
    static bool IsExpanded(TreeItem item);

private:
    TreeCtrl* m_tree;
    TreeItem m_notified = 0;
};

}  // namespace platform
