/*
 * Holds one shooter's result card for one event and keeps it in step with the results file.
 * LoadEvent reads the event's series layout, and LoadCard then reads the card and maps each series
 * and shot to a card slot in m_rows. Every write goes through WriteLocked, which reloads the card
 * under the file lock, applies one change and writes only if the record's bytes differ. SetShot
 * covers typed corrections, while StoreShots and StoreSeries cover delivered shots; the range's
 * own shots for a corrected card are kept apart through m_rangeShots. Sums and texts walk a
 * sub-event code string and follow links into other events' cards.
 */
#include "results/values/DataRes.h"

#include "foundation/files/BVLog.h"
#include "foundation/files/ConfigItem.h"
#include "results/values/CardItems.h"
#include "results/values/ValueSystems.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace results {
namespace {

// Marks an m_rows position that has no card slot yet; SlotOf turns it into -1.
constexpr uint8_t kNoSlot = 0xFF;
// Highest slot index: writes refuse when m_lastSlot plus the slots they would newly take would
// pass it.
constexpr int kLastSlot = kCardSlots - 1;
// In a sub-event code string this byte adds the shooter's start score instead of a series.
constexpr uint8_t kStartScoreCode = 0xFF;

// A link has the high bit set: its low 7 bits name a sub-event of another event whose number is
// the next byte, so 0x83 followed by 5 means sub-event 3 of event 5. 0xFF is excluded because it
// is the start-score code.
bool IsLink(uint8_t code) { return code != kStartScoreCode && (code & 0x80) != 0; }

}  // namespace

// The record starts as an empty card with key 0/0, which EndBatch and AbandonBatch take to mean no
// card is loaded.
CDataRes::CDataRes(CardEvents* events) : m_record(EmptyCard(0, 0)), m_events(events) {}

CDataRes::~CDataRes() = default;

// A null file falls back to the event's own results file from m_events. m_event is kept for the
// settings lookups and RangeShotsPath.
void CDataRes::SetFile(CBVFileEx* file, int event)
{
    m_event = static_cast<int16_t>(event);
    m_resFile = file ? file : (m_events ? m_events->Results(event) : nullptr);
}

// Forgets the layout and the card key but leaves m_types, which LoadEvent assigns anew.
void CDataRes::Clear()
{
    m_shots.clear();
    m_names.clear();
    m_rows.clear();
    m_relay = m_target = 0;
    m_lastSlot = 0;
    m_seriesDefined = 0;
}

// A series number outside 1..kMaxSeries clears the whole layout rather than being ignored. The
// vectors only grow; each new row has 32 positions, all without a slot.
void CDataRes::SetSeries(int series, int shots, int /*type*/, int final, const std::string& name)
{
    if (series < 1 || series > kMaxSeries) {
        Clear();
        return;
    }
    m_final = static_cast<uint16_t>(final);
    if (static_cast<int>(m_shots.size()) < series) {
        m_shots.resize(series, 0);
        m_names.resize(series);
        m_rows.resize(series, std::vector<uint8_t>(32, kNoSlot));
    }
    // Shots are clamped to 0..kMaxSeriesShots and the name is cut to 32 characters.
    m_shots[series - 1] = static_cast<uint8_t>(std::clamp(shots, 0, kMaxSeriesShots));
    m_names[series - 1] = name.substr(0, 32);
    // The card key is reset, so the next SetShot or StoreShots with a real key loads its card
    // before changing it.
    m_relay = m_target = 0;
    m_lastSlot = 0;
}

CBVConfig* CDataRes::SettingsOf(int event) { return m_events ? m_events->Settings(event) : nullptr; }

int CDataRes::OrgType()
{
    CBVConfig* comp = m_events ? m_events->Comp() : nullptr;
    return comp ? ::ReadItem(*comp, CompItems::kOrgType) : 0;
}

// The series count comes from the competition file, clamped to 0..kMaxSeries; with no competition
// the event has no series. Always returns 0.
int CDataRes::LoadEvent(int event)
{
    CBVConfig* comp = m_events ? m_events->Comp() : nullptr;
    CBVConfig* settings = SettingsOf(event);
    const int n = comp ? std::clamp(::ReadItem(*comp, CompItems::EventSeries(event)), 0, kMaxSeries) : 0;
    // Final scoring (tenths) is the event's own item, in its Event%d.bvc.
    const int final = settings ? ::ReadItem(*settings, EventItems::Final(event)) : 0;
    Clear();
    // m_types is indexed by series number from 1, hence n + 1 entries.
    m_types.assign(n + 1, 0);
    m_seriesDefined = n;
    for (int s = 1; s <= n; ++s) {
        int shots = 0, type = 0;
        std::string name;
        if (settings) {
            // Only the low byte of the shot count is used; SetSeries then clamps it.
            shots = ::ReadItem(*settings, EventItems::SeriesShots(s)) & 0xFF;
            name = ::ReadItem(*settings, EventItems::SeriesName(s));
            type = ::ReadItem(*settings, EventItems::SeriesType(s));
        }
        m_types[s] = static_cast<uint8_t>(type);
        SetSeries(s, shots, type, final, name);
    }
    return 0;
}

