#pragma once
// A start-list row being typed, with where its cells came from. A row shows
// two records: the place's entry (class, categories, payment, start score,
// remarks) and its shooter (bib, name, club). What the secretary types goes
// into both as a save decides; what she did not type is the files' business,
// and another office may change it meanwhile. So the row keeps the records
// as they were read when typing began, and what each cell was filled from:
// the loaded row, or for a shooter picked by his number that shooter's
// record as read at the pick.
#include "results/data/DataReg.h"
#include "results/data/DataShooter.h"
#include "results/screens/entries/EntryBuffer.h"
#include "results/screens/merge/RecordMerge.h"

#include <array>

namespace results {

// The entry's fields as a save merges them over the entry as the file holds
// it (its key, the export's mark and the comment are not the row's).
extern const std::array<MergeField, 6> kEntryMergeFields;
// The shooter's fields as a save merges them over his record (reserved
// bytes and the key stay).
extern const std::array<MergeField, 5> kShooterMergeFields;

struct TypedRow {
    EntryBuffer edited;  // as the secretary left the cells
    EntryBuffer loaded;  // as the row was loaded
    // What the cells she did not type hold: the loaded row, its shooter's
    // cells (number, bib, name, club, class, categories) those of a shooter
    // she picked by his number since.
    EntryBuffer source;
    bool picked = false;         // the shooter's cells came from a pick
    RegRecord entryRead{};       // the place's entry as loaded (zero but the key: none)
    ShooterRecord shooterRead{}; // source.startNr's record as read at the load or the pick

    // A shooter picked by his number: his record as read now fills the
    // shooter's cells (his bib too, so no other shooter's stays beside his
    // name), and is what those cells came from.
    void Pick(const ShooterRecord& shooter);

    // Whether the secretary typed into the cell of that column (a pick is
    // no typing: the cells it filled follow the shooter's record).
    bool Typed(int column) const;
};

// The record a save writes for the shooter with number `startNr`: `base`,
// his record as read before, with what the secretary typed of him. A new
// shooter (`whole`) is the row's as it stands.
ShooterRecord ShooterEdited(const TypedRow& row, const EntryBuffer& cells, int32_t startNr, const ShooterRecord& base,
                            bool whole);

// The entry a save writes at the place: as loaded, with the shooter's
// number, and what was typed; a class and categories not typed follow the
// shooter's record (`shooter`, as the save stores it) when the row's
// shooter is another than the one loaded.
RegRecord EntryEdited(const TypedRow& row, const EntryBuffer& cells, int32_t startNr, const ShooterRecord& shooter);

}  // namespace results
