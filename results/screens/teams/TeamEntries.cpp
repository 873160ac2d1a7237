/*
 * Reads and writes the teams of team shooting definition t: the teams live as items in the team
 * settings (name, what each represents, their count), and their members live as records in the
 * team member file, keyed by definition, slot and team. MemberSlots and SlotEventRows turn a
 * definition's size and event rows into the event row of each slot. RepresentationChoices and
 * MemberChoices build the lists a team or slot is filled from; MemberChoices leaves out shooters
 * that another slot holds in the same event. WriteMember stores a pick under the file's lock, so
 * the check for a free shooter and the merge run against the file as it stands then. AddTeam and
 * RemoveTeam keep the team count and clear member records, so a reused team number starts with no
 * members.
 */
#include "results/screens/teams/TeamEntries.h"

#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataEvent.h"
#include "results/data/DataShooter.h"
#include "results/registers/DataClub.h"
#include "results/screens/teams/TeamColumns.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace results {

namespace {

constexpr int kClubsByName = 3 * 16 + CDataClub::kClubs;
constexpr int kOrgByKey = 2 * 16 + kOrgName;
constexpr int kGroupingsByNumber = 4 * 16 + kRegionA;  // + 0..2 for the three groupings

// Clears club first, so a failed or skipped lookup leaves no old data behind; numbers of 0 and
// below are never looked up and count as no club.
bool ReadClub(CDataClub& clubs, int number, ClubRecord& club)
{
    club = {};
    return number > 0 && clubs.Get(&club, number, CDataClub::kClubByKey) == 0;
}

std::string ClubName(CDataClub& clubs, int number)
{
    ClubRecord club;
    // Gives an empty name when the number is not positive or the club is not found.
    return ReadClub(clubs, number, club) ? FieldText(club.name, sizeof club.name) : std::string();
}

// The shooter's entry in event e (any place in it): false when none.
bool EntryIn(CCompetition& comp, int e, int32_t startNr, RegRecord& entry)
{
    // An event number of 0 or less, a missing event object or start number 0 gives false before
    // any lookup. FindOtherEntry fills relay and target, which then address the entry that is
    // read.
    CDataEvent* event = e > 0 ? comp.GetEvent(e) : nullptr;
    int relay = 0;
    int target = 0;
    return event && startNr != 0 && event->FindOtherEntry(startNr, relay, target) != 0 &&
           event->Entries().Read(relay, target, entry);
}

// Rule 0 compares club numbers directly. Rules 2 to 4 compare one region of the shooter's club,
// and a club that is not found fits none. Any other rule, 1 among them, lets every shooter fit.
bool Represents(CDataClub& clubs, int rule, int represented, int club)
{
    if (rule == 0)
        return club == represented;
    if (rule < 2 || rule > 4)
        return true;
    ClubRecord record;
    if (!ReadClub(clubs, club, record))
        return false;
    const uint16_t regions[3] = {record.regionA, record.regionB, record.regionC};
    // rule - 2 picks the region, so rule 3 reads regionB.
    return regions[rule - 2] == represented;
}

}  // namespace

int MemberSlots(CBVConfig& team, int t)
{
    // A negative stored size gives 0 slots, and a size above kMaxMembers is cut down to it.
    return std::clamp(::ReadItem(team, TeamItems::Size(t)), 0, CDataTeam::kMaxMembers);
}

std::vector<int> SlotEventRows(CBVConfig& team, int t, int slots)
{
    // Starts with one 0 per slot, so slots that no row reaches stay 0; a negative slots gives an
    // empty vector.
    std::vector<int> rows(static_cast<size_t>(std::max(slots, 0)), 0);
    size_t given = 0;
    // Rows hand out slots in turn. With row 1 counting 2, row 2 counting 3 and 4 slots, the result
    // is {1, 1, 2, 2}, and row 2's third slot is dropped.
    for (int r : ShownEventRows(team, t)) {
        const int event = ::ReadItem(team, TeamItems::RowEvent(t, r));
        // A negative count is taken as 0, so that row gets no slots.
        const int counted = std::max(::ReadItem(team, TeamItems::RowOption(t, r)), 0);
        for (int n = 0; n < counted && given < rows.size(); ++n, ++given)
            rows[given] = event > 0 ? r : 0;
    }
    return rows;
}

