// One element's panel: the texts and values of its boxes, the shot list,
// the series table, the sub-sums and the place; the face is PicturePainterFaces.cpp.
#include <algorithm>
#include <cstdio>

#include "display/draw/PicturePainter.h"
#include "display/layout/PanelLayout.h"
#include "display/layout/PanelTexts.h"
#include "display/layout/PictureLayout.h"
#include "display/model/VisEvent.h"

using platform::Rect;
using namespace PanelLayout;

namespace {

// This bit in redrawMask asks for the cell frame. A full redraw's -1 has it set too, so the frame
// comes with it.
constexpr int kWholeMask = 0x40000000;
// kThinGrid is the frame kind used, together with side bits, for the lines between grid cells.
constexpr int kThinGrid = Graphic::kFrameThin;

}  // namespace

// FramedBox clears State bit 2 before drawing. The face box is the one box drawn with that bit set
// instead, in DrawPanel.
void PicturePainter::FramedBox(CGraphicStyle& box)
{
    // A box drawn again shows its new value on its own background, never
    // over the old one.
    box.State &= ~2;
    m_graphic.DrawBox(box);
}

// DrawValue takes a value in hundredths. FormatValue picks the shown value and divisor, and any
// divisor above 1 is drawn as a decimal, otherwise the value is drawn as a whole number.
void PicturePainter::DrawValue(const CGraphicStyle& style, int hundredths, int valueSystem)
{
    PanelTexts::ValueFormat f = PanelTexts::FormatValue(hundredths, valueSystem);
    if (f.divisor > 1)
        m_graphic.DrawDecimal(style, f.value, f.divisor, -1);
    else
        m_graphic.DrawNumber(style, f.value, -1, 0);
}

