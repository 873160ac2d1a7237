#include "platform/ui/KitFont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace platform {
namespace {

// The base units of the dialog font the screens' pixel widths were chosen for.
constexpr int kDrawnBaseX = 6;
constexpr int kDrawnBaseY = 13;

QSize BaseUnitsOf(const QWidget* widget)
{
    return DialogBaseUnits(widget != nullptr ? widget->font() : QApplication::font());
}

}  // namespace

QFont KitFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(9);
    // Hinting across would make every text's width follow the machine's
    // font settings; hinted only up and down, widths are the font's own.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

void UseKitFont()
{
    QApplication::setFont(KitFont());
}

QSize DialogBaseUnits(const QFont& font)
{
    QFontMetrics fm(font);
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QSize((letters / 26 + 1) / 2, fm.height());
}

QSize DialogUnitsToPixels(const QWidget* widget, int cx, int cy)
{
    const QSize base = BaseUnitsOf(widget);
    return QSize((cx * base.width() + 2) / 4, (cy * base.height() + 4) / 8);
}

int ScaledWidth(const QWidget* widget, int pixels)
{
    const int base = BaseUnitsOf(widget).width();
    return (pixels * base + kDrawnBaseX / 2) / kDrawnBaseX;
}

int ScaledHeight(const QWidget* widget, int pixels)
{
    const int base = BaseUnitsOf(widget).height();
    return (pixels * base + kDrawnBaseY / 2) / kDrawnBaseY;
}

}  // namespace platform
