/*
 * Finds the start-list entries of shooters whose name contains a given part, narrowed by club,
 * event and relay number, and builds the event and club choice lists for the search form.
 * SearchEntries turns the name matches into start numbers. It walks each chosen event's entries of
 * every number and gives one FoundEntry per entry with names already resolved. In
 * SearchEventChoices, the value 0 stands for the whole competition, which matches a query event of
 * 0 meaning every event.
 */
#include "results/screens/entries/ShooterSearch.h"

#include "foundation/text/FieldText.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/registers/DataClub.h"

namespace results {

namespace {

std::string ClubNameOf(CDataClub& clubs, int club)
{
    ClubRecord record{};
    // The name is empty for club 0 or when the lookup returns non-zero.
    return club != 0 && clubs.Get(&record, club, CDataClub::kClubByKey) == 0 ? FieldText(record.name, sizeof record.name)
                                                                            : std::string{};
}

}  // namespace

std::vector<FoundEntry> SearchEntries(CCompetition& comp, CDataClub& clubs, const ShooterQuery& query)
{
    std::vector<FoundEntry> found;
    std::vector<int32_t> numbers;
    comp.Shooters().Search(query.namePart, numbers);
    // Clubs are loaded for the competition's organisation type before any club name is looked up.
    clubs.LoadClubs(comp.orgType);
    // Event 0 searches every event from 1 to the event count; any other value searches just that
    // event.
    const int firstEvent = query.event != 0 ? query.event : 1;
    const int lastEvent = query.event != 0 ? query.event : EventCount(comp.Comp());
    for (int32_t startNr : numbers) {
        const std::string name = comp.Shooters().GetName(startNr);
        const int club = comp.Shooters().GetClub(startNr);
        // A record emptied by a removal keeps its place in the file.
        if (startNr == 0 || name.empty())
            continue;
        // Club 0 in the query matches every club.
        if (query.club != 0 && query.club != club)
            continue;
        // The club name is resolved once per shooter, not once per entry.
        const std::string clubName = ClubNameOf(clubs, club);
        for (int e = firstEvent; e <= lastEvent; ++e) {
            CDataEvent* event = comp.GetEvent(e);
            if (!event)
                continue;
            const std::string eventName = comp.GetEventName(e);
            int relay = 0;
            int target = 0;
            int classNr = 0;
            // Relay, target and class start at zero for each event and are passed by reference to
            // each call, and the loop ends at the first non-zero return.
            while (event->Entries().NextEntry(startNr, relay, target, classNr) == 0) {
                const int relayNumber = ::ReadItem(event->Settings(), EventItems::RelayNumber(relay));
                // A relay-number mismatch skips only this entry; the walk goes on to the shooter's
                // next one.
                if (query.relayNumber != 0 && query.relayNumber != relayNumber)
                    continue;
                found.push_back({.startNr = startNr,
                                 .event = e,
                                 .eventName = eventName,
                                 .relayNumber = relayNumber,
                                 .relay = relay,
                                 .target = target,
                                 .name = name,
                                 .clubName = clubName,
                                 .className = classNr > 0 ? comp.GetClassName(classNr) : std::string{}});
            }
        }
    }
    return found;
}

std::vector<SearchChoice> SearchEventChoices(CCompetition& comp)
{
    CBVConfig& c = comp.Comp();
    // The first choice, with data 0, names the competition and selects all events.
    std::vector<SearchChoice> choices{{.text = ::ReadItem(c, CompItems::kName), .data = 0}};
    for (int e = 1; e <= EventCount(c); ++e)
        if (::ReadItem(c, CompItems::EventInUse(e)) != 0)
            choices.push_back({.text = comp.GetEventName(e), .data = e});
    return choices;
}

std::vector<SearchChoice> SearchClubChoices(CCompetition& comp, CDataClub& clubs)
{
    clubs.LoadClubs(comp.orgType);
    std::vector<SearchChoice> choices;
    const int count = clubs.Count(CDataClub::kClubs);
    // Clubs are read by position, and any whose read fails or whose name is empty is left out.
    // Each choice carries the club number, the value a query's club filter compares.
    for (int n = 0; n < count; ++n) {
        ClubRecord club{};
        if (clubs.Get(&club, n, 3 * 16 + CDataClub::kClubs) != 0)
            continue;
        std::string name = FieldText(club.name, sizeof club.name);
        if (!name.empty())
            choices.push_back({.text = std::move(name), .data = club.number});
    }
    return choices;
}

}  // namespace results
