#include "foundation/files/RecordJournal.h"

#include "foundation/files/ParkedFiles.h"

#include "platform/files/FileSystem.h"
#include "platform/system/Clock.h"
#include "platform/system/SystemInfo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

int64_t CRecordJournal::s_restartBytes = 1 << 20;

namespace {

constexpr char kMagic[4] = {'B', 'V', 'J', '4'};
constexpr size_t kSlot = 64;  // the head, and the tail after it
constexpr size_t kEntryHead = 40;
constexpr uint32_t kBytesEntry = 1;
constexpr uint32_t kEndEntry = 3;          // of a hold flushed
constexpr uint32_t kEndUnflushedEntry = 4;  // of a hold left to the system
constexpr uint32_t kMixed = 1;  // head flag: holds of more than one start of a computer
constexpr int kTailLost = 0;
constexpr int64_t kUnknown = 0;  // where the journal was last flushed to
constexpr int kGoingIn = 1;
constexpr int kInFile = 2;
constexpr int64_t kGrowStep = 64 * 1024;
// The record file's change counter, the first bytes of its header.
constexpr int64_t kCounterBytes = 4;

// The undo journal of earlier builds: "BVU3" (or "BVU2", whose entry check
// went byte by byte), 4 zero bytes, the hold's number (8), device (8), inode
// (8), length before (8), check (8); entries of offset (8), length (4), 4
// zero bytes, check (8) and the old bytes. Valid while its writer had not
// finished.
constexpr char kUndoMagic[4] = {'B', 'V', 'U', '3'};
constexpr char kUndoByteCheckMagic[4] = {'B', 'V', 'U', '2'};
constexpr size_t kUndoHeadSize = 48;
constexpr size_t kUndoEntryHeadSize = 24;

uint64_t Check(const void* data, size_t length, uint64_t hash = 0xcbf29ce484222325ull)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < length; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Bytes as 64-bit words in four lanes of multiply and shift: a shot list of
// 13 KB is checked in a microsecond, where a check byte by byte took a tenth
// of its whole rewrite. Every step can be undone, so a word changed anywhere
// (a sector the disk never wrote) changes the check.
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

// The first bytes of an entry, kept with it: most changes of a record
// change its first bytes too, which then tell it differs at no cost.
uint64_t Leading(const char* data, size_t length)
{
    uint64_t word = 0;
    std::memcpy(&word, data, std::min(length, sizeof word));
    return word;
}

uint64_t BytesCheck(uint64_t generation, int64_t offset, const char* data, size_t length)
{
    return WordCheck(data, length, generation ^ static_cast<uint64_t>(offset));
}

// An entry head's check: the generation's number and the head before it.
uint64_t HeadCheck(uint64_t generation, const char* entryHead)
{
    return Check(entryHead, 32, Check(&generation, sizeof generation));
}

uint64_t NewNumber()
{
    static thread_local std::mt19937_64 random(std::random_device{}() ^
                                               (static_cast<uint64_t>(platform::ProcessId()) << 32) ^
                                               static_cast<uint64_t>(platform::MonotonicUs()));
    uint64_t n = 0;
    while (n == 0)
        n = random();
    return n;
}

int Errno(int fallback = EIO) { return errno ? errno : fallback; }

bool UndoHeadValid(const char* head, size_t size)
{
    return size >= kUndoHeadSize &&
           (std::memcmp(head, kUndoMagic, 4) == 0 || std::memcmp(head, kUndoByteCheckMagic, 4) == 0) &&
           Get<uint64_t>(head + 40) == Check(head, 40);
}

bool HeadValid(const char* head, size_t size)
{
    return size >= kSlot && std::memcmp(head, kMagic, sizeof kMagic) == 0 && Get<uint64_t>(head + 56) == Check(head, 56);
}

// Whether a journal's head (its device and inode, at `named`) names this
// file. The inode alone tells: the journal lies beside the file, on the same
// file system, whose device number is not the file's for good. A computer
// started again may number the disk anew (a USB disk, a share mounted
// anew), and every computer on a shared folder numbers it its own way; a
// head that counted the device was another file's to the next computer or
// start, which began the journal again over holds whose bytes the file had
// only in memory, and put back none of them after a power cut.
bool SameFile(const char* named, const platform::FileIdentity& id)
{
    return Get<uint64_t>(named + 8) == id.inode;
}

// The journal is written in pages: the system keeps a file's bytes in
// memory in pieces as large as the write that first put them there (64 KB
// for a write of 64 KB), and a flush of a hold writes every changed sector
// of the pieces it touches. The tail and the zeros over older copies beside
// a hold then went to the disk with each hold's flush (a hold of 36 bytes
// wrote 2 pages where a bare write writes 1); in pages of their own they are
// left to the system, as meant.
constexpr int64_t kPage = 4096;

// Zeroes the journal over the given length: what it held is gone (old
// records among it: the old FTP password of the user settings, say). A page
// at a time (above), or, over an older copy of a record, whose pages the
// hold that wrote it brought into memory already, at once.
int Zero(platform::NativeFile& journal, int64_t from, int64_t to, bool inPages = true)
{
    static const std::vector<char> zeros(kGrowStep, '\0');
    errno = 0;
    for (int64_t at = from; at < to;) {
        const int64_t upTo = inPages ? (at / kPage + 1) * kPage : at + kGrowStep;
        const size_t n = static_cast<size_t>(std::min(to, upTo) - at);
        if (journal.WriteAt(zeros.data(), n, at) != static_cast<long>(n))
            return Errno();
        at += static_cast<int64_t>(n);
    }
    return 0;
}

// Reads of the journal bring it into memory in pages too, not in the larger
// pieces the system reads ahead in when a file is read from its start on.
void ReadInPages(const platform::NativeFile& journal)
{
    ::posix_fadvise(journal.Descriptor(), 0, 0, POSIX_FADV_RANDOM);
}

}  // namespace

