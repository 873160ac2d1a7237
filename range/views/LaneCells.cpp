/*
 * Produces the lane list's cell text, cell colours and status picture index from each lane's block
 * in RangeObjects. Text and ColoursOf take a lane and a column code: shot codes 1..10 go through
 * ShotIndex into the lane's display arrays, and every other code switches on the block's fields.
 * Every public function with a lane argument checks LaneTable::IsLane before indexing
 * objects.lanes and returns empty text, default colours or image 0 otherwise. StatusImage ranks
 * refused or unread shots above the line status, then refines a lane that answers.
 */
#include "range/views/LaneCells.h"

#include "foundation/settings/CompSettings.h"
#include "range/base/RangeObjects.h"
#include "range/shots/ShotRequests.h"
#include "range/views/LaneColumns.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace LaneCells {
namespace {

using namespace LaneColumns;

// A text field of a record, up to its first NUL or its end.
template <size_t N>
std::string Field(const char (&field)[N])
{
    // strnlen stops at N, so a field that fills its whole array without a NUL still yields N
    // characters and reads no further.
    return std::string(field, strnlen(field, N));
}

std::string Number(const char* format, int value)
{
    // snprintf truncates to the buffer, and 24 characters hold any int in the formats used here,
    // such as "(%2d)".
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The low seven bits are the series number; Text reads the 0x80 bit as "no series".
int CurrentSeries(const LaneBlock& b) { return b.active.seriesState & 0x7F; }

// The shots the program gives the lane's current series.
int ProgramShots(RangeObjects& objects, const LaneBlock& b)
{
    int series = CurrentSeries(b);
    // A series outside 1..kMaxSeries gives 0, which ColoursOf treats as "no planned count" and
    // skips its shot-count checks.
    return series >= 1 && series <= CDataComp::kMaxSeries ? objects.programs.GetSerieShots(series, 0) : 0;
}

// The stored shot a shot cell shows, or null for an empty cell.
const ShotRecord* ShotOfCell(const LaneBlock& b, int cell)
{
    int index = ShotIndex(b, cell);
    // An index at or past the series count is an empty cell: with 23 shots, cell 5 gives index 24,
    // so null.
    if (index < 0 || index >= 100 || index >= b.currentSeriesCount)
        return nullptr;
    int slot = b.displaySlots[index];
    // A display slot of kSlots or more marks an entry with no stored shot.
    if (slot >= CDataComp::kSlots)
        return nullptr;
    return &b.shots.shots[slot];
}

// The slot states of the lane's card, as the shot requests read them.
std::array<uint8_t, CDataComp::kSlots> GapStates(const LaneBlock& b)
{
    std::array<uint8_t, CDataComp::kSlots> states{};
    // Only each slot's state byte is copied, as a contiguous array OpenGap can take by pointer.
    for (int i = 0; i < CDataComp::kSlots; ++i)
        states[static_cast<size_t>(i)] = b.shots.shots[i].state;
    return states;
}

const char* LiftKey(int code)
{
    switch (code) {
    case kLiftProne: return "IDS_LIFT_PRONE";
    case kLiftKneel: return "IDS_LIFT_KNEE";
    // kLiftStand and any other code share the standing key.
    default: return "IDS_LIFT_STAND";
    }
}

}  // namespace

uint32_t Rgb(Colour colour)
{
    switch (colour) {
    case Colour::Red: return 0xFF0000;
    case Colour::Blue: return 0x0000FF;
    case Colour::Green: return 0x00C400;
    case Colour::Yellow: return 0xFFFF00;
    case Colour::LightCyan: return 0x80FFFF;
    case Colour::LightYellow: return 0xFFFFC4;
    case Colour::WindowText: return 0x000000;
    // Window, and any value not listed, falls through to white.
    case Colour::Window: break;
    }
    return 0xFFFFFF;
}

std::vector<int> ListedLanes(const RangeObjects& objects)
{
    std::vector<int> lanes;
    // A negative competition number means none is open, so no rows.
    if (objects.CompetitionNumber() < 0)
        return lanes;
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        const LaneBlock& b = objects.lanes[lane];
        // A lane is listed only with both a channel type and the enabled flag set.
        if (b.channelType != 0 && b.enabled != 0)
            lanes.push_back(lane);
    }
    return lanes;
}

