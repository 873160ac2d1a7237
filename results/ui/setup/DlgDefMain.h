#pragma once
// The first page of a new competition, "Nytt stevne - Hoveddata": name,
// date, organisation, number of stands and, for the two international
// organisation types, the class sets and what the shooters represent. The
// wizard runs it as often as the user comes back to it; it keeps what was
// entered between runs and writes nothing.
#include "platform/ui/Dialog.h"

#include <string>

namespace results {

class CDataClub;

class CDlgDefMain : public platform::Dialog {
public:
    enum {
        IDD = 147,
        IDC_NAME_LABEL = 1028,
        IDC_NAME = 1025,
        IDC_DATE_LABEL = 1296,
        IDC_DATE = 1285,
        IDC_ORG_LABEL = 1250,
        IDC_ORG = 1249,
        IDC_STANDS_LABEL = 1288,
        IDC_STANDS = 1289,
        IDC_STANDS_SPIN = 1290,
        IDC_NATIONAL = 1417,
        IDC_INTERNATIONAL = 1418,
        IDC_BY_NATION = 1449,  // the radios 1449 and 1451 are representations 0 and 1
        IDC_BY_CLUB = 1451,
        IDC_CANCEL = 1287,
        IDC_NEXT = 1286,
    };
    static constexpr int kNext = 1;
    static constexpr int kCancelled = 0;
    static constexpr int kMinStands = 1;
    static constexpr int kMaxStands = 20;
    static constexpr int kTextChars = 30;

    // The organisations come from the program's club register.
    explicit CDlgDefMain(CDataClub& clubs, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    // Escape and the close box are Cancel, whatever a refused Next set.
    void OnCancel() override;

    int m_organisation = 0;  // in: the type to preselect; out: the one chosen
    int m_result = kCancelled;
    int m_stands = 1;
    std::string m_date;
    std::string m_name;
    int m_national = 0;
    int m_international = 0;
    int m_representation = -1;  // 0 nation, 1 club, -1 none

private:
    void FillOrganisations();
    // The class sets and the representation are choices of the two
    // international types only.
    void ShowInternationalChoices(bool on);
    void OnStandsKillFocus();
    void OnOrgChange();
    void OnNext();
    void OnCancelButton();
    int SelectedOrganisation();

    CDataClub& m_clubs;
};

}  // namespace results
