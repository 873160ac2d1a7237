#include "range/ui/setup/DlgAbout.h"

#include "platform/system/TextTable.h"
#include "platform/ui/TemplateList.h"

namespace {

using platform::ControlKind;

const platform::ControlTemplate kDlgAboutControls[] = {
    {.id = CDlgAbout::IDC_VERSION, .kind = ControlKind::Static, .row = 0, .col = 0, .style = platform::CS_STRETCH},
    {.id = CDlgAbout::IDC_COPYRIGHT, .kind = ControlKind::Static, .row = 1, .col = 0, .style = platform::CS_STRETCH},
    {.id = CDlgAbout::IDC_OK, .kind = ControlKind::Button, .row = 0, .col = 1, .style = platform::CS_DEFAULT},
};
const platform::DialogTemplate kDlgAboutTemplate{.id = CDlgAbout::IDD, .cx = 235, .cy = 55, .controls = kDlgAboutControls};
const platform::TemplateListing kDlgAboutListed{kDlgAboutTemplate, __FILE__};

}  // namespace

CDlgAbout::CDlgAbout(QWidget* parent) : Dialog(kDlgAboutTemplate, parent)
{
    OnClick(IDC_OK, [this] { OnOK(); });
}

bool CDlgAbout::OnInitDialog()
{
    Dialog::OnInitDialog();
    // Caption, button and both texts come from the text table by key, so the table's language
    // decides what the box shows.
    SetCaption(platform::TextOfKey("IDS_ABOUT_TITLE"));
    item(IDC_OK).setText(platform::TextOfKey("IDS_ABOUT_OK"));
    item(IDC_VERSION).setText(platform::TextOfKey("IDS_ABOUT_VER"));
    item(IDC_COPYRIGHT).setText(platform::TextOfKey("IDS_ABOUT_COPYRIGHT"));
    return true;
}
