#pragma once
// "Omskyting lag" on the prize tab: the ranked teams of the team shooting
// chosen in the tree, with place, shoot-off order, name, points and prize
// text. The office types each team's shoot-off order; it goes into the
// team member file at once (the team's own slot) and orders the teams at
// the next ranking. The ranking is the list object's, on an object of the
// form's own, made anew at every load.
#include "results/lists/DataList.h"
#include "results/ui/rankings/RankGridForm.h"

namespace results {

class CFormRankT : public CRankGridForm {
public:
    enum { IDD = 157, IDC_GRID = 1354 };

    explicit CFormRankT(FormHost& host, QWidget* parent = nullptr);
    ~CFormRankT() override;

    void OnInitialUpdate() override;
    void LoadData() override;

private:
    bool OnTeamShooting();
    int TeamShooting();
    void FillRow(int row);
    intptr_t OnGridBeginEdit(int column, int row) override;
    void OnGridEndEdit(const GridEditRecord& record) override;
    void DrawRow(QPainter& painter, int row, const QRect& rect) override;

    CDataList m_list;  // used only for this form's team ranking
};

}  // namespace results
