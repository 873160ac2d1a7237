/*
 * Maps each control kind to the function that builds its widget and adapter. The table sits at the
 * kind's enum value, so BuildControl takes its row directly without a search, and a compile-time
 * check keeps the table in the enum's order. AdoptControl wraps a widget made elsewhere: a tab
 * control gets its own adapter, anything else the base adapter.
 */
#include "platform/ui/controls/ControlKinds.h"

#include "platform/ui/TabCtrl.h"
#include "platform/ui/controls/ButtonAdapter.h"
#include "platform/ui/controls/ComboAdapter.h"
#include "platform/ui/controls/DateTimeAdapter.h"
#include "platform/ui/controls/EditAdapter.h"
#include "platform/ui/controls/GroupAdapter.h"
#include "platform/ui/controls/ListBoxAdapter.h"
#include "platform/ui/controls/ListViewAdapter.h"
#include "platform/ui/controls/MonthCalAdapter.h"
#include "platform/ui/controls/ProgressAdapter.h"
#include "platform/ui/controls/SpinAdapter.h"
#include "platform/ui/controls/StaticAdapter.h"
#include "platform/ui/controls/TabAdapter.h"
#include "platform/ui/controls/TreeAdapter.h"

#include <QWidget>

#include <iterator>

namespace platform {
namespace {

// A place the screen fills with a widget of its own later (SetCustomControl).
std::unique_ptr<ControlAdapter> BuildCustom(const ControlTemplate& t, ControlBuild& build)
{
    // The base adapter gives its defaults, so this placeholder widget has no entries, no check and
    // no selection.
    return std::make_unique<ControlAdapter>(new QWidget(build.parent), t.id);
}

using K = ControlKind;

constexpr ControlKindRow kKinds[] = {
    {K::Static, &StaticAdapter::Build},
    {K::Edit, &EditAdapter::Build},
    {K::ComboList, &ComboAdapter::Build},
    {K::ComboEdit, &ComboAdapter::Build},
    {K::ListBox, &ListBoxAdapter::Build},
    {K::Check, &ButtonAdapter::BuildCheck},
    {K::Radio, &RadioAdapter::Build},
    {K::Group, &GroupAdapter::Build},
    {K::Button, &ButtonAdapter::BuildButton},
    {K::Spin, &SpinAdapter::Build},
    {K::Progress, &ProgressAdapter::Build},
    {K::ListView, &ListViewAdapter::Build},
    {K::Tree, &TreeAdapter::Build},
    {K::Tab, &TabAdapter::Build},
    {K::Date, &DateTimeAdapter::BuildDate},
    {K::Time, &DateTimeAdapter::BuildTime},
    {K::MonthCal, &MonthCalAdapter::Build},
    {K::Custom, &BuildCustom},
};

// Every kind has its row, at the kind's own place: a kind added to the enum
// without a row does not compile.
constexpr bool InKindOrder()
{
    for (size_t i = 0; i < std::size(kKinds); ++i)
        if (static_cast<size_t>(kKinds[i].kind) != i)
            return false;
    // Rows in order alone would pass a table cut short at its end; this count ties its length to
    // Custom.
    return std::size(kKinds) == static_cast<size_t>(K::Custom) + 1;
}
static_assert(InKindOrder(), "kKinds needs one row per ControlKind, in the enum's order");

}  // namespace

std::span<const ControlKindRow> ControlKinds()
{
    return kKinds;
}

std::unique_ptr<ControlAdapter> BuildControl(const ControlTemplate& t, ControlBuild& build)
{
    // t.kind must be one of the enum's values; its row is at that value, so Radio, for example, is
    // row 6.
    return kKinds[static_cast<size_t>(t.kind)].build(t, build);
}

std::unique_ptr<ControlAdapter> AdoptControl(QWidget* widget, int id)
{
    // Only TabCtrl is recognised here; every other widget gets the base adapter's defaults.
    if (auto* tabs = dynamic_cast<TabCtrl*>(widget))
        return std::make_unique<TabAdapter>(tabs, id);
    return std::make_unique<ControlAdapter>(widget, id);
}

}  // namespace platform
