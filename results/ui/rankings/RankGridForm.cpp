/*
 * Puts one owner-drawn grid into the form's custom control and routes the grid's messages.
 * Selection changes can end edit mode, edit starts and ends go to the subclass hooks, and every
 * other message goes on to CResForm.
 */
#include "results/ui/rankings/RankGridForm.h"

#include "foundation/ui/grid/GridList.h"
#include "results/screens/frame/FormIds.h"

#include <QPainter>

namespace results {

CRankGridForm::CRankGridForm(const platform::DialogTemplate& form, int gridId, FormHost& host, QWidget* parent)
    : CResForm(form, host, parent)
{
    m_grid = PlaceGrid(gridId);
    m_grid->SetDrawItem([this](QPainter& painter, int row, const QRect& rect) { DrawRow(painter, row, rect); });
}

CRankGridForm::~CRankGridForm() = default;

intptr_t CRankGridForm::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    switch (static_cast<unsigned>(message)) {
    case WM_GRID_SELCHANGE:
        // Edit mode is cleared only when the focus left the grid and the form has an id; a form
        // with FORMID_NONE keeps the grid in edit mode.
        if (GridFocusLeft(wParam) && GetFormId() != FORMID_NONE)
            m_grid->m_editMode = 0;
        return 0;
    case WM_GRID_BEGINEDIT: return OnGridBeginEdit(BeginEditColumn(wParam), BeginEditRow(wParam));
    case WM_GRID_ENDEDIT: OnGridEndEdit(*GridRecordOf(wParam)); return 0;
    default: return CResForm::OnMessage(message, wParam, lParam);
    }
}

}  // namespace results
