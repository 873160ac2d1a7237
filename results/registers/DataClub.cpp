/*
 * Serves the shared club and organisation registers to the rest of the program, reading and
 * writing records through two CBVFileEx files that OpenRegister opens on demand. LoadClubs and
 * LoadOrg rebuild sets of record numbers filtered to one organisation and sorted, then swap them
 * in whole under m_indexes. Get answers by record number, by key, or by position in those sets.
 * Put, RewriteClub and UpdateClub write under m_files and raise a written flag, so the next load
 * rebuilds even when the file's own change counter says nothing moved. m_files is recursive
 * because LoadClubs calls LoadOrg while holding it.
 */
#include "results/registers/DataClub.h"

#include "foundation/files/WriteBracket.h"
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "platform/files/SystemPath.h"
#include "results/data/DataFileOpen.h"

#include <algorithm>
#include <cstring>

namespace results {
namespace {

// Opens a register file to read, or to write: only a write makes it, and
// a file open for reading only is opened again to be written. Whether it is
// open; missing tells that a look found no file.
bool OpenRegister(CBVFileEx& file, const std::string& path, int16_t recordSize, bool forWriting, bool& open,
                  bool& writable, bool& missing)
{
    // Already open and good enough: any open serves a read, but a write needs a handle that was
    // opened for writing.
    if (open && (writable || !forWriting))
        return true;
    // Open for reading: the handle cannot write, and a second open of the
    // same file would keep it. Opened anew, a file the user may not write
    // is marked so, and its writes are refused with its name.
    if (open)
        file.Close();
    const DataFileLayout layout{recordSize, CDataClub::kVersion, true, false};
    const FileAccess access = forWriting ? FileAccess::Write : FileAccess::Read;
    OpenOutcome outcome = OpenDataFile(file, path, layout, {}, access);
    // After a Converted outcome the file is opened once more, and only that second outcome counts.
    if (outcome == OpenOutcome::Converted)
        outcome = OpenDataFile(file, path, layout, {}, access);
    // Other failures leave open and missing both false, so ClubsReadable reports an unreadable
    // register rather than an empty one.
    open = outcome == OpenOutcome::Opened;
    writable = open && forWriting;
    missing = outcome == OpenOutcome::Missing;
    return open;
}

// The records in the order of their club numbers. A federation's register
// holds tens of thousands of clubs, each number once: a sort in n log n
// keeps the start of an office with such a register short.
void SortByNumber(const std::vector<uint32_t>& numbers, std::vector<uint32_t>& records)
{
    // Positions are stable-sorted by their club numbers and then used to permute records. With
    // numbers {30,10,20} and records {5,6,7}, order becomes {1,2,0} and records becomes {6,7,5}.
    // The two vectors must be parallel.
    std::vector<size_t> order(numbers.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&numbers](size_t a, size_t b) { return numbers[a] < numbers[b]; });
    // A copy is needed because records is overwritten in place while it is still being read.
    const std::vector<uint32_t> before = records;
    for (size_t i = 0; i < order.size(); ++i)
        records[i] = before[order[i]];
}

}  // namespace

CDataClub::CDataClub(std::string folder)
    : m_folder(std::move(folder)), m_clubFile(std::make_unique<CBVFileEx>()), m_orgFile(std::make_unique<CBVFileEx>())
{
}

CDataClub::~CDataClub() = default;

bool CDataClub::OpenClubs(bool forWriting)
{
    return OpenRegister(*m_clubFile, platform::JoinSystemPath(m_folder, "Club.BVD"), kClubRecordSize, forWriting,
                        m_clubOpen, m_clubWritable, m_clubMissing);
}

bool CDataClub::OpenOrgs(bool forWriting)
{
    return OpenRegister(*m_orgFile, platform::JoinSystemPath(m_folder, "Org.BVD"), kOrgRecordSize, forWriting,
                        m_orgOpen, m_orgWritable, m_orgMissing);
}

