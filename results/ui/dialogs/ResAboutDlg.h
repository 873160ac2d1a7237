#pragma once
// BVRes's about box (template 100): the program's icon, its version line and
// the notice line.
#include "platform/ui/Dialog.h"

namespace results {

class CResAboutDlg : public platform::Dialog {
public:
    enum {
        IDD = 100,
        IDC_ICON = 1421,
        IDC_VERSION = 1422,
        IDC_NOTICE = 1423,
        IDC_OK = 1,
    };

    explicit CResAboutDlg(QWidget* parent = nullptr);
    bool OnInitDialog() override;
};

}  // namespace results
