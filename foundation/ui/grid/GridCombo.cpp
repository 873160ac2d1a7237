/*
 * Shows the grid's choice editor: CGridCombo is the selection field laid over the cell, and
 * CGridComboList is the list window that drops from it. Both read everything they show from
 * CGridComboCore. They pass keys, clicks and wheel turns to the core inside a CGridListCore::Call
 * on the grid, then call Refresh, which redraws the field and shows or hides the list as the
 * core's Dropped state says. Detach clears m_editor, after which every handler returns early, so
 * m_editor is tested again after each core call. Place and the scroll bar's valueChanged handler
 * share m_syncing, so that only the user's scrolling is sent back to the core.
 */
#include "foundation/ui/grid/GridCombo.h"

#include "foundation/grid/GridComboCore.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/KitFont.h"
#include "platform/ui/UiText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Pixels a choice's text keeps clear of the next column's line.
constexpr int kTextEnd = 3;

}  // namespace

// The field is a child of the grid's viewport, so the editor's rectangle is used in viewport
// coordinates. Refresh gives it its first geometry.
CGridCombo::CGridCombo(CGridList& grid, CGridComboCore& editor)
    : QWidget(grid.viewport()), m_grid(grid), m_editor(&editor)
{
    setFont(grid.font());
    setFocusPolicy(Qt::StrongFocus);
    m_list = new CGridComboList(*this);
    Refresh();
}

CGridCombo::~CGridCombo() { delete m_list; }

// After this the field draws an empty box, and neither it nor the list sends anything to the core.
void CGridCombo::Detach()
{
    m_editor = nullptr;
    m_list->hide();
}

void CGridCombo::Refresh()
{
    if (!m_editor)
        return;
    // The field covers the cell; the editor's rectangle also holds the
    // room below it that the list may take.
    const platform::Rect& rect = m_editor->Rect();
    // The field takes one item's height, 3 pixels below the top of the editor's rectangle. The
    // rest of that rectangle is not covered by the field.
    setGeometry(rect.left, rect.top + 3, rect.Width(), m_editor->ItemHeight());
    if (m_editor->Dropped()) {
        // Place runs before show so that the list appears with its final size, position and scroll
        // range.
        m_list->Place();
        m_list->show();
        m_list->raise();
        m_list->update();
    } else {
        m_list->hide();
    }
    update();
}

bool CGridCombo::event(QEvent* event)
{
    // Tab and Backtab are passed to keyPressEvent, so the core decides what they do instead of
    // Qt's focus chain. PageUp and PageDown are claimed before any shortcut can take them.
    if (QKeyEvent* tab = TabKeyPress(event)) {
        keyPressEvent(tab);
        return true;
    }
    if (ClaimPageKey(event))
        return true;
    return QWidget::event(event);
}

void CGridCombo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = false;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The style's combo box is drawn first, then its edit area is cleared to the base colour so
    // that the two text runs can be painted over it.
    painter.fillRect(field, palette().color(QPalette::Base));
    if (!m_editor)
        return;
    // The typed text in window colours, the rest of the chosen text in
    // highlight colours after it.
    CGridComboCore::FieldText text = m_editor->Field();
    QString plain = platform::ToQt(text.plain);
    QString completion = platform::ToQt(text.completion);
    QFontMetrics metrics = fontMetrics();
    painter.setClipRect(field);
    int x = field.left() + 2;
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(x, field.top(), field.right() - x, field.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, plain);
    // The completion starts where the typed text ends, measured with the widget's own font
    // metrics.
    x += metrics.horizontalAdvance(plain);
    if (!completion.isEmpty()) {
        QRect behind(x, field.top() + 1, metrics.horizontalAdvance(completion), field.height() - 2);
        painter.fillRect(behind, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(QRect(x, field.top(), field.right() - x, field.height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, completion);
    }
}

void CGridCombo::keyPressEvent(QKeyEvent* event)
{
    // The key is accepted even when detached, so it does not pass on to the grid behind the field.
    event->accept();
    if (!m_editor)
        return;
    CGridListCore::Call call(m_grid);
    GridKeyStroke stroke = GridKeyOf(event);
    m_editor->KeyPress(stroke.key, stroke.modifiers, stroke.ch);
    // m_editor is tested again because Detach may have run during the core call.
    if (m_editor)
        Refresh();
}

void CGridCombo::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_editor || event->button() != Qt::LeftButton)
        return;
    CGridListCore::Call call(m_grid);
    m_editor->FieldClick();
    if (m_editor)
        Refresh();
}

