/*
 * Checks whether the entry at the navigation's place can change places with a found registration,
 * builds the question naming both sides, and performs the swap through an EntryWriter, giving
 * texts for refusals and failed writes. CheckSwap fills a SwapCheck with both sides' places,
 * numbers and names, or a refusal. SwapQuestion turns that check into the query text. SwapEntries
 * then works from the places again, because locks and entries may have changed while the question
 * stood open; SwapNotWrittenText reports outcomes that left files unwritten.
 */
#include "results/screens/entries/EntrySwap.h"

#include "platform/system/Codepage.h"
#include "results/data/Competition.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/screens/entries/EntryStatus.h"
#include "results/screens/entries/StartListOps.h"
#include "results/screens/frame/FormIds.h"

#include <cstdio>

namespace results {

namespace {

// What an entry holds of its shooter: everything but its place.
void TakeShooter(RegRecord& into, const RegRecord& from)
{
    // The target record keeps its own relay and target, so the shooter copied from the other place
    // lands here rather than carrying that place's coordinates.
    const int16_t relay = into.relay;
    const int16_t target = into.target;
    into = from;
    into.relay = relay;
    into.target = target;
}

}  // namespace

std::string SwapRefusalText(SwapRefusal refusal)
{
    switch (refusal) {
    case SwapRefusal::None: return {};
    case SwapRefusal::NothingChosen: return "Ingen skytter er valgt!";
    case SwapRefusal::OtherEvent: return "Skyttere fra ulike \xF8velser kan ikke byttes!";
    case SwapRefusal::SamePlace: return "Samme skytter er valgt begge steder - kan ikke bytte!";
    case SwapRefusal::RelayLocked: return TextRelayLocked();
    }
    return {};
}

std::string SwapNotWrittenText(SwapOutcome outcome, const std::vector<platform::WriteRefusal>& refused)
{
    // Without a refusal on record the writer said no more than that it failed.
    if (refused.empty())
        return TextEntryWriteFailed();
    return WriteRefusalLines(refused) +
           platform::Ansi(outcome == SwapOutcome::PutBackFailed
                              ? "Skytterne er ikke byttet: den ene står nå på begge plassene og den andre på ingen. "
                                "Se over begge plassene."
                              : "Skytterne er ikke byttet.");
}

SwapCheck CheckSwap(CCompetition& comp, int foundEvent, int foundRelayNumber, int foundTarget)
{
    SwapCheck check;
    const auto& ctx = comp.context;
    const int e = ctx[kCtxEvent];
    CDataEvent* event = comp.GetEvent(e);
    // Only the refusal is set on the returned copy, so sides filled before a later refusal stay in
    // the result.
    auto refuse = [&](SwapRefusal r) {
        check.refusal = r;
        return check;
    };
    // A found event that does not exist is tested here, so it reports NothingChosen rather than
    // OtherEvent.
    if (ctx[kCtxTreeLevel] < LEVEL_RELAY || e >= EVENT_TEAMS ||
        (ctx[kCtxTab] != TAB_ENTRIES && ctx[kCtxTab] != TAB_RESULTS) || !comp.GetEvent(foundEvent))
        return refuse(SwapRefusal::NothingChosen);
    if (foundEvent != e || !event)
        return refuse(SwapRefusal::OtherEvent);
    // Each side carries a relay index for reading the entry file and a relay number for the
    // question. The found side's index comes from its number through RelayIndex; the side here has
    // its index from the context and its number from the event settings.
    check.found = {.place = {e, event->RelayIndex(foundRelayNumber), foundTarget}, .relayNumber = foundRelayNumber};
    check.here = {.place = {e, ctx[kCtxRelay], ctx[kCtxTarget]},
                  .relayNumber = ::ReadItem(event->Settings(), EventItems::RelayNumber(ctx[kCtxRelay]))};
    if (check.found.place.relay == check.here.place.relay && check.found.place.target == check.here.place.target)
        return refuse(SwapRefusal::SamePlace);
    // The side here is tested before the found one, and the first side without a target or a
    // shooter refuses.
    for (SwapSide* side : {&check.here, &check.found}) {
        RegRecord entry{};
        if (side->place.target <= 0 || !event->Entries().Read(side->place.relay, side->place.target, entry) ||
            entry.startNr == 0)
            return refuse(SwapRefusal::NothingChosen);
        side->startNr = entry.startNr;
        side->name = comp.Shooters().GetName(entry.startNr);
    }
    // Locks are tested only after both entries exist.
    if (EntriesLocked(comp, check.here.place) || EntriesLocked(comp, check.found.place))
        return refuse(SwapRefusal::RelayLocked);
    return check;
}

std::string SwapQuestion(const SwapCheck& check)
{
    const std::string lead = ResString(IDS_SWAP_QUESTION);
    // The buffer is the lead plus both names plus 64 bytes for the numbers and spacing, then cut
    // to the length snprintf reports, or to empty on a negative return.
    std::string text(lead.size() + check.here.name.size() + check.found.name.size() + 64, '\0');
    const int n = std::snprintf(text.data(), text.size(), "%s   %3d:%2d %s\n   %3d:%2d %2s", lead.c_str(),
                                check.here.relayNumber, check.here.place.target, check.here.name.c_str(),
                                check.found.relayNumber, check.found.place.target, check.found.name.c_str());
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

SwapOutcome SwapEntries(CCompetition& comp, const EntryPlace& a, const EntryPlace& b, const EntryWriter& write)
{
    CDataEvent* event = comp.GetEvent(a.event);
    if (!event || a.event != b.event)
        return SwapOutcome::Missing;
    // The question stood open meanwhile: the locks and the entries as they are now.
    if (EntriesLocked(comp, a) || EntriesLocked(comp, b))
        return SwapOutcome::Locked;
    // B's record is read once, before any write, and is what a receives.
    RegRecord atB{};
    if (!ReadEntry(comp, b, atB) || atB.startNr == 0)
        return SwapOutcome::Missing;
    RegRecord wasA{};
    bool emptyA = false;
    // The first write sees a's record as the file holds it, keeps a copy of it for the second
    // write and the putting back, and notes whether a had emptied meanwhile.
    if (!write(a, [&](RegRecord& entry) {
            wasA = entry;
            emptyA = entry.startNr == 0;
            TakeShooter(entry, atB);
        }))
        return SwapOutcome::NotWritten;
    // When a was empty, b is never written. For example, if a lost its shooter meanwhile, a first
    // takes b's shooter, is then given back its empty record, and the result is Missing.
    if (!emptyA && write(b, [&](RegRecord& entry) { TakeShooter(entry, wasA); }))
        return SwapOutcome::Swapped;
    // The first place gets its own shooter back: otherwise b's shooter would
    // stand in both places and a's in none.
    if (!write(a, [&](RegRecord& entry) { TakeShooter(entry, wasA); }))
        return SwapOutcome::PutBackFailed;
    return emptyA ? SwapOutcome::Missing : SwapOutcome::PutBack;
}

}  // namespace results
