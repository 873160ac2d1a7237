/*
 * Runs one refresh of the main frame. It re-reads the competition, the team settings, the team
 * members and each event's settings and entries, and collects what changed into Changes. It then
 * has the tree content rebuild the events that changed, reloads the current tab's forms that
 * depend on the changed files, selects the tree node again, and updates the title and exchange
 * pane. m_comp.context (tab, tree level, event, day, relay) is shared with the frame: Refresh may
 * move its event and tree level. The Changes gathered before the event loop are what both
 * EventFilesChanged and ReloadChanged act on.
 */
#include "results/screens/frame/RefreshCycle.h"

#include "foundation/files/BVLog.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataTeam.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/exchange/BusyGate.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace results {
namespace {

// A nonzero answer from Refresh counts as a change. Each call re-reads the file, so a second call
// after a change reports none. This is why callers keep the first answer rather than asking again.
bool SettingsChanged(CBVConfig& file) { return file.Refresh() != 0; }
// A file that could not be opened (damaged, say) counts as changed, as a
// failing re-read does, without asking the file: it would log its refusal
// at every refresh.
bool RecordsChanged(CBVFileEx& file) { return !file.IsOpen() || file.CacheVerify(1) != 0; }

// Event numbers below 256 are ordinary events; 256 itself is the team branch.
bool OnOrdinaryEvent(const CCompetition& comp) { return comp.context[kCtxEvent] < EVENT_TEAMS; }

}  // namespace

// busy may be null, in which case Refresh never skips.
CRefreshCycle::CRefreshCycle(CCompetition& comp, CDataClub& clubs, CDataPerson& persons, NavTree& tree,
                             RefreshTarget& frame, const CBusyGate* busy)
    : m_comp(comp), m_clubs(clubs), m_persons(persons), m_tree(tree), m_frame(frame), m_busy(busy),
      m_content(comp, tree)
{
}

// nullptr on the team branch, or where the context's event no longer exists.
CDataEvent* CRefreshCycle::CurrentEvent()
{
    return OnOrdinaryEvent(m_comp) ? m_comp.GetEvent(m_comp.context[kCtxEvent]) : nullptr;
}

// Returns the lowest event number that exists. It falls back to 1 when there is none, even though
// event 1 may also be missing.
int CRefreshCycle::FirstEvent()
{
    const int count = EventCount(m_comp.Comp());
    for (int i = 1; i <= count; ++i)
        if (m_comp.GetEvent(i))
            return i;
    return 1;
}

bool CRefreshCycle::RegistersChanged()
{
    // Each is re-read whatever the others said: their caches must follow.
    const bool clubs = m_clubs.LoadClubs(m_comp.orgType) != 0;
    // The shooter file only counts while it is open; a closed one never reports a change here.
    CDataShooter& shooters = m_comp.Shooters();
    const bool shooterFile = shooters.IsOpen() && RecordsChanged(shooters.File());
    const bool persons = m_persons.Refresh() > 0;
    return clubs || shooterFile || persons;
}

// Detects changes by the file's cached counter and record count, not by CacheVerify's answer. The
// first call after construction always reports a change. A cache that cannot report its state
// counts as changed and leaves the stored values as they were. A closed member file never counts.
bool CRefreshCycle::MembersChanged()
{
    CDataTeam& members = m_comp.TeamMembers();
    if (!members.IsOpen())
        return false;
    CBVFileEx& file = members.File();
    file.CacheVerify(1);
    int32_t counter = 0;
    int records = 0;
    if (!file.CachedState(counter, records))
        return true;
    const bool changed = !m_membersSeen || counter != m_membersCounter || records != m_memberRecords;
    m_membersSeen = true;
    m_membersCounter = counter;
    m_memberRecords = records;
    return changed;
}

// A missing event answers true so that UpdateEvent still runs for its number. Levels 1..6 force
// the update; the timer (99) and the full refresh (100) update only on a change. For the current
// event, the settings answer Refresh already obtained is reused, because a second re-read would
// report nothing. That event's entries answer is stored in changes.reg for ReloadChanged.
bool CRefreshCycle::EventFilesChanged(int i, int level, Changes& changes)
{
    CDataEvent* event = m_comp.GetEvent(i);
    if (!event)
        return true;
    const bool current = i == m_comp.context[kCtxEvent];
    const bool settings = current ? changes.event : SettingsChanged(event->Settings());
    const bool entries = RecordsChanged(event->Entries().File());
    if (current)
        changes.reg = entries;
    const bool asked = level >= REFRESH_INIT && level <= REFRESH_START;
    return asked || changes.comp || settings || entries;
}

