/*
 * Proposes a file name for a list from its kind and the request's facts. RawName picks a pattern
 * per kind and fills it through Format. DefaultListFileName then passes the result through
 * PlainFileName, so separators and ".." from event, class or team names never reach the path.
 */
#include "results/screens/reports/ReportFileName.h"

#include "results/lists/base/ListRequest.h"

#include <cstdio>

namespace results {
namespace {

// snprintf cuts text longer than the 600-byte buffer to 599 characters and always ends it with a
// terminator, so the returned name is at most that long.
std::string Format(const char* format, auto... values)
{
    char text[600];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string RelayName(const FileNameFacts& f, const char* word)
{
    // A single relay gives "<event>-<word> lag 3"; relays 3 to 5 give "<event>-<word> lag 3 til
    // 5".
    return f.firstRelay == f.lastRelay ? Format("%s-%s lag %d", f.event.c_str(), word, f.firstRelay)
                                       : Format("%s-%s lag %d til %d", f.event.c_str(), word, f.firstRelay,
                                                f.lastRelay);
}

std::string CardName(const FileNameFacts& f)
{
    // A relay range always names a target range too, even when first and last target are equal.
    // Only a single relay tells one target apart from a range.
    if (f.firstRelay != f.lastRelay)
        return Format("Skytekort lag %d til %d - skive %d til %d", f.firstRelay, f.lastRelay, f.firstTarget,
                      f.lastTarget);
    if (f.firstTarget == f.lastTarget)
        return Format("Skytekort lag %d skive %d", f.firstRelay, f.firstTarget);
    return Format("Skytekort lag %d skive %d til %d", f.firstRelay, f.firstTarget, f.lastTarget);
}

std::string ClassListName(const FileNameFacts& f)
{
    const char* event = f.event.c_str();
    if (f.classCount > 1)
        return f.seriesCount > 1 ? Format("%s-Resultatliste_klassevis", event)
                                 : Format("%s-%s", event, f.firstSeries.c_str());
    // With at most one class and several ticked items, the event's name is left out of the name.
    if (f.seriesCount > 1)
        return Format("Klasse %s", f.firstClass.c_str());
    return Format("%s-Klasse %s - %s", event, f.firstClass.c_str(), f.firstSeries.c_str());
}

std::string RawName(int kind, const FileNameFacts& f)
{
    switch (kind) {
    case kListStatistics: return "Statistikk";
    case kListParticipants: return "Deltagere";
    case kListSettlement: return "Stevneoppgjor";
    case kListPressList: return "Presseliste";
    case kListRollCall: return RelayName(f, "Opprop");
    case kListRelayList: return RelayName(f, "Lagliste");
    case kListShootingCards: return CardName(f);
    case kListResultsByClass:
    case kListOtherLists: return ClassListName(f);
    case kListResultsCombined:
        return f.seriesCount > 1 ? Format("%s-Resultatliste_sammensatt", f.event.c_str())
                                 : Format("%s-%s", f.event.c_str(), f.firstSeries.c_str());
    case kListTeamShooting: return "Lagskyting " + f.team;
    default: return f.event + "-Resultater";
    }
}

}  // namespace

std::string PlainFileName(std::string name)
{
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':')
            c = '-';
    // Each pass removes one dot of the first "..", so "a...b" becomes "a..b" and then "a.b". When
    // the loop ends, no two dots stand side by side.
    for (size_t at = name.find(".."); at != std::string::npos; at = name.find(".."))
        name.erase(at, 1);
    return name;
}

std::string DefaultListFileName(int kind, const FileNameFacts& facts)
{
    return PlainFileName(RawName(kind, facts));
}

}  // namespace results
