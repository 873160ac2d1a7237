/*
 * Turns a print request from a lane's unit ('Y') into a printed card. The request fills a per-lane
 * buffer with the card's header and series marks, and the unit is sent the card summary. The unit
 * then sends the card's shots again, one message each, and OnFetchShot files each in its slot.
 * Once no counted slot is still missing, Finish prints what arrived, tells the unit the print is
 * done and clears the buffer. An abort request drops the buffer at any point.
 */
#include "range/print/MonitorPrint.h"

#include "foundation/cards/CardFill.h"
#include "foundation/comp/DataComp.h"
#include "foundation/settings/RangeSettings.h"
#include "line/LineMessage.h"
#include "platform/system/Clock.h"
#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"
#include "range/lanes/Commands.h"
#include "range/lanes/LaneCommands.h"
#include "range/print/CardPrintJob.h"
#include "range/shots/ShotIntake.h"

#include <algorithm>
#include <cstdio>

namespace {

// Positions of the print request ('Y').
enum : int {
    kRelay = 5,       // 2 bytes, high first
    kSeries = 7,
    kTargetCode = 8,
    kSeriesByte = 9,
    kRequest = 10,    // 2: abort
    kValue1 = 11,     // 2 bytes, high first
    kValue2 = 13,
    kMode = 15,
    kMarks = 16,      // 14 bytes, two series each, the first in the high nibble
    kLastMarks = 29,
};
constexpr int kAbort = 2;

// Positions of a shot sent again (the shot message, kind 0x21).
enum : int {
    kShotSeries = 9,
    kShotNumber = 10,
    kShotCount = 11,
    kShotValue = 17,
    kShotX = 28,
    kShotY = 31,
    kShotTime = 42,
    kShotRun = 46,
    kShotFlags = 49,
};

// A byte of the message; bytes beyond its length read as 0, not as what an
// earlier, longer message left in the record.
int Byte(const LineMessage& m, int position) { return position <= m.Length() ? m.data[position] : 0; }

// Two bytes, high byte first: 0x01 then 0x2C give 300.
int HighFirst(const LineMessage& m, int position) { return (Byte(m, position) << 8) | Byte(m, position + 1); }

// The run of a shot counted from the run of its series' first shot; the
// target's run counter wraps at 128 and bit 7 marks a shot turned away.
int RunNumber(int a, int b)
{
    // Runs 126, 127, 0, 1, 2 after a first run of 126 give 1, 2, -125+128 = 3, 4, 5. A first shot
    // with bit 7 set starts at 2, not 1.
    int run = (a & 127) + ((b & 128) ? 2 : 1) - (b & 127);
    if ((a & 127) < (b & 127))
        run += 128;
    return run;
}

}  // namespace

MonitorPrint::MonitorPrint(RangeObjects& objects, FrameServices& services, LaneCommands& commands, ShotIntake& intake)
    : m_obj(objects), m_services(services), m_commands(commands), m_intake(intake)
{
}

MonitorPrint::~MonitorPrint() = default;

const FetchedCard* MonitorPrint::Buffer(int lane) const
{
    // Lanes outside the lane table have no buffer and give null, never an index out of range.
    return LaneTable::IsLane(lane) ? m_buffers[static_cast<size_t>(lane)].get() : nullptr;
}

void MonitorPrint::ShowLane(const char* key, int lane)
{
    m_services.ShowStatusKeys(key, nullptr, std::to_string(lane).c_str());
}

