#pragma once
// A disk that refuses flushes (a full disk, an I/O error, a share that
// refuses them): while one of these lives, every flush of a file whose path
// holds one of the given parts fails with EIO (or the error given), its
// bytes written but not durable. Flushes of other files go ahead.
// RefusedFlushesFor gives the same disk to a program run as a child.
#include "platform/files/NativeFile.h"

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace bvtest {

class RefusedFlushes {
public:
    explicit RefusedFlushes(std::vector<std::string> pathParts, int error = EIO)
    {
        s_parts = std::move(pathParts);
        s_error = error;
        s_refused = 0;
        platform::NativeFile::s_flushRefusal = &Refuse;
    }
    ~RefusedFlushes()
    {
        platform::NativeFile::s_flushRefusal = nullptr;
        s_parts.clear();
    }
    RefusedFlushes(const RefusedFlushes&) = delete;
    RefusedFlushes& operator=(const RefusedFlushes&) = delete;

    // How many flushes were refused.
    static int Refused() { return s_refused; }

private:
    static int Refuse(const platform::NativeFile& file)
    {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(file.Descriptor());
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        const std::string path = n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
        for (const std::string& part : s_parts)
            if (path.find(part) != std::string::npos) {
                ++s_refused;
                return s_error;
            }
        return 0;
    }

    static inline std::vector<std::string> s_parts;
    static inline int s_refused = 0;
    static inline int s_error = EIO;
};

// The words that put a command run through the shell on such a disk: its
// flushes of paths holding one of the parts fail with the error.
inline std::string RefusedFlushesFor(const std::vector<std::string>& pathParts, int error = EIO)
{
    std::string parts;
    for (const std::string& part : pathParts)
        parts += (parts.empty() ? "" : ":") + part;
    return "env LD_PRELOAD=" BV_BINARY_DIR "/standin/libbv_refused_flushes.so BV_REFUSED_FLUSHES='" + parts +
           "' BV_REFUSED_FLUSH_ERROR=" + std::to_string(error) + " ";
}

}  // namespace bvtest