int CDataClub::EmptyClubs(int org)
{
    // An index set that is already empty for this organisation is kept, and 0 tells the caller
    // that nothing changed.
    if (org == ClubOrg() && Clubs()->byName.empty())
        return 0;
    // A new object is swapped in rather than the old one being emptied, so a reader still holding
    // the old pointer keeps a whole index.
    auto none = std::make_shared<ClubIndexes>();
    none->org = org;
    std::lock_guard lock(m_indexes);
    m_clubs = std::move(none);
    return 1;
}

int CDataClub::EmptyOrgs(int org)
{
    const auto now = Orgs();
    if (org == now->org && now->orgs.empty() && now->captions == std::array<std::string, 3>{} &&
        std::all_of(now->regions.begin(), now->regions.end(), [](const auto& r) { return r.empty(); }))
        return 0;
    auto none = std::make_shared<OrgIndexes>();
    none->org = org;
    std::lock_guard lock(m_indexes);
    m_orgs = std::move(none);
    return 1;
}

// Hands out a copy of the pointer, so the caller can keep using that index set after a later swap.
std::shared_ptr<const CDataClub::ClubIndexes> CDataClub::Clubs() const
{
    std::lock_guard lock(m_indexes);
    return m_clubs;
}

std::shared_ptr<const CDataClub::OrgIndexes> CDataClub::Orgs() const
{
    std::lock_guard lock(m_indexes);
    return m_orgs;
}

int CDataClub::ClubOrg() const { return Clubs()->org; }
int CDataClub::OrgOrg() const { return Orgs()->org; }
std::string CDataClub::Caption(int level) const
{
    return level >= 0 && level < 3 ? Orgs()->captions[static_cast<size_t>(level)] : std::string();
}

int CDataClub::LoadClubs(int org)
{
    std::lock_guard files(m_files);
    // A register that is not there (or cannot be read) lists no clubs; what
    // is written next goes in under this organisation.
    if (!OpenClubs(false)) {
        int rebuilt = EmptyClubs(org);
        if (org != OrgOrg())
            rebuilt |= LoadOrg(org);
        return rebuilt;
    }
    // Any nonzero result from RefreshDataFile is treated as a change to the file.
    int changed = RefreshDataFile(*m_clubFile, kClubLayout, 1);
    // Our own writes move the file's counter in our cache too: they count as changes.
    if (m_clubsWritten.exchange(false))
        changed = 1;
    int rebuilt = 0;
    if (changed != 0 || org != ClubOrg()) {
        auto fresh = std::make_shared<ClubIndexes>();
        fresh->org = org;
        std::vector<uint32_t> numbers;
        std::vector<CTextUtil::Text32> names;
        int count = m_clubFile->GetRecCount();
        // Record numbers run from 1. Records that fail to read, or that belong to another
        // organisation, are left out of both indexes.
        for (int r = 1; r <= count; ++r) {
            ClubRecord c;
            if (m_clubFile->ReadRec(r, &c) != 0 || c.org != org)
                continue;
            fresh->byName.push_back(static_cast<uint32_t>(r));
            // Both indexes start in file order and are sorted afterwards, each by its own keys.
            fresh->byNumber.push_back(static_cast<uint32_t>(r));
            numbers.push_back(c.number);
            CTextUtil::Text32 name{};
            // Copies all but the last byte of the name field into a zeroed Text32.
            std::memcpy(name.data(), c.name, sizeof c.name - 1);
            names.push_back(name);
        }
        if (!names.empty()) {
            CTextUtil::SortStrings(names, fresh->byName, false);
            SortByNumber(numbers, fresh->byNumber);
        }
        std::lock_guard lock(m_indexes);
        m_clubs = std::move(fresh);
        rebuilt = 1;
    }
    // The regions and captions follow the clubs' organisation.
    if (org != OrgOrg())
        rebuilt |= LoadOrg(org);
    return rebuilt;
}

void CDataClub::LookAtFiles(const std::function<void(const CBVFileEx* file)>& look) const
{
    std::lock_guard files(m_files);
    // The callback is called twice, once per file, with null for a file that is not open.
    look(m_clubOpen ? m_clubFile.get() : nullptr);
    look(m_orgOpen ? m_orgFile.get() : nullptr);
}

