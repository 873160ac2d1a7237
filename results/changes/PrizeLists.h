#pragma once
// The prize lists of an event (Prize%d.bvc) and the prize places of a team
// shooting (Team.bvc), changed through named operations: a class prize list
// or a combined list added or removed, a combined list's or a team
// shooting's places added or removed, a place's prize name. Each keeps the
// slots' limits here; a list's slot is never used again. The prize forms
// mark the event's web pages (results/changes/WebMarks.h) after a change
// their pages show.
#include "foundation/files/ConfigItem.h"

#include <string>
#include <vector>

namespace results {

// A prize name by place is kept in two items of 30 characters each.
struct PlaceTextItems {
    ConfigTextItem first;
    ConfigTextItem second;
};
inline constexpr int kPlaceHalf = 30;
// Place p (1 = the winner) of combined list g of Prize%d.bvc.
PlaceTextItems GroupPlaceItems(int g, int p);
// Place p of team shooting t of Team.bvc.
PlaceTextItems TeamPlaceItems(int t, int p);
std::string ReadPlaceText(CBVConfig& store, const PlaceTextItems& items);
// The typed name, trimmed and cut to 60 characters: its first 30 into the
// first item, the rest (or nothing) into the second.
void WritePlaceText(CBVConfig& store, const PlaceTextItems& items, std::string typed);

// The class prize lists shown, in slot order: those with a series.
std::vector<int> ClassPrizeRows(CBVConfig& prizes);
// A new class prize list in the next slot, on series 1; its number.
int AddClassPrizeList(CBVConfig& prizes);
// The list's slot is left empty and never used again; the count stays.
void RemoveClassPrizeList(CBVConfig& prizes, int p);

// The combined lists shown, in slot order: those with a name.
std::vector<int> GroupPrizeRows(CBVConfig& prizes);
// A new combined list in the next slot, named after the slots before it
// ("0" for the first); its number.
int AddGroupPrizeList(CBVConfig& prizes);
void RemoveGroupPrizeList(CBVConfig& prizes, int g);
// One more place with an empty name.
void AddGroupPlace(CBVConfig& prizes, int g);
// The last of the places shown goes, whichever is current.
void RemoveGroupPlace(CBVConfig& prizes, int g, int shownPlaces);

// The same for the prize places of team shooting t in Team.bvc.
void AddTeamPlace(CBVConfig& team, int t);
void RemoveTeamPlace(CBVConfig& team, int t);


}  // namespace results
