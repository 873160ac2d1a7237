/*
 * Lays out the about box from a table: the icon across both rows on the left, the version and
 * notice lines stretching in the middle, and OK to the right. The icon is a label made in the
 * constructor and installed as the custom control. The two texts are filled from the string
 * resources on initialisation.
 */
#include "results/ui/dialogs/ResAboutDlg.h"

#include "platform/ui/TemplateList.h"
#include "results/data/ResStrings.h"
#include "results/ui/base/MainFrmResources.h"

#include <QLabel>

namespace results {
namespace {

using platform::ControlKind;

const platform::ControlTemplate kAboutControls[] = {
    {.id = CResAboutDlg::IDC_ICON, .kind = ControlKind::Custom, .row = 0, .col = 0, .rowSpan = 2},
    {.id = CResAboutDlg::IDC_VERSION, .kind = ControlKind::Static, .row = 0, .col = 1, .style = platform::CS_STRETCH},
    {.id = CResAboutDlg::IDC_NOTICE, .kind = ControlKind::Static, .row = 1, .col = 1, .style = platform::CS_STRETCH},
    {.id = CResAboutDlg::IDC_OK, .kind = ControlKind::Button, .row = 0, .col = 2, .text = "OK", .style = platform::CS_DEFAULT},
};
const platform::DialogTemplate kAboutForm{
    .id = CResAboutDlg::IDD, .caption = "About BVRes", .cx = 235, .cy = 55, .controls = kAboutControls};
const platform::TemplateListing kAboutFormListed{kAboutForm, __FILE__};

}  // namespace

CResAboutDlg::CResAboutDlg(QWidget* parent) : Dialog(kAboutForm, parent)
{
    auto* icon = new QLabel;
    icon->setPixmap(MainFrmResources::ProgramIcon().pixmap(32, 32));
    SetCustomControl(IDC_ICON, icon);
    // The OK button has id 1 and is wired to OnOK explicitly.
    OnClick(IDC_OK, [this] { OnOK(); });
}

bool CResAboutDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    item(IDC_NOTICE).setText(ResString(IDS_ABOUT_NOTICE));
    item(IDC_VERSION).setText(ResString(IDS_ABOUT_VERSION));
    return true;
}

}  // namespace results
