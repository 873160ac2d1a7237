// How the event form shares its width among its four lists.
#include "results/screens/setup/EventListWidths.h"

#include <gtest/gtest.h>

namespace eventlistwidthstest {

using results::ListWish;
using Widths = std::array<int, results::kEventLists>;
using Wishes = std::array<ListWish, results::kEventLists>;

TEST(EventListWidths, EachListGetsWhatItsColumnsWantThenWhatTheyNeed)
{
    // Classes, categories, series and sub-events: full widths and least.
    const Wishes wishes = {ListWish{240, 200}, ListWish{280, 130}, ListWish{150, 130}, ListWish{130, 90}};
    struct Case {
        const char* name;
        int room;
        Widths widths;
    };
    const Case cases[] = {
        {"exactly what they want", 800, {240, 280, 150, 130}},
        {"the rest 35 : 20 : 25 : 20", 1000, {310, 320, 200, 170}},
        {"short: the least and the rest by what each could use", 675, {220, 205, 140, 110}},
        {"the least exactly", 550, {200, 130, 130, 90}},
        {"not even the least: shares of it", 275, {100, 65, 65, 45}},
        {"no room", 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(results::EventListWidths(c.room, wishes), c.widths) << c.name;
    // Nothing wanted: the room shared alone.
    EXPECT_EQ(results::EventListWidths(100, Wishes{}), (Widths{35, 20, 25, 20}));
}

}  // namespace eventlistwidthstest
