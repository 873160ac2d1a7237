#pragma once
// The navigation tree on the left of the main frame: competition > event (or
// the branch of team shootings) > day (team shooting) > relay (team). The
// refresh builds it through the node operations; a selection or an expansion
// is reported to the frame with the path of keys from the root.
#include "results/screens/frame/NavTree.h"
#include "results/ui/forms/ResForm.h"

namespace results {

class CFormTree : public CResForm, public NavTree {
public:
    explicit CFormTree(FormHost& host, QWidget* parent = nullptr);
    ~CFormTree() override;

    void OnInitialUpdate() override;

    NavNode InsertNode(NavNode parent, int32_t key, const std::string& text, int image, bool sorted) override;
    void DeleteNode(NavNode node) override;
    void UpdateNode(NavNode node, int32_t key, const std::string& text, int image, bool resort) override;
    NavNode FindNode(std::span<const int32_t> keys) const override;
    int NodePosition(std::span<const int32_t> keys) const override;
    void SelectNode(NavNode node) override;
    void ExpandNode(NavNode node) override;
    void DeleteAll() override;

    static constexpr int kTreeControl = 1001;
};

}  // namespace results
