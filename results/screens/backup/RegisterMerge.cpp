#include "results/screens/backup/RegisterMerge.h"

#include "foundation/files/ConfigItem.h"
#include "foundation/text/FieldText.h"
#include "platform/files/SystemPath.h"
#include "results/data/CompetitionItems.h"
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

std::vector<int> CRegisterMerge::NamedOrganisations()
{
    m_clubs.LoadOrg(m_clubs.OrgOrg());
    std::vector<int> named;
    OrgRecord o;
    for (int k = 0; m_clubs.Get(&o, k, kOrgByNumber) == 0; ++k)
        if (!FieldText(o.text, sizeof o.text).empty())
            named.push_back(o.org);
    return named;
}

int CRegisterMerge::MergeOrganisations(const std::string& folder)
{
    CDataClub backup(folder);
    backup.LoadOrg(0);
    m_clubs.LoadOrg(m_clubs.OrgOrg());
    int added = 0;
    OrgRecord o;
    for (int k = 0; backup.Get(&o, k, kOrgByNumber) == 0; ++k) {
        OrgRecord mine;
        if (m_clubs.Get(&mine, o.org, kOrgByKey) == 0)
            continue;
        if (m_clubs.Put(&o, o.org, kOrgName) == 0)
            ++added;
    }
    m_clubs.LoadOrg(m_clubs.OrgOrg());
    return added;
}

int CRegisterMerge::MergeClubs(const std::string& folder)
{
    CDataClub backup(folder);
    const int shown = m_clubs.ClubOrg();
    int added = 0;
    for (int org : NamedOrganisations()) {
        m_clubs.LoadClubs(org);
        backup.LoadClubs(org);
        ClubRecord c;
        for (int i = 0; backup.Get(&c, i, kClubByNumber) == 0; ++i) {
            ClubRecord mine;
            if (m_clubs.Get(&mine, c.number, kClubByKey) == 0)
                continue;
            if (m_clubs.Put(&c, c.number, CDataClub::kClubs) == 0)
                ++added;
        }
    }
    // The screens go on with the organisation they showed.
    m_clubs.LoadClubs(shown);
    return added;
}

int CRegisterMerge::MergePersons(const std::string& folder, const std::string& personFile)
{
    CDataPerson backup(platform::JoinSystemPath(folder, personFile));
    int added = 0;
    for (int org : NamedOrganisations()) {
        const uint8_t type = static_cast<uint8_t>(org);
        if (m_persons.Load(type) != 0 || backup.Load(type) != 0)
            continue;
        PersonRecord p;
        for (int i = 0; backup.Get(i, p) != 0; ++i) {
            if (m_persons.Find(FieldText(p.name, sizeof p.name), p.club) != 0)
                continue;
            PersonRecord stored = p;
            CDataPerson::StampDate(stored);
            if (m_persons.Put(stored) != 0)
                ++added;
            // The next person is looked for among those added too.
            m_persons.Load(type);
        }
    }
    return added;
}

int CRegisterMerge::MergeOrganiser(const std::string& folder, const std::string& organiserFile)
{
    CBVConfig backup;
    if (backup.Open(platform::JoinSystemPath(folder, organiserFile), 0) != 0)
        return 0;
    int written = 0;
    for (const ConfigTextItem& item : kOrganiserItems) {
        const std::string theirs = ::ReadItem(backup, item);
        if (theirs == ::ReadItem(m_organiser, item))
            continue;
        if (::WriteItem(m_organiser, item, theirs) == 0)
            ++written;
    }
    return written;
}

}  // namespace results
