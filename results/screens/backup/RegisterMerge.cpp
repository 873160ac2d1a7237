#include "results/screens/backup/RegisterMerge.h"

#include "foundation/files/ConfigItem.h"
#include "foundation/text/FieldText.h"
#include "platform/files/SystemPath.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataFileOpen.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"

#include <vector>

namespace results {
namespace {

// CDataClub::Get's requests: access form * 16 + kind.
constexpr int kOrgByKey = 2 * 16 + kOrgName;
constexpr int kOrgByNumber = 4 * 16 + kOrgName;
constexpr int kClubByKey = 2 * 16 + CDataClub::kClubs;
constexpr int kClubByNumber = 4 * 16 + CDataClub::kClubs;

// The organiser's items a backup brings back. A missing web address reads
// as the bare scheme the organiser form shows.
constexpr ConfigTextItem kOrganiserItems[] = {
    UserItems::Address(1), UserItems::Address(2), UserItems::Address(3), UserItems::Address(4),
    UserItems::kAccount,   {1, 1, 570, "http://"}, {1, 1, 571, ""},      {1, 1, 580, ""},
    {1, 1, 581, ""},
};

}  // namespace

CRegisterMerge::CRegisterMerge(CDataClub& clubs, CDataPerson& persons, CBVConfig& organiser)
    : m_clubs(clubs), m_persons(persons), m_organiser(organiser)
{
}

std::vector<int> CRegisterMerge::NamedOrganisations(CDataClub& register_)
{
    register_.LoadOrg(register_.OrgOrg());
    std::vector<int> named;
    OrgRecord o;
    for (int k = 0; register_.Get(&o, k, kOrgByNumber) == 0; ++k)
        if (!FieldText(o.text, sizeof o.text).empty())
            named.push_back(o.org);
    return named;
}

int CRegisterMerge::MergeOrganisations(const std::string& folder)
{
    CDataClub backup(folder);
    backup.LoadOrg(0);
    CDataClub mine(m_clubs.Folder());
    mine.LoadOrg(0);
    int added = 0;
    OrgRecord o;
    for (int k = 0; backup.Get(&o, k, kOrgByNumber) == 0; ++k) {
        OrgRecord have;
        if (mine.Get(&have, o.org, kOrgByKey) == 0)
            continue;
        if (mine.Put(&o, o.org, kOrgName) == 0)
            ++added;
    }
    m_clubs.LoadOrg(m_clubs.OrgOrg());
    return added;
}

int CRegisterMerge::MergeClubs(const std::string& folder)
{
    CDataClub backup(folder);
    CDataClub mine(m_clubs.Folder());
    int added = 0;
    for (int org : NamedOrganisations(mine)) {
        mine.LoadClubs(org);
        backup.LoadClubs(org);
        ClubRecord c;
        for (int i = 0; backup.Get(&c, i, kClubByNumber) == 0; ++i) {
            ClubRecord have;
            if (mine.Get(&have, c.number, kClubByKey) == 0)
                continue;
            if (mine.Put(&c, c.number, CDataClub::kClubs) == 0)
                ++added;
        }
    }
    // The screens go on with the organisation they showed, as the file is now.
    m_clubs.LoadClubs(m_clubs.ClubOrg());
    return added;
}

int CRegisterMerge::MergePersons(const std::string& folder, const std::string& personFile)
{
    CDataPerson backup(platform::JoinSystemPath(folder, personFile));
    CDataPerson mine(m_persons.Path());
    CDataClub orgs(m_clubs.Folder());
    int added = 0;
    for (int org : NamedOrganisations(orgs)) {
        const uint8_t type = static_cast<uint8_t>(org);
        if (mine.Load(type) != 0 || backup.Load(type) != 0)
            continue;
        PersonRecord p;
        for (int i = 0; backup.Get(i, p) != 0; ++i) {
            if (mine.Find(FieldText(p.name, sizeof p.name), p.club) != 0)
                continue;
            PersonRecord stored = p;
            CDataPerson::StampDate(stored);
            if (mine.Put(stored) != 0)
                ++added;
            // The next person is looked for among those added too.
            mine.Load(type);
        }
    }
    return added;
}

int CRegisterMerge::MergeOrganiser(const std::string& folder, const std::string& organiserFile)
{
    CBVConfig backup;
    if (backup.Open(platform::JoinSystemPath(folder, organiserFile), 0) != 0)
        return 0;
    // The items compared and written under one hold of the file's lock,
    // read afresh under it: another office writing meanwhile is not undone.
    CBVConfig mine;
    if (!OpenSettingsFile(mine, m_organiser.Path()) || mine.Lock() != 0)
        return 0;
    int written = 0;
    for (const ConfigTextItem& item : kOrganiserItems) {
        const std::string theirs = ::ReadItem(backup, item);
        if (theirs == ::ReadItem(mine, item))
            continue;
        if (::WriteItem(mine, item, theirs) == 0)
            ++written;
    }
    // The items reach the disk with the lock's release.
    if (mine.Unlock() != 0)
        written = 0;
    if (written > 0)
        m_organiser.Refresh();
    return written;
}

}  // namespace results
