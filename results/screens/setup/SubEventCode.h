#pragma once
// The code of a sub-event: the bytes that say what its sum is made of. 0xFF
// is the entry's start score, a byte below 0x80 a series of the same event,
// and a byte of 0x80 and up (other than 0xFF) with the byte after it a
// sub-event of another event: (0x80 | sub-event, event). The sub-event
// dialog shows each part as a row whose item data is the series number, or
// event × 65536 + sub-event for another event's sub-event.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace results {

// A code is one configuration value: 31 bytes at most.
inline constexpr size_t kSubEventCodeBytes = 31;
inline constexpr unsigned char kStartScoreByte = 0xFF;
// Item data of another event's sub-event: event << 16 | sub-event.
inline constexpr int kOtherEventShift = 16;

struct SubEventParts {
    bool startScore = false;
    std::vector<intptr_t> parts;  // item data, in the code's order
};

// The parts a code names; a link cut off at the end of the code is left out.
SubEventParts ReadSubEventCode(std::string_view code);

// Whether a part can be written at all: series and sub-events from 127 on
// would give the start-score byte or run past the high bit, and an event
// number must fit its byte.
bool SubEventPartFits(intptr_t part);

// The code of the ticked parts, the start score first. False when it would
// need more than kSubEventCodeBytes bytes (code then holds nothing useful);
// a part that cannot be written is skipped.
bool WriteSubEventCode(bool startScore, std::span<const intptr_t> parts, std::string& code);

// Item data of another event's sub-event.
constexpr intptr_t OtherEventPart(int event, int subEvent)
{
    return (static_cast<intptr_t>(event) << kOtherEventShift) | subEvent;
}

}  // namespace results
