// Shot intake: a shot from a target unit's message onto the shooting card
// and into the shot file, the gaps asked for again, the card summary by which
// the lane's monitor compares its card with ours, the lane text when a series
// is complete, and the sums the twin lane's monitor shows shot by shot.
#include "range/shots/ShotIntake.h"

#include "foundation/comp/FileFaults.h"
#include "foundation/files/RecordFileEnd.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/system/TraceMarks.h"
#include "platform/system/Clock.h"
#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"
#include "range/base/StatusText.h"
#include "range/base/TickCounters.h"
#include "range/lanes/Commands.h"
#include "range/lanes/FileChecks.h"
#include "range/lanes/LaneCards.h"
#include "range/lanes/LaneCommands.h"
#include "range/lanes/LaneRecords.h"
#include "range/lanes/ShotTake.h"
#include "range/shots/ShotMessage.h"
#include "range/shots/ShotRequests.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string>

ShotIntake::ShotIntake(RangeObjects& objects, FrameServices& services, TickCounters& tick, const Links& parts)
    : m_obj(objects), m_services(services), m_tick(tick), m_links(parts)
{
}

bool ShotIntake::OnShotMsg(const LineMessage& m)
{
    const uint8_t* d = m.data;
    int lane = d[4];
    if (!LaneTable::IsLane(lane)) {
        // The twin lane's monitor echoes what it shows; that is no shot.
        if (lane != m_obj.CompInt(CompSettings::kTwinLane))
            m_services.ShowStatusFor("IDS_WRN_ILLEGAL_LANE", kWarningTicks);
        return true;
    }
    LaneBlock& b = m_obj.lanes[lane];
    ShotMessage s = ShotMessage::Parse(d);
    platform::trace_marks::Put(platform::trace_marks::kDispatched, lane * 1000 + s.shotNumber);
    b.targetRelay = static_cast<int16_t>(s.relay);
    b.targetCompetition = static_cast<int16_t>(s.competition);

    if (s.kind == ShotMessage::kRepeated && b.fetchRunning)
        return false;
    int competition = m_obj.CompetitionNumber();
    if (s.competition != competition) {
        // Not stored and not confirmed beyond the line's own acknowledgement:
        // the unit keeps the shot, and so do we, in the officer's sight.
        BV_LOG(m_log, 80, "Illegal Competition at Lane=%d Msg=%d BVLeder=%d", lane, s.competition, competition);
        m_services.ShowStatusFor("IDS_WRN_ILLEGAL_COMP", kWarningTicks);
        Hold(lane, s, m);
        return true;
    }
    if (s.relay != b.active.relay) {
        if (competition != 0) {
            BV_LOG(m_log, 80, "Illegal relay at Lane=%d Msg=%d BVLeder=%d", lane, s.relay, b.active.relay);
            m_services.ShowStatusFor("IDS_WRN_ILLEGAL_RELAY", kWarningTicks);
            Hold(lane, s, m);
            return true;
        }
        // In the practice competition the lane follows its shooter's relay.
        CDataComp::ClearCard(b.card);
        b.card.relay = static_cast<int16_t>(s.relay);
        b.card.lane = static_cast<int16_t>(lane);
        m_links.cards.TakeLaneSettings(lane);
        m_links.cards.StoreLaneSettings(lane);
        m_obj.comp.GetCard(b.card, 1);
        m_obj.comp.ReadActive(lane, b.active);
    }
    b.active.seriesState = static_cast<uint8_t>(s.currentSeries);

    if (!s.IsShot()) {
        m_links.take.Holds(s.relay, lane, s.cardCount);
        m_links.records.ReloadShotRecord(s.relay, lane, s.cardCount);
        m_links.records.WriteActive(lane, b.active.seriesState);
        m_services.RedrawRow(lane);
        SendLaneText(lane, 0, true);
        RequestMissingShots(lane);
        return true;
    }

    b.cardCountdown = kCardSummaryTicks;
    if (s.series < 1 || s.series > CDataComp::kMaxSeries || s.shotNumber < 1 || s.shotNumber > CDataComp::kSlots) {
        m_services.ShowStatusFor("IDS_WRN_ILLEGAL_SHOT", kWarningTicks);
        return true;
    }
    // The shot arrived: it is not asked for again.
    b.shotTimers[s.shotNumber - 1] = 0;
    if (s.kind == ShotMessage::kRepeated)
        m_services.ShowStatusFor("IDS_WRN_FETCH_SHOT", kWarningTicks);

    ShotRecord shot = ShotMessage::ToShotRecord(d, platform::Now());
    // A shot from a unit holds its numbered place on the card whatever state
    // byte the unit sent. A free or skipped state would leave a hole that is
    // asked for again without end and overwritten by the next shot; any other
    // state takes a slot the store does not count, so the gap behind it could
    // never be filled and would be asked for about three times a second.
    shot.state = CDataComp::kSlotShot;
    b.shotWarning = (shot.flags & 0x200) && m_obj.RangeInt(RangeItems::kMotor) != 0;
    if (competition == 0) {
        b.active.seriesState = static_cast<uint8_t>(s.series);
        b.targetRelay = static_cast<int16_t>(s.relay);
        b.targetCompetition = static_cast<int16_t>(s.competition);
    }
    StoreShot(s.relay, lane, shot);
    m_links.take.Holds(s.relay, lane, s.cardCount);
    m_links.records.ReloadShotRecord(s.relay, lane, s.cardCount);
    RequestMissingShots(lane);
    m_links.records.WriteActive(lane, b.active.seriesState);
    return true;
}

