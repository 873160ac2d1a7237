/*
 * Holds one event's files and reads its relays and days for the screens. OpenFiles opens the
 * event's settings, results, entries, prizes and ranks from the competition's folder. The relay,
 * day and target methods read those settings together with Comp.bvc's counts, and use the items'
 * defaults while no Comp.bvc is set. RenumberRelays and ApplySeriesType write the settings under
 * their lock. Dates are yyyymmdd integers, converted through std::chrono.
 */
#include "results/data/DataEvent.h"

#include "foundation/files/BVLog.h"
#include "platform/system/Clock.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataFileOpen.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace results {
namespace {

namespace chr = std::chrono;

int Today()
{
    platform::LocalTime now = platform::Now();
    return now.year * 10000 + now.month * 100 + now.day;
}

chr::year_month_day DateOf(int date)
{
    // Nothing is checked here: a month or a day out of range gives a date whose ok() is false, and
    // each caller tests that.
    return chr::year_month_day{chr::year{date / 10000}, chr::month{static_cast<unsigned>(date / 100 % 100)},
                               chr::day{static_cast<unsigned>(date % 100)}};
}

// "08:30" as 8030 and "13:05" as 13005: the colon read as a zero. 0 for no
// time at all.
int StartTimeKey(const std::string& time)
{
    std::string text = time.empty() ? std::string("00:00") : time;
    if (text.size() > 2)
        text[2] = '0';
    // Only the first five characters count, so seconds or text after the minutes are dropped.
    text = text.substr(0, 5);
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

int NextCalendarDay(int date)
{
    if (date <= 0)
        return 0;
    chr::year_month_day ymd = DateOf(date);
    if (!ymd.ok())
        return 0;
    // Adding a day through sys_days carries over the ends of months and years, leap years
    // included.
    chr::year_month_day next{chr::sys_days{ymd} + chr::days{1}};
    return static_cast<int>(next.year()) * 10000 + static_cast<int>(static_cast<unsigned>(next.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(next.day()));
}

CDataEvent::CDataEvent() : m_resultFile(std::make_unique<CBVFileEx>()) {}

CDataEvent::~CDataEvent() { m_resultFile.reset(); }

void CDataEvent::OpenFiles(const std::string& compFolder, FileAccess access)
{
    char name[32];
    // m_number must be set first, because every file name carries it, such as Event<n>.bvc and
    // Reg<n>.bvd.
    std::snprintf(name, sizeof name, "Event%d.bvc", m_number);
    OpenSettingsFile(m_settings, compFolder + name, access);
    std::snprintf(name, sizeof name, "Res%d.bvd", m_number);
    OpenResults(compFolder + name, access);
    m_card.SetFile(nullptr, m_number);
    std::snprintf(name, sizeof name, "Reg%d.bvd", m_number);
    m_entries.Open(compFolder + name, access);
    std::snprintf(name, sizeof name, "Prize%d.bvc", m_number);
    OpenSettingsFile(m_prizes, compFolder + name, access);
    std::snprintf(name, sizeof name, "Rank%d.bvd", m_number);
    m_ranks.Open(compFolder + name, access);
}

int CDataEvent::OpenResults(const std::string& path, FileAccess access)
{
    // The file is opened once and each later call only refreshes it. While it is not open, every
    // call tries again and returns 1 on failure.
    if (!m_resultsOpen)
        m_resultsOpen = OpenDataFile(*m_resultFile, path, kResultLayout, {}, access) == OpenOutcome::Opened;
    if (!m_resultsOpen)
        return 1;
    RefreshDataFile(*m_resultFile, kResultLayout, 1);
    return 0;
}

// Without Comp.bvc these return the Comp.bvc items' own defaults, targets 1 to 10.
int CDataEvent::FirstTarget() { return m_comp ? ::ReadItem(*m_comp, CompItems::EventFirstTarget(m_number)) : 1; }

int CDataEvent::LastTarget() { return m_comp ? ::ReadItem(*m_comp, CompItems::EventLastTarget(m_number)) : 10; }

int CDataEvent::RelayIndex(int relayNumber)
{
    int relays = m_comp ? ::ReadItem(*m_comp, CompItems::EventRelays(m_number)) : 0;
    // Returns the lowest index whose number matches, or 0 when none does.
    for (int r = 1; r <= relays; ++r)
        if (::ReadItem(m_settings, EventItems::RelayNumber(r)) == relayNumber)
            return r;
    return 0;
}

int CDataEvent::RelayLabel(int relay, std::string& label, int& state)
{
    label.clear();
    int number = ::ReadItem(m_settings, EventItems::RelayNumber(relay));
    // An unused relay index is not shown, whatever flags it kept.
    if (number == 0)
        return 0;
    {
        std::string time = ::ReadItem(m_settings, EventItems::RelayTime(relay));
        int first = FirstTarget();
        int last = LastTarget();
        int occupied = 0;
        for (int t = first; t <= last; ++t) {
            RegRecord entry;
            if (m_entries.Read(relay, t, entry) && entry.startNr != 0)
                ++occupied;
        }
        int targets = last - first + 1;
        char text[80];
        // A target counts as taken when its entry record reads and carries a start number; the
        // bracket shows the free ones, so targets 1..10 with 3 taken show 7.
        std::snprintf(text, sizeof text, "%3d %s   (%2d)", number, time.c_str(), targets - occupied);
        label = text;
        // With ten targets, 0 taken gives 1, 1..2 give 2, 3..7 give 3, 8..9 give 4 and 10 give 5.
        // Empty and full are tested first, so with few targets they win over 2 and 4.
        if (occupied <= 0)
            state = 1;
        else if (occupied >= targets)
            state = 5;
        else if (occupied <= 2)
            state = 2;
        else if (occupied >= targets - 2)
            state = 4;
        else
            state = 3;
    }
    // For a locked relay, a state from 6 to 9 replaces the fullness state: results locked and
    // listed give 9, results locked 8, results present 7, else 6.
    int flags = ::ReadItem(m_settings, EventItems::RelayFlags(relay));
    if (flags & RelayFlag::kLocked) {
        if ((flags & RelayFlag::kLockedListed) && (flags & RelayFlag::kResultsLocked))
            state = 9;
        else if (flags & RelayFlag::kResultsLocked)
            state = 8;
        else if (flags & RelayFlag::kHasResults)
            state = 7;
        else
            state = 6;
    }
    return number;
}

int CDataEvent::NextDayDate()
{
    int days = m_comp ? ::ReadItem(*m_comp, CompItems::EventDays(m_number)) : 0;
    int latest = 0;
    // Takes the latest date over all days rather than the last day's, so a day entered out of
    // order still counts. When no day has a valid date, the result is today.
    for (int d = 1; d <= days; ++d)
        latest = std::max(latest, ::ReadItem(m_settings, EventItems::DayDate(d)));
    int next = latest > 0 ? NextCalendarDay(latest) : 0;
    return next > 0 ? next : Today();
}

std::string CDataEvent::DayLabel(int date)
{
    if (date <= 0)
        date = Today();
    chr::year_month_day ymd = DateOf(date);
    if (!ymd.ok())
        return {};
    // iso_encoding counts Monday as 1 and Sunday as 7, so the seven weekday strings must follow
    // IDS_MONDAY in that order. The label shows day/month without the year.
    unsigned weekday = chr::weekday{chr::sys_days{ymd}}.iso_encoding();  // Monday 1
    char text[80];
    std::snprintf(text, sizeof text, "%s %d/%d", ResString(IDS_MONDAY + static_cast<int>(weekday) - 1).c_str(),
                  date % 100, date / 100 % 100);
    return text;
}

int CDataEvent::FindOtherEntry(int32_t startNr, int& relay, int& target)
{
    CBVFileEx& file = m_entries.File();
    int count = m_entries.IsOpen() ? file.GetRecCount() : 0;
    // Records that fail to read are skipped, and so are those with this start number at the
    // caller's own relay and target, so the caller's own entry is never reported.
    for (int n = 1; n <= count; ++n) {
        RegRecord entry;
        if (file.ReadRec(n, &entry) != 0 || entry.startNr != startNr)
            continue;
        if (entry.relay != relay || entry.target != target) {
            relay = entry.relay;
            target = entry.target;
            // The first record found elsewhere wins: its relay and target are written back and the
            // event number is returned.
            return m_number;
        }
    }
    return 0;
}

void CDataEvent::ApplySeriesType()
{
    // Every program that opens the competition makes its event objects: a
    // write here on each would look like a change of the event to all the
    // others, and make their screens reload.
    if (::ReadItem(m_settings, EventItems::SeriesTypeAll(m_number)) == 0)
        return;
    if (m_settings.Lock() != 0)
        return;
    // Read again under the lock: another program may have applied it.
    const int type = ::ReadItem(m_settings, EventItems::SeriesTypeAll(m_number));
    // A positive type goes to every series and a negative one is only cleared. Zero read under the
    // lock means another program already applied it, so nothing is written.
    if (type > 0) {
        int series = m_comp ? ::ReadItem(*m_comp, CompItems::EventSeries(m_number)) : 0;
        for (int s = 1; s <= series; ++s)
            ::WriteItem(m_settings, EventItems::SeriesType(s), type);
    }
    if (type != 0)
        ::WriteItem(m_settings, EventItems::SeriesTypeAll(m_number), 0);
    m_settings.Unlock();
}

int CDataEvent::RenumberRelays()
{
    int days = m_comp ? ::ReadItem(*m_comp, CompItems::EventDays(m_number)) : 0;
    int relays = m_comp ? ::ReadItem(*m_comp, CompItems::EventRelays(m_number)) : 0;
    // When the lock fails, its code is returned and nothing is written.
    if (int rc = m_settings.Lock(); rc != 0)
        return rc;

    // Days by date; of two with one date the lower day number first.
    std::vector<std::pair<int, int>> dayOrder;  // (date, day)
    for (int d = 1; d <= days; ++d)
        dayOrder.emplace_back(::ReadItem(m_settings, EventItems::DayDate(d)), d);
    std::stable_sort(dayOrder.begin(), dayOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // Indexed by relay index, hence one slot more than the number of relays.
    std::vector<bool> placed(static_cast<size_t>(std::max(relays, 0)) + 1, false);
    std::vector<int> order;
    for (const auto& [date, day] : dayOrder) {
        std::vector<std::pair<int, int>> onDay;  // (start time key, relay index)
        for (int r = 1; r <= relays; ++r) {
            if (::ReadItem(m_settings, EventItems::RelayNumber(r)) == 0 ||
                ::ReadItem(m_settings, EventItems::RelayDay(r)) != day)
                continue;
            int key = StartTimeKey(::ReadItem(m_settings, EventItems::RelayTime(r)));
            if (key != 0)
                onDay.emplace_back(key, r);
        }
        // Relays starting at one time keep their index order.
        std::stable_sort(onDay.begin(), onDay.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, r] : onDay) {
            order.push_back(r);
            placed[static_cast<size_t>(r)] = true;
        }
    }
    // A numbered relay without start time or day still needs a number of its
    // own: its exchange files are named after it.
    for (int r = 1; r <= relays; ++r)
        if (!placed[static_cast<size_t>(r)] && ::ReadItem(m_settings, EventItems::RelayNumber(r)) != 0)
            order.push_back(r);

    // Numbers run from 1 in the order built. For example, relay 3 on day 1 at 08:30, relay 2 on
    // day 1 at 10:00 and relay 1 on day 2 become 1, 2 and 3, while unnumbered relays stay 0. The
    // first failed write is returned, but the remaining writes are still tried.
    int next = 1;
    int result = 0;
    for (int r : order)
        if (int rc = ::WriteItem(m_settings, EventItems::RelayNumber(r), next++); rc != 0 && result == 0)
            result = rc;
    // The numbers reach the disk with the lock's release.
    if (int rc = m_settings.Unlock(); rc != 0 && result == 0)
        result = rc;
    return result;
}

}  // namespace results