struct CRecordJournal::Hold {
    struct Piece {
        int64_t at;  // in the journal
        int64_t offset;
        const char* data;
        uint32_t length;
        bool valid;  // its bytes as written: not zeroed since, nor lost
        uint64_t check;  // of its bytes as written
    };
    uint64_t serial = 0;
    bool durable = false;
    int64_t start = 0, end = 0;  // in the journal
    int64_t fileLength = 0;      // after the hold
    std::vector<Piece> pieces;
};

void CRecordJournal::SetResolvedPath(const std::string& recordFileNativePath)
{
    std::string path = PathFor(recordFileNativePath);
    if (path != m_path)
        Close();
    m_path = std::move(path);
}

CRecordJournal::State CRecordJournal::StateAt(const std::string& journalNativePath)
{
    platform::NativeFile journal;
    if (journal.OpenExistingResolved(journalNativePath, platform::NativeFile::Access::Read) != 0)
        return State::Done;
    char slots[2 * kSlot];
    const long n = journal.ReadAt(slots, sizeof slots, 0);
    if (n <= 0)
        return State::Done;
    if (UndoHeadValid(slots, static_cast<size_t>(n)))
        return State::Unfinished;
    if (!HeadValid(slots, static_cast<size_t>(n)))
        return State::Done;
    const char* tail = slots + kSlot;
    const bool tailValid = n >= static_cast<long>(2 * kSlot) && Get<uint64_t>(tail) == Get<uint64_t>(slots + 8) &&
                           Get<uint64_t>(tail + 56) == Check(tail, 56);
    if (!tailValid)
        return State::Unsure;
    if (Get<int32_t>(tail + 32) == kGoingIn)
        return State::Unfinished;
    // The tail may not have reached the disk: it tells nothing of what a
    // power cut left.
    const bool elsewhere = Get<uint64_t>(slots + 32) != platform::BootIdentity() || (Get<uint32_t>(slots + 4) & kMixed);
    return elsewhere ? State::Unsure : State::Done;
}

int CRecordJournal::MakeAhead(const std::string& recordFileNativePath, bool& made)
{
    platform::NativeFile journal;
    const int rc = journal.CreateExclusiveResolved(PathFor(recordFileNativePath));
    made = rc == 0;
    return rc == EEXIST ? 0 : rc;
}

// The journal is opened once a lock hold: by Recover's look for a dead
// writer's changes, kept for this hold's own.
int CRecordJournal::OpenForHold()
{
    if (m_open)
        return 0;
    m_headValid = false;
    int rc = OpenExisting();
    if (rc == ENOENT) {
        rc = m_file.CreateExclusiveResolved(m_path);
        if (rc == EEXIST) {
            rc = OpenExisting();
        } else if (rc == 0) {
            ReadInPages(m_file);
            // Once in the life of a record file: its journal's name reaches
            // the disk before the journal is ever relied on.
            platform::SyncFolder(platform::FolderOf(m_path).empty() ? "." : platform::FolderOf(m_path));
            m_fileIdentity = m_file.Identity();
            m_length = 0;
        }
    }
    if (rc != 0)
        return rc;
    m_open = true;
    return 0;
}

