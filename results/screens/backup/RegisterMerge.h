#pragma once
// A restored backup's registers merged into the program's own: what the
// backup knows and the program does not is added, nothing the program has
// is changed or taken away.
//
// Organisations are matched by their number, so one the register holds is
// never written a second time, wherever it stands in either file; their
// region captions and lists stay the program's. Clubs and persons are merged
// for the organisations the program's register names, a club by its number
// within its organisation, a person by name and club. Of the organiser's
// settings only the address, account, web and e-mail items travel, each
// written only when it differs; the web server's login stays this
// computer's own.
//
// What the program has is read from its files as they are at the merge, not
// from the program's objects: another program (or a file copied over) may
// have changed them since those were loaded, and a comparison with what
// they still hold would leave the backup's value out. The program's objects
// are brought up to date afterwards.
#include "foundation/files/BVConfig.h"

#include <string>
#include <vector>

namespace results {

class CDataClub;
class CDataPerson;

class CRegisterMerge {
public:
    // The program's registers and its User.bvc.
    CRegisterMerge(CDataClub& clubs, CDataPerson& persons, CBVConfig& organiser);

    // Each takes the folder the backup was unpacked into (and the name of
    // the unpacked file in it) and gives how many records or items it added
    // or wrote.
    int MergeOrganisations(const std::string& folder);
    int MergeClubs(const std::string& folder);
    int MergePersons(const std::string& folder, const std::string& personFile);
    int MergeOrganiser(const std::string& folder, const std::string& organiserFile);

private:
    // The organisation numbers of a register that have a name.
    static std::vector<int> NamedOrganisations(CDataClub& register_);

    CDataClub& m_clubs;
    CDataPerson& m_persons;
    CBVConfig& m_organiser;
};

}  // namespace results
