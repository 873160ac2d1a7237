/*
 * Prints a range folder's competition as cards, lists or shot logs, and reports what was printed.
 * PrintRange opens the competition through RangeCards, clamps the options and hands off by kind.
 * Cards and lists go into one CCardPrinter that collects every card and prints them together; shot
 * logs are read and printed one card at a time by CShotListPrinter. Captions come from the
 * language table by key, and each card is reported with its relay, lane and shot count.
 */
#include "remote/ui/RemotePrinter.h"

#include "remote/print/RangeCards.h"

#include "foundation/files/ConfigItem.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "foundation/ui/cards/CardPrinter.h"
#include "foundation/ui/cards/ShotListPrinter.h"
#include "platform/system/TextTable.h"

#include <cstdio>

namespace {

std::string T(const char* key) { return platform::TextOfKey(key); }

std::string CompetitionName(RangeCards& range)
{
    std::string name = ReadItem(range.Data().CompConfig(), CompSettings::kName);
    // A competition without a name is titled "Comp".
    return name.empty() ? "Comp" : name;
}

PrintOutcome PrintCards(RangeCards& range, const PrintOptions& options)
{
    PrintOutcome outcome;
    CBVConfig& comp = range.Data().CompConfig();
    CBVConfig& settings = range.Range();
    CCardPrinter printer;
    printer.decimalSign = T("IDS_PRINT_COMMA");
    printer.documentName = T("IDS_PRINT_DOCNAME");
    printer.SetApplicationName(T("IDS_APPLICATION"));
    printer.language = T("IDS_PRINT_LANG");
    printer.SetRangeTitles(ReadItem(settings, RangeItems::kUserName), CompetitionName(range),
                           ReadItem(comp, CompSettings::kDate), ReadItem(settings, RangeItems::kRangeName),
                           CRangeSettings::ReadSponsor(settings));
    printer.margin = options.margin;
    printer.seriesPerSheet = options.seriesPerPage;
    printer.greyBlack = options.black ? 1 : 0;
    printer.SetZoomOption(options.flags);
    // kList prints list lines; any other kind that reaches here prints sheets.
    printer.layout = options.kind == PrintOptions::kList ? CardPrintSettings::kListLines : CardPrintSettings::kSheets;
    printer.showDialog = 1;
    printer.startNumberMode = range.StartNumbers() ? 1 : 0;
    if (options.oneToOne)
        printer.trueSize = 1;
    printer.captions[CardPrintSettings::kTotal] = T("IDS_PRINT_TOTALSUM");
    printer.captions[CardPrintSettings::kSeriesSum] = T("IDS_PRINT_SERIESUM");
    printer.captions[CardPrintSettings::kLane] = T("IDS_PRINT_LANE");
    printer.captions[CardPrintSettings::kRelay] = T("IDS_PRINT_RELAY");
    printer.captions[CardPrintSettings::kStartNumber] = T("IDS_PRINT_STARTNR");

    // FillCards asks the printer for each card through AddCard and returns the keys; the loop
    // below pairs the n-th card of the printer's list with keys[n], so both must be in the same
    // order.
    auto keys = range.FillCards(options, SecondCompetition::Read(), [&] { return printer.AddCard(); });
    // A file that cannot be read discards every card added and prints nothing; the outcome carries
    // the fault text.
    if (!range.Fault().empty()) {
        printer.FreeCards();
        return {PrintOutcome::kDamaged, {}, range.Fault()};
    }
    int i = 0;
    for (PrintCard* card = printer.FirstCard(); card != nullptr; card = card->next, ++i)
        outcome.cards.push_back({keys[static_cast<size_t>(i)].first, keys[static_cast<size_t>(i)].second,
                                 card->totalShots});
    // With no card, Print is not called, so no print dialog appears.
    if (outcome.cards.empty()) {
        outcome.status = PrintOutcome::kNoCards;
        return outcome;
    }
    // Any result of Print other than kPrinted gives kNotPrinted; the cards are still reported.
    outcome.status = printer.Print() == CCardPrinter::kPrinted ? PrintOutcome::kPrinted : PrintOutcome::kNotPrinted;
    printer.FreeCards();
    return outcome;
}

PrintOutcome PrintLogs(RangeCards& range, const PrintOptions& options)
{
    PrintOutcome outcome;
    CBVConfig& comp = range.Data().CompConfig();
    CShotListPrinter printer;
    printer.decimalSign = T("IDS_PRINT_COMMA");
    printer.documentName = T("IDS_PRINT_DOCNAME");
    // With start numbers the relay column is captioned as start number.
    printer.relayCaption = T(range.StartNumbers() ? "IDS_PRINT_STARTNR" : "IDS_PRINT_RELAY");
    printer.laneCaption = T("IDS_PRINT_LANE");
    printer.footerText = T("IDS_APPLICATION");
    printer.xCaption = T("IDS_LOG_X");
    printer.yCaption = T("IDS_LOG_Y");
    printer.valueCaption = T("IDS_LOG_VAL");
    printer.temperatureCaption = T("IDS_LOG_TEMP");
    printer.dateCaption = T("IDS_LOG_DATE");
    printer.timeCaption.clear();
    printer.commentCaption = T("IDS_LOG_COMMENT");
    printer.hardwareCaption = T("IDS_LOG_HW");
    printer.bandCaption = T("IDS_LOG_BAND");
    printer.turnCaption = T("IDS_LOG_TURN");
    printer.turnedText = T("IDS_LOG_ERRTURN");
    printer.shotAtCaption = T("IDS_LOG_SHOTIN");
    printer.manualText = T("IDS_LOG_GEN");
    printer.simulatedText = T("IDS_LOG_SIM");
    printer.frameText = T("IDS_LOG_FRAME");
    printer.smallAdvanceText = T("IDS_LOG_ADVANCE");
    printer.pressureTexts = {T("IDS_LOG_PRESERR"), T("IDS_LOG_PRESWARN"), T("IDS_LOG_PRESNOTICE")};
    printer.copiedText = T("IDS_LOG_COPY");
    printer.compOptions = ReadItem(comp, CompSettings::kOptions);
    // The target named as the graphical card and the range control's log name it.
    range.SetTypeLanguage(T("IDS_PRINT_LANG"));
    const int program = range.Program();
    char name[CProgramStore::kNameSize];
    // Series 1 to 20 fill seriesNames[0] to [19], with name as the buffer for each.
    for (int s = 1; s <= 20; ++s)
        printer.seriesNames[static_cast<size_t>(s - 1)] = range.Programs().GetSerieName(s, name, program);
    // When the program's equipment is 129 that value is used; otherwise the range's own equipment.
    const int equipment = range.Programs().GetEquipment(program) == 129 ? 129 : range.Equipment();
    CardFill::Options fill = range.FillOptions(options);

    // Every card is read before the first is printed: a file that cannot
    // be read prints none of them.
    const auto keys = range.Keys(options);
    if (!range.Fault().empty())
        return {PrintOutcome::kDamaged, {}, range.Fault()};
    outcome.status = PrintOutcome::kPrinted;
    for (auto key : keys) {
        RangeCards::Card card;
        // A card that cannot be read is skipped and left out of the outcome.
        if (!range.Read(key.first, key.second, card))
            continue;
        int actual = CardFill::Distance(fill.actualDistance, card.card.targetType, range.Types());
        int simulated = CardFill::Distance(fill.simulatedDistance, card.card.targetType, range.Types());
        std::string target = range.Types().GetName(card.card.targetType);
        // The target name carries both distances when they differ: actual 10 and simulated 50 give
        // "name   [10:50]" and a distance scale of 50 / 10 = 5.0.
        if (actual != simulated) {
            char distances[32];
            std::snprintf(distances, sizeof distances, "   [%d:%d]", actual, simulated);
            target += distances;
        }
        printer.SetTitles(CompetitionName(range), ReadItem(comp, CompSettings::kDate),
                          ReadItem(range.Range(), RangeItems::kUserName),
                          ReadItem(range.Range(), RangeItems::kRangeName), target);
        printer.distanceScale = static_cast<double>(simulated) / actual;
        printer.mode = equipment;
        int shots = 0;
        // Only slots that are not free count as shots.
        for (const ShotRecord& shot : card.shots.shots)
            if (shot.state != CDataComp::kSlotFree)
                ++shots;
        outcome.cards.push_back({key.first, key.second, shots});
        // One failed print marks the outcome kNotPrinted, but the remaining cards are still
        // printed.
        if (printer.Print(card.card, card.named ? &card.name : nullptr, card.shots) != CShotListPrinter::kPrinted)
            outcome.status = PrintOutcome::kNotPrinted;
    }
    // When no card could be read the status is kNoCards, whatever was set before.
    if (outcome.cards.empty())
        outcome.status = PrintOutcome::kNoCards;
    return outcome;
}

}  // namespace

PrintOutcome PrintRange(const std::string& folder, int comp, const PrintOptions& options)
{
    RangeCards range;
    // Open failing without a fault means there is no such competition; with one, a file is
    // damaged.
    if (!range.Open(folder, comp, T("IDS_PRINT_COMMA")))
        return range.Fault().empty() ? PrintOutcome{PrintOutcome::kNoCompetition, {}, {}}
                                     : PrintOutcome{PrintOutcome::kDamaged, {}, range.Fault()};
    // Both printers work from the clamped copy of the options.
    PrintOptions o = options.Clamped();
    return o.kind == PrintOptions::kLog ? PrintLogs(range, o) : PrintCards(range, o);
}
