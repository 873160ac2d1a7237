#include "results/changes/RelayTimes.h"

#include "foundation/text/TextUtil.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace results {
namespace {

constexpr int kRelayMinutesPerDay = 24 * 60;

int ClockMinutes(int time) { return (time / 100) * 60 + time % 100; }

// The leading digits of a piece of the text, as atoi reads them.
int TimeDigits(std::string_view text, size_t from, size_t count)
{
    if (from >= text.size())
        return 0;
    const std::string piece(text.substr(from, count));
    return std::atoi(piece.c_str());
}

// The day's relays in use with their times in start order (a relay without
// a time sorts as 00:00). Of equal times the relay index order decides, as
// the tree shows them.
std::vector<RelayStart> DayStartOrder(std::span<const RelaySlot> relays, int day)
{
    std::vector<uint32_t> times;
    std::vector<uint32_t> indexes;
    for (const RelaySlot& relay : relays)
        if (relay.day == day && relay.number != 0) {
            times.push_back(static_cast<uint32_t>(ReadRelayTime(relay.time, 0)));
            indexes.push_back(static_cast<uint32_t>(relay.index));
        }
    CTextUtil::SortDWords(times, indexes, false);
    std::vector<RelayStart> order;
    for (size_t k = 0; k < times.size(); ++k)
        order.push_back({static_cast<int>(indexes[k]), static_cast<int>(times[k])});
    return order;
}

std::vector<RelayStart>::const_iterator FindInOrder(const std::vector<RelayStart>& order, int current)
{
    return std::find_if(order.begin(), order.end(), [current](const RelayStart& r) { return r.index == current; });
}

}  // namespace

int ReadRelayTime(std::string_view text, int missing)
{
    if (text.empty())
        return missing;
    return TimeDigits(text, 0, 2) * 100 + TimeDigits(text, 3, 2);
}

std::string RelayTimeText(int time)
{
    // Made without a format for the day's times: an import writes one for
    // every row.
    if (time >= 0 && time <= 9999) {
        const auto digit = [](int d) { return static_cast<char>('0' + d % 10); };
        return {digit(time / 1000), digit(time / 100), ':', digit(time / 10), digit(time)};
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", time / 100, time % 100);
    return text;
}

int AddRelayTime(int time, int duration)
{
    int minutes = (ClockMinutes(time) + ClockMinutes(duration)) % kRelayMinutesPerDay;
    if (minutes < 0)
        minutes += kRelayMinutesPerDay;
    return minutes / 60 * 100 + minutes % 60;
}

int NextRelayNumber(std::span<const RelaySlot> relays)
{
    int highest = 0;
    for (const RelaySlot& relay : relays)
        highest = std::max(highest, relay.number);
    return highest + 1;
}

int NextRelayStart(std::span<const RelaySlot> relays, int day, int duration)
{
    int latest = -1;
    for (const RelaySlot& relay : relays)
        if (relay.day == day && relay.number != 0)
            latest = std::max(latest, ReadRelayTime(relay.time, kFirstRelayStart));
    return latest < 0 ? kFirstRelayStart : AddRelayTime(latest, duration);
}

std::optional<std::vector<RelayStart>> SpacedRelayStarts(std::span<const RelaySlot> relays, int day, int current,
                                                         int start, int duration)
{
    const std::vector<RelayStart> order = DayStartOrder(relays, day);
    auto at = FindInOrder(order, current);
    if (at == order.end())
        return std::nullopt;
    std::vector<RelayStart> moved;
    int time = start;
    for (++at; at != order.end(); ++at) {
        time = AddRelayTime(time, duration);
        moved.push_back({at->index, time});
    }
    return moved;
}

std::optional<std::vector<RelayStart>> PausedRelayStarts(std::span<const RelaySlot> relays, int day, int current,
                                                         int duration)
{
    const std::vector<RelayStart> order = DayStartOrder(relays, day);
    auto at = FindInOrder(order, current);
    if (at == order.end())
        return std::nullopt;
    std::vector<RelayStart> moved;
    for (; at != order.end(); ++at) {
        // The order read a missing time as 00:00; the move reads it as the
        // time the relay was created with.
        const auto slot = std::find_if(relays.begin(), relays.end(),
                                       [&](const RelaySlot& r) { return r.index == at->index; });
        moved.push_back({at->index, AddRelayTime(ReadRelayTime(slot->time, kFirstRelayStart), duration)});
    }
    return moved;
}

}  // namespace results
