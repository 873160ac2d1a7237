/*
 * Takes and drops a one-byte lock at kOffset of the range configuration, and finds the range
 * folder claimed by another process that holds a serial device.
 */
#include "range/base/RangeClaim.h"

#include "platform/ports/DeviceHolder.h"

#include <cerrno>
#include <filesystem>
#include <strings.h>
#include <unistd.h>

RangeClaim::Outcome RangeClaim::Take(const std::string& configPath)
{
    if (m_file.IsOpen())
        return Outcome::Held;
    platform::NativeFile file;
    if (int e = file.OpenExisting(configPath, platform::NativeFile::Access::ReadWrite); e != 0)
        return e == ENOENT ? Outcome::NoFile : Outcome::NotClaimable;
    // EAGAIN or EACCES means another process holds the byte; any other error means no claim can be
    // made here.
    if (int e = file.TryLock(kOffset, 1); e != 0) {
        if (e != EAGAIN && e != EACCES)
            return Outcome::NotClaimable;
        m_refused = true;
        return Outcome::HeldElsewhere;
    }
    m_refused = false;
    // The file stays open only once the lock is taken, since Held() is whether it is open.
    m_file = std::move(file);
    return Outcome::Held;
}

void RangeClaim::Release()
{
    if (m_file.IsOpen()) {
        m_file.Unlock(kOffset, 1);
        m_file.Close();
    }
}

std::string RangeClaim::FolderHoldingDevice(const std::string& devicePath)
{
    const int holder = platform::DeviceLockHolder(devicePath);
    if (holder <= 0 || holder == static_cast<int>(::getpid()))
        return {};
    // Among the holder's files locked at kOffset, the one named like the configuration, in any
    // letter case, gives the folder.
    for (const std::string& file : platform::FilesLockedAt(holder, kOffset)) {
        const std::filesystem::path path(file);
        if (::strcasecmp(path.filename().c_str(), "BVLeder.bvc") == 0)
            return path.parent_path().string();
    }
    return {};
}
