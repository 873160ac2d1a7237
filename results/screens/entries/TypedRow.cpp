/*
 * Defines the merge field tables for entry and shooter records, and the row logic that tells typed
 * cells from those filled by the load or by a pick. Pick writes the picked shooter into both the
 * edited and the source buffers, so those cells compare equal and Typed reports them untyped.
 * ShooterEdited and EntryEdited ask Typed column by column which fields of the records read
 * earlier to overwrite. EntryEdited also takes a shooter record: when the row's start number
 * differs from the loaded one, its untyped class and category come from that record.
 */
#include "results/screens/entries/TypedRow.h"

#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/screens/entries/EntrySavePlan.h"

#include <algorithm>

namespace results {

// Each row ties a RegRecord member to a heading, a merge kind and a grid column; members not
// listed are left out of the merge.
const std::array<MergeField, 6> kEntryMergeFields = {{
    BV_MERGE_FIELD(RegRecord, startNr, "S.Nr", Value, kColStartNr),
    BV_MERGE_FIELD(RegRecord, classNr, "Klasse", Value, kColClass),
    BV_MERGE_FIELD(RegRecord, category, "Kateg.", Text, kColCategory),
    BV_MERGE_FIELD(RegRecord, paid, "Bet.", Value, kColPaid),
    BV_MERGE_FIELD(RegRecord, startScore, "Start", Value, kColStartScore),
    BV_MERGE_FIELD(RegRecord, state, "Merknader", Bits, kColRemarks),
}};

const std::array<MergeField, 5> kShooterMergeFields = {{
    BV_MERGE_FIELD(ShooterRecord, name, "Navn", Text, kColName),
    BV_MERGE_FIELD(ShooterRecord, club, "Forening", Value, kColClub),
    BV_MERGE_FIELD(ShooterRecord, classNr, "Klasse", Value, kColClass),
    BV_MERGE_FIELD(ShooterRecord, category, "Kateg.", Text, kColCategory),
    BV_MERGE_FIELD(ShooterRecord, bib, "Bib Nr", Text, kColBib),
}};

void TypedRow::Pick(const ShooterRecord& shooter)
{
    // Read once, outside the loop, since both buffers get the same bib.
    const std::string bib = FieldText(shooter.bib, sizeof shooter.bib);
    // Same values into edited and source: anything typed earlier into these cells is dropped, and
    // Typed sees none of them as typed.
    for (EntryBuffer* cells : {&edited, &source}) {
        cells->startNr = shooter.startNr;
        cells->name = FieldText(shooter.name, sizeof shooter.name);
        cells->club = shooter.club;
        cells->classNr = shooter.classNr;
        cells->category = FieldText(shooter.category, sizeof shooter.category);
        // A bib longer than CDataShooter::kMaxBib is shown empty rather than cut.
        cells->bib = bib.size() <= CDataShooter::kMaxBib ? bib : std::string();
    }
    shooterRead = shooter;
    picked = true;
}

bool TypedRow::Typed(int column) const
{
    const EntryBuffer& e = edited;
    const EntryBuffer& s = source;
    switch (column) {
    case kColStartNr: return e.startNr != s.startNr;
    case kColBib: return e.bib != s.bib;
    case kColName: return e.name != s.name;
    case kColClub: return e.club != s.club;
    // No class loaded (-1) and none chosen (0) are the same to the files.
    case kColClass: return std::max(e.classNr, 0) != std::max(s.classNr, 0);
    case kColCategory: return e.category != s.category;
    // Compared as parsed values (two decimals for the amount, one for the score), so a different
    // spelling of the same value is not typing.
    case kColPaid: return CTextUtil::ParseScaled(e.paid, 2) != CTextUtil::ParseScaled(s.paid, 2);
    case kColStartScore: return CTextUtil::ParseScaled(e.startScore, 1) != CTextUtil::ParseScaled(s.startScore, 1);
    case kColRemarks: return e.remarkBits != s.remarkBits;
    // Columns without a case are never reported as typed.
    default: return false;
    }
}

ShooterRecord ShooterEdited(const TypedRow& row, const EntryBuffer& cells, int32_t startNr, const ShooterRecord& base,
                            bool whole)
{
    // Starting from base keeps every untyped field as it was read, another office's changes in
    // base included.
    ShooterRecord r = base;
    r.startNr = startNr;
    // With whole set every field is written, as for a new shooter.
    if (whole || row.Typed(kColName))
        SetFieldText(r.name, sizeof r.name, cells.name);
    if (whole || row.Typed(kColClub))
        r.club = static_cast<int16_t>(cells.club);
    // Clamped to 0..255 before narrowing: the -1 for no class loaded becomes 0, and 300 would
    // become 255.
    if (whole || row.Typed(kColClass))
        r.classNr = static_cast<uint8_t>(std::clamp(cells.classNr, 0, 255));
    if (whole || row.Typed(kColCategory))
        SetFieldText(r.category, sizeof r.category, cells.category.substr(0, 10));
    if (whole || row.Typed(kColBib))
        SetFieldText(r.bib, sizeof r.bib, cells.bib);
    return r;
}

RegRecord EntryEdited(const TypedRow& row, const EntryBuffer& cells, int32_t startNr, const ShooterRecord& shooter)
{
    // Starts from the entry as loaded, so fields the row never shows stay as read.
    RegRecord e = row.entryRead;
    // Whether the row's shooter differs is judged against the loaded entry's number, not against
    // source.
    const bool otherShooter = startNr != row.entryRead.startNr;
    e.startNr = startNr;
    // Precedence for class and category: what was typed, then the new shooter's record, then the
    // loaded entry.
    if (row.Typed(kColClass))
        e.classNr = static_cast<uint8_t>(std::clamp(cells.classNr, 0, 255));
    else if (otherShooter)
        e.classNr = shooter.classNr;
    if (row.Typed(kColCategory))
        SetFieldText(e.category, sizeof e.category, cells.category);
    else if (otherShooter)
        SetFieldText(e.category, sizeof e.category, FieldText(shooter.category, sizeof shooter.category));
    if (row.Typed(kColPaid))
        e.paid = CTextUtil::ParseScaled(cells.paid, 2);
    if (row.Typed(kColStartScore))
        e.startScore = CTextUtil::ParseScaled(cells.startScore, 1);
    // Remarks are merged from three states: the entry as read, the bits the row was loaded with
    // and the bits the cells hold now.
    e.state = static_cast<int32_t>(
        MergeRemarkBits(static_cast<uint32_t>(row.entryRead.state), row.loaded.remarkBits, cells.remarkBits));
    return e;
}

}  // namespace results
