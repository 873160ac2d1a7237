#pragma once
// The shooting programs a stand of a new competition can be given, by
// organisation type, and what choosing one decides: the value system of its
// first series, the value-system text the page shows, whether a final may
// follow and which series that final is, and how many rows the value-system
// dialog shows for it. A program's number is its index in the list, 0 "Tom"
// (none). The event page and the value-system dialog read these tables; the
// event's real series are made later from the program number.
#include <array>
#include <cstdint>
#include <span>

namespace results {

// One byte per series from the first, each a value-system code or
// kValueSystemDefault.
inline constexpr int kProgramSeriesBytes = 100;
using SeriesValueSystems = std::array<uint8_t, kProgramSeriesBytes>;

inline constexpr int kProgramNone = 0;           // "Tom"
inline constexpr int kProgramFieldPistol = 15;   // stations only (types 2 and 6)
inline constexpr int kProgramFieldPoints = 16;   // stations, then ranking stations

// The program list's items for the organisation type, "Tom" first; other
// types have "Tom" alone. Windows-1252.
std::span<const char* const> ProgramNames(int orgType);

// The stations of a field pistol program as the page holds them.
struct StationCounts {
    int stations = 0;
    int ranking = 0;
};

// What choosing a program did besides the value-system bytes.
struct ProgramOutcome {
    int textCode = -1;      // the value system named as the text; -1 leaves the text
    bool finalOff = false;  // the program has no final: the flag cleared, the box disabled
};

// Sets the value-system bytes that the program's row names (bytes it does
// not name keep theirs) and tells the text and the final. Field pistol takes
// its series from the counts, which should be held first (HoldStations).
ProgramOutcome ApplyProgram(int orgType, int program, StationCounts counts, SeriesValueSystems& bytes);
// The value-system text the page opens with for the program: the row's,
// except that a stand of type 3 without a program already names the field
// value system its programs mostly use.
int SetUpTextCode(int orgType, int program);
// Whether the program takes its series from the station count, and from the
// ranking-station count after them.
bool UsesStations(int orgType, int program);
bool UsesRankingStations(int orgType, int program);
// The counts held within the 100 series bytes: stations first, and for a
// program with ranking stations those in what is left.
StationCounts HoldStations(int orgType, int program, StationCounts counts);
// How many series bytes the program sets with these counts.
int ProgramSeriesCount(int orgType, int program, StationCounts counts);

// A final asked for a program of type 1 that never ends in one.
bool RefusesFinal(int orgType, int program);
// For types 2 and 6: the series (from 1) that a final after the program
// shoots, 0 when the program has none to add.
int FinalSeries(int orgType, int program);

// The value-system dialog's rows for a program: how many, and the word each
// row is numbered after (a string id).
struct ValueSystemRows {
    int rows = 0;
    int wordId = 0;
};
// givenRows is what the page passes: the stations of field pistol, else 0.
// Types 2 and 6 count by the page's program numbers; a type or program that
// the row table does not know shows givenRows, or when that is 0 the
// number of series bytes the program sets.
ValueSystemRows ValueSystemRowsFor(int orgType, int program, int givenRows);

}  // namespace results
