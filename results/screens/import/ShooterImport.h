#pragma once
// The shooter import: the rows of an import file (ImportFile.h) taken apart,
// their events mapped onto the competition's by the name the file gives
// them, checked against each event's targets and classes, and stored as
// relays, days, entries, shooters and persons. The frame asks the questions
// (which event a name means, whether to go on despite the warnings); this
// part decides and writes.
#include "results/screens/import/ImportFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CBVLog;

namespace results {

class CCompetition;
class CDataPerson;
class CImportLog;

// The file's fields, 1-based: 1 event name, 2 date, 3 start time, 4 relay
// number, 5 target, 6 club, 7 first name, 8 last name, 9 (unused), 10 class
// name, 11 category letters.
struct ImportRow {
    int event = 0;        // of the competition; 0 when the name was mapped onto none
    std::string eventName;  // as the file gives it
    int relayNumber = 0;  // the relay's number as shown, not its index
    int target = 0;
    std::string firstName;  // blanks trimmed at both ends
    std::string lastName;
    int club = 0;
    int classNr = 0;      // 0 when no class has the name
    std::string classText;
    std::string category;
    std::string extra;
    int date = 0;           // yyyymmdd; 0 when the text is no date
    std::string dateText;   // as read, for the log
    std::string startTime;  // "hh:mm" when it reads as a time, else as read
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

    explicit CShooterImport(CCompetition& comp) : m_comp(comp) {}

    // Takes the file's rows apart, in file order, asking for each new event
    // name once (the comparison minds letter case). False when the user gave
    // up: then no row is kept.
    bool Map(const std::vector<ImportFields>& fields, const ChooseEvent& choose);

    const std::vector<ImportRow>& Rows() const { return m_rows; }
    const std::vector<ImportEventMap>& Events() const { return m_events; }
    // A row's target lies outside its event's range.
    bool TargetWarning() const { return m_targetWarning; }
    // A row's class, named, is not offered in its event.
    bool ClassWarning() const { return m_classWarning; }
    // The string id of the question before storing, 0 when there is none.
    int WarningQuestion() const;

    // Writes the rows in file order. A row is left out, with a line in the
    // log, when its event has no event object, its relay or target is no
    // number above 0, its date cannot be read, or the competition gives no
    // new start number. A row onto a target another shooter holds gets the
    // row's own shooter's number (found by name and club, or new); the
    // double booking is logged.
    ImportStoreResult Store(CDataPerson& persons, CImportLog& log, CBVLog& programLog);

private:
    ImportRow RowOf(const ImportFields& fields, int event) const;
    // The relay index of the row's relay number, with the relay or its day
    // made or moved to the row's date and time; 0 when no relay can be made.
    int PlaceRelay(const ImportRow& row);

    CCompetition& m_comp;
    std::vector<ImportRow> m_rows;
    std::vector<ImportEventMap> m_events;
    bool m_targetWarning = false;
    bool m_classWarning = false;
};

}  // namespace results
