#pragma once
// "Omskyting/Gavepremie" on the prize tab: the event's rankable prize lists,
// and for the one chosen its ranked shooters with places, points, prize
// money and prize texts. The office types the shoot-off order and result
// and ticks gift prizes; each edit goes into the event's rank file at once,
// and the next ranking of the list takes it into account. The ranking is
// the list object's, on an object of the form's own.
#include "results/lists/DataList.h"
#include "results/screens/rankings/RankChoices.h"
#include "results/ui/rankings/RankGridForm.h"

#include <cstdint>
#include <string>

namespace results {

class CDataEvent;

class CFormRank : public CRankGridForm {
public:
    enum { IDD = 121, IDC_GRID = 1329, IDC_GROUP_CAPTION = 1330, IDC_GRID_CAPTION = 1331, IDC_GROUPS = 1332 };

    explicit CFormRank(FormHost& host, QWidget* parent = nullptr);
    ~CFormRank() override;

    void OnInitialUpdate() override;
    void LoadData() override;

    // The chosen row of the prize lists, -1 none.
    int ChosenRow() const { return m_chosen; }

private:
    CDataEvent* Event();
    void SizeGroupList();
    void OnGroupChosen();
    void ShowRanking();
    void FillRow(int row);

    intptr_t OnGridBeginEdit(int column, int row) override;
    void OnGridEndEdit(const GridEditRecord& record) override;
    void DrawRow(QPainter& painter, int row, const QRect& rect) override;

    CDataList m_list;  // used only for this form's rankings
    int16_t m_chosen = -1;
    int16_t m_event = -1;  // the event whose lists are shown
    RankKey m_key;
    bool m_filling = false;
    // The lists left out as the status pane was last told of them: told
    // again only when they change, and gone from the pane once a list is
    // chosen or none is left out.
    std::string m_toldLeftOut;
};

}  // namespace results
