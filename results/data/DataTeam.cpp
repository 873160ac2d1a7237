/*
 * Counts the members of an entered team by keyed reads over slots 1 to Size(t), where the size
 * comes from the team settings. FillState turns that count into a five-step mark. Without
 * settings, or without an open file, the count is 0.
 */
#include "results/data/DataTeam.h"

#include "results/data/CompetitionItems.h"
#include "results/data/DataFileOpen.h"

#include <algorithm>

namespace results {

CDataTeam::CDataTeam() = default;

CDataTeam::~CDataTeam() { Close(); }

void CDataTeam::Close()
{
    if (m_open)
        m_file.Close();
    m_open = 0;
}

int CDataTeam::Open(const std::string& path, FileAccess access)
{
    if (!m_open)
        m_open = OpenDataFile(m_file, path, kLayout, {}, access) == OpenOutcome::Opened;
    if (m_open)
        RefreshDataFile(m_file, kLayout, 1);
    return 0;
}

int CDataTeam::Size(int t)
{
    int size = m_settings ? ::ReadItem(*m_settings, TeamItems::Size(t)) : 0;
    // Without settings the size is 0, so no slots are read and FillState returns 1. Larger sizes
    // are capped at kMaxMembers.
    return std::min(size, kMaxMembers);
}

int CDataTeam::CountMembers(int t, int j)
{
    int present = 0;
    int n = Size(t);
    for (int s = 1; m_open && s <= n; ++s) {
        m_record = {};
        m_record.competition = static_cast<uint8_t>(t);
        m_record.slot = static_cast<uint8_t>(s);
        m_record.team = static_cast<int16_t>(j);
        // Slots that cannot be read and slots with start number 0 are not counted.
        if (m_file.ReadRecKey(&m_record) == 0 && m_record.startNr != 0)
            ++present;
    }
    return present;
}

int CDataTeam::FillState(int t, int j)
{
    int n = Size(t);
    int present = CountMembers(t, j);
    // With n = 6, d is 2: 1 or 2 members give 2, 3 gives 3, 4 or 5 give 4, and 6 gives 5. With n =
    // 2, one member gives 2, because the few check comes first.
    int d = n <= 4 ? 1 : 2;
    if (present <= 0)
        return 1;
    if (present >= n)
        return 5;
    if (present <= d)
        return 2;
    if (present >= n - d)
        return 4;
    return 3;
}

}  // namespace results
