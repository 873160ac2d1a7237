#pragma once
// What the two ranking forms and the press list are alike in: a form around
// one owner-drawn grid, each edit checked as it begins and written as it
// ends, the grid's edit mode left when the focus leaves it.
#include "results/ui/base/ResForm.h"

#include <cstdint>

class CGridList;
class QPainter;
class QRect;
struct GridEditRecord;

namespace results {

class CRankGridForm : public CResForm {
public:
    ~CRankGridForm() override;

    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;
    CGridList& Grid() const { return *m_grid; }

protected:
    // The grid goes into the template's custom control `gridId`.
    CRankGridForm(const platform::DialogTemplate& form, int gridId, FormHost& host, QWidget* parent);

    // May the cell be edited; its choices are set up here.
    virtual intptr_t OnGridBeginEdit(int column, int row) = 0;
    virtual void OnGridEndEdit(const GridEditRecord& record) = 0;
    virtual void DrawRow(QPainter& painter, int row, const QRect& rect) = 0;

    CGridList* m_grid = nullptr;
};

}  // namespace results