int ShotIndex(const LaneBlock& lane, int cell)
{
    int n = lane.currentSeriesCount;
    // The row is the last row of ten that has shots: n = 23 gives row 2, so cell 3 maps to index
    // 22, the 23rd shot; n = 0 or 10 both give row 0.
    int row = n > 0 ? (n - 1) / 10 : 0;
    return (cell - 1) + 10 * row;
}

std::string SumText(int hundredths, int valueSystem, const std::string& comma)
{
    char text[48];
    // 12345 hundredths read "123,45" under system 6, "123,4" under a one-decimal system
    // (truncated, not rounded) and "123" otherwise.
    if (valueSystem == 6)
        std::snprintf(text, sizeof text, "%d%s%02d", hundredths / 100, comma.c_str(), hundredths % 100);
    else if (CDataComp::HasDecimals(valueSystem))
        std::snprintf(text, sizeof text, "%d%s%d", hundredths / 100, comma.c_str(), (hundredths / 10) % 10);
    else
        std::snprintf(text, sizeof text, "%d", hundredths / 100);
    return text;
}

std::string Text(RangeObjects& objects, int lane, uint8_t code)
{
    if (!LaneTable::IsLane(lane))
        return {};
    LaneBlock& b = objects.lanes[lane];
    const std::string comma = objects.Text("IDS_COMMA");
    if (IsShot(code)) {
        int index = ShotIndex(b, code);
        // Stored values above 1299 show blank, the same range ShotShapes measures.
        if (index < 0 || index >= 100 || b.displayValues[index] > 1299)
            return {};
        std::string text;
        objects.comp.ValueText(b.displayValues[index], b.card.valueSystem, text);
        return text;
    }
    switch (code) {
    case kName: return Field(b.name.name);
    case kClub: return Field(b.name.club);
    case kClass: return Field(b.name.cls);
    case kCategory: return Field(b.name.category);
    case kSeriesSum: return SumText(b.seriesSum, b.card.valueSystem, comma);
    case kTotal: return SumText(b.total, b.card.valueSystem, comma);
    case kPlace: return b.place != 0 ? Number("%d", b.place) : std::string();
    case kProgram: return objects.programs.GetName(nullptr, 0);
    case kTargetType: return objects.targetTypes.GetName(b.card.targetType);
    case kSensitivity:
        // The outside system keeps the sensitivity to itself.
        if (b.channelType == PortRecord::kOutsideSystem)
            return {};
        // Sensitivity 1..4 selects its own key; any other value selects IDS_SENSITIVITY0.
        return objects.Text(b.sensitivity >= 1 && b.sensitivity <= 4
                                ? ("IDS_SENSITIVITY" + std::to_string(b.sensitivity)).c_str()
                                : "IDS_SENSITIVITY0");
    case kBand: {
        char text[16];
        // band2 is written before band1.
        std::snprintf(text, sizeof text, "%d/%d", b.card.band2, b.card.band1);
        return text;
    }
    case kLiftProne:
    case kLiftKneel:
    case kLiftStand:
        // Codes 51 to 53 are the positions '3' to '5'.
        return b.liftPosition == code ? objects.Text(LiftKey(code)) : std::string();
    // substr keeps at most the first 30 characters; shorter texts pass unchanged.
    case kStatusText: return b.lastText.substr(0, 30);
    case kLane: return Number("%d", lane);
    case LaneColumns::kRelay:
        // Until the target reports, the range control's relay in brackets.
        if (b.targetCompetition < 0 || b.targetRelay < 0)
            return Number("(%2d)", b.active.relay);
        return Number("%2d", b.targetRelay);
    case kShots: return Number("%d", b.currentSeriesCount);
    case kSeriesName: {
        if (b.active.seriesState & 0x80)
            return objects.Text("IDS_LIST_SERIENONE");
        int series = CurrentSeries(b);
        if (series < 1 || series > CDataComp::kMaxSeries)
            return {};
        return objects.programs.GetSerieName(series, nullptr, 0);
    }
    default: return {};
    }
}

