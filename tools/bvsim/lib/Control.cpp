/*
 * Turns one text line of the simulator's control language into calls on a Bus and a reply, and
 * renders bus events as the text lines the help describes. Execute splits the line at white space
 * and dispatches on the first word. Each branch checks its arguments with ParseInt, ParseLanes or
 * countAt before the bus call that uses them. The first problem becomes an 'error: ...' reply;
 * anything accepted answers 'ok', or the text asked for in the case of help and stats. Lane lists
 * go through eachLane, which tries every lane of a range even after one fails. Only quit and exit
 * set the quit flag.
 */
#include "tools/bvsim/lib/Control.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace bvsim {

// The reply to help, returned with its last newline cut off; its lines describe the argument forms
// Execute accepts, so a change to a command's parsing should be matched here.
const char kCommandHelp[] =
    "Commands (one per line; LANES is a lane, a range 3-12, or 0 for every unit):\n"
    "  unit LANES                   put units on the bus\n"
    "  remove LANES                 take units off the bus\n"
    "  shot LANE SHOT VALUE [X Y [SERIES [RELAY [COMP]]]]\n"
    "                               the unit sends a shot message (VALUE in 1/100 ring,\n"
    "                               X and Y in micrometres; SERIES 0 or none: the unit's\n"
    "                               own, the next of its program once that one is full;\n"
    "                               no RELAY or COMP: the unit's own, as --relay and\n"
    "                               --comp or a lane state set them)\n"
    "  sensors LANES A B C D|faulty the levels the units' sensors report (28 27 29 28);\n"
    "                               faulty: one sensor hears nothing\n"
    "  state LANE STATE [RELAY [SERIES [COMP]]]\n"
    "                               the unit sends a lane-state message\n"
    "  send LANE HEX...             the unit sends a message with these bytes from\n"
    "                               position 2 on (e.g. send 5 40 50 05)\n"
    "  card LANE FILE               the unit's monitor holds a card: the shots of LANE\n"
    "                               in FILE, lines RELAY LANE SERIES VALUE X Y [SHOT]\n"
    "                               (VALUE in rings, X and Y in mm); it answers shot\n"
    "                               requests with them (kind 21)\n"
    "  print LANE [abort]           the monitor asks for its card to be printed (or\n"
    "                               aborts); it sends the card when the range control\n"
    "                               fetches it\n"
    "  turnaround MS [LANES]        pause before an answer (all units when no lanes)\n"
    "  jitter MS [LANES]            each answer begins up to MS later than the\n"
    "                               turnaround, at random (all units when no lanes)\n"
    "  checksum LANES [COUNT]       the next COUNT messages go out with a wrong checksum\n"
    "  lose LANES [COUNT]           the next COUNT frames to the unit get no answer\n"
    "  delay LANES MS [COUNT]       the next COUNT answers of the unit come MS later than\n"
    "                               its turnaround, as if held up on the way\n"
    "  noack LANES [COUNT]          the next COUNT commands are not acknowledged\n"
    "  flaky LANES [N [random]]     the units miss one in N of the polls they hear,\n"
    "                               askings again included, as on a loose cable:\n"
    "                               every N-th (N 2, the default: every other), or\n"
    "                               at random with that chance; N 0 mends them\n"
    "  burst LANES                  the next answer carries two messages in one burst\n"
    "  echo on|off                  hand every frame of the range control back\n"
    "  noise on|off                 a unit left babbling: random bytes at the line's\n"
    "                               speed, over whatever the units send\n"
    "  loader LANES [off]           the units answer the software loader: versions,\n"
    "                               configuration, counters, loading, logs\n"
    "  dual LANE TWIN               a loader unit answers as a dual unit naming TWIN\n"
    "  drop LANES [COUNT]           loader units lose their next COUNT lists of blocks;\n"
    "                               a monitor with a card the next COUNT shots it sends\n"
    "  refuse LANES [COUNT]         loader units refuse the next COUNT blocks they hear\n"
    "  image LANE FILE              write what a loader unit was loaded with as S-records\n"
    "  silence MS                   no unit answers for MS milliseconds\n"
    "  stats [LANES]                counters per unit\n"
    "  trace on|off                 print every frame ('>' heard, '<' sent)\n"
    "  help                         this list\n"
    "  quit                         end the simulator\n"
    "Events printed: 'cmd LANE HEX' a command heard, 'bcast HEX' a message to all,\n"
    "'ack LANE HEX' a message acknowledged, 'badcmd LANE' a command with a wrong\n"
    "checksum, 'sent LANE HEX' a message on the wire.\n";

