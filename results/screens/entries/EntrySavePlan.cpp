#include "results/screens/entries/EntrySavePlan.h"

#include "results/data/ResStrings.h"

namespace results {

EntrySavePlan PlanEntrySave(const EntrySaveFacts& f)
{
    using A = EntrySaveAction;
    EntrySavePlan plan;
    // A target without an entry gets one only with a name: a category or a
    // payment typed on an empty row must not take a start number.
    if (f.oldStart == 0 && f.name.empty())
        return plan;
    if (f.name.empty() && f.classNr == 0) {
        plan.action = A::Remove;
        plan.status = EntryStatus::Deleted;
        return plan;
    }
    if (f.newStart != 0 && f.newStart == f.oldStart && f.name == f.loadedName && f.club == f.loadedClub) {
        plan.action = A::Update;
        plan.startNr = f.newStart;
        plan.status = EntryStatus::Updated;
        return plan;
    }
    // A shooter picked by his number is that shooter, with or without a
    // club: there is nothing to ask, and no second record of him to make.
    if (f.newStart != 0 && f.numberHolds && !f.name.empty()) {
        plan.action = A::TakeKnown;
        plan.startNr = f.newStart;
        plan.clearLoaded = f.oldStart != f.newStart && f.oldStart != 0;
        plan.status = EntryStatus::Saved;
        return plan;
    }
    if (f.known != 0 && f.club != 0 && !f.name.empty()) {
        plan.action = A::TakeKnown;
        plan.startNr = f.known;
        plan.clearTyped = f.newStart != f.known && f.newStart != 0;
        plan.clearLoaded = f.oldStart != f.known && f.oldStart != f.newStart && f.oldStart != 0;
        plan.personAtLoaded = true;
        plan.status = plan.clearTyped || (f.oldStart != f.known && f.oldStart != f.newStart) ? EntryStatus::FoundKnown
                                                                                              : EntryStatus::Saved;
        return plan;
    }
    if (f.newStart != 0) {
        plan.action = A::Ask;
        return plan;
    }
    return AnswerEntrySave(f, IDS_BUTTON_NEW);
}

EntrySavePlan AnswerEntrySave(const EntrySaveFacts& f, int answer)
{
    using A = EntrySaveAction;
    EntrySavePlan plan;
    if (answer == IDS_BUTTON_CHANGE) {
        plan.action = A::Change;
        plan.startNr = f.newStart;
        plan.personAtLoaded = true;
        plan.status = EntryStatus::Updated;
    } else if (answer == IDS_BUTTON_NEW) {
        plan.action = A::New;
        plan.clearLoaded = f.oldStart != 0;
        plan.status = EntryStatus::SavedNew;
    } else {
        // Esc is no answer to change anything with.
        plan.action = A::Cancel;
        plan.status = EntryStatus::Cancelled;
    }
    return plan;
}

uint32_t MergeRemarkBits(uint32_t stored, uint32_t loaded, uint32_t edited)
{
    const uint32_t changed = loaded ^ edited;
    return (stored & ~changed) | (edited & changed);
}

}  // namespace results
