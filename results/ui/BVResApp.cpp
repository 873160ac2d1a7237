#include "results/ui/BVResApp.h"

#include "platform/files/ProfileStore.h"
#include "platform/ui/Prompter.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/MainFrm.h"
#include "results/ui/dialogs/ResAboutDlg.h"

namespace results {

CBVResApp::CBVResApp()
{
    list.SetClubRegister(&clubs);
    list.relayFlags = &comp.WebFlags();
    list.SetReporter([](const std::string& text, CDataList::Message kind) {
        platform::MessageBox(text, {}, kind == CDataList::Message::Error ? platform::MessageIcon::Stop : platform::MessageIcon::Information);
    });
    // The lists ask for the tree again when they marked a relay as listed.
    list.frameRefresh = [this](int level) {
        if (m_frame)
            platform::PostMessage(m_frame.get(), WM_FRAME_REFRESH, 0, level);
    };
}

CBVResApp::~CBVResApp()
{
    // The frame saves the navigation state and stops the worker while the
    // objects it uses still stand.
    m_frame.reset();
    if (platform::CurrentTextTable() == &m_texts)
        platform::SetTextTable(nullptr);
}

bool CBVResApp::InitInstance(const FrameMaker& makeFrame)
{
    platform::SetProgramName("BVRes");
    platform::SetTextTable(&m_texts);
    m_frame = makeFrame ? makeFrame(*this) : std::make_unique<CMainFrame>(*this);
    if (!m_frame->Create()) {
        m_frame.reset();
        return false;
    }
    platform::SetMainWindow(m_frame.get());
    m_frame->ShowPlaced();
    return true;
}

void CBVResApp::OnAppAbout()
{
    CResAboutDlg about(m_frame.get());
    about.DoModal();
}

}  // namespace results
