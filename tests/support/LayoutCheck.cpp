/*
 * Walks a shown window's widget tree, gathers the visible widgets that count as controls, and
 * measures each one's text and height against its own rectangle with font metrics and style pixel
 * metrics. Each fault becomes one line of text in a shared list. Collect decides which widgets are
 * controls, and Checker picks a measure by type and appends to its public faults vector. Free
 * functions add window-level checks, each control's visible part in window coordinates, tab and
 * column sight checks, and overlap between visible parts. LayoutFaults first lets layouts settle
 * and the window paint twice before anything is measured, and LaysOutWhole wraps its list as a
 * test assertion.
 */
#include "LayoutCheck.h"

#include "foundation/ui/grid/GridCombo.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/KitWindow.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/UiText.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSplitterHandle>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <sstream>

namespace bvtest {
namespace {

// Parts of the window that are no control of their own.
bool Ignored(const QWidget* w)
{
    // Collect skips these widgets together with everything inside them, so they are neither
    // measured nor tested for overlap.
    return qobject_cast<const QScrollBar*>(w) || qobject_cast<const QSizeGrip*>(w) ||
           qobject_cast<const QRubberBand*>(w) || qobject_cast<const QSplitterHandle*>(w) ||
           qobject_cast<const QMenu*>(w);
}

// Asks the kit window the widget belongs to, found by KitWindow::Of, for the widget's control id;
// gives 0 where there is no kit window, and the callers read 0 as no id.
int KitId(const QWidget* w)
{
    // Of takes a non-const widget, so the const is cast away; the lookup here only reads.
    platform::KitWindow* kit = platform::KitWindow::Of(const_cast<QWidget*>(w));
    return kit != nullptr ? kit->ControlIdOf(w) : 0;
}

// A control judged as one: its inner widgets are its own business.
bool IsControl(const QWidget* w)
{
    // Tested before the kit id, so a tab control or scroll area that carries an id is still opened
    // up by Collect rather than judged as one control.
    if (dynamic_cast<const platform::TabCtrl*>(w) || qobject_cast<const QScrollArea*>(w))
        return false;  // a tab strip's pages and a scroll area's form hold controls of their own
    // Any widget with a kit id counts, even of a class not listed below; Checker::Check judges it
    // only if its type is one Check knows, but it still takes part in the visible-part and overlap
    // checks.
    if (KitId(w) != 0)
        return true;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QGroupBox*>(w);
}

// Depth-first, in child order, appends to `controls` every visible control under `parent` that is
// not a window of its own. A widget that is not a control is not added but searched, while a
// control's children are not searched, a group box's excepted. Child windows such as popups and
// dialogs are left to be judged on their own.
void Collect(QWidget* parent, std::vector<QWidget*>& controls)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // isVisible is false where any ancestor up to the window is hidden, so a hidden page and
        // all it holds add nothing.
        if (w == nullptr || w->isWindow() || !w->isVisible() || Ignored(w))
            continue;
        if (IsControl(w)) {
            controls.push_back(w);
            // A group box is a control (its title) around controls.
            if (qobject_cast<QGroupBox*>(w))
                Collect(w, controls);
        } else {
            Collect(w, controls);
        }
    }
}

// A text of several lines is as wide as its widest line.
int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    // "OK\nCancel" measures as the advance of "Cancel" alone; an empty text gives 0.
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Turns a mnemonic text into what is drawn: a doubled ampersand shows one literal '&', and a
// single '&' marks the shortcut letter and is dropped. Pairs are swapped for a temporary marker
// first so that removing single ampersands does not eat them: "Save && &Quit" becomes "Save &
// Quit".
QString Shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Builds the name used in every fault line: the class name, then the kit id if there is one, else
// the object name in double quotes if set, then the shown text in single quotes, cut to 40
// characters. A QLabel with id 1144 and text "&Name" gives: QLabel 1144 'Name'.
std::string Name(const QWidget* w)
{
    std::ostringstream out;
    out << w->metaObject()->className();
    if (int id = KitId(w); id != 0)
        out << ' ' << id;
    else if (!w->objectName().isEmpty())
        out << " \"" << w->objectName().toStdString() << '"';
    // The text is picked by type, in this order; an edit gives its display text, so a password
    // field names its mask characters, not its content.
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    else if (auto* e = qobject_cast<const QLineEdit*>(w))
        text = e->displayText();
    else if (auto* c = qobject_cast<const QComboBox*>(w))
        text = c->currentText();
    if (!text.isEmpty())
        out << " '" << Shown(text).left(40).toStdString() << '\'';
    return out.str();
}

