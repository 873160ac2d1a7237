/*
 * The grid's Qt widget: a scroll area that paints, measures and takes input for CGridListCore,
 * which it serves as the CGridView installed by SetView. A QHeaderView fed by CGridHeaderModel
 * shows the column headers. Keys and clicks are turned into the core's calls inside a Call scope,
 * and the core calls back to redraw, sync the header and scroll bars, and open or close an editor
 * window. m_layingOut keeps the widget's own changes to header sections and scroll bars from
 * coming back as user actions. m_syncing marks focus changes the widget makes itself, and focus
 * handlers ignore them. Painting also collects elided cells for tips and too-narrow columns for a
 * later widening.
 */
#include "foundation/ui/grid/GridList.h"

#include "foundation/grid/GridComboCore.h"
#include "foundation/grid/GridEditorCore.h"
#include "foundation/ui/grid/GridCombo.h"
#include "foundation/ui/grid/GridEdit.h"
#include "platform/ui/KitFont.h"
#include "platform/ui/KitWindow.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/UiText.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <string>

// The header's texts and alignments, read from the grid's columns. A header
// wider than its column shows its beginning and an ellipsis (its whole text
// as the tip): cut at the edge, a right-aligned one would show only its last
// letters ("dd" of "Skudd").
class CGridHeaderModel : public QAbstractTableModel {
public:
    // shown: a header's text as a column of the width shows it.
    using Shown = std::function<QString(const QString& header, int width)>;
    // shown is the grid's elision of a header to a column width. The model reads texts, widths and
    // alignments live from the grid.
    CGridHeaderModel(const CGridListCore& grid, Shown shown, QObject* parent)
        : QAbstractTableModel(parent), m_grid(grid), m_shown(std::move(shown))
    {
    }

    // The model holds headers only: it has no rows and no cell data.
    int rowCount(const QModelIndex&) const override { return 0; }
    // The column count is the one taken at the last Sync, so the view learns of a new count only
    // through the reset there.
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The section is also checked against the grid's live count, which may have changed since
        // the last Sync.
        if (orientation != Qt::Horizontal || section < 0 || section >= m_grid.GetColumnCount())
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            const QString whole = platform::ToQt(m_grid.GetColumnHeader(section));
            const QString shown = m_shown(whole, m_grid.GetColumnWidth(section));
            if (role == Qt::DisplayRole)
                return shown;
            // The tip shows the whole header only when the shown text was shortened.
            return shown != whole ? QVariant(whole) : QVariant();
        }
        if (role == Qt::TextAlignmentRole) {
            GridAlign align = m_grid.GetColumnFormat(section);
            Qt::Alignment h = align == GridAlign::Right    ? Qt::AlignRight
                              : align == GridAlign::Center ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
            return QVariant::fromValue(static_cast<int>(h | Qt::AlignVCenter));
        }
        return {};
    }

    // Takes the grid's columns again; true when their number changed.
    bool Sync()
    {
        // A changed count resets the model. An unchanged one signals all sections, so that texts,
        // widths and alignments are read again. With no columns nothing is signalled.
        int columns = m_grid.GetColumnCount();
        if (columns != m_columns) {
            beginResetModel();
            m_columns = columns;
            endResetModel();
            return true;
        }
        if (columns > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns - 1);
        return false;
    }

private:
    const CGridListCore& m_grid;
    Shown m_shown;
    int m_columns = 0;
};

// Returns the event only for a Tab or Backtab press. Handling it here keeps QWidget from moving
// the focus on its own.
QKeyEvent* TabKeyPress(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return nullptr;
    auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ? key : nullptr;
}

// In Qt, accepting the ShortcutOverride makes PageUp and PageDown arrive as key presses instead of
// triggering a shortcut. With Alt held they are left to shortcuts.
bool ClaimPageKey(QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_PageUp && key->key() != Qt::Key_PageDown) || (key->modifiers() & Qt::AltModifier))
        return false;
    key->accept();
    return true;
}