std::vector<TeamChoice> RepresentationChoices(CDataClub& clubs, int orgType, int rule)
{
    std::vector<TeamChoice> choices;
    if (rule == 0) {
        clubs.LoadClubs(orgType);
        ClubRecord club;
        // Clubs are read by index until the first Get that fails, which ends the list; clubs with
        // an empty name are left out.
        for (int i = 0; clubs.Get(&club, i, kClubsByName) == 0; ++i) {
            std::string name = FieldText(club.name, sizeof club.name);
            if (!name.empty())
                choices.push_back({club.number, std::move(name), {}});
        }
    } else if (rule == 1) {
        clubs.LoadOrg(orgType);
        OrgRecord org{};
        // Offers at most one choice, the organisation record keyed by orgType; nothing when that
        // record is not found.
        if (clubs.Get(&org, orgType, kOrgByKey) == 0)
            choices.push_back({orgType, FieldText(org.text, sizeof org.text), {}});
    } else if (rule >= 2 && rule <= 4) {
        clubs.LoadOrg(orgType);
        // The same rule - 2 offset picks both the grouping counted here and the order its items
        // are read in.
        const int list = kRegionA + rule - 2;
        for (int i = 0; i < clubs.Count(list); ++i) {
            OrgRecord item{};
            // An item that cannot be read is skipped, whereas the club loop stops at its first
            // failure.
            if (clubs.Get(&item, i, kGroupingsByNumber + rule - 2) != 0)
                continue;
            std::string text = FieldText(item.text, sizeof item.text);
            if (!text.empty())
                choices.push_back({item.item, std::move(text), {}});
        }
    }
    return choices;
}

namespace {

// Every member the team shooting's teams hold in event e, slot s of team g
// left out, as the file's cache has them: each such slot counts the
// shooter's card of that event. `held` gets the start number and the team.
void ForMembersElsewhere(CCompetition& comp, CBVFileEx& file, int t, int g, int s, int e,
                         const std::function<void(int32_t startNr, int team)>& held)
{
    const int count = file.GetRecCount();
    for (int n = 1; n <= count; ++n) {
        TeamMemberRecord member{};
        // Skips unreadable records, other definitions, each team's own kTeamSlot record, empty
        // slots, other events, and the slot being filled itself.
        if (file.ReadRec(n, &member) != 0 || member.competition != t || member.slot == CDataTeam::kTeamSlot ||
            member.startNr == 0 || member.event != e || (member.team == g && member.slot == s))
            continue;
        // Members of a removed team are not passed on, so their shooters become free again.
        if (!TeamRemoved(comp.Team(), t, member.team))
            held(member.startNr, member.team);
    }
}

// The start numbers held elsewhere, as the file holds them now.
std::set<int32_t> MembersElsewhere(CCompetition& comp, int t, int g, int s, int e)
{
    std::set<int32_t> held;
    CDataTeam& members = comp.TeamMembers();
    // With the member file closed nobody is held, so no shooter is left out for being held.
    if (!members.IsOpen())
        return held;
    // Brings the cache up to date before the walk, so members written by other programs are
    // counted.
    members.File().CacheVerify(1);
    ForMembersElsewhere(comp, members.File(), t, g, s, e, [&](int32_t startNr, int) { held.insert(startNr); });
    return held;
}

}  // namespace

