#include "results/changes/WebSetup.h"

#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"

namespace results {

void WebSetup::SetSwitch(WebSwitch which, bool on)
{
    CBVConfig& web = m_comp.Web();
    const int value = on ? 1 : 0;
    switch (which) {
    case WebSwitch::SlideShow:
        m_comp.awebOn = value;
        ::WriteItem(web, WebItems::kAWebOn, value);
        break;
    case WebSwitch::FramedSite:
        m_comp.pwebOn = value;
        ::WriteItem(web, WebItems::kPWebOn, value);
        break;
    case WebSwitch::Cards:
        m_comp.cardsOn = value;
        ::WriteItem(web, WebItems::kCardsOn, value);
        return;
    case WebSwitch::Ftp:
        m_comp.ftpOn = static_cast<uint8_t>(value);
        ::WriteItem(web, WebItems::kFtpOn, value);
        return;
    }
    if (on)
        MarkEveryOwner(m_comp);
}

void WebSetup::SetThisComputer(bool on)
{
    ::WriteItem(m_comp.Comp(), CompItems::kWebOn, on ? 1 : 0);
    m_comp.context[kCtxWebExchange] = on ? 1 : 0;
}

void WebSetup::SetActiveRelay(int event, int relay)
{
    CBVConfig& web = m_comp.Web();
    ::WriteItem(web, WebItems::ActiveRelay(event), relay);
    MarkOwnerPages(web, event);
    MarkFramePages(web);
}

int WebSetup::ActiveRelay(int event) const { return ::ReadItem(m_comp.Web(), WebItems::ActiveRelay(event)); }

bool WebSetup::SetFontSize(int size)
{
    if (size < kWebFontMin || size > kWebFontMax)
        return false;
    ::WriteItem(m_comp.Web(), WebItems::kFontSize, size);
    return true;
}

int WebSetup::FontSize() const { return ::ReadItem(m_comp.Web(), WebItems::kFontSize); }

}  // namespace results