// DrawPanel draws the boxes whose bits are set in redrawMask; a negative mask means the whole
// panel. Placeholders get only their fill and frame, and panels with an error get their message.
// messageShown records whether that message is on screen, so a panel leaving the error state is
// drawn whole. The mask is always 0 on return.
void PicturePainter::DrawPanel(CVisTarget& t, bool window)
{
    CVisPicture* pic = Picture();
    if (!pic)
        return;
    // Nothing due and no message coming or going: every tick asks each
    // panel, and most have nothing to draw.
    if (t.redrawMask == 0 && t.HasError() == t.messageShown)
        return;
    if (window && BeginDraw(true) != 0) {
        EndDraw(true);
        return;
    }
    const CGraphicStyle& base = pic->baseStyle;
    CGraphicStyle* boxes = t.panelBoxes;
    // 2.
    boxes[kName].BackColour = t.verification == 1 ? 0x00FFFF : (t.verification == 2 ? 0x0000FF : base.BackColour);
    if (PictureLayout::IsPlaceholder(t)) {
        // 3.
        if (t.redrawMask < 0)
            m_graphic.FillBox(t.cell, base.BackColour, base.Frame);
        if (t.redrawMask & kWholeMask)
            m_graphic.DrawFrame(t.cell, Graphic::kGrey, base.Frame);
    } else if (t.HasError()) {
        // 4. A panel that has just got its error shows it at once.
        if (t.redrawMask < 0 || !t.messageShown)
            DrawPanelMessage(t, false);
        t.messageShown = true;
    } else {
        // A panel that showed an error is drawn whole again.
        if (t.messageShown)
            t.redrawMask = -1;
        t.messageShown = false;
        // 5.
        if (t.redrawMask < 0) {
            m_graphic.FillBox(t.cell, base.BackColour, base.Frame);
            t.faceRedraw = t.listRedraw = true;
            // Any negative mask is normalised to -1, setting every bit. For example, a mask of
            // only the sign bit then also asks for the frame and all boxes.
            t.redrawMask = -1;
        }
        if (t.redrawMask & kWholeMask)
            m_graphic.DrawFrame(t.cell, Graphic::kGrey, base.Frame);
        const int F = t.viewFlags;
        // A box is drawn only when both redrawMask and viewFlags carry its bit, so boxes hidden by
        // the view are skipped even on a full redraw.
        auto due = [&](int bit) { return (t.redrawMask & F & bit) != 0; };
        const int system = t.card.valueSystem;
        // 6.
        if (due(ViewBits::kLane)) {
            FramedBox(boxes[kLane]);
            m_graphic.DrawNumber(boxes[kLane], t.values[CVisTarget::kValLane].number, -1, 0);
        }
        // The loop relies on boxes kName+k, values kValName+k and bits 1<<k lining up for the five
        // text boxes.
        for (int k = 0; k < 5; ++k) {
            if (!due(1 << k))
                continue;
            FramedBox(boxes[kName + k]);
            m_graphic.DrawFittedText(boxes[kName + k], t.values[CVisTarget::kValName + k].text);
        }
        // The shot count is never drawn for series of one shot.
        if (due(ViewBits::kShotCount) && t.seriesShots != 1) {
            FramedBox(boxes[kShotCount]);
            m_graphic.DrawNumber(boxes[kShotCount], t.values[CVisTarget::kValShotCount].number, -1, 0);
        }
        // 7. The face, zoomed out when new shots need it.
        if (due(ViewBits::kFace)) {
            if (t.redrawMask < 0) {
                boxes[kFace].State |= 2;
                m_graphic.DrawBox(boxes[kFace]);
            }
            bool redraw = t.faceRedraw;
            // ChooseZoom is asked from the first shot not yet drawn. Any answer but -1 forces a
            // full face redraw, after which lastShotDrawn restarts at 0.
            if (!redraw && ChooseZoom(t, t.lastShotDrawn + 1) != -1)
                redraw = true;
            if (redraw) {
                ChooseZoom(t, 0);
                DrawFace(t);
                DrawRings(t, true);
                t.lastShotDrawn = 0;
            }
            // Rings are drawn again over the shots only when DrawShots reports it drew some.
            if (DrawShots(t) > 0)
                DrawRings(t, false);
            t.faceRedraw = false;
            // Every face draw clears the face bit and queues the place disc. The mask stays
            // negative on a full redraw.
            t.redrawMask = (t.redrawMask & ~ViewBits::kFace) | ViewBits::kPlace;
        }
        // 8.
        if (due(ViewBits::kShotList)) {
            if (t.redrawMask < 0)
                m_graphic.DrawBox(boxes[kShotList]);
            // The whole list is cleared and refitted on relayout or after a full panel redraw;
            // otherwise only the cells are rewritten.
            const bool full = t.relayout || t.listRedraw;
            if (full)
                m_graphic.FillBox(boxes[kShotList].Rect, boxes[kShotList].BackColour, boxes[kShotList].Frame);
            DrawShotList(t, full);
            t.listRedraw = false;
        }
        if (due(ViewBits::kPlace)) {
            DrawPlaceDisc(t);
            t.redrawMask &= ~ViewBits::kPlace;
        }
        if (due(ViewBits::kSeriesTable) && PanelLayout::SeriesTableWanted(t)) {
            FramedBox(boxes[kSeriesTable]);
            DrawSeriesTable(t);
        }
        if (due(ViewBits::kSubSums)) {
            FramedBox(boxes[kSubSums]);
            DrawSums(t);
        }
        if (due(ViewBits::kPreviousTotal)) {
            FramedBox(boxes[kPreviousTotal]);
            DrawValue(boxes[kPreviousTotal], t.values[CVisTarget::kValPreviousTotal].number, system);
        }
        if (due(ViewBits::kSeriesSum)) {
            FramedBox(boxes[kSeriesSum]);
            const Rect& r = boxes[kSeriesSum].Rect;
            // An element without a face and with no series shots shows a corner mark instead of a
            // sum.
            if (!PictureLayout::IsFaceElement(t) && t.seriesShots == 0)
                DrawCornerMark(r, std::min(r.Width(), r.Height()), boxes[kSeriesSum].TextColour);
            else
                DrawValue(boxes[kSeriesSum], t.values[CVisTarget::kValSeriesSum].number, system);
        }
        if (due(ViewBits::kTotal)) {
            FramedBox(boxes[kTotal]);
            DrawTotalBox(t);
        }
    }
    // 9.
    if (window)
        EndDraw(true);
    // The mask is reset on every path, so the next call returns early until new bits are set or
    // the error state changes.
    t.redrawMask = 0;
}

void PicturePainter::DrawTotalBox(CVisTarget& t)
{
    const CGraphicStyle& box = t.panelBoxes[kTotal];
    // A nonzero statusCode replaces the total number with the total's text.
    if (t.statusCode != 0)
        m_graphic.DrawBoxText(box, t.values[CVisTarget::kValTotal].text, 100, Graphic::kAlignCentre);
    else
        DrawValue(box, t.values[CVisTarget::kValTotal].number, t.card.valueSystem);
}

