/*
 * Edits one manual shot: a value text, the series it belongs to and a shot number. m_program,
 * m_serie, m_value and m_shotNr are read at init and must be set first. The series list is rebuilt
 * from the program store with each entry's series number as item data. OnOK writes the members
 * back only after the shot number and series both check out. Help requests go to the window that
 * owns the dialog.
 */
#include "range/ui/dialogs/DlgManual.h"

#include "foundation/settings/ProgramStore.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "range/dialogs/ManualValue.h"

#include <algorithm>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// The series list is capped at this many entries, however many the program has.
constexpr int kMostSeries = 28;

const ControlTemplate kDlgManualControls[] = {
    {.id = CDlgManual::IDC_VALUE_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_MANUAL_STATIC_VALUE"},
    {.id = CDlgManual::IDC_VALUE, .kind = ControlKind::Edit, .row = 0, .col = 1, .colSpan = 2, .limit = 40},
    {.id = CDlgManual::IDC_SERIE_LABEL, .kind = ControlKind::Static, .row = 0, .col = 3, .key = "IDS_MANUAL_STATIC_SERIE"},
    {.id = CDlgManual::IDC_SERIE, .kind = ControlKind::ComboList, .row = 0, .col = 4, .colSpan = 2},
    {.id = CDlgManual::IDC_SHOT_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .key = "IDS_MANUAL_STATIC_SHOTNR"},
    {.id = CDlgManual::IDC_SHOT, .kind = ControlKind::Edit, .row = 1, .col = 1, .style = platform::CS_NUMBER, .limit = 3},
    {.id = CDlgManual::IDC_SHOT_SPIN, .kind = ControlKind::Spin, .row = 1, .col = 2, .buddy = CDlgManual::IDC_SHOT, .min = 1, .max = 99},
    {.id = CDlgManual::IDC_OK, .kind = ControlKind::Button, .row = 1, .col = 4, .key = "IDS_MANUAL_BUTTON_OK",
     .style = platform::CS_DEFAULT},
    {.id = CDlgManual::IDC_CANCEL, .kind = ControlKind::Button, .row = 1, .col = 5, .key = "IDS_MANUAL_BUTTON_CANCEL"},
};

const platform::DialogTemplate kDlgManualTemplate{
    .id = CDlgManual::IDD, .captionKey = "IDS_MANUAL_TITLE", .cx = 272, .cy = 78, .controls = kDlgManualControls};
const platform::TemplateListing kDlgManualListed{kDlgManualTemplate, __FILE__};

}  // namespace

CDlgManual::CDlgManual(QWidget* parent, CProgramStore& programs)
    : platform::Dialog(kDlgManualTemplate, parent), m_programs(programs)
{
    OnClick(IDC_OK, [this] { OnOK(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
}

bool CDlgManual::OnInitDialog()
{
    platform::Control series = item(IDC_SERIE);
    series.resetContent();
    int count = std::min(m_programs.GetSerieCount(m_program), kMostSeries);
    // Series are numbered from 1, and the number goes into item data, so the entry for series s
    // sits at index s-1.
    for (int s = 1; s <= count; ++s) {
        char name[CProgramStore::kNameSize];
        series.addItem(m_programs.GetSerieName(s, name, m_program), s);
    }
    // Example: m_serie 3 selects index 2, and m_serie 0 gives index -1.
    series.setSelection(m_serie - 1);
    // The decimal sign the score card shows its values with.
    const std::string sign = platform::TextOfKey("IDS_COMMA");
    // Any sign other than "," is shown as ".".
    item(IDC_VALUE).setText(ManualValueText(m_value, sign == "," ? "," : "."));
    item(IDC_SHOT).setNumber(m_shotNr);
    return true;
}

void CDlgManual::OnOK()
{
    // A local exchange in save mode reads just the shot field. If it fails, the dialog stays open.
    platform::DataExchange dx(*this, true);
    int shot = 0;
    dx.Text(IDC_SHOT, shot);
    if (dx.Failed())
        return;
    // Series 0 is on no list: a shot stored there could never be seen again.
    platform::Control series = item(IDC_SERIE);
    int chosen = series.selection();
    if (chosen < 0) {
        platform::MessageBox(platform::TextOfKey("IDS_MANUAL_NOSERIE"), {}, platform::MessageIcon::Stop);
        series.focus();
        return;
    }
    // The members change only past every check above, so a rejected OK leaves them as they were.
    m_value = ParseManualValue(item(IDC_VALUE).text());
    // The series comes from the entry's item data, not its index.
    m_serie = static_cast<uint8_t>(series.itemData(chosen));
    // Only the low byte is kept. Example: 300 is stored as 44.
    m_shotNr = static_cast<uint8_t>(shot & 0xFF);
    EndDialog(platform::IDOK);
}

// The score card that opened the dialog answers for it.
void CDlgManual::WinHelp(uint32_t data, int command)
{
    // Falls back to the base dialog's help when the parent is not a KitWindow.
    if (platform::KitWindow* owner = platform::KitWindow::Of(parentWidget()))
        owner->WinHelp(data, command);
    else
        Dialog::WinHelp(data, command);
}
