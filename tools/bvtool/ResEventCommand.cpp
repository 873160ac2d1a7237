// bvtool res event: makes or changes an event of BVRes's open competition.
// A new event gets the defaults of what is not given: one day (today),
// relays numbered by index on day 1 at 08:00 (laid out as a new event's), one series of ten shots,
// targets 1 to 10, the name "Øvelse N". An event in use keeps every item
// that is not given.
#include "ResCommands.h"

#include "platform/system/Clock.h"
#include "results/changes/EventSchedule.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"

#include <cstdio>
#include <cstdlib>

namespace bvtool::res {

using namespace results;

namespace {

// One series as ParseSeries checks it: shots from 0 to 250 and a type from 0 to 11.
struct Series {
    int shots;
    int type;
    std::string name;  // Windows-1252; empty: "Serie %d"
};

// Reads each list item as SHOTS[:TYPE[:NAME]] and appends it to out. The first bad item stops
// parsing with error set, and the items before it stay in out. For example, an item "20:1:Finale"
// gives {20, 1, "Finale"}, and "10" gives {10, 0, ""}.
bool ParseSeries(const std::string& text, std::vector<Series>& out, std::string& error)
{
    for (const std::string& part : SplitList(text)) {
        auto fields = SplitList(part, ':');
        long shots, type = 0;
        if (!Number(fields[0], 0, 250, shots, "the shots of a series", error))
            return false;
        if (fields.size() > 1 && !Number(fields[1], 0, 11, type, "a series type", error))
            return false;
        // The name is everything after the item's second colon, found in part rather than in
        // fields, so a name that holds colons stays whole: "10:1:A:B" gives "A:B". It is then
        // converted with ToFile.
        std::string name = fields.size() > 2 ? ToFile(part.substr(part.find(':', part.find(':') + 1) + 1)) : "";
        out.push_back({static_cast<int>(shots), static_cast<int>(type), name});
    }
    return true;
}

// "NAME=1.2.0xFF": the sub-event's name and its code bytes.
bool ParseSub(const std::string& text, std::string& name, std::string& codes, std::string& error)
{
    size_t eq = text.find('=');
    if (eq == std::string::npos) {
        error = "a sub-event is NAME=B.B.., not '" + text + "'";
        return false;
    }
    name = ToFile(text.substr(0, eq));
    codes.clear();
    for (const std::string& b : SplitList(text.substr(eq + 1), '.')) {
        char* end = nullptr;
        // A "0x" or "0X" prefix selects base 16, and strtol accepts that prefix. An empty piece
        // gets -1, so the check below refuses it.
        long value = b.empty() ? -1 : std::strtol(b.c_str(), &end, b.rfind("0x", 0) == 0 || b.rfind("0X", 0) == 0 ? 16 : 10);
        // Trailing characters, 0 and values above 255 are all refused, so codes never holds a zero
        // byte. For example, "A=1.0x10" gives the bytes 1 and 16.
        if (b.empty() || *end != '\0' || value < 1 || value > 255) {
            error = "a code byte is 1 to 255 (decimal or 0xHH), not '" + b + "'";
            return false;
        }
        codes += static_cast<char>(value);
    }
    return true;
}

}  // namespace

// Takes DIR, EVENT (1 to 999) and the options. It returns 0 once the items are written, and
// otherwise it returns what Fail gives for the message.
int RunEvent(const Args& args)
{
    std::string error;
    Options o;
    long n;
    if (args.size() < 3)
        return Fail("usage: bvtool res event DIR EVENT [options]");
    if (!Number(args[2], 1, 999, n, "an event", error) ||
        !ParseOptions(args, 3,
                      {"--name", "--series", "--relays", "--days", "--targets", "--exch", "--prefix", "--start-score",
                       "--text", "--kme-folder", "--result-type", "--classes-used", "--sub"},
                      {"--kme-final", "--final", "--separate-final"}, o, error))
        return Fail(error);
    const int e = static_cast<int>(n);

    // Everything is checked before anything is written.
    std::vector<Series> series;
    // Without --series, one series of ten shots is used. When --series is given, its whole list
    // replaces the event's series.
    if (!ParseSeries(o.Has("--series") ? o.Get("--series") : "10", series, error))
        return Fail(error);
    // The default of one relay is used only where relays are laid out, which is for a new event or
    // when --relays is given.
    long relays = 1;
    if (o.Has("--relays") && !Number(o.Get("--relays"), 1, kMostRelays, relays, "--relays", error))
        return Fail(error);
    std::vector<int> days;
    if (o.Has("--days")) {
        for (const std::string& d : SplitList(o.Get("--days"))) {
            long date;
            // Each date is taken as a YYYYMMDD number between the two bounds.
            if (!Number(d, 19000101, 99991231, date, "a day date (YYYYMMDD)", error))
                return Fail(error);
            days.push_back(static_cast<int>(date));
        }
        if (days.size() > static_cast<size_t>(kMostDays))
            return Fail("an event holds at most " + std::to_string(kMostDays) + " days");
    } else {
        // Today's date as a YYYYMMDD number: year * 10000 + month * 100 + day.
        platform::LocalTime now = platform::Now();
        days.push_back(now.year * 10000 + now.month * 100 + now.day);
    }
    long first = 1, last = 10;
    if (o.Has("--targets")) {
        // "F-L" must split into exactly two numbers with L not below F, so "5-20" gives 5 and 20.
        // For "5", Number sets no error, so the F-L message is shown. For "20-5", the check of the
        // last target sets the error.
        auto range = SplitList(o.Get("--targets"), '-');
        if (range.size() != 2 || !Number(range[0], 1, 999, first, "a first target", error) ||
            !Number(range[1], first, 999, last, "a last target", error))
            return Fail(error.empty() ? "targets are F-L, not '" + o.Get("--targets") + "'" : error);
    }
    std::vector<std::pair<std::string, std::string>> subs;
    if (o.Has("--sub"))
        for (const std::string& s : o.values.at("--sub")) {
            std::string name, codes;
            if (!ParseSub(s, name, codes, error))
                return Fail(error);
            subs.emplace_back(name, codes);
        }
    std::vector<int> classesUsed;
    if (o.Has("--classes-used"))
        for (const std::string& c : SplitList(o.Get("--classes-used"))) {
            long value;
            if (!Number(c, 1, 255, value, "a class", error))
                return Fail(error);
            classesUsed.push_back(static_cast<int>(value));
        }
    long exchType = 0, startScore = 0, resultType = 0;
    // The chain stops at the first value out of range and keeps its error. The exchange type runs
    // from 0 to 4, and the start score and result type from 0 to 999.
    if ((o.Has("--exch") && !Number(o.Get("--exch"), 0, 4, exchType, "--exch", error)) ||
        (o.Has("--start-score") && !Number(o.Get("--start-score"), 0, 999, startScore, "--start-score", error)) ||
        (o.Has("--result-type") && !Number(o.Get("--result-type"), 0, 999, resultType, "--result-type", error)))
        return Fail(error);

    if (!EnterFolder(args[1], error))
        return Fail(error);
    CCompetition* opened = OpenCompetition(error);
    if (!opened)
        return Fail(error);
    CCompetition& comp = *opened;
    CBVConfig& c = comp.Comp();
    // EventInUse 0 means the event is new, and every item below then gets its default. An event
    // already in use gets only the items whose options were given.
    const bool made = ::ReadItem(c, CompItems::EventInUse(e)) == 0;
    // What a new event takes by default, or what is given.
    auto wanted = [&](const char* option) { return made || o.Has(option); };
    ::WriteItem(c, CompItems::EventInUse(e), 1);
    // The count only grows: with a count of 3, e=5 sets it to 5, while e=2 leaves it at 3.
    if (::ReadItem(c, CompItems::kEventCount) < e)
        ::WriteItem(c, CompItems::kEventCount, e);
    char defaultName[32];
    // For e=4 the default name is "Øvelse 4", converted by ToFile. The 32-byte buffer cuts off
    // anything longer.
    std::snprintf(defaultName, sizeof defaultName, "%s %d", ToFile("Øvelse").c_str(), e);
    if (wanted("--name"))
        ::WriteItem(c, CompItems::EventName(e), o.Has("--name") ? ToFile(o.Get("--name")) : std::string(defaultName));

    comp.RefreshEvents();
    CDataEvent* event = comp.GetEvent(e);
    // Event e must exist with its settings open once the events are refreshed. Otherwise the run
    // fails, and no event item is written.
    if (!event || !event->Settings().IsOpen())
        return Fail("cannot open Event" + args[2] + ".bvc");
    CBVConfig& s = event->Settings();
    // The kind is set to 0 only for a new event.
    if (made)
        ::WriteItem(s, EventItems::kKind, 0);
    if (wanted("--days"))
        LayOutDays(c, s, e, days);
    if (wanted("--relays"))
        LayOutRelays(c, s, e, static_cast<int>(relays));
    // The series count goes into the competition items. Each series' shots, type and name go into
    // the event settings below, numbered from 1.
    if (wanted("--series"))
        ::WriteItem(c, CompItems::EventSeries(e), static_cast<int>(series.size()));
    if (wanted("--targets")) {
        ::WriteItem(c, CompItems::EventFirstTarget(e), static_cast<int>(first));
        ::WriteItem(c, CompItems::EventLastTarget(e), static_cast<int>(last));
    }
    if (wanted("--sub"))
        ::WriteItem(c, CompItems::EventSubEvents(e), static_cast<int>(subs.size()));
    // A series without a name is written as "Serie K", where K is its number counted from 1.
    if (wanted("--series"))
        for (size_t i = 0; i < series.size(); ++i) {
            int k = static_cast<int>(i) + 1;
            char name[32];
            std::snprintf(name, sizeof name, "Serie %d", k);
            ::WriteItem(s, EventItems::SeriesShots(k), series[i].shots);
            ::WriteItem(s, EventItems::SeriesType(k), series[i].type);
            ::WriteItem(s, EventItems::SeriesName(k), series[i].name.empty() ? std::string(name) : series[i].name);
        }
    // Names and code bytes are written only for the sub-events given, numbered from 1. Without
    // --sub the list is empty and nothing is written here.
    for (size_t i = 0; i < subs.size(); ++i) {
        ::WriteItem(s, EventItems::SubEventName(static_cast<int>(i) + 1), subs[i].first);
        ::WriteItem(s, EventItems::SubSeries(static_cast<int>(i) + 1), subs[i].second);
    }
    // Classes are only marked as used here; none is cleared.
    for (int cls : classesUsed)
        ::WriteItem(s, EventItems::ClassUsed(cls), 1);
    // These flags are set when given and otherwise left as they are.
    if (o.Has("--final"))
        ::WriteItem(s, EventItems::Final(e), 1);
    if (o.Has("--separate-final"))
        ::WriteItem(s, EventItems::kSeparateFinal, 1);
    if (o.Has("--result-type"))
        ::WriteItem(s, EventItems::ResultType(e), static_cast<int>(resultType));

    // Exchange items are written only when their options are given, whether the event is new or
    // not.
    CBVConfig& x = comp.Exch();
    if (o.Has("--exch"))
        ::WriteItem(x, ExchItems::EventType(e), static_cast<int>(exchType));
    if (o.Has("--prefix"))
        ::WriteItem(x, ExchItems::EventPrefix(e), ToFile(o.Get("--prefix")));
    if (o.Has("--start-score"))
        ::WriteItem(x, ExchItems::StartScore(e), static_cast<int>(startScore));
    if (o.Has("--text"))
        WriteItem(x, ExchItems::EventText(e), ToFile(o.Get("--text")));
    if (o.Has("--kme-folder"))
        WriteItem(x, ExchItems::EventFolder(e), ToFile(o.Get("--kme-folder")));
    if (o.Has("--kme-final"))
        ::WriteItem(x, ExchItems::KmeFinal(e), 1);
    return 0;
}

}  // namespace bvtool::res
