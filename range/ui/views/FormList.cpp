/*
 * Shows one row per listed lane in an owner-drawn grid whose columns depend on the view number
 * given to BuildColumns. BuildColumns picks the column codes, rebuilds the grid only when they
 * changed, then calls FitColumns and FillRows. FitColumns sizes the columns to the viewport,
 * dropping to smaller letter sizes and finally hiding the series' names if needed; it caches what
 * it fitted for in m_fittedFor, so the frequent calls from FillRows, RedrawRows and OnSize cost
 * nothing when nothing changed. DrawRow paints each cell from LaneCells. No cell is ever edited:
 * clicks on cells and headers go to OnItemClick and OnHeaderClick, which toggle shot flags,
 * simulate or send lift commands.
 */
#include "range/ui/views/FormList.h"

#include "foundation/grid/GridMessages.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/UiText.h"
#include "platform/ui/draw/DrawSurface.h"
#include "range/base/RangeObjects.h"
#include "range/lanes/ShotFlags.h"
#include "range/run/RangeControl.h"
#include "range/ui/views/FrameNavigation.h"
#include "range/ui/views/LaneImages.h"
#include "range/ui/views/ViewActions.h"
#include "range/views/LaneCells.h"
#include "range/views/LaneColumns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// The single grid fills the whole view.
const ControlTemplate kFormListControls[] = {
    {.id = CFormList::IDC_LIST, .kind = ControlKind::Custom, .row = 0, .col = 0, .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kFormListTemplate{.id = CFormList::IDD, .cx = 300, .cy = 200, .controls = kFormListControls};
const platform::TemplateListing kFormListListed{kFormListTemplate, __FILE__};

// Rows are 17 pixels high, or as high as the font needs.
constexpr int kRowHeight = 17;
// The list's letter in points: its own, then the smaller ones a narrow list
// takes to keep what the view is for in sight.
constexpr double kListPoints[] = {8.0, 7.5, 7.0};

// Window and window text come from the grid's own palette; every other colour is a 0xRRGGBB value,
// so 0x336699 gives red 0x33, green 0x66, blue 0x99.
QColor ColourOf(LaneCells::Colour colour, const CGridList& grid)
{
    switch (colour) {
    case LaneCells::Colour::Window: return grid.Color(GridColor::Window);
    case LaneCells::Colour::WindowText: return grid.Color(GridColor::WindowText);
    default: {
        uint32_t rgb = LaneCells::Rgb(colour);
        return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    }
}

}  // namespace

// The row height follows the font: a font 13 pixels high keeps the 17-pixel rows, one 15 pixels
// high gives 19. Event filters on the grid's viewport and its header's viewport feed clicks and
// header tips to eventFilter.
CFormList::CFormList(RangeObjects& objects, RangeControl& range, FrameNavigation& navigation, ViewActions& actions,
                     QWidget* parent)
    : platform::FormView(kFormListTemplate, parent),
      m_obj(objects),
      m_range(range),
      m_navigation(navigation),
      m_actions(actions)
{
    // The lists' font: the kit's stand-in for the dialogs' sans serif.
    m_font = QFont(platform::FontFamilyFor("MS Sans Serif"));
    m_font.setPointSize(8);
    m_grid = new CGridList(this);
    SetCustomControl(IDC_LIST, m_grid);
    m_grid->SetControlId(IDC_LIST);
    m_grid->setFont(m_font);
    m_grid->SetRowHeight(std::max(kRowHeight, QFontMetrics(m_font).height() + 4));
    m_grid->SetDrawItem([this](QPainter& p, int row, const QRect& r) { DrawRow(p, row, r); });
    m_grid->viewport()->installEventFilter(this);
    if (QHeaderView* header = m_grid->findChild<QHeaderView*>())
        header->viewport()->installEventFilter(this);
    // The grid starts two pixels below the view's top.
    if (layout())
        layout()->setContentsMargins(0, 2, 0, 0);
}

CFormList::~CFormList() = default;

void CFormList::OnInitialUpdate()
{
    // The base initial update runs before m_initialised is set.
    platform::FormView::OnInitialUpdate();
    m_initialised = true;
}

// Columns outside the list give code 0, which the click handlers treat as nothing to do.
uint8_t CFormList::CodeOf(int column) const
{
    return column >= 0 && column < static_cast<int>(m_codes.size()) ? m_codes[static_cast<size_t>(column)] : 0;
}

void CFormList::BuildColumns(int view)
{
    ++builds;
    // The code of the first column after the fixed ones is handed to ViewCodes; with no such
    // column it is 0.
    uint8_t previous = m_codes.size() > LaneColumns::kFixedColumns ? m_codes[LaneColumns::kFixedColumns] : 0;
    std::vector<uint8_t> codes = LaneColumns::ViewCodes(view, previous);
    RangeObjects& obj = m_obj;
    // Holds what the column choice depends on besides the view: language, target types, the
    // start-number option and whether the motor setting is on.
    LaneColumns::ColumnContext context;
    context.language = &obj.language;
    context.types = &obj.targetTypes;
    context.startNumbers = obj.Options().IsOn(CompOptions::StartNumbers);
    context.motor = obj.RangeInt(RangeItems::kMotor) != 0;
    std::vector<LaneColumns::Column> columns;
    for (uint8_t code : codes)
        columns.push_back(LaneColumns::ColumnOf(code, context));
    // The same columns again (a start-up or a language that names them as
    // before): the grid keeps them and their widths, and only the rows are
    // filled anew. Measuring the texts for the widths is the list's dearest
    // work.
    if (view == m_view && codes == m_codes && columns == m_columns &&
        m_grid->GetColumnCount() == static_cast<int>(columns.size())) {
        FitColumns();
        FillRows();
        return;
    }
    // Columns are removed from the last one, and each new column starts at width 0, since
    // FitColumns sets every width.
    m_view = view;
    m_codes = std::move(codes);
    m_columns = std::move(columns);
    while (m_grid->GetColumnCount() > 0)
        m_grid->DeleteColumn(m_grid->GetColumnCount() - 1);
    m_grid->m_columns.clear();
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const LaneColumns::Column& column = m_columns[i];
        int c = static_cast<int>(i);
        m_grid->InsertColumn(c, column.header, column.right ? GridAlign::Right : GridAlign::Left, 0);
        m_grid->SetColumnType(c, 0, 0);
        m_grid->Column(c)->m_leftAlign = column.right ? 0 : 1;
    }
    // Clearing m_fittedFor stops FitColumns from skipping the new columns as already fitted.
    m_fittedFor = {};
    FitColumns();
    FillRows();
}

// The fit is keyed on viewport width, the sorted distinct value systems of the listed lanes and
// the decimal separator; while all three stay the same, widths and headers are left alone.
void CFormList::FitColumns()
{
    if (m_columns.empty())
        return;
    const int room = m_grid->viewport()->width();
    std::vector<int> systems;
    for (int lane : LaneCells::ListedLanes(m_obj))
        systems.push_back(m_obj.lanes[lane].card.valueSystem);
    std::sort(systems.begin(), systems.end());
    systems.erase(std::unique(systems.begin(), systems.end()), systems.end());
    const FittedFor now{room, systems, m_obj.comp.decimalSeparator};
    if (now == m_fittedFor)
        return;
    m_fittedFor = now;

    LaneColumns::FitRoom fit;
    fit.room = room;
    fit.view = m_view;
    // Shot texts are collected for each value system in use, so the shot columns are measured
    // against every format a listed lane shows.
    for (int system : systems) {
        std::vector<std::string> shapes = LaneColumns::ShotShapes([&](int value) {
            std::string text;
            m_obj.comp.ValueText(value, system, text);
            return text;
        });
        fit.shotTexts.insert(fit.shotTexts.end(), shapes.begin(), shapes.end());
    }
    // The list's own letter while the view fits; on a narrow list a smaller
    // one, down to the least that still reads, before the series' names give
    // way entirely.
    LaneColumns::Fitting fitting;
    QFont font = m_font;
    // Sizes 8, 7.5 and 7 points are tried in turn, and the first that keeps the view in sight
    // wins. If even 7 points fails, the fit is redone at that size with names hidden, and that
    // result stands.
    for (size_t step = 0; step < std::size(kListPoints); ++step) {
        font.setPointSizeF(kListPoints[step]);
        QFontMetrics metrics(font);
        auto width = [&](std::string_view text) { return metrics.horizontalAdvance(platform::ToQt(text)); };
        std::vector<int> own;
        for (const LaneColumns::Column& column : m_columns)
            own.push_back(LaneColumns::ColumnWidth(column, width));
        fit.hideNames = false;
        fitting = LaneColumns::FitWidths(m_columns, own, fit, width);
        if (fitting.inSight)
            break;
        if (step + 1 == std::size(kListPoints)) {
            fit.hideNames = true;
            fitting = LaneColumns::FitWidths(m_columns, own, fit, width);
        }
    }
    // The font kept is the last one tried, which may change the row height.
    SetListFont(font);
    // A column that gave way heads itself shortened, whole in its tip.
    const QFontMetrics metrics(font);
    auto width = [&](std::string_view text) { return metrics.horizontalAdvance(platform::ToQt(text)); };
    // Widths and headers are written only where they differ, so a refit that changes nothing does
    // not disturb the grid.
    for (size_t i = 0; i < fitting.widths.size() && static_cast<int>(i) < m_grid->GetColumnCount(); ++i) {
        const int c = static_cast<int>(i);
        if (m_grid->GetColumnWidth(c) != fitting.widths[i])
            m_grid->SetColumnWidth(c, fitting.widths[i]);
        const std::string header = LaneColumns::HeaderIn(m_columns[i].header, fitting.widths[i], width);
        if (m_grid->GetColumnHeader(c) != header)
            m_grid->SetColumnHeader(c, header);
    }
}

// Returns early when the view font and the grid's font already match; otherwise it sets the font,
// recomputes the row height and repaints.
void CFormList::SetListFont(const QFont& font)
{
    if (font == m_font && m_grid->font() == font)
        return;
    m_font = font;
    m_grid->setFont(m_font);
    m_grid->SetRowHeight(std::max(kRowHeight, QFontMetrics(m_font).height() + 4));
    m_grid->viewport()->update();
}

// Rows are rebuilt in ListedLanes order, each with its lane number as text and item data.
// FitColumns runs afterwards because the set of lanes decides which value systems the shot columns
// must fit.
void CFormList::FillRows()
{
    m_grid->DeleteAllItems();
    std::vector<int> lanes = LaneCells::ListedLanes(m_obj);
    for (size_t i = 0; i < lanes.size(); ++i) {
        int row = m_grid->InsertItem(static_cast<int>(i), std::to_string(lanes[i]));
        m_grid->SetItemData(row, lanes[i]);
    }
    // Rows can be selected, never edited.
    m_grid->m_rowCount = static_cast<int16_t>(lanes.size());
    FitColumns();
    m_grid->RedrawItems(0, m_grid->GetItemCount() - 1);
}

// Gives lane 0 for rows outside the list; DrawRow and the click handlers treat 0 as no lane.
int CFormList::LaneOfRow(int row) const
{
    return row >= 0 && row < m_grid->GetItemCount() ? static_cast<int>(m_grid->GetItemData(row)) : 0;
}

// Finds the first row whose lane is at least firstLane and the last whose lane is at most
// lastLane, so rows must run in rising lane order. With lanes 1, 2, 5, 7 and the range 2 to 5,
// rows 1 and 2 are redrawn; with no match only the refit happens.
void CFormList::RedrawRows(int firstLane, int lastLane)
{
    int first = -1, last = -1;
    for (int row = 0; row < m_grid->GetItemCount(); ++row) {
        int lane = LaneOfRow(row);
        if (first < 0 && lane >= firstLane)
            first = row;
        if (lane <= lastLane)
            last = row;
    }
    // A lane that took another value system may need wider shot columns.
    FitColumns();
    if (first >= 0 && last >= first)
        m_grid->RedrawItems(first, last);
}

// Each cell is clipped to its own rectangle, filled with its background, given a left edge in the
// button face colour, then its text.
void CFormList::DrawRow(QPainter& painter, int row, const QRect& rect)
{
    RangeObjects& obj = m_obj;
    const int lane = LaneOfRow(row);
    if (lane == 0)
        return;
    painter.setFont(m_font);
    // The cells sit one pixel up, so that the grid line below each row shows.
    QRect item = rect.translated(0, -1);
    for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
        int left = item.left() + m_grid->ColumnLeft(column);
        // A cell is cut at the row's right edge; a column wholly past it is skipped.
        int right = std::min(item.right() + 1, left + m_grid->GetColumnWidth(column));
        if (right <= left)
            continue;
        QRect cell(left, item.top(), right - left, item.height());
        uint8_t code = CodeOf(column);
        LaneCells::Colours colours = LaneCells::ColoursOf(obj, lane, code);
        painter.save();
        painter.setClipRect(cell, Qt::IntersectClip);
        painter.fillRect(cell, ColourOf(colours.background, *m_grid));
        painter.setPen(m_grid->Color(GridColor::ButtonFace));
        painter.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
        painter.setPen(ColourOf(colours.text, *m_grid));
        // The first column draws the lane's status image in its right 16 pixels and right-aligns
        // the text in the space left of it.
        if (column == 0) {
            const QPixmap& image = LaneImages::Image(LaneCells::StatusImage(obj, lane));
            painter.drawPixmap(QRect(cell.right() + 1 - 16, cell.top() + 1, LaneImages::kWidth, LaneImages::kHeight),
                               image);
            QRect number = cell.adjusted(0, 0, -19, 0);
            painter.drawText(number, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             platform::ToQt(LaneCells::Text(obj, lane, code)));
        } else {
            const CGridColumn* def = m_grid->Column(column);
            bool leftAligned = def && def->m_leftAlign;
            // Text keeps 3 pixels from the edge it is aligned to and is cut off with an ellipsis
            // when it does not fit.
            QRect area = leftAligned ? cell.adjusted(3, 0, 0, 0) : cell.adjusted(0, 0, -3, 0);
            QString text = painter.fontMetrics().elidedText(platform::ToQt(LaneCells::Text(obj, lane, code)),
                                                            Qt::ElideRight, std::max(0, area.width()));
            painter.drawText(area,
                             Qt::AlignVCenter | Qt::TextSingleLine | (leftAligned ? Qt::AlignLeft : Qt::AlignRight),
                             text);
        }
        painter.restore();
    }
}