// On a read failure the card becomes empty under the requested key and every row stays unmapped,
// so every shot reads as missing.
int CDataRes::LoadCard(int relay, int target)
{
    if (!m_resFile)
        BV_LOG(ProgramLog(), 90, "ResFile = NULL  i LoadCard !!!");
    // Only the key before the read: a card found is copied over the whole
    // record, and only a card not found is filled in as empty.
    m_record.relay = static_cast<int16_t>(relay);
    m_record.target = static_cast<int16_t>(target);
    m_relay = static_cast<int16_t>(relay);
    m_target = static_cast<int16_t>(target);
    // Rows are cleared before the read so that a failed read leaves no mapping from the previous
    // card.
    for (auto& row : m_rows)
        std::fill(row.begin(), row.end(), kNoSlot);
    m_lastSlot = 0;
    const int rc = m_resFile ? m_resFile->ReadRecKey(&m_record) : -1;
    if (rc != 0) {
        m_record = EmptyCard(relay, target);
        return rc;
    }
    // With no LoadEvent (m_seriesDefined 0), every series set up by SetSeries counts.
    const int defined = std::min(m_seriesDefined ? m_seriesDefined : GetSeriesCount(), GetSeriesCount());
    int count[kMaxSeries + 1] = {};
    // Shot numbers follow slot order: series bytes 1, 2, 1 in slots 0-2 give series 1 shots 1 and
    // 2 in slots 0 and 2, and series 2 shot 1 in slot 1. Slots of undefined series, or beyond a
    // series' kMaxSeriesShots, are skipped, and m_lastSlot ends at the highest slot mapped.
    for (int i = 0; i < kCardSlots; ++i) {
        const int s = m_record.series[i];
        if (s < 1 || s > kMaxSeries || s > defined || count[s] >= kMaxSeriesShots)
            continue;
        m_rows[s - 1][count[s]++] = static_cast<uint8_t>(i);
        m_lastSlot = static_cast<uint8_t>(i);
    }
    // A corrected card needs the range's shots kept apart the day the range
    // sends it again: their file is looked at now, so that a damaged one is
    // named while the card is shown.
    if (m_record.typedByHand == kTypedByHand)
        m_rangeShots.Look(RangeShotsPath());
    return 0;
}

// Returns -1 for an out-of-range series or shot, and for a position the card does not hold.
int CDataRes::SlotOf(int series, int shot) const
{
    if (series < 1 || series > GetSeriesCount() || shot < 1 || shot > kMaxSeriesShots)
        return -1;
    const uint8_t slot = m_rows[series - 1][shot - 1];
    return slot == kNoSlot ? -1 : slot;
}

int CDataRes::GetShot(int series, int shot, ShotEntry& entry) const
{
    // The entry is filled with the key and kNoShot first, so a caller gets a usable entry even
    // when -1 is returned.
    entry = {static_cast<uint8_t>(series), static_cast<uint8_t>(shot), values::kNoShot, 0, 0, 0};
    const int slot = SlotOf(series, shot);
    if (slot < 0)
        return -1;
    entry.value = m_record.value[slot];
    entry.x = m_record.x[slot];
    entry.y = m_record.y[slot];
    entry.time = m_record.time[slot];
    return 0;
}

int CDataRes::GetShotValue(int series, int shot) const
{
    const int slot = SlotOf(series, shot);
    return slot < 0 ? values::kNoShot : m_record.value[slot];
}

// Counts positions 1..shots still without a slot, which is how many new slots TakeSlot will take.
// Example: m_lastSlot 10 and shots 3 with only shot 1 mapped gives 2, so the write fits if 12 does
// not pass kLastSlot.
int CDataRes::NewSlotsFor(int series, int shots) const
{
    int needed = 0;
    for (int k = 1; k <= shots; ++k)
        needed += SlotOf(series, k) < 0;
    return needed;
}

// Callers check the series and shot first. An existing slot is reused; otherwise the slot after
// m_lastSlot is taken, so on a card with no shots the first new slot is 1.
int CDataRes::TakeSlot(int series, int shot)
{
    uint8_t& own = m_rows[series - 1][shot - 1];
    if (own != kNoSlot)
        return own;
    m_lastSlot = static_cast<uint8_t>(std::min(m_lastSlot + 1, kLastSlot));
    own = m_lastSlot;
    return own;
}

