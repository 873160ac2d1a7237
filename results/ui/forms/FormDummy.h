#pragma once
// The placeholder of a pane that has no form: "Ikke utviklet". The frame
// places it without an id, and for an id the form factory has no maker for.
#include "results/ui/base/ResForm.h"

namespace results {

class CFormDummy : public CResForm {
public:
    enum { IDD = 105, IDC_TEXT = 1002 };
    explicit CFormDummy(FormHost& host, QWidget* parent = nullptr);
    ~CFormDummy() override;
};

}  // namespace results
