#pragma once
// A disk that refuses flushes (a full disk, an I/O error, a share that
// refuses them): while one of these lives, every flush of a file whose path
// holds one of the given parts fails with EIO (or the error given), its
// bytes written but not durable; or one such flush in oneIn, drawn at random
// from the seed, on whichever thread flushes. Flushes of other files go ahead.
// RefusedFlushesFor gives the same disk to a program run as a child.
#include "platform/files/NativeFile.h"

#include <cerrno>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace bvtest {

class RefusedFlushes {
public:
    explicit RefusedFlushes(std::vector<std::string> pathParts, int error = EIO, int oneIn = 1,
                            unsigned seed = 0)
    {
        std::lock_guard<std::mutex> hold(Lock());
        s_parts = std::move(pathParts);
        s_error = error;
        s_refused = 0;
        s_oneIn = oneIn;
        s_draws.seed(seed);
        platform::NativeFile::s_flushRefusal = &Refuse;
    }
    ~RefusedFlushes()
    {
        platform::NativeFile::s_flushRefusal = nullptr;
        std::lock_guard<std::mutex> hold(Lock());
        s_parts.clear();
    }
    RefusedFlushes(const RefusedFlushes&) = delete;
    RefusedFlushes& operator=(const RefusedFlushes&) = delete;

    // How many flushes were refused.
    static int Refused()
    {
        std::lock_guard<std::mutex> hold(Lock());
        return s_refused;
    }

private:
    static int Refuse(const platform::NativeFile& file)
    {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(file.Descriptor());
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        const std::string path = n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
        std::lock_guard<std::mutex> hold(Lock());
        for (const std::string& part : s_parts)
            if (path.find(part) != std::string::npos) {
                if (s_oneIn > 1 && std::uniform_int_distribution<int>(1, s_oneIn)(s_draws) != 1)
                    return 0;
                ++s_refused;
                return s_error;
            }
        return 0;
    }
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }

    static inline std::vector<std::string> s_parts;
    static inline int s_refused = 0;
    static inline int s_error = EIO;
    static inline int s_oneIn = 1;
    static inline std::mt19937 s_draws;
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

// The words that run a command on a disk with that many bytes free.
inline std::string DiskWithFreeBytes(unsigned long long bytes)
{
    return "env LD_PRELOAD=" BV_BINARY_DIR "/standin/libbv_refused_flushes.so BV_DISK_FREE_BYTES=" +
           std::to_string(bytes) + " ";
}

}  // namespace bvtest
