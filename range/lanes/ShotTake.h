#pragma once
// The shots the window takes from the lines in one go reach the disk
// together. Each stored shot writes the lane's shot list and its active
// record, and each write under a lock of its own costs a flush: under a busy
// disk that is slower than the shots come. For a take the shot file and then
// the active records' file (the order every writer of both keeps) are held
// locked, so each is flushed once for the lot. Once the shot file is on the
// disk a shot counts as stored: its lane's card counter moves and its row is
// painted. The active records and the lanes' result files for the office
// (once per lane, from what is now on the disk) are written after that: on a
// busy disk each flush can take a tenth of a second, and the officer need
// not wait for the other programs' copies to see the shots. What the line
// acknowledged and a kill took before the take's end is asked for again from
// the unit, as a gap on its card.
#include "foundation/files/BVLog.h"

#include <cstdint>
#include <map>
#include <utility>

struct RangeObjects;
class FrameServices;
class ResultsExchange;

class ShotTake {
public:
    ShotTake(RangeObjects& objects, FrameServices& services, ResultsExchange& exchange);
    ~ShotTake();
    ShotTake(const ShotTake&) = delete;
    ShotTake& operator=(const ShotTake&) = delete;

    // Holds the competition's shot file and active records' file for the
    // shots that follow; nothing when a take is open already. False when
    // they cannot be held: the shots are then stored one by one.
    bool Begin();
    bool IsOpen() const { return m_open; }
    // A shot went onto the lane's card (counter: the list's new counter, 0
    // when nothing was stored); its relay's results are exported for the
    // office when asked. In a take this waits for the take's end.
    void Stored(int relay, int lane, int32_t counter, bool exportResults);
    // Ends the take: the files reach the disk, the results go out, and the
    // shots count as stored. Nothing when no take is open.
    void End();

private:
    struct Shots {
        int32_t counter = 0;  // the lane's list's latest
        bool exportResults = false;
    };
    using LaneRelay = std::pair<int, int>;
    void Announce(const LaneRelay& at, const Shots& shots);
    // The lanes' lists as the disk has them, after a take that did not reach it.
    void ReadListsAgain();

    RangeObjects& m_obj;
    FrameServices& m_services;
    ResultsExchange& m_exchange;
    bool m_open = false;
    std::map<LaneRelay, Shots> m_stored;  // the take's stored shots, by lane and relay
    CBVLog m_log;
};
