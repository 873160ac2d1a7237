/*
 * Chooses a lane or all lanes and one of four lift positions. Each Activate press calls onLift
 * with the lane (0 for all) and the position's character code. The dialog stays open across
 * presses, and the close button ends it with IDOK. The lane controls follow the "all" check, both
 * at start and on each click.
 */
#include "range/ui/dialogs/DlgLift.h"

#include "platform/ui/TemplateList.h"

#include <algorithm>
#include <cstdlib>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

constexpr int kPositions = 1393;  // the group around the four positions

// The position radios live inside the group box. CS_GROUP on Park starts the radio group that
// DoDataExchange reads from IDC_PARK.
const ControlTemplate kDlgLiftControls[] = {
    {.id = CDlgLift::IDC_LANE_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_LIFT_LANE"},
    {.id = CDlgLift::IDC_LANE, .kind = ControlKind::Edit, .row = 0, .col = 1, .style = platform::CS_NUMBER, .limit = 3},
    {.id = CDlgLift::IDC_LANE_SPIN, .kind = ControlKind::Spin, .row = 0, .col = 2, .buddy = CDlgLift::IDC_LANE,
     .min = CDlgLift::kFirstLane, .max = CDlgLift::kLastLane},
    {.id = CDlgLift::IDC_ALL, .kind = ControlKind::Check, .row = 1, .col = 0, .colSpan = 3, .key = "IDS_LIFT_CHECK_ALL"},
    {.id = kPositions, .kind = ControlKind::Group, .row = 0, .col = 3, .rowSpan = 3},
    {.id = CDlgLift::IDC_PARK, .kind = ControlKind::Radio, .parent = kPositions, .row = 0, .col = 0, .key = "IDS_LIFT_PARK",
     .style = platform::CS_GROUP},
    {.id = CDlgLift::IDC_STAND, .kind = ControlKind::Radio, .parent = kPositions, .row = 1, .col = 0, .key = "IDS_LIFT_STAND"},
    {.id = CDlgLift::IDC_KNEE, .kind = ControlKind::Radio, .parent = kPositions, .row = 2, .col = 0, .key = "IDS_LIFT_KNEE"},
    {.id = CDlgLift::IDC_PRONE, .kind = ControlKind::Radio, .parent = kPositions, .row = 3, .col = 0, .key = "IDS_LIFT_PRONE"},
    {.id = CDlgLift::IDC_ACTIVATE, .kind = ControlKind::Button, .row = 3, .col = 0, .colSpan = 3, .key = "IDS_LIFT_ACTIVATE",
     .style = platform::CS_DEFAULT},
    {.id = CDlgLift::IDC_CLOSE, .kind = ControlKind::Button, .row = 3, .col = 3, .key = "IDS_LIFT_OK"},
};

const platform::DialogTemplate kDlgLiftTemplate{
    .id = CDlgLift::IDD, .captionKey = "IDS_LIFT_TITLE", .cx = 180, .cy = 100, .controls = kDlgLiftControls};
const platform::TemplateListing kDlgLiftListed{kDlgLiftTemplate, __FILE__};

}  // namespace

CDlgLift::CDlgLift(QWidget* parent) : platform::Dialog(kDlgLiftTemplate, parent)
{
    OnClick(IDC_ALL, [this] { OnAllTargets(); });
    OnClick(IDC_ACTIVATE, [this] { OnActivate(); });
    OnClick(IDC_CLOSE, [this] { EndDialog(platform::IDOK); });
}

// Maps each position to a character code: Park gives '6' down to Prone '3'. Any other value gives
// 0, which OnActivate takes as no position chosen.
int CDlgLift::PositionCode(int position)
{
    switch (position) {
    case kPark: return '6';
    case kStand: return '5';
    case kKnee: return '4';
    case kProne: return '3';
    default: return 0;
    }
}

bool CDlgLift::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    OnAllTargets();
    return true;
}

void CDlgLift::DoDataExchange(platform::DataExchange& dx)
{
    dx.Check(IDC_ALL, m_allTargets);
    // m_position comes from the radio group that starts at IDC_PARK.
    dx.Radio(IDC_PARK, m_position);
    if (dx.Saving())
        m_lane = std::atoi(item(IDC_LANE).text().c_str());
    else
        dx.Text(IDC_LANE, m_lane);
}

void CDlgLift::OnAllTargets()
{
    const bool all = item(IDC_ALL).check() != 0;
    item(IDC_LANE_SPIN).enable(!all);
    // Unlike the other lane dialogs, the lane edit is both disabled and read-only while "all" is
    // checked.
    item(IDC_LANE).enable(!all);
    item(IDC_LANE).setReadOnly(all);
}

void CDlgLift::OnActivate()
{
    UpdateData(true);
    const int code = PositionCode(m_position);
    // With no position chosen, nothing is sent.
    if (code == 0)
        return;
    // m_lane is clamped even when "all" is checked, so it holds a valid lane afterwards.
    m_lane = std::clamp(m_lane, kFirstLane, kLastLane);
    if (onLift)
        onLift(m_allTargets ? 0 : m_lane, code);
}
