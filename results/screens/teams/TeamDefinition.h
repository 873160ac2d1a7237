#pragma once
// What the team shooting definition form decides without a window: which
// event rows and composition rules it shows, what each cell reads, what the
// drop-down lists offer, and how it reads what is typed. What its buttons
// and edits write into Team.bvc is results/changes/TeamShootings.h.
#include <string>
#include <string_view>
#include <vector>

class CBVConfig;

namespace results {

class CCompetition;

// One choice of a grid column's list: the code the setting stores and the
// texts the list shows.
struct TeamChoice {
    int code = 0;
    std::string text;
    std::string text2;
    bool operator==(const TeamChoice&) const = default;
};

// Sub-event k is stored as this plus k where a row names what counts.
inline constexpr int kSubEventCode = 256;

// The event rows of definition t that are not deleted, in number order. A
// row whose event item is missing counts as deleted.
std::vector<int> ShownEventRows(CBVConfig& team, int t);
// The rules of definition t that belong to event row r, in number order.
std::vector<int> RulesOfRow(CBVConfig& team, int t, int r);

// Shooters per team as the form takes them: 1 up to the most a team's
// members are counted over (CDataTeam::kMaxMembers).
int ClampTeamSize(int size);
// A typed count: blanks cut, read as a whole number (0 for no digits).
int ReadCountText(std::string_view text);
// A typed minimum or maximum: -1 when empty, else as a count.
int ReadLimitText(std::string_view text);
// A minimum or maximum as shown: empty below 0.
std::string LimitText(int value);

// The events that have a name and an event object: code the event number.
std::vector<TeamChoice> EventChoices(CCompetition& comp);
// The classes with a name that take part in event e: code the class
// number, texts the name and the description. Empty without an event object.
std::vector<TeamChoice> ClassChoices(CCompetition& comp, int e);
// The categories with a letter that take part in event e: code the
// category number, texts the letter and the description.
std::vector<TeamChoice> CategoryChoices(CCompetition& comp, int e);
// The named series of event e (code s), then its named sub-events (code
// kSubEventCode + k).
std::vector<TeamChoice> SeriesChoices(CCompetition& comp, int e);

// Codes stored one byte each, in the order given.
std::string CodeBytes(const std::vector<int>& codes);

// The texts of the cells: event row r, and rule o shown at position (from 1).
std::string EventRowCell(CCompetition& comp, int t, int r, int column);
std::string RuleCell(CCompetition& comp, int t, int o, int position, int column);

}  // namespace results
