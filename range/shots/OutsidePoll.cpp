/*
 * Reads events from the outside scoring system's channels and turns them into lane states, control
 * answers and stored shots. PollOutsideSystem first brings each outside-system lane's target
 * fields in line with the range's card, then reads channels round-robin from where the last poll
 * stopped, hands each event to Handle and redraws the span of lanes touched. Handle dispatches on
 * the event code: status events mark a lane's line status, control events feed the startup and
 * exit questions through OnControl, and shot data goes to OnShot, which builds a ShotRecord,
 * scores it with ShotValue and stores it through the intake.
 */
#include "range/shots/OutsidePoll.h"

#include "foundation/comp/ShotTime.h"
#include "line/outside/CVI9001.h"
#include "platform/system/Clock.h"
#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"
#include "range/base/TickCounters.h"
#include "range/lanes/LaneRecords.h"
#include "range/lanes/LineChannels.h"
#include "range/shots/ShotIntake.h"
#include "range/shots/Simulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint16_t kStatus = 0x32;
constexpr uint16_t kStatusToo = 0x8032;
constexpr uint16_t kLaneNote = 0x805E;
constexpr uint16_t kRemoteBit = 0x200;
constexpr uint16_t kSighterBit = 0x800;

}  // namespace

OutsidePoll::OutsidePoll(RangeObjects& objects, FrameServices& services, TickCounters& tick, const Links& parts)
    : m_obj(objects), m_services(services), m_tick(tick), m_links(parts)
{
}

bool OutsidePoll::Enabled(int lane) const
{
    // Guards every index into lanes: lane numbers outside 1..kMaxLane, 0 for a channel without a
    // lane among them, count as not enabled.
    return lane >= 1 && lane <= CVI9001::kMaxLane && m_obj.lanes[lane].enabled;
}

int OutsidePoll::ShotValue(int r, int d, uint16_t fieldA, bool remote, int ownValue)
{
    // When d + 9 < 10 * r the value comes from r: r = 10, d = 80 gives 1000, or 1100 for a remote
    // shot with kRemoteBit set, and ownValue replaces it when both lie in the same hundred.
    // Otherwise d decides: d = 95 gives 1040, d = 96 gives 1150, and d below 1 gives 0.
    if (d + 9 < 10 * r) {
        int value = 100 * r;
        if (remote && (fieldA & kRemoteBit) && value >= 1000 && value <= 1099)
            value += 100;
        if (ownValue / 100 == value / 100)
            value = ownValue;
        return value;
    }
    if (d > 95)
        return 10 * d + 190;
    if (d >= 1)
        return 10 * d + 90;
    return 0;
}

void OutsidePoll::FollowLanes(CVI9001& vi)
{
    int competition = m_obj.CompetitionNumber();
    for (int lane = 1; lane <= CVI9001::kMaxLane; ++lane) {
        LaneBlock& b = m_obj.lanes[lane];
        if (!b.enabled || b.channelType != PortRecord::kOutsideSystem)
            continue;
        // Bit 0x80 of seriesState is cleared, and the row redrawn, only when it was set, so an
        // unchanged lane costs no redraw.
        if (b.active.seriesState & 0x80) {
            b.active.seriesState &= 0x7F;
            m_services.RedrawRow(lane);
        }
        // The target fields follow the card on every poll, so a changed relay or sensitivity
        // reaches the lane without any other call.
        b.targetCompetition = static_cast<int16_t>(competition);
        b.targetRelay = b.card.relay;
        b.sensitivity = b.card.sensitivity;
        b.targetState = 1;
        // While the outside system's state is 1 or lower, startupDifference is set by whether the
        // exit question is being asked, and the lane answers are brought up to date.
        if (vi.State() <= 1) {
            b.startupDifference = m_services.Questions().Asking() == AskState::Exit ? 1 : 0;
            FollowLaneAnswers(m_obj.lanes, m_services.Questions(), m_tick, false);
        }
    }
}

