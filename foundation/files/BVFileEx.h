#pragma once
// The record file of the whole system: fixed-size records behind an 8-byte
// header, shared by the four programs through common folders, on one computer
// or several. There is no server: a writer takes a byte-range lock on the
// header's change counter, writes, bumps the counter and flushes; readers
// notice a change by comparing the counter with the one they saw last. Small
// keyed files are held whole in memory and looked up by their 4-byte keys.
//
// Durable with one flush: a writer's changes under one hold of the lock go
// to the file's journal, which alone is flushed, and then into the file;
// other programs see them when the lock is released (RecordJournal.h).
//
// Results are 0 for success and a small negative code per failing step; every
// failure is written to the log.
//
// Lock brackets: a caller may open and lock the file itself (CheckOpen, Lock
// ... CheckClose) around several operations, for a read-modify-write that no
// other program may interleave with. The operations inside the bracket keep
// the caller's open file and lock; only the bracket's own CheckClose releases
// them. Brackets nest to any depth.
#include "foundation/files/BVLog.h"
#include "foundation/files/FileGate.h"
#include "foundation/files/HeldChanges.h"
#include "foundation/files/RecordJournal.h"
#include "platform/files/NativeFile.h"

#include <bit>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

static_assert(std::endian::native == std::endian::little, "record files are little-endian");

#pragma pack(push, 1)
// The first 8 bytes of every record file.
struct RecordFileHeader {
    int32_t changeCounter = 0;  // +1 for every write; wraps as a signed number
    int16_t recordSize = 0;     // as the file was created or last converted
    int16_t version = 0;        // of the record layout
};
#pragma pack(pop)
static_assert(sizeof(RecordFileHeader) == 8);

class CBVFileEx {
public:
    // Option bits of Open.
    enum : uint8_t {
        kCreate = 0x01,    // create the file when it is missing
        kWritable = 0x02,  // open for reading and writing
        kKeepOpen = 0x04,  // keep the handle between operations
        kCached = 0x08,    // hold the whole file in memory; needed for keys
        kUpdated = 0x80,   // the caller knows this option set
    };

    struct IoStats {
        long readCalls = 0;
        long readRetries = 0;
        long long bytesRead = 0;
        long writeCalls = 0;
        long writeRetries = 0;
        long long bytesWritten = 0;
        long nameChecks = 0;  // looks at whether the path still leads to the open file
    };

    static constexpr int kNotWritable = -9;
    // A file that ends part-way into a record (RecordFileEnd.h): Open refuses
    // it, no write goes into it, and its cache is not loaded.
    static constexpr int kCutMidRecord = -10;
    // A file longer than its kind can hold (SetMostRecords): damaged. Open
    // refuses it and its cache is not loaded, so that nobody reads gigabytes
    // of it.
    static constexpr int kTooLarge = -11;

    CBVFileEx();
    virtual ~CBVFileEx();
    CBVFileEx(const CBVFileEx&) = delete;
    CBVFileEx& operator=(const CBVFileEx&) = delete;

    // 0; -2 path length; -3 record size; -4 status of the path unreadable;
    // -5 create failed; -6 header write failed; -7 file missing or attempts
    // exhausted, or at once for a name that is no plain file (a folder, a
    // FIFO) or that the user may not read; -8 header unreadable;
    // kNotWritable, at once, for a file opened writable that the user may
    // not write; kCutMidRecord for a file cut off part-way into a record that
    // its journal does not make whole; kTooLarge for a file longer than its
    // kind holds;
    // -99 another version or record size in the file (GetVersion tells the
    // version found; Convert may follow).
    int Open(const std::string& path, int16_t recordSize, int16_t version, uint8_t create, uint8_t options);
    void Close();

    int CheckOpen();
    int CheckClose(int force);
    // Ends the caller's brackets without their changes: nothing of them
    // reaches the file, the lock goes, and the cache reads the file anew.
    // For a batch over several files of which an earlier one could not be
    // written.
    void Abandon();
    // 0; -1 not open; -3 still held by another program after every pause;
    // -4 at once when the file was opened for reading only.
    int Lock();
    int WaitLock(int pauseMs, int limit);
    int Unlock();

    // With the lock held: the change counter + 1, written back; 0 when it
    // cannot be read or written, -1 without the lock.
    int32_t IncrementUnique();
    // The next number of a sequence kept in the change counter, under the
    // lock, so every program sharing the file gets its own; 0 on failure.
    int32_t GetUnique();
    int32_t LastUnique() const { return m_lastUnique; }

    // Reloads the cache when the file changed: 1 reloaded (or changed since
    // the last acknowledged look), 0 unchanged, negative on failure (-9 for
    // a file cut off part-way into a record). With acknowledge set, the
    // change is taken as seen.
    int CacheVerify(int acknowledge);
    // The change counter and record count the cache's contents match; false
    // when it holds nothing valid. Two looks that agree saw the same records:
    // every write, this object's own too, moves the counter.
    bool CachedState(int32_t& counter, int& records) const;
    int FindKey(const void* record) const;
    int GetRecCount();
    int16_t GetVersion() const { return m_header.version; }

