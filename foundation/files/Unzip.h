#pragma once
// Unpacks zip archives: the software loader unpacks packages of target
// software into the program folder, the results program restores its backups.
//
// An archive comes from outside, so every entry is checked before anything is
// written: names that are absolute, carry a drive, step out with "..", hold
// control characters or are longer than a path may be are refused, as are
// two names of one file, links and other entries that are no plain file or
// folder, encrypted entries, sizes beyond the limits or the free room on the
// disk, and data that does not unpack whole with its CRC. ExtractAll refuses
// a whole archive when any of its entries fails (CheckArchive), so a refused
// archive writes nothing at all. Each file is
// written under a temporary name beside its target and renamed when all of it
// was read and its CRC matched, so a failed entry leaves no half file behind
// and an existing file is either the old one or the new one.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// What the archive says about its current entry.
struct ZipEntryInfo {
    std::string name;     // at most 259 characters, '/' turned into '\'; Windows-1252
    std::string comment;  // at most 254 characters
    uint32_t versionMadeBy = 0;
    uint32_t versionNeeded = 0;
    uint32_t flag = 0;
    uint32_t compressionMethod = 0;
    uint32_t dosDate = 0;  // DOS date in the high 16 bits, time in the low 16 bits
    uint32_t crc = 0;
    uint64_t compressedSize = 0;  // 64 bits: an archive may declare more than 4 GiB
    uint64_t uncompressedSize = 0;
    uint32_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    bool isFolder = false;  // bit 0x10 of the external attributes (or a name ending in '/')
    // A link, device or pipe, as an archive made on a Unix system can say in
    // the high bits of its attributes: no file to unpack.
    bool isSpecial = false;
};

// What an unpacking may write. A competition's largest file (the results of
// an event) stays far below a gibibyte; an entry that declares more, or
// archives adding up to more, are no backup and no software package, and
// would only fill the disk.
struct UnzipLimits {
    static constexpr uint64_t kEntryBytes = 1ull << 30;
    static constexpr uint64_t kTotalBytes = 2ull << 30;
    // Room the disk keeps after the unpacking, for the programs that write
    // beside it (a range control storing shots); a large archive keeps an
    // eighth of its bytes more (RoomFor). The unpacking never fills a disk,
    // and one that takes little room is not refused for the room others
    // may want later.
    static constexpr uint64_t kSpareBytes = 1ull << 20;
    // What the disk holds files in: each file takes whole blocks.
    static constexpr uint64_t kBlockBytes = 4096;

    uint64_t entryBytes = kEntryBytes;  // one file, declared or written
    uint64_t totalBytes = kTotalBytes;  // every file of one unpacking
    uint64_t spareBytes = kSpareBytes;
    // The free bytes on the disk of a folder (-1 when unknown): the
    // system's answer; tests put their own disk here.
    std::function<int64_t(const std::string& folder)> freeBytes;
};

// Why an archive must not be unpacked, with the entry at fault.
enum class ArchiveFault {
    None,
    Empty,       // no archive open, or no entry in it
    Unreadable,  // a name that cannot be read whole, or a damaged directory
    Unsafe,      // a name that would leave the folder
    SameFile,    // two names of one file (with `earlier`, the first of them)
    Special,     // a link, device or pipe
    Encrypted,
    TooLarge,    // beyond UnzipLimits: an entry (declared or unpacked), or all of them
    Damaged,     // data that does not unpack, ends early, or fails its CRC
    NoRoom,      // more than the disk has free, spare bytes kept
    InTheWay,    // in the destination, a folder (or a FIFO) where its file goes, or a file where its folder goes
};
struct ArchiveCheck {
    ArchiveFault fault = ArchiveFault::None;
    std::string name;     // the entry at fault; Windows-1252
    std::string earlier;  // SameFile: the entry it clashes with
    uint64_t bytes = 0;   // the files' declared sizes, added up
    // The room the unpacking asks of the disk: the files in whole blocks,
    // and the room kept beside them (UnzipLimits).
    uint64_t needed = 0;
    explicit operator bool() const { return fault == ArchiveFault::None; }
};

class CUnzip {
public:
    // Longest entry name the archive may carry (and a path may have).
    static constexpr size_t kMaxName = 259;

    CUnzip() = default;
    explicit CUnzip(const std::string& archivePath) { Open(archivePath); }
    virtual ~CUnzip();
    CUnzip(const CUnzip&) = delete;
    CUnzip& operator=(const CUnzip&) = delete;