// DrawCornerMark fills a right triangle in the top-right corner of r, with legs a along the top
// and right edges. For example, with right 100, top 10 and a 20, the points are (99,10), (99,30)
// and (79,10). It draws on m_dc directly, so it needs an open graphic, and it puts the old brush
// back.
void PicturePainter::DrawCornerMark(const Rect& r, int a, uint32_t colour)
{
    if (a <= 0 || Graphic::IsEmpty(r) || !m_graphic.IsOpen())
        return;
    platform::DrawSurface& dc = *m_dc;
    const platform::DrawBrush old = dc.SelectBrush(platform::DrawBrush::SolidOf(colour));
    const int x = r.right - 1, y = r.top;
    dc.BeginPath();
    dc.MoveTo(x, y);
    dc.LineTo(x, y + a);
    dc.LineTo(x - a, y);
    dc.LineTo(x, y);
    dc.EndPath();
    dc.StrokeAndFillPath();
    dc.SelectBrush(old);
}

void PicturePainter::DrawPlaceDisc(CVisTarget& t)
{
    const int place = t.values[CVisTarget::kValPlace].number;
    const CGraphicStyle& box = t.panelBoxes[kPlace];
    // A lane outside the ranking has no place to show.
    if (place <= 0 || Graphic::IsEmpty(box.Rect) || !m_graphic.IsOpen())
        return;
    // Places 1 to 3 have their own colours, and every higher place shares one.
    const uint32_t colour = Colour(place == 1 ? VisItems::kPlace1
                                              : place == 2 ? VisItems::kPlace2
                                                           : place == 3 ? VisItems::kPlace3 : VisItems::kOtherPlaces);
    // The disc sits in the largest square at the box's bottom-right. For example, a 60×40 box
    // gives a 40×40 square at its right edge.
    const int side = std::min(box.Rect.Width(), box.Rect.Height());
    CGraphicStyle square = box;
    square.Rect = {box.Rect.right - side, box.Rect.bottom - side, box.Rect.right, box.Rect.bottom};
    square.Frame = 0;
    square.TextColour = Graphic::ContrastColour(colour);
    square.BackColour = colour;
    platform::DrawSurface& dc = *m_dc;
    const platform::DrawBrush old = dc.SelectBrush(platform::DrawBrush::SolidOf(colour));
    dc.Ellipse(square.Rect);
    dc.SelectBrush(old);
    m_graphic.DrawNumber(square, place, 100, Graphic::kAlignCentre);
}

// CellFrames draws only the top and left sides of cells not on the area's outer edge. Each inner
// line is drawn once, and the outer edge is left to the box frame.
void PicturePainter::CellFrames(const Rect& area, int columns, int rows, bool byColumns, int count)
{
    for (int n = 1; n <= count; ++n) {
        const Rect cell = Graphic::GridCell(area, n, columns, rows, byColumns);
        if (Graphic::IsEmpty(cell))
            continue;
        int sides = 0;
        if (cell.top != area.top)
            sides |= Graphic::kSideTop;
        if (cell.left != area.left)
            sides |= Graphic::kSideLeft;
        if (sides)
            m_graphic.DrawFrame(cell, Graphic::kGrey, kThinGrid | sides);
    }
}

