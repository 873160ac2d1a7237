#pragma once
// The entered teams of one team shooting: the team's name, what it
// represents (a club, the organisation or one of its groupings) and a grid
// row per member slot, each slot belonging to one event row of the
// definition and filled with a shooter entered in that row's event and
// classes. Teams are added and removed here; every change is written at once.
#include "foundation/files/BVLog.h"
#include "results/data/DataTeam.h"
#include "results/ui/base/ResForm.h"

#include <cstdint>
#include <string>
#include <vector>

class CGridList;
struct GridEditRecord;

namespace results {

class CFormTeamReg : public CResForm {
public:
    enum {
        IDD = 153,
        IDC_NAME = 1025,
        IDC_NAME_LABEL = 1028,
        IDC_COUNT = 1164,
        IDC_COUNT_LABEL = 1168,
        IDC_NEW_TEAM = 1218,
        IDC_REMOVE_TEAM = 1223,
        IDC_GRID = 1329,
        IDC_REPRESENTS_LABEL = 1335,
        IDC_REPRESENTS = 1336,
        IDC_SUM_LABEL = 1340,
        IDC_SUM = 1341,
    };
    static constexpr int kNameChars = 30;

    explicit CFormTeamReg(FormHost& host, QWidget* parent = nullptr);
    ~CFormTeamReg() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;

    CGridList& Grid() { return *m_grid; }
    // The start numbers the member list offers, in the list's order.
    const std::vector<int32_t>& MemberStarts() const { return m_memberStarts; }

private:
    int TeamShooting() const;
    int Team() const;
    void ShowTeamButtons();
    void ShowRow(int row);
    void ShowCount();
    void FillMemberChoices(int row);
    intptr_t OnGridBeginEdit(int column, int row);
    void OnGridEndEdit(const GridEditRecord& record);

    void OnRepresentsChange();
    void OnNameKillFocus();
    void OnRepresentsKillFocus();
    void OnNewTeam();
    // The team of the form is still entered.
    bool TeamThere();
    void OnRemoveTeam();

    CGridList* m_grid;
    CBVLog m_log;
    bool m_defined = false;
    bool m_loaded = false;  // the fields show a team
    bool m_representsChosen = false;  // the user chose in the list since it was filled
    std::string m_name;
    std::vector<int32_t> m_memberStarts;
    // The slot being picked for as it was read when its editor opened: the
    // pick is stored over what another office stores there meanwhile only
    // when the secretary says so.
    int m_readRow = -1;
    TeamMemberRecord m_read{};
};

}  // namespace results
