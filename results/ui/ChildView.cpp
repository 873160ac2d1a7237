#include "results/ui/ChildView.h"

namespace results {

CChildView::CChildView(QWidget* parent) : QWidget(parent), platform::KitWindow(this)
{
    setObjectName(QStringLiteral("childView"));
}

CChildView::~CChildView() = default;

// The splitters lie over it.
void CChildView::paintEvent(QPaintEvent*) {}

}  // namespace results
