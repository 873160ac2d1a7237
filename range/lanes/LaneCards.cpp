/*
 * Keeps each lane's card in step with the card file and with its shots. TakeLaneSettings picks
 * five card bytes into m_laneSettings, and StoreLaneSettings copies them onto the lane's card
 * image, so the two must run in that order with no other take between them. ReadLaneCard wraps a
 * keyed read in both calls, so the lane's settings survive the record read from disk.
 * WriteCardSettings goes the other way: it reads the stored card again and overwrites only those
 * five fields. RecomputeLane rebuilds the sums, per-series counts and display arrays from the
 * lane's shot list, and asks for a ranking when the series sum moved.
 */
#include "range/lanes/LaneCards.h"

#include "foundation/comp/DataComp.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"

#include <algorithm>

namespace {

// The five card bytes a lane carries over: target type, value system,
// sensitivity and the two band-advance values.
struct LaneSettings {
    uint8_t bytes[5];
};

// The fields go in the order StoreLaneSettings writes them back, with index 3 going to band1 and
// index 4 to band2.
LaneSettings FromCard(const CardRecord& card)
{
    return {{card.targetType, card.valueSystem, card.sensitivity, card.band1, card.band2}};
}

}  // namespace

LaneCards::LaneCards(RangeObjects& objects, FrameServices& services) : m_obj(objects), m_services(services) {}

void LaneCards::TakeLaneSettings(int lane)
{
    if (!LaneTable::IsLane(lane))
        return;
    // A neighbour counts only when it has a channel, is enabled and has had settings taken. A lane
    // that itself borrowed settings still counts, because StoreLaneSettings sets settingsTaken.
    auto usable = [this](int l) {
        const LaneBlock& b = m_obj.lanes[l];
        return b.channelType != 0 && b.enabled && b.settingsTaken;
    };
    const LaneBlock& own = m_obj.lanes[lane];
    LaneSettings s{};
    // A lane that is already set keeps its own card's values, so its next card inherits them.
    if (own.settingsTaken) {
        s = FromCard(own.card);
    } else {
        // A new lane takes after its nearest configured neighbour, above first.
        int from = 0;
        // The search goes upward first and stops once from is set. For lane 5, where lane 6 is
        // unusable and lanes 4 and 7 are usable, lane 7 wins.
        for (int l = lane + 1; l <= LaneTable::kLastLane && from == 0; ++l)
            if (usable(l))
                from = l;
        for (int l = lane - 1; l >= LaneTable::kFirstLane && from == 0; --l)
            if (usable(l))
                from = l;
        if (from != 0) {
            s = FromCard(m_obj.lanes[from].card);
        } else {
            // No usable neighbour was found, so the range's defaults for new lanes are used, each
            // cut to a byte.
            s.bytes[0] = static_cast<uint8_t>(m_obj.RangeInt(RangeItems::kNewLaneTargetType));
            s.bytes[1] = static_cast<uint8_t>(m_obj.RangeInt(RangeItems::kNewLaneValueSystem));
            s.bytes[2] = static_cast<uint8_t>(m_obj.RangeInt(RangeItems::kNewLaneSensitivity));
            s.bytes[3] = static_cast<uint8_t>(m_obj.RangeInt(RangeItems::kNewLaneBandFrequency));
            s.bytes[4] = static_cast<uint8_t>(m_obj.RangeInt(RangeItems::kNewLaneBandLength));
        }
    }
    // Only the member buffer changes here; the lane's card is untouched until StoreLaneSettings.
    std::copy(std::begin(s.bytes), std::end(s.bytes), m_laneSettings);
}

void LaneCards::StoreLaneSettings(int lane)
{
    if (!LaneTable::IsLane(lane))
        return;
    LaneBlock& b = m_obj.lanes[lane];
    b.card.targetType = m_laneSettings[0];
    b.card.valueSystem = m_laneSettings[1];
    b.card.sensitivity = m_laneSettings[2];
    b.card.band1 = m_laneSettings[3];
    b.card.band2 = m_laneSettings[4];
    // Marks the lane as set. It becomes a source for its neighbours, and its own next take uses
    // its card.
    b.settingsTaken = 1;
}

bool LaneCards::ReadLaneCard(int lane)
{
    LaneBlock& b = m_obj.lanes[lane];
    // The take comes before the read because the read replaces b.card. StoreLaneSettings then puts
    // the lane's previous settings onto the card just read.
    TakeLaneSettings(lane);
    CardRecord card;
    CDataComp::ClearCard(card);
    card.relay = b.active.relay;
    // The key is the relay and the lane, with lane 0 in start-number mode. WriteCardSettings uses
    // the same key.
    card.lane = static_cast<int16_t>(m_obj.comp.StartNumberMode() ? 0 : lane);
    // When the read fails, the lane's card image stays as it was, although m_laneSettings already
    // holds the new take.
    if (m_obj.comp.CardFile().ReadRecKey(&card) != 0)
        return false;
    b.card = card;
    StoreLaneSettings(lane);
    return true;
}

