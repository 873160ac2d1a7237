/*
 * Turns Windows-style system paths in code page 1252 into native UTF-8 paths. Backslashes become
 * slashes, a drive letter becomes the folder SetDriveRoot gave it, and a component missing as
 * spelled is matched in its folder without regard to case. FindNoCase makes that match through a
 * KeptListing of the folder when this thread has one, and otherwise reads the folder. KeptListings
 * form a per-thread chain through g_kept, innermost first. A FolderChange, made before a file is
 * added or removed and told afterwards, keeps the matching listing in step, and a Snapshot carries
 * a listing into the next pass when the folder has not changed.
 */
#include "platform/files/SystemPath.h"

#include "platform/system/Codepage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace platform {
namespace {

std::mutex g_driveMutex;
// The index is the letter's offset from A. Reads and writes hold g_driveMutex, since any thread
// may set or use the roots.
std::array<std::string, 26> g_driveRoots;
// Counts actual reads of a folder by FindNoCase and Load, not answers from a kept listing.
std::atomic<long> g_listings{0};
thread_local KeptListing* g_kept = nullptr;  // innermost of this thread's listings

// "./BV/", "BV/" and "BV" name one folder.
std::string_view NormalFolder(std::string_view native)
{
    // "./BV/" gives "BV"; "/" is kept by the size test; "" and "./" give ".".
    while (native.size() >= 2 && native.compare(0, 2, "./") == 0)
        native.remove_prefix(2);
    while (native.size() > 1 && native.back() == '/')
        native.remove_suffix(1);
    return native.empty() ? std::string_view(".") : native;
}

std::string UpperKey(std::string_view cp1252)
{
    std::string key(cp1252);
    for (char& c : key)
        c = static_cast<char>(Upper1252(static_cast<unsigned char>(c)));
    return key;
}

// Names on disk are UTF-8. Converted to 1252 (ASCII needs no conversion), they get the same key as
// the 1252 names Find is given.
std::string KeyOfDiskName(std::string_view utf8)
{
    bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return UpperKey(ascii ? std::string(utf8) : Utf8ToCp1252(utf8));
}

// How old a folder's time must be, by this computer's clock, before a
// listing made at it may stand for the next pass: folder times move in steps
// of up to a second or two on some file systems.
constexpr int64_t kTrustedAgeNs = 2'000'000'000;

int64_t RealTimeNs()
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int64_t ModifiedNs(const std::string& native)
{
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return -2;  // never equal to a stamp taken from a folder that was there
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool Exists(const std::string& native)
{
    struct stat st;
    // lstat counts a link as present even when its target is gone, so NativePath takes such a name
    // as spelled.
    return lstat(native.c_str(), &st) == 0;
}

// The entry of folder whose name matches wanted without regard to case;
// empty when there is none.
std::string FindNoCase(const std::string& folder, const std::string& wantedUtf8)
{
    // A kept listing answers without reading the folder. It reads the folder again only on a miss
    // after the folder time has moved.
    if (KeptListing* kept = KeptListing::Of(folder))
        return kept->Find(Utf8ToCp1252(wantedUtf8));
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    CountFolderListing();
    std::string wanted = Utf8ToCp1252(wantedUtf8);
    std::string found;
    while (dirent* e = readdir(dir)) {
        // Folders of thousands of files are searched for names that are not
        // there yet: a plain ASCII name is compared as it stands, without a
        // conversion of its own.
        std::string_view name = e->d_name;
        bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii ? SameNameNoCase(name, wanted) : SameNameNoCase(Utf8ToCp1252(name), wanted)) {
            // When several names differ only in case, the first one in directory order wins.
            found = e->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

long FolderListings() { return g_listings.load(); }
void CountFolderListing() { ++g_listings; }

KeptListing::KeptListing(const std::string& folderSystemPath)
    : m_native(NormalFolder(NativePath(folderSystemPath.empty() ? "." : folderSystemPath))), m_outer(g_kept)
{
    Load();
    g_kept = this;
}

KeptListing::KeptListing(const std::string& folderSystemPath, Snapshot&& previous)
    : m_native(NormalFolder(NativePath(folderSystemPath.empty() ? "." : folderSystemPath))), m_outer(g_kept)
{
    // The old listing, with its open folder handle, stands only when it was trusted, names this
    // same folder, and the folder time still equals its stamp. Otherwise the folder is read
    // afresh, and previous keeps its own handle.
    if (previous.trusted && previous.native == m_native && previous.stamp >= 0 &&
        ModifiedNs(m_native) == previous.stamp) {
        m_entries = std::move(previous.entries);
        m_dir = std::exchange(previous.dir, nullptr);
        m_stamp = previous.stamp;
        m_trusted = true;
        m_dotNames = previous.dotNames;
        m_takenOver = true;
    } else {
        Load();
    }
    g_kept = this;
}

// This empties the listing and sets its stamp to -1, so Fresh() is false and the next miss in Find
// reads the folder again.
KeptListing::Snapshot KeptListing::TakeSnapshot()
{
    Snapshot s;
    s.native = m_native;
    s.entries = std::move(m_entries);
    s.dir = std::exchange(m_dir, nullptr);
    s.stamp = m_stamp;
    s.trusted = m_trusted;
    s.dotNames = m_dotNames;
    m_entries.clear();
    m_stamp = -1;
    m_dotNames = 0;
    return s;
}

KeptListing::Snapshot::Snapshot(Snapshot&& other) noexcept
    : native(std::move(other.native)), entries(std::move(other.entries)), dir(std::exchange(other.dir, nullptr)),
      stamp(other.stamp), trusted(other.trusted), dotNames(other.dotNames)
{
}

KeptListing::Snapshot& KeptListing::Snapshot::operator=(Snapshot&& other) noexcept
{
    if (this != &other) {
        if (dir)
            closedir(static_cast<DIR*>(dir));
        native = std::move(other.native);
        entries = std::move(other.entries);
        dir = std::exchange(other.dir, nullptr);
        stamp = other.stamp;
        trusted = other.trusted;
        dotNames = other.dotNames;
    }
    return *this;
}

KeptListing::Snapshot::~Snapshot()
{
    if (dir)
        closedir(static_cast<DIR*>(dir));
}

KeptListing::~KeptListing()
{
    if (m_dir)
        closedir(static_cast<DIR*>(m_dir));
    // Listings end in the reverse order of their making on one thread; one
    // that ends out of turn is taken out of the chain where it stands.
    for (KeptListing** p = &g_kept; *p; p = &(*p)->m_outer) {
        if (*p == this) {
            *p = m_outer;
            break;
        }
    }
}

bool KeptListing::AnyOnThisThread() { return g_kept != nullptr; }

// The search goes innermost first, so an inner listing of a folder hides an outer one. "BV/" and
// "./BV" both find the listing of "BV".
KeptListing* KeptListing::Of(std::string_view nativeFolder)
{
    if (!g_kept)
        return nullptr;
    std::string_view wanted = NormalFolder(nativeFolder);
    for (KeptListing* k = g_kept; k; k = k->m_outer)
        if (k->m_native == wanted)
            return k;
    return nullptr;
}

void KeptListing::Load()
{
    // The time first: a change made while the entries are read leaves a
    // later time, and the next miss lists the folder again.
    m_takenOver = false;
    m_stamp = ModifiedNs(m_native);
    // The stamp is trusted only when the folder time is at least 2 s behind the clock. A stamp of
    // 10.0 s read at 11.5 s is not trusted; read at 12.0 s, it is.
    m_trusted = m_stamp >= 0 && m_stamp <= RealTimeNs() - kTrustedAgeNs;
    m_entries.clear();
    m_dotNames = 0;
    if (m_dir) {
        closedir(static_cast<DIR*>(m_dir));
        m_dir = nullptr;
    }
    DIR* dir = opendir(m_native.c_str());
    if (!dir) {
        // An unreadable folder gets no entries and a stamp of -1, so each later miss tries the
        // folder again.
        m_stamp = -1;
        return;
    }
    CountFolderListing();
    while (dirent* e = readdir(dir)) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        // Of two names that differ only in case, emplace keeps the first one read.
        m_entries.emplace(KeyOfDiskName(name), std::string(name));
        m_dotNames += name[0] == '.';
    }
    // The handle stays open for FolderDescriptor until the next Load or the end of the listing.
    m_dir = dir;
}

int KeptListing::FolderDescriptor() const { return m_dir ? dirfd(static_cast<DIR*>(m_dir)) : -1; }

void KeptListing::Restamp()
{
    m_takenOver = false;
    m_stamp = ModifiedNs(m_native);
    m_trusted = false;  // this moment's time: too young for the next pass
}

bool KeptListing::Fresh() const { return m_stamp >= 0 && ModifiedNs(m_native) == m_stamp; }

std::string KeptListing::Find(std::string_view name)
{
    const std::string key = UpperKey(name);
    auto it = m_entries.find(key);
    if (it != m_entries.end())
        return it->second;
    // A hit is returned without looking at the disk. A miss is final only while the folder time
    // still equals the stamp; otherwise the folder is read again and searched once more.
    if (Fresh())
        return {};
    Load();
    it = m_entries.find(key);
    return it == m_entries.end() ? std::string() : it->second;
}

// Knows, Listed and KnowsDiskName look only at the entries in memory and never read the folder.
bool KeptListing::Knows(std::string_view name) const { return m_entries.count(UpperKey(name)) != 0; }

const std::string* KeptListing::Listed(std::string_view name) const
{
    auto it = m_entries.find(UpperKey(name));
    return it == m_entries.end() ? nullptr : &it->second;
}

bool KeptListing::KnowsDiskName(std::string_view nameOnDisk) const
{
    return m_entries.count(KeyOfDiskName(nameOnDisk)) != 0;
}

void KeptListing::Added(std::string_view nameOnDisk, bool fresh)
{
    // insert_or_assign reports true only for a new key, so each name adds to the dot-name count
    // once. An existing key takes the new spelling.
    if (m_entries.insert_or_assign(KeyOfDiskName(nameOnDisk), std::string(nameOnDisk)).second)
        m_dotNames += !nameOnDisk.empty() && nameOnDisk[0] == '.';
    // When the listing was current before this change, the stamp moves to the folder's new time,
    // so a change made here does not force a new read.
    if (fresh)
        Restamp();
}

void KeptListing::Removed(std::string_view nameOnDisk, bool fresh)
{
    if (m_entries.erase(KeyOfDiskName(nameOnDisk)) != 0)
        m_dotNames -= !nameOnDisk.empty() && nameOnDisk[0] == '.';
    if (fresh)
        Restamp();
}

bool KeptListing::TakeSweep()
{
    // True on the first call for this listing object only.
    bool first = !m_swept;
    m_swept = true;
    return first;
}

FolderChange::FolderChange(const std::string& nativePath)
{
    // Without kept listings on this thread, there is nothing to keep in step.
    if (!g_kept)
        return;
    size_t p = nativePath.rfind('/');
    m_name = p == std::string::npos ? nativePath : nativePath.substr(p + 1);
    // "/x" names folder "/" and "x" names folder ".". Freshness is taken now, before the change
    // that Added or Removed will report.
    m_kept = KeptListing::Of(p == std::string::npos ? std::string_view(".") : std::string_view(nativePath).substr(0, p == 0 ? 1 : p));
    m_fresh = m_kept && m_kept->Fresh();
}

void FolderChange::Added() const
{
    if (m_kept)
        m_kept->Added(m_name, m_fresh);
}

void FolderChange::Removed() const
{
    if (m_kept)
        m_kept->Removed(m_name, m_fresh);
}

bool SameNameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper1252(static_cast<unsigned char>(a[i])) != Upper1252(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void SetDriveRoot(char drive, const std::string& nativeFolder)
{
    char d = static_cast<char>(Upper1252(static_cast<unsigned char>(drive)));
    // A lower-case letter names the same drive; any other byte is ignored.
    if (d < 'A' || d > 'Z')
        return;
    std::lock_guard lock(g_driveMutex);
    g_driveRoots[d - 'A'] = nativeFolder;
}

std::string ShownPath(std::string_view systemPath)
{
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(NativePath(systemPath), ec);
    // When no absolute form can be made, the native path is shown as it stands; "/" keeps its
    // slash below.
    if (ec)
        path = NativePath(systemPath);
    std::string shown = path.lexically_normal().string();
    if (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    return Utf8ToCp1252(shown);
}

std::string NativePath(std::string_view systemPath)
{
    std::string path = Cp1252ToUtf8(systemPath);
    for (char& c : path)
        if (c == '\\')
            c = '/';

    std::string prefix;  // the part that is taken as it stands
    size_t pos = 0;
    // A drive is a letter A-Z: in a single-byte locale isalpha would take
    // an accented letter too, which names no drive.
    const char first = path.empty() ? '\0' : static_cast<char>(Upper1252(static_cast<unsigned char>(path[0])));
    // With C set to "/srv/c", "c:\bv\Log.txt" starts as "/srv/c/" with "bv/Log.txt" still to go. A
    // drive with no root starts at "/", and slashes after the colon are skipped.
    if (path.size() >= 2 && path[1] == ':' && first >= 'A' && first <= 'Z') {
        char d = first;
        {
            std::lock_guard lock(g_driveMutex);
            prefix = g_driveRoots[d - 'A'];
        }
        if (prefix.empty())
            prefix = '/';
        else if (prefix.back() != '/')
            prefix += '/';
        pos = 2;
        while (pos < path.size() && path[pos] == '/')
            ++pos;
    } else if (!path.empty() && path[0] == '/') {
        prefix = '/';
        pos = 1;
    }

    std::string result = prefix;
    // Once a component matches in no case, nothing below it can exist, so the rest is taken as
    // written without reading any folder.
    bool searching = true;  // stop looking on disk once a component is missing
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(pos, end - pos);
        pos = end + 1;
        // Doubled slashes give empty parts, which are skipped. An empty last part ends the loop,
        // leaving the trailing slash the previous part added.
        if (part.empty()) {
            if (end == path.size())
                break;
            continue;
        }
        // "." is dropped, except at the start, where "./" marks the result as relative until it is
        // stripped at the end.
        if (part == "." ) {
            if (result.empty())
                result = "./";
            continue;
        }
        std::string candidate = result + part;
        // ".." is never searched. If "/srv/c/bv" is missing, "bv" is matched in the listing of
        // "/srv/c/", and an entry "BV" gives "/srv/c/BV".
        if (searching && part != ".." && !Exists(candidate)) {
            std::string folder = result.empty() ? "." : result;
            std::string found = FindNoCase(folder, part);
            if (found.empty())
                searching = false;
            else
                candidate = result + found;
        }
        result = candidate;
        if (end < path.size())
            result += '/';
    }
    if (result.empty())
        result = '.';
    if (result.size() > 2 && result.compare(0, 2, "./") == 0)
        result.erase(0, 2);
    return result;
}

std::string JoinSystemPath(std::string_view folder, std::string_view name)
{
    std::string out(folder);
    // No separator is added after a folder that ends in either separator. An empty folder gives
    // the name alone.
    if (!out.empty() && out.back() != '\\' && out.back() != '/')
        out += '\\';
    out += name;
    return out;
}

std::string FolderWithSeparator(std::string_view folder)
{
    if (folder.empty())
        return ".\\";
    std::string out(folder);
    if (out.back() != '\\' && out.back() != '/')
        out += '\\';
    return out;
}

std::string_view BaseName(std::string_view path)
{
    // The name is what follows the last separator of either kind: "a\b/c" gives "c", and "a\"
    // gives an empty name.
    size_t p = path.find_last_of("/\\");
    return p == std::string_view::npos ? path : path.substr(p + 1);
}

}  // namespace platform
