/*
 * Creates a grid list parented to the form, fills the template's custom control `id` with it, and
 * tags it with that id.
 */
#include "results/ui/forms/ResForm.h"

#include "foundation/ui/grid/GridList.h"

namespace results {

CGridList* CResForm::PlaceGrid(int id)
{
    auto* grid = new CGridList(this);
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SetCustomControl(id, grid);
    grid->SetControlId(id);
    return grid;
}

}  // namespace results
