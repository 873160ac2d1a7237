// The disk's side of a power cut, for programs run as children (bvtool,
// BVRes): loaded with LD_PRELOAD, it logs every write, cut and flush of a
// file under the folder BV_POWER_CUT_FOLDER, and every name made, moved or
// removed there, to the file BV_POWER_CUT_LOG, in the order they happened.
// A test (PowerCutLog.h) later lays out what the disk held at any moment of
// the log: what each flush made durable, and any part of what was not.
//
// BV_POWER_CUT_DEVICE=N has the program see the folder's files on device
// N: a device number is the program's computer's and start's, not the
// file's (a computer started again, or another on a shared folder, numbers
// the disk its own way), and a program must know its files without it.
//
// A record of the log: kind (4), 4 zero bytes, device (8), inode (8),
// offset or length (8), length of the bytes (8), length of the name (8),
// then the name and the bytes. Records are appended with one write each, so
// that writers in several processes never mix their records.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

enum {
    kWrite = 1,      // bytes at offset
    kCut = 2,        // the file's new length
    kFlush = 3,      // the file's every change so far is durable
    kFlushRange = 4, // the bytes at offset are durable (a write flushed on its own)
    kFlushAll = 5,   // every file's every change is durable
    kName = 6,       // the name leads to this file now
    kGone = 7,       // the name is gone
};

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static const char* Folder(void)
{
    const char* folder = getenv("BV_POWER_CUT_FOLDER");
    return folder && *folder ? folder : NULL;
}

static int Watched(const char* path)
{
    const char* folder = Folder();
    return folder && path && strncmp(path, folder, strlen(folder)) == 0;
}

// The file's path, when the descriptor is of a file in the folder.
static int PathOf(int fd, char* path, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, size - 1);
    if (n <= 0)
        return 0;
    path[n] = 0;
    return Watched(path);
}

static void AbsolutePath(int dirfd, const char* name, char* out, size_t size)
{
    if (name[0] == '/') {
        snprintf(out, size, "%s", name);
        return;
    }
    char base[4096] = {0};
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            base[0] = 0;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t n = readlink(link, base, sizeof base - 1);
        base[n > 0 ? n : 0] = 0;
    }
    snprintf(out, size, "%s/%s", base, name);
}

static void Append(uint32_t kind, uint64_t device, uint64_t inode, int64_t at, const void* bytes, uint64_t length,
                   const char* name)
{
    const char* logPath = getenv("BV_POWER_CUT_LOG");
    if (!logPath || !*logPath)
        return;
    const uint64_t nameLength = name ? strlen(name) : 0;
    const size_t total = 48 + nameLength + length;
    char* record = malloc(total);
    if (!record)
        return;
    uint32_t zero = 0;
    memcpy(record, &kind, 4);
    memcpy(record + 4, &zero, 4);
    memcpy(record + 8, &device, 8);
    memcpy(record + 16, &inode, 8);
    memcpy(record + 24, &at, 8);
    memcpy(record + 32, &length, 8);
    memcpy(record + 40, &nameLength, 8);
    if (nameLength)
        memcpy(record + 48, name, nameLength);
    if (length)
        memcpy(record + 48 + nameLength, bytes, length);
    const int saved = errno;
    const int out = NEXT(open)(logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (out >= 0) {
        (void)!NEXT(write)(out, record, total);
        NEXT(close)(out);
    }
    free(record);
    errno = saved;
}

static void AppendFd(uint32_t kind, int fd, int64_t at, const void* bytes, uint64_t length)
{
    char path[4096];
    if (!PathOf(fd, path, sizeof path))
        return;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    Append(kind, st.st_dev, st.st_ino, at, bytes, length, path);
}

static void AppendName(const char* path)
{
    struct stat st;
    if (!Watched(path))
        return;
    if (lstat(path, &st) == 0 && S_ISREG(st.st_mode))
        Append(kName, st.st_dev, st.st_ino, 0, NULL, 0, path);
}

static void AppendGone(const char* path)
{
    if (Watched(path))
        Append(kGone, 0, 0, 0, NULL, 0, path);
}

static void Opened(int fd, int flags)
{
    if (fd < 0)
        return;
    char path[4096];
    if (!PathOf(fd, path, sizeof path))
        return;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // A file made without a name (O_TMPFILE) gets one only when linked in.
    if (st.st_nlink > 0)
        Append(kName, st.st_dev, st.st_ino, 0, NULL, 0, path);
    if (flags & O_TRUNC)
        Append(kCut, st.st_dev, st.st_ino, 0, NULL, 0, path);
}

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    const int fd = NEXT(open)(path, flags, mode);
    Opened(fd, flags);
    return fd;
}

int open64(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    const int fd = NEXT(open64)(path, flags, mode);
    Opened(fd, flags);
    return fd;
}

int openat(int dirfd, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    const int fd = NEXT(openat)(dirfd, path, flags, mode);
    Opened(fd, flags);
    return fd;
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    const int fd = NEXT(openat64)(dirfd, path, flags, mode);
    Opened(fd, flags);
    return fd;
}

ssize_t write(int fd, const void* buffer, size_t length)
{
    const off_t at = lseek(fd, 0, SEEK_CUR);
    const ssize_t n = NEXT(write)(fd, buffer, length);
    if (n > 0 && at >= 0) {
        // Appended where the file ended, when opened to append.
        const int flags = fcntl(fd, F_GETFL);
        const off_t where = (flags >= 0 && (flags & O_APPEND)) ? lseek(fd, 0, SEEK_CUR) - n : at;
        AppendFd(kWrite, fd, where, buffer, (uint64_t)n);
    }
    return n;
}

ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset)
{
    const ssize_t n = NEXT(pwrite)(fd, buffer, length, offset);
    if (n > 0)
        AppendFd(kWrite, fd, offset, buffer, (uint64_t)n);
    return n;
}

