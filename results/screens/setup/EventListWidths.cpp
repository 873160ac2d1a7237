#include "results/screens/setup/EventListWidths.h"

#include <algorithm>

namespace results {
namespace {

// The shares of the room beyond what the lists want, in hundredths.
constexpr std::array<int, kEventLists> kSpareShares = {35, 20, 25, 20};

}  // namespace

std::array<int, kEventLists> EventListWidths(int room, const std::array<int, kEventLists>& wanted)
{
    room = std::max(room, 0);
    long long total = 0;
    for (int w : wanted)
        total += std::max(w, 0);
    std::array<int, kEventLists> widths{};
    if (total <= room) {
        const int spare = room - static_cast<int>(total);
        for (int i = 0; i < kEventLists; ++i)
            widths[i] = std::max(wanted[i], 0) + spare * kSpareShares[i] / 100;
    } else {
        for (int i = 0; i < kEventLists; ++i)
            widths[i] = static_cast<int>(room * static_cast<long long>(std::max(wanted[i], 0)) / total);
    }
    return widths;
}

}  // namespace results
