/*
 * Builds the texts the start-list screen shows, in the status bar or in a box: fixed texts for
 * each save status, and messages put together from a file name, the write refusals, a target, a
 * start number or a shooter's name. Texts written with escaped bytes are returned as they stand,
 * while those with plain non-ASCII letters are passed through platform::Ansi. Refusal lists are
 * turned into text by WriteRefusalMessage or WriteRefusalLines, and both questions about a target
 * saved elsewhere share TextChangedElsewhere with the target as heading.
 */
#include "results/screens/entries/EntryStatus.h"

#include "platform/system/Codepage.h"
#include "results/data/WriteRefusalText.h"
#include "results/screens/merge/RecordMerge.h"

namespace results {

std::string EntryStatusText(EntryStatus status)
{
    switch (status) {
    case EntryStatus::Deleted: return "Slettet data";
    case EntryStatus::Updated: return "Oppdatert data";
    case EntryStatus::Saved: return "Lagret";
    case EntryStatus::FoundKnown: return "Funnet i database - oppdatert";
    case EntryStatus::SavedNew: return "Lagret nye data";
    case EntryStatus::Cancelled: return "Avbrutt";
    // None, and any value outside the enum, leaves the switch and gets the empty string below.
    case EntryStatus::None: break;
    }
    return {};
}

std::string TextGoToEntries() { return "G\xE5 til p\xE5melding for \xE5 endre!"; }
std::string TextRelayLocked() { return "Laget er l\xE5st for endring av p\xE5melding"; }
std::string TextEntryWriteFailed() { return "Feil ved skriving til fil"; }
// shooterWritten picks the second sentence: whether the shooter's record reached the file although
// the entry did not.
std::string TextEntryWriteFailed(const std::string& file, bool shooterWritten)
{
    return platform::Ansi("Feil ved skriving til fil ") + file + ".\n" +
           platform::Ansi(shooterWritten ? "Skytteren er lagret, men påmeldingen på skiva er ikke det."
                                         : "Verken skytteren eller påmeldingen er lagret. Rett filen eller les inn "
                                           "en sikkerhetskopi av stevnet, og skriv raden på nytt.");
}
std::string TextEntryRefused(const std::vector<platform::WriteRefusal>& refused, bool shooterWritten)
{
    return WriteRefusalMessage(refused, platform::Ansi(shooterWritten
                                                           ? "Skytteren er lagret, men påmeldingen på skiva er ikke det."
                                                           : "Verken skytteren eller påmeldingen er lagret. Skriv "
                                                             "raden på nytt når feilen er rettet."));
}
std::string TextEntryStoredNotAll(const std::vector<platform::WriteRefusal>& refused)
{
    return WriteRefusalMessage(refused,
                               platform::Ansi("Skytteren og påmeldingen er lagret, men filene over er ikke "
                                              "oppdatert."));
}
std::string TextNoStartNumber() { return "Fikk ikke nytt startnummer - ingenting er lagret"; }
std::string TextNoStartNumber(const std::vector<platform::WriteRefusal>& refused)
{
    // The refused files with their reasons come first, then the same fixed text the overload
    // without refusals returns.
    return WriteRefusalLines(refused) + TextNoStartNumber();
}

std::string TextSavedElsewhere(int target, const std::string& savedName)
{
    // An empty saved name means the other computer emptied the target, so a fixed wording replaces
    // the name.
    return TextChangedElsewhere("Skive " + std::to_string(target),
                                savedName.empty() ? "n\xE5 tom" : "n\xE5: " + savedName);
}

std::string TextSavedElsewhere(int target, const std::vector<std::pair<std::string, std::string>>& cells)
{
    return TextChangedElsewhere("Skive " + std::to_string(target), TextNowHolds(cells));
}

std::string TextStartNumberNotHere(const std::string& startNr, const std::string& name, const std::string& className)
{
    const std::string number = "Startnummer " + startNr;
    std::string text;
    // The empty name is tested first, so a number with no shooter gets the first text whatever
    // className holds; only a named shooter tells his class, or that he has none the event takes.
    if (name.empty())
        text = number + platform::Ansi(" finnes ikke i stevnet.");
    else if (className.empty())
        text = number + " er " + name + platform::Ansi(", som ikke er i noen av klassene øvelsen har.");
    else
        text = number + " er " + name + " i klassen " + className + platform::Ansi(", som øvelsen ikke har.");
    // Every case ends with the same closing sentence.
    return text + platform::Ansi(" Det kan ikke brukes her, og raden er ikke endret.");
}

std::string TextAskEnterAgain(int32_t startNr, const std::string& name, int relayNumber, int target)
{
    return name + " (startnummer " + std::to_string(startNr) + platform::Ansi(") er allerede påmeldt i øvelsen, på lag ") +
           std::to_string(relayNumber) + " skive " + std::to_string(target) + ".\n" +
           platform::Ansi("Vil du melde skytteren på en gang til?");
}

}  // namespace results