void ShotIntake::Hold(int lane, const ShotMessage& s, const LineMessage& m)
{
    // A card state report holds nothing; a shot out of range is refused
    // whatever its relay.
    if (!s.IsShot() || s.series < 1 || s.series > CDataComp::kMaxSeries || s.shotNumber < 1 ||
        s.shotNumber > CDataComp::kSlots)
        return;
    if (!m_held.Hold(lane, s.competition, s.relay, s.shotNumber, m)) {
        BV_LOG(m_log, 80, "Lane %d holds too many shots for another relay: shot %d of relay %d dropped", lane,
               s.shotNumber, s.relay);
        return;
    }
    KeepHeldShots();
    ShowHeldShots();
}

void ShotIntake::KeepHeldShots()
{
    const int e = m_held.Empty() ? platform::RemoveFile(HeldShots::kFile)
                                 : platform::WriteFileAtomically(HeldShots::kFile, m_held.Bytes());
    if (e == 0 || (m_held.Empty() && e == ENOENT)) {
        m_heldFault.clear();
        return;
    }
    BV_LOG(m_log, 80, "HeldShots.bvd not written (error %d): the held shots are kept in memory only", e);
    // Something else in the file's place (a folder), or a folder the user may
    // not write: the officer learns that a restart would not bring the held
    // shots back.
    TellHeldShotsFault(OpenFault(e == ENOTEMPTY || e == EEXIST ? EISDIR : e), false);
}

void ShotIntake::TellHeldShotsFault(const std::string& fault, bool reading)
{
    if (fault == m_heldFault)
        return;
    m_heldFault = fault;
    const std::string named = RangeFileName(HeldShots::kFile) + ": " + fault;
    const std::string shown = FaultInWords(named, [this](const char* key) { return m_obj.Text(key); });
    m_services.Notice(m_obj.Text(reading ? "IDS_WRN_HELD_UNREAD" : "IDS_WRN_HELD_UNWRITTEN") + "\n" + shown);
}

void ShotIntake::LoadHeldShots()
{
    if (!platform::NameExists(HeldShots::kFile))
        return;
    // Bounded: a file of gigabytes in its place is no file of held shots.
    constexpr int64_t kMostBytes = 64 * 1024 * 1024;
    std::string bytes;
    int64_t size = 0;
    if (const int e = platform::ReadFileUpTo(HeldShots::kFile, bytes, kMostBytes, &size); e != 0) {
        const std::string fault =
            e == EFBIG ? FaultText(FaultKind::TooLarge, {static_cast<int>(kMostBytes / HeldShots::kShotBytes)})
                       : OpenFault(e);
        BV_LOG(m_log, 80, "HeldShots.bvd: %s: the shots held when the range control last ran are not read",
               fault.c_str());
        TellHeldShotsFault(fault, true);
        return;
    }
    if (!m_held.FromBytes(bytes)) {
        BV_LOG(m_log, 80, "HeldShots.bvd is damaged: %d held shots read", static_cast<int>(m_held.Shots().size()));
        const int cut = static_cast<int>(HeldShots::CutBytes(bytes));
        TellHeldShotsFault(cut > 0 ? CutRecordFault(cut, static_cast<int>(HeldShots::kShotBytes))
                                   : FaultText(bytes.size() < 8 ? FaultKind::NoHeader : FaultKind::Unreadable),
                           true);
    }
    BV_LOG(m_log, 80, "%d held shots wait from the last run", static_cast<int>(m_held.Shots().size()));
    ShowHeldShots();
}

