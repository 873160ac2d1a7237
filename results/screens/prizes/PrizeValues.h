#pragma once
// The values the prize forms read from what the office types, and the
// operations of their buttons on Prize%d.bvc and Team.bvc: amounts in
// hundredths, shares, prize names in two halves, the lists' slots.
#include "foundation/files/ConfigItem.h"

#include <string>
#include <vector>

namespace results {

// A typed amount with two decimals ("150,5" or "150.5"), in hundredths; the
// text is trimmed and cut to 30 characters first, and a text that is no
// number gives 0.
int ParseAmount(std::string typed);
// Hundredths as the forms show them, "150.50".
std::string AmountText(int hundredths);
// A typed share: "1 / 3" is "1/3", "5" is "5", and a text without digits "0".
std::string ShareText(std::string typed);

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

// The web pages of event n (and the index) are made again by the worker.
void MarkWebStale(CBVConfig& web, int n);

}  // namespace results
