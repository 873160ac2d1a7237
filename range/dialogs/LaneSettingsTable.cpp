/*
 * Holds an editable row for each lane's card settings for the lane settings dialog: target type,
 * value system, sensitivity and the two band advance values. Load copies them from the lanes, and
 * the setters change rows, filling in the target types' defaults where a choice implies them.
 * Store writes back only the rows that differ, on the lanes the table keeps. Rows hold ints while
 * the card fields hold one byte, so every comparison and write goes through Byte.
 */
#include "range/dialogs/LaneSettingsTable.h"

#include "foundation/files/BVConfig.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/settings/RangeSettings.h"
#include "foundation/targets/TargetTypes.h"
#include "platform/system/StringFormat.h"

namespace {

// Keeps the low byte, so 300 becomes 44 both when compared and when stored.
uint8_t Byte(int32_t value) { return static_cast<uint8_t>(value & 0xFF); }

}  // namespace

void LaneSettingsTable::Load(const LaneTable& lanes)
{
    // Every lane is loaded, active or not.
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        const CardRecord& card = lanes[lane].card;
        LaneSettingsRow& row = m_rows[lane];
        row.targetType = card.targetType;
        row.valueSystem = card.valueSystem;
        row.sensitivity = card.sensitivity;
        row.advanceFrequency = card.band1;
        // band1 is the advance frequency and band2 the advance length; Differs and Store pair them
        // the same way.
        row.advanceLength = card.band2;
    }
}

void LaneSettingsTable::SetTargetType(int lane, int code, const CTargetTypes& types)
{
    LaneSettingsRow& row = At(lane);
    // Choosing the type already set keeps the officer's other edits; a new type resets every other
    // field to that type's defaults.
    if (code == row.targetType)
        return;
    row.targetType = code;
    // The sensitivity first: the band advance depends on it.
    row.sensitivity = types.DefaultSensitivity(code);
    row.advanceFrequency = types.DefaultAdvanceFrequency(code, row.sensitivity);
    row.advanceLength = types.DefaultAdvanceLength(code, row.sensitivity);
    row.valueSystem = types.DefaultValueSystem(code);
}

void LaneSettingsTable::SetValueSystem(int lane, int valueSystem) { At(lane).valueSystem = valueSystem; }

void LaneSettingsTable::SetSensitivity(int lane, int sensitivity, const CTargetTypes& types)
{
    LaneSettingsRow& row = At(lane);
    // Both band values go back to the type's defaults for the new sensitivity, dropping any typed
    // band values.
    row.sensitivity = sensitivity;
    row.advanceFrequency = types.DefaultAdvanceFrequency(row.targetType, sensitivity);
    row.advanceLength = types.DefaultAdvanceLength(row.targetType, sensitivity);
}

bool LaneSettingsTable::SetAdvanceLength(int lane, int value)
{
    // A value out of range leaves the row unchanged and returns false.
    if (value < kBandMin || value > kBandMax)
        return false;
    At(lane).advanceLength = value;
    return true;
}

bool LaneSettingsTable::SetAdvanceFrequency(int lane, int value)
{
    if (value < kBandMin || value > kBandMax)
        return false;
    At(lane).advanceFrequency = value;
    return true;
}

bool LaneSettingsTable::CopyToNext(int lane, const LaneTable& lanes)
{
    // Fails on the last lane and when the next lane is not active; the whole row is copied, target
    // type included.
    if (!LaneTable::IsLane(lane) || !LaneTable::IsLane(lane + 1) || !lanes.IsActive(lane + 1))
        return false;
    m_rows[lane + 1] = m_rows[lane];
    return true;
}

void LaneSettingsTable::CopyToAll(int lane, const LaneTable& lanes)
{
    if (!LaneTable::IsLane(lane))
        return;
    // Lanes the table does not keep are left as they are.
    LaneSettingsRow from = m_rows[lane];
    for (int to = LaneTable::kFirstLane; to <= LaneTable::kLastLane; ++to)
        if (Keeps(lanes, to))
            m_rows[to] = from;
}

