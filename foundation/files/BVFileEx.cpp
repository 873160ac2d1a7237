#include "foundation/files/BVFileEx.h"
#include "foundation/files/ParkedFiles.h"
#include "foundation/files/RecordFileEnd.h"
#include "foundation/files/RecordLockWait.h"
#include "foundation/files/TryOnceScope.h"
#include "platform/files/SharedLock.h"

#include "platform/system/Clock.h"
#include "platform/files/FileSystem.h"
#include "platform/system/SystemInfo.h"
#include "platform/files/SystemPath.h"
#include "platform/files/TempFile.h"
#include "platform/files/WriteRefusals.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <utility>

using platform::NativeFile;

namespace {

constexpr int kHeaderSize = 8;
constexpr int64_t kCopyChunk = 1 << 20;
// A replacement's copy is written in pieces of this size: a few writes for
// the largest files, and little memory beside the hold's changes.
constexpr int64_t kReplacePiece = 8 << 20;
// How long a file kept open is read without a look at whether its name still
// leads to it.
constexpr int64_t kNameCheckUs = 100'000;

int32_t Next(int32_t counter) { return static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u); }

int LastError(int fallback = EIO) { return errno ? errno : fallback; }

// Errors of writing rather than of making a file: the header could not be put
// into a file that could be made.
bool IsWriteError(int error) { return error == ENOSPC || error == EIO || error == EDQUOT || error == EFBIG; }

// The files named as cut in this process: a program holds one file in
// several objects (the range control's competition and its export, say),
// and its log names the cut once.
std::mutex g_cutNamedMutex;
std::set<std::string> g_cutNamed;

}  // namespace

void (*CBVFileEx::s_stepHook)(const char* step) = nullptr;

void CBVFileEx::Step(const char* name)
{
    if (s_stepHook)
        s_stepHook(name);
}

CBVFileEx::CBVFileEx() = default;

CBVFileEx::~CBVFileEx() { Close(); }

// ---------------------------------------------------------------------------
// Opening and closing

int CBVFileEx::Open(const std::string& path, int16_t recordSize, int16_t version, uint8_t create, uint8_t options)
{
    GateScope gate(m_gate);
    const char* p = path.c_str();
    if (!(options & kUpdated))
        BV_LOG(m_log, 90, "Call to Open is not updated(%s)", p);
    if (m_isOpen || m_file.IsOpen())
        Close();
    if (path.size() < 3 || path.size() > 260) {
        BV_LOG(m_log, 90, "Open(%s)=%d", p, -2);
        return -2;
    }
    // A record must hold its 4-byte key; a size of 0 or less would leave
    // nothing to count records by.
    if (recordSize < 4) {
        BV_LOG(m_log, 90, "Open(%s)=%d", p, -3);
        return -3;
    }

    m_path = path;
    m_options = options & 0x8F;
    m_recSize = recordSize;
    m_version = version;
    m_notWritable = false;
    m_openFailNamed = 0;
    m_openFailRepeated = false;
    m_header = {};
    m_identity = {};
    m_native.clear();
    std::string folder = platform::FolderOf(path);
    m_sectorSize = platform::SectorSize(folder.empty() ? "." : folder);
    if (create)
        m_options |= kCreate;

    if (m_options & kCreate) {
        int status = platform::FileStatus(path);
        if (status != 0 && status != ENOENT) {
            BV_LOG(m_log, 90, "Open(%s)=-4(%d)", p, status);
            return -4;
        }
        if (status == ENOENT) {
            // The new file appears whole, header and all, or not at all; when
            // another program has just made it, it is opened as it is.
            RecordFileHeader header{0, recordSize, version};
            int rc = platform::CreateFileAtomically(
                path, std::string_view(reinterpret_cast<const char*>(&header), sizeof header));
            if (rc != 0 && rc != EEXIST) {
                if (IsWriteError(rc)) {
                    BV_LOG(m_log, 90, "Open(%s)=-6(%d)", p, rc);
                    return -6;
                }
                BV_LOG(m_log, 90, "Open(%s)=-5(%d)", p, rc);
                return -5;
            }
        }
    }

    m_wait = 50 + 25 * std::min(recordSize / 512, 9);
    NativeFile::Access access = (m_options & kWritable) ? NativeFile::Access::ReadWrite : NativeFile::Access::Read;
    for (int failures = 0; !m_file.IsOpen();) {
        int rc = m_file.OpenExisting(path, access);
        if (rc == 0)
            break;
        if (rc == ENOENT && platform::FileStatus(path) == ENOENT)
            return -7;  // simply not there: no pause, no log
        // A folder or a FIFO in the file's place, or a file the user may not
        // read, stays so however long one waits.
        if (rc == EISDIR || rc == platform::kNotRegularFile ||
            (access == NativeFile::Access::Read && (rc == EACCES || rc == EPERM))) {
            BV_LOG(m_log, 90, "Open(%s) Failed (%d)", p, rc);
            return -7;
        }
        // Another owner's file, or one a copy left read-only, stays so
        // however long one waits: the caller may read it instead.
        if (access == NativeFile::Access::ReadWrite && (rc == EACCES || rc == EPERM || rc == EROFS))
            return kNotWritable;
        if (TryOnceScope::Active()) {
            BV_LOG(m_log, 80, "Open(%s) Failed (%d)", p, rc);
            return -7;
        }
        if (++failures >= 6) {
            BV_LOG(m_log, 80, "Open(%s) Attempt > 5*%d (%d)", p, m_wait, rc);
            return -7;
        }
        platform::SleepMs(static_cast<unsigned>(failures * m_wait / 3));
    }

    int64_t size = m_file.SizeWhenOpened();
    int64_t sizeForTiming = size >= 0 ? size : 100LL * recordSize;
    m_retries = static_cast<int>(std::min<int64_t>(sizeForTiming / 10000 + 7, 10));

    RecordFileHeader header;
    if (m_file.ReadAt(&header, sizeof header, 0) != static_cast<long>(sizeof header)) {
        m_file.Close();
        BV_LOG(m_log, 90, "Open.ReadVersion(%s)", p);
        return -8;
    }
    m_header = header;
    m_identity = m_file.Identity();
    m_native = platform::NativePath(path);
    m_journal.SetResolvedPath(m_native);
    if (header.version != version) {
        m_file.Close();
        BV_LOG(m_log, 70, "Open(%s) Wrong file version(%d/%d)", p, header.version, version);
        return -99;
    }
    // A header that disagrees on the record size would have every record read
    // from the wrong place; it is refused like a wrong version.
    if (header.recordSize != recordSize) {
        m_file.Close();
        BV_LOG(m_log, 70, "Open(%s) Wrong record size(%d/%d)", p, header.recordSize, recordSize);
        return -99;
    }
    if (m_mostRecords > 0 && TooLarge(size)) {
        m_file.Close();
        BV_LOG(m_log, 90, "Open(%s) damaged: %lld bytes, larger than %lld records", p, static_cast<long long>(size),
               static_cast<long long>(m_mostRecords));
        return kTooLarge;
    }
    m_isOpen = true;
    RepairAtOpen();
    // A file cut off part-way into a record would read as if the records
    // left were all of it, and the next record would be written over the
    // half one.
    if (int64_t length = 0; CutWhereNobodyMends(length)) {
        BV_LOG(m_log, 90, "Open(%s) %s", p, CutRecordFault(CutRecordBytes(length, recordSize), recordSize).c_str());
        m_journal.Close();
        m_file.Close();
        m_isOpen = false;
        return kCutMidRecord;
    }

    if (m_options & kCached)
        CacheVerify(0);
    else
        CheckClose(0);

    m_wait = 25 + 25 * std::min(recordSize / m_sectorSize, 9);
    m_retries = static_cast<int>(std::min<int64_t>(sizeForTiming / 10000 + 7, 15));
    return 0;
}

void CBVFileEx::Close()
{
    GateScope gate(m_gate);
    if (m_locked)
        ReleaseLock();
    m_depth = 0;
    m_journal.Close();
    if (m_file.IsOpen()) {
        if (int e = m_file.Close(); e != 0)
            BV_LOG(m_log, 90, "Failed to close(%s) - Close failed (%d)", m_path.c_str(), e);
    }
    m_cache.clear();
    m_cache.shrink_to_fit();
    m_keyMap.clear();
    m_keyMap.shrink_to_fit();
    m_keyIndex.clear();
    m_keyIndexCount = -1;
    m_cachedCount = 0;
    m_cachedCounter = 0;
    m_loadedCounter = 0;
    m_cacheValid = false;
    m_isOpen = false;
    // The next open of a file still cut names it again.
    ForgetCut();
}

