#pragma once
// The combined lists of the current event, in the prize tab's second
// sub-tab: the upper grid holds one row per list (name, series, classes,
// categories, prize kind, fee, prize deposit, share, order, list, printed
// and web columns, page and settlement), the lower one the prize names by
// place of the list current above. Every edit is written into Prize%d.bvc
// the moment it ends. A refresh that comes while a list's cell is being
// edited waits for the next edit, which it refuses.
#include "results/ui/base/ResForm.h"

#include <cstdint>

class CGridList;
struct GridEditRecord;

namespace results {

class CDataEvent;

class CFormPrizeB : public CResForm {
public:
    enum {
        IDD = 114,
        IDC_PLACES = 1197,
        IDC_LISTS = 1193,
        IDC_NEW_LIST = 1198,
        IDC_REMOVE_LIST = 1199,
        IDC_NEW_PLACE = 1200,
        IDC_REMOVE_PLACE = 1201,
    };

    explicit CFormPrizeB(FormHost& host, QWidget* parent = nullptr);
    ~CFormPrizeB() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;

    CGridList& Lists() const { return *m_lists; }
    CGridList& Places() const { return *m_places; }
    bool ReloadPending() const { return m_reloadPending; }

private:
    CDataEvent* Event();
    // The combined list of the upper grid's current row, 0 for none.
    int CurrentList() const;
    void DefineColumns(CDataEvent& event);
    void FillPlaces();
    void MarkWebStale();
    bool MayStore(CDataEvent& event);

    intptr_t OnGridBeginEdit(intptr_t gridId, int column, int row);
    void OnGridEndEdit(intptr_t gridId, const GridEditRecord& record);
    void OnGridSelChange(intptr_t gridId, intptr_t row);
    void OnNewList();
    void OnRemoveList();
    void OnNewPlace();
    void OnRemovePlace();

    CGridList* m_lists = nullptr;
    CGridList* m_places = nullptr;
    bool m_reloadPending = false;
};

}  // namespace results
