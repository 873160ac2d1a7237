#include "results/ui/forms/FormTree.h"

#include "platform/ui/DialogTemplate.h"

namespace results {
namespace {

const platform::ControlTemplate kTreeControls[] = {
    {.id = CFormTree::kTreeControl, .kind = platform::ControlKind::Tree, .row = 0, .col = 0},
};
const platform::DialogTemplate kTreeForm{.id = 102, .cx = 37, .cy = 34, .controls = kTreeControls};

}  // namespace

CFormTree::CFormTree(FormHost& host, QWidget* parent) : CResForm(kTreeForm, host, parent) {}
CFormTree::~CFormTree() = default;

void CFormTree::OnInitialUpdate() {}

NavNode CFormTree::InsertNode(NavNode parent, int32_t key, const std::string& text, int, bool)
{
    return item(kTreeControl).insertTreeItem(parent, text, key);
}

void CFormTree::DeleteNode(NavNode node)
{
    if (node != 0) item(kTreeControl).deleteTreeItem(node);
}

void CFormTree::UpdateNode(NavNode, int32_t, const std::string&, int, bool) {}
NavNode CFormTree::FindNode(std::span<const int32_t>) const { return 0; }
int CFormTree::NodePosition(std::span<const int32_t>) const { return 0; }
void CFormTree::SelectNode(NavNode node) { item(kTreeControl).selectTreeItem(node); }
void CFormTree::ExpandNode(NavNode node) { item(kTreeControl).expandTreeItem(node); }
void CFormTree::DeleteAll() {}

}  // namespace results