namespace {
// A descriptor parked by this process is taken without a look at the name
// when the operation takes the lock at once, whose look under the lock tells
// the same (CheckOpenToLock); never after that look found the name leading
// elsewhere (Reopen). The handle that took one so, until its lock's look:
// a name that leads nowhere then is a file removed since it was parked,
// opened anew (and not found) rather than written into.
thread_local bool t_lockFollows = false;
thread_local bool t_openFresh = false;
thread_local const CBVFileEx* t_takenUnlooked = nullptr;

// CheckOpen for an operation that takes the lock next.
int CheckOpenToLock(CBVFileEx& file)
{
    t_lockFollows = true;
    const int rc = file.CheckOpen();
    t_lockFollows = false;
    return rc;
}
}  // namespace

// Opens the file where it was found last, and looks for it by its name again
// when it is no longer there (another program may have made it anew under
// another letter case).
int CBVFileEx::OpenByPath(NativeFile::Access access)
{
    // A descriptor this process parked: looked at by name first, unless the
    // lock is taken next.
    t_takenUnlooked = nullptr;
    if (!m_native.empty() && !t_openFresh && parked_files::Take(m_native, access, m_file, nullptr, !t_lockFollows)) {
        if (t_lockFollows)
            t_takenUnlooked = this;
        return 0;
    }
    if (!m_native.empty() && m_file.OpenExistingResolved(m_native, access) == 0)
        return 0;
    m_native = platform::NativePath(m_path);
    if (!m_journal.InHold())
        m_journal.SetResolvedPath(m_native);
    return m_file.OpenExistingResolved(m_native, access);
}

int CBVFileEx::OpenHandle()
{
    NativeFile::Access access = (m_options & kWritable) ? NativeFile::Access::ReadWrite : NativeFile::Access::Read;
    const int attempts = TryOnceScope::Active() ? 1 : m_retries + 1;
    int rc = 0;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        rc = OpenByPath(access);
        if (rc == 0) {
            m_openFailNamed = 0;
            m_openFailRepeated = false;
            return AdoptHandle() ? 0 : -1;
        }
        // A folder or a FIFO put in the file's place, or a file the user
        // may no longer read, stays so however long one waits.
        if (rc == EISDIR || rc == platform::kNotRegularFile || rc == EACCES || rc == EPERM)
            break;
        if (attempt < attempts)
            platform::SleepMs(static_cast<unsigned>(m_wait));
    }
    // Named once until the file opens again: a range control looks at its
    // files at every shot and every touch of them.
    m_openFailRepeated = std::exchange(m_openFailNamed, rc) == rc;
    if (m_openFailRepeated)
        return -1;
    if (m_options & kWritable)
        BV_LOG(m_log, 90, "CheckOpen(%s %s) CreateFile Failed (%d)", platform::WorkingFolder().c_str(),
               m_path.c_str(), rc);
    else
        BV_LOG(m_log, 90, "CheckOpen(%s) CreateFile Failed (%d)", m_path.c_str(), rc);
    return -1;
}

// The handle just opened may be of another file than the one Open checked:
// another program may have converted the file and put the new one in its
// place. A new file in the same layout is taken (its records are all new to
// the cache); one in another layout is refused, so that nothing is read from
// or written to the wrong place.
bool CBVFileEx::AdoptHandle()
{
    platform::FileIdentity now = m_file.Identity();
    if (now == m_identity)
        return true;
    RecordFileHeader header;
    if (m_file.ReadAt(&header, sizeof header, 0) != static_cast<long>(sizeof header)) {
        m_file.Close();
        BV_LOG(m_log, 90, "Open.ReadVersion(%s)", m_path.c_str());
        return false;
    }
    if (header.version != m_version || header.recordSize != m_recSize) {
        m_file.Close();
        if (header.version != m_version)
            BV_LOG(m_log, 70, "Open(%s) Wrong file version(%d/%d)", m_path.c_str(), header.version, m_version);
        else
            BV_LOG(m_log, 70, "Open(%s) Wrong record size(%d/%d)", m_path.c_str(), header.recordSize, m_recSize);
        return false;
    }
    m_header = header;
    m_identity = now;
    m_cacheValid = false;
    return true;
}

// A handle kept open between operations still reads the file it was opened
// on, also after that file was replaced under its name. When the name leads
// to it, its length comes with the same look.
bool CBVFileEx::HandleStillCurrent(int64_t* length)
{
    ++m_stats.nameChecks;
    int64_t size = -1;
    platform::FileIdentity named = platform::IdentityOfResolved(m_native, &size);
    if (length != nullptr)
        *length = named == m_identity ? size : -1;
    if (named == platform::FileIdentity{})
        named = platform::IdentityOf(m_path);
    // m_identity is the open handle's, taken when it was opened.
    return named == platform::FileIdentity{} || named == m_identity;
}

// A read through a handle kept open looks at the header's change counter
// through that handle anyway; a look at the file's name (a path walk and a
// status) on every read cost as much as the read. A file replaced as a whole
// (a conversion, a restore, another program's atomic writer) never changes
// the counter of the file still held, so the name is looked at again when
// this process has replaced or removed a file since the last look (its own
// conversions and restores are seen at once), when the counter moved (the
// cache is reloaded then, and must be from the right file), and otherwise at
// most every kNameCheckUs: another program's replacement is seen as late as
// a read that came that much earlier. Writes look at the name under the lock
// as before.
bool CBVFileEx::NameCheckDue()
{
    const long replaced = platform::FileReplacements();
    const int64_t now = platform::SystemClock().MonotonicUs();
    if (replaced == m_replacementsSeen && now - m_nameCheckedUs < kNameCheckUs)
        return false;
    m_replacementsSeen = replaced;
    m_nameCheckedUs = now;
    return true;
}

int CBVFileEx::Reopen()
{
    m_journal.Close();
    m_file.Close();
    t_openFresh = true;
    const int rc = OpenHandle();
    t_openFresh = false;
    return rc;
}

int CBVFileEx::CheckOpen()
{
    GateScope gate(m_gate);
    if (!m_isOpen) {
        BV_LOG(m_log, 90, "CheckOpen(%s) CreateFile Failed (%d)", m_path.c_str(), EBADF);
        return -1;
    }
    if (m_file.IsOpen()) {
        if (m_depth == 0 && !m_locked && NameCheckDue() && !HandleStillCurrent() && Reopen() != 0)
            return -1;
        ++m_depth;
        return 0;
    }
    if (OpenHandle() != 0)
        return -1;
    ++m_depth;
    return 0;
}

int CBVFileEx::CheckClose(int force)
{
    GateScope gate(m_gate);
    int level = m_depth;
    if (m_depth > 0)
        --m_depth;
    if (force)
        m_depth = 0;
    int rc = 0;
    // The lock goes with the bracket that took it, not with an inner one.
    if (m_locked && (force || m_lockLevel >= level))
        rc = ReleaseLock();
    if (m_depth == 0 && m_file.IsOpen() && (force || !(m_options & kKeepOpen))) {
        m_journal.Close();
        // Done with for this operation: parked for the next, unless the
        // handle is given up on (a failure) or still holds the lock.
        if (!force && !m_locked && !m_native.empty()) {
            parked_files::Park(m_native, (m_options & kWritable) ? NativeFile::Access::ReadWrite
                                                                  : NativeFile::Access::Read,
                               std::move(m_file));
            return rc;
        }
        if (int e = m_file.Close(); e != 0) {
            BV_LOG(m_log, 90, "CheckClose(%s) Failed(%d)", m_path.c_str(), e);
            rc = -1;
        }
    }
    return rc;
}

void CBVFileEx::Abandon()
{
    GateScope gate(m_gate);
    m_held.Clear();
    m_changing = false;
    m_heldReadOffset = -1;
    m_cacheValid = false;
    m_cacheUnsure = true;
    CheckClose(1);
}

// ---------------------------------------------------------------------------
// The lock

namespace {
constexpr int64_t kLongestHoldUs = 10'000'000;
int64_t g_longestHoldUs = kLongestHoldUs;
// Set by Lock for the WaitLock it calls: wait out other writers' holds.
thread_local bool t_waitOutHolds = false;
}  // namespace

void SetLongestLockHoldForTests(int ms) { g_longestHoldUs = ms > 0 ? ms * int64_t{1000} : kLongestHoldUs; }

// The file's own pauses alone (7 ms, 251 of them for the shot file) are
// about two seconds: on a busy computer a writer storing a burst of shots
// with its flush holds the lock longer than that, and another that keeps
// coming back can find it taken at every look. A writer that gave up then
// lost what it had to store, a shot typed on the card among it. So Lock
// waits for other writers as long as they keep the file moving, and gives
// up only on a lock that nobody has let go of for the longest hold a writer
// may take. WaitLock alone waits the pauses it is given.
int CBVFileEx::Lock()
{
    t_waitOutHolds = true;
    const int rc = WaitLock(m_retries, m_wait);
    t_waitOutHolds = false;
    return rc;
}

