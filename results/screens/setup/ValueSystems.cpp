/*
 * Names the value systems from the string table and gives each system's limit on shots per series.
 */
#include "results/screens/setup/ValueSystems.h"

#include "results/data/ResStrings.h"

namespace results {

std::string ValueSystemName(int code)
{
    // A code outside the table gives an empty name, with no string lookup.
    if (code < 0 || code >= kValueSystemCount)
        return {};
    return ResString(IDS_VALUE_SYSTEM_FIRST + code);
}

int MaxShotsPerSeries(int code)
{
    switch (code) {
    case kValueSystemField:
    case kValueSystemFieldHits: return 6;
    case kValueSystemTime:
    case kValueSystemPoints:
    case kValueSystemHits: return 99;
    default: return 10;
    }
}

}  // namespace results