int CDataClub::LoadOrg(int org)
{
    std::lock_guard files(m_files);
    if (!OpenOrgs(false))
        return EmptyOrgs(org);
    int changed = RefreshDataFile(*m_orgFile, kOrgLayout, 1);
    if (m_orgsWritten.exchange(false))
        changed = 1;
    // Nothing changed and the organisation is the same, so the current index set stays.
    if (changed == 0 && org == OrgOrg())
        return 0;
    auto fresh = std::make_shared<OrgIndexes>();
    fresh->org = org;
    std::vector<uint32_t> orgKeys;
    std::array<std::vector<uint32_t>, 3> regionKeys;
    int count = m_orgFile->GetRecCount();
    for (int r = 1; r <= count; ++r) {
        OrgRecord o;
        if (m_orgFile->ReadRec(r, &o) != 0)
            continue;
        // Organisation names are kept for every organisation. All other kinds are kept only for
        // the requested one.
        if (o.kind == kOrgName) {
            fresh->orgs.push_back(static_cast<uint32_t>(r));
            orgKeys.push_back(o.org);
            continue;
        }
        if (o.org != org)
            continue;
        if (o.kind >= kCaptionA && o.kind <= kCaptionC) {
            // The range check keeps kind - kCaptionA within 0..2, the size of captions.
            fresh->captions[o.kind - kCaptionA] = FieldText(o.text, sizeof o.text);
        } else if (o.kind >= kRegionA && o.kind <= kRegionC) {
            fresh->regions[o.kind - kRegionA].push_back(static_cast<uint32_t>(r));
            regionKeys[o.kind - kRegionA].push_back(o.item);
        }
    }
    CTextUtil::SortDWords(orgKeys, fresh->orgs, false);
    for (size_t i = 0; i < 3; ++i)
        CTextUtil::SortDWords(regionKeys[i], fresh->regions[i], false);
    std::lock_guard lock(m_indexes);
    m_orgs = std::move(fresh);
    return 1;
}

int CDataClub::Count(int list) const
{
    if (list == 1)
        return static_cast<int>(Orgs()->orgs.size());
    if (list >= kRegionA && list <= kRegionC)
        return static_cast<int>(Orgs()->regions[static_cast<size_t>(list - kRegionA)].size());
    if (list == kClubs)
        return static_cast<int>(Clubs()->byName.size());
    return 0;
}

// n is a 0-based position in the index. Outside the index, the caller's chosen outside value is
// returned instead of reading a record.
int CDataClub::ReadIndexed(CBVFileEx& file, const std::vector<uint32_t>& index, int n, void* buffer, int outside)
{
    if (n < 0 || n >= static_cast<int>(index.size()))
        return outside;
    return file.ReadRec(static_cast<int>(index[static_cast<size_t>(n)]), buffer);
}

