#pragma once
// What the start list tells the user in the status bar, and how long it
// stays: a text shown stays over two row changes and goes with the third.
#include "platform/files/WriteRefusals.h"
#include "results/screens/entries/EntrySavePlan.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace results {

// Windows-1252; empty for EntryStatus::None.
std::string EntryStatusText(EntryStatus status);
std::string TextGoToEntries();       // an edit outside the entries tab
std::string TextRelayLocked();       // an edit of a relay locked for entries
std::string TextEntryWriteFailed();  // the entry file would not take the row
// The box of it: the file, and what was stored.
std::string TextEntryWriteFailed(const std::string& file, bool shooterWritten);
// The same for writes the disk or the system refused: each file with why.
std::string TextEntryRefused(const std::vector<platform::WriteRefusal>& refused, bool shooterWritten);
// The row stored, but a file it also changes (the person register, the
// ranks of a number let go) refused: which and why.
std::string TextEntryStoredNotAll(const std::vector<platform::WriteRefusal>& refused);
std::string TextNoStartNumber();     // the sequence gave no new number
// ... because the number's file could not be written: which and why.
std::string TextNoStartNumber(const std::vector<platform::WriteRefusal>& refused);
// The question when another computer saved the target after the row being
// typed was loaded: the target and the name it saved there (empty when it
// emptied the target).
std::string TextSavedElsewhere(int target, const std::string& savedName);
// ... when it changed cells of the row's entry or shooter that were typed
// here too: each cell's caption and what it holds now.
std::string TextSavedElsewhere(int target, const std::vector<std::pair<std::string, std::string>>& cells);
// A start number typed in the number column that the event cannot take:
// the competition has no shooter of that number (name empty), or his class
// (its name, empty for none) is not one of the event's.
std::string TextStartNumberNotHere(const std::string& startNr, const std::string& name, const std::string& className);
// The question before a shooter the event has at another place already is
// entered again: who, and where the event has him.
std::string TextAskEnterAgain(int32_t startNr, const std::string& name, int relayNumber, int target);

class StatusCountdown {
public:
    // A text was shown.
    void Shown() { m_left = 2; }
    // A row change: true when the text is to be cleared now.
    bool Tick()
    {
        if (m_left == 0)
            return true;
        --m_left;
        return false;
    }
    int Left() const { return m_left; }

private:
    int m_left = 0;
};

}  // namespace results
