#include "platform/files/ArchiveMarkMemo.h"

#include "platform/files/ArchiveFlag.h"
#include "platform/files/SystemPath.h"

#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// This thread's listing of the file's folder, if it keeps one, and the
// file's name in it.
const KeptListing* ListingOf(const std::string& native, std::string_view& name)
{
    const size_t slash = native.rfind('/');
    name = slash == std::string::npos ? std::string_view(native) : std::string_view(native).substr(slash + 1);
    const std::string_view folder = slash == std::string::npos ? std::string_view(".")
                                    : slash == 0               ? std::string_view("/")
                                                               : std::string_view(native).substr(0, slash);
    return KeptListing::Of(folder);
}

// Whether the marker file beside the file is there: in the listing of the
// folder when this thread keeps one, else on the disk.
bool MarkerThere(const std::string& native, const KeptListing* kept, std::string_view name)
{
    if (kept)
        return kept->AnyDotNames() && kept->KnowsDiskName(std::string(1, '.').append(name) + ".archive");
    CountArchiveMarkLook();
    return ::access(ArchiveMarkerOf(native).c_str(), F_OK) == 0;
}

}  // namespace

bool ArchiveMarkMemo::Has(const std::string& native)
{
    std::string_view name;
    const KeptListing* kept = ListingOf(native, name);
    // Through the listed folder, the file's name is all there is to look up.
    const int folder = kept ? kept->FolderDescriptor() : -1;
    struct stat st;
    CountArchiveMarkLook();
    // The name is the end of the native path, and ends where it does.
    const int rc = folder >= 0 ? ::fstatat(folder, name.data(), &st, 0) : ::stat(native.c_str(), &st);
    if (rc != 0 || !S_ISREG(st.st_mode)) {
        // A marker left by a file that is gone marks nothing.
        m_seen.erase(native);
        return false;
    }
    const Status status = StampFrom(st);
    Seen& seen = m_seen[native];
    seen.asked = true;
    if (!seen.trusted || !(seen.status == status)) {
        seen.status = status;
        seen.attribute = HasArchiveAttributeResolved(native);
        // Read after the status: a mark set since moved the change time,
        // unless both fell into one tick of the file system's clock.
        seen.trusted = StampSettled(status, m_trustedAgeNs);
    }
    return seen.attribute || MarkerThere(native, kept, name);
}

void ArchiveMarkMemo::Prune()
{
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        if (!it->second.asked) {
            it = m_seen.erase(it);
        } else {
            it->second.asked = false;
            ++it;
        }
    }
}

}  // namespace platform
