/*
 * Writes the web switches, the active relay and the font size into WEB.bvc, and the this-computer
 * switch into Comp.bvc; a switch's copy in CCompetition changes only when its WEB.bvc write
 * succeeded.
 */
#include "results/changes/WebSetup.h"

#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"

namespace results {

void WebSetup::SetSwitch(WebSwitch which, bool on)
{
    CBVConfig& web = m_comp.Web();
    const int value = on ? 1 : 0;
    // The competition's copy follows the file: a switch the disk refused
    // stays as the file holds it, on the screen and for the pages.
    switch (which) {
    case WebSwitch::SlideShow:
        if (::WriteItem(web, WebItems::kAWebOn, value) != 0)
            return;
        m_comp.awebOn = value;
        break;
    case WebSwitch::FramedSite:
        if (::WriteItem(web, WebItems::kPWebOn, value) != 0)
            return;
        m_comp.pwebOn = value;
        break;
    // Cards and FTP return at once, so only the slide show and the framed site, switched on, lead
    // to MarkEveryOwner.
    case WebSwitch::Cards:
        if (::WriteItem(web, WebItems::kCardsOn, value) == 0)
            m_comp.cardsOn = value;
        return;
    case WebSwitch::Ftp:
        if (::WriteItem(web, WebItems::kFtpOn, value) == 0)
            m_comp.ftpOn = static_cast<uint8_t>(value);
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
    // Both marks follow the write: the event's own pages and the slide show's frame pages.
    MarkOwnerPages(web, event);
    MarkFramePages(web);
}

int WebSetup::ActiveRelay(int event) const { return ::ReadItem(m_comp.Web(), WebItems::ActiveRelay(event)); }

bool WebSetup::SetFontSize(int size)
{
    // Range 1..5: a size of 0 or 6 gives false and leaves the stored size as it was.
    if (size < kWebFontMin || size > kWebFontMax)
        return false;
    ::WriteItem(m_comp.Web(), WebItems::kFontSize, size);
    return true;
}

int WebSetup::FontSize() const { return ::ReadItem(m_comp.Web(), WebItems::kFontSize); }

}  // namespace results
