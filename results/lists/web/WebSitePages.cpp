// The pages of the web folders written as fixed text: the slide show's
// start and frame pages, the framed site's start frame, blank page, banner
// and contents, and the page of an empty list. Every page is replaced whole,
// since a browser may read it while it is written.
#include "results/lists/web/WebSitePages.h"

#include "foundation/files/BVLog.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Clock.h"
#include "platform/system/StringFormat.h"
#include "results/lists/files/CellText.h"
#include "results/lists/web/WebChoices.h"
#include "results/lists/web/WebFiles.h"

#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace results {
namespace {

// The class numbers of a class string, one byte each.
std::vector<int> ClassesOf(const std::string& codes)
{
    // Each byte is read as unsigned: bytes 5 and 200 give {5, 200}, and an empty string gives no
    // classes.
    std::vector<int> classes;
    for (char c : codes)
        classes.push_back(static_cast<unsigned char>(c));
    return classes;
}

// One slide: the list it shows, as seen from the AWeb folder's data folder.
struct Slide {
    // A path relative to the AWeb data folder, which is where the frame pages point.
    std::string page;  // "1-Relay-1.htm"
    int seconds = 10;
};

// A frameset with one full-size frame. The refresh line sits between the charset and title lines,
// so the page moves on after the slide's seconds.
std::string SlidePage(const std::string& refresh, const std::string& frame)
{
    return "<HTML>\r\n<HEAD>\r\n" + WebCharsetLine() + refresh + WebTitleLine() +
           "</HEAD>\r\n<FRAMESET ROWS=\"100%\" COLS=\"100%\">\r\n" +
           frame + "</FRAMESET>\r\n </HTML>\r\n";
}

}  // namespace