int CDataClub::Get(void* buffer, int n, int request)
{
    std::lock_guard files(m_files);
    // For example, kClubByKey is 2*16+8 = 40, which gives form 2 (by key) and kind 8 (clubs).
    const int form = request / 16;
    const int kind = request % 16;
    // Captions are answered from memory without opening Org.BVD.
    if (form == 0 && kind >= kCaptionA && kind <= kCaptionC) {
        SetFieldText(static_cast<OrgRecord*>(buffer)->text, sizeof(OrgRecord::text),
                     Orgs()->captions[static_cast<size_t>(kind - kCaptionA)]);
        return 0;
    }
    const bool club = kind == kClubs;
    const bool orgKind = kind == kOrgName || (kind >= kRegionA && kind <= kRegionC);
    if (!club && !orgKind)
        return -2;
    if (club ? !OpenClubs(false) : !OpenOrgs(false))
        return -1;
    CBVFileEx& file = club ? *m_clubFile : *m_orgFile;
    switch (form) {
    case 1:  // by record number
        // File record numbers start at 1, unlike the 0-based positions that forms 3 and 4 use.
        if (n < 1 || n > file.GetRecCount())
            return -1;
        return file.ReadRec(n, buffer);
    case 2: {  // by key
        if (club) {
            ClubRecord key{};
            key.org = static_cast<uint8_t>(ClubOrg());
            key.number = static_cast<uint16_t>(n);
            // Only the four key bytes are written into the caller's buffer, and ReadRecKey then
            // looks the record up by that buffer. The club key uses the organisation of the
            // current club indexes.
            std::memcpy(buffer, &key, 4);
        } else {
            OrgRecord key{};
            // An organisation name is keyed by n as its organisation with item 0. A region is
            // keyed by the current organisation with n as its item.
            key.org = static_cast<uint8_t>(kind == kOrgName ? n : OrgOrg());
            key.kind = static_cast<uint8_t>(kind);
            key.item = static_cast<uint16_t>(kind == kOrgName ? 0 : n);
            std::memcpy(buffer, &key, 4);
        }
        return file.ReadRecKey(buffer);
    }
    case 3:  // by name (clubs only)
        if (!club)
            return -2;
        return ReadIndexed(file, Clubs()->byName, n, buffer, -1);
    case 4:  // by number
        if (club)
            return ReadIndexed(file, Clubs()->byNumber, n, buffer, -1);
        if (kind == kOrgName)
            return ReadIndexed(file, Orgs()->orgs, n, buffer, 1);
        return ReadIndexed(file, Orgs()->regions[static_cast<size_t>(kind - kRegionA)], n, buffer, -1);
    default:
        return -2;
    }
}

int CDataClub::RewriteClub(int recordNumber, const ClubRecord& record)
{
    std::lock_guard files(m_files);
    // Only existing records are overwritten; this never appends a record.
    if (!OpenClubs(true) || recordNumber < 1 || recordNumber > m_clubFile->GetRecCount())
        return -1;
    m_clubsWritten = true;
    return m_clubFile->WriteRec(recordNumber, &record);
}

int CDataClub::UpdateClub(int recordNumber, const std::function<bool(ClubRecord& club)>& change)
{
    std::lock_guard files(m_files);
    if (!OpenClubs(true) || recordNumber < 1)
        return -1;
    // The record is read only once the bracket holds the file, so the change sees the record as it
    // stands under the lock.
    CWriteBracket hold(*m_clubFile);
    if (!hold.Held())
        return -1;
    m_clubFile->CacheVerify(0);
    ClubRecord club{};
    if (recordNumber > m_clubFile->GetRecCount() || m_clubFile->ReadRec(recordNumber, &club) != 0)
        return -1;
    // A change that declines to write still returns 0, and the written flag stays clear.
    if (!change(club))
        return 0;
    m_clubsWritten = true;
    const int rc = m_clubFile->WriteRec(recordNumber, &club);
    // The write reaches the other programs with the lock's release.
    return hold.Finish() == 0 ? rc : -1;
}

int CDataClub::Put(const void* record, int value, int kind)
{
    std::lock_guard files(m_files);
    // Only the low four bits are kept, so a full Get request such as 40 is taken as kind 8.
    kind &= 0x0F;
    if (kind == kClubs) {
        if (!OpenClubs(true))
            return -1;
        ClubRecord c;
        std::memcpy(&c, record, sizeof c);
        // The organisation, the zero field and the number are taken from the register and from
        // value, whatever the caller's record held.
        c.org = static_cast<uint8_t>(ClubOrg());
        c.zero = 0;
        c.number = static_cast<uint16_t>(value);
        m_clubsWritten = true;
        return m_clubFile->WriteRecKey(&c);
    }
    if (kind < kOrgName || kind > kRegionC)
        return kNotTaken;
    if (!OpenOrgs(true))
        return -1;
    OrgRecord o;
    std::memcpy(&o, record, sizeof o);
    // The key is formed exactly as in Get's form 2, so a record written here is found again by
    // that lookup.
    o.org = static_cast<uint8_t>(kind == kOrgName ? value : OrgOrg());
    o.kind = static_cast<uint8_t>(kind);
    o.item = static_cast<uint16_t>(kind == kOrgName ? 0 : value);
    m_orgsWritten = true;
    return m_orgFile->WriteRecKey(&o);
}

}  // namespace results
