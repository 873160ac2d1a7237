#pragma once
// The placeholder of a pane that has no form, and of a form that is not
// there yet: "Ikke utviklet". The frame places it without an id, or, for a
// form still to come, with that form's id.
#include "results/ui/base/ResForm.h"

namespace results {

class CFormDummy : public CResForm {
public:
    enum { IDD = 105, IDC_TEXT = 1002 };
    explicit CFormDummy(FormHost& host, QWidget* parent = nullptr);
    ~CFormDummy() override;
};

}  // namespace results
