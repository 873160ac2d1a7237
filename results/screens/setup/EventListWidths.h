#pragma once
// How the event form shares its width among its four lists side by side:
// classes, categories, series and sub-events.
#include <array>

namespace results {

inline constexpr int kEventLists = 4;

// What a list asks for: the width that shows its columns at their full
// widths, and the least that shows every heading and text whole once its
// name or description column gives way down to what it holds.
struct ListWish {
    int wanted = 0;
    int least = 0;
};

// The lists' widths in `room` pixels (the gaps between them not counted).
// When the room holds what they all want, each gets that and the rest is
// shared 35 : 20 : 25 : 20. Else, while it holds their least widths, each
// gets its least and the rest in proportion to what its columns could still
// use. Else each gets a share of the room in proportion to its least, and
// scrolls.
std::array<int, kEventLists> EventListWidths(int room, const std::array<ListWish, kEventLists>& wishes);

}  // namespace results
