/*
 * Reads and writes the competition-wide settings through the CCompetition it is given, borrowing
 * its settings file, web marks and team file on each call. The sponsors and the judges go through
 * StoreSplitText, so the caller gets back the text as stored; the other texts are written and
 * returned as given. Adding an event or a team shooting also marks the index page among the web
 * marks.
 */
#include "results/changes/CompetitionSetup.h"

#include "results/changes/CodeTables.h"
#include "results/changes/TeamShootings.h"
#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataEvent.h"

namespace results {
namespace {

// The range SetListFontSize accepts, both ends included.
constexpr int kSmallestListFont = 8;
constexpr int kLargestListFont = 16;

// Types 2 and 6: the only ones whose representation is set along with the type.
bool RepresentsNationOrClub(int orgType) { return orgType == kOrgNational || orgType == kOrgInternational; }

}  // namespace

CompetitionSetup::CompetitionSetup(CCompetition& comp) : m_comp(comp) {}

CompetitionTexts CompetitionSetup::Texts() const
{
    CBVConfig& comp = m_comp.Comp();
    // The sponsors and the judges are read with the unqualified ReadItem, which takes their
    // two-piece items; the other texts use the global one.
    return {.name = ::ReadItem(comp, CompItems::kName),
            .title2 = ::ReadItem(comp, CompItems::kTitle2),
            .sponsor1 = ReadItem(comp, CompItems::kSponsor1),
            .sponsor2 = ReadItem(comp, CompItems::kSponsor2),
            .numberText = ::ReadItem(comp, CompItems::kNumberText),
            .judges = ReadItem(comp, CompItems::kJudges),
            .programText = ::ReadItem(comp, CompItems::kProgramText)};
}

int CompetitionSetup::OrganisationType() const { return ::ReadItem(m_comp.Comp(), CompItems::kOrgType); }

int CompetitionSetup::Representation() const { return ::ReadItem(m_comp.Comp(), CompItems::kRepresent); }

std::string CompetitionSetup::SetText(CompetitionText which, const std::string& text)
{
    CBVConfig& comp = m_comp.Comp();
    switch (which) {
    case CompetitionText::Sponsor1: return StoreSplitText(comp, CompItems::kSponsor1, text);
    case CompetitionText::Sponsor2: return StoreSplitText(comp, CompItems::kSponsor2, text);
    case CompetitionText::Judges: return StoreSplitText(comp, CompItems::kJudges, text);
    case CompetitionText::Name: ::WriteItem(comp, CompItems::kName, text); break;
    case CompetitionText::Title2: ::WriteItem(comp, CompItems::kTitle2, text); break;
    case CompetitionText::NumberText: ::WriteItem(comp, CompItems::kNumberText, text); break;
    case CompetitionText::ProgramText: ::WriteItem(comp, CompItems::kProgramText, text); break;
    }
    return text;
}

void CompetitionSetup::SetOrganisationType(int orgType)
{
    ::WriteItem(m_comp.Comp(), CompItems::kOrgType, orgType);
    // The program's copy is kept in step, so code reading m_comp.orgType sees the new type without
    // reading the file again.
    m_comp.orgType = orgType;
    // International gets 0 (nation), national 1 (club); any other type leaves the representation
    // as it was.
    if (RepresentsNationOrClub(orgType))
        SetRepresentation(orgType == kOrgInternational ? 0 : 1);
}

void CompetitionSetup::SetRepresentation(int value) { ::WriteItem(m_comp.Comp(), CompItems::kRepresent, value); }

bool CompetitionSetup::SetListFontSize(int points)
{
    // E.g. 7 or 17 is refused and the file is left untouched.
    if (points < kSmallestListFont || points > kLargestListFont)
        return false;
    ::WriteItem(m_comp.Comp(), CompItems::kFontSize, points);
    return true;
}

int CompetitionSetup::ListFontSize() const { return ::ReadItem(m_comp.Comp(), CompItems::kFontSize); }

int CompetitionSetup::AddEvent(const NewEventChoice& choice)
{
    // The wizard's way: an object of its own, which the frame's refresh
    // replaces with the competition's.
    CDataEvent event;
    // The main event's number comes back; when a final is drawn too, it has the next number.
    const int n = event.CreateEvent(m_comp.competition, OrganisationType(), choice.kind, choice.exchType,
                                    choice.seriesTypes, choice.holds, choice.extraHolds);
    // An event refused makes no page to mark.
    if (n > 0)
        MarkIndexPage(m_comp.Web());
    return n;
}

int CompetitionSetup::AddTeamShooting()
{
    const int t = results::AddTeamShooting(m_comp.Team());
    // Unlike AddEvent, the index is marked whatever number comes back.
    MarkIndexPage(m_comp.Web());
    return t;
}

}  // namespace results
