#pragma once
// The files the range control and BVRes share in the exchange folder, and
// the kinds of exchange an event of BVRes takes part in: every name, section
// and key of them is spelt here once, and every program reads and writes
// them through these.
//
//   <prefix>R<relay><lane>.txt  a shooter's result file: the range control
//                               writes the target and the series shot, BVRes
//                               the start number of the shooter it placed
//                               there; the display reads the start number
//   N<start number>.txt         a shooter's name file, written by BVRes and
//                               read by the range control and the display
//   Sponsor.txt                 the text each lane shows, by event prefix
//   <prefix>-XX-s.<relay>       a relay's names in fixed columns (Q-NET)
//
// The range control writes the fixed letters of these names in lower case
// and BVRes in upper case, as each always has; names in the exchange folder
// are found without regard to case, so each reads the other's files.
#include "foundation/files/BVIniFile.h"

#include <string>
#include <string_view>

// What an event of BVRes exchanges its shooters and results with, in the
// order of the exchange form's radio group.
enum ExchangeType : int {
    kExchangeNoneType = 0,
    kExchangeBv2000 = 1,  // the range control's result and name files
    kExchangeQnet = 2,    // Q-NET: a line file of results per relay, the names in fixed columns
    kExchangeSius = 3,
    kExchangeKmeType = 4,  // the KME system's start list and result files
};

namespace ExchangeFiles {

// The case of a name's fixed letters after its numbers: lower as the range
// control writes them, upper as BVRes's worker does.
enum class Suffix { Lower, Upper };

// ---- a shooter's result file ------------------------------------------------
// "<prefix>R<relay, 3 digits><lane, 2 digits>.txt"; in start-number mode the
// range control names it "<prefix>R<start number, 5 digits>.txt".
std::string ResultFileName(std::string_view prefix, int relay, int lane, Suffix suffix = Suffix::Lower);
std::string ResultFileNameByStart(std::string_view prefix, int startNr);

inline constexpr IniKey kStartNr{"Def", "StartNr"};          // BVRes's: the shooter on the lane
inline constexpr IniKey kTarget{"Def", "Target"};            // the target type's name
inline constexpr IniKey kTargetId{"Def", "TargetID"};        // the target type's code
inline constexpr IniKey kTargetIdDef{"Def", "TargetIDDef"};  // of the combined target 29: how its series split
// The series shot, one line of each per series of the exchange: the values
// in tenths, the x and y positions and the times, blank-separated.
inline constexpr std::string_view kSeriesSection = "Res";
std::string SeriesKey(int series);      // "Ser<n>"
std::string SeriesXKey(int series);     // "X<n>"
std::string SeriesYKey(int series);     // "Y<n>"
std::string SeriesTimeKey(int series);  // "T<n>"
// True for a key of a series line: Ser<n>, X<n>, Y<n> or T<n>, any case.
bool IsSeriesLineKey(std::string_view key);
inline constexpr IniKey kState{"Notes", "State"};  // the card's result state, 1..4; 0 none
inline constexpr IniKey kComments{"Notes", "Comments"};

// ---- a shooter's name file ----------------------------------------------------
// "N<start number, 5 digits>.txt": the shooter's own values, and those of
// the event under its prefix as the section.
std::string NameFileName(int startNr, Suffix suffix = Suffix::Lower);

inline constexpr IniKey kShooterName{"Shooter", "Name"};
inline constexpr IniKey kShooterClub{"Shooter", "Club"};
inline constexpr IniKey kShooterClass{"Shooter", "Class"};
inline constexpr IniKey kShooterCategory{"Shooter", "Cat"};
inline IniKey EventClass(std::string_view prefix) { return {prefix, "Class"}; }
inline IniKey EventCategory(std::string_view prefix) { return {prefix, "Cat"}; }
// The shooter's start score in the event, with two decimals.
inline IniKey EventStartScore(std::string_view prefix) { return {prefix, "Start"}; }

// ---- the lanes' texts -----------------------------------------------------------
// "Sponsor.txt": under the event's prefix, "Lane<n>" for every lane.
std::string SponsorFileName(Suffix suffix = Suffix::Lower);
std::string LaneTextKey(int lane);

// ---- a relay's names in fixed columns ---------------------------------------
// "<prefix>-XX-s.<relay, 3 digits>".
std::string NameColumnFileName(std::string_view prefix, int relay, Suffix suffix = Suffix::Lower);

}  // namespace ExchangeFiles