void MonitorPrint::OnMonitorPrintMsg(const LineMessage& m)
{
    const int lane = m.data[4];
    if (!LaneTable::IsLane(lane))
        return;
    LaneBlock& b = m_obj.lanes[lane];
    std::unique_ptr<FetchedCard>& buffer = m_buffers[static_cast<size_t>(lane)];
    // An abort drops the buffer, so shots still arriving for it are ignored by OnFetchShot.
    if (Byte(m, kRequest) == kAbort) {
        buffer.reset();
        b.fetchRunning = 0;
        ShowLane("IDS_INFO_DUPRINTABORT", lane);
        // The card summary countdown restarts only if a card check is waiting; otherwise it stops.
        b.cardCountdown = b.cardCheckRequested ? kCardSummaryTicks : 0;
        return;
    }
    // A request while a fetch runs starts it again.
    buffer = std::make_unique<FetchedCard>();
    std::fill(std::begin(b.fetchTimers), std::end(b.fetchTimers), 0);
    std::fill(std::begin(b.fetchStates), std::end(b.fetchStates), 0);
    FetchedCard& card = *buffer;
    card.relay = HighFirst(m, kRelay);
    card.series = Byte(m, kSeries);
    card.targetType = CTargetTypes::FromTargetCode(Byte(m, kTargetCode));
    card.seriesByte = static_cast<uint8_t>(Byte(m, kSeriesByte));
    card.value1 = HighFirst(m, kValue1);
    card.value2 = HighFirst(m, kValue2);
    card.mode = static_cast<uint8_t>(Byte(m, kMode));
    card.lastMarks = static_cast<uint8_t>(Byte(m, kLastMarks));
    for (int s = 0; s < FetchedCard::kSeries; ++s) {
        int two = Byte(m, kMarks + s / 2);
        // Series s sits in byte 16 + s/2, an even s in the high nibble: byte 0x3A gives mark 3,
        // then mark 10.
        int mark = s % 2 == 0 ? two >> 4 : two & 0x0F;
        // In mode 1 marks 1 and 2 are read as 13 and 7, before bit 0x08 is tested.
        if ((card.mode & 7) == 1) {
            if (mark == 1)
                mark = 13;
            else if (mark == 2)
                mark = 7;
        }
        card.marks[static_cast<size_t>(s)] = static_cast<uint8_t>(mark);
        // The first series of each group of eight takes the top bit: mark 10 on series 1 sets bit
        // 6 of markedSeries[0].
        if (mark & 0x08)
            card.markedSeries[static_cast<size_t>(s / 8)] |= static_cast<uint8_t>(1 << (7 - s % 8));
    }
    card.fetched = 0;
    b.fetchRunning = 1;
    b.printRelay = static_cast<int16_t>(card.relay);
    b.printSeries = card.series;
    m_intake.SendCardSummary(lane);
    ShowLane("IDS_INFO_DUPRINT", lane);
}

void MonitorPrint::OnFetchShot(const LineMessage& m)
{
    const int lane = m.data[4];
    if (!LaneTable::IsLane(lane))
        return;
    LaneBlock& b = m_obj.lanes[lane];
    FetchedCard* card = m_buffers[static_cast<size_t>(lane)].get();
    // A shot with no request behind it, or after an abort or Finish, is dropped.
    if (!card || !b.fetchRunning)
        return;
    const int number = Byte(m, kShotNumber);
    // Shot numbers run from 1; number n fills slot n-1.
    if (number < 1 || number > FetchedCard::kShots)
        return;
    b.fetchStates[number - 1] = kFetched;
    b.fetchTimers[number - 1] = 0;
    FetchedCard::Shot& shot = card->shots[static_cast<size_t>(number - 1)];
    shot.series = Byte(m, kShotSeries) & 0x7F;
    // Unlike the print request's fields, the shot value comes low byte first.
    shot.value = static_cast<int16_t>(Byte(m, kShotValue) | (Byte(m, kShotValue + 1) << 8));
    shot.x = CDataComp::GetIntLE(m.data + kShotX, 3);
    shot.y = CDataComp::GetIntLE(m.data + kShotY, 3);
    shot.time = CDataComp::GetIntLE(m.data + kShotTime, 3);
    // Flag bit 0x04 becomes bit 7 of the run, the bit RunNumber reads as a shot turned away.
    shot.run = static_cast<uint8_t>(Byte(m, kShotRun) + ((Byte(m, kShotFlags) & 0x04) ? 0x80 : 0));
    // A shot sent twice fills its slot again but is counted once, so fetched counts distinct
    // slots.
    if (!shot.present)
        ++card->fetched;
    shot.present = true;

    // The monitor tells how many shots its card holds; a card never holds
    // more than 250, whatever the byte says.
    const int count = std::min(Byte(m, kShotCount), FetchedCard::kShots);
    // Every slot below the unit's count that has not arrived is marked missing: with count 3 and
    // shot 2 first, slots 0 and 2 become missing and are asked for again.
    for (int i = 0; i < count; ++i)
        if (b.fetchStates[i] == 0)
            b.fetchStates[i] = kMissing;
    bool missing = false;
    // Finish runs only once no slot is missing; slots above the count that never arrived do not
    // hold it back.
    for (int state : b.fetchStates)
        missing |= state == kMissing;
    if (missing) {
        m_intake.RequestMissingShots(lane);
        return;
    }
    Finish(lane);
}

