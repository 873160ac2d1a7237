/*
 * Implements the list context: it opens its own competition or follows the one the program has
 * open, and brings that competition's files up to date before each list. It routes messages and
 * gathered write refusals, builds shooter rows from entries, hands out one result card per event
 * and reads page margins once per list. PrepareRows starts every list: it follows the program's
 * competition, re-reads changed files, clears the cards, loads the clubs and forgets the margins.
 * RefusedFiles objects nest through the m_gathering chain, and each one passes what it collected
 * to the next outer one when it is destroyed.
 */
#include "results/lists/base/ListContext.h"

#include "foundation/text/FieldText.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/WriteRefusalText.h"
#include "results/lists/base/ListSources.h"
#include "results/print/PageFrame.h"
#include "results/registers/DataClub.h"

#include <algorithm>

namespace results {
namespace {

// Cuts a name text to kRowTextSize characters: a 40-character name keeps its first 31.
std::string RowText(std::string text)
{
    if (text.size() > kRowTextSize)
        text.resize(kRowTextSize);
    return text;
}

}  // namespace

ListContext::ListContext() = default;

ListContext::~ListContext()
{
    // The cards first: they point into the competition's event objects.
    m_cards.clear();
    shooterRows.clear();
    resultRows.clear();
}

// ---- the competition ------------------------------------------------------------

int ListContext::OpenCompetition(int number, FileAccess access)
{
    // Zero or a negative number means the competition User.bvc names; any positive number stops
    // the following.
    m_followUser = number <= 0;
    // The cards are cleared before the events are dropped because they point into the event
    // objects, and shooters and team members are closed so that Open starts them afresh.
    m_cards.clear();
    m_comp.DropAllEvents();
    m_comp.Shooters().Close();
    m_comp.TeamMembers().Close();
    int rc = m_comp.Open(number, access);
    // A competition not there has no events to look for (and no Comp.bvc
    // to read them from).
    if (rc != CCompetition::kNotThere)
        m_comp.RefreshEvents();
    return rc;
}

void ListContext::FollowProgramCompetition()
{
    // The context opens the program's competition on first use, and follows
    // it when the program changes to another.
    if (m_followUser && !m_comp.User().IsOpen()) {
        // On first use the user file is not open yet, so the competition is opened through it with
        // the access already set.
        OpenCompetition(0, m_comp.Access());
    } else if (m_followUser) {
        // The user file is re-read and its competition item compared with the competition open;
        // when they differ the context reopens, keeping the access mode.
        m_comp.User().Refresh();
        if (::ReadItem(m_comp.User(), UserItems::kCompetition) != m_comp.competition)
            OpenCompetition(0, m_comp.Access());
    }
}

void ListContext::PrepareRows()
{
    FollowProgramCompetition();
    // The screens, the prize forms, the worker and other computers write the
    // files this context holds in memory: every list is made from the files
    // as they are now, its cards read afresh.
    CatchUpWithFiles(m_comp);
    // Cards are cleared, clubs reloaded for the organisation type and margins forgotten, so this
    // list reads all three afresh; the counter then marks one more preparation.
    ClearCards();
    Clubs().LoadClubs(m_comp.orgType);
    m_margins.reset();
    ++m_preparations;
}

SourcesSeen ListContext::SeenNow()
{
    SourcesSeen seen = SeenSources(m_comp);
    // The club register's files are added after the competition's, so a change in the register
    // also makes two looks differ.
    Clubs().LookAtFiles([&seen](const CBVFileEx* file) { SeeFile(seen, file); });
    return seen;
}

// ---- messages and clubs -----------------------------------------------------------

void ListContext::Report(const std::string& text, Message kind)
{
    // A reporter replaces the log entirely; without one, errors go to the log at level 80 and
    // information at level 10.
    if (m_reporter) {
        m_reporter(text, kind);
        return;
    }
    BV_LOG(m_log, kind == Message::Error ? 80 : 10, "%s", text.c_str());
}

// Remembers the gathering already running as the outer one and becomes the current one, so objects
// must end in reverse order of creation, as stack scopes do.
ListContext::RefusedFiles::RefusedFiles(ListContext& list, std::string then)
    : m_list(list), m_outer(list.m_gathering), m_then(std::move(then))
{
    m_watch.emplace();
    m_list.m_gathering = this;
}

ListContext::RefusedFiles::~RefusedFiles()
{
    // Refusals handed up from inner gatherings come first, then those this gathering's own watch
    // caught while it lived.
    std::vector<platform::WriteRefusal> refused = std::move(m_inner);
    for (platform::WriteRefusal& r : m_watch->Take())
        refused.push_back(std::move(r));
    m_watch.reset();
    // The outer gathering is restored even when nothing was refused.
    m_list.m_gathering = m_outer;
    if (refused.empty())
        return;
    // A nested gathering only hands its refusals to the outer one, where they are told with the
    // rest.
    if (m_outer) {
        m_outer->m_inner.insert(m_outer->m_inner.end(), refused.begin(), refused.end());
        return;
    }
    for (const platform::WriteRefusal& r : refused)
        BV_LOG(m_list.Log(), 80, "%s not written (%d)", r.path.c_str(), r.error);
    // The outermost gathering always logs each refusal; in the worker they are then noted for the
    // caller instead of reported.
    if (m_list.refusalsToCaller) {
        for (const platform::WriteRefusal& r : refused)
            platform::NoteWriteRefusal(r.path, r.error);
        return;
    }
    // Every refusal goes into one message, with m_then telling what became of the work.
    m_list.Report(WriteRefusalMessage(refused, m_then), Message::Error);
}

void ListContext::NotWritten(const std::string& path, int error)
{
    // A gathering's watch has it already.
    if (m_gathering)
        return;
    // Outside a gathering each refusal is logged and reported on its own at once.
    BV_LOG(m_log, 80, "%s not written (%d)", path.c_str(), error);
    Report(WriteRefusalMessage({{path, error}}, TextFileNotWritten()), Message::Error);
}

CDataClub& ListContext::Clubs()
{
    // A shared register takes precedence; the context's own register is made only when first
    // needed, and only when none is shared.
    if (m_sharedClubs)
        return *m_sharedClubs;
    if (!m_clubs)
        m_clubs = std::make_unique<CDataClub>();
    return *m_clubs;
}

// ---- rows ---------------------------------------------------------------------------

void ListContext::ClearRows()
{
    shooterRows.clear();
    resultRows.clear();
    teamResults = false;
}

int ListContext::FindShooterRow(const ListRequest& request, int relay, int target)
{
    // Relay and target are taken only when positive; -1 means no row was added.
    if (relay <= 0 || target <= 0)
        return -1;
    CDataEvent* event = m_comp.GetEvent(request.event);
    if (!event) {
        BV_LOG(m_log, 90, "Event %d not available", request.event);
        return -1;
    }
    RegRecord entry;
    // A missing entry, or one with start number 0, is an empty target.
    if (!event->Entries().Read(relay, target, entry) || entry.startNr == 0)
        return -1;
    const std::string category = FieldText(entry.category, sizeof entry.category);
    // With filters active the class must be in classFilter, so an empty class list admits nothing.
    // Every letter must also occur in the category: filter "JV" rejects category "V".
    if (request.filtersActive) {
        const auto& classes = request.classFilter;
        if (std::find(classes.begin(), classes.end(), entry.classNr) == classes.end())
            return -1;
        for (char letter : request.letterFilter)
            if (category.find(letter) == std::string::npos)
                return -1;
    }
    BV_LOG(m_log, 10, "Shooter %d %d", relay, target);

    ShooterRow row;
    row.relay = static_cast<int16_t>(relay);
    row.target = static_cast<int16_t>(target);
    row.startNr = entry.startNr;
    row.classNr = entry.classNr;
    row.category = category;
    row.paid = entry.paid;
    ShooterRecord shooter;
    // When the shooter is not found, the name, club and bib stay empty or 0.
    if (m_comp.Shooters().Read(entry.startNr, shooter)) {
        row.name = RowText(FieldText(shooter.name, sizeof shooter.name));
        row.club = shooter.club;
        std::string bib = FieldText(shooter.bib, sizeof shooter.bib);
        // A bib longer than CDataShooter::kMaxBib is dropped entirely, not cut.
        row.bib = bib.size() <= CDataShooter::kMaxBib ? RowText(bib) : std::string();
    }
    ClubRecord club;
    // The club name is filled only when Get returns 0, and stays empty otherwise.
    if (row.club != 0 && Clubs().Get(&club, row.club, CDataClub::kClubByKey) == 0)
        row.clubName = RowText(FieldText(club.name, sizeof club.name));
    if (row.classNr != 0)
        row.className = RowText(::ReadItem(m_comp.Comp(), CompItems::ClassName(row.classNr)));
    shooterRows.push_back(std::move(row));
    // The new row is last, so its index is the size minus one.
    return static_cast<int>(shooterRows.size()) - 1;
}

// ---- result cards ---------------------------------------------------------------------

CDataRes* ListContext::GetResultCard(int event)
{
    // Event numbers start at 1, and event e is kept at index e - 1: event 3 on an empty vector
    // grows it to three slots and uses slot 2.
    if (event < 1)
        return nullptr;
    if (static_cast<int>(m_cards.size()) < event)
        m_cards.resize(static_cast<size_t>(event));
    auto& card = m_cards[static_cast<size_t>(event) - 1];
    if (!card)
        card = std::make_unique<CDataRes>(&m_cardEvents);
    // Bound anew every time: the competition may have made the event's
    // object again since the card was last used.
    card->SetFile(nullptr, event);
    return card.get();
}

CDataRes* ListContext::CardOn(int event, int relay, int target)
{
    CDataRes* card = GetResultCard(event);
    if (!card)
        return nullptr;
    // The event is loaded only when the card is empty or holds another event, and the card only
    // when it holds another relay or target.
    if (card->GetSeriesCount() == 0 || card->Event() != event)
        card->LoadEvent(event);
    if (card->CurrentRelay() != relay || card->CurrentTarget() != target)
        card->LoadCard(relay, target);
    return card;
}

void ListContext::ClearCards()
{
    // The card objects are kept; only their contents are cleared, so GetResultCard reuses them.
    for (auto& card : m_cards)
        if (card)
            card->Clear();
}

// ---- the page frame ---------------------------------------------------------------------

void ListContext::ReadMargins()
{
    // A missing ini file costs a look through the folder for its name in
    // another case: once a list, not once a page definition.
    if (!m_margins) {
        // The first call after PrepareRows reads the ini file and keeps the four margins; later
        // calls copy the kept values into the report.
        CPageFrame::ReadMargins(report);
        m_margins = {report.m_marginLeft, report.m_marginTop, report.m_marginRight, report.m_marginBottom};
        return;
    }
    report.m_marginLeft = (*m_margins)[0];
    report.m_marginTop = (*m_margins)[1];
    report.m_marginRight = (*m_margins)[2];
    report.m_marginBottom = (*m_margins)[3];
}

void ListContext::SetupHeader(int d, int captions) { CPageFrame::SetupHeader(Def(d), captions); }

void ListContext::SetupFooter(int d) { CPageFrame::SetupFooter(Def(d)); }

void ListContext::SetupBody(int columns, int d, int fontSize) { CPageFrame::SetupBody(Def(d), columns, fontSize); }

void ListContext::BuildPageHeader(const std::string& title1, const std::string& title2, int d, int captions)
{
    // A page frame is made on the competition for this one call.
    CPageFrame(m_comp).BuildPageHeader(report, title1, title2, d, captions);
}

}  // namespace results
