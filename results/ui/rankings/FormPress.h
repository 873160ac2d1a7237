#pragma once
// "Presseliste" on the prize tab: every ranking of the competition (each
// class of each class prize list, each combined list of every event, each
// team shooting) with whether it is in the press list and how many places
// it gives. Each edit is written into the row's own event's prize settings,
// or the team settings, whatever the tree shows.
#include "results/screens/rankings/PressRows.h"
#include "results/ui/rankings/RankGridForm.h"

#include <vector>

namespace results {

class CFormPress : public CRankGridForm {
public:
    enum { IDD = 165, IDC_GRID = 1440 };

    explicit CFormPress(FormHost& host, QWidget* parent = nullptr);
    ~CFormPress() override;

    void OnInitialUpdate() override;
    void LoadData() override;

private:
    const PressRow* RowAt(int row) const;
    void FillRow(int row);
    intptr_t OnGridBeginEdit(int column, int row) override;
    void OnGridEndEdit(const GridEditRecord& record) override;
    void DrawRow(QPainter& painter, int row, const QRect& rect) override;

    std::vector<PressRow> m_rows;
};

}  // namespace results
