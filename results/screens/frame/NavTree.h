#pragma once
// The navigation tree as the refresh sees it: items addressed by the keys of
// their path from the root, each with a key, a text and a state image. The
// tree form answers it on the screen; tests answer it with a tree in memory.
#include <cstdint>
#include <span>
#include <string>

namespace results {

// An item of the tree; 0 is none (and, as a parent, the root).
using NavNode = intptr_t;

class NavTree {
public:
    virtual ~NavTree() = default;

    // Inserts an item under parent (0: at the root), sorted by text among its
    // siblings when sorted is set, else as the last child.
    virtual NavNode InsertNode(NavNode parent, int32_t key, const std::string& text, int image, bool sorted) = 0;
    // Deletes the item and its children; nothing for 0.
    virtual void DeleteNode(NavNode node) = 0;
    // Sets key, image and text where they differ; when the text changed and
    // resort is set, sorts the children of the item's parent by text.
    virtual void UpdateNode(NavNode node, int32_t key, const std::string& text, int image, bool resort) = 0;
    // The item at the path of keys, root first; 0 when a level has no match.
    virtual NavNode FindNode(std::span<const int32_t> keys) const = 0;
    // The 1-based position of that item among its siblings, 0 when not found.
    virtual int NodePosition(std::span<const int32_t> keys) const = 0;
    // Selects the item; the tree reports the selection as the user's would.
    virtual void SelectNode(NavNode node) = 0;
    // The same, but reported also when the item was selected already: the
    // place it was reported for is gone (a node removed under the selection).
    virtual void ReselectNode(NavNode node) = 0;
    virtual void ExpandNode(NavNode node) = 0;
    // Empties the tree.
    virtual void DeleteAll() = 0;
};

}  // namespace results
