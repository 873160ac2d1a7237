#include "remote/ui/BVRemoteApp.h"

#include "remote/ui/BVRemoteDlg.h"
#include "remote/ui/RemoteText.h"

#include "foundation/settings/ProgramText.h"

#include "platform/files/ProfileStore.h"
#include "platform/ui/KitWindow.h"

int CBVRemoteApp::InitInstance()
{
    platform::SetProgramName("BVRemote");
    // A first start speaks the machine's language when it is one of ours.
    TakeMachineLanguage(RemoteText::Profile());
    CBVRemoteDlg dialog;
    platform::SetMainWindow(&dialog);
    dialog.DoModal();
    platform::SetMainWindow(nullptr);
    return 0;
}