GridKeyStroke GridKeyOf(const QKeyEvent* event)
{
    GridKeyStroke stroke;
    Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ShiftModifier)
        stroke.modifiers |= GM_SHIFT;
    if (mods & Qt::ControlModifier)
        stroke.modifiers |= GM_CTRL;
    if (mods & Qt::AltModifier)
        stroke.modifiers |= GM_ALT;
    int key = event->key();
    switch (key) {
    // Backtab is passed on as Tab with Shift.
    case Qt::Key_Backtab:
        stroke.modifiers |= GM_SHIFT;
        stroke.key = GK_TAB;
        break;
    case Qt::Key_Tab: stroke.key = GK_TAB; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: stroke.key = GK_RETURN; break;
    case Qt::Key_Escape: stroke.key = GK_ESCAPE; break;
    case Qt::Key_Space: stroke.key = GK_SPACE; break;
    case Qt::Key_Backspace: stroke.key = GK_BACK; break;
    case Qt::Key_PageUp: stroke.key = GK_PRIOR; break;
    case Qt::Key_PageDown: stroke.key = GK_NEXT; break;
    case Qt::Key_End: stroke.key = GK_END; break;
    case Qt::Key_Home: stroke.key = GK_HOME; break;
    case Qt::Key_Left: stroke.key = GK_LEFT; break;
    case Qt::Key_Up: stroke.key = GK_UP; break;
    case Qt::Key_Right: stroke.key = GK_RIGHT; break;
    case Qt::Key_Down: stroke.key = GK_DOWN; break;
    case Qt::Key_Delete: stroke.key = GK_DELETE; break;
    case Qt::Key_F4: stroke.key = GK_F4; break;
    default:
        // Letters and digits have their own codes; any other key only types.
        stroke.key = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ? key : 0xFF;
        break;
    }
    // typed stays -1 unless the text is one printable character (0x20 or above) that converts to
    // exactly one byte.
    int typed = -1;
    QString text = event->text();
    if (text.size() == 1 && text[0].unicode() >= 0x20) {
        std::string bytes = platform::FromQt(text);
        // A character the code page lacks comes back as '?': it types nothing.
        if (bytes.size() == 1 && (bytes[0] != '?' || text == QStringLiteral("?")))
            typed = static_cast<unsigned char>(bytes[0]);
    }
    stroke.ch = GridKeyChar(stroke.key, stroke.modifiers, typed);
    return stroke;
}

namespace {

// A cell's text stands this far in from the side it is aligned to, and
// keeps as much room on the other.
constexpr int kCellInset = 5;

QRect ToQRect(const platform::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

CGridList::CGridList(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Rows are 4 pixels taller than the font's line height until SetRowHeight sets them.
    m_rowHeight = fontMetrics().height() + 4;
    // A left click takes the focus through the grid's own rules; a right
    // click leaves it where it is.
    setFocusPolicy(Qt::TabFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_header = new QHeaderView(Qt::Horizontal, this);
    m_headerModel = new CGridHeaderModel(
        *this,
        [this](const QString& header, int width) {
            // The room the style leaves a header's label.
            const int margin = m_header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header);
            // The label is elided to the section width less the style's header margin on both
            // sides.
            return m_header->fontMetrics().elidedText(header, Qt::ElideRight, std::max(0, width - 2 * margin));
        },
        this);
    m_header->setModel(m_headerModel);
    // A click on a header tells the owner; the header itself neither sorts
    // nor highlights.
    m_header->setSectionsClickable(true);
    m_header->setSortIndicatorShown(false);
    m_header->setHighlightSections(false);
    m_header->setStretchLastSection(false);
    m_header->setMinimumSectionSize(0);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setFocusPolicy(Qt::NoFocus);
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) { OnHeaderClick(column); });
    // Only the user's drags reach SetColumnWidth. SyncHeader's own resizeSection calls run with
    // m_layingOut set.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!m_layingOut)
            SetColumnWidth(column, width);
    });
    // The user scrolls: the grid takes the focus first (ending an open
    // editor), then the bar goes where the user sent it.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // actionTriggered comes before the slider moves. The target is saved because
        // OnScrollRequest may move the bars, and it is put back afterwards so the user's scroll
        // still happens.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int) {
            if (m_layingOut)
                return;
            int target = bar->sliderPosition();
            Call call(*this);
            OnScrollRequest();
            bar->setSliderPosition(target);
        });
    }

    // The cast picks the CGridView base, which the core uses for measuring, redrawing and editor
    // windows.
    SetView(static_cast<CGridView*>(this));
    LayoutHeader();
}

