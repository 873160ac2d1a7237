#pragma once
// The competition as a whole, changed through named operations: its name
// and header texts, sponsors, the three texts only organisation type 2
// prints, its organisation type and what its shooters represent, the font
// of its printed lists, and a new event or team shooting with the web
// pages each leaves to be made. The competition form and the report form
// change the competition's own settings through these.
#include <string>

namespace results {

class CCompetition;

// The organisation types whose shooters represent a nation or a club; the
// national one also prints a number, judges and a programme.
inline constexpr int kOrgNational = 2;
inline constexpr int kOrgInternational = 6;

// The competition's texts as its form shows them.
struct CompetitionTexts {
    std::string name;
    std::string title2;  // the competition's date as free text
    std::string sponsor1;
    std::string sponsor2;
    std::string numberText;
    std::string judges;
    std::string programText;
};

enum class CompetitionText { Name, Title2, Sponsor1, Sponsor2, NumberText, Judges, ProgramText };

// What a new event is made of, as the event page of the new-competition
// dialogs chose it (see CDataEvent::CreateEvent).
struct NewEventChoice {
    int kind = 0;  // the program kind, EventItems::kKindHasFinal for one with a final
    int exchType = 0;
    std::string seriesTypes;  // one byte per series
    int holds = 0;
    int extraHolds = 0;
};

class CompetitionSetup {
public:
    explicit CompetitionSetup(CCompetition& comp);

    CompetitionTexts Texts() const;
    int OrganisationType() const;
    // 0 nation, 1 club.
    int Representation() const;

    // A text as typed; the sponsors and the judges are kept in two pieces of
    // 30 characters, blanks cut at both ends. The text as stored.
    std::string SetText(CompetitionText which, const std::string& text);
    // The organisation type, here and in the program's copy. Where its
    // shooters represent a nation or a club, an international competition
    // starts with nations and a national one with clubs.
    void SetOrganisationType(int orgType);
    void SetRepresentation(int value);
    // The printed lists' font size, 8 to 16 points; false, writing nothing,
    // for another.
    bool SetListFontSize(int points);
    int ListFontSize() const;

    // A new event from the built-in templates of the competition's
    // organisation type; the index, which names the events, is marked. Its
    // number, negative when none could be drawn.
    int AddEvent(const NewEventChoice& choice);
    // A new team shooting definition; the index is marked. Its number.
    int AddTeamShooting();

private:
    CCompetition& m_comp;
};

}  // namespace results
