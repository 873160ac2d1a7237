#pragma once
// One open file of the system, with the operations the record files, logs and
// exchange files need: positioned transfers, size, cut, durable flush and
// byte-range locks. Paths are system paths (see SystemPath.h).
//
// Locks are open-file-description locks: a lock belongs to this open file
// alone, excludes every other open of the same file (another object in this
// process, another thread, another process), and stays when some other
// descriptor of the file is closed. That is how the system's range locks have
// always behaved; classic POSIX record locks would not.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// What an open gives for a name that is a FIFO, a device or a socket: such a
// name in a shared folder (anyone can make one there) must never hold a
// program in open() or read() waiting for a writer that never comes.
inline constexpr int kNotRegularFile = ENXIO;

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

class NativeFile {
public:
    enum class Access { Read, ReadWrite };

    NativeFile() = default;
    ~NativeFile();
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    // Opens an existing file. 0, or the system error (ENOENT when missing,
    // EISDIR for a folder, kNotRegularFile for anything else that is no
    // plain file: without followLinks a symbolic link too, so that a name in
    // a shared folder reads what lies in that folder and nothing it points to).
    int OpenExisting(const std::string& systemPath, Access access, bool followLinks = true);
    // Creates a new file, failing with EEXIST when one is already there, so a
    // file another program has just made is never truncated.
    int CreateExclusive(const std::string& systemPath);
    // Opens the file for appending-style writes, creating it when missing and
    // never truncating it; refuses what is no plain file as OpenExisting does
    // (without followLinks a symbolic link too, dangling or not: nothing is
    // made or written where it points).
    int OpenOrCreate(const std::string& systemPath, bool followLinks = true);
    // As OpenExisting and CreateExclusive for a path that NativePath has
    // already resolved: no second search for letter case, for side files
    // that are looked for often and are mostly not there.
    int OpenExistingResolved(const std::string& nativePath, Access access, bool followLinks = true);
    int CreateExclusiveResolved(const std::string& nativePath);

    bool IsOpen() const { return m_fd >= 0; }
    int Close();  // 0 or the system error
    int Descriptor() const { return m_fd; }

    // Whole transfers: the number of bytes moved, which is less than asked
    // only at the end of the file (reads) or on an error (then errno is set).
    long ReadAt(void* buffer, size_t length, int64_t offset) const;
    long WriteAt(const void* buffer, size_t length, int64_t offset);

    int64_t Size() const;  // -1 when it cannot be read (errno set)
    // The length the file had when it was opened, from the same look that
    // found it a plain file: for a caller that asks at once, or holds the
    // lock that keeps every writer out since; -1 when not known (a file
    // made by CreateExclusive).
    int64_t SizeWhenOpened() const { return m_sizeWhenOpened; }
    int Truncate(int64_t length);
    // Takes the permissions of another open file, and its owner and group
    // as far as this user may give them (a new version of a shared file
    // stays readable and writable by whoever could before). 0, or the
    // error of the permissions' change.
    int TakeModeOf(const NativeFile& other);
    int Sync();  // data (and the size when it changed) reach the disk
    // A whole write whose bytes reach the disk before it returns, as a write
    // followed by Sync would make them, but without the file's other changes
    // since its last flush: those the system writes back when it will. 0, or
    // the system error (the bytes may then be partly written, not durable).
    int WriteDurableAt(const void* buffer, size_t length, int64_t offset);
    // Every file written on the file system that holds this one reaches the
    // disk, in one flush: for many files made together (ReplaceBatch).
    int SyncFileSystem();
    // Power-cut tests see what each flush made durable: called after every
    // successful Sync and SyncFileSystem. Null in the programs.
    static void (*s_syncHook)(const NativeFile& file);
    // Called instead after each WriteDurableAt, with the bytes it made
    // durable; when null, s_syncHook is (tests that count flushes).
    static void (*s_rangeSyncHook)(const NativeFile& file, int64_t offset, int64_t length);
    // And every change before a flush makes it durable: called after each
    // write that moved bytes (offset, bytes moved) and each cut (the new
    // length, cut set). Null in the programs.
    static void (*s_changeHook)(const NativeFile& file, int64_t offset, int64_t length, bool cut);
    // A disk that refuses flushes, for tests of what a program does when
    // one fails (a full disk, an I/O error, a share that refuses it): asked
    // before each flush, whose failure it gives (0: the flush goes ahead).
    // The bytes of a WriteDurableAt refused are written, not durable. Null
    // in the programs.
    static int (*s_flushRefusal)(const NativeFile& file);

    // Exclusive lock of [offset, offset+length) without waiting. 0, or EAGAIN
    // when another open file holds it, or another system error.
    int TryLock(int64_t offset, int64_t length);
    int Unlock(int64_t offset, int64_t length);

    // The open file's device and inode, which stay its own as long as it
    // is open: looked at once, when opened.
    FileIdentity Identity() const;

private:
    // Opens without waiting and keeps the descriptor only for a plain file.
    int OpenPlain(const std::string& nativePath, int flags);
    // Sets or clears a lock of a range (F_WRLCK, F_RDLCK, F_UNLCK) without
    // waiting: 0 or the system error.
    int SetRangeLock(short type, int64_t offset, int64_t length);
    friend int TryLockShared(NativeFile& file, int64_t offset, int64_t length);

    int m_fd = -1;
    mutable FileIdentity m_identity;  // zero until looked at
    int64_t m_sizeWhenOpened = -1;
};

// How many flushes (of a file, a folder or a whole file system) this
// process has asked of the system: tests and benchmarks count what a piece
// of work costs the disk.
long FlushCount();
void CountFlush();

// Identity of the file a path names now; a zero identity when missing. With
// size, also its length, from the same look.
FileIdentity IdentityOf(const std::string& systemPath);
FileIdentity IdentityOfResolved(const std::string& nativePath, int64_t* size = nullptr);

}  // namespace platform