    int ReadRec(int n, void* buffer);
    int WriteRec(int n, const void* buffer);
    int ReadRecKey(void* buffer);
    int WriteRecKey(const void* buffer);
    int ReadRecDirect(int n, void* buffer);
    int ReadField(int n, int offset, int length, void* buffer);
    int WriteRecDirect(int n, const void* buffer);
    int AddRec(int& n, const void* buffer);
    int32_t IncrementField(int n, int offset, int size);
    int WriteField(int n, int offset, int length, const void* data);
    // For a hold of the caller's lock bracket that rewrites much of the file
    // (an import of thousands of rows): when the lock is released and its
    // changes are many, they reach the disk as a new copy of the file,
    // made beside it in memory-sized pieces, flushed, and moved over the
    // old one in one step (then the folder is flushed): two flushes
    // whatever the changes' size, and the name holds the old file or the
    // whole new one whenever the power goes. A few changes go through the
    // journal as any hold's. A copy the disk refuses (its write, flush or
    // move) leaves the old file as it was and no copy behind, and the
    // release tells the refusal. Until the release of this hold's lock;
    // false when the file is not locked by the caller.
    bool ReplaceWhenMany();
    // Rewrites the file in a new layout (every record padded with zeros) and
    // opens it again; the old file stays as a backup in tempFolder.
    int Convert(const std::string& tempFolder, int16_t newSize, int16_t newVersion);
    // Removes every record, keeping the header.
    int CutToHeader() { return CutTo(0); }
    // Removes the records past the first count, keeping the header and
    // those: records a writer added under a lock it still holds go again.
    int CutTo(int count);
    // 1 when a file can be created in the folder, else 0.
    static int TestFolder(const std::string& folder);

    // Off: the writes that follow are seen by the other programs as soon as
    // the lock goes but reach the disk when the system writes them back,
    // without a flush of their own; for a heartbeat that only has to show
    // the file changing. A change that spans sectors or changes the file's
    // length still has its journal flushed, so every record stays whole, old
    // or new, and no record appears that was never written.
    void SetWritesFlushed(bool flushed) { m_flushWrites = flushed; }

    // The most records the file's kind can hold (0: no bound, the default),
    // set before Open: a longer file is damaged (kTooLarge).
    void SetMostRecords(int64_t records) { m_mostRecords = records; }
    // The most records of this size a cache reads, in one transfer of an
    // int: the bound of a cached file whose kind sets none.
    static constexpr int64_t MostCachedRecords(int recordSize)
    {
        return recordSize > 0 ? (INT32_MAX - int64_t{sizeof(RecordFileHeader)}) / recordSize : 0;
    }

    int ReadData(void* buffer, int64_t offset, int length);

    // A file that one thread may close (write and flush) while another may
    // come to read or write it: every operation holds the gate, so the
    // other waits until the close is done. Null (the default) for a file
    // only one thread uses.
    void SetGate(FileGate* gate) { m_gate = gate; }

    // The file was wanted for writing, and is open to read because the user
    // may not write it: every write asked of it is a refusal to tell the
    // user of (WriteRefusals.h), where a file opened to read on purpose
    // refuses quietly. Until the next Open.
    void MarkNotWritable() { m_notWritable = true; }

    const std::string& Path() const { return m_path; }
    bool IsOpen() const { return m_isOpen; }
    bool IsLocked() const { return m_locked; }
    bool IsCacheValid() const { return m_cacheValid; }
    int RecordSize() const { return m_recSize; }
    int LastKeyHit() const { return m_lastKeyHit; }
    int Retries() const { return m_retries; }
    int WaitMs() const { return m_wait; }
    int SectorSize() const { return m_sectorSize; }
    const RecordFileHeader& Header() const { return m_header; }
    const IoStats& Stats() const { return m_stats; }

    // Crash tests stop a writer at named steps of a write ("saved", the
    // hold's changes in the journal and not yet in the file; "converted", the new file complete before it
    // replaces the old one; "replaced", just after). Null in the programs.
    static void (*s_stepHook)(const char* step);

private:
    class GateScope {
    public:
        explicit GateScope(FileGate* gate) : m_held(gate) { if (m_held) m_held->lock(); }
        ~GateScope() { if (m_held) m_held->unlock(); }
        GateScope(const GateScope&) = delete;
        GateScope& operator=(const GateScope&) = delete;