    // Opens an archive (a system path), closing any held before; positioned
    // on its first entry. The default folder becomes the archive's path
    // without its extension (.\Pakker\Prog.zip gives .\Pakker\Prog).
    bool Open(const std::string& archivePath);
    // True when the archive was closed cleanly (or none was open).
    bool Close();
    bool IsOpen() const { return m_zip != nullptr; }
    void SetLimits(UnzipLimits limits) { m_limits = std::move(limits); }
    const UnzipLimits& Limits() const { return m_limits; }
    const std::string& DefaultFolder() const { return m_defaultFolder; }

    // Number of entries; 0 without an archive or on a damaged directory.
    int GetEntryCount();

    // To the first entry; with an extension (without the dot, any letter
    // case), to the first entry that has it.
    bool GotoFile(std::string_view extension = {});
    // To the next entry (with that extension); false at the end.
    bool FindNext(std::string_view extension = {});

    bool GetCurrentInfo(ZipEntryInfo& info);

    // Writes the current entry below the destination folder (the default
    // folder when empty), creating the folders it needs; with flat, a file
    // goes straight into the destination under its own name and a folder
    // entry makes nothing. True when the entry was written completely with a
    // matching CRC, within the limits and the disk's room.
    bool ExtractCurrent(const std::string& destination = {}, bool flat = false);
    // Writes every entry; false for an archive without entries or one that
    // fails CheckArchive (then nothing is written), and at the first entry
    // that fails all the same (entries written before it stay).
    bool ExtractAll(const std::string& destination, bool flat = false);

    // Whether an entry name (separators '\' or '/') stays inside the folder
    // it is unpacked into.
    static bool IsSafeEntryName(std::string_view name);

    // Walks every entry, to be done before anything is written. Ok, or why
    // the archive must not be unpacked, with the entry (and for SameFile the
    // earlier entry it clashes with): a name that cannot be read whole, one
    // that leaves the folder, or two names of one file in another letter
    // case (the folders of the system's home do not tell them apart, so the
    // last would silently replace the first), or a file whose name is
    // another entry's folder ("Comp1\Event1.bvc" and "Comp1\Event1.bvc\x").
    enum class EntryCheck { Ok, Unreadable, Unsafe, SameFile };
    EntryCheck CheckEntries(std::string& name, std::string& earlier) { return CheckNames(false, name, earlier); }

    // Everything an unpacking into `destination` would meet, found before
    // anything is written: the names as CheckEntries (flat: by the names the
    // files would get, without their folders), entries that are no file,
    // encrypted ones, what stands in the destination at an entry's place
    // (a folder where its file goes, a file where its folder goes), sizes
    // beyond the limits, the room on the destination's disk, and every
    // entry's data unpacked to nowhere with its CRC. Slow as
    // an unpacking, bounded by the limits. Ends on the first entry.
    ArchiveCheck CheckArchive(const std::string& destination, bool flat);

private:
    bool ReadCurrentInfo(ZipEntryInfo& info, bool& tooLong);
    EntryCheck CheckNames(bool flat, std::string& name, std::string& earlier);
    // Whether the folder holds something at the entry's place that the
    // entry cannot be unpacked over (name with '\' separators).
    static bool InTheWay(const std::string& folder, std::string_view name, bool isFolder);
    bool CopyCurrentTo(const std::string& target, const ZipEntryInfo& info);
    // Reads the current entry whole, each block handed to `sink` (which may
    // refuse it): None, TooLarge or NoRoom as the sink said, else Damaged.
    ArchiveFault ReadCurrent(const ZipEntryInfo& info, const std::function<ArchiveFault(const char*, size_t)>& sink);
    int64_t FreeBytes(const std::string& folder) const;

    void* m_zip = nullptr;  // the unzip library's handle
    std::string m_defaultFolder;
    UnzipLimits m_limits;
    uint64_t m_written = 0;  // bytes unpacked since the archive was opened
};

// Creates a folder and every missing folder above it (a system path); true
// when the path is a folder afterwards.
bool CreateFolderPath(const std::string& path);
// CreateFolderPath of the folder part of a file's path; false for a path
// without a folder part.
bool CreateParentFolders(const std::string& path);
// Sets a file's modification time from a DOS date and time, read as local time.
bool SetFileTimeFromDos(const std::string& path, uint32_t dosDateTime);
