#pragma once
// What the start list's operations on whole entries decide and write
// without a window: an entry taken into the shooter clipboard, the
// clipboard's entry pasted onto a place, two entries swapped, and what each
// relay lock command changes in the relay's flags.
#include "results/data/RelayFlagsChange.h"
#include "results/screens/entries/EntryStore.h"
#include "results/screens/entries/ShooterClipboard.h"

#include <string>

namespace results {

class CCompetition;
struct RegRecord;

// The entry at the place as its file holds it now (another computer or the
// worker may have written it since this one last looked); false when none.
bool ReadEntry(CCompetition& comp, const EntryPlace& at, RegRecord& entry);

// The entry at the place with its shooter's bib, name and club; false, and
// the entry emptied, when the place has no shooter.
bool CopyToClipboard(CCompetition& comp, const EntryPlace& at, ClipboardEntry& entry);

// A paste's change of the entry as its file holds it: the copied shooter's
// number, class, categories, amounts and remarks. The state bits the import
// wrote on the place stay, and so does its comment unless the copied entry
// brings one of its own.
void PasteInto(const ClipboardEntry& from, RegRecord& entry);

// The pasted shooter's record: a paste moves a shooter and changes nothing
// of him, so his record as the file holds it stays, another office's
// corrections in it included; only a number whose record is gone (let go
// of by a save elsewhere since the copy) gets the copied shooter back. False
// when that write failed.
bool PasteShooter(CCompetition& comp, const ClipboardEntry& from);

// The shots on the result card at the place; 0 when it has none or the
// event has no object.
int ShotsAt(CCompetition& comp, const EntryPlace& at);

// Whether the relay of the place is locked for entry changes, as the file
// holds its flags now.
bool EntriesLocked(CCompetition& comp, const EntryPlace& at);

// A copy from a target without a shooter (Windows-1252).
std::string TextNoShooterThere();

enum class RelayLockCommand { LockEntries, UnlockEntries, LockResults, UnlockResults };

// The bits a lock command sets or clears. Unlocking the results also lets
// the lists forget that the locked results were listed.
RelayFlagsChange LockChange(RelayLockCommand command);

}  // namespace results
