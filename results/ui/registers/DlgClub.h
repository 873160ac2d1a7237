#pragma once
// One club of the register as the office edits it: number, name, addresses,
// phones, account, e-mail, web address and a region from each of the
// organisation's three region lists. It knows nothing of the rules for the
// number: the caller fills the members, runs it and checks what came back.
#include "platform/ui/Dialog.h"
#include "results/screens/registers/ClubEdit.h"

#include <string>

namespace results {

class CDataClub;

class CDlgClub : public platform::Dialog {
public:
    enum {
        IDD = 133,
        IDC_NAME = 1121,
        IDC_NAME_LABEL = 1122,
        IDC_ADDRESS1_LABEL = 1124,
        IDC_ADDRESS1 = 1126,
        IDC_ADDRESS2_LABEL = 1128,
        IDC_ADDRESS2 = 1129,
        IDC_ADDRESS3_LABEL = 1130,
        IDC_ADDRESS3 = 1131,
        IDC_ACCOUNT_LABEL = 1132,
        IDC_ACCOUNT = 1133,
        IDC_PHONE1_LABEL = 1134,
        IDC_PHONE1 = 1135,
        IDC_PHONE2_LABEL = 1136,
        IDC_PHONE2 = 1137,
        IDC_EMAIL_LABEL = 1138,
        IDC_EMAIL = 1139,
        IDC_NUMBER_LABEL = 1140,
        IDC_NUMBER = 1141,
        IDC_WEB_LABEL = 1142,
        IDC_WEB = 1143,
        IDC_REGION_A_LABEL = 1144,
        IDC_REGION_A = 1145,
        IDC_REGION_B_LABEL = 1146,
        IDC_REGION_B = 1148,
        IDC_REGION_C_LABEL = 1150,
        IDC_REGION_C = 1152,
    };

    explicit CDlgClub(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(platform::DataExchange& dx) override;

    std::string m_caption;
    ClubFields m_fields;
    // The register whose loaded organisation gives the region lists.
    CDataClub* m_clubs = nullptr;
};

}  // namespace results