void CGridCombo::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Focus lost to a popup, or moved by the grid itself, does not end the edit.
    if (!m_editor || m_grid.Syncing() || event->reason() == Qt::PopupFocusReason)
        return;
    CGridListCore::Call call(m_grid);
    m_grid.EditorFocusOut(*m_editor);
}

// ---- The dropped list

// A window of its own, so that it may reach past the grid and the dialog;
// owned by the field it drops from, so that it belongs to the field's
// window: in a modal dialog (the wizard's value systems) a window of no
// owner is one the dialog blocks, and the pointer's clicks never reach it
// while the keys, which go to the field, still pick.
CGridComboList::CGridComboList(CGridCombo& combo)
    : QWidget(&combo, Qt::ToolTip | Qt::FramelessWindowHint), m_combo(combo)
{
    // Shown without activation and never taking focus, the list leaves keyboard input with the
    // field even while it is open.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(combo.font());
    setPalette(combo.palette());
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // Only scrolling by the user reaches the core. While Place sets the bar, m_syncing makes this
    // handler return early.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        CGridComboCore* editor = m_combo.Editor();
        if (m_syncing || !editor)
            return;
        editor->SetTopIndex(value);
        update();
    });
}

CGridComboList::~CGridComboList() = default;

// At least 1 pixel, so that row positions and the list height never collapse to zero.
int CGridComboList::ItemHeight() const { return std::max(1, fontMetrics().height()); }

int CGridComboList::ItemCount() const
{
    const CGridComboCore* editor = m_combo.Editor();
    return editor ? editor->ItemCount() : 0;
}

// k selects the column. 0 gives the code, which is empty for a multi-choice list and 0 when codes
// run out. 1 gives the text. 2 and 3 give the extra texts, empty where those vectors are shorter.
// An index outside the items or any other k gives an empty string.
QString CGridComboList::ItemText(int index, int k) const
{
    const CGridComboCore* editor = m_combo.Editor();
    if (!editor || index < 0 || index >= editor->ItemCount())
        return {};
    const CGridColumn& column = editor->Column();
    switch (k) {
    case 0: {
        if (column.m_multiChoice)
            return {};
        const int code = index < static_cast<int>(column.m_codes.size()) ? column.m_codes[static_cast<size_t>(index)] : 0;
        return QString::number(code);
    }
    case 1: return platform::ToQt(column.m_texts[static_cast<size_t>(index)].view());
    case 2:
        return index < static_cast<int>(column.m_texts2.size())
                   ? platform::ToQt(column.m_texts2[static_cast<size_t>(index)].view())
                   : QString();
    case 3:
        return index < static_cast<int>(column.m_texts3.size())
                   ? platform::ToQt(column.m_texts3[static_cast<size_t>(index)].view())
                   : QString();
    default: return {};
    }
}

int CGridComboList::ColumnWidth(int k) const { return k >= 0 && k < kListColumns ? m_widths[k] : 0; }

