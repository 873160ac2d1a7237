// Radio groups are what the template marks: a radio with CS_GROUP starts one
// and every radio after it belongs to it up to the next, whatever stands
// between them (an edit and a button beside each, a group box). One radio
// of a group is ticked at a time, and the group reads as its index.
#include "QtApp.h"
#include "TemplateChecks.h"

#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace bvtest {
namespace {

using K = platform::ControlKind;
using platform::CS_GROUP;

// Three views, each radio beside the field that names it (as the
// organisation form stands), then a box of two sizes and a last pair after
// a label. The first radio of the window has no mark: it starts a group all
// the same.
const platform::ControlTemplate kRadioControls[] = {
    {.id = 101, .kind = K::Radio, .row = 0, .col = 0, .text = "Alle"},
    {.id = 102, .kind = K::Edit, .row = 0, .col = 1},
    {.id = 103, .kind = K::Button, .row = 0, .col = 2, .text = "Ny"},
    {.id = 104, .kind = K::Radio, .row = 1, .col = 0, .text = "Liste 1"},
    {.id = 105, .kind = K::Edit, .row = 1, .col = 1},
    {.id = 106, .kind = K::Radio, .row = 2, .col = 0, .text = "Liste 2"},
    {.id = 200, .kind = K::Group, .row = 3, .col = 0, .text = "Storleik"},
    {.id = 201, .kind = K::Radio, .parent = 200, .row = 0, .col = 0, .text = "Liten", .style = CS_GROUP},
    {.id = 202, .kind = K::Radio, .parent = 200, .row = 1, .col = 0, .text = "Stor"},
    {.id = 300, .kind = K::Static, .row = 4, .col = 0, .text = "Papir"},
    {.id = 301, .kind = K::Radio, .row = 5, .col = 0, .text = "A4", .style = CS_GROUP},
    {.id = 302, .kind = K::Radio, .row = 5, .col = 1, .text = "A5"},
};
const platform::DialogTemplate kRadioTemplate{.id = 1, .cx = 200, .cy = 120, .controls = kRadioControls};

TEST(RadioGroupTest, TheTemplateMarksTheGroupsWhateverStandsBetweenTheirRadios)
{
    QtApp();
    EXPECT_EQ(MarkedRadioGroups(kRadioTemplate), (std::vector<std::vector<int>>{{101, 104, 106}, {201, 202}, {301, 302}}));
    platform::Dialog d(kRadioTemplate);
    d.item(201).click();
    d.item(302).click();

    struct Step {
        int clicked;
        std::vector<int> ticked;  // of 101, 104, 106
        int index;
    };
    const Step steps[] = {{104, {0, 1, 0}, 1}, {106, {0, 0, 1}, 2}, {101, {1, 0, 0}, 0}, {106, {0, 0, 1}, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.clicked);
        d.item(s.clicked).click();
        EXPECT_EQ((std::vector<int>{d.item(101).check(), d.item(104).check(), d.item(106).check()}), s.ticked);
        EXPECT_EQ(d.item(101).selection(), s.index);
        // The other groups keep their own ticks.
        EXPECT_EQ(d.item(201).selection(), 0);
        EXPECT_EQ(d.item(301).selection(), 1);
    }
    // The index sets the group, and -1 leaves it without a tick.
    d.item(101).setSelection(1);
    EXPECT_EQ(d.item(104).check(), 1);
    EXPECT_EQ(d.item(106).check(), 0);
    d.item(101).setSelection(-1);
    EXPECT_EQ(d.item(101).selection(), -1);
    EXPECT_EQ(d.item(201).selection(), 0);

    EXPECT_EQ(RadioGroupFaults(kRadioTemplate), std::vector<std::string>{});
}

}  // namespace
}  // namespace bvtest
