/*
 * Splits a given width among the event form's four lists in one of three ways, chosen by how the
 * room compares with the lists' summed wishes.
 */
#include "results/screens/setup/EventListWidths.h"

#include <algorithm>

namespace results {
namespace {

// The shares of the room beyond what the lists want, in hundredths.
constexpr std::array<int, kEventLists> kSpareShares = {35, 20, 25, 20};

}  // namespace

std::array<int, kEventLists> EventListWidths(int room, const std::array<ListWish, kEventLists>& wishes)
{
    room = std::max(room, 0);
    long long wanted = 0, least = 0;
    for (const ListWish& w : wishes) {
        wanted += std::max(w.wanted, w.least);
        least += std::max(w.least, 0);
    }
    std::array<int, kEventLists> widths{};
    for (int i = 0; i < kEventLists; ++i) {
        const long long own = std::max(wishes[i].least, 0);
        const long long full = std::max<long long>(wishes[i].wanted, own);
        // Room 1000 with wants summing 800: each list gets its want plus 70, 40, 50 and 40 of the
        // spare 200; divisions truncate, so a few pixels can stay unused.
        if (wanted <= room)
            widths[i] = static_cast<int>(full + (room - wanted) * kSpareShares[i] / 100);
        else if (least <= room)
            widths[i] = static_cast<int>(own + (room - least) * (full - own) / (wanted - least));
        else
            widths[i] = static_cast<int>(room * own / least);
    }
    return widths;
}

}  // namespace results
