// The event's target range as typed: brought into 1..99 and into order, and
// the targets a narrower range gives up.
#include "results/changes/TargetRange.h"

#include <gtest/gtest.h>

#include <vector>

namespace targetrangetest {

using results::ClampTargets;
using results::TargetRange;
using results::TargetsLeaving;

// Each typed end is brought into 1..99 first, and then a first target past the last is pulled down
// to the last. For example, {5, 0} becomes {5, 1} and then {1, 1}, and {150, 10} becomes {99, 10}
// and then {10, 10}.
TEST(TargetRange, TypedValuesAreBroughtIntoRangeAndOrder)
{
    struct Case {
        TargetRange typed;
        TargetRange kept;
    };
    const Case cases[] = {
        {{3, 12}, {3, 12}},  {{0, 10}, {1, 10}},   {{150, 99}, {99, 99}}, {{1, 150}, {1, 99}},
        {{12, 10}, {10, 10}}, {{5, 0}, {1, 1}},    {{150, 10}, {10, 10}}, {{-4, -2}, {1, 1}},
    };
    for (const Case& c : cases) {
        // Names the failing case by its typed range, since all cases share the same expectations.
        SCOPED_TRACE(testing::Message() << c.typed.first << "-" << c.typed.last);
        const TargetRange kept = ClampTargets(c.typed);
        EXPECT_EQ(kept.first, c.kept.first);
        EXPECT_EQ(kept.last, c.kept.last);
    }
}

// TargetsLeaving(old, new) lists, in ascending order, the targets of the old range that the new
// one lacks. For {2, 10} to {4, 8} that is 2 and 3 below and 9 and 10 above; a new range covering
// the old gives none.
TEST(TargetRange, TheTargetsANarrowerRangeGivesUp)
{
    EXPECT_EQ(TargetsLeaving({1, 10}, {3, 10}), (std::vector<int>{1, 2}));
    EXPECT_EQ(TargetsLeaving({1, 10}, {1, 8}), (std::vector<int>{9, 10}));
    EXPECT_EQ(TargetsLeaving({2, 10}, {4, 8}), (std::vector<int>{2, 3, 9, 10}));
    EXPECT_TRUE(TargetsLeaving({1, 10}, {1, 12}).empty());
    EXPECT_TRUE(TargetsLeaving({3, 10}, {1, 10}).empty());
}

}  // namespace targetrangetest
