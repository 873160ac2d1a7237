// bvtool res rank|prize-table|prize|shootoff|team: the prize forms'
// rankings of a prize list or a team competition as the forms make them,
// a row of the prize table, and what the prize and team screens write: the
// items of a prize list, a shoot-off in the rank file, the items and
// members of a team competition. Fields are separated by one tab.
#include "ResCommands.h"

#include "foundation/text/FieldText.h"
#include "platform/files/FileSystem.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataRank.h"
#include "results/data/DataTeam.h"
#include "results/data/EventItems.h"
#include "results/lists/DataList.h"
#include "results/lists/ranking/RowRanking.h"
#include "results/lists/ranking/StakePrizeTable.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace bvtool::res {

using namespace results;

namespace {

// Turns command-line arguments into reads and writes of a competition's prize, rank and team data,
// and prints a ranking as the lists compute it. Each Run function checks its arguments with
// Number, enters the folder, opens the competition and then acts, and any failure returns through
// Fail with a message. Screen items are looked up by name in maps of Item, and the item's kind
// decides how WriteNamed parses the VALUE text before storing it. Counts such as the number of
// prize lists, team competitions or definition rows are raised with Raise, so an item written
// beyond a count lies within it afterwards. Joined, declared here, comma-joins numbers without
// spaces and gives an empty string for an empty vector.
template <typename T>
std::string Joined(const std::vector<T>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

// A whole number, decimal or 0x.., within [low, high].
bool Value(const std::string& text, long low, long high, long& value, const std::string& what, std::string& error)
{
    // Only a leading 0x or 0X switches to base 16, and strtol then also accepts that prefix; a
    // sign before it, as in -0x10, stays base 10 and fails at the x.
    const bool hex = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
    // errno is cleared first so that a nonzero errno afterwards comes from this strtol, for
    // example ERANGE on overflow.
    errno = 0;
    char* end = nullptr;
    value = text.empty() ? 0 : std::strtol(text.c_str(), &end, hex ? 16 : 10);
    // The empty test comes first because end stays null when strtol is skipped. Trailing
    // characters leave *end nonzero, so 12a fails. Example: Value("0x1F", 1, 255, ...) sets value
    // to 31 and returns true.
    if (text.empty() || errno != 0 || *end != '\0' || value < low || value > high) {
        error = what + " is a number from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                text + "'";
        return false;
    }
    return true;
}

// A code string: one character per number, the numbers comma-separated.
bool Codes(const std::string& text, std::string& codes, std::string& error)
{
    // codes is cleared first, but a failing part leaves the characters of the parts before it in
    // codes.
    codes.clear();
    // Empty input is an empty code string, not an error.
    if (text.empty())
        return true;
    for (const std::string& part : SplitList(text)) {
        long code;
        // Zero is rejected, so no character in the string is a null character; "1,12" gives a
        // two-character string with codes 1 and 12.
        if (!Value(part, 1, 255, code, "a code", error))
            return false;
        codes += static_cast<char>(code);
    }
    return true;
}

// Prints the outcome that MakeRanking or MakeTeamRanking left in list. It prints one rank line of
// summary figures and one weights line, then for each result row a row line and a figures line,
// and for team rankings a member line for each slot.
void PrintRanking(CDataList& list)
{
    const RankingOutcome& r = list.ranking;
    // The organisation type is read from the competition's config rather than from the ranking
    // outcome, and the row count is the number of result rows.
    PrintLine({"rank", Num(r.kind), Num(::ReadItem(list.Competition().Comp(), CompItems::kOrgType)), Num(r.share), Num(r.per),
          Num(r.stake), Num(static_cast<long long>(list.resultRows.size())), Num(r.winners), Num(r.pool), Num(r.table)});
    PrintLine({"weights", Joined(r.weights)});
    for (size_t i = 0; i < list.resultRows.size(); ++i) {
        const ResultRow& row = list.resultRows[i];
        // pos is the 1-based position in resultRows; place, finalPlace and sharedPlace are printed
        // as the ranking set them.
        const std::string pos = Num(static_cast<long long>(i) + 1);
        long long start = 0, relay = 0, target = 0;
        std::string name;
        const TeamRow* team = nullptr;
        // shooterRow indexes teamRows for a team ranking and shooterRows otherwise; at() throws
        // std::out_of_range for an index past the end.
        const auto k = static_cast<size_t>(row.shooterRow);
        // Team rows have no start number, relay or target, so those fields stay 0 in the row line.
        if (list.teamResults) {
            team = &list.teamRows.at(k);
            name = team->name;
        } else {
            const ShooterRow& shooter = list.shooterRows.at(k);
            start = shooter.startNr;
            relay = shooter.relay;
            target = shooter.target;
            name = shooter.name;
        }
        PrintLine({"row", pos, Num(row.shooterRow), Num(start), Num(relay), Num(target), Num(row.place), Num(row.finalPlace),
              Num(row.sharedPlace), Num(row.shootOff), Num(row.prizeAmount), Num(row.prizeFlag), ToScreen(PlaceText(row)),
              ToScreen(name)});
        PrintLine({"figures", pos, Joined(row.ranking), Joined(row.series)});
        // Member arrays are read from index 1 to memberSlots, so index 0 is never printed; the
        // loop does nothing when team is null.
        for (int s = 1; team && s <= r.memberSlots; ++s)
            PrintLine({"member", pos, Num(s), Num(team->memberStart[s]), Num(team->memberEvent[s]), Num(team->memberRelay[s]),
                  Num(team->memberTarget[s]), Num(team->memberScore[s])});
    }
}

// The items of the prize and team screens by their names; the number at
// the end of a name is the item's index (a definition row, an entered
// team, a place).
struct Item {
    // kind picks which of the three functions is set, and the other two stay empty. Code items use
    // the text function but parse their value as a code string.
    enum Kind { Int, Text, Code, Pair } kind;
    std::function<ConfigIntItem(int)> number;
    std::function<ConfigTextItem(int)> text;
    std::function<ConfigTextPair(int)> pair;
};

// Each factory fills only the function its kind needs, which is the one WriteNamed calls for that
// kind.
Item IntItem(std::function<ConfigIntItem(int)> f) { return {Item::Int, std::move(f), {}, {}}; }
// When codes is true the item is a Code item, and its VALUE is a comma list of numbers rather than
// text.
Item TextItem(std::function<ConfigTextItem(int)> f, bool codes = false)
{
    return {codes ? Item::Code : Item::Text, {}, std::move(f), {}};
}
Item PairItem(std::function<ConfigTextPair(int)> f) { return {Item::Pair, {}, {}, std::move(f)}; }

// "RowEvent2" as "RowEvent" and 2; a name without a number has index 0.
void SplitName(const std::string& name, std::string& base, int& index)
{
    size_t at = name.size();
    // Walks back over the trailing digits; a name made only of digits leaves base empty.
    while (at > 0 && std::isdigit(static_cast<unsigned char>(name[at - 1])))
        --at;
    base = name.substr(0, at);
    // A digit run longer than four characters gives index 0 even though base still loses the
    // digits, so RuleMin12345 becomes RuleMin with index 0, which RunTeam rejects.
    index = at < name.size() && name.size() - at <= 4 ? std::atoi(name.c_str() + at) : 0;
}

// Writes the item; ITEM=VALUE as the command line gave it.
bool WriteNamed(CBVConfig& file, const Item& item, int index, const std::string& value, const std::string& name,
                std::string& error)
{
    int rc = 0;
    switch (item.kind) {
    case Item::Int: {
        long number;
        // Int values must fit in 32 bits, and the item name appears in the range message.
        if (!Value(value, INT32_MIN, INT32_MAX, number, name, error))
            return false;
        rc = ::WriteItem(file, item.number(index), static_cast<int>(number));
        break;
    }
    case Item::Code: {
        std::string codes;
        if (!Codes(value, codes, error))
            return false;
        rc = ::WriteItem(file, item.text(index), codes);
        break;
    }
    case Item::Text:
        // Text is converted with ToFile, while code strings are stored as parsed, without ToFile.
        rc = ::WriteItem(file, item.text(index), ToFile(value));
        break;
    case Item::Pair:
        // Pairs use the results::WriteItem overload, not the global one.
        rc = results::WriteItem(file, item.pair(index), ToFile(value));
        break;
    }
    // Only a write failure sets error here; parse failures have already set it.
    if (rc != 0)
        error = "cannot write " + name;
    return rc == 0;
}

// At least atLeast: a count the screens raise when an item beyond it is set.
void Raise(CBVConfig& file, const ConfigIntItem& count, int atLeast)
{
    // Never lowers the count: a count of 5 with atLeast 3 stays 5, and with atLeast 7 it becomes
    // 7.
    if (::ReadItem(file, count) < atLeast)
        ::WriteItem(file, count, atLeast);
}

bool SplitAssignment(const std::string& arg, std::string& name, std::string& value, std::string& error)
{
    // Splits at the first '=', so VALUE may itself contain '=' and may be empty; only a missing
    // '=' or an empty ITEM fails.
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "an item is ITEM=VALUE, not '" + arg + "'";
        return false;
    }
    name = arg.substr(0, eq);
    value = arg.substr(eq + 1);
    return true;
}

}  // namespace