void ShotIntake::ShowHeldShots()
{
    m_services.SetAlert(AlertSource::HeldShots, m_held.Alert(m_obj.CompetitionNumber()));
}

void ShotIntake::TakeHeldShots(int lane, bool& batched)
{
    if (!m_held.HeldFor(lane))
        return;
    const LaneBlock& b = m_obj.lanes[lane];
    std::vector<LineMessage> taken = m_held.TakeFor(lane, m_obj.CompetitionNumber(), b.active.relay);
    if (taken.empty())
        return;
    // The lanes' held shots, often a relay's first (new shot lists), go to
    // the disk together as the lines' do, off the window's thread.
    if (!batched && !m_links.take.IsOpen())
        batched = m_links.take.Begin();
    BV_LOG(m_log, 80, "Lane %d is on relay %d now: %d held shots stored", lane, b.active.relay,
           static_cast<int>(taken.size()));
    for (const LineMessage& m : taken)
        OnShotMsg(m);
    KeepHeldShots();
    ShowHeldShots();
}

void ShotIntake::PutHeldShotsAside()
{
    for (const HeldShots::Shot& s : m_held.Shots())
        BV_LOG(m_log, 80, "Held shot put aside by the officer: Lane=%d Competition=%d Relay=%d Shot=%d", s.lane,
               s.competition, s.relay, s.shotNumber);
    m_held.Clear();
    KeepHeldShots();
    ShowHeldShots();
}

void ShotIntake::StoreShot(int relay, int lane, ShotRecord& shot)
{
    LogRepeatScope folding(m_obj.logRepeats);
    if (!LaneTable::IsLane(lane))
        return;
    CDataComp& comp = m_obj.comp;
    LaneBlock& b = m_obj.lanes[lane];
    const CompOptions options(m_obj.CompText(CompSettings::kOptions));
    bool frameShot = options.IsOn(CompOptions::RemoveFrameShots) && (shot.flags & CDataComp::kFlagFrame);

    shot.displayPos = 0;
    shot.countingSeries = 0;
    shot.series &= 0x7F;
    if (m_obj.MarkKindSetting() <= 2)
        shot.flags |= CDataComp::kFlagShown;

    int32_t counter = 0;
    if (b.active.relay != 0) {
        // A lane whose card the disk refused to make gets it now.
        if (b.active.cardRec == 0)
            m_links.files.MakeLaneCard(lane, b.active.relay);
        int limit = m_obj.programs.GetSerieShots(shot.series, 0);
        bool hadList = b.card.shotRec != 0;
        counter = comp.AddShot(relay, lane, shot, &b.shots, limit, frameShot ? 1 : 0);
        if (counter == 0)
            TellNotStored(relay, lane, shot.shotNumber);
        if (!hadList) {
            // The card got its shot list with this shot.
            m_links.cards.ReadLaneCard(lane);
        }
        b.rowMark = 1;
        m_links.files.ReloadShots(false);
        m_links.files.RefreshChangedRows();
    } else {
        // A lane without a relay has no card to take the shot.
        m_services.ShowStatusFor("IDS_WRN_THROWSHOT", kLostShotTicks);
    }
    SendLaneText(lane, 0, false);
    // A burst of shots raises the shared change counters once.
    m_tick.fileTouchCountdown = TickCounters::kShotTouchTicks;
    const bool exportResults =
        m_obj.RangeInt(RangeItems::kResultsProgram) == 0 && options.IsOn(CompOptions::SendResultsAutomatically);
    m_links.take.Stored(relay, lane, shot.shotNumber, counter, exportResults);
}

void ShotIntake::TellNotStored(int relay, int lane, int number)
{
    LaneBlock& b = m_obj.lanes[lane];
    if (number < 1 || number > CDataComp::kSlots)
        return;
    // The same shot again, or another for a slot taken, is on the card
    // already; anything else the disk did not take (a refused flush, a file
    // another program held too long). A unit on a line is asked for it again.
    ShotListRecord list;
    if (m_obj.comp.ReadShots(relay, lane, list) == 0 && list.shots[number - 1].state == CDataComp::kSlotShot)
        return;
    m_links.take.TellDiskRefused(m_obj.comp.ShotFile().Path());
    // A damaged file refuses at once: named now, not at the next reload.
    m_links.files.LookForDamage();
    if (!PortRecord::IsLine(b.channelType))
        return;
    BV_LOG(m_log, 80, "Shot %d of lane %d not stored: asked for again", number, lane);
    const bool owedBefore = b.refusedShots.any();
    b.ShotRefused(relay, number);
    m_services.RedrawRow(lane);
    // The lane's total is not current now: the places go.
    if (!owedBefore)
        m_services.RankLanes();
}

