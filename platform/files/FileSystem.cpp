#include "platform/files/FileSystem.h"
#include "platform/files/PageFiles.h"
#include "platform/files/ArchiveFlag.h"

#include "platform/system/Codepage.h"
#include "platform/files/NativeFile.h"
#include "platform/system/SystemInfo.h"
#include "platform/files/SystemPath.h"
#include "platform/files/TempFile.h"
#include "platform/files/WriteRefusals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {
namespace {

std::atomic<long> g_replacements{0};

// Writes all the bytes from the start of an open file and waits until they
// are on the disk: 0 or the system error.
int WriteAllAndSync(NativeFile& out, std::string_view bytes)
{
    if (out.WriteAt(bytes.data(), bytes.size(), 0) != static_cast<long>(bytes.size()))
        return errno ? errno : EIO;
    return out.Sync();
}

}  // namespace

long FileReplacements() { return g_replacements.load(std::memory_order_relaxed); }

bool FileExists(const std::string& systemPath)
{
    struct stat st;
    return ::stat(NativePath(systemPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsSymbolicLink(const std::string& systemPath)
{
    struct stat st;
    return ::lstat(NativePath(systemPath).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FolderExists(const std::string& systemPath)
{
    struct stat st;
    return ::stat(NativePath(systemPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool NameExists(const std::string& systemPath)
{
    struct stat st;
    return ::lstat(NativePath(systemPath).c_str(), &st) == 0 || errno != ENOENT;
}

int64_t FileSize(const std::string& systemPath)
{
    struct stat st;
    if (::stat(NativePath(systemPath).c_str(), &st) != 0)
        return -1;
    return st.st_size;
}

int FileStatus(const std::string& systemPath)
{
    struct stat st;
    if (::stat(NativePath(systemPath).c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? EISDIR : 0;
}

int CreateFolder(const std::string& systemPath)
{
    if (::mkdir(NativePath(systemPath).c_str(), 0777) == 0 || errno == EEXIST)
        return 0;
    return errno;
}

int CreateFolders(const std::string& systemPath)
{
    std::string native = NativePath(systemPath);
    for (size_t pos = 1; pos <= native.size(); ++pos) {
        if (pos == native.size() || native[pos] == '/') {
            std::string part = native.substr(0, pos);
            if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
                return errno;
        }
    }
    return 0;
}

int RemoveFile(const std::string& systemPath) { return RemoveResolvedFile(NativePath(systemPath)); }

int RemoveResolvedFile(const std::string& native)
{
    FolderChange change(native);
    if (::unlink(native.c_str()) != 0)
        return errno;
    change.Removed();
    ++g_replacements;
    return 0;
}

int RemoveFolder(const std::string& systemPath)
{
    const std::string native = NativePath(systemPath);
    FolderChange change(native);
    if (::rmdir(native.c_str()) != 0)
        return errno;
    change.Removed();
    return 0;
}

int ReplaceFile(const std::string& fromSystemPath, const std::string& toSystemPath)
{
    std::string from = NativePath(fromSystemPath);
    std::string to = NativePath(toSystemPath);
    FolderChange left(from), arrived(to);
    if (::rename(from.c_str(), to.c_str()) != 0)
        return errno;
    left.Removed();
    arrived.Added();
    ++g_replacements;
    return 0;
}

int CopyFile(const std::string& fromSystemPath, const std::string& toSystemPath)
{
    std::string bytes;
    if (!ReadWholeFile(fromSystemPath, bytes))
        return errno ? errno : EIO;
    NativeFile out;
    int rc = out.OpenOrCreate(toSystemPath);
    if (rc != 0)
        return rc;
    ++g_replacements;
    if (out.Truncate(0) != 0 || out.WriteAt(bytes.data(), bytes.size(), 0) != static_cast<long>(bytes.size()))
        return errno ? errno : EIO;
    return out.Sync();
}

int CopyFile(const std::string& fromSystemPath, const std::string& toSystemPath, bool overwrite)
{
    if (overwrite)
        return CopyFile(fromSystemPath, toSystemPath);
    std::string bytes;
    if (!ReadWholeFile(fromSystemPath, bytes))
        return errno ? errno : EIO;
    return CreateFileAtomically(toSystemPath, bytes);
}

std::string FolderOf(std::string_view systemPath)
{
    size_t p = systemPath.find_last_of("/\\");
    return p == std::string_view::npos ? std::string() : std::string(systemPath.substr(0, p));
}

int SyncFolder(const std::string& systemPath)
{
    std::string native = NativePath(systemPath.empty() ? "." : systemPath);
    int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    CountFlush();
    int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

namespace {

// The gathering of this thread, when one lives.
thread_local GatheredFolderFlushes* g_gathered = nullptr;

int ReplaceWhole(const std::string& systemPath, std::string_view bytes, bool marked, GatheredFolderFlushes* gathered);

// A whole file not written: whoever watches the thread's writes learns of it.
int Noted(const std::string& systemPath, int rc)
{
    if (rc != 0)
        NoteWriteRefusal(systemPath, rc);
    return rc;
}

int ReplaceWhole(const std::string& systemPath, std::string_view bytes, bool marked, GatheredFolderFlushes* gathered)
{
    std::string folder = FolderOf(systemPath);
    if (folder.empty())
        folder = '.';
    TempFile temp(folder);
    if (!temp.IsOpen())
        return temp.Error();
    int rc = WriteAllAndSync(temp.File(), bytes);
    if (rc == 0 && marked)
        rc = SetArchiveFlagBeforeRename(temp.File(), systemPath);
    if (rc == 0)
        rc = temp.TakeName(systemPath);
    if (rc != 0)
        return rc;
    if (gathered)
        gathered->Add(folder);
    else
        SyncFolder(folder);
    return 0;
}

}  // namespace

GatheredFolderFlushes::GatheredFolderFlushes() : m_outer(g_gathered) { g_gathered = this; }

GatheredFolderFlushes::~GatheredFolderFlushes()
{
    g_gathered = m_outer;
    for (const std::string& folder : m_folders)
        if (m_outer)
            m_outer->Add(folder);
        else
            SyncFolder(folder);
}

void GatheredFolderFlushes::Add(const std::string& folder)
{
    if (std::find(m_folders.begin(), m_folders.end(), folder) == m_folders.end())
        m_folders.push_back(folder);
}

int WriteFileAtomically(const std::string& systemPath, std::string_view bytes, bool marked)
{
    return Noted(systemPath, ReplaceWhole(systemPath, bytes, marked, nullptr));
}

int WriteFileUnlessSame(const std::string& systemPath, std::string_view bytes)
{
    // A file longer than the new version differs, and is not read. Nor is
    // a link: what it points to is no page of ours, and the new file takes
    // the link's name without a byte written where it points.
    std::string present;
    if (ReadFileUpTo(systemPath, present, static_cast<int64_t>(bytes.size()), nullptr, false) == 0 && present == bytes)
        return 0;
    return Noted(systemPath, ReplaceWhole(systemPath, bytes, false, g_gathered));
}

int CreateFileAtomically(const std::string& systemPath, std::string_view bytes)
{
    if (FileExists(systemPath) || FolderExists(systemPath))
        return EEXIST;
    // The whole file is made under a temporary name and then linked to its
    // own name, which fails when the name has been taken meanwhile: a file
    // another program has just made is never truncated or replaced.
    std::string folder = FolderOf(systemPath);
    if (folder.empty())
        folder = '.';
    TempFile temp(folder);
    if (!temp.IsOpen())
        return Noted(systemPath, temp.Error());
    int rc = WriteAllAndSync(temp.File(), bytes);
    // The new name shares the file, and so would share the lock: it goes
    // first, or a program that opens the new file at once finds it held.
    temp.File().Unlock(0, 0);
    const std::string native = NativePath(systemPath);
    FolderChange made(native);
    if (rc == 0) {
        if (::link(temp.Native().c_str(), native.c_str()) == 0) {
            made.Added();
        } else {
            rc = errno;
            if (rc == EPERM || rc == ENOTSUP || rc == EOPNOTSUPP || rc == EMLINK || rc == ENOSYS) {
                // No hard links on this file system: an exclusive create,
                // where others may see the file empty for a moment.
                NativeFile out;
                rc = out.CreateExclusive(systemPath);
                if (rc == 0)
                    rc = WriteAllAndSync(out, bytes);
            }
        }
    }
    temp.Discard();
    if (rc == 0 && g_gathered)
        g_gathered->Add(folder);
    else if (rc == 0)
        SyncFolder(folder);
    return rc == EEXIST ? rc : Noted(systemPath, rc);
}

bool CanCreateFileIn(const std::string& folderSystemPath)
{
    std::string folder = folderSystemPath.empty() ? "." : folderSystemPath;
    if (!FolderExists(folder))
        return false;
    int fd = ::open(NativePath(folder).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return false;
    // A probe of a moment, never held: killed in that moment, it is swept
    // as a dead writer's.
    std::string temp = MakeTempFile(folder, kTempFilePrefix);
    if (temp.empty())
        return false;
    RemoveFile(temp);
    return true;
}

namespace {
std::atomic<int> g_sectorSizeForTests{0};
}

void SetSectorSizeForTests(int bytes) { g_sectorSizeForTests.store(bytes, std::memory_order_relaxed); }

int SectorSize(const std::string& systemPath)
{
    if (const int played = g_sectorSizeForTests.load(std::memory_order_relaxed); played > 0)
        return played;
    constexpr int kDefault = 512;
    struct stat st;
    if (::stat(NativePath(systemPath.empty() ? "." : systemPath).c_str(), &st) != 0)
        return kDefault;
    // The block device of the file system, or of the whole disk when the
    // file system lies on a partition.
    char base[64];
    std::snprintf(base, sizeof base, "/sys/dev/block/%u:%u", major(st.st_dev), minor(st.st_dev));
    for (const char* tail : {"/queue/logical_block_size", "/../queue/logical_block_size"}) {
        std::string path = std::string(base) + tail;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char text[32] = {};
        ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n <= 0)
            continue;
        int size = std::atoi(text);
        return size >= 8 && size <= 8192 ? size : kDefault;
    }
    return kDefault;
}

bool ReadWholeFile(const std::string& systemPath, std::string& bytes)
{
    NativeFile in;
    if (in.OpenExisting(systemPath, NativeFile::Access::Read) != 0)
        return false;
    int64_t size = in.Size();
    if (size < 0)
        return false;
    bytes.resize(static_cast<size_t>(size));
    long n = in.ReadAt(bytes.data(), bytes.size(), 0);
    if (n < 0)
        return false;
    bytes.resize(static_cast<size_t>(n));
    return true;
}

int ReadFileUpTo(const std::string& systemPath, std::string& bytes, int64_t maxBytes, int64_t* size,
                 bool followLinks)
{
    bytes.clear();
    NativeFile in;
    if (int rc = in.OpenExisting(systemPath, NativeFile::Access::Read, followLinks); rc != 0)
        return rc;
    const int64_t held = in.Size();
    if (size)
        *size = held;
    if (held < 0)
        return errno ? errno : EIO;
    if (held > maxBytes)
        return EFBIG;
    bytes.resize(static_cast<size_t>(held));
    const long n = in.ReadAt(bytes.data(), bytes.size(), 0);
    if (n < 0) {
        bytes.clear();
        return errno ? errno : EIO;
    }
    bytes.resize(static_cast<size_t>(n));
    return 0;
}

bool GetModifiedTime(const std::string& systemPath, LocalTime& out)
{
    out = {};
    struct stat st;
    if (::stat(NativePath(systemPath).c_str(), &st) != 0)
        return false;
    out = LocalTimeAt(st.st_mtim.tv_sec, static_cast<int>(st.st_mtim.tv_nsec / 1000000));
    return true;
}

int SetModifiedTime(const std::string& systemPath, const LocalTime& local)
{
    int64_t secs = 0;
    if (!InstantOf(local, secs))
        return EINVAL;
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(secs);
    times[1].tv_nsec = static_cast<long>(local.millisecond) * 1000000;
    return ::utimensat(AT_FDCWD, NativePath(systemPath).c_str(), times, 0) == 0 ? 0 : errno;
}

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // Iterative wildcard match with one backtrack point for the last '*'.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' ||
                    Upper1252(static_cast<unsigned char>(pattern[p])) == Upper1252(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> FindFiles(const std::string& folderSystemPath, std::string_view pattern, bool foldersToo)
{
    std::vector<std::string> names;
    std::string native = NativePath(folderSystemPath.empty() ? "." : folderSystemPath);
    DIR* dir = ::opendir(native.c_str());
    if (!dir)
        return names;
    CountFolderListing();
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        // The name first: an exchange folder holds thousands of files, and
        // only those that match are worth a look at the disk.
        std::string ansi = Utf8ToCp1252(name);
        if (!MatchesPattern(ansi, pattern))
            continue;
        // The entry's type as the folder tells it; a look at the file
        // itself only where it does not (or for a link).
        bool file = e->d_type == DT_REG, folder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st;
            if (::stat((native + "/" + name).c_str(), &st) != 0)
                continue;
            file = S_ISREG(st.st_mode);
            folder = S_ISDIR(st.st_mode);
        }
        if (folder ? !foldersToo : !file)
            continue;
        names.push_back(ansi);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string MakeTempFile(const std::string& folderSystemPath, std::string_view prefix)
{
    NativeFile f;
    return MakeTempFile(folderSystemPath, prefix, f);
}

// The name is our own and new, so the folder is found once and the file made
// there as named: no look for another letter case.
std::string MakeTempFile(const std::string& folderSystemPath, std::string_view prefix, NativeFile& out)
{
    static thread_local std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(ProcessId()));
    const std::string folder = NativePath(folderSystemPath.empty() ? "." : folderSystemPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "%04X.TMP", static_cast<unsigned>(random() & 0xFFFF));
        const std::string base = std::string(prefix) + name;
        const std::string native = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + base;
        FolderChange change(native);
        int rc = out.CreateExclusiveResolved(native);
        if (rc == 0) {
            change.Added();
            return JoinSystemPath(folderSystemPath, base);
        }
        if (rc != EEXIST) {
            errno = rc;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

}  // namespace platform
