// The data pages of the web folders: per event its relay pages, class pages
// and combined pages, and the team competitions' pages, each a list made by
// its producer and written as an HTML list file.
#include "results/lists/web/WebListPages.h"

#include "results/lists/files/WriteListFile.h"
#include "results/lists/relays/GraphicCards.h"
#include "results/lists/relays/RelayLists.h"
#include "results/lists/resultlists/ResultLists.h"
#include "results/lists/teams/TeamList.h"
#include "results/lists/web/WebChoices.h"
#include "results/lists/web/WebFiles.h"

#include "platform/files/SystemPath.h"
#include "foundation/exchange/ExchangeFiles.h"
#include "results/changes/WebMarks.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/RelayFlagsChange.h"
#include "results/data/ResStrings.h"

#include <cstdio>

namespace results {
namespace {

// Make tests this bit in its number: with it set, the team pages are made and the rest of the
// number is not read; without it, the number is the event. For example, 3 makes event 3's pages
// and 0x83 makes the team pages.
constexpr int kTeamBit = 0x80;

// Formats up to three ints into a 64-byte buffer, and snprintf cuts off anything longer. Arguments
// the format does not use are ignored, so Name("%d-Relay-%d.htm", 2, 5) gives "2-Relay-5.htm".
std::string Name(const char* format, int a, int b = 0, int c = 0)
{
    char name[64];
    std::snprintf(name, sizeof name, format, a, b, c);
    return name;
}

}  // namespace

// Loads the event into its result card and tries each target from the event's first to its last.
// The first card that loads (LoadCard gives 0) and counts a shot ends the search with true. With
// no result card the answer is false. With no target items, both ends default to 0, so only target
// 0 is tried.
bool WebListPages::RelayHasShots(int relayIndex)
{
    CBVConfig& comp = m_comp.Comp();
    const int e = m_request.event;
    CDataRes* card = m_list.GetResultCard(e);
    if (!card)
        return false;
    card->LoadEvent(e);
    const int first = ::ReadItem(comp, CompItems::EventFirstTarget(e), 0);
    const int last = ::ReadItem(comp, CompItems::EventLastTarget(e), 0);
    for (int t = first; t <= last; ++t)
        if (card->LoadCard(relayIndex, t) == 0 && card->CountAllShots() != 0)
            return true;
    return false;
}

// Only the request's kind, event and tree selection are saved here and put back at the end. Its
// selection, file.html, relays, targets and filters keep what the last page set.
bool WebListPages::Make(int number, int aweb, int prize)
{
    m_list.PrepareRows();
    m_request.selection = 0;
    m_list.ClearRows();
    // Every page of this pass is written as an HTML list file.
    m_request.file.html = 1;
    const int16_t savedKind = m_request.kind;
    const uint16_t savedEvent = m_request.event;
    const int32_t savedTree = m_request.treeSelection;
    CBVConfig& comp = m_comp.Comp();
    CBVConfig& web = m_comp.Web();
    // Reread so that the relay flags and active relays below are the ones on file now.
    web.Refresh();
    // The data folders listed once for the pass: the framed site's holds a
    // picture per card, and its pages and pictures are found and swept from
    // the listing, not by reading the folder again for each.
    platform::KeptListing showPages(kAWebDataFolder);
    platform::KeptListing sitePages(kPWebDataFolder);

    // Every list starts on an empty model; what a producer made is written,
    // and where it made nothing the page says so.
    auto fresh = [this] {
        // m_currentDef goes back to 0, so write sees a page as made only when its producer raised
        // it.
        m_list.ClearRows();
        m_report.Reset();
        m_report.m_currentDef = 0;
        m_report.m_defCount = 0;
    };
    // Turns false at the first page not written and stays false; Make returns it.
    bool allWritten = true;
    auto write = [this, &allWritten](const std::string& path, const std::string& title, const std::string& message) {
        bool written = true;
        // A producer that made at least one definition gets its rows written; onPageWritten hears
        // of the path only after a successful write.
        if (m_report.m_currentDef > 0) {
            written = WriteListFile(m_list, m_request.file, false, true, false, path, false) == 0;
            if (written && m_list.onPageWritten)
                m_list.onPageWritten(path);
        } else {
            written = WriteEmptyPage(m_list, path, title, message);
        }
        allWritten = allWritten && written;
        return written;
    };
    // A relay is flagged when the in-memory flags (the list's own when set, otherwise the
    // competition's) say so, or when its RelayChanged web item is 1. That item is read only for
    // relay numbers up to 999, so a higher number depends on the in-memory flag alone.
    auto flagged = [this, &web](int e, int r) {
        const RelayWebFlags& flags = m_list.relayFlags ? *m_list.relayFlags : m_comp.WebFlags();
        return flags.Get(e, r) || (r <= 999 && ::ReadItem(web, WebItems::RelayChanged(e, r)) == 1);
    };
    // Clears both marks that flagged reads; the web item is written only when it is not already 0.
    auto clearFlag = [this, &web](int e, int r) {
        (m_list.relayFlags ? *m_list.relayFlags : m_comp.WebFlags()).Clear(e, r);
        if (r <= 999 && ::ReadItem(web, WebItems::RelayChanged(e, r)) != 0)
            ::WriteItem(web, WebItems::RelayChanged(e, r), 0);
    };
    // The flag goes before the page is made, so that a change meanwhile asks
    // again; a page not written asks again too.
    auto flagAgain = [this, &web](int e, int r) {
        FlagRelayForWeb(m_list.relayFlags ? *m_list.relayFlags : m_comp.WebFlags(), web, e, r);
    };

    // Example: number 5 gives 5 & 0x80 == 0, so the pages of event 5 are made.
    if ((number & kTeamBit) == 0) {
        const int e = number;
        CDataEvent* event = m_comp.GetEvent(e);
        // An event without its object makes no pages, and Make then returns true unless a stop was
        // asked.
        if (event) {
            CBVConfig& settings = event->Settings();
            CBVConfig& prizes = event->Prizes();
            settings.Refresh();
            prizes.Refresh();
            const std::string eventName = ::ReadItem(comp, CompItems::EventName(e));
            m_request.event = static_cast<uint16_t>(e);
            // Targets default to 1 here, while RelayHasShots and the card pass read them with 0 as
            // the default.
            m_request.firstTarget = static_cast<uint16_t>(::ReadItem(comp, CompItems::EventFirstTarget(e), 1));
            m_request.lastTarget = static_cast<uint16_t>(::ReadItem(comp, CompItems::EventLastTarget(e), 1));
            // The title is the relay-results text, the relay number and the event name, cut to 255
            // characters.
            auto relayTitle = [&](int r) {
                char text[256];
                std::snprintf(text, sizeof text, "%s %d %s", ResString(IDS_WEB_RELAY_RESULTS).c_str(), r,
                              eventName.c_str());
                return std::string(text);
            };

            // The slide show's relay page, the event's active relay. The card
            // pictures are the framed site's alone: the show links none.
            if (::ReadItem(prizes, WebChoice::kRelayInShow)) {
                // The show's relay page is written into the AWeb data folder for both values of
                // aweb, named by the active relay read from the web settings.
                const int r = ::ReadItem(web, WebItems::ActiveRelay(e));
                m_request.firstRelay = m_request.lastRelay = static_cast<uint16_t>(r);
                fresh();
                RelayLists(m_list, m_request).MakeRelayList(kListRelayList, kOutputWebPage, false, false);
                write(kAWebDataFolder + Name("%d-Relay-%d.htm", e, r), relayTitle(r), ResString(IDS_WEB_NO_ENTRIES));
            }

            // Only the framed site's pass makes the per-relay pages and card pictures.
            if (aweb == 0) {
                m_list.GetResultCard(e)->LoadEvent(e);
                const int relays = ::ReadItem(comp, CompItems::EventRelays(e));
                for (int i = 1; i <= relays && !m_list.StopRequested(); ++i) {
                    const int r = ::ReadItem(settings, EventItems::RelayNumber(i));
                    // A relay number of 0 or below is skipped. Otherwise only flagged relays are
                    // remade, unless the whole site is being rebuilt.
                    if (r <= 0 || !(flagged(e, r) || m_comp.webRebuildAll))
                        continue;
                    m_request.firstRelay = m_request.lastRelay = static_cast<uint16_t>(r);
                    fresh();
                    const int flags = ::ReadItem(settings, EventItems::RelayFlags(i));
                    // There are three cases. A relay already marked with results gets its list.
                    // One whose cards hold a shot gets the mark first and then its list, so later
                    // passes skip the card scan. Any other relay gets the roll call.
                    if (flags & RelayFlag::kHasResults) {
                        RelayLists(m_list, m_request).MakeRelayList(kListRelayList, kOutputWebPage, false);
                    } else if (RelayHasShots(i)) {
                        ChangeRelayFlags(settings, i, {.set = RelayFlag::kHasResults});
                        RelayLists(m_list, m_request).MakeRelayList(kListRelayList, kOutputWebPage, false);
                    } else {
                        RelayLists(m_list, m_request).MakeRollCall(true);
                    }
                    // With cards on, the flag stays up for the card pass below, which clears it.
                    // Without cards, it is cleared before the write and raised again if the write
                    // fails.
                    if (!m_comp.cardsOn)
                        clearFlag(e, r);
                    // A relay the site links to always has its page.
                    if (!write(kPWebDataFolder + Name("%d-Relay-%d.htm", e, r), relayTitle(r),
                               ResString(IDS_WEB_NO_ENTRIES)) &&
                        !m_comp.cardsOn)
                        flagAgain(e, r);
                }

                // Card pictures are drawn only when cards are on and the event's exchange type is
                // kExchangeBv2000.
                if (m_comp.cardsOn && ::ReadItem(m_comp.Exch(), ExchItems::EventType(e)) == kExchangeBv2000) {
                    for (int j = 1; j <= relays && !m_list.StopRequested(); ++j) {
                        const int r = ::ReadItem(settings, EventItems::RelayNumber(j));
                        if (r == 0 || !(flagged(e, r) || m_comp.webRebuildAll))
                            continue;
                        const int flags = ::ReadItem(settings, EventItems::RelayFlags(j));
                        // Relays whose cards are already made are skipped unless the site is
                        // rebuilt.
                        if (!m_comp.webRebuildAll && (flags & RelayFlag::kCardsMade))
                            continue;
                        m_request.firstRelay = m_request.lastRelay = static_cast<uint16_t>(r);
                        // The card pass reads the targets with 0 as the default; the defaults of 1
                        // are restored after the loop.
                        m_request.firstTarget = static_cast<uint16_t>(::ReadItem(comp, CompItems::EventFirstTarget(e), 0));
                        m_request.lastTarget = static_cast<uint16_t>(::ReadItem(comp, CompItems::EventLastTarget(e), 0));
                        m_request.seriesPerSheet = 14;
                        m_request.aimingMark = 0;
                        fresh();
                        // The pictures go through no write call, so they do not affect allWritten;
                        // each one in picturesWritten is passed to onPageWritten.
                        GraphicCards(m_list, m_request).Print(true, true);
                        if (m_list.onPageWritten)
                            for (const std::string& picture : m_list.picturesWritten)
                                m_list.onPageWritten(picture);
                        // On the flags as they are after the pictures: a lock
                        // set while they were drawn stays.
                        ChangeRelayFlags(settings, j, {.set = RelayFlag::kCardsMade});
                        clearFlag(e, r);
                    }
                    m_request.firstTarget = static_cast<uint16_t>(::ReadItem(comp, CompItems::EventFirstTarget(e), 1));
                    m_request.lastTarget = static_cast<uint16_t>(::ReadItem(comp, CompItems::EventLastTarget(e), 1));
                }
            }

            // Whether the lists use the fixed or the coded layout is decided once per event, and
            // every class and combined page follows it.
            const bool fixedLayout = ResultLists::UsesFixed(m_comp, e);
            auto makeResultList = [&](int kind) {
                fresh();
                if (fixedLayout)
                    ResultLists(m_list, m_request).MakeFixed(kind, {.withPrizes = prize != 0, .web = true});
                else
                    ResultLists(m_list, m_request).MakeCoded(kind, {.withPrizes = prize != 0, .web = true});
            };

            m_request.kind = kListResultsByClass;
            const int lists = ::ReadItem(prizes, PrizeItems::kClassCount);
            for (int p = 1; p <= lists && !m_list.StopRequested(); ++p) {
                if (::ReadItem(prizes, PrizeItems::ClassSource(p)) == 0)
                    continue;
                const std::string classes = ::ReadItem(prizes, PrizeItems::ClassClasses(p));
                for (size_t c = 1; c <= classes.size() && !m_list.StopRequested(); ++c) {
                    // Each byte of the class string is one class number, read as unsigned so that
                    // it lies in 0..255.
                    const int k = static_cast<unsigned char>(classes[c - 1]);
                    // The slide show only gets the classes chosen for it.
                    if (aweb && !::ReadItem(prizes, WebChoice::ClassInShow(p, k)))
                        continue;
                    m_request.seriesFilter = {p};
                    m_request.classFilter = {static_cast<uint8_t>(k)};
                    const int ci = static_cast<int>(c);
                    // The file is named by the class's position in the string, not by its number.
                    // Bytes 5 and 9 in list 2 of event 1 give "1-Class-2-1.htm" and
                    // "1-Class-2-2.htm", the names WebSitePages links to.
                    const std::string path = (aweb ? kAWebDataFolder : kPWebDataFolder) + Name("%d-Class-%d-%d.htm", e, p, ci);
                    // The row variant is taken from the show's row choice; framed pages use
                    // variant 0.
                    m_request.variant = static_cast<uint16_t>(
                        aweb ? WebChoice::VariantOfRows(::ReadItem(prizes, WebChoice::ClassRows(p, k))) : 0);
                    makeResultList(kListResultsByClass);
                    write(path, m_comp.GetClassName(k), ResString(IDS_WEB_NO_ENTRIES));
                }
            }

            m_request.kind = kListResultsCombined;
            // Combined pages filter by group alone, so the last class filter must not carry over.
            m_request.classFilter.clear();
            const int groups = ::ReadItem(prizes, PrizeItems::kGroupCount);
            for (int g = 1; g <= groups && !m_list.StopRequested(); ++g) {
                const std::string name = ::ReadItem(prizes, PrizeItems::GroupName(g));
                // A group without a name gets no page, in either folder.
                if (name.empty() || (aweb && !::ReadItem(prizes, WebChoice::GroupInShow(g))))
                    continue;
                m_request.seriesFilter = {g};
                m_request.variant = static_cast<uint16_t>(
                    aweb ? WebChoice::VariantOfRows(::ReadItem(prizes, WebChoice::GroupRows(g))) : 0);
                makeResultList(kListResultsCombined);
                write((aweb ? kAWebDataFolder : kPWebDataFolder) + Name("%d-Common-%d.htm", e, g), name,
                      ResString(IDS_WEB_NO_ENTRIES));
            }
            // Variant and series filter are reset so that later lists made with this request are
            // not filtered.
            m_request.variant = 0;
            m_request.seriesFilter.clear();
        }
    } else {
        CBVConfig& team = m_comp.Team();
        team.Refresh();
        const int teams = ::ReadItem(team, TeamItems::kCount);
        m_request.kind = kListTeamShooting;
        for (int t = 1; t <= teams && !m_list.StopRequested(); ++t) {
            const std::string name = ::ReadItem(team, TeamItems::Name(t));
            if (name.empty() || (aweb && !::ReadItem(team, TeamItems::WebInShow(t))))
                continue;
            // The team index goes into the tree selection for TeamList; the saved value comes back
            // at the end.
            m_request.treeSelection = t;
            fresh();
            TeamList(m_list, m_request).Make(false, false);
            write((aweb ? kAWebDataFolder : kPWebDataFolder) + Name("Team-%d.htm", t),
                  ResString(IDS_TEAM_SHOOTING) + " " + name, ResString(IDS_WEB_NO_TEAM_RESULTS));
        }
    }

    // Leaves the list model empty after the last page.
    fresh();
    m_request.treeSelection = savedTree;
    m_request.event = savedEvent;
    m_request.kind = savedKind;
    // A stop request makes the result false even when every page made was written.
    return allWritten && !m_list.StopRequested();
}

}  // namespace results