// The journal under its name, opened, or kept from this handle's last hold
// while the name still leads to it: another writer may have begun it again
// in place since (the head read next tells), but one that removed it or put
// another in its place must not leave this one writing to a file nobody
// reads. One look at the name also tells the journal's length.
int CRecordJournal::OpenExisting()
{
    if (m_file.IsOpen()) {
        int64_t size = 0;
        if (platform::IdentityOfResolved(m_path, &size) == m_fileIdentity) {
            m_length = std::max<int64_t>(size, 0);
            return 0;
        }
        Close();
    }
    // One parked by this process's last operation on the file is taken on
    // the same terms as one kept: its name still leads to it.
    if (int64_t size = 0; parked_files::Take(m_path, platform::NativeFile::Access::ReadWrite, m_file, &size)) {
        m_fileIdentity = m_file.Identity();
        m_length = std::max<int64_t>(size, 0);
        return 0;
    }
    if (int rc = m_file.OpenExistingResolved(m_path, platform::NativeFile::Access::ReadWrite); rc != 0)
        return rc;
    ReadInPages(m_file);
    m_fileIdentity = m_file.Identity();
    // Looked at when it was opened, under the record file's lock.
    m_length = std::max<int64_t>(m_file.SizeWhenOpened(), 0);
    return 0;
}

int CRecordJournal::LoadHeadAndTail(const char* bytes, size_t size, const platform::FileIdentity& id)
{
    m_headValid = false;
    if (!HeadValid(bytes, size))
        return kTailLost;
    if (!SameFile(bytes + 16, id))
        return kTailLost;  // left for a file that has since been replaced: nothing of this one
    m_flags = Get<uint32_t>(bytes + 4);
    m_generation = Get<uint64_t>(bytes + 8);
    m_device = id.device;
    m_inode = id.inode;
    m_boot = Get<uint64_t>(bytes + 32);
    m_headValid = true;
    m_serial = 0;
    m_end = m_holdStart = kLogStart;
    m_flushedTo = kUnknown;
    const char* tail = bytes + kSlot;
    if (size < 2 * kSlot || Get<uint64_t>(tail) != m_generation || Get<uint64_t>(tail + 56) != Check(tail, 56))
        return kTailLost;
    const int state = Get<int32_t>(tail + 32);
    const int64_t start = Get<int64_t>(tail + 16), end = Get<int64_t>(tail + 24);
    if ((state != kGoingIn && state != kInFile) || start < kLogStart || end < start)
        return kTailLost;
    m_serial = Get<uint64_t>(tail + 8);
    m_holdStart = start;
    m_end = end;
    // Zero from the writers of earlier builds, who flushed the whole journal
    // or nothing: not known then.
    const int64_t flushedTo = Get<int64_t>(tail + 40);
    m_flushedTo = flushedTo >= kLogStart && flushedTo <= end ? flushedTo : kUnknown;
    return state;
}

int CRecordJournal::WriteHeadAndTail(bool head, int state)
{
    char slots[2 * kSlot] = {};
    std::memcpy(slots, kMagic, sizeof kMagic);
    Put<uint32_t>(slots + 4, m_flags);
    Put<uint64_t>(slots + 8, m_generation);
    Put<uint64_t>(slots + 16, m_device);
    Put<uint64_t>(slots + 24, m_inode);
    Put<uint64_t>(slots + 32, m_boot);
    Put<uint64_t>(slots + 56, Check(slots, 56));
    char* tail = slots + kSlot;
    Put<uint64_t>(tail, m_generation);
    Put<uint64_t>(tail + 8, m_serial);
    Put<int64_t>(tail + 16, m_holdStart);
    Put<int64_t>(tail + 24, m_end);
    Put<int32_t>(tail + 32, state);
    Put<int64_t>(tail + 40, m_flushedTo);
    Put<uint64_t>(tail + 56, Check(tail, 56));
    errno = 0;
    const size_t from = head ? 0 : kSlot;
    const size_t n = sizeof slots - from;
    return m_file.WriteAt(slots + from, n, static_cast<int64_t>(from)) == static_cast<long>(n) ? 0 : Errno();
}