void CRefreshCycle::Refresh(int level)
{
    // While the busy gate is held, the refresh is skipped entirely and context and tree stay as
    // they are.
    if (m_busy && m_busy->IsBusy())
        return;
    m_refreshing = true;
    m_refreshedOnce = true;
    BV_LOG(ProgramLog(), 10, "Start refresh");
    auto& ctx = m_comp.context;
    // The level the placed forms belong to, put back later if the tree is rebuilt.
    const int startLevel = ctx[kCtxTreeLevel];

    // The event objects follow Comp.bvc; the current event may go with them.
    Changes changes;
    const int current = ctx[kCtxEvent];
    const bool hadCurrent = m_comp.GetEvent(current) != nullptr;
    changes.comp = m_comp.RefreshEvents();
    changes.team = SettingsChanged(m_comp.Team());
    changes.members = MembersChanged();
    // The current event went with the re-read. On the tabs whose forms show an event, focus moves
    // to the tree.
    if (hadCurrent && !m_comp.GetEvent(current)) {
        const int tab = ctx[kCtxTab];
        if (tab == TAB_ENTRIES || tab == TAB_RESULTS || tab == TAB_SETUP)
            m_frame.ActivateTreePane();
        BV_LOG(ProgramLog(), 50, "Event %d removed while active - move focus to tree!", current);
    }
    // Falls back to the first existing event, except on the team branch, which is never a GetEvent
    // result.
    if (!m_comp.GetEvent(ctx[kCtxEvent]) && ctx[kCtxEvent] != EVENT_TEAMS)
        ctx[kCtxEvent] = FirstEvent();
    if (CDataEvent* event = m_comp.GetEvent(ctx[kCtxEvent]))
        changes.event = SettingsChanged(event->Settings());

    m_content.ClearRebuilt();
    m_content.UpdateCompetition();
    m_content.UpdateTeams();
    const int count = EventCount(m_comp.Comp());
    const int unsorted = m_content.UnsortedEvent();
    // The event the content reports as unsorted is always updated, even with no file change.
    for (int i = 1; i <= count; ++i)
        if (EventFilesChanged(i, level, changes) || i == unsorted)
            m_content.UpdateEvent(i);
    const bool rebuilt = m_content.Rebuilt();
    // SelectTreeNode then looks for the node of the level the forms were placed for.
    if (rebuilt)
        ctx[kCtxTreeLevel] = startLevel;

    ReloadChanged(level, changes);

    m_refreshing = false;
    SelectTreeNode(rebuilt, level);
    m_frame.UpdateTitle();
    m_frame.UpdateExchangePane();
    BV_LOG(ProgramLog(), 10, "Finish refresh");
}

void CRefreshCycle::ReloadChanged(int level, const Changes& changes)
{
    auto& ctx = m_comp.context;
    const int treeLevel = ctx[kCtxTreeLevel];
    const bool ordinary = OnOrdinaryEvent(m_comp);
    CDataEvent* event = CurrentEvent();
    const bool compOrEvent = changes.comp || changes.event;
    // Evaluated lazily, because it re-reads the prize file. It is only called where the answer is
    // used.
    auto prizesChanged = [&] { return event && SettingsChanged(event->Prizes()); };

    // A start-level refresh only rebuilds the tree and selects again; it reloads no form.
    if (level == REFRESH_START)
        return;
    // All forms are reloaded regardless. The result, prize and exchange files are re-read here
    // only so their next check starts from the current state; the answers are dropped.
    if (level == REFRESH_ALL) {
        m_clubs.LoadClubs(m_comp.orgType);
        m_persons.Load(static_cast<uint8_t>(m_comp.orgType), 1);
        if (treeLevel >= LEVEL_EVENT && event) {
            RecordsChanged(event->ResultFile());
            SettingsChanged(event->Prizes());
        }
        SettingsChanged(m_comp.Exch());
        m_exchangeChanged = false;
        ReloadForms();
        return;
    }
    switch (ctx[kCtxTab]) {
    case TAB_ENTRIES:
        if (treeLevel == LEVEL_RELAY) {
            // Assigned before the condition so that all three registers are re-read even when an
            // earlier change already decides the reload.
            const bool registers = RegistersChanged();
            // A team's name, side or members another office or program
            // changed show on its form as soon as they are written.
            const bool team = !ordinary && (changes.team || changes.members);
            if (compOrEvent || changes.reg || registers || team)
                ReloadForms();
        } else if (ctx[kCtxEvent] == EVENT_TEAMS && treeLevel == LEVEL_DAY) {
            if (changes.team || compOrEvent)
                ReloadForms();
        }
        break;
    case TAB_SETUP:
        if (compOrEvent)
            ReloadForms();
        break;
    case TAB_RESULTS:
        if (treeLevel == LEVEL_RELAY && ordinary) {
            // The start list and the result card reload separately. The result file is re-read
            // even when the start list already reloaded.
            const bool registers = RegistersChanged();
            if (compOrEvent || changes.reg || registers)
                m_frame.LoadForm(FORMID_START);
            const bool results = event && RecordsChanged(event->ResultFile());
            if (results || changes.event || changes.reg)
                m_frame.LoadForm(FORMID_RES);
        }
        break;
    case TAB_PRIZE:
        // An initial refresh always loads the prize forms, since they were never loaded for this
        // place.
        if (level == REFRESH_INIT)
            ReloadForms();
        else if (treeLevel >= LEVEL_EVENT && ordinary && (prizesChanged() || compOrEvent))
            ReloadForms();
        break;
    case TAB_EXCHANGE:
        // The settings file is checked first; only when it shows no change is the flag set by
        // ExchangePane read and reset.
        if (SettingsChanged(m_comp.Exch()) || std::exchange(m_exchangeChanged, false))
            ReloadForms();
        m_frame.FillExchangeLog();
        break;
    case TAB_WEB:
        // With no events, or on the team branch, the web form has no prize file to watch.
        if (EventCount(m_comp.Comp()) != 0 && ctx[kCtxEvent] != EVENT_TEAMS && prizesChanged())
            ReloadForms();
        break;
    default:
        break;
    }
}

