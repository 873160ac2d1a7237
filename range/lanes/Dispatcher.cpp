#include "range/lanes/Dispatcher.h"

#include "line/BVSerCom.h"
#include "platform/system/TraceMarks.h"
#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"
#include "range/base/TickCounters.h"
#include "range/lanes/LaneCards.h"
#include "range/lanes/LaneRecords.h"
#include "range/lanes/LineChannels.h"
#include "range/lanes/ShotTake.h"
#include "range/lanes/TargetMessages.h"

#include <cstdio>
#include <cstring>

Dispatcher::Dispatcher(RangeObjects& objects, FrameServices& services, TickCounters& tick, LineChannels& channels,
                       LaneRecords& records, LaneCards& cards, ShotTake& take, DispatchReceivers& receivers)
    : m_obj(objects), m_services(services), m_tick(tick), m_channels(channels), m_records(records), m_cards(cards),
      m_take(take), m_receivers(receivers)
{
}

int Dispatcher::DispatchMessages()
{
    LogRepeatScope folding(m_obj.logRepeats);
    platform::trace_marks::Put(platform::trace_marks::kTakeCalled);
    // The take before is still on its way to the disk: the messages wait
    // with the lines, in order, and the flush's end calls the window again.
    if (!m_take.Settle(false))
        return 0;
    int sweepsWithMessages = 0;
    int taken = 0;
    // A print request that ended the take before waited for its shots to
    // reach the disk: it reads them.
    if (m_afterTake) {
        std::unique_ptr<LineMessage> m = std::move(m_afterTake);
        ++taken;
        Dispatch(m->portIndex, *m);
    }
    // One message per channel and sweep, so a busy channel cannot starve the
    // others, and a bounded number of sweeps keeps the tick short.
    bool tookWhole = true;
    for (int sweep = 0; sweep < kMaxSweeps && tookWhole; ++sweep) {
        bool found = false;
        for (int k = 0; k < static_cast<int>(m_obj.ports.size()) && tookWhole; ++k) {
            PortRecord& p = m_obj.ports[k];
            if (p.type == PortRecord::kOutsideSystem || p.state != PortState::Open || !p.line)
                continue;
            std::unique_ptr<LineMessage> m = p.line->GetMsg();
            if (!m)
                continue;
            if (PortRecord::IsUsb(p.type))
                p.line->CountReceived();
            m_tick.MessageCame();
            m->portIndex = static_cast<uint8_t>(k);
            found = true;
            ++taken;
            if (!JoinTake(*m)) {
                // The take went to the disk; the rest stays with the lines.
                m_afterTake = std::move(m);
                tookWhole = false;
                break;
            }
            Dispatch(k, *m);
        }
        if (!found)
            break;
        ++sweepsWithMessages;
    }
    m_take.End();
    AskAfterThrownMessages();
    // Rating the lines costs a pass over every lane; under load it waits.
    if (sweepsWithMessages <= 1)
        m_channels.UpdateLineStatus();
    // A line signals only the message that finds its queue empty: what the
    // sweeps left is taken at the window's next turn, not left to wait for a
    // tick (which a long command's pause or a stopped timer may hold back).
    if (sweepsWithMessages == kMaxSweeps)
        if (std::function<void()> signal = m_services.MessageSignal())
            signal();
    return taken;
}

void Dispatcher::AskAfterThrownMessages()
{
    // Every lane a line serves, in the competition or not: a shot of any
    // lane on a card is stored.
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        LaneBlock& b = m_obj.lanes[lane];
        const PortRecord& p = m_obj.ports[b.channel];
        if (!PortRecord::IsLine(b.channelType) || p.state != PortState::Open || !p.line)
            continue;
        const LaneSlot* slot = p.line->GetLaneSlot(lane);
        // Two lanes can map to one slot; only the lane registered there owns its counters.
        if (!slot || !slot->active.load() || slot->targetAddress.load() != lane)
            continue;
        const uint32_t thrown = slot->thrownMessages.load(std::memory_order_relaxed);
        if (thrown == b.thrownSeen)
            continue;
        b.thrownSeen = thrown;
        if (OnTheLanesCard(b)) {
            BV_LOG(m_log, 70, "A message of lane %d was thrown away: its unit is asked for its shots", lane);
            m_receivers.AskPastTheCard(lane);
        }
    }
}

