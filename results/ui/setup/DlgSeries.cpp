/*
 * The dialog for one series of an event's program. The caller fills the labels, caption, number,
 * name, shots and value system, and reads back the name, shots and chosen value system after OK.
 * The value-system list rows match the codes one to one, so the selected row is the code. The
 * shots spin and the clamp both follow MaxShotsPerSeries for that code, and changing the value
 * system clamps the shots again.
 */
#include "results/ui/setup/DlgSeries.h"

#include "platform/ui/TemplateList.h"
#include "results/screens/setup/ValueSystems.h"

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

const ControlTemplate kDlgSeriesControls[] = {
    {.id = CDlgSeries::IDC_NUMBER_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0},
    {.id = CDlgSeries::IDC_NUMBER, .kind = ControlKind::Edit, .row = 0, .col = 1, .style = platform::CS_READONLY},
    {.id = CDlgSeries::IDC_NAME_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0},
    {.id = CDlgSeries::IDC_NAME, .kind = ControlKind::Edit, .row = 1, .col = 1, .colSpan = 2, .limit = CDlgSeries::kNameChars},
    {.id = CDlgSeries::IDC_SHOTS_LABEL, .kind = ControlKind::Static, .row = 2, .col = 0},
    {.id = CDlgSeries::IDC_SHOTS, .kind = ControlKind::Edit, .row = 2, .col = 1, .style = platform::CS_NUMBER},
    {.id = CDlgSeries::IDC_SHOTS_SPIN, .kind = ControlKind::Spin, .row = 2, .col = 2, .buddy = CDlgSeries::IDC_SHOTS, .min = 0,
     .max = 10},
    {.id = CDlgSeries::IDC_VALUE_SYSTEM_LABEL, .kind = ControlKind::Static, .row = 3, .col = 0},
    {.id = CDlgSeries::IDC_VALUE_SYSTEM, .kind = ControlKind::ComboList, .row = 3, .col = 1, .colSpan = 2},
    {.id = platform::IDOK, .kind = ControlKind::Button, .row = 0, .col = 3, .text = "OK",
     .style = platform::CS_DEFAULT},
    {.id = platform::IDCANCEL, .kind = ControlKind::Button, .row = 1, .col = 3, .text = "Avbryt"},
};

const platform::DialogTemplate kDlgSeriesTemplate{
    .id = CDlgSeries::IDD, .caption = "<Program>", .cx = 210, .cy = 80, .controls = kDlgSeriesControls};
const platform::TemplateListing kDlgSeriesListed{kDlgSeriesTemplate, __FILE__};

}  // namespace

CDlgSeries::CDlgSeries(QWidget* parent) : platform::Dialog(kDlgSeriesTemplate, parent)
{
    OnKillFocus(IDC_SHOTS, [this] { OnShotsKillFocus(); });
    OnSelChange(IDC_VALUE_SYSTEM, [this] { OnValueSystemChange(); });
}

bool CDlgSeries::OnInitDialog()
{
    // The base set-up runs first so the controls exist before the caption, the spin range and the
    // list are set.
    platform::Dialog::OnInitDialog();
    SetCaption(m_caption);
    FollowValueSystem();
    platform::Control list = item(IDC_VALUE_SYSTEM);
    list.resetContent();
    // Row i holds code i, so the selection can be set here, and read back in OnValueSystemChange
    // and OnOK, as the code itself.
    for (int code = 0; code < kValueSystemCount; ++code)
        list.addItem(ValueSystemName(code), code);
    list.setSelection(m_valueSystem);
    UpdateData(false);
    return true;
}

void CDlgSeries::DoDataExchange(platform::DataExchange& dx)
{
    // Labels are only written, when loading; nothing is read back from them when saving.
    if (!dx.Saving()) {
        item(IDC_NUMBER_LABEL).setText(m_numberLabel);
        item(IDC_NAME_LABEL).setText(m_nameLabel);
        item(IDC_SHOTS_LABEL).setText(m_shotsLabel);
        item(IDC_VALUE_SYSTEM_LABEL).setText(m_valueSystemLabel);
    }
    dx.Text(IDC_NUMBER, m_number);
    dx.Text(IDC_NAME, m_name);
    dx.MaxChars(IDC_NAME, m_name, kNameChars);
    dx.Text(IDC_SHOTS, m_shots);
}

// The spin offers what the value system allows.
void CDlgSeries::FollowValueSystem() { item(IDC_SHOTS_SPIN).setRange(0, MaxShotsPerSeries(m_valueSystem)); }

void CDlgSeries::ClampShots()
{
    // Zero shots beep but stay 0, while too many are cut to the limit. For example, if the value
    // system allows 5 shots, 8 becomes 5 with a beep.
    if (m_shots == 0) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
    } else if (m_shots > MaxShotsPerSeries(m_valueSystem)) {
        m_shots = MaxShotsPerSeries(m_valueSystem);
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
    }
}

void CDlgSeries::OnShotsKillFocus()
{
    if (!UpdateData(true))
        return;
    ClampShots();
    UpdateData(false);
}

void CDlgSeries::OnValueSystemChange()
{
    // The spin range follows the new value system before the shots are read and clamped against
    // it. m_valueSystem changes even if the exchange then fails.
    m_valueSystem = item(IDC_VALUE_SYSTEM).selection();
    FollowValueSystem();
    if (!UpdateData(true))
        return;
    ClampShots();
    UpdateData(false);
}

void CDlgSeries::OnOK()
{
    if (!UpdateData(true))
        return;
    // The code is read from the list again, so the chosen value system comes back even when no
    // selection change was handled.
    m_valueSystem = item(IDC_VALUE_SYSTEM).selection();
    EndDialog(platform::IDOK);
}

}  // namespace results
