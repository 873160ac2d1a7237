#pragma once
// The writes of the start list: one row saved into the event's entries, the
// competition's shooters and the common person register, kept consistent
// with each other, as the plan of a save says. Each record gets what the
// secretary typed, field by field, over the record as its file holds it at
// the moment it is written, so what the import or another office wrote
// meanwhile (the comment, the state bits, a corrected class or name) stays.
#include "results/screens/entries/EntryBuffer.h"
#include "results/screens/entries/EntrySavePlan.h"
#include "results/screens/entries/TypedRow.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CBVLog;

namespace results {

class CCompetition;
class CDataEvent;
class CDataPerson;
struct PersonRecord;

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

// The row to save over what another computer saved at the place since the
// row was loaded (`now`): the fields this user changed from `loaded` as
// typed, every other field as the other computer left it.
EntryBuffer TypedOver(const EntryBuffer& edited, const EntryBuffer& loaded, const EntryBuffer& now);

// What another computer saved at the place while the row was typed, as the
// question before the save shows it: the place as it stands now, and the
// cells (grid columns) both changed, to different values. No cells: the
// place holds another shooter now, or none.
struct SavedElsewhere {
    EntryBuffer now;
    std::vector<int> columns;
};

class CEntryStore {
public:
    CEntryStore(CCompetition& comp, CDataPerson& persons, CBVLog& log);

    // The entry at the place as the files hold it now, another computer's
    // last write included; an empty place gets the default club.
    EntryBuffer Load(const EntryPlace& at, int defaultClub);
    // The same as a row to type, with the records it was read from.
    TypedRow LoadRow(const EntryPlace& at, int defaultClub);
    // The shooter's record as Shooter.bvd holds it now; false, and the
    // record zero but the number, when it has none (or an emptied one).
    bool ReadShooter(int32_t startNr, ShooterRecord& record);

    // Where the event has a shooter already: its relay number and target.
    struct EnteredAt {
        int relayNumber = 0;
        int target = 0;
    };
    // Saves the typed row at the place: what the secretary typed, field by
    // field, over the entry and the shooter as their files hold them when
    // they are written, under their locks. `ask` puts the question of a
    // typed number that has a shooter and gives the pressed button's string
    // id. When another computer saved the place after the row was loaded,
    // `overwrite` is asked first with what it saved: for another shooter
    // there (or none), true saves what the user changed over it (TypedOver)
    // and false (or no question) keeps it and writes nothing; for cells both
    // changed, true writes the user's values of them and false keeps the
    // other computer's, the rest of the row stored either way. A shooter
    // the event has at another place already is entered here too only when
    // `again` says so; else (or without it) nothing is written. A row
    // without a typed change writes nothing.
    EntrySaveResult Save(const EntryPlace& at, const TypedRow& row, const std::function<int()>& ask,
                         const std::function<bool(const SavedElsewhere& saved)>& overwrite = {},
                         const std::function<bool(int32_t startNr, const EnteredAt& there)>& again = {});

    // The entry at the place changed by `fill` on the record as the file
    // holds it, marked changed since the export, and the event's and the
    // relay's web pages marked for remaking. False when it was not written.
    bool WriteEntry(const EntryPlace& at, const std::function<void(RegRecord&)>& fill);
    // The same where `fill` may find the record not to write after all
    // (false): nothing is written then, the marks neither.
    bool WriteEntryIf(const EntryPlace& at, const std::function<bool(RegRecord&)>& fill);

    // The first event with an entry of the shooter other than at (relay,
    // target) of the event asked, the event at the place first; 0 none.
    int FindAnyEntry(const EntryPlace& at, int32_t startNr);

    // The person of the row's name and club in the register (found by name
    // and club, else at `place`, else stored anew), dated today: what the
    // secretary typed of the shooter over the person as the register holds
    // him. Nothing without a name or a club.
    void SavePerson(int place, const TypedRow& row, const EntryBuffer& cells);

private:
    struct SaveAnswers;
    // The row's cells as a save takes them and what the save does.
    struct RowPlan {
        EntryBuffer cells;
        EntrySaveFacts facts;
        EntrySavePlan plan;
    };
    // The plan of the row's save, its questions asked once in a save.
    RowPlan PlanRow(const EntryPlace& at, const TypedRow& row, const std::function<int()>& ask,
                    const std::function<bool(int32_t, const EnteredAt&)>& again, SaveAnswers& answers);
    // True, with the file named in the result, when a file the save writes
    // cannot be written.
    bool RowRefused(const EntryPlace& at, const RowPlan& p, EntrySaveResult& result);
    // One look at the files and one locked write: none when another
    // computer wrote between the look and the write, and the save looks
    // again.
    std::optional<EntrySaveResult> SaveOver(const EntryPlace& at, const TypedRow& row, const std::function<int()>& ask,
                                            const std::function<bool(const SavedElsewhere& saved)>& overwrite,
                                            const std::function<bool(int32_t, const EnteredAt&)>& again,
                                            SaveAnswers& answers);
    // The event's entry of the shooter at a place other than this one.
    bool EnteredElsewhere(const EntryPlace& at, int32_t startNr, EnteredAt& there);
    PersonRecord PersonOf(const EntryBuffer& cells);
    RegRecord EntryNow(const EntryPlace& at);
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
