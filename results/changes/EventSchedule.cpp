/*
 * Keeps an event's days and relays. Their counts sit in the competition file under the event's
 * number, and each day's date and each relay's number, day, time and comment sit in the event's
 * settings file. Days and relays are appended at the next index, up to kMostDays and kMostRelays.
 * Removing one clears its date or its relay number without shifting the others, so every index
 * stays valid. RemoveDay, AddRelay and a successful PlaceRelay mark web pages, and the other
 * changes mark none. LayOutDays and LayOutRelays set out a new event's schedule from nothing,
 * without a schedule object.
 */
#include "results/changes/EventSchedule.h"

#include "foundation/files/BVConfig.h"
#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"

namespace results {
namespace {

// Writes the three items of one relay slot; its comment is left as it was.
void WriteRelay(CBVConfig& settings, int relay, int number, int day, const std::string& time)
{
    ::WriteItem(settings, EventItems::RelayNumber(relay), number);
    ::WriteItem(settings, EventItems::RelayDay(relay), day);
    ::WriteItem(settings, EventItems::RelayTime(relay), time);
}

}  // namespace

// The event's number is read once here, so every count item used below is that event's.
EventSchedule::EventSchedule(CCompetition& comp, CDataEvent& event)
    : m_comp(comp.Comp()), m_settings(event.Settings()), m_web(comp.Web()), m_event(event), m_number(event.Number())
{
}

int EventSchedule::DayCount() const { return IndexCount(::ReadItem(m_comp, CompItems::EventDays(m_number))); }

int EventSchedule::RelayCount() const { return IndexCount(::ReadItem(m_comp, CompItems::EventRelays(m_number))); }

int EventSchedule::DayDate(int day) const { return ::ReadItem(m_settings, EventItems::DayDate(day)); }

std::vector<RelaySlot> EventSchedule::Relays() const
{
    std::vector<RelaySlot> relays;
    const int count = RelayCount();
    // Lists every slot from 1 to the count, removed ones too (number 0), so element i of the
    // vector is relay i+1.
    for (int r = 1; r <= count; ++r)
        relays.push_back({r, ::ReadItem(m_settings, EventItems::RelayNumber(r)),
                          ::ReadItem(m_settings, EventItems::RelayDay(r)),
                          ::ReadItem(m_settings, EventItems::RelayTime(r))});
    return relays;
}

int EventSchedule::RelayStartTime(int relay, int missing) const
{
    return ReadRelayTime(::ReadItem(m_settings, EventItems::RelayTime(relay)), missing);
}

int EventSchedule::RelayDuration() const
{
    return ReadRelayTime(::ReadItem(m_settings, EventItems::kRelayDuration), 0);
}

std::string EventSchedule::RelayComment(int relay) const
{
    return ::ReadItem(m_settings, EventItems::RelayText(relay));
}

int EventSchedule::PutDay(int date)
{
    const int days = DayCount();
    // At the limit nothing is written and 0 comes back, which callers take as no day.
    if (days >= kMostDays)
        return 0;
    ::WriteItem(m_comp, CompItems::EventDays(m_number), days + 1);
    ::WriteItem(m_settings, EventItems::DayDate(days + 1), date);
    // E.g. with 3 days the count becomes 4 and the date goes to day 4.
    return days + 1;
}

int EventSchedule::PutRelay(int day, int number, const std::string& time)
{
    const int relays = RelayCount();
    // A full table is refused with 0 before the count is written.
    if (relays >= kMostRelays)
        return 0;
    ::WriteItem(m_comp, CompItems::EventRelays(m_number), relays + 1);
    WriteRelay(m_settings, relays + 1, number, day, time);
    return relays + 1;
}

// Adds a day without marking any web page.
int EventSchedule::AddDay(int date) { return PutDay(date); }

DayChange EventSchedule::SetDayDate(int day, int date)
{
    const int days = DayCount();
    // Another day with the same date refuses the change; giving a day its own date again passes.
    for (int d = 1; d <= days; ++d)
        if (d != day && DayDate(d) == date)
            return DayChange::DateInUse;
    ::WriteItem(m_settings, EventItems::DayDate(day), date);
    return DayChange::Done;
}

DayChange EventSchedule::RemoveDay(int day)
{
    // A day is kept while any relay in use (number not 0) is on it.
    for (const RelaySlot& relay : Relays())
        if (relay.number != 0 && relay.day == day)
            return DayChange::HasRelays;
    ::WriteItem(m_settings, EventItems::DayDate(day), 0);
    MarkEventAndIndex(m_web, m_number);
    return DayChange::Done;
}

int EventSchedule::AddRelay(int day, int number, const std::string& time)
{
    const int relay = PutRelay(day, number, time);
    if (relay != 0)
        MarkEventAndIndex(m_web, m_number);
    return relay;
}

int EventSchedule::AddNextRelay(int day)
{
    const std::vector<RelaySlot> relays = Relays();
    return AddRelay(day, NextRelayNumber(relays), RelayTimeText(NextRelayStart(relays, day, RelayDuration())));
}

int EventSchedule::PlaceRelay(int number, int date, const std::string& time)
{
    // RelayIndex gives the slot holding relay `number`; 0 means none, and the relay is then added.
    return PlaceFoundRelay(number, m_event.RelayIndex(number), date, time);
}

int EventSchedule::PlaceFoundRelay(int number, int relay, int date, const std::string& time)
{
    const int days = DayCount();
    int day = 0;
    // Takes the first day whose date matches; 0 when no day has that date yet.
    for (int d = 1; d <= days && day == 0; ++d)
        if (DayDate(d) == date)
            day = d;
    if (relay == 0) {
        // The relay table is checked before a day is added, so a full table leaves no new day
        // behind.
        if (RelayCount() >= kMostRelays)
            return 0;
        if (day == 0 && (day = PutDay(date)) == 0)
            return 0;
        return AddRelay(day, number, time);
    }
    if (day == 0) {
        // The relay's day moves to the date, with every relay on it.
        const int present = ::ReadItem(m_settings, EventItems::RelayDay(relay));
        // E.g. with 3 days, a relay on day 2 gives day 2 the new date; a relay on day 0 or day 5
        // gets a new day 4 instead.
        if (present >= 1 && present <= days) {
            ::WriteItem(m_settings, EventItems::DayDate(present), date);
        } else {
            if ((day = PutDay(date)) == 0)
                return 0;
            ::WriteItem(m_settings, EventItems::RelayDay(relay), day);
        }
    }
    ::WriteItem(m_settings, EventItems::RelayTime(relay), time);
    // Only the index is marked here, while an added relay marks its event page as well.
    MarkIndexPage(m_web);
    return relay;
}

RelayRemoval EventSchedule::RemoveRelay(int relay)
{
    std::string label;
    int state = 0;
    // A result of 0 means the relay is not in use; nothing is written.
    if (m_event.RelayLabel(relay, label, state) == 0)
        return RelayRemoval::NotInUse;
    // A relay without shooters has state 1; a locked one has a state of its own.
    if (state != 1)
        return RelayRemoval::HasShooters;
    ::WriteItem(m_settings, EventItems::RelayNumber(relay), 0);
    // Only the relay number is cleared; the slot's day and time stay, and no web page is marked.
    return RelayRemoval::Removed;
}

void EventSchedule::SetRelayStart(int relay, int time)
{
    ::WriteItem(m_settings, EventItems::RelayTime(relay), RelayTimeText(time));
}

void EventSchedule::SetRelayStarts(std::span<const RelayStart> starts)
{
    for (const RelayStart& start : starts)
        SetRelayStart(start.index, start.time);
}

void EventSchedule::SetRelayDuration(int time)
{
    ::WriteItem(m_settings, EventItems::kRelayDuration, RelayTimeText(time));
}

void EventSchedule::SetRelayComment(int relay, const std::string& text)
{
    // The comment is written only when it differs, so an unchanged one leaves the file as it was.
    if (text != RelayComment(relay))
        ::WriteItem(m_settings, EventItems::RelayText(relay), text);
}

bool LayOutDays(CBVConfig& comp, CBVConfig& settings, int event, std::span<const int> dates)
{
    // Too many dates are refused before anything is written; otherwise the day count is replaced,
    // not added to, and days 1 to n take the dates in order.
    if (dates.size() > static_cast<size_t>(kMostDays))
        return false;
    ::WriteItem(comp, CompItems::EventDays(event), static_cast<int>(dates.size()));
    for (size_t d = 0; d < dates.size(); ++d)
        ::WriteItem(settings, EventItems::DayDate(static_cast<int>(d) + 1), dates[d]);
    return true;
}

bool LayOutRelays(CBVConfig& comp, CBVConfig& settings, int event, int count)
{
    // Each relay r gets number r, day 1 and the creation time; e.g. a count of 3 makes relays 1, 2
    // and 3, all on day 1, and a count of 0 writes only the count.
    if (count < 0 || count > kMostRelays)
        return false;
    ::WriteItem(comp, CompItems::EventRelays(event), count);
    for (int r = 1; r <= count; ++r)
        WriteRelay(settings, r, r, 1, EventItems::kRelayTimeWhenCreated);
    return true;
}

}  // namespace results
