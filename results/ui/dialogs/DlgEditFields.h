#pragma once
// A record of up to five short texts, each under its label, for the forms
// that need a few fields without a dialog of their own (classes, categories,
// remark codes, an entry fee, organisation elements). It knows nothing of
// the data: the caller fills the members, runs it and reads the values back
// after OK.
#include "platform/ui/Dialog.h"

#include <array>
#include <string>

namespace results {

class CDlgEditFields : public platform::Dialog {
public:
    enum {
        IDD = 132,
        IDC_VALUE1 = 1105,
        IDC_VALUE2 = 1106,
        IDC_VALUE3 = 1107,
        IDC_VALUE4 = 1108,
        IDC_VALUE5 = 1109,
        IDC_LABEL1 = 1110,
        IDC_LABEL2 = 1111,
        IDC_LABEL3 = 1113,
        IDC_LABEL4 = 1115,
        IDC_LABEL5 = 1117,
    };
    static constexpr int kFields = 5;
    // A value is one configuration item's text.
    static constexpr int kValueChars = 30;

    explicit CDlgEditFields(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

    // Field i is index i - 1. An empty label leaves its field out; an
    // enabled flag of 0 shows the value without letting it be changed.
    std::string m_caption;
    std::array<std::string, kFields> m_label;
    std::array<std::string, kFields> m_value;
    std::array<int, kFields> m_enabled = {1, 1, 1, 1, 1};
};

}  // namespace results
