// How the event form shares its width among its four lists.
#include "results/screens/setup/EventListWidths.h"

#include <gtest/gtest.h>

namespace eventlistwidthstest {

using Widths = std::array<int, results::kEventLists>;

TEST(EventListWidths, EachListGetsWhatItsColumnsWantAndTheRestIsShared)
{
    struct Case {
        const char* name;
        int room;
        Widths wanted;
        Widths widths;
    };
    const Case cases[] = {
        {"exactly what they want", 800, {240, 280, 150, 130}, {240, 280, 150, 130}},
        {"the rest 35 : 20 : 25 : 20", 1000, {240, 280, 150, 130}, {310, 320, 200, 170}},
        {"short: every list gives up the same part", 400, {240, 280, 150, 130}, {120, 140, 75, 65}},
        {"no room", 0, {240, 280, 150, 130}, {0, 0, 0, 0}},
        {"nothing wanted: the room shared alone", 100, {0, 0, 0, 0}, {35, 20, 25, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(results::EventListWidths(c.room, c.wanted), c.widths) << c.name;
}

}  // namespace eventlistwidthstest