// What the lanes write (shots, series, card states) goes into the take; a
// card print, which may take its time, gets the files free first.
bool Dispatcher::JoinTake(const LineMessage& m)
{
    const int lane = LaneOf(m);
    const int command = CommandOf(m);
    const bool fetching = LaneTable::IsLane(lane) && m_obj.lanes[lane].fetchRunning;
    if (command == Msg::kMonitorPrint || (command == Msg::kShot && fetching)) {
        const bool wasOpen = m_take.IsOpen();
        m_take.End();
        // On the flush thread the take's files are the thread's until they
        // are on the disk: the print waits for it rather than the window.
        return !wasOpen || m_take.Settle(false);
    }
    m_take.Begin();
    return true;
}

void Dispatcher::Dispatch(int channel, const LineMessage& m)
{
    LogRepeatScope folding(m_obj.logRepeats);
    const PortRecord& p = m_obj.ports[channel];
    ChannelView view{channel, p.type, p.firstLane, p.lastLane};
    int lane = LaneOf(m);
    int laneType = LaneTable::IsLane(lane) ? m_obj.lanes[lane].channelType : 0;
    switch (CheckOrigin(m, view, laneType)) {
    case Origin::Accepted:
        break;
    case Origin::NotForUs:
        return;
    case Origin::IllegalLane:
        BV_LOG(m_log, 90, "Illegal Lane");
        return;
    case Origin::InactiveLane:
        BV_LOG(m_log, 90, "Inactive Lane for this port");
        return;
    case Origin::ForeignChannel:
        BV_LOG(m_log, 90, "Illegal Com port %d vs %d", p.type, laneType);
        return;
    }

    LaneBlock& b = m_obj.lanes[lane];
    // Whatever it sends, the lane's unit has answered.
    ++b.startupMessages;
    if (b.lineStatus != LineStatus::kAnswers) {
        m_services.RedrawRow(lane);
        b.lineStatus = LineStatus::kAnswers;
    }
    int command = CommandOf(m);
    if (!IsLongEnough(m)) {
        m_services.ShowStatusKey("IDS_WRN_ILLEGAL_MSG");
        BV_LOG(m_log, 90, "Msg(%02X) too short (%d) at lane %d", command, m.data[0], lane);
        return;
    }

    switch (command) {
    case Msg::kShot:
        m_receivers.OnShotMsg(m);
        break;
    case Msg::kLiftState:
        // The lift reports '6' to '8'; the lane keeps the position it stands for.
        switch (m.data[5]) {
        case '6': b.liftPosition = '3'; break;
        case '7': b.liftPosition = '4'; break;
        case '8': b.liftPosition = '5'; break;
        default: b.liftPosition = 0; break;
        }
        break;
    case Msg::kLight:
        b.pendingMode = 0;
        m_services.OnLightMsg(m);
        break;
    case Msg::kMonitorPrint:
        m_receivers.OnMonitorPrintMsg(m);
        break;
    case Msg::kUnitVersion:
    case Msg::kUnitStatus:
        m_services.OnUnitMsg(m);
        break;
    case Msg::kSensitivity:
        b.sensitivity = static_cast<int16_t>(m.data[6] + 1);
        break;
    case Msg::kLaneNotice:
    case Msg::kLaneNotice2: {
        char text[40];
        std::snprintf(text, sizeof text, "Lane=%d Msg=%02X ", lane, command);
        m_services.ShowStatusText(text);
        break;
    }
    case Msg::kSeriesChange:
        m_receivers.SendLaneText(lane, m.data[6], false);
        break;
    case Msg::kLaneRefresh:
        m_cards.RecomputeLane(lane);
        m_services.RedrawRow(lane);
        break;
    case Msg::kModeAck:
        // The target has its mode: no more repeats for this lane.
        b.pendingMode = 0;
        break;
    case Msg::kLaneState:
        OnLaneState(lane, m);
        break;
    case Msg::kShotFile:
        OnShotFile(lane, m);
        break;
    default:
        // 'P', 0x90 and 0x94 only tell that the lane is there.
        break;
    }
    m_services.RefreshPanel();
    m_services.RedrawRow(lane);
    // After the message itself: a shot it brought is on the card already.
    if (!b.reported && PortRecord::IsLine(p.type) && OnTheLanesCard(b)) {
        b.reported = 1;
        // A shot message tells how many shots the unit holds, and the gaps
        // up to there are asked for already; other reports tell nothing of
        // the shots, so the unit is asked.
        if (command != Msg::kShot)
            m_receivers.AskPastTheCard(lane);
    }
}

