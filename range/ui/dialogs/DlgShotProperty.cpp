/*
 * Builds a small dialog with one "lowest" check above OK and Cancel, and binds the two buttons to
 * OnOK and OnCancel. It defines no data exchange of its own.
 */
#include "range/ui/dialogs/DlgShotProperty.h"

#include "platform/ui/TemplateList.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

const ControlTemplate kDlgShotPropertyControls[] = {
    {.id = CDlgShotProperty::IDC_LOWEST, .kind = ControlKind::Check, .row = 0, .col = 0, .colSpan = 2,
     .key = "IDS_SHOTPROPERTY_LOWEST"},
    {.id = CDlgShotProperty::IDC_OK, .kind = ControlKind::Button, .row = 1, .col = 0, .key = "IDS_SHOTPROPERTY_OK",
     .style = platform::CS_DEFAULT},
    {.id = CDlgShotProperty::IDC_CANCEL, .kind = ControlKind::Button, .row = 1, .col = 1, .key = "IDS_SHOTPROPERTY_CANCEL"},
};

const platform::DialogTemplate kDlgShotPropertyTemplate{
    .id = CDlgShotProperty::IDD, .captionKey = "IDS_SHOTPROPERTY_TITLE", .cx = 186, .cy = 90, .controls = kDlgShotPropertyControls};
const platform::TemplateListing kDlgShotPropertyListed{kDlgShotPropertyTemplate, __FILE__};

}  // namespace

CDlgShotProperty::CDlgShotProperty(QWidget* parent) : platform::Dialog(kDlgShotPropertyTemplate, parent)
{
    OnClick(IDC_OK, [this] { OnOK(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
}