// The cases are checked in order: in view 3 with the super final on, a shot column toggles that
// shot's flag (codes count shots from 1, flags from 0); otherwise a fixed column simulates the
// lane; in view 5 a lift column sends that lift for the lane.
void CFormList::OnItemClick(int row, int column)
{
    int lane = LaneOfRow(row);
    uint8_t code = CodeOf(column);
    if (lane == 0 || code == 0)
        return;
    RangeObjects& obj = m_obj;
    bool flags = obj.CompInt(CompSettings::kSuperFinal) != 0;
    if (m_view == 3 && flags && LaneColumns::IsShot(code))
        m_range.shotFlags.ToggleShotFlag(lane, code - 1, ShotFlags::kToggle);
    else if (column < LaneColumns::kFixedColumns)
        m_actions.OnSimulate(lane);
    else if (m_view == 5 && LaneColumns::IsLift(code))
        m_range.commands.SendLift(lane, code);
}

// A fixed column header simulates with lane 0. In view 3 with the super final on, a shot header
// sets the flag on the lane LowestShotLane picks from the rows in display order. In view 5 a lift
// header sends the lift with lane 0.
void CFormList::OnHeaderClick(int column)
{
    uint8_t code = CodeOf(column);
    RangeObjects& obj = m_obj;
    bool flags = obj.CompInt(CompSettings::kSuperFinal) != 0;
    if (column >= 0 && column < LaneColumns::kFixedColumns) {
        m_actions.OnSimulate(0);
    } else if (m_view == 3 && flags && LaneColumns::IsShot(code)) {
        std::vector<int> lanes;
        for (int row = 0; row < m_grid->GetItemCount(); ++row)
            lanes.push_back(LaneOfRow(row));
        int lane = m_range.shotFlags.LowestShotLane(lanes, code - 1);
        if (lane != 0)
            m_range.shotFlags.ToggleShotFlag(lane, code - 1, ShotFlags::kSet);
    } else if (m_view == 5 && LaneColumns::IsLift(code)) {
        m_range.commands.SendLift(0, code);
    }
}