// The holds from a place in the journal, as long as each has its end and is
// the next in serial. True when a hold was begun after them that has no end
// entry: one whose writing a power cut interrupted.
bool CRecordJournal::ReadHolds(std::vector<Hold>& holds, std::string& bytes, int64_t from, int64_t to,
                               uint64_t firstSerial, int limit)
{
    const int64_t length = std::min(to, m_file.Size());
    if (length < from)
        return false;
    bytes.resize(static_cast<size_t>(length - from));
    const long n = m_file.ReadAt(bytes.data(), bytes.size(), from);
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));

    size_t pos = 0;
    std::vector<uint64_t> checks;
    bool begun = false;
    for (uint64_t serial = firstSerial; static_cast<int>(holds.size()) < limit; ++serial) {
        Hold hold;
        hold.serial = serial;
        hold.start = from + static_cast<int64_t>(pos);
        checks.clear();
        size_t p = pos;
        bool ended = false;
        while (p + kEntryHead <= bytes.size()) {
            const char* e = bytes.data() + p;
            const uint32_t kind = Get<uint32_t>(e), size = Get<uint32_t>(e + 4);
            const int64_t offset = Get<int64_t>(e + 8);
            if (Get<uint64_t>(e + 16) != serial || offset < 0 || Get<uint64_t>(e + 32) != HeadCheck(m_generation, e))
                break;
            begun = true;
            if (kind == kBytesEntry) {
                if (size > bytes.size() - p - kEntryHead)
                    break;
                const char* data = e + kEntryHead;
                const bool valid = Get<uint64_t>(e + 24) == BytesCheck(m_generation, offset, data, size);
                hold.pieces.push_back(
                    {from + static_cast<int64_t>(p + kEntryHead), offset, data, size, valid, Get<uint64_t>(e + 24)});
                checks.push_back(Get<uint64_t>(e + 32));
                p += kEntryHead + size;
            } else {
                const auto* list = reinterpret_cast<const char*>(checks.data());
                ended = (kind == kEndEntry || kind == kEndUnflushedEntry) && size == 0 &&
                        Get<uint64_t>(e + 24) == BytesCheck(m_generation, offset, list, checks.size() * 8);
                hold.durable = kind == kEndEntry;
                hold.fileLength = offset;
                p += kEntryHead;
                break;
            }
        }
        if (!ended)
            return begun;
        begun = false;
        hold.end = from + static_cast<int64_t>(p);
        holds.push_back(std::move(hold));
        pos = p;
    }
    return false;
}

// A hold counts whole or not at all. A piece whose bytes fail their check
// was either zeroed once a later flushed hold that wholly covers it was on
// the disk, or it never reached the disk: then the flush that was to make
// its hold durable never ended, so neither that hold nor any written after
// it was acknowledged. Keeps the holds, from the first, that are whole; true
// when any was dropped.
bool CRecordJournal::KeepWholeHolds(std::vector<Hold>& holds)
{
    // From the last back: the pieces of the whole flushed holds after a
    // hold cover those of its pieces that they zeroed.
    std::vector<const Hold::Piece*> covering;
    auto covered = [&](const Hold::Piece& p) {
        for (const Hold::Piece* c : covering)
            if (c->offset <= p.offset && p.offset + p.length <= c->offset + c->length)
                return true;
        return false;
    };
    size_t whole = holds.size();
    for (size_t i = holds.size(); i-- > 0;) {
        const Hold& hold = holds[i];
        const bool lost = std::any_of(hold.pieces.begin(), hold.pieces.end(),
                                      [&](const Hold::Piece& p) { return !p.valid && !covered(p); });
        if (lost) {
            whole = i;
            continue;
        }
        if (hold.durable)
            for (const Hold::Piece& p : hold.pieces)
                if (p.valid)
                    covering.push_back(&p);
    }
    const bool dropped = whole < holds.size();
    holds.resize(whole);
    return dropped;
}

// Puts the holds' changes into the file, in their order; compare: only
// where the file differs (a file that holds them all is not written at all).
// The number of changes made, or a negative system error.
int CRecordJournal::Replay(platform::NativeFile& target, const std::vector<Hold>& holds, bool compare)
{
    int64_t length = target.Size();
    if (length < 0)
        return -Errno();
    CHeldChanges all;
    all.Begin(length);
    // Whole holds only (KeepWholeHolds): bytes that fail their check were
    // zeroed once a later hold covered them.
    for (const Hold& hold : holds) {
        for (const Hold::Piece& piece : hold.pieces)
            if (piece.valid)
                all.Write(piece.offset, piece.data, piece.length);
        all.Cut(hold.fileLength);
    }
    int changes = 0;
    std::string now;
    for (const auto& [offset, bytes] : all.Extents()) {
        if (compare) {
            now.resize(bytes.size());
            const long n = target.ReadAt(now.data(), now.size(), offset);
            if (n == static_cast<long>(now.size()) && now == bytes)
                continue;
        }
        errno = 0;
        if (target.WriteAt(bytes.data(), bytes.size(), offset) != static_cast<long>(bytes.size()))
            return -Errno();
        ++changes;
    }
    if (!holds.empty() && target.Size() != all.Length()) {
        if (int rc = target.Truncate(all.Length()); rc != 0)
            return -rc;
        ++changes;
    }
    return changes;
}

