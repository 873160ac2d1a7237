#include "results/ui/FrameDialogs.h"

#include "platform/ui/Prompter.h"
#include "results/ui/MainFrm.h"
#include "results/ui/dialogs/DlgFind.h"
#include "results/ui/dialogs/DlgVerify.h"
#include "results/ui/forms/FormStart.h"

namespace results {

FrameDialogs::FrameDialogs(CMainFrame& frame) : m_frame(frame) {}

FrameDialogs::~FrameDialogs() = default;

void FrameDialogs::OpenFindDialog()
{
    if (m_find && m_find->m_open) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        return;
    }
    m_find.reset();
    m_find = std::make_unique<CDlgFind>(m_frame, &m_frame);
    // The swap goes through the start list shown, which draws the moved
    // names at once; the results form below names the current target's
    // shooter, who has moved too.
    m_find->runSwap = [this, find = m_find.get()](const EntryPlace& found, const EntryPlace& here) {
        auto* start = dynamic_cast<CFormStart*>(m_frame.Panes().PlacedForm(FORMID_START));
        const SwapOutcome outcome = start ? start->Menu().SwapPlaces(found, here) : find->Swap(found, here);
        m_frame.LoadForm(FORMID_RES);
        return outcome;
    };
    m_find->Create();
    m_find->ShowWindow();
}

void FrameDialogs::OpenVerifyDialog() { CDlgVerify::Open(m_verify, m_frame, &m_frame); }

void FrameDialogs::CancelOpen()
{
    if (m_find && m_find->m_open)
        m_find->OnCancel();
    if (m_verify && m_verify->m_open)
        m_verify->OnCancel();
}

void FrameDialogs::Destroy()
{
    m_verify.reset();
    m_find.reset();
}

}  // namespace results
