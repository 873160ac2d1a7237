/*
 * Edits the settings of one competition, given by its number: the lanes used, name, date,
 * description, organisation and program, distances, twin lane, super final, marking, measuring and
 * the option boxes. OnInitDialog opens a competition data object of the dialog's own and loads
 * that competition's config into a CompSettingsForm. DoDataExchange moves values between the form
 * and most controls; the lane ticks, organisation and program are moved by hand. OK moves the
 * values back, checks them, writes them and keeps Write's result in m_reload. Both OK and Cancel
 * release the data object before the dialog ends, and only OK writes.
 */
#include "range/ui/setup/DlgDefComp.h"

#include "foundation/comp/DataComp.h"
#include "platform/system/TextTable.h"
#include "platform/ui/TemplateList.h"
#include "range/base/RangeObjects.h"

#include <string>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using namespace platform;

// Labels without an id of their own in the program's screens.
enum { kLabelName = 65001, kLabelDate, kLabelDescription, kLabelOrganisation, kLabelProgram, kLabelPrefix,
       // Ids from 65001 up, for the static labels and the option group; only the template uses
       // them.
       kLabelDistance, kLabelSimulated, kOptionGroup };

// Style for edits that take only digits.
constexpr int kNumber = CS_NUMBER;

// The groups sit side by side: lanes in column 0 and the competition in column 1, both spanning
// rows 0 to 4; start score, zoom, measure, marking and sensitivity stacked in column 2; the option
// boxes in column 3; the buttons in row 5. Each radio group starts with CS_GROUP at its base id,
// and the next radios follow at base + 1, + 2. DoDataExchange reads that offset as the value, so
// the order of these entries is the order of the values. The spins bound their edits, for example
// 1 to 999 for the distances, which fit their four-character limit.
const ControlTemplate kDlgDefCompControls[] = {
    // Lanes.
    {.id = CDlgDefComp::IDC_LANE_GROUP, .kind = ControlKind::Group, .row = 0, .col = 0, .rowSpan = 5, .key = "IDS_DEFCOMP_LANE"},
    // The two buttons under the list, not beside each other: the dialog
    // fits a screen of 800 x 600 in every language.
    {.id = CDlgDefComp::IDC_LANES, .kind = ControlKind::ListView, .parent = CDlgDefComp::IDC_LANE_GROUP, .row = 0, .col = 0,
     .style = CS_CHECKBOXES | CS_STRETCH},
    {.id = CDlgDefComp::IDC_ALL, .kind = ControlKind::Button, .parent = CDlgDefComp::IDC_LANE_GROUP, .row = 1, .col = 0,
     .key = "IDS_DEFCOMP_ALL"},
    {.id = CDlgDefComp::IDC_NONE, .kind = ControlKind::Button, .parent = CDlgDefComp::IDC_LANE_GROUP, .row = 2, .col = 0,
     .key = "IDS_DEFCOMP_NONE"},

    // The competition.
    {.id = CDlgDefComp::IDC_COMP_GROUP, .kind = ControlKind::Group, .row = 0, .col = 1, .rowSpan = 5, .key = "IDS_DEFCOMP_COMP"},
    {.id = kLabelName, .kind = ControlKind::Static, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 0, .col = 0,
     .key = "IDS_DEFCOMP_NAME"},
    {.id = CDlgDefComp::IDC_NAME, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 0, .col = 1, .colSpan = 2,
     .limit = 30},
    {.id = kLabelDate, .kind = ControlKind::Static, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 1, .col = 0,
     .key = "IDS_DEFCOMP_DATE"},
    {.id = CDlgDefComp::IDC_DATE, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 1, .col = 1, .colSpan = 2,
     .limit = 30},
    {.id = kLabelDescription, .kind = ControlKind::Static, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 2, .col = 0,
     .key = "IDS_DEFCOMP_DESCR"},
    {.id = CDlgDefComp::IDC_DESCRIPTION, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 2, .col = 1,
     .colSpan = 2, .style = CS_MULTILINE, .limit = 60},
    {.id = kLabelOrganisation, .kind = ControlKind::Static, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 3, .col = 0,
     .key = "IDS_DEFCOMP_ORG"},
    {.id = CDlgDefComp::IDC_ORGANISATION, .kind = ControlKind::ComboList, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 3, .col = 1,
     .colSpan = 2},
    {.id = kLabelProgram, .kind = ControlKind::Static, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 4, .col = 0,
     .key = "IDS_DEFCOMP_PROGRAM"},
    {.id = CDlgDefComp::IDC_PROGRAM, .kind = ControlKind::ComboList, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 4, .col = 1,
     .colSpan = 2},
    {.id = kLabelPrefix, .kind = ControlKind::Static, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 5, .col = 0,
     .key = "IDS_DEFCOMP_PREFIX"},
    {.id = CDlgDefComp::IDC_PREFIX, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 5, .col = 1, .limit = 10},
    {.id = kLabelDistance, .kind = ControlKind::Static, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 6, .col = 0,
     .key = "IDS_DEFCOMP_ACTUAL"},
    {.id = CDlgDefComp::IDC_DISTANCE, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 6, .col = 1,
     .style = kNumber, .limit = 4},
    {.id = CDlgDefComp::IDC_DISTANCE_SPIN, .kind = ControlKind::Spin, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 6, .col = 2,
     .buddy = CDlgDefComp::IDC_DISTANCE, .min = 1, .max = 999},
    {.id = kLabelSimulated, .kind = ControlKind::Static, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 7, .col = 0,
     .key = "IDS_DEFCOMP_SIMULATE"},
    {.id = CDlgDefComp::IDC_SIMULATED, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 7, .col = 1,
     .style = kNumber, .limit = 4},
    {.id = CDlgDefComp::IDC_SIMULATED_SPIN, .kind = ControlKind::Spin, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 7, .col = 2,
     .buddy = CDlgDefComp::IDC_SIMULATED, .min = 1, .max = 999},
    {.id = CDlgDefComp::IDC_STARTNR, .kind = ControlKind::Check, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 8, .col = 0, .colSpan = 3,
     .key = "IDS_DEFCOMP_STARTNR"},
    {.id = CDlgDefComp::IDC_TWIN, .kind = ControlKind::Check, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 9, .col = 0,
     .key = "IDS_DEFCOMP_TWIN"},
    {.id = CDlgDefComp::IDC_TWIN_LANE, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 9, .col = 1,
     .style = kNumber, .limit = 3},
    {.id = CDlgDefComp::IDC_TWIN_SPIN, .kind = ControlKind::Spin, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 9, .col = 2,
     .buddy = CDlgDefComp::IDC_TWIN_LANE, .min = 1, .max = CompSettingsForm::kMaxLane},
    {.id = CDlgDefComp::IDC_SUPERFINAL, .kind = ControlKind::Check, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 10, .col = 0,
     .key = "IDS_DEFCOMP_SUPERFINAL"},
    {.id = CDlgDefComp::IDC_SUPERFINAL_NUMBER, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 10, .col = 1,
     .style = kNumber, .limit = 1},
    {.id = CDlgDefComp::IDC_SUPERFINAL_SPIN, .kind = ControlKind::Spin, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 10, .col = 2,
     .buddy = CDlgDefComp::IDC_SUPERFINAL_NUMBER, .min = 0, .max = 9},
    {.id = CDlgDefComp::IDC_WARNING, .kind = ControlKind::Check, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 11, .col = 0,
     .colSpan = 3, .key = "IDS_DEFCOMP_SUPERWARNING", .style = CS_HIDDEN},
    {.id = CDlgDefComp::IDC_LANE_TEXT_LABEL, .kind = ControlKind::Static, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 12, .col = 0,
     .key = "IDS_DEFCOMP_STOPMSG"},
    {.id = CDlgDefComp::IDC_LANE_TEXT, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_COMP_GROUP, .row = 12, .col = 1,
     .colSpan = 2, .limit = 31},

    // Start score, zoom, series measure, marking, sensitivity.
    {.id = CDlgDefComp::IDC_STARTSUM_GROUP, .kind = ControlKind::Group, .row = 0, .col = 2, .key = "IDS_DEFCOMP_STARTSUM"},
    {.id = CDlgDefComp::IDC_STARTSUM0, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_STARTSUM_GROUP, .row = 0, .col = 0,
     .key = "IDS_DEFCOMP_STARTSUM0", .style = CS_GROUP},
    {.id = CDlgDefComp::IDC_STARTSUM0 + 1, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_STARTSUM_GROUP, .row = 1, .col = 0,
     .key = "IDS_DEFCOMP_STARTSUM1"},
    {.id = CDlgDefComp::IDC_STARTSUM0 + 2, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_STARTSUM_GROUP, .row = 2, .col = 0,
     .key = "IDS_DEFCOMP_STARTSUM2", .style = CS_HIDDEN},
    {.id = CDlgDefComp::IDC_ZOOM_GROUP, .kind = ControlKind::Group, .row = 1, .col = 2, .key = "IDS_DEFCOMP_ZOOM"},
    {.id = CDlgDefComp::IDC_ZOOM0, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_ZOOM_GROUP, .row = 0, .col = 0, .colSpan = 2,
     .key = "IDS_DEFCOMP_ZOOM0", .style = CS_GROUP},
    {.id = CDlgDefComp::IDC_ZOOM0 + 1, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_ZOOM_GROUP, .row = 1, .col = 0,
     .colSpan = 2, .key = "IDS_DEFCOMP_ZOOM1"},
    {.id = CDlgDefComp::IDC_ZOOM0 + 2, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_ZOOM_GROUP, .row = 2, .col = 0,
     .key = "IDS_DEFCOMP_ZOOM2"},
    {.id = CDlgDefComp::IDC_ZOOM_LEVEL, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_ZOOM_GROUP, .row = 2, .col = 1,
     .style = kNumber, .limit = 2},
    {.id = CDlgDefComp::IDC_ZOOM_SPIN, .kind = ControlKind::Spin, .parent = CDlgDefComp::IDC_ZOOM_GROUP, .row = 2, .col = 2,
     .buddy = CDlgDefComp::IDC_ZOOM_LEVEL, .min = 0, .max = 10},
    {.id = CDlgDefComp::IDC_MEASURE_GROUP, .kind = ControlKind::Group, .row = 2, .col = 2, .key = "IDS_DEFCOMP_MEASSURE"},
    {.id = CDlgDefComp::IDC_MEASURE0, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_MEASURE_GROUP, .row = 0, .col = 0,
     .colSpan = 3, .key = "IDS_DEFCOMP_MEASSURE0", .style = CS_GROUP},
    {.id = CDlgDefComp::IDC_MEASURE0 + 1, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_MEASURE_GROUP, .row = 1, .col = 0,
     .colSpan = 3, .key = "IDS_DEFCOMP_MEASSURE1"},
    {.id = CDlgDefComp::IDC_MEASURE0 + 2, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_MEASURE_GROUP, .row = 2, .col = 0,
     .colSpan = 3, .key = "IDS_DEFCOMP_MEASSURE2"},
    {.id = CDlgDefComp::IDC_MEASURE3, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_MEASURE_GROUP, .row = 3, .col = 0,
     .colSpan = 3, .key = "IDS_DEFCOMP_MEASSURE3"},
    {.id = CDlgDefComp::IDC_DEC_LABEL, .kind = ControlKind::Static, .parent = CDlgDefComp::IDC_MEASURE_GROUP, .row = 4, .col = 0,
     .key = "IDS_DEFCOMP_DEC"},
    {.id = CDlgDefComp::IDC_DECIMALS, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_MEASURE_GROUP, .row = 4, .col = 1,
     .style = kNumber, .limit = 1},
    {.id = CDlgDefComp::IDC_DECIMALS_SPIN, .kind = ControlKind::Spin, .parent = CDlgDefComp::IDC_MEASURE_GROUP, .row = 4, .col = 2,
     .buddy = CDlgDefComp::IDC_DECIMALS, .min = 0, .max = 3},
    {.id = CDlgDefComp::IDC_MARK_GROUP, .kind = ControlKind::Group, .row = 3, .col = 2, .key = "IDS_DEFCOMP_MARK"},
    {.id = CDlgDefComp::IDC_TEMPO_LABEL, .kind = ControlKind::Static, .parent = CDlgDefComp::IDC_MARK_GROUP, .row = 0, .col = 0,
     .key = "IDS_DEFCOMP_TEMPO"},
    {.id = CDlgDefComp::IDC_TEMPO, .kind = ControlKind::Edit, .parent = CDlgDefComp::IDC_MARK_GROUP, .row = 0, .col = 1,
     .style = kNumber, .limit = 1},
    {.id = CDlgDefComp::IDC_TEMPO_SPIN, .kind = ControlKind::Spin, .parent = CDlgDefComp::IDC_MARK_GROUP, .row = 0, .col = 2,
     .buddy = CDlgDefComp::IDC_TEMPO, .min = 0, .max = 9},
    {.id = CDlgDefComp::IDC_SENSITIVITY_GROUP, .kind = ControlKind::Group, .row = 4, .col = 2, .key = "IDS_DEFCOMP_SENSITIVITY",
     .style = CS_HIDDEN},
    {.id = CDlgDefComp::IDC_SENSITIVITY0, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_SENSITIVITY_GROUP, .row = 0, .col = 0,
     .key = "IDS_DEFCOMP_SENSITIVITY0", .style = CS_GROUP | CS_HIDDEN},
    {.id = CDlgDefComp::IDC_SENSITIVITY0 + 1, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_SENSITIVITY_GROUP, .row = 1,
     .col = 0, .key = "IDS_DEFCOMP_SENSITIVITY1", .style = CS_HIDDEN},
    {.id = CDlgDefComp::IDC_SENSITIVITY0 + 2, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_SENSITIVITY_GROUP, .row = 2,
     .col = 0, .key = "IDS_DEFCOMP_SENSITIVITY2", .style = CS_HIDDEN},
    {.id = CDlgDefComp::IDC_SENSITIVITY0 + 3, .kind = ControlKind::Radio, .parent = CDlgDefComp::IDC_SENSITIVITY_GROUP, .row = 3,
     .col = 0, .key = "IDS_DEFCOMP_SENSITIVITY3", .style = CS_HIDDEN},

    // The option boxes, their texts and states from the options' table.
    {.id = kOptionGroup, .kind = ControlKind::Group, .row = 0, .col = 3, .rowSpan = 5},
    {.id = 1108, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 0, .col = 0},
    {.id = 1109, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 1, .col = 0},
    {.id = 1112, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 2, .col = 0},
    {.id = 1110, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 3, .col = 0},
    {.id = 1125, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 4, .col = 0},
    {.id = 1126, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 5, .col = 0},
    {.id = 1111, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 6, .col = 0},
    {.id = 1113, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 7, .col = 0},
    {.id = 1130, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 8, .col = 0},
    {.id = 1135, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 9, .col = 0},
    {.id = 1136, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 10, .col = 0},
    {.id = 1137, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 11, .col = 0},
    {.id = 1139, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 12, .col = 0},
    {.id = CDlgDefComp::IDC_AUTOSEND, .kind = ControlKind::Check, .parent = kOptionGroup, .row = 13, .col = 0},

    {.id = CDlgDefComp::IDC_DEFAULT, .kind = ControlKind::Button, .row = 5, .col = 0, .key = "IDS_DEFCOMP_DEFAULT"},
    {.id = CDlgDefComp::IDC_CANCEL, .kind = ControlKind::Button, .row = 5, .col = 2, .key = "IDS_CANCEL"},
    {.id = CDlgDefComp::IDC_OK, .kind = ControlKind::Button, .row = 5, .col = 3, .key = "IDS_OK", .style = CS_DEFAULT},
};