intptr_t CFormList::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    // Notices from any other control return 0 without reaching the base view.
    if (lParam != IDC_LIST)
        return 0;
    switch (static_cast<unsigned>(message)) {
    case WM_GRID_SELCHANGE:
        m_grid->m_editMode = 0;
        return 0;
    case WM_GRID_BEGINEDIT:
        // No cell of the list is edited.
        m_grid->m_editMode = 0;
        // The edit mode is reset and -1 returned for every begin-edit, so no cell of the list is
        // opened for editing.
        return -1;
    case WM_GRID_ENDEDIT:
        return 0;
    case WM_GRID_HEADERCLICK:
        OnHeaderClick(static_cast<int>(wParam));
        return 0;
    default:
        return 0;
    }
}

// Header tooltips show a column's full header only while its shown header differs from it;
// otherwise any tip is hidden and the event is still consumed.
bool CFormList::eventFilter(QObject* watched, QEvent* event)
{
    // The whole header of a column that shows it shortened.
    QHeaderView* header = m_grid->findChild<QHeaderView*>();
    if (header && watched == header->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int c = header->logicalIndexAt(help->pos());
        if (c >= 0 && c < static_cast<int>(m_columns.size()) &&
            m_grid->GetColumnHeader(c) != m_columns[static_cast<size_t>(c)].header) {
            QToolTip::showText(help->globalPos(), platform::ToQt(m_columns[static_cast<size_t>(c)].header), header);
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // A left-button release on a cell goes to OnItemClick, and the event still continues to the
    // base filter.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            QPoint at = mouse->position().toPoint();
            GridHit hit = m_grid->SubItemHitTest(at.x(), at.y());
            if (hit.row >= 0 && hit.column >= 0)
                OnItemClick(hit.row, hit.column);
        }
    }
    return platform::FormView::eventFilter(watched, event);
}

// The new size is read from the viewport inside FitColumns, so cx and cy go unused; the selected
// row is scrolled back into view.
void CFormList::OnSize(int cx, int cy)
{
    FitColumns();
    int selected = m_grid->GetSelectedItem();
    if (selected >= 0)
        m_grid->EnsureVisible(selected);
}

// Help for any control goes to the frame navigation, and the request always counts as handled.
bool CFormList::OnHelpInfo(int controlId)
{
    m_navigation.HelpAt(this, controlId);
    return true;
}
