#pragma once
// The frame's modeless dialogs, one of each for the program: the find and
// swap dialog "Søk" and the data check, which drive the frame's status pane
// and navigation. Each lives as long as the frame.
#include <memory>

namespace results {

class CDlgFind;
class CDlgVerify;
class CMainFrame;

class FrameDialogs {
public:
    explicit FrameDialogs(CMainFrame& frame);
    ~FrameDialogs();
    FrameDialogs(const FrameDialogs&) = delete;
    FrameDialogs& operator=(const FrameDialogs&) = delete;

    // "Søk" and "Søk og bytt skytter": one find dialog for the program; a
    // beep while it is open.
    void OpenFindDialog();
    // Command 32794 and the report form's button: the data check, or a beep
    // while it is open.
    void OpenVerifyDialog();
    CDlgFind* FindDialog() const { return m_find.get(); }
    CDlgVerify* VerifyDialog() const { return m_verify.get(); }
    // Both closed as Cancel closes them: they list the places of the
    // competition shown, which is about to change.
    void CancelOpen();
    // Both gone, before the frame they report to starts going.
    void Destroy();

private:
    CMainFrame& m_frame;
    std::unique_ptr<CDlgVerify> m_verify;
    std::unique_ptr<CDlgFind> m_find;
};

}  // namespace results
