#pragma once
// A serial line of the test's own with nothing on it: the slave side of a
// pseudo-terminal, whose master side takes whatever the program sends and
// never answers, as a port with no cable. Tests run side by side: a range
// control of each on the computer's own first port would find that port held
// by another test's and refuse to start.
#include "platform/ports/PseudoTerminal.h"

#include <atomic>
#include <string>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace bvtest {

class SilentLine {
public:
    // Empty path when no pseudo-terminal could be made.
    SilentLine()
    {
        if (m_pty.Open() != 0)
            return;
        const int master = m_pty.ReleaseMaster();
        m_drain = std::thread([this, master] {
            char bytes[512];
            while (!m_stop) {
                pollfd p{master, POLLIN, 0};
                if (::poll(&p, 1, 50) > 0 && ::read(master, bytes, sizeof bytes) <= 0)
                    break;
            }
            ::close(master);
        });
    }
    ~SilentLine()
    {
        m_stop = true;
        if (m_drain.joinable())
            m_drain.join();
    }
    SilentLine(const SilentLine&) = delete;
    SilentLine& operator=(const SilentLine&) = delete;

    const std::string& Path() const { return m_pty.SlavePath(); }

private:
    platform::PseudoTerminal m_pty;
    std::atomic<bool> m_stop{false};
    std::thread m_drain;
};

}  // namespace bvtest
