/*
 * Shows the program's about box: a stretched static text beside an OK button, laid out from a
 * dialog template, with its text and caption read from the text table when the dialog opens.
 */
#include "display/ui/VisAboutDlg.h"

#include "platform/system/TextTable.h"
#include "platform/ui/TemplateList.h"

namespace {

using platform::ControlKind;

const platform::ControlTemplate kVisAboutDlgControls[] = {
    {.id = CVisAboutDlg::IDC_TEXT, .kind = ControlKind::Static, .row = 0, .col = 0, .rowSpan = 2,
     .style = platform::CS_STRETCH},
    {.id = platform::IDOK, .kind = ControlKind::Button, .row = 0, .col = 1, .text = "OK",
     .style = platform::CS_DEFAULT},
};
const platform::DialogTemplate kVisAboutDlgTemplate{.id = CVisAboutDlg::IDD, .cx = 235, .cy = 55, .controls = kVisAboutDlgControls};
const platform::TemplateListing kVisAboutDlgListed{kVisAboutDlgTemplate, __FILE__};

}  // namespace

CVisAboutDlg::CVisAboutDlg(QWidget* parent) : Dialog(kVisAboutDlgTemplate, parent) {}

bool CVisAboutDlg::OnInitDialog()
{
    // The base initialisation runs first, so the controls of the template exist before their text
    // is set.
    Dialog::OnInitDialog();
    item(IDC_TEXT).setText(platform::TextOfKey("IDS_ABOUT"));
    SetCaption(platform::TextOfKey("IDS_ABOUT_TITLE"));
    return true;
}
