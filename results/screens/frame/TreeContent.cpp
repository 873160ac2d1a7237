/*
 * Keeps the navigation tree in step with the competition's files. Each update reads counts and
 * texts from the config files, then updates the node found at a key path, inserts a new one, or
 * deletes nodes whose data went. A node is addressed by up to four keys from the root
 * (competition, event or team branch, day or shooting, relay or team), resolved through NavTree.
 * Days and relays are checked against their sorted order by node position; a mismatch deletes and
 * re-makes the branch after MarkRebuilt has moved the selection to the competition node.
 * m_unsortedDay holds back a day's re-sort while its relays are being typed.
 */
#include "results/screens/frame/TreeContent.h"

#include "foundation/files/BVLog.h"
#include "foundation/text/TextUtil.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"

#include <cstdlib>
#include <vector>

namespace results {
namespace {

constexpr ConfigTextItem EventNodeName(int i) { return {3, i, 500, "Event"}; }
constexpr ConfigTextItem RelayTimeForSort(int r) { return {5, r, 520, "00:00"}; }

}  // namespace

uint32_t RelaySortKey(const std::string& time)
{
    std::string text = time.substr(0, 5);
    if (text.size() > 2)
        text[2] = '0';
    // strtol stops at the first non-digit, so "8:00" reads 8, and an empty or non-numeric time
    // gives key 0.
    return static_cast<uint32_t>(std::strtol(text.c_str(), nullptr, 10));
}

NavNode CTreeContent::Find(const Path& keys, int levels) const
{
    // Only the first levels keys form the lookup path and the array's other slots are ignored, so
    // one path with trailing zeros can be searched at any depth from 1 to 4.
    return m_tree.FindNode(std::span<const int32_t>(keys.data(), static_cast<size_t>(levels)));
}

int CTreeContent::Position(const Path& keys, int levels) const
{
    return m_tree.NodePosition(std::span<const int32_t>(keys.data(), static_cast<size_t>(levels)));
}

NavNode CTreeContent::Put(NavNode parent, const Path& keys, int levels, const std::string& text, int image,
                          bool sorted, bool resort)
{
    // The node's own key is the last slot used, so levels must be at least 1. An existing node is
    // updated in place and re-sorted only when resort is set; a new one is inserted under parent,
    // sorted when sorted is set.
    const int32_t key = keys[static_cast<size_t>(levels) - 1];
    if (NavNode node = Find(keys, levels)) {
        m_tree.UpdateNode(node, key, text, image, resort);
        return node;
    }
    return m_tree.InsertNode(parent, key, text, image, sorted);
}

void CTreeContent::DeleteAt(const Path& keys, int levels)
{
    // A path without a node is a no-op, so callers delete without checking first.
    if (NavNode node = Find(keys, levels))
        m_tree.DeleteNode(node);
}

void CTreeContent::MarkRebuilt()
{
    // The flag stays set until ClearRebuilt. The selection moves to the competition node before
    // the caller deletes the branch, so it is off the branch by then.
    m_rebuilt = true;
    m_comp.context[kCtxTreeLevel] = LEVEL_COMP;
    m_tree.SelectNode(Find({m_comp.competition}, 1));
}

NavNode CTreeContent::UpdateCompetition()
{
    // Parent 0 puts the node at the root, keyed by the competition number.
    return Put(0, {m_comp.competition}, 1, ReadItem(m_comp.Comp(), kCompNameShown), 0, false, false);
}

void CTreeContent::UpdateTeams()
{
    CBVConfig& team = m_comp.Team();
    const int count = IndexCount(ReadItem(team, TeamItems::kCount));
    const Path branchPath{m_comp.competition, EVENT_TEAMS};
    // With no team shootings the whole branch goes and the remembered counts are reset, so a later
    // branch starts with nothing to trim.
    if (count == 0) {
        DeleteAt(branchPath, 2);
        m_shootingsShown = 0;
        m_teamsShown.clear();
        return;
    }
    // The branch hangs under the competition node, the path's first key, with key EVENT_TEAMS.
    const NavNode branch = Put(Find(branchPath, 1), branchPath, 2, ResString(IDS_TREE_TEAMS), 0, true, true);
    // Shootings and teams past the counts went with the last ones removed
    // (here or on another computer): their nodes go too, so that the
    // selection and the placed form leave them.
    for (int t = count + 1; t <= m_shootingsShown; ++t)
        DeleteAt({m_comp.competition, EVENT_TEAMS, t}, 3);
    // The count is remembered so the next refresh can trim: with five shootings shown before and
    // three now, the loop above deleted the nodes of shootings 4 and 5.
    m_shootingsShown = count;
    for (int t = 1; t <= count; ++t) {
        const Path shootingPath{m_comp.competition, EVENT_TEAMS, t};
        // A shooting of size 0 loses its node but stays within the count, so its entry in
        // m_teamsShown is kept.
        if (ReadItem(team, TeamItems::Size(t)) == 0) {
            DeleteAt(shootingPath, 3);
            continue;
        }
        const NavNode shooting = Put(branch, shootingPath, 3, ReadItem(team, TeamItems::Name(t)), 0, false, true);
        const int entries = IndexCount(ReadItem(team, TeamItems::EntryCount(t)));
        for (int j = 1; j <= entries; ++j) {
            const Path entryPath{m_comp.competition, EVENT_TEAMS, t, j};
            // A team is shown from its club on; one written without a club
            // (or deleted, negative) is not.
            if (ReadItem(team, TeamItems::EntryClub(t, j), -1) < 0) {
                DeleteAt(entryPath, 4);
                continue;
            }
            // A team's image is its members' fill state; teams are inserted sorted and not
            // re-sorted when only updated.
            Put(shooting, entryPath, 4, ReadItem(team, TeamItems::EntryName(t, j)),
                m_comp.TeamMembers().FillState(t, j), true, false);
        }
        // operator[] gives a zero count for a shooting seen the first time. Teams past the new
        // entry count are deleted: four shown and two now removes teams 3 and 4.
        int& shown = m_teamsShown[t];
        for (int j = entries + 1; j <= shown; ++j)
            DeleteAt({m_comp.competition, EVENT_TEAMS, t, j}, 4);
        shown = entries;
    }
}

void CTreeContent::UpdateEvent(int i)
{
    const Path path{m_comp.competition, i};
    CDataEvent* event = m_comp.GetEvent(i);
    // An event without object loses its whole branch, with its days and relays.
    if (!event) {
        if (NavNode node = Find(path, 2)) {
            BV_LOG(ProgramLog(), 20, "Tree.Event %d delete!", i);
            m_tree.DeleteNode(node);
        }
        return;
    }
    const NavNode compNode = Find(path, 1);
    const std::string name = ReadItem(m_comp.Comp(), EventNodeName(i));
    NavNode node = Find(path, 2);
    if (node) {
        // The event node is updated with resort on, so a renamed event moves to its place among
        // the events.
        m_tree.UpdateNode(node, i, name, 0, true);
    } else {
        BV_LOG(ProgramLog(), 20, "Tree.Event %d create!", i);
        node = m_tree.InsertNode(compNode, i, name, 0, true);
    }

    // The days with a date, by date; a day that lost its date drops out.
    CBVConfig& settings = event->Settings();
    const int days = IndexCount(ReadItem(m_comp.Comp(), CompItems::EventDays(i)));
    std::vector<uint32_t> dates;
    std::vector<uint32_t> order;
    bool stale = false;
    // Days run from 1 to the event's day count in Comp.bvc. Dated days are collected with their
    // numbers side by side; an undated day that still has a node forces a rebuild.
    for (int d = 1; d <= days; ++d) {
        const int date = ReadItem(settings, EventItems::DayDate(d));
        if (date != 0) {
            dates.push_back(static_cast<uint32_t>(date));
            order.push_back(static_cast<uint32_t>(d));
        } else if (Find({path[0], i, d}, 3)) {
            stale = true;
        }
    }
    // The dates are sorted and the day numbers move with them; each day's node position is then
    // compared with its rank k+1. Example: day 2 dated before day 1 gives order 2,1. If the tree
    // still shows day 1 first, day 2 sits at position 2, not 1, and the branch is stale.
    CTextUtil::SortDWords(dates, order, false);
    for (size_t k = 0; k < order.size() && !stale; ++k)
        stale = Position({path[0], i, static_cast<int32_t>(order[k])}, 3) != static_cast<int>(k) + 1;
    if (stale) {
        // A stale branch is deleted and re-inserted empty. MarkRebuilt first moves the selection
        // to the competition node, wherever the selection was.
        MarkRebuilt();
        m_tree.DeleteNode(node);
        node = m_tree.InsertNode(compNode, i, name, 0, true);
    }
    // The days are then put in date order, each labelled by the event from its date, with its
    // relays filled under it.
    for (size_t k = 0; k < order.size(); ++k) {
        const Path dayPath{path[0], i, static_cast<int32_t>(order[k])};
        const NavNode day = Put(node, dayPath, 3, event->DayLabel(static_cast<int>(dates[k])), 0, false, false);
        UpdateRelays(*event, day, dayPath);
    }
}

void CTreeContent::UpdateRelays(CDataEvent& event, NavNode dayNode, const Path& dayPath)
{
    CBVConfig& settings = event.Settings();
    const int i = dayPath[1];
    const int d = dayPath[2];
    // The relay count is the event's in Comp.bvc; each relay's day, number and time come from the
    // event's settings.
    const int relays = IndexCount(ReadItem(m_comp.Comp(), CompItems::EventRelays(i)));
    auto relayPath = [&](int r) { return Path{dayPath[0], i, d, r}; };

    std::vector<uint32_t> keys;
    std::vector<uint32_t> order;
    for (int r = 1; r <= relays; ++r) {
        if (ReadItem(settings, EventItems::RelayDay(r)) != d) {
            // A relay moved to another day leaves this one.
            DeleteAt(relayPath(r), 4);
        } else if (ReadItem(settings, EventItems::RelayNumber(r)) != 0) {
            // Only relays of this day with a non-zero number are placed; a relay numbered 0 loses
            // its node. Its key comes from the stored start time, so "10:15" gives 10015.
            keys.push_back(RelaySortKey(ReadItem(settings, RelayTimeForSort(r))));
            order.push_back(static_cast<uint32_t>(r));
        } else {
            DeleteAt(relayPath(r), 4);
        }
    }
    // As with days, any relay off its rank k+1 marks the day as moved.
    CTextUtil::SortDWords(keys, order, false);
    bool moved = false;
    for (size_t k = 0; k < order.size() && !moved; ++k)
        moved = Position(relayPath(static_cast<int>(order[k])), 4) != static_cast<int>(k) + 1;
    // The secretary types the day's start times relay after relay, going
    // down the tree: while the relay form is in use on this day, a relay
    // whose new time sorts it elsewhere keeps its row, so that the next row
    // is still the next relay. The day is sorted once the form is left.
    const auto& ctx = m_comp.context;
    const bool typingTimes = ctx[kCtxTab] == TAB_SETUP && ctx[kCtxTreeLevel] == LEVEL_RELAY &&
                             ctx[kCtxEvent] == i && ctx[kCtxDay] == d;
    // While the setup tab's relay form shows this day, the rows keep their order and the day is
    // remembered. Once that no longer holds, the next call for this day forgets it, and if the day
    // has moved it is rebuilt below.
    if (moved && typingTimes) {
        m_unsortedDay = {i, d};
        moved = false;
    } else if (m_unsortedDay == std::pair{i, d}) {
        m_unsortedDay = {};
    }
    if (moved) {
        // The selection moves to the competition node only when it is at relay level on this very
        // day; a selection elsewhere survives the deletion.
        if (ctx[kCtxTreeLevel] == LEVEL_RELAY && ctx[kCtxEvent] == i && ctx[kCtxDay] == d)
            MarkRebuilt();
        // Every relay slot of the day is deleted, so the loop below re-inserts the relays in
        // start-time order.
        for (int r = 1; r <= relays; ++r)
            DeleteAt(relayPath(r), 4);
    }
    for (uint32_t r : order) {
        const int relay = static_cast<int>(r);
        if (ReadItem(settings, EventItems::RelayDay(relay)) != d)
            continue;
        std::string label;
        int state = 0;
        // A relay whose label call gives 0 loses its node; otherwise state becomes the node's
        // image.
        if (event.RelayLabel(relay, label, state) != 0)
            Put(dayNode, relayPath(relay), 4, label, state, false, false);
        else
            DeleteAt(relayPath(relay), 4);
    }
}

}  // namespace results