Colours ColoursOf(RangeObjects& objects, int lane, uint8_t code)
{
    Colours c;
    if (!LaneTable::IsLane(lane))
        return c;
    LaneBlock& b = objects.lanes[lane];
    int competition = objects.CompetitionNumber();
    if (IsShot(code)) {
        const ShotRecord* shot = ShotOfCell(b, code);
        if (!shot || shot->state == CDataComp::kSlotFree)
            return c;
        // The first background that matches wins: flagged (only with kSuperFinal nonzero), then no
        // coordinates, then outside the counting series while the program plans shots.
        if ((shot->flags & CDataComp::kFlagFlagged) && objects.CompInt(CompSettings::kSuperFinal) != 0)
            c.background = Colour::Yellow;
        else if (shot->flags & CDataComp::kFlagNoCoordinates)
            c.background = Colour::LightCyan;
        else if (shot->countingSeries == 0 && ProgramShots(objects, b) != 0)
            c.background = Colour::LightYellow;
        // Flag 0x20 keeps any background just set but leaves the text colour default.
        if (shot->flags & 0x20)
            return c;
        // ShotOfCell returned non-null, so this index is already within 0..99.
        int rating = b.displayMarks[ShotIndex(b, code)];
        if ((rating & 0x80) || rating == 75)
            c.text = Colour::Red;
        else if (rating == 50)
            c.text = Colour::Blue;
        else if (rating == 25)
            c.text = Colour::Green;
        return c;
    }
    switch (code) {
    case kLane:
        // A shot its target never sent again, however often it was asked.
        if (ShotRequests::OpenGap(GapStates(b).data(), b.shotAsks) != 0)
            c.background = Colour::Red;
        break;
    case LaneColumns::kRelay:
        // Any mismatch with the open competition or the active relay turns red, including a target
        // that still reports -1.
        if (b.targetCompetition != competition || b.targetRelay != b.active.relay)
            c.text = Colour::Red;
        break;
    case kShots: {
        // With 10 planned shots, 7 shown turn blue and 12 turn red; a plan of 0 leaves the text
        // default.
        int planned = ProgramShots(objects, b);
        if (planned > 0 && b.currentSeriesCount < planned)
            c.text = Colour::Blue;
        else if (planned > 0 && b.currentSeriesCount > planned)
            c.text = Colour::Red;
        int flagLimit = objects.CompInt(CompSettings::kSuperFinal);
        // kSuperFinal serves as the flag limit: with a limit of 3, 2 flagged shots give yellow and
        // 3 give red.
        if (flagLimit > 0 && b.card.flaggedShots >= flagLimit)
            c.background = Colour::Red;
        else if (flagLimit > 0 && b.card.flaggedShots >= 1)
            c.background = Colour::Yellow;
        break;
    }
    case kTargetType:
        // Checked only with a competition open: a face made for a distance other than the
        // simulated one is red; a simulated distance that differs from the real one is blue.
        if (competition >= 0) {
            int simulated = objects.CompInt(CompSettings::kSimulatedDistance);
            if (objects.targetTypes.GetDistance(b.card.targetType) != simulated)
                c.text = Colour::Red;
            else if (simulated != objects.CompInt(CompSettings::kDistance))
                c.text = Colour::Blue;
        }
        break;
    case kSensitivity:
        // The card's sensitivity and the lane's must match; the outside system is exempt, as in
        // Text.
        if (b.channelType != PortRecord::kOutsideSystem && b.card.sensitivity != b.sensitivity)
            c.text = Colour::Red;
        break;
    default: break;
    }
    return c;
}

int StatusImage(const RangeObjects& objects, int lane)
{
    if (!LaneTable::IsLane(lane))
        return 0;
    const LaneBlock& b = objects.lanes[lane];
    // Shots that are not on the card, or a card whose shots do not read,
    // whatever the line does.
    if (b.refusedShots.any() || b.unread != 0)
        return LineStatus::kDiskRefused;
    // Every status other than kAnswers is returned unchanged.
    if (b.lineStatus != LineStatus::kAnswers)
        return b.lineStatus;
    // A target fault (9) outranks idle (8).
    if (b.targetField16 != 0)
        return 9;
    if (b.targetState == 0 || objects.CompetitionNumber() == 0)
        return 8;
    return LineStatus::kAnswers;
}

}  // namespace LaneCells
