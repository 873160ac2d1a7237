#pragma once
// Which items of the entry form's right-click menu the frame greys at the
// place shown: the relay's locks decide between "lock" and "unlock", the
// results tab never changes entries, the lists of a relay or a card need a
// relay or a day chosen in the tree, and paste waits for a copied shooter.
// The frame asks before the menu opens; the items it leaves alone are the
// form's to enable.
#include <span>

namespace results {

// The items of the menu (resource 146) that the frame rules on.
namespace PopupItem {
inline constexpr int kOneCard = 32920;          // "Ett skytekort"
inline constexpr int kRollCall = 32924;         // "Oppropsliste"
inline constexpr int kRelayList = 32925;        // "Lagvis liste"
inline constexpr int kRelayCards = 32927;       // "Skytekort for laget"
inline constexpr int kCopy = 32797;             // "&Kopier skytter"
inline constexpr int kCut = 32921;              // "Klipp &ut skytter"
inline constexpr int kPaste = 32922;            // "&Lim inn skytter"
inline constexpr int kDelete = 32796;           // "Slett skytter"
inline constexpr int kLockEntries = 32932;      // "Lås lag for endringer"
inline constexpr int kUnlockEntries = 32933;    // "Fjern låsing av lag"
inline constexpr int kLockResults = 32934;      // "Lås resultater"
inline constexpr int kUnlockResults = 32935;    // "Fjern låsing av resultater"
}  // namespace PopupItem

// What the greying depends on.
struct PopupPlace {
    int tab = 0;
    int treeLevel = 0;
    bool teams = false;          // the tree's branch of team shootings
    int relayFlags = 0;          // EventRelayFlags of the current relay
    bool clipboardFull = false;  // the shooter clipboard holds a shooter
};

struct PopupRule {
    int id;
    bool (*greyed)(const PopupPlace&);
};

// The rules, one per item the frame rules on.
std::span<const PopupRule> PopupRules();
// true when the frame greys the item at that place; false also for the
// items it has no rule for ("Søk og bytt skytter", the outside system's
// start list).
bool PopupItemGreyed(int id, const PopupPlace& place);

}  // namespace results