// Gives up after limit + 1 pauses in which no other writer changed the file,
// and, for Lock, not before the longest hold since one last did.
int CBVFileEx::WaitLock(int pauseMs, int limit)
{
    GateScope gate(m_gate);
    if (!m_file.IsOpen()) {
        BV_LOG(m_log, 90, "WaitLock(%s) Not open", m_path.c_str());
        return -1;
    }
    if (m_locked)
        return 0;
    const int64_t longestHoldUs = std::exchange(t_waitOutHolds, false) ? g_longestHoldUs : 0;
    int pauses = 0;
    int reopens = 0;
    int32_t counterSeen = 0;
    bool counterKnown = false;
    int64_t movedAtUs = platform::SystemClock().MonotonicUs();
    for (;;) {
        int rc = m_file.TryLock(0, 4);
        if (rc == EBADF) {
            // Opened for reading only (the display and the remote open the
            // shared files so): no wait would let this handle write.
            BV_LOG(m_log, 20, "WaitLock(%s) Read-only", m_path.c_str());
            if (m_notWritable)
                platform::NoteWriteRefusal(m_path, EACCES);
            return -4;
        }
        if (rc == 0) {
            // Locked; but if the file was replaced while we waited, the lock
            // guards a file that nobody reads any more.
            int64_t length = -1;
            bool current = HandleStillCurrent(&length);
            if (std::exchange(t_takenUnlooked, nullptr) == this && length < 0)
                current = false;  // parked, and its name leads nowhere (or elsewhere) now
            if (!current && reopens < 3) {
                m_file.Unlock(0, 4);
                ++reopens;
                if (Reopen() != 0)
                    return -1;
                continue;
            }
            m_locked = true;
            m_lockLevel = m_depth;
            ForgetHoldLooks();
            // The length the name gave under the lock is this hold's: no
            // writer can change it before the hold ends.
            m_heldFileLength = length;
            FinishInterruptedWriter();
            return 0;
        }
        if (longestHoldUs > 0) {
            // Readers look at the counter without the lock; so may a writer
            // waiting for it.
            int32_t counter = 0;
            if (m_file.ReadAt(&counter, 4, 0) == 4 && (!counterKnown || counter != counterSeen)) {
                if (counterKnown) {
                    pauses = 0;
                    movedAtUs = platform::SystemClock().MonotonicUs();
                }
                counterSeen = counter;
                counterKnown = true;
            }
        }
        if (pauses >= limit + 1 &&
            (longestHoldUs <= 0 || platform::SystemClock().MonotonicUs() - movedAtUs >= longestHoldUs)) {
            BV_LOG(m_log, 90, "WaitLock(%s) Too many attempts (%d/%d)", m_path.c_str(), pauseMs, limit);
            platform::NoteWriteRefusal(m_path, platform::kLockHeldElsewhere);
            return -3;
        }
        platform::SleepMs(static_cast<unsigned>(std::max(pauseMs, 0)));
        ++pauses;
    }
}

int CBVFileEx::Unlock()
{
    GateScope gate(m_gate);
    if (!m_file.IsOpen()) {
        BV_LOG(m_log, 90, "Unlock(%s) Not open!", m_path.c_str());
        return -1;
    }
    if (!m_locked) {
        BV_LOG(m_log, 90, "Unlock(%s) Already unlocked", m_path.c_str());
        return -2;
    }
    if (m_lockLevel < m_depth)
        return 0;  // taken by an outer bracket, which releases it
    return ReleaseLock();
}

// The hold's changes reach the disk with one flush, of the journal, and go
// into the file; then other writers may come in.
int CBVFileEx::ReleaseLock()
{
    int rc = 0;
    m_heldReadOffset = -1;
    if (m_changing && !m_held.Empty())
        rc = m_replaceWhenMany && WorthReplacing() ? ReplaceWhole() : CommitHold();
    m_held.Clear();
    m_changing = false;
    m_replaceWhenMany = false;
    ForgetHoldLooks();
    // A handle kept open keeps its journal open too.
    m_journal.EndHold((m_options & kKeepOpen) != 0);
    if (int e = m_file.Unlock(0, 4); e != 0) {
        BV_LOG(m_log, 90, "UnLock(%s) Unlock failed(%d)", m_path.c_str(), e);
        rc = -1;
    }
    m_locked = false;
    return rc;
}

// A change that spans sectors can be torn by a power cut: only its journal,
// on the disk before it, makes it whole again. So can a change of the
// file's length, whose new records may reach the disk later than the length
// (a record of zeros): its journal tells the length, and which records.
bool CBVFileEx::NeedsJournalFirst() const
{
    if (m_held.Length() != m_held.StartLength())
        return true;
    for (const auto& [offset, bytes] : m_held.Extents())
        if (offset / m_sectorSize != (offset + static_cast<int64_t>(bytes.size()) - 1) / m_sectorSize)
            return true;
    return false;
}

int CBVFileEx::CommitHold()
{
    const bool durable = m_flushWrites || NeedsJournalFirst();
    if (int e = m_journal.Record(m_file, m_held, durable); e != 0) {
        // Nothing of the hold reached the file; a cache that took its
        // changes in a bracket no longer tells the file.
        BV_LOG(m_log, 90, "CheckClose(%s) Failed(%d)", m_path.c_str(), e);
        platform::NoteWriteRefusal(m_path, e);
        m_cacheValid = false;
        return -1;
    }
    Step("saved");
    if (ApplyHold() != 0) {
        // The journal forgets the hold, and an append goes again; what an
        // overwrite already put in is whole, and the cache reads it anew.
        m_journal.Revoke();
        if (!m_held.Shortened() && m_file.Size() > m_held.StartLength())
            m_file.Truncate(m_held.StartLength());
        m_cacheValid = false;
        return -1;
    }
    m_journal.Applied();
    if (m_journal.Full() && m_file.Sync() == 0)
        m_journal.Restart(m_file);
    return 0;
}

// The hold's changes into the file: new records first, so that a full disk
// stops the hold before anything was overwritten; the change counter last,
// so that a reader who sees it move finds the records it tells of.
int CBVFileEx::ApplyHold()
{
    if (m_held.Shortened())
        if (int e = m_file.Truncate(m_held.CutTo()); e != 0) {
            BV_LOG(m_log, 90, "CutTo(%s) Failed(%d)", m_path.c_str(), e);
            platform::NoteWriteRefusal(m_path, e);
            return -1;
        }
    const auto& extents = m_held.Extents();
    const int64_t grown = m_held.Shortened() ? m_held.CutTo() : m_held.StartLength();
    auto put = [&](int64_t offset, const std::string& bytes) {
        return Transfer(true, const_cast<char*>(bytes.data()), offset, static_cast<int>(bytes.size()));
    };
    for (auto it = extents.lower_bound(grown); it != extents.end(); ++it)
        if (put(it->first, it->second) != 0)
            return -1;
    for (auto it = extents.begin(); it != extents.end() && it->first < grown; ++it)
        if (it->first >= 4 && put(it->first, it->second) != 0)
            return -1;
    if (auto head = extents.begin(); head != extents.end() && head->first < 4 && put(head->first, head->second) != 0)
        return -1;
    // The file's length now follows from the hold's: it was looked at under
    // this lock, and the writes above all went in whole.
    int64_t length = grown;
    if (!extents.empty())
        length = std::max(length, extents.rbegin()->first + static_cast<int64_t>(extents.rbegin()->second.size()));
    if (length != m_held.Length())
        if (int e = m_file.Truncate(m_held.Length()); e != 0) {
            platform::NoteWriteRefusal(m_path, e);
            return -1;
        }
    return 0;
}

// ---------------------------------------------------------------------------
// A hold of many changes replaces the file

bool CBVFileEx::ReplaceWhenMany()
{
    GateScope gate(m_gate);
    if (!m_locked)
        return false;
    m_replaceWhenMany = true;
    return true;
}

// A copy writes the whole file and flushes it and its folder; the journal
// writes the changes twice (into itself and the file) and flushes them once,
// and begins again past a megabyte, with a flush of the file. The copy is
// the cheaper from a few hundred kilobytes of changes that make up a good
// part of the file. A journal that may still hold what the file lacks (a
// power cut whose repair did not get the lock, another computer's holds)
// keeps the hold's changes too: the copy would be made from a file that
// may lack them.
bool CBVFileEx::WorthReplacing() const
{
    constexpr int64_t kFewBytes = 256 * 1024;
    int64_t changed = 0;
    for (const auto& [offset, bytes] : m_held.Extents())
        changed += static_cast<int64_t>(bytes.size());
    if (changed < kFewBytes || changed * 8 < m_held.Length())
        return false;
    return m_journal.Look() == CRecordJournal::State::Done;
}

