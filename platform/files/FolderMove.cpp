/*
 * Moves, swaps, copies and removes whole folders, and reports free disk space, on native paths
 * made by NativePath. Renames use renameat2 with RENAME_EXCHANGE or RENAME_NOREPLACE; where the
 * file system refuses those flags, the swap reports ENOTSUP and the move falls back to lstat and
 * then rename. Removal and copy list each folder through ListNative and recurse into it: removal
 * keeps going and returns the first error, copy stops at the first one.
 */
#include "platform/files/FolderMove.h"

#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

// The entries of a native folder with their types as lstat tells them.
struct Entry {
    std::string name;
    // Only the S_IFMT bits, taken by lstat: a link to a folder is S_IFLNK and is never walked
    // into.
    mode_t type;
};

int ListNative(const std::string& native, std::vector<Entry>& entries)
{
    DIR* dir = ::opendir(native.c_str());
    if (!dir)
        return errno;
    CountFolderListing();
    while (dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::lstat((native + "/" + std::string(name)).c_str(), &st) != 0)
            continue;  // gone meanwhile
        entries.push_back({std::string(name), st.st_mode & S_IFMT});
    }
    ::closedir(dir);
    return 0;
}

// Children go first because rmdir refuses a folder that still holds anything. ENOENT is no
// failure, since a name already gone counts as removed. Example: the listing fails with EACCES,
// rmdir then fails with ENOTEMPTY, and EACCES is returned.
int RemoveNativeTree(const std::string& native)
{
    std::vector<Entry> entries;
    int first = ListNative(native, entries);
    for (const Entry& e : entries) {
        const std::string path = native + "/" + e.name;
        int rc = e.type == S_IFDIR ? RemoveNativeTree(path) : (::unlink(path.c_str()) == 0 ? 0 : errno);
        if (rc != 0 && rc != ENOENT && first == 0)
            first = rc;
    }
    if (::rmdir(native.c_str()) != 0 && errno != ENOENT && first == 0)
        first = errno;
    return first;
}

int CopyNativeFile(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // O_TRUNC overwrites a target of the same name.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        const int rc = errno;
        ::close(in);
        return rc;
    }
    int rc = 0;
    std::vector<char> block(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n == 0)
            break;
        if (n < 0 || ::write(out, block.data(), static_cast<size_t>(n)) != n) {
            // A short write counts as a failure; with no code in errno, EIO is given.
            rc = errno ? errno : EIO;
            break;
        }
    }
    ::close(in);
    // A write error may surface only at close, so it is reported when nothing failed earlier.
    if (::close(out) != 0 && rc == 0)
        rc = errno;
    return rc;
}

// Names are copied as they are on this disk, whatever characters they hold.
int CopyNativeTree(const std::string& from, const std::string& to)
{
    std::vector<Entry> entries;
    if (int rc = ListNative(from, entries); rc != 0)
        return rc;
    for (const Entry& e : entries) {
        const std::string source = from + "/" + e.name;
        const std::string target = to + "/" + e.name;
        int rc = 0;
        if (e.type == S_IFDIR) {
            // EEXIST is accepted: copying into an existing tree merges into it.
            if (::mkdir(target.c_str(), 0755) != 0 && errno != EEXIST)
                return errno;
            rc = CopyNativeTree(source, target);
        } else if (e.type == S_IFREG) {
            rc = CopyNativeFile(source, target);
        }
        if (rc != 0)
            return rc;
    }
    return 0;
}

}  // namespace

int ExchangeFolders(const std::string& a, const std::string& b)
{
    const std::string from = NativePath(a);
    const std::string to = NativePath(b);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0)
        return 0;
    // Network shares and older file systems have no swap at all.
    return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? ENOTSUP : errno;
}

int MoveFolderNoReplace(const std::string& from, const std::string& to)
{
    const std::string source = NativePath(from);
    const std::string target = NativePath(to);
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // Without the system's check, a look first: a name taken in the moment
    // between is taken by a program making the same folder, which the rename
    // then refuses unless that folder is still empty.
    struct stat st;
    // lstat, so a dangling link at the target also counts as taken.
    if (::lstat(target.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

int RemoveFolderTree(const std::string& systemPath)
{
    const std::string native = NativePath(systemPath);
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    return RemoveNativeTree(native);
}

int CopyFolderTree(const std::string& from, const std::string& to)
{
    const std::string target = NativePath(to);
    // The target is made before the copy; if that fails, nothing is copied.
    if (int rc = CreateFolders(to); rc != 0)
        return rc;
    return CopyNativeTree(NativePath(from), target);
}

int64_t FreeDiskBytes(const std::string& systemPath)
{
    struct statvfs vfs;
    if (::statvfs(NativePath(systemPath.empty() ? "." : systemPath).c_str(), &vfs) != 0)
        return -1;
    // Blocks available to unprivileged users times the fragment size: 1,000 blocks of 4096 bytes
    // give 4,096,000.
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

}  // namespace platform
