// The main frame's competition switch: the choice dialog, the competition
// chosen opened in the place of the old one, and print.lnk pointing at its
// Print folder.
#include "platform/files/SystemPath.h"
#include "results/lists/ListPaths.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"
#include "results/ui/dialogs/DlgCompChoice.h"
#include "results/ui/dialogs/DlgFind.h"
#include "results/ui/dialogs/DlgVerify.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"

#include <filesystem>
#include <system_error>

namespace results {

void CMainFrame::ChooseCompetition()
{
    CCompetition& comp = m_app.comp;
    // What is being typed belongs to the competition shown now; the dialog
    // may delete or copy competitions, and reads the navigation state.
    CommitEdits();
    CDlgCompChoice dialog(comp, m_app.clubs, this);
    comp.SaveContext();
    // The dialog ends with OK only when another competition was chosen.
    if (dialog.DoModal() != platform::IDOK)
        return;

    StopRefreshTimer();
    // A worker still running would go on writing the old competition's files
    // under the new one's objects: the switch waits for another try.
    if (!StopWorker()) {
        StartRefreshTimer();
        return;
    }
    // The focus went back to a form when the dialog closed: what that form
    // stores on leaving belongs to the competition it shows, still open.
    CommitEdits();
    // The find and data check dialogs list the old competition's places; a
    // swap or a jump from them would land on the new one's.
    if (m_find && m_find->m_open)
        m_find->OnCancel();
    if (m_verify && m_verify->m_open)
        m_verify->OnCancel();
    if (m_tree)
        m_tree->DeleteAll();
    comp.ChangeCompetition(dialog.m_chosen);
    WritePrintLink();
    // Only now are the set-up tab's forms placed, both panes anew whatever
    // the tab was: a form of the old competition left in a pane would show
    // its values and store them into the new one.
    Ctx(kCtxTreeLevel) = LEVEL_COMP;
    SetPaneText(kMessagePane, "");
    SwitchForm(TAB_SETUP);
    Ctx(kCtxTab) = TAB_SETUP;
    m_mainTab->SelectTab(TAB_SETUP);
    Refresh(REFRESH_INIT);
    UpdateTitle();
    StartRefreshTimer();
}

bool CMainFrame::WritePrintLink()
{
    namespace fs = std::filesystem;
    // The lists make the Print folder when they first write there; until
    // then the link leads nowhere, and the switch leaves no folder behind.
    // Relative to the working folder, where the link lies too, so the link
    // still holds when the whole folder is moved.
    const fs::path target = platform::NativePath(PrintFolder(m_app.comp.competition));
    const fs::path link = platform::NativePath(".\\print.lnk");
    fs::path fresh = link;
    fresh += ".new";
    std::error_code ec;
    fs::remove(fresh, ec);
    fs::create_directory_symlink(target, fresh, ec);
    if (!ec)
        fs::rename(fresh, link, ec);
    if (ec) {
        BV_LOG(m_log, 80, "print.lnk not written: %s", ec.message().c_str());
        fs::remove(fresh, ec);
        return false;
    }
    return true;
}

}  // namespace results
