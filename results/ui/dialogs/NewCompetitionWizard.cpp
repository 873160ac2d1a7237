#include "results/ui/dialogs/NewCompetitionWizard.h"

#include "platform/ui/Prompter.h"
#include "results/screens/setup/CompetitionFolders.h"
#include "results/screens/setup/EventPrograms.h"
#include "results/ui/setup/DlgDefEvent.h"
#include "results/ui/setup/DlgDefMain.h"

#include <algorithm>

namespace results {
namespace {

// The page gets back everything its stand held when the user returns to it.
void GiveStand(CDlgDefEvent& page, int orgType, const StandChoice& s)
{
    page.m_final = s.final;
    // A type without programs offers "Tom" alone, which cannot be finished:
    // its stand opens with nothing chosen, and is made with no program.
    const bool noPrograms = ProgramNames(orgType).size() <= 1;
    page.m_program = noPrograms && s.program == kProgramNone ? -1 : s.program;
    page.m_exchType = s.exchType;
    page.m_stations = s.stations;
    page.m_rankingStations = s.rankingStations;
    page.m_valueSystems = s.valueSystems;
}

void TakeStand(const CDlgDefEvent& page, StandChoice& s)
{
    s.final = page.m_final;
    s.program = page.m_program;
    s.exchType = page.m_exchType;
    s.rankingStations = page.m_rankingStations;
    s.stations = page.m_stations;
    s.valueSystems = page.m_valueSystems;
}

// Runs a page again with the set-up it does on opening.
void RunPage(platform::Dialog& page)
{
    if (page.Created())
        page.OnInitDialog();
    page.DoModal();
}

}  // namespace

std::optional<NewCompetition> NewCompetitionWizard::Run()
{
    CDlgDefMain main(m_clubs, m_parent);
    main.m_date = TodayText();
    main.m_organisation = m_orgType;
    CDlgDefEvent standPage(m_parent);
    NewCompetition made;

    int stand = 0;
    int stands = 0;
    while (stand <= stands) {
        int result;
        if (stand == 0) {
            RunPage(main);
            stands = std::clamp(main.m_stands, CDlgDefMain::kMinStands, CDlgDefMain::kMaxStands);
            made.stands.resize(static_cast<size_t>(stands));
            result = main.m_result;
        } else {
            StandChoice& s = made.stands[static_cast<size_t>(stand - 1)];
            standPage.m_orgType = main.m_organisation;
            standPage.m_stands = stands;
            standPage.m_stand = stand;
            GiveStand(standPage, main.m_organisation, s);
            standPage.DoModal();  // the page sets itself up again on every run
            TakeStand(standPage, s);
            result = standPage.m_result;
        }
        if (result == CDlgDefEvent::kCancelled) {
            platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
            return std::nullopt;
        }
        stand += result == CDlgDefEvent::kBack ? -1 : 1;
    }

    made.name = main.m_name;
    made.date = main.m_date;
    made.orgType = main.m_organisation;
    made.nationalClasses = main.m_national;
    made.internationalClasses = main.m_international;
    made.representation = main.m_representation;
    return made;
}

}  // namespace results
