#pragma once
// The exchange with the results program: results written to the exchange
// folder after each stored shot or on command, and the shooters' names taken
// from it onto the lanes' cards.
#include "foundation/files/BVLog.h"
#include "foundation/files/LogRepeats.h"

#include "platform/files/ReplaceBatch.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBVExch;
struct RangeObjects;
class FrameServices;

class ResultsExchange {
public:
    ResultsExchange(RangeObjects& objects, FrameServices& services);
    ~ResultsExchange();

    // Exports the results of relays first..last (0..0 each lane's own) from
    // the first lane on, at most `shooters` (0: all), into the folder given
    // (the exchange folder when none); 0 when exported, else -1.
    int SendResults(int firstRelay, int lastRelay, int firstLane, int shooters, const char* folder = nullptr);
    // The results of the lanes' shots just stored, each pair a relay and a
    // lane, put in place together after each is flushed, the folder once. A result
    // file the results program rewrote meanwhile is written again by
    // itself, over what it wrote. The lanes whose files could not be
    // written either way (the disk refused them), to be sent again later.
    using RelayLanes = std::vector<std::pair<int, int>>;
    RelayLanes SendShotResults(const RelayLanes& relayLanes);
    // The same in three steps, so that the flushes can wait on another
    // thread: the files made (reading the competition), put in place (the
    // batch's Commit, which touches nothing else), and those another writer
    // changed meanwhile written again.
    struct ShotResults {
        std::unique_ptr<platform::ReplaceBatch> batch;  // null or empty: nothing to put in place
        std::vector<std::pair<int, int>> relayLanes;
        std::vector<std::pair<size_t, size_t>> staged;  // each lane's files in the batch
    };
    ShotResults StageShotResults(const std::vector<std::pair<int, int>>& relayLanes);
    RelayLanes ShotResultsPlaced(const ShotResults& made, const std::vector<int>& results);
    // The export of the send results command.
    void SendOfficeResults();
    // Takes the shooters' names from the results program: every active lane,
    // or the one lane given; 1 when imported.
    int ImportNames(int laneLimit);

private:
    // The status bar names a missing exchange folder at every shot; the log
    // names it once, until the folder is usable again.
    void FolderMissing(const std::string& folder);

    RangeObjects& m_obj;
    FrameServices& m_services;
    CBVLog m_log;
    std::string m_missingFolder;  // the folder logged as missing, empty when none
    // The import runs after every file change, the export after every shot:
    // a failure that repeats in them (a names folder that is no range
    // folder) is logged once, then with its count.
    LogRepeats m_repeats;
    // Kept from one export to the next: the export after every stored shot
    // finds the competition's files open.
    std::unique_ptr<CBVExch> m_export;
};
