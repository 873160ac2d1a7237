/*
 * Asks for a lane or "all" and a relay number or "all cards", with each part hidden or relabelled
 * by members set before the dialog starts. In most forms, OK checks the relay against m_relayMax,
 * clamps the lane and ends the dialog. In the kMotor form the extra button takes OK's place: each
 * press calls onAdvance with the lane (0 for all) and the relay, and the dialog stays open. Cancel
 * also saves the fields before ending.
 */
#include "range/ui/dialogs/DlgLaneSel.h"

#include "platform/system/TextTable.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"

#include <algorithm>
#include <cstdlib>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// IDC_EXTRA and IDC_OK share one cell in row 2, and OnInitDialog shows only one of them. The relay
// spin's 1..9999 range is replaced at init.
const ControlTemplate kDlgLaneSelControls[] = {
    {.id = CDlgLaneSel::IDC_LANE_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_LANESEL_STATIC_LANE"},
    {.id = CDlgLaneSel::IDC_LANE, .kind = ControlKind::Edit, .row = 0, .col = 1, .style = platform::CS_NUMBER, .limit = 3},
    {.id = CDlgLaneSel::IDC_LANE_SPIN, .kind = ControlKind::Spin, .row = 0, .col = 2, .buddy = CDlgLaneSel::IDC_LANE,
     .min = CDlgLaneSel::kFirstLane, .max = CDlgLaneSel::kLastLane},
    {.id = CDlgLaneSel::IDC_ALL, .kind = ControlKind::Check, .row = 0, .col = 3, .key = "IDS_LANESEL_CHECK_ALL"},
    {.id = CDlgLaneSel::IDC_RELAY_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .key = "IDS_LANESEL_STATIC_RELAY"},
    {.id = CDlgLaneSel::IDC_RELAY, .kind = ControlKind::Edit, .row = 1, .col = 1, .style = platform::CS_NUMBER, .limit = 4},
    {.id = CDlgLaneSel::IDC_RELAY_SPIN, .kind = ControlKind::Spin, .row = 1, .col = 2, .buddy = CDlgLaneSel::IDC_RELAY, .min = 1,
     .max = 9999},
    {.id = CDlgLaneSel::IDC_ALL_CARDS, .kind = ControlKind::Check, .row = 1, .col = 3, .key = "IDS_LANESEL_CHECK_CARDS"},
    {.id = CDlgLaneSel::IDC_EXTRA, .kind = ControlKind::Button, .row = 2, .col = 1, .colSpan = 2},
    {.id = CDlgLaneSel::IDC_OK, .kind = ControlKind::Button, .row = 2, .col = 1, .colSpan = 2, .key = "IDS_LANESEL_OK",
     .style = platform::CS_DEFAULT},
    {.id = CDlgLaneSel::IDC_CANCEL, .kind = ControlKind::Button, .row = 2, .col = 3, .key = "IDS_LANESEL_CANCEL"},
};

const platform::DialogTemplate kDlgLaneSelTemplate{.id = CDlgLaneSel::IDD, .caption = "", .cx = 190, .cy = 80, .controls = kDlgLaneSelControls};
const platform::TemplateListing kDlgLaneSelListed{kDlgLaneSelTemplate, __FILE__};

// atoi gives 0 for an empty field or for text that does not start with a number.
int NumberIn(const platform::Control& edit) { return std::atoi(edit.text().c_str()); }

}  // namespace

CDlgLaneSel::CDlgLaneSel(QWidget* parent) : platform::Dialog(kDlgLaneSelTemplate, parent)
{
    OnClick(IDC_ALL, [this] { OnAllTargets(); });
    OnClick(IDC_OK, [this] { OnOK(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
    OnClick(IDC_EXTRA, [this] { OnAdvance(); });
}

bool CDlgLaneSel::OnInitDialog()
{
    SetCaption(m_title);
    // An empty m_relayLabel keeps the template's label.
    if (!m_relayLabel.empty())
        item(IDC_RELAY_LABEL).setText(m_relayLabel);
    // Example: m_relayMax 0 or less gives the range 1..1, so the spin always has a valid range.
    item(IDC_RELAY_SPIN).setRange(1, std::max(1, m_relayMax));
    auto hide = [this](std::initializer_list<int> ids) {
        for (int id : ids)
            item(id).hide();
    };
    // Each hide flag acts on its own group of controls, so any mix of parts can be shown.
    if (m_hideAll)
        hide({IDC_ALL});
    if (m_hideLane)
        hide({IDC_LANE_SPIN, IDC_LANE, IDC_LANE_LABEL});
    if (m_hideAllCards)
        hide({IDC_ALL_CARDS});
    if (m_hideRelay)
        hide({IDC_RELAY_SPIN, IDC_RELAY, IDC_RELAY_LABEL});
    // The motor form swaps OK for the extra button, with its text taken from m_extraButtonKey.
    if (m_form == kMotor) {
        item(IDC_EXTRA).setText(platform::TextOfKey(m_extraButtonKey));
        item(IDC_EXTRA).show();
        item(IDC_OK).hide();
    } else {
        item(IDC_EXTRA).hide();
    }
    platform::Dialog::OnInitDialog();
    // Run after the base init, so the lane controls match the check box from the start.
    OnAllTargets();
    return true;
}

// The fields are read as numbers without complaint: an empty field is 0,
// which the checks below turn into something usable.
void CDlgLaneSel::DoDataExchange(platform::DataExchange& dx)
{
    dx.Check(IDC_ALL, m_allTargets);
    dx.Check(IDC_ALL_CARDS, m_allCards);
    if (dx.Saving()) {
        m_lane = NumberIn(item(IDC_LANE));
        m_relay = NumberIn(item(IDC_RELAY));
    } else {
        dx.Text(IDC_LANE, m_lane);
        dx.Text(IDC_RELAY, m_relay);
    }
}

void CDlgLaneSel::OnOK()
{
    UpdateData(true);
    // Example: with m_relayMax 8, a typed 12 sets the field back to 1, beeps and keeps the dialog
    // open; the lane is not clamped on this path.
    if (m_relay > m_relayMax) {
        m_relay = 1;
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        UpdateData(false);
        return;
    }
    // Example: an empty lane field is read as 0 and becomes kFirstLane here.
    m_lane = std::clamp(m_lane, kFirstLane, kLastLane);
    EndDialog(platform::IDOK);
}

void CDlgLaneSel::OnCancel()
{
    // Saved even on cancel, so the members hold what was typed when the caller looks at them.
    UpdateData(true);
    EndDialog(platform::IDCANCEL);
}

void CDlgLaneSel::OnAllTargets()
{
    const bool all = item(IDC_ALL).check() != 0;
    item(IDC_LANE_SPIN).enable(!all);
    item(IDC_LANE).setReadOnly(all);
}

void CDlgLaneSel::OnAdvance()
{
    // Guard: this handler acts only in the motor form.
    if (m_form != kMotor)
        return;
    UpdateData(true);
    // Example: with "all" checked, lane 0 is passed whatever the lane field holds; otherwise the
    // field is clamped to kFirstLane..kLastLane.
    int lane = m_allTargets ? 0 : std::clamp(m_lane, kFirstLane, kLastLane);
    // onAdvance is optional. With no handler, the press only saves the fields.
    if (onAdvance)
        onAdvance(lane, m_relay);
}