ssize_t pwrite64(int fd, const void* buffer, size_t length, off_t offset)
{
    const ssize_t n = NEXT(pwrite64)(fd, buffer, length, offset);
    if (n > 0)
        AppendFd(kWrite, fd, offset, buffer, (uint64_t)n);
    return n;
}

static void LogVector(int fd, const struct iovec* iov, int count, off_t offset, ssize_t n, int durable)
{
    for (int i = 0; i < count && n > 0; ++i) {
        const size_t part = iov[i].iov_len < (size_t)n ? iov[i].iov_len : (size_t)n;
        AppendFd(kWrite, fd, offset, iov[i].iov_base, part);
        if (durable)
            AppendFd(kFlushRange, fd, offset, NULL, 0);
        offset += (off_t)part;
        n -= (ssize_t)part;
    }
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset)
{
    const ssize_t n = NEXT(pwritev)(fd, iov, count, offset);
    LogVector(fd, iov, count, offset, n, 0);
    return n;
}

ssize_t pwritev2(int fd, const struct iovec* iov, int count, off_t offset, int flags)
{
    const ssize_t n = NEXT(pwritev2)(fd, iov, count, offset, flags);
    LogVector(fd, iov, count, offset, n, (flags & (RWF_DSYNC | RWF_SYNC)) != 0);
    return n;
}

int ftruncate(int fd, off_t length)
{
    const int rc = NEXT(ftruncate)(fd, length);
    if (rc == 0)
        AppendFd(kCut, fd, length, NULL, 0);
    return rc;
}

int ftruncate64(int fd, off_t length)
{
    const int rc = NEXT(ftruncate64)(fd, length);
    if (rc == 0)
        AppendFd(kCut, fd, length, NULL, 0);
    return rc;
}

int fsync(int fd)
{
    const int rc = NEXT(fsync)(fd);
    if (rc == 0)
        AppendFd(kFlush, fd, 0, NULL, 0);
    return rc;
}

int fdatasync(int fd)
{
    const int rc = NEXT(fdatasync)(fd);
    if (rc == 0)
        AppendFd(kFlush, fd, 0, NULL, 0);
    return rc;
}

int syncfs(int fd)
{
    const int rc = NEXT(syncfs)(fd);
    if (rc == 0 && Folder())
        Append(kFlushAll, 0, 0, 0, NULL, 0, NULL);
    return rc;
}

// The device a file of the folder is seen on, as BV_POWER_CUT_DEVICE gives it.
int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* out)
{
    const int rc = NEXT(statx)(dirfd, path, flags, mask, out);
    const char* device = getenv("BV_POWER_CUT_DEVICE");
    if (rc != 0 || !device || !*device)
        return rc;
    // A null path names the descriptor itself, as "" does with AT_EMPTY_PATH
    // (Linux 6.11 on), though the C library declares it never null.
    const char* name = path;
    char where[4096];
    if ((name == NULL || name[0] == 0) && (flags & AT_EMPTY_PATH)) {
        if (!PathOf(dirfd, where, sizeof where))
            return rc;
    } else {
        AbsolutePath(dirfd, path, where, sizeof where);
        if (!Watched(where))
            return rc;
    }
    const int saved = errno;
    out->stx_dev_major = 250;
    out->stx_dev_minor = (uint32_t)strtoul(device, NULL, 10);
    errno = saved;
    return rc;
}

int rename(const char* from, const char* to)
{
    char a[4096], b[4096];
    AbsolutePath(AT_FDCWD, from, a, sizeof a);
    AbsolutePath(AT_FDCWD, to, b, sizeof b);
    const int rc = NEXT(rename)(from, to);
    if (rc == 0) {
        AppendGone(a);
        AppendName(b);
    }
    return rc;
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    char a[4096], b[4096];
    AbsolutePath(fromDir, from, a, sizeof a);
    AbsolutePath(toDir, to, b, sizeof b);
    const int rc = NEXT(renameat)(fromDir, from, toDir, to);
    if (rc == 0) {
        AppendGone(a);
        AppendName(b);
    }
    return rc;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    char a[4096], b[4096];
    AbsolutePath(fromDir, from, a, sizeof a);
    AbsolutePath(toDir, to, b, sizeof b);
    const int rc = NEXT(renameat2)(fromDir, from, toDir, to, flags);
    if (rc == 0) {
        if (flags & RENAME_EXCHANGE)
            AppendName(a);
        else
            AppendGone(a);
        AppendName(b);
    }
    return rc;
}

int link(const char* from, const char* to)
{
    char b[4096];
    AbsolutePath(AT_FDCWD, to, b, sizeof b);
    const int rc = NEXT(link)(from, to);
    if (rc == 0)
        AppendName(b);
    return rc;
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    char b[4096];
    AbsolutePath(toDir, to, b, sizeof b);
    const int rc = NEXT(linkat)(fromDir, from, toDir, to, flags);
    if (rc == 0)
        AppendName(b);
    return rc;
}

int unlink(const char* path)
{
    char a[4096];
    AbsolutePath(AT_FDCWD, path, a, sizeof a);
    const int rc = NEXT(unlink)(path);
    if (rc == 0)
        AppendGone(a);
    return rc;
}

int unlinkat(int dirfd, const char* path, int flags)
{
    char a[4096];
    AbsolutePath(dirfd, path, a, sizeof a);
    const int rc = NEXT(unlinkat)(dirfd, path, flags);
    if (rc == 0 && !(flags & AT_REMOVEDIR))
        AppendGone(a);
    return rc;
}
