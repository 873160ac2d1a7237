#pragma once
// What the navigation tree shows and how the refresh keeps it: the
// competition at the root; under it the events, sorted by name, and the
// branch of team shootings; under an event its days by date and under a day
// its relays by start time; under a team shooting its teams by name. Items
// are updated in place; an event's branch is rebuilt only when the order of
// its days changed, a day's relays only when theirs did.
#include "foundation/files/ConfigItem.h"
#include "results/screens/frame/NavTree.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace results {

class CCompetition;
class CDataEvent;

// The competition's name as the tree and the title show it: "Comp" while
// it has none.
inline constexpr ConfigTextItem kCompNameShown{2, 1, 500, "Comp"};

// A relay's place among its day's, from its start time as stored: the third
// character taken as '0', the text cut after five characters and read as a
// number, so "09:30" gives 9030; a one-digit hour gives the hour alone
// ("8:00" gives 8).
uint32_t RelaySortKey(const std::string& time);

class CTreeContent {
public:
    CTreeContent(CCompetition& comp, NavTree& tree) : m_comp(comp), m_tree(tree) {}

    // The competition's node, updated or made at the root.
    NavNode UpdateCompetition();
    // The branch of team shootings, from Team.bvc.
    void UpdateTeams();
    // The branch of event i: gone when the event has no object, else its
    // node, days and relays.
    void UpdateEvent(int i);

    // Set when a branch holding the selection was rebuilt: the competition
    // node was selected meanwhile and the tree level lowered to 1.
    bool Rebuilt() const { return m_rebuilt; }
    void ClearRebuilt() { m_rebuilt = false; }

    // The event whose day shows its relays in an order their times no
    // longer have (kept while the relay form is in use there); 0 none. The
    // refresh updates it once the form is left, changed or not.
    int UnsortedEvent() const { return m_unsortedDay.first; }

private:
    using Path = std::array<int32_t, 4>;
    NavNode Find(const Path& keys, int levels) const;
    int Position(const Path& keys, int levels) const;
    // Updates the item at the path, or puts it under parent.
    NavNode Put(NavNode parent, const Path& keys, int levels, const std::string& text, int image, bool sorted,
                bool resort);
    void DeleteAt(const Path& keys, int levels);
    // The selection leaves a branch about to go: the competition node takes it.
    void MarkRebuilt();
    void UpdateRelays(CDataEvent& event, NavNode dayNode, const Path& dayPath);

    CCompetition& m_comp;
    NavTree& m_tree;
    bool m_rebuilt = false;
    // The team shootings, and the teams of each, the branch was last made
    // with: the nodes past a count that went down are removed.
    int m_shootingsShown = 0;
    std::map<int, int> m_teamsShown;
    // The event and day whose relays keep their rows for now.
    std::pair<int, int> m_unsortedDay{0, 0};
};

}  // namespace results
