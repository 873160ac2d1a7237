#pragma once
// The program's own clipboard for one shooter's entry, one for the whole
// run. Copy, cut and paste on the start list go through its first entry;
// the find dialog keeps the place it chose in the second, and the swap of
// two entries uses that one as scratch space. Names only: a shooter's
// results never travel with an entry.
#include <cstdint>
#include <string>

namespace results {

struct ClipboardEntry {
    bool valid = false;  // holds a shooter
    int event = 0;
    int relay = 0;       // relay index of the place it came from
    int target = 0;
    int32_t startNr = 0;
    std::string bib;
    std::string name;
    int club = 0;
    int classNr = 0;
    std::string category;
    int32_t paid = 0;        // hundredths
    int32_t startScore = 0;  // tenths
    uint32_t remarkBits = 0;
    std::string comment;     // Windows-1252, as the entry holds it
};

class CShooterClipboard {
public:
    CShooterClipboard() = default;
    virtual ~CShooterClipboard() = default;

    ClipboardEntry& First() { return m_first; }
    ClipboardEntry& Second() { return m_second; }
    // Paste is offered only while the first entry holds a shooter.
    bool CanPaste() const { return m_first.valid; }
    void EmptyFirst() { m_first = ClipboardEntry{}; }

private:
    ClipboardEntry m_first;
    ClipboardEntry m_second;
};

}  // namespace results
