#pragma once
// The writes of the start list: one row saved into the event's entries, the
// competition's shooters and the common person register, kept consistent
// with each other, as the plan of a save says. Every entry is changed on the
// record as its file holds it at that moment, so what the import or another
// computer wrote meanwhile (the comment, the state bits) stays.
#include "results/screens/entries/EntryBuffer.h"
#include "results/screens/entries/EntrySavePlan.h"

#include <cstdint>
#include <functional>
#include <string>

class CBVLog;

namespace results {

class CCompetition;
class CDataEvent;
class CDataPerson;
struct PersonRecord;
struct RegRecord;

// One row's place: the event, the relay index and the target.
struct EntryPlace {
    int event = 0;
    int relay = 0;
    int target = 0;
};

struct EntrySaveResult {
    EntrySavePlan plan;
    int32_t startNr = 0;       // the number the entry holds after the save (0 none or removed)
    bool written = false;      // something was written
    bool writeFailed = false;  // the entry could not be written
    std::string failedFile;    // the file that could not be written (a system path)
    bool noNumber = false;     // the sequence gave no new start number: nothing written
    // Another computer saved the place after the row was loaded, and the
    // user kept that save: nothing written.
    bool keptOthers = false;
};

// Whether two loads of a place show the same entry: number, and for a
// shooter the bib, name and club, then class, categories, payment and start
// score. The remarks are left out: the import adds its own beside the
// user's, and a save merges them.
bool SameEntry(const EntryBuffer& a, const EntryBuffer& b);

// The row to save over what another computer saved at the place since the
// row was loaded (`now`): the fields this user changed from `loaded` as
// typed, every other field as the other computer left it.
EntryBuffer TypedOver(const EntryBuffer& edited, const EntryBuffer& loaded, const EntryBuffer& now);

class CEntryStore {
public:
    CEntryStore(CCompetition& comp, CDataPerson& persons, CBVLog& log);

    // The entry at the place as the files hold it now, another computer's
    // last write included; an empty place gets the default club.
    EntryBuffer Load(const EntryPlace& at, int defaultClub);

    // Where the event has a shooter already: its relay number and target.
    struct EnteredAt {
        int relayNumber = 0;
        int target = 0;
    };
    // Saves the edited row at the place; `ask` puts the question of a typed
    // number that has a shooter and gives the pressed button's string id.
    // When another computer saved the place after the row was loaded,
    // `overwrite` is asked first with what it saved: true saves what the
    // user changed over it (TypedOver), false (or no question) keeps it and
    // writes nothing. A shooter the event has at another place already is
    // entered here too only when `again` says so; else (or without it)
    // nothing is written.
    EntrySaveResult Save(const EntryPlace& at, const EntryBuffer& edited, const EntryBuffer& loaded,
                         const std::function<int()>& ask,
                         const std::function<bool(const EntryBuffer& saved)>& overwrite = {},
                         const std::function<bool(int32_t startNr, const EnteredAt& there)>& again = {});

    // The entry at the place changed by `fill` on the record as the file
    // holds it, marked changed since the export, and the event's and the
    // relay's web pages marked for remaking. False when it was not written.
    bool WriteEntry(const EntryPlace& at, const std::function<void(RegRecord&)>& fill);

    // The first event with an entry of the shooter other than at (relay,
    // target) of the event asked, the event at the place first; 0 none.
    int FindAnyEntry(const EntryPlace& at, int32_t startNr);

    // The person of a name and club rewritten in the register (found by
    // name and club, else at `place`, else stored anew), dated today.
    // Nothing without a name or a club.
    void SavePerson(int place, const PersonRecord& person);

private:
    EntrySaveResult SaveOver(const EntryPlace& at, const EntryBuffer& edited, const EntryBuffer& loaded,
                             const std::function<int()>& ask,
                             const std::function<bool(int32_t startNr, const EnteredAt& there)>& again);
    // The event's entry of the shooter at a place other than this one.
    bool EnteredElsewhere(const EntryPlace& at, int32_t startNr, EnteredAt& there);
    PersonRecord PersonOf(const EntryBuffer& edited);
    void PutShooter(int32_t startNr, const EntryBuffer& edited);
    bool WriteEdited(const EntryPlace& at, int32_t startNr, const EntryBuffer& edited, const EntryBuffer& loaded);
    // The loaded number leaves the row: its ranks in this event go when no
    // other entry of the event holds it, and its shooter record (`record`)
    // when no entry of any event does.
    void LetGo(const EntryPlace& at, int32_t startNr, bool record);
    CDataEvent* Event(const EntryPlace& at);

    CCompetition& m_comp;
    CDataPerson& m_persons;
    CBVLog& m_log;
};

}  // namespace results
