#pragma once
// The organiser's own data (administration, "Arrangør"), kept in
// .\Common\User.bvc for every competition: the organiser's name for the page
// headers, the address, the account, the web and e-mail addresses, and the
// FTP account the speaker web is sent with (and whether its transfers go
// passive). Each field is stored when it is left changed; the form keeps
// what it showed last to tell.
#include "results/screens/web/OrganiserFields.h"
#include "results/ui/base/ResForm.h"

#include <array>
#include <string>

namespace results {

class CFormAdmUser : public CResForm {
public:
    enum {
        IDD = 108,
        IDC_FTP_SERVER = 1026,
        IDC_FTP_SERVER_LABEL = 1030,
        IDC_ADDRESS1_LABEL = 1031,
        IDC_ADDRESS1 = 1032,
        IDC_ADDRESS2_LABEL = 1033,
        IDC_ADDRESS2 = 1034,
        IDC_ADDRESS3_LABEL = 1035,
        IDC_ADDRESS3 = 1036,
        IDC_ADDRESS4_LABEL = 1037,
        IDC_ADDRESS4 = 1038,
        IDC_ACCOUNT_LABEL = 1039,
        IDC_ACCOUNT = 1040,
        IDC_WEB_LABEL = 1041,
        IDC_WEB = 1042,
        IDC_EMAIL = 1043,
        IDC_FTP_USER_LABEL = 1044,
        IDC_FTP_PASSWORD_LABEL = 1045,
        IDC_FTP_FOLDER_LABEL = 1046,
        IDC_FTP_USER = 1047,
        IDC_FTP_PASSWORD = 1048,
        IDC_FTP_FOLDER = 1049,
        IDC_EMAIL_LABEL = 1282,
        IDC_FTP_GROUP = 1453,
        IDC_FTP_PASSIVE = 1455,
        IDC_ORGANISER = 1456,
        IDC_ORGANISER_LABEL = 1457,
    };

    explicit CFormAdmUser(FormHost& host, QWidget* parent = nullptr);
    ~CFormAdmUser() override;

    void OnInitialUpdate() override;
    void LoadData() override;

private:
    void OnFieldDone(OrganiserField field);
    void OnPassive();

    static constexpr size_t kFieldCount = static_cast<size_t>(OrganiserField::Count);
    std::array<std::string, kFieldCount> m_shown;
};

}  // namespace results