// The file is opened, locked and reloaded before the change and closed after it; the change runs
// on m_record and m_rows and returns its own code.
template <typename Change>
int CDataRes::WriteLocked(Change change)
{
    // Reset first so that any early return reports no change.
    m_lastWriteChanged = false;
    if (!m_resFile) {
        BV_LOG(ProgramLog(), 90, "ResFile = NULL  i LoadCard !!!");
        return -1;
    }
    CBVFileEx& file = *m_resFile;
    if (file.CheckOpen() != 0)
        return -1;
    if (int rc = file.Lock(); rc != 0) {
        file.CheckClose(0);
        return rc;
    }
    // Under the lock the card is what the file holds now: another program's
    // shots on it stay, only ours are added.
    file.CacheVerify(0);
    // Reloaded under the lock so the change starts from the file's current card.
    LoadCard(m_relay, m_target);
    const ResultRecord before = m_record;
    int rc = change();
    // The same shots again (an import that reads every file after a
    // restart) are no change: no write, no flush, no news for the readers.
    m_lastWriteChanged = rc != kCardFull && std::memcmp(&before, &m_record, sizeof before) != 0;
    if (m_lastWriteChanged) {
        const int written = file.WriteRecKey(&m_record);
        // A write error is ORed into the change's code; a close error is reported only when
        // nothing failed before.
        if (written != 0)
            rc |= written;
    }
    if (int closed = file.CheckClose(0); closed != 0 && rc == 0)
        rc = closed;
    // Reloading after the close makes m_record and m_rows match the file again, dropping anything
    // that was not written.
    LoadCard(m_relay, m_target);
    return rc;
}

// The series type comes from the event's settings when they exist, else from the loaded layout.
// The returned code is the parse result from values::EnterShot, or kCardFull, kBadShot or -1.
int CDataRes::SetShot(int relay, int target, int series, int shot, const std::string& text)
{
    if (!m_resFile) {
        BV_LOG(ProgramLog(), 90, "ResFile = NULL  i LoadCard !!!");
        return -1;
    }
    if (relay != m_relay || target != m_target)
        LoadCard(relay, target);
    if (series < 1 || series > GetSeriesCount() || shot < 1 || shot > kMaxSeriesShots)
        return kBadShot;
    CBVConfig* settings = SettingsOf(m_event);
    const int type = settings ? ::ReadItem(*settings, EventItems::SeriesType(series)) : GetSeriesType(series);
    const values::Entry entry = values::EnterShot(text, type, OrgType());
    return WriteLocked([&] {
        // The first correction of a card keeps what the range delivered
        // apart, so that the range's file read again can tell its own
        // changes from the office's.
        if (m_record.typedByHand != kTypedByHand)
            m_rangeShots.Write(RangeShotsPath(), m_relay, m_target, RangeShots::FromCard(m_record));
        auto put = [&](int k, int value) {
            const int slot = TakeSlot(series, k);
            m_record.value[slot] = static_cast<uint8_t>(value);
            m_record.series[slot] = static_cast<uint8_t>(series);
            m_record.x[slot] = m_record.y[slot] = m_record.time[slot] = 0;
            m_record.typedByHand = kTypedByHand;
        };
        // Type 9 always fills positions 1 to 3, whatever shot is given: the value, a 0, then the
        // hundredths. FormatShot reads the hundredths back from position 3.
        if (type == 9) {
            if (m_lastSlot + NewSlotsFor(series, 3) > kLastSlot)
                return kCardFull;
            put(1, entry.value);
            put(2, 0);
            put(3, entry.hundredths);
            return entry.result;
        }
        if (m_lastSlot + NewSlotsFor(series, shot) > kLastSlot)
            return kCardFull;
        // Earlier positions without a slot are filled with kNoShot first. LoadCard numbers shots
        // by slot order, so shot 3 written alone into an empty series would read back as shot 1.
        for (int k = 1; k < shot; ++k)
            if (SlotOf(series, k) < 0)
                put(k, values::kNoShot);
        put(shot, entry.value);
        return entry.result;
    });
}

