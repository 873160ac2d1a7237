#pragma once
// The shots the window takes from the lines in one go reach the disk
// together. Each stored shot writes the lane's shot list and its active
// record, and each write under a lock of its own costs a flush: under a busy
// disk that is slower than the shots come. For a take the cards' file, the
// shot file and the active records' file (the order every writer of them
// keeps) are held locked, so each is flushed once for the lot, and the cards'
// file only when a card got its first shot list. The shot file reaches the
// disk first and the cards that point at its new lists after it, so that no
// card ever points at a list the disk does not have. Once both are on the
// disk a shot counts as stored: its lane's card counter moves and its row is
// painted. The active records and the lanes' result files for the office
// (once per lane, from what is now on the disk) are written after that: on a
// busy disk each flush can take a tenth of a second, and the officer need
// not wait for the other programs' copies to see the shots. What the line
// acknowledged and a kill took before the take's end is asked for again from
// the unit, as a gap on its card.
//
// A flush the disk refuses undoes the take from that file on: a refused shot
// file takes the cards and active records of the take with it, a refused
// cards' file the active records. Nothing of it is counted or shown, no list
// made in it is given to another card later, and the lanes read their cards
// and lists again as the disk has them. The take's shots that are not on the
// disk are owed by their units and asked for again, the lanes show it, and
// the status bar names the file the disk refused.
//
// The flush of a take waits on the disk, under a busy disk for a good part of
// a second: with a flush thread the files are closed there while the window
// goes on ticking and the lines go on polling and acknowledging. Until the
// shot file is on the disk the take's shots are not counted, shown, sent or
// exported, and until both files are closed no new take begins: what the
// lines received meanwhile waits in their queues, in order, and is taken when
// the flush thread tells the window it is done. The three files are gated
// from the take's end to the close: the window takes the gate and hands it
// over with the take (FileGate), so it waits neither for the thread to wake
// nor for the disk, and whatever would read or write them meanwhile waits
// for the close, never finding them between the take and the disk. The
// window's own ticks therefore leave the files alone until the flush is
// settled: no take begins (Begin says no at once), the dispatcher, the
// reload, the file check and the touch wait for a later tick, and a print
// request that ended a take waits with its message.
//
// A relay's new cards are a take too, with or without shots: the officer's
// new relay, the file check's card for a lane without one and the shots held
// for a relay until their lanes came to it reach the disk together on the
// flush thread, where a flush of the window's own each stopped it two or
// three times a lane.
//
// The office's result files come after the shots are on the disk, and the
// next take need not wait for them: they are made on the window from what
// the disk has and put in place on an office thread of their own, while the
// next takes reach the disk. Lanes whose shots are stored while the office's
// files of an earlier take are still being put in place wait for them, and
// are made together once they are in place, each from its latest card.
#include "foundation/files/BVLog.h"
#include "foundation/files/FileGate.h"
#include "range/exchange/ResultsExchange.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <semaphore>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct RangeObjects;
class FrameServices;
class ResultsExchange;
class FileChecks;
class LaneCards;

class ShotTake {
public:
    ShotTake(RangeObjects& objects, FrameServices& services, ResultsExchange& exchange, LaneCards& cards,
             FileChecks& files);
    ~ShotTake();

    // The takes from now on are flushed, and the office's result files put
    // in place, on threads of their own (the running program); without, on
    // the caller's. Turned off, the flush and the files under way reach the
    // disk first.
    void FlushOnThread(bool on);
    // Ends a flush that is done: its shots count as stored, shown and sent,
    // and their result files are made for the office. With wait, waits for
    // the flush first, and for every result file to be in place. True when
    // no flush is pending (result files may be).
    bool Settle(bool wait);
    // The lane's row waits to be painted: its shots are on their way to the
    // disk, and painted now the row would show what may never be stored.
    // Settle paints it once they are there (or shows what is, if not).
    bool HoldsRow(int lane) const;
    // The three files' gate, for tests that count who waited for it.
    const FileGate& Gate() const { return m_gate; }
    ShotTake(const ShotTake&) = delete;
    ShotTake& operator=(const ShotTake&) = delete;

