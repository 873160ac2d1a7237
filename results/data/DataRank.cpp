/*
 * Keeps the prize screens' per-shooter decisions in a file of 64-byte records, found by walking
 * the record cache for a match on list kind, list, class and start number. FindIndex is the shared
 * search and leaves its match in m_record: Find copies that record out, and Put overwrites the
 * record at the found position or appends a new one. ClearShooter walks every record of one start
 * number and zeroes each one from the gift field to the end. Until Open succeeds, every walk sees
 * no records.
 */
#include "results/data/DataRank.h"

#include "results/data/DataFileOpen.h"

#include <cstring>

namespace results {

CDataRank::CDataRank() = default;

CDataRank::~CDataRank()
{
    if (m_open)
        m_file.Close();
}

int CDataRank::Open(const std::string& path, FileAccess access)
{
    if (!m_open)
        m_open = OpenDataFile(m_file, path, kLayout, {}, access) == OpenOutcome::Opened;
    // The refresh also runs when the file was already open, so each call to Open refreshes the
    // cache again.
    if (m_open)
        RefreshDataFile(m_file, kLayout, 1);
    return 0;
}

int CDataRank::FindIndex(int listKind, int list, int classNr, int32_t startNr)
{
    // When the file is not open the count is 0, so the loop never reads from m_file.
    int count = m_open ? m_file.GetRecCount() : 0;
    for (int n = 1; n <= count; ++n) {
        if (m_file.ReadRec(n, &m_record) != 0)
            continue;
        // The casts compare only as many bytes as the record stores: a listKind of 266 becomes 10
        // and matches a class prize list.
        if (m_record.listKind == static_cast<uint8_t>(listKind) && m_record.list == list &&
            m_record.classNr == static_cast<uint8_t>(classNr) && m_record.startNr == startNr)
            return n;
    }
    // Record numbers start at 1, so 0 means no match. With duplicate keys, the first record in
    // file order wins.
    return 0;
}

int CDataRank::Find(int listKind, int list, int classNr, int32_t startNr, RankRecord& out)
{
    if (FindIndex(listKind, list, classNr, startNr) > 0) {
        // m_record still holds the record that FindIndex matched.
        out = m_record;
        return 0;
    }
    out = UnmarkedRank(listKind, list, classNr, startNr);
    return -1;
}

int CDataRank::Put(int listKind, int list, int classNr, int32_t startNr, const RankRecord& record)
{
    if (!m_open)
        return -1;
    int n = FindIndex(listKind, list, classNr, startNr);
    if (n > 0)
        return m_file.WriteRec(n, &record);
    int added = 0;
    // AddRec puts the new record's number into added, which Put does not pass on.
    return m_file.AddRec(added, &record);
}

int CDataRank::ClearShooter(int32_t startNr)
{
    int count = m_open ? m_file.GetRecCount() : 0;
    for (int n = 1; n <= count; ++n) {
        if (m_file.ReadRec(n, &m_record) != 0 || m_record.startNr != startNr)
            continue;
        // Zeroes the 24 bytes from offset 40 to 63, which are gift, shootOff and zero. rankText
        // (bytes 8 to 39) and the key are kept.
        std::memset(reinterpret_cast<char*>(&m_record) + offsetof(RankRecord, gift), 0,
                    sizeof m_record - offsetof(RankRecord, gift));
        m_file.WriteRec(n, &m_record);
    }
    return -1;
}

}  // namespace results
