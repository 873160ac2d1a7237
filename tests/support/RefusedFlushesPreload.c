// A disk that refuses flushes, for a program run as a child (bvtool, BVRes):
// loaded with LD_PRELOAD, it fails every flush of a file whose path holds one
// of the parts in BV_REFUSED_FLUSHES (separated by ':') with the system error
// in BV_REFUSED_FLUSH_ERROR (a number; EIO when unset), as a full disk, a
// failing disk or a share that refuses them does. A write flushed on its own
// is written, not durable. Each refusal adds a line to the file named by
// BV_REFUSED_FLUSH_COUNT, when set, so that a test knows the disk was asked.
// A disk that is nearly full: with BV_DISK_FREE_BYTES set, every look at a
// disk's room (statvfs) finds that many bytes free for the user.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

static int Refused(int fd)
{
    const char* parts = getenv("BV_REFUSED_FLUSHES");
    if (!parts || !*parts)
        return 0;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = 0;
    const char* part = parts;
    while (*part) {
        const char* end = strchr(part, ':');
        const size_t length = end ? (size_t)(end - part) : strlen(part);
        if (length > 0 && memmem(path, (size_t)n, part, length)) {
            const char* error = getenv("BV_REFUSED_FLUSH_ERROR");
            const char* count = getenv("BV_REFUSED_FLUSH_COUNT");
            if (count && *count) {
                const int out = open(count, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
                if (out >= 0) {
                    (void)!write(out, path, (size_t)n);
                    (void)!write(out, "\n", 1);
                    close(out);
                }
            }
            return error && *error ? atoi(error) : EIO;
        }
        if (!end)
            break;
        part = end + 1;
    }
    return 0;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

int fsync(int fd)
{
    const int error = Refused(fd);
    if (error) {
        errno = error;
        return -1;
    }
    return NEXT(fsync)(fd);
}

int fdatasync(int fd)
{
    const int error = Refused(fd);
    if (error) {
        errno = error;
        return -1;
    }
    return NEXT(fdatasync)(fd);
}

int syncfs(int fd)
{
    const int error = Refused(fd);
    if (error) {
        errno = error;
        return -1;
    }
    return NEXT(syncfs)(fd);
}

ssize_t pwritev2(int fd, const struct iovec* iov, int count, off_t offset, int flags)
{
    if (flags & RWF_DSYNC) {
        const int error = Refused(fd);
        if (error) {
            NEXT(pwritev2)(fd, iov, count, offset, flags & ~RWF_DSYNC);
            errno = error;
            return -1;
        }
    }
    return NEXT(pwritev2)(fd, iov, count, offset, flags);
}

// The room the test gives the disk, written into a look at it.
static int WithFreeBytes(int rc, struct statvfs* vfs)
{
    const char* free = getenv("BV_DISK_FREE_BYTES");
    if (rc != 0 || !free || !*free)
        return rc;
    const unsigned long long bytes = strtoull(free, NULL, 10);
    if (vfs->f_frsize == 0)
        vfs->f_frsize = 4096;
    vfs->f_bavail = bytes / vfs->f_frsize;
    vfs->f_bfree = vfs->f_bavail;
    return rc;
}

int statvfs(const char* path, struct statvfs* vfs) { return WithFreeBytes(NEXT(statvfs)(path, vfs), vfs); }

int fstatvfs(int fd, struct statvfs* vfs) { return WithFreeBytes(NEXT(fstatvfs)(fd, vfs), vfs); }

int statvfs64(const char* path, struct statvfs64* vfs)
{
    const int rc = NEXT(statvfs64)(path, vfs);
    const char* free = getenv("BV_DISK_FREE_BYTES");
    if (rc == 0 && free && *free) {
        if (vfs->f_frsize == 0)
            vfs->f_frsize = 4096;
        vfs->f_bavail = strtoull(free, NULL, 10) / vfs->f_frsize;
        vfs->f_bfree = vfs->f_bavail;
    }
    return rc;
}
