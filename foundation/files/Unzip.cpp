#include "foundation/files/Unzip.h"

#include "platform/system/Clock.h"
#include "platform/system/Codepage.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderMove.h"
#include "platform/files/NativeFile.h"
#include "platform/files/SystemPath.h"
#include "platform/files/TempFile.h"

#include <unzip.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kFolderAttribute = 0x10;
constexpr uint32_t kFlagEncrypted = 0x0001;
constexpr uint32_t kFlagUtf8Name = 0x0800;
constexpr size_t kBlock = 64 * 1024;
constexpr size_t kMaxPath = 260;
// The systems whose archivers keep a file's Unix mode in the high 16 bits of
// its external attributes: Unix, and macOS.
constexpr uint32_t kMadeOnUnix = 3;
constexpr uint32_t kMadeOnMac = 19;
constexpr uint32_t kModeType = 0170000;
constexpr uint32_t kModeFile = 0100000;
constexpr uint32_t kModeFolder = 0040000;
// While a file is written, the disk's room is looked at again after this much.
constexpr uint64_t kRoomCheckBytes = 1 << 20;

unzFile Zip(void* handle) { return static_cast<unzFile>(handle); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The name and extension part of an entry name.
std::string_view LastComponent(std::string_view name)
{
    size_t p = name.find_last_of("\\/");
    return p == std::string_view::npos ? name : name.substr(p + 1);
}

std::string_view ExtensionOf(std::string_view name)
{
    size_t p = name.rfind('.');
    return p == std::string_view::npos ? std::string_view() : name.substr(p + 1);
}

bool HasExtension(std::string_view name, std::string_view extension)
{
    return extension.empty() || platform::SameNameNoCase(ExtensionOf(name), extension);
}

// Whether bytes are UTF-8 with at least one character beyond ASCII. Archives
// made on Linux often carry UTF-8 names without saying so; a name in the
// Windows code page is almost never valid UTF-8 of that kind.
bool LooksLikeUtf8(std::string_view text)
{
    bool beyondAscii = false;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (extra == 9 || (c & 0xFE) == 0xC0)
            return false;  // not a lead byte, or an overlong form
        for (size_t k = 1; k <= extra; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        beyondAscii |= extra > 0;
        i += extra + 1;
    }
    return beyondAscii;
}

std::string JoinPath(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (!path.empty() && !IsSeparator(path.back()))
        path += '\\';
    path += name;
    return path;
}

}  // namespace

CUnzip::~CUnzip() { Close(); }

bool CUnzip::Open(const std::string& archivePath)
{
    Close();
    if (archivePath.empty() || archivePath.size() > kMaxPath)
        return false;
    std::string native = platform::NativePath(archivePath);
    m_zip = unzOpen64(native.c_str());
    if (!m_zip)
        return false;
    // The folder named like the archive, without its extension.
    size_t dot = archivePath.rfind('.');
    size_t separator = archivePath.find_last_of("\\/");
    bool dotInName = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    m_defaultFolder = dotInName ? archivePath.substr(0, dot) : archivePath;
    m_written = 0;
    return true;
}

bool CUnzip::Close()
{
    bool clean = true;
    if (m_zip) {
        unzCloseCurrentFile(Zip(m_zip));
        clean = unzClose(Zip(m_zip)) == UNZ_OK;
    }
    m_zip = nullptr;
    m_defaultFolder.clear();
    return clean;
}

int CUnzip::GetEntryCount()
{
    if (!m_zip)
        return 0;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(Zip(m_zip), &global) != UNZ_OK)
        return 0;
    return static_cast<int>(global.number_entry);
}

bool CUnzip::GotoFile(std::string_view extension)
{
    if (!m_zip || unzGoToFirstFile(Zip(m_zip)) != UNZ_OK)
        return false;
    ZipEntryInfo info;
    if (extension.empty() || (GetCurrentInfo(info) && HasExtension(info.name, extension)))
        return true;
    return FindNext(extension);
}

bool CUnzip::FindNext(std::string_view extension)
{
    if (!m_zip)
        return false;
    while (unzGoToNextFile(Zip(m_zip)) == UNZ_OK) {
        ZipEntryInfo info;
        if (extension.empty() || (GetCurrentInfo(info) && HasExtension(info.name, extension)))
            return true;
    }
    return false;
}

