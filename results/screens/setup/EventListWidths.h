#pragma once
// How the event form shares its width among its four lists side by side:
// classes, categories, series and sub-events.
#include <array>

namespace results {

inline constexpr int kEventLists = 4;

// The lists' widths in `room` pixels (the gaps between them not counted),
// given what each one's columns want. When the room holds what they all
// want, each gets that and the rest is shared 35 : 20 : 25 : 20; else each
// gets a share of the room in proportion to what it wants, so that every
// list gives up the same part of its columns.
std::array<int, kEventLists> EventListWidths(int room, const std::array<int, kEventLists>& wanted);

}  // namespace results
