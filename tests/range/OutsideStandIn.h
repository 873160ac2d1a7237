#pragma once
// Our stand-in of the outside range system's library, loaded by name as the
// range control loads it: commands that set it up, and what the program put
// on each of its channels, read back from its log.
#include <gtest/gtest.h>

#include <string>

#include <dlfcn.h>

namespace bvtest {

inline const std::string kRci2000StandIn = std::string(BV_BINARY_DIR) + "/standin/libRCI2000.so";

inline void Rci2000Command(const std::string& line)
{
    static auto command = [] {
        void* h = dlopen(kRci2000StandIn.c_str(), RTLD_NOW);
        return h ? reinterpret_cast<void (*)(const char*)>(dlsym(h, "BvRci2000Command")) : nullptr;
    }();
    ASSERT_NE(command, nullptr) << dlerror();
    command(line.c_str());
}

// The messages put on one channel ("Ch1"), one a line in hex, from the
// stand-in's log text.
inline std::string PutsOn(const std::string& log, const std::string& channel)
{
    const std::string prefix = channel + " > ";
    std::string mine;
    for (size_t at = 0, end; at < log.size(); at = end + 1) {
        end = log.find('\n', at);
        if (end == std::string::npos)
            end = log.size();
        if (log.compare(at, prefix.size(), prefix) == 0)
            mine += log.substr(at + prefix.size(), end - at - prefix.size()) + "\n";
    }
    return mine;
}

}  // namespace bvtest
