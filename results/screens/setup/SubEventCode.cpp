/*
 * Converts between a sub-event's byte code and the dialog's item data, with one part per row.
 */
#include "results/screens/setup/SubEventCode.h"

namespace results {
namespace {

constexpr unsigned kLinkBit = 0x80;
// This is 0xFFFF, the series or sub-event bits of an item's data.
constexpr intptr_t kLowMask = (intptr_t{1} << kOtherEventShift) - 1;
// 127 | 0x80 would be the start-score byte.
constexpr intptr_t kMostPart = 126;
// The event number must fit the second byte of a link.
constexpr intptr_t kMostEvent = 255;

}  // namespace

// A 0xFF byte anywhere sets startScore. A link byte is joined with the byte after it, which ++i
// then skips.
SubEventParts ReadSubEventCode(std::string_view code)
{
    SubEventParts read;
    for (size_t i = 0; i < code.size(); ++i) {
        const auto b = static_cast<unsigned char>(code[i]);
        if (b == kStartScoreByte)
            read.startScore = true;
        else if (b < kLinkBit)
            read.parts.push_back(b);
        else if (i + 1 < code.size())
            read.parts.push_back(OtherEventPart(static_cast<unsigned char>(code[++i]), b & ~kLinkBit));
    }
    return read;
}

// OtherEventPart(3, 2) is 196610: its low part is 2 and its event is 3, so it fits. Series 0 never
// fits.
bool SubEventPartFits(intptr_t part)
{
    const intptr_t low = part & kLowMask;
    const intptr_t event = part >> kOtherEventShift;
    return low >= 1 && low <= kMostPart && event >= 0 && event <= kMostEvent;
}

// A series takes one byte and another event's sub-event takes two, so fewer than 31 parts can
// already pass the limit.
bool WriteSubEventCode(bool startScore, std::span<const intptr_t> parts, std::string& code)
{
    code.clear();
    if (startScore)
        code += static_cast<char>(kStartScoreByte);
    for (intptr_t part : parts) {
        if (!SubEventPartFits(part))
            continue;
        const intptr_t event = part >> kOtherEventShift;
        if (event == 0) {
            code += static_cast<char>(part);
        } else {
            code += static_cast<char>((part & kLowMask) | kLinkBit);
            code += static_cast<char>(event);
        }
    }
    return code.size() <= kSubEventCodeBytes;
}

}  // namespace results
