#pragma once
// What the press list form shows and writes: a row for each class of each
// class prize list of every event, each combined list, and each team
// shooting, with whether it is in the press list and how many places it
// gives. Each row's settings live in its own event's prize settings (or the
// team settings), whatever event the tree shows.
#include <cstdint>
#include <string>
#include <vector>

namespace results {

class CCompetition;

struct PressRow {
    enum Kind { ClassList, Group, Team };
    Kind kind = ClassList;
    int event = 0;    // 0 for a team shooting
    int list = 0;     // class prize list, combined list or team shooting
    int classNr = 0;  // a class prize list's class
    std::string eventName;
    std::string label;
    // The row's item data: e << 24 | p << 8 | c, e << 24 | 0x10000 | g << 8,
    // or (0x80 | t) << 24 | t << 8.
    uint32_t Key() const;
};

// Every row of the competition, events in number order, then the team
// shootings. Reads each event's prize settings afresh.
std::vector<PressRow> PressRows(CCompetition& comp);

// "Aktiv" (0/1) and the number of places (99: all) of a row.
int PressActive(CCompetition& comp, const PressRow& row);
int PressPlaces(CCompetition& comp, const PressRow& row);
// The four cells (PressColumn order).
std::vector<std::string> PressCells(CCompetition& comp, const PressRow& row);

// A tick of "Aktiv": the stored value inverted. 0 or the file's failure.
int TogglePressActive(CCompetition& comp, const PressRow& row);
// The places typed: blanks trimmed, at most 30 characters, read as a whole
// number (a text without digits is 0). 0 or the file's failure.
int StorePressPlaces(CCompetition& comp, const PressRow& row, const std::string& text);

}  // namespace results
