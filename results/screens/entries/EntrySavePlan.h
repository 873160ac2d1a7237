#pragma once
// What a save of one start-list row does, decided from plain facts: the row
// as loaded and as edited, and the shooter the competition already knows
// under the edited name and club. The writing itself is EntryStore's.
#include <cstdint>
#include <string>

namespace results {

struct EntrySaveFacts {
    int32_t newStart = 0;  // the edited row's start number
    int32_t oldStart = 0;  // as loaded; 0 when the target had no entry
    std::string name;
    std::string loadedName;
    int club = 0;
    int loadedClub = 0;
    int classNr = 0;       // edited; -1 when none was ever loaded
    int32_t known = 0;     // the shooter with this name in this club, 0 none
    // The competition's shooter under newStart has this very name and club:
    // the row holds him as picked by his number.
    bool numberHolds = false;
};

enum class EntrySaveAction {
    Nothing,    // an empty target left without a name: nothing is written
    Remove,     // the entry is emptied
    Update,     // the same shooter under the same number
    TakeKnown,  // the row takes the number of the known shooter (or of the one picked by number)
    Ask,        // another shooter's number: new number, change, or cancel
    New,        // a new number from the competition's sequence
    Change,     // the shooter under the typed number is changed
    Cancel,     // nothing is written
};

enum class EntryStatus { None, Deleted, Updated, Saved, FoundKnown, SavedNew, Cancelled };

struct EntrySavePlan {
    EntrySaveAction action = EntrySaveAction::Nothing;
    // The number written under (Update, TakeKnown, Change); New takes its own.
    int32_t startNr = 0;
    // TakeKnown: the typed number's shooter record goes when no other entry has it.
    bool clearTyped = false;
    // The loaded number's ranks (no other entry in the event) and shooter
    // record (no entry anywhere) go.
    bool clearLoaded = false;
    // The person register's record of the loaded name and club is the one
    // rewritten when the edited name and club are not in it.
    bool personAtLoaded = false;
    EntryStatus status = EntryStatus::None;
};

EntrySavePlan PlanEntrySave(const EntrySaveFacts& facts);

// The answer to the question of an Ask plan, by the pressed button's string
// id (0 when the box was closed without one, which cancels).
EntrySavePlan AnswerEntrySave(const EntrySaveFacts& facts, int answer);

// The remark bits to store: the bits the user changed on the row, on the
// bits the file holds now; the bits the import set meanwhile stay.
uint32_t MergeRemarkBits(uint32_t stored, uint32_t loaded, uint32_t edited);

}  // namespace results