// m_syncing is raised and never lowered, so focus changes during teardown stay unreported. The
// editor window is detached before it is deleted, so it no longer reaches the core, and the view
// is removed last.
CGridList::~CGridList()
{
    // Focus moves while the windows go are no user's: nothing is reported.
    ++m_syncing;
    if (QWidget* editor = m_editorWindow) {
        if (auto* edit = dynamic_cast<CGridEdit*>(editor))
            edit->Detach();
        else if (auto* combo = dynamic_cast<CGridCombo*>(editor))
            combo->Detach();
        delete editor;
    }
    SetView(nullptr);
}

intptr_t CGridList::Send(unsigned message, intptr_t wParam, intptr_t lParam)
{
    // With an owner, messages go through the core. Without one, they are sent to this widget.
    if (Owner())
        return CGridListCore::Send(message, wParam, lParam);
    return platform::SendMessage(this, static_cast<int>(message), wParam, lParam);
}

void CGridList::SetRowHeight(int height)
{
    // A row is at least 1 pixel high. RedrawAll also re-syncs the header and scroll bars for the
    // new height.
    m_rowHeight = std::max(1, height);
    RedrawAll();
}

// ---- Drawing

QColor CGridList::Color(GridColor color) const
{
    // Maps the core's colour names to palette roles. Red is fixed, and an unknown value falls back
    // to the window colour.
    const QPalette& pal = palette();
    switch (color) {
    case GridColor::Window: return pal.color(QPalette::Base);
    case GridColor::WindowText: return pal.color(QPalette::Text);
    case GridColor::Highlight: return pal.color(QPalette::Highlight);
    case GridColor::HighlightText: return pal.color(QPalette::HighlightedText);
    case GridColor::Light3D: return pal.color(QPalette::Midlight);
    case GridColor::GrayText: return pal.color(QPalette::Disabled, QPalette::Text);
    case GridColor::ButtonShadow: return pal.color(QPalette::Dark);
    case GridColor::ButtonFace: return pal.color(QPalette::Button);
    case GridColor::Red: return QColor(255, 0, 0);
    }
    return pal.color(QPalette::Base);
}

void CGridList::SetCellColors(QPainter& painter, int row, int column) const
{
    GridCellColors colors = CellColors(row, column);
    painter.setBrush(Color(colors.background));
    painter.setPen(Color(colors.text));
}

// The row's item rectangle, moved right by the column's left offset, with the column's width.
QRect CGridList::CellRect(int row, int column) const
{
    platform::Rect item = GetItemRect(row);
    return QRect(item.left + ColumnLeft(column), item.top, GetColumnWidth(column), item.Height());
}

// Fills the cell with the brush and draws its text with the pen that SetCellColors (or an owner's
// hook) left on the painter. The clip intersects the one already set, so nothing spills past the
// cell.
void CGridList::DrawCell(QPainter& painter, const QRect& cell, int column, std::string_view text) const
{
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.fillRect(cell, painter.brush());
    QPen textPen = painter.pen();
    painter.setPen(Color(GridColor::ButtonFace));
    painter.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
    painter.setPen(textPen);
    if (GetColumnType(column) == GRID_CHECK) {
        // A square as high as the row, 5 pixels in; ticked for a non-zero number.
        std::string number(text);
        // Copied into a std::string because strtol needs a terminated string. Text that is not a
        // number reads as 0 and leaves the box unticked.
        bool ticked = std::strtol(number.c_str(), nullptr, 10) != 0;
        int side = cell.height();
        QStyleOptionButton box;
        box.initFrom(this);
        // In a 20-pixel row the box is a 16-pixel square, 7 pixels from the cell's left edge.
        box.rect = QRect(cell.left() + 5, cell.top(), side, side).adjusted(2, 2, -2, -2);
        box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
    } else {
        const CGridColumn* def = Column(column);
        bool left = def && def->m_leftAlign;
        QRect area = left ? cell.adjusted(kCellInset, 0, 0, 0) : cell.adjusted(0, 0, -kCellInset, 0);
        const QString whole = platform::ToQt(text);
        // A text its column is too narrow for widens the column once the
        // painting is over (the cell may be cut by the window's edge only).
        const int room = painter.fontMetrics().horizontalAdvance(whole) + 2 * kCellInset;
        // A hidden column (width 0) is never widened. Each column keeps the largest room asked
        // for, and one zero-delay timer per paint pass calls FitDrawnCells for all of them.
        if (GetColumnWidth(column) > 0 && room > GetColumnWidth(column)) {
            if (m_wantedRoom.size() <= static_cast<size_t>(column))
                m_wantedRoom.resize(static_cast<size_t>(column) + 1, 0);
            m_wantedRoom[static_cast<size_t>(column)] = std::max(m_wantedRoom[static_cast<size_t>(column)], room);
            if (!m_fitQueued) {
                m_fitQueued = true;
                QTimer::singleShot(0, const_cast<CGridList*>(this), [grid = const_cast<CGridList*>(this)] { grid->FitDrawnCells(); });
            }
        }
        QString shown = painter.fontMetrics().elidedText(whole, Qt::ElideRight, std::max(0, area.width()));
        painter.drawText(area, Qt::AlignVCenter | Qt::TextSingleLine | (left ? Qt::AlignLeft : Qt::AlignRight), shown);
        // Only cells painted on the viewport are recorded, mapped to viewport coordinates, so the
        // tooltip event can find them.
        if (shown != whole && painter.device() == viewport())
            m_cutCells.push_back({painter.transform().mapRect(cell), whole});
    }
    painter.restore();
}

