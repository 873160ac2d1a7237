#pragma once
// What the prize screens decided per shooter and prize list of an event
// (its rank file: rank text, gift mark, shoot-off place), read once for a
// list from the records the list context caught up with, and found per
// shooter in memory. A list of thousands of shooters then neither asks the
// file for its change counter nor walks its records once per shooter.
#include "results/data/DataRank.h"

#include <cstdint>
#include <unordered_map>

namespace results {

class RankMarks {
public:
    // Reads every record of the event's rank file as its cache holds it.
    explicit RankMarks(CDataRank& ranks);

    // As CDataRank::Find: 0 with the first record of the four fields, or
    // -1 with a record of zeros but for the four fields asked for.
    int Find(int listKind, int list, int classNr, int32_t startNr, RankRecord& out) const;

private:
    std::unordered_map<uint64_t, RankRecord> m_first;
};

}  // namespace results
