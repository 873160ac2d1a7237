#include "foundation/files/RecordJournal.h"

#include "platform/files/FileSystem.h"
#include "platform/system/Clock.h"
#include "platform/system/SystemInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace {

// Journal layout, little-endian:
//   head:  "BVU3", 4 zero bytes, the hold's number (8), device (8), inode
//          (8), length before (8), check (8) over the 40 bytes before it;
//   entry: offset (8), length (4), 4 zero bytes, check (8) over the hold's
//          number, offset, length and the saved bytes; then the saved bytes.
// A done journal is zeroed over the length its hold used (by older builds,
// its first four bytes only). The checks tell a complete head or entry from
// one cut short when its writer died. A "BVU2" journal, left by a program of
// an earlier build, is the same but for the entry check, which went byte by
// byte: it is still undone.
constexpr char kMagic[4] = {'B', 'V', 'U', '3'};
constexpr char kByteCheckMagic[4] = {'B', 'V', 'U', '2'};
constexpr size_t kHeadSize = 48;
constexpr size_t kEntryHeadSize = 24;
constexpr char kDone[4] = {0, 0, 0, 0};

uint64_t Check(const void* data, size_t length, uint64_t hash = 0xcbf29ce484222325ull)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < length; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The saved bytes as 64-bit words in four lanes of multiply and shift: a
// shot list of 13 KB is checked in a microsecond, where a check byte by byte
// took a tenth of its whole rewrite. Every step can be undone, so a word
// changed anywhere (a sector the disk never wrote) changes the check.
uint64_t WordCheck(const char* data, size_t length, uint64_t seed)
{
    constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    auto mix = [](uint64_t h, uint64_t word) {
        h = (h ^ word) * kOdd;
        return h ^ (h >> 29);
    };
    uint64_t lanes[4] = {seed, seed ^ 0x243F6A8885A308D3ull, seed ^ 0x13198A2E03707344ull,
                         seed ^ 0xA4093822299F31D0ull};
    size_t i = 0;
    for (; i + 32 <= length; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t word;
            std::memcpy(&word, data + i + 8 * k, 8);
            lanes[k] = mix(lanes[k], word);
        }
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        lanes[0] = mix(lanes[0], word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, data + i, length - i);
    lanes[1] = mix(lanes[1], tail);
    return mix(mix(mix(lanes[0], lanes[1]), mix(lanes[2], lanes[3])), length);
}

uint64_t EntryCheck(bool byBytes, uint64_t nonce, const char* entryHead, const char* data, size_t length)
{
    uint64_t check = Check(&nonce, sizeof nonce);
    check = Check(entryHead, 12, check);
    return byBytes ? Check(data, length, check) : WordCheck(data, length, check);
}

template <typename T>
void Put(char* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

template <typename T>
T Get(const char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool HeadValid(const char* head, size_t size)
{
    return size >= kHeadSize &&
           (std::memcmp(head, kMagic, sizeof kMagic) == 0 || std::memcmp(head, kByteCheckMagic, 4) == 0) &&
           Get<uint64_t>(head + 40) == Check(head, 40);
}

uint64_t NewNonce()
{
    static thread_local std::mt19937_64 random(std::random_device{}() ^
                                               (static_cast<uint64_t>(platform::ProcessId()) << 32) ^
                                               static_cast<uint64_t>(platform::MonotonicUs()));
    return random();
}

struct Entry {
    int64_t offset;
    const char* data;
    uint32_t length;
};

int Errno(int fallback = EIO) { return errno ? errno : fallback; }

// The saved bytes are the records as they were: an old password among them
// must not outlive the change. Zeroing the journal's used length, head
// first, ends it as the done mark does, and keeps its length and its place
// on the disk, so the next hold's journal costs its flush no more than
// before. A power cut that loses part of it leaves every record whole:
// undone entries give their old records, the others keep their new ones,
// whose flush came first. The zeroing itself costs no flush.
int EndJournal(platform::NativeFile& journal, int64_t usedLength)
{
    static const std::vector<char> zeros(64 * 1024, '\0');
    const int64_t length = std::max<int64_t>(usedLength, sizeof kDone);
    errno = 0;
    for (int64_t at = 0; at < length;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(length - at, static_cast<int64_t>(zeros.size())));
        if (journal.WriteAt(zeros.data(), n, at) != static_cast<long>(n))
            return Errno();
        at += static_cast<int64_t>(n);
    }
    return 0;
}

}  // namespace