// Judges one control at a time and keeps every fault found; the options are held by reference and
// must outlive the checker.
class Checker {
public:
    Checker(const LayoutCheckOptions& options) : m_options(options) {}

    // The first type that matches picks the measure, so check boxes and radio buttons must come
    // before QAbstractButton, from which both derive. A spin box is measured through the line edit
    // it holds, with its height judged on the spin box itself. A control of no listed type adds no
    // fault here.
    void Check(QWidget* w)
    {
        if (auto* label = qobject_cast<QLabel*>(w))
            CheckLabel(label);
        else if (auto* box = qobject_cast<QCheckBox*>(w))
            CheckIndicator(box, QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing);
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            CheckIndicator(radio, QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_RadioButtonLabelSpacing);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            CheckButton(button);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            CheckGroup(group);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            CheckEdit(edit, edit);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            CheckCombo(combo);
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            // A spin box with no inner line edit is not judged at all, height included.
            if (auto* inner = spin->findChild<QLineEdit*>())
                CheckEdit(spin, inner);
        } else if (auto* bar = qobject_cast<QTabBar*>(w))
            CheckTabs(bar);
        else if (auto* grid = dynamic_cast<CGridList*>(w))
            CheckGrid(grid);
        else if (auto* list = qobject_cast<QTreeWidget*>(w))
            CheckListView(list);
    }

    // Public so that the free checks in LayoutFaults append to the same list; lines stay in the
    // order the checks ran.
    std::vector<std::string> faults;

