#pragma once
// The start times of an event's relays, as the day and relay forms handle
// them: the "hh:mm" texts of the event's settings, a time plus the event's
// time per relay, the start of a relay added to a day, and the two moves of
// the day's start times ("Sett skytetider", "Sett inn pause"). Plain data in
// and out: the event's schedule (EventSchedule.h) reads the relays and
// writes back what comes out.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace results {

// A time of day as these screens count it: hours × 100 + minutes, so that
// times compare and sort as numbers.
inline constexpr int kFirstRelayStart = 800;  // 08:00, the first relay of a day

// A stored time: hours from its first two characters, minutes from the
// fourth and fifth. An empty text, a relay that never got a time, is
// `missing`.
int ReadRelayTime(std::string_view text, int missing);
// "%02d:%02d", as the settings and the relay labels keep it.
std::string RelayTimeText(int time);
// time + duration, hours and minutes added; past midnight the clock goes on
// from 00:00.
int AddRelayTime(int time, int duration);

// One relay index of an event as its settings hold it.
struct RelaySlot {
    int index = 0;   // the relay index r of the settings
    int number = 0;  // the number shown; 0 for a deleted relay
    int day = 0;
    std::string time;  // as stored; empty when it has none
};

// A relay's new start time.
struct RelayStart {
    int index = 0;
    int time = 0;

    bool operator==(const RelayStart&) const = default;
};

// The number of a new relay: after the highest of every day, so that no two
// relays of the event share a number (nor an exchange file).
int NextRelayNumber(std::span<const RelaySlot> relays);

// The start of a relay added to the day: 08:00 on a day without relays,
// else the day's latest start plus the duration. A relay without a time
// counts as 08:00, the time every relay is created with (and the one "Sett
// inn pause" reads for it): the new relay then follows it rather than
// starting with it.
int NextRelayStart(std::span<const RelaySlot> relays, int day, int duration);

// "Sett skytetider": the relays of the day after `current` in start order,
// each `duration` after the one before, the first `duration` after start.
// Deleted relays and those of other days keep their times. Nothing (the
// user hears a beep) when current is not one of the day's relays.
std::optional<std::vector<RelayStart>> SpacedRelayStarts(std::span<const RelaySlot> relays, int day, int current,
                                                         int start, int duration);

// "Sett inn pause": current and the relays after it in start order each
// start `duration` later; a relay without a time counts as 08:00 there.
// Nothing when current is not one of the day's relays.
std::optional<std::vector<RelayStart>> PausedRelayStarts(std::span<const RelaySlot> relays, int day, int current,
                                                         int duration);

}  // namespace results