// The relay and target arguments are not used; the currently loaded card is written. entries must
// hold count items, which are stored as shots 1..count of the series.
int CDataRes::StoreSeries(int, int, int series, const ShotEntry* entries, int count)
{
    if (series < 1 || series > GetSeriesCount())
        return kBadShot;
    count = std::clamp(count, 0, kMaxSeriesShots);
    const int rc = WriteLocked([&] {
        if (m_lastSlot + NewSlotsFor(series, count) > kLastSlot)
            return kCardFull;
        for (int k = 1; k <= count; ++k) {
            const int slot = TakeSlot(series, k);
            const ShotEntry& e = entries[k - 1];
            m_record.series[slot] = static_cast<uint8_t>(series);
            m_record.time[slot] = e.time;
            m_record.x[slot] = e.x;
            m_record.y[slot] = e.y;
            m_record.value[slot] = e.value;
        }
        return 0;
    });
    // A full card is returned without a log line; other failures are logged.
    if (rc != 0 && rc != kCardFull)
        BV_LOG(ProgramLog(), 90, "Error writing results ");
    return rc;
}

// m_lastHeld tells, per delivered shot, the value the card held before, or kShotLeft when the shot
// was not written. The two flags tell whether a typed card was left alone and whether any delivery
// went over a correction.
int CDataRes::StoreShots(int relay, int target, const std::vector<ShotEntry>& shots, int targetId, int targetIdDef,
                         OverTyped overTyped)
{
    m_lastStoreKeptTyped = m_lastStoreOverTyped = false;
    m_lastHeld.assign(shots.size(), kShotLeft);
    if (!m_resFile) {
        BV_LOG(ProgramLog(), 90, "ResFile = NULL  i LoadCard !!!");
        return -1;
    }
    if (relay != m_relay || target != m_target)
        LoadCard(relay, target);
    bool full = false;
    bool keepRange = false;
    RangeShots::Shots rangeToKeep;
    const int rc = WriteLocked([&] {
        // Decided on the card as the file holds it under the lock: a shot
        // typed a moment ago counts.
        const bool typed = m_record.typedByHand == kTypedByHand;
        RangeShots::Shots range;
        const std::string rangePath = typed ? RangeShotsPath() : std::string();
        const bool rangeKnown = typed && m_rangeShots.Read(rangePath, m_relay, m_target, range);
        // Delivered is the kept range shots with this delivery laid over them, keyed by series and
        // shot.
        RangeShots::Shots delivered = range;
        for (const ShotEntry& e : shots)
            if (e.series >= 1 && e.series <= GetSeriesCount() && e.shot >= 1 && e.shot <= kMaxSeriesShots)
                delivered[{e.series, e.shot}] = e;
        // From now on the range's shots of a typed card are known (a card
        // typed before they were kept learns them here), once the card holds
        // what it takes of them.
        keepRange = typed && !(rangeKnown && RangeShots::Same(delivered, range));
        if (keepRange)
            rangeToKeep = std::move(delivered);
        // A typed card whose range shots are unknown is left as typed when the caller asks to keep
        // it. keepRange is still true, so the delivery is remembered as the range's shots.
        if (typed && !rangeKnown && overTyped == OverTyped::Keep) {
            m_lastStoreKeptTyped = true;
            return 0;
        }
        auto put = [&](int series, int k, const ShotEntry& e) {
            const int slot = TakeSlot(series, k);
            m_record.series[slot] = static_cast<uint8_t>(series);
            m_record.value[slot] = e.value;
            m_record.x[slot] = e.x;
            m_record.y[slot] = e.y;
            m_record.time[slot] = e.time;
        };
        for (size_t i = 0; i < shots.size(); ++i) {
            const ShotEntry& e = shots[i];
            const int series = e.series;
            if (series < 1 || series > GetSeriesCount() || e.shot < 1 || e.shot > kMaxSeriesShots)
                continue;
            const int held = GetShotValue(series, e.shot);
            // Without kept range shots, any differing value on a typed card counts as going over a
            // correction.
            bool overCorrection = typed && held != values::kNoShot && held != e.value;
            if (rangeKnown) {
                // The range sent this shot as before: what the card holds
                // stays, a correction with it. A changed shot goes over a
                // correction, and that is news for the office.
                const auto was = range.find({series, e.shot});
                const ShotEntry before =
                    was != range.end() ? was->second : ShotEntry{e.series, e.shot, values::kNoShot, 0, 0, 0};
                if (RangeShots::Same(before, e))
                    continue;
                // Example: the range kept 90, the office typed 95 and the range now sends 80. 95
                // differs from both, so it is over a correction. Sending 90 again would have been
                // skipped above.
                overCorrection = held != before.value && held != e.value;
            }
            if (m_lastSlot + NewSlotsFor(series, e.shot) > kLastSlot) {
                full = true;
                continue;
            }
            m_lastStoreOverTyped |= overCorrection;
            const ShotEntry none{e.series, 0, values::kNoShot, 0, 0, 0};
            // Gap positions get kNoShot so that the shot keeps its number, as in SetShot.
            for (int k = 1; k < e.shot; ++k)
                if (SlotOf(series, k) < 0)
                    put(series, k, none);
            m_lastHeld[i] = held;
            put(series, e.shot, e);
        }
        // A negative targetId or targetIdDef leaves the card's value as it is.
        if (targetId >= 0)
            m_record.targetId = static_cast<uint8_t>(targetId);
        if (targetIdDef >= 0)
            m_record.targetIdDef = static_cast<uint8_t>(targetIdDef);
        return 0;
    });
    if (rc != 0) {
        BV_LOG(ProgramLog(), 90, "Error writing results ");
        return rc;
    }
    // A shot the full card could not take is not taken as delivered: the
    // range's next file offers it again.
    if (keepRange && !full) {
        // Inside a batch the kept shots wait for EndBatch, so they are written only once the file
        // close has succeeded.
        if (m_batch)
            m_rangeAfterBatch.push_back({m_relay, m_target, std::move(rangeToKeep)});
        else
            m_rangeShots.Write(RangeShotsPath(), m_relay, m_target, rangeToKeep);
    }
    return full ? kCardFull : 0;
}

