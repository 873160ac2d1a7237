#pragma once
// "Stevner": the competitions of the working folder, from which the office
// chooses the one it works on, makes a new one through the wizard, copies
// the set-up of one into a new competition, or deletes one. It opens nothing
// itself: it ends with OK and the chosen number, and its caller opens that
// competition.
#include "platform/ui/Dialog.h"

#include <vector>

namespace results {

class CCompetition;
class CDataClub;

class CDlgCompChoice : public platform::Dialog {
public:
    enum {
        IDD = 141,
        IDC_SELECT = 1220,
        IDC_NEW = 1218,
        IDC_CANCEL = 1287,
        IDC_DELETE = 1223,
        IDC_CLONE = 1284,
        IDC_LIST = 1217,
    };

    // open: the competition open now; clubs: the program's club register,
    // whose organisations the new competition chooses from.
    CDlgCompChoice(CCompetition& open, CDataClub& clubs, QWidget* parent = nullptr);
    ~CDlgCompChoice() override;

    bool OnInitDialog() override;

    // What the caller opens after OK; the open competition until a handler
    // chose another.
    int m_chosen = 0;

    void FillList();
    void OnSelect();
    // "Nytt stevne": the wizard's pages (NewCompetitionWizard), then the
    // question, and only at its Yes the competition made and chosen.
    void OnNew();
    void OnDelete();
    void OnClone();

private:
    int OpenCompetition() const;
    // The number of the selected row, or -1 after telling the user none is.
    int SelectedCompetition();
    std::vector<int> ListedNumbers();
    // A Yes/No question of the string table; true for Yes.
    static bool Ask(int textId);

    CCompetition& m_open;
    CDataClub& m_clubs;
};

}  // namespace results
