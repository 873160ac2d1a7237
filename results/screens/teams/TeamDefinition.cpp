/*
 * Reads Team.bvc, Comp.bvc and the events' settings to fill the team definition form. It decides
 * which rows and rules show, what each list offers, what each cell reads, and how typed counts and
 * limits become numbers. Lists carry the code that the setting stores, so the form shows names but
 * writes back codes. Series and sub-events share one code space split at kSubEventCode, and
 * SeriesChoices, CodeBytes and EventRowCell all keep to that split.
 */
#include "results/screens/teams/TeamDefinition.h"

#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataEvent.h"
#include "results/data/DataTeam.h"
#include "results/data/EventItems.h"
#include "results/screens/teams/TeamColumns.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace results {

std::vector<int> ShownEventRows(CBVConfig& team, int t)
{
    std::vector<int> rows;
    const int count = IndexCount(::ReadItem(team, TeamItems::RowCount(t)));
    for (int r = 1; r <= count; ++r)
        if (::ReadItem(team, TeamItems::RowEvent(t, r), -1) >= 0)
            rows.push_back(r);
    return rows;
}

std::vector<int> RulesOfRow(CBVConfig& team, int t, int r)
{
    std::vector<int> rules;
    const int count = IndexCount(::ReadItem(team, TeamItems::RuleCount(t)));
    for (int o = 1; o <= count; ++o)
        if (::ReadItem(team, TeamItems::RuleRow(t, o)) == r)
            rules.push_back(o);
    return rules;
}

int ClampTeamSize(int size) { return std::clamp(size, 1, CDataTeam::kMaxMembers); }

// strtol skips leading white space and stops at the first non-digit, so "12 x" gives 12 and "x"
// gives 0. The copy gives it a terminated string.
int ReadCountText(std::string_view text)
{
    std::string digits(text);
    return static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

int ReadLimitText(std::string_view text)
{
    // An empty text counts as blank too, since all_of is true when there are no characters.
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
    return blank ? -1 : ReadCountText(text);
}

std::string LimitText(int value) { return value >= 0 ? std::to_string(value) : std::string(); }

std::vector<TeamChoice> EventChoices(CCompetition& comp)
{
    std::vector<TeamChoice> choices;
    CBVConfig& c = comp.Comp();
    // Events without a name or an event object are left out, and the remaining events keep their
    // own numbers as codes.
    for (int e = 1; e <= EventCount(c); ++e) {
        std::string name = ::ReadItem(c, CompItems::EventName(e));
        if (!name.empty() && comp.GetEvent(e))
            choices.push_back({e, std::move(name), {}});
    }
    return choices;
}

namespace {

std::vector<TeamChoice> UsedChoices(CCompetition& comp, int e, const ConfigIntItem& count,
                                    ConfigTextItem (*name)(int), ConfigTextItem (*text)(int),
                                    ConfigIntItem (*used)(int))
{
    std::vector<TeamChoice> choices;
    // An e of 0 or less, as an unset row gives, yields an empty list with no lookup.
    CDataEvent* event = e > 0 ? comp.GetEvent(e) : nullptr;
    if (!event)
        return choices;
    CBVConfig& c = comp.Comp();
    for (int i = 1; i <= IndexCount(::ReadItem(c, count)); ++i) {
        std::string shown = ::ReadItem(c, name(i));
        // The names come from Comp.bvc, while the used flag comes from the event's own settings.
        if (!shown.empty() && ::ReadItem(event->Settings(), used(i)) != 0)
            choices.push_back({i, std::move(shown), ::ReadItem(c, text(i))});
    }
    return choices;
}

std::string EventName(CCompetition& comp, int e)
{
    return e > 0 ? ::ReadItem(comp.Comp(), CompItems::EventName(e)) : std::string();
}

}  // namespace

std::vector<TeamChoice> ClassChoices(CCompetition& comp, int e)
{
    return UsedChoices(comp, e, CompItems::kClassCount, CompItems::ClassName, CompItems::ClassText,
                       EventItems::ClassUsed);
}

std::vector<TeamChoice> CategoryChoices(CCompetition& comp, int e)
{
    return UsedChoices(comp, e, CompItems::kCategoryCount, CompItems::CategoryLetter, CompItems::CategoryText,
                       EventItems::CategoryUsed);
}

std::vector<TeamChoice> SeriesChoices(CCompetition& comp, int e)
{
    std::vector<TeamChoice> choices;
    CDataEvent* event = e > 0 ? comp.GetEvent(e) : nullptr;
    if (!event)
        return choices;
    CBVConfig& s = event->Settings();
    // Series codes stop below the sub-events' first.
    const int series = std::min(IndexCount(::ReadItem(comp.Comp(), CompItems::EventSeries(e))), kSubEventCode - 1);
    for (int n = 1; n <= series; ++n) {
        std::string name = ::ReadItem(s, EventItems::SeriesName(n));
        if (!name.empty())
            choices.push_back({n, std::move(name), {}});
    }
    const int subEvents = IndexCount(::ReadItem(comp.Comp(), CompItems::EventSubEvents(e)));
    for (int k = 1; k <= subEvents; ++k) {
        std::string name = ::ReadItem(s, EventItems::SubEventName(k));
        if (!name.empty())
            choices.push_back({kSubEventCode + k, std::move(name), {}});
    }
    return choices;
}

// Only codes 1 to 255 fit a byte. Sub-event codes and 0 are dropped, not truncated.
std::string CodeBytes(const std::vector<int>& codes)
{
    std::string bytes;
    for (int code : codes)
        if (code > 0 && code < 256)
            bytes += static_cast<char>(code);
    return bytes;
}

std::string EventRowCell(CCompetition& comp, int t, int r, int column)
{
    CBVConfig& team = comp.Team();
    const int e = ::ReadItem(team, TeamItems::RowEvent(t, r));
    switch (column) {
    case kRowEvent: return EventName(comp, e);
    case kRowClasses: return comp.ClassListText(::ReadItem(team, TeamItems::RowCodes(t, r)));
    case kRowSeries: {
        const int code = ::ReadItem(team, TeamItems::RowSubEvent(t, r));
        CDataEvent* event = e > 0 ? comp.GetEvent(e) : nullptr;
        if (!event || code <= 0)
            return {};
        // Codes from kSubEventCode on name a sub-event, so 258 reads sub-event 2.
        if (code >= kSubEventCode)
            return ::ReadItem(event->Settings(), EventItems::SubEventName(code - kSubEventCode));
        return ::ReadItem(event->Settings(), EventItems::SeriesName(code));
    }
    case kRowCounted: return std::to_string(::ReadItem(team, TeamItems::RowOption(t, r)));
    default: return {};
    }
}

// position is the rule's place among the rules shown, not its number o, so the Nr column shows
// position.
std::string RuleCell(CCompetition& comp, int t, int o, int position, int column)
{
    CBVConfig& team = comp.Team();
    switch (column) {
    case kRuleNumber: return std::to_string(position);
    case kRuleClasses: return comp.ClassListText(::ReadItem(team, TeamItems::RuleClasses(t, o)));
    case kRuleCategories: return comp.CategoryLetters(::ReadItem(team, TeamItems::RuleCategories(t, o)));
    // A limit below 0 reads as unset and shows as empty.
    case kRuleMin: return LimitText(::ReadItem(team, TeamItems::RuleMin(t, o)));
    case kRuleMax: return LimitText(::ReadItem(team, TeamItems::RuleMax(t, o)));
    default: return {};
    }
}

}  // namespace results
