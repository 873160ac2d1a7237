#pragma once
// What the refresh cycle asks of the main frame: the forms it shows, its
// panes, its title and its exchange pane.
#include "results/screens/frame/FormIds.h"

namespace results {

class RefreshTarget {
public:
    virtual ~RefreshTarget() = default;
    // LoadData of the placed form with this id; nothing when none is placed.
    virtual void LoadForm(FormId id) = 0;
    // The exchange form's log (every refresh on the exchange tab).
    virtual void FillExchangeLog() = 0;
    // Makes the tree the active pane.
    virtual void ActivateTreePane() = 0;
    virtual void UpdateTitle() = 0;
    virtual void UpdateExchangePane() = 0;
};

}  // namespace results