// Returns false when a batch is already open, there is no file, or opening or locking fails; a
// failed lock closes the file again.
bool CDataRes::BeginBatch()
{
    if (m_batch || !m_resFile || m_resFile->CheckOpen() != 0)
        return false;
    if (m_resFile->Lock() != 0) {
        m_resFile->CheckClose(0);
        return false;
    }
    m_batch = true;
    m_rangeAfterBatch.clear();
    return true;
}

// The batch's writes reach the file on CheckClose. If that fails, the deferred range shots are
// dropped and the card is reloaded from the file.
int CDataRes::EndBatch()
{
    if (!m_batch)
        return -1;
    m_batch = false;
    const int rc = m_resFile->CheckClose(0);
    if (rc != 0) {
        BV_LOG(ProgramLog(), 90, "Error writing results ");
        m_rangeAfterBatch.clear();
        // What the cache took in under the batch never reached the file.
        if (m_relay != 0 || m_target != 0)
            LoadCard(m_relay, m_target);
        return rc;
    }
    for (const KeptRange& k : m_rangeAfterBatch)
        m_rangeShots.Write(RangeShotsPath(), k.relay, k.target, k.shots);
    m_rangeAfterBatch.clear();
    return 0;
}

// The file's Abandon discards the batch. The deferred range shots are dropped and the card is
// reread so that it shows what the file holds.
void CDataRes::AbandonBatch()
{
    if (!m_batch)
        return;
    m_batch = false;
    m_resFile->Abandon();
    m_rangeAfterBatch.clear();
    if (m_relay != 0 || m_target != 0)
        LoadCard(m_relay, m_target);
}

// Empty when no results file is set.
std::string CDataRes::RangeShotsPath() const
{
    return m_resFile ? RangeShots::PathFor(m_resFile->Path(), m_event) : std::string();
}

int CDataRes::GetSeriesShots(int series) const
{
    return series >= 1 && series <= GetSeriesCount() ? m_shots[series - 1] : 0;
}

std::string CDataRes::GetSeriesName(int series) const
{
    return series >= 1 && series <= GetSeriesCount() ? m_names[series - 1] : std::string();
}

// Uses m_types from LoadEvent, not m_shots, so a series set only by SetSeries has type 0.
int CDataRes::GetSeriesType(int series) const
{
    return series >= 1 && series < static_cast<int>(m_types.size()) ? m_types[series] : 0;
}

int CDataRes::GetSubEventCount()
{
    CBVConfig* comp = m_events ? m_events->Comp() : nullptr;
    return comp ? ::ReadItem(*comp, CompItems::EventSubEvents(m_event)) : 0;
}

std::string CDataRes::GetSubEventName(int subEvent)
{
    CBVConfig* settings = SettingsOf(m_event);
    return settings ? ::ReadItem(*settings, EventItems::SubEventName(subEvent)).substr(0, 32) : std::string();
}

// ---------------------------------------------------------------------------
// Values, texts and sums

int CDataRes::ValueMode(int kind) const { return kind == 4 && m_final == 1 ? 2 : 1; }

// ValueMode is 2 only for kind 4 when m_final is 1, and 1 otherwise. The type comes from the given
// event's settings when they exist.
int CDataRes::SeriesFormat(int series, int event, int kind)
{
    CBVConfig* settings = SettingsOf(event);
    const int type = settings ? ::ReadItem(*settings, EventItems::SeriesType(series)) : GetSeriesType(series);
    return values::ShotWidth(type, ValueMode(kind));
}

