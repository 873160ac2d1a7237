#pragma once
// The first sub-tab of the administration, "Organisasjoner": the
// organisation register .\Common\Org.BVD that every competition shares.
// View 0 lists the organisations; a click there chooses the organisation
// whose three list names the edits show and whose list entries views 1..3
// list (the club register's region lists). Elements are edited in the
// edit-fields dialog; the whole register goes out to Org.txt and comes back
// from it. The form keeps a club register of its own and tells the frame
// nothing.
#include "results/registers/DataClub.h"
#include "results/ui/base/ResForm.h"

#include <array>
#include <string>

namespace results {

class CFormAdmOrg : public CResForm {
public:
    enum {
        IDD = 112,
        IDC_VIEW_ORGS = 1147,  // the view radios, first of the group
        IDC_VIEW_LIST1 = 1149,
        IDC_VIEW_LIST2 = 1151,
        IDC_VIEW_LIST3 = 1153,
        IDC_ELEMENTS = 1154,
        IDC_LIST1_NAME = 1155,
        IDC_LIST2_NAME = 1156,
        IDC_LIST3_NAME = 1157,
        IDC_ORG_NAME = 1158,
        IDC_NEW = 1159,
        IDC_EXPORT = 1323,
        IDC_IMPORT = 1324,
    };
    static constexpr int kNameChars = 30;

    explicit CFormAdmOrg(FormHost& host, QWidget* parent = nullptr);
    ~CFormAdmOrg() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    void DoDataExchange(platform::DataExchange& dx) override;

    int CurrentOrganisation() const { return m_org; }
    int CurrentKind() const { return m_kind; }

private:
    void FillList();
    void OnView(int view);
    void OnListNameDone(int list);
    void OnListClick();
    void OnListDoubleClick();
    void OnNew();
    // k: the element's number, 0 or less for a new element.
    void EditElement(int k);
    void OnExport();
    void OnImport();
    std::string Organiser();

    CDataClub m_clubs;
    int m_view = -1;
    std::string m_orgName;
    std::array<std::string, 3> m_listNames;
    std::array<std::string, 3> m_shownNames;  // as last shown, to tell an edit
    int m_org = 0;
    int m_kind = kOrgName;
    bool m_setUp = false;
};

}  // namespace results
