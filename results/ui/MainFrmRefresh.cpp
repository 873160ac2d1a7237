// The main frame's side of the refresh cycle: the competition opened with the
// frame's hooks, the worker stopped within its bound, the refresh asked of
// the cycle, and the title and the exchange pane it keeps current.
#include "results/data/ResStrings.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"

namespace results {

void CMainFrame::OpenComp()
{
    // The competition's own stop gives up without telling anyone; the frame
    // stops the worker itself first, so that a worker that hangs is named.
    StopWorker();
    m_app.comp.Open();
}

bool CMainFrame::StopWorker()
{
    // The host logs a worker that did not end; the user sees it here.
    if (m_workers.Stop())
        return true;
    SetPaneText(kMessagePane, ResString(IDS_WORKER_NOT_STOPPED));
    return false;
}

void CMainFrame::Refresh(int level)
{
    if (m_cycle)
        m_cycle->Refresh(level);
    if (!m_busy.IsBusy())
        ReloadOwedForms();
}

void CMainFrame::UpdateTitle() { SetCaption(TitleText(m_app.comp)); }

void CMainFrame::UpdateExchangePane()
{
    const CBVResThread* worker = m_workers.Worker();
    const bool reader = worker && worker->IsReader();
    SetPaneText(kExchangePane, m_cycle ? m_cycle->ExchangePane(reader) : ExchangePaneText(m_app.comp, reader));
}

}  // namespace results
