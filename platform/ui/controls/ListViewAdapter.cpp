#include "platform/ui/controls/ListViewAdapter.h"

#include "platform/ui/ControlWidgets.h"
#include "platform/ui/KitFont.h"
#include "platform/ui/KitWindow.h"
#include "platform/ui/UiText.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform {

namespace {

// The room a heading needs: its text and the header section's margins.
int HeadingWidth(QTreeWidget* list, const QString& text)
{
    QHeaderView* header = list->header();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return header->fontMetrics().horizontalAdvance(text) + 2 * margin + 4;
}

// The room around a cell's text: the item's margins on both sides and, in
// the first column of a list with check boxes, the box.
int CellMargins(const ListViewCtrl* list, int column)
{
    QStyle* style = list->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    int width = 2 * margin + 4;
    if (column == 0 && list->checkBoxes)
        width += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list) + 2 * margin;
    return width;
}

// The list view's property that leads to its adapter.
constexpr char kAdapterProperty[] = "bvListViewAdapter";

}  // namespace

void AddListRows(const Control& list, std::span<const ListRow> rows)
{
    if (ListViewAdapter* adapter = ListViewAdapter::Of(list.widget()))
        adapter->AddRows(rows);
}

std::unique_ptr<ControlAdapter> ListViewAdapter::Build(const ControlTemplate& t, ControlBuild& build)
{
    auto* list = new ListViewCtrl(build.parent);
    list->checkBoxes = (t.style & CS_CHECKBOXES) != 0;
    list->gridLines = (t.style & CS_GRIDLINES) != 0;
    SetSelectionMode(list, t.style);
    return std::make_unique<ListViewAdapter>(list, t.id);
}

ListViewAdapter::ListViewAdapter(ListViewCtrl* list, int id) : ControlAdapter(list, id), m_list(list)
{
    list->setProperty(kAdapterProperty, QVariant::fromValue(static_cast<void*>(this)));
}

ListViewAdapter* ListViewAdapter::Of(const QWidget* widget)
{
    if (!dynamic_cast<const ListViewCtrl*>(widget))
        return nullptr;
    return static_cast<ListViewAdapter*>(widget->property(kAdapterProperty).value<void*>());
}

void ListViewAdapter::Wire(KitWindow& window, QObject* context)
{
    auto tell = [w = &window, id = Id()](Notify code) { return [w, id, code] { w->SendNotify(id, code); }; };
    QObject::connect(m_list, &QTreeWidget::itemSelectionChanged, context, tell(Notify::SelChange));
    // A row's check box ticked is a change of the row, as the screens see it.
    QObject::connect(m_list, &QTreeWidget::itemChanged, context, tell(Notify::SelChange));
    QObject::connect(m_list, &QTreeWidget::itemClicked, context, tell(Notify::Click));
    m_list->onDoubleClick = [this, w = &window, id = Id()](int row) {
        m_notifiedRow = row;
        w->SendNotify(id, Notify::DoubleClick);
    };
    // Only a tick the user made is a CheckChange: each row remembers the tick
    // it last showed, and the program's own ticks move that mark first.
    QObject::connect(m_list, &QTreeWidget::itemChanged, context, [this, w = &window, id = Id()](QTreeWidgetItem* item) {
        const bool ticked = item->checkState(0) == Qt::Checked;
        if (!m_list->checkBoxes || ticked == item->data(0, kTickShownRole).toBool())
            return;
        MarkTick(item, ticked);
        m_notifiedRow = m_list->indexOfTopLevelItem(item);
        w->SendNotify(id, Notify::CheckChange);
    });
    // A header that takes clicks sorts nothing by itself: the screen decides.
    m_list->header()->setSectionsClickable(true);
    QObject::connect(m_list->header(), &QHeaderView::sectionClicked, context, [this, w = &window, id = Id()](int column) {
        m_notifiedColumn = column;
        w->SendNotify(id, Notify::HeaderClick);
    });
}

void ListViewAdapter::MarkTick(QTreeWidgetItem* item, bool ticked)
{
    QSignalBlocker quiet(m_list);
    item->setData(0, kTickShownRole, ticked);
}

int ListViewAdapter::Count() const
{
    return m_list->topLevelItemCount();
}