// A column the owner gave no positive width stays 0 and is not shown. Any other column gets the
// owner's width scaled for this widget, widened to its widest text plus kTextInset and kTextEnd.
// For example, a scaled 40 with a 60-pixel text becomes 60 + 5 + 3 = 68.
void CGridComboList::MeasureColumns()
{
    const CGridComboCore* editor = m_combo.Editor();
    if (!editor)
        return;
    const CGridColumn& column = editor->Column();
    const QFontMetrics metrics = fontMetrics();
    for (int k = 0; k < kListColumns; ++k) {
        m_widths[k] = 0;
        if (column.m_listWidths[k] <= 0)
            continue;
        // A multi-choice list shows a check box, as wide as an item is high,
        // where the code would stand.
        if (k == 0 && column.m_multiChoice) {
            m_widths[k] = ItemHeight() + 1;
            continue;
        }
        int width = platform::ScaledWidth(this, column.m_listWidths[k]);
        for (int index = 0; index < editor->ItemCount(); ++index) {
            const QString text = ItemText(index, k);
            if (!text.isEmpty())
                width = std::max(width, metrics.horizontalAdvance(text) + kTextInset + kTextEnd);
        }
        m_widths[k] = width;
    }
}

// The width is the sum of the columns plus 2 for the border, plus the scroll bar when there are
// more items than shown, and it is never narrower than the field. The height is the shown rows
// plus 2. The list opens above the field only when it would pass the screen's bottom and the room
// above is enough.
void CGridComboList::Place()
{
    CGridComboCore* editor = m_combo.Editor();
    if (!editor)
        return;
    int shown = editor->VisibleItems();
    int count = editor->ItemCount();
    MeasureColumns();
    int columns = 0;
    for (int w : m_widths)
        columns += w;
    const int scroll = count > shown ? m_scroll->sizeHint().width() : 0;
    int width = std::max(columns + 2 + scroll, m_combo.width());
    int height = shown * ItemHeight() + 2;
    QPoint below = m_combo.mapToGlobal(QPoint(0, m_combo.height()));
    QPoint at = below;
    if (QScreen* screen = m_combo.screen()) {
        QRect room = screen->availableGeometry();
        QPoint above = m_combo.mapToGlobal(QPoint(0, 0)) - QPoint(0, height);
        if (below.y() + height > room.bottom() && above.y() >= room.top())
            at = above;
        // A list wider than the room left of the screen's edge moves left.
        if (at.x() + width > room.right() + 1)
            at.setX(std::max(room.left(), room.right() + 1 - width));
    }
    setGeometry(at.x(), at.y(), width, height);
    // The flag makes the valueChanged handler ignore the bar changes that follow.
    m_syncing = true;
    m_scroll->setVisible(count > shown);
    // The bar ranges over possible top indices. 25 items with 10 shown give 0 to 15, and 0 when
    // all fit.
    m_scroll->setRange(0, std::max(0, count - shown));
    m_scroll->setPageStep(shown);
    m_scroll->setValue(editor->TopIndex());
    m_syncing = false;
}

void CGridComboList::resizeEvent(QResizeEvent*)
{
    int w = m_scroll->sizeHint().width();
    // The bar sits inside the 1-pixel border on the right and spans the full inner height.
    m_scroll->setGeometry(width() - 1 - w, 1, w, height() - 2);
}

// The 1 is the top border. With top index 4 and items 16 high, item 6 starts at 1 + 2 × 16 = 33.
int CGridComboList::ItemTop(int index) const
{
    CGridComboCore* editor = m_combo.Editor();
    if (!editor || index < editor->TopIndex() || index >= editor->TopIndex() + editor->VisibleItems())
        return -1;
    return 1 + (index - editor->TopIndex()) * ItemHeight();
}

void CGridComboList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    CGridComboCore* editor = m_combo.Editor();
    if (!editor)
        return;
    // Items stop at the scroll bar when it is shown.
    int right = width() - 1 - (m_scroll->isVisible() ? m_scroll->width() : 0);
    int top = editor->TopIndex();
    // last is one past the final visible item, capped at the item count, so a short list draws
    // only the items it has.
    int last = std::min(editor->ItemCount(), top + editor->VisibleItems());
    for (int index = top; index < last; ++index) {
        QRect item(1, ItemTop(index), right - 1, ItemHeight());
        // Each item is clipped to its own rectangle, so an elided text or check box cannot spill
        // into the next row.
        painter.save();
        painter.setClipRect(item);
        DrawItem(painter, index, item);
        painter.restore();
    }
}