private:
    // Formats a width fault such as "cut: QGroupBox 'Options' title needs 70 px, has 60", with
    // `what` placed before "needs" only when it is not empty.
    void Cut(const QWidget* w, const std::string& what, int needs, int has)
    {
        std::ostringstream out;
        out << "cut: " << Name(w);
        if (!what.empty())
            out << ' ' << what;
        out << " needs " << needs << " px, has " << has;
        faults.push_back(out.str());
    }

    // A minimum size hint of 0 or less states no need and is never a fault.
    void CheckHeight(const QWidget* w)
    {
        const int needs = w->minimumSizeHint().height();
        if (needs > 0 && w->height() < needs)
            faults.push_back("too low: " + Name(w) + " needs " + std::to_string(needs) + " px, has " +
                             std::to_string(w->height()));
    }

    // A label with neither text nor picture has nothing to cut and is skipped.
    void CheckLabel(QLabel* label)
    {
        if (label->text().isEmpty() && label->pixmap().isNull())
            return;
        // A word-wrapping label can fold to its width, so only the height is judged: if
        // heightForWidth at the current width gives 48 and the label is 32 high, the fault reads
        // "needs 48 px down, has 32".
        if (label->wordWrap()) {
            const int needs = label->heightForWidth(label->width());
            if (needs > label->height())
                faults.push_back("cut: " + Name(label) + " needs " + std::to_string(needs) + " px down, has " +
                                 std::to_string(label->height()));
            return;
        }
        // Otherwise the minimum size hint covers the unbroken text or picture, judged across and
        // down separately, so one label can give two faults.
        const QSize needs = label->minimumSizeHint();
        if (needs.width() > label->width())
            Cut(label, {}, needs.width(), label->width());
        if (needs.height() > label->height())
            faults.push_back("cut: " + Name(label) + " needs " + std::to_string(needs.height()) + " px down, has " +
                             std::to_string(label->height()));
    }

    // Width is the shown text's advance plus a fixed 6 px, plus the icon width and 4 px when there
    // is an icon: a 100 px text with a 16 px icon needs 126. Buttons with no text are not judged
    // at all.
    void CheckButton(QAbstractButton* button)
    {
        if (button->text().isEmpty())
            return;
        int needs = button->fontMetrics().horizontalAdvance(Shown(button->text())) + 6;
        if (!button->icon().isNull())
            needs += button->iconSize().width() + 4;
        if (needs > button->width())
            Cut(button, {}, needs, button->width());
        // Only push buttons get the height check; tool buttons and other buttons are judged on
        // width alone.
        if (qobject_cast<QPushButton*>(button))
            CheckHeight(button);
    }

    // Width comes from the style: the indicator alone, or with text the indicator, the label
    // spacing and the widest shown line. With a 13 px indicator, 4 px spacing and a 60 px line
    // that is 77 px.
    void CheckIndicator(QAbstractButton* button, QStyle::PixelMetric indicator, QStyle::PixelMetric spacing)
    {
        QStyle* style = button->style();
        int needs = style->pixelMetric(indicator, nullptr, button);
        if (!button->text().isEmpty())
            needs += style->pixelMetric(spacing, nullptr, button) + WidestLine(button->fontMetrics(), Shown(button->text()));
        if (needs > button->width())
            Cut(button, {}, needs, button->width());
    }

    void CheckGroup(QGroupBox* group)
    {
        if (group->title().isEmpty())
            return;
        // The shown title's advance plus a fixed 16 px; a group box with no title is skipped.
        const int needs = group->fontMetrics().horizontalAdvance(Shown(group->title())) + 16;
        if (needs > group->width())
            Cut(group, "title", needs, group->width());
    }

    // `control` is what faults name and whose height is judged, `edit` is where text and width are
    // measured; for a line edit both are the same widget, for a spin box the spin box and its
    // inner edit.
    void CheckEdit(QWidget* control, QLineEdit* edit)
    {
        CheckHeight(control);
        // With editTexts off only the height is judged; an empty display text never overflows.
        if (!m_options.editTexts || edit->displayText().isEmpty())
            return;
        // A name shown cut where the fields beside it need the room, whole
        // in the field's tip.
        if (edit->toolTip() == edit->displayText())
            return;
        // Needs = text advance + left and right text margins + the style's frame width on each
        // side when framed + a fixed 4 px: 120 px of text, no margins and a 1 px frame need 126.
        // The room is the inner edit's width, not the spin box's.
        const QMargins margins = edit->textMargins();
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const int needs = edit->fontMetrics().horizontalAdvance(edit->displayText()) + margins.left() +
                          margins.right() + 2 * frame + 4;
        if (needs > edit->width())
            Cut(control, "text", needs, edit->width());
    }

    // The room is the style's edit-field rectangle, not the whole combo width. Every entry is
    // measured, not only the current one, and only the first too wide is reported.
    void CheckCombo(QComboBox* combo)
    {
        CheckHeight(combo);
        // The option carries the combo's editable and frame state so that the style computes the
        // field rectangle for this combo as it stands.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i) {
            int needs = combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + 2;
            if (!combo->itemIcon(i).isNull())
                needs += combo->iconSize().width() + 4;
            if (needs > field.width()) {
                Cut(combo, "entry '" + Shown(combo->itemText(i)).toStdString() + "'", needs, field.width());
                return;
            }
        }
    }

    // A tab is faulty if it sticks out past either end of the bar or its shown text is wider than
    // the tab; only the first such tab is reported. Need is the larger of text width and right
    // edge + 1, room the smaller of tab and bar width: a tab at 300..379 in a 350 px bar with a 60
    // px text reads "needs 380 px, has 80".
    void CheckTabs(QTabBar* bar)
    {
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            const int needs = bar->fontMetrics().horizontalAdvance(Shown(bar->tabText(i)));
            if (tab.right() > bar->width() || tab.left() < 0 || needs > tab.width()) {
                Cut(bar, "tab '" + Shown(bar->tabText(i)).toStdString() + "'", std::max(needs, tab.right() + 1),
                    std::min(tab.width(), bar->width()));
                return;
            }
        }
    }

    // A list with its header hidden is skipped entirely, cells included.
    void CheckListView(QTreeWidget* list)
    {
        if (list->isHeaderHidden())
            return;
        QHeaderView* header = list->header();
        QStyle* style = list->style();
        // Heading room is the header margin on both sides, cell room the focus-frame margin plus 1
        // on both sides; with a header margin of 4 a 50 px heading needs 58.
        const int headingMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        // Hidden or zero-width columns are skipped, and a column with a cut heading gets no cell
        // check, so each column yields one fault at most.
        for (int c = 0; c < list->columnCount(); ++c) {
            const int width = list->columnWidth(c);
            if (list->isColumnHidden(c) || width <= 0)
                continue;
            const QString heading = list->headerItem()->text(c);
            int needs = header->fontMetrics().horizontalAdvance(heading) + headingMargin;
            if (needs > width) {
                Cut(list, "heading '" + heading.toStdString() + "'", needs, width);
                continue;
            }
            // Only the first 500 top-level rows are measured; later rows and child items are never
            // judged.
            const int rows = std::min(list->topLevelItemCount(), 500);
            for (int r = 0; r < rows; ++r) {
                QTreeWidgetItem* item = list->topLevelItem(r);
                if (item->isHidden())
                    continue;
                needs = list->fontMetrics().horizontalAdvance(item->text(c)) + cellMargin;
                // A row shows a check box where it has a check state, whatever
                // its flags allow.
                if (c == 0 && item->data(0, Qt::CheckStateRole).isValid())
                    needs += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
                // A name shown cut where the columns beside it need the
                // room, whole in the cell's tip.
                if (!item->text(c).isEmpty() && needs > width && item->toolTip(c) != item->text(c)) {
                    Cut(list, "cell '" + item->text(c).toStdString() + "'", needs, width);
                    // One cut cell per column is reported; the rest of that column is not read.
                    break;
                }
            }
        }
    }

    // Works like the list view check, but through the grid's own column accessors with its texts
    // turned into QString by platform::ToQt; the heading margin comes from the widget's style,
    // both sides.
    void CheckGrid(CGridList* grid)
    {
        const QFontMetrics headingFont = grid->fontMetrics();
        for (int c = 0; c < grid->GetColumnCount(); ++c) {
            const int width = grid->GetColumnWidth(c);
            if (width <= 0)
                continue;
            const QString heading = platform::ToQt(grid->GetColumnHeader(c));
            int needs = headingFont.horizontalAdvance(heading) + 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin);
            if (needs > width) {
                Cut(grid, "heading '" + heading.toStdString() + "'", needs, width);
                continue;
            }
            // A check column shows a box; a column that gives way shows a
            // long text cut, whole in the grid's tip.
            if (grid->GetColumnType(c) == GRID_CHECK || grid->ColumnGivesWay(c))
                continue;
            // As for list views, at most the first 500 rows are read.
            const int rows = std::min(grid->GetItemCount(), 500);
            for (int r = 0; r < rows; ++r) {
                const QString text = platform::ToQt(grid->GetItemText(r, c));
                // A cell's text stands 5 pixels in from its side.
                needs = grid->fontMetrics().horizontalAdvance(text) + 5;
                if (!text.isEmpty() && needs > width) {
                    Cut(grid, "cell '" + text.toStdString() + "'", needs, width);
                    break;
                }
            }
        }
    }

    const LayoutCheckOptions& m_options;
};

