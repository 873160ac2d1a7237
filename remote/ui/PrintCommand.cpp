/*
 * Runs the print command from the command line. Print checks EVENT, COMP and the output path and
 * reads the optional option pairs. It then loads the program's texts, opens the settings file
 * read-only, lays the given options over the event's stored print options and calls PrintRange.
 * While that call runs, a PdfPrompter is installed as the platform's prompter: it answers each
 * print dialog with the next name from NthFile, and turns any message into a line on standard
 * error and a cancel. Afterwards each printed card is listed on standard output and its file is
 * checked for being readable. Every failure leaves through Fail with one line in the language
 * RemoteText reports.
 */
#include "remote/ui/PrintCommand.h"

#include "remote/print/PrintOptions.h"
#include "foundation/comp/FileFaults.h"
#include "remote/settings/RemoteSettings.h"
#include "remote/ui/RemotePrinter.h"
#include "remote/ui/RemoteText.h"

#include "platform/system/Codepage.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/CommandLine.h"
#include "platform/ui/Prompter.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace RemoteCommand {

// One help text per language, in the same order as the CommandText lines below: English,
// Norwegian, Danish, Swedish, German.
const ProgramUsage kUsage = {
    "usage: BVRemote [--help]\n"
    "       BVRemote --print EVENT COMP OUT.pdf [--kind cards|list|log] [--relays A-B] [--lanes A-B] [--folder DIR]\n"
    "  prints the cards, list or shot logs of event EVENT (its number in BVRemote.BVC) and competition COMP\n"
    "  with the event's stored print options into OUT.pdf (shot logs: OUT.pdf, OUT-2.pdf, ... one per card);\n"
    "  the options given override the stored ones for this run only. DIR is the working folder (default: the\n"
    "  current one). Prints 'card RELAY LANE SHOTS FILE' per card.",
    "bruk: BVRemote [--help]\n"
    "       BVRemote --print EVENT COMP OUT.pdf [--kind cards|list|log] [--relays A-B] [--lanes A-B] [--folder DIR]\n"
    "  skriver ut kortene, listen eller skuddloggene for arrangement EVENT (nummeret i BVRemote.BVC) og\n"
    "  stevne COMP med arrangementets lagrede utskriftsvalg til OUT.pdf (skuddlogger: OUT.pdf, OUT-2.pdf,\n"
    "  ... ett per kort); valgene som gis, gjelder i stedet for de lagrede bare denne gangen. DIR er\n"
    "  arbeidsmappen (standard: den gjeldende). Skriver 'card RELAY LANE SHOTS FILE' for hvert kort.",
    "brug: BVRemote [--help]\n"
    "       BVRemote --print EVENT COMP OUT.pdf [--kind cards|list|log] [--relays A-B] [--lanes A-B] [--folder DIR]\n"
    "  udskriver kortene, listen eller skudloggene for arrangement EVENT (nummeret i BVRemote.BVC) og\n"
    "  stævne COMP med arrangementets gemte udskriftsvalg til OUT.pdf (skudlogge: OUT.pdf, OUT-2.pdf,\n"
    "  ... en pr. kort); de angivne valg gælder i stedet for de gemte kun denne gang. DIR er\n"
    "  arbejdsmappen (standard: den aktuelle). Skriver 'card RELAY LANE SHOTS FILE' for hvert kort.",
    "användning: BVRemote [--help]\n"
    "       BVRemote --print EVENT COMP OUT.pdf [--kind cards|list|log] [--relays A-B] [--lanes A-B] [--folder DIR]\n"
    "  skriver ut korten, listan eller skottloggarna för arrangemang EVENT (numret i BVRemote.BVC) och\n"
    "  tävling COMP med arrangemangets sparade utskriftsval till OUT.pdf (skottloggar: OUT.pdf, OUT-2.pdf,\n"
    "  ... en per kort); de angivna valen gäller i stället för de sparade bara denna gång. DIR är\n"
    "  arbetsmappen (standard: den aktuella). Skriver 'card RELAY LANE SHOTS FILE' för varje kort.",
    "Aufruf: BVRemote [--help]\n"
    "       BVRemote --print EVENT COMP OUT.pdf [--kind cards|list|log] [--relays A-B] [--lanes A-B] [--folder DIR]\n"
    "  druckt die Karten, die Liste oder die Schussprotokolle der Veranstaltung EVENT (ihre Nummer in\n"
    "  BVRemote.BVC) und des Wettkampfs COMP mit den gespeicherten Druckoptionen der Veranstaltung nach\n"
    "  OUT.pdf (Schussprotokolle: OUT.pdf, OUT-2.pdf, ... eines je Karte); die angegebenen Optionen gelten\n"
    "  nur für diesen Lauf statt der gespeicherten. DIR ist der Arbeitsordner (Vorgabe: der aktuelle).\n"
    "  Gibt 'card RELAY LANE SHOTS FILE' je Karte aus.",
};