// Numbers the slides 1, 2, … in the same order Make walks them: each event's relay, classes and
// groups, then the teams. Slide 1 is Startpage.htm in the AWeb folder, and the others are
// Framepage<p>.htm in its data folder. Each slide refreshes to the next one, and any slide
// numbered pageCount or higher leads back to the start.
bool WebSitePages::MakeFramePages(uint16_t pageCount)
{
    m_list.PrepareRows();
    // The slide show's folder listed once for its pages' sweep and names.
    platform::KeptListing showPages(kAWebDataFolder);
    CBVConfig& comp = m_comp.Comp();
    const int n = pageCount;
    int written = 1;   // the number of the next page written
    // Counts every page that could be in the show, chosen or not; the frame pages from the next
    // unused number up to this count are overwritten below.
    int candidates = 0;
    bool failed = false;

    auto write = [&](const Slide& slide) {
        // After one failed write no further slide is written, although the numbering still stops
        // here.
        if (failed)
            return;
        const int p = written++;
        // With n = 3: slide 1 leads to 2, slide 2 to 3, and slide 3 back to the start (1). With n
        // = 0, slide 1 leads back to itself.
        const int next = p + 1 > n ? 1 : p + 1;
        std::string refresh, frame;
        // Slide 1 sits in the AWeb folder, so its links go into ./data/; the others sit in data,
        // so the start is ../Startpage.htm.
        if (p == 1) {
            refresh = next == 1 ? platform::StringFormat("<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"%d; URL=./Startpage.htm\">\r\n", slide.seconds)
                                : platform::StringFormat("<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"%d; URL=./data/Framepage%d.htm\">\r\n",
                                         slide.seconds, next);
            frame = "<FRAME SRC=\"./data/" + slide.page + "\">\r\n";
        } else {
            refresh = next == 1 ? platform::StringFormat("<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"%d; URL=../Startpage.htm\">\r\n", slide.seconds)
                                : platform::StringFormat("<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"%d; URL=./Framepage%d.htm\">\r\n",
                                         slide.seconds, next);
            frame = "<FRAME SRC=\"./" + slide.page + "\">\r\n";
        }
        const std::string path = p == 1 ? kAWebFolder + "Startpage.htm" : kAWebDataFolder + platform::StringFormat("Framepage%d.htm", p);
        failed = !WriteWebFile(m_list, path, SlidePage(refresh, frame));
    };

    const int events = EventCount(comp);
    for (int e = 1; e <= events && !failed; ++e) {
        // Events not in use, or with the excluded item at 1, count as no candidate and get no
        // slides.
        if (::ReadItem(comp, CompItems::EventInUse(e)) == 0 || ::ReadItem(comp, CompItems::EventExcluded(e)) == 1)
            continue;
        CDataEvent* event = m_comp.GetEvent(e);
        if (!event)
            continue;
        CBVConfig& prizes = event->Prizes();
        prizes.Refresh();
        // The event's relay slide is counted as a candidate whether or not the show includes it.
        ++candidates;
        if (::ReadItem(prizes, WebChoice::kRelayInShow))
            write({platform::StringFormat("%d-Relay-%d.htm", e, ::ReadItem(m_comp.Web(), WebItems::ActiveRelay(e))),
                   WebChoice::RelaySeconds(prizes)});
        const int lists = ::ReadItem(prizes, PrizeItems::kClassCount);
        // The same lists and positions as Make's class pages, so the file names match.
        for (int p = 1; p <= lists; ++p) {
            if (::ReadItem(prizes, PrizeItems::ClassSource(p)) == 0)
                continue;
            const std::vector<int> classes = ClassesOf(::ReadItem(prizes, PrizeItems::ClassClasses(p)));
            for (size_t c = 1; c <= classes.size(); ++c) {
                const int k = classes[c - 1];
                ++candidates;
                if (::ReadItem(prizes, WebChoice::ClassInShow(p, k)))
                    write({platform::StringFormat("%d-Class-%d-%d.htm", e, p, static_cast<int>(c)),
                           ::ReadItem(prizes, WebChoice::ClassSeconds(p, k))});
            }
        }
        const int groups = ::ReadItem(prizes, PrizeItems::kGroupCount);
        for (int g = 1; g <= groups; ++g) {
            // Groups without a name are skipped here, as in Make, and are not counted.
            if (::ReadItem(prizes, PrizeItems::GroupName(g)).empty())
                continue;
            ++candidates;
            if (::ReadItem(prizes, WebChoice::GroupInShow(g)))
                write({platform::StringFormat("%d-Common-%d.htm", e, g), ::ReadItem(prizes, WebChoice::GroupSeconds(g))});
        }
    }
    CBVConfig& team = m_comp.Team();
    team.Refresh();
    const int teams = ::ReadItem(team, TeamItems::kCount);
    for (int t = 1; t <= teams && !failed; ++t) {
        if (::ReadItem(team, TeamItems::Name(t)).empty())
            continue;
        ++candidates;
        if (::ReadItem(team, TeamItems::WebInShow(t)))
            write({platform::StringFormat("Team-%d.htm", t), ::ReadItem(team, TeamItems::WebSeconds(t))});
    }
    // The pages no longer in the show lead back to its start.
    for (int p = written; p <= candidates && !failed; ++p)
        failed = !WriteWebFile(m_list, kAWebDataFolder + platform::StringFormat("Framepage%d.htm", p),
                               "<HTML>\r\n<HEAD>\r\n" + WebCharsetLine() +
                                   "<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"1; URL=../Startpage.htm\">\r\n" +
                                   WebTitleLine() + "</HEAD>\r\nSiden er fjernet !!!</HTML>\r\n");
    return !failed;
}

