#pragma once
// Waiting on a bus of simulated units for what the range control's line
// does, and giving up at once when it cannot come: when the line's frames and
// the units' disagree (a frame one side builds that the other does not read
// back), or a unit has heard a frame of the line with a wrong checksum. Then
// no exchange gets through, and a test would otherwise sit out its whole
// patience at every wait; it fails in moments, the fault named.
//
// The units' frame code is written apart from the line's (bvsim's
// UnitFrame), so the two are checked against each other: a message as the
// line builds it, as a unit hears it, and a unit's message as the line
// decodes it.
#include "Eventually.h"

#include "line/SerialFrame.h"
#include "tools/bvsim/lib/Bus.h"
#include "tools/bvsim/lib/UnitFrame.h"
#include "tools/bvsim/lib/Wire.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bvtest {

// "" when the line and the units read each other's message frames; else what
// fails.
inline std::string FrameDisagreement()
{
    // Bytes that need escaping and a checksum of more than one turn of 256.
    const bvsim::Bytes payload = {0x40, 0x57, 0x05, 0x0D, 0x0F, 0xFF, 0x21, 0x00, 0x80, 0x33};
    LineMessage message{};
    for (size_t k = 0; k < payload.size(); ++k)
        message.data[2 + k] = payload[k];
    message.data[0] = static_cast<uint8_t>(payload.size() + 1);
    LineMessage out{};
    if (!SerialFrame::Build(message, 5, false, out))
        return "the line builds no frame of a message of 10 bytes";
    const bvsim::HeardFrame heard = bvsim::Hear(bvsim::Bytes(out.data + 1, out.data + 1 + out.data[0]));
    if (heard.kind != bvsim::HeardFrame::Message || heard.slot != 5 || !heard.checksumOk || heard.payload != payload)
        return "a unit does not read back a message as the line builds it";

    const bvsim::Bytes frame = bvsim::MessageFrame(0xC0 + 5, payload);
    LineMessage record{};
    record.data[0] = static_cast<uint8_t>(frame.size());
    for (size_t k = 0; k < frame.size(); ++k)
        record.data[1 + k] = frame[k];
    const DecodeResult decoded = SerialFrame::Decode(record, true);
    if (!decoded.decoded || decoded.slot != 5 ||
        bvsim::Bytes(record.data + 2, record.data + 2 + payload.size()) != payload)
        return "the line does not read back a unit's message as the unit sends it";
    return "";
}

// "" while the bus shows no fault of the line's frames; else the fault.
inline std::string BusFault(const bvsim::Bus& bus)
{
    static const std::string disagreement = FrameDisagreement();
    if (!disagreement.empty())
        return disagreement;
    for (const bvsim::UnitStats& s : bus.AllStats())
        if (s.badCommands > 0)
            return "unit " + std::to_string(s.lane) + " heard " + std::to_string(s.badCommands) +
                   " frame(s) of the line with a wrong checksum";
    return "";
}

// Runs wait (a bus's or a wire's) on test, ending it at once, with the fault
// as a failure of the test, when the bus shows a fault of the line's frames.
inline bool WatchBus(const bvsim::Bus& bus, const std::function<bool(const std::function<bool()>&)>& wait,
                     const std::function<bool()>& test)
{
    std::string fault;
    const bool met = wait([&] {
        if (test())
            return true;
        fault = BusFault(bus);
        return !fault.empty();
    });
    if (!fault.empty()) {
        ADD_FAILURE() << fault;
        return false;
    }
    return met;
}

// As Bus::WaitFor, watched for faults of the line's frames.
inline bool WaitOnBus(bvsim::Bus& bus, const std::function<bool()>& test, int ms = kPatienceMs)
{
    return WatchBus(bus, [&](const std::function<bool()>& until) { return bus.WaitFor(until, ms); }, test);
}

// As Wire::RunUntil (the line on the wire's driven time), watched for faults
// of the line's frames.
inline bool RunOnWire(bvsim::Wire& wire, const std::function<bool()>& test, int ms = kPatienceMs, int stepMs = 5)
{
    return WatchBus(wire.Units(), [&](const std::function<bool()>& until) { return wire.RunUntil(until, ms, stepMs); },
                    test);
}

}  // namespace bvtest