std::string CDataRes::FormatShot(int series, int shot) { return FormatShot(series, shot, OrgType()); }

std::string CDataRes::FormatShot(int series, int shot, int orgType)
{
    const int type = GetSeriesType(series);
    const int value = GetShotValue(series, shot);
    // Only type 9 has hundredths, held in position 3 as SetShot writes them.
    const int h = type == 9 && SlotOf(series, 3) >= 0 ? GetShotValue(series, 3) : 0;
    return values::FormatShot(type, value, h, orgType);
}

std::string CDataRes::ShotText(int series, int shot, int kind)
{
    return values::ShotText(FormatShot(series, shot), GetSeriesType(series), ValueMode(kind));
}

// A position without a slot counts 0. A final flag (m_final 1) is passed through to the counting.
int CDataRes::CountedValue(int series, int shot) const
{
    if (SlotOf(series, shot) < 0)
        return 0;
    return values::CountedValue(GetSeriesType(series), GetShotValue(series, shot), m_final == 1);
}

// The counted values of positions 1 to 10 are passed, with the series' shot count.
int CDataRes::SeriesSum(int series) const
{
    if (series < 1 || series > GetSeriesCount())
        return 0;
    int cv[10];
    for (int k = 0; k < 10; ++k)
        cv[k] = CountedValue(series, k + 1);
    return values::SeriesSum(GetSeriesType(series), cv, GetSeriesShots(series));
}

std::string CDataRes::SeriesSumText(int series, int kind) const
{
    return values::SeriesSumText(GetSeriesType(series), SeriesSum(series), kind, m_final == 1, SeriesWidth(series));
}

int CDataRes::SeriesWidth(int series) const
{
    return values::SeriesWidth(GetSeriesType(series), GetSeriesShots(series), m_final == 1);
}

int CDataRes::GetSumWidth() const { return values::SumWidth(m_final == 1); }

// A series of 0 or less means all series, from 1 up to the first series with no shots. A shot is
// present when its value is below kFirstAbsent.
int CDataRes::CountShots(int series) const
{
    if (series <= 0) {
        int all = 0;
        for (int s = 1; s <= kMaxSeries && GetSeriesShots(s) > 0; ++s)
            all += CountShots(s);
        return all;
    }
    int present = 0;
    for (int k = 1; k <= std::min(GetSeriesShots(series), kMaxSeriesShots); ++k)
        present += GetShotValue(series, k) < values::kFirstAbsent;
    return present;
}

int CDataRes::CountAllShots() const
{
    int all = 0;
    for (int s = 1; s <= GetSeriesCount(); ++s)
        all += CountShots(s);
    // The total is returned truncated to 16 bits.
    return static_cast<uint16_t>(all);
}

std::string CDataRes::SubCodes(int event, int subEvent)
{
    CBVConfig* settings = SettingsOf(event);
    return settings ? ::ReadItem(*settings, EventItems::SubSeries(subEvent)).substr(0, 32) : std::string();
}

// Returns -1 when nothing was counted, meaning no shots and no nonzero start score along the whole
// walk. m_homeEvent is set only here, at the top level.
int CDataRes::SubTotal(int32_t startNr, int event, int subEvent, std::vector<int>* visited, RowFigures* ranking,
                       RowFigures* seriesFigures, int kind, int linked)
{
    if (visited)
        return SubTotalWalk(startNr, event, subEvent, *visited, ranking, seriesFigures, kind, linked);
    // Entry 0 counts what was counted; the starting event is visited, so
    // two events that link each other are summed once each.
    std::vector<int> own{0, event};
    m_homeEvent = static_cast<int16_t>(event);
    const int total = SubTotalWalk(startNr, event, subEvent, own, ranking, seriesFigures, kind, linked);
    return own[0] != 0 ? total : -1;
}

