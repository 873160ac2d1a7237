/*
 * Wraps one Linux file descriptor. Opens other than the exclusive creates go through OpenPlain,
 * which opens without blocking, checks the opened file with a statx that skips times, and keeps
 * only a regular file, recording its identity and size. Reads and writes loop over partial
 * transfers, and WriteDurableAt uses pwritev2 with RWF_DSYNC, falling back to a plain write and
 * fdatasync. Flushes raise a process-wide counter, and static hooks set by tests are called around
 * writes, cuts and flushes. Locks are open-file-description locks set with F_OFD_SETLK.
 */
#include "platform/files/NativeFile.h"

#include "platform/files/SystemPath.h"

#include <atomic>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <unistd.h>

namespace platform {

namespace {

// Type, identity and length without the file's times. A look that asks for
// the times makes the next write stamp the file to the nanosecond, and every
// such stamp is an inode write on the next flush; unasked, writes within one
// clock tick share a stamp, and a flush writes the data alone.
bool StatWithoutTimes(int dirFd, const char* path, int flags, struct statx& st)
{
    return ::statx(dirFd, path, flags, STATX_TYPE | STATX_INO | STATX_SIZE, &st) == 0;
}

FileIdentity IdentityFrom(const struct statx& st)
{
    return {static_cast<uint64_t>(makedev(st.stx_dev_major, st.stx_dev_minor)), static_cast<uint64_t>(st.stx_ino)};
}

}  // namespace

NativeFile::~NativeFile() { Close(); }

// The source is left closed, with zero identity and size -1, so its destructor closes nothing.
NativeFile::NativeFile(NativeFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_identity(std::exchange(other.m_identity, {})),
      m_sizeWhenOpened(std::exchange(other.m_sizeWhenOpened, -1))
{
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_identity = std::exchange(other.m_identity, {});
        m_sizeWhenOpened = std::exchange(other.m_sizeWhenOpened, -1);
    }
    return *this;
}

int NativeFile::OpenExisting(const std::string& systemPath, Access access, bool followLinks)
{
    return OpenExistingResolved(NativePath(systemPath), access, followLinks);
}

int NativeFile::CreateExclusive(const std::string& systemPath)
{
    return CreateExclusiveResolved(NativePath(systemPath));
}

int NativeFile::OpenPlain(const std::string& nativePath, int flags)
{
    // A file held before is closed first; its close error is dropped.
    Close();
    // Without O_NONBLOCK, opening a FIFO waits for its other end; on a plain
    // file the flag changes nothing, so it stays.
    int fd = ::open(nativePath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return (flags & O_NOFOLLOW) && errno == ELOOP ? kNotRegularFile : errno;
    struct statx st;
    // The look is on the descriptor itself, so it checks the file that was opened rather than what
    // the name holds by now; a folder passes a read-only open, hence EISDIR here.
    int rc = !StatWithoutTimes(fd, "", AT_EMPTY_PATH, st) ? errno
             : S_ISREG(st.stx_mode)                      ? 0
             : S_ISDIR(st.stx_mode)                      ? EISDIR
                                                         : kNotRegularFile;
    if (rc != 0) {
        ::close(fd);
        return rc;
    }
    m_fd = fd;
    m_identity = IdentityFrom(st);
    m_sizeWhenOpened = static_cast<int64_t>(st.stx_size);
    return 0;
}

int NativeFile::OpenExistingResolved(const std::string& nativePath, Access access, bool followLinks)
{
    return OpenPlain(nativePath, (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | (followLinks ? 0 : O_NOFOLLOW));
}

int NativeFile::CreateExclusiveResolved(const std::string& nativePath)
{
    Close();
    // Identity and size are not looked at here: Identity fills itself on its first call, and
    // SizeWhenOpened stays -1.
    m_fd = ::open(nativePath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return m_fd < 0 ? errno : 0;
}

int NativeFile::OpenOrCreate(const std::string& systemPath, bool followLinks)
{
    const std::string native = NativePath(systemPath);
    FolderChange change(native);  // the file may be made here
    if (int rc = OpenPlain(native, O_RDWR | O_CREAT | (followLinks ? 0 : O_NOFOLLOW)); rc != 0)
        return rc;
    change.Added();
    return 0;
}

int NativeFile::Close()
{
    if (m_fd < 0)
        return 0;
    int rc = ::close(m_fd);
    m_fd = -1;
    m_identity = {};
    m_sizeWhenOpened = -1;
    // The fields are reset even when close fails, so the descriptor is never closed twice.
    return rc == 0 ? 0 : errno;
}

// Short reads are continued and EINTR is retried; a read of 0 is the end of the file. Example:
// asking a 100-byte file for 64 bytes at offset 80 gives 20.
long NativeFile::ReadAt(void* buffer, size_t length, int64_t offset) const
{
    size_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < length) {
        ssize_t n = ::pread(m_fd, p + done, length - done, offset + static_cast<int64_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

long NativeFile::WriteAt(const void* buffer, size_t length, int64_t offset)
{
    size_t done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < length) {
        ssize_t n = ::pwrite(m_fd, p + done, length - done, offset + static_cast<int64_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // A write of no bytes would otherwise repeat forever, so it becomes EIO.
        if (n == 0) {
            errno = EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (s_changeHook && done > 0) {
        // errno is kept across the hook so the caller still sees the write's error.
        const int saved = errno;
        s_changeHook(*this, offset, static_cast<int64_t>(done), false);
        errno = saved;
    }
    return static_cast<long>(done);
}

int64_t NativeFile::Size() const
{
    struct statx st;
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    if (!StatWithoutTimes(m_fd, "", AT_EMPTY_PATH, st))
        return -1;
    return static_cast<int64_t>(st.stx_size);
}

int NativeFile::Truncate(int64_t length)
{
    if (::ftruncate(m_fd, length) != 0)
        return errno;
    if (s_changeHook)
        s_changeHook(*this, length, 0, true);
    return 0;
}

int NativeFile::TakeModeOf(const NativeFile& other)
{
    struct stat st;
    if (::fstat(other.m_fd, &st) != 0)
        return errno;
    // Only root gives a file away; a member of the old group may still
    // give it that group.
    if (::fchown(m_fd, st.st_uid, st.st_gid) != 0) {
        [[maybe_unused]] const int groupOnly = ::fchown(m_fd, static_cast<uid_t>(-1), st.st_gid);
    }
    // 07777 keeps the permissions with the setuid, setgid and sticky bits, and drops the type
    // bits.
    return ::fchmod(m_fd, st.st_mode & 07777) == 0 ? 0 : errno;
}

void (*NativeFile::s_syncHook)(const NativeFile& file) = nullptr;
void (*NativeFile::s_rangeSyncHook)(const NativeFile& file, int64_t offset, int64_t length) = nullptr;
void (*NativeFile::s_changeHook)(const NativeFile& file, int64_t offset, int64_t length, bool cut) = nullptr;
int (*NativeFile::s_flushRefusal)(const NativeFile& file) = nullptr;

int NativeFile::Sync()
{
    // Counted before the refusal check, so a refused flush counts too.
    CountFlush();
    if (s_flushRefusal)
        if (int rc = s_flushRefusal(*this); rc != 0)
            return rc;
    // fdatasync writes the data and what reading it needs, such as a changed size, but not a
    // change of times alone.
    if (::fdatasync(m_fd) != 0)
        return errno;
    if (s_syncHook)
        s_syncHook(*this);
    return 0;
}

int NativeFile::WriteDurableAt(const void* buffer, size_t length, int64_t offset)
{
    if (s_flushRefusal)
        if (int rc = s_flushRefusal(*this); rc != 0) {
            // When refused, the bytes still go in by WriteAt without being flushed, and the
            // refusal is returned.
            CountFlush();
            WriteAt(buffer, length, offset);
            return rc;
        }
    iovec piece{const_cast<void*>(buffer), length};
    ssize_t n;
    do
        n = ::pwritev2(m_fd, &piece, 1, offset, RWF_DSYNC);
    while (n < 0 && errno == EINTR);
    // Where RWF_DSYNC is refused, the write and fdatasync go separately; errno is cleared first so
    // that a short write that sets no code gives EIO.
    if (n < 0 && (errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS)) {
        // A system or file system without writes flushed on their own.
        errno = 0;
        if (WriteAt(buffer, length, offset) != static_cast<long>(length))
            return errno ? errno : EIO;
        return Sync();
    }
    CountFlush();
    if (n < 0)
        return errno;
    if (s_changeHook && n > 0)
        s_changeHook(*this, offset, n, false);
    if (static_cast<size_t>(n) < length) {
        // Only a part went in (a full disk, say): the rest the ordinary way,
        // then a flush of all.
        errno = 0;
        // Example: 8192 bytes asked and 4096 written with the flag: the other 4096 go in at
        // offset+4096, and then Sync flushes the whole file.
        const size_t rest = length - static_cast<size_t>(n);
        if (WriteAt(static_cast<const char*>(buffer) + n, rest, offset + n) != static_cast<long>(rest))
            return errno ? errno : EIO;
        return Sync();
    }
    // A test with a range hook sees exactly the bytes made durable; other tests see a whole-file
    // sync.
    if (s_rangeSyncHook)
        s_rangeSyncHook(*this, offset, static_cast<int64_t>(length));
    else if (s_syncHook)
        s_syncHook(*this);
    return 0;
}

int NativeFile::SyncFileSystem()
{
    CountFlush();
    if (s_flushRefusal)
        if (int rc = s_flushRefusal(*this); rc != 0)
            return rc;
    if (::syncfs(m_fd) != 0)
        return errno;
    if (s_syncHook)
        s_syncHook(*this);
    return 0;
}

namespace {
std::atomic<long> g_flushes{0};
}

long FlushCount() { return g_flushes.load(std::memory_order_relaxed); }
void CountFlush() { g_flushes.fetch_add(1, std::memory_order_relaxed); }

int NativeFile::TryLock(int64_t offset, int64_t length)
{
    int rc = SetRangeLock(F_WRLCK, offset, length);
    // A lock held elsewhere may be reported as EACCES or EAGAIN; callers see EAGAIN only.
    return rc == EACCES ? EAGAIN : rc;
}

int NativeFile::Unlock(int64_t offset, int64_t length)
{
    return SetRangeLock(F_UNLCK, offset, length);
}

int NativeFile::SetRangeLock(short type, int64_t offset, int64_t length)
{
    // Zeroed first: an OFD lock needs l_pid 0, and a length of 0 reaches to the end of the file
    // however far it grows.
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    return ::fcntl(m_fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

FileIdentity NativeFile::Identity() const
{
    if (m_fd < 0)
        return {};
    // A zero identity means the file has not been looked at yet. The result is kept in the mutable
    // field, and a failed look is tried again on the next call.
    if (m_identity == FileIdentity{}) {
        struct statx st;
        if (!StatWithoutTimes(m_fd, "", AT_EMPTY_PATH, st))
            return {};
        m_identity = IdentityFrom(st);
    }
    return m_identity;
}

FileIdentity IdentityOf(const std::string& systemPath) { return IdentityOfResolved(NativePath(systemPath)); }

FileIdentity IdentityOfResolved(const std::string& nativePath, int64_t* size)
{
    struct statx st;
    // Flags 0 follow a final link, so the identity is that of what the link points to; on failure,
    // size is left untouched.
    if (!StatWithoutTimes(AT_FDCWD, nativePath.c_str(), 0, st))
        return {};
    if (size != nullptr)
        *size = static_cast<int64_t>(st.stx_size);
    return IdentityFrom(st);
}

}  // namespace platform