// Only a unit known to shoot the lane's relay of the open competition is
// asked for shots: one still on another card would answer with that card's
// shots, refused here, or in practice move the lane to its relay.
bool Dispatcher::OnTheLanesCard(const LaneBlock& b) const
{
    const int competition = m_obj.CompetitionNumber();
    return competition >= 0 && b.active.relay != 0 && b.targetRelay == b.active.relay &&
           b.targetCompetition == competition;
}

void Dispatcher::OnLaneState(int lane, const LineMessage& m)
{
    LaneBlock& b = m_obj.lanes[lane];
    LaneStateMsg s = LaneStateMsg::Parse(m);
    b.targetRelay = static_cast<int16_t>(s.relay);
    const uint8_t seriesBefore = b.active.seriesState;
    m_records.WriteActive(lane, static_cast<uint8_t>(s.series));
    // The lane's row shows the series the target is on now with that
    // series' shots and sum (a unit started afresh is on series 1 again).
    if (b.active.seriesState != seriesBefore)
        m_cards.RecomputeLane(lane);
    b.targetState = static_cast<int16_t>(s.state);
    b.targetCompetition = static_cast<int16_t>(s.competition);
    b.targetField16 = static_cast<int16_t>(s.field16);

    int competition = m_obj.CompetitionNumber();
    CDataComp& comp = m_obj.comp;
    // In the practice competition, and on a lane outside the competition, the
    // target's own card is the lane's card.
    if ((competition == 0 || !b.enabled) && comp.IsOpen()) {
        b.card.relay = static_cast<int16_t>(s.relay);
        b.card.lane = static_cast<int16_t>(lane);
        if (comp.GetCard(b.card, 1) >= 0) {
            b.card.targetType = static_cast<uint8_t>(CTargetTypes::FromTargetCode(s.targetCode));
            if (s.extended) {
                b.card.valueSystem = static_cast<uint8_t>(s.valueSystem);
                b.card.cardValue2 = s.cardValue2;
                b.card.cardValue = s.cardValue;
                b.card.targetComp = static_cast<uint8_t>(s.competition);
                std::memcpy(b.card.cardData, s.cardData, sizeof b.card.cardData);
                b.card.sensitivity = static_cast<uint8_t>(s.sensitivity);
            }
            CardRecord stored = b.card;
            if (comp.StartNumberMode())
                stored.lane = 0;
            if (comp.CardFile().WriteRecKey(&stored) != 0)
                BV_LOG(m_log, 80, "Failed to write card %d:%d", stored.relay, lane);
        }
    }

    // While the start-up question or the exit countdown waits for the
    // targets, each lane tells whether it fits the competition. A unit heard
    // first after the start-up question closed (switched on late, or its
    // lane state queued behind a long line of held shots) tells it too, and
    // one on another competition or relay is asked about then.
    QuestionBox& question = m_services.Questions();
    AskState asking = question.Asking();
    auto difference = [&] {
        return StartupDifference(b.startupDifference, competition == 0, b.enabled != 0, s.state, s.relay,
                                 b.active.relay, s.competition, competition);
    };
    if (asking == AskState::Startup || asking == AskState::ExitCountdown) {
        b.startupDifference = difference();
        FollowLaneAnswers(m_obj.lanes, question, m_tick, true);
    } else if (asking == AskState::None && b.startupWatched && m_obj.lanes.IsActive(lane)) {
        b.startupDifference = difference();
        if (b.startupDifference & kStartupOtherStand)
            question.AskLate();
    }
    b.startupWatched = false;
    if (s.sendOverview)
        m_records.SendCardOverview(lane);
}

void Dispatcher::OnShotFile(int lane, const LineMessage& m)
{
    int relay = (m.data[6] << 8) | m.data[7];
    int count = m.data[9];
    // The target's count belongs to the card of its relay; on another card
    // it would mark gaps where that card has none.
    if (relay != m_obj.lanes[lane].card.relay) {
        BV_LOG(m_log, 80, "Shot file of relay %d ignored at lane %d with relay %d", relay, lane,
               m_obj.lanes[lane].card.relay);
        return;
    }
    m_records.ReloadShotRecord(relay, lane, count);
    m_receivers.RequestMissingShots(lane);
}
