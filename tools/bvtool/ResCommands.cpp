// bvtool res: BVRes's data of a competition from the command line, until
// BVRes's screens exist; each call opens the competition in the folder as
// BVRes opens it, so files and folders are made the same way.
#include "ResCommands.h"

#include "foundation/files/BVConfig.h"
#include "foundation/text/FieldText.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProfileStore.h"
#include "platform/files/SystemPath.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataFileOpen.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <unistd.h>

namespace bvtool::res {

using namespace results;

// Each flag records an empty value so that Has finds it. Each value option takes the next argument
// even if that starts with "--", so "--name --org" sets the name to "--org". Repeated options
// append to the list. Any other word, positional or not, fails with its name, and a name in both
// sets is taken as a flag.
bool ParseOptions(const Args& args, size_t from, const std::set<std::string>& withValue,
                  const std::set<std::string>& flags, Options& options, std::string& error)
{
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (flags.count(a)) {
            options.values[a].push_back("");
        } else if (withValue.count(a)) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            options.values[a].push_back(args[++i]);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

// A positive number is named; otherwise the message names the working folder, or "." when getcwd
// fails.
std::string NoCompetition(int competition)
{
    if (competition > 0)
        return "no competition " + std::to_string(competition);
    char folder[4096];
    return std::string("no competition in ") + (getcwd(folder, sizeof folder) ? folder : ".");
}

// A missing file is not an error and gives 0; a file that exists but could not be opened fails
// with its base name only.
int NothingOrFail(const std::string& path)
{
    if (!platform::FileExists(path))
        return 0;
    return Fail("cannot open " + ToScreen(std::string(platform::BaseName(path))));
}

// Both bounds are inclusive. For example, "1000" checked as "an event" from 1 to 999 gives "an
// event is a number from 1 to 999, not '1000'". value may already hold the parsed number when the
// range check fails.
bool Number(const std::string& text, long low, long high, long& value, const std::string& what, std::string& error)
{
    if (!ParseInt(text, value) || value < low || value > high) {
        error = what + " is a number from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                text + "'";
        return false;
    }
    return true;
}

// Empty fields are kept: "a,,b" with ',' gives "a", "" and "b"; a trailing separator gives a
// trailing empty field; and an empty text gives one empty field.
std::vector<std::string> SplitList(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// chdir changes the whole process's working folder, so every later relative path, such as
// ".\Common\User.bvc", resolves inside DIR, and the kept competition is matched against it. The
// handlers installed here end the process, inside a batch as well.
bool EnterFolder(const std::string& dir, std::string& error)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "no folder " + dir;
        return false;
    }
    if (chdir(dir.c_str()) != 0) {
        error = "cannot work in " + dir;
        return false;
    }
    // A file of a newer BVRes is not touched: name it, say so the way BVRes
    // does, and stop.
    SetNewerVersionHandler([](const std::string& path) {
        // Fail prints the message (or pending write refusals instead), then exit(1) stops before
        // the caller can go on with the file.
        Fail(ToScreen(path + ": " + ResString(IDS_NEWER_VERSION)));
        std::exit(1);
    });
    // Nor is a damaged one: name it with its fault, and stop before anything
    // is made from what could not be read.
    SetDamagedFileHandler([](const std::string& path, const std::string& fault) {
        Fail(ToScreen(path) + ": " + fault);
        std::exit(1);
    });
    platform::SetProgramName("BVRes");
    return true;
}

// Replaces the exiting handlers with ones that only report, counting each report in named. named
// is captured by reference, so it must outlive every later call of these handlers.
void KeepGoingOnDamagedFiles(std::atomic<int>& named)
{
    // The worker meets the file on every pass; it is named once.
    auto nameOnce = [&named](const std::string& path, const std::string& fault) {
        static std::mutex mutex;
        static std::map<std::string, std::string> seen;
        std::lock_guard<std::mutex> lock(mutex);
        // std::exchange stores the new fault and returns the previous one, so a path is reported
        // again only when its fault text changes; the same fault met on every pass is reported
        // once. The statics belong to the lambda's type, so the copy inside the newer-version
        // handler shares the same map and mutex.
        if (std::exchange(seen[path], fault) != fault) {
            Fail(ToScreen(path + ": " + fault));
            ++named;
        }
    };
    SetDamagedFileHandler(nameOnce);
    SetNewerVersionHandler([nameOnce](const std::string& path) { nameOnce(path, ResString(IDS_NEWER_VERSION)); });
}

// kNotThere becomes the no-competition message; any other nonzero result is reported as failing to
// make Common; an open that leaves the competition settings closed fails as well. only is passed
// to Open unchanged.
bool OpenCompetition(CCompetition& comp, std::string& error, FileAccess access, int only)
{
    if (const int rc = comp.Open(only, access); rc == CCompetition::kNotThere) {
        error = NoCompetition(comp.competition);
        return false;
    } else if (rc != 0) {
        error = "cannot make the folder Common";
        return false;
    }
    if (!comp.Comp().IsOpen()) {
        error = "cannot open competition " + std::to_string(comp.competition);
        return false;
    }
    return true;
}

namespace {

// The competition a line of a batch opened, for the next line.
struct KeptCompetition {
    // Owned here; resetting it closes the competition.
    std::unique_ptr<CCompetition> comp;
    // Compared with getcwd on each open, so a line that entered another folder gets a fresh
    // competition.
    std::string folder;  // the working folder it was opened in
    // Set by OpenCompetition, cleared after every line by LetGoOfTheCompetition.
    bool used = false;   // by the line now running
};

KeptCompetition& Kept()
{
    static KeptCompetition kept;
    return kept;
}

// A line that did not use it may have changed its files some other way.
void LetGoOfTheCompetition(bool batchEnds)
{
    KeptCompetition& kept = Kept();
    if (batchEnds || !kept.used)
        kept.comp.reset();
    kept.used = false;
}

[[maybe_unused]] const bool keeps = KeepBetweenLines(&LetGoOfTheCompetition);

std::string WorkingFolder()
{
    // Gives an empty string when getcwd fails.
    char folder[4096];
    return getcwd(folder, sizeof folder) ? folder : "";
}

// The kept competition made as a fresh open would make it: Open again (its
// settings files reopened, the data files' caches checked), then every event
// already made gets its files the same way, and a series type asked for.
bool OpenAgain(CCompetition& comp, std::string& error)
{
    // Opens with the same access as before; only the event numbers up to EventSlots that GetEvent
    // returns are reopened.
    if (!OpenCompetition(comp, error, comp.Access()))
        return false;
    for (int n = 1; n <= comp.EventSlots(); ++n)
        if (CDataEvent* event = comp.GetEvent(n)) {
            event->OpenFiles(comp.Folder(), comp.Access());
            event->ApplySeriesType();
        }
    return true;
}

}  // namespace

CCompetition* OpenCompetition(std::string& error, FileAccess access)
{
    KeptCompetition& kept = Kept();
    kept.used = true;
    const std::string here = WorkingFolder();
    if (kept.comp && kept.folder == here && kept.comp->Access() == access && kept.comp->User().Refresh() >= 0 &&
        ::ReadItem(kept.comp->User(), UserItems::kCompetition) == kept.comp->competition) {
        if (OpenAgain(*kept.comp, error))
            return kept.comp.get();
        kept.comp.reset();
        return nullptr;
    }
    kept.comp = std::make_unique<CCompetition>();
    kept.folder = here;
    if (!OpenCompetition(*kept.comp, error, access)) {
        kept.comp.reset();
        return nullptr;
    }
    return kept.comp.get();
}

// Converts to UTF-8 first, then escapes tab, CR, LF and backslash, so a value never splits a
// tab-separated line; a tab followed by a backslash becomes \t\\.
std::string Field(const std::string& cp1252)
{
    std::string out;
    for (char c : ToScreen(cp1252)) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Joins the fields with single tabs and adds no escaping of its own; Field does that.
void PrintLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\t" : "") + fields[i];
    std::printf("%s\n", line.c_str());
}

std::string Num(long long n) { return std::to_string(n); }

// Event numbers are 1..999. Events are refreshed on every lookup before GetEvent, and a missing
// event names both the event and the competition.
CDataEvent* EventOf(CCompetition& comp, const std::string& text, std::string& error)
{
    long n;
    if (!Number(text, 1, 999, n, "an event", error))
        return nullptr;
    comp.RefreshEvents();
    CDataEvent* event = comp.GetEvent(static_cast<int>(n));
    if (!event)
        error = "no event " + text + " in competition " + std::to_string(comp.competition);
    return event;
}

// The number of relays comes from the competition's EventRelays item for this event. Each row is
// index, number, state and label, separated by tabs; the label is not escaped.
void PrintRelays(CCompetition& comp, CDataEvent& event)
{
    int relays = ::ReadItem(comp.Comp(), CompItems::EventRelays(event.Number()));
    for (int r = 1; r <= relays; ++r) {
        std::string label;
        int state = 0;
        int number = event.RelayLabel(r, label, state);
        std::printf("%d\t%d\t%d\t%s\n", r, number, state, ToScreen(label).c_str());
    }
}

namespace {

// Arguments are DIR and COMP (1..999). The number and the options are checked before the folder is
// entered. --org, --exch-on and --interval are checked only after the competition is open, so a
// bad value there fails after the competition has been made. The results of the WriteItem calls
// for the options are not checked.
int RunComp(const Args& args)
{
    std::string error;
    Options o;
    long n;
    if (args.size() < 3)
        return Fail("usage: bvtool res comp DIR COMP [options]");
    if (!Number(args[2], 1, 999, n, "a competition", error) ||
        !ParseOptions(args, 3, {"--name", "--org", "--classes", "--categories", "--exch-on", "--interval"}, {}, o,
                      error) ||
        !EnterFolder(args[1], error))
        return Fail(error);
    // UserCompetition first, so that the competition opens as BVRes opens it.
    platform::CreateFolder(kCommonFolder);
    {
        // Scoped so this object is gone before OpenCompetition reads User.bvc again.
        CBVConfig user;
        user.Open(".\\Common\\User.bvc", 1);
        if (!user.IsOpen() || ::WriteItem(user, UserItems::kCompetition, static_cast<int>(n)) != 0)
            return Fail("cannot write Common/User.bvc in " + args[1]);
    }
    CCompetition* opened = OpenCompetition(error);
    if (!opened)
        return Fail(error);
    CCompetition& comp = *opened;
    CBVConfig& c = comp.Comp();
    long value;
    if (o.Has("--name"))
        ::WriteItem(c, CompItems::kName, ToFile(o.Get("--name")));
    if (o.Has("--org")) {
        if (!Number(o.Get("--org"), 0, 99, value, "an organisation type", error))
            return Fail(error);
        ::WriteItem(c, CompItems::kOrgType, static_cast<int>(value));
    }
    if (o.Has("--classes")) {
        // The class count is the number of fields, empty ones included: "A,,B" gives 3 classes,
        // the second with an empty name.
        auto names = SplitList(ToFile(o.Get("--classes")));
        ::WriteItem(c, CompItems::kClassCount, static_cast<int>(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            ::WriteItem(c, CompItems::ClassName(static_cast<int>(i) + 1), names[i]);
    }
    if (o.Has("--categories")) {
        auto letters = SplitList(ToFile(o.Get("--categories")));
        ::WriteItem(c, CompItems::kCategoryCount, static_cast<int>(letters.size()));
        for (size_t i = 0; i < letters.size(); ++i)
            ::WriteItem(c, CompItems::CategoryLetter(static_cast<int>(i) + 1), letters[i]);
    }
    if (o.Has("--exch-on")) {
        if (!Number(o.Get("--exch-on"), 0, 1, value, "--exch-on", error))
            return Fail(error);
        ::WriteItem(comp.Exch(), ExchItems::kOn, static_cast<int>(value));
    }
    if (o.Has("--interval")) {
        if (!Number(o.Get("--interval"), 0, 100000, value, "--interval", error))
            return Fail(error);
        ::WriteItem(comp.Exch(), ExchItems::kInterval, static_cast<int>(value));
    }
    return 0;
}

// Arguments are DIR, EVENT and INDEX (1..999). The numeric options share one table with a lower
// bound of 0 and their own upper bounds, and the relay's text items are converted to code page
// 1252.
int RunRelay(const Args& args)
{
    std::string error;
    Options o;
    long index;
    if (args.size() < 4)
        return Fail("usage: bvtool res relay DIR EVENT INDEX [options]");
    if (!Number(args[3], 1, 999, index, "a relay index", error) ||
        !ParseOptions(args, 4, {"--number", "--day", "--time", "--flags", "--text"}, {}, o, error) ||
        !EnterFolder(args[1], error))
        return Fail(error);
    CCompetition* opened = OpenCompetition(error);
    if (!opened)
        return Fail(error);
    CCompetition& comp = *opened;
    CDataEvent* event = EventOf(comp, args[2], error);
    if (!event)
        return Fail(error);
    int r = static_cast<int>(index);
    CBVConfig& s = event->Settings();
    long value;
    struct IntOption {
        const char* name;
        ConfigIntItem item;
        long high;
    };
    for (const IntOption& opt : {IntOption{"--number", EventItems::RelayNumber(r), 999},
                                 IntOption{"--day", EventItems::RelayDay(r), 999},
                                 IntOption{"--flags", EventItems::RelayFlags(r), 0x7FFFFFFF}}) {
        if (!o.Has(opt.name))
            continue;
        if (!Number(o.Get(opt.name), 0, opt.high, value, opt.name, error))
            return Fail(error);
        ::WriteItem(s, opt.item, static_cast<int>(value));
    }
    if (o.Has("--time"))
        ::WriteItem(s, EventItems::RelayTime(r), ToFile(o.Get("--time")));
    if (o.Has("--text"))
        ::WriteItem(s, EventItems::RelayText(r), ToFile(o.Get("--text")));
    ConfigIntItem relays = CompItems::EventRelays(event->Number());
    // The event's relay count grows to cover INDEX but never shrinks: with 3 relays, index 5 makes
    // it 5, and index 2 leaves it 3.
    if (::ReadItem(comp.Comp(), relays) < r)
        ::WriteItem(comp.Comp(), relays, r);
    return 0;
}

// Arguments are DIR, START (1..0x7FFFFFFF) and NAME. NAME always replaces the stored name. A
// shooter not yet known starts with club 0, class 0 and an empty category and bib.
int RunShooter(const Args& args)
{
    std::string error;
    Options o;
    long start;
    if (args.size() < 4)
        return Fail("usage: bvtool res shooter DIR START NAME [options]");
    if (!Number(args[2], 1, 0x7FFFFFFF, start, "a start number", error) ||
        !ParseOptions(args, 4, {"--club", "--class", "--cat", "--bib"}, {}, o, error) ||
        !EnterFolder(args[1], error))
        return Fail(error);
    CCompetition* opened = OpenCompetition(error);
    if (!opened)
        return Fail(error);
    CCompetition& comp = *opened;
    CDataShooter& shooters = comp.Shooters();
    int32_t nr = static_cast<int32_t>(start);
    // What is not given stays as the shooter has it.
    ShooterRecord old;
    bool known = shooters.Read(nr, old);
    long club = known ? old.club : 0;
    long classNr = known ? old.classNr : 0;
    std::string category = known ? FieldText(old.category, sizeof old.category) : "";
    std::string bib = known ? FieldText(old.bib, sizeof old.bib) : "";
    if (o.Has("--club") && !Number(o.Get("--club"), 0, 32767, club, "a club", error))
        return Fail(error);
    if (o.Has("--class") && !Number(o.Get("--class"), 0, 255, classNr, "a class", error))
        return Fail(error);
    if (o.Has("--cat"))
        category = ToFile(o.Get("--cat"));
    if (o.Has("--bib"))
        bib = ToFile(o.Get("--bib"));
    if (shooters.Put(nr, bib, ToFile(args[3]), static_cast<int>(club), static_cast<int>(classNr), category) != 0)
        return Fail("cannot write the shooter into Shooter.bvd");
    return 0;
}

// Builds the whole record fresh from a zeroed RegRecord and writes it by its key. Class and
// category default to the shooter register's values; paid, score, changed, state and comments are
// 0 or empty unless given, so writing an entry again without them resets them.
int RunEntry(const Args& args)
{
    std::string error;
    Options o;
    long relay, target, start;
    if (args.size() < 6)
        return Fail("usage: bvtool res entry DIR EVENT RELAY TARGET START [options]");
    if (!Number(args[3], 1, 999, relay, "a relay index", error) ||
        !Number(args[4], 1, 999, target, "a target", error) ||
        !Number(args[5], 0, 0x7FFFFFFF, start, "a start number", error) ||
        !ParseOptions(args, 6, {"--class", "--cat", "--paid", "--score", "--changed", "--state", "--remarks", "--comments"},
                      {}, o, error) ||
        !EnterFolder(args[1], error))
        return Fail(error);
    CCompetition* opened = OpenCompetition(error);
    if (!opened)
        return Fail(error);
    CCompetition& comp = *opened;
    CDataEvent* event = EventOf(comp, args[2], error);
    if (!event)
        return Fail(error);
    RegRecord entry{};
    entry.relay = static_cast<int16_t>(relay);
    entry.target = static_cast<int16_t>(target);
    entry.startNr = static_cast<int32_t>(start);
    long value = comp.Shooters().GetClass(entry.startNr);
    if (o.Has("--class") && !Number(o.Get("--class"), 0, 255, value, "a class", error))
        return Fail(error);
    entry.classNr = static_cast<uint8_t>(value);
    SetFieldText(entry.category, sizeof entry.category,
                 o.Has("--cat") ? ToFile(o.Get("--cat")) : comp.Shooters().GetText(entry.startNr));
    // Packed fields are filled from locals: they may sit at any address.
    int32_t paid = 0, score = 0, changed = 0, state = 0;
    struct IntOption {
        const char* name;
        int32_t* field;
        long low, high;
    };
    for (const IntOption& opt : {IntOption{"--paid", &paid, -0x7FFFFFFF, 0x7FFFFFFF},
                                 IntOption{"--score", &score, -0x7FFFFFFF, 0x7FFFFFFF},
                                 IntOption{"--changed", &changed, 0, 1},
                                 IntOption{"--state", &state, -0x7FFFFFFF, 0x7FFFFFFF}}) {
        if (!o.Has(opt.name))
            continue;
        if (!Number(o.Get(opt.name), opt.low, opt.high, value, opt.name, error))
            return Fail(error);
        *opt.field = static_cast<int32_t>(value);
    }
    // The remark bits share the entry's state word: bit i - 1 is remark i.
    if (o.Has("--remarks")) {
        const std::string& bits = o.Get("--remarks");
        char* end = nullptr;
        const unsigned long mask = bits.empty() ? 0 : std::strtoul(bits.c_str(), &end, 0);
        if (bits.empty() || *end != '\0' || bits[0] == '-' || mask > 0xFFFFFFFFul)
            return Fail("--remarks is a 32-bit mask (decimal or 0x..), not '" + bits + "'");
        state = static_cast<int32_t>(static_cast<uint32_t>(mask));
    }
    entry.paid = paid;
    entry.startScore = score;
    entry.state = state;
    entry.changed = static_cast<uint8_t>(changed);
    if (o.Has("--comments"))
        SetFieldText(entry.comments, sizeof entry.comments, ToFile(o.Get("--comments")));
    if (!event->Entries().IsOpen() || event->Entries().File().WriteRecKey(&entry) != 0)
        return Fail("cannot write the entry into Reg" + args[2] + ".bvd");
    return 0;
}

// DIR only, with the optional --draw. A result of 0 means no start number could be had.
int RunStartNr(const Args& args)
{
    std::string error;
    Options o;
    if (args.size() < 2)
        return Fail("usage: bvtool res startnr DIR [--draw]");
    if (!ParseOptions(args, 2, {}, {"--draw"}, o, error) || !EnterFolder(args[1], error))
        return Fail(error);
    // Without --draw a look, as the other listing commands: nothing written.
    const bool draw = o.Has("--draw");
    // The access differs between peek and draw, so a draw after a peek in one batch does not reuse
    // the kept competition but opens it again.
    CCompetition* opened = OpenCompetition(error, draw ? FileAccess::Write : FileAccess::Read);
    if (!opened)
        return Fail(error);
    CCompetition& comp = *opened;
    const int32_t number = draw ? comp.NextStartNumber() : comp.PeekStartNumber();
    if (number == 0)
        return Fail(draw ? "no start number: StartNr.bvd is locked by another program or cannot be written"
                         : "no start number: StartNr.bvd cannot be read");
    std::printf("%d\n", number);
    return 0;
}

// Exactly DIR and EVENT. Renumbering needs write access and a lock on the event's settings; the
// relays are printed afterwards either way.
int RunRelays(const Args& args, bool renumber)
{
    std::string error;
    if (args.size() != 3)
        return Fail(std::string("usage: bvtool res ") + (renumber ? "renumber" : "relays") + " DIR EVENT");
    if (!EnterFolder(args[1], error))
        return Fail(error);
    CCompetition* opened = OpenCompetition(error, renumber ? FileAccess::Write : FileAccess::Read);
    if (!opened)
        return Fail(error);
    CCompetition& comp = *opened;
    CDataEvent* event = EventOf(comp, args[2], error);
    if (!event)
        return Fail(error);
    if (renumber && event->RenumberRelays() != 0)
        return Fail("cannot lock Event" + args[2] + ".bvc to renumber its relays");
    PrintRelays(comp, *event);
    return 0;
}

// Declared ahead so RunRes, defined first, can call it.
int RunResCommand(const Args& args);

// One `res` command; outside a batch the competition it opened goes with it.
int RunRes(const Args& args)
{
    // Inside a batch the line hook decides whether to keep the competition; a single command
    // always releases it.
    const int status = RunResCommand(args);
    if (!InBatch())
        LetGoOfTheCompetition(true);
    return status;
}

int PrintResUsage();

// Dispatches on the first word. Words that share a handler reach it with args[0] unchanged, so the
// handler can tell them apart. An unknown word fails.
int RunResCommand(const Args& args)
{
    // Asked for its commands, or given none: their usage, as help is no fault.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help")
        return PrintResUsage();
    const std::string& sub = args[0];
    if (sub == "comp")
        return RunComp(args);
    if (sub == "event")
        return RunEvent(args);
    if (sub == "relay")
        return RunRelay(args);
    if (sub == "shooter")
        return RunShooter(args);
    if (sub == "entry")
        return RunEntry(args);
    if (sub == "entries")
        return RunEntries(args);
    if (sub == "shooters")
        return RunShooters(args);
    if (sub == "startnr")
        return RunStartNr(args);
    if (sub == "relays")
        return RunRelays(args, false);
    if (sub == "renumber")
        return RunRelays(args, true);
    if (sub == "values")
        return RunValues(args);
    if (sub == "card")
        return RunCard(args);
    if (sub == "shot")
        return RunShotEntry(args);
    if (sub == "series")
        return RunSeriesStore(args);
    if (sub == "zip" || sub == "clubs" || sub == "org" || sub == "orgs" || sub == "persons")
        return RunRegisters(args);
    if (sub == "create-event")
        return RunCreateEvent(args);
    if (sub == "verify")
        return RunVerify(args);
    if (sub == "exchange" || sub == "worker" || sub == "log")
        return RunExchange(args);
    if (sub == "list")
        return RunList(args);
    if (sub == "export")
        return RunExport(args);
    if (sub == "club")
        return RunClub(args);
    if (sub == "web")
        return RunWeb(args);
    if (sub == "upload")
        return RunUpload(args);
    if (sub == "rank")
        return RunRank(args);
    if (sub == "prize-table")
        return RunPrizeTable(args);
    if (sub == "prize")
        return RunPrize(args);
    if (sub == "shootoff")
        return RunShootoff(args);
    if (sub == "team")
        return RunTeam(args);
    if (sub == "ranks")
        return RunRanks(args);
    if (sub == "members")
        return RunMembers(args);
    return Fail("unknown res command '" + sub + "' (see 'bvtool help')");
}

// Printed by "bvtool res help" and also shown as this command's usage in bvtool help.
constexpr const char* kUsage =
    "bvtool res comp DIR COMP [--name TEXT] [--org T] [--classes N1,N2..] [--categories L1,L2..] [--exch-on 0|1] "
    "[--interval N]\n"
    "bvtool res event DIR EVENT [--name TEXT] [--series SHOTS[:TYPE[:NAME]],..] [--relays N] [--days YYYYMMDD,..] "
    "[--targets F-L] [--exch TYPE] [--prefix PP] [--start-score K] [--text TEXT] [--kme-folder PATH] [--kme-final] "
    "[--final] [--separate-final] [--result-type N] [--classes-used C,..] [--sub NAME=B.B..]..\n"
    "bvtool res relay DIR EVENT INDEX [--number N] [--day D] [--time HH:MM] [--flags N] [--text TEXT]\n"
    "bvtool res shooter DIR START NAME [--club N] [--class K] [--cat TEXT] [--bib TEXT]\n"
    "bvtool res entry DIR EVENT RELAY TARGET START [--class K] [--cat TEXT] [--paid N] [--score N] [--changed 0|1] "
    "[--remarks BITS] "
    "[--state N] [--comments TEXT]\n"
    "bvtool res entries DIR EVENT [--relay INDEX]\n"
    "bvtool res shooters DIR\n"
    "bvtool res startnr DIR [--draw]\n"
    "bvtool res relays DIR EVENT\n"
    "bvtool res renumber DIR EVENT\n"
    "bvtool res values TYPE [--final] [--org N]\n"
    "bvtool res card DIR EVENT RELAY TARGET [--kind K] [--start N]\n"
    "bvtool res shot DIR EVENT RELAY TARGET SERIES SHOT TEXT\n"
    "bvtool res series DIR EVENT RELAY TARGET SERIES V[:X:Y:T]..\n"
    "bvtool res zip ARCHIVE [--base FOLDER] [--append] [--flat] FILE..\n"
    "bvtool res clubs import DIR ORG [FILE]\n"
    "bvtool res clubs list DIR ORG [--by number]\n"
    "bvtool res org DIR ORG KIND ITEM TEXT\n"
    "bvtool res orgs DIR ORG\n"
    "bvtool res persons list DIR ORG\n"
    "bvtool res persons put DIR ORG CLUB NAME [--class TEXT] [--bib TEXT] [--date YYYYMMDD] [--record N]\n"
    "bvtool res persons find DIR ORG CLUB NAME\n"
    "bvtool res persons clean DIR ORG [--merge] [--older-than YEAR]\n"
    "bvtool res create-event DIR --org T --kind K [--exch X] [--types T1,T2,..] [--holds H] [--extra-holds E] "
    "[--national] [--international] [--comp N]\n"
    "bvtool res verify DIR [EVENT] [--limit N] [--no-missing] [--no-payment]\n"
    "bvtool res exchange DIR [--comp N] [--runs N] [--read-now]\n"
    "bvtool res worker DIR [--comp N] [--passes N] [--pass-ms MS] [--take-part] [--web]\n"
    "bvtool res log DIR [--comp N] [--clear]\n"
    "bvtool res list DIR --kind N [--out FILE|-] [--comp N] [--event E] [--relays A-B] [--targets A-B] "
    "[--classes C,..] [--letters TEXT] [--series S,..] [--variant V] [--team T] [--common] [--complete-final] "
    "[--time-protest] [--result-fields] [--with-prizes] [--web] [--split] [--email] [--png] [--font-size N] "
    "[--sheet-series N] [--aiming-mark] [--compact] [--header] [--footer] [--yes] [--now \"YYYY-MM-DD HH:MM\"] "
    "[--printer none|a4|a4-landscape] [--offsets L,T]\n"
    "bvtool res export DIR shooters|relay R|sius R [--comp N] [--event E] [--targets A-B]\n"
    "bvtool res club DIR ORG NUMBER NAME [--address1 T] [--address2 T] [--address3 T] [--email T] [--account T]\n"
    "bvtool res web DIR [--comp N] [--aweb 0|1] [--pweb 0|1] [--cards 0|1] [--ftp 0|1] [--pages N] [--prize] "
    "[--now \"YYYY-MM-DD HH:MM\"]\n"
    "bvtool res upload DIR [--comp N] [--runs K] [--pause]\n"
    "bvtool res rank DIR EVENT class P C | group G [C] [--comp N]\n"
    "bvtool res rank DIR team T [--comp N]\n"
    "bvtool res prize-table N\n"
    "bvtool res prize DIR EVENT class P|group G ITEM=VALUE..\n"
    "bvtool res shootoff DIR EVENT KIND LIST CLASS START PLACE [--text TEXT] [--gift 0|1]\n"
    "bvtool res team DIR T ITEM=VALUE..\n"
    "bvtool res ranks DIR EVENT\n"
    "bvtool res members DIR [T]";

// Returns 0, so asking for the usage is not a failure.
int PrintResUsage()
{
    std::printf("%s\n", kUsage);
    return 0;
}

}  // namespace

[[maybe_unused]] const bool registeredRes = Register(
    {"res", kUsage,
     "BVRes's data in its working folder DIR: makes the competition, events, relays, shooters and entries and lists "
     "the entries and shooters as stored, shows the next start number "
     "or draws it (--draw), lists and renumbers relays; shows the value systems and a result card, enters shots and series; "
     "packs zip backups; keeps the club, organisation and person registers; creates events from the built-in "
     "templates and checks events' data; makes lists into RTF, HTML, text or PDF files (or prints their model), "
     "exports the entries, writes a club into the club register; ranks prize lists and team competitions as the prize "
     "forms do, shows the prize table, writes prize lists, shoot-offs and team competitions and lists the rank "
     "records and team members as stored; makes the web pages and "
     "uploads the framed site",
     &RunRes});

}  // namespace bvtool::res