// Builds a class, group or team ranking with read access and prints it with PrintRanking. args[1]
// is the folder. For a team ranking args[3] is the team competition. Otherwise args[2] is the
// event, args[3] is class or group, args[4] is the list, and args[5] is the class, which a group
// list may omit.
int RunRank(const Args& args)
{
    constexpr const char* kRankUsage =
        "usage: bvtool res rank DIR EVENT class P C | group G [C]  or  bvtool res rank DIR team T  [--comp N]";
    std::string error;
    Options o;
    if (args.size() < 4)
        return Fail(kRankUsage);
    // The word team in args[2] replaces the event number.
    const bool team = args[2] == "team";
    long event = 0, list = 0, classNr = 0, t = 0;
    size_t from;
    if (team) {
        if (!Number(args[3], 1, 255, t, "a team competition", error))
            return Fail(error);
        from = 4;
    } else {
        if (args.size() < 5 || (args[3] != "class" && args[3] != "group"))
            return Fail(kRankUsage);
        const bool group = args[3] == "group";
        if (!Number(args[2], 1, 999, event, "an event", error) ||
            !Number(args[4], 1, 32767, list, group ? "a combined list" : "a class prize list", error))
            return Fail(error);
        from = 5;
        // A class prize list needs a class number, but a group list may go straight to its
        // options.
        if (!group && args.size() < 6)
            return Fail(kRankUsage);
        // An argument that starts with -- is taken as the first option, so a group list without a
        // class keeps classNr 0.
        if (args.size() > 5 && args[5].rfind("--", 0) != 0) {
            if (!Number(args[5], 0, 255, classNr, "a class", error))
                return Fail(error);
            from = 6;
        }
    }
    // Options start at from, after the positional arguments, and --comp is the only option
    // accepted.
    if (!ParseOptions(args, from, {"--comp"}, {}, o, error) || !EnterFolder(args[1], error))
        return Fail(error);
    CDataList rankingList;
    if (!OpenListCompetition(rankingList, o, error, FileAccess::Read))
        return Fail(error);
    CCompetition& comp = rankingList.Competition();
    if (team) {
        // t is already at least 1; here it must also not exceed the number of team competitions
        // stored in the competition's team config.
        if (t > ::ReadItem(comp.Team(), TeamItems::kCount))
            return Fail("no team competition " + args[3] + " in competition " + std::to_string(comp.competition));
        rankingList.MakeTeamRanking(static_cast<int>(t));
    } else {
        comp.RefreshEvents();
        if (!comp.GetEvent(static_cast<int>(event)))
            return Fail("no event " + args[2] + " in competition " + std::to_string(comp.competition));
        const int kind = args[3] == "group" ? CDataRank::kGroupList : CDataRank::kClassList;
        rankingList.MakeRanking(static_cast<int>(event), kind, static_cast<int>(list), static_cast<int>(classNr));
    }
    PrintRanking(rankingList);
    return 0;
}