// The holds tell where the journal ends when the tail does not.
int CRecordJournal::FindEnd()
{
    std::vector<Hold> holds;
    std::string bytes;
    ReadHolds(holds, bytes, kLogStart, INT64_MAX, 1, INT_MAX);
    KeepWholeHolds(holds);
    m_serial = holds.empty() ? 0 : holds.back().serial;
    m_holdStart = holds.empty() ? kLogStart : holds.back().start;
    m_end = holds.empty() ? kLogStart : holds.back().end;
    m_flushedTo = kUnknown;
    return holds.empty() ? kInFile : kGoingIn;  // the last one may never have gone into the file
}

int CRecordJournal::Recover(platform::NativeFile& target, const platform::FileIdentity& targetIdentity, bool thorough)
{
    m_undid = false;
    if (m_open)
        return 0;  // this very hold's own journal
    // Opened here for the whole hold: a hold that writes needs no second
    // open. A file that has none yet gets it when it first needs it.
    if (OpenExisting() != 0) {
        m_headValid = false;
        return 0;
    }
    m_open = true;
    char slots[2 * kSlot];
    const long n = std::max(m_file.ReadAt(slots, sizeof slots, 0), 0L);
    if (UndoHeadValid(slots, static_cast<size_t>(n))) {
        m_headValid = false;
        m_undid = true;
        return RecoverEarlierBuild(target, slots, static_cast<size_t>(n));
    }
    int state = LoadHeadAndTail(slots, static_cast<size_t>(n), targetIdentity);
    if (!m_headValid)
        return 0;  // done long ago, never begun, or another file's
    const bool elsewhere = m_boot != platform::BootIdentity() || (m_flags & kMixed);
    if (thorough && (elsewhere || state != kInFile)) {
        std::vector<Hold> holds;
        std::string bytes;
        const bool torn = ReadHolds(holds, bytes, kLogStart, INT64_MAX, 1, INT_MAX);
        const bool dropped = KeepWholeHolds(holds) || torn;
        const int changes = Replay(target, holds, true);
        if (changes < 0)
            return changes;
        m_serial = holds.empty() ? 0 : holds.back().serial;
        m_holdStart = holds.empty() ? kLogStart : holds.back().start;
        m_end = holds.empty() ? kLogStart : holds.back().end;
        m_flushedTo = kUnknown;  // holds of another computer, or read after a power cut
        // The file holds every change now. Once it is on the disk, the
        // journal begins again as this computer's, and the next open need
        // not compare. Holds of several computers would soon be so again.
        // A torn hold's bytes must never count either: were a new hold
        // written in its place, what lies behind the new one could be read
        // as the next.
        if (changes > 0 || dropped || (elsewhere && !(m_flags & kMixed))) {
            if (int rc = target.Sync(); rc != 0)
                return -rc;
            if (int rc = Restart(target); rc != 0)
                return -rc;
        } else {
            if (state != kInFile)
                WriteHeadAndTail(false, kInFile);
            Sweep();
        }
        return changes;
    }
    if (state == kTailLost)
        state = FindEnd();
    if (state != kGoingIn)
        return 0;
    // The last writer died putting its hold into the file: it is put in again.
    std::vector<Hold> holds;
    std::string bytes;
    ReadHolds(holds, bytes, m_holdStart, m_end, m_serial, 1);
    KeepWholeHolds(holds);
    int changes = 0;
    if (holds.empty()) {
        // Never whole in the journal, so none of it went into the file.
        m_end = m_holdStart;
        m_serial = m_serial > 0 ? m_serial - 1 : 0;
        m_flushedTo = std::min(m_flushedTo, m_end);
    } else {
        changes = Replay(target, holds, false);
        if (changes < 0)
            return changes;
    }
    WriteHeadAndTail(false, kInFile);
    Sweep();  // what the dead writer's hold covers is forgotten, as it would have done
    return changes;
}