// Loads the same forms SwitchLayout places for the tab and level. Where that layout holds only a
// placeholder or a strip, nothing is loaded.
void CRefreshCycle::ReloadForms()
{
    const auto& ctx = m_comp.context;
    const int treeLevel = ctx[kCtxTreeLevel];
    const bool teams = ctx[kCtxEvent] == EVENT_TEAMS;
    auto load = [this](std::initializer_list<FormId> ids) {
        for (FormId id : ids)
            m_frame.LoadForm(id);
    };
    switch (ctx[kCtxTab]) {
    case TAB_SETUP:
        if (treeLevel == LEVEL_COMP || (treeLevel == LEVEL_EVENT && teams))
            load({FORMID_DEFCOMP});
        else if (treeLevel >= LEVEL_DAY && teams)
            load({FORMID_DEFTEAM});
        else if (treeLevel == LEVEL_EVENT)
            load({FORMID_DEFCOMP, FORMID_DEFEVENT});
        else if (treeLevel == LEVEL_DAY)
            load({FORMID_DEFEVENT, FORMID_DEFDAY});
        else if (treeLevel == LEVEL_RELAY)
            load({FORMID_DEFEVENT, FORMID_DEFRELAY});
        break;
    case TAB_ENTRIES:
        if (teams && (treeLevel == LEVEL_DAY || treeLevel == LEVEL_RELAY))
            load({FORMID_TEAMREG});
        else if (!teams && treeLevel == LEVEL_RELAY)
            load({FORMID_START});
        break;
    case TAB_RESULTS:
        if (treeLevel == LEVEL_RELAY)
            load({FORMID_START, FORMID_RES});
        break;
    case TAB_REPORT:
        load({FORMID_REPORT});
        break;
    case TAB_PRIZE: {
        static constexpr std::array<FormId, 6> kPrizeForms = {FORMID_PRIZE, FORMID_PRIZEB, FORMID_PRIZET,
                                                              FORMID_RANK,  FORMID_RANKT,  FORMID_PRESS};
        const int sub = ctx[kCtxTabPrize];
        if (sub >= 1 && sub <= static_cast<int>(kPrizeForms.size()))
            load({kPrizeForms[static_cast<size_t>(sub) - 1]});
        break;
    }
    case TAB_ADMIN:
        // Of the administration forms, only the person list is reloaded, at sub-tab 3.
        if (ctx[kCtxTabAdm] == 3)
            load({FORMID_PERSON});
        break;
    case TAB_EXCHANGE:
        load({FORMID_EXCHANGE});
        break;
    case TAB_WEB:
        load({FORMID_WEBDEF});
        break;
    default:
        break;
    }
}

