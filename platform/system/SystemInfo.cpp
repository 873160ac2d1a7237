/*
 * Answers what the programs ask about the machine and the process: the process id, the open-file
 * limit, the host name, an identity for each start of the system, and folders. Each value comes
 * from a POSIX call, /proc or the environment, with a fixed fallback when the system gives
 * nothing. Only BootIdentity keeps state. It checks a test override held in an atomic before it
 * uses a value that is read once and then cached for the life of the process.
 */
#include "platform/system/SystemInfo.h"

#include "platform/system/Codepage.h"
#include "platform/files/SystemPath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

namespace platform {

int ProcessId() { return static_cast<int>(::getpid()); }

int OpenFileLimit()
{
    struct rlimit limit {};
    // When the call fails, the header's 1024 is given.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1'000'000));  // no limit reads as infinite
}

std::string ComputerName()
{
    char host[256] = {};
    // One byte is held back, so the buffer always ends in a zero even when a long name is cut.
    if (::gethostname(host, sizeof host - 1) != 0)
        return "LOCALHOST";
    std::string name(host);
    // Without a dot, find gives npos and the whole name is kept: "ab.cd" ends as "AB".
    name = name.substr(0, name.find('.'));
    name = Utf8ToCp1252(name);
    for (char& c : name)
        c = static_cast<char>(Upper1252(static_cast<unsigned char>(c)));
    if (name.size() > 15)
        name.resize(15);
    return name;
}

namespace {
std::atomic<uint64_t> g_bootForTests{0};
}

uint64_t BootIdentity()
{
    // The test value is checked on every call, so setting it takes effect at once, and setting 0
    // brings back the cached system value.
    if (uint64_t own = g_bootForTests.load(std::memory_order_relaxed); own != 0)
        return own;
    static const uint64_t identity = [] {
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        std::string text;
        std::getline(in, text);
        // An unreadable file caches 0 for the whole process.
        if (text.empty())
            return uint64_t{0};
        uint64_t hash = 0xcbf29ce484222325ull;
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 0x100000001b3ull;
        }
        // A hash that really comes out as 0 is moved to 1, so 0 keeps meaning that the system did
        // not tell.
        return hash == 0 ? uint64_t{1} : hash;
    }();
    return identity;
}

void SetBootIdentityForTests(uint64_t identity) { g_bootForTests.store(identity, std::memory_order_relaxed); }

std::string WorkingFolder()
{
    std::error_code ec;
    return std::filesystem::current_path(ec).string();
}

std::string UserConfigFolder()
{
    // An empty variable counts as unset; with neither variable set, settings go to the working
    // folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config";
    return WorkingFolder();
}

}  // namespace platform