void PicturePainter::DrawShotList(CVisTarget& t, bool full)
{
    CGraphicStyle& box = t.panelBoxes[kShotList];
    const Rect R = Graphic::InnerRect(box.Rect, box.Frame);
    if (Graphic::IsEmpty(R))
        return;
    // On a full draw the fitted shape's column count is stored. Partial draws reuse it, so cells
    // keep their places between full draws.
    PanelTexts::ShotListShape shape = PanelTexts::ListShape(t, R.Width(), R.Height());
    if (full) {
        t.listColumns = shape.columns;
    } else {
        // For example, with listColumns 3 and perPage 12, the page is capped at 10, giving rows
        // (10+2)/3 = 4 and byColumns true. The floor of 1 guards the division when no column count
        // has been stored.
        shape.columns = std::max(t.listColumns, 1);
        shape.rows = (std::min(shape.perPage, 10) + shape.columns - 1) / shape.columns;
        shape.byColumns = shape.columns < shape.rows;
    }
    const int cells = shape.columns * shape.rows;
    const bool gridLines = Graphic::FrameKindOf(box.Frame) != 0;
    if (full) {
        // The font is fitted only on full draws; partial draws reuse box.FontKey from the last
        // full draw.
        box.FontKey = m_graphic.FitFont(Graphic::GridCell(R, 1, shape.columns, shape.rows, shape.byColumns),
                                        shape.chars, (box.Options & 2) != 0);
        if (gridLines)
            CellFrames(R, shape.columns, shape.rows, shape.byColumns, cells);
    }
    const int highest = m_data.targetTypes.GetHighestRing(EffectiveType(t));
    const int system = t.card.valueSystem;
    // Shots are listed from firstListShot up to currentShotCount, at most one per cell; a
    // firstListShot below 1 lists nothing.
    for (int n = t.firstListShot, k = 1; n >= 1 && n <= t.currentShotCount && k <= cells; ++n, ++k) {
        CGraphicStyle cell = box;
        cell.Rect = Graphic::GridCell(R, k, shape.columns, shape.rows, shape.byColumns);
        cell.Frame = 0;
        if (gridLines) {
            if (cell.Rect.top != R.top)
                cell.Frame |= kThinGrid | Graphic::kSideTop;
            if (cell.Rect.left != R.left)
                cell.Frame |= kThinGrid | Graphic::kSideLeft;
        }
        // The values alone are written again on their own background.
        if (!full)
            m_graphic.FillBox(cell.Rect, box.BackColour, cell.Frame);
        const PanelTexts::ShotCell c = PanelTexts::ListCell(t, n, shape, highest);
        if (c.marked)
            cell.TextColour = Colour(VisItems::kHighlight);
        const char* star = c.value.star ? "*" : "";
        // Numbered lists write a right-aligned label and then the value with its decimals. Systems
        // 6 and 2 get FormatValue's decimal. Others show whole points, so 1045 hundredths shows as
        // 10.
        if (shape.numbered) {
            m_graphic.DrawBoxText(cell, c.label, c.labelAt, Graphic::kAlignRight);
            PanelTexts::ValueFormat f = PanelTexts::FormatWithDecimals(c.value.value, system);
            m_graphic.DrawDecimal(cell, f.value, f.divisor, 100, star);
        } else if (system == 6 || system == 2) {
            PanelTexts::ValueFormat f = PanelTexts::FormatValue(c.value.value, system);
            m_graphic.DrawDecimal(cell, f.value, f.divisor, 100, star);
        } else {
            m_graphic.DrawNumber(cell, c.value.value / 100, 100, Graphic::kAlignCentre, star);
        }
    }
}

// DrawSeriesTable takes its cells from SeriesTableCells, and sums runs parallel to values. A value
// of -1 leaves its cell empty, and sum cells carry a left-aligned "=".
void PicturePainter::DrawSeriesTable(CVisTarget& t)
{
    const CGraphicStyle& box = t.panelBoxes[kSeriesTable];
    const Rect R = Graphic::InnerRect(box.Rect, box.Frame);
    if (Graphic::IsEmpty(R))
        return;
    const PanelTexts::SeriesTable table = PanelTexts::SeriesTableCells(t, R.Width(), R.Height());
    if (table.values.empty() || table.columns < 1 || table.rows < 1)
        return;
    const Rect first = Graphic::GridCell(R, 1, table.columns, table.rows, table.byColumns);
    const bool bold = (box.Options & 2) != 0;
    const int key = m_graphic.FitFont(first, table.chars, bold);
    // In a matrix, sums get a font fitted for one more character, leaving room for the "=".
    const int sumKey = table.matrix ? m_graphic.FitFont(first, table.chars + 1, bold) : key;
    const bool gridLines = Graphic::FrameKindOf(box.Frame) != 0;
    if (gridLines)
        CellFrames(R, table.columns, table.rows, table.byColumns, table.columns * table.rows);
    for (size_t i = 0; i < table.values.size(); ++i) {
        const int v = table.values[i];
        if (v == -1)
            continue;
        CGraphicStyle cell = box;
        cell.Rect = Graphic::GridCell(R, static_cast<int>(i) + 1, table.columns, table.rows, table.byColumns);
        cell.Frame = 0;
        if (gridLines) {
            if (cell.Rect.top != R.top)
                cell.Frame |= kThinGrid | Graphic::kSideTop;
            if (cell.Rect.left != R.left)
                cell.Frame |= kThinGrid | Graphic::kSideLeft;
        }
        cell.Align = Graphic::kAlignRight;
        cell.FontKey = table.sums[i] ? sumKey : key;
        if (table.sums[i])
            m_graphic.DrawBoxText(cell, "=", 0, Graphic::kAlignLeft);
        DrawValue(cell, v, t.card.valueSystem);
    }
}

