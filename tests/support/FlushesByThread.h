#pragma once
#include "platform/files/NativeFile.h"
#include "platform/files/TempFile.h"

#include <atomic>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

namespace bvtest {

// The durable writes (a flush of a file, or a write through to the disk as a
// record file's journal makes it) of the competition's record files (the
// cards, shot lists, names, the lanes' records, and their journals), by the
// thread that made this object and by every other, while it lives. The
// settings files (BVLeder.bvc, Comp.BVC and the others, and their journals)
// are counted apart, with the names flushed on the owner's thread.
class FlushesByThread {
public:
    FlushesByThread() : m_sync(platform::NativeFile::s_syncHook), m_range(platform::NativeFile::s_rangeSyncHook)
    {
        s_owner = static_cast<long>(syscall(SYS_gettid));
        s_own = s_others = s_ownNew = s_ownSettings = 0;
        {
            std::lock_guard<std::mutex> lock(s_namesMutex);
            s_ownSettingsNames.clear();
        }
        platform::NativeFile::s_syncHook = [](const platform::NativeFile& file) { Count(file); };
        platform::NativeFile::s_rangeSyncHook = [](const platform::NativeFile& file, int64_t, int64_t) {
            Count(file);
        };
    }
    ~FlushesByThread()
    {
        platform::NativeFile::s_syncHook = m_sync;
        platform::NativeFile::s_rangeSyncHook = m_range;
    }
    FlushesByThread(const FlushesByThread&) = delete;
    FlushesByThread& operator=(const FlushesByThread&) = delete;

    int Own() const { return s_own; }
    int Others() const { return s_others; }
    // The flushes of new files, made whole under a temporary name before
    // they take theirs (a new record file), by the thread that made this
    // object.
    int OwnNew() const { return s_ownNew; }
    // The flushes of settings files by the thread that made this object, and
    // the files' names, one a line.
    int OwnSettings() const { return s_ownSettings; }
    std::string OwnSettingsNames() const
    {
        std::lock_guard<std::mutex> lock(s_namesMutex);
        return s_ownSettingsNames;
    }

private:
    static void Count(const platform::NativeFile& file)
    {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(file.Descriptor());
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        const std::string name = n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
        const bool own = static_cast<long>(syscall(SYS_gettid)) == s_owner;
        if (own && name.find(platform::kTempFilePrefix) != std::string::npos)
            ++s_ownNew;
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (own && upper.find(".BVC") != std::string::npos) {
            ++s_ownSettings;
            std::lock_guard<std::mutex> lock(s_namesMutex);
            s_ownSettingsNames += name + "\n";
        }
        if (name.find(".BVD") == std::string::npos)
            return;
        ++(own ? s_own : s_others);
    }
    static inline std::atomic<long> s_owner{0};
    static inline std::atomic<int> s_own{0}, s_others{0}, s_ownNew{0}, s_ownSettings{0};
    static inline std::mutex s_namesMutex;
    static inline std::string s_ownSettingsNames;
    void (*m_sync)(const platform::NativeFile&);
    void (*m_range)(const platform::NativeFile&, int64_t, int64_t);
};

}  // namespace bvtest
