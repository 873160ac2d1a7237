/*
 * Builds the placeholder form from a template with one static text; it binds no handlers and adds
 * nothing to what CResForm loads or shows, so every pane without a real form looks the same.
 */
#include "results/ui/forms/FormDummy.h"

#include "platform/ui/TemplateList.h"

namespace results {
namespace {

const platform::ControlTemplate kDummyControls[] = {
    {.id = CFormDummy::IDC_TEXT, .kind = platform::ControlKind::Static, .row = 0, .col = 0,
     .text = "Ikke utviklet"},
};
const platform::DialogTemplate kDummyForm{.id = CFormDummy::IDD, .cx = 204, .cy = 131, .controls = kDummyControls};
const platform::TemplateListing kDummyFormListed{kDummyForm, __FILE__};

}  // namespace

CFormDummy::CFormDummy(FormHost& host, QWidget* parent) : CResForm(kDummyForm, host, parent) {}
CFormDummy::~CFormDummy() = default;

}  // namespace results