void PicturePainter::DrawSums(CVisTarget& t)
{
    // DrawSums draws nothing while the event's superMode is nonzero.
    if (t.event && t.event->superMode != 0)
        return;
    const CGraphicStyle& box = t.panelBoxes[kSubSums];
    const Rect R = Graphic::InnerRect(box.Rect, box.Frame);
    if (Graphic::IsEmpty(R))
        return;
    const bool bold = (box.Options & 2) != 0;
    // With a status code, the total's text takes the whole box, in a font fitted for three
    // characters.
    if (t.statusCode != 0) {
        CGraphicStyle status = box;
        status.Rect = R;
        status.Frame = 0;
        status.TextColour = Graphic::ContrastColour(Colour(VisItems::kTarget));
        status.FontKey = m_graphic.FitFont(R, 3, true);
        m_graphic.DrawBoxText(status, t.values[CVisTarget::kValTotal].text, 100, Graphic::kAlignRight);
        return;
    }
    const std::vector<PanelTexts::SumLine> lines = PanelTexts::SumLines(t);
    const int n = static_cast<int>(lines.size());
    if (n == 0)
        return;
    // Up to three lines share one row, and more use two. For example, 5 lines give 2 rows of 3
    // columns, with one cell left empty.
    const int rows = n <= 3 ? 1 : 2;
    const int columns = (n + rows - 1) / rows;
    const bool gridLines = Graphic::FrameKindOf(box.Frame) != 0;
    if (gridLines)
        CellFrames(R, columns, rows, false, columns * rows);
    // Name and value parts, shaped by the first cell.
    const Rect first = Graphic::GridCell(R, 1, columns, rows, false);
    // The name sits above the value when the cell is taller than 40% of its width. For example,
    // 100×50 is stacked, since 40 < 50.
    const bool stacked = first.Width() * 40 / 100 < first.Height();
    auto parts = [stacked](const Rect& c, Rect& name, Rect& value) {
        name = value = c;
        if (stacked) {
            name.bottom = value.top = c.top + c.Height() * 30 / 100;
        } else {
            // The name takes at least half the width, and more when the value needs only 2.5
            // heights. For example, at 300×40 the name gets 200 and the value 100.
            int w = std::max(c.Width() * 50 / 100, c.Width() - c.Height() * 5 / 2);
            name.right = value.left = c.left + w;
        }
    };
    Rect firstName, firstValue;
    parts(first, firstName, firstValue);
    const int system = t.card.valueSystem;
    // Both fonts are fitted once on the first cell and reused for every line.
    const int nameKey = m_graphic.FitFont(firstName, stacked ? 6 : 7, false);
    const int valueKey = m_graphic.FitFont(firstValue, system == 6 ? 7 : (system == 2 ? 6 : 4), bold);
    for (int i = 0; i < n; ++i) {
        const PanelTexts::SumLine& line = lines[static_cast<size_t>(i)];
        Rect cell = Graphic::GridCell(R, i + 1, columns, rows, false);
        int frame = 0;
        if (gridLines) {
            if (cell.top != R.top)
                frame |= kThinGrid | Graphic::kSideTop;
            if (cell.left != R.left)
                frame |= kThinGrid | Graphic::kSideLeft;
        }
        Rect nameRect, valueRect;
        parts(Graphic::InnerRect(cell, frame), nameRect, valueRect);
        CGraphicStyle name = box;
        name.Rect = nameRect;
        name.Frame = 0;
        name.FontKey = nameKey;
        // Lines of kind 3 get their name on the target colour, in a contrasting text colour.
        if (line.kind == 3) {
            name.BackColour = Colour(VisItems::kTarget);
            name.TextColour = Graphic::ContrastColour(name.BackColour);
            m_graphic.FillBox(nameRect, name.BackColour, 0);
        }
        m_graphic.DrawBoxText(name, line.name, 100, Graphic::kAlignRight);
        CGraphicStyle value = box;
        value.Rect = valueRect;
        value.Frame = 0;
        value.FontKey = valueKey;
        value.Align = Graphic::kAlignRight;
        // Kind 2 values always show two decimals, whatever the value system.
        if (line.kind == 2)
            m_graphic.DrawDecimal(value, line.value, 100, -1);
        else
            DrawValue(value, line.value, system);
    }
}
