/*
 * Builds and edits the rows of the press list form. PressRows walks each event's class prize lists
 * and combined lists, then the team shootings. For any row, ItemsOf finds the settings file and
 * the two items (the in-list flag and the number of places) from the row's kind, event, list and
 * class. Every reader and writer goes through ItemsOf. So when a row's event is not given by
 * GetEvent, reading gives 0 and writing gives -1.
 */
#include "results/screens/rankings/PressRows.h"

#include "foundation/files/BVConfig.h"
#include "foundation/text/TextUtil.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataEvent.h"
#include "results/data/EventItems.h"
#include "results/screens/rankings/RankChoices.h"
#include "results/screens/rankings/RankColumns.h"

namespace results {
namespace {

// The file and the two items of a row.
struct PressItems {
    // Null when the row's event could not be found. Every caller checks this before it reads or
    // writes.
    CBVConfig* file = nullptr;
    ConfigIntItem active;
    ConfigIntItem places;
};

// Team rows use the competition's team settings. All other rows use the prize settings of their
// own event.
PressItems ItemsOf(CCompetition& comp, const PressRow& row)
{
    if (row.kind == PressRow::Team)
        return {&comp.Team(), TeamItems::PressOn(row.list), TeamItems::PressChoice(row.list)};
    CDataEvent* event = comp.GetEvent(row.event);
    if (!event)
        return {};
    if (row.kind == PressRow::Group)
        return {&event->Prizes(), PrizeItems::PressGroupOn(row.list), PrizeItems::PressGroupRows(row.list)};
    return {&event->Prizes(), PrizeItems::PressClassOn(row.list, row.classNr),
            PrizeItems::PressClassRows(row.list, row.classNr)};
}

}  // namespace

uint32_t PressRow::Key() const
{
    // Worked keys: team list 3 gives 0x83000300. Event 2, combined list 1 gives 0x02010100, where
    // the 0x10000 bit marks a combined list. Event 2, class list 1, class 5 gives 0x02000105.
    switch (kind) {
    case Team:
        return (0x80u | static_cast<uint32_t>(list & 0x7F)) << 24 | static_cast<uint32_t>(list & 0xFF) << 8;
    case Group:
        return static_cast<uint32_t>(event & 0xFF) << 24 | 0x10000u | static_cast<uint32_t>(list & 0xFF) << 8;
    case ClassList:
    default:
        return static_cast<uint32_t>(event & 0xFF) << 24 | static_cast<uint32_t>(list & 0xFF) << 8 |
               static_cast<uint32_t>(classNr & 0xFF);
    }
}

std::vector<PressRow> PressRows(CCompetition& comp)
{
    std::vector<PressRow> rows;
    const int events = EventCount(comp.Comp());
    for (int e = 1; e <= events; ++e) {
        CDataEvent* event = comp.GetEvent(e);
        if (!event)
            continue;
        CBVConfig& prizes = event->Prizes();
        // The settings are refreshed so that the rows show what was last saved. LoadEvent points
        // the card at this event, so PrizeListLabel gets this event's series and sub-event names.
        prizes.Refresh();
        event->Card().LoadEvent(e);
        const std::string eventName = comp.GetEventName(e);

        // Share and gifts do not matter here: every list with classes is listed.
        const int classLists = IndexCount(::ReadItem(prizes, PrizeItems::kClassCount));
        for (int p = 1; p <= classLists; ++p) {
            const int source = ::ReadItem(prizes, PrizeItems::ClassSource(p));
            // A class list with source 0 gets no rows.
            if (source == 0)
                continue;
            // Each character of the class string is one class code. It is read unsigned, so codes
            // above 127 stay positive. Each class gets its own row.
            for (char code : ::ReadItem(prizes, PrizeItems::ClassClasses(p))) {
                const int c = static_cast<uint8_t>(code);
                rows.push_back({PressRow::ClassList, e, p, c, eventName,
                                PrizeListLabel(event->Card(), source, comp.GetClassName(c))});
            }
        }
        const int groups = IndexCount(::ReadItem(prizes, PrizeItems::kGroupCount));
        for (int g = 1; g <= groups; ++g) {
            const std::string name = ::ReadItem(prizes, PrizeItems::GroupName(g));
            // Unnamed combined lists are left out, and so are unnamed team shootings below.
            if (!name.empty())
                rows.push_back({PressRow::Group, e, g, 0, eventName, name});
        }
    }
    const int teams = IndexCount(::ReadItem(comp.Team(), TeamItems::kCount));
    for (int t = 1; t <= teams; ++t) {
        const std::string name = ::ReadItem(comp.Team(), TeamItems::Name(t));
        if (!name.empty())
            rows.push_back({PressRow::Team, 0, t, 0, "", "Lagskyting " + name});
    }
    return rows;
}

int PressActive(CCompetition& comp, const PressRow& row)
{
    const PressItems items = ItemsOf(comp, row);
    return items.file ? ::ReadItem(*items.file, items.active) : 0;
}

int PressPlaces(CCompetition& comp, const PressRow& row)
{
    const PressItems items = ItemsOf(comp, row);
    return items.file ? ::ReadItem(*items.file, items.places) : 0;
}

std::vector<std::string> PressCells(CCompetition& comp, const PressRow& row)
{
    std::vector<std::string> cells(PRESS_COLUMNS);
    cells[PRESS_ACTIVE] = std::to_string(PressActive(comp, row));
    cells[PRESS_EVENT] = row.eventName;
    cells[PRESS_LIST] = row.label;
    cells[PRESS_PLACES] = std::to_string(PressPlaces(comp, row));
    return cells;
}

int TogglePressActive(CCompetition& comp, const PressRow& row)
{
    const PressItems items = ItemsOf(comp, row);
    if (!items.file)
        return -1;
    // Any nonzero stored value counts as on and is written as 0; 0 is written as 1. The result is
    // WriteItem's return value.
    return ::WriteItem(*items.file, items.active, ::ReadItem(*items.file, items.active) != 0 ? 0 : 1);
}

int StorePressPlaces(CCompetition& comp, const PressRow& row, const std::string& text)
{
    const PressItems items = ItemsOf(comp, row);
    if (!items.file)
        return -1;
    std::string typed = text;
    CTextUtil::Trim(typed, " ", 30);
    // Scale 0 reads the places as a whole number.
    return ::WriteItem(*items.file, items.places, CTextUtil::ParseScaled(typed, 0));
}

}  // namespace results