// The part of a control the user can see, in the window's coordinates; a
// fault for every pane it reaches out of with no scroll bar to bring it in.
QRect VisiblePart(QWidget* control, std::vector<std::string>& faults)
{
    // Starts from the control's own rectangle and walks up one parent at a time, moving it into
    // each parent's coordinates and clipping it to the parent's rectangle, so the result is in the
    // window's coordinates. At most one "outside" fault is given per control, for the first pane
    // it leaves unreached.
    QRect r = control->rect();
    bool reported = false;
    for (QWidget* w = control; !w->isWindow(); w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        r.translate(w->pos());
        const QRect area = parent->rect();
        if (area.contains(r))
            continue;
        // Leaving the parent is allowed only when the parent is the viewport of a scroll area and
        // that area's bar is visible in each direction the rectangle overflows: a form 900 px wide
        // in a 600 px viewport showing only a vertical bar is a fault.
        auto* scroll = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
        const bool viewport = scroll != nullptr && scroll->viewport() == parent;
        const bool across = r.left() < area.left() || r.right() > area.right();
        const bool down = r.top() < area.top() || r.bottom() > area.bottom();
        const bool reached = viewport && (!across || scroll->horizontalScrollBar()->isVisible()) &&
                             (!down || scroll->verticalScrollBar()->isVisible());
        if (!reached && !reported) {
            std::ostringstream out;
            out << "outside: " << Name(control) << " reaches out of " << parent->metaObject()->className() << " ("
                << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height() << " in " << area.width() << 'x'
                << area.height() << ") without a scroll bar";
            faults.push_back(out.str());
            reported = true;
        }
        // Clipped whether or not it was reported, so the part outside a pane does not count in
        // later sight or overlap checks.
        r = r.intersected(area);
        if (r.isEmpty())
            break;  // scrolled out of sight: nothing of it shows further out
    }
    return r;
}

