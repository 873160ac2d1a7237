/*
 * Turns a file's status into a stamp and tells whether a stamp is old enough to trust. StampOf
 * follows links and refuses anything but a plain file. StampSettled weighs the change time against
 * the wall clock.
 */
#include "platform/files/FileStamp.h"

#include "platform/files/SystemPath.h"

#include <ctime>

#include <sys/stat.h>

namespace platform {
namespace {

int64_t Ns(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

FileStamp StampFrom(const struct stat& st)
{
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
            Ns(st.st_mtim), Ns(st.st_ctim)};
}

bool StampOf(const std::string& systemPath, FileStamp& out)
{
    struct stat st;
    if (::stat(NativePath(systemPath).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out = StampFrom(st);
    return true;
}

bool StampSettled(const FileStamp& stamp, int64_t trustedAgeNs)
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A stamp is settled once the clock has passed its change time by trustedAgeNs. With the
    // default two seconds, a change at 100.5 s is settled from 102.5 s on.
    return stamp.changedNs <= Ns(now) - trustedAgeNs;
}

}  // namespace platform