// Prints the stake prize table row for N participants, from 0 to 100000, as one comma-joined
// field.
int RunPrizeTable(const Args& args)
{
    std::string error;
    long n;
    if (args.size() != 2)
        return Fail("usage: bvtool res prize-table N");
    if (!Number(args[1], 0, 100000, n, "a number of participants", error))
        return Fail(error);
    PrintLine({"table", Num(n), Joined(StakePrizeRow(static_cast<int>(n)))});
    return 0;
}

// Writes the items of one prize list of an event. args[4] is the class prize list or combined list
// number P, and each later argument is an ITEM=VALUE applied in order.
int RunPrize(const Args& args)
{
    std::string error;
    if (args.size() < 5 || (args[3] != "class" && args[3] != "group"))
        return Fail("usage: bvtool res prize DIR EVENT class P|group G ITEM=VALUE..");
    const bool group = args[3] == "group";
    long list;
    if (!Number(args[4], 1, 32767, list, group ? "a combined list" : "a class prize list", error))
        return Fail(error);
    CCompetition* opened = nullptr;
    if (!EnterFolder(args[1], error) || !(opened = OpenCompetition(error)))
        return Fail(error);
    CCompetition& comp = *opened;
    CDataEvent* event = EventOf(comp, args[2], error);
    if (!event)
        return Fail(error);
    CBVConfig& prizes = event->Prizes();

    using namespace PrizeItems;
    // Class lists have no Name, TextCount or Fee. Classes, Categories, Columns and WebColumns take
    // code strings, and Share is plain text.
    const std::map<std::string, Item> classItems = {
        {"Source", IntItem(ClassSource)},           {"Classes", TextItem(ClassClasses, true)},
        {"Categories", TextItem(ClassCategories, true)}, {"Gifts", IntItem(ClassGifts)},
        {"Order", IntItem(ClassOrder)},             {"Columns", TextItem(ClassColumns, true)},
        {"Landscape", IntItem(ClassLandscape)},     {"WebColumns", TextItem(ClassWebColumns, true)},
        {"NoSettlement", IntItem(ClassNoSettlement)}, {"Share", TextItem(ClassShare)},
        {"Kind", IntItem(ClassKind)},               {"Stake", IntItem(ClassStake)},
    };
    const std::map<std::string, Item> groupItems = {
        {"Source", IntItem(GroupSource)},           {"Classes", TextItem(GroupClasses, true)},
        {"Gifts", IntItem(GroupGifts)},
        {"Categories", TextItem(GroupCategories, true)}, {"Order", IntItem(GroupOrder)},
        {"Columns", TextItem(GroupColumns, true)},  {"Landscape", IntItem(GroupLandscape)},
        {"WebColumns", TextItem(GroupWebColumns, true)}, {"NoSettlement", IntItem(GroupNoSettlement)},
        {"Name", TextItem(GroupName)},              {"Share", TextItem(GroupShare)},
        {"TextCount", IntItem(GroupTextCount)},     {"Kind", IntItem(GroupKind)},
        {"Fee", IntItem(GroupFee)},                 {"Stake", IntItem(GroupStake)},
    };
    const int p = static_cast<int>(list);
    // The list count is raised to P before any item is written, even when no ITEM=VALUE follows.
    Raise(prizes, group ? kGroupCount : kClassCount, p);
    for (size_t i = 5; i < args.size(); ++i) {
        std::string name, value, base;
        int place;
        if (!SplitAssignment(args[i], name, value, error))
            return Fail(error);
        SplitName(name, base, place);
        // Only group lists have place texts: PlaceText3=... writes the pair GroupPlaceText(p, 3).
        // PlaceText with no number or with number 0 falls through to the map and is rejected.
        if (group && base == "PlaceText" && place >= 1) {
            const Item item = PairItem([p](int m) { return GroupPlaceText(p, m); });
            if (!WriteNamed(prizes, item, place, value, name, error))
                return Fail(error);
            continue;
        }
        // Any other name must match a map key exactly, digits included.
        const auto& items = group ? groupItems : classItems;
        auto it = items.find(name);
        if (it == items.end())
            return Fail("no prize list item '" + name + "'");
        // When an item fails, the items before it in the argument list have already been passed to
        // WriteItem.
        if (!WriteNamed(prizes, it->second, p, value, name, error))
            return Fail(error);
    }
    return 0;
}