// The file as the hold leaves it, written into a new file beside it in large
// pieces and flushed; it takes the file's name in one step, held locked
// until the old file's journal is gone and the folder is flushed. The
// journal goes: its holds are of the old file, already in the copy, and its
// head names the old file's inode, which the system may give to a later
// file of this name.
int CBVFileEx::ReplaceWhole()
{
    std::string folder = platform::FolderOf(m_path);
    if (folder.empty())
        folder = '.';
    const int64_t length = m_held.Length();
    int error = 0;
    const char* step = "Create";
    platform::TempFile fresh(folder);
    if (!fresh.IsOpen())
        error = fresh.Error();
    // The copy's permissions and group, as far as the folder's file system
    // keeps them: whoever could write the file can write it after.
    if (error == 0)
        fresh.File().TakeModeOf(m_file);
    std::vector<char> piece;
    for (int64_t at = 0; error == 0 && at < length;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(length - at, kReplacePiece));
        piece.resize(n);
        step = "Read";
        if (!ReadHeld(piece.data(), at, n)) {
            error = errno ? errno : EIO;
            break;
        }
        step = "Write";
        ++m_stats.writeCalls;
        m_stats.bytesWritten += static_cast<long long>(n);
        errno = 0;
        if (fresh.File().WriteAt(piece.data(), n, at) != static_cast<long>(n))
            error = LastError();
        at += static_cast<int64_t>(n);
    }
    if (error == 0) {
        step = "Flush";
        error = fresh.File().Sync();
    }
    platform::NativeFile held;
    if (error == 0) {
        Step("converted");
        step = "Rename";
        error = fresh.TakeNameHeld(m_path, held);
    }
    if (error != 0) {
        fresh.Discard();
        BV_LOG(m_log, 90, "Replace(%s) %s Failed(%d)", m_path.c_str(), step, error);
        platform::NoteWriteRefusal(m_path, error);
        m_cacheValid = false;
        return -1;
    }
    // From here the name holds the new file. The old one's handle, and its
    // lock, go; a writer waiting on it finds the new file under the name and
    // waits on that one, which this handle holds whole.
    m_file = std::move(held);
    m_identity = m_file.Identity();
    Step("replaced");
    // The folder is flushed before the journal goes: until the disk keeps
    // the new name, a power cut may bring back the old file, whose last
    // holds may be on the disk only in its journal.
    error = platform::SyncFolder(folder);
    if (error != 0) {
        m_file.Unlock(0, 0);
        // The new file is in place, but the disk did not say it keeps it.
        BV_LOG(m_log, 90, "Replace(%s) Flush Folder Failed(%d)", m_path.c_str(), error);
        platform::NoteWriteRefusal(m_path, error);
        m_cacheValid = false;
        return -1;
    }
    if (int e = m_journal.Remove(); e != 0)
        BV_LOG(m_log, 90, "Replace(%s) Journal Failed(%d)", m_path.c_str(), e);
    m_file.Unlock(0, 0);
    return 0;
}

void CBVFileEx::LogRecovery(int changes)
{
    if (changes < 0)
        BV_LOG(m_log, 90, "Recover(%s) Failed(%d)", m_path.c_str(), -changes);
    else if (changes > 0 && m_journal.UndidEarlierBuild())
        BV_LOG(m_log, 80, "Recover(%s) %d changes of an interrupted write undone", m_path.c_str(), changes);
    else if (changes > 0)
        BV_LOG(m_log, 80, "Recover(%s) %d changes of an interrupted write finished", m_path.c_str(), changes);
}

void CBVFileEx::FinishInterruptedWriter()
{
    int changes = m_journal.Recover(m_file, m_identity, false);
    LogRecovery(changes);
    if (changes <= 0)
        return;
    ForgetHoldLooks();
    m_cacheValid = false;
    IncrementUnique();  // readers re-read what they may have seen half-written
}

// The first program to open a file after a writer died in the middle of a
// write finishes it, when it can write the file and nobody holds the lock
// (a holder finishes it itself). One that opens it to write also puts back
// what a power cut may have lost, before it writes: it waits for the lock.
void CBVFileEx::RepairAtOpen()
{
    const CRecordJournal::State state = m_journal.Look();
    const bool writer = (m_options & kWritable) != 0;
    if (state == CRecordJournal::State::Done || (state == CRecordJournal::State::Unsure && !writer))
        return;
    NativeFile repair;
    NativeFile* f = &m_file;
    if (!writer) {
        if (repair.OpenExisting(m_path, NativeFile::Access::ReadWrite) != 0 || repair.Identity() != m_identity)
            return;
        f = &repair;
    }
    for (int attempt = 0; f->TryLock(0, 4) != 0; ++attempt) {
        if (!writer || attempt >= m_retries)
            return;
        platform::SleepMs(static_cast<unsigned>(m_wait));
    }
    int changes = m_journal.Recover(*f, writer);
    LogRecovery(changes);
    if (changes > 0) {
        // Readers are told to look again, through the journal like any change.
        int32_t counter = 0;
        CHeldChanges bump;
        bump.Begin(f->Size());
        if (f->ReadAt(&counter, 4, 0) == 4) {
            counter = Next(counter);
            bump.Write(0, &counter, 4);
            if (m_journal.Record(*f, bump, true) == 0 && f->WriteAt(&counter, 4, 0) == 4) {
                m_journal.Applied();
                m_header.changeCounter = counter;
            }
        }
    }
    m_journal.EndHold();
    f->Unlock(0, 4);
}

// ---------------------------------------------------------------------------
// Raw transfers

int CBVFileEx::ReadData(void* buffer, int64_t offset, int length)
{
    GateScope gate(m_gate);
    if (length <= 0)
        return 0;
    if (!m_file.IsOpen()) {
        BV_LOG(m_log, 90, "ReadData(%s)=%d H=%d S=%d R=%d", m_path.c_str(), EBADF, -1, length, 0);
        return -1;
    }
    ++m_stats.readCalls;
    m_stats.bytesRead += length;
    if (!m_changing)
        return Transfer(false, buffer, offset, length);
    if (ReadHeld(buffer, offset, static_cast<size_t>(length)))
        return 0;
    BV_LOG(m_log, 90, "ReadData(%s)=%d H=%d S=%d R=%d", m_path.c_str(), errno, m_file.Descriptor(), length, 0);
    return -1;
}

// Bytes as this hold sees them: the file with the hold's changes over it.
bool CBVFileEx::ReadHeld(void* buffer, int64_t offset, size_t length)
{
    errno = 0;
    long n = m_file.ReadAt(buffer, length, offset);
    if (n < 0 || (n < static_cast<long>(length) && errno != 0))
        return false;
    if (!m_changing)
        return n == static_cast<long>(length);
    return m_held.Overlay(static_cast<char*>(buffer), offset, length, static_cast<size_t>(n));
}

// The counter at the head of the file as this hold sees it.
bool CBVFileEx::ReadHeldCounter(int32_t& counter)
{
    if (m_locked && m_heldCounterKnown) {
        counter = m_heldCounter;
        return true;
    }
    if (ReadData(&counter, 0, 4) != 0)
        return false;
    m_heldCounter = counter;
    m_heldCounterKnown = m_locked;
    return true;
}

void CBVFileEx::ForgetHoldLooks()
{
    m_heldFileLength = -1;
    m_heldCounterKnown = false;
}

int64_t CBVFileEx::CurrentLength()
{
    if (m_changing)
        return m_held.Length();
    if (!m_locked)
        return m_file.Size();
    if (m_heldFileLength < 0)
        m_heldFileLength = m_file.Size();
    return m_heldFileLength;
}

// The hold's first change: the file's length as it found it.
bool CBVFileEx::BeginChanges()
{
    if (m_changing)
        return true;
    const int64_t length = CurrentLength();
    if (length < 0) {
        BV_LOG(m_log, 90, "WriteData(%s)=%d H=%d S=%d R=%d", m_path.c_str(), LastError(), m_file.Descriptor(), 0, 0);
        return false;
    }
    // Under the lock the length is whole unless the file was cut: nothing
    // goes into it, the counter among it, so that readers are not told of
    // records that are not there.
    if (CutRecordBytes(length, m_recSize) != 0) {
        NameCut("WriteData", length);
        return false;
    }
    ForgetCut();
    // Nor into one cut before its header ends, or grown longer than its kind
    // holds: damaged, as its open would say. Named once until it is whole.
    if (length < kHeaderSize || (m_mostRecords > 0 && TooLarge(length))) {
        if (!std::exchange(m_tooLargeNamed, true))
            BV_LOG(m_log, 90, "WriteData(%s) damaged: %lld bytes, %s", m_path.c_str(), static_cast<long long>(length),
                   length < kHeaderSize ? "no whole header" : "larger than its kind holds");
        return false;
    }
    m_tooLargeNamed = false;
    m_held.Begin(length);
    m_changing = true;
    return true;
}

// The file was found whole: a later cut is news.
void CBVFileEx::ForgetCut()
{
    if (!std::exchange(m_cutNamed, false))
        return;
    std::lock_guard<std::mutex> hold(g_cutNamedMutex);
    g_cutNamed.erase(m_native.empty() ? m_path : m_native);
}

// A file named as cut that ends on a whole record again: a later cut is news.
void CBVFileEx::ForgetCutOnceWhole()
{
    const int64_t size = m_file.Size();
    if (size >= 0 && CutRecordBytes(size, m_recSize) == 0)
        ForgetCut();
}

