#pragma once
// What the person register form decides without a window: the texts of a
// person's cells, what an edit does to the record, and when and how an
// edited or new person is written to Person.BVD.
#include "results/registers/RegisterRecords.h"
#include "results/screens/merge/RecordMerge.h"

#include <array>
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

// A person's fields as an edit of the grid merges them over the person as
// Person.BVD holds him when he is written.
extern const std::array<MergeField, 4> kPersonMergeFields;

enum class PersonStore {
    Written,    // stored, or nothing changed to store
    Duplicate,  // another person has the name and the club: nothing written
    Waiting,    // a new person without a name or a club is not stored yet
    Changed,    // another office changed a field this edit changed too: nothing written
    Removed,    // another office removed the person since the edit began: nothing written
    Failed,
};
struct PersonStoreResult {
    PersonStore outcome = PersonStore::Written;
    std::vector<MergeConflict> conflicts;  // Changed: what the other office stored
};
// Writes an edited person: one with a record number gets what the edit
// changed from `read` (the person as the edit began) over the record as
// the file holds it, dated today; where another office changed the same
// field, the answers say whose stays, and a person removed meanwhile is
// written again, whole, only with `overRemoved`. A new one (record 0) is
// stored with Put once it has a name and a club, and record becomes its
// number. A person of club 0 would count as a free record that the next
// Put, here or on another computer, takes.
PersonStoreResult StorePerson(CDataPerson& persons, int& record, const PersonRecord& read, PersonRecord person,
                              const MergeAnswers& answers = {}, bool overRemoved = false);

}  // namespace results
