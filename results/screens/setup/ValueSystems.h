#pragma once
// The value systems a series is scored by (stored as its series type 0..11)
// and what they allow: their names come from the string table, 14000 + code.
#include <string>

namespace results {

inline constexpr int kValueSystemCount = 12;
inline constexpr int kValueSystemIssfDecimal = 1;
inline constexpr int kValueSystemDfs = 2;
inline constexpr int kValueSystemMoose = 4;
inline constexpr int kValueSystemField = 7;        // hits and inner hits
inline constexpr int kValueSystemFieldHits = 8;
inline constexpr int kValueSystemTime = 9;
inline constexpr int kValueSystemPoints = 10;      // ranking stations of field pistol
inline constexpr int kValueSystemHits = 11;
// A value-system byte of a program about to be created that the program's
// own default fills.
inline constexpr unsigned char kValueSystemDefault = 0xFF;

// "ISSF Heltall" ... in Windows-1252; empty for a code outside 0..11.
std::string ValueSystemName(int code);
// The most shots a series of this value system may have: 6 for the field
// systems, 99 (no limit but the spin's) for time, points and hits, else 10.
int MaxShotsPerSeries(int code);

}  // namespace results
