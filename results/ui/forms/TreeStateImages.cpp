/*
 * Paints the navigation tree's state icons into one transparent strip, each image in its own
 * 16-pixel square reached by translating the painter by the image's index times 16, so every
 * helper draws in local coordinates 0 to 15.
 */
#include "results/ui/forms/TreeStateImages.h"

#include <QPainter>
#include <QPainterPath>

namespace results {
namespace {

constexpr int kPx = kTreeStateImageSize;

// A bar that is green, with `quarters` quarters of it red from the right.
void DrawFillBar(QPainter& p, int quarters)
{
    constexpr int kInner = 12;
    // Red width in pixels of the 12-pixel inside: 0 quarters give 0, 2 give 12 * 2 / 4 = 6, and 4
    // give 12; green fills the rest from the left.
    const int red = kInner * quarters / 4;
    p.save();
    // Antialiasing is off here so the one-pixel frame and the fills land on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 4, kInner + 1, 7);
    p.fillRect(2, 5, kInner - red, 6, QColor(0, 176, 80));
    p.fillRect(2 + kInner - red, 5, red, 6, QColor(220, 30, 30));
    p.restore();
}

void DrawFace(QPainter& p)
{
    p.setPen(QPen(QColor(96, 64, 0), 1));
    p.setBrush(QColor(255, 214, 0));
    p.drawEllipse(1, 1, 13, 13);
    p.setBrush(QColor(48, 32, 0));
    p.drawEllipse(4, 5, 2, 2);
    p.drawEllipse(9, 5, 2, 2);
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree: the mouth starts at 200 degrees and sweeps 140,
    // the lower part of the ellipse.
    p.drawArc(4, 5, 7, 6, 200 * 16, 140 * 16);
}

void DrawPencil(QPainter& p)
{
    QPainterPath body;
    body.moveTo(3, 10);
    body.lineTo(11, 2);
    body.lineTo(14, 5);
    body.lineTo(6, 13);
    body.closeSubpath();
    p.setPen(QColor(80, 60, 0));
    p.setBrush(QColor(250, 190, 40));
    p.drawPath(body);
    QPainterPath tip;
    tip.moveTo(3, 10);
    tip.lineTo(6, 13);
    tip.lineTo(1, 15);
    tip.closeSubpath();
    p.setBrush(QColor(240, 210, 170));
    p.drawPath(tip);
    p.setBrush(QColor(220, 120, 140));
    p.drawPolygon(QPolygon({QPoint(11, 2), QPoint(12, 1), QPoint(15, 4), QPoint(14, 5)}));
}

void DrawPadlock(QPainter& p)
{
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(Qt::NoBrush);
    // Start 0 and span 180 degrees draw the upper half of the ellipse, the shackle's curve.
    p.drawArc(4, 1, 7, 9, 0, 180 * 16);
    p.drawLine(4, 5, 4, 7);
    p.drawLine(11, 5, 11, 7);
    p.setPen(QColor(120, 80, 0));
    p.setBrush(QColor(230, 170, 30));
    p.drawRect(2, 7, 11, 8);
    p.setBrush(QColor(60, 40, 0));
    p.drawRect(7, 10, 1, 2);
}

void DrawTick(QPainter& p)
{
    p.setPen(QPen(QColor(0, 160, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygon({QPoint(8, 10), QPoint(11, 14), QPoint(15, 6)}));
}

}  // namespace

QImage TreeStateStrip()
{
    QImage strip(kPx * kTreeStateImageCount, kPx, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    // Image 0 is never painted and stays transparent.
    for (int image = 1; image < kTreeStateImageCount; ++image) {
        // Saving and restoring keeps each translation from adding to the one before.
        p.save();
        p.translate(image * kPx, 0);
        // Images 1 to 5 pass 0 to 4 quarters, from all green to all red; images 8 and 9 both fall
        // to the padlock, and 9 also gets the tick drawn over it.
        if (image <= 5)
            DrawFillBar(p, image - 1);
        else if (image == 6)
            DrawFace(p);
        else if (image == 7)
            DrawPencil(p);
        else
            DrawPadlock(p);
        if (image == 9)
            DrawTick(p);
        p.restore();
    }
    return strip;
}

}  // namespace results
