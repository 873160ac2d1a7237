/*
 * Reads a file's modified time into out, as local time or turned into UTC keeping its
 * milliseconds; out is zeroed first and false means no time could be read.
 */
#include "results/backup/FileDate.h"

#include "platform/files/FileSystem.h"

namespace results {

bool GetFileDate(const std::string& path, platform::LocalTime& out, bool local)
{
    out = {};
    platform::LocalTime lt;
    if (!platform::GetModifiedTime(path, lt))
        return false;
    if (local) {
        out = lt;
        return true;
    }
    if (int64_t when = 0; platform::InstantOf(lt, when))
        out = platform::UtcTimeAt(when, lt.millisecond);
    return true;
}

}  // namespace results
