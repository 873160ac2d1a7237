#pragma once
// The prizes of the team shooting chosen in the tree, in the prize tab's
// third sub-tab: the entry fee per team, how the prize list is ranked, and
// the prize names by place. Everything is Team.bvc's, written the moment a
// value is left.
#include "results/ui/base/ResForm.h"

#include <cstdint>
#include <string>

class CGridList;
struct GridEditRecord;

namespace results {

class CFormPrizeT : public CResForm {
public:
    enum {
        IDD = 155,
        IDC_ORDER = 1229,
        IDC_ORDER_LABEL = 1231,
        IDC_FEE = 1266,
        IDC_GRID = 1345,
        IDC_FEE_LABEL = 1346,
        IDC_NEW = 1347,
        IDC_REMOVE = 1348,
    };

    explicit CFormPrizeT(FormHost& host, QWidget* parent = nullptr);
    ~CFormPrizeT() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;

    CGridList& Grid() const { return *m_grid; }

private:
    // The team shooting of the tree's place, 0 when the tree is elsewhere.
    int TeamShooting();

    intptr_t OnGridBeginEdit(int column, int row);
    void OnGridEndEdit(const GridEditRecord& record);
    void OnFeeKillFocus();
    void OnOrderChange();
    void OnNew();
    void OnRemove();

    CGridList* m_grid = nullptr;
    std::string m_feeLabel, m_orderLabel;
    // The fee as the field showed it last: leaving it unchanged writes nothing.
    std::string m_feeText;
};

}  // namespace results