namespace {

// The run's lines, in the language of the program's texts.
const CommandText kNeedsArguments = {"--print needs EVENT COMP OUT.pdf", "--print trenger EVENT COMP OUT.pdf",
                                     "--print kræver EVENT COMP OUT.pdf", "--print behöver EVENT COMP OUT.pdf",
                                     "--print braucht EVENT COMP OUT.pdf"};
// The %s is filled with the EVENT argument exactly as typed, so a line like "x" or "-2" is shown
// back unchanged.
const CommandText kEventNumber = {
    "an event is its number in BVRemote.BVC: %s", "et arrangement er nummeret i BVRemote.BVC: %s",
    "et arrangement er dets nummer i BVRemote.BVC: %s", "ett arrangemang är dess nummer i BVRemote.BVC: %s",
    "eine Veranstaltung ist ihre Nummer in BVRemote.BVC: %s"};
// Zero and negative numbers parse here and are rejected by the caller's comp <= 0 test, which is
// why the line says "from 1".
const CommandText kCompetitionNumber = {"a competition is a number from 1: %s", "et stevne er et tall fra 1: %s",
                                        "et stævne er et tal fra 1: %s", "en tävling är ett tal från 1: %s",
                                        "ein Wettkampf ist eine Zahl ab 1: %s"};
// Takes the option and its value; this also covers a --relays or --lanes value that ParseSpan
// rejects, not only an unknown option name.
const CommandText kUnknownOption = {"unknown option or value: %s %s", "ukjent valg eller verdi: %s %s",
                                    "ukendt tilvalg eller værdi: %s %s", "okänd flagga eller värde: %s %s",
                                    "unbekannte Option oder unbekannter Wert: %s %s"};
const CommandText kKind = {"a kind is cards, list or log: %s", "en type er cards, list eller log: %s",
                           "en type er cards, list eller log: %s", "en typ är cards, list eller log: %s",
                           "eine Art ist cards, list oder log: %s"};
// Filled with args[0], the event as typed, not with the parsed number.
const CommandText kNoEvent = {"no event %s in BVRemote.BVC", "intet arrangement %s i BVRemote.BVC",
                              "intet arrangement %s i BVRemote.BVC", "inget arrangemang %s i BVRemote.BVC",
                              "keine Veranstaltung %s in BVRemote.BVC"};
// The competition comes first and the event second, the order the kNoCompetition case in Print
// passes them.
const CommandText kNoCompetition = {"no competition %s in event %s", "intet stevne %s i arrangement %s",
                                    "intet stævne %s i arrangement %s", "ingen tävling %s i arrangemang %s",
                                    "kein Wettkampf %s in Veranstaltung %s"};
const CommandText kNoCard = {"no card in the relays and lanes chosen", "ingen kort i de valgte lagene og skivene",
                             "intet kort i de valgte hold og skiver", "inget kort i de valda lagen och tavlorna",
                             "keine Karte in den gewählten Durchgängen und Scheiben"};

// Every failure path in Print returns through here, so its result is the command's exit code.
int Fail(const std::string& line) { return platform::CommandFail("BVRemote", line); }

// Accepts any whole number within plus or minus one million; the range checks that matter (event
// and competition above zero) are done by the caller.
bool ParseNumber(const std::string& text, int& out) { return platform::ParseWhole(text, -1000000, 1000000, out); }

// "5" gives from = to = 5, and "3-7" gives from 3, to 7. The split is at the first dash, and
// nothing checks that from is at most to.
bool ParseSpan(const std::string& text, int& from, int& to)
{
    size_t dash = text.find('-');
    if (dash == std::string::npos)
        return ParseNumber(text, from) && ParseNumber(text, to);
    return ParseNumber(text.substr(0, dash), from) && ParseNumber(text.substr(dash + 1), to);
}

// Answers each print dialog with the next PDF file and nothing else.
class PdfPrompter : public platform::Prompter {
public:
    // Holds the base output path; the files actually used are derived from it by NthFile.
    explicit PdfPrompter(std::string out) : m_out(std::move(out)) {}
    // Any question or error the printing raises is written to standard error and answered with
    // cancel, so the run never waits for a user.
    int Message(const platform::MessageRequest& request) override
    {
        std::fprintf(stderr, "BVRemote: %s\n", request.text.c_str());
        return platform::IDCANCEL;
    }
    void Beep(platform::BeepKind) override {}
    bool ChooseFile(const platform::FileRequest&, std::string&) override { return false; }
    bool ChooseFolder(const platform::FolderRequest&, std::string&) override { return false; }
    bool ChooseColour(platform::ColourRequest&) override { return false; }
    // Each print dialog advances the count: the first gets OUT.pdf itself, the second OUT-2.pdf,
    // and so on; the PDF path is the only part of the choice it fills.
    bool ChoosePrinter(platform::PrinterChoice& choice) override
    {
        choice.pdfPath = NthFile(m_out, ++m_count);
        return true;
    }

private:
    std::string m_out;
    int m_count = 0;
};

}  // namespace