// A main window's tab strip is how the user moves between its views: each
// tab whole where the user sees it (`seen`, in window coordinates), never
// behind a scroll bar of its pane.
void CheckTabsInSight(QTabBar* bar, const QRect& seen, std::vector<std::string>& faults)
{
    // Each tab's rectangle is mapped to window coordinates and must lie wholly inside `seen`; only
    // the first tab that does not is reported.
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        const QRect shown(bar->mapTo(bar->window(), tab.topLeft()), tab.size());
        if (seen.contains(shown))
            continue;
        std::ostringstream out;
        out << "out of sight: " << Name(bar) << " tab '" << Shown(bar->tabText(i)).toStdString() << "' at "
            << shown.x() << ',' << shown.y() << ' ' << shown.width() << 'x' << shown.height() << ", seen "
            << seen.x() << ',' << seen.y() << ' ' << seen.width() << 'x' << seen.height();
        faults.push_back(out.str());
        return;
    }
}

// Every choice of an open grid drop-down whole in its columns.
void CheckDropList(const CGridComboList& list, std::vector<std::string>& faults)
{
    // Each of the list's kListColumns columns with a positive width gives at most one fault, for
    // its first choice whose text plus kTextInset is wider than the column; empty texts never do.
    const QFontMetrics metrics = list.fontMetrics();
    for (int k = 0; k < CGridComboList::kListColumns; ++k) {
        const int width = list.ColumnWidth(k);
        if (width <= 0)
            continue;
        for (int index = 0; index < list.ItemCount(); ++index) {
            const QString text = list.ItemText(index, k);
            const int needs = metrics.horizontalAdvance(text) + CGridComboList::kTextInset;
            if (!text.isEmpty() && needs > width) {
                faults.push_back("cut: drop-down list column " + std::to_string(k) + " choice '" +
                                 text.toStdString() + "' needs " + std::to_string(needs) + " px, has " +
                                 std::to_string(width));
                break;
            }
        }
    }
}

// Left and right edge of each column of a grid or list view, at no sideways
// scrolling, in the coordinates of its rows' area; by heading.
struct ColumnSpan {
    QString heading;
    int left = 0;
    int right = 0;
};
// A grid's spans come from ColumnLeft and GetColumnWidth, a list view's from its header's section
// position and size, with a hidden column given zero width so the caller can tell it is hidden.
// Any other control gives no spans, so every heading asked of it reads as not there.
std::vector<ColumnSpan> ColumnSpans(QWidget* control)
{
    std::vector<ColumnSpan> spans;
    if (auto* grid = dynamic_cast<CGridList*>(control)) {
        for (int c = 0; c < grid->GetColumnCount(); ++c)
            spans.push_back({platform::ToQt(grid->GetColumnHeader(c)), grid->ColumnLeft(c),
                             grid->ColumnLeft(c) + grid->GetColumnWidth(c)});
    } else if (auto* list = qobject_cast<QTreeWidget*>(control)) {
        for (int c = 0; c < list->columnCount(); ++c) {
            const int left = list->header()->sectionPosition(c);
            const int width = list->isColumnHidden(c) ? 0 : list->header()->sectionSize(c);
            spans.push_back({list->headerItem()->text(c), left, left + width});
        }
    }
    return spans;
}

