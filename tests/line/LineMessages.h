#pragma once
// What the serial line's tests hand the line and read back: commands to a
// lane or to all, a message's payload, and how often a text is in the log.
#include "line/LineMessage.h"
#include "tools/bvsim/lib/UnitFrame.h"

#include <memory>
#include <string>

namespace linetest {

using bvsim::Bytes;

// A command to a lane: payload from position 2 on.
inline std::unique_ptr<LineMessage> Command(int lane, const Bytes& payload)
{
    auto m = std::make_unique<LineMessage>();
    *m = LineMessage{};
    for (size_t k = 0; k < payload.size(); ++k)
        m->data[2 + k] = payload[k];
    m->data[0] = static_cast<uint8_t>(payload.size() + 1);
    m->targetAddress = static_cast<uint8_t>(lane);
    return m;
}

inline std::unique_ptr<LineMessage> ToAll(const Bytes& payload)
{
    auto m = Command(60, payload);
    m->broadcast = 1;
    return m;
}

inline Bytes Payload(const LineMessage& m) { return Bytes(m.data + 2, m.data + 1 + m.data[0]); }

inline int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace linetest
