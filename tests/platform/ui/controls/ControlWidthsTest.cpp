// The room the kit gives controls in the font it draws with: a window's
// first size from its dialog units, drop-downs as wide as their widest entry
// however narrow the window, and tab strips with every tab in sight.
#include "LayoutCheck.h"
#include "QtApp.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/KitFont.h"
#include "platform/ui/TabCtrl.h"

#include <QComboBox>
#include <QFontInfo>
#include <QTabBar>

#include <gtest/gtest.h>

namespace bvtest {
namespace {

using platform::Control;
using K = platform::ControlKind;

// The kit draws in its own font whatever fonts the machine has, and a
// dialog unit follows that font's metrics.
TEST(ControlWidthsTest, TheKitsFontGivesTheFirstSize)
{
    QtApp();
    const QFontInfo font(QApplication::font());
    EXPECT_EQ(font.family(), "Liberation Sans");
    EXPECT_EQ(font.pointSize(), 9);
    const QSize base = platform::DialogBaseUnits(QApplication::font());
    const platform::ControlTemplate controls[] = {{.id = 1001, .kind = K::Static, .text = "Lane"}};
    platform::Dialog dlg(platform::DialogTemplate{.id = 1, .cx = 200, .cy = 100, .controls = controls});
    EXPECT_EQ(dlg.size(), QSize((200 * base.width() + 2) / 4, (100 * base.height() + 4) / 8));
    // Wider than the 6 x 13 font the screens' pixel widths were chosen for.
    EXPECT_GT(platform::ScaledWidth(&dlg, 60), 60);
}

// Entries filled in after the window was built, longer than the template's
// room, and a window made smaller than that: the drop-down still shows its
// widest entry whole, and so does each tab of a strip.
TEST(ControlWidthsTest, DropDownsAndTabStripsKeepTheirTextsWhole)
{
    QtApp();
    const platform::ControlTemplate controls[] = {
        {.id = 1001, .kind = K::Static, .row = 0, .col = 0, .text = "Serie"},
        {.id = 1002, .kind = K::ComboList, .row = 0, .col = 1},
        {.id = 1003, .kind = K::Edit, .row = 0, .col = 2},
        {.id = 1004, .kind = K::Tab, .row = 1, .col = 0, .colSpan = 3},
    };
    platform::Dialog dlg(platform::DialogTemplate{.id = 1, .cx = 60, .cy = 40, .controls = controls});
    Control series = dlg.item(1002);
    for (const char* entry : {"Serie 1", "Serie 2 og finale med skyteoff", "Totalt"})
        series.addItem(entry);
    series.setSelection(0);
    Control tabs = dlg.item(1004);
    for (const char* tab : {"Premieliste", "Lagpremier", "Klassepremier", "Pressemelding", "Gavebord", "Oppgj\xF8r"})
        tabs.addItem(tab);
    dlg.resize(80, 60);
    dlg.show();
    EXPECT_TRUE(LaysOutWhole(&dlg));
    auto* bar = static_cast<platform::TabCtrl*>(tabs.widget())->Bar();
    EXPECT_FALSE(bar->usesScrollButtons());
}

}  // namespace
}  // namespace bvtest
