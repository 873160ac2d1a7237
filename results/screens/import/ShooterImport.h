#pragma once
// The shooter import: the rows of an import file (ImportFile.h) taken apart,
// their events mapped onto the competition's by the name the file gives
// them, checked against each event's targets and classes, and stored as
// relays, days, entries, shooters and persons. The frame asks the questions
// (which event a name means, whether to go on despite the warnings); this
// part decides and writes.
//
// The file is read twice, row by row, and never held: the first reading maps
// the event names and finds the warnings, the second stores. The rows are
// stored in batches of a few hundred (CRecordWriteBatch): the start numbers,
// shooters, persons and entries of a batch reach the disk together, with a
// flush of each file, not of each row; a batch the disk does not take is
// logged row by row as not imported. A row that
// cannot be stored as the file gives it (a number its field cannot hold, a
// name longer than the register's, a NUL, fields shifted by a ';' inside a
// name) is left out whole, with its line and the reason in the log, never
// stored wrapped or cut.
#include "results/data/ImportSource.h"
#include "results/screens/import/ImportFile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CBVLog;
class CRecordWriteBatch;

namespace results {

class CCompetition;
class CDataPerson;
class CEntryStore;
class CImportLog;

// What a row's fields may hold: the relay numbers the office can pick and
// print, a club number the shooters' 16-bit field holds, the names and
// categories the records hold.
inline constexpr int kImportMaxRelay = 999;
inline constexpr int kImportMaxClub = 32767;
inline constexpr size_t kImportMaxName = 30;
inline constexpr size_t kImportMaxCategory = 10;
// No competition has more events than this, so no file names more; a
// longer file asks nothing more and stores none of the rows of the names
// past it.
inline constexpr size_t kImportMaxEventNames = 255;

// The file's fields, 1-based: 1 event name, 2 date, 3 start time, 4 relay
// number, 5 target, 6 club, 7 first name, 8 last name, 9 (unused), 10 class
// name, 11 category letters.
struct ImportRow {
    int line = 0;         // of the file
    int event = 0;        // of the competition; 0 when the name was mapped onto none
    std::string eventName;  // as the file gives it
    int64_t relayNumber = 0;  // the relay's number as shown, not its index
    int64_t target = 0;
    int64_t club = 0;
    std::string relayText;  // the three numbers as read, for the log
    std::string targetText;
    std::string clubText;
    std::string firstName;  // blanks trimmed at both ends
    std::string lastName;
    int classNr = 0;      // 0 when no class has the name
    std::string classText;
    std::string category;
    std::string extra;
    int date = 0;           // yyyymmdd; 0 when the text is no date
    std::string dateText;   // as read, for the log
    std::string startTime;  // "hh:mm" when it reads as a time, else as read
    // "first last", or the first name alone.
    std::string Name() const;
};

// One event name met in the file, and what the competition says of the event
// it was mapped onto.
struct ImportEventMap {
    int event = 0;
    std::string name;
    int firstTarget = 0;
    int lastTarget = 0;
    // Flag c is set when the event offers class c; flag 0 never is.
    std::vector<uint8_t> classUsed;
};

// "dd.mm.yyyy", the day and the month also with one digit ("1.2.2025"), any
// one character between the parts, anything after the year that is not a
// digit: yyyymmdd. 0 when the text is no such date or names no day of the
// calendar.
int ParseImportDate(std::string_view text);
// "h:mm" or "hh:mm" as the relays keep it, "%02d:%02d"; a text that is no
// time of day stays as it was read (blanks trimmed).
std::string ImportStartTime(std::string_view text);
// The first class whose name equals the text exactly; 0 when none.
int ClassByName(CCompetition& comp, std::string_view name);
// The map entry of an event: its target range (the catalogue's defaults for
// a range never set) and the classes it offers.
ImportEventMap MapEvent(CCompetition& comp, int event, const std::string& name);

// What storing the rows did.
struct ImportStoreResult {
    int stored = 0;   // rows written as an entry (empty targets included)
    int skipped = 0;  // rows left out, each with its line in the log
};

class CShooterImport {
public:
    // Asked for every event name not met before in this import: the event
    // chosen for it (0 for none), or nothing when the user gives up.
    using ChooseEvent = std::function<std::optional<int>(const std::string& name)>;

    explicit CShooterImport(CCompetition& comp);
    ~CShooterImport();

    // ---- The first reading: the rows in file order.
    // Asks for each new event name once (the comparison minds letter case);
    // rows unfit whatever their event is ask nothing and warn of nothing.
    // False when the user gave up: the import ends there.
    bool MapRow(const ImportLine& line, const ChooseEvent& choose);
    // The whole of a small file at once (the tests, the fuzz target).
    bool Map(std::string_view bytes, const ChooseEvent& choose);
    // Told how far a reading has come: the percentage of the file and the
    // line of the row just read (0 before the first, -1 at the end); false
    // stops the reading after that row (the program is asked to end).
    using Progress = std::function<bool(int percent, int line)>;
    // The first reading of an opened file: Stopped when the user gave up on
    // a name or the progress stopped it.
    ImportRead MapFile(CImportSource& source, const ChooseEvent& choose, const Progress& progress);
    // Rows the first reading met.
    int RowsMapped() const { return m_rowsMapped; }

