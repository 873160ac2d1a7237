#include "platform/files/TempFile.h"

#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

constexpr char kOurPattern[] = "~bvw*.TMP";
static_assert(std::string_view(kOurPattern).starts_with(kTempFilePrefix));
// A living writer locks its file the moment after making it; a file younger
// than this may be one caught in that moment.
constexpr int kFreshSeconds = 2;

// The names of our temporary files in the folder. A pass that keeps a
// listing of the folder cleans up once, at its first write, from that
// listing: a file left behind can wait for the next pass.
std::vector<std::string> TempFilesToCheck(const std::string& folder)
{
    KeptListing* kept = KeptListing::AnyOnThisThread() ? KeptListing::Of(NativePath(folder)) : nullptr;
    if (!kept)
        return FindFiles(folder, kOurPattern);
    std::vector<std::string> names;
    if (!kept->TakeSweep())
        return names;
    for (const auto& [key, name] : kept->Entries())
        if (MatchesPattern(key, kOurPattern))
            names.push_back(Utf8ToCp1252(name));
    return names;
}

}  // namespace

bool IsTempFileName(std::string_view name) { return MatchesPattern(name, "~*.TMP"); }

int RemoveAbandonedTempFiles(const std::string& folderSystemPath)
{
    const std::string folder = folderSystemPath.empty() ? "." : folderSystemPath;
    int removed = 0;
    const time_t now = ::time(nullptr);
    for (const std::string& name : TempFilesToCheck(folder)) {
        const std::string path = JoinSystemPath(folder, name);
        // The age first: a file caught between its writer's create and lock
        // is never locked here, which would make that writer fail.
        struct stat st;
        if (::stat(NativePath(path).c_str(), &st) != 0 || now - st.st_mtime < kFreshSeconds)
            continue;
        NativeFile f;
        if (f.OpenExisting(path, NativeFile::Access::ReadWrite) != 0 || f.TryLock(0, 0) != 0)
            continue;  // its writer is still at work
        if (RemoveFile(path) == 0)
            ++removed;
    }
    return removed;
}

TempFile::TempFile(const std::string& folderSystemPath)
{
    const std::string folder = folderSystemPath.empty() ? "." : folderSystemPath;
    RemoveAbandonedTempFiles(folder);
    errno = 0;
    m_path = MakeTempFile(folder, kTempFilePrefix, m_file);
    if (m_path.empty()) {
        m_error = errno ? errno : EIO;
        return;
    }
    m_native = NativePath(m_path);
    if (int rc = m_file.TryLock(0, 0); rc != 0) {
        m_error = rc;
        Discard();
    }
}

TempFile::~TempFile() { Discard(); }

int TempFile::TakeName(const std::string& targetSystemPath)
{
    // The lock goes with the name: the file is renamed while still held, and
    // let go of once it has the name.
    NativeFile held;
    return TakeNameHeld(targetSystemPath, held);
}

int TempFile::TakeNameHeld(const std::string& targetSystemPath, NativeFile& held)
{
    if (m_path.empty())
        return m_error ? m_error : EBADF;
    const int rc = ReplaceFile(m_path, targetSystemPath);
    if (rc != 0) {
        Discard();
        return rc;
    }
    m_path.clear();
    m_native.clear();
    held = std::move(m_file);
    return 0;
}

int TempFile::TakeFreeName(const std::string& targetSystemPath)
{
    if (m_path.empty())
        return m_error ? m_error : EBADF;
    const std::string to = NativePath(targetSystemPath);
    FolderChange left(m_native), arrived(to);
    if (::renameat2(AT_FDCWD, m_native.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return errno;
    left.Removed();
    arrived.Added();
    m_path.clear();
    m_native.clear();
    m_file.Close();
    return 0;
}

void TempFile::Discard()
{
    if (!m_path.empty())
        RemoveFile(m_path);
    m_path.clear();
    m_native.clear();
    m_file.Close();
}

}  // namespace platform