// Whether the file ends part-way into a record that nobody makes whole:
// under this object's lock its length is final; without it, the length is
// taken again under a shared lock (a writer may be putting records in). A
// writer that died putting records in is finished by the next one to hold
// the lock, from the journal.
bool CBVFileEx::CutWhereNobodyMends(int64_t& length)
{
    if (m_locked) {
        length = CurrentLength();
        if (CutRecordBytes(length, m_recSize) == 0)
            return false;
    } else if (!EndsCutMidRecord(m_file, m_recSize, &length)) {
        return false;
    }
    return m_journal.Look() != CRecordJournal::State::Unfinished;
}

void CBVFileEx::NameCut(const char* call, int64_t length)
{
    if (std::exchange(m_cutNamed, true))
        return;
    {
        std::lock_guard<std::mutex> hold(g_cutNamedMutex);
        if (!g_cutNamed.insert(m_native.empty() ? m_path : m_native).second)
            return;
    }
    BV_LOG(m_log, 90, "%s(%s) %s", call, m_path.c_str(),
           CutRecordFault(CutRecordBytes(length, m_recSize), m_recSize).c_str());
}

// A write under the lock joins the hold's changes; it goes to the disk and
// into the file when the lock is released.
int CBVFileEx::PutData(const void* buffer, int64_t offset, int length)
{
    if (!m_locked) {
        BV_LOG(m_log, 80, "File not locked when writing(%s)", m_path.c_str());
        return -1;
    }
    if (length <= 0)
        return 0;
    if (!BeginChanges())
        return -1;
    ++m_stats.writeCalls;
    m_stats.bytesWritten += length;
    m_heldReadOffset = -1;
    if (offset < 4)
        m_heldCounterKnown = false;
    m_held.Write(offset, buffer, static_cast<size_t>(length));
    return 0;
}

// One read or write, tried again after a pause while the failure may pass (a
// share that hiccups); the end of the file, a full disk or a handle that may
// not write end the tries at once.
int CBVFileEx::Transfer(bool write, void* buffer, int64_t offset, int length)
{
    const int attempts = TryOnceScope::Active() ? 1 : std::max(m_retries + 2, 1);
    long done = 0;
    int error = 0;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        errno = 0;
        done = write ? m_file.WriteAt(buffer, static_cast<size_t>(length), offset)
                     : m_file.ReadAt(buffer, static_cast<size_t>(length), offset);
        if (done == length) {
            if (!write && m_cutNamed)
                ForgetCutOnceWhole();
            return 0;
        }
        ++(write ? m_stats.writeRetries : m_stats.readRetries);
        error = write ? LastError() : errno;
        bool lasting = write ? (error == EFBIG || error == ENOSPC || error == EDQUOT || error == EBADF) : error == 0;
        if (lasting)
            break;
        if (attempt < attempts)
            platform::SleepMs(static_cast<unsigned>(m_wait));
    }
    // A read past the end of a file cut off part-way into a record: the cut
    // is named once, not at every read of the record it cut (a reader looks
    // at it every round).
    if (!write && error == 0) {
        const int64_t size = m_file.Size();
        if (size >= 0 && CutRecordBytes(size, m_recSize) != 0) {
            NameCut("ReadData", size);
            return -1;
        }
    }
    BV_LOG(m_log, 90, "%s(%s)=%d H=%d S=%d R=%d", write ? "WriteData" : "ReadData", m_path.c_str(), error,
           m_file.Descriptor(), length, static_cast<int>(done));
    if (write)
        platform::NoteWriteRefusal(m_path, error ? error : EIO);
    return -1;
}

// Overwrites bytes of existing records, unless they hold these bytes
// already: then nothing changes on the disk, and nothing is written.
int CBVFileEx::Overwrite(int64_t offset, const void* data, int length, const char* current)
{
    const bool held = m_heldReadOffset == offset && m_heldRead.size() == static_cast<size_t>(length);
    if (current == nullptr && held)
        current = m_heldRead.data();
    // A record the journal's own copy tells is changing is not read to
    // compare: most rewrites change their record, and the read of a shot
    // list (13 KB) only to find it changed cost a rewrite as much time as
    // its write into the file.
    if (current == nullptr && m_held.Empty() && m_journal.Differs(offset, data, static_cast<size_t>(length)))
        return PutData(data, offset, length);
    std::string now;
    if (current == nullptr) {
        now.resize(static_cast<size_t>(length));
        if (ReadHeld(now.data(), offset, now.size()))
            current = now.data();
    }
    if (current != nullptr && std::memcmp(current, data, static_cast<size_t>(length)) == 0)
        return 0;
    return PutData(data, offset, length);
}

// Where record n (from 1) starts in the file, and in the cache, which holds
// the file as it lies.
int64_t CBVFileEx::RecordOffset(int n) const
{
    return kHeaderSize + static_cast<int64_t>(n - 1) * m_recSize;
}

char* CBVFileEx::CachedRecord(int n)
{
    return m_cache.data() + RecordOffset(n);
}

// Record n as the file holds it, taken from the cache, under the lock: the
// cache was loaded or kept up by this object's own writes at the counter the
// file still carries, so no other program changed a byte since. Its rewrite
// then journals these bytes without reading the record again. Null when the
// cache cannot tell.
const char* CBVFileEx::CachedAsOnDisk(int n, int64_t fileRecords)
{
    if (!m_locked || !m_cacheValid || m_cacheUnsure || n > m_cachedCount || fileRecords != m_cachedCount)
        return nullptr;
    int32_t counter = 0;
    if (!ReadHeldCounter(counter) || counter != m_loadedCounter)
        return nullptr;
    return CachedRecord(n);
}

int64_t CBVFileEx::FileRecordCount()
{
    int64_t size = CurrentLength();
    if (size < kHeaderSize)
        return size < 0 ? -1 : 0;
    return (size - kHeaderSize) / m_recSize;
}

// ---------------------------------------------------------------------------
// The change counter

int32_t CBVFileEx::IncrementUnique()
{
    GateScope gate(m_gate);
    int32_t value = 0;
    int rc = BumpCounter(value);
    return rc == 0 ? value : rc == -1 ? -1 : 0;
}

// IncrementUnique with its success told apart from its value: the counter
// passes through 0 and -1 like any other number.
int CBVFileEx::BumpCounter(int32_t& value)
{
    if (!m_locked) {
        BV_LOG(m_log, 80, "IncrementUnique(%s) - Not locked", m_path.c_str());
        return -1;
    }
    int32_t counter = 0;
    if (!ReadHeldCounter(counter)) {
        BV_LOG(m_log, 90, "IncrementUnique(%s) Read failed", m_path.c_str());
        return -2;
    }
    int32_t next = Next(counter);
    if (PutData(&next, 0, 4) != 0) {
        // A file named as cut is not named again at every touch of it.
        if (!m_cutNamed)
            BV_LOG(m_log, 90, "IncrementUnique(%s) Write failed", m_path.c_str());
        return -2;
    }
    // The hold now holds this counter: the next write under the same lock
    // takes it from here, not from the disk (nobody else moves it while the
    // lock is held).
    m_heldCounter = next;
    m_heldCounterKnown = true;
    if (counter == m_cachedCounter)
        m_cachedCounter = next;
    // The operations that change records change the cache alike, so a cache
    // that matched the file before still matches it.
    if (counter == m_loadedCounter)
        m_loadedCounter = next;
    m_header.changeCounter = next;
    value = next;
    return 0;
}

int32_t CBVFileEx::GetUnique()
{
    GateScope gate(m_gate);
    m_lastUnique = 0;
    if (CheckOpenToLock(*this) != 0) {
        if (!m_openFailRepeated)
            BV_LOG(m_log, 90, "GetUnique(%s) Unable to open", m_path.c_str());
        return 0;
    }
    if (Lock() != 0) {
        CheckClose(0);
        BV_LOG(m_log, 90, "GetUnique(%s) Unable to lock", m_path.c_str());
        return 0;
    }
    int32_t value = IncrementUnique();
    // A number is handed out only once it is on the disk, so that no two
    // shooters get the same start number after a power cut.
    if (Unlock() != 0)
        value = 0;
    if (CheckClose(0) != 0)
        value = 0;
    m_lastUnique = value;
    return value;
}

void CBVFileEx::AdvanceCachedCounter(int32_t before)
{
    int32_t next = Next(before);
    if (next != 0)
        m_cachedCounter = next;
}

// ---------------------------------------------------------------------------
// The cache

void CBVFileEx::StoreInCache(int n, const void* record)
{
    std::memcpy(CachedRecord(n), record, static_cast<size_t>(m_recSize));
    KeyFromCache(n);
}

void CBVFileEx::KeyFromCache(int n)
{
    int32_t& slot = m_keyMap[static_cast<size_t>(n)];
    const int32_t old = slot;
    std::memcpy(&slot, CachedRecord(n), 4);
    if (m_keyIndexCount < 0)
        return;
    if (n == m_keyIndexCount + 1) {
        m_keyIndex.try_emplace(slot, n);  // a record at the end
        m_keyIndexCount = n;
    } else if (n > m_keyIndexCount || old != slot) {
        m_keyIndexCount = -1;
    }
}