int CRecordJournal::Record(platform::NativeFile& target, const CHeldChanges& changes, bool durable)
{
    if (int rc = OpenForHold(); rc != 0)
        return rc;
    // A journal with nothing in it yet (made for this hold, or left empty by
    // an earlier one) whose head the disk will not take (a full disk refuses
    // its first bytes) holds nothing that counts: it goes, rather than stay
    // behind as an empty file beside the record file.
    bool bare = m_length == 0 && !m_headValid;
    auto refused = [&](int rc) {
        if (bare) {
            Close();
            ::unlink(m_path.c_str());
        }
        return rc;
    };
    const uint64_t boot = platform::BootIdentity();
    bool head = false;
    if (!m_headValid) {
        // A journal begun over one that may still hold changes the file
        // has only in memory (a head no longer read as this file's): once
        // the new head is on the disk those holds count no more, so the
        // file's bytes behind them reach the disk first.
        if (m_length > kLogStart)
            if (int rc = target.Sync(); rc != 0)
                return refused(rc);
        // A journal begun: none yet, or none that counts for this file.
        const platform::FileIdentity id = target.Identity();
        m_generation = NewNumber();
        m_flags = 0;
        m_boot = boot;
        m_device = id.device;
        m_inode = id.inode;
        m_serial = 0;
        m_end = m_holdStart = kLogStart;
        m_flushedTo = kUnknown;
        head = true;
    } else if (m_boot != boot && !(m_flags & kMixed)) {
        m_flags |= kMixed;
        head = true;
    }

    // Entries of the hold's changes, then its end, whose bytes' check is
    // that of their heads' checks.
    const uint64_t serial = m_serial + 1;
    std::string bytes;
    std::vector<uint64_t> checks;
    m_recorded.clear();
    auto entry = [&](uint32_t kind, int64_t offset, const char* data, size_t length, bool stored) {
        char e[kEntryHead];
        Put<uint32_t>(e, kind);
        Put<uint32_t>(e + 4, static_cast<uint32_t>(stored ? length : 0));
        Put<int64_t>(e + 8, offset);
        Put<uint64_t>(e + 16, serial);
        const uint64_t bytesCheck = BytesCheck(m_generation, offset, data, length);
        Put<uint64_t>(e + 24, bytesCheck);
        const uint64_t check = HeadCheck(m_generation, e);
        Put<uint64_t>(e + 32, check);
        bytes.append(e, kEntryHead);
        if (stored) {
            m_recorded.push_back(
                {m_end + static_cast<int64_t>(bytes.size()), offset, static_cast<uint32_t>(length), bytesCheck,
                 Leading(data, length)});
            bytes.append(data, length);
        }
        return check;
    };
    size_t total = kEntryHead;
    for (const auto& [offset, piece] : changes.Extents())
        total += kEntryHead + piece.size();
    bytes.reserve(total);
    for (const auto& [offset, piece] : changes.Extents())
        checks.push_back(entry(kBytesEntry, offset, piece.data(), piece.size(), true));
    entry(durable ? kEndEntry : kEndUnflushedEntry, changes.Length(), reinterpret_cast<const char*>(checks.data()),
          checks.size() * 8, false);

    const int64_t end = m_end + static_cast<int64_t>(bytes.size());
    const bool grows = end > m_length;
    if (grows) {
        // The journal grows ahead of its holds, so that most flushes find
        // it long enough and write no length.
        const int64_t grown = std::max(end, std::min(2 * m_length, end + (4 << 20)));
        const int64_t length = (std::max(grown, kGrowStep) + kGrowStep - 1) / kGrowStep * kGrowStep;
        if (int rc = Zero(m_file, m_length, length); rc != 0)
            return refused(rc);
        m_length = length;
    }
    if (head) {
        if (int rc = WriteHeadAndTail(true, kInFile); rc != 0)
            return refused(rc);
    }
    bare = false;
    // The entries this hold covers are found among those before it.
    if (m_indexGeneration != m_generation || m_indexSerial != m_serial || m_indexEnd != m_end)
        Sweep();
    // When every hold before this one is on the disk (the head too), the
    // flush of this hold's own bytes makes the chain whole: the journal's
    // other changes since its last flush (the tail, bytes zeroed) are left to
    // the system, which keeps the flush to the one place on the disk. A hold
    // left to the system, or a head written, is flushed with the whole
    // journal, as is everything after a power cut or another build's writer.
    // So is a hold that grew the journal: its zeros reach the disk with it,
    // and the holds after it are written over places the disk has already
    // given the journal, whose flush then writes their bytes alone, not
    // the file system's own record of new places as well.
    errno = 0;
    if (durable && !head && !grows && m_flushedTo == m_end) {
        if (int rc = m_file.WriteDurableAt(bytes.data(), bytes.size(), m_end); rc != 0)
            return Unrecorded(rc, end);
    } else {
        if (m_file.WriteAt(bytes.data(), bytes.size(), m_end) != static_cast<long>(bytes.size()))
            return Unrecorded(Errno(), end);
        if (durable)
            if (int rc = m_file.Sync(); rc != 0)
                return Unrecorded(rc, end);
    }
    if (durable)
        m_flushedTo = end;
    m_durable = durable;
    m_holdStart = m_end;
    m_end = end;
    m_serial = serial;
    return WriteHeadAndTail(false, kGoingIn);
}