namespace {

// Accepts only a whole decimal word: strtol must consume every character, so '12x' fails, and
// values beyond plus or minus one thousand million fail, which keeps the cast to int lossless; a
// sign is allowed, so '-3' gives -3. On failure v is left untouched.
bool ParseInt(const std::string& s, int& v)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    long x = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || x < -1000000000L || x > 1000000000L)
        return false;
    v = static_cast<int>(x);
    return true;
}

// "7", "3-12" or "0".
bool ParseLanes(const std::string& s, int& first, int& last)
{
    size_t dash = s.find('-');
    // A single word may be 0, the form for every unit; no upper limit is checked here, only that
    // it is not negative.
    if (dash == std::string::npos) {
        if (!ParseInt(s, first) || first < 0)
            return false;
        last = first;
        return true;
    }
    // A range needs 1 <= first <= last <= 255: '3-12' gives first 3 and last 12, '-5' fails
    // because the text before the dash is empty, and '12-3' fails on the order.
    return ParseInt(s.substr(0, dash), first) && ParseInt(s.substr(dash + 1), last) && first >= 1 && last >= first &&
           last <= 255;
}

std::string FormatStats(const UnitStats& s)
{
    std::ostringstream o;
    // One line of name-value pairs per unit in a fixed order, such as 'unit 5 slot 2 polls 40
    // ...'; stats joins these lines with newlines.
    o << "unit " << s.lane << " slot " << s.slot << " polls " << s.polls << " nothing " << s.nothing << " sent "
      << s.framesSent << " acked " << s.acknowledged << " commands " << s.commands << " badcommands "
      << s.badCommands << " broadcasts " << s.broadcasts << " queued " << s.queued;
    return o.str();
}

}  // namespace

