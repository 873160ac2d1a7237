/*
 * Builds the print-settings dialog: ranges of relays and lanes, an "all" switch, a choice between
 * graphical cards and a list, and a properties frame with page, margin, mark, gauge and zoom
 * settings. DoDataExchange binds every control to a member. OnInitDialog adapts the labels and
 * lane fields to start-number mode, fills the gauge list, puts the members into the controls and
 * then sets which properties are visible. Click handlers read the controls back with
 * UpdateData(true) before they enable, disable, show or hide anything. OK closes only when that
 * exchange succeeds; Cancel stores the values too.
 */
#include "range/ui/dialogs/DlgPrint.h"

#include "platform/system/TextTable.h"
#include "platform/ui/TemplateList.h"

#include <QGridLayout>

#include <string>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// A short name for the frame, used as the .parent of the controls placed inside it.
constexpr int kProperties = CDlgPrint::IDC_PROPERTIES;

// Controls with .parent = kProperties are laid out in the frame's own grid, counting rows from 0.
// OK and Cancel at row 5 sit in the dialog's grid, below the frame at row 4. The ten zoom checks
// use the consecutive ids IDC_ZOOM1 to IDC_ZOOM1 + 9, which the loops in DoDataExchange and
// ShowProperties depend on.
const ControlTemplate kDlgPrintControls[] = {
    {.id = CDlgPrint::IDC_RELAY_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_PRINT_STATIC_RELAY"},
    {.id = CDlgPrint::IDC_RELAY_FROM, .kind = ControlKind::Edit, .row = 0, .col = 1, .style = platform::CS_NUMBER, .limit = 4},
    {.id = CDlgPrint::IDC_RELAY_FROM_SPIN, .kind = ControlKind::Spin, .row = 0, .col = 2, .buddy = CDlgPrint::IDC_RELAY_FROM, .min = 1,
     .max = 9999},
    {.id = CDlgPrint::IDC_RELAY_TO_LABEL, .kind = ControlKind::Static, .row = 0, .col = 3, .key = "IDS_PRINT_STATIC_RELAY2"},
    {.id = CDlgPrint::IDC_RELAY_TO, .kind = ControlKind::Edit, .row = 0, .col = 4, .style = platform::CS_NUMBER, .limit = 4},
    {.id = CDlgPrint::IDC_RELAY_TO_SPIN, .kind = ControlKind::Spin, .row = 0, .col = 5, .buddy = CDlgPrint::IDC_RELAY_TO, .min = 1,
     .max = 9999},
    {.id = CDlgPrint::IDC_LANE_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .key = "IDS_PRINT_STATIC_LANE"},
    {.id = CDlgPrint::IDC_LANE_FROM, .kind = ControlKind::Edit, .row = 1, .col = 1, .style = platform::CS_NUMBER, .limit = 3},
    {.id = CDlgPrint::IDC_LANE_FROM_SPIN, .kind = ControlKind::Spin, .row = 1, .col = 2, .buddy = CDlgPrint::IDC_LANE_FROM, .min = 1,
     .max = 100},
    {.id = CDlgPrint::IDC_LANE_TO_LABEL, .kind = ControlKind::Static, .row = 1, .col = 3, .key = "IDS_PRINT_STATIC_LANE2"},
    {.id = CDlgPrint::IDC_LANE_TO, .kind = ControlKind::Edit, .row = 1, .col = 4, .style = platform::CS_NUMBER, .limit = 3},
    {.id = CDlgPrint::IDC_LANE_TO_SPIN, .kind = ControlKind::Spin, .row = 1, .col = 5, .buddy = CDlgPrint::IDC_LANE_TO, .min = 1,
     .max = 100},
    {.id = CDlgPrint::IDC_ALL, .kind = ControlKind::Check, .row = 2, .col = 0, .colSpan = 6, .key = "IDS_PRINT_CHECK_ALL"},
    {.id = CDlgPrint::IDC_GRAPHICAL, .kind = ControlKind::Radio, .row = 3, .col = 0, .colSpan = 3,
     .key = "IDS_PRINT_RADIO_GRAPHICAL", .style = platform::CS_GROUP},
    {.id = CDlgPrint::IDC_LIST, .kind = ControlKind::Radio, .row = 3, .col = 3, .colSpan = 3, .key = "IDS_PRINT_RADIO_LIST"},

    {.id = kProperties, .kind = ControlKind::Group, .row = 4, .col = 0, .colSpan = 6,
     .key = "IDS_PRINT_STATIC_PROPERTIES"},
    {.id = CDlgPrint::IDC_PAGE_LABEL, .kind = ControlKind::Static, .parent = kProperties, .row = 0, .col = 0, .colSpan = 3,
     .key = "IDS_PRINT_STATIC_PAGESIZE"},
    {.id = CDlgPrint::IDC_PAGE, .kind = ControlKind::Edit, .parent = kProperties, .row = 0, .col = 3, .colSpan = 2,
     .style = platform::CS_NUMBER, .limit = 2},
    {.id = CDlgPrint::IDC_PAGE_SPIN, .kind = ControlKind::Spin, .parent = kProperties, .row = 0, .col = 5,
     .buddy = CDlgPrint::IDC_PAGE, .min = 1, .max = 20},
    {.id = CDlgPrint::IDC_MARGIN_LABEL, .kind = ControlKind::Static, .parent = kProperties, .row = 1, .col = 0, .colSpan = 3,
     .key = "IDS_PRINT_STATIC_MARGIN"},
    {.id = CDlgPrint::IDC_MARGIN, .kind = ControlKind::Edit, .parent = kProperties, .row = 1, .col = 3, .colSpan = 2,
     .style = platform::CS_NUMBER, .limit = 2},
    {.id = CDlgPrint::IDC_MARGIN_SPIN, .kind = ControlKind::Spin, .parent = kProperties, .row = 1, .col = 5,
     .buddy = CDlgPrint::IDC_MARGIN, .min = 0, .max = 50},
    {.id = CDlgPrint::IDC_MARGIN_UNIT, .kind = ControlKind::Static, .parent = kProperties, .row = 1, .col = 6, .text = "mm"},
    {.id = CDlgPrint::IDC_BLACK, .kind = ControlKind::Check, .parent = kProperties, .row = 2, .col = 0, .colSpan = 5,
     .key = "IDS_PRINT_CHECK_BLACK"},
    {.id = CDlgPrint::IDC_PRACTICE, .kind = ControlKind::Check, .parent = kProperties, .row = 2, .col = 5, .colSpan = 5,
     .key = "IDS_PRINT_CHECK_PRACTICE"},
    {.id = CDlgPrint::IDC_NAMES, .kind = ControlKind::Check, .parent = kProperties, .row = 3, .col = 0, .colSpan = 5,
     .key = "IDS_PRINT_CHECK_NAMES"},
    {.id = CDlgPrint::IDC_TRUE_SIZE, .kind = ControlKind::Check, .parent = kProperties, .row = 3, .col = 5, .colSpan = 5,
     .key = "IDS_PRINT_CHECK_ONETOONE"},
    {.id = CDlgPrint::IDC_GAUGE_LABEL, .kind = ControlKind::Static, .parent = kProperties, .row = 4, .col = 0, .colSpan = 3,
     .key = "IDS_PRINT_STATIC_GAUGE"},
    {.id = CDlgPrint::IDC_GAUGE, .kind = ControlKind::ComboList, .parent = kProperties, .row = 4, .col = 3, .colSpan = 7},
    {.id = CDlgPrint::IDC_ZOOM_LABEL, .kind = ControlKind::Static, .parent = kProperties, .row = 5, .col = 0, .colSpan = 3,
     .key = "IDS_PRINT_STATIC_ZOOM"},
    {.id = CDlgPrint::IDC_COMPLETE, .kind = ControlKind::Check, .parent = kProperties, .row = 5, .col = 3, .colSpan = 7,
     .key = "IDS_PRINT_CHECK0"},
    {.id = CDlgPrint::IDC_ZOOM1, .kind = ControlKind::Check, .parent = kProperties, .row = 6, .col = 0, .text = "1"},
    {.id = CDlgPrint::IDC_ZOOM1 + 1, .kind = ControlKind::Check, .parent = kProperties, .row = 6, .col = 1, .text = "2"},
    {.id = CDlgPrint::IDC_ZOOM1 + 2, .kind = ControlKind::Check, .parent = kProperties, .row = 6, .col = 2, .text = "3"},
    {.id = CDlgPrint::IDC_ZOOM1 + 3, .kind = ControlKind::Check, .parent = kProperties, .row = 6, .col = 3, .text = "4"},
    {.id = CDlgPrint::IDC_ZOOM1 + 4, .kind = ControlKind::Check, .parent = kProperties, .row = 6, .col = 4, .text = "5"},
    {.id = CDlgPrint::IDC_ZOOM1 + 5, .kind = ControlKind::Check, .parent = kProperties, .row = 6, .col = 5, .text = "6"},
    {.id = CDlgPrint::IDC_ZOOM1 + 6, .kind = ControlKind::Check, .parent = kProperties, .row = 6, .col = 6, .text = "7"},
    {.id = CDlgPrint::IDC_ZOOM1 + 7, .kind = ControlKind::Check, .parent = kProperties, .row = 6, .col = 7, .text = "8"},
    {.id = CDlgPrint::IDC_ZOOM1 + 8, .kind = ControlKind::Check, .parent = kProperties, .row = 6, .col = 8, .text = "9"},
    {.id = CDlgPrint::IDC_ZOOM1 + 9, .kind = ControlKind::Check, .parent = kProperties, .row = 6, .col = 9, .text = "10"},

    {.id = CDlgPrint::IDC_OK, .kind = ControlKind::Button, .row = 5, .col = 0, .colSpan = 3, .key = "IDS_PRINT_BUTTON_OK",
     .style = platform::CS_DEFAULT},
    {.id = CDlgPrint::IDC_CANCEL, .kind = ControlKind::Button, .row = 5, .col = 3, .colSpan = 3,
     .key = "IDS_PRINT_BUTTON_CANCEL"},
};

const platform::DialogTemplate kDlgPrintTemplate{
    .id = CDlgPrint::IDD, .captionKey = "IDS_LANESEL_TITLE_PRINT", .cx = 250, .cy = 195, .controls = kDlgPrintControls};
const platform::TemplateListing kDlgPrintListed{kDlgPrintTemplate, __FILE__};

// What only graphical cards have, and what goes with each of true size on and off.
const int kCardControls[] = {CDlgPrint::IDC_TRUE_SIZE, CDlgPrint::IDC_BLACK,  CDlgPrint::IDC_PRACTICE,     CDlgPrint::IDC_PAGE,
                             CDlgPrint::IDC_PAGE_SPIN, CDlgPrint::IDC_PAGE_LABEL, CDlgPrint::IDC_MARGIN,   CDlgPrint::IDC_MARGIN_SPIN,
                             CDlgPrint::IDC_MARGIN_LABEL, CDlgPrint::IDC_MARGIN_UNIT};
// Shown only for graphical cards printed at true size.
const int kGaugeControls[] = {CDlgPrint::IDC_GAUGE, CDlgPrint::IDC_GAUGE_LABEL};
// Hidden in start-number mode, where only the relay (start number) range is asked for.
const int kLaneControls[] = {CDlgPrint::IDC_LANE_FROM, CDlgPrint::IDC_LANE_FROM_SPIN, CDlgPrint::IDC_LANE_TO,
                             CDlgPrint::IDC_LANE_TO_SPIN, CDlgPrint::IDC_LANE_LABEL, CDlgPrint::IDC_LANE_TO_LABEL};

}  // namespace

