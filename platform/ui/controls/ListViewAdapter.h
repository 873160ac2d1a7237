#pragma once
// The report list: rows of cells under column headers, item data per row,
// check boxes with CS_CHECKBOXES, several selected rows with CS_MULTISEL,
// sorting by item data. Its columns are never narrower than their headings
// and the texts of their cells.
#include "platform/ui/ListRows.h"
#include "platform/ui/controls/ControlAdapter.h"

#include <QFont>
#include <QString>

#include <array>
#include <vector>

class QTreeWidgetItem;

namespace platform {

class ListViewCtrl;

class ListViewAdapter : public ControlAdapter {
public:
    static std::unique_ptr<ControlAdapter> Build(const ControlTemplate& t, ControlBuild& build);
    ListViewAdapter(ListViewCtrl* list, int id);
    void Wire(KitWindow& window, QObject* context) override;
    int Count() const override;
    int InsertItem(int index, std::string_view text, intptr_t data) override;
    void DeleteItem(int index) override;
    void ResetContent() override;
    std::string ItemText(int index, int column) const override;
    void SetItemText(int index, int column, std::string_view text) override;
    // The adapter that built the list view, null for another widget.
    static ListViewAdapter* Of(const QWidget* widget);
    void AddRows(std::span<const ListRow> rows);
    intptr_t ItemData(int index) const override;
    void SetItemData(int index, intptr_t data) override;
    int Selection() const override;
    void SetSelection(int index) override;
    bool Selected(int index) const override;
    void SetSelected(int index, bool on) override;
    void EnsureVisible(int row) override;
    void InsertColumn(int column, std::string_view header, int width, bool rightAligned) override;
    void SetColumnHeader(int column, std::string_view header) override;
    int ColumnCount() const override;
    void SetItemCheck(int row, bool on) override;
    bool ItemCheck(int row) const override;
    void SortItems(const std::function<int(intptr_t, intptr_t)>& compare) override;
    int NotifiedRow() const override { return m_notifiedRow; }
    int NotifiedColumn() const override { return m_notifiedColumn; }

private:
    ListViewCtrl* m_list;
    int m_notifiedRow = -1;
    int m_notifiedColumn = -1;
    // The tick a row showed last, so that a tick the program set is not taken
    // for the user's.
    static constexpr int kTickShownRole = Qt::UserRole + 1;
    void MarkTick(QTreeWidgetItem* item, bool ticked);
    // A row not yet in the list: its first text, its item data, the
    // columns' alignments and, with CS_CHECKBOXES, a clear box.
    QTreeWidgetItem* NewRow(std::string_view text, intptr_t data) const;
    // Widens a shown column to show a cell's text whole.
    void FitColumn(int column, const QString& text);
    // The width of a text in the list's font, from the widths of its
    // letters kept for the list's font: a register of tens of thousands of
    // rows fills without laying out each text that its columns hold.
    int TextWidth(const QString& text);
    // The columns' alignments as their headings hold them: read back from a
    // heading, an alignment is converted anew for every cell.
    Qt::Alignment ColumnAlignment(int column) const;
    std::vector<Qt::Alignment> m_alignments;
    QFont m_letterWidthsFont;
    std::array<int, 256> m_letterWidths{};
    bool m_letterWidthsKnown = false;
};

}  // namespace platform
