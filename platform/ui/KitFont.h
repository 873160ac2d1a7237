#pragma once
// The font every screen of the four programs is drawn with, and the sizes
// that follow from it. The screens were drawn up in dialog units and, for
// list columns and a few fixed places, in pixels of a dialog font whose base
// units are 6 x 13 pixels; the kit's own font is larger, so both are turned
// into pixels by the metrics of the font really in use, never taken as they
// stand.
//
// The font is named outright (Liberation Sans, which every machine of the
// programs has: scripts/deps.sh installs it) with its hinting fixed, so a
// screen is laid out to the same pixel whichever other fonts a machine has.
#include <QFont>
#include <QSize>

class QWidget;

namespace platform {

// Liberation Sans, 9 points.
QFont KitFont();
// Makes the kit's font the application's: every program and test program
// calls it once, right after making its application object.
void UseKitFont();

// A font's base units as dialogs reckon them: across, the average width of
// the letters A-Z and a-z; down, the font's height.
QSize DialogBaseUnits(const QFont& font);

// The size in pixels that a template's dialog units give with the widget's
// font: a quarter of the base unit across, an eighth of it down.
QSize DialogUnitsToPixels(const QWidget* widget, int cx, int cy);

// A width or height that a screen gives in pixels of the 6 x 13 dialog font,
// in pixels of the widget's font.
int ScaledWidth(const QWidget* widget, int pixels);
int ScaledHeight(const QWidget* widget, int pixels);

}  // namespace platform
