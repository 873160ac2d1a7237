#pragma once
// "Nytt stevne": the wizard that the choice dialog drives. Page 1 takes the
// competition's main data, then the event page runs once for every stand;
// the user may go back and forth, and what the pages chose is handed back
// whole. It writes nothing: the choice dialog asks and makes the competition.
#include "results/screens/setup/NewCompetition.h"

#include <optional>

class QWidget;

namespace results {

class CDataClub;

class NewCompetitionWizard {
public:
    // clubs: the program's club register, whose organisations page 1 offers;
    // orgType: the organisation the open competition has, page 1's first choice.
    NewCompetitionWizard(CDataClub& clubs, int orgType, QWidget* parent)
        : m_clubs(clubs), m_orgType(orgType), m_parent(parent)
    {
    }

    // The pages run until the last stand's page goes on: the new
    // competition as chosen, or nothing when a page was cancelled (with a
    // beep).
    std::optional<NewCompetition> Run();

private:
    CDataClub& m_clubs;
    int m_orgType;
    QWidget* m_parent;
};

}  // namespace results
