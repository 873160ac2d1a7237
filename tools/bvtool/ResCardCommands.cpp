// bvtool res values|card|shot|series: the value systems shown byte by byte,
// one result card with its slots, texts and sums, and shots typed or stored
// on it as BVRes does. Fields are separated by one tab.
#include "ResCommands.h"

#include "results/values/DataRes.h"
#include "results/values/ValueSystems.h"

#include <cstdio>

namespace bvtool::res {

using namespace results;

namespace {

// The event's card object, defined from its settings, for DIR EVENT RELAY TARGET.
struct OpenCard {
    // comp points at the competition kept by OpenCompetition, which owns it; it is not freed here.
    CCompetition* comp = nullptr;
    CDataEvent* event = nullptr;
    int relay = 0, target = 0;
};

// Arguments are DIR, EVENT, RELAY (1..999) and TARGET (0..32767). The folder is entered before the
// competition is opened, because the competition opens from the working folder. On failure, error
// holds the message and the relay and target fields may still be 0.
bool Open(const Args& args, OpenCard& c, std::string& error, FileAccess access)
{
    long relay, target;
    if (!EnterFolder(args[1], error) || !(c.comp = OpenCompetition(error, access)))
        return false;
    c.event = EventOf(*c.comp, args[2], error);
    if (!c.event || !Number(args[3], 1, 999, relay, "a relay index", error) ||
        !Number(args[4], 0, 32767, target, "a target", error))
        return false;
    c.relay = static_cast<int>(relay);
    c.target = static_cast<int>(target);
    // Defines the card from the event's settings before any card of it is loaded.
    c.event->Card().LoadEvent(c.event->Number());
    return true;
}

}  // namespace

// Prints a header row, then one row for each byte value 0..255 of series type TYPE: the formatted
// shot, its text in modes 1 and 2, and its counted value. --org defaults to 0, and --final changes
// only the counted column.
int RunValues(const Args& args)
{
    std::string error;
    Options o;
    long type, org = 0;
    if (args.size() < 2)
        return Fail("usage: bvtool res values TYPE [--final] [--org N]");
    if (!Number(args[1], 0, 255, type, "a series type", error) ||
        !ParseOptions(args, 2, {"--org"}, {"--final"}, o, error) ||
        (o.Has("--org") && !Number(o.Get("--org"), 0, 255, org, "an organisation type", error)))
        return Fail(error);
    const int t = static_cast<int>(type);
    PrintLine({"value", "FormatShot", "mode1", "mode2", "counted"});
    for (int v = 0; v <= 255; ++v) {
        const std::string text = values::FormatShot(t, v, 0, static_cast<int>(org));
        PrintLine({Num(v), ToScreen(text), ToScreen(values::ShotText(text, t, 1)), ToScreen(values::ShotText(text, t, 2)),
              Num(values::CountedValue(t, v, o.Has("--final")))});
    }
    return 0;
}

// Options are parsed before the competition is opened, so a bad option touches no file. Without
// --start, the start number is taken from the entry registered at this relay and target, or 0 when
// there is none.
int RunCard(const Args& args)
{
    std::string error;
    Options o;
    long kind = 0, start = 0;
    if (args.size() < 5)
        return Fail("usage: bvtool res card DIR EVENT RELAY TARGET [--kind K] [--start N]");
    if (!ParseOptions(args, 5, {"--kind", "--start"}, {}, o, error) ||
        (o.Has("--kind") && !Number(o.Get("--kind"), 0, 255, kind, "a ranking kind", error)) ||
        (o.Has("--start") && !Number(o.Get("--start"), 0, 0x7FFFFFFF, start, "a start number", error)))
        return Fail(error);
    OpenCard c;
    if (!Open(args, c, error, FileAccess::Read))
        return Fail(error);
    CDataRes& res = c.event->Card();
    // found is printed as 1 or 0; the card row and its series are printed even when LoadCard
    // failed.
    const bool found = res.LoadCard(c.relay, c.target) == 0;
    if (!o.Has("--start")) {
        RegRecord entry{};
        start = c.event->Entries().Read(c.relay, c.target, entry) ? entry.startNr : 0;
    }
    const ResultRecord& card = res.Record();
    PrintLine({"card", args[2], Num(c.relay), Num(c.target), Num(found), Num(card.targetId), Num(card.targetIdDef)});
    const int k = static_cast<int>(kind);
    // Series and shots are numbered from 1; each row also gives the shot's slot.
    for (int s = 1; s <= res.GetSeriesCount(); ++s) {
        for (int shot = 1; shot <= res.GetSeriesShots(s); ++shot) {
            ShotEntry e;
            res.GetShot(s, shot, e);
            PrintLine({"shot", Num(s), Num(shot), Num(res.SlotOf(s, shot)), Num(e.value), Num(e.x), Num(e.y), Num(e.time),
                  ToScreen(res.FormatShot(s, shot)), ToScreen(res.ShotText(s, shot, k)), Num(res.CountedValue(s, shot))});
        }
    }
    for (int s = 1; s <= res.GetSeriesCount(); ++s)
        PrintLine({"series", Num(s), Num(res.GetSeriesType(s)), Num(res.GetSeriesShots(s)), Num(res.SeriesSum(s)),
              ToScreen(res.SeriesSumText(s, k)), Num(res.SeriesWidth(s)), Num(res.CountShots(s))});
    // Narrowing is lossless, since --start is limited to 0..0x7FFFFFFF.
    const int32_t startNr = static_cast<int32_t>(start);
    for (int sub = 1; sub <= res.GetSubEventCount(); ++sub) {
        const int total = res.SubTotal(startNr, c.event->Number(), sub);
        const std::string text = res.SubTotalText(startNr, sub, k);
        // The walks over linked events load other cards; this one is reloaded.
        const int complete = res.IsSubTotalComplete(startNr, c.event->Number(), sub);
        PrintLine({"sub", Num(sub), Num(total), ToScreen(text), Num(complete)});
    }
    PrintLine({"order", Num(res.CheckShotOrder(0, 100, 1)), Num(res.CheckShotOrder(0, 100, 2))});
    return 0;
}

// Takes exactly eight arguments; SERIES and SHOT are 0..255, and TEXT is converted to code page
// 1252 as typed. The result row is printed before Fail, so the output holds rc even on failure.
int RunShotEntry(const Args& args)
{
    std::string error;
    long series, shot;
    if (args.size() != 8)
        return Fail("usage: bvtool res shot DIR EVENT RELAY TARGET SERIES SHOT TEXT");
    OpenCard c;
    if (!Open(args, c, error, FileAccess::Write) || !Number(args[5], 0, 255, series, "a series", error) ||
        !Number(args[6], 0, 255, shot, "a shot", error))
        return Fail(error);
    const int rc = c.event->Card().SetShot(c.relay, c.target, static_cast<int>(series), static_cast<int>(shot),
                                           ToFile(args[7]));
    PrintLine({"result", Num(rc)});
    return rc == 0 ? 0 : Fail("the shot was not entered as typed (" + Num(rc) + ")");
}

// Each argument after SERIES is one shot, V[:X:Y:T]. Missing fields are 0, V is 0..255 and the
// others are -32768..32767; "9:-120:35" gives value 9, x -120, y 35 and time 0. Shots are numbered
// 1, 2, ... in argument order.
int RunSeriesStore(const Args& args)
{
    std::string error;
    long series;
    if (args.size() < 6)
        return Fail("usage: bvtool res series DIR EVENT RELAY TARGET SERIES V[:X:Y:T]..");
    OpenCard c;
    if (!Open(args, c, error, FileAccess::Write) || !Number(args[5], 1, 99, series, "a series", error))
        return Fail(error);
    std::vector<ShotEntry> shots;
    for (size_t i = 6; i < args.size(); ++i) {
        const auto fields = SplitList(args[i], ':');
        long f[4] = {0, 0, 0, 0};
        // An empty argument splits into one empty field, which Number then refuses.
        if (fields.empty() || fields.size() > 4)
            return Fail("a shot is V[:X:Y:T], not '" + args[i] + "'");
        for (size_t j = 0; j < fields.size(); ++j)
            if (!Number(fields[j], j == 0 ? 0 : -32768, j == 0 ? 255 : 32767, f[j], "a shot's value or place", error))
                return Fail(error);
        shots.push_back({static_cast<uint8_t>(series), static_cast<uint8_t>(shots.size() + 1), static_cast<uint8_t>(f[0]),
                         static_cast<int16_t>(f[1]), static_cast<int16_t>(f[2]), static_cast<int16_t>(f[3])});
    }
    // The count is checked only after every shot has been parsed, so a bad field is reported
    // before a too-long series.
    if (shots.size() > static_cast<size_t>(kMaxSeriesShots))
        return Fail("a series holds at most 10 shots");
    CDataRes& res = c.event->Card();
    // The card is loaded before the series is stored; the load's own result is not checked.
    res.LoadCard(c.relay, c.target);
    const int rc = res.StoreSeries(c.relay, c.target, static_cast<int>(series), shots.data(), static_cast<int>(shots.size()));
    PrintLine({"result", Num(rc)});
    return rc == 0 ? 0 : Fail("the series was not stored (" + Num(rc) + ")");
}

}  // namespace bvtool::res
