#include "results/ui/FrameNotices.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Prompter.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"

namespace results {

FrameNotices::FrameNotices(CMainFrame& frame, std::function<void()> wake)
    : m_frame(frame), m_damagedFiles(std::move(wake))
{
}

void FrameNotices::AfterRefresh(int level)
{
    m_overwritten.Follow(m_frame.App().comp.Folder());
    if (level == REFRESH_TIMER || level == REFRESH_ALL) {
        TellOverwrittenCards();
        // Files a typing user kept waiting.
        TellDamagedFiles();
    }
}

bool FrameNotices::SomeoneTypes()
{
    for (QAbstractScrollArea* area : m_frame.findChildren<QAbstractScrollArea*>())
        if (const auto* grid = dynamic_cast<CGridList*>(area); grid && grid->EditorWindow())
            return true;
    return false;
}

void FrameNotices::TellOverwrittenCards()
{
    if (!m_frame.HasCycle() || m_frame.Busy().IsBusy() || m_telling)
        return;
    // A message box takes the focus, which ends an open edit: it waits until
    // no grid of the frame is being typed in, and the log keeps the news.
    if (SomeoneTypes())
        return;
    CCompetition& comp = m_frame.App().comp;
    const std::vector<OverwrittenCard> cards = m_overwritten.NewEntries(comp.Folder());
    if (cards.empty())
        return;
    // The box's own event loop may refresh again meanwhile.
    m_telling = true;
    platform::CurrentPrompter().Message(
        {.text = COverwrittenCards::Message(cards, comp.Comp()), .icon = platform::MessageIcon::Exclamation});
    m_telling = false;
}

void FrameNotices::TellDamagedFiles()
{
    // One box at a time, from the frame's own loop: the worker's reports
    // wait in the notices while a box is open, a refresh runs or someone types.
    if (m_frame.Ending() || m_frame.Busy().IsBusy() || m_telling || SomeoneTypes())
        return;
    m_telling = true;
    for (std::vector<DamagedFileNotice> notices = m_damagedFiles.Take(); !notices.empty();
         notices = m_damagedFiles.Take())
        platform::CurrentPrompter().Message(
            {.text = CDamagedFileNotices::Message(notices), .icon = platform::MessageIcon::Exclamation});
    m_telling = false;
}

}  // namespace results