bool CBVFileEx::TooLarge(int64_t length) const
{
    // Whatever the kind, the cache counts its records and reads them in one
    // transfer of an int.
    const int64_t most = m_mostRecords > 0 ? m_mostRecords : MostCachedRecords(m_recSize);
    return length > kHeaderSize + most * m_recSize;
}

int CBVFileEx::CacheVerify(int acknowledge)
{
    GateScope gate(m_gate);
    const char* p = m_path.c_str();
    if (!(m_options & kCached)) {
        BV_LOG(m_log, 90, "CacheVerify(%s) - File not set to be cached!!", p);
        m_cacheValid = false;
        return -1;
    }
    if (CheckOpen() != 0) {
        m_cacheValid = false;
        if ((m_options & kWritable) && !m_openFailRepeated)
            BV_LOG(m_log, 90, "CacheVerify(%s) Open failed", p);
        return -1;
    }
    // Under the lock the counter is this hold's (ReadHeldCounter): a batch
    // that writes row after row looks at the disk for it once.
    int32_t counter = 0;
    if (!ReadHeldCounter(counter)) {
        CheckClose(0);
        BV_LOG(m_log, 90, "CacheVerify(%s) Read failed", p);
        m_cacheValid = false;
        return -2;
    }
    if (m_cacheValid && counter == m_cachedCounter) {
        CheckClose(0);
        return 0;
    }
    if (m_depth == 1 && !m_locked && (m_options & kKeepOpen) && !HandleStillCurrent()) {
        m_nameCheckedUs = platform::SystemClock().MonotonicUs();
        if (Reopen() != 0 || ReadData(&counter, 0, 4) != 0) {
            CheckClose(0);
            BV_LOG(m_log, 90, "CacheVerify(%s) Reopen failed", p);
            m_cacheValid = false;
            return -2;
        }
    }
    int64_t size = CurrentLength();
    if (size < 0) {
        int e = LastError();
        CheckClose(0);
        BV_LOG(m_log, 90, "CacheVerify(%s) GetFileSize=%d", p, e);
        m_cacheValid = false;
        return -4;
    }
    if (size < kHeaderSize) {
        CheckClose(0);
        BV_LOG(m_log, 90, "CacheVerify(%s) - File is too small", p);
        m_cacheValid = false;
        return -5;
    }
    // Records read from a file cut off part-way into one would be shown as
    // all there is.
    if (CutRecordBytes(size, m_recSize) != 0 && CutWhereNobodyMends(size)) {
        CheckClose(0);
        NameCut("CacheVerify", size);
        m_cacheValid = false;
        return -9;
    }
    if (TooLarge(size)) {
        CheckClose(0);
        if (!std::exchange(m_tooLargeNamed, true))
            BV_LOG(m_log, 90, "CacheVerify(%s) damaged: %lld bytes, larger than %lld records", p,
                   static_cast<long long>(size),
                   static_cast<long long>(m_mostRecords > 0 ? m_mostRecords : MostCachedRecords(m_recSize)));
        m_cacheValid = false;
        return kTooLarge;
    }
    m_tooLargeNamed = false;
    int64_t count = (size - kHeaderSize) / m_recSize;
    // Changed since the caller last looked, but the cache already holds that
    // state (an internal reload, or this object's own writes): no re-read.
    bool current = m_cacheValid && counter == m_loadedCounter && count == m_cachedCount;
    if (!current) {
        m_cacheValid = false;
        size_t bytes = static_cast<size_t>(size) + 10u * static_cast<size_t>(m_recSize);
        if (m_cache.size() < static_cast<size_t>(size)) {
            m_cache.clear();
            m_keyMap.clear();
            m_keyIndexCount = -1;
            try {
                m_cache.resize(bytes);
            } catch (const std::bad_alloc&) {
                CheckClose(0);
                BV_LOG(m_log, 90, "CacheVerify(%s) malloc cache failed", p);
                return -6;
            }
        }
        try {
            if (m_keyMap.size() < static_cast<size_t>(count) + 11)
                m_keyMap.resize(static_cast<size_t>(count) + 11);
        } catch (const std::bad_alloc&) {
            CheckClose(0);
            BV_LOG(m_log, 90, "CacheVerify(%s) malloc map failed", p);
            return -7;
        }
        int wanted = static_cast<int>(kHeaderSize + count * m_recSize);
        if (ReadData(m_cache.data(), 0, wanted) != 0) {
            CheckClose(0);
            BV_LOG(m_log, 90, "CacheVerify(%s) ReadData failed", p);
            return -8;
        }
        std::memcpy(&m_header, m_cache.data(), sizeof m_header);
        counter = m_header.changeCounter;
        m_cachedCount = static_cast<int>(count);
        m_keyIndexCount = -1;
        for (int n = 1; n <= m_cachedCount; ++n)
            KeyFromCache(n);
        m_loadedCounter = counter;
        m_cacheUnsure = false;
        ForgetCut();
        BV_LOG(m_log, 20, "CacheVerify(%s)=1", p);
    }
    CheckClose(0);
    if (acknowledge)
        m_cachedCounter = counter;
    m_cacheValid = true;
    return 1;
}

bool CBVFileEx::CachedState(int32_t& counter, int& records) const
{
    GateScope gate(m_gate);
    counter = m_loadedCounter;
    records = m_cachedCount;
    return m_cacheValid;
}

int CBVFileEx::FindKey(const void* record) const
{
    GateScope gate(m_gate);
    int32_t key;
    std::memcpy(&key, record, 4);
    const int count = std::min(m_cachedCount, static_cast<int>(m_keyMap.size()) - 1);
    if (m_keyIndexCount != count) {
        m_keyIndex.clear();
        for (int n = 1; n <= count; ++n)
            m_keyIndex.try_emplace(m_keyMap[static_cast<size_t>(n)], n);
        m_keyIndexCount = count;
    }
    auto it = m_keyIndex.find(key);
    return it == m_keyIndex.end() ? 0 : it->second;
}

int CBVFileEx::GetRecCount()
{
    GateScope gate(m_gate);
    if (m_options & kCached) {
        CacheVerify(0);
        return m_cacheValid ? m_cachedCount : 0;
    }
    if (CheckOpen() != 0)
        return 0;
    int64_t count = FileRecordCount();
    CheckClose(0);
    return count < 0 ? 0 : static_cast<int>(count);
}

// ---------------------------------------------------------------------------
// Records

int CBVFileEx::ReadRec(int n, void* buffer)
{
    GateScope gate(m_gate);
    const char* p = m_path.c_str();
    if (n < 1) {
        BV_LOG(m_log, 90, "ReadRec(%s) - Illegal recnum", p);
        return -1;
    }
    if (m_cacheValid) {
        if (n > m_cachedCount) {
            if (CheckOpen() != 0) {
                if (!m_openFailRepeated)
                    BV_LOG(m_log, 90, "ReadRec failed(%s) - Open failed", p);
                return -3;
            }
            if (FileRecordCount() > m_cachedCount) {
                BV_LOG(m_log, 80, "ReadRec(%s) Cache not in sync(%d/%d)", p, n, m_cachedCount);
                CacheVerify(0);
            }
            if (!m_cacheValid || n > m_cachedCount) {
                CheckClose(0);
                BV_LOG(m_log, 90, "ReadRec(%s) - RecNum=%d > Cache=%d", p, n, m_cachedCount);
                return -2;
            }
            std::memcpy(buffer, CachedRecord(n), static_cast<size_t>(m_recSize));
            CheckClose(0);
            return 0;
        }
        std::memcpy(buffer, CachedRecord(n), static_cast<size_t>(m_recSize));
        return 0;
    }
    if (CheckOpen() != 0) {
        if (!m_openFailRepeated)
            BV_LOG(m_log, 90, "ReadRec failed(%s) - Open failed", p);
        return -3;
    }
    if (ReadData(buffer, RecordOffset(n), m_recSize) != 0) {
        CheckClose(0);
        BV_LOG(m_log, 90, "ReadRec(%s) - ReadData failed", p);
        return -4;
    }
    CheckClose(0);
    return 0;
}