// The hold's write or its flush failed: it was never acknowledged, and
// without its end entry it never counts, not even once the system writes
// the journal back on its own. What the disk holds of the journal after a
// failed flush is not known: the next hold flushes all of it.
int CRecordJournal::Unrecorded(int rc, int64_t end)
{
    Zero(m_file, end - static_cast<int64_t>(kEntryHead), end);
    m_flushedTo = kUnknown;
    return rc;
}

void CRecordJournal::Applied()
{
    if (!m_open)
        return;
    WriteHeadAndTail(false, kInFile);
    if (m_durable)
        Forget(m_recorded);
    m_index.insert(m_index.end(), m_recorded.begin(), m_recorded.end());
    m_indexSerial = m_serial;
    m_indexEnd = m_end;
}

bool CRecordJournal::Differs(int64_t offset, const void* data, size_t length) const
{
    if (!m_open || !m_headValid || m_indexGeneration != m_generation || m_indexSerial != m_serial ||
        m_indexEnd != m_end)
        return false;
    const int64_t end = offset + static_cast<int64_t>(length);
    for (auto it = m_index.rbegin(); it != m_index.rend(); ++it) {
        if (it->offset >= end || it->offset + it->length <= offset)
            continue;
        // The newest entry that touches these bytes: only one of exactly
        // them tells what they are.
        if (it->offset != offset || it->length != length)
            return false;
        const char* bytes = static_cast<const char*>(data);
        return it->leading != Leading(bytes, length) || it->check != BytesCheck(m_generation, offset, bytes, length);
    }
    return false;
}

// Zeroes the bytes of earlier entries that these newer ones, on the disk,
// wholly cover: the old contents of a record are gone once its new ones are
// safe. An old copy of the change counter alone tells nothing of anybody's
// records and is only forgotten: nearly every hold bumps the counter, and
// zeroing its last copy cost every hold a write of its own.
void CRecordJournal::Forget(const std::vector<Entry>& newer)
{
    auto covered = [&](const Entry& old) {
        for (const Entry& e : newer)
            if (e.offset <= old.offset && old.offset + old.length <= e.offset + e.length)
                return true;
        return false;
    };
    std::erase_if(m_index, [&](const Entry& old) {
        if (!covered(old))
            return false;
        return old.offset + old.length <= kCounterBytes || Zero(m_file, old.at, old.at + old.length, false) == 0;
    });
}

// The index of the generation's entries brought up to the journal's end,
// when another program wrote since this one looked, or after a recovery:
// from where it ended, within the same generation, else from the start.
// What a flushed hold covers is forgotten on the way.
void CRecordJournal::Sweep()
{
    const bool onward = m_indexGeneration == m_generation && m_indexEnd >= kLogStart && m_indexEnd <= m_end;
    const int64_t from = onward ? m_indexEnd : kLogStart;
    const uint64_t first = onward ? m_indexSerial + 1 : 1;
    if (!onward)
        m_index.clear();
    std::vector<Hold> holds;
    std::string bytes;
    ReadHolds(holds, bytes, from, m_end, first, INT_MAX);
    std::vector<Entry> entries;
    for (const Hold& hold : holds) {
        entries.clear();
        for (const Hold::Piece& piece : hold.pieces)
            if (piece.valid)
                entries.push_back({piece.at, piece.offset, piece.length, piece.check, Leading(piece.data, piece.length)});
        if (hold.durable)
            Forget(entries);
        m_index.insert(m_index.end(), entries.begin(), entries.end());
    }
    m_indexGeneration = m_generation;
    m_indexSerial = holds.empty() ? first - 1 : holds.back().serial;
    m_indexEnd = holds.empty() ? from : holds.back().end;
}

