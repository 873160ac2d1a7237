#pragma once
// The targets an event uses, first to last. What the user types is brought
// into 1..99 and into order; when the range shrinks, the targets it gives up
// must be free on every relay before the change may be stored.
#include <vector>

namespace results {

inline constexpr int kFirstTargetNumber = 1;
inline constexpr int kLastTargetNumber = 99;

struct TargetRange {
    int first = 1;
    int last = 1;
    bool operator==(const TargetRange&) const = default;
};

// The first target is brought into 1..99 and to at most the last; then the
// last into 1..99 and to at least the first.
TargetRange ClampTargets(TargetRange typed);

// The targets of `before` that `after` no longer holds, in rising order.
std::vector<int> TargetsLeaving(TargetRange before, TargetRange after);

}  // namespace results
