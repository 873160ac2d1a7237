#pragma once
// Two entries of one event change places: the shooters move, the results
// stay with the targets. Each place is rewritten on its record as the file
// holds it, and a failed second write puts the first place back, so no
// shooter is ever lost or entered twice.
#include "platform/files/WriteRefusals.h"
#include "results/screens/entries/EntryStore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace results {

class CCompetition;
struct RegRecord;

enum class SwapRefusal {
    None,
    NothingChosen,  // no place here, no entry here, or no row found
    OtherEvent,
    SamePlace,
    RelayLocked,    // either relay is locked for entries
};

// Windows-1252; empty for None.
std::string SwapRefusalText(SwapRefusal refusal);

// One side of a swap as the question names it.
struct SwapSide {
    EntryPlace place;
    int relayNumber = 0;
    int32_t startNr = 0;
    std::string name;
};

struct SwapCheck {
    SwapRefusal refusal = SwapRefusal::None;
    SwapSide here;
    SwapSide found;
};

// Whether the found registration (event, relay number, target) can change
// places with the entry at the navigation's place of the current event.
SwapCheck CheckSwap(CCompetition& comp, int foundEvent, int foundRelayNumber, int foundTarget);

// The query box's text: both places and both names.
std::string SwapQuestion(const SwapCheck& check);

// Rewrites the entry at a place through `fill`; false when it was not written.
using EntryWriter = std::function<bool(const EntryPlace&, const std::function<void(RegRecord&)>&)>;

enum class SwapOutcome {
    Swapped,
    Locked,         // a relay was locked meanwhile: nothing changed
    Missing,        // a place lost its entry meanwhile: nothing changed
    NotWritten,     // the first place would not take the write: nothing changed
    PutBack,        // the second would not: the first holds what it held again
    PutBackFailed,  // neither the second write nor the putting back went through
};

// The entries at a and b (of one event) change places. The write is the
// store's (CEntryStore::WriteEntry) unless a test gives its own.
SwapOutcome SwapEntries(CCompetition& comp, const EntryPlace& a, const EntryPlace& b, const EntryWriter& write);

// The box of a swap the entry file would not take (NotWritten, PutBack,
// PutBackFailed): each file the disk or the system refused, with why, then
// what stands. Windows-1252.
std::string SwapNotWrittenText(SwapOutcome outcome, const std::vector<platform::WriteRefusal>& refused);

}  // namespace results