// Sets the shoot-off place of one start number in an event's rank file, keyed by list kind, list,
// class and start number, and optionally sets its rank text and gift mark.
int RunShootoff(const Args& args)
{
    std::string error;
    Options o;
    if (args.size() < 8)
        return Fail("usage: bvtool res shootoff DIR EVENT KIND LIST CLASS START PLACE [--text TEXT] [--gift 0|1]");
    long kind, list, classNr, start, place, gift = 0;
    // The list kind must lie between CDataRank::kClassList and kGroupList, and a shoot-off place
    // of 0 is accepted.
    if (!Number(args[3], CDataRank::kClassList, CDataRank::kGroupList, kind, "a list kind", error) ||
        !Number(args[4], 1, 32767, list, "a prize list", error) ||
        !Number(args[5], 0, 255, classNr, "a class", error) ||
        !Number(args[6], 1, INT32_MAX, start, "a start number", error) ||
        !Number(args[7], 0, 32767, place, "a shoot-off place", error) ||
        !ParseOptions(args, 8, {"--text", "--gift"}, {}, o, error) ||
        (o.Has("--gift") && !Number(o.Get("--gift"), 0, 1, gift, "--gift", error)))
        return Fail(error);
    CCompetition* opened = nullptr;
    if (!EnterFolder(args[1], error) || !(opened = OpenCompetition(error)))
        return Fail(error);
    CCompetition& comp = *opened;
    CDataEvent* event = EventOf(comp, args[2], error);
    if (!event)
        return Fail(error);
    CDataRank& ranks = event->Ranks();
    RankRecord record;
    // Find receives the same key that Put later writes under. Of the record it leaves, only
    // shootOff, and rankText and gift when their options are given, are replaced.
    ranks.Find(static_cast<int>(kind), static_cast<int>(list), static_cast<int>(classNr), static_cast<int32_t>(start),
               record);
    record.shootOff = static_cast<int16_t>(place);
    if (o.Has("--text"))
        SetFieldText(record.rankText, sizeof record.rankText, ToFile(o.Get("--text")));
    if (o.Has("--gift"))
        record.gift = static_cast<int16_t>(gift);
    if (ranks.Put(static_cast<int>(kind), static_cast<int>(list), static_cast<int>(classNr),
                  static_cast<int32_t>(start), record) != 0)
        return Fail("cannot write the rank file of event " + args[2]);
    return 0;
}

