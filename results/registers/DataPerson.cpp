/*
 * Keeps the person register file together with a name-sorted index of its record numbers for one
 * organisation type. Open goes through OpenDataFile, and Load opens to read on first use and
 * rebuilds m_index. Get, Find, ReadAt and MergeDuplicates all reach records through m_index by
 * position, so they see nobody until Load has run. Put, Rewrite and Update each open the file for
 * writing, wrap the work in CheckOpen and CheckClose, and write under the file's lock after a
 * cache check. m_takenBefore is reset by Rewrite, Update and Free, and Put uses it to skip records
 * it knows are taken.
 */
#include "results/registers/DataPerson.h"

#include "foundation/files/BVLog.h"
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "platform/system/Clock.h"
#include "results/data/DataFileOpen.h"

#include <algorithm>
#include <cstring>

namespace results {

CDataPerson::CDataPerson(std::string path) : m_path(std::move(path)), m_file(std::make_unique<CBVFileEx>()) {}

CDataPerson::~CDataPerson() = default;

// Conversion callback handed to OpenDataFile. Every readable record gets its bib zeroed and is
// written back in place. A record that fails to read is left as it is.
void CDataPerson::Convert(CBVFileEx& file)
{
    int count = file.GetRecCount();
    for (int n = 1; n <= count; ++n) {
        PersonRecord record;
        if (file.ReadRec(n, &record) != 0)
            continue;
        std::memset(record.bib, 0, sizeof record.bib);
        file.WriteRec(n, &record);
    }
}

OpenOutcome CDataPerson::Open(FileAccess access)
{
    // A first call that converts the file does not leave it open, so the second call opens the
    // converted file.
    OpenOutcome outcome = OpenDataFile(*m_file, m_path, kLayout, &CDataPerson::Convert, access);
    if (outcome == OpenOutcome::Converted)
        outcome = OpenDataFile(*m_file, m_path, kLayout, &CDataPerson::Convert, access);
    // Only Opened counts as open. Missing or any failure leaves m_open false, so the next Load or
    // Refresh tries Open again.
    m_open = outcome == OpenOutcome::Opened;
    m_writable = m_open && access == FileAccess::Write;
    return outcome;
}

bool CDataPerson::OpenToWrite()
{
    // A file open for reading only fails the first test and is opened again with write access.
    return (m_open && m_writable) || Open(FileAccess::Write) == OpenOutcome::Opened;
}

int CDataPerson::Load(uint8_t org, int /*rebuild*/)
{
    if (!m_open) {
        // A missing register is an empty one: the index is cleared and Load reports success.
        if (Open(FileAccess::Read) == OpenOutcome::Missing) {
            m_index.clear();
            return 0;
        }
        // Any other failed open returns 1 and leaves the old index untouched.
        if (!m_open)
            return 1;
    }
    // Brings the file's cache up to date before the scan; the result is not needed here.
    RefreshDataFile(*m_file, kLayout, 1);
    std::vector<CTextUtil::Text32> names;
    std::vector<uint32_t> index;
    int count = m_file->GetRecCount();
    for (int r = 1; r <= count; ++r) {
        PersonRecord p;
        // Unreadable records and persons of another organisation type stay out of the index.
        if (m_file->ReadRec(r, &p) != 0 || p.org != org)
            continue;
        std::string name = FieldText(p.name, sizeof p.name);
        // An overlong name is only logged; it is still indexed, cut to fit.
        if (name.size() > kMaxName)
            BV_LOG(ProgramLog(), 90, "For langt navn i navnebasen !!!");
        CTextUtil::Text32 text{};
        // At most text.size() - 1 bytes are copied into the zero-filled buffer, so the last byte
        // always stays a terminator.
        std::memcpy(text.data(), name.data(), std::min(name.size(), text.size() - 1));
        names.push_back(text);
        index.push_back(static_cast<uint32_t>(r));
    }
    // A stable sort gives the order of CTextUtil::SortStrings (equal names in
    // record order) without its quadratic time over tens of thousands of persons.
    std::vector<size_t> order(index.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts positions, not records, so names and index stay paired. For example, "berg" at record
    // 4, "Aas" at 7 and "Berg" at 9 give 7, 4, 9, with 4 kept before 9 as equals.
    std::stable_sort(order.begin(), order.end(), [&names](size_t a, size_t b) {
        return CTextUtil::CompareNoCase(names[a].data(), names[b].data()) < 0;
    });
    // m_index is replaced only once the new order is complete.
    m_index.clear();
    for (size_t i : order)
        m_index.push_back(index[i]);
    return 0;
}

int CDataPerson::Refresh()
{
    // A first open counts as a change (1); a register that is missing or cannot be opened gives
    // -1.
    if (!m_open)
        return Open(FileAccess::Read) == OpenOutcome::Opened ? 1 : -1;
    return RefreshDataFile(*m_file, kLayout, 1);
}

bool CDataPerson::ReadAt(int position, PersonRecord& out)
{
    // Clearing out first means every failure hands back an empty record.
    out = {};
    // A record number of 0 in the index is treated as no person.
    if (!m_open || position < 0 || position >= Count() || m_index[position] == 0)
        return false;
    return m_file->ReadRec(static_cast<int>(m_index[position]), &out) == 0;
}

int CDataPerson::Get(int position, PersonRecord& out)
{
    // The record number comes from the index only after the read succeeded, so a failure always
    // gives 0.
    return ReadAt(position, out) ? static_cast<int>(m_index[position]) : 0;
}

int CDataPerson::Find(const std::string& name, int16_t club)
{
    // Any index that holds a person is searched, a single one too.
    if (m_index.empty())
        return 0;
    auto nameOf = [](const PersonRecord& p) { return FieldText(p.name, sizeof p.name); };
    // Binary search over the index by case-insensitive name, reading each probed record from the
    // file. It relies on Load having sorted with the same CompareNoCase.
    int lo = 0;
    int hi = Count() - 1;
    int mid = -1;
    PersonRecord p;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        // A record that cannot be read ends the search with no match.
        if (!ReadAt(mid, p))
            return 0;
        int c = CTextUtil::CompareNoCase(nameOf(p), name);
        if (c < 0)
            lo = mid + 1;
        else if (c > 0)
            hi = mid - 1;
        else
            break;
    }
    // The window closed without an equal name, so nobody has that name.
    if (lo > hi)
        return 0;
    // Equal names stand together: look both ways for the club.
    for (int step : {0, 1, -1}) {
        // Step 0 checks mid alone: adding Count() leaves the range after one pass. Step 1 walks up
        // and -1 walks down, each stopping at the first other name. Example: positions 3 to 5 hold
        // "Berg" with clubs 10, 20, 30, mid is 4 and club 30 is wanted: 4 fails, then 5 matches.
        for (int i = mid + step; i >= 0 && i < Count(); i += (step == 0 ? Count() : step)) {
            PersonRecord q;
            if (!ReadAt(i, q) || CTextUtil::CompareNoCase(nameOf(q), name) != 0)
                break;
            if (q.club == club)
                return static_cast<int>(m_index[i]);
            if (step == 0)
                break;
        }
    }
    return 0;
}

void CDataPerson::StampDate(PersonRecord& record)
{
    platform::LocalTime now = platform::Now();
    // Splits the year into century (year / 100) and the remainder. MergeDuplicates puts them back
    // together as century * 100 + year.
    record.century = static_cast<uint8_t>(now.year / 100);
    record.year = static_cast<uint8_t>(now.year % 100);
    record.month = static_cast<uint8_t>(now.month);
    record.day = static_cast<uint8_t>(now.day);
}

int CDataPerson::Put(const PersonRecord& record)
{
    // Nothing is written, and 0 is returned, unless the file opens for writing and CheckOpen
    // succeeds.
    if (!OpenToWrite() || m_file->CheckOpen() != 0)
        return 0;
    int written = 0;
    if (LockShared()) {
        // The cache brought up to date under the lock: another computer may
        // just have taken a free record, or freed one. While nobody else has
        // written since the last Put, the records before the one it took are
        // still taken: an import of thousands of persons does not search a
        // register of tens of thousands from its start each time.
        const bool othersWrote = m_file->CacheVerify(1) != 0;
        // The count is taken after the cache check, so records another computer appended are
        // searched too.
        int count = m_file->GetRecCount();
        int free = 0;
        // A record with club 0 counts as free, which is what Free leaves behind.
        for (int r = othersWrote ? 1 : std::max(m_takenBefore, 1); r <= count && free == 0; ++r) {
            PersonRecord p;
            if (m_file->ReadRec(r, &p) == 0 && p.club == 0)
                free = r;
        }
        if (free != 0) {
            if (m_file->WriteRec(free, &record) == 0)
                written = free;
        } else {
            // No free record was found, so the person is appended and AddRec reports the new
            // number in n.
            int n = 0;
            if (m_file->AddRec(n, &record) == 0)
                written = n;
        }
        // The record reaches the disk with the lock's release.
        if (m_file->Unlock() != 0)
            written = 0;
        // Example: a Put into record 57 lets the next Put start at 58. A failed Put makes the next
        // one search from 1.
        m_takenBefore = written != 0 ? written + 1 : 1;
    }
    // Called even when the lock was not had, to pair the CheckOpen above.
    m_file->CheckClose(0);
    return written;
}

bool CDataPerson::LockShared()
{
    // The register is shared by every computer of the range: wait out a
    // busy writer for up to ten seconds.
    return m_file->WaitLock(10, 1000) == 0;
}

bool CDataPerson::Rewrite(int recordNumber, PersonRecord record)
{
    if (recordNumber < 1 || !OpenToWrite() || m_file->CheckOpen() != 0)
        return false;
    // record is a copy, so the date stamp never reaches the caller's record.
    StampDate(record);
    bool written = false;
    if (LockShared()) {
        m_file->CacheVerify(1);
        // A number past the last record is not written; Rewrite never appends.
        written = recordNumber <= m_file->GetRecCount() && m_file->WriteRec(recordNumber, &record) == 0;
        // Writing a record with club 0 frees it, so Put must search from the start again.
        if (record.club == 0)
            m_takenBefore = 1;
        // An Unlock failure turns a successful write into false.
        written = m_file->Unlock() == 0 && written;
    }
    m_file->CheckClose(0);
    return written;
}

bool CDataPerson::Update(int recordNumber, const std::function<bool(PersonRecord& person)>& change)
{
    if (recordNumber < 1 || !OpenToWrite() || m_file->CheckOpen() != 0)
        return false;
    bool written = false;
    if (LockShared()) {
        m_file->CacheVerify(1);
        PersonRecord record{};
        // The change sees the record as it is on disk under the lock. Returning false leaves the
        // record unwritten, and Update then returns false.
        if (recordNumber <= m_file->GetRecCount() && m_file->ReadRec(recordNumber, &record) == 0 && change(record)) {
            StampDate(record);
            written = m_file->WriteRec(recordNumber, &record) == 0;
            if (record.club == 0)
                m_takenBefore = 1;
        }
        written = m_file->Unlock() == 0 && written;
    }
    m_file->CheckClose(0);
    return written;
}

void CDataPerson::Free(PersonRecord& record)
{
    // The freed record may lie before m_takenBefore, so Put's next search starts at 1. The caller
    // writes the record itself.
    m_takenBefore = 1;
    record.org = 0;
    record.club = 0;
    std::memset(record.name, 0, sizeof record.name);
    std::memset(record.className, 0, sizeof record.className);
    StampDate(record);
}

void CDataPerson::MergeDuplicates(bool merge, bool removeOld, int year)
{
    // n is fixed before any change; later reads by position see the frees, because ReadAt reads
    // the file afresh each time.
    const int n = Count();
    // With fewer than two persons in the index, neither old persons nor duplicates are handled.
    if (n < 2 || !OpenToWrite())
        return;
    if (removeOld) {
        for (int i = 0; i < n; ++i) {
            PersonRecord p;
            // The stored date as century * 100 + year is compared against the whole year passed
            // in.
            if (ReadAt(i, p) && p.century * 100 + p.year < year) {
                Free(p);
                m_file->WriteRec(static_cast<int>(m_index[i]), &p);
            }
        }
    }
    if (!merge)
        return;
    for (int i = 0; i + 1 < n; ++i) {
        PersonRecord a;
        // Persons already freed (club 0), including those freed earlier in this loop, are passed
        // over.
        if (!ReadAt(i, a) || a.club == 0)
            continue;
        uint32_t keep = m_index[i];
        std::string name = FieldText(a.name, sizeof a.name);
        // Runs of spaces are collapsed in the person kept, and its name is stored back before
        // comparing it with others.
        std::string collapsed = name;
        CTextUtil::CollapseDoubles(collapsed, " ");
        if (collapsed != name) {
            SetFieldText(a.name, sizeof a.name, collapsed);
            m_file->WriteRec(static_cast<int>(keep), &a);
        }
        for (int j = i + 1; j < n; ++j) {
            PersonRecord b;
            if (!ReadAt(j, b) || b.club == 0)
                continue;
            // Names are compared by CompareNames rather than the index's CompareNoCase, and only
            // persons of the same club are merged.
            if (CTextUtil::CompareNames(FieldText(b.name, sizeof b.name), FieldText(a.name, sizeof a.name)) != 0 ||
                b.club != a.club)
                continue;
            // The person with the larger PersonDate wins. On equal values the one earlier in the
            // index is kept.
            if (PersonDate(b) > PersonDate(a)) {
                Free(a);
                m_file->WriteRec(static_cast<int>(keep), &a);
                a = b;
                // keep follows the survivor, so a later loser is compared with it and a later
                // frees of it goes to its record.
                keep = m_index[j];
            } else {
                Free(b);
                m_file->WriteRec(static_cast<int>(m_index[j]), &b);
            }
        }
    }
}

}  // namespace results
