/*
 * Keeps a navigation tree in memory behind the NavTree interface. Nodes own their children through
 * unique pointers, and each handle is a node's address cast to NavNode. Sorted inserts and
 * re-sorts compare texts without letter case and keep equal texts in their order. The selection is
 * a plain pointer into the tree: Select tells onSelect the key path only when it moves to a node.
 * Deletion clears the selection first when the selected node goes with the deleted branch.
 */
#pragma once
// The navigation tree in memory, as the tree form keeps it on the screen:
// sorted insertion after equal texts (letter case aside), stable re-sorting
// of one parent's children, and a selection told only when it moves, to
// whoever listens (the frame, in the tests a stand-in for it).
#include "results/screens/frame/NavTree.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace refreshtest {

class MemoryNavTree : public results::NavTree {
public:
    struct Node {
        int32_t key = 0;
        std::string text;
        int image = 0;
        bool expanded = false;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };

    // Told the path of every new selection, root first.
    std::function<void(const std::vector<int32_t>& path)> onSelect;

    // A null parent inserts at the top level. A sorted insert goes before the first sibling whose
    // text sorts strictly after, so a new equal text lands after the existing ones; an unsorted
    // insert appends.
    results::NavNode InsertNode(results::NavNode parent, int32_t key, const std::string& text, int image,
                                bool sorted) override
    {
        Node* under = parent ? NodeOf(parent) : &m_root;
        auto node = std::make_unique<Node>();
        node->key = key;
        node->text = text;
        node->image = image;
        node->parent = under;
        auto at = under->children.end();
        if (sorted)
            at = std::find_if(under->children.begin(), under->children.end(),
                              [&](const auto& sibling) { return Less(text, sibling->text); });
        Node* made = under->children.insert(at, std::move(node))->get();
        return Handle(made);
    }

    // The selection is cleared before the erase, because erasing frees the whole branch and would
    // leave m_selected dangling; a cleared selection is not told to onSelect.
    void DeleteNode(results::NavNode node) override
    {
        if (!node)
            return;
        Node* gone = NodeOf(node);
        if (Holds(gone, m_selected))
            Select(nullptr);
        auto& siblings = gone->parent->children;
        siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.get() == gone; }));
    }

    // Key and image always change. An unchanged text returns before any re-sort, and the re-sort
    // of the siblings is stable, so equal texts keep their order.
    void UpdateNode(results::NavNode node, int32_t key, const std::string& text, int image, bool resort) override
    {
        Node* n = NodeOf(node);
        n->key = key;
        n->image = image;
        if (n->text == text)
            return;
        n->text = text;
        if (resort)
            std::stable_sort(n->parent->children.begin(), n->parent->children.end(),
                             [](const auto& a, const auto& b) { return Less(a->text, b->text); });
    }

    results::NavNode FindNode(std::span<const int32_t> keys) const override
    {
        int position = 0;
        return Handle(Walk(keys, position));
    }

    // Gives the 1-based place of the last key's node among its siblings, or 0 when a key is not
    // found or the path is empty. For the path {5, 2}, with 5 the third top node and 2 its first
    // child, the result is 1.
    int NodePosition(std::span<const int32_t> keys) const override
    {
        int position = 0;
        Walk(keys, position);
        return position;
    }

    void SelectNode(results::NavNode node) override { Select(node ? NodeOf(node) : nullptr); }
    // Unlike SelectNode, which does nothing for the node already selected, this tells the listener
    // again.
    void ReselectNode(results::NavNode node) override
    {
        if (node && NodeOf(node) == m_selected && onSelect)
            onSelect(PathOf(m_selected));
        else
            SelectNode(node);
    }
    void ExpandNode(results::NavNode node) override
    {
        if (node)
            NodeOf(node)->expanded = true;
    }
    void DeleteAll() override
    {
        Select(nullptr);
        m_root.children.clear();
    }

    const Node& Root() const { return m_root; }
    const Node* Selected() const { return m_selected; }
    // Collects keys from the top level down; the root itself has no parent and adds nothing.
    static std::vector<int32_t> PathOf(const Node* node)
    {
        std::vector<int32_t> keys;
        for (; node && node->parent; node = node->parent)
            keys.insert(keys.begin(), node->key);
        return keys;
    }
    static Node* NodeOf(results::NavNode node) { return reinterpret_cast<Node*>(node); }

private:
    static results::NavNode Handle(const Node* node) { return reinterpret_cast<results::NavNode>(node); }
    // tolower gets unsigned char values, so bytes above 127 are not passed as negative numbers.
    static bool Less(const std::string& a, const std::string& b)
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
    static bool Holds(const Node* branch, const Node* node)
    {
        for (; node; node = node->parent)
            if (node == branch)
                return true;
        return false;
    }
    // Does nothing when the selection is unchanged; a null selection is stored but not told.
    void Select(Node* node)
    {
        if (node == m_selected)
            return;
        m_selected = node;
        if (node && onSelect)
            onSelect(PathOf(node));
    }
    // Each key is looked for among the children of the node reached so far. The position is reset
    // on entry and on a miss.
    const Node* Walk(std::span<const int32_t> keys, int& position) const
    {
        const Node* at = &m_root;
        position = 0;
        if (keys.empty())
            return nullptr;
        for (int32_t key : keys) {
            auto it = std::find_if(at->children.begin(), at->children.end(),
                                   [&](const auto& n) { return n->key == key; });
            if (it == at->children.end()) {
                position = 0;
                return nullptr;
            }
            position = static_cast<int>(it - at->children.begin()) + 1;
            at = it->get();
        }
        return at;
    }

    Node m_root;
    Node* m_selected = nullptr;
};

}  // namespace refreshtest
