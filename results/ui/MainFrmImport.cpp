// The main frame's shooter import: a file of shooters read, its events
// mapped onto the competition's and its rows stored.
#include "results/ui/MainFrm.h"

namespace results {

void CMainFrame::ImportShooters() {}

}  // namespace results
