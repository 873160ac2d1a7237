// The main frame's side of the refresh cycle: the competition opened with the
// frame's hooks, the worker stopped within its bound, the refresh asked of
// the cycle, the title and the exchange pane it keeps current, and what the
// office is told after it (cards overwritten, data files it cannot use).
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Prompter.h"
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
    m_overwritten.Follow(m_app.comp.Folder());
    // Told between the office's own steps only: not in the middle of placing
    // forms or switching competitions, which refresh too.
    if (level == REFRESH_TIMER || level == REFRESH_ALL) {
        TellOverwrittenCards();
        // Files a typing user kept waiting.
        TellDamagedFiles();
    }
}

bool CMainFrame::SomeoneTypes()
{
    for (QAbstractScrollArea* area : findChildren<QAbstractScrollArea*>())
        if (const auto* grid = dynamic_cast<CGridList*>(area); grid && grid->EditorWindow())
            return true;
    return false;
}

void CMainFrame::TellOverwrittenCards()
{
    if (!m_cycle || m_busy.IsBusy() || m_telling)
        return;
    // A message box takes the focus, which ends an open edit: it waits until
    // no grid of the frame is being typed in, and the log keeps the news.
    if (SomeoneTypes())
        return;
    const std::vector<OverwrittenCard> cards = m_overwritten.NewEntries(m_app.comp.Folder());
    if (cards.empty())
        return;
    // The box's own event loop may refresh again meanwhile.
    m_telling = true;
    platform::CurrentPrompter().Message(
        {.text = COverwrittenCards::Message(cards, m_app.comp.Comp()), .icon = platform::MessageIcon::Exclamation});
    m_telling = false;
}

void CMainFrame::TellDamagedFiles()
{
    // One box at a time, from the frame's own loop: the worker's reports
    // wait in the notices while a box is open, a refresh runs or someone types.
    if (m_shutDown || m_busy.IsBusy() || m_telling || SomeoneTypes())
        return;
    m_telling = true;
    for (std::vector<DamagedFileNotice> notices = m_damagedFiles.Take(); !notices.empty();
         notices = m_damagedFiles.Take())
        platform::CurrentPrompter().Message(
            {.text = CDamagedFileNotices::Message(notices), .icon = platform::MessageIcon::Exclamation});
    m_telling = false;
}

void CMainFrame::UpdateTitle() { SetCaption(TitleText(m_app.comp)); }

void CMainFrame::UpdateExchangePane()
{
    const CBVResThread* worker = m_workers.Worker();
    const bool reader = worker && worker->IsReader();
    SetPaneText(kExchangePane, m_cycle ? m_cycle->ExchangePane(reader) : ExchangePaneText(m_app.comp, reader));
}

}  // namespace results
