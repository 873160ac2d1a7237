#pragma once
// What the team entries form decides without a window: which event row
// each member slot of a team belongs to, what the team may represent, which
// shooters may fill a slot, what each cell reads, and what its buttons and
// edits write into Team.bvc and Team.bvd.
#include "results/data/DataTeam.h"
#include "results/screens/merge/RecordMerge.h"
#include "results/screens/teams/TeamDefinition.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace results {

class CDataClub;

// The number of member slots the form shows for definition t: its size, at
// most as many as a team's members are counted over.
int MemberSlots(CBVConfig& team, int t);

// The event row of every member slot (index slot - 1): walking the rows not
// deleted in number order, each takes as many slots not yet given as its
// count asks. A slot given to a row without an event, or to none, has 0.
std::vector<int> SlotEventRows(CBVConfig& team, int t, int slots);

// What an entered team may represent under a definition's rule: 0 the
// organisation's clubs by name (code the club number), 1 the organisation
// itself (code its number), 2..4 the items of its first, second or third
// grouping (code the item number). Any other rule offers nothing.
std::vector<TeamChoice> RepresentationChoices(CDataClub& clubs, int orgType, int rule);

// A shooter who may fill a slot; a grid's codes are 16 bits, so the start
// number is kept beside the choice.
struct MemberChoice {
    int32_t startNr = 0;
    std::string name;
    std::string club;
};
// The shooters with a name, in file order, that fit team g's representation
// and have an entry in the event of event row r in one of the row's classes,
// and that no other slot of the team shooting's teams holds in that event
// (slot s of team g is the one being filled): a shooter's card counts once.
std::vector<MemberChoice> MemberChoices(CCompetition& comp, CDataClub& clubs, int t, int g, int s, int r);

// The text of a member's cell: slot s of team g, whose event row is r.
std::string MemberCell(CCompetition& comp, CDataClub& clubs, int t, int g, int s, int r, int column);

// The member record of slot s of team g; start number and event 0 when
// there is none.
TeamMemberRecord ReadMember(CCompetition& comp, int t, int s, int g);

// A member slot's fields as a pick merges them over the slot as the file
// holds it.
extern const std::array<MergeField, 2> kMemberMergeFields;

inline constexpr int kMemberElsewhere = 1;
inline constexpr int kMemberChangedElsewhere = 2;
struct MemberWrite {
    // 0 written, or nothing to write; kMemberElsewhere, and nothing written,
    // when another slot of the team shooting's teams holds the shooter in
    // that event as the file stands under its lock (another office or
    // program put him there since the list was offered), with that slot's
    // team in heldBy; kMemberChangedElsewhere, and nothing written, when
    // another office stored another member in this slot since the pick
    // began, and the answers do not say whose stays (`conflicts` then
    // holds what it stored); negative when the file could not be written.
    int rc = 0;
    int heldBy = 0;
    std::vector<MergeConflict> conflicts;
};
// Writes slot s of team g as the secretary picked it, over the slot as the
// file holds it under its lock: `read`, the slot as it was when the pick
// began, with the start number picked and the event its result counts in.
MemberWrite WriteMember(CCompetition& comp, int t, int s, int g, const TeamMemberRecord& read, int32_t startNr,
                        int32_t event, const MergeAnswers& answers = {});
// The question before a pick is stored over another office's member of the
// slot: the slot, the team's name and the member stored there now (empty:
// the slot was emptied).
std::string TextMemberSavedElsewhere(int slot, const std::string& team, const std::string& now);

// The other slot of team g (slot s left out) that holds the shooter the
// secretary typed into slot s: by start number, or by name; 0 when none.
int SlotInSameTeam(CCompetition& comp, int t, int g, int s, const std::string& typed);

// A new team after the last: represents 0, named by its number, no members
// (a number that served a team before keeps none of its members). Its number.
int AddTeam(CCompetition& comp, int t);
// Removes team g: name empty, represents -1, its member records cleared
// (the team's shoot-off too). The count of teams goes down only over removed
// teams at its end, so a team after g keeps its number and its members.
void RemoveTeam(CCompetition& comp, int t, int g);
// Team g's name, and what it represents (a club, or a level of the
// organisation, as its choices code it).
std::string TeamName(CBVConfig& team, int t, int g);
int TeamRepresents(CBVConfig& team, int t, int g);
void SetTeamName(CBVConfig& team, int t, int g, const std::string& name);
void SetTeamRepresents(CBVConfig& team, int t, int g, int code);
// A removed team, or a number no team was ever written under.
bool TeamRemoved(CBVConfig& team, int t, int g);
// A team still named by its number (or not at all) takes the name of what
// it represents.
bool NamedByNumber(const std::string& name, int g);

}  // namespace results