void CRecordJournal::SetResolvedPath(const std::string& recordFileNativePath)
{
    m_path = recordFileNativePath + ".undo";
}

bool CRecordJournal::PendingAt(const std::string& journalNativePath)
{
    platform::NativeFile journal;
    if (journal.OpenExistingResolved(journalNativePath, platform::NativeFile::Access::Read) != 0)
        return false;
    char head[kHeadSize];
    long n = journal.ReadAt(head, sizeof head, 0);
    return n > 0 && HeadValid(head, static_cast<size_t>(n));
}

bool CRecordJournal::Pending() const { return PendingAt(m_path); }

// The journal is opened once a lock hold: by Recover's look for a dead
// writer's changes, kept for this hold's own.
int CRecordJournal::OpenForHold()
{
    if (m_file.IsOpen())
        return 0;
    int rc = m_file.OpenExistingResolved(m_path, platform::NativeFile::Access::ReadWrite);
    if (rc != ENOENT)
        return rc;
    rc = m_file.CreateExclusiveResolved(m_path);
    if (rc == EEXIST)
        return m_file.OpenExistingResolved(m_path, platform::NativeFile::Access::ReadWrite);
    if (rc != 0)
        return rc;
    // Once in the life of a record file: its journal's name reaches the disk
    // before the journal is ever relied on.
    platform::SyncFolder(platform::FolderOf(m_path).empty() ? "." : platform::FolderOf(m_path));
    return 0;
}

void CRecordJournal::NoteLength(const platform::NativeFile& target)
{
    if (!Active() && m_notedSize < 0)
        m_notedSize = target.Size();
}

int CRecordJournal::Begin(const platform::NativeFile& target)
{
    if (Active())
        return 0;
    int64_t size = m_notedSize >= 0 ? m_notedSize : target.Size();
    if (size < 0)
        return Errno();
    if (int rc = OpenForHold(); rc != 0)
        return rc;
    m_active = true;
    m_unflushed = true;
    m_flushed = false;
    m_nonce = NewNonce();
    platform::FileIdentity id = target.Identity();
    std::memset(m_head, 0, sizeof m_head);
    std::memcpy(m_head, kMagic, sizeof kMagic);
    Put<uint64_t>(m_head + 8, m_nonce);
    Put<uint64_t>(m_head + 16, id.device);
    Put<uint64_t>(m_head + 24, id.inode);
    Put<int64_t>(m_head + 32, size);
    Put<uint64_t>(m_head + 40, Check(m_head, 40));
    // The head goes out with the first entry, in one write.
    m_headWritten = false;
    m_end = kHeadSize;
    m_originalSize = size;
    return 0;
}

int CRecordJournal::Save(const platform::NativeFile& target, int64_t offset, size_t length, const char* current)
{
    m_lastSaved.clear();
    int rc = Begin(target);
    if (rc != 0)
        return rc;
    int64_t end = offset + static_cast<int64_t>(length);
    if (end > m_originalSize)
        end = m_originalSize;
    const size_t n = offset >= 0 && end > offset ? static_cast<size_t>(end - offset) : 0;
    const size_t head = m_headWritten ? 0 : kHeadSize;
    const size_t entrySize = n > 0 ? kEntryHeadSize + n : 0;
    if (head + entrySize == 0)
        return 0;

    std::vector<char> bytes(head + entrySize);
    std::memcpy(bytes.data(), m_head, head);
    if (n > 0) {
        char* entry = bytes.data() + head;
        errno = 0;
        if (current != nullptr)
            std::memcpy(entry + kEntryHeadSize, current, n);
        else if (target.ReadAt(entry + kEntryHeadSize, n, offset) != static_cast<long>(n))
            return Errno();
        Put<int64_t>(entry, offset);
        Put<uint32_t>(entry + 8, static_cast<uint32_t>(n));
        Put<uint64_t>(entry + 16, EntryCheck(false, m_nonce, entry, entry + kEntryHeadSize, n));
    }
    const int64_t at = m_end - static_cast<int64_t>(head);
    errno = 0;
    const bool written = m_file.WriteAt(bytes.data(), bytes.size(), at) == static_cast<long>(bytes.size());
    // Even a write that failed may have put a head on the disk: the end of
    // the hold zeroes it.
    m_headWritten = true;
    if (!written)
        return Errno();
    m_end += static_cast<int64_t>(entrySize);
    m_unflushed = true;
    if (n > 0)
        m_lastSaved.assign(bytes.end() - static_cast<long>(n), bytes.end());
    return 0;
}

