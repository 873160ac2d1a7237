// The main frame's commands that act now: the tabs by key, F5 and the tool
// bar's refresh, the focus through the panes, the about box, the data
// check and the end.
// The other commands of menu 128 and the tool bar have no handler yet and
// show disabled.
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"
#include "results/ui/MainFrmResources.h"
#include "results/ui/dialogs/DlgVerify.h"

namespace results {

void CMainFrame::RegisterCommands()
{
    namespace R = MainFrmResources;
    OnCommandRange(R::ID_TAB_1, R::ID_TAB_9,
                   [this](int id) { FormSelChange(FORMID_MAINTAB, R::TabOfCommand(id), {}); });
    OnCommand(R::ID_REFRESH, [this] { RefreshBetweenTimers(REFRESH_ALL); });
    OnCommand(R::ID_OPPDATER, [this] { RefreshBetweenTimers(REFRESH_ALL); });
    OnCommand(R::ID_NEXT_PANE, [this] { OnNextPane(true); });
    OnCommand(R::ID_PREV_PANE, [this] { OnNextPane(false); });
    OnCommand(R::ID_APP_ABOUT, [this] { m_app.OnAppAbout(); });
    OnCommand(R::ID_APP_EXIT, [this] { close(); });
    OnCommand(R::ID_KONTROLL, [this] { OpenVerifyDialog(); });
    // Enabled, with nothing to do.
    OnCommand(R::ID_UTSKRIFT, [] {});
    OnCommand(R::ID_SIKKERHETSKOPI, [] {});
}

void CMainFrame::OpenVerifyDialog() { CDlgVerify::Open(m_verify, *this, this); }

}  // namespace results