int CBVFileEx::WriteRec(int n, const void* buffer)
{
    GateScope gate(m_gate);
    const char* p = m_path.c_str();
    if (n < 1) {
        BV_LOG(m_log, 90, "WriteRec(%s) - Illegal recnum", p);
        return -2;
    }
    bool cached = m_cacheValid;
    int32_t before = m_cachedCounter;
    if (cached && n > m_cachedCount) {
        BV_LOG(m_log, 80, "WriteRec(%s) Cache not in sync(%d/%d)", p, n, m_cachedCount);
        CacheVerify(0);
        if (!m_cacheValid || n > m_cachedCount) {
            BV_LOG(m_log, 90, "WriteRec(%s) - RecNum=%d > Cache=%d", p, n, m_cachedCount);
            return -1;
        }
    }
    if (CheckOpenToLock(*this) != 0) {
        if (!m_openFailRepeated)
            BV_LOG(m_log, 90, "WriteRec(%s) - Failed to open", p);
        return -1;
    }
    if (int rc = Lock(); rc != 0) {
        CheckClose(0);
        return rc;
    }
    // Writing past the end would leave records of zeros between; appending
    // is AddRec's. (Another program may have emptied the file meanwhile.)
    int64_t count = FileRecordCount();
    if (count < 0 || n > count + (cached ? 0 : 1)) {
        CheckClose(0);
        BV_LOG(m_log, 90, "WriteRec(%s) - RecNum=%d > Cache=%d", p, n, static_cast<int>(count));
        return -1;
    }
    int64_t offset = RecordOffset(n);
    std::string read;
    const char* current = n <= count ? CachedAsOnDisk(n, count) : nullptr;
    // A record near the head of the file is read with the change counter in
    // one read, since the rewrite bumps the counter next: a system call less
    // for the records of a small file. Further in, a read of every byte
    // before the record would cost more than the call.
    constexpr int64_t kOneRead = 4096;
    if (n <= count && current == nullptr && m_heldReadOffset != offset && !m_heldCounterKnown &&
        offset + m_recSize <= kOneRead) {
        read.resize(static_cast<size_t>(offset + m_recSize));
        if (ReadHeld(read.data(), 0, read.size())) {
            std::memcpy(&m_heldCounter, read.data(), 4);
            m_heldCounterKnown = true;
            current = read.data() + offset;
        }
    }
    int rc = n <= count ? Overwrite(offset, buffer, m_recSize, current) : PutData(buffer, offset, m_recSize);
    if (rc != 0) {
        CheckClose(0);
        // A file named as cut is not named again at every write refused.
        if (!m_cutNamed)
            BV_LOG(m_log, 90, "WriteRec(%s) - WriteData failed", p);
        return cached ? rc : -2;
    }
    IncrementUnique();
    if (CheckClose(0) != 0) {
        m_cacheUnsure = true;
        return cached ? -1 : -2;
    }
    if (m_cacheValid && n <= m_cachedCount) {
        AdvanceCachedCounter(before);
        StoreInCache(n, buffer);
    }
    return 0;
}

int CBVFileEx::WriteRecDirect(int n, const void* buffer)
{
    GateScope gate(m_gate);
    if (m_cacheValid)
        BV_LOG(m_log, 80, "WriteRecDirect(%s) - File is cached", m_path.c_str());
    return WriteRec(n, buffer);
}

int CBVFileEx::ReadRecKey(void* buffer)
{
    GateScope gate(m_gate);
    const char* p = m_path.c_str();
    if (!(m_options & kCached)) {
        BV_LOG(m_log, 90, "ReadRecKey(%s) - Not allowed for non-cached files", p);
        return -1;
    }
    if (!m_cacheValid)
        CacheVerify(0);  // a cache dropped after a failed reload is not searched
    int n = m_cacheValid ? FindKey(buffer) : 0;
    if (n == 0 && m_file.IsOpen() && m_cacheValid && FileRecordCount() > m_cachedCount) {
        BV_LOG(m_log, 80, "ReadRecKey(%s) Cache not in sync", p);
        CacheVerify(0);
        n = FindKey(buffer);
    }
    m_lastKeyHit = n;
    if (n == 0)
        return -1;
    return ReadRec(n, buffer);
}

int CBVFileEx::WriteRecKey(const void* buffer)
{
    GateScope gate(m_gate);
    const char* p = m_path.c_str();
    if (!(m_options & kCached)) {
        BV_LOG(m_log, 90, "WriteRecKey(%s) - Not allowed for non-cached files", p);
        return -1;
    }
    if (CheckOpenToLock(*this) != 0)
        return -1;
    if (int rc = Lock(); rc != 0) {
        CheckClose(0);
        BV_LOG(m_log, 90, "WriteRecKey(%s)", p);
        return rc;
    }
    // The key is looked for under the lock, in a cache brought up to date
    // under it: two programs adding the same new key one after the other
    // make one record, not two.
    if (FileRecordCount() > m_cachedCount)
        BV_LOG(m_log, 80, "WriteRecKey(%s) Cache not in sync", p);
    if (CacheVerify(0) < 0 || !m_cacheValid) {
        CheckClose(0);
        BV_LOG(m_log, 90, "WriteRecKey(%s)", p);
        return -1;
    }
    int rc;
    if (int n = FindKey(buffer); n != 0) {
        rc = WriteRec(n, buffer);
    } else {
        int added = 0;
        rc = AddRec(added, buffer);
    }
    if (rc != 0)
        BV_LOG(m_log, 90, "WriteRecKey(%s)", p);
    int closed = CheckClose(0);
    return rc != 0 ? rc : closed;
}

int CBVFileEx::ReadRecDirect(int n, void* buffer)
{
    GateScope gate(m_gate);
    if (n < 1)
        return -2;
    if (CheckOpen() != 0)
        return -1;
    // A writer rewrites a record in place under the file's lock; a read
    // beside it could return half the old record and half the new one.
    const bool shared = !m_locked;
    if (shared && WaitShared() != 0) {
        CheckClose(0);
        return -2;
    }
    int rc = ReadData(buffer, RecordOffset(n), m_recSize);
    if (rc == 0 && !shared) {
        m_heldReadOffset = RecordOffset(n);
        m_heldRead.assign(static_cast<const char*>(buffer), static_cast<const char*>(buffer) + m_recSize);
    }
    if (shared)
        m_file.Unlock(0, 4);
    CheckClose(0);
    return rc == 0 ? 0 : -2;
}

// Shares the writers' lock range with other readers, pausing as a writer
// does while one holds it.
int CBVFileEx::WaitShared()
{
    for (int pauses = 0;; ++pauses) {
        int rc = platform::TryLockShared(m_file, 0, 4);
        if (rc == 0)
            return 0;
        if (rc != EAGAIN || pauses > m_wait) {
            BV_LOG(m_log, 90, "WaitShared(%s) Failed(%d) after %d attempts", m_path.c_str(), rc, pauses + 1);
            return -1;
        }
        platform::SleepMs(static_cast<unsigned>(std::max(m_retries, 0)));
    }
}

int CBVFileEx::ReadField(int n, int offset, int length, void* buffer)
{
    GateScope gate(m_gate);
    if (n < 1 || offset < 0 || length < 0 || offset + length > m_recSize)
        return -2;
    if (CheckOpen() != 0)
        return -1;
    int rc = ReadData(buffer, RecordOffset(n) + offset, length);
    CheckClose(0);
    return rc == 0 ? 0 : -2;
}

int CBVFileEx::AddRec(int& n, const void* buffer)
{
    GateScope gate(m_gate);
    const char* p = m_path.c_str();
    n = 0;
    if (CheckOpenToLock(*this) != 0)
        return -1;
    if (Lock() != 0) {
        CheckClose(0);
        return -2;
    }
    int32_t before = m_cachedCounter;
    int64_t size = CurrentLength();
    if (size < 0) {
        int e = LastError();
        CheckClose(0);
        BV_LOG(m_log, 90, "AddRec(%s) Failed to get filesize(%d)", p, e);
        return -3;
    }
    if (size < kHeaderSize) {
        CheckClose(0);
        BV_LOG(m_log, 90, "AddRec(%s)=%d", p, static_cast<int>(size));
        return -4;
    }
    int64_t k = (size - kHeaderSize) / m_recSize;
    int64_t at = kHeaderSize + k * m_recSize;
    // A file cut off part-way into a record takes no record: it would take
    // the half one's place, and a card that points at that one would get
    // another's shots.
    if (size != at) {
        NameCut("AddRec", size);
        CheckClose(0);
        return -1;
    }

    // The file grows only by what is written: a failure leaves no record of
    // zeros behind.
    bool ok = PutData(buffer, at, m_recSize) == 0;
    int32_t counter = 0;
    if (ok)
        ok = BumpCounter(counter) == 0;
    if (!ok) {
        if (m_changing)
            m_held.Cut(at);  // nothing of it goes to the disk
        CheckClose(0);
        return -1;
    }
    if (CheckClose(0) != 0)
        return -1;

    if (m_cacheValid) {
        if (m_cachedCount != k) {
            // Another program added records since the cache was loaded.
            CacheVerify(0);
        } else {
            size_t needed = static_cast<size_t>(at + m_recSize);
            if (m_cache.size() < needed) {
                try {
                    m_cache.resize(static_cast<size_t>(kHeaderSize + (k + 11) * m_recSize));
                } catch (const std::bad_alloc&) {
                    BV_LOG(m_log, 90, "AddRec(%s) - Malloc fail!!!!", p);
                    return -9;
                }
                try {
                    m_keyMap.resize(static_cast<size_t>(k + 12));
                } catch (const std::bad_alloc&) {
                    BV_LOG(m_log, 90, "AddRec(%s) - Malloc fail !!!", p);
                    return -10;
                }
            }
            if (m_keyMap.size() < static_cast<size_t>(k + 2))
                m_keyMap.resize(static_cast<size_t>(k + 12));
            m_cachedCount = static_cast<int>(k + 1);
            StoreInCache(m_cachedCount, buffer);
            AdvanceCachedCounter(before);
        }
    }
    n = static_cast<int>(k + 1);
    return 0;
}

