// The main frame's help: every help request of the program ends at the
// frame, which opens a page of the program's help folder, one local HTML page
// per topic. A form's or dialog's topic is its template's number. The pages
// come with the program (results/help, installed beside it); an office may
// keep its own in the working folder's Help\BVRes.
#include "foundation/ui/windows/HtmlHelp.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "results/screens/frame/HelpPlace.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"

#include <QCoreApplication>

namespace results {
namespace {

constexpr const char* kOfficeHelp = ".\\Help\\BVRes";

}  // namespace

std::string CMainFrame::HelpFolder(const std::string& programFolder)
{
    if (platform::FolderExists(kOfficeHelp) || programFolder.empty())
        return kOfficeHelp;
    const std::string installed = platform::JoinSystemPath(platform::Utf8ToCp1252(programFolder), "Help\\BVRes");
    // Without either, a request names the office's folder in the log.
    return platform::FolderExists(installed) ? installed : kOfficeHelp;
}

void CMainFrame::InstallHelp()
{
    m_help = std::make_unique<CHtmlHelp>(HelpFolder(QCoreApplication::applicationDirPath().toStdString()));
    // A test's own service stays.
    if (!platform::CurrentHelpService())
        platform::SetHelpService(m_help.get());
}

void CMainFrame::WinHelp(uint32_t data, int command)
{
    switch (command) {
    case platform::HELP_WINDOW_TOPIC: platform::RequestHelp(data, command); break;
    case platform::HELP_CONTROL_TOPIC:
    case kHelpPlace: platform::RequestHelp(HelpForPlace(data), command); break;
    default: platform::RequestHelp(kHelpDefaultTopic, command); break;
    }
}

int CMainFrame::HelpTopic() const { return static_cast<int>(HelpForPlace(0)); }

uint32_t CMainFrame::HelpForPlace(uint32_t topic) const
{
    if (topic != 0)
        return topic;
    const auto& ctx = m_app.comp.context;
    return HelpTopicForPlace({.tab = ctx[kCtxTab],
                              .treeLevel = ctx[kCtxTreeLevel],
                              .event = ctx[kCtxEvent],
                              .tabAdm = ctx[kCtxTabAdm],
                              .tabPrize = ctx[kCtxTabPrize]});
}

}  // namespace results