// Writes items of team competition T and adds member or team shoot-off records to Team.bvd,
// handling each ITEM=VALUE in order.
int RunTeam(const Args& args)
{
    std::string error;
    long t;
    if (args.size() < 3)
        return Fail("usage: bvtool res team DIR T ITEM=VALUE..");
    if (!Number(args[2], 1, 255, t, "a team competition", error))
        return Fail(error);
    CCompetition* opened = nullptr;
    if (!EnterFolder(args[1], error) || !(opened = OpenCompetition(error)))
        return Fail(error);
    CCompetition& comp = *opened;
    CBVConfig& team = comp.Team();
    const int n = static_cast<int>(t);
    // The team competition count is raised to T first, so writing any item of T also brings T
    // within the count.
    Raise(team, TeamItems::kCount, n);

    using namespace TeamItems;
    // By the name's base: the item, and the count that its index raises.
    struct Named {
        Item item;
        // An empty count marks an item of the whole competition, which takes no index.
        std::function<ConfigIntItem(int)> count;
    };
    // of binds T as the first argument and passes on the name's index, while whole ignores the
    // index, so Name(T) is written whatever index WriteNamed passes.
    auto of = [n](auto f) { return [n, f](int i) { return f(n, i); }; };
    auto whole = [n](auto f) { return [n, f](int) { return f(n); }; };
    // For an indexed item, RowEvent2=5 writes RowEvent(T, 2) = 5 and then raises RowCount(T) to at
    // least 2.
    const std::map<std::string, Named> items = {
        {"Name", {TextItem(whole(TeamItems::Name)), {}}},
        {"Size", {IntItem(whole(Size)), {}}},
        {"Represent", {IntItem(whole(Represent)), {}}},
        {"BestOnly", {IntItem(whole(BestOnly)), {}}},
        {"RankRule", {IntItem(whole(RankRule)), {}}},
        {"PrizeRankRule", {IntItem(whole(PrizeRankRule)), {}}},
        {"RuleCount", {IntItem(whole(RuleCount)), {}}},
        {"PrizeCount", {IntItem(whole(PrizeCount)), {}}},
        {"RowCount", {IntItem(whole(RowCount)), {}}},
        {"EntryCount", {IntItem(whole(EntryCount)), {}}},
        {"Fee", {IntItem(whole(Fee)), {}}},
        {"RowEvent", {IntItem(of(RowEvent)), RowCount}},
        {"RowSubEvent", {IntItem(of(RowSubEvent)), RowCount}},
        {"RowCodes", {TextItem(of(RowCodes), true), RowCount}},
        {"RowOption", {IntItem(of(RowOption)), RowCount}},
        {"RuleRow", {IntItem(of(RuleRow)), RuleCount}},
        {"RuleClasses", {TextItem(of(RuleClasses), true), RuleCount}},
        {"RuleCategories", {TextItem(of(RuleCategories), true), RuleCount}},
        {"RuleMin", {IntItem(of(RuleMin)), RuleCount}},
        {"RuleMax", {IntItem(of(RuleMax)), RuleCount}},
        {"EntryName", {TextItem(of(EntryName)), EntryCount}},
        {"EntryClub", {IntItem(of(EntryClub)), EntryCount}},
        {"PrizeText", {PairItem(of(PrizeText)), PrizeCount}},
    };

    for (size_t i = 3; i < args.size(); ++i) {
        std::string name, value;
        if (!SplitAssignment(args[i], name, value, error))
            return Fail(error);
        // member and shootoff are matched by their whole name before SplitName, and they write
        // Team.bvd records instead of config items.
        if (name == "member" || name == "shootoff") {
            // J:SLOT:START:EVENT, or J:VALUE for the team's own record.
            const auto parts = SplitList(value, ':');
            const bool member = name == "member";
            // For shootoff the slot stays CDataTeam::kTeamSlot and the event stays 0, and VALUE is
            // stored in startNr.
            long j, slot = CDataTeam::kTeamSlot, start, eventNr = 0;
            if (parts.size() != (member ? 4u : 2u))
                return Fail(member ? "member=J:SLOT:START:EVENT" : "shootoff=J:VALUE");
            // J runs from 1 to 32767 and SLOT from 1 to 100, so both fit the int16 and uint8
            // fields set below.
            if (!Number(parts[0], 1, 32767, j, "an entered team", error) ||
                (member && !Number(parts[1], 1, 100, slot, "a member slot", error)) ||
                !Number(parts[member ? 2 : 1], INT32_MIN, INT32_MAX, start, member ? "a start number" : "a shoot-off",
                        error) ||
                (member && !Number(parts[3], INT32_MIN, INT32_MAX, eventNr, "an event", error)))
                return Fail(error);
            if (!comp.TeamMembers().IsOpen())
                return Fail("cannot open Team.bvd");
            TeamMemberRecord record{};
            record.competition = static_cast<uint8_t>(n);
            record.slot = static_cast<uint8_t>(slot);
            record.team = static_cast<int16_t>(j);
            record.startNr = static_cast<int32_t>(start);
            record.event = static_cast<int32_t>(eventNr);
            if (comp.TeamMembers().File().WriteRecKey(&record) != 0)
                return Fail("cannot write Team.bvd");
            // After the record is written, the entry count of T is raised to J so the entered team
            // lies within it.
            Raise(team, EntryCount(n), static_cast<int>(j));
            continue;
        }
        std::string base;
        int index;
        SplitName(name, base, index);
        auto it = items.find(base);
        // An indexed item needs an index of at least 1. A whole item must have no trailing digits,
        // because otherwise base differs from name. So Name3, RowEvent and RowEvent0 are all
        // rejected.
        if (it == items.end() || (it->second.count ? index < 1 : base != name))
            return Fail("no team item '" + name + "'");
        if (!WriteNamed(team, it->second.item, index, value, name, error))
            return Fail(error);
        // The count is raised only after the item was written without error.
        if (it->second.count)
            Raise(team, it->second.count(n), index);
    }
    return 0;
}

}  // namespace bvtool::res