void OutsidePoll::PollOutsideSystem()
{
    CVI9001* found = m_links.channels.OutsideSystem();
    if (!found)
        return;
    CVI9001& vi = *found;
    FollowLanes(vi);

    int first = vi.ChFrom();
    // count is the number of channels in ChFrom..ChTo: 5..8 gives 4.
    int count = vi.ChTo() - first + 1;
    if (count <= 0)
        return;
    int lowest = 0, highest = 0;
    int events = 0;
    // m_nextChannel persists between polls, so reading resumes where the last poll stopped and
    // wraps to the first channel; the loop ends after count channels in a row gave nothing, or
    // after kMaxEvents events.
    for (int idle = 0; idle < count && events < kMaxEvents;) {
        if (m_nextChannel < first || m_nextChannel > vi.ChTo())
            m_nextChannel = first;
        int channel = m_nextChannel++;
        OutsideEvent e;
        // With MappedOnly, channels without a lane count as idle and are not read.
        if ((vi.MappedOnly() && vi.LaneOfChannel(channel) < 1) || vi.Get(channel, e) != 0) {
            ++idle;
            continue;
        }
        idle = 0;
        ++events;
        int touched = Handle(vi, channel, e);
        if (touched >= 1) {
            // Only lanes Handle reports as touched widen the redraw span; lowest stays 0 when none
            // were, and the redraw loop below then does nothing.
            lowest = lowest == 0 ? touched : std::min(lowest, touched);
            highest = std::max(highest, touched);
        }
    }
    // Every row from lowest to highest is redrawn, untouched lanes between them included.
    for (int lane = lowest; lane != 0 && lane <= highest; ++lane)
        m_services.RedrawRow(lane);
}

int OutsidePoll::Handle(CVI9001& vi, int channel, const OutsideEvent& e)
{
    int lane = vi.LaneOfChannel(channel);
    // mark sets the line status only for enabled lanes and returns the lane to redraw, or 0.
    auto mark = [&](int l, int status) {
        if (!Enabled(l))
            return 0;
        m_links.channels.MarkLane(l, static_cast<uint8_t>(status));
        return l;
    };
    switch (e.code) {
    case OutsideEvent::kData:
        switch (e.kind) {
        case 0:
        case 5:
            return mark(lane, LineStatus::kOutside);
        case 3:
            return OnShot(vi, channel, lane, e);
        case 8:
            if (vi.LogOn(channel))
                BV_LOG(m_log, 80, "%02d:%02d Group=%d", channel, lane, e.group);
            return mark(lane, LineStatus::kOutside);
        default:
            return 0;
        }
    case kStatus:
    case kStatusToo:
        // Kinds 0 and 2 map to named statuses; every other kind gives status 4.
        return mark(lane, e.kind == 0 ? LineStatus::kOutside : e.kind == 2 ? LineStatus::kNoContact : 4);
    case OutsideEvent::kDataToo:
    case OutsideEvent::kLaneReport:
        // These events carry their own lane, which is marked in place of the channel's.
        return mark(e.lane, LineStatus::kOutside);
    case OutsideEvent::kControl:
        OnControl(vi, channel, lane, e.kind);
        return 0;
    case OutsideEvent::kRowChange:
        // Returns the lane for a redraw, without marking a status, only for a length of at least 6
        // on a mapped lane.
        return e.length >= 6 && lane >= 1 ? lane : 0;
    case kLaneNote:
        return mark(lane, LineStatus::kOutside);
    default:
        return 0;
    }
}

void OutsidePoll::OnControl(CVI9001& vi, int channel, int lane, int status)
{
    AskState asking = m_services.Questions().Asking();
    // Control answers count only while the startup or exit-countdown question is asked.
    if (!Enabled(lane) || (asking != AskState::Startup && asking != AskState::ExitCountdown))
        return;
    LaneBlock& b = m_obj.lanes[lane];
    // With no competition open, a nonzero status adds bit 0x80 to the lane's value and a zero
    // status clears it; with a competition, status 0 sets exactly 0x80 and any other clears it.
    if (m_obj.CompetitionNumber() == 0)
        b.startupDifference = status != 0 ? static_cast<uint8_t>(b.startupDifference | 0x80) : 0;
    else
        b.startupDifference = status == 0 ? 0x80 : 0;
    FollowLaneAnswers(m_obj.lanes, m_services.Questions(), m_tick, true);
    if (vi.LogOn(channel))
        BV_LOG(m_log, 80, "%02d:%02d Styrt=%d", channel, lane, status);
}

