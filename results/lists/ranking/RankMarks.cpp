#include "results/lists/ranking/RankMarks.h"

#include <climits>
#include <cstdint>

namespace results {
namespace {

// The four fields that find a record, as the record stores them.
uint64_t Key(uint8_t listKind, int16_t list, uint8_t classNr, int32_t startNr)
{
    return uint64_t{listKind} | uint64_t{static_cast<uint16_t>(list)} << 8 | uint64_t{classNr} << 24 |
           uint64_t{static_cast<uint32_t>(startNr)} << 32;
}

}  // namespace

RankMarks::RankMarks(CDataRank& ranks)
{
    CBVFileEx& file = ranks.File();
    const int count = ranks.IsOpen() ? file.GetRecCount() : 0;
    for (int n = 1; n <= count; ++n) {
        RankRecord record{};
        if (file.ReadRec(n, &record) == 0)
            m_first.try_emplace(Key(record.listKind, record.list, record.classNr, record.startNr), record);
    }
}

int RankMarks::Find(int listKind, int list, int classNr, int32_t startNr, RankRecord& out) const
{
    // A list number the record cannot hold finds nothing, as in the file.
    if (list >= INT16_MIN && list <= INT16_MAX) {
        const auto it = m_first.find(
            Key(static_cast<uint8_t>(listKind), static_cast<int16_t>(list), static_cast<uint8_t>(classNr), startNr));
        if (it != m_first.end()) {
            out = it->second;
            return 0;
        }
    }
    out = UnmarkedRank(listKind, list, classNr, startNr);
    return -1;
}

}  // namespace results
