#pragma once
// The class prize lists of the current event, in the prize tab's first
// sub-tab: per list the series it ranks by, the classes ranked separately,
// the prize kind, fee, share, gifts, order, whether a list is made, the
// printed and web columns, the page and the settlement. Every edit is
// written into Prize%d.bvc the moment it ends and marks the event's web
// pages stale. A refresh that comes while a cell is being edited waits for
// the next edit, which it refuses.
#include "results/ui/base/ResForm.h"

#include <cstdint>

class CGridList;
class QPainter;
class QRect;
struct GridEditRecord;

namespace results {

class CDataEvent;

class CFormPrize : public CResForm {
public:
    enum {
        IDD = 113,
        IDC_GRID = 1191,
        IDC_NEW = 1195,
        IDC_REMOVE = 1196,
    };

    explicit CFormPrize(FormHost& host, QWidget* parent = nullptr);
    ~CFormPrize() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;

    CGridList& Grid() const { return *m_grid; }
    bool ReloadPending() const { return m_reloadPending; }

private:
    CDataEvent* Event();
    void DefineColumns(CDataEvent& event);
    void FillRow(CDataEvent& event, int row);
    void MarkWebStale();
    bool MayStore(CDataEvent& event);

    intptr_t OnGridBeginEdit(int column, int row);
    void OnGridEndEdit(const GridEditRecord& record);
    void OnGridSelChange(intptr_t row);
    void OnNew();
    void OnRemove();

    CGridList* m_grid = nullptr;
    bool m_reloadPending = false;
};

}  // namespace results
