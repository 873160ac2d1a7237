#pragma once
// "Foreninger" of the administration: the clubs of one organisation in the
// common club register, by name or by number, added, edited and deleted
// through the club dialog and imported from the federations' lists. The
// form has a register object of its own; the rest of the program sees its
// writes through the file's change counter.
#include "results/registers/DataClub.h"
#include "results/ui/base/ResForm.h"

namespace results {

class CFormAdmClub : public CResForm {
public:
    enum {
        IDD = 111,
        IDC_LIST = 1118,
        IDC_ORG = 1123,
        IDC_ORG_LABEL = 1125,
        IDC_NEW = 1127,
        IDC_IMPORT = 1162,
        IDC_SORT = 1163,
        IDC_DELETE = 1321,
    };

    explicit CFormAdmClub(FormHost& host, QWidget* parent = nullptr);
    ~CFormAdmClub() override;

    void OnInitialUpdate() override;

    void FillList();
    // Row r of the list, or -1 for a new club.
    void EditClub(int row);
    void OnImport();
    void OnSort();
    void OnDelete();

    CDataClub& Register() { return m_clubs; }
    bool ByName() const { return m_byName; }

private:
    int ChosenOrg() const;
    void OnDoubleClick();
    void ShowSortButton();

    CDataClub m_clubs;
    bool m_initialised = false;
    bool m_byName = true;
};

}  // namespace results
