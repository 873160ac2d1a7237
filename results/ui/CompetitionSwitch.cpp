#include "results/ui/CompetitionSwitch.h"

#include "platform/files/SystemPath.h"
#include "results/lists/base/ListPaths.h"
#include "results/screens/setup/CompetitionFolders.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"
#include "results/ui/dialogs/DlgCompChoice.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"

#include <filesystem>
#include <system_error>

namespace results {

void CompetitionSwitch::ChooseCompetition()
{
    CMainFrame& frame = m_frame;
    FramePanes& panes = frame.Panes();
    CCompetition& comp = frame.App().comp;
    // What is being typed belongs to the competition shown now; the dialog
    // may delete or copy competitions, and reads the navigation state.
    panes.CommitEdits();
    CDlgCompChoice dialog(comp, frame.App().clubs, &frame);
    comp.SaveContext();
    // The dialog ends with OK only when another competition was chosen.
    if (dialog.DoModal() != platform::IDOK)
        return;
    SwitchTo(dialog.m_chosen);
}

void CompetitionSwitch::OpenCompetition(int number)
{
    CCompetition& comp = m_frame.App().comp;
    if (number <= 0 || number == comp.competition)
        return;
    m_frame.Panes().CommitEdits();
    comp.SaveContext();
    ClearExchangeAndWeb(comp);
    SwitchTo(number);
}

void CompetitionSwitch::SwitchTo(int number)
{
    CMainFrame& frame = m_frame;
    FramePanes& panes = frame.Panes();
    CCompetition& comp = frame.App().comp;
    frame.StopRefreshTimer();
    // A worker still running would go on writing the old competition's files
    // under the new one's objects: the switch waits for another try.
    if (!frame.StopWorker()) {
        frame.StartRefreshTimer();
        return;
    }
    // The focus went back to a form when the dialog closed: what that form
    // stores on leaving belongs to the competition it shows, still open.
    panes.CommitEdits();
    // The find and data check dialogs list the old competition's places; a
    // swap or a jump from them would land on the new one's.
    frame.Dialogs().CancelOpen();
    if (panes.Tree())
        panes.Tree()->DeleteAll();
    comp.ChangeCompetition(number);
    WritePrintLink();
    // Only now are the set-up tab's forms placed, both panes anew whatever
    // the tab was: a form of the old competition left in a pane would show
    // its values and store them into the new one.
    frame.Ctx(kCtxTreeLevel) = LEVEL_COMP;
    frame.SetPaneText(CMainFrame::kMessagePane, "");
    panes.SwitchForm(TAB_SETUP);
    frame.Ctx(kCtxTab) = TAB_SETUP;
    panes.MainTab()->SelectTab(TAB_SETUP);
    frame.Refresh(REFRESH_INIT);
    frame.UpdateTitle();
    frame.StartRefreshTimer();
}

bool CompetitionSwitch::WritePrintLink()
{
    namespace fs = std::filesystem;
    // The lists make the Print folder when they first write there; until
    // then the link leads nowhere, and the switch leaves no folder behind.
    // Relative to the working folder, where the link lies too, so the link
    // still holds when the whole folder is moved.
    const fs::path target = platform::NativePath(PrintFolder(m_frame.App().comp.competition));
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