int CDataRes::SubTotalWalk(int32_t startNr, int event, int subEvent, std::vector<int>& visited, RowFigures* R,
                           RowFigures* V, int kind, int linked)
{
    const std::string codes = SubCodes(event, subEvent);
    // R holds 13 fixed figures first; each counted item then appends a pair (0, value), and R[1]
    // keeps the running total.
    if (R && R->size() < 13)
        R->resize(13, 0);
    int total = 0, counted = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        const uint8_t code = static_cast<uint8_t>(codes[i]);
        if (code == kStartScoreCode) {
            CardEntries* entries = m_events ? m_events->Entries(event) : nullptr;
            const int s = entries ? entries->GetStartScore(startNr) : 0;
            total += s;
            if (R && kind != 7) {
                R->push_back(0);
                R->push_back(s);
                (*R)[1] += s;
            }
            counted += s != 0;
            continue;
        }
        if (IsLink(code)) {
            if (i + 1 >= codes.size())
                break;
            const int j = code & 0x7F, e = static_cast<uint8_t>(codes[++i]);
            // Links are skipped with start number 0, and for an event already visited, which stops
            // loops between events.
            if (startNr == 0 || std::find(visited.begin() + 1, visited.end(), e) != visited.end())
                continue;
            visited.push_back(e);
            CardEntries* entries = m_events ? m_events->Entries(e) : nullptr;
            if (!entries || !m_events->Settings(e))
                continue;
            // A separate card object reads the same shooter's card in the linked event, which is
            // walked with linked set to 1.
            auto other = std::make_unique<CDataRes>(m_events);
            other->SetFile(nullptr, e);
            other->LoadEvent(e);
            other->m_homeEvent = m_homeEvent;
            int relay = 0, target = 0;
            if (entries->FindShooter(startNr, relay, target) == 0) {
                other->LoadCard(relay, target);
                total += other->SubTotalWalk(startNr, e, j, visited, R, V, kind, 1);
            }
            continue;
        }
        const int s = code;
        const int type = GetSeriesType(s);
        int m = SeriesSum(s);
        if (linked && values::IsHitType(type))
            m = m / 1000 * 1000;  // inner hits of a linked event do not count
        total += m;
        counted += CountShots(s);
        if (R && type < 7) {
            R->push_back(0);
            R->push_back(m);
            CBVConfig* home = SettingsOf(m_homeEvent);
            // For kind 3 in a linked event whose home event keeps a separate final, the series is
            // counted with tie-breaks off.
            if (kind == 3 && m_homeEvent != event && home && ::ReadItem(*home, EventItems::kSeparateFinal) == 1)
                AddSeriesStats(s, R, V, 3, 0, 0);
            else
                AddSeriesStats(s, R, V, kind, 0, 1);
        } else if (V && values::IsSpecialType(type)) {
            AddSeriesStats(s, R, V, kind, linked, 1);
        }
    }
    // visited[0] is shared through linked walks, so the top level sees every count.
    visited[0] += counted;
    return total;
}

// An empty text means SubTotal counted nothing.
std::string CDataRes::SubTotalText(int32_t startNr, int subEvent, int kind)
{
    const int total = SubTotal(startNr, m_event, subEvent);
    if (total < 0)
        return std::string();
    const std::string codes = SubCodes(m_event, subEvent);
    bool own = false;
    for (size_t i = 0; i < codes.size(); ++i) {
        const uint8_t code = static_cast<uint8_t>(codes[i]);
        if (IsLink(code))
            ++i;
        else if (code != kStartScoreCode)
            own = true;
    }
    // The first special series type among the codes decides the format; for a link, the own series
    // decide it when the string holds any, else the linked event's settings do.
    int decider = -1;
    for (size_t i = 0; i < codes.size() && decider < 0; ++i) {
        const uint8_t code = static_cast<uint8_t>(codes[i]);
        if (code == kStartScoreCode)
            continue;
        int type;
        if (IsLink(code)) {
            const size_t position = i;
            const int e = i + 1 < codes.size() ? static_cast<uint8_t>(codes[++i]) : 0;
            if (own) {
                type = GetSeriesType(1);
                for (int s = 1; s <= m_seriesDefined; ++s)
                    if (GetSeriesType(s) == 7)
                        type = 7;
            } else {
                CBVConfig* settings = SettingsOf(e);
                type = settings ? ::ReadItem(*settings, EventItems::SeriesType(static_cast<int>(position) + 1)) : 0;
            }
        } else {
            type = GetSeriesType(code);
        }
        if (values::IsSpecialType(type))
            decider = type;
    }
    char text[48];
    switch (decider) {
    case 7:
        return values::SeriesSumText(7, total, kind, false, 3);
    case 8:
    case 10:
    case 11:
        std::snprintf(text, sizeof text, "%d", total / 1000);
        return text;
    case 9:
        return values::SeriesSumText(9, total, kind, false, 5);
    default:
        // Default totals are in tenths: 1053 reads "105.3" when m_final is 1, else "105".
        if (m_final == 1)
            std::snprintf(text, sizeof text, "%d.%d", total / 10, total % 10);
        else
            std::snprintf(text, sizeof text, "%d", total / 10);
        return text;
    }
}

