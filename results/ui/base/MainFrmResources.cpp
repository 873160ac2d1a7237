/*
 * Builds the main frame's menu, accelerator table and tool bar from constant tables, and paints
 * the tool button and program pictures with QPainter at run time. Menu, Accelerators and ToolBar
 * return spans over the static arrays, so callers read them in place without copies. TabOfCommand
 * turns the tab accelerators' commands into tab numbers. ToolIcon and ProgramIcon each paint
 * through Drawn into a transparent pixmap; several tool pictures share Sheet.
 */
#include "results/ui/base/MainFrmResources.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace results::MainFrmResources {
namespace {

using platform::Accelerator;
using platform::MenuItem;
using platform::ToolButton;

// Read in order: each depth-0 row titles a top-level menu, and the depth-1 rows that follow belong
// to it until the next depth-0 row; the rows with neither command nor text sit between groups of
// items.
const MenuItem kMenu[] = {
    {0, 0, "&Fil"},
    {1, ID_FIL_STEVNE, "&Stevne ..."},
    {1, ID_FIL_IMPORTERSKYTTERE, "&Importer skyttere"},
    {1, ID_FIL_EKSPORTERSKYTTERE, "&Eksporter skyttere"},
    {1, ID_FIL_IMPORTERLAG, "I&mporter lag"},
    {1, ID_FIL_EKSPORTERLAG, "E&ksporter lag"},
    {1, ID_FIL_SORTERLAGNUMMER, "Sorter lagnummer"},
    {1, 0, nullptr},
    {1, ID_APP_EXIT, "&Avslutt"},
    {0, 0, "&Rediger"},
    {1, 57643, "&Angre\tCtrl+Z"},
    {1, 57635, "&Klipp ut\tCtrl+X"},
    {1, 57634, "&Kopier\tCtrl+C"},
    {1, 57637, "&Lim inn\tCtrl+V"},
    {0, 0, "&Hjelp"},
    {1, ID_HELP_FINDER, "&Emner"},
    {1, 0, nullptr},
    {1, ID_APP_ABOUT, "&Om BVRes..."},
};

// Several keys lead to one command (Ctrl+C and Ctrl+Ins both give 57634). Alt+3..Alt+7 are written
// as raw numbers 32774..32778, which lie in ID_TAB_3..ID_TAB_8, so TabOfCommand gives them tabs
// 3..7.
const Accelerator kAccelerators[] = {
    {"Alt+1", ID_TAB_1},   {"Alt+2", ID_TAB_2},   {"Alt+3", 32774},        {"Alt+4", 32775},
    {"Alt+5", 32776},      {"Alt+6", 32777},      {"Alt+7", 32778},        {"Alt+8", ID_TAB_8},
    {"Alt+9", ID_TAB_9},   {"Shift+F2", ID_TAB_1_SHIFT_F2},                {"F5", ID_REFRESH},
    {"Alt+Up", ID_PREV_TARGET},                   {"Alt+Down", ID_NEXT_TARGET},
    {"Ctrl+C", 57634},     {"Ctrl+Ins", 57634},   {"Ctrl+V", 57637},       {"Shift+Ins", 57637},
    {"Ctrl+X", 57635},     {"Shift+Del", 57635},  {"Ctrl+Z", 57643},       {"Alt+Backspace", 57643},
    {"F1", ID_HELP},       {"Shift+F1", ID_CONTEXT_HELP},
    {"F6", ID_NEXT_PANE},  {"Shift+F6", ID_PREV_PANE},                     {"Alt+F4", ID_APP_EXIT},
    {"PgDown", 32782},     {"Alt+Right", 32784},  {"Alt+Left", 32785},     {"Alt+Return", 32788},
};

// Three runs of buttons with a {0, nullptr} entry after each of the first two; ToolIcon has a
// drawing for every non-zero command listed here.
const ToolButton kToolBar[] = {
    {ID_OPPDATER, "Oppdater"}, {ID_SOK, "Søk"}, {ID_KONTROLL, "Kontroll"}, {0, nullptr},
    {ID_FIL_STEVNE, "Stevne"}, {ID_UTSKRIFT, "Utskrift"}, {ID_SIKKERHETSKOPI, "Sikkerhetskopi"}, {0, nullptr},
    {57635, "Klipp ut"}, {57637, "Lim inn"}, {57634, "Kopier"},
};

constexpr int kIconWidth = 16;
constexpr int kIconHeight = 15;

// Filling with transparent first keeps every pixel the drawing leaves untouched see-through;
// antialiasing smooths the half-pixel coordinates the drawings use.
QIcon Drawn(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(picture);
}

QIcon Tool(const std::function<void(QPainter&)>& draw) { return Drawn(kIconWidth, kIconHeight, draw); }

// A sheet of paper with its corner turned.
void Sheet(QPainter& p, QRectF r)
{
    // The outline cuts a 3-pixel triangle off the top-right corner, from the top edge at right - 3
    // to the right edge at top + 3, then outlines a white fill with a 1-pixel black pen.
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

}  // namespace

std::span<const MenuItem> Menu() { return kMenu; }
std::span<const Accelerator> Accelerators() { return kAccelerators; }
std::span<const ToolButton> ToolBar() { return kToolBar; }

// Example: 32776 lies in 32774..32779 and gives 32776 - 32774 + 3 = 5. Shift+F2 shares tab 1 with
// Alt+1. ID_TAB_9 is matched on its own and gives 9, since it falls outside the 3..8 range.
int TabOfCommand(int id)
{
    switch (id) {
    case ID_TAB_1:
    case ID_TAB_1_SHIFT_F2: return 1;
    case ID_TAB_2: return 2;
    case ID_TAB_9: return 9;
    default: return id >= ID_TAB_3 && id <= ID_TAB_8 ? id - ID_TAB_3 + 3 : 0;
    }
}

QIcon ToolIcon(int id)
{
    // The lambdas capture these colours by reference; this is enough because Tool runs each
    // drawing at once, before ToolIcon returns.
    const QColor blue(30, 80, 200), green(0, 140, 0), grey(150, 150, 150);
    switch (id) {
    case ID_OPPDATER:  // two arrows chasing each other
        return Tool([&](QPainter& p) {
            p.setPen(QPen(green, 2));
            // Qt measures these angles in sixteenths of a degree, so the arcs cover 30..180 and
            // 210..360 degrees. That leaves two 30-degree gaps, at the upper right and the lower
            // left, where the two filled arrowheads are drawn.
            p.drawArc(QRectF(2.5, 2, 11, 11), 30 * 16, 150 * 16);
            p.drawArc(QRectF(2.5, 2, 11, 11), 210 * 16, 150 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(green);
            p.drawPolygon(QPolygonF({QPointF(12, 0.5), QPointF(15.5, 5), QPointF(10.5, 6)}));
            p.drawPolygon(QPolygonF({QPointF(4, 14.5), QPointF(0.5, 10), QPointF(5.5, 9)}));
        });
    case ID_SOK:  // a magnifying glass
        return Tool([&](QPainter& p) {
            p.setPen(QPen(Qt::black, 1.5));
            p.setBrush(QColor(210, 235, 255));
            p.drawEllipse(QRectF(1.5, 1.5, 8.5, 8.5));
            p.setPen(QPen(QColor(120, 70, 20), 2.5));
            p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14));
        });
    case ID_KONTROLL:  // a sheet with a tick
        return Tool([&](QPainter& p) {
            Sheet(p, QRectF(2.5, 0.5, 10, 14));
            p.setPen(QPen(green, 2));
            p.drawLine(QPointF(4.5, 8), QPointF(7, 11));
            p.drawLine(QPointF(7, 11), QPointF(13.5, 3));
        });
    case ID_FIL_STEVNE:  // a cup on its stand
        return Tool([&](QPainter& p) {
            p.setPen(QPen(QColor(150, 110, 0), 1));
            p.setBrush(QColor(240, 200, 40));
            QPainterPath cup;
            cup.moveTo(3.5, 1.5);
            cup.lineTo(12.5, 1.5);
            cup.quadTo(12.5, 9, 8, 9);
            cup.quadTo(3.5, 9, 3.5, 1.5);
            p.drawPath(cup);
            p.drawRect(QRectF(7, 9, 2, 3));
            p.drawRect(QRectF(4.5, 12, 7, 2.5));
        });
    case ID_UTSKRIFT:  // a printer with its sheet
        return Tool([&](QPainter& p) {
            Sheet(p, QRectF(4.5, 0.5, 7, 6));
            p.setBrush(grey);
            p.drawRect(QRectF(1.5, 6.5, 13, 5));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 10.5, 7, 4));
        });
    case ID_SIKKERHETSKOPI:  // a diskette
        return Tool([&](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(blue);
            p.drawRect(QRectF(1.5, 0.5, 13, 14));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4, 0.5, 8, 5));
            p.setBrush(grey);
            p.drawRect(QRectF(4, 9, 8, 5.5));
        });
    case 57635:  // cut: scissors
        return Tool([&](QPainter& p) {
            p.setPen(QPen(Qt::black, 1.2));
            p.drawLine(QPointF(4, 0.5), QPointF(10, 10));
            p.drawLine(QPointF(12, 0.5), QPointF(6, 10));
            p.drawEllipse(QRectF(2, 9.5, 4.5, 4.5));
            p.drawEllipse(QRectF(9.5, 9.5, 4.5, 4.5));
        });
    case 57637:  // paste: a sheet on a board
        return Tool([&](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(170, 120, 60));
            p.drawRect(QRectF(0.5, 1.5, 10, 13));
            Sheet(p, QRectF(6.5, 5.5, 8.5, 9));
        });
    case 57634:  // copy: two sheets
        return Tool([&](QPainter& p) {
            Sheet(p, QRectF(0.5, 0.5, 8.5, 10));
            Sheet(p, QRectF(6.5, 4.5, 8.5, 10));
        });
    // Any other command gets a null QIcon.
    default:
        return {};
    }
}

QIcon ProgramIcon()
{
    // 32 by 32 pixels, twice the tool size: the target face takes the left 25 pixels, and the list
    // sheet overlaps it at the lower right.
    return Drawn(32, 32, [](QPainter& p) {
        // A target face with a list beside it: results of the range.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1, 1, 24, 24));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(7, 7, 12, 12));
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10, 10, 6, 6));
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 250, 210));
        p.drawRect(QRectF(18.5, 14.5, 12, 16));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(20.5, 18 + i * 3.5), QPointF(28.5, 18 + i * 3.5));
    });
}

}  // namespace results::MainFrmResources