ControlResult Execute(Bus& bus, const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string t; in >> t;)
        w.push_back(t);
    // The reply defaults to ok, so an empty or all-blank line succeeds without touching the bus.
    ControlResult r{"ok", false};
    // Fills r's reply and returns a copy of r, so every failing branch returns with quit still
    // false.
    auto error = [&](const std::string& text) {
        r.reply = "error: " + text;
        return r;
    };
    if (w.empty())
        return r;
    const std::string& c = w[0];
    int first = 0, last = 0;
    // Applies f to each lane of LANES in word i; false when a lane has no unit.
    auto eachLane = [&](size_t i, auto f) {
        // Sets the shared first and last as it parses; the 'unit' branch has already filled them
        // from the same word and they are simply parsed again.
        if (w.size() <= i || !ParseLanes(w[i], first, last))
            return false;
        bool ok = true;
        for (int lane = first; lane <= last; ++lane)
            ok = f(lane) && ok;
        return ok;
    };
    auto countAt = [&](size_t i, int& count) {
        count = 1;
        // COUNT is 1 when word i is absent; when present it must be a non-negative number, so 0 is
        // accepted and handed on.
        return w.size() <= i || (ParseInt(w[i], count) && count >= 0);
    };

    if (c == "help") {
        r.reply = kCommandHelp;
        // Cuts the help text's final newline.
        if (!r.reply.empty() && r.reply.back() == '\n')
            r.reply.pop_back();
    } else if (c == "quit" || c == "exit") {
        r.quit = true;
    } else if (c == "unit") {
        // Lane 0, the all-units form elsewhere, is refused for unit; the range is checked here
        // only to give this message before eachLane parses it again.
        if (w.size() < 2 || !ParseLanes(w[1], first, last) || first == 0)
            return error("LANES is one lane or a range such as 3-12, not '" + (w.size() < 2 ? std::string() : w[1]) +
                         "'");
        if (!eachLane(1, [&](int lane) { return bus.AddUnit(lane); }))
            return error("no room for a unit on some of these lanes");
    } else if (c == "remove") {
        // A lane of 0 fails at once instead of reaching RemoveUnit, so 'remove 0' always ends in
        // the error.
        if (!eachLane(1, [&](int lane) { return lane == 0 ? false : bus.RemoveUnit(lane); }))
            return error("no unit on some of these lanes");
    } else if (c == "shot") {
        // Without RELAY and COMP the unit's own, as --relay and --comp or a
        // lane state set them.
        int v[8] = {0, 0, 0, 0, 0, 0, Bus::kOwn, Bus::kOwn};
        // Four to nine words: the command, three required numbers and up to five optional ones.
        // Word k fills v[k-1], so 'shot 5 3 1050' calls QueueShot(5, 3, 1050, 0, 0, 0, kOwn,
        // kOwn).
        if (w.size() < 4 || w.size() > 9)
            return error("shot LANE SHOT VALUE [X Y [SERIES [RELAY [COMP]]]]");
        for (size_t k = 1; k < w.size(); ++k)
            if (!ParseInt(w[k], v[k - 1]))
                return error("not a number: " + w[k]);
        if (!bus.QueueShot(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]))
            return error("no unit on lane " + w[1]);
    } else if (c == "sensors") {
        uint8_t levels[4] = {};
        // faulty counts only as the third and last word; otherwise there must be exactly six
        // words, LANES then four levels.
        const bool faulty = w.size() == 3 && w[2] == "faulty";
        if (!faulty) {
            int level = 0;
            if (w.size() != 6)
                return error("sensors LANES A B C D|faulty");
            for (size_t k = 2; k < 6; ++k) {
                // Each level stays within 0 to 254, so the cast to uint8_t never wraps.
                if (!ParseInt(w[k], level) || level < 0 || level > 254)
                    return error("a sensor level is 0 to 254, not " + w[k]);
                levels[k - 2] = static_cast<uint8_t>(level);
            }
        }
        if (!eachLane(1, [&](int lane) { return faulty ? bus.SetFaultySensor(lane) : bus.SetSensors(lane, levels); }))
            return error("no unit on some of these lanes");
    } else if (c == "state") {
        // STATE is required; RELAY, SERIES and COMP default to 1, so 'state 4 2' queues lane 4,
        // state 2, relay 1, series 1, comp 1.
        int v[5] = {0, 0, 1, 1, 1};
        if (w.size() < 3 || w.size() > 6)
            return error("state LANE STATE [RELAY [SERIES [COMP]]]");
        for (size_t k = 1; k < w.size(); ++k)
            if (!ParseInt(w[k], v[k - 1]))
                return error("not a number: " + w[k]);
        if (!bus.QueueLaneState(v[0], v[1], v[2], v[3], v[4]))
            return error("no unit on lane " + w[1]);
    } else if (c == "send") {
        int lane = 0;
        Bytes payload;
        std::string hex;
        // The hex words from position 2 on are joined with spaces into one text for ParseHex.
        for (size_t k = 2; k < w.size(); ++k)
            hex += w[k] + " ";
        if (w.size() < 3 || !ParseInt(w[1], lane) || !ParseHex(hex, payload))
            return error("send LANE HEX...");
        if (!bus.QueueMessage(lane, payload))
            return error("no unit on lane " + w[1] + ", or no bytes");
    } else if (c == "turnaround") {
        int ms = 0;
        if (w.size() < 2 || !ParseInt(w[1], ms) || ms < 0 || ms > 60000)
            return error("turnaround MS [LANES]");
        // With no lanes the setting goes to lane 0, the form the help calls all units, without
        // passing through eachLane.
        if (w.size() == 2)
            bus.SetTurnaround(0, ms);
        else if (!eachLane(2, [&](int lane) { return bus.SetTurnaround(lane, ms); }))
            return error("no unit on some of these lanes");
    } else if (c == "jitter") {
        int ms = 0;
        if (w.size() < 2 || !ParseInt(w[1], ms) || ms < 0 || ms > 60000)
            return error("jitter MS [LANES]");
        if (w.size() == 2)
            bus.SetJitter(0, ms);
        else if (!eachLane(2, [&](int lane) { return bus.SetJitter(lane, ms); }))
            return error("no unit on some of these lanes");
    } else if (c == "flaky") {
        int oneIn = 2;
        const bool atRandom = w.size() == 4 && w[3] == "random";
        // N 1 is refused, while 0 and 2 or more pass; 'random' is valid only as the fourth word,
        // so 'flaky 4 3 random' makes lane 4 miss one in three polls at random, and 'flaky 4
        // random' fails because 'random' is not a number.
        if (w.size() < 2 || w.size() > 4 || (w.size() >= 3 && (!ParseInt(w[2], oneIn) || oneIn < 0 || oneIn == 1)) ||
            (w.size() == 4 && !atRandom))
            return error("flaky LANES [N [random]] (N 0, or 2 and more)");
        if (!eachLane(1, [&](int lane) { return bus.SetFlaky(lane, oneIn, atRandom); }))
            return error("no unit on some of these lanes");
    } else if (c == "checksum" || c == "lose" || c == "noack") {
        int count = 1;
        if (!countAt(2, count))
            return error(c + " LANES [COUNT]");
        bool ok = eachLane(1, [&](int lane) {
            // Picks the setter by command name; all three take the same lane and count.
            return c == "checksum" ? bus.SetChecksumErrors(lane, count)
                   : c == "lose"   ? bus.SetLostAnswers(lane, count)
                                   : bus.SetRefusedAcknowledges(lane, count);
        });
        if (!ok)
            return error("no unit on some of these lanes");
    } else if (c == "delay") {
        int ms = 0, count = 1;
        // MS is required and limited to 0..60000 like turnaround; COUNT is optional, word four.
        if (w.size() < 3 || w.size() > 4 || !ParseInt(w[2], ms) || ms < 0 || ms > 60000 || !countAt(3, count))
            return error("delay LANES MS [COUNT]");
        if (!eachLane(1, [&](int lane) { return bus.SetDelayedAnswers(lane, ms, count); }))
            return error("no unit on some of these lanes");
    } else if (c == "loader") {
        // On unless the third word is off; a third word other than off is refused on the next
        // line.
        bool on = w.size() < 3 || w[2] != "off";
        if (w.size() > 3 || (w.size() == 3 && w[2] != "off"))
            return error("loader LANES [off]");
        if (!eachLane(1, [&](int lane) { return bus.SetLoader(lane, on); }))
            return error("no unit on some of these lanes");
    } else if (c == "dual") {
        int lane = 0, twin = 0;
        // TWIN must be 1..255; LANE is not range-checked here, SetTwin reports when no loader unit
        // is on it.
        if (w.size() != 3 || !ParseInt(w[1], lane) || !ParseInt(w[2], twin) || twin < 1 || twin > 255)
            return error("dual LANE TWIN");
        if (!bus.SetTwin(lane, twin))
            return error("no loader unit on lane " + w[1]);
    } else if (c == "drop" || c == "refuse") {
        int count = 1;
        if (!countAt(2, count))
            return error(c + " LANES [COUNT]");
        bool ok = eachLane(1, [&](int lane) {
            if (c == "drop")
                return bus.SetDropLists(lane, count) || bus.SetDropCardShots(lane, count);
            return bus.SetRefuseBlocks(lane, count);
        });
        if (!ok)
            return error(c == "drop" ? "no loader unit or card on some of these lanes"
                                     : "no loader unit on some of these lanes");
    } else if (c == "card") {
        int lane = 0;
        if (w.size() != 3 || !ParseInt(w[1], lane) || lane < 1)
            return error("card LANE FILE");
        std::ifstream in(w[2]);
        if (!in)
            return error("cannot read " + w[2]);
        std::vector<CardShot> shots;
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            // Lines of only spaces, tabs or carriage returns are skipped but still counted for
            // error line numbers.
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            CardShot shot;
            // Every non-blank line must parse, even one for another lane, and the first bad one
            // ends the command with its line number.
            if (!ParseCardLine(line, shot))
                return error(w[2] + " line " + std::to_string(lineNo) + ": not RELAY LANE SERIES VALUE X Y [SHOT]");
            if (shot.lane == lane)
                shots.push_back(shot);
        }
        // An empty selection is refused before LoadCard is called, so a file without this lane
        // leaves the unit untouched.
        if (shots.empty())
            return error("no shots of lane " + w[1] + " in " + w[2]);
        if (!bus.LoadCard(lane, shots))
            return error("no unit on lane " + w[1]);
    } else if (c == "print") {
        int lane = 0;
        if (w.size() < 2 || w.size() > 3 || !ParseInt(w[1], lane) || lane < 1 || (w.size() == 3 && w[2] != "abort"))
            return error("print LANE [abort]");
        // A third word, which can only be abort, turns the request into an abort.
        if (!bus.RequestPrint(lane, w.size() == 3))
            return error("no unit on lane " + w[1]);
    } else if (c == "image") {
        int lane = 0;
        if (w.size() != 3 || !ParseInt(w[1], lane))
            return error("image LANE FILE");
        std::string records;
        // The loader unit is looked up before the file is opened, so no file is created when the
        // lane has no loader unit.
        if (!bus.InspectLoader(lane, [&](const LoaderUnit& u) { records = u.ImageRecords(); }))
            return error("no loader unit on lane " + w[1]);
        std::FILE* f = std::fopen(w[2].c_str(), "wb");
        if (!f)
            return error("cannot write " + w[2]);
        bool written = std::fwrite(records.data(), 1, records.size(), f) == records.size();
        // fclose runs even after a short write, and both results must succeed for the command to
        // pass.
        written = std::fclose(f) == 0 && written;
        if (!written)
            return error("cannot write " + w[2]);
    } else if (c == "burst") {
        if (!eachLane(1, [&](int lane) { return bus.SetBurst(lane); }))
            return error("no unit on some of these lanes");
    } else if (c == "echo" || c == "trace" || c == "noise") {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off"))
            return error(c + " on|off");
        if (c == "echo")
            bus.SetEcho(w[1] == "on");
        else if (c == "noise")
            bus.SetNoise(w[1] == "on");
        else
            bus.SetTrace(w[1] == "on");
    } else if (c == "silence") {
        int ms = 0;
        // MS must not be negative; unlike turnaround there is no upper limit.
        if (w.size() != 2 || !ParseInt(w[1], ms) || ms < 0)
            return error("silence MS");
        bus.Silence(ms);
    } else if (c == "stats") {
        std::string out;
        // No word or '0' lists every unit from AllStats; a lane or range goes through eachLane,
        // where any lane without a unit turns the whole reply into an error, even though other
        // lanes were already formatted.
        if (w.size() == 1 || w[1] == "0") {
            for (const UnitStats& s : bus.AllStats())
                out += FormatStats(s) + "\n";
        } else {
            bool ok = eachLane(1, [&](int lane) {
                UnitStats s;
                if (!bus.Stats(lane, s))
                    return false;
                out += FormatStats(s) + "\n";
                return true;
            });
            if (!ok)
                return error("no unit on some of these lanes");
        }
        // Drops the last newline; an empty result becomes 'no units'.
        if (!out.empty())
            out.pop_back();
        r.reply = out.empty() ? "no units" : out;
    } else {
        return error("unknown command '" + c + "' (help lists them)");
    }
    return r;
}

std::string FormatEvent(const BusEvent& e)
{
    // Each kind gives the prefix the help lists, then the lane where the kind has one, then the
    // bytes in hex.
    switch (e.kind) {
    case BusEvent::Command: return "cmd " + std::to_string(e.lane) + " " + Hex(e.bytes);
    case BusEvent::Broadcast: return "bcast " + Hex(e.bytes);
    case BusEvent::Acknowledged: return "ack " + std::to_string(e.lane) + " " + Hex(e.bytes);
    case BusEvent::BadCommand: return "badcmd " + std::to_string(e.lane);
    case BusEvent::MessageSent: return "sent " + std::to_string(e.lane) + " " + Hex(e.bytes);
    case BusEvent::FrameIn: return "> " + Hex(e.bytes);
    case BusEvent::FrameOut: return "< " + Hex(e.bytes);
    }
    // Reached only for a kind outside the listed cases, giving an empty line.
    return {};
}

}  // namespace bvsim
