#pragma once
// Shot intake: a shot from a target unit's message onto the shooting card
// and into the shot file, the gaps asked for again, the card summary by which
// the lane's monitor compares its card with ours, and the lane text when a
// series is complete.
#include "foundation/files/BVLog.h"
#include "line/LineMessage.h"
#include "range/shots/HeldShots.h"

#include <string>

struct RangeObjects;
struct ShotRecord;
struct ShotMessage;
class FrameServices;
class TickCounters;
class LaneCommands;
class LaneRecords;
class LaneCards;
class FileChecks;
class ShotTake;

class ShotIntake {
public:
    // Ticks: a warning stays in the status bar for 30 s, a lost shot's for 5 s;
    // a lane's card summary follows 20 s after its last shot or request.
    static constexpr int kWarningTicks = 150;
    static constexpr int kLostShotTicks = 25;
    static constexpr int kCardSummaryTicks = 100;

    struct Links {
        LaneCommands& commands;
        LaneRecords& records;
        LaneCards& cards;
        FileChecks& files;
        // Stores the shot's counter and exports its results once its take is on the disk.
        ShotTake& take;
    };
    ShotIntake(RangeObjects& objects, FrameServices& services, TickCounters& tick, const Links& parts);

    // A shot message ('C') of a lane: a shot, or the state of the unit's
    // card. False for a shot the lane's monitor sends again while its card is
    // fetched for printing: that one is the print's (MonitorPrint).
    bool OnShotMsg(const LineMessage& m);
    // Stores a shot of the lane's relay on its card and in the shot file;
    // the record is the caller's.
    void StoreShot(int relay, int lane, ShotRecord& shot);
    // Asks the lane's target for the next shots missing on its card; tells
    // the officer of a gap asked for in vain until its requests ran out.
    void RequestMissingShots(int lane);
    // Asks the lane's target for the shots it holds beyond the card's last:
    // the first report of a lane after the lines opened finds so a shot the
    // line acknowledged but a killed program never stored.
    void AskPastTheCard(int lane);
    void SendCardSummary(int lane);
    // The competition's lane text to the lane's monitor once the lane's
    // series (0: its current one) is complete; again only when it changed,
    // unless forced.
    void SendLaneText(int lane, int series, bool force);
    // Per active lane, each tick: the shot timers, the requests for missing
    // shots and the card summary.
    void LaneWork();
    // Shot states and timers looked at by the lane work so far: with nothing
    // to ask for, a few a lane, however long a card may grow.
    long SlotsLooked() const { return m_slotsLooked; }

    // The shots the lanes could not take (another relay or competition),
    // stored when their lane comes to it (LaneWork), or put aside by the
    // officer, who has seen them.
    const HeldShots& Held() const { return m_held; }
    void PutHeldShotsAside();
    // The held shots' alert in the language now loaded, or for another
    // open competition.
    void ShowHeldShots();
    // The shots held when the range control last ran, from the range
    // folder's file, shown again; read only.
    void LoadHeldShots();

private:
    void Hold(int lane, const ShotMessage& s, const LineMessage& m);
    // Writes the held shots to their file, or removes it when none are held.
    void KeepHeldShots();
    // Tells the officer once that the held shots' file does not read (at the
    // start) or takes no write (while running): its name and fault.
    void TellHeldShotsFault(const std::string& fault, bool reading);
    // batched: a take of them is open, begun here when not.
    void TakeHeldShots(int lane, bool& batched);
    // A shot AddShot did not store: unless its slot holds a shot already,
    // the officer is told, and a unit on a line is asked for it again.
    void TellNotStored(int relay, int lane, int number);
    // The end of the shots the disk refused to store that the lane's card
    // still lacks (0 none); those it has now are owed no more.
    int ShotsOwed(int lane);
    // Tells the officer of every gap of the lane whose asking ran out.
    void TellGivenUpGap(int lane, const uint8_t* states);
    // "lane/shot" of every gap given up and still open, of all lanes.
    std::string OpenGapsText() const;
    // The shot request to all lines: shots first..last of the lane.
    void SendShotRequest(int lane, int first, int last);
    // The competition's text for the monitors when a series is complete.
    std::string LaneText();

    RangeObjects& m_obj;
    FrameServices& m_services;
    TickCounters& m_tick;
    Links m_links;
    CBVLog m_log;
    long m_slotsLooked = 0;
    HeldShots m_held;
    std::string m_heldFault;  // the held shots' file's fault last told; empty while it reads and takes writes
};