// Writes the start frame, the blank page, the banner and the contents in that order. Any failed
// write ends it with false, and so does a stop request checked after the start frame and after the
// banner.
bool WebSitePages::MakeIndex()
{
    m_list.PrepareRows();
    // The data folder listed once (a picture per card in it) for the pages'
    // sweep and names.
    platform::KeptListing sitePages(kPWebDataFolder);
    const platform::LocalTime now = platform::Now();
    // The update time is shown as hour:minute, then day.month.year, zero-padded.
    const std::string time =
        platform::StringFormat("%02d:%02d - %02d.%02d.%04d", now.hour, now.minute, now.day, now.month, now.year);
    // Only the banner and the contents get the no-cache lines.
    const std::string noCache = "<meta http-equiv=\"pragma\" content=\"no-cache\">\r\n"
                                "<meta http-equiv=\"expires\" content=\"0\">\r\n";

    // The start frame names its frames banner, contents and main; the contents page's links open
    // in main.
    if (!WriteWebFile(m_list, kPWebFolder + kStartFrameName,
                      "<html>\r\n<head>\r\n" + WebCharsetLine() + WebTitleLine() +
                          "</head>\r\n<frameset rows=\"90,*\">\r\n"
                          "<frame name=\"banner\" scrolling=\"no\" noresize target=\"contents\" src=\"./data/banner.htm\">\r\n"
                          "<frameset cols=\"200,*\">\r\n"
                          "<frame name=\"contents\" src=\"./data/contents.htm\">\r\n"
                          "<frame name=\"main\" src=\"./data/blank.htm\">\r\n"
                          "</frameset>\r\n<noframes>\r\n<body>\r\n"
                          "<p>This side uses framse, but your browser doesn't support them.</p>\r\n</body>\r\n</noframes>\r\n"
                          "</frameset>\r\n</html>\r\n"))
        return false;
    if (m_list.StopRequested())
        return false;
    if (!WriteWebFile(m_list, kPWebDataFolder + "blank.htm",
                      "<html>\r\n<head>\r\n" + WebCharsetLine() + WebTitleLine() +
                          "</head>\r\n<body bgcolor=\"#FFFFDF\">\r\n</body>\r\n</html>\r\n"))
        return false;
    CBVConfig& comp = m_comp.Comp();
    // Reread so that the banner shows the organiser on file now.
    m_comp.User().Refresh();
    if (!WriteWebFile(m_list, kPWebDataFolder + "banner.htm",
                      "<html>\r\n<head>\r\n" + WebCharsetLine() + noCache + WebTitleLine() +
                          "</head>\r\n<body bgcolor=\"#FFFFDF\">\r\n" + "<p><center><h1>" +
                          HtmlText(::ReadItem(comp, CompItems::kName)) + " - " +
                          HtmlText(::ReadItem(m_comp.User(), UserItems::kOrganiser)) + "</h1></center></p>\r\n" +
                          "<p><FONT SIZE=\"2\" Align=Right>Sist oppdatert " + time + "</font></p></body>\r\n"))
        return false;
    if (m_list.StopRequested())
        return false;

    std::string page = "<html>\r\n<head>\r\n" + WebCharsetLine() + "<base target=\"main\">\r\n" + noCache +
                       WebTitleLine() +
                       "</head>\r\n<body bgcolor=\"#FFFFDF\">\r\n";
    const int events = EventCount(comp);
    // An event is listed only when it is in use, not excluded, and has its object, so GetEvent
    // below never gives null for it.
    auto shown = [&](int e) {
        return ::ReadItem(comp, CompItems::EventInUse(e)) != 0 && ::ReadItem(comp, CompItems::EventExcluded(e)) != 1 &&
               m_comp.GetEvent(e) != nullptr;
    };
    for (int e = 1; e <= events; ++e) {
        if (!shown(e))
            continue;
        CDataEvent* event = m_comp.GetEvent(e);
        CBVConfig& prizes = event->Prizes();
        prizes.Refresh();
        const int lists = ::ReadItem(prizes, PrizeItems::kClassCount);
        const int groups = ::ReadItem(prizes, PrizeItems::kGroupCount);
        // The event's heading is written only when at least one class list or group has a source.
        bool anySource = false;
        for (int p = 1; p <= lists; ++p)
            anySource = anySource || ::ReadItem(prizes, PrizeItems::ClassSource(p)) != 0;
        for (int g = 1; g <= groups; ++g)
            anySource = anySource || ::ReadItem(prizes, PrizeItems::GroupSource(g)) != 0;
        if (anySource)
            page += "<p>\r\n<font size=\"5\">" + HtmlText(::ReadItem(comp, CompItems::EventName(e))) +
                    "</font><br>\r\n";
        // The card supplies the series and sub-event names used as headings.
        CDataRes* card = m_list.GetResultCard(e);
        card->LoadEvent(e);
        for (int g = 1; g <= groups; ++g)
            if (::ReadItem(prizes, PrizeItems::GroupSource(g)) != 0)
                page += platform::StringFormat("<a href=\"./%d-Common-%d.htm\">", e, g) +
                        HtmlText(::ReadItem(prizes, PrizeItems::GroupName(g))) +
                        "</a><br>\r\n";
        page += "</p>\r\n</p>\r\n";
        std::string firstHeading;
        bool headingWritten = false;
        for (int p = 1; p <= lists; ++p) {
            const int source = ::ReadItem(prizes, PrizeItems::ClassSource(p));
            // Lists without a source, or with no settlement set, get no heading and no links.
            if (source == 0 || ::ReadItem(prizes, PrizeItems::ClassNoSettlement(p)) != 0)
                continue;
            // A source of 256 or above names a sub-event by its low 7 bits: 258 & 0x7F gives
            // sub-event 2. A lower source is a series number.
            const std::string name = source >= 256 ? card->GetSubEventName(source & 0x7F) : card->GetSeriesName(source);
            const bool sameAsBefore = p > 1 && source == ::ReadItem(prizes, PrizeItems::ClassSource(p - 1));
            // A heading is left out when the list has the same source as the one before it, or the
            // same name as the first heading written. Sources 1, 1, 2 named A, A, B give the
            // headings A and B.
            if (!sameAsBefore && !(headingWritten && name == firstHeading)) {
                page += "<b>" + HtmlText(name) + ":</b><br>\r\n";
                if (!headingWritten) {
                    firstHeading = name;
                    headingWritten = true;
                }
            }
            const std::vector<int> classes = ClassesOf(::ReadItem(prizes, PrizeItems::ClassClasses(p)));
            for (size_t c = 1; c <= classes.size(); ++c) {
                const int k = classes[c - 1];
                // Only classes used in the event get a link, but position c still counts the
                // unused ones, so each link matches Make's file name.
                if (::ReadItem(event->Settings(), EventItems::ClassUsed(k)))
                    page += platform::StringFormat("<a href=\"./%d-Class-%d-%d.htm\">klasse ", e, p, static_cast<int>(c)) +
                            HtmlText(m_comp.GetClassName(k)) + "</a><br>\r\n";
            }
        }
        page += "</p>\r\n";
    }

    page += "<p>\r\n";
    CBVConfig& team = m_comp.Team();
    team.Refresh();
    const int teams = ::ReadItem(team, TeamItems::kCount);
    bool firstTeam = true;
    for (int t = 1; t <= teams; ++t) {
        const std::string name = ::ReadItem(team, TeamItems::Name(t));
        if (name.empty())
            continue;
        // The team heading is written once, before the first named team.
        if (firstTeam)
            page += "<font size=\"5\">" + HtmlText(ResString(IDS_TEAM_SHOOTING)) + "</font><br>\r\n";
        firstTeam = false;
        page += platform::StringFormat("<a href=\"./Team-%d.htm\">", t) + HtmlText(name) + "</a><br>\r\n";
    }

    page += "<p>\r\n<font size=\"5\">" + HtmlText(ResString(IDS_WEB_RELAY_LISTS)) + "</font>\r\n";
    for (int e = 1; e <= events; ++e) {
        if (!shown(e))
            continue;
        CDataEvent* event = m_comp.GetEvent(e);
        CBVConfig& settings = event->Settings();
        settings.Refresh();
        page += "<br><br><font size=\"4\">" + HtmlText(::ReadItem(comp, CompItems::EventName(e))) + "</font>\r\n";
        struct Day {
            int number, date;
        };
        std::vector<Day> days;
        // Days without a date are left out. The stable sort by date keeps days with equal dates in
        // their own order.
        for (int d = 1; d <= ::ReadItem(comp, CompItems::EventDays(e)); ++d)
            if (const int date = ::ReadItem(settings, EventItems::DayDate(d)); date != 0)
                days.push_back({d, date});
        std::stable_sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.date < b.date; });
        const int relays = ::ReadItem(comp, CompItems::EventRelays(e));
        for (const Day& day : days) {
            struct Relay {
                int index, number;
            };
            std::vector<Relay> onDay;
            // The relays of this day with a nonzero number, sorted by relay number.
            for (int i = 1; i <= relays; ++i) {
                const int number = ::ReadItem(settings, EventItems::RelayNumber(i));
                if (number != 0 && ::ReadItem(settings, EventItems::RelayDay(i)) == day.number)
                    onDay.push_back({i, number});
            }
            std::stable_sort(onDay.begin(), onDay.end(),
                             [](const Relay& a, const Relay& b) { return a.number < b.number; });
            // A day with no relays gets no label.
            if (!onDay.empty())
                page += "<br>" + HtmlText(event->DayLabel(day.date)) + "<br>\r\n";
            // Each link shows the relay number, with its time in small type.
            for (const Relay& r : onDay)
                page += platform::StringFormat("<nobr><a href=\"./%d-Relay-%d.htm\">%d<font size=\"1\">(", e, r.number, r.number) +
                        HtmlText(::ReadItem(settings, EventItems::RelayTime(r.index))) +
                        ")</font></a>&nbsp;</nobr>\r\n";
        }
    }
    page += "</p>\r\n<p>&nbsp;</p>\r\n<p>\r\n<font size=\"2\" color = \"red\">\r\nBVRes - ";
    page += kMakerWebAddress;
    page += "\r\n</font>\r\n</p>\r\n</body>\r\n</html>\r\n";
    // The contents page is written last and gives the method's result.
    return WriteWebFile(m_list, kPWebDataFolder + "contents.htm", page);
}

}  // namespace results