std::vector<MemberChoice> MemberChoices(CCompetition& comp, CDataClub& clubs, int t, int g, int slot, int r)
{
    std::vector<MemberChoice> choices;
    CBVConfig& team = comp.Team();
    const int rule = ::ReadItem(team, TeamItems::Represent(t));
    // A negative rule or no event row (r of 0 or less) offers nobody.
    if (rule < 0 || r <= 0)
        return choices;
    const int represented = ::ReadItem(team, TeamItems::EntryClub(t, g));
    const int e = ::ReadItem(team, TeamItems::RowEvent(t, r));
    // classes holds class numbers as characters; an entry fits when its class number, taken as a
    // char, is among them.
    const std::string classes = ::ReadItem(team, TeamItems::RowCodes(t, r));
    if (e <= 0 || !comp.GetEvent(e))
        return choices;
    CDataShooter& shooters = comp.Shooters();
    if (!shooters.IsOpen())
        return choices;
    // Gathered once before the walk, so each shooter is checked against a set instead of the
    // member file.
    const std::set<int32_t> elsewhere = MembersElsewhere(comp, t, g, slot, e);
    CBVFileEx& file = shooters.File();
    const int count = file.GetRecCount();
    for (int n = 1; n <= count; ++n) {
        ShooterRecord s{};
        // Records are numbered from 1; unreadable records and start number 0 are skipped.
        if (file.ReadRec(n, &s) != 0 || s.startNr == 0)
            continue;
        std::string name = FieldText(s.name, sizeof s.name);
        if (name.empty() || elsewhere.count(s.startNr) != 0 || !Represents(clubs, rule, represented, s.club))
            continue;
        RegRecord entry{};
        // Class 0 never fits, even when classes would match it.
        if (!EntryIn(comp, e, s.startNr, entry) || entry.classNr == 0 ||
            classes.find(static_cast<char>(entry.classNr)) == std::string::npos)
            continue;
        choices.push_back({s.startNr, std::move(name), ClubName(clubs, s.club)});
    }
    return choices;
}

TeamMemberRecord ReadMember(CCompetition& comp, int t, int s, int g)
{
    // The key fields are filled first because ReadRecKey looks the record up by them.
    TeamMemberRecord member{};
    member.competition = static_cast<uint8_t>(t);
    member.slot = static_cast<uint8_t>(s);
    member.team = static_cast<int16_t>(g);
    CDataTeam& members = comp.TeamMembers();
    // On a closed file or a failed read, start number and event are set to 0, so the caller sees
    // an empty slot with its key as asked.
    if (!members.IsOpen() || members.File().ReadRecKey(&member) != 0) {
        member.startNr = 0;
        member.event = 0;
    }
    return member;
}

int SlotInSameTeam(CCompetition& comp, int t, int g, int s, const std::string& typed)
{
    // Nothing typed matches no slot.
    if (typed.empty())
        return 0;
    const int slots = MemberSlots(comp.Team(), t);
    for (int other = 1; other <= slots; ++other) {
        if (other == s)
            continue;
        const int32_t startNr = ReadMember(comp, t, other, g).startNr;
        // A typed number must equal the start number's digits exactly: "12" matches 12, but "012"
        // does not. A name matches without regard to case. The lowest matching slot wins.
        if (startNr != 0 && (typed == std::to_string(startNr) ||
                             CTextUtil::CompareNoCase(typed, comp.Shooters().GetName(startNr)) == 0))
            return other;
    }
    return 0;
}

// Only the start number and the event are merged; WriteMember sets the key fields from the slot
// itself.
const std::array<MergeField, 2> kMemberMergeFields = {{
    BV_MERGE_FIELD(TeamMemberRecord, startNr, "Skytter", Value, kMemberName),
    BV_MERGE_FIELD(TeamMemberRecord, event, "Hold", Value, kMemberEvent),
}};