// The suffix goes before the last dot unless that dot lies in a folder name. For example,
// ("runs/a.pdf", 3) gives "runs/a-3.pdf", ("runs.v/a", 2) gives "runs.v/a-2", and n of 1 or less
// gives out unchanged.
std::string NthFile(const std::string& out, int n)
{
    if (n <= 1)
        return out;
    size_t dot = out.rfind('.');
    size_t slash = out.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return out + "-" + std::to_string(n);
    return out.substr(0, dot) + "-" + std::to_string(n) + out.substr(dot);
}

int Print(const std::vector<std::string>& args)
{
    // The language the program's texts speak: the profile's, else the machine's.
    const std::string code = RemoteText::LanguageCode();
    // Every message goes through text.With with the language code fixed above, so all lines of one
    // run share a language.
    auto line = [&](const CommandText& text, std::initializer_list<std::string> words = {}) {
        return text.With(code, words);
    };
    // EVENT, COMP and OUT.pdf are positional and must come first; anything after them is read as
    // option pairs.
    if (args.size() < 3)
        return Fail(line(kNeedsArguments));
    int event = 0, comp = 0;
    if (!ParseNumber(args[0], event) || event <= 0)
        return Fail(line(kEventNumber, {args[0]}));
    if (!ParseNumber(args[1], comp) || comp <= 0)
        return Fail(line(kCompetitionNumber, {args[1]}));
    // The output path is taken before the --folder change below.
    const std::string out = platform::FromCommandFolder(args[2]);
    std::string kind, folder;
    int relays[2] = {0, 0}, lanes[2] = {0, 0};
    bool relaysGiven = false, lanesGiven = false;
    // Options are read in pairs. A trailing option with no value fails, and a repeated option
    // overrides the earlier one.
    for (size_t i = 3; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return Fail(line(CommandLines::kNeedsValue, {args[i]}));
        const std::string& value = args[i + 1];
        if (args[i] == "--kind")
            kind = value;
        else if (args[i] == "--folder")
            folder = value;
        else if (args[i] == "--relays" && ParseSpan(value, relays[0], relays[1]))
            relaysGiven = true;
        else if (args[i] == "--lanes" && ParseSpan(value, lanes[0], lanes[1]))
            lanesGiven = true;
        else
            return Fail(line(kUnknownOption, {args[i], value}));
    }
    // The kind is checked only after all pairs are read; an empty kind keeps the stored one.
    if (!kind.empty() && kind != "cards" && kind != "list" && kind != "log")
        return Fail(line(kKind, {kind}));
    // The texts are the working folder's; a run given another folder finds
    // them where it was started, or beside the program.
    const std::vector<std::string> textsElsewhere = {
        platform::WorkingFolder() + "/BVRemote.bvt",
        QCoreApplication::applicationDirPath().toStdString() + "/BVRemote.bvt"};
    // The change of folder comes after the text search paths are built, so those paths still name
    // the folder the command was started in.
    if (!folder.empty() && chdir(folder.c_str()) != 0)
        return Fail(line(CommandLines::kNoFolder, {folder}));

    // The texts load after the chdir, so the working-folder copy of BVRemote.bvt is the new
    // folder's, with textsElsewhere as the fallbacks.
    RemoteText::LoadForCommand(textsElsewhere);
    // Read-only: a run from the command line changes no stored option.
    if (std::string fault = PresentConfigFault(RemoteSettings::kFileName); !fault.empty())
        return Fail(platform::Cp1252ToUtf8(RemoteText::DamagedFile(fault, true)));
    // Opened read-only, so nothing in this run writes settings back, including the overrides
    // below.
    RemoteSettings settings;
    settings.OpenReadOnly(RemoteSettings::kFileName);
    // An event number beyond the file or not in use ends the run before any options are read.
    if (!settings.InUse(event))
        return Fail(line(kNoEvent, {args[0]}));
    // The event's stored options are the base; only what was given on the command line replaces
    // them.
    PrintOptions options = PrintOptions::Read(settings, event);
    if (kind == "cards")
        options.kind = PrintOptions::kCards;
    else if (kind == "list")
        options.kind = PrintOptions::kList;
    else if (kind == "log")
        options.kind = PrintOptions::kLog;
    // A span replaces both ends together; --relays 5 means relay 5 only.
    if (relaysGiven) {
        options.firstRelay = relays[0];
        options.lastRelay = relays[1];
    }
    if (lanesGiven) {
        options.firstLane = lanes[0];
        options.lastLane = lanes[1];
    }

    // The prompter lives on this stack frame, so it is removed again right after PrintRange,
    // before any return can leave the platform pointing at it.
    PdfPrompter prompter(out);
    platform::SetPrompter(&prompter);
    PrintOutcome outcome = PrintRange(settings.RangeFolder(event), comp, options);
    platform::SetPrompter(nullptr);
    // Only these three statuses fail outright; every other status goes on to the card listing,
    // where written decides the exit code.
    switch (outcome.status) {
    case PrintOutcome::kNoCompetition:
        return Fail(line(kNoCompetition, {args[1], args[0]}));
    case PrintOutcome::kNoCards:
        return Fail(line(kNoCard));
    case PrintOutcome::kDamaged:
        return Fail(platform::Cp1252ToUtf8(RemoteText::DamagedFile(outcome.damaged, true)));
    default:
        break;
    }
    int n = 0;
    // Starts true only for kPrinted, and any card whose file cannot be read turns it false.
    bool written = outcome.status == PrintOutcome::kPrinted;
    for (const PrintedCard& card : outcome.cards) {
        // For shot logs the n-th card's file is NthFile(out, n), the same name the prompter gave
        // its n-th dialog; the other kinds put every card in out.
        std::string file = options.kind == PrintOptions::kLog ? NthFile(out, ++n) : out;
        // Checks that the PDF really exists and is readable, not just that printing reported
        // success.
        if (access(file.c_str(), R_OK) != 0)
            written = false;
        // One line per card even when the run then fails, so a caller still sees which files were
        // expected.
        std::printf("card %d %d %d %s\n", card.relay, card.lane, card.shots, file.c_str());
    }
    // The failure names out even when only a later log file such as OUT-3.pdf is missing.
    if (!written)
        return Fail(line(CommandLines::kNotWritten, {out}));
    return 0;
}

}  // namespace RemoteCommand
