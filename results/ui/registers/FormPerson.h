#pragma once
// "Personer" of the administration: the persons of one organisation in the
// common person register, in name order, their bib number, name, club and
// class edited in the grid, new persons added, persons removed, and the
// register cleaned of duplicates and of persons long unused. Every edit is
// written when it ends; the grid is read again only by a load and by the
// buttons.
#include "foundation/files/BVLog.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"
#include "results/screens/registers/PersonEdit.h"
#include "results/ui/base/ResForm.h"

#include <vector>

class CGridList;
struct GridEditRecord;

namespace results {

class CFormPerson : public CResForm {
public:
    enum {
        IDD = 119,
        IDC_NEW = 1218,
        IDC_CLEAN = 1221,
        IDC_REMOVE = 1223,
        IDC_GRID = 1248,
        IDC_ORG = 1249,
        IDC_ORG_LABEL = 1250,
        IDC_YEAR = 1271,
        IDC_MERGE = 1419,
        IDC_OLD = 1420,
        IDC_YEAR_SPIN = 1421,
    };
    static constexpr int kFirstYear = 2000;
    static constexpr int kLastYear = 2050;

    explicit CFormPerson(FormHost& host, QWidget* parent = nullptr);
    ~CFormPerson() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;

    void OnNew();
    void OnRemove();
    void OnClean();

    CGridList& Grid() { return *m_grid; }
    int ChosenOrg() const { return m_org; }

private:
    // A row's person: a stored one read from the register, a new one from
    // those not stored yet. False when it cannot be read.
    bool RowPerson(int row, PersonRecord& out);
    void ShowRow(int row);
    intptr_t OnGridBeginEdit(int column, int row);
    void OnGridEndEdit(const GridEditRecord& record);

    CGridList* m_grid;
    CBVLog m_log;
    CDataClub m_clubs;
    CDataPerson m_persons;
    std::vector<PersonClubChoice> m_clubChoices;
    // New persons without a name or a club yet, newest first; their rows
    // lead the grid with item data -1, -2, ...
    std::vector<PersonRecord> m_new;
    // The row whose cell is being edited, as its person was read when the
    // edit began.
    int m_readRow = -1;
    PersonRecord m_read{};
    bool m_initialised = false;
    int m_org = 0;
    int m_merge = 0;
    int m_old = 0;
    int m_year = kFirstYear;
};

}  // namespace results
