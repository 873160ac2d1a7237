#pragma once
// The archive marks of an exchange folder's files as one importer last read
// them, for a worker that asks after thousands of files on every pass while
// nothing changes: a file whose status is the one it had when its mark was
// read still carries that mark, and costs one look at its status instead of
// three (status, attribute, marker file).
//
// The status is the file's device, inode, size and modification and change
// times: a rewrite brings another inode or times, and setting or clearing the
// attribute moves the change time. The marker file that stands in for the
// attribute changes nothing of the file; it is looked for in this thread's
// listing of the folder (KeptListing) when there is one, and on the disk
// when not. A listing is the folder as it was at the start of the pass, so a
// marker made after it counts from the next pass on, as any newer file does.
//
// A status younger than the file system's clock can tell apart is not
// trusted: a mark set within the same tick as the last change would leave
// the change time as it was. Such a file's mark is read again next time.
//
// A pass over a listed folder asks by the name on disk: the status is asked
// of the folder the listing holds open, and a file as it was costs no path
// to be made or walked and no memory to be taken.
#include "platform/files/FileStamp.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class KeptListing;

class ArchiveMarkMemo {
public:
    // How old a status must be, by this computer's clock, before it is
    // trusted: the change times of local and network file systems move in
    // steps of up to a second or two.
    static constexpr int64_t kTrustedAgeNs = kStampTrustedAgeNs;

    // Whether the file (a path NativePath has resolved) carries the mark;
    // false when it is missing or no plain file (a link among them).
    bool Has(const std::string& nativePath);
    // The same for a file of a folder this thread keeps a listing of, by
    // its name on disk as the listing holds it.
    bool Has(const KeptListing& folder, const std::string& nameOnDisk);
    // Forgets the files not asked after since the last call: files gone,
    // and those of relays no longer read, cost one read of their mark when
    // they come back.
    void Prune();
    size_t Size() const;

    // Tests trust younger statuses (0: any), so that files just made count
    // as they will once they are old.
    void SetTrustedAgeNs(int64_t ns) { m_trustedAgeNs = ns; }

private:
    using Status = FileStamp;
    struct Seen {
        Status status;
        bool attribute = false;
        bool trusted = false;  // the status was old enough to be trusted
        bool asked = false;    // since the last Prune
    };
    // Looked up by a name or folder the caller holds, without a copy.
    struct ByView {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };
    template <class T>
    using ViewMap = std::unordered_map<std::string, T, ByView, ByView>;
    using Files = ViewMap<Seen>;  // by name on disk

    // name: the end of a NUL-terminated string (the native path, or the
    // name itself); kept: the folder's listing, or null.
    bool Look(std::string_view folder, std::string_view name, const KeptListing* kept);
    Files& FilesOf(std::string_view folder);

    ViewMap<Files> m_folders;  // by native folder
    Files* m_lastFiles = nullptr;  // the folder asked after last, a pass asks after one at a time
    std::string_view m_lastFolder;
    int64_t m_trustedAgeNs = kTrustedAgeNs;
};

}  // namespace platform