MemberWrite WriteMember(CCompetition& comp, int t, int s, int g, const TeamMemberRecord& read, int32_t startNr,
                        int32_t event, const MergeAnswers& answers)
{
    MemberWrite result;
    CDataTeam& members = comp.TeamMembers();
    if (!members.IsOpen()) {
        result.rc = -1;
        return result;
    }
    CBVFileEx& file = members.File();
    // If the file cannot be opened or locked, nothing is written; if it did open, it is closed
    // again.
    if (file.CheckOpen() != 0 || file.Lock() != 0) {
        if (file.IsOpen())
            file.CheckClose(0);
        result.rc = -1;
        return result;
    }
    // The list the shooter was picked from may be older than the file: under
    // the lock, as another office or program left it, the shooter must still
    // be free.
    file.CacheVerify(0);
    // The team settings are refreshed too, because ForMembersElsewhere asks them which teams are
    // removed.
    comp.Team().Refresh();
    // An emptied slot (start number 0) is never held elsewhere.
    if (startNr != 0)
        ForMembersElsewhere(comp, file, t, g, s, event, [&](int32_t held, int team) {
            // Keeps the first holding team found.
            if (held == startNr && result.heldBy == 0)
                result.heldBy = team;
        });
    if (result.heldBy != 0) {
        file.CheckClose(0);
        result.rc = kMemberElsewhere;
        return result;
    }
    // The slot as the file holds it now, with the pick over it.
    TeamMemberRecord key{static_cast<uint8_t>(t), static_cast<uint8_t>(s), static_cast<int16_t>(g), 0, 0};
    TeamMemberRecord now = key;
    // A slot that is not in the file yet is taken as empty, carrying only its key.
    if (file.ReadRecKey(&now) != 0)
        now = key;
    // base is the slot as the pick began, and picked is the same slot with the new start number
    // and event. Both get this slot's key, so only the merged fields can differ.
    TeamMemberRecord base = read;
    TeamMemberRecord picked = read;
    base.competition = picked.competition = key.competition;
    base.slot = picked.slot = key.slot;
    base.team = picked.team = key.team;
    picked.startNr = startNr;
    picked.event = event;
    const RecordMerge merge(kMemberMergeFields, base, picked);
    TeamMemberRecord member{};
    // Where another office stored something else since the pick began and the answers do not
    // settle it, nothing is written and the conflicts are returned.
    if (!merge.Over(now, member, answers)) {
        file.CheckClose(0);
        result.rc = kMemberChangedElsewhere;
        result.conflicts = merge.Conflicts(now);
        return result;
    }
    // What the file holds already is not written again.
    if (std::memcmp(&member, &now, sizeof member) == 0) {
        file.CheckClose(0);
        return result;
    }
    const int rc = file.WriteRecKey(&member);
    // The write reaches the other programs with the lock's release.
    result.rc = file.CheckClose(0) == 0 ? rc : -1;
    return result;
}

std::string TextMemberSavedElsewhere(int slot, const std::string& team, const std::string& now)
{
    // An empty now gives the emptied form of the question instead of a member's name.
    return TextChangedElsewhere("Plass " + std::to_string(slot) + " p\xE5 laget " + team,
                                now.empty() ? "n\xE5 tom" : "n\xE5: " + now);
}

std::string MemberCell(CCompetition& comp, CDataClub& clubs, int t, int g, int s, int r, int column)
{
    CBVConfig& team = comp.Team();
    const TeamMemberRecord member = ReadMember(comp, t, s, g);
    switch (column) {
    case kMemberSlot: return std::to_string(s);
    case kMemberEvent: {
        // The event column comes from the event row, not from the stored record, so it shows for
        // an empty slot too.
        const int e = r > 0 ? ::ReadItem(team, TeamItems::RowEvent(t, r)) : 0;
        return e > 0 ? ::ReadItem(comp.Comp(), CompItems::EventName(e)) : std::string();
    }
    case kMemberName: return member.startNr != 0 ? comp.Shooters().GetName(member.startNr) : std::string();
    case kMemberClub:
        return member.startNr != 0 ? ClubName(clubs, comp.Shooters().GetClub(member.startNr)) : std::string();
    case kMemberClass:
    case kMemberCategory: {
        RegRecord entry{};
        // Class and category come from the shooter's entry in the event stored with the member;
        // both are empty when there is no member or no entry.
        if (!EntryIn(comp, member.event, member.startNr, entry))
            return {};
        if (column == kMemberCategory)
            return FieldText(entry.category, sizeof entry.category);
        // Class number 0 shows an empty cell.
        return entry.classNr != 0 ? ::ReadItem(comp.Comp(), CompItems::ClassName(entry.classNr)) : std::string();
    }
    default: return {};
    }
}