int CRecordJournal::Revoke()
{
    if (!m_open)
        return 0;
    // Without its end entry the hold never counts.
    if (int rc = Zero(m_file, m_end - static_cast<int64_t>(kEntryHead), m_end); rc != 0)
        return rc;
    m_end = m_holdStart;
    m_serial = m_serial > 0 ? m_serial - 1 : 0;
    m_flushedTo = m_end;  // by the flush next
    if (int rc = WriteHeadAndTail(false, kInFile); rc != 0)
        return rc;
    if (int rc = m_file.Sync(); rc != 0) {
        m_flushedTo = kUnknown;
        WriteHeadAndTail(false, kInFile);
        return rc;
    }
    return 0;
}

int CRecordJournal::Restart(const platform::NativeFile& target)
{
    if (int rc = OpenForHold(); rc != 0)
        return rc;
    const platform::FileIdentity id = target.Identity();
    const int64_t oldEnd = m_headValid ? m_end : m_length;
    m_generation = NewNumber();
    m_flags = 0;
    m_boot = platform::BootIdentity();
    m_device = id.device;
    m_inode = id.inode;
    m_serial = 0;
    m_end = m_holdStart = kLogStart;
    m_flushedTo = kLogStart;  // once the head is on the disk, just below
    if (int rc = WriteHeadAndTail(true, kInFile); rc != 0) {
        m_headValid = false;
        return rc;
    }
    if (int rc = m_file.Sync(); rc != 0) {
        m_headValid = false;
        return rc;
    }
    m_headValid = true;
    // The old holds count no more: nothing of them stays.
    Zero(m_file, kLogStart, std::max(oldEnd, kLogStart));
    m_index.clear();
    m_indexGeneration = m_generation;
    m_indexSerial = 0;
    m_indexEnd = kLogStart;
    return 0;
}

void CRecordJournal::EndHold(bool keepOpen)
{
    // A handle opened for the operation parks the journal for the next one.
    if (!keepOpen && m_file.IsOpen())
        parked_files::Park(m_path, platform::NativeFile::Access::ReadWrite, std::move(m_file));
    m_open = false;
}

void CRecordJournal::Close()
{
    m_file.Close();
    m_fileIdentity = {};
    m_open = false;
}

int CRecordJournal::Remove()
{
    Close();
    parked_files::Drop(m_path);
    m_headValid = false;
    const int rc = m_path.empty() ? 0 : platform::RemoveResolvedFile(m_path);
    return rc == ENOENT ? 0 : rc;
}

// An earlier build's writer died in the middle of a write: its journal holds
// the old bytes of what it changed, and they go back, newest first, so that
// bytes changed twice end as they were before it began.
int CRecordJournal::RecoverEarlierBuild(platform::NativeFile& target, const char* head, size_t headSize)
{
    (void)headSize;
    const int64_t journalLength = m_file.Size();
    platform::FileIdentity id = target.Identity();
    if (!SameFile(head + 16, id)) {
        Zero(m_file, 0, std::max<int64_t>(journalLength, 4));
        return 0;
    }
    const uint64_t nonce = Get<uint64_t>(head + 8);
    const bool byBytes = std::memcmp(head, kUndoByteCheckMagic, 4) == 0;
    const int64_t originalSize = Get<int64_t>(head + 32);

    std::string bytes;
    if (journalLength < 0)
        return -Errno();
    bytes.resize(static_cast<size_t>(journalLength));
    const long n = m_file.ReadAt(bytes.data(), bytes.size(), 0);
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));

    struct Saved {
        int64_t offset;
        const char* data;
        uint32_t length;
    };
    std::vector<Saved> entries;
    for (size_t pos = kUndoHeadSize; pos + kUndoEntryHeadSize <= bytes.size();) {
        const char* e = bytes.data() + pos;
        const int64_t offset = Get<int64_t>(e);
        const uint32_t length = Get<uint32_t>(e + 8);
        if (length > bytes.size() - pos - kUndoEntryHeadSize || offset < 0)
            break;
        uint64_t check = Check(e, 12, Check(&nonce, sizeof nonce));
        check = byBytes ? Check(e + kUndoEntryHeadSize, length, check) : WordCheck(e + kUndoEntryHeadSize, length, check);
        if (Get<uint64_t>(e + 16) != check)
            break;  // the entry being made when its writer died
        entries.push_back({offset, e + kUndoEntryHeadSize, length});
        pos += kUndoEntryHeadSize + length;
    }

    const int64_t fileSize = target.Size();
    if (fileSize < 0)
        return -Errno();
    int changes = 0;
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
    if (int rc = Zero(m_file, 0, static_cast<int64_t>(bytes.size())); rc != 0)
        return -rc;
    return changes;
}