// The result is 1 only if every own series in the codes has a present shot and every linked
// shooter is found with a complete card.
int CDataRes::IsSubTotalComplete(int32_t startNr, int event, int subEvent)
{
    m_complete = 1;
    std::vector<int> visited{0, event};
    CompleteWalk(startNr, event, subEvent, visited);
    return m_complete;
}

void CDataRes::CompleteWalk(int32_t startNr, int event, int subEvent, std::vector<int>& visited)
{
    const std::string codes = SubCodes(event, subEvent);
    for (size_t i = 0; i < codes.size(); ++i) {
        const uint8_t code = static_cast<uint8_t>(codes[i]);
        if (code == kStartScoreCode)
            continue;
        if (!IsLink(code)) {
            if (CountShots(code) == 0)
                m_complete = 0;
            continue;
        }
        if (i + 1 >= codes.size())
            break;
        const int j = code & 0x7F, e = static_cast<uint8_t>(codes[++i]);
        if (startNr == 0 || std::find(visited.begin() + 1, visited.end(), e) != visited.end())
            continue;
        visited.push_back(e);
        CardEntries* entries = m_events ? m_events->Entries(e) : nullptr;
        if (!entries || !m_events->Settings(e))
            continue;
        // A card object of its own per linked event: the event objects' own
        // belong to the screens' thread.
        CDataRes other(m_events);
        other.SetFile(nullptr, e);
        other.LoadEvent(e);
        int relay = 0, target = 0;
        if (entries->FindShooter(startNr, relay, target) != 0) {
            m_complete = 0;
            continue;
        }
        other.LoadCard(relay, target);
        other.m_complete = 1;
        other.CompleteWalk(startNr, e, j, visited);
        if (!other.m_complete)
            m_complete = 0;
    }
}

// Special types put the first position's counted value into V[2s] and the third's into V[2s+1],
// summed into V[1] and V[0]. Types 10 and 11 use only the first.
int CDataRes::AddSeriesStats(int s, RowFigures* R, RowFigures* V, int kind, int linked, int tieBreaks)
{
    const int n = std::min(GetSeriesShots(s), kMaxSeriesShots);
    if (n == 0)
        return 0;
    const int type = GetSeriesType(s);
    if (values::IsSpecialType(type)) {
        if (!V)
            return CountedValue(s, 1);
        if (V->size() < static_cast<size_t>(2 * s + 2))
            V->resize(2 * s + 2, 0);
        RowFigures& v = *V;
        v[2 * s] = CountedValue(s, 1);
        if (type == 10 || type == 11) {
            v[1] += v[2 * s];
            return v[2 * s];
        }
        v[2 * s + 1] = CountedValue(s, 3);
        if (type == 9 || !linked)
            v[0] += v[2 * s + 1];
        v[1] += v[2 * s];
        return v[2 * s];
    }
    if (R && R->size() < 13)
        R->resize(13, 0);
    int sum = 0;
    for (int k = 1; k <= n; ++k) {
        const int value = GetShotValue(s, k);
        if (value >= values::kFirstAbsent)
            continue;
        const int cv = CountedValue(s, k);
        sum += cv;
        if (!R)
            continue;
        RowFigures& r = *R;
        r[1] += cv;
        if (!tieBreaks)
            continue;
        // r[r.size()-2] is the first entry of the pair the caller has just appended for this
        // series.
        if (value >= 110) {
            r[0] += 1;
            r[r.size() - 2] += 1;
        }
        // For kinds 3 to 5, values from 1 to 99 fall into r[12 - value/10]: 95 goes to r[3], 10 to
        // r[11] and 5 to r[12]. Values of 100 and up go to r[2].
        if (kind >= 3 && kind <= 5) {
            if (value >= 100)
                r[2] += 1;
            else if (value >= 1)
                r[12 - value / 10] += 1;
        }
    }
    return sum;
}

// Rule 0 checks nothing. Rule 2 reports the first series in which a counted value rises. Other
// rules report a drop, except one at the shot after the given shot when no later shot of that
// series is present. Returns 0 when no series breaks its rule.
int CDataRes::CheckShotOrder(int series, int shot, int rule) const
{
    if (rule == 0)
        return 0;
    for (int i = 1; i <= GetSeriesCount(); ++i) {
        int b = CountedValue(i, 1);
        for (int j = 2; j <= GetSeriesShots(i); ++j) {
            const int c = CountedValue(i, j);
            if (rule == 2) {
                if (c > b)
                    return i;
            } else if (c < b) {
                if (i != series || j != shot + 1)
                    return i;
                for (int k = j; k <= GetSeriesShots(i); ++k)
                    if (GetShotValue(i, k) < values::kFirstAbsent)
                        return i;
            }
            b = c;
        }
    }
    return 0;
}

}  // namespace results
