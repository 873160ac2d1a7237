/*
 * Turns device rectangles, ellipses and polygons into Qt painter paths, combines them with set
 * operations, and answers emptiness, pixel hit tests and integer bounding boxes.
 */
#include "platform/ui/draw/DrawTypes.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Orders each corner pair, so a rectangle given with left 10 and right 2 becomes x 2 with width 8.
QRectF Normalised(const Rect& r)
{
    int l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
    int t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
    return QRectF(l, t, rr - l, b - t);
}

}  // namespace

DrawRegion DrawRegion::FromRect(const Rect& device)
{
    DrawRegion r;
    QRectF box = Normalised(device);
    // A rectangle with zero width or height leaves the path empty.
    if (!box.isEmpty())
        r.m_path.addRect(box);
    return r;
}

DrawRegion DrawRegion::FromEllipse(const Rect& device)
{
    DrawRegion r;
    QRectF box = Normalised(device);
    if (!box.isEmpty())
        r.m_path.addEllipse(box);
    return r;
}

DrawRegion DrawRegion::FromPolygon(const std::vector<Point>& device)
{
    DrawRegion r;
    // Fewer than three points enclose no area, so the region stays empty.
    if (device.size() < 3)
        return r;
    QPolygonF polygon;
    for (const Point& p : device)
        polygon << QPointF(p.x, p.y);
    r.m_path.addPolygon(polygon);
    r.m_path.closeSubpath();
    // With odd-even fill, parts of a self-crossing polygon that are enclosed twice are left out.
    r.m_path.setFillRule(Qt::OddEvenFill);
    return r;
}

DrawRegion DrawRegion::Combined(const DrawRegion& other, RegionCombine how) const
{
    // A value of how outside the four cases returns this empty region.
    DrawRegion r;
    switch (how) {
    case RGN_AND:
        r.m_path = m_path.intersected(other.m_path);
        break;
    case RGN_OR:
        r.m_path = m_path.united(other.m_path);
        break;
    case RGN_DIFF:
        r.m_path = m_path.subtracted(other.m_path);
        break;
    case RGN_XOR:
        // Exclusive-or is built as the union of the two one-sided differences.
        r.m_path = m_path.subtracted(other.m_path).united(other.m_path.subtracted(m_path));
        break;
    }
    return r;
}

bool DrawRegion::IsEmpty() const
{
    QRectF box = m_path.boundingRect();
    // A path whose bounds have no width or height counts as empty.
    return m_path.isEmpty() || box.width() <= 0 || box.height() <= 0;
}

bool DrawRegion::Contains(Point device) const
{
    // The pixel's centre is tested: for a rectangle region 0 to 4, pixel 3 is tested at 3.5 and
    // lies inside, while pixel 4 is tested at 4.5 and lies outside.
    return m_path.contains(QPointF(device.x + 0.5, device.y + 0.5));
}

Rect DrawRegion::Box() const
{
    if (IsEmpty())
        return {};
    // Floor and ceil round fractional ellipse bounds outward to whole pixels.
    QRectF box = m_path.boundingRect();
    return {static_cast<int>(std::floor(box.left())), static_cast<int>(std::floor(box.top())),
            static_cast<int>(std::ceil(box.right())), static_cast<int>(std::ceil(box.bottom()))};
}

}  // namespace platform
