#pragma once
// The prize lists of an event that the ranking form can rank: each class of
// a class prize list whose share is one whole number or that allows gifts,
// and each combined list whose share is one whole number. A choice carries
// its key as the list's item data.
#include <cstdint>
#include <string>
#include <vector>

namespace results {

class CCompetition;
class CDataEvent;
class CDataRes;

// What a ranking is of: the rank file's list kind (10 class prize list, 11
// combined list), the list's number and the class (0 for a combined list).
struct RankKey {
    int kind = 0;
    int list = 0;
    int classNr = 0;
    bool operator==(const RankKey&) const = default;
};

// (list << 8) + class for a class prize list, 0x10000 + (list << 8) for a
// combined list, and back.
int32_t RankChoiceData(const RankKey& key);
RankKey RankKeyOf(int32_t data);

struct RankChoice {
    int32_t data = 0;
    std::string text;  // Windows-1252
};

// A share that pays one prize per so many ("1/3") does not take shoot-offs
// here; a single number other than 0 does.
bool SingleShare(const std::string& share);

// The label of a prize list's rankings: its source's name (a series, or a
// sub-event for a source above 255), a blank and the class name.
std::string PrizeListLabel(CDataRes& card, int source, const std::string& className);

// The rankable choices of the event, class prize lists first, in the
// order of their numbers and of each list's class codes. Reads the prize
// settings afresh and defines the event's card for the labels.
std::vector<RankChoice> RankChoices(CCompetition& comp, CDataEvent& event);

// The event's prize lists that have classes (or a name) but are not among
// the choices, each as "<label> (<share>)" in the order of the choices:
// what the office is told it cannot rank here, and why.
std::vector<std::string> ListsLeftOut(CCompetition& comp, CDataEvent& event);

}  // namespace results
