#pragma once
// What the person register form decides without a window: the texts of a
// person's cells, what an edit does to the record, and when and how an
// edited or new person is written to Person.BVD.
#include "results/registers/RegisterRecords.h"

#include <string>
#include <vector>

namespace results {

class CDataClub;
class CDataPerson;

// The grid's columns.
enum PersonColumn { kPersonBib, kPersonName, kPersonClub, kPersonClass, kPersonUsed, kPersonColumnCount };

// A club the club column offers: the loaded organisation's clubs with a
// name, in name order, each with the name of its first region.
struct PersonClubChoice {
    int code = 0;
    std::string name;
    std::string region;
};
std::vector<PersonClubChoice> PersonClubChoices(CDataClub& clubs);

// A cell's text; the club's is its choice's name, empty when the club is
// not offered.
std::string PersonCellText(const PersonRecord& person, int column, const std::vector<PersonClubChoice>& clubs);
// A text typed into the bib, name or class column, trimmed of blanks and
// cut to what the office keeps (30, 30 and 10 characters).
void ApplyPersonText(PersonRecord& person, int column, const std::string& text);

enum class PersonStore {
    Written,
    Duplicate,  // another person has the name and the club: nothing written
    Waiting,    // a new person without a name or a club is not stored yet
    Failed,
};
// Writes an edited person: one with a record number is rewritten there,
// dated today; a new one (record 0) is stored with Put once it has a name
// and a club, and record becomes its number. A person of club 0 would count
// as a free record that the next Put, here or on another computer, takes.
PersonStore StorePerson(CDataPerson& persons, int& record, PersonRecord person);

}  // namespace results