bool CUnzip::ReadCurrentInfo(ZipEntryInfo& info, bool& tooLong)
{
    info = {};
    tooLong = false;
    if (!m_zip)
        return false;
    unz_file_info64 raw;
    char name[kMaxName + 1] = {};
    char comment[255] = {};
    if (unzGetCurrentFileInfo64(Zip(m_zip), &raw, name, sizeof name, nullptr, 0, comment, sizeof comment) != UNZ_OK)
        return false;
    // The library cuts a longer name to the buffer: a cut name would be
    // another file's name, so such an entry is never taken.
    tooLong = raw.size_filename > kMaxName;
    std::string text(name, tooLong ? kMaxName : raw.size_filename);
    if ((raw.flag & kFlagUtf8Name) || LooksLikeUtf8(text))
        text = platform::Utf8ToCp1252(text);
    for (char& c : text) {
        if (c == '/')
            c = '\\';
    }
    info.name = std::move(text);
    info.comment.assign(comment, raw.size_file_comment < sizeof comment ? raw.size_file_comment : sizeof comment - 1);
    info.versionMadeBy = static_cast<uint32_t>(raw.version);
    info.versionNeeded = static_cast<uint32_t>(raw.version_needed);
    info.flag = static_cast<uint32_t>(raw.flag);
    info.compressionMethod = static_cast<uint32_t>(raw.compression_method);
    info.dosDate = static_cast<uint32_t>(raw.dosDate);
    info.crc = static_cast<uint32_t>(raw.crc);
    info.compressedSize = raw.compressed_size;
    info.uncompressedSize = raw.uncompressed_size;
    info.internalAttributes = static_cast<uint32_t>(raw.internal_fa);
    info.externalAttributes = static_cast<uint32_t>(raw.external_fa);
    info.isFolder = (info.externalAttributes & kFolderAttribute) != 0 ||
                    (!info.name.empty() && info.name.back() == '\\');
    const uint32_t madeOn = info.versionMadeBy >> 8;
    const uint32_t type = (info.externalAttributes >> 16) & kModeType;
    info.isSpecial = (madeOn == kMadeOnUnix || madeOn == kMadeOnMac) && type != 0 && type != kModeFile &&
                     type != kModeFolder;
    return true;
}

bool CUnzip::GetCurrentInfo(ZipEntryInfo& info)
{
    bool tooLong;
    return ReadCurrentInfo(info, tooLong) && !tooLong;
}