namespace {

// Every record of team g, its shoot-off too, emptied where it holds anything.
void ClearMembers(CCompetition& comp, int t, int g)
{
    CDataTeam& members = comp.TeamMembers();
    if (!members.IsOpen())
        return;
    CBVFileEx& file = members.File();
    // Another program may have written members since the last look.
    file.CacheVerify(1);
    const int count = file.GetRecCount();
    for (int n = 1; n <= count; ++n) {
        TeamMemberRecord member{};
        // Slot is not checked, so every record of team g is reached, its kTeamSlot record
        // included.
        if (file.ReadRec(n, &member) != 0 || member.competition != t || member.team != g)
            continue;
        // Records that are already empty are not written again.
        if (member.startNr == 0 && member.event == 0)
            continue;
        member.startNr = 0;
        member.event = 0;
        file.WriteRecKey(&member);
    }
}

}  // namespace

int AddTeam(CCompetition& comp, int t)
{
    CBVConfig& team = comp.Team();
    // The new number is one past the stored count: with 3 teams the new one is 4. Members left
    // under number 4 by an earlier team are cleared first.
    const int g = IndexCount(::ReadItem(team, TeamItems::EntryCount(t))) + 1;
    ClearMembers(comp, t, g);
    ::WriteItem(team, TeamItems::EntryClub(t, g), 0);
    ::WriteItem(team, TeamItems::EntryName(t, g), std::to_string(g));
    ::WriteItem(team, TeamItems::EntryCount(t), g);
    return g;
}

std::string TeamName(CBVConfig& team, int t, int g) { return ::ReadItem(team, TeamItems::EntryName(t, g)); }

int TeamRepresents(CBVConfig& team, int t, int g) { return ::ReadItem(team, TeamItems::EntryClub(t, g)); }

void SetTeamName(CBVConfig& team, int t, int g, const std::string& name)
{
    ::WriteItem(team, TeamItems::EntryName(t, g), name);
}

void SetTeamRepresents(CBVConfig& team, int t, int g, int code) { ::WriteItem(team, TeamItems::EntryClub(t, g), code); }

// An item that was never written reads the default -1, so an unused number counts as removed too.
bool TeamRemoved(CBVConfig& team, int t, int g) { return ::ReadItem(team, TeamItems::EntryClub(t, g), -1) < 0; }

void RemoveTeam(CCompetition& comp, int t, int g)
{
    CBVConfig& team = comp.Team();
    ::WriteItem(team, TeamItems::EntryName(t, g), std::string());
    ::WriteItem(team, TeamItems::EntryClub(t, g), -1);
    ClearMembers(comp, t, g);
    const int before = IndexCount(::ReadItem(team, TeamItems::EntryCount(t)));
    int count = before;
    // Only removed teams at the end lower the count. With team 3 already removed, removing team 4
    // brings the count from 4 to 2, while removing team 2 leaves it at 4.
    while (count > 0 && TeamRemoved(team, t, count))
        --count;
    if (count != before)
        ::WriteItem(team, TeamItems::EntryCount(t), count);
}

// True for an empty name or the digits of g, such as "3" for team 3.
bool NamedByNumber(const std::string& name, int g) { return name.empty() || name == std::to_string(g); }

}  // namespace results
