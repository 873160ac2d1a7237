/*
 * Reads start-list entries into the shooter clipboard, pastes them back and answers relay lock
 * questions, working through the competition's event objects and its shooter register. ReadEntry
 * verifies the entry file's cache before every read, and CopyToClipboard builds on it by adding
 * the shooter's bib, name and club from the register. PasteInto changes a record only in memory;
 * PasteShooter is the step that writes, to the shooter register and under a write bracket.
 * LockChange maps a command to flag bits and touches no file.
 */
#include "results/screens/entries/StartListOps.h"

#include "foundation/files/WriteBracket.h"
#include "foundation/text/FieldText.h"
#include "results/data/Competition.h"
#include "results/data/EventItems.h"
#include "results/screens/entries/EntrySavePlan.h"

namespace results {

namespace {

// Everything an entry holds but its key.
bool ReadShooterEntry(CCompetition& comp, const EntryPlace& at, RegRecord& entry)
{
    // A target of 0 or below, or an entry whose start number is 0, counts as no shooter; the
    // target test comes first, so such a place is never read.
    return at.target > 0 && ReadEntry(comp, at, entry) && entry.startNr != 0;
}

}  // namespace

bool ReadEntry(CCompetition& comp, const EntryPlace& at, RegRecord& entry)
{
    // Cleared first, so a false return leaves an empty record rather than what the caller passed
    // in.
    entry = RegRecord{};
    CDataEvent* event = comp.GetEvent(at.event);
    if (!event || !event->Entries().IsOpen())
        return false;
    // Verified before the read, so the entry comes as the file holds it now and not from this
    // computer's last look.
    event->Entries().File().CacheVerify(0);
    return event->Entries().Read(at.relay, at.target, entry);
}

bool CopyToClipboard(CCompetition& comp, const EntryPlace& at, ClipboardEntry& entry)
{
    // Cleared first: on false the caller gets valid false and every field empty.
    entry = ClipboardEntry{};
    RegRecord reg{};
    if (!ReadShooterEntry(comp, at, reg))
        return false;
    CDataShooter& shooters = comp.Shooters();
    entry.valid = true;
    entry.event = at.event;
    entry.relay = at.relay;
    entry.target = at.target;
    entry.startNr = reg.startNr;
    // Bib, name and club are looked up by start number in the register, so they are the register's
    // current values, not a copy kept with the entry.
    entry.bib = shooters.GetBibNr(reg.startNr);
    entry.name = shooters.GetName(reg.startNr);
    entry.club = shooters.GetClub(reg.startNr);
    entry.classNr = reg.classNr;
    entry.category = FieldText(reg.category, sizeof reg.category);
    entry.paid = reg.paid;
    entry.startScore = reg.startScore;
    // The entry's signed state word travels as unsigned remark bits, and PasteInto merges them
    // back.
    entry.remarkBits = static_cast<uint32_t>(reg.state);
    entry.comment = FieldText(reg.comments, sizeof reg.comments);
    return true;
}

void PasteInto(const ClipboardEntry& from, RegRecord& entry)
{
    entry.startNr = from.startNr;
    entry.classNr = static_cast<uint8_t>(from.classNr);
    SetFieldText(entry.category, sizeof entry.category, from.category);
    entry.paid = from.paid;
    entry.startScore = from.startScore;
    entry.state = static_cast<int32_t>(MergeRemarkBits(static_cast<uint32_t>(entry.state), 0, from.remarkBits));
    // An empty copied comment leaves the place's own comment in place.
    if (!from.comment.empty())
        SetFieldText(entry.comments, sizeof entry.comments, from.comment);
}

bool PasteShooter(CCompetition& comp, const ClipboardEntry& from)
{
    CDataShooter& shooters = comp.Shooters();
    // The bracket spans the existence check and the put; only while it is held is the cache
    // verified, so the check sees the file as it is now.
    CWriteBracket hold(shooters.File());
    if (hold.Held())
        shooters.File().CacheVerify(0);
    ShooterRecord now{};
    // A record with a name or a nonzero club counts as present; nothing is written and the paste
    // counts as done.
    if (shooters.Read(from.startNr, now) && (now.name[0] != '\0' || now.club != 0))
        return true;
    // Put returns 0 on success.
    return shooters.Put(from.startNr, from.bib, from.name, from.club, from.classNr, from.category.substr(0, 10)) == 0;
}

int ShotsAt(CCompetition& comp, const EntryPlace& at)
{
    CDataEvent* event = comp.GetEvent(at.event);
    // No event object or no target: 0, and no card is loaded.
    if (!event || at.target <= 0)
        return 0;
    CDataRes& card = event->Card();
    // The event is loaded before the card at the place, then all its shots are counted.
    card.LoadEvent(at.event);
    card.LoadCard(at.relay, at.target);
    return card.CountAllShots();
}

bool EntriesLocked(CCompetition& comp, const EntryPlace& at)
{
    CDataEvent* event = comp.GetEvent(at.event);
    if (!event)
        return false;
    // Refreshed so the flags are read as the file holds them now.
    event->Settings().Refresh();
    // Only kLocked is tested; a relay whose results alone are locked still takes entry changes.
    return (::ReadItem(event->Settings(), EventItems::RelayFlags(at.relay)) & RelayFlag::kLocked) != 0;
}

std::string TextNoShooterThere() { return "Ingen skytter registrert"; }

RelayFlagsChange LockChange(RelayLockCommand command)
{
    switch (command) {
    case RelayLockCommand::LockEntries: return {.set = RelayFlag::kLocked};
    case RelayLockCommand::UnlockEntries: return {.clear = RelayFlag::kLocked};
    case RelayLockCommand::LockResults: return {.set = RelayFlag::kResultsLocked};
    case RelayLockCommand::UnlockResults: return {.clear = RelayFlag::kResultsLocked | RelayFlag::kLockedListed};
    }
    // Reached only for a value outside the four commands: no bits set or cleared.
    return {};
}

}  // namespace results