void ShotIntake::RequestMissingShots(int lane)
{
    if (!LaneTable::IsLane(lane))
        return;
    LaneBlock& b = m_obj.lanes[lane];
    uint8_t states[CDataComp::kSlots];
    int32_t* timers = b.fetchRunning ? b.fetchTimers : b.shotTimers;
    int16_t& timersEnd = b.fetchRunning ? b.fetchTimersEnd : b.shotTimersEnd;
    const int owedEnd = b.fetchRunning ? 0 : ShotsOwed(lane);
    // The list ends at its first free slot, and nothing past it is looked
    // at: an idle range of 100 lanes copied 25,000 states a tick. A shot the
    // disk refused is owed like a gap, and so is every free slot before it:
    // the unit holds the shots up to it.
    for (int i = 0; i < CDataComp::kSlots; ++i) {
        states[i] = b.fetchRunning ? static_cast<uint8_t>(b.fetchStates[i]) : b.shots.shots[i].state;
        if (i < owedEnd && states[i] == ShotRequests::kFree)
            states[i] = ShotRequests::kSkipped;
        ++m_slotsLooked;
        if (states[i] == ShotRequests::kFree)
            break;
    }
    // The gaps of a card are counted while the lane shows it; a print
    // fetch asks for its shots as long as it runs.
    uint8_t* asks = nullptr;
    if (!b.fetchRunning) {
        if (b.asksRelay != b.active.relay) {
            std::fill(std::begin(b.shotAsks), std::end(b.shotAsks), uint8_t{0});
            b.asksRelay = b.active.relay;
        }
        asks = b.shotAsks;
        TellGivenUpGap(lane, states);
    }
    ShotRequest r = ShotRequests::Plan(states, timers, asks);
    if (r.first == 0)
        return;
    timersEnd = std::max<int16_t>(timersEnd, static_cast<int16_t>(r.last));
    b.cardCountdown = kCardSummaryTicks;
    SendShotRequest(lane, r.first, r.last);
}

int ShotIntake::ShotsOwed(int lane)
{
    LaneBlock& b = m_obj.lanes[lane];
    if (b.refusedShots.none())
        return 0;
    if (b.refusedRelay != b.active.relay) {
        // Another card on the lane: the unit's shots are of that one.
        b.refusedShots.reset();
        m_services.RedrawRow(lane);
        m_services.RankLanes();
        return 0;
    }
    int end = 0;
    for (int i = 0; i < CDataComp::kSlots; ++i) {
        if (!b.refusedShots.test(static_cast<size_t>(i)))
            continue;
        if (b.shots.shots[i].state == CDataComp::kSlotShot)
            b.refusedShots.reset(static_cast<size_t>(i));
        else
            end = i + 1;
    }
    if (b.refusedShots.none()) {
        m_services.RedrawRow(lane);
        m_services.RankLanes();
    }
    return end;
}

void ShotIntake::TellGivenUpGap(int lane, const uint8_t* states)
{
    LaneBlock& b = m_obj.lanes[lane];
    bool told = false;
    while (const int shot = ShotRequests::TakeGivenUp(states, b.shotTimers, b.shotAsks)) {
        BV_LOG(m_log, 80, "Shot %d of lane %d never came from its target", shot, lane);
        told = true;
    }
    if (!told)
        return;
    m_services.ShowStatusKeyText("IDS_WRN_GAP_OPEN", OpenGapsText());
    m_services.RedrawRow(lane);
}

std::string ShotIntake::OpenGapsText() const
{
    // Gaps given up a moment apart (a run of shots asked for together, two
    // lanes' units away at once) stay in sight beside each other: the text
    // names every gap given up that is still open, lane by lane.
    constexpr size_t kShown = 8;
    std::string text;
    size_t gaps = 0;
    for (int lane = m_obj.lanes.NextActiveLane(0); lane != 0; lane = m_obj.lanes.NextActiveLane(lane)) {
        const LaneBlock& b = m_obj.lanes[lane];
        if (b.asksRelay != b.active.relay)
            continue;
        uint8_t states[CDataComp::kSlots];
        for (int i = 0; i < CDataComp::kSlots; ++i)
            states[i] = b.shots.shots[i].state;
        for (int shot : ShotRequests::OpenGaps(states, b.shotAsks)) {
            if (gaps++ < kShown)
                text += (text.empty() ? "" : ", ") + std::to_string(lane) + "/" + std::to_string(shot);
        }
    }
    if (gaps > kShown)
        text += " +" + std::to_string(gaps - kShown);
    return text;
}