// own runs after SetCellColors, so it can change the cell's colours before DrawCell paints.
void CGridList::DrawRowCells(QPainter& painter, int row, const QRect& rect, const CellColorsHook& own) const
{
    // The cells sit one pixel up, so that the grid line below each row shows.
    QRect item = rect.translated(0, -1);
    for (int column = 0; column < GetColumnCount(); ++column) {
        int left = item.left() + ColumnLeft(column);
        // A cell is cut at the row's right edge, and a column entirely past it is skipped.
        int right = std::min(item.left() + item.width(), left + GetColumnWidth(column));
        if (right <= left)
            continue;
        SetCellColors(painter, row, column);
        if (own)
            own(painter, row, column);
        DrawCell(painter, QRect(left, item.top(), right - left, item.height()), column, GetItemText(row, column));
    }
}

void CGridList::paintEvent(QPaintEvent* event)
{
    // The cells painted now are drawn again: their tips follow.
    const QRect painted = event->rect();
    // Cut cells inside the repainted area are dropped here; DrawCell records them again if they
    // are still cut.
    std::erase_if(m_cutCells, [&painted](const CutCell& cut) { return cut.cell.intersects(painted); });
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Color(GridColor::Window));
    int first = GetTopIndex();
    // last is inclusive: one row past a full page is painted too, so a partly visible bottom row
    // shows. An empty list paints no rows.
    int last = std::min(GetItemCount() - 1, first + GetCountPerPage());
    for (int row = first; row <= last; ++row) {
        QRect rect = ToQRect(GetItemRect(row));
        painter.save();
        // An owner's row drawer, when set, replaces the default cell drawing for every row.
        if (m_drawItem)
            m_drawItem(painter, row, rect);
        else
            DrawRowCells(painter, row, rect);
        painter.restore();
    }
    // Grid lines under each row.
    painter.setPen(Color(GridColor::ButtonFace));
    // The grid lines are drawn after all rows, so no row's fill covers them.
    for (int row = first; row <= last; ++row) {
        QRect rect = ToQRect(GetItemRect(row));
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
}

// ---- Events

bool CGridList::event(QEvent* event)
{
    // Tab goes through the grid's rules while no edit is in progress.
    if (QKeyEvent* tab = TabKeyPress(event); tab && TakesKey(GK_TAB)) {
        // When TakesKey refuses Tab, it falls through to Qt and moves the focus as usual.
        keyPressEvent(tab);
        return true;
    }
    if (ClaimPageKey(event))
        return true;
    return QAbstractScrollArea::event(event);
}

void CGridList::keyPressEvent(QKeyEvent* event)
{
    Call call(*this);
    // Ctrl or Shift held for a click or a key to come: rows selected
    // together stay as they are.
    const int key = event->key();
    // In a multi-select grid, pressing a modifier alone is swallowed, so it does not change the
    // rows already selected together.
    if (m_multiSelect &&
        (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta)) {
        event->accept();
        return;
    }
    GridKeyStroke stroke = GridKeyOf(event);
    if (!KeyPress(stroke.key, stroke.modifiers, stroke.ch)) {
        // Ignored keys go on to the parent widget.
        event->ignore();  // the dialog's: Escape, and Tab or Enter during an edit
        return;
    }
    event->accept();
}

