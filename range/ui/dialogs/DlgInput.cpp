/*
 * Asks for a line of text under a read-only multiline prompt and, unless m_textOnly is set, for a
 * lane number or the "all" check. OnInitDialog reads m_textOnly and m_title, so they must be set
 * before the dialog starts. DoDataExchange moves the prompt, text, check and lane between members
 * and fields. OnOK saves them back, clamps the lane and ends with IDOK. OnAllTargets keeps the
 * lane spin and edit in step with the check box, both at start and on each click.
 */
#include "range/ui/dialogs/DlgInput.h"

#include "platform/ui/TemplateList.h"

#include <algorithm>
#include <cstdlib>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Grid layout: the prompt spans row 0, the text spans row 1, row 2 holds the lane label, edit,
// spin and all-check, and row 3 holds the buttons. The spin's min and max only bound arrow
// stepping; a typed lane is brought into range in OnOK.
const ControlTemplate kDlgInputControls[] = {
    {.id = CDlgInput::IDC_PROMPT, .kind = ControlKind::Edit, .row = 0, .col = 0, .rowSpan = 1, .colSpan = 4,
     .style = platform::CS_READONLY | platform::CS_MULTILINE | platform::CS_STRETCH},
    {.id = CDlgInput::IDC_TEXT, .kind = ControlKind::Edit, .row = 1, .col = 0, .colSpan = 4},
    {.id = CDlgInput::IDC_LANE_LABEL, .kind = ControlKind::Static, .row = 2, .col = 0, .key = "IDS_INPUT_STATIC_LANE"},
    {.id = CDlgInput::IDC_LANE, .kind = ControlKind::Edit, .row = 2, .col = 1, .style = platform::CS_NUMBER, .limit = 3},
    {.id = CDlgInput::IDC_LANE_SPIN, .kind = ControlKind::Spin, .row = 2, .col = 2, .buddy = CDlgInput::IDC_LANE,
     .min = CDlgInput::kFirstLane, .max = CDlgInput::kLastLane},
    {.id = CDlgInput::IDC_ALL, .kind = ControlKind::Check, .row = 2, .col = 3, .key = "IDS_INPUT_CHECK_ALL"},
    {.id = CDlgInput::IDC_OK, .kind = ControlKind::Button, .row = 3, .col = 2, .key = "IDS_OK", .style = platform::CS_DEFAULT},
    {.id = CDlgInput::IDC_CANCEL, .kind = ControlKind::Button, .row = 3, .col = 3, .key = "IDS_CANCEL"},
};

// The caption is empty here because OnInitDialog sets it from m_title.
const platform::DialogTemplate kDlgInputTemplate{.id = CDlgInput::IDD, .caption = "", .cx = 220, .cy = 110, .controls = kDlgInputControls};
const platform::TemplateListing kDlgInputListed{kDlgInputTemplate, __FILE__};

}  // namespace

CDlgInput::CDlgInput(QWidget* parent) : platform::Dialog(kDlgInputTemplate, parent)
{
    OnClick(IDC_ALL, [this] { OnAllTargets(); });
    OnClick(IDC_OK, [this] { OnOK(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
}

bool CDlgInput::OnInitDialog()
{
    // Lane controls are hidden before the base dialog initialises, so a text-only prompt never
    // shows them.
    if (m_textOnly)
        for (int id : {IDC_LANE_LABEL, IDC_LANE, IDC_LANE_SPIN, IDC_ALL})
            item(id).hide();
    SetCaption(m_title);
    platform::Dialog::OnInitDialog();
    // Skipped for text-only, since the lane controls it toggles are hidden then.
    if (!m_textOnly)
        OnAllTargets();
    return true;
}

void CDlgInput::DoDataExchange(platform::DataExchange& dx)
{
    dx.Text(IDC_PROMPT, m_prompt);
    dx.Text(IDC_TEXT, m_text);
    // In text-only mode m_allTargets and m_lane are neither loaded nor saved, so they keep
    // whatever the caller left in them.
    if (m_textOnly)
        return;
    dx.Check(IDC_ALL, m_allTargets);
    // An empty or cleared lane field reads as the first lane rather than
    // stopping the officer with a number message.
    if (dx.Saving()) {
        m_lane = std::atoi(item(IDC_LANE).text().c_str());
    } else {
        dx.Text(IDC_LANE, m_lane);
    }
}

void CDlgInput::OnOK()
{
    // If saving fails, the dialog stays open and nothing ends.
    if (!UpdateData(true))
        return;
    if (!m_textOnly)
        m_lane = std::clamp(m_lane, kFirstLane, kLastLane);
    EndDialog(platform::IDOK);
}

// Every lane: the lane field has no say.
void CDlgInput::OnAllTargets()
{
    const bool all = item(IDC_ALL).check() != 0;
    item(IDC_LANE_SPIN).enable(!all);
    // Read-only rather than disabled, so the number stays visible and is still saved into m_lane
    // while "all" is checked.
    item(IDC_LANE).setReadOnly(all);
}