// The named columns of a control, each whole where the user sees it: inside
// the rows' area as it stands without scrolling sideways, and inside the
// part of the control its panes show (`seen`, in window coordinates).
void CheckColumnsInSight(QWidget* control, const NeededColumns& needed, const QRect& seen,
                         std::vector<std::string>& faults)
{
    // The rows' area is the viewport for a scroll area, else the control itself; its origin in
    // window coordinates moves the spans into the window, and the band shown is where that area
    // and `seen` overlap.
    auto* scroll = qobject_cast<QAbstractScrollArea*>(control);
    QWidget* rows = scroll != nullptr ? scroll->viewport() : control;
    const QPoint origin = rows->mapTo(control->window(), QPoint(0, 0));
    const int shownLeft = std::max(origin.x(), seen.left());
    // seen.right() + 1 because QRect::right() is the last pixel inside, while span right edges are
    // exclusive: `seen` at 0,0 560x400 has right() 559, giving a band 0..560.
    const int shownRight = std::min(origin.x() + rows->width(), seen.right() + 1);
    const std::vector<ColumnSpan> spans = ColumnSpans(control);
    for (const std::string& heading : needed.headings) {
        const QString wanted = QString::fromStdString(heading);
        // Headings are matched exactly as shown; of two columns with the same heading the first is
        // used.
        auto span = std::find_if(spans.begin(), spans.end(), [&](const ColumnSpan& s) { return s.heading == wanted; });
        std::ostringstream out;
        out << "out of sight: " << Name(control) << " column '" << heading << "'";
        if (span == spans.end()) {
            faults.push_back(out.str() + " is not there");
            continue;
        }
        const int left = origin.x() + span->left;
        const int right = origin.x() + span->right;
        // A zero-width span is reported as hidden rather than by position; otherwise a column at
        // 540..590 with origin 0 against a band 0..560 reads "at 540..590, seen 0..560".
        if (span->right <= span->left) {
            faults.push_back(out.str() + " is hidden");
        } else if (left < shownLeft || right > shownRight) {
            out << " at " << left << ".." << right << ", seen " << shownLeft << ".." << shownRight;
            faults.push_back(out.str());
        }
    }
}

// The window no larger than the work area of its screen. Its own size is
// judged: the frame a window manager puts around it is the manager's.
void CheckWindowOnScreen(QWidget* window, std::vector<std::string>& faults)
{
    // A window with no screen is not judged.
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        return;
    // What a window manager adds around a dialog: borders and a title bar.
    // A program's main window is placed by the program itself in the work
    // area, its frame included. A bare widget holding a form is a test's
    // own host, sized as the test likes.
    constexpr int kWindowBorder = 4;
    constexpr int kTitleBar = 30;
    const bool dialog = qobject_cast<QDialog*>(window) != nullptr;
    // Only dialogs and main windows are judged; any other top-level widget returns here.
    if (!dialog && qobject_cast<QMainWindow*>(window) == nullptr)
        return;
    // A dialog's outer size adds 4 px on each side and 30 px of title bar plus 4 px below: 780x540
    // becomes 788x574. A main window is compared at its own size.
    const QSize outer = dialog ? QSize(window->width() + 2 * kWindowBorder, window->height() + kTitleBar + kWindowBorder)
                               : window->size();
    // availableGeometry is the screen less the areas the desktop keeps for itself, such as panels.
    const QRect room = screen->availableGeometry();
    if (outer.width() > room.width() || outer.height() > room.height()) {
        std::ostringstream out;
        out << "too large: " << window->metaObject()->className() << " '" << window->windowTitle().toStdString()
            << "' is " << window->width() << 'x' << window->height();
        if (dialog)
            out << " (" << outer.width() << 'x' << outer.height() << " with its frame)";
        out << ", the screen's work area " << room.width() << 'x' << room.height();
        faults.push_back(out.str());
    }
}

// The title of a dialog whole in its title bar, whose icon and buttons a
// window manager puts beside it take some 120 pixels (a box 148 pixels wide
// showed "BVRes" as "B…es"); titles are set bold.
void CheckTitle(QWidget* window, std::vector<std::string>& faults)
{
    // Only dialogs with a title are judged: the title's advance in the window's font made bold,
    // plus 120 px, against the dialog's width, so a 40 px title needs 160.
    constexpr int kTitleBarControls = 120;
    if (qobject_cast<QDialog*>(window) == nullptr || window->windowTitle().isEmpty())
        return;
    QFont font = window->font();
    font.setBold(true);
    const int needs = QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarControls;
    if (needs > window->width())
        faults.push_back("cut: title '" + window->windowTitle().toStdString() + "' needs " + std::to_string(needs) +
                         " px, has " + std::to_string(window->width()));
}

}  // namespace