CDlgPrint::CDlgPrint(QWidget* parent, const CompOptions& options)
    : platform::Dialog(kDlgPrintTemplate, parent), m_startNumbers(options.IsOn(CompOptions::StartNumbers))
{
    OnClick(IDC_ALL, [this] { OnAllTargets(); });
    // True size and the two radios each change which properties apply, so all three share
    // OnProperty.
    for (int id : {IDC_TRUE_SIZE, IDC_GRAPHICAL, IDC_LIST})
        OnClick(id, [this] { OnProperty(); });
    // m_gauge follows the combo at once, so it is current even before the next UpdateData.
    OnSelChange(IDC_GAUGE, [this] { m_gauge = item(IDC_GAUGE).selection(); });
    OnClick(IDC_OK, [this] { OnOK(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
}

bool CDlgPrint::OnInitDialog()
{
    // A caption set by the caller replaces the caption key from the template.
    if (!m_caption.empty())
        SetCaption(m_caption);
    if (m_startNumbers) {
        for (int id : kLaneControls)
            item(id).hide();
        item(IDC_RELAY_LABEL).setTextKey("IDS_PRINT_STATIC_RELAYB");
    }
    platform::Control gauge = item(IDC_GAUGE);
    gauge.resetContent();
    // Items are added in index order, so combo index i is gauge i; that is the index ComboIndex
    // exchanges with m_gauge.
    for (int i = 0; i < kGauges; ++i)
        gauge.addItem(platform::TextOfKey("IDS_PRINT_GAUGE_" + std::to_string(i)), i);
    // What stays of the properties keeps to the top of its frame.
    if (auto* properties = qobject_cast<QGridLayout*>(item(IDC_PROPERTIES).widget()->layout()))
        properties->setRowStretch(7, 1);
    // The controls are filled first, so ShowProperties works from the members the caller set.
    UpdateData(false);
    ShowProperties();
    return true;
}

void CDlgPrint::DoDataExchange(platform::DataExchange& dx)
{
    dx.Text(IDC_RELAY_FROM, m_relayFrom);
    dx.Text(IDC_RELAY_TO, m_relayTo);
    dx.Text(IDC_LANE_FROM, m_laneFrom);
    dx.Text(IDC_LANE_TO, m_laneTo);
    dx.Check(IDC_ALL, m_allTargets);
    // A radio exchange gives the index within the group that starts at IDC_GRAPHICAL: 0 for
    // graphical, 1 for list.
    dx.Radio(IDC_GRAPHICAL, m_asList);
    dx.Text(IDC_PAGE, m_seriesPerPage);
    dx.Text(IDC_MARGIN, m_margin);
    dx.Check(IDC_BLACK, m_blackMark);
    dx.Check(IDC_PRACTICE, m_practice);
    dx.Check(IDC_NAMES, m_names);
    dx.Check(IDC_TRUE_SIZE, m_trueSize);
    dx.ComboIndex(IDC_GAUGE, m_gauge);
    dx.Check(IDC_COMPLETE, m_completeTarget);
    // Zoom check i is bound to m_zoom[i], for i from 0 to 9.
    for (int i = 0; i < 10; ++i)
        dx.Check(IDC_ZOOM1 + i, m_zoom[i]);
}

// A list has no layout to choose; a card printed true size has no zoom but
// a gauge to draw its holes with.
void CDlgPrint::ShowProperties()
{
    // Three cases follow. A list hides every property. Cards at true size show the card controls
    // and the gauge. Cards at any other size show the card controls and the zoom.
    bool cards = m_asList != 1;
    for (int id : kCardControls)
        item(id).show(cards);
    for (int id : kGaugeControls)
        item(id).show(cards && m_trueSize != 0);
    bool zoom = cards && m_trueSize == 0;
    item(IDC_ZOOM_LABEL).show(zoom);
    item(IDC_COMPLETE).show(zoom);
    for (int i = 0; i < 10; ++i)
        item(IDC_ZOOM1 + i).show(zoom);
}

void CDlgPrint::OnProperty()
{
    // A click handler runs before the members change, so the controls are read back first.
    UpdateData(true);
    ShowProperties();
}

void CDlgPrint::OnAllTargets()
{
    UpdateData(true);
    // With "all" checked, the ranges keep their values but cannot be changed: the spins are
    // disabled and the edits become read-only.
    bool ranges = m_allTargets == 0;
    for (int id : {IDC_RELAY_FROM_SPIN, IDC_RELAY_TO_SPIN, IDC_LANE_FROM_SPIN, IDC_LANE_TO_SPIN})
        item(id).enable(ranges);
    for (int id : {IDC_RELAY_FROM, IDC_RELAY_TO, IDC_LANE_FROM, IDC_LANE_TO})
        item(id).setReadOnly(!ranges);
}

void CDlgPrint::OnOK()
{
    // A failed exchange leaves the dialog open.
    if (UpdateData(true))
        EndDialog(platform::IDOK);
}

// The caller keeps what was chosen as its print settings, even when nothing
// is printed.
void CDlgPrint::OnCancel()
{
    // The result of the exchange is ignored, so Cancel always closes.
    UpdateData(true);
    EndDialog(platform::IDCANCEL);
}