void ShotIntake::SendShotRequest(int lane, int first, int last)
{
    ShotRequestCmd c;
    c.lane = lane;
    c.first = first;
    c.last = last;
    c.fetching = m_obj.lanes[lane].fetchRunning != 0;
    LineMessage m;
    c.Build(m);
    // The request names its lane inside; every open line carries it.
    m_links.commands.SendCommand(0, m, Cmd::kEveryLine);
}

void ShotIntake::AskPastTheCard(int lane)
{
    if (!LaneTable::IsLane(lane))
        return;
    LaneBlock& b = m_obj.lanes[lane];
    if (b.active.relay == 0 || b.fetchRunning || !PortRecord::IsLine(b.channelType))
        return;
    // The shots after the card's last, as far as one request reaches: a
    // unit answers with those it holds, and sends nothing when it holds none.
    int count = 0;
    while (count < CDataComp::kSlots && b.shots.shots[count].state != CDataComp::kSlotFree)
        ++count;
    if (count >= CDataComp::kSlots)
        return;
    SendShotRequest(lane, count + 1, std::min(count + 1 + ShotRequests::kSpan, CDataComp::kSlots));
}

void ShotIntake::SendCardSummary(int lane)
{
    if (!LaneTable::IsLane(lane))
        return;
    LaneBlock& b = m_obj.lanes[lane];
    b.cardCountdown = 0;
    CardSummaryCmd c;
    c.lane = lane;
    if (b.fetchRunning) {
        c.kind = 1;
        c.fetching = true;
        c.relay = b.printRelay;
        c.printSeries = b.printSeries;
    } else if (b.cardCheckRequested) {
        CardCheck check = CardCheck::Of(b.shots);
        c.kind = 7;
        c.relay = b.active.relay;
        c.competition = m_obj.CompetitionNumber();
        c.shots = check.shots;
        c.shotsSum = b.shotsSum;
        c.checks = check.checks;
        b.cardCountdown = kCardSummaryTicks;
    } else {
        c.kind = 1;
    }
    LineMessage m;
    c.Build(m);
    m_links.commands.SendCommand(lane, m, Cmd::kEveryLine);
}

std::string ShotIntake::LaneText()
{
    std::string text = m_obj.CompText(CompSettings::kLaneText);
    if (text.size() > 31)
        text.resize(31);
    return text;
}

void ShotIntake::SendLaneText(int lane, int series, bool force)
{
    if (!LaneTable::IsLane(lane))
        return;
    LaneBlock& b = m_obj.lanes[lane];
    if (series == 0)
        series = b.active.seriesState & 0x7F;
    std::string text = LaneText();
    if (text.empty())
        return;
    // The text shows only once the series is complete.
    int shots = series >= 1 && series <= CDataComp::kMaxSeries ? m_obj.programs.GetSerieShots(series, 0) : 0;
    if (shots == 0 || b.shotsPerSeries[series] < shots)
        text.clear();
    if (!force && text == b.lastText)
        return;
    m_links.commands.SendText(lane, text);
}

void ShotIntake::LaneWork()
{
    LogRepeatScope folding(m_obj.logRepeats);
    bool batched = false;  // a take of the held shots, to be ended here
    for (int lane = m_obj.lanes.NextActiveLane(0); lane != 0; lane = m_obj.lanes.NextActiveLane(lane)) {
        LaneBlock& b = m_obj.lanes[lane];
        int32_t* timers = b.fetchRunning ? b.fetchTimers : b.shotTimers;
        int16_t& timersEnd = b.fetchRunning ? b.fetchTimersEnd : b.shotTimersEnd;
        int16_t running = 0;
        for (int16_t i = 0; i < timersEnd; ++i) {
            ++m_slotsLooked;
            if (timers[i] != 0 && --timers[i] != 0)
                running = static_cast<int16_t>(i + 1);
        }
        timersEnd = running;
        RequestMissingShots(lane);
        if (b.cardCountdown != 0 && --b.cardCountdown == 0)
            SendCardSummary(lane);
        // Shots held for another relay are stored once the lane is on it.
        if (!m_held.Empty())
            TakeHeldShots(lane, batched);
    }
    if (batched)
        m_links.take.End();
}
