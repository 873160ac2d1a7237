// The main frame's help: every help request of the program ends at the
// frame, which opens a page of the program's help folder, one local HTML page
// per topic. A form's topic is its dialog template's number.
#include "foundation/ui/windows/HtmlHelp.h"
#include "results/screens/frame/HelpPlace.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"

namespace results {

void CMainFrame::InstallHelp()
{
    m_help = std::make_unique<CHtmlHelp>(".\\Help\\BVRes");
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