void CGridComboList::DrawItem(QPainter& painter, int index, const QRect& rect) const
{
    const CGridComboCore& editor = *m_combo.Editor();
    const CGridColumn& column = editor.Column();
    bool selected = index == editor.ListSelection();
    QColor background = palette().color(selected ? QPalette::Highlight : QPalette::Base);
    QColor text = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    QColor line = palette().color(QPalette::Button);
    bool multi = column.m_multiChoice != 0;
    painter.fillRect(rect, background);

    int left = rect.left();
    // One column: its background, a line at its left edge unless told
    // otherwise, and its text 5 pixels in, ended with an ellipsis.
    auto cell = [&](int width, const QString& value, bool withLine) {
        QRect area(left, rect.top(), width, rect.height());
        painter.fillRect(area, background);
        if (withLine) {
            painter.setPen(line);
            painter.drawLine(area.left(), area.top(), area.left(), area.bottom());
        }
        painter.setPen(text);
        QRect inner = area.adjusted(kTextInset, 0, 0, 0);
        QString shown = painter.fontMetrics().elidedText(value, Qt::ElideRight, std::max(0, inner.width()));
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
        left += width;
    };

    // Column 0 is a check box in a multi-choice list and the code cell otherwise. It is drawn only
    // when MeasureColumns gave it width.
    if (m_widths[0] > 0) {
        if (multi) {
            // A check box as wide as the item is high; the text follows 1 pixel after it.
            int side = rect.height();
            QStyleOptionButton box;
            box.initFrom(this);
            box.rect = QRect(left, rect.top(), side, side).adjusted(1, 1, -1, -1);
            bool ticked = index < static_cast<int>(column.m_checks.size()) && column.m_checks[index];
            box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
            painter.fillRect(QRect(left, rect.top(), side, side), background);
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
            left += m_widths[0];
        } else {
            cell(m_widths[0], ItemText(index, 0), true);
        }
    }
    if (m_widths[1] > 0)
        cell(m_widths[1], ItemText(index, 1), !multi);
    // The extra text columns are drawn only for items that have such a text.
    if (m_widths[2] > 0 && index < static_cast<int>(column.m_texts2.size()))
        cell(m_widths[2], ItemText(index, 2), true);
    if (m_widths[3] > 0 && index < static_cast<int>(column.m_texts3.size()))
        cell(m_widths[3], ItemText(index, 3), true);

    // The focus frame shows on the selected item only while the field holds the focus.
    if (selected && m_combo.hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect;
        focus.backgroundColor = background;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void CGridComboList::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    CGridComboCore* editor = m_combo.Editor();
    if (!editor || event->button() != Qt::LeftButton)
        return;
    // A click on the border or on the scroll bar passes -1. Any other click passes its y less the
    // 1-pixel top border.
    int right = width() - 1 - (m_scroll->isVisible() ? m_scroll->width() : 0);
    QPoint at = event->position().toPoint();
    CGridListCore::Call call(m_combo.Grid());
    editor->ListButtonDown(at.x() >= 1 && at.x() < right ? at.y() - 1 : -1);
    m_combo.Refresh();
}

void CGridComboList::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    CGridComboCore* editor = m_combo.Editor();
    if (!editor || event->button() != Qt::LeftButton)
        return;
    CGridListCore::Call call(m_combo.Grid());
    editor->ListButtonUp();
    m_combo.Refresh();
}

void CGridComboList::wheelEvent(QWheelEvent* event)
{
    event->accept();
    CGridComboCore* editor = m_combo.Editor();
    if (!editor)
        return;
    // A usual wheel notch of 120 moves 3 items, and turning the wheel away from the user lowers
    // the top index. Place then puts the scroll bar at the top index the core now has.
    int steps = event->angleDelta().y() / 40;
    editor->SetTopIndex(editor->TopIndex() - steps);
    Place();
    update();
}
