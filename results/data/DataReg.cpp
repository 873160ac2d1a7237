/*
 * Reads and changes the entries file, in which each record is one relay and target place holding a
 * start number. Look-ups by shooter walk the cache in record order and use m_record as scratch
 * space. Look-ups by place go through the file's key. Update wraps its read, change and write in
 * CheckOpen, Lock and CheckClose, so that the change starts from what the file holds at that
 * moment.
 */
#include "results/data/DataReg.h"

#include "results/data/DataFileOpen.h"

namespace results {

CDataReg::CDataReg() : m_file(std::make_unique<CBVFileEx>()) {}

CDataReg::~CDataReg() = default;

int CDataReg::Open(const std::string& path, FileAccess access)
{
    if (!m_open)
        m_open = OpenDataFile(*m_file, path, kLayout, {}, access) == OpenOutcome::Opened;
    // Returns the refresh's own result rather than a fixed 0.
    return m_open ? RefreshDataFile(*m_file, kLayout, 1) : -1;
}

int CDataReg::NextEntry(int32_t startNr, int& relay, int& target, int& classNr)
{
    // A closed file gives a count of 0, so the search returns 1.
    int count = m_open ? m_file->GetRecCount() : 0;
    for (int n = 1; n <= count; ++n) {
        if (m_file->ReadRec(n, &m_record) != 0 || m_record.startNr != startNr)
            continue;
        // Strictly after in relay-then-target order. From (1, 3), an entry at (1, 4) or (2, 1)
        // qualifies, but (1, 3) and (1, 2) do not.
        if (m_record.relay > relay || (m_record.relay == relay && m_record.target > target)) {
            relay = m_record.relay;
            target = m_record.target;
            classNr = m_record.classNr;
            return 0;
        }
    }
    return 1;
}

int CDataReg::FindShooter(int32_t startNr, int& relay, int& target)
{
    int count = m_open ? m_file->GetRecCount() : 0;
    for (int n = 1; n <= count; ++n) {
        if (m_file->ReadRec(n, &m_record) == 0 && m_record.startNr == startNr) {
            relay = m_record.relay;
            target = m_record.target;
            return 0;
        }
    }
    return 1;
}

int CDataReg::GetStartScore(int32_t startNr)
{
    int relay = 0, target = 0;
    // The start score is read from m_record, which FindShooter left holding the shooter's first
    // entry.
    return FindShooter(startNr, relay, target) == 0 ? m_record.startScore : 0;
}

bool CDataReg::Read(int relay, int target, RegRecord& record)
{
    // The record is zeroed and given its key before ReadRecKey, so when no entry is found the
    // caller still gets zeros plus the key.
    record = {};
    record.relay = static_cast<int16_t>(relay);
    record.target = static_cast<int16_t>(target);
    return m_open && m_file->ReadRecKey(&record) == 0;
}

bool CDataReg::Update(int relay, int target, const std::function<bool(RegRecord& entry, bool found)>& change)
{
    if (!m_open || m_file->CheckOpen() != 0)
        return false;
    // A failed lock still goes through CheckClose, so it undoes the CheckOpen above.
    if (m_file->Lock() != 0) {
        m_file->CheckClose(0);
        return false;
    }
    // The cache may hold the file as it was before another writer's change.
    m_file->CacheVerify(0);
    RegRecord entry{};
    entry.relay = static_cast<int16_t>(relay);
    entry.target = static_cast<int16_t>(target);
    const bool found = m_file->ReadRecKey(&entry) == 0;
    if (!found) {
        // The entry is rebuilt after a miss, so the change sees zeros plus the key whatever the
        // failed read left in it.
        entry = {};
        entry.relay = static_cast<int16_t>(relay);
        entry.target = static_cast<int16_t>(target);
    }
    bool written = false;
    if (change(entry, found)) {
        // The key is the place being changed, whatever the change did to it.
        entry.relay = static_cast<int16_t>(relay);
        entry.target = static_cast<int16_t>(target);
        written = m_file->WriteRecKey(&entry) == 0;
    }
    // The write reaches the other programs only with the lock's release.
    return m_file->CheckClose(0) == 0 && written;
}

}  // namespace results