// Opened and locked for a change of one field; call is the caller's name for the log.
int CBVFileEx::OpenLocked(const char* call)
{
    if (CheckOpenToLock(*this) != 0) {
        if (!m_openFailRepeated)
            BV_LOG(m_log, 90, "%s(%s) Open failed", call, m_path.c_str());
        return -1;
    }
    if (Lock() != 0) {
        CheckClose(0);
        BV_LOG(m_log, 90, "%s(%s) Lock failed", call, m_path.c_str());
        return -1;
    }
    return 0;
}

int32_t CBVFileEx::IncrementField(int n, int offset, int size)
{
    GateScope gate(m_gate);
    if (n < 1 || offset < 0 || (size != 1 && size != 2 && size != 4) || offset + size > m_recSize)
        return 0;
    if (OpenLocked("IncrementField") != 0)
        return -1;
    int32_t before = m_cachedCounter;
    int64_t at = RecordOffset(n) + offset;
    uint32_t value = 0;
    bool ok = n <= FileRecordCount() && ReadData(&value, at, size) == 0;
    if (ok) {
        uint32_t mask = size == 4 ? 0xFFFFFFFFu : (1u << (8 * size)) - 1;
        value = (value + 1) & mask;
        ok = Overwrite(at, &value, size) == 0;
    }
    int32_t counter = 0;
    if (ok)
        ok = BumpCounter(counter) == 0;
    if (CheckClose(0) != 0)
        ok = false;
    if (!ok) {
        m_cacheUnsure = true;  // the field may have changed on the disk all the same
        return 0;
    }
    if (m_cacheValid) {
        AdvanceCachedCounter(before);
        if (n <= m_cachedCount) {
            std::memcpy(m_cache.data() + at, &value, static_cast<size_t>(size));
            if (offset < 4)
                KeyFromCache(n);
        }
    }
    return static_cast<int32_t>(value);
}

int CBVFileEx::WriteField(int n, int offset, int length, const void* data)
{
    GateScope gate(m_gate);
    const char* p = m_path.c_str();
    if (n < 1 || offset < 0 || length < 0 || offset + length > m_recSize)
        return -2;
    if (OpenLocked("WriteField") != 0)
        return -1;
    int32_t before = m_cachedCounter;
    int64_t at = RecordOffset(n) + offset;
    int rc = n <= FileRecordCount() ? Overwrite(at, data, length) : -2;
    int32_t counter = 0;
    if (rc == 0 && BumpCounter(counter) != 0)
        rc = -1;
    rc |= CheckClose(0);
    if (rc != 0) {
        m_cacheUnsure = true;  // the field may have changed on the disk all the same
        return rc;
    }
    if (m_cacheValid) {
        AdvanceCachedCounter(before);
        if (n <= m_cachedCount) {
            std::memcpy(m_cache.data() + at, data, static_cast<size_t>(length));
            KeyFromCache(n);
        } else {
            BV_LOG(m_log, 90, "WriteField(%s) - Cache not in sync", p);
        }
    }
    return 0;
}

int CBVFileEx::CutTo(int count)
{
    GateScope gate(m_gate);
    if (count < 0)
        return -4;
    if (CheckOpenToLock(*this) != 0)
        return -1;
    if (Lock() != 0) {
        CheckClose(0);
        return -2;
    }
    int32_t before = m_cachedCounter;
    const int64_t size = kHeaderSize + static_cast<int64_t>(count) * m_recSize;
    // Nothing past it: the file stays as it is (a cut would grow it).
    if (const int64_t now = CurrentLength(); now >= 0 && now <= size)
        return CheckClose(0) == 0 ? 0 : -3;
    if (!BeginChanges()) {
        CheckClose(0);
        BV_LOG(m_log, 90, "CutTo(%s, %d) Failed(%d)", m_path.c_str(), count, EIO);
        return -3;
    }
    m_held.Cut(size);
    IncrementUnique();
    if (CheckClose(0) != 0)
        return -3;
    if (m_cacheValid) {
        m_cachedCount = std::min(m_cachedCount, count);
        m_keyIndexCount = -1;  // it may point past the records left
        AdvanceCachedCounter(before);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Conversion to a new layout

int CBVFileEx::Convert(const std::string& tempFolder, int16_t newSize, int16_t newVersion)
{
    GateScope gate(m_gate);
    const char* p = m_path.c_str();
    if (m_path.empty())
        return -1;
    uint8_t options = m_options;
    Close();

    // The old file is read and replaced under its lock, so no program writes
    // to it in between; a reader still holding it notices the replacement
    // at its next operation (AdoptHandle).
    if (int rc = m_file.OpenExisting(m_path, NativeFile::Access::ReadWrite); rc != 0) {
        BV_LOG(m_log, 90, "Can't copy file %s with wrong verson %d", p, rc);
        return -1;
    }
    m_identity = m_file.Identity();
    m_isOpen = true;  // for the lock's bookkeeping only
    m_depth = 1;
    auto finish = [&](int rc) {
        CheckClose(1);
        m_isOpen = false;
        return rc;
    };
    if (WaitLock(std::max(m_retries, 7), std::max(m_wait, 25)) != 0)
        return finish(-1);

    RecordFileHeader header;
    int64_t size = m_file.Size();
    if (size < 0 || m_file.ReadAt(&header, sizeof header, 0) != static_cast<long>(sizeof header))
        return finish(-1);
    m_header = header;
    if (header.version == newVersion && header.recordSize == newSize) {
        // Another program converted it while this one waited for the lock.
        finish(0);
        return Open(m_path, newSize, newVersion, 0, options);
    }
    int16_t oldSize = header.recordSize;
    if (oldSize <= 0 || newSize < oldSize)
        return finish(-2);
    int64_t count = (size - kHeaderSize) / oldSize;

    // The old file stays, whole, as the backup in the temporary folder.
    std::string backup = platform::MakeTempFile(tempFolder.empty() ? "." : tempFolder, "BVD");
    int error = backup.empty() ? LastError() : platform::CopyFile(m_path, backup);
    if (error != 0) {
        if (!backup.empty())
            platform::RemoveFile(backup);
        BV_LOG(m_log, 90, "Can't copy file %s with wrong verson %d", p, error);
        return finish(-3);
    }

    // The new file is made beside the old one and flushed before it takes
    // the old one's place in one step: whatever happens, the name holds
    // either the old file or the whole new one.
    std::string folder = platform::FolderOf(m_path);
    if (folder.empty())
        folder = '.';
    platform::TempFile fresh(folder);
    if (!fresh.IsOpen()) {
        BV_LOG(m_log, 90, "Can't copy file %s with wrong verson %d", p, fresh.Error());
        return finish(-3);
    }
    NativeFile& out = fresh.File();
    error = 0;
    RecordFileHeader newHeader{header.changeCounter, newSize, newVersion};
    if (error == 0 && out.WriteAt(&newHeader, sizeof newHeader, 0) != static_cast<long>(sizeof newHeader))
        error = LastError();
    const int64_t perChunk = std::max<int64_t>(1, kCopyChunk / newSize);
    std::vector<char> in, converted;
    for (int64_t first = 0; error == 0 && first < count; first += perChunk) {
        int64_t chunk = std::min(perChunk, count - first);
        in.assign(static_cast<size_t>(chunk * oldSize), 0);
        converted.assign(static_cast<size_t>(chunk * newSize), 0);
        errno = 0;
        if (m_file.ReadAt(in.data(), in.size(), kHeaderSize + first * oldSize) != static_cast<long>(in.size())) {
            error = LastError();
            break;
        }
        for (int64_t i = 0; i < chunk; ++i)
            std::memcpy(converted.data() + i * newSize, in.data() + i * oldSize, static_cast<size_t>(oldSize));
        errno = 0;
        if (out.WriteAt(converted.data(), converted.size(), kHeaderSize + first * newSize) !=
            static_cast<long>(converted.size()))
            error = LastError();
    }
    if (error == 0)
        error = out.Sync();
    if (error == 0) {
        Step("converted");
        error = fresh.TakeName(m_path);
    }
    if (error != 0) {
        fresh.Discard();
        BV_LOG(m_log, 90, "Can't copy file %s with wrong verson %d", p, error);
        return finish(-3);
    }
    platform::SyncFolder(folder);
    Step("replaced");
    finish(0);
    return Open(m_path, newSize, newVersion, 0, options);
}

int CBVFileEx::TestFolder(const std::string& folder)
{
    std::string f = folder;
    if (f.empty())
        f = '.';
    else if (f.back() == '\\' || f.back() == '/')
        f.pop_back();
    if (f.empty())
        f = '\\';
    return platform::CanCreateFileIn(f) ? 1 : 0;
}
