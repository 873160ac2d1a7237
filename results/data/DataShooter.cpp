/*
 * Keeps shooter records keyed by start number, with a case-insensitive index of name and club kept
 * beside the file's cache. Every getter goes through Read, the keyed look-up. Put looks the name
 * up with FindByName, which rebuilds the index whenever the record count or change counter has
 * moved, and then calls PutLookedUp. PutLookedUp writes under a CWriteBracket, skips records that
 * are unchanged, and updates the index when it was current before the write. An m_indexedCount of
 * -1 marks the index as stale; Open, Close and Abandon set it.
 */
#include "results/data/DataShooter.h"

#include "foundation/files/BVLog.h"
#include "foundation/files/WriteBracket.h"
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "results/data/DataFileOpen.h"

#include <algorithm>
#include <cstring>

namespace results {

CDataShooter::CDataShooter() : m_file(std::make_unique<CBVFileEx>()) {}

CDataShooter::~CDataShooter() = default;

int CDataShooter::Open(const std::string& path, FileAccess access)
{
    if (!m_open) {
        // A fresh open may be of another file, so the index from before is dropped.
        m_indexedCount = -1;
        m_open = OpenDataFile(*m_file, path, kLayout, &CDataShooter::Convert, access) == OpenOutcome::Opened;
    }
    if (!m_open)
        return 1;
    // The refresh's result is not checked: an open file always returns 0.
    RefreshDataFile(*m_file, kLayout, 1);
    return 0;
}

void CDataShooter::Close()
{
    m_file->Close();
    m_open = 0;
    // With -1, the next FindByName rebuilds the index.
    m_indexedCount = -1;
}

void CDataShooter::Convert(CBVFileEx& file)
{
    int count = file.GetRecCount();
    for (int n = 1; n <= count; ++n) {
        ShooterRecord record;
        if (file.ReadRec(n, &record) != 0)
            continue;
        // Only the bib is emptied; every other field keeps what the conversion left in it. Records
        // that cannot be read are skipped.
        std::memset(record.bib, 0, sizeof record.bib);
        file.WriteRec(n, &record);
    }
}

bool CDataShooter::Read(int32_t startNr, ShooterRecord& record)
{
    record = {};
    record.startNr = startNr;
    // Start number 0 is never stored, so it is not looked up. The key is set before ReadRecKey,
    // which looks the record up by it.
    return m_open && startNr != 0 && m_file->ReadRecKey(&record) == 0;
}

std::string CDataShooter::GetName(int32_t startNr)
{
    ShooterRecord r;
    return Read(startNr, r) ? FieldText(r.name, sizeof r.name) : std::string();
}

std::string CDataShooter::GetText(int32_t startNr)
{
    ShooterRecord r;
    return Read(startNr, r) ? FieldText(r.category, sizeof r.category) : std::string();
}

int CDataShooter::GetClub(int32_t startNr)
{
    ShooterRecord r;
    return Read(startNr, r) ? r.club : 0;
}

int CDataShooter::GetClass(int32_t startNr)
{
    ShooterRecord r;
    return Read(startNr, r) ? r.classNr : 0;
}

std::string CDataShooter::GetBibNr(int32_t startNr)
{
    ShooterRecord r;
    if (!Read(startNr, r))
        return {};
    std::string bib = FieldText(r.bib, sizeof r.bib);
    // A bib longer than kMaxBib gives an empty text: a 31-character bib in the 82-byte field
    // returns "".
    return bib.size() <= kMaxBib ? bib : std::string();
}

int CDataShooter::Put(int32_t startNr, const std::string& bib, const std::string& name, int club, int classNr,
                      const std::string& category)
{
    // The name looked up only for a record that will be written.
    const bool looksUp = startNr != 0 && m_open && club != 0 && !name.empty();
    // When no look-up is made, holder is 0, which also keeps PutLookedUp from logging.
    return PutLookedUp(startNr, bib, name, club, classNr, category, looksUp ? FindByName(name, club) : 0);
}

int CDataShooter::PutLookedUp(int32_t startNr, const std::string& bib, const std::string& name, int club,
                              int classNr, const std::string& category, int32_t holder)
{
    if (startNr == 0)
        return 0;
    if (!m_open)
        return -1;
    // The log is written only when the name and club belong to another start number. The record is
    // still written.
    if (club != 0 && !name.empty() && holder != 0 && holder != startNr)
        BV_LOG(ProgramLog(), 90, "Shooter already in DB with different startnr");
    // The record is compared with the file and written under one lock: a
    // record stored again as the file holds it is not written, so that the
    // change counter stays and the programs reading the file do not load it
    // again for nothing.
    CWriteBracket hold(*m_file);
    if (hold.Held())
        m_file->CacheVerify(0);
    // The name index follows this write when it was current before it.
    const int countBefore = m_file->GetRecCount();
    // Both values are taken before the write. The index counts as current only when they match
    // what IndexNames or the last write recorded.
    const bool indexed = countBefore == m_indexedCount && m_file->Header().changeCounter == m_indexedCounter;
    ShooterRecord before{};
    const bool existed = Read(startNr, before);
    // Built from zeros, so the reserved bytes and the padding after each text are 0. The memcmp
    // below depends on this to find an unchanged record.
    ShooterRecord r{};
    r.startNr = startNr;
    SetFieldText(r.name, sizeof r.name, name);
    r.club = static_cast<int16_t>(club);
    r.classNr = static_cast<uint8_t>(classNr);
    SetFieldText(r.category, sizeof r.category, category);
    SetFieldText(r.bib, sizeof r.bib, bib);
    // An unchanged record returns 0 without a write, and the stored callback is not told.
    if (hold.Held() && existed && std::memcmp(&before, &r, sizeof r) == 0)
        return 0;
    int rc = m_file->WriteRecKey(&r);
    if (hold.Held() && hold.Finish() != 0)
        rc = rc != 0 ? rc : -1;
    if (rc == 0 && indexed) {
        // Same name means equal without regard to case and in the same club. Only then does the
        // existing index key still point to this number.
        const bool sameName = existed && before.club == r.club &&
                              CTextUtil::CompareNoCase(FieldText(before.name, sizeof before.name),
                                                       FieldText(r.name, sizeof r.name)) == 0;
        if (!existed || sameName) {
            // try_emplace keeps an earlier holder of the same name and club. The count and counter
            // are taken after the write, so the next FindByName finds the index current.
            m_byName.try_emplace({FieldText(r.name, sizeof r.name), r.club}, startNr);
            m_indexedCount = m_file->GetRecCount();
            m_indexedCounter = m_file->Header().changeCounter;
        } else {
            m_indexedCount = -1;  // a number given another name: made again when asked
        }
    }
    // The callback hears only of records that were actually written.
    if (rc == 0 && m_stored)
        m_stored(startNr);
    return rc;
}

void CDataShooter::Abandon()
{
    m_file->Abandon();
    // The index may hold names from writes that were just dropped, so it is marked stale.
    m_indexedCount = -1;
}

bool CDataShooter::Has(int32_t startNr)
{
    ShooterRecord r;
    return Read(startNr, r);
}

int32_t CDataShooter::HighestStartNumber()
{
    int32_t highest = 0;
    const int count = m_open ? m_file->GetRecCount() : 0;
    for (int n = 1; n <= count; ++n) {
        ShooterRecord r;
        if (m_file->ReadRec(n, &r) == 0)
            highest = std::max(highest, r.startNr);
    }
    return highest;
}

bool CDataShooter::NameAndClubLess::operator()(const std::pair<std::string, int16_t>& a,
                                               const std::pair<std::string, int16_t>& b) const
{
    const int c = CTextUtil::CompareNoCase(a.first, b.first);
    // Names are compared first without regard to case, then by club: "Anna" and "ANNA" in club 3
    // are one key.
    return c != 0 ? c < 0 : a.second < b.second;
}

void CDataShooter::IndexNames(int count)
{
    m_byName.clear();
    for (int n = 1; n <= count; ++n) {
        ShooterRecord r;
        if (m_file->ReadRec(n, &r) == 0)
            m_byName.try_emplace({FieldText(r.name, sizeof r.name), r.club}, r.startNr);
    }
    m_indexedCount = count;
    m_indexedCounter = m_file->Header().changeCounter;
}

int32_t CDataShooter::FindByName(const std::string& name, int club)
{
    if (!m_open)
        return 0;
    const int count = m_file->GetRecCount();
    // The change counter catches changes that keep the record count the same, such as a rename.
    if (count != m_indexedCount || m_file->Header().changeCounter != m_indexedCounter)
        IndexNames(count);
    const auto it = m_byName.find({name, static_cast<int16_t>(club)});
    return it == m_byName.end() ? 0 : it->second;
}

int CDataShooter::Search(const std::string& text, std::vector<int32_t>& numbers)
{
    numbers.clear();
    int count = m_open ? m_file->GetRecCount() : 0;
    for (int n = 1; n <= count; ++n) {
        ShooterRecord r;
        if (m_file->ReadRec(n, &r) == 0 && CTextUtil::ContainsName(text, FieldText(r.name, sizeof r.name)))
            numbers.push_back(r.startNr);
    }
    return static_cast<int>(numbers.size());
}

int CDataShooter::SortedNumbers(std::vector<uint32_t>& numbers)
{
    numbers.clear();
    int count = m_open ? m_file->GetRecCount() : 0;
    for (int n = 1; n <= count; ++n) {
        ShooterRecord r;
        // Records with start number 0 or without a club are left out.
        if (m_file->ReadRec(n, &r) == 0 && r.startNr != 0 && r.club != 0)
            numbers.push_back(static_cast<uint32_t>(r.startNr));
    }
    std::vector<uint32_t> none;
    CTextUtil::SortDWords(numbers, none, false);
    return static_cast<int>(numbers.size());
}

}  // namespace results