void CGridList::mousePressEvent(QMouseEvent* event)
{
    Call call(*this);
    QPoint at = event->position().toPoint();
    // Only Shift and Ctrl go with a left click. Other buttons do nothing, but the event is still
    // accepted.
    unsigned modifiers = GM_NONE;
    if (event->modifiers() & Qt::ShiftModifier)
        modifiers |= GM_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        modifiers |= GM_CTRL;
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(at.x(), at.y(), modifiers);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(at.x(), at.y());
    event->accept();
}

void CGridList::mouseDoubleClickEvent(QMouseEvent* event)
{
    Call call(*this);
    QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(at.x(), at.y());
    event->accept();
}

// The Call scope closes before the base class scrolls, so the core has finished its work (such as
// ending an editor) before the bars move.
void CGridList::wheelEvent(QWheelEvent* event)
{
    {
        Call call(*this);
        OnScrollRequest();
    }
    QAbstractScrollArea::wheelEvent(event);
}

void CGridList::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Focus that returns from a popup or that the grid moved itself is ignored. A mouse reason
    // tells the core the focus came with a click.
    if (Syncing() || event->reason() == Qt::PopupFocusReason)
        return;
    Call call(*this);
    WindowFocusIn(event->reason() == Qt::MouseFocusReason);
}

void CGridList::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (Syncing() || event->reason() == Qt::PopupFocusReason)
        return;
    Call call(*this);
    WindowFocusOut();
}

void CGridList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The header is laid out on every resize, even during the widget's own layout. The rest waits
    // until that layout is over.
    LayoutHeader();
    if (m_layingOut)
        return;
    // The view may now hold the current cell differently; keep the scroll
    // position within the list.
    SetScrollPosition(GetScrollX(), GetTopIndex());
    SyncScrollBars();
}

bool CGridList::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // A scroll bar came or went: the columns that give way take the
        // room the window has now.
        if (!m_layingOut)
            ShareRoom();
        break;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        // Returning true keeps Qt's default tip away. ShowCutText hides any tip when the pointer
        // is not over a cut cell.
        ShowCutText(help->pos(), help->globalPos());
        return true;
    }
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CGridList::ShowCutText(const QPoint& at, const QPoint& global)
{
    for (const CutCell& cut : m_cutCells)
        if (cut.cell.contains(at)) {
            // The tip stays up only while the pointer remains in that cell's rectangle.
            QToolTip::showText(global, cut.text, viewport(), cut.cell);
            return;
        }
    QToolTip::hideText();
}

void CGridList::scrollContentsBy(int, int)
{
    // Qt's pixel scrolling of the viewport is not used. The bars' values go to the core as
    // absolute positions, ignoring the deltas.
    if (m_layingOut)
        return;
    SetScrollPosition(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// ---- CGridView

int CGridList::ClientWidth() const { return viewport()->width(); }

int CGridList::ClientHeight() const { return viewport()->height(); }

int CGridList::ListItemHeight() const { return fontMetrics().height(); }

int CGridList::TextWidth(std::string_view text) const { return fontMetrics().horizontalAdvance(platform::ToQt(text)); }

int CGridList::ScaledColumnWidth(int pixels) const { return platform::ScaledWidth(this, pixels); }

int CGridList::HeadingRoom(std::string_view header) const
{
    const int margin = m_header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header);
    // The same margins as the header's elision in the constructor, plus 4 pixels.
    return m_header->fontMetrics().horizontalAdvance(platform::ToQt(header)) + 2 * margin + 4;
}

// The same room DrawCell compares with the column width.
int CGridList::CellRoom(std::string_view text) const { return TextWidth(text) + 2 * kCellInset; }

void CGridList::FitDrawnCells()
{
    // The flag is cleared and the wanted widths are swapped out first. Cells painted while the
    // columns are fitted then start a new list and can queue another pass.
    m_fitQueued = false;
    std::vector<int> wanted;
    wanted.swap(m_wantedRoom);
    for (size_t column = 0; column < wanted.size(); ++column)
        FitColumn(static_cast<int>(column), wanted[column]);
}

void CGridList::RedrawRow(int row)
{
    platform::Rect rect = GetItemRect(row);
    // One pixel above and below the row, across the whole viewport, covers the grid line and the
    // cells drawn one pixel up.
    viewport()->update(QRect(0, rect.top - 1, viewport()->width(), rect.Height() + 2));
}

void CGridList::RedrawAll()
{
    SyncHeader();
    SyncScrollBars();
    viewport()->update();
}

void CGridList::SyncHeader()
{
    // Section resizes made here are marked with m_layingOut, so sectionResized does not report
    // them as the user's. Only sections whose size differs are resized.
    if (m_layingOut)
        return;
    m_layingOut = true;
    bool changed = m_headerModel->Sync();
    for (int c = 0; c < GetColumnCount(); ++c)
        if (m_header->sectionSize(c) != GetColumnWidth(c))
            m_header->resizeSection(c, GetColumnWidth(c));
    m_header->setOffset(GetScrollX());
    m_layingOut = false;
    // A new column count can change the header's height, so the header is laid out again once the
    // guard is lowered.
    if (changed)
        LayoutHeader();
}

void CGridList::SyncScrollBars()
{
    if (m_layingOut)
        return;
    // Setting ranges and values here fires actionTriggered and scrollContentsBy, which return
    // early while m_layingOut is set. The horizontal bar counts pixels; the vertical one counts
    // rows, a page being one screen of rows.
    m_layingOut = true;
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, MaxScrollX());
    h->setPageStep(std::max(1, ClientWidth()));
    h->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    h->setValue(GetScrollX());
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, MaxTopIndex());
    v->setPageStep(GetCountPerPage());
    v->setSingleStep(1);
    v->setValue(GetTopIndex());
    m_header->setOffset(GetScrollX());
    m_layingOut = false;
}

