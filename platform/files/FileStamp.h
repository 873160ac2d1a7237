#pragma once
// What a reader keeps of a file it has read, to tell on a later pass by one
// look at the file's status that the file still holds what it read: the
// device, inode, size and modification and change times. A file put in its
// place brings another inode; a rewrite in place moves the change time, which
// no writer can set back, unlike the modification time that a copy or
// another computer's writer may leave as it was (to the second, with the
// size unchanged).
//
// A status younger than the file system's clock can tell apart stands for
// nothing: a second write within the same tick would leave it as it was.
// Such a file is read again next time.
#include <cstdint>
#include <string>

struct stat;

namespace platform {

struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// How old a status must be, by this computer's clock, before it is trusted:
// the change times of local and network file systems move in steps of up to
// a second or two.
inline constexpr int64_t kStampTrustedAgeNs = 2'000'000'000;

FileStamp StampFrom(const struct stat& status);
// The stamp of the file (a system path); false when it is missing or no
// plain file.
bool StampOf(const std::string& systemPath, FileStamp& out);
// Whether the stamp is at least that old now.
bool StampSettled(const FileStamp& stamp, int64_t trustedAgeNs = kStampTrustedAgeNs);

}  // namespace platform
