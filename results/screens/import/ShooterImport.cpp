/*
 * Turns import rows into entries, shooters and register persons in two passes over one file. The
 * mapping pass reads every row, counts rows by field count, links each new event name to an event
 * through the ChooseEvent callback and raises target and class warnings; MapFile keeps the bytes
 * it read. The storing pass reads no further than those bytes. BeginStore picks the usual field
 * count, opens the person register to write and builds a write batch over the files. StoreRow
 * checks and writes each row, logging every row left out. EndStore commits the batch, turning rows
 * of a failed commit into skipped ones, and reloads the register if persons were added.
 */
#include "results/screens/import/ShooterImport.h"

#include "foundation/files/BVLog.h"
#include "foundation/files/RecordWriteBatch.h"
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "platform/system/Clock.h"
#include "platform/system/Codepage.h"
#include "results/changes/EventSchedule.h"
#include "results/changes/RelayTimes.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ImportLog.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataPerson.h"
#include "results/screens/entries/EntryStore.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <utility>

namespace results {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks are spaces and tabs only.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Reads `min` to `max` digits at `at`; the digits must end there.
bool Digits(std::string_view text, size_t& at, size_t min, size_t max, int& value)
{
    const size_t start = at;
    value = 0;
    // At most max digits are read, and the next character must not be a digit: with max 2, "123"
    // reads 12, then sees '3' and fails.
    while (at < text.size() && at - start < max && IsDigit(text[at]))
        value = value * 10 + (text[at++] - '0');
    return at - start >= min && (at >= text.size() || !IsDigit(text[at]));
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The leap rule is the Gregorian one; the caller must check that month is 1 to 12 first.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The log's lines, word for word as the office knows them; ours for the rows
// left out. The texts put in are the file's, however long.
std::string Format(const char* utf8Format, ...)
{
    // Only the format is converted to the ANSI code page; the arguments are passed unchanged. The
    // first vsnprintf measures and the second fills, so the list is copied, because the first pass
    // uses it up; a negative length gives an empty text.
    const std::string format = platform::Ansi(utf8Format);
    va_list args;
    va_start(args, utf8Format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format.c_str(), args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format.c_str(), again);
    va_end(again);
    return text;
}

// A number field's value, or `otherwise` when the field holds anything but
// one whole number: "1 2" is no club 1, "3b" no target 3.
constexpr int64_t kNotANumber = std::numeric_limits<int64_t>::min();
int64_t WholeNumber(std::string_view field, int64_t otherwise)
{
    int64_t value = 0;
    // kNotANumber is far below every range checked later, so a field that is no number fails those
    // checks.
    return ImportWholeNumber(field, value) ? value : otherwise;
}

}  // namespace

int ParseImportDate(std::string_view text)
{
    text = Trimmed(text);
    size_t at = 0;
    int day = 0;
    int month = 0;
    int year = 0;
    // Day and month take one or two digits, each followed by one separator character that is not a
    // digit and is not itself checked; the year takes exactly four digits.
    if (!Digits(text, at, 1, 2, day) || at >= text.size())
        return 0;
    ++at;
    if (!Digits(text, at, 1, 2, month) || at >= text.size())
        return 0;
    ++at;
    if (!Digits(text, at, 4, 4, year))
        return 0;
    // month is checked before DaysInMonth is called, so no index past December is read. Day 31 of
    // month 4 gives 0, since April has 30 days.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return 0;
    // The date becomes one number, year*10000+month*100+day: day 5 of month 3 gives
    // year*10000+305.
    return year * 10000 + month * 100 + day;
}

std::string ImportStartTime(std::string_view text)
{
    text = Trimmed(text);
    size_t at = 0;
    int hours = 0;
    int minutes = 0;
    // Hours are one or two digits, then ':' or '.', then exactly two minute digits: "9.05" gives
    // RelayTimeText(905). Any other text is returned trimmed, as it stood.
    if (Digits(text, at, 1, 2, hours) && at < text.size() && (text[at] == ':' || text[at] == '.')) {
        ++at;
        if (Digits(text, at, 2, 2, minutes) && hours <= 23 && minutes <= 59)
            return RelayTimeText(hours * 100 + minutes);
    }
    return std::string(text);
}

int ClassByName(CCompetition& comp, std::string_view name)
{
    const int classes = IndexCount(::ReadItem(comp.Comp(), CompItems::kClassCount));
    // The first class whose name matches exactly wins; 0 means no class has this name. The field
    // comes in untrimmed.
    for (int c = 1; c <= classes; ++c)
        if (::ReadItem(comp.Comp(), CompItems::ClassName(c)) == name)
            return c;
    return 0;
}

ImportEventMap MapEvent(CCompetition& comp, int event, const std::string& name)
{
    ImportEventMap map;
    map.event = event;
    map.name = name;
    const int classes = IndexCount(::ReadItem(comp.Comp(), CompItems::kClassCount));
    // Slot 0 stays 0, so a row whose class text names no class counts as using a class the event
    // lacks. An event number below 1, or an event without object, leaves every slot 0.
    map.classUsed.assign(static_cast<size_t>(classes) + 1, 0);
    if (event < 1)
        return map;
    map.firstTarget = ::ReadItem(comp.Comp(), CompItems::EventFirstTarget(event));
    map.lastTarget = ::ReadItem(comp.Comp(), CompItems::EventLastTarget(event));
    if (CDataEvent* e = comp.GetEvent(event))
        for (int c = 1; c <= classes; ++c)
            map.classUsed[static_cast<size_t>(c)] = ::ReadItem(e->Settings(), EventItems::ClassUsed(c)) != 0;
    return map;
}

std::string ImportRow::Name() const { return lastName.empty() ? firstName : firstName + " " + lastName; }

CShooterImport::CShooterImport(CCompetition& comp) : m_comp(comp) {}

CShooterImport::~CShooterImport() = default;

ImportRow CShooterImport::RowOf(const ImportLine& line) const
{
    // Fields by position: event name, date, start time, relay, target, club, first and last name,
    // extra, class and category. Texts that are shown in the log are trimmed; event name, extra,
    // class and category are kept as read.
    const ImportFields& f = line.fields;
    ImportRow row;
    row.line = line.line;
    const ImportEventMap* map = Mapped(f[0]);
    row.event = map ? map->event : 0;
    row.eventName = f[0];
    row.dateText = std::string(Trimmed(f[1]));
    row.date = ParseImportDate(f[1]);
    row.startTime = ImportStartTime(f[2]);
    row.relayText = std::string(Trimmed(f[3]));
    row.relayNumber = WholeNumber(f[3], kNotANumber);
    row.targetText = std::string(Trimmed(f[4]));
    row.target = WholeNumber(f[4], kNotANumber);
    row.clubText = std::string(Trimmed(f[5]));
    // A shooter of no club leaves the field empty.
    row.club = WholeNumber(f[5], row.clubText.empty() ? 0 : kNotANumber);
    row.firstName = std::string(Trimmed(f[6]));
    row.lastName = std::string(Trimmed(f[7]));
    row.extra = f[8];
    row.classText = f[9];
    row.classNr = ClassByName(m_comp, f[9]);
    row.category = f[10];
    return row;
}

const ImportEventMap* CShooterImport::Mapped(const std::string& name) const
{
    const auto it = m_eventByName.find(name);
    return it == m_eventByName.end() ? nullptr : &m_events[it->second];
}

bool CShooterImport::Unfit(const ImportLine& line, const ImportRow& row, std::string* why) const
{
    // The first failing check decides. With why null, only the verdict is given and no text is
    // formatted.
    auto say = [why](const char* format, auto... args) {
        if (why)
            *why = Format(format, args...);
        return true;
    };
    if (line.nul)
        return say("et felt har et NUL-tegn");
    if (line.foreign)
        return say("et felt har et tegn som ikke finnes i Windows-1252");
    // A row is unfit when it has more fields than the usual count BeginStore chose: with most rows
    // at 12 fields (a closing ';'), a row of 13 is left out, one of 11 is not.
    if (line.extraFields > 0 || line.fieldCount > m_usualFields)
        return say("linjen har %d felt, de andre linjene har %d (et ';' inne i et navn flytter feltene etter det)",
                   line.fieldCount, m_usualFields);
    if (line.longField)
        return say("et felt har mer enn %d tegn", static_cast<int>(kImportFieldChars));
    // Only the relay and club ranges are checked here; the target must merely be a number, and its
    // range is the event's, checked in OutsideEvent.
    if (row.relayNumber < 1 || row.relayNumber > kImportMaxRelay)
        return say("lagnummer \"%s\" er ikke et tall fra 1 til %d", row.relayText.c_str(), kImportMaxRelay);
    if (row.club < 0 || row.club > kImportMaxClub)
        return say("foreningsnummer \"%s\" er ikke et tall fra 0 til %d", row.clubText.c_str(), kImportMaxClub);
    if (row.target == kNotANumber)
        return say("skive \"%s\" er ikke et tall", row.targetText.c_str());
    if (row.date == 0)
        return say("ugyldig dato \"%s\"", row.dateText.c_str());
    // The name's length counts the space that joins first and last name.
    if (const size_t length = row.firstName.size() + (row.lastName.empty() ? 0 : 1 + row.lastName.size());
        length > kImportMaxName)
        return say("navnet har %d tegn, mer enn %d", static_cast<int>(length), static_cast<int>(kImportMaxName));
    if (row.category.size() > kImportMaxCategory)
        return say("kategorien \"%s\" har mer enn %d tegn", row.category.c_str(),
                   static_cast<int>(kImportMaxCategory));
    return false;
}

bool CShooterImport::OutsideEvent(const ImportRow& row, const ImportEventMap* map, std::string* why) const
{
    auto say = [why](const char* format, auto... args) {
        if (why)
            *why = Format(format, args...);
        return true;
    };
    // A name never mapped because the limit of names was reached gets its own reason; any other
    // unmapped name, or one linked to no event object, is not tied to an event.
    if (!map && m_events.size() >= kImportMaxEventNames)
        return say("filen har flere enn %d ulike navn på øvelser", static_cast<int>(kImportMaxEventNames));
    if (!map || map->event < 1 || !m_comp.GetEvent(map->event))
        return say("øvelsen \"%s\" er ikke knyttet til en øvelse i stevnet", row.eventName.c_str());
    if (row.target < map->firstTarget || row.target > map->lastTarget || row.target < 1)
        return say("skive \"%s\" er utenfor øvelsens skiver %d-%d", row.targetText.c_str(), map->firstTarget,
                   map->lastTarget);
    return false;
}

bool CShooterImport::MapRow(const ImportLine& line, const ChooseEvent& choose)
{
    // Rows of a hundred fields and more count as one: they are never usual.
    const size_t count = static_cast<size_t>(std::min(line.fieldCount, 100));
    // The counts grow on demand; rows of 100 fields and more share the last slot, which BeginStore
    // never chooses.
    if (m_rowsByFieldCount.size() <= count)
        m_rowsByFieldCount.resize(count + 1);
    ++m_rowsByFieldCount[count];
    const ImportRow row = RowOf(line);
    // Unfit rows are still counted by field count, but they link no event name.
    if (Unfit(line, row, nullptr))
        return true;
    const std::string& name = line.fields[0];
    const ImportEventMap* map = Mapped(name);
    if (!map) {
        if (m_events.size() >= kImportMaxEventNames)
            return true;
        // A nullopt from the callback cancels the mapping, and the false answer stops the reader.
        // Without a callback, a name is linked to event 0, so its rows are left out when stored.
        const std::optional<int> event = choose ? choose(name) : std::optional<int>(0);
        if (!event)
            return false;
        m_eventByName.emplace(name, m_events.size());
        m_events.push_back(MapEvent(m_comp, *event, name));
        map = &m_events.back();
    }
    // A row of no event is left out when stored; it warns of nothing.
    if (map->event > 0 && m_comp.GetEvent(map->event)) {
        // Warnings come only from rows on an event with an object. A class text naming no class,
        // or a class the event does not use, raises the class warning.
        if (row.target < map->firstTarget || row.target > map->lastTarget)
            m_targetWarning = true;
        if (!row.classText.empty() && (row.classNr >= static_cast<int>(map->classUsed.size()) ||
                                       map->classUsed[static_cast<size_t>(row.classNr)] == 0))
            m_classWarning = true;
    }
    return true;
}

bool CShooterImport::Map(std::string_view bytes, const ChooseEvent& choose)
{
    bool mapped = true;
    // Once MapRow gives false, the sink answers false, the reader stops and Map reports it.
    CImportReader reader([&](const ImportLine& line) { return mapped = MapRow(line, choose); });
    reader.Feed(bytes);
    reader.Finish();
    return mapped;
}

ImportRead CShooterImport::ReadFile(CImportSource& source, int64_t upTo,
                                    const std::function<bool(const ImportLine&)>& row, const Progress& progress)
{
    const int64_t whole = upTo >= 0 ? upTo : source.Size();
    auto percent = [whole](int64_t done) {
        // Progress is the share of the bytes to read, capped at 100: 500 of 2000 bytes gives 25.
        // With nothing to read, the share is 100.
        return whole <= 0 ? 100 : static_cast<int>(std::min<int64_t>(done, whole) * 100 / whole);
    };
    // The reader counts the text it was given, which a UTF-8 file makes a
    // little shorter than its bytes: the last rows may show 99 %.
    bool stopped = false;
    CImportReader reader([&](const ImportLine& line) {
        if (!row(line))
            return false;
        if (progress && !progress(percent(reader.BytesRead()), line.line))
            return !(stopped = true);
        return true;
    });
    // The first progress call comes before any byte is read, so a cancel there reads nothing.
    if (progress && !progress(0, 0))
        return ImportRead::Stopped;
    const ImportRead read = source.ReadAll([&](std::string_view block) { return reader.Feed(block); }, upTo);
    // Only a finished or failed read flushes a last line without line end; a stopped read does
    // not.
    if (read == ImportRead::Done || read == ImportRead::ReadError)
        reader.Finish();
    if (stopped)
        return ImportRead::Stopped;
    if (read == ImportRead::Done && progress)
        progress(100, -1);
    return read;
}

ImportRead CShooterImport::MapFile(CImportSource& source, const ChooseEvent& choose, const Progress& progress)
{
    bool mapped = true;
    const ImportRead read = ReadFile(
        source, -1,
        [&](const ImportLine& line) {
            ++m_rowsMapped;
            return mapped = MapRow(line, choose);
        },
        progress);
    // The storing pass reads no more than these bytes, so text added to the file after mapping is
    // not stored.
    m_mappedBytes = source.BytesRead();
    return mapped ? read : ImportRead::Stopped;
}

ImportRead CShooterImport::StoreFile(CImportSource& source, CDataPerson& persons, CImportLog& log,
                                     CBVLog& programLog, const Progress& progress)
{
    BeginStore(persons, log, programLog);
    const ImportRead read = ReadFile(
        source, m_mappedBytes,
        [this](const ImportLine& line) {
            // The row callback never stops the reading; only progress can. EndStore runs even
            // then, so the rows stored so far are committed.
            StoreRow(line);
            m_lastLineStored = line.line;
            return true;
        },
        progress);
    EndStore();
    return read;
}

int CShooterImport::WarningQuestion() const
{
    // The answer is a string id for the question to ask, 0 when neither warning was raised.
    if (m_targetWarning && m_classWarning)
        return IDS_IMPORT_BOTH_OUTSIDE;
    if (m_classWarning)
        return IDS_IMPORT_CLASS_OUTSIDE;
    if (m_targetWarning)
        return IDS_IMPORT_TARGET_OUTSIDE;
    return 0;
}

int CShooterImport::PlaceRelay(const ImportRow& row)
{
    // The row's event must have an object, which OutsideEvent ensures. The relay is found or made
    // from the relay number, the index already known, the date and the start time.
    const int relay = EventSchedule(m_comp, *m_comp.GetEvent(row.event))
                          .PlaceFoundRelay(static_cast<int>(row.relayNumber), RelayIndex(row), row.date, row.startTime);
    if (relay != 0 && m_batch->Active())
        m_relayIndexes[{row.event, row.relayNumber}] = relay;
    return relay;
}

int CShooterImport::RelayIndex(const ImportRow& row)
{
    // Relay indexes are cached by event and relay number, but only while the batch is active and
    // only when non-zero, so a relay not yet made is looked up again.
    if (const auto known = m_relayIndexes.find({row.event, row.relayNumber}); known != m_relayIndexes.end())
        return known->second;
    const int relay = m_comp.GetEvent(row.event)->RelayIndex(static_cast<int>(row.relayNumber));
    if (relay != 0 && m_batch->Active())
        m_relayIndexes[{row.event, row.relayNumber}] = relay;
    return relay;
}

void CShooterImport::BeginStore(CDataPerson& persons, CImportLog& log, CBVLog& programLog)
{
    m_persons = &persons;
    m_log = &log;
    m_result = {};
    m_personsAdded.clear();
    // The field count most rows have, eleven at least.
    m_usualFields = kImportFieldCount;
    int most = 0;
    // The usual count is the one with the most rows from 11 to 99, a tie keeping the lower one:
    // 300 rows of 11 fields and 500 of 12 give 12.
    for (size_t count = kImportFieldCount; count < m_rowsByFieldCount.size() && count < 100; ++count)
        if (m_rowsByFieldCount[count] > most) {
            most = m_rowsByFieldCount[count];
            m_usualFields = static_cast<int>(count);
        }
    persons.Load(static_cast<uint8_t>(m_comp.orgType), 1);
    // A load opens the register to read; the batch holds it to write.
    persons.OpenToWrite();
    m_entries = std::make_unique<CEntryStore>(m_comp, persons, programLog);
    // The order a batch locks and writes its files in: a start number on
    // the disk before any shooter or entry that has it, a relay before the
    // entries on it, the web pages' marks last.
    std::vector<CDataEvent*> events;
    // Several names may link to one event, so each event's files enter the batch once.
    for (const ImportEventMap& map : m_events)
        if (CDataEvent* event = map.event ? m_comp.GetEvent(map.event) : nullptr;
            event && std::find(events.begin(), events.end(), event) == events.end())
            events.push_back(event);
    // Shooter.bvd's file is only taken when it is open.
    std::vector<CBVFileEx*> files{&m_comp.StartNr(), m_comp.Shooters().IsOpen() ? &m_comp.Shooters().File() : nullptr,
                                  &persons.File(), &m_comp.Comp().File()};
    for (CDataEvent* event : events)
        files.push_back(&event->Settings().File());
    for (CDataEvent* event : events)
        if (event->Entries().IsOpen())
            files.push_back(&event->Entries().File());
    files.push_back(&m_comp.Web().File());
    m_batch = std::make_unique<CRecordWriteBatch>(std::move(files), CRecordWriteBatch::Kind::Whole);
    m_batchRows.clear();
    m_batchTried = false;
}

// The rows go to the disk in one batch, which holds the files' locks from
// the first row to the last: each file the import wrote much of is replaced
// by a new copy at the end, two flushes whatever the import's size, and
// after a power cut each file is as it was or holds the whole import (the
// files in the batch's order).
void CShooterImport::IntoBatch()
{
    // The batch is begun at most once per store, at the first row.
    if (std::exchange(m_batchTried, true))
        return;
    // Before the batch another program may have changed the relays.
    m_relayIndexes.clear();
    // When Begin fails, the batch stays inactive: no rows go into m_batchRows and no relay indexes
    // are cached.
    if (!m_batch->Begin())
        return;
    // The last line stored before the batch began is kept, so that a failed commit can go back to
    // it.
    m_lineBeforeBatch = m_lastLineStored;
}

void CShooterImport::EndBatch()
{
    if (!m_batch || !m_batch->Active())
        return;
    // When the commit fails, every row stored inside the batch is logged as not imported and moved
    // from stored to skipped, and the last line stored goes back to the one before the batch.
    if (!m_batch->Commit()) {
        for (const BatchRow& row : m_batchRows) {
            m_log->Line(row.name.empty() ? Format("Linje %d er ikke importert: disken tok ikke imot raden\r\n", row.line)
                                         : Format("Linje %d: %s er ikke importert: disken tok ikke imot raden\r\n",
                                                  row.line, row.name.c_str()));
            --m_result.stored;
            ++m_result.skipped;
        }
        m_lastLineStored = m_lineBeforeBatch;
    }
    m_batchRows.clear();
}

void CShooterImport::Skip(const ImportRow& row, const std::string& reason)
{
    ++m_result.skipped;
    // Past the log's last line a row is only counted: no text is made for it.
    if (m_log->Full())
        return m_log->Line({});
    const std::string name = row.Name();
    m_log->Line(name.empty() ? Format("Linje %d er ikke importert: %s\r\n", row.line, reason.c_str())
                             : Format("Linje %d: %s er ikke importert: %s\r\n", row.line, name.c_str(),
                                      reason.c_str()));
}

void CShooterImport::StoreRow(const ImportLine& line)
{
    IntoBatch();
    const int storedBefore = m_result.stored;
    // The row is read from its fields once: reading it (its date, time and
    // numbers) costs about as much as storing it.
    const ImportRow row = RowOf(line);
    StoreReadRow(line, row);
    // Only rows stored while the batch is active are recorded, for EndBatch's account of a failed
    // commit.
    if (m_batch->Active() && m_result.stored > storedBefore)
        m_batchRows.push_back({line.line, row.Name()});
}

void CShooterImport::StoreReadRow(const ImportLine& line, const ImportRow& row)
{
    const ImportEventMap* map = Mapped(row.eventName);
    std::string why;
    // A full log gets no reason text, so Unfit and OutsideEvent skip formatting one.
    std::string* text = m_log->Full() ? nullptr : &why;
    if (Unfit(line, row, text) || OutsideEvent(row, map, text))
        return Skip(row, why);
    const char* first = row.firstName.c_str();
    const char* last = row.lastName.c_str();
    const std::string name = row.Name();
    const int club = static_cast<int>(row.club);
    CDataEvent& event = *m_comp.GetEvent(row.event);
    const int target = static_cast<int>(row.target);
    // The row's own shooter, never the one on its target: that one keeps
    // its number in its other entries and its results. A row onto a target
    // another shooter holds is left out whole: the file books the target
    // twice, or the start list changed since the file was made, and the
    // office decides which shooter shoots there.
    const int32_t known = row.firstName.empty() ? 0 : m_comp.Shooters().FindByName(name, club);
    RegRecord held{};
    // This check works only where the relay already has an index; a relay still to be made holds
    // no entry yet.
    if (const int placed = RelayIndex(row);
        !row.firstName.empty() && placed != 0 && event.Entries().Read(placed, target, held) && held.startNr != 0 &&
        held.startNr != known) {
        m_log->Line(Format("Skytter %s %s er dobbeltregistrert\r\n", first, last));
        return Skip(row, Format("skive %d i lag %d har allerede startnummer %d", target,
                                static_cast<int>(row.relayNumber), static_cast<int>(held.startNr)));
    }
    // The number first: a row that gets none makes no relay either.
    int32_t startNr = known;
    if (startNr == 0 && !row.firstName.empty())
        startNr = m_comp.NextStartNumber();
    if (startNr <= 0 && !row.firstName.empty())
        return Skip(row, Format("fikk ikke nytt startnummer"));
    const int relay = PlaceRelay(row);
    if (relay == 0)
        return Skip(row, Format("får ikke opprettet lag %d", static_cast<int>(row.relayNumber)));
    const EntryPlace at{.event = row.event, .relay = relay, .target = target};
    auto entryFailed = [&] {
        return Format("Feil i påmelding av skytter på skive %d i lag %d\r\n", target,
                      static_cast<int>(row.relayNumber));
    };
    if (row.firstName.empty()) {
        // An emptying row writes an empty entry at its place, counted as stored when the write
        // works.
        if (m_entries->WriteEntry(at, [](RegRecord& entry) { entry = RegRecord{}; })) {
            ++m_result.stored;
        } else {
            m_log->Line(entryFailed());
            ++m_result.skipped;
        }
        return;
    }
    // The class number is clamped into the entry's single byte.
    const int classNr = std::clamp(row.classNr, 0, 255);
    // The entry and its shooter both, or neither: a shooter without an
    // entry would be a shooter nobody entered.
    const bool hadEntry = event.Entries().Read(relay, target, held);
    if (!m_entries->WriteEntry(at, [&](RegRecord& entry) {
            entry.startNr = startNr;
            entry.classNr = static_cast<uint8_t>(classNr);
            SetFieldText(entry.category, sizeof entry.category, row.category);
        })) {
        m_log->Line(entryFailed());
        ++m_result.skipped;
        return;
    }
    if (m_comp.Shooters().PutLookedUp(startNr, "", name, club, classNr, row.category, known) != 0) {
        // If the shooter cannot be written, the entry goes back to what it held, or is emptied if
        // there was none.
        m_entries->WriteEntry(at, [&](RegRecord& entry) { entry = hadEntry ? held : RegRecord{}; });
        return Skip(row, Format("skytteren kunne ikke skrives i Shooter.bvd"));
    }
    ++m_result.stored;
    // Club 0 marks a free record in the register: a person without club
    // is not kept there.
    if (club != 0) {
        const auto org = static_cast<uint8_t>(m_comp.orgType);
        PersonRecord person{};
        person.org = org;
        person.club = static_cast<int16_t>(club);
        SetFieldText(person.name, sizeof person.name, name);
        SetFieldText(person.className, sizeof person.className, row.classText);
        const auto club16 = static_cast<int16_t>(club);
        bool saved = false;
        if (const int found = FindPerson(name, club16); found != 0) {
            saved = m_persons->Rewrite(found, person);
        } else {
            // Only a new person gets the date stamp; a rewrite replaces the record found.
            CDataPerson::StampDate(person);
            const int added = m_persons->Put(person);
            if (added != 0)
                m_personsAdded.emplace(std::make_pair(name, club16), added);
            saved = added != 0;
        }
        if (!saved)
            m_log->Line(Format("Feil i oppdatering av personbasen med %s %s\r\n", first, last));
    }
}

bool CShooterImport::NameAndClubLess::operator()(const std::pair<std::string, int16_t>& a,
                                                 const std::pair<std::string, int16_t>& b) const
{
    // Names are compared by CTextUtil::CompareNoCase; club breaks ties.
    const int c = CTextUtil::CompareNoCase(a.first, b.first);
    return c != 0 ? c < 0 : a.second < b.second;
}

int CShooterImport::FindPerson(const std::string& name, int16_t club)
{
    if (const int found = m_persons->Find(name, club); found != 0)
        return found;
    const auto added = m_personsAdded.find({name, club});
    // Persons put during this import are found here when the register's Find gives 0, so a person
    // on several rows is put only once; EndStore reloads the register afterwards.
    return added == m_personsAdded.end() ? 0 : added->second;
}

void CShooterImport::EndStore()
{
    // The batch is committed before the register is reloaded, so the reload reads what the import
    // wrote.
    EndBatch();
    if (m_persons && !m_personsAdded.empty())
        m_persons->Load(static_cast<uint8_t>(m_comp.orgType), 1);
    m_personsAdded.clear();
}

ImportStoreResult CShooterImport::Store(std::string_view bytes, CDataPerson& persons, CImportLog& log,
                                        CBVLog& programLog)
{
    // This is the same storing as StoreFile, over bytes already in memory and without progress;
    // every row is read and stored.
    BeginStore(persons, log, programLog);
    CImportReader reader([this](const ImportLine& line) {
        StoreRow(line);
        return true;
    });
    reader.Feed(bytes);
    reader.Finish();
    EndStore();
    return m_result;
}

}  // namespace results