int OutsidePoll::OnShot(CVI9001& vi, int channel, int lane, const OutsideEvent& e)
{
    m_tick.MessageCame();
    if (e.lane != lane)
        BV_LOG(m_log, 80, "%02d:%02d Mismatch for lane number = %d", channel, lane, e.lane);
    // A lane mismatch is only logged; the channel's lane decides whether the shot is used, and a
    // lane below 1 drops it.
    if (lane < 1)
        return 0;

    ShotRecord shot;
    std::memset(&shot, 0, sizeof shot);
    // The event's coordinates are held within a metre: micrometres fit.
    shot.x = static_cast<int32_t>(static_cast<int64_t>(e.x * 1000));
    shot.y = static_cast<int32_t>(static_cast<int64_t>(e.y * 1000));
    shot.data17 = static_cast<uint8_t>(e.number & 0xFF);
    shot.sensorA = static_cast<uint8_t>(e.fieldA % 8);
    shot.sensorB = shot.sensorC = shot.sensorD = 255;
    shot.data44 = 0x80;
    // e.value is read as hundredths of a second within one day: 4523456 gives 12:33:54.56.
    uint32_t v = e.value;
    shot.hour = static_cast<uint8_t>((v % 8640000) / 360000);
    shot.minute = static_cast<uint8_t>((v % 360000) / 6000);
    shot.second = static_cast<uint8_t>((v % 6000) / 100);
    shot.hundredths = static_cast<uint8_t>(v % 100);
    StampShot(shot, platform::Now(), ShotStamp::Date);

    bool remote = vi.State() > 1;
    int targetType = m_links.simulation.EffectiveTargetType(lane);
    int64_t x = shot.x, y = shot.y;
    // distance is the floored micrometre distance from the centre, in millimetres, which ScoreRing
    // turns into the range's own value for the lane's effective target type.
    double distance = std::floor(std::sqrt(static_cast<double>(x * x + y * y))) * 0.001;
    int own = m_obj.targetTypes.ScoreRing(distance, targetType, m_obj.targetTypes.GetBulletRadius(targetType));
    int value = ShotValue(e.fieldB, e.fieldC, e.fieldA, remote, own);
    shot.value = static_cast<int16_t>(value);
    int64_t x10 = x / 10, y10 = y / 10;
    // The radius comes from coordinates cut to 10-micrometre steps: x = 3456, y = 0 gives 3450.
    shot.radius = static_cast<int32_t>(std::sqrt(static_cast<double>(x10 * x10 + y10 * y10)) * 10);
    // Logged when, for a remote shot, the remote bit and the value disagree: the bit set with a
    // value up to 1099, or clear with one above it.
    if (remote && (((e.fieldA & kRemoteBit) && value <= 1099) || (!(e.fieldA & kRemoteBit) && value > 1099)))
        BV_LOG(m_log, 80, "%02d:%02d[%04X] V=%d Score10=%d A=%04X", channel, lane, e.number, value, e.fieldC,
               e.fieldA);
    shot.state = 0x40;
    shot.data41 = static_cast<uint8_t>(lane);
    shot.flags = (e.fieldA & kSighterBit) ? 0x20 : 0x21;

    int touched = 0;
    if (Enabled(lane)) {
        LaneBlock& b = m_obj.lanes[lane];
        // The series comes from the channel's lane, while the store, line status and record below
        // go to the event's lane when that lane is enabled.
        shot.series = static_cast<uint8_t>(b.active.seriesState & 0x7F);
        shot.shotNumber = 0;
        shot.temperature = 12700;
        // The shot is the event lane's, as the outside system reported it.
        int eventLane = Enabled(e.lane) ? e.lane : lane;
        LaneBlock& eb = m_obj.lanes[eventLane];
        // Bit 0x80 of the event lane's seriesState is cleared before storing, and the active
        // record is written with the cleared state.
        eb.active.seriesState &= 0x7F;
        m_links.intake.StoreShot(eb.active.relay, eventLane, shot);
        eb.lineStatus = LineStatus::kOutside;
        m_links.records.WriteActive(eventLane, eb.active.seriesState);
        touched = lane;
    }
    // When value and own differ after dividing by 10 the shot is always logged; otherwise only
    // when the channel's logging is on.
    if (value / 10 != own / 10)
        BV_LOG(m_log, 80, "%02d:%02d: Shot[%d] X=%6.2f Y=%6.2f V=%2d (%2d)=>%4d  A=%04X MyVal=%4d", channel, lane,
               e.number, e.x, e.y, e.fieldB, e.fieldC, value, e.fieldA, own);
    else if (vi.LogOn(channel))
        BV_LOG(m_log, 80, "%02d:%02d: Shot[%d] X=%6.2f Y=%6.2f V=%d (%2d)=>%d  A=%04X", channel, lane, e.number, e.x,
               e.y, e.fieldB, e.fieldC, value, e.fieldA);
    // The channel's lane is returned for the redraw, even when the shot was stored on the event's
    // lane.
    return touched;
}