// The dialog's size in template units; the caption comes from its key.
const DialogTemplate kDlgDefCompTemplate{
    .id = CDlgDefComp::IDD, .captionKey = "IDS_DEFCOMP_TITLE", .cx = 450, .cy = 270, .controls = kDlgDefCompControls};
const platform::TemplateListing kDlgDefCompListed{kDlgDefCompTemplate, __FILE__};

// The position in this array is the organisation number: it is each entry's item data, and the
// form's organisation selects the row with that index.
const char* const kOrganisationKeys[] = {"IDS_ORG_PRIVAT", "IDS_ORG_DFS", "IDS_ORG_NSF",  "IDS_ORG_NJFF",
                                         "IDS_ORG_FSR",    "IDS_ORG_ISSF", "IDS_ORG_SSF", "IDS_ORG_USA"};

// Shows the text of the given key with the stop icon.
void Stop(const char* key) { MessageBox(TextOfKey(key), {}, MessageIcon::Stop); }

}  // namespace

// Pairs each option box's control id with the option position it shows, one entry per box, 15 in
// all. m_boxes is indexed in the same order in DoDataExchange. IDC_STARTNR sits in the competition
// group, not in the option group, but is exchanged like the rest.
const std::array<CDlgDefComp::OptionBox, 15>& CDlgDefComp::OptionBoxes()
{
    static const std::array<OptionBox, 15> boxes = {{
        {1130, CompOptions::BlockAllMarking},
        {1108, CompOptions::Resolution100},
        {1112, CompOptions::BlackAimingMark},
        {1111, CompOptions::ShooterClock},
        {1109, CompOptions::DisplayEnergy},
        {1110, CompOptions::RemoveFrameShots},
        {1125, CompOptions::RemindSendResults},
        {1126, CompOptions::RemindChangeSeries},
        {1113, CompOptions::AutoWelcomeText},
        {IDC_STARTNR, CompOptions::StartNumbers},
        {1135, CompOptions::EnglishDisplayText},
        {1136, CompOptions::ShooterSelectsSeries},
        {1137, CompOptions::RelayChangeAllLanes},
        {1139, CompOptions::Last10ShotsButton},
        {IDC_AUTOSEND, CompOptions::SendResultsAutomatically},
    }};
    return boxes;
}

