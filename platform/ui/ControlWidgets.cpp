/*
 * Implements the up-down arrows, the report list and the tree for control kinds that Qt has no
 * exact match for. SpinCtrl keeps no number of its own: Pos reads the buddy edit's text and SetPos
 * writes it, so the edit is the only store of the value and every step goes through it.
 * ListViewCtrl adds a double-click callback that reports the row hit, and optional grid lines
 * painted after each row. TreeCtrl only fixes its column setup.
 */
#include "platform/ui/ControlWidgets.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

SpinCtrl::SpinCtrl(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        // Auto-repeat lets a held arrow keep stepping; NoFocus leaves the keyboard in the buddy
        // edit.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void SpinCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

int SpinCtrl::Pos() const
{
    // Without a buddy, or when the text is not a number, the position reads as the lower bound.
    if (!m_buddy)
        return m_lower;
    bool ok = false;
    int v = m_buddy->text().trimmed().toInt(&ok);
    return ok ? v : m_lower;
}

void SpinCtrl::SetPos(int pos)
{
    if (m_buddy)
        m_buddy->setText(QString::number(pos));
}

void SpinCtrl::Step(int delta)
{
    int lo = std::min(m_lower, m_upper);
    int hi = std::max(m_lower, m_upper);
    // A range given upside down counts the other way, as the arrows show it.
    if (m_lower > m_upper)
        delta = -delta;
    // With range 0..10 at 10 and one step up, 11 becomes 0 with wrap, or is clamped back to 10
    // without it, which equals Pos and writes nothing. The clamp also pulls text that was out of
    // range back into the range.
    int next = Pos() + delta;
    if (m_wrap && next > hi)
        next = lo;
    else if (m_wrap && next < lo)
        next = hi;
    next = std::clamp(next, lo, hi);
    if (!m_buddy || next == Pos())
        return;
    SetPos(next);
}

void ListViewCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The row is taken before the base handler runs. A click below the rows hits no item, so the
    // row is -1.
    const int row = indexOfTopLevelItem(itemAt(event->position().toPoint()));
    QTreeWidget::mouseDoubleClickEvent(event);
    if (onDoubleClick)
        onDoubleClick(row);
}

void ListViewCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    if (!gridLines)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    const QRect row = option.rect;
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    const QHeaderView* head = header();
    // Walks the sections in visual order and uses each one's viewport position, so moved and
    // horizontally scrolled columns get their lines where they are drawn, and hidden or zero-width
    // ones get none.
    for (int visual = 0; visual < head->count(); ++visual) {
        const int section = head->logicalIndex(visual);
        if (head->isSectionHidden(section) || head->sectionSize(section) <= 0)
            continue;
        const int right = head->sectionViewportPosition(section) + head->sectionSize(section) - 1;
        painter->drawLine(right, row.top(), right, row.bottom());
    }
    painter->restore();
}

ListViewCtrl::ListViewCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setColumnCount(0);
    // Columns keep the widths they are given instead of the last one filling the view.
    header()->setStretchLastSection(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

TreeCtrl::TreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
}

}  // namespace platform