    const std::vector<ImportEventMap>& Events() const { return m_events; }
    // A row's class, named, is not offered in its event.
    bool ClassWarning() const { return m_classWarning; }
    // The string id of the question before storing, 0 when there is none.
    int WarningQuestion() const;

    // ---- The second reading: the rows stored in file order.
    // A row with more fields than the file's other rows have (those that
    // close their last field with a ';' have twelve) had a ';' inside a
    // field: the first reading has counted them.
    void BeginStore(CDataPerson& persons, CImportLog& log, CBVLog& programLog);
    // Writes the row, or leaves it out with its line and the reason in the
    // log: a row unfit as read, of an event mapped onto none or without an
    // event object, with a relay number outside 1..999, a target outside its
    // event's range, a club outside 0..32767, a date that cannot be read, a
    // name longer than 30 or a category longer than 10 characters, or when
    // the competition gives no new start number, or onto a target another
    // shooter holds (logged as booked twice). A row gets its own shooter's
    // number, found by name and club, or new. A row left out writes nothing.
    void StoreRow(const ImportLine& line);
    // After the last row: the person register's index made anew.
    void EndStore();
    const ImportStoreResult& Stored() const { return m_result; }
    // The whole of a small file at once, mapped before.
    ImportStoreResult Store(std::string_view bytes, CDataPerson& persons, CImportLog& log, CBVLog& programLog);
    // The second reading of the file MapFile read, as far as that reading
    // went; BeginStore to EndStore. Stopped by the progress, the rows up to
    // LastLineStored are stored.
    ImportRead StoreFile(CImportSource& source, CDataPerson& persons, CImportLog& log, CBVLog& programLog,
                         const Progress& progress);
    int LastLineStored() const { return m_lastLineStored; }

    // The row the line gives; its event through the map (0 for a name not met).
    ImportRow RowOf(const ImportLine& line) const;

private:
    const ImportEventMap* Mapped(const std::string& name) const;
    // The file read from its start, each row to `row`, the percentage read
    // told after each; a read error ends the rows with the last one read.
    static ImportRead ReadFile(CImportSource& source, int64_t upTo, const std::function<bool(const ImportLine&)>& row,
                               const Progress& progress);
    // Whether a row is left out whatever its event, and why (the text made
    // only when it is asked for: past the log's end nobody reads it).
    bool Unfit(const ImportLine& line, const ImportRow& row, std::string* why) const;
    // Whether a fit row is left out for its event, and why.
    bool OutsideEvent(const ImportRow& row, const ImportEventMap* map, std::string* why) const;
    // The relay index of the row's relay number, with the relay or its day
    // made or moved to the row's date and time; 0 when no relay can be made.
    int PlaceRelay(const ImportRow& row);
    // The index of an event's relay of that number (0: none). A walk over the
    // event's relays once a batch: while the batch holds the event's files,
    // only this import adds relays, and relays keep their indexes.
    int RelayIndex(const ImportRow& row);
    void Skip(const ImportRow& row, const std::string& reason);
    // StoreRow of a row already read from the line's fields.
    void StoreReadRow(const ImportLine& line, const ImportRow& row);
    // The person of a name and club in the register: as it was loaded, or
    // added by this import (the index is made anew once, at the end, not
    // after each of thousands of persons).
    int FindPerson(const std::string& name, int16_t club);
    // The batch the next row goes into, and its end.
    void IntoBatch();
    void EndBatch();

    CCompetition& m_comp;
    std::vector<ImportEventMap> m_events;
    std::unordered_map<std::string, size_t> m_eventByName;
    std::vector<int> m_rowsByFieldCount;  // rows of the first reading by their field count
    // No row is longer than usual until the first reading has counted them.
    int m_usualFields = 1 << 30;
    bool m_targetWarning = false;
    bool m_classWarning = false;

    CDataPerson* m_persons = nullptr;
    struct NameAndClubLess {
        bool operator()(const std::pair<std::string, int16_t>& a, const std::pair<std::string, int16_t>& b) const;
    };
    std::map<std::pair<std::string, int16_t>, int, NameAndClubLess> m_personsAdded;
    CImportLog* m_log = nullptr;
    std::unique_ptr<CEntryStore> m_entries;
    ImportStoreResult m_result;
    int64_t m_mappedBytes = -1;  // how far the first reading went
    int m_rowsMapped = 0;
    int m_lastLineStored = 0;
    std::unique_ptr<CRecordWriteBatch> m_batch;
    struct BatchRow {
        int line;
        std::string name;
    };
    std::vector<BatchRow> m_batchRows;  // stored in the batch under way
    bool m_batchTried = false;  // the import's one batch was begun, or could not be
    int m_lineBeforeBatch = 0;
    std::map<std::pair<int, int64_t>, int> m_relayIndexes;  // (event, relay number) -> index, in the batch under way
};

}  // namespace results
