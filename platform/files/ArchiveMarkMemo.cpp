#include "platform/files/ArchiveMarkMemo.h"

#include "platform/files/ArchiveFlag.h"
#include "platform/files/SystemPath.h"

#include <iterator>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The file's folder and name in a native path.
void Split(const std::string& native, std::string_view& folder, std::string_view& name)
{
    const size_t slash = native.rfind('/');
    name = slash == std::string::npos ? std::string_view(native) : std::string_view(native).substr(slash + 1);
    folder = slash == std::string::npos ? std::string_view(".")
             : slash == 0               ? std::string_view("/")
                                        : std::string_view(native).substr(0, slash);
}

std::string Joined(std::string_view folder, std::string_view name)
{
    std::string native;
    native.reserve(folder.size() + 1 + name.size());
    native.append(folder);
    if (native.empty() || native.back() != '/')
        native += '/';
    return native.append(name);
}

// Whether the marker file beside the file is there: in the listing of the
// folder when this thread keeps one, else on the disk.
bool MarkerThere(std::string_view folder, std::string_view name, const KeptListing* kept)
{
    if (kept)
        return kept->AnyDotNames() && kept->KnowsDiskName(std::string(1, '.').append(name) + ".archive");
    CountArchiveMarkLook();
    return ::access(ArchiveMarkerOf(Joined(folder, name)).c_str(), F_OK) == 0;
}

}  // namespace

bool ArchiveMarkMemo::Has(const std::string& native)
{
    std::string_view folder, name;
    Split(native, folder, name);
    return Look(folder, name, KeptListing::Of(folder));
}

bool ArchiveMarkMemo::Has(const KeptListing& folder, const std::string& nameOnDisk)
{
    return Look(folder.NativeFolder(), nameOnDisk, &folder);
}

ArchiveMarkMemo::Files& ArchiveMarkMemo::FilesOf(std::string_view folder)
{
    if (m_lastFiles && m_lastFolder == folder)
        return *m_lastFiles;
    auto it = m_folders.find(folder);
    if (it == m_folders.end())
        it = m_folders.emplace(std::string(folder), Files()).first;
    m_lastFolder = it->first;
    return *(m_lastFiles = &it->second);
}

bool ArchiveMarkMemo::Look(std::string_view folder, std::string_view name, const KeptListing* kept)
{
    // Through the listed folder, the file's name is all there is to look up.
    const int descriptor = kept ? kept->FolderDescriptor() : -1;
    struct stat st;
    CountArchiveMarkLook();
    // The name ends where the string it is the end of does. A link is
    // looked at, not followed: it marks nothing, whatever it points to.
    const int rc = descriptor >= 0 ? ::fstatat(descriptor, name.data(), &st, AT_SYMLINK_NOFOLLOW)
                                   : ::lstat(Joined(folder, name).c_str(), &st);
    Files& files = FilesOf(folder);
    auto it = files.find(name);
    if (rc != 0 || !S_ISREG(st.st_mode)) {
        // A marker left by a file that is gone marks nothing.
        if (it != files.end())
            files.erase(it);
        return false;
    }
    if (it == files.end())
        it = files.emplace(std::string(name), Seen()).first;
    Seen& seen = it->second;
    seen.asked = true;
    const Status status = StampFrom(st);
    if (!seen.trusted || !(seen.status == status)) {
        seen.status = status;
        seen.attribute = HasArchiveAttributeResolved(Joined(folder, name));
        // Read after the status: a mark set since moved the change time,
        // unless both fell into one tick of the file system's clock.
        seen.trusted = StampSettled(status, m_trustedAgeNs);
    }
    return seen.attribute || MarkerThere(folder, name, kept);
}

size_t ArchiveMarkMemo::Size() const
{
    size_t size = 0;
    for (const auto& folder : m_folders)
        size += folder.second.size();
    return size;
}

void ArchiveMarkMemo::Prune()
{
    for (auto folder = m_folders.begin(); folder != m_folders.end();) {
        Files& files = folder->second;
        for (auto it = files.begin(); it != files.end();) {
            if (!it->second.asked) {
                it = files.erase(it);
            } else {
                it->second.asked = false;
                ++it;
            }
        }
        folder = files.empty() ? m_folders.erase(folder) : std::next(folder);
    }
    m_lastFiles = nullptr;
    m_lastFolder = {};
}

}  // namespace platform
