#pragma once
// One row of the start list while it is edited: the values of its cells as
// the user left them, and the same row as it was loaded, which a save
// compares with. Start numbers are 32-bit all the way.
#include <cstdint>
#include <string>

class CBVConfig;

namespace results {

struct EntryBuffer {
    int32_t startNr = 0;
    std::string bib;
    std::string name;
    int club = 0;
    int classNr = -1;  // -1: none loaded (the target had no entry)
    std::string category;
    std::string paid;        // as typed, hundredths when parsed
    std::string startScore;  // as typed, tenths when parsed
    std::string remarks;     // the letters shown
    uint32_t remarkBits = 0;
};

// A row's cells as the grid shows them, whether from the edit buffer or
// from the files.
struct EntryRowValues {
    int target = 0;
    int32_t startNr = 0;
    std::string bib;
    std::string name;
    std::string clubName;
    std::string className;
    std::string category;
    int paid = 0;        // hundredths
    int startScore = 0;  // tenths
    std::string remarks;
};

// The text of one cell (columns 0..9); amounts of 0 show empty.
std::string EntryCellText(const EntryRowValues& row, int column);

// An amount kept in hundredths or tenths as the user reads it: "12.50",
// "-0.5".
std::string ScaledText(int value, int decimals);

// The codes of the remarks whose bits are set (bit i - 1 for remark i, as
// the import and the lists keep them), joined by ",".
std::string RemarkLetters(CBVConfig& comp, uint32_t bits);

}  // namespace results