QTreeWidgetItem* ListViewAdapter::NewRow(std::string_view text, intptr_t data) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQt(text));
    item->setData(0, kDataRole, DataValue(data));
    item->setFlags(item->flags() | (m_list->checkBoxes ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    if (m_list->checkBoxes)
        item->setCheckState(0, Qt::Unchecked);
    for (int c = 0; c < m_list->columnCount(); ++c)
        item->setTextAlignment(c, ColumnAlignment(c));
    return item;
}

int ListViewAdapter::InsertItem(int index, std::string_view text, intptr_t data)
{
    QTreeWidgetItem* item = NewRow(text, data);
    m_list->insertTopLevelItem(index, item);
    FitColumn(0, item->text(0));
    return index;
}

void ListViewAdapter::AddRows(std::span<const ListRow> rows)
{
    // Each row is made whole before it joins the list: a cell set on a row
    // in the list is reported to the view and signalled as a change, and a
    // row inserted alone has the view redo its rows. Every row starts as a
    // copy of one made with the columns' alignments, which it shares until
    // it differs. The columns widen once, to the widest of their new cells.
    const int columns = m_list->columnCount();
    const std::unique_ptr<QTreeWidgetItem> blank(NewRow({}, 0));
    std::vector<int> widest(static_cast<size_t>(columns), 0);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const ListRow& row : rows) {
        auto* item = new QTreeWidgetItem(*blank);
        item->setData(0, kDataRole, DataValue(row.data));
        for (size_t c = 0; c < row.texts.size(); ++c) {
            const int column = static_cast<int>(c);
            item->setText(column, ToQt(row.texts[c]));
            // A cell past the columns is aligned as setItemText aligns it.
            if (column >= columns)
                item->setTextAlignment(column, ColumnAlignment(column));
        }
        for (int c = 0; c < columns; ++c) {
            const QString text = item->text(c);
            if (!text.isEmpty())
                widest[static_cast<size_t>(c)] = std::max(widest[static_cast<size_t>(c)], TextWidth(text));
        }
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    for (int c = 0; c < columns; ++c) {
        const int width = m_list->columnWidth(c);
        const int room = CellMargins(m_list, c) + widest[static_cast<size_t>(c)];
        if (width > 0 && widest[static_cast<size_t>(c)] > 0 && room > width)
            m_list->setColumnWidth(c, room);
    }
}

void ListViewAdapter::DeleteItem(int index)
{
    delete m_list->takeTopLevelItem(index);
}

void ListViewAdapter::ResetContent()
{
    m_list->clear();
}

std::string ListViewAdapter::ItemText(int index, int column) const
{
    return FromQt(m_list->topLevelItem(index)->text(column));
}

void ListViewAdapter::SetItemText(int index, int column, std::string_view text)
{
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    item->setText(column, ToQt(text));
    item->setTextAlignment(column, ColumnAlignment(column));
    FitColumn(column, item->text(column));
}

void ListViewAdapter::FitColumn(int column, const QString& text)
{
    const int width = m_list->columnWidth(column);
    if (width <= 0 || text.isEmpty() || column >= m_list->columnCount())
        return;
    const int room = CellMargins(m_list, column) + TextWidth(text);
    if (room > width)
        m_list->setColumnWidth(column, room);
}

int ListViewAdapter::TextWidth(const QString& text)
{
    if (m_letterWidthsFont != m_list->font() || !m_letterWidthsKnown) {
        m_letterWidthsFont = m_list->font();
        const QFontMetrics metrics(m_letterWidthsFont);
        for (size_t c = 0; c < m_letterWidths.size(); ++c)
            m_letterWidths[c] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
        m_letterWidthsKnown = true;
    }
    // The letters side by side; a pair set wider apart than the letters'
    // own widths is rare, and a pixel in eight letters covers it.
    int sum = 0;
    for (QChar c : text) {
        if (c.unicode() >= m_letterWidths.size())
            return QFontMetrics(m_list->font()).horizontalAdvance(text) + 1;
        sum += m_letterWidths[c.unicode()];
    }
    return sum + static_cast<int>(text.size()) / 8 + 1;
}

intptr_t ListViewAdapter::ItemData(int index) const
{
    return DataOf(m_list->topLevelItem(index)->data(0, kDataRole));
}

void ListViewAdapter::SetItemData(int index, intptr_t data)
{
    m_list->topLevelItem(index)->setData(0, kDataRole, DataValue(data));
}

int ListViewAdapter::Selection() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void ListViewAdapter::SetSelection(int index)
{
    m_list->clearSelection();
    if (index >= 0 && index < m_list->topLevelItemCount()) {
        m_list->setCurrentItem(m_list->topLevelItem(index));
        m_list->topLevelItem(index)->setSelected(true);
    }
}

bool ListViewAdapter::Selected(int index) const
{
    return m_list->topLevelItem(index)->isSelected();
}

void ListViewAdapter::SetSelected(int index, bool on)
{
    m_list->topLevelItem(index)->setSelected(on);
}

void ListViewAdapter::EnsureVisible(int row)
{
    if (row >= 0 && row < m_list->topLevelItemCount())
        m_list->scrollToItem(m_list->topLevelItem(row));
}

void ListViewAdapter::InsertColumn(int column, std::string_view header, int width, bool rightAligned)
{
    int n = m_list->columnCount();
    if (column < 0 || column > n)
        column = n;
    QTreeWidgetItem* head = m_list->headerItem();
    QStringList texts;
    std::vector<int> widths;
    std::vector<Qt::Alignment> aligns;
    for (int c = 0; c < n; ++c) {
        texts << head->text(c);
        widths.push_back(m_list->columnWidth(c));
        aligns.push_back(Qt::Alignment(head->textAlignment(c)));
    }
    texts.insert(column, ToQt(header));
    // The width is given in pixels of the screens' dialog font. A column is
    // never narrower than its heading (whose text varies with the language)
    // nor, as rows come, than their texts; a width of 0 still hides it.
    if (width > 0)
        width = std::max(ScaledWidth(m_list, width), HeadingWidth(m_list, texts[column]));
    widths.insert(widths.begin() + column, width);
    Qt::Alignment align = (rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    aligns.insert(aligns.begin() + column, align);
    m_list->setColumnCount(n + 1);
    m_list->setHeaderLabels(texts);
    for (int c = 0; c <= n; ++c) {
        m_list->setColumnWidth(c, widths[static_cast<size_t>(c)]);
        head->setTextAlignment(c, aligns[static_cast<size_t>(c)]);
    }
    m_alignments = std::move(aligns);
}

Qt::Alignment ListViewAdapter::ColumnAlignment(int column) const
{
    if (column >= 0 && column < static_cast<int>(m_alignments.size()))
        return m_alignments[static_cast<size_t>(column)];
    return Qt::Alignment(m_list->headerItem()->textAlignment(column));
}

void ListViewAdapter::SetColumnHeader(int column, std::string_view header)
{
    if (column >= m_list->columnCount())
        return;
    m_list->headerItem()->setText(column, ToQt(header));
    const int width = m_list->columnWidth(column);
    if (width > 0)
        m_list->setColumnWidth(column, std::max(width, HeadingWidth(m_list, ToQt(header))));
}

int ListViewAdapter::ColumnCount() const
{
    return m_list->columnCount();
}

void ListViewAdapter::SetItemCheck(int row, bool on)
{
    if (row >= 0 && row < m_list->topLevelItemCount()) {
        MarkTick(m_list->topLevelItem(row), on);
        m_list->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
}

bool ListViewAdapter::ItemCheck(int row) const
{
    return row >= 0 && row < m_list->topLevelItemCount() && m_list->topLevelItem(row)->checkState(0) == Qt::Checked;
}

void ListViewAdapter::SortItems(const std::function<int(intptr_t, intptr_t)>& compare)
{
    QTreeWidgetItem* current = m_list->currentItem();
    std::vector<QTreeWidgetItem*> rows;
    while (m_list->topLevelItemCount() > 0)
        rows.push_back(m_list->takeTopLevelItem(0));
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return compare(DataOf(a->data(0, kDataRole)), DataOf(b->data(0, kDataRole))) < 0;
    });
    for (QTreeWidgetItem* row : rows)
        m_list->addTopLevelItem(row);
    if (current)
        m_list->setCurrentItem(current);
}

}  // namespace platform
