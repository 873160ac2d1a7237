#pragma once
// The days and relays of one event, changed through named operations that
// each decide their limits and their web marks here: the event, day and
// relay forms, the shooter import, a new event and bvtool change an
// event's days and relays through these and nothing else.
//
// Days and relays are indexes 1..count, their counts kept in Comp.bvc and
// what they hold in the event's Event%d.bvc. An index is never used again:
// a removed day keeps its index without a date, a removed relay its index
// without a number. A settings item addresses indexes up to 999, so an
// event holds at most 999 days and 999 relays.
#include "results/changes/RelayTimes.h"

#include <span>
#include <string>
#include <vector>

class CBVConfig;

namespace results {

class CCompetition;
class CDataEvent;

inline constexpr int kMostDays = 999;
inline constexpr int kMostRelays = 999;

enum class DayChange {
    Done,
    DateInUse,  // another day of the event has the date: nothing written
    HasRelays,  // a relay is on the day: nothing removed
};

enum class RelayRemoval {
    Removed,
    NotInUse,     // the index has no number: nothing to remove
    HasShooters,  // a shooter is entered on it, or it is locked: it stays
};

// The schedule of an event of the open competition, which has its object.
class EventSchedule {
public:
    EventSchedule(CCompetition& comp, CDataEvent& event);

    int DayCount() const;
    int RelayCount() const;
    // yyyymmdd, 0 for a removed day.
    int DayDate(int day) const;
    std::vector<RelaySlot> Relays() const;
    // A relay's start as a time of day, `missing` when it has none.
    int RelayStartTime(int relay, int missing) const;
    // The time from one relay's start to the next's.
    int RelayDuration() const;
    std::string RelayComment(int relay) const;

    // A day after the last, dated `date`: its index; 0 when the event has
    // 999 days already, and nothing is written.
    int AddDay(int date);
    // The date of a day, which no other day of the event may have.
    DayChange SetDayDate(int day, int date);
    // A day without relays loses its date; it keeps its index. The event's
    // pages and the index are marked.
    DayChange RemoveDay(int day);

    // A relay on the day, numbered `number` and starting at `time` ("hh:mm"):
    // its index; 0 when the event has 999 relays already, and nothing is
    // written. The event's pages and the index are marked.
    int AddRelay(int day, int number, const std::string& time);
    // "Nytt lag": a relay on the day, starting after the day's latest start
    // (08:00 on a day without relays) and numbered after the event's
    // highest number, so that no two relays share a number.
    int AddNextRelay(int day);
    // The import's relay: the relay numbered so, on the event's day of that
    // date. A missing relay is added; a missing day is added, or, for a
    // relay that has a day, that day (with every relay on it) takes the
    // date. The relay starts at `time`, and the index is marked. Its index;
    // 0 when a day or relay would be the event's 1000th.
    int PlaceRelay(int number, int date, const std::string& time);
    // The same for a caller that looked the relay's index up already:
    // `relay` as RelayIndex gives it for `number` (0: none).
    int PlaceFoundRelay(int number, int relay, int date, const std::string& time);
    // An empty relay loses its number; its index stays unused.
    RelayRemoval RemoveRelay(int relay);

    void SetRelayStart(int relay, int time);
    // The starts "Sett skytetider" and "Sett inn pause" moved.
    void SetRelayStarts(std::span<const RelayStart> starts);
    // The time from one relay's start to the next's, for every relay.
    void SetRelayDuration(int time);
    // The relay's comment, written only when it changed.
    void SetRelayComment(int relay, const std::string& text);

private:
    int PutDay(int date);
    int PutRelay(int day, int number, const std::string& time);

    CBVConfig& m_comp;
    CBVConfig& m_settings;
    CBVConfig& m_web;
    CDataEvent& m_event;
    int m_number;
};

// The days and relays of an event as it is made (a new event, bvtool's
// event): days 1..n dated as given, or relays 1..count numbered by their
// index on day 1 at 08:00, the count set to match. The pages of an event
// being made come with its first entries, so nothing is marked. False, with
// nothing written, for more than 999.
bool LayOutDays(CBVConfig& comp, CBVConfig& settings, int event, std::span<const int> dates);
bool LayOutRelays(CBVConfig& comp, CBVConfig& settings, int event, int count);

}  // namespace results