bool CUnzip::IsSafeEntryName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxName)
        return false;
    if (IsSeparator(name.front()))
        return false;  // absolute, or a server share
    for (unsigned char c : name) {
        if (c < 0x20 || c == ':')
            return false;  // control characters, drives and stream names have no place in a name
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool CUnzip::ExtractCurrent(const std::string& destination, bool flat)
{
    if (!m_zip)
        return false;
    const std::string folder = destination.empty() ? m_defaultFolder : destination;
    if (!CreateFolderPath(folder))
        return false;
    ZipEntryInfo info;
    bool tooLong;
    if (!ReadCurrentInfo(info, tooLong) || tooLong || !IsSafeEntryName(info.name) || info.isSpecial)
        return false;
    if (info.isFolder)
        return flat || CreateFolderPath(JoinPath(folder, info.name));
    if (info.flag & kFlagEncrypted)
        return false;  // no password is ever given: the bytes could not be read
    if (info.uncompressedSize > m_limits.entryBytes || m_written + info.uncompressedSize > m_limits.totalBytes)
        return false;
    std::string_view name = flat ? LastComponent(info.name) : std::string_view(info.name);
    if (name.empty())
        return false;
    std::string target = JoinPath(folder, name);
    if (!CreateParentFolders(target))
        return false;
    if (!CopyCurrentTo(target, info))
        return false;
    SetFileTimeFromDos(target, info.dosDate);  // a file without its time is still the file
    return true;
}

bool CUnzip::CopyCurrentTo(const std::string& target, const ZipEntryInfo& info)
{
    const std::string folder = platform::FolderOf(target);
    // Unpacked beside its target under a held temporary name, which a kill
    // leaves only until the next writer of the folder sweeps it.
    platform::TempFile temp(folder.empty() ? "." : folder);
    if (!temp.IsOpen())
        return false;
    platform::NativeFile& out = temp.File();
    int64_t written = 0;
    uint64_t sinceRoomCheck = 0;
    const ArchiveFault fault = ReadCurrent(info, [&](const char* data, size_t n) {
        if (m_written + n > m_limits.totalBytes)
            return ArchiveFault::TooLarge;
        sinceRoomCheck += n;
        if (sinceRoomCheck >= kRoomCheckBytes) {
            sinceRoomCheck = 0;
            const int64_t free = FreeBytes(folder);
            if (free >= 0 && static_cast<uint64_t>(free) < m_limits.spareBytes + n)
                return ArchiveFault::NoRoom;
        }
        if (out.WriteAt(data, n, written) != static_cast<long>(n))
            return ArchiveFault::NoRoom;
        written += static_cast<int64_t>(n);
        m_written += n;
        return ArchiveFault::None;
    });
    return fault == ArchiveFault::None && out.Sync() == 0 && temp.TakeName(target) == 0;
}

ArchiveFault CUnzip::ReadCurrent(const ZipEntryInfo& info,
                                 const std::function<ArchiveFault(const char*, size_t)>& sink)
{
    if (unzOpenCurrentFile(Zip(m_zip)) != UNZ_OK)
        return ArchiveFault::Damaged;
    std::vector<char> block(kBlock);
    uint64_t read = 0;
    ArchiveFault fault = ArchiveFault::None;
    for (;;) {
        const int n = unzReadCurrentFile(Zip(m_zip), block.data(), static_cast<unsigned>(block.size()));
        if (n == 0)
            break;
        if (n < 0) {
            fault = ArchiveFault::Damaged;
            break;
        }
        read += static_cast<uint64_t>(n);
        // The library stops at the declared size; the limit holds whatever
        // an archive declares.
        if (read > m_limits.entryBytes) {
            fault = ArchiveFault::TooLarge;
            break;
        }
        if (read > info.uncompressedSize) {
            fault = ArchiveFault::Damaged;
            break;
        }
        fault = sink(block.data(), static_cast<size_t>(n));
        if (fault != ArchiveFault::None)
            break;
    }
    // Closing the entry after reading all of it compares the CRC.
    const int closed = unzCloseCurrentFile(Zip(m_zip));
    if (fault == ArchiveFault::None && (closed != UNZ_OK || read != info.uncompressedSize))
        fault = ArchiveFault::Damaged;
    return fault;
}

int64_t CUnzip::FreeBytes(const std::string& folder) const
{
    // A folder that is not there yet lies on the disk of the nearest one that is.
    std::string at = folder.empty() ? "." : folder;
    for (;;) {
        const int64_t free = m_limits.freeBytes ? m_limits.freeBytes(at) : platform::FreeDiskBytes(at);
        if (free >= 0 || at == ".")
            return free;
        std::string up = platform::FolderOf(at);
        at = up.empty() || up == at ? "." : up;
    }
}

bool CUnzip::ExtractAll(const std::string& destination, bool flat)
{
    if (!m_zip || destination.empty() || !CreateFolderPath(destination) || GetEntryCount() == 0)
        return false;
    // A package with one hostile or damaged entry is not a package to
    // unpack at all.
    if (!CheckArchive(destination, flat) || !GotoFile())
        return false;
    m_written = 0;
    do {
        if (!ExtractCurrent(destination, flat))
            return false;
    } while (FindNext());
    return true;
}

CUnzip::EntryCheck CUnzip::CheckNames(bool flat, std::string& name, std::string& earlier)
{
    name.clear();
    earlier.clear();
    if (!GotoFile())
        return EntryCheck::Unreadable;
    // Each name folded to one letter case, without a folder's trailing
    // separator: a file "Data" and a folder "DATA\" clash as well.
    std::unordered_map<std::string, std::pair<std::string, bool>> seen;
    do {
        ZipEntryInfo info;
        bool tooLong;
        if (!ReadCurrentInfo(info, tooLong) || tooLong) {
            name = info.name;
            return EntryCheck::Unreadable;
        }
        if (!IsSafeEntryName(info.name)) {
            name = info.name;
            return EntryCheck::Unsafe;
        }
        // A flat unpacking makes no folders, and gives each file its last name.
        if (flat && info.isFolder)
            continue;
        std::string folded = flat ? std::string(LastComponent(info.name)) : info.name;
        while (!folded.empty() && folded.back() == '\\')
            folded.pop_back();
        for (char& c : folded)
            c = static_cast<char>(platform::Upper1252(static_cast<unsigned char>(c)));
        auto [at, added] = seen.try_emplace(folded, info.name, info.isFolder);
        // One folder listed twice is made once; nothing is lost.
        if (!added && !(info.isFolder && at->second.second)) {
            name = info.name;
            earlier = at->second.first;
            return EntryCheck::SameFile;
        }
    } while (FindNext());
    // A file's name that is the folder of another entry: whichever came
    // first, the other could not be unpacked.
    for (const auto& [folded, entry] : seen)
        for (size_t cut = folded.find('\\'); cut != std::string::npos; cut = folded.find('\\', cut + 1))
            if (auto file = seen.find(folded.substr(0, cut)); file != seen.end() && !file->second.second) {
                name = entry.first;
                earlier = file->second.first;
                return EntryCheck::SameFile;
            }
    GotoFile();
    return EntryCheck::Ok;
}

bool CUnzip::InTheWay(const std::string& folder, std::string_view name, bool isFolder)
{
    // Each folder on the way must be a folder or nothing yet; the entry's
    // own place a folder for a folder, a plain file or nothing for a file.
    std::string path = folder;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('\\', start);
        const bool last = end == std::string_view::npos || end + 1 >= name.size();
        path = JoinPath(path, name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        const int status = platform::FileStatus(path);
        if (status == ENOENT)
            return false;
        const bool wantsFolder = !last || isFolder;
        if (wantsFolder ? status != EISDIR : (status != 0 || !platform::FileExists(path)))
            return true;
        if (last)
            return false;
        start = end + 1;
    }
    return false;
}

ArchiveCheck CUnzip::CheckArchive(const std::string& destination, bool flat)
{
    ArchiveCheck check;
    if (!m_zip || GetEntryCount() == 0 || !GotoFile()) {
        check.fault = ArchiveFault::Empty;
        return check;
    }
    switch (CheckNames(flat, check.name, check.earlier)) {
    case EntryCheck::Ok:
        break;
    case EntryCheck::Unreadable:
        check.fault = ArchiveFault::Unreadable;
        return check;
    case EntryCheck::Unsafe:
        check.fault = ArchiveFault::Unsafe;
        return check;
    case EntryCheck::SameFile:
        check.fault = ArchiveFault::SameFile;
        return check;
    }
    // What every entry declares, before a byte is unpacked.
    GotoFile();
    do {
        ZipEntryInfo info;
        bool tooLong;
        if (!ReadCurrentInfo(info, tooLong) || tooLong) {
            check.fault = ArchiveFault::Unreadable;
        } else if (info.isSpecial) {
            check.fault = ArchiveFault::Special;
        } else if (!flat && InTheWay(destination.empty() ? m_defaultFolder : destination, info.name, info.isFolder)) {
            check.fault = ArchiveFault::InTheWay;
        } else if (flat && !info.isFolder &&
                   InTheWay(destination.empty() ? m_defaultFolder : destination, LastComponent(info.name), false)) {
            check.fault = ArchiveFault::InTheWay;
        } else if (info.isFolder) {
            continue;
        } else if (info.flag & kFlagEncrypted) {
            check.fault = ArchiveFault::Encrypted;
        } else if (info.uncompressedSize > m_limits.entryBytes ||
                   check.bytes + info.uncompressedSize > m_limits.totalBytes) {
            check.fault = ArchiveFault::TooLarge;
        }
        if (check.fault != ArchiveFault::None) {
            check.name = info.name;
            return check;
        }
        check.bytes += info.uncompressedSize;
        check.needed += (info.uncompressedSize + UnzipLimits::kBlockBytes - 1) / UnzipLimits::kBlockBytes *
                        UnzipLimits::kBlockBytes;
    } while (FindNext());
    check.needed += std::max(m_limits.spareBytes, check.bytes / 8);
    const int64_t free = FreeBytes(destination);
    if (free >= 0 && check.needed > static_cast<uint64_t>(free)) {
        check.fault = ArchiveFault::NoRoom;
        return check;
    }
    // Every entry's data, unpacked to nowhere.
    GotoFile();
    do {
        ZipEntryInfo info;
        bool tooLong;
        if (!ReadCurrentInfo(info, tooLong) || info.isFolder)
            continue;
        check.fault = ReadCurrent(info, [](const char*, size_t) { return ArchiveFault::None; });
        if (check.fault != ArchiveFault::None) {
            check.name = info.name;
            return check;
        }
    } while (FindNext());
    GotoFile();
    return check;
}

bool CreateFolderPath(const std::string& path)
{
    if (path.empty())
        return false;
    if (platform::FolderExists(path))
        return true;
    if (platform::FileExists(path))
        return false;
    std::string trimmed = path;
    while (trimmed.size() > 1 && IsSeparator(trimmed.back()))
        trimmed.pop_back();
    // A bare name is a folder in the working folder, and is made like any other.
    size_t p = trimmed.find_last_of("\\/");
    if (p != std::string::npos && p > 0 && !CreateFolderPath(trimmed.substr(0, p)))
        return false;
    return platform::CreateFolder(trimmed) == 0 && platform::FolderExists(trimmed);
}

bool CreateParentFolders(const std::string& path)
{
    size_t p = path.find_last_of("\\/");
    if (p == std::string::npos)
        return false;
    return CreateFolderPath(path.substr(0, p));
}

bool SetFileTimeFromDos(const std::string& path, uint32_t dosDateTime)
{
    uint32_t date = dosDateTime >> 16;
    uint32_t time = dosDateTime & 0xFFFF;
    platform::LocalTime local;
    local.year = static_cast<int>((date >> 9) & 0x7F) + 1980;
    local.month = static_cast<int>((date >> 5) & 0x0F);
    local.day = static_cast<int>(date & 0x1F);
    local.hour = static_cast<int>((time >> 11) & 0x1F);
    local.minute = static_cast<int>((time >> 5) & 0x3F);
    local.second = static_cast<int>((time & 0x1F) * 2);
    if (local.month < 1 || local.month > 12 || local.day < 1 || local.hour > 23 || local.minute > 59 ||
        local.second > 59)
        return false;
    return platform::FileExists(path) && platform::SetModifiedTime(path, local) == 0;
}
