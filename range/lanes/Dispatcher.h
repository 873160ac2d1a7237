#pragma once
// The receive dispatcher: every message the line channels took from the
// target units is checked for where it comes from and for its length, and
// handed to the handler of its command byte. What the lanes say of
// themselves it keeps in the lane table, their records and their cards; the
// shots, the lane texts and a monitor's print request go up to their owners
// through DispatchReceivers, the dialogs' messages to the frame.
#include "foundation/files/BVLog.h"
#include "line/LineMessage.h"

#include <cstdint>
#include <memory>

struct RangeObjects;
struct LaneBlock;
class FrameServices;
class LaneCards;
class LaneRecords;
class LineChannels;
class ShotTake;
class TickCounters;

// The owners above the lanes of what the dispatcher hands on: the shot
// intake and the card print.
class DispatchReceivers {
public:
    virtual ~DispatchReceivers() = default;
    virtual void OnShotMsg(const LineMessage& m) = 0;
    // 'Y': a lane's monitor asks for its card to be printed, or aborts.
    virtual void OnMonitorPrintMsg(const LineMessage& m) = 0;
    virtual void RequestMissingShots(int lane) = 0;
    // The lane's first report since its line opened from a unit on the
    // lane's card (a shot message aside, which tells what its unit holds),
    // and a message of the unit its line threw away unanswered: its unit is
    // asked for the shots it holds beyond the card's last.
    virtual void AskPastTheCard(int lane) = 0;
    virtual void SendLaneText(int lane, int series, bool force) = 0;
};

class Dispatcher {
public:
    // The dispatcher takes at most this many messages per channel and call.
    static constexpr int kMaxSweeps = 6;

    Dispatcher(RangeObjects& objects, FrameServices& services, TickCounters& tick, LineChannels& channels,
               LaneRecords& records, LaneCards& cards, ShotTake& take, DispatchReceivers& receivers);

    // Takes what the open channels received, a message per channel in turn;
    // the shots among them are stored in one take (ShotTake). The number of
    // messages taken.
    int DispatchMessages();
    // A message taken from its line waits for the take before it to reach
    // the disk (DispatchMessages takes it first once it did).
    bool HoldsMessage() const { return m_afterTake != nullptr; }
    // Checks and handles one message as taken from a channel.
    void Dispatch(int channel, const LineMessage& m);

private:
    // False when the message is to wait for the take it ended to reach the
    // disk (a print request reads what the take stored).
    bool JoinTake(const LineMessage& m);
    // Asks each unit on the lane's card whose line threw a message of it
    // away since the last look: the unit may have taken the acknowledgement
    // of the burst for its own and hold the message (a shot) for sent.
    void AskAfterThrownMessages();
    void OnLaneState(int lane, const LineMessage& m);
    void OnShotFile(int lane, const LineMessage& m);
    bool OnTheLanesCard(const LaneBlock& b) const;

    RangeObjects& m_obj;
    FrameServices& m_services;
    TickCounters& m_tick;
    LineChannels& m_channels;
    LaneRecords& m_records;
    LaneCards& m_cards;
    ShotTake& m_take;
    DispatchReceivers& m_receivers;
    std::unique_ptr<LineMessage> m_afterTake;  // taken, waiting for the take before it
    CBVLog m_log;
};
