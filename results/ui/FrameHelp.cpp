/*
 * Chooses the folder of help pages, installs a CHtmlHelp for it as the platform's help service
 * when no service is set yet, and turns each help command into a topic for platform::RequestHelp.
 * A topic of zero becomes the topic of the place shown, derived from the competition's navigation
 * context. The destructor takes the service away only while it is still this object's own.
 */
#include "results/ui/FrameHelp.h"

#include "foundation/ui/windows/HtmlHelp.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "platform/ui/Help.h"
#include "results/screens/frame/HelpPlace.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"

#include <QCoreApplication>

namespace results {
namespace {

constexpr const char* kOfficeHelp = ".\\Help\\BVRes";

}  // namespace

FrameHelp::FrameHelp(CMainFrame& frame) : m_frame(frame) {}

FrameHelp::~FrameHelp()
{
    // Only this object's service is cleared; one set by someone else after Install stays in place.
    if (m_help && platform::CurrentHelpService() == m_help.get())
        platform::SetHelpService(nullptr);
}

std::string FrameHelp::HelpFolder(const std::string& programFolder)
{
    // The relative folder is checked against the working folder and wins over the installed one;
    // an empty program folder skips the check beside the program.
    if (platform::FolderExists(kOfficeHelp) || programFolder.empty())
        return kOfficeHelp;
    // The UTF-8 folder from Qt is converted to cp1252 before the subfolder is joined to it.
    const std::string installed = platform::JoinSystemPath(platform::Utf8ToCp1252(programFolder), "Help\\BVRes");
    // Without either, a request names the office's folder in the log.
    return platform::FolderExists(installed) ? installed : kOfficeHelp;
}

void FrameHelp::Install()
{
    m_help = std::make_unique<CHtmlHelp>(HelpFolder(QCoreApplication::applicationDirPath().toStdString()));
    // A test's own service stays.
    if (!platform::CurrentHelpService())
        platform::SetHelpService(m_help.get());
}

void FrameHelp::WinHelp(uint32_t data, int command)
{
    switch (command) {
    case platform::HELP_WINDOW_TOPIC: platform::RequestHelp(data, command); break;
    case platform::HELP_CONTROL_TOPIC:
    // Both commands go through HelpForPlace, so a data of 0 opens the place's page and any nonzero
    // data opens that topic itself.
    case kHelpPlace: platform::RequestHelp(HelpForPlace(data), command); break;
    default: platform::RequestHelp(kHelpDefaultTopic, command); break;
    }
}

int FrameHelp::HelpTopic() const { return static_cast<int>(HelpForPlace(0)); }

uint32_t FrameHelp::HelpForPlace(uint32_t topic) const
{
    if (topic != 0)
        return topic;
    const auto& ctx = m_frame.App().comp.context;
    // Five context entries (main tab, tree level, event, admin and prize sub-tab) pick the page.
    return HelpTopicForPlace({.tab = ctx[kCtxTab],
                              .treeLevel = ctx[kCtxTreeLevel],
                              .event = ctx[kCtxEvent],
                              .tabAdm = ctx[kCtxTabAdm],
                              .tabPrize = ctx[kCtxTabPrize]});
}

}  // namespace results