bool LaneCards::WriteCardSettings(int lane)
{
    if (!LaneTable::IsLane(lane) || !m_obj.comp.IsOpen())
        return false;
    const CardRecord& image = m_obj.lanes[lane].card;
    CardRecord stored;
    CDataComp::ClearCard(stored);
    stored.relay = image.relay;
    // Keyed by start number alone when the competition goes by them.
    stored.lane = static_cast<int16_t>(m_obj.comp.StartNumberMode() ? 0 : lane);
    CBVFileEx& cards = m_obj.comp.CardFile();
    // The stored record is read fresh so that every field except the five settings keeps what the
    // file holds now, rather than the lane's image.
    if (cards.ReadRecKey(&stored) != 0)
        return false;
    stored.targetType = image.targetType;
    stored.valueSystem = image.valueSystem;
    stored.sensitivity = image.sensitivity;
    stored.band1 = image.band1;
    stored.band2 = image.band2;
    return cards.WriteRecKey(&stored) == 0;
}

void LaneCards::RecomputeLane(int lane)
{
    if (!LaneTable::IsLane(lane))
        return;
    LaneBlock& b = m_obj.lanes[lane];
    const int32_t before = b.seriesSum;
    b.seriesSum = 0;
    b.shotsSum = 0;
    b.currentSeriesCount = 0;
    std::fill(std::begin(b.shotsPerSeries), std::end(b.shotsPerSeries), 0);
    // The name record's start score counts only when the competition setting is on, and the total
    // starts from it.
    b.startScore = m_obj.CompInt(CompSettings::kStartScore) != 0 ? b.name.startScore : 0;
    b.total = b.startScore;

    CompOptions options = m_obj.Options();
    // 32767 and 255 fill the unused display positions; only the first currentSeriesCount entries
    // receive shots.
    std::fill(std::begin(b.displayValues), std::end(b.displayValues), 32767);
    std::fill(std::begin(b.displaySlots), std::end(b.displaySlots), 255);
    std::fill(std::begin(b.displayMarks), std::end(b.displayMarks), 0);
    b.card.flaggedShots = 0;

    int external = m_obj.RangeInt(RangeItems::kExternalEquipment);
    uint8_t order[CDataComp::kSlots];
    // The order lists slot indices and ends at kOrderEnd. The last argument selects another order
    // for external equipment 1 together with program equipment 129.
    CDataComp::BuildShotOrder(b.shots, order, external == 1 && m_obj.programs.GetEquipment(0) == 129);
    // The low seven bits of the series state give the current series; the top bit is dropped.
    const int current = b.active.seriesState & 0x7F;
    for (int i = 0; i < CDataComp::kSlots && order[i] != CDataComp::kOrderEnd; ++i) {
        const int slot = order[i];
        const ShotRecord& r = b.shots.shots[slot];
        // A shot turned away on a turning-target range counts nothing.
        bool turnedAway = external == 1 && (r.flags & CDataComp::kFlagMarked);
        int counted = CDataComp::CountedValue(r.value, b.card.valueSystem);
        // A shot with counting series 0 adds nothing to the sums, but it can still take a display
        // position through its recorded series.
        if (turnedAway || r.countingSeries == 0)
            counted = 0;
        // Only series up to kMaxSeries whose program has shots count toward the total and the
        // flagged count. For example, with current series 3, a shot of counting series 3 worth 10
        // adds 10 to both total and seriesSum.
        if (r.countingSeries <= CDataComp::kMaxSeries && m_obj.programs.GetSerieShots(r.countingSeries, 0) != 0) {
            if (r.flags & CDataComp::kFlagFlagged)
                ++b.card.flaggedShots;
            b.total += counted;
            if (r.countingSeries == current)
                b.seriesSum += counted;
        }
        // When a shot has no counting series, its own series (low seven bits) decides where it is
        // displayed.
        int series = r.countingSeries != 0 ? r.countingSeries : (r.series & 0x7F);
        if (series == current && current >= 1 && current <= CDataComp::kMaxSeries) {
            // At most 100 shots are displayed per series; later shots still count in
            // shotsPerSeries.
            if (b.currentSeriesCount < 100) {
                int pos = b.currentSeriesCount;
                b.displayValues[pos] = static_cast<int16_t>(std::max<int>(r.value, 0));
                b.displaySlots[pos] = static_cast<uint8_t>(slot);
                int mark = m_obj.comp.RateSensors(b.shots, slot, b.card.targetType, b.card.sensitivity);
                // The mark's top bit flags a shot shown as not counting: one turned away, or a
                // frame shot while RemoveFrameShots is on.
                if (turnedAway || (options.IsOn(CompOptions::RemoveFrameShots) && (r.flags & CDataComp::kFlagFrame)))
                    mark |= 0x80;
                b.displayMarks[pos] = static_cast<uint8_t>(mark);
                ++b.currentSeriesCount;
            }
            ++b.shotsPerSeries[current];
        } else if (r.countingSeries != 0 && r.countingSeries <= CDataComp::kMaxSeries) {
            ++b.shotsPerSeries[r.countingSeries];
        }
        // shotsSum adds the raw value of every ordered shot, whether it counted or not.
        b.shotsSum += r.value;
    }
    // A ranking is requested only when the current series sum moved; a change in the total alone
    // does not trigger one.
    if (b.seriesSum != before)
        m_services.RankLanes();
}
