#include "results/screens/import/ShooterImport.h"

#include "foundation/files/BVLog.h"
#include "foundation/text/FieldText.h"
#include "platform/system/Codepage.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataPerson.h"
#include "results/screens/entries/EntryStore.h"
#include "results/screens/import/ImportLog.h"
#include "results/screens/setup/RelayTimes.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace results {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The number a field starts with, after blanks, as the file's numbers were
// always read: what follows the digits does not count; 0 when none.
int FieldNumber(std::string_view text)
{
    text = Trimmed(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? value : 0;
}

// Reads `min` to `max` digits at `at`; the digits must end there.
bool Digits(std::string_view text, size_t& at, size_t min, size_t max, int& value)
{
    const size_t start = at;
    value = 0;
    while (at < text.size() && at - start < max && IsDigit(text[at]))
        value = value * 10 + (text[at++] - '0');
    return at - start >= min && (at >= text.size() || !IsDigit(text[at]));
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The log's lines, word for word as the office knows them; ours for the rows
// left out.
std::string Format(const char* utf8Format, ...)
{
    const std::string format = platform::Ansi(utf8Format);
    char buffer[1024];
    va_list args;
    va_start(args, utf8Format);
    std::vsnprintf(buffer, sizeof buffer, format.c_str(), args);
    va_end(args);
    return buffer;
}

}  // namespace

int ParseImportDate(std::string_view text)
{
    text = Trimmed(text);
    size_t at = 0;
    int day = 0;
    int month = 0;
    int year = 0;
    if (!Digits(text, at, 1, 2, day) || at >= text.size())
        return 0;
    ++at;
    if (!Digits(text, at, 1, 2, month) || at >= text.size())
        return 0;
    ++at;
    if (!Digits(text, at, 4, 4, year))
        return 0;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return 0;
    return year * 10000 + month * 100 + day;
}

std::string ImportStartTime(std::string_view text)
{
    text = Trimmed(text);
    size_t at = 0;
    int hours = 0;
    int minutes = 0;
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

ImportRow CShooterImport::RowOf(const ImportFields& f, int event) const
{
    ImportRow row;
    row.event = event;
    row.eventName = f[0];
    row.dateText = std::string(Trimmed(f[1]));
    row.date = ParseImportDate(f[1]);
    row.startTime = ImportStartTime(f[2]);
    row.relayNumber = FieldNumber(f[3]);
    row.target = FieldNumber(f[4]);
    row.club = FieldNumber(f[5]);
    row.firstName = std::string(Trimmed(f[6]));
    row.lastName = std::string(Trimmed(f[7]));
    row.extra = f[8];
    row.classText = f[9];
    row.classNr = ClassByName(m_comp, f[9]);
    row.category = f[10];
    return row;
}

bool CShooterImport::Map(const std::vector<ImportFields>& fields, const ChooseEvent& choose)
{
    m_rows.clear();
    m_events.clear();
    m_targetWarning = false;
    m_classWarning = false;
    for (const ImportFields& f : fields) {
        const std::string& name = f[0];
        auto known = std::find_if(m_events.begin(), m_events.end(),
                                  [&](const ImportEventMap& m) { return m.name == name; });
        if (known == m_events.end()) {
            const std::optional<int> event = choose ? choose(name) : std::optional<int>(0);
            if (!event) {
                m_rows.clear();
                m_events.clear();
                return false;
            }
            m_events.push_back(MapEvent(m_comp, *event, name));
            known = m_events.end() - 1;
        }
        const ImportEventMap& map = *known;
        ImportRow row = RowOf(f, map.event);
        // A row of no event is left out when stored; it warns of nothing.
        if (map.event > 0 && m_comp.GetEvent(map.event)) {
            if (row.target < map.firstTarget || row.target > map.lastTarget)
                m_targetWarning = true;
            if (!row.classText.empty() &&
                (row.classNr >= static_cast<int>(map.classUsed.size()) ||
                 map.classUsed[static_cast<size_t>(row.classNr)] == 0))
                m_classWarning = true;
        }
        m_rows.push_back(std::move(row));
    }
    return true;
}

int CShooterImport::WarningQuestion() const
{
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
    CDataEvent* event = m_comp.GetEvent(row.event);
    CBVConfig& comp = m_comp.Comp();
    CBVConfig& settings = event->Settings();
    const int days = IndexCount(::ReadItem(comp, CompItems::EventDays(row.event)));
    int day = 0;
    for (int d = 1; d <= days && day == 0; ++d)
        if (::ReadItem(settings, EventItems::DayDate(d)) == row.date)
            day = d;
    auto newDay = [&] {
        if (days >= CBVConfig::kLastIndex)
            return 0;
        ::WriteItem(comp, CompItems::EventDays(row.event), days + 1);
        ::WriteItem(settings, EventItems::DayDate(days + 1), row.date);
        return days + 1;
    };
    int relay = event->RelayIndex(row.relayNumber);
    if (relay == 0) {
        const int relays = IndexCount(::ReadItem(comp, CompItems::EventRelays(row.event)));
        if (relays >= CBVConfig::kLastIndex)
            return 0;
        if (day == 0 && (day = newDay()) == 0)
            return 0;
        relay = relays + 1;
        ::WriteItem(comp, CompItems::EventRelays(row.event), relay);
        ::WriteItem(settings, EventItems::RelayNumber(relay), row.relayNumber);
        ::WriteItem(settings, EventItems::RelayDay(relay), day);
    } else if (day == 0) {
        // The relay's day moves to the file's date, with every relay on it.
        const int present = ::ReadItem(settings, EventItems::RelayDay(relay));
        if (present >= 1 && present <= days) {
            ::WriteItem(settings, EventItems::DayDate(present), row.date);
        } else {
            if ((day = newDay()) == 0)
                return 0;
            ::WriteItem(settings, EventItems::RelayDay(relay), day);
        }
    }
    ::WriteItem(settings, EventItems::RelayTime(relay), row.startTime);
    ::WriteItem(m_comp.Web(), WebItems::kIndexDirty, 1);
    return relay;
}

ImportStoreResult CShooterImport::Store(CDataPerson& persons, CImportLog& log, CBVLog& programLog)
{
    ImportStoreResult result;
    const auto org = static_cast<uint8_t>(m_comp.orgType);
    persons.Load(org, 1);
    CEntryStore entries(m_comp, persons, programLog);
    auto skip = [&](const std::string& line) {
        log.Line(line);
        ++result.skipped;
    };
    for (const ImportRow& row : m_rows) {
        const char* first = row.firstName.c_str();
        const char* last = row.lastName.c_str();
        if (row.event < 1 || !m_comp.GetEvent(row.event)) {
            skip(Format("Øvelsen \"%s\" er ikke knyttet til en øvelse i stevnet: %s %s er ikke importert\r\n",
                        row.eventName.c_str(), first, last));
            continue;
        }
        if (row.relayNumber < 1 || row.target < 1) {
            skip(Format("Ugyldig lag %d eller skive %d: %s %s er ikke importert\r\n", row.relayNumber, row.target,
                        first, last));
            continue;
        }
        if (row.date == 0) {
            skip(Format("Ugyldig dato \"%s\": %s %s er ikke importert\r\n", row.dateText.c_str(), first, last));
            continue;
        }
        const int relay = PlaceRelay(row);
        if (relay == 0) {
            skip(Format("Får ikke opprettet lag %d: %s %s er ikke importert\r\n", row.relayNumber, first, last));
            continue;
        }
        const EntryPlace at{.event = row.event, .relay = relay, .target = row.target};
        const std::string entryFailed =
            Format("Feil i påmelding av skytter på skive %d i lag %d\r\n", row.target, row.relayNumber);
        if (row.firstName.empty()) {
            if (entries.WriteEntry(at, [](RegRecord& entry) { entry = RegRecord{}; }))
                ++result.stored;
            else
                skip(entryFailed);
            continue;
        }
        RegRecord held{};
        if (m_comp.GetEvent(row.event)->Entries().Read(relay, row.target, held) && held.startNr != 0)
            log.Line(Format("Skytter %s %s er dobbeltregistrert\r\n", first, last));
        std::string name = row.lastName.empty() ? row.firstName : row.firstName + " " + row.lastName;
        name.resize(std::min(name.size(), CDataPerson::kMaxName));
        // The row's own shooter, never the one it displaces: that one keeps
        // its number in its other entries and its results.
        int32_t startNr = m_comp.Shooters().FindByName(name, row.club);
        if (startNr == 0)
            startNr = m_comp.NextStartNumber();
        if (startNr <= 0) {
            skip(Format("Fikk ikke nytt startnummer: %s %s er ikke importert\r\n", first, last));
            continue;
        }
        const int classNr = std::clamp(row.classNr, 0, 255);
        m_comp.Shooters().Put(startNr, "", name, row.club, classNr, row.category.substr(0, 10));
        // Club 0 marks a free record in the register: a person without club
        // is not kept there.
        if (row.club != 0) {
            PersonRecord person{};
            person.org = org;
            person.club = static_cast<int16_t>(row.club);
            SetFieldText(person.name, sizeof person.name, name);
            SetFieldText(person.className, sizeof person.className, row.classText);
            bool saved = false;
            if (const int found = persons.Find(name, person.club); found != 0) {
                saved = persons.Rewrite(found, person);
            } else {
                CDataPerson::StampDate(person);
                saved = persons.Put(person) != 0;
                persons.Load(org, 1);
            }
            if (!saved)
                log.Line(Format("Feil i oppdatering av personbasen med %s %s\r\n", first, last));
        }
        const bool written = entries.WriteEntry(at, [&](RegRecord& entry) {
            entry.startNr = startNr;
            entry.classNr = static_cast<uint8_t>(classNr);
            SetFieldText(entry.category, sizeof entry.category, row.category);
        });
        if (written)
            ++result.stored;
        else
            skip(entryFailed);
    }
    return result;
}

}  // namespace results