void MonitorPrint::Finish(int lane)
{
    LaneBlock& b = m_obj.lanes[lane];
    // Moving the buffer out leaves the lane with none, so later shots of this fetch are dropped.
    std::unique_ptr<FetchedCard> card = std::move(m_buffers[static_cast<size_t>(lane)]);
    // A card with no fetched shot is not printed, but the unit is still told the print is done.
    if (card && card->fetched > 0) {
        CardPrintJob job;
        MakeJob(lane, *card, job);
        int result = m_services.PrintCards(job);
        if (result != CardPrintJob::kPrinted)
            BV_LOG(m_log, 80, "Card of lane %d from its monitor not printed (%d)", lane, result);
    }
    LineMessage done;
    LaneValueCmd::PrintDone(lane).Build(done);
    m_commands.SendCommand(lane, done, 0);
    b.fetchRunning = 0;
    if (b.cardCheckRequested)
        b.cardCountdown = kCardSummaryTicks;
}

void MonitorPrint::MakeJob(int lane, const FetchedCard& card, CardPrintJob& job)
{
    CardPrintSettings& s = job.settings;
    // Without an open range configuration the job keeps its default print settings and empty range
    // titles.
    CBVConfig& range = m_obj.settings.Config();
    if (range.IsOpen())
        CardFill::ApplyPrintSettings(range, s);
    SetRangeCaptions(m_obj, s);
    s.documentName = m_obj.Text("IDS_PRINT_DUDOC") + " " + std::to_string(lane);
    platform::LocalTime today = platform::Now();
    char date[16];
    // Day, month and year, two, two and four digits, dot-separated.
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", today.day, today.month, today.year);
    std::string owner, rangeName, sponsor;
    if (range.IsOpen()) {
        owner = ReadItem(range, RangeItems::kUserName);
        rangeName = ReadItem(range, RangeItems::kRangeName);
        sponsor = CRangeSettings::ReadSponsor(range);
    }
    s.SetRangeTitles(owner, m_obj.Text("IDS_PRINT_COMPNR") + " " + std::to_string(m_obj.CompetitionNumber()), date,
                     rangeName, sponsor);

    job.cards.emplace_back();
    PrintCard& out = job.cards.back();
    out.lane = lane;
    out.relay = static_cast<uint16_t>(card.relay);
    PrintCard::SetText(out.name, m_obj.Text("IDS_PRINT_FROMDU"));
    out.targetType = static_cast<uint8_t>(card.targetType);
    out.bulletRadius = m_obj.targetTypes.GetBulletRadius(card.targetType);
    out.equipment = m_obj.RangeInt(RangeItems::kExternalEquipment);
    const int maxValue = m_obj.targetTypes.GetMaxValue(card.targetType);
    // In mode 2 each shot is shown by its run number, otherwise by its place within its series.
    const bool runs = (card.mode & 7) == 2;
    // Series are numbered from 1 here, while marks are indexed from 0.
    for (int s = 1; s <= FetchedCard::kSeries; ++s) {
        out.valueSystem[s] = card.seriesByte;
        char name[CProgramStore::kNameSize];
        PrintCard::SetText(out.seriesName[s], m_obj.programs.GetSerieName(s, name, 0));
        out.matchSeries[s] = m_obj.programs.GetSerieShots(s, 0) != 0 ? 1 : 0;
        // The duel and precision faces of the combined target, by the series' mark.
        if (card.targetType == 29) {
            int mark = card.marks[static_cast<size_t>(s - 1)];
            bool duel = mark >= 3 && mark <= 7;
            // Marks 3 to 7 pick the duel face; lastMarks 0 or not picks between the two pairs.
            out.seriesTarget[s] = card.lastMarks == 0 ? (duel ? 22 : 20) : (duel ? 21 : 19);
        }
    }
    // The shots by series, each numbered within its series.
    for (int s = 1; s <= FetchedCard::kSeries; ++s) {
        int number = 0;
        // The first shot found for the series, in slot order, is the base its run numbers count
        // from.
        int first = -1;
        for (int i = 0; i < FetchedCard::kShots; ++i) {
            const FetchedCard::Shot& shot = card.shots[static_cast<size_t>(i)];
            if (!shot.present || shot.series != s)
                continue;
            if (first < 0)
                first = i;
            ++number;
            int shown = runs ? RunNumber(shot.run, card.shots[static_cast<size_t>(first)].run) : number;
            // When AddShot refuses a shot, the rest of that series is left off the card and out of
            // its sum.
            if (out.AddShot(s, shown, shot.value, shot.x / 1000.0, shot.y / 1000.0, shot.time) < 0)
                break;
            // Each shot adds at most the target type's highest value to its series sum.
            out.seriesSum[s] += std::min(CDataComp::CountedValue(shot.value, card.seriesByte), maxValue);
            ++out.shotCount[s];
        }
    }
    out.SumUp();
}