int CRecordJournal::MakeDurable()
{
    if (!Active() || !m_unflushed)
        return 0;
    if (int rc = m_file.Sync(); rc != 0)
        return rc;
    m_unflushed = false;
    m_flushed = true;
    return 0;
}

int CRecordJournal::Commit()
{
    if (!Active())
        return 0;
    int rc = m_headWritten ? EndJournal(m_file, m_end) : 0;
    EndHold();
    return rc;
}

void CRecordJournal::EndHold()
{
    m_notedSize = -1;
    m_active = false;
    m_file.Close();
    m_lastSaved.clear();
}

int CRecordJournal::Recover(platform::NativeFile& target)
{
    if (Active())
        return 0;  // this very hold's own journal
    // Opened here for the whole hold: a journal this hold begins needs no
    // second open. A file that has none yet gets it when it first needs it.
    if (m_file.OpenExistingResolved(m_path, platform::NativeFile::Access::ReadWrite) != 0)
        return 0;
    platform::NativeFile& journal = m_file;
    char head[kHeadSize];
    long headRead = journal.ReadAt(head, sizeof head, 0);
    if (headRead <= 0 || !HeadValid(head, static_cast<size_t>(headRead)))
        return 0;  // done, or cut short before its first change

    platform::FileIdentity id = target.Identity();
    if (Get<uint64_t>(head + 16) != id.device || Get<uint64_t>(head + 24) != id.inode) {
        // Left for a file that has since been replaced: nothing of this one.
        EndJournal(journal, journal.Size());
        return 0;
    }
    uint64_t nonce = Get<uint64_t>(head + 8);
    const bool byBytes = std::memcmp(head, kByteCheckMagic, sizeof kByteCheckMagic) == 0;
    int64_t originalSize = Get<int64_t>(head + 32);

    std::string bytes;
    int64_t size = journal.Size();
    if (size < 0)
        return -Errno();
    bytes.resize(static_cast<size_t>(size));
    long n = journal.ReadAt(bytes.data(), bytes.size(), 0);
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));

    std::vector<Entry> entries;
    size_t pos = kHeadSize;
    while (pos + kEntryHeadSize <= bytes.size()) {
        const char* e = bytes.data() + pos;
        int64_t offset = Get<int64_t>(e);
        uint32_t length = Get<uint32_t>(e + 8);
        if (length > bytes.size() - pos - kEntryHeadSize || offset < 0)
            break;
        if (Get<uint64_t>(e + 16) != EntryCheck(byBytes, nonce, e, e + kEntryHeadSize, length))
            break;  // the entry being made when its writer died, or one of an earlier hold
        entries.push_back({offset, e + kEntryHeadSize, length});
        pos += kEntryHeadSize + length;
    }

    int64_t fileSize = target.Size();
    if (fileSize < 0)
        return -Errno();
    int changes = 0;
    // Newest first, so that bytes changed twice end as they were at the start.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->offset + static_cast<int64_t>(it->length) > fileSize)
            continue;  // cut away since by the same writer
        errno = 0;
        if (target.WriteAt(it->data, it->length, it->offset) != static_cast<long>(it->length))
            return -Errno();
        ++changes;
    }
    if (fileSize > originalSize) {
        if (int rc = target.Truncate(originalSize); rc != 0)
            return -rc;
        ++changes;
    }
    if (int rc = target.Sync(); rc != 0)
        return -rc;
    if (int rc = EndJournal(journal, static_cast<int64_t>(bytes.size())); rc != 0)
        return -rc;
    return changes;
}
