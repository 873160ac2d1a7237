/*
 * Clamps a typed target range into 1..99 and order, and lists what a narrower range gives up.
 */
#include "results/changes/TargetRange.h"

#include <algorithm>

namespace results {

TargetRange ClampTargets(TargetRange typed)
{
    TargetRange range = typed;
    range.first = std::min(std::clamp(range.first, kFirstTargetNumber, kLastTargetNumber), range.last);
    // The min above takes the unclamped last: {0, -5} gives -5 there, then 1 here, and last
    // becomes 1.
    range.first = std::max(range.first, kFirstTargetNumber);
    range.last = std::max(std::clamp(range.last, kFirstTargetNumber, kLastTargetNumber), range.first);
    return range;
}

std::vector<int> TargetsLeaving(TargetRange before, TargetRange after)
{
    std::vector<int> leaving;
    for (int t = before.first; t <= before.last; ++t)
        if (t < after.first || t > after.last)
            leaving.push_back(t);
    return leaving;
}

}  // namespace results
