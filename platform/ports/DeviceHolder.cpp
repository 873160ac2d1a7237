/*
 * Finds who holds a device by reading the system's lock lists. DeviceLockHolder stats the path and
 * scans /proc/locks for an FLOCK line whose major, minor and inode match the device. FilesLockedAt
 * walks a process's fdinfo entries for a lock starting at a given offset, and reads each such
 * descriptor's link back to a path. Both parse lines through ParseLock. A /proc that cannot be
 * read gives 0 or an empty list, not an error.
 */
#include "platform/ports/DeviceHolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// One lock as the system lists it: "1: FLOCK  ADVISORY  WRITE 4711 00:1a:3 0 EOF"
// (a waiter's line has "->" after the number, and holds nothing).
struct LockLine {
    std::string kind;
    long pid = 0;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    long long start = -1;
};

// Reads number, kind, access, mode, pid, device and start in that order; the end field is not
// read. "1: FLOCK ADVISORY WRITE 4711 00:1a:3 0 EOF" gives pid 4711, major 0, minor 26, inode 3
// and start 0.
bool ParseLock(const std::string& line, LockLine& out)
{
    std::istringstream in(line);
    std::string number, access, mode, device, start;
    if (!(in >> number >> out.kind) || out.kind == "->")
        return false;
    if (!(in >> access >> mode >> out.pid >> device >> start))
        return false;
    // The device as major:minor:inode, the first two in hexadecimal.
    char* end = nullptr;
    out.major = static_cast<unsigned>(std::strtoul(device.c_str(), &end, 16));
    // strtoul stops at the first character that is not hexadecimal, so any separator other than
    // ':' there refuses the line.
    if (*end != ':')
        return false;
    out.minor = static_cast<unsigned>(std::strtoul(end + 1, &end, 16));
    if (*end != ':')
        return false;
    out.inode = std::strtoul(end + 1, &end, 10);
    // The inode must end the field.
    if (*end != '\0')
        return false;
    out.start = std::strtoll(start.c_str(), &end, 10);
    return *end == '\0';
}

}  // namespace

int DeviceLockHolder(const std::string& devicePath)
{
    struct stat st {};
    // A path that cannot be stat'ed has no holder; stat follows a link, so the device itself is
    // matched.
    if (::stat(devicePath.c_str(), &st) != 0)
        return 0;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        LockLine lock;
        if (ParseLock(line, lock) && lock.kind == "FLOCK" && lock.pid > 0 && lock.inode == st.st_ino &&
            lock.major == major(st.st_dev) && lock.minor == minor(st.st_dev))
            return static_cast<int>(lock.pid);
    }
    return 0;
}

std::vector<std::string> FilesLockedAt(int pid, int64_t offset)
{
    std::vector<std::string> files;
    if (pid <= 0)
        return files;
    const std::string process = "/proc/" + std::to_string(pid);
    DIR* folder = ::opendir((process + "/fdinfo").c_str());
    if (!folder)
        return files;
    while (const dirent* entry = ::readdir(folder)) {
        // Only numeric entries are descriptors; "." and ".." are passed over.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        std::ifstream info(process + "/fdinfo/" + entry->d_name);
        std::string line;
        bool locked = false;
        while (!locked && std::getline(info, line)) {
            LockLine lock;
            // An fdinfo lock line is "lock:" followed by the same fields as /proc/locks, so the
            // prefix is cut before parsing.
            locked = line.starts_with("lock:") && ParseLock(line.substr(5), lock) && lock.start == offset;
        }
        if (!locked)
            continue;
        char path[4096];
        // readlink writes no terminating zero, so the string is built from the length n.
        const ssize_t n = ::readlink((process + "/fd/" + entry->d_name).c_str(), path, sizeof path - 1);
        if (n > 0)
            files.emplace_back(path, static_cast<size_t>(n));
    }
    ::closedir(folder);
    return files;
}

}  // namespace platform
