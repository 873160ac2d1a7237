/*
 * Builds the web form's list rows from the competition's events, prize settings and team settings,
 * and reads and writes each row's three choices in the settings file that holds them. Collect
 * fills m_rows, which CountActive walks. Every edit finds its file through Store and writes
 * through StoreWithMarks, which stores the choice, marks the web pages it affects, and takes the
 * choice back when marking fails.
 */
#include "results/screens/web/WebListRows.h"

#include "foundation/text/TextUtil.h"
#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/lists/web/WebChoices.h"

namespace results {
namespace {

// A source at or above this value names a sub-event in its low seven bits; a source below it names
// a series.
constexpr int kSourceSubEvent = 0x100;
constexpr uint16_t kTypedTimeChars = 30;

}  // namespace

void WebListRows::Collect()
{
    m_rows.clear();
    CBVConfig& comp = m_comp.Comp();
    const int events = EventCount(comp);
    for (int e = 1; e <= events; ++e) {
        // Events not in use get no relay row, but they may still get class and combined rows below
        // when they have an event object.
        if (::ReadItem(comp, CompItems::EventInUse(e)) == 0)
            continue;
        // Relay rows share fixed items; Store reads them from each event's own prize settings.
        m_rows.push_back({.kind = WebListKind::Relay,
                          .code = WebListCode(e, 0, 0, 0x7F),
                          .text = "Lagliste for " + m_comp.GetEventName(e),
                          .owner = e,
                          .inShow = WebChoice::kRelayInShow,
                          .seconds = WebChoice::kRelaySeconds});
    }
    for (int e = 1; e <= events; ++e)
        if (m_comp.GetEvent(e))
            AddEventLists(e);
    CBVConfig& team = m_comp.Team();
    // Refreshed so that team competitions stored since the last read are listed.
    team.Refresh();
    const int teams = ::ReadItem(team, TeamItems::kCount);
    for (int t = 1; t <= teams; ++t) {
        const std::string name = ::ReadItem(team, TeamItems::Name(t));
        // Team competitions without a name get no row.
        if (name.empty())
            continue;
        m_rows.push_back({.kind = WebListKind::Team,
                          .code = WebListCode(t + kWebTeamBit, 0, t, 0),
                          .text = "Lagskyting " + name,
                          .owner = t + kWebTeamBit,
                          .inShow = TeamItems::WebInShow(t),
                          .seconds = TeamItems::WebSeconds(t),
                          .rows = TeamItems::WebColumn(t)});
    }
}

void WebListRows::AddEventLists(int e)
{
    // Dereferenced unchecked; Collect calls this only for events that have an event object.
    CDataEvent& event = *m_comp.GetEvent(e);
    // Two events may have lists of the same name: each row names its event.
    const std::string eventPart = m_comp.GetEventName(e) + ": ";
    CBVConfig& prizes = event.Prizes();
    prizes.Refresh();
    // The group names come from the series and sub-events as they stand now.
    CDataRes& card = event.Card();
    card.LoadEvent(e);
    const int lists = ::ReadItem(prizes, PrizeItems::kClassCount);
    for (int g = 1; g <= lists; ++g) {
        const int source = ::ReadItem(prizes, PrizeItems::ClassSource(g));
        // A class list with source 0 has nothing to name and gives no rows.
        if (source == 0)
            continue;
        const std::string basis =
            source >= kSourceSubEvent ? card.GetSubEventName(source & 0x7F) : card.GetSeriesName(source);
        // One row per character of the list's classes item, each character a class number; classes
        // 2 and 5 give two rows for list g.
        for (unsigned char c : ::ReadItem(prizes, PrizeItems::ClassClasses(g)))
            m_rows.push_back({.kind = WebListKind::Class,
                              .code = WebListCode(e, 0, g, c),
                              .text = eventPart + basis + " " + m_comp.GetClassName(c),
                              .owner = e,
                              .inShow = WebChoice::ClassInShow(g, c),
                              .seconds = WebChoice::ClassSeconds(g, c),
                              .rows = WebChoice::ClassRows(g, c)});
    }
    const int groups = ::ReadItem(prizes, PrizeItems::kGroupCount);
    for (int k = 1; k <= groups; ++k) {
        const std::string name = ::ReadItem(prizes, PrizeItems::GroupName(k));
        if (name.empty())
            continue;
        m_rows.push_back({.kind = WebListKind::Combined,
                          .code = WebListCode(e, 1, k, 0),
                          .text = eventPart + name,
                          .owner = e,
                          .inShow = WebChoice::GroupInShow(k),
                          .seconds = WebChoice::GroupSeconds(k),
                          .rows = WebChoice::GroupRows(k)});
    }
}

CBVConfig* WebListRows::Store(const WebListRow& row)
{
    if (row.kind == WebListKind::Team)
        return &m_comp.Team();
    CDataEvent* event = m_comp.GetEvent(row.owner);
    // Rows other than team rows read the owner event's prize settings; without an event object the
    // result is null, which every caller takes as empty or as failure.
    return event ? &event->Prizes() : nullptr;
}

int WebListRows::RowsCode(const WebListRow& row)
{
    CBVConfig* store = Store(row);
    // Relay rows have no rows item, so they give -1.
    return store && row.rows ? ::ReadItem(*store, *row.rows) : -1;
}

std::string WebListRows::CellText(const WebListRow& row, int column)
{
    CBVConfig* store = Store(row);
    if (!store)
        return {};
    switch (column) {
    case kWebColActive: return std::to_string(::ReadItem(*store, row.inShow));
    case kWebColList: return row.text;
    case kWebColSeconds:
        return std::to_string(row.kind == WebListKind::Relay ? WebChoice::RelaySeconds(*store)
                                                             : ::ReadItem(*store, row.seconds));
    case kWebColRows: {
        const int code = RowsCode(row);
        // A code not among the choices, -1 included, shows an empty cell.
        for (const WebRowsChoice& choice : kWebRowsChoices)
            if (choice.code == code)
                return choice.text;
        return {};
    }
    default: return {};
    }
}

int WebListRows::ToggleActive(const WebListRow& row)
{
    CBVConfig* store = Store(row);
    if (!store)
        return -1;
    // CountActive still reads the old state here, so the count passed is adjusted by the flip:
    // with 5 active, turning one on passes 6.
    const int active = ::ReadItem(*store, row.inShow) == 0 ? 1 : 0;
    return StoreWithMarks(*store, row.inShow, active, row, CountActive() + (active ? 1 : -1));
}

int WebListRows::StoreSeconds(const WebListRow& row, const std::string& typed)
{
    CBVConfig* store = Store(row);
    if (!store)
        return -1;
    std::string text = typed;
    CTextUtil::Trim(text, " ", kTypedTimeChars);
    // The text is trimmed to at most kTypedTimeChars before it is parsed.
    return StoreWithMarks(*store, row.seconds, CTextUtil::ParseScaled(text, 0), row);
}

int WebListRows::StoreRowsCode(const WebListRow& row, int code)
{
    CBVConfig* store = Store(row);
    if (!store || !row.rows)
        return -1;
    return StoreWithMarks(*store, *row.rows, code, row);
}

// A choice and the marks that have its pages made go together: a list shown
// in the slide show without its pages made, or pages made for a choice not
// stored, is what nobody asked for. A file of the two that the user may not
// write is refused before either is touched; marks the disk refuses after
// the choice was stored take the choice back. A choice as it was writes
// nothing.
int WebListRows::StoreWithMarks(CBVConfig& store, const ConfigIntItem& item, int value, const WebListRow& row,
                                int framePages)
{
    const int was = ::ReadItem(store, item);
    if (value == was)
        return 0;
    CBVConfig& web = m_comp.Web();
    if (!MayWriteSettings(store) || !MayWriteSettings(web))
        return -1;
    if (const int rc = ::WriteItem(store, item, value); rc != 0)
        return rc;
    int rc = MarkOwnerPages(web, row.owner);
    // Frame pages are marked only after the owner's pages were marked and only when a count was
    // passed; the default -1 skips them.
    if (rc == 0 && framePages >= 0)
        rc = MarkFramePages(web, framePages);
    if (rc != 0)
        ::WriteItem(store, item, was);
    return rc;
}

int WebListRows::CountActive()
{
    int active = 0;
    for (const WebListRow& row : m_rows) {
        CBVConfig* store = Store(row);
        // Rows without a store never count as active.
        if (store && ::ReadItem(*store, row.inShow) != 0)
            ++active;
    }
    return active;
}

}  // namespace results
