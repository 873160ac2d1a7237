#pragma once
// The navigation tree on the left of the main frame: competition > event (or
// the branch of team shootings) > day (team shooting) > relay (team). The
// refresh builds it through the node operations; a selection or an expansion
// is reported to the frame with the path of keys from the root, the
// program's own selections as the user's.
#include "results/screens/frame/NavTree.h"
#include "results/ui/base/ResForm.h"

#include <vector>

namespace results {

class CFormTree : public CResForm, public NavTree {
public:
    explicit CFormTree(FormHost& host, QWidget* parent = nullptr);
    ~CFormTree() override;

    // With its id set: tells the frame, and the first time makes the state images.
    void OnInitialUpdate() override;

    NavNode InsertNode(NavNode parent, int32_t key, const std::string& text, int image, bool sorted) override;
    void DeleteNode(NavNode node) override;
    void UpdateNode(NavNode node, int32_t key, const std::string& text, int image, bool resort) override;
    NavNode FindNode(std::span<const int32_t> keys) const override;
    int NodePosition(std::span<const int32_t> keys) const override;
    void SelectNode(NavNode node) override;
    void ReselectNode(NavNode node) override;
    void ExpandNode(NavNode node) override;
    void DeleteAll() override;

    static constexpr int kTreeControl = 1001;
    static constexpr int kLevelIndent = 12;  // pixels a level is set in

protected:
    bool HelpIsThePlaces() const override { return true; }

private:
    platform::Control Tree() const { return item(kTreeControl); }
    // The keys from the root down to the node.
    std::vector<int32_t> PathOf(NavNode node) const;
    // The node at the path and its 1-based place among its siblings.
    NavNode Walk(std::span<const int32_t> keys, int& position) const;
    void OnTreeSelChange();
    void OnTreeExpand(bool expanded);

    bool m_imagesMade = false;
};

}  // namespace results
