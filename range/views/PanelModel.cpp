/*
 * Reads what the control panel shows from the program store and the competition's settings, and
 * writes back only the selected series and the mark kind. Every write goes through Keep, which
 * skips values already stored. Read collects the program's names, the selection and the mark kind,
 * then FillSeries derives the times text and the clock setting through TimesText and ClockFor.
 * SelectSeries writes first and then reads, so the state it returns reflects what was just stored.
 * StackSeries, SplitMarkButtons and ClockPoints only compute rectangles and sizes.
 */
#include "range/views/PanelModel.h"

#include "foundation/comp/ShotClock.h"
#include "foundation/settings/CompSettings.h"
#include "range/base/RangeObjects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace PanelModel {
namespace {

// Equipment 1 and 129 both count as turning targets; TimesText and ClockFor both branch on this.
bool TurningTargets(int equipment) { return equipment == 1 || equipment == 129; }

std::string Clock(int tenths)
{
    char text[CShotClock::kTextSize];
    return CShotClock::FormatTenths(tenths, text);
}

// Writes an item of the competition only when it changes: the other
// programs re-read the whole file on every write.
void Keep(RangeObjects& objects, const ConfigIntItem& item, int value)
{
    CBVConfig& config = objects.comp.CompConfig();
    // Nothing is written while the competition or its config is closed, and an equal value is
    // never written again.
    if (objects.comp.IsOpen() && config.IsOpen() && ReadItem(config, item) != value)
        WriteItem(config, item, value);
}

// Times, clock and button texts of the selected series.
void FillSeries(RangeObjects& objects, State& s)
{
    CProgramStore& programs = objects.programs;
    CProgramStore::SerieTiming timing;
    // With no series selected (0), timing stays default-constructed and the equipment comes from
    // the program itself.
    int equipment = s.series >= 1 ? programs.GetSerieTiming(timing, s.series, 0) : programs.GetEquipment(0);
    int programTenths = programs.GetCommand(0);
    // The times text stays empty without a competition number, as State documents.
    if (objects.CompetitionNumber() > 0)
        s.times = TimesText(timing, equipment, programTenths, objects.Text("IDS_COMMA"));
    s.clock = ClockFor(timing, equipment, programTenths);
}

}  // namespace

std::string TimesText(const CProgramStore::SerieTiming& timing, int equipment, int programTenths,
                      const std::string& comma)
{
    char text[128];
    if (TurningTargets(equipment)) {
        // Tenths are split into seconds and a digit. For example, delay 100, green 35, red 70, rep
        // 5 and comma "," give "10 + 3,5-7,0 x 5".
        std::snprintf(text, sizeof text, "%d + %d%s%d-%d%s%d x %d", timing.delay / 10, timing.green / 10,
                      comma.c_str(), timing.green % 10, timing.red / 10, comma.c_str(), timing.red % 10, timing.rep);
        return text;
    }
    return Clock(programTenths) + " + " + Clock(timing.timer);
}

ClockSetting ClockFor(const CProgramStore::SerieTiming& timing, int equipment, int programTenths)
{
    ClockSetting c;
    // Whole seconds, truncated: 1234 tenths give 123.
    c.period = programTenths / 10;
    c.extra = timing.noTimer ? 0 : timing.timer / 10;
    // Mode 2 when the series has a timer or the targets turn, else 1; noTimer clears the extra
    // seconds but does not change the mode.
    c.mode = timing.timer != 0 || TurningTargets(equipment) ? 2 : 1;
    return c;
}

State Read(RangeObjects& objects)
{
    State s;
    CProgramStore& programs = objects.programs;
    // A negative series count reads as 0; at most 28 get buttons and at most 20 are reached by the
    // keys.
    s.seriesCount = std::max(0, programs.GetSerieCount(0));
    int buttons = std::min(s.seriesCount, kSeriesButtons);
    s.stepCount = std::min(s.seriesCount, kStepSeries);
    s.programName = programs.GetName(nullptr, 0);
    for (int series = 1; series <= buttons; ++series)
        s.seriesNames.push_back(programs.GetSerieName(series, nullptr, 0));

    s.series = objects.SelectedSeries();
    // The stored setting is 1-based (1..3); State keeps it 0-based.
    s.markKind = objects.MarkKindSetting() - 1;

    FillSeries(objects, s);
    s.twinLane = objects.CompInt(CompSettings::kTwinLane) != 0;
    s.markAllKey = s.twinLane ? "IDS_PANEL_MARKALL1" : "IDS_PANEL_MARKALL";
    s.running = objects.CompetitionNumber() > 0;
    s.shooterKey = objects.Options().IsOn(CompOptions::RelayChangeAllLanes) ? "IDS_PANEL_SHOOTER_ALL"
                                                                             : "IDS_PANEL_SHOOTER";
    return s;
}

State SelectSeries(RangeObjects& objects, int index)
{
    int series = index + 1;
    // Both settings are written before Read, so Read picks them up.
    Keep(objects, CompSettings::kCurrentSeries, series);
    // The program's mark for the series is clamped to 0..2 and stored as 1..3.
    int kind = std::clamp(objects.programs.GetSerieMark(series, 0), 0, 2);
    Keep(objects, CompSettings::kMarkKind, kind + 1);
    State s = Read(objects);
    // A series beyond the program is refused by the commands, not here.
    s.series = series;
    return s;
}

void SetMarkKind(RangeObjects& objects, int kind) { Keep(objects, CompSettings::kMarkKind, std::clamp(kind, 0, 2) + 1); }

Layout StackSeries(const platform::Rect& markGroupFirst, const platform::Rect& programGroup, int buttonHeight,
                   int shown)
{
    Layout l;
    shown = std::clamp(shown, 0, kSeriesButtons);
    int h = buttonHeight;
    l.programGroup = programGroup;
    // For example, h 20 and 5 shown buttons give a height of 21 * 6 + 10 = 136: one row per
    // button, one more row, and 10 pixels.
    l.programGroup.bottom = programGroup.top + (h + 1) * (shown + 1) + 10;
    l.markGroup = markGroupFirst;
    l.markGroup.right = programGroup.right;
    int left = programGroup.left + 3;
    int right = programGroup.right - 2;
    // Buttons start one button row plus 3 pixels below the group's top and follow each other at h
    // + 1 pixels.
    int top = programGroup.top + h + 3;
    for (int i = 0; i < kSeriesButtons; ++i) {
        // The hidden buttons wait below the last shown one.
        int row = std::min(i, shown);
        // Every hidden button gets row `shown`, so they all lie on the same spot just below the
        // last shown one.
        int y = top + row * (h + 1);
        l.buttons.push_back({left, y, right, y + h});
    }
    return l;
}

void SplitMarkButtons(platform::Rect& markAll, platform::Rect& twin, bool twinLane)
{
    int left = markAll.left;
    int right = twin.right;
    if (!twinLane) {
        markAll.right = right;
        return;
    }
    // For example, left 0 and right 101 give middle 50, so markAll ends at 49 and twin starts at
    // 51.
    int middle = (left + right) / 2;
    markAll.right = middle - 1;
    twin.left = middle + 1;
}

// strlen stops at the first NUL, so only the text before it counts; a 5-character clock gets 24
// points.
int ClockPoints(const std::string& text) { return std::strlen(text.c_str()) < 6 ? 24 : 18; }

}  // namespace PanelModel