std::vector<std::string> LayoutFaults(QWidget* root, const LayoutCheckOptions& options)
{
    // A null or hidden root gives one fault line rather than an empty list, so a window not shown
    // never passes.
    if (root == nullptr || !root->isVisible())
        return {"not shown: the window must be shown to be judged"};
    // Layouts settle, and a grid widens the columns of what it painted.
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        root->window()->grab();
        QCoreApplication::processEvents();
    }
    // Only controls under `root` are collected, while the window checks take root's window, so a
    // form in a frame is judged on its own controls but on the whole window's size and title.
    std::vector<QWidget*> controls;
    Collect(root, controls);
    Checker checker(options);
    if (options.windowOnScreen)
        CheckWindowOnScreen(root->window(), checker.faults);
    if (options.titleWhole)
        CheckTitle(root->window(), checker.faults);
    // The drop-down check runs only when root itself is such a list.
    if (auto* drop = dynamic_cast<CGridComboList*>(root))
        CheckDropList(*drop, checker.faults);
    std::vector<std::pair<QWidget*, QRect>> places;
    // For each control in collection order: its own measures, then its visible part, kept in
    // `places` for the sight checks and the overlap test.
    for (QWidget* control : controls) {
        checker.Check(control);
        places.emplace_back(control, VisiblePart(control, checker.faults));
        // A tab bar is held wholly in sight only inside a main window; elsewhere its tabs are
        // judged by CheckTabs alone.
        if (auto* bar = qobject_cast<QTabBar*>(control); bar && qobject_cast<QMainWindow*>(control->window()))
            CheckTabsInSight(bar, places.back().second, checker.faults);
        // An entry with controlId 0 never matches, as KitId gives 0 for every control with no id.
        for (const NeededColumns& needed : options.columnsInSight)
            if (needed.controlId != 0 && KitId(control) == needed.controlId)
                CheckColumnsInSight(control, needed, places.back().second, checker.faults);
    }
    // A list named that is not shown has no columns in sight either.
    for (const NeededColumns& needed : options.columnsInSight)
        if (std::none_of(controls.begin(), controls.end(), [&](QWidget* c) { return KitId(c) == needed.controlId; }))
            checker.faults.push_back("out of sight: no list " + std::to_string(needed.controlId) + " is shown");
    // Every pair of collected controls is compared once by its visible parts: two 100x20 buttons
    // on one row at x 0 and 90 share 10x20 px. A pair where one holds the other, such as a group
    // box and its contents, is left out.
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = i + 1; j < places.size(); ++j) {
            QWidget* a = places[i].first;
            QWidget* b = places[j].first;
            // A decoration the mouse passes through (a countdown drawn over
            // its button) is meant to lie over a control.
            if (a->isAncestorOf(b) || b->isAncestorOf(a) || a->testAttribute(Qt::WA_TransparentForMouseEvents) ||
                b->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            const QRect both = places[i].second.intersected(places[j].second);
            if (!both.isEmpty())
                checker.faults.push_back("overlap: " + Name(a) + " and " + Name(b) + " share " +
                                         std::to_string(both.width()) + "x" + std::to_string(both.height()) + " px");
        }
    return checker.faults;
}

// Succeeds with no faults; otherwise fails with one message headed by root's class, title and size
// and each fault on its own indented line. A null root is headed "(none)" and still fails, since
// LayoutFaults reports it.
testing::AssertionResult LaysOutWhole(QWidget* root, const LayoutCheckOptions& options)
{
    const std::vector<std::string> faults = LayoutFaults(root, options);
    if (faults.empty())
        return testing::AssertionSuccess();
    testing::AssertionResult result = testing::AssertionFailure();
    result << (root != nullptr ? root->metaObject()->className() : "(none)") << " '"
           << (root != nullptr ? root->windowTitle().toStdString() : "") << "' at " << (root ? root->width() : 0) << 'x'
           << (root ? root->height() : 0) << ":";
    for (const std::string& fault : faults)
        result << "\n  " << fault;
    return result;
}

}  // namespace bvtest