bool LaneSettingsTable::Keeps(const LaneTable& lanes, int lane)
{
    const LaneBlock& b = lanes[lane];
    // A lane is left out only when it is enabled on channel type 0; disabled lanes and lanes on
    // any other channel type are kept.
    return !(b.enabled != 0 && b.channelType == 0);
}

bool LaneSettingsTable::Differs(const LaneSettingsRow& row, const CardRecord& card)
{
    // Compared after truncation, so a row holding 300 does not differ from a card byte of 44.
    return Byte(row.targetType) != card.targetType || Byte(row.valueSystem) != card.valueSystem ||
           Byte(row.sensitivity) != card.sensitivity || Byte(row.advanceFrequency) != card.band1 ||
           Byte(row.advanceLength) != card.band2;
}

bool LaneSettingsTable::Differs(const LaneTable& lanes) const
{
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane)
        if (Keeps(lanes, lane) && Differs(m_rows[lane], lanes[lane].card))
            return true;
    return false;
}

// Returns how many lanes were written; lanes with no change keep their row mark as it was.
int LaneSettingsTable::Store(LaneTable& lanes) const
{
    int stored = 0;
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        if (!Keeps(lanes, lane))
            continue;
        LaneBlock& b = lanes[lane];
        const LaneSettingsRow& row = m_rows[lane];
        if (!Differs(row, b.card))
            continue;
        b.card.targetType = Byte(row.targetType);
        b.card.valueSystem = Byte(row.valueSystem);
        b.card.sensitivity = Byte(row.sensitivity);
        b.card.band1 = Byte(row.advanceFrequency);
        b.card.band2 = Byte(row.advanceLength);
        // Each written lane has its row mark set.
        b.rowMark = 1;
        ++stored;
    }
    return stored;
}

void LaneSettingsTable::WriteDefaults(CBVConfig& range, int lane) const
{
    // The lane's row becomes the range configuration's defaults for new lanes.
    const LaneSettingsRow& row = Row(lane);
    WriteItem(range, RangeItems::kNewLaneTargetType, row.targetType);
    WriteItem(range, RangeItems::kNewLaneSensitivity, row.sensitivity);
    WriteItem(range, RangeItems::kNewLaneValueSystem, row.valueSystem);
    WriteItem(range, RangeItems::kNewLaneBandFrequency, row.advanceFrequency);
    WriteItem(range, RangeItems::kNewLaneBandLength, row.advanceLength);
}

const char* LaneSettingsTable::ValueSystemKey(int valueSystem)
{
    static const char* const kKeys[kValueSystems] = {
        "IDS_VALUESYS_DFS", "IDS_VALUESYS_INTEGER", "IDS_VALUESYS_DECIMAL", "IDS_VALUESYS_11",
        "IDS_VALUESYS_ELG", "IDS_VALUESYS_FELT",    "IDS_VALUESYS_100",
    };
    // Codes outside the table give null, so a caller must check before looking the key up.
    return valueSystem >= 0 && valueSystem < kValueSystems ? kKeys[valueSystem] : nullptr;
}

const char* LaneSettingsTable::SensitivityKey(int sensitivity)
{
    static const char* const kKeys[kSensitivities] = {
        "IDS_SENSITIVITY0", "IDS_SENSITIVITY1", "IDS_SENSITIVITY2", "IDS_SENSITIVITY3", "IDS_SENSITIVITY4",
    };
    // Codes outside the table give null.
    return sensitivity >= 0 && sensitivity < kSensitivities ? kKeys[sensitivity] : nullptr;
}

std::string LaneSettingsTable::GaugeText(int code, const CTargetTypes& types, const std::string& autoText)
{
    if (code == kAutoGaugeType)
        return autoText;
    // The diameter is shown, twice the bullet radius, in millimetres with two decimals: a radius
    // of 2.25 gives " 4.50mm". The automatic type shows the text given instead.
    return platform::StringFormat("%5.2fmm", 2 * types.GetBulletRadius(code));
}
