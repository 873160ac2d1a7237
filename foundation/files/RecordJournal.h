#pragma once
// The journal of one record file, the side file "<file>.undo" (the name it
// has had since it held the old bytes of a change: programs of earlier builds
// still find it there, and this one still undoes what they left).
//
// A writer keeps its changes in memory under the lock (CHeldChanges). When
// the hold ends they go here, as the new bytes with their checks, and they
// are flushed: that one flush makes the write durable. Only then do
// the changes go into the file itself, without a flush of their own; the
// system writes them back when it will. A power cut may lose any of them,
// or tear a record that spans sectors: the journal still holds them, and the
// next program that opens the file to write puts back what is missing
// (Recover, thorough). A writer killed half-way through putting its changes
// into the file is finished by the next holder of the lock, or the next
// program that opens the file.
//
// Which programs must look: a power cut stops the computer and every program
// on it. When every hold in the journal was written during this very start
// of this computer (the head tells), the system still holds every change
// that went into the file, and nothing can be missing. Otherwise (a start
// since, or holds written by another computer on a shared folder) the file
// is compared with the journal, which costs reads only, and repaired where
// it differs.
//
// The flush is of the hold's own bytes alone when every hold before it is
// on the disk already (the tail tells how far the journal is): the tail and
// the bytes zeroed since (below) are left to the system, so the flush writes
// one place on the disk, not three. (The journal is kept in memory in pages
// for it: see Zero.) A hold that follows one left unflushed,
// or a new head, flushes the whole journal, so that the holds stay a chain
// of whole holds from the start on the disk; so does every writer after a
// power cut, another computer, or a writer of an earlier build, whose tails
// do not tell.
//
// The journal grows hold after hold and stays in place once written, so a
// flush of it writes no sizes. Past a size (s_restartBytes) the file itself
// is flushed and the journal starts again from its beginning under a new
// generation number, whose head reaches the disk before any new hold is
// written: a power cut never meets old holds half overwritten by new ones.
//
// Layout, little-endian:
//   head (64 bytes at 0): "BVJ4"; flags (4; bit 0: holds of more than one
//     start of a computer); the generation's number (8); device (8) and
//     inode (8) of the record file; the start of the computer that began
//     the generation (8); 16 zero bytes; check (8) of the 56 before;
//   tail (64 bytes at 64): the generation's number; the last hold's serial;
//     where that hold starts and ends in the journal; its state (1 going into
//     the file, 2 in it); 4 zero bytes; where in the journal every hold
//     before is on the disk (8; 0 not known: earlier builds write zeros
//     there and pass over it); zeros; check of the 56 before. It tells where
//     the next hold goes, whether the last one was finished and whether the
//     next flush may be of its hold alone, and is never relied on after a
//     power cut (the holds are read instead);
//   holds from 512, one after the other, serials 1, 2, ... of the
//     generation: entries of a 40-byte head (kind: 1 bytes of the file, 3
//     end of a hold that was flushed, 4 end of one left to the system;
//     length of the bytes; offset in the file, for the end the file's length
//     after the hold; the hold's serial; check of the bytes; check of the
//     generation's number and the 32 bytes before) and their bytes. A hold
//     counts only with its end entry, whose bytes' check is that of the
//     checks of its other entries' heads.
//
// Nothing of an old record stays behind its change (the old FTP password of
// the user settings, say): once a hold is on the disk, the bytes of earlier
// entries it wholly covers are zeroed, in the page cache at once (no program
// reads them from there) and on the disk when the system writes them back,
// within half a minute, or with the next flush of the whole journal. Their
// heads stay, so the holds still count; a replay passes over bytes zeroed so.
// The change counter's old copies are left as they are: a number, nobody's
// record, and zeroing them cost every hold a write.
//
// A hold is one unit. A power cut in the middle of its flush may leave any of
// its sectors on the disk and not others: a hold with bytes that fail their
// check and that no later flushed hold covers was never acknowledged, and it
// is dropped whole, its length too, with every hold after it (they were not
// acknowledged either). A replay puts in the whole holds before it, and
// leaves the file as long as the last of them says. A write or flush of a
// hold that fails leaves it without its end entry, so it never counts.
// A journal begun again is zeroed over the old holds.
// The journal is touched only by the holder of the file's lock.
#include "foundation/files/HeldChanges.h"
#include "platform/files/NativeFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CRecordJournal {
public:
    // The journal of the record file at this path, as NativePath resolved it
    // for an existing file: every program that opens the file, however it
    // spells the name, finds the same journal, and looking for a journal
    // costs no search of the folder.
    void SetResolvedPath(const std::string& recordFileNativePath);
    const std::string& Path() const { return m_path; }
    // The journal's path beside the record file at this path, spelt as that
    // is: native for the journal's own use, the program's own for a look
    // whether it exists.
    static std::string PathFor(const std::string& recordFilePath) { return recordFilePath + ".undo"; }

    enum class State {
        Done,        // nothing the file may lack
        Unfinished,  // a writer died putting its changes into the file
        Unsure,      // a power cut or another computer: compare before writing
    };
    static State StateAt(const std::string& journalNativePath);
    // Makes the journal of an existing record file, empty, when it has none
    // (made tells). Its first hold then finds it and flushes no folder: the
    // caller (the range's start-up, beside the window) flushes the folder
    // before any hold. 0, or the system error.
    static int MakeAhead(const std::string& recordFileNativePath, bool& made);
    State Look() const { return StateAt(m_path); }
    // True when the file may lack changes the journal holds.
    static bool PendingAt(const std::string& journalNativePath) { return StateAt(journalNativePath) != State::Done; }
    bool Pending() const { return Look() != State::Done; }

    // True from Recover or Record to EndHold.
    bool InHold() const { return m_open; }
    // True when the last Recover undid a write of an earlier build.
    bool UndidEarlierBuild() const { return m_undid; }

    // At the start of a lock hold, on a handle that may write: opens the
    // journal for the hold and finishes a dead writer's changes; thorough
    // (at open), also puts back what a power cut may have lost. The number of
    // changes made to the file, or a negative system error. The target's
    // identity as the caller knows it, or looked up.
    int Recover(platform::NativeFile& target, const platform::FileIdentity& targetIdentity, bool thorough);
    int Recover(platform::NativeFile& target, bool thorough) { return Recover(target, target.Identity(), thorough); }

    // Writes the hold's changes into the journal, flushed when durable. 0,
    // or the system error (nothing is recorded then). The target is flushed
    // first when a new head would drop holds of it.
    int Record(platform::NativeFile& target, const CHeldChanges& changes, bool durable);
    // The recorded changes are in the file.
    void Applied();
    // True when the newest copy the journal holds of exactly these bytes of
    // the file is known, from a hold this handle wrote or read since the
    // last one, and differs from these: a rewrite then need not read the
    // file's bytes to find that it changes them. False when it cannot tell.
    // (Were the file changed behind the journal's back to these very
    // bytes, the rewrite writes them again: no harm but a write.)
    bool Differs(int64_t offset, const void* data, size_t length) const;
    // The file could not take them: the journal forgets them, on the disk.
    int Revoke();
    // Long enough for the file to be flushed and the journal begun again.
    bool Full() const { return m_open && m_end - kLogStart > s_restartBytes; }
    // The file was flushed: the journal starts again, its head on the disk.
    int Restart(const platform::NativeFile& target);
    // The hold ends; keepOpen: the journal stays open for this handle's
    // next hold (a record file kept open between operations), which makes
    // sure it is still the one under the name before it trusts it.
    void EndHold(bool keepOpen = false);
    // The record file's handle closes: so does the journal.
    void Close();
    // The record file was replaced by a new one, made whole and flushed:
    // nothing here is of it any more, and the journal goes (closed). 0, or
    // the system error.
    int Remove();

    // The journal's length at which it starts again; tests make it short.
    static int64_t s_restartBytes;
    static constexpr int64_t kLogStart = 512;