CDlgDefComp::CDlgDefComp(QWidget* parent, RangeObjects& objects, int competition)
    : Dialog(kDlgDefCompTemplate, parent), m_obj(objects), m_competition(competition)
{
    // Each option box shows and greys as the options' table has it.
    for (const OptionBox& box : OptionBoxes())
        for (const CompOptions::Info& info : CompOptions::Table())
            if (info.position == box.position) {
                Control c = item(box.id);
                c.setTextKey(info.textKey);
                c.show(info.box == CompOptions::Box::Shown || info.box == CompOptions::Box::ShownDisabled);
                c.enable(info.box == CompOptions::Box::Shown || info.box == CompOptions::Box::Hidden);
            }
    OnClick(IDC_ALL, [this] { OnAllLanes(true); });
    OnClick(IDC_NONE, [this] { OnAllLanes(false); });
    OnClick(IDC_DEFAULT, [this] { OnDefault(); });
    OnClick(IDC_AUTOSEND, [this] { OnAutoSend(); });
    OnClick(IDC_OK, [this] { OnOK(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
    OnSelChange(IDC_ORGANISATION, [this] { OnOrganisationChange(); });
}

CDlgDefComp::~CDlgDefComp() = default;

// The lane number is checked before it indexes the range's lanes. A channel type of 0 means the
// lane has no channel and is left out.
bool CDlgDefComp::HasChannel(int lane) const
{
    return LaneTable::IsLane(lane) && m_obj.lanes[lane].channelType != 0;
}

bool CDlgDefComp::OnInitDialog()
{
    // The dialog's own competition data: it edits this competition's file
    // whether or not the range has a competition open.
    m_data = std::make_unique<CDataComp>();
    m_data->Open(m_competition, 1);

    Control lanes = item(IDC_LANES);
    // Forty pixels for the lane number, as "100" needs, and the check box's
    // own room beside it: the box is drawn inside the column here.
    lanes.insertColumn(0, TextOfKey("IDS_DEFCOMP_H1"), 40 + 24);
    // Only lanes with a channel are listed. Row i of the list is m_form.lanes[i], which ShowLanes
    // and TakeLanes rely on, and the item data is the lane number.
    m_form.ListLanes([this](int lane) { return HasChannel(lane); });
    for (const CompSettingsForm::Lane& row : m_form.lanes)
        lanes.addItem(std::to_string(row.lane), row.lane);

    Control organisation = item(IDC_ORGANISATION);
    // The item data is the array index, the organisation number.
    for (int o = 0; o < static_cast<int>(std::size(kOrganisationKeys)); ++o)
        organisation.addItem(TextOfKey(kOrganisationKeys[o]), o);

    // The order matters: the form must be loaded before the organisation can be selected, and
    // FillPrograms reads that selection before SelectProgram can choose within the programs it
    // lists.
    m_form.Load(m_data->CompConfig());
    organisation.setSelection(m_form.organisation);
    FillPrograms();
    SelectProgram(m_form.program);
    // The super-final warning box always starts unticked, as the form does not hold it.
    m_warning = 0;
    // Fills the controls from the form; the lane ticks follow separately, as no exchange covers
    // them.
    UpdateData(false);
    ShowLanes();
    // The start-number option as loaded, so Write can compare it with the officer's choice.
    m_startNumbersAtLoad = m_form.options.IsOn(CompOptions::StartNumbers);
    return true;
}

void CDlgDefComp::DoDataExchange(DataExchange& dx)
{
    // Each text is exchanged and then limited to the same length its edit allows in the template.
    dx.Text(IDC_NAME, m_form.name);
    dx.MaxChars(IDC_NAME, m_form.name, 30);
    dx.Text(IDC_DATE, m_form.date);
    dx.MaxChars(IDC_DATE, m_form.date, 30);
    dx.Text(IDC_DESCRIPTION, m_form.description);
    dx.MaxChars(IDC_DESCRIPTION, m_form.description, 60);
    dx.Text(IDC_PREFIX, m_form.prefix);
    dx.MaxChars(IDC_PREFIX, m_form.prefix, 10);
    dx.Text(IDC_ZOOM_LEVEL, m_form.zoomLevel);
    dx.Text(IDC_TEMPO, m_form.tempo);
    // On loading, the option is turned into 0 or 1 in m_boxes before the box is set. On saving,
    // the box's state lands in m_boxes and then sets the option. The same call serves both
    // directions, so the order around dx.Check matters.
    for (size_t i = 0; i < OptionBoxes().size(); ++i) {
        const OptionBox& box = OptionBoxes()[i];
        if (!dx.Saving())
            m_boxes[i] = m_form.options.IsOn(box.position) ? 1 : 0;
        dx.Check(box.id, m_boxes[i]);
        if (dx.Saving())
            m_form.options.Set(box.position, m_boxes[i] != 0);
    }
    // A radio group's value is the offset from its first id; for example IDC_ZOOM0 + 2 checked
    // gives zoom mode 2.
    dx.Radio(IDC_SENSITIVITY0, m_form.sensitivity);
    dx.Radio(IDC_STARTSUM0, m_form.startScore);
    dx.Radio(IDC_ZOOM0, m_form.zoomMode);
    dx.Radio(IDC_MEASURE0, m_form.seriesMeasure);
    dx.Text(IDC_DISTANCE, m_form.distance);
    dx.Text(IDC_SIMULATED, m_form.simulatedDistance);
    dx.Check(IDC_TWIN, m_form.twinBox);
    dx.Text(IDC_TWIN_LANE, m_form.twinLane);
    dx.Text(IDC_DECIMALS, m_form.decimals);
    dx.Check(IDC_SUPERFINAL, m_form.superFinalBox);
    // The warning box is exchanged with m_warning only, never with the form.
    dx.Check(IDC_WARNING, m_warning);
    dx.Text(IDC_SUPERFINAL_NUMBER, m_form.superFinalNumber);
    dx.Text(IDC_LANE_TEXT, m_form.laneText);
}

void CDlgDefComp::ShowLanes()
{
    Control lanes = item(IDC_LANES);
    // Ticks each row from the form's lane at the same index.
    for (size_t row = 0; row < m_form.lanes.size(); ++row)
        lanes.setItemCheck(static_cast<int>(row), m_form.lanes[row].ticked);
}

void CDlgDefComp::TakeLanes()
{
    Control lanes = item(IDC_LANES);
    for (size_t row = 0; row < m_form.lanes.size(); ++row)
        m_form.lanes[row].ticked = lanes.itemCheck(static_cast<int>(row));
}

void CDlgDefComp::TakeOrganisationAndProgram()
{
    // A list that cannot show the stored value has no selection: the value
    // stays as it was, as the officer did not choose another.
    int organisation = item(IDC_ORGANISATION).selection();
    if (organisation >= 0)
        m_form.organisation = organisation;
    Control programs = item(IDC_PROGRAM);
    int row = programs.selection();
    if (row >= 0)
        m_form.program = static_cast<int>(programs.itemData(row));
}

void CDlgDefComp::FillPrograms()
{
    Control programs = item(IDC_PROGRAM);
    programs.resetContent();
    // The program list is emptied first and stays empty while no organisation is selected.
    int organisation = item(IDC_ORGANISATION).selection();
    if (organisation < 0)
        return;
    // Each entry shows the program's name and carries its number as item data, which
    // TakeOrganisationAndProgram stores.
    for (const CompSettingsForm::ProgramEntry& e : CompSettingsForm::ProgramsOf(organisation, m_obj.programs))
        programs.addItem(e.name, e.number);
}

void CDlgDefComp::SelectProgram(int number)
{
    Control programs = item(IDC_PROGRAM);
    // OnOrganisationChange treats a number missing from the list as no selection.
    programs.setSelection(programs.findItemData(number));
}

void CDlgDefComp::OnOrganisationChange()
{
    Control programs = item(IDC_PROGRAM);
    int row = programs.selection();
    // The program chosen before the change is kept; with no selection the form's program stands
    // in. If the new organisation lists that number too it stays selected, otherwise the first
    // program is selected.
    int chosen = row < 0 ? m_form.program : static_cast<int>(programs.itemData(row));
    FillPrograms();
    SelectProgram(chosen);
    // A program of another organisation is no choice: its first one is.
    if (programs.selection() < 0 && programs.count() > 0)
        programs.setSelection(0);
}

void CDlgDefComp::OnAllLanes(bool ticked)
{
    // Changes only the ticks on screen; the form takes them at OK through TakeLanes.
    Control lanes = item(IDC_LANES);
    for (int row = 0; row < lanes.count(); ++row)
        lanes.setItemCheck(row, ticked);
}

void CDlgDefComp::OnDefault()
{
    // A field that fails the exchange stops the defaults. Otherwise the officer's organisation and
    // program reach the form before ApplyDefault and the result is shown. The lane ticks are
    // neither taken nor shown again here.
    if (!UpdateData(true))
        return;
    TakeOrganisationAndProgram();
    m_form.ApplyDefault();
    UpdateData(false);
}

void CDlgDefComp::OnAutoSend()
{
    Control box = item(IDC_AUTOSEND);
    // Only ticking the box asks a question; clearing it does not. Answering anything but Yes
    // clears the tick again.
    if (box.check() == 0)
        return;
    int answer = MessageBox(TextOfKey("IDS_DEFCOMP_AUTOWRN"), {}, MessageIcon::Exclamation, MessageButtons::YesNo);
    if (answer != IDYES)
        box.setCheck(0);
}

void CDlgDefComp::OnOK()
{
    // A field the officer must correct keeps the dialog open.
    if (!UpdateData(true))
        return;
    TakeLanes();
    TakeOrganisationAndProgram();
    // Check gets the same lane filter as the list and returns the key of a refusal, or null when
    // the form passes. On a refusal the officer sees the text and the dialog stays open with
    // nothing written.
    if (const char* refusal = m_form.Check([this](int lane) { return HasChannel(lane); })) {
        Stop(refusal);
        return;
    }
    // The start-number option as loaded goes along so Write can tell whether it changed. The data
    // object is released before the dialog ends.
    m_reload = m_form.Write(m_data->CompConfig(), m_startNumbersAtLoad);
    m_data.reset();
    EndDialog(IDOK);
}

void CDlgDefComp::OnCancel()
{
    // Cancel writes nothing; it only releases the dialog's data object.
    m_data.reset();
    EndDialog(IDCANCEL);
}