    private:
        FileGate* m_held;
    };
    int OpenHandle();
    int OpenByPath(platform::NativeFile::Access access);
    bool AdoptHandle();
    bool HandleStillCurrent(int64_t* length = nullptr);
    bool NameCheckDue();
    int Reopen();
    int ReleaseLock();
    int WaitShared();
    int BumpCounter(int32_t& value);
    void FinishInterruptedWriter();
    void RepairAtOpen();
    void LogRecovery(int changes);
    int Transfer(bool write, void* buffer, int64_t offset, int length);
    int PutData(const void* buffer, int64_t offset, int length);
    bool BeginChanges();
    bool CutWhereNobodyMends(int64_t& length);
    void NameCut(const char* call, int64_t length);
    void ForgetCutOnceWhole();
    void ForgetCut();
    bool ReadHeld(void* buffer, int64_t offset, size_t length);
    bool ReadHeldCounter(int32_t& counter);
    void ForgetHoldLooks();
    int64_t CurrentLength();
    int CommitHold();
    bool WorthReplacing() const;
    int ReplaceWhole();
    int ApplyHold();
    bool NeedsJournalFirst() const;
    // current: the bytes there now, when the caller has them.
    int Overwrite(int64_t offset, const void* data, int length, const char* current = nullptr);
    const char* CachedAsOnDisk(int n, int64_t fileRecords);
    int64_t FileRecordCount();
    void StoreInCache(int n, const void* record);
    void KeyFromCache(int n);
    int64_t RecordOffset(int n) const;
    char* CachedRecord(int n);
    int OpenLocked(const char* call);
    void AdvanceCachedCounter(int32_t before);
    // Whether a file of this length holds more records than its kind can
    // (without a bound, than the cache reads in one transfer).
    bool TooLarge(int64_t length) const;
    static void Step(const char* name);

    FileGate* m_gate = nullptr;
    std::string m_path;
    std::string m_native;  // the path as NativePath found the file last
    platform::NativeFile m_file;
    platform::FileIdentity m_identity;
    // When a file kept open was last looked at by its name (see NameCheckDue).
    long m_replacementsSeen = -1;
    int64_t m_nameCheckedUs = 0;
    RecordFileHeader m_header;
    int16_t m_version = 0;
    int16_t m_recSize = 0;
    int64_t m_mostRecords = 0;
    uint8_t m_options = 0;
    bool m_isOpen = false;
    bool m_notWritable = false;
    bool m_locked = false;
    bool m_cacheValid = false;
    int m_sectorSize = 512;
    int m_retries = 0;
    int m_wait = 0;

    std::vector<char> m_cache;        // header and records; its size is the capacity
    int m_cachedCount = 0;
    std::vector<int32_t> m_keyMap;    // [n] = key of record n
    // Each key's first record, made from m_keyMap when a look-up needs it and
    // kept while records only come at the end: a look-up by key is then one
    // probe, not a walk over every record.
    mutable std::unordered_map<int32_t, int> m_keyIndex;
    mutable int m_keyIndexCount = -1;  // the records it covers; -1 when it is to be made again
    int32_t m_cachedCounter = 0;      // the counter the caller has seen
    int32_t m_loadedCounter = 0;      // the counter the cache's contents match
    // Bytes may have changed on the disk without the cache since it was
    // loaded (raw writes, a failed record write): a rewrite then reads the
    // old record from the file for its journal.
    bool m_cacheUnsure = false;
    int m_lastKeyHit = -1;
    IoStats m_stats;
    CBVLog m_log;

    int m_depth = 0;        // open brackets (CheckOpen without CheckClose yet)
    int m_lockLevel = 0;    // the bracket depth at which the lock was taken
    bool m_flushWrites = true;
    CRecordJournal m_journal;
    // This hold's changes, from its first write to the release of the lock.
    CHeldChanges m_held;
    bool m_changing = false;
    // This hold's changes replace the file when they are many (ReplaceWhenMany).
    bool m_replaceWhenMany = false;
    // A record read whole under this lock hold, as the file holds it: its
    // rewrite journals these bytes instead of reading them again.
    int64_t m_heldReadOffset = -1;
    std::vector<char> m_heldRead;
    // What this lock hold has seen of the file (-1, or unknown: not yet):
    // nobody else changes it while the lock is held, so it is looked at once.
    int64_t m_heldFileLength = -1;
    bool m_heldCounterKnown = false;
    int32_t m_heldCounter = 0;
    int32_t m_lastUnique = 0;
    // A file found cut part-way into a record is named once in the log, not
    // at every look or write, until it is found whole again.
    bool m_cutNamed = false;  // this object found it cut
    // So is one found without a whole header, or longer than its kind
    // holds, when it came to write or to be read into the cache (a reader
    // looking several times a second would log it as often).
    bool m_tooLargeNamed = false;
    // The error of the last open of the handle that failed, logged once;
    // 0 once it opens. Repeated: the last failed open was named before, and
    // the operation it failed says nothing either.
    int m_openFailNamed = 0;
    bool m_openFailRepeated = false;
};
