/*
 * Rates and marks a lane's line status, reads a lane's exchange counters from its line slot, and
 * holds the lane table: one block per lane, indexed by lane number, with searches over the active
 * lanes and the assignment of lanes to the configured channels. RateLineStatus turns the counters
 * that ReadSlotCounts gives into the status the lane list shows, and MarkedLineStatus moves that
 * status towards pending when a command goes out. A lane counts as active only once AssignChannels
 * has given it a channel type and it is enabled.
 */
#include "range/base/LaneTable.h"

#include "line/BVSerCom.h"

#include <algorithm>
#include <iterator>

// A lane that has failed but never once succeeded in any direction is out of contact, whatever it
// was before. Otherwise the failure run picks a grade within the pending family if the old status
// was pending, else within the answering family. For example, old kAnswers with 35 failures gives
// kFailingLong, old kPending with 35 gives kPendingFailingLong, and 60 failures leave either as it
// was. kSimulated and the statuses from 10 up fall into the answering family.
uint8_t RateLineStatus(uint8_t old, const SlotCounts& c, bool shotWarning, int lineState)
{
    uint32_t f = c.failures;
    uint8_t status = old;
    bool neverGood = c.okReceive == 0 && c.okSend == 0 && c.okPoll == 0;
    bool someFailed = c.failedReceive != 0 || c.failedSend != 0 || c.failedPoll != 0;
    if (neverGood && someFailed) {
        status = LineStatus::kNoContact;
    } else if (old == LineStatus::kNoContact) {
        // Back after a loss: shown as waiting until a message proves it.
        if (f == 0)
            status = LineStatus::kPending;
    } else if (old >= LineStatus::kPending && old <= LineStatus::kPendingFailingLong) {
        if (f == 0)
            status = LineStatus::kPending;
        else if (f <= 20)
            status = LineStatus::kPendingFailing;
        else if (f <= 50)
            status = LineStatus::kPendingFailingLong;
        else if (f >= 100)
            status = LineStatus::kNoContact;
    } else {
        if (f == 0)
            status = LineStatus::kAnswers;
        else if (f <= 20)
            status = LineStatus::kFailing;
        else if (f <= 50)
            status = LineStatus::kFailingLong;
        else if (f >= 100)
            status = LineStatus::kNoContact;
    }
    // The warning replaces only a clean kAnswers. A lineState of 0 or 1 then overrides every
    // result, the warning included; other values leave the result as it is.
    if (status == LineStatus::kAnswers && shotWarning)
        status = LineStatus::kShotWarning;
    if (lineState == 0)
        status = LineStatus::kAdapterNotReady;
    else if (lineState == 1)
        status = LineStatus::kAdapterFirmware;
    return status;
}

// Returns false without touching out when the port is not open, has no line, or the lane's slot is
// inactive or registered to another address, so callers that need zeros on failure must clear out
// first.
bool ReadSlotCounts(const PortRecord& port, int lane, SlotCounts& out)
{
    if (port.state != PortState::Open || !port.line)
        return false;
    const LaneSlot* slot = port.line->GetLaneSlot(lane);
    if (!slot || !slot->active.load() || slot->targetAddress.load() != lane)
        return false;
    // Each counter is loaded on its own with relaxed order.
    out.failures = slot->consecutiveFailures.load(std::memory_order_relaxed);
    out.okReceive = slot->okReceive.load(std::memory_order_relaxed);
    out.okSend = slot->okSend.load(std::memory_order_relaxed);
    out.okPoll = slot->okPoll.load(std::memory_order_relaxed);
    out.failedReceive = slot->failedReceive.load(std::memory_order_relaxed);
    out.failedSend = slot->failedSend.load(std::memory_order_relaxed);
    out.failedPoll = slot->failedPoll.load(std::memory_order_relaxed);
    return true;
}

// In simulation, statuses 0 to 4 become kPending and the rest stay. Outside-system lanes take
// value as the status, with 1 giving kOutside. On a live line, an answering or simulated lane
// becomes kPending and a failing one becomes kPendingFailing; every other status is kept.
uint8_t MarkedLineStatus(uint8_t old, bool simulation, int channelType, int value)
{
    if (simulation)
        return old < LineStatus::kPendingFailing ? static_cast<uint8_t>(LineStatus::kPending) : old;
    if (channelType == PortRecord::kOutsideSystem)
        return value == 1 ? static_cast<uint8_t>(LineStatus::kOutside) : static_cast<uint8_t>(value);
    if (old == LineStatus::kSimulated || old == LineStatus::kAnswers)
        return LineStatus::kPending;
    if (old == LineStatus::kFailing)
        return LineStatus::kPendingFailing;
    return old;
}

// These are defined here, where CBVSerCom is a complete type, because the destructor and move
// assignment of the unique_ptr member need the full type.
PortRecord::PortRecord() = default;
PortRecord::~PortRecord() = default;
PortRecord::PortRecord(PortRecord&&) noexcept = default;
PortRecord& PortRecord::operator=(PortRecord&&) noexcept = default;

// There is one block more than the last lane, so lane numbers index directly; block 0 lies outside
// every loop from kFirstLane.
LaneTable::LaneTable() : m_blocks(kLastLane + 1) {}

void LaneTable::ResetAll()
{
    for (LaneBlock& block : m_blocks)
        block.Reset();
}

bool LaneTable::IsActive(int lane) const
{
    return IsLane(lane) && m_blocks[lane].channelType != 0 && m_blocks[lane].enabled != 0;
}

// A negative lane searches downward from the last lane and returns the highest match; any other
// lane starts just after itself, so 0 gives the lowest match. Finding none, or starting from lane
// 100, returns 0, which the callers' loops use as their end.
template <typename Test>
int LaneTable::Next(int lane, Test test) const
{
    if (lane < 0) {
        for (int l = kLastLane; l >= kFirstLane; --l)
            if (test(l))
                return l;
        return 0;
    }
    for (int l = lane + 1; l <= kLastLane; ++l)
        if (test(l))
            return l;
    return 0;
}

int LaneTable::NextActiveLane(int lane) const
{
    return Next(lane, [this](int l) { return IsActive(l); });
}

int LaneTable::NextLineLane(int lane) const
{
    return Next(lane, [this](int l) { return IsActive(l) && PortRecord::IsLine(m_blocks[l].channelType); });
}

void LaneTable::AssignChannels(const PortTable& ports)
{
    for (int lane = kFirstLane; lane <= kLastLane; ++lane) {
        LaneBlock& b = m_blocks[lane];
        b.channel = 0;
        b.channelType = 0;
        b.enabled = 0;
        // The enabled flag and the target's relay and competition go back to unknown too, so the
        // lane is not active until something enables it again.
        b.lineStatus = LineStatus::kNoContact;
        b.targetRelay = -1;
        b.targetCompetition = -1;
        // Lines opened afresh: every gap gets its requests anew, and each
        // lane's first report asks for what its unit holds beyond the card.
        b.reported = 0;
        b.thrownSeen = 0;
        std::fill(std::begin(b.shotAsks), std::end(b.shotAsks), uint8_t{0});
        // Later channels overwrite earlier ones, so where two configured ranges overlap the higher
        // channel index wins. A lane that no channel serves keeps channel 0 and type 0, and is
        // never active.
        for (int k = 0; k < static_cast<int>(ports.size()); ++k) {
            if (ports[k].Serves(lane)) {
                b.channel = static_cast<uint8_t>(k);
                b.channelType = ports[k].type;
            }
        }
    }
}