    // Holds the competition's cards' file, shot file and active records'
    // file for the shots that follow; nothing when a take is open already.
    // False when they cannot be held: the shots are then stored one by one.
    // False at once, too, while the take before is still on its way to the
    // disk (Settle(false) is false): the caller's work waits for it, for the
    // files are the flush thread's until then.
    bool Begin();
    bool IsOpen() const { return m_open; }
    // A shot (its number) went onto the lane's card (counter: the list's new
    // counter, 0 when nothing was stored); its relay's results are exported
    // for the office when asked. In a take this waits for the take's end.
    void Stored(int relay, int lane, int number, int32_t counter, bool exportResults);
    // The lane's unit told that its card holds this many shots and skips,
    // the gaps below to be marked on the card in the take: when the take
    // does not reach the disk, they are owed all the same.
    void Holds(int relay, int lane, int count);
    // Tells the officer that the disk refused to store (what: the file or
    // folder, as the system names it): the shots are asked for again. The
    // status bar says so until a take reached the disk whole and nothing
    // refused is owed any more.
    void TellDiskRefused(const std::string& what);
    // Ends the take: the files reach the disk, the shots count as stored and
    // the results go out. Nothing when no take is open. On the flush thread
    // the files go to the disk there and the rest waits for Settle, to which
    // the window is called through the frame's message signal.
    void End();

private:
    struct Shots {
        int32_t counter = 0;  // the lane's list's latest
        bool exportResults = false;
        std::vector<int> numbers;  // the shots stored
        int holds = 0;             // shots and skips the unit holds
    };
    using LaneRelay = std::pair<int, int>;
    void Announce(const LaneRelay& at, const Shots& shots);
    // The shots on the disk count as stored: their lanes' counters move and
    // their rows are painted.
    void ShowStored(const std::map<LaneRelay, Shots>& stored);
    // The shot file and then the cards' file reach the disk; true when both
    // did. A refusal abandons the files after it in the take, and names the
    // file refused.
    bool CloseShotsAndCards(bool& activeAbandoned, std::string& refused);
    // Then the active records, unless a refusal before abandoned them; true
    // when they reached the disk.
    bool CloseActive(bool abandoned, std::string& refused);
    // What follows the take's flush: the lanes whose shots were stored wait
    // for their result files; when the shot file or the cards could not be
    // written, the lanes read what the disk has.
    void Finish(const std::map<LaneRelay, Shots>& stored, bool shotsStored, bool activeStored,
                const std::string& refused);
    // The take's flush ended (Settle's first half). True when none is pending.
    bool SettleFlush(bool wait);
    // The result files put in place are settled, and those waiting are made.
    void SettleOffice(bool wait);
    // The result files of the lanes waiting are made and handed to the office
    // thread, unless it still puts earlier ones in place, or the record files
    // are not as the disk has them (a take open or flushing).
    void ExportWaiting();
    // Result files the disk refused are made again a while later (now: when
    // everything is to reach the disk), from the cards as they are then,
    // until it takes them.
    void OweResults(const ResultsExchange::RelayLanes& unsent);
    void ResendOwedResults(bool now);
    // Ready for the next take.
    void Done();
    // Takes the disk's refusal off the status bar once nothing it refused is
    // owed: the lanes' shots, the result files.
    void ClearDiskRefused();
    void FlushThread();
    void OfficeThread();
    // The lanes' cards and lists as the disk has them, after a take that did
    // not reach it; the take's shots found there count as stored, the others
    // are owed by their units.
    void ReadListsAgain(const std::map<LaneRelay, Shots>& stored);

    RangeObjects& m_obj;
    FrameServices& m_services;
    ResultsExchange& m_exchange;
    LaneCards& m_cards;
    FileChecks& m_files;
    bool m_open = false;
    std::map<LaneRelay, Shots> m_stored;  // the take's stored shots, by lane and relay
    CBVLog m_log;

    // The flush thread and the take it flushes, the office thread and the
    // result files it puts in place. The gate is the three files'. The window
    // and the threads share no lock: the window wakes a thread through its
    // semaphore (a count and a wake-up, never a wait) and reads what the
    // thread did from flags the thread sets last, so a thread that holds
    // something while it waits for its turn on a CPU never holds the window.
    // What a flag stands for (the outcomes, the signal, the result files) is
    // written before it is set and read after it is seen.
    FileGate m_gate;
    std::thread m_thread;
    std::thread m_office;
    std::counting_semaphore<> m_flushWake{0};
    std::counting_semaphore<> m_officeWake{0};
    std::atomic<bool> m_quit{false};         // the threads end
    bool m_pending = false;                  // a take's flush asked for and not yet settled
    std::atomic<bool> m_flushAsked{false};   // the thread is to flush
    bool m_gateHanded = false;               // and holds the files' gate the window handed it
    std::atomic<bool> m_shotsDone{false};    // the thread closed the shot file
    std::atomic<bool> m_flushDone{false};    // the thread closed both files
    bool m_shotsShown = false;  // the window counted the flushing take's shots
    bool m_shotsStored = false;
    bool m_activeStored = false;
    std::string m_refused;  // the file the disk refused, of the flushing take
    bool m_refusalShown = false;  // the status bar tells that the disk refuses
    bool m_tookWhole = false;     // a take reached the disk whole since it did
    std::function<void()> m_flushSignal;    // tells the window the flush thread is done
    std::function<void()> m_officeSignal;   // and the office thread
    std::map<LaneRelay, Shots> m_flushing;  // the flushing take's shots

    std::vector<std::pair<int, int>> m_exports;  // relay and lane of the result files waiting to be made
    ResultsExchange::RelayLanes m_owed;          // refused by the disk, to be made again
    int64_t m_owedDueUs = 0;                     // when
    bool m_placing = false;                 // the window handed result files to the office thread
    std::atomic<bool> m_commitAsked{false};  // the office thread is to put them in place
    std::atomic<bool> m_commitDone{false};   // and did
    ResultsExchange::ShotResults m_results;  // the result files the office thread puts in place
    std::vector<int> m_placed;               // how each went
};
