#pragma once
// The find dialog's search: every registration of the shooters whose name
// holds a part, in the events asked for, narrowed to one relay number and
// one club; and the choices of its event and club boxes.
#include <cstdint>
#include <string>
#include <vector>

namespace results {

class CCompetition;
class CDataClub;

struct ShooterQuery {
    std::string namePart;  // empty: every shooter that has a name
    int event = 0;         // 0: every event
    int relayNumber = 0;   // 0: every relay
    int club = 0;          // 0: every club
};

// One registration found: a row of the dialog's list.
struct FoundEntry {
    int32_t startNr = 0;
    int event = 0;
    std::string eventName;
    int relayNumber = 0;
    int relay = 0;  // the relay index the number stands for in the event
    int target = 0;
    std::string name;
    std::string clubName;
    std::string className;
};

// Shooters in shooter-file order, each shooter's registrations event by
// event in entry-file order. Loads the club register of the competition's
// organisation.
std::vector<FoundEntry> SearchEntries(CCompetition& comp, CDataClub& clubs, const ShooterQuery& query);

// A choice of the event or club box: its text and its item data.
struct SearchChoice {
    std::string text;
    int data = 0;
};

// The competition's name for every event (data 0), then each event in use.
std::vector<SearchChoice> SearchEventChoices(CCompetition& comp);
// The named clubs of the competition's organisation, in name order.
std::vector<SearchChoice> SearchClubChoices(CCompetition& comp, CDataClub& clubs);

}  // namespace results