int CGridList::HeaderHeight() const { return m_header->sizeHint().height(); }

void CGridList::LayoutHeader()
{
    int height = HeaderHeight();
    // The viewport leaves a top margin as high as the header, and the header fills it, aligned
    // with the viewport's left and width.
    setViewportMargins(0, height, 0, 0);
    QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - height, area.width(), height);
}

void CGridList::FocusGrid()
{
    // m_syncing is raised around the call so that the focus change counts as the grid's own.
    ++m_syncing;
    setFocus(Qt::OtherFocusReason);
    --m_syncing;
}

void CGridList::OpenEditorWindow(CGridEditorCore& editor)
{
    QWidget* window = nullptr;
    // Only these three kinds open a window. For any other kind nothing opens and m_editorWindow
    // stays as it was.
    switch (editor.Kind()) {
    case GRID_TEXT: window = new CGridEdit(*this, editor); break;
    case GRID_VALUE: window = new CGridValueEdit(*this, editor); break;
    case GRID_CHOICE: window = new CGridCombo(*this, static_cast<CGridComboCore&>(editor)); break;
    default: return;
    }
    m_editorWindow = window;
    // EditorChanged gives the new window its geometry before it is shown.
    EditorChanged(editor);
    window->show();
    ++m_syncing;
    window->setFocus(Qt::OtherFocusReason);
    --m_syncing;
}

void CGridList::EditorChanged(CGridEditorCore&)
{
    if (auto* edit = dynamic_cast<CGridEdit*>(m_editorWindow.data()))
        edit->Refresh();
    else if (auto* combo = dynamic_cast<CGridCombo*>(m_editorWindow.data()))
        combo->Refresh();
}

void CGridList::CloseEditorWindow(CGridEditorCore&)
{
    QWidget* window = m_editorWindow;
    if (!window)
        return;
    // The pointer is cleared and the window is detached first, so nothing reaches the core through
    // it while it is being hidden.
    m_editorWindow = nullptr;
    if (auto* edit = dynamic_cast<CGridEdit*>(window))
        edit->Detach();
    else if (auto* combo = dynamic_cast<CGridCombo*>(window))
        combo->Detach();
    ++m_syncing;
    // An editor that still holds the focus (its window went inactive) hands
    // it to the grid, so that hiding it does not pass it to another control.
    if (window->window()->focusWidget() == window)
        setFocus(Qt::OtherFocusReason);
    window->hide();
    --m_syncing;
    // deleteLater keeps the window alive until control returns to the event loop, so a handler of
    // that window that led here can finish.
    window->deleteLater();
}

void CGridList::Sound(GridSound sound)
{
    // An error gives the stop beep; any other sound gives the default one.
    platform::BeepKind kind = sound == GridSound::Error ? platform::BeepKind::Stop : platform::BeepKind::Default;
    platform::CurrentPrompter().Beep(kind);
}