private:
    struct Hold;
    // An entry's bytes: where in the journal, and where in the file.
    struct Entry {
        int64_t at;
        int64_t offset;
        uint32_t length;
        uint64_t check;    // of its bytes, as in its head
        uint64_t leading;  // its first bytes
    };
    int OpenForHold();
    int OpenExisting();
    void Forget(const std::vector<Entry>& newer);
    void Sweep();
    int LoadHeadAndTail(const char* bytes, size_t size, const platform::FileIdentity& target);
    bool ReadHolds(std::vector<Hold>& holds, std::string& bytes, int64_t from, int64_t to, uint64_t firstSerial,
                   int limit);
    static bool KeepWholeHolds(std::vector<Hold>& holds);
    int Unrecorded(int rc, int64_t end);
    int Replay(platform::NativeFile& target, const std::vector<Hold>& holds, bool compare);
    int RecoverEarlierBuild(platform::NativeFile& target, const char* head, size_t headSize);
    int WriteHeadAndTail(bool head, int state);
    int FindEnd();

    std::string m_path;
    platform::NativeFile m_file;  // open from Recover or Record to the end of the hold, or kept
    platform::FileIdentity m_fileIdentity;  // m_file's, while open
    bool m_open = false;          // m_file in use for this hold
    bool m_headValid = false;     // a head of this file's generation
    uint32_t m_flags = 0;
    uint64_t m_generation = 0;
    uint64_t m_boot = 0;
    uint64_t m_device = 0, m_inode = 0;
    uint64_t m_serial = 0;        // the last hold's
    int64_t m_end = kLogStart;    // where the next hold goes
    int64_t m_holdStart = 0;      // of the hold Record wrote
    int64_t m_length = 0;         // the journal file's
    int64_t m_flushedTo = 0;      // every hold before it on the disk; 0 not known
    bool m_undid = false;
    bool m_durable = false;       // the hold Record wrote was flushed
    std::vector<Entry> m_recorded;  // its entries
    // The entries of this generation whose bytes still count, up to the end
    // of the hold with this serial.
    std::vector<Entry> m_index;
    uint64_t m_indexGeneration = 0;
    uint64_t m_indexSerial = 0;
    int64_t m_indexEnd = -1;
};
