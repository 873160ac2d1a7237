#include "range/base/RangeClaim.h"

#include <cerrno>

RangeClaim::Outcome RangeClaim::Take(const std::string& configPath)
{
    if (m_file.IsOpen())
        return Outcome::Held;
    platform::NativeFile file;
    if (int e = file.OpenExisting(configPath, platform::NativeFile::Access::ReadWrite); e != 0)
        return e == ENOENT ? Outcome::NoFile : Outcome::NotClaimable;
    if (int e = file.TryLock(kOffset, 1); e != 0) {
        if (e != EAGAIN && e != EACCES)
            return Outcome::NotClaimable;
        m_refused = true;
        return Outcome::HeldElsewhere;
    }
    m_refused = false;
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