// Looks the node up by the key path up to the context's tree level. When that node is gone, it
// steps up one level at a time. For example, a removed relay falls back to its day, and a cleared
// day to its event. If even the competition is not found, nothing is selected and the context
// keeps the reduced level.
void CRefreshCycle::SelectTreeNode(bool rebuilt, int level)
{
    auto& ctx = m_comp.context;
    const std::array<int32_t, 4> keys = {m_comp.competition, ctx[kCtxEvent], ctx[kCtxDay], ctx[kCtxRelay]};
    auto find = [&](int levels) {
        if (levels < 1 || levels > static_cast<int>(keys.size()))
            return NavNode{0};
        // A prefix of the four keys: levels 2 looks up competition then event.
        return m_tree.FindNode(std::span<const int32_t>(keys.data(), static_cast<size_t>(levels)));
    };
    // The level the placed forms were made for.
    const int shown = ctx[kCtxTreeLevel];
    NavNode node = find(shown);
    // A node that went (a relay or a team removed, a day cleared) gives its
    // place to its parent, in the branch of team shootings too.
    while (!node && ctx[kCtxTreeLevel] >= LEVEL_EVENT) {
        --ctx[kCtxTreeLevel];
        node = find(ctx[kCtxTreeLevel]);
    }
    if (!node)
        return;
    const int depth = ctx[kCtxTreeLevel];
    // The selection's report then sets the level to the node's depth again;
    // a level that differs places the forms of the setup and administration
    // tabs anew. So the report is made even where the control had already
    // moved its selection there when the removed node went. A branch built
    // again around the same node (a relay's new time sorts it elsewhere)
    // keeps the forms placed, only reloaded: they are the node's already,
    // and the user may be typing in one of them.
    const bool moved = rebuilt || depth != shown;
    // The old level is put back so that the selection's report sees the difference and re-places
    // the forms.
    if (depth != shown)
        ctx[kCtxTreeLevel] = shown;
    // The timer leaves a branch the user closed as it is.
    if (level != REFRESH_TIMER)
        m_tree.ExpandNode(node);
    else if (depth >= LEVEL_EVENT)
        m_tree.ExpandNode(find(depth - 1));
    if (moved)
        m_tree.ReselectNode(node);
    else
        m_tree.SelectNode(node);
}

// The exchange file is checked before ExchangePaneText re-reads it, which would swallow the
// change. The change is kept in m_exchangeChanged for the exchange tab's next refresh.
std::string CRefreshCycle::ExchangePane(bool reader, const std::optional<platform::WriteRefusal>& failing)
{
    if (SettingsChanged(m_comp.Exch()))
        m_exchangeChanged = true;
    return ExchangePaneText(m_comp, reader, failing);
}

std::string TitleText(CCompetition& comp)
{
    // The event's name is added only at event level or deeper on an ordinary event, not on the
    // team branch.
    std::string title = "BVRes - " + ReadItem(comp.Comp(), kCompNameShown);
    if (comp.context[kCtxTreeLevel] >= LEVEL_EVENT && comp.context[kCtxEvent] < EVENT_TEAMS) {
        const int n = comp.context[kCtxEvent];
        title += " - " + ReadItem(comp.Comp(), ConfigTextItem{3, n, 500, "Comp"});
    }
    return title;
}

std::string ExchangePaneText(CCompetition& comp, bool reader, const std::optional<platform::WriteRefusal>& failing)
{
    CBVConfig& exch = comp.Exch();
    exch.Refresh();
    // A failing write replaces the whole text with its short refusal.
    if (failing)
        return WriteRefusalShort(*failing, 120);
    const std::string state = ResString(reader ? IDS_EXCH_ACTIVE : IDS_EXCH_PASSIVE);
    // The stored values are read as 16-bit signed. A stored 65535 therefore reads as -1 and counts
    // as no last event.
    const int lastEvent = static_cast<int16_t>(ReadItem(exch, ExchItems::kLastEvent));
    const int lastRelay = static_cast<int16_t>(ReadItem(exch, ExchItems::kLastRelay));
    if (lastEvent <= 0)
        return state;
    // A last event without a last relay gives an empty text, not the state.
    if (lastRelay <= 0)
        return {};
    CDataEvent* event = comp.GetEvent(lastEvent);
    if (!event)
        return state;
    const int number = ReadItem(event->Settings(), EventItems::RelayNumber(lastRelay));
    char text[128];
    // snprintf cuts the text at 127 characters.
    std::snprintf(text, sizeof text, "%s - %s %d %s", state.c_str(), ResString(IDS_EXCH_LAST_RELAY).c_str(), number,
                  comp.GetEventName(lastEvent).c_str());
    return text;
}

}  // namespace results
