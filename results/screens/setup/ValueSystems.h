#pragma once
// The value systems a series is scored by (stored as its series type 0..11)
// and what they allow: their names come from the string table, 14000 + code.
#include "results/values/ValueSystems.h"

#include <string>

namespace results {

// The value systems' vocabulary is the card's (results/values/); these are
// its names in the setup screens.
inline constexpr int kValueSystemCount = values::kTypeCount;
inline constexpr int kValueSystemIssfDecimal = values::kTypeIssfDecimal;
inline constexpr int kValueSystemDfs = values::kTypeDfs;
inline constexpr int kValueSystemMoose = values::kTypeMoose;
inline constexpr int kValueSystemField = values::kTypeField;
inline constexpr int kValueSystemFieldHits = values::kTypeFieldHits;
inline constexpr int kValueSystemTime = values::kTypeTime;
inline constexpr int kValueSystemPoints = values::kTypePoints;
inline constexpr int kValueSystemHits = values::kTypeHits;
// A value-system byte of a program about to be created that the program's
// own default fills.
inline constexpr unsigned char kValueSystemDefault = 0xFF;

// "ISSF Heltall" ... in Windows-1252; empty for a code outside 0..11.
std::string ValueSystemName(int code);
// The most shots a series of this value system may have: 6 for the field
// systems, 99 (no limit but the spin's) for time, points and hits, else 10.
int MaxShotsPerSeries(int code);

}  // namespace results
