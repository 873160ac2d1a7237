#pragma once
// The frame's part of a tree selection that the tests and the benchmark
// stand in for: outside a refresh, the navigation state takes the path's
// event, day and relay, and its depth as the tree level.
#include "results/data/Competition.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace refreshtest {

inline void FollowSelection(results::CCompetition& comp, std::span<const int32_t> path)
{
    using namespace results;
    const ContextValue values[] = {kCtxEvent, kCtxDay, kCtxRelay};
    for (size_t k = 1; k < path.size() && k < 4; ++k)
        comp.context[values[k - 1]] = path[k];
    comp.context[kCtxTreeLevel] = std::max(static_cast<int>(path.size()), 1);
}

}  // namespace refreshtest
