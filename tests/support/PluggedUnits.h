#pragma once
// Simulated target units behind a device name that can be pulled out and
// put back, as a USB serial adapter's: the units sit on a pseudo-terminal
// whose serial side a link names while the object lives. Gone, the link is
// removed and the other side of the pseudo-terminal closes, which hangs up
// whoever holds the serial side; a new object on the same link is the
// adapter put back.
#include "platform/ports/PseudoTerminal.h"
#include "platform/ports/SerialPort.h"
#include "tools/bvsim/lib/Bus.h"

#include <memory>
#include <string>

#include <unistd.h>

namespace bvtest {

class PluggedUnits {
public:
    // Units on lanes first..last, set to the competition and relay 1 as a
    // range control left them (no competition when it is negative).
    PluggedUnits(const std::string& link, int first, int last, int competition = -1) : m_link(link)
    {
        if (m_pty.Open() != 0)
            return;
        auto master = std::make_unique<platform::SerialPort>();
        if (master->Adopt(m_pty.ReleaseMaster()) != 0)
            return;
        m_bus = std::make_unique<bvsim::Bus>(std::move(master));
        for (int lane = first; lane <= last; ++lane)
            m_bus->AddUnit(lane);
        if (competition >= 0)
            m_bus->SetTarget(0, 1, 1, 1, competition);
        ::unlink(link.c_str());
        m_ready = m_bus->Start() == 0 && ::symlink(m_pty.SlavePath().c_str(), link.c_str()) == 0;
    }
    ~PluggedUnits()
    {
        ::unlink(m_link.c_str());
        if (m_bus)
            m_bus->Stop();
        m_bus.reset();
        m_pty.Close();
    }
    PluggedUnits(const PluggedUnits&) = delete;
    PluggedUnits& operator=(const PluggedUnits&) = delete;

    bool Ready() const { return m_ready; }
    bvsim::Bus& Units() { return *m_bus; }

private:
    std::string m_link;
    platform::PseudoTerminal m_pty;
    std::unique_ptr<bvsim::Bus> m_bus;
    bool m_ready = false;
};

}  // namespace bvtest
