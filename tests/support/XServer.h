#pragma once
// An X server of the test's own (Xvfb) on a display number it finds free,
// with one screen of the size asked, for windows that must meet a real X
// server: a window manager is there only when the test starts one (openbox).
// Both end with the object.
#include "ChildProgram.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bvtest {

class XServer {
public:
    // False when Xvfb is not installed or did not come up within seconds.
    bool Start(int width, int height, const std::string& scratch)
    {
        if (!std::filesystem::exists("/usr/bin/Xvfb"))
            return false;
        m_scratch = scratch;
        // Xvfb picks a free display and says which on standard output.
        // -noreset: it would start afresh whenever its last client leaves,
        // and turn away a client that connects meanwhile.
        m_server = std::make_unique<ChildProgram>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                                     "tcp", "-noreset"},
            std::vector<std::string>{}, scratch + "/xvfb.out");
        if (!m_server->Started() || !Eventually([&] { return Number() >= 0; }, kPatienceMs))
            return false;
        m_display = ":" + std::to_string(Number());
        return true;
    }

    // openbox on the display; false when it is not installed.
    bool StartWindowManager()
    {
        if (!std::filesystem::exists("/usr/bin/openbox") || m_display.empty())
            return false;
        m_manager = std::make_unique<ChildProgram>(std::vector<std::string>{"/usr/bin/openbox"},
                                                   std::vector<std::string>{"DISPLAY=" + m_display},
                                                   m_scratch + "/openbox.out");
        return m_manager->Started();
    }

    // ":N", for DISPLAY.
    const std::string& Display() const { return m_display; }

private:
    // The display number once Xvfb wrote it (a line of its own among its
    // other words), else -1.
    int Number() const
    {
        const std::string out = m_server->Output();
        size_t start = 0;
        for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = out.substr(start, end - start);
            if (!line.empty() && line.size() < 6 && line.find_first_not_of("0123456789") == std::string::npos)
                return std::stoi(line);
        }
        return -1;
    }

    std::string m_scratch;
    std::string m_display;
    std::unique_ptr<ChildProgram> m_server;
    std::unique_ptr<ChildProgram> m_manager;
};

}  // namespace bvtest
