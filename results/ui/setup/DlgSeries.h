#pragma once
// One series of an event's shooting program: its name, its shots and the
// value system it is scored by. The shots are held to what the value system
// allows, with a beep. The event form fills the members, runs the dialog and
// stores what comes back after OK.
#include "platform/ui/Dialog.h"

#include <string>

namespace results {

class CDlgSeries : public platform::Dialog {
public:
    enum {
        IDD = 139,
        IDC_NAME = 1025,
        IDC_NAME_LABEL = 1028,
        IDC_NUMBER = 1164,
        IDC_SHOTS = 1165,
        IDC_SHOTS_SPIN = 1166,
        IDC_VALUE_SYSTEM = 1167,
        IDC_NUMBER_LABEL = 1168,
        IDC_SHOTS_LABEL = 1169,
        IDC_VALUE_SYSTEM_LABEL = 1170,
    };
    static constexpr int kNameChars = 30;

    explicit CDlgSeries(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(platform::DataExchange& dx) override;

    // In: the stored value system of the series; out: the one chosen.
    int m_valueSystem = 0;
    std::string m_caption;
    std::string m_name;
    std::string m_number;
    std::string m_numberLabel;
    std::string m_nameLabel;
    std::string m_shotsLabel;
    std::string m_valueSystemLabel;
    int m_shots = 0;

private:
    void OnShotsKillFocus();
    void OnValueSystemChange();
    void FollowValueSystem();
    void ClampShots();
};

}  // namespace results
