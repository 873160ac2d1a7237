// bvtool print: the shooting cards of a competition, or the shot log of a
// lane's card, printed into a PDF file as the range control prints them,
// without a dialog and without a screen.
#include "Command.h"
#include "tools/bvtool/RangeDefaults.h"

#include "foundation/files/BVConfig.h"
#include "foundation/cards/CardFill.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/comp/DataComp.h"
#include "foundation/settings/ProgramStore.h"
#include "foundation/settings/RangeSettings.h"
#include "foundation/targets/TargetTypes.h"
#include "foundation/ui/cards/CardPrinter.h"
#include "foundation/ui/cards/ShotListPrinter.h"
#include "platform/files/FileSystem.h"
#include "platform/ui/draw/DefaultPrinter.h"
#include "platform/ui/draw/PrintJob.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace bvtool {
namespace {

// kUsage is the multi-line text shown by bvtool help; kUsageLine is the one-line form used in
// error messages.
constexpr const char* kUsage =
    "bvtool print cards RANGEFOLDER COMP OUT.pdf\n"
    "bvtool print log RANGEFOLDER COMP LANE OUT.pdf";
constexpr const char* kUsageLine =
    "usage: bvtool print cards RANGEFOLDER COMP OUT.pdf | bvtool print log RANGEFOLDER COMP LANE OUT.pdf";

// Printing draws with the window kit's fonts. What the tool lays out must
// not depend on the printers of the machine it runs on: its default printer
// is an A4 sheet at 600 dpi.
void StartPrinting()
{
    // The default printer is replaced only when StartQt succeeds; otherwise printing goes on with
    // whatever default the platform has.
    if (StartQt())
        platform::SetDefaultPrinter(platform::A4Printer(600, 0, 0));
}

// A range folder with one of its competitions open for reading.
struct Range {
    // OpenRange appends a backslash unless the argument already ended in '\' or '/', so a folder
    // given with a trailing '/' keeps it; either way, file names can be appended directly.
    std::string folder;  // ends in a backslash
    CDataComp data;
    CBVConfig settings;  // BVLeder.bvc
    CProgramStore programs;
    CTargetTypes types;
};

// Returns 0 with the range open, or the status of Fail. The competition number is checked against
// 0..kMaxCompetition, then the folder, the competition's file and both fault checks are run before
// anything is opened, so a damaged file ends with its message instead of being read. Only the card
// file is checked after opening; the settings and the programs are opened without a check.
int OpenRange(const std::string& folderArg, const std::string& compArg, Range& range)
{
    long comp = 0;
    if (!ParseInt(compArg, comp) || comp < 0 || comp > CompSettings::kMaxCompetition)
        return Fail("a competition is 0 to 99");
    std::string folder = ToFile(folderArg);
    if (!platform::FolderExists(folder))
        return Fail("no folder " + folderArg);
    // The separator is added so that CompSettings::FileOf and the "BVLeder.bvc" concatenation
    // below form paths inside the folder.
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    range.folder = folder;
    if (!platform::NameExists(CompSettings::FileOf(folder, static_cast<int>(comp))))
        return Fail("no competition " + compArg + " in " + folderArg);
    if (std::string fault = CompetitionFault(folder, static_cast<int>(comp), false); !fault.empty())
        return Fail("cannot read competition " + compArg + " in " + folderArg + ": " + ToScreen(fault));
    // The cards are counted and named by the range's settings and programs.
    if (std::string fault = RangeFolderFault(folder, static_cast<int>(comp)); !fault.empty())
        return Fail("cannot read " + ToScreen(fault));
    range.data.SetBasePath(folder);
    range.data.Open(static_cast<int>(comp), 0);
    if (!range.data.CardFile().IsOpen())
        return Fail("the cards of competition " + compArg + " cannot be read");
    range.settings.Open(folder + "BVLeder.bvc", 0);
    range.programs.SetBasePath(folder);
    range.programs.OpenFiles();
    return 0;
}

// The card's shots; false when it has a list that cannot be read.
bool ShotsOf(Range& range, const CardRecord& card, ShotListRecord& list)
{
    // Clearing first means a card with shotRec 0 yields an empty list and true. On a failed read
    // the list is cleared again, so callers never see a partly read record.
    CDataComp::ClearShots(list);
    if (card.shotRec != 0 && range.data.ShotFile().ReadRecDirect(card.shotRec, &list) != 0) {
        CDataComp::ClearShots(list);
        return false;
    }
    return true;
}

std::string CardText(const CardRecord& card)
{
    return "relay " + std::to_string(card.relay) + " lane " + std::to_string(card.lane);
}

std::string CompetitionName(Range& range)
{
    // An empty name falls back to "Comp", which is used both as the PDF document name and in the
    // titles.
    std::string name = ReadItem(range.data.CompConfig(), CompSettings::kName);
    return name.empty() ? "Comp" : name;
}

bool PdfJob(const std::string& out, platform::PrintJob& job)
{
    return job.UsePdfFile(ToFile(out));
}

// Arguments are "cards", the range folder, the competition and the PDF path. Every card record is
// read, those with relay 0 are skipped, the rest are sorted and filled into the printer, and only
// then is the PDF job opened.
int PrintCards(const Args& args)
{
    if (args.size() != 4)
        return Fail(kUsageLine);
    Range range;
    if (int rc = OpenRange(args[1], args[2], range))
        return rc;
    StartPrinting();

    CBVConfig& comp = range.data.CompConfig();
    CCardPrinter printer;
    CardFill::ApplyPrintSettings(range.settings, printer);
    // Set after ApplyPrintSettings, so any decimal sign it chose is replaced by a comma.
    printer.decimalSign = ',';
    printer.documentName = CompetitionName(range);
    printer.startNumberMode = range.data.StartNumberMode() ? 1 : 0;
    printer.SetRangeTitles(ReadItem(range.settings, RangeItems::kUserName), CompetitionName(range),
                           ReadItem(comp, CompSettings::kDate), ReadItem(range.settings, RangeItems::kRangeName),
                           CRangeSettings::ReadSponsor(range.settings));
    CardFill::Options options = CardFill::ReadOptions(range.settings, comp);
    // A list of the cards shows the match only.
    if (printer.layout == CardPrintSettings::kListLines)
        options.practice = false;
    // The program from the options becomes current before any card is filled, since Fill reads the
    // programs.
    range.programs.SetCurrentProgram(options.program);

    std::vector<CardRecord> cards;
    CBVFileEx& file = range.data.CardFile();
    // Records are numbered from 1; a single unreadable record stops the whole print rather than
    // leaving a card out.
    for (int n = 1; n <= file.GetRecCount(); ++n) {
        CardRecord card;
        if (file.ReadRec(n, &card) != 0)
            return Fail("cannot read card " + std::to_string(n) + " of Card.BVD");
        if (card.relay != 0)
            cards.push_back(card);
    }
    // Orders by relay, then lane, for example relay 2 lane 5 before relay 3 lane 1. Stable, so
    // records with the same relay and lane keep their file order.
    std::stable_sort(cards.begin(), cards.end(), [](const CardRecord& a, const CardRecord& b) {
        return a.relay != b.relay ? a.relay < b.relay : a.lane < b.lane;
    });
    for (const CardRecord& card : cards) {
        NameRecord name;
        // A failed name read is an error only when the card points at a name record; a card with
        // nameRec 0 is filled with no name (nullptr).
        bool named = range.data.ReadName(card, name) == 0;
        if (!named && card.nameRec != 0)
            return Fail("cannot read the name of " + CardText(card) + " in Name.BVD");
        ShotListRecord shots;
        if (!ShotsOf(range, card, shots))
            return Fail("cannot read the shots of " + CardText(card) + " in Shot.BVD");
        // AddCard hands out a new card slot that Fill writes in place.
        CardFill::Fill(card, named ? &name : nullptr, shots, range.programs, range.types, options, *printer.AddCard());
    }
    int count = printer.CardCount();

    platform::PrintJob job;
    if (!PdfJob(args[3], job))
        return Fail("cannot print into " + args[3]);
    // kEmpty is reported as a failure even though the PDF job was opened.
    switch (printer.Print(job)) {
    case CCardPrinter::kPrinted:
        std::printf("cards: %d\npages: %d\n", count, job.Target()->PagesPrinted());
        return 0;
    case CCardPrinter::kEmpty:
        return Fail("no cards in competition " + args[2]);
    default:
        return Fail("cannot print into " + args[3]);
    }
}

// Arguments are "log", folder, competition, lane and PDF path. The lane is checked with IsLane
// before the range is opened, and printing starts only after the card and its shots have been
// read.
int PrintLog(const Args& args)
{
    long lane = 0;
    if (args.size() != 5)
        return Fail(kUsageLine);
    if (!ParseInt(args[3], lane) || !CDataComp::IsLane(static_cast<int>(lane)))
        return Fail("a lane is 1 to 100");
    Range range;
    if (int rc = OpenRange(args[1], args[2], range))
        return rc;
    ActiveRecord active;
    CardRecord card;
    // The lane's active record gives the card's record number; a failed read or a number of 0 or
    // less means the lane has no card.
    if (range.data.ReadActive(static_cast<int>(lane), active) != 0 || active.cardRec <= 0)
        return Fail("lane " + args[3] + " has no card");
    if (range.data.CardFile().ReadRec(active.cardRec, &card) != 0)
        return Fail("cannot read card " + std::to_string(active.cardRec) + " of Card.BVD");
    ShotListRecord shots;
    if (!ShotsOf(range, card, shots))
        return Fail("cannot read the shots of " + CardText(card) + " in Shot.BVD");
    StartPrinting();

    CBVConfig& comp = range.data.CompConfig();
    CShotListPrinter printer;
    printer.decimalSign = ',';
    std::string target = range.types.GetName(card.targetType);
    CardFill::Options options = CardFill::ReadOptions(range.settings, comp);
    // Both distances come from the same options for this card's target type. When they differ the
    // target title gets, for example, "   [100:200]" for actual 100 and simulated 200.
    int actual = CardFill::Distance(options.actualDistance, card.targetType, range.types);
    int simulated = CardFill::Distance(options.simulatedDistance, card.targetType, range.types);
    if (actual != simulated) {
        char distances[32];
        std::snprintf(distances, sizeof distances, "   [%d:%d]", actual, simulated);
        target += distances;
    }
    printer.SetTitles(CompetitionName(range), ReadItem(comp, CompSettings::kDate),
                      ReadItem(range.settings, RangeItems::kUserName), ReadItem(range.settings, RangeItems::kRangeName),
                      target);
    // The printer scales by simulated over actual: with 100 and 200 the scale is 2.0.
    printer.distanceScale = static_cast<double>(simulated) / actual;
    // A program whose equipment is 129 sets the mode to 129; any other program leaves the mode
    // from the options.
    printer.mode = range.programs.GetEquipment(options.program) == 129 ? 129 : options.equipment;
    char name[CProgramStore::kNameSize];
    // Series numbers start at 1 and fill slots from 0, one name buffer reused for each series.
    for (int s = 1; s <= ShotListSettings::kSeriesNames; ++s)
        printer.seriesNames[s - 1] = range.programs.GetSerieName(s, name, options.program);

    platform::PrintJob job;
    if (!PdfJob(args[4], job))
        return Fail("cannot print into " + args[4]);
    if (printer.Print(job, card, shots) != CShotListPrinter::kPrinted)
        return Fail("cannot print into " + args[4]);
    std::printf("pages: %d\n", job.Target()->PagesPrinted());
    return 0;
}

int RunPrint(const Args& args)
{
    // The first argument picks the form; anything else, including no argument, gets the one-line
    // usage.
    if (!args.empty() && args[0] == "cards")
        return PrintCards(args);
    if (!args.empty() && args[0] == "log")
        return PrintLog(args);
    return Fail(kUsageLine);
}

[[maybe_unused]] const bool registeredPrint =
    Register({"print", kUsage, "prints a competition's cards, or a lane's shot log, into a PDF file", &RunPrint});

}  // namespace
}  // namespace bvtool
