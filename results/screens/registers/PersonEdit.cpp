/*
 * Turns the person register's records into the list's texts and typed text back into records, and
 * stores a person. PersonClubChoices reads the loaded clubs once, and PersonCellText uses that
 * list to show a person's club by name. ApplyPersonText writes an edited cell into the record.
 * StorePerson then either appends a new person or merges the edit over the record as the file
 * holds it now, checking name and club for duplicates against a freshly loaded index first.
 */
#include "results/screens/registers/PersonEdit.h"

#include "foundation/text/FieldText.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"

#include <cstdio>

namespace results {
namespace {

constexpr int kPersonClubsByName = 3 * 16 + CDataClub::kClubs;
constexpr int kPersonRegionByKey = 2 * 16 + kRegionA;
constexpr size_t kPersonMaxText = 30;
constexpr size_t kPersonMaxClass = 10;

// Only spaces are trimmed, not tabs; the result is then cut to `most`. For example, "  Ola
// Nordmann  " with most 30 gives "Ola Nordmann", and an all-blank text gives "".
std::string TrimmedPersonText(const std::string& text, size_t most)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1).substr(0, most);
}

}  // namespace

// Clubs that fail to read or have an empty name are left out. A club whose region A item has no
// element keeps an empty region text.
std::vector<PersonClubChoice> PersonClubChoices(CDataClub& clubs)
{
    std::vector<PersonClubChoice> choices;
    ClubRecord c;
    OrgRecord o;
    for (int n = 0; n < clubs.Count(CDataClub::kClubs); ++n) {
        if (clubs.Get(&c, n, kPersonClubsByName) != 0 || FieldText(c.name, sizeof c.name).empty())
            continue;
        PersonClubChoice choice{c.number, FieldText(c.name, sizeof c.name), {}};
        if (clubs.Get(&o, c.regionA, kPersonRegionByKey) == 0)
            choice.region = FieldText(o.text, sizeof o.text);
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::string PersonCellText(const PersonRecord& person, int column, const std::vector<PersonClubChoice>& clubs)
{
    switch (column) {
    case kPersonBib: return FieldText(person.bib, sizeof person.bib);
    case kPersonName: return FieldText(person.name, sizeof person.name);
    // A linear search by code; a club code missing from the choices shows as an empty cell.
    case kPersonClub:
        for (const PersonClubChoice& c : clubs)
            if (c.code == person.club)
                return c.name;
        return {};
    case kPersonClass: return FieldText(person.className, sizeof person.className);
    // Century and year make the four-digit year: century 20, year 24, month 3, day 5 gives
    // "2024.03.05".
    case kPersonUsed: {
        char date[16];
        std::snprintf(date, sizeof date, "%02d%02d.%02d.%02d", person.century, person.year, person.month,
                      person.day);
        return date;
    }
    default: return {};
    }
}

// Only bib, name and class take typed text; the club and date columns are left unchanged here.
void ApplyPersonText(PersonRecord& person, int column, const std::string& text)
{
    if (column == kPersonBib)
        SetFieldText(person.bib, sizeof person.bib, TrimmedPersonText(text, kPersonMaxText));
    else if (column == kPersonName)
        SetFieldText(person.name, sizeof person.name, TrimmedPersonText(text, kPersonMaxText));
    else if (column == kPersonClass)
        SetFieldText(person.className, sizeof person.className, TrimmedPersonText(text, kPersonMaxClass));
}

// The date is not among the merged fields, so a save never reports a conflict over it.
const std::array<MergeField, 4> kPersonMergeFields = {{
    BV_MERGE_FIELD(PersonRecord, bib, "Bib nr.", Text, kPersonBib),
    BV_MERGE_FIELD(PersonRecord, name, "Skytternavn", Text, kPersonName),
    BV_MERGE_FIELD(PersonRecord, club, "Forening", Value, kPersonClub),
    BV_MERGE_FIELD(PersonRecord, className, "Klasse", Text, kPersonClass),
}};

// `record` 0 means a new person; on success it receives the record number Put gave.
PersonStoreResult StorePerson(CDataPerson& persons, int& record, const PersonRecord& read, PersonRecord person,
                              const MergeAnswers& answers, bool overRemoved)
{
    PersonStoreResult result;
    const std::string name = FieldText(person.name, sizeof person.name);
    // A new person without a name or a club is not stored yet and is not an error.
    if (record == 0 && (name.empty() || person.club == 0)) {
        result.outcome = PersonStore::Waiting;
        return result;
    }
    // The index as the file stands now: persons stored meanwhile, by this
    // form or another computer, count as duplicates too.
    if (persons.Load(person.org) != 0) {
        result.outcome = PersonStore::Failed;
        return result;
    }
    const int found = persons.Find(name, person.club);
    // Finding the record being edited itself is no duplicate.
    if (found != 0 && found != record) {
        result.outcome = PersonStore::Duplicate;
        return result;
    }
    if (record != 0) {
        const RecordMerge merge(kPersonMergeFields, read, person);
        // An edit that changed nothing stores nothing.
        if (!merge.Changed())
            return result;
        MergeSaveResult merged;
        // Whether the record was read under the lock and was to be written:
        // one the file holds as the user left it is no failure unwritten.
        bool looked = false;
        bool toWrite = false;
        const bool written = persons.Update(record, [&](PersonRecord& now) {
            looked = true;
            // Freed there (its "Fjern"), or taken since by another
            // organisation's person.
            const bool removed = now.club == 0 || now.org != read.org;
            toWrite = MergeOverRecord(merge, now, person, removed, overRemoved, answers, merged);
            return toWrite;
        });
        result.conflicts = merged.conflicts;
        if (merged.outcome == MergeSave::Changed)
            result.outcome = PersonStore::Changed;
        else if (merged.outcome == MergeSave::Removed)
            result.outcome = PersonStore::Removed;
        // A failed Update counts as a failure only if the callback never ran or it asked for a
        // write.
        if (!written && (!looked || toWrite))
            result.outcome = PersonStore::Failed;
        return result;
    }
    // The date is stamped only on new persons; a merged edit keeps the file's date.
    CDataPerson::StampDate(person);
    const int stored = persons.Put(person);
    if (stored == 0) {
        result.outcome = PersonStore::Failed;
        return result;
    }
    record = stored;
    return result;
}

}  // namespace results
