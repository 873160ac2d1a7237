/*
 * One page of a wizard that sets up each stand in turn, for stand m_stand of m_stands: the event
 * program, a final, the exchange system, the station counts and the value systems. exec fills the
 * page from the members through OnInitDialog. The handlers for program, final and value system
 * read the controls, run the program rules (HoldStations, ApplyProgram) and write the results
 * back. m_setUp keeps the count handlers quiet while the fields are being filled. Back, Finish and
 * Cancel all end in Close, which records kBack, kNext or kCancelled in m_result; only Back and
 * Finish copy the tick and program back into m_final and m_program.
 */
#include "results/ui/setup/DlgDefEvent.h"

#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "results/data/ResStrings.h"
#include "results/screens/setup/EventPrograms.h"
#include "results/screens/setup/ValueSystems.h"
#include "results/ui/setup/DlgValueSystem.h"

#include <algorithm>
#include <cstdio>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

constexpr int kSystemGroup = CDlgDefEvent::IDC_SYSTEM_GROUP;

// The keys name strings in the string table. The five radios form one group under the system box,
// which DoDataExchange reads as m_exchType.
const ControlTemplate kDlgDefEventControls[] = {
    {.id = CDlgDefEvent::IDC_PROGRAM_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_10407"},
    {.id = CDlgDefEvent::IDC_PROGRAM, .kind = ControlKind::ComboList, .row = 0, .col = 1, .colSpan = 4},
    {.id = CDlgDefEvent::IDC_FINAL, .kind = ControlKind::Check, .row = 1, .col = 1, .colSpan = 4, .key = "IDS_10408"},
    {.id = CDlgDefEvent::IDC_SYSTEM_GROUP, .kind = ControlKind::Group, .row = 2, .col = 0, .rowSpan = 3, .colSpan = 2,
     .key = "IDS_16823"},
    {.id = CDlgDefEvent::IDC_SYSTEM_NONE, .kind = ControlKind::Radio, .parent = kSystemGroup, .row = 0, .col = 0,
     .key = "IDS_16853", .style = platform::CS_GROUP},
    {.id = CDlgDefEvent::IDC_SYSTEM_BV2000, .kind = ControlKind::Radio, .parent = kSystemGroup, .row = 1, .col = 0,
     .key = "IDS_16852"},
    {.id = CDlgDefEvent::IDC_SYSTEM_QNET, .kind = ControlKind::Radio, .parent = kSystemGroup, .row = 2, .col = 0,
     .key = "IDS_16851"},
    {.id = CDlgDefEvent::IDC_SYSTEM_SIUS, .kind = ControlKind::Radio, .parent = kSystemGroup, .row = 3, .col = 0,
     .key = "IDS_16855"},
    {.id = CDlgDefEvent::IDC_SYSTEM_KME, .kind = ControlKind::Radio, .parent = kSystemGroup, .row = 4, .col = 0,
     .key = "IDS_16854"},
    {.id = CDlgDefEvent::IDC_STATIONS_LABEL, .kind = ControlKind::Static, .row = 2, .col = 2, .key = "IDS_10413"},
    {.id = CDlgDefEvent::IDC_STATIONS, .kind = ControlKind::Edit, .row = 2, .col = 3,
     .style = platform::CS_NUMBER | platform::CS_RIGHT},
    {.id = CDlgDefEvent::IDC_STATIONS_SPIN, .kind = ControlKind::Spin, .row = 2, .col = 4, .buddy = CDlgDefEvent::IDC_STATIONS, .min = 0,
     .max = 99},
    {.id = CDlgDefEvent::IDC_RANKING_LABEL, .kind = ControlKind::Static, .row = 3, .col = 2, .key = "IDS_10414"},
    {.id = CDlgDefEvent::IDC_RANKING, .kind = ControlKind::Edit, .row = 3, .col = 3,
     .style = platform::CS_NUMBER | platform::CS_RIGHT},
    {.id = CDlgDefEvent::IDC_RANKING_SPIN, .kind = ControlKind::Spin, .row = 3, .col = 4, .buddy = CDlgDefEvent::IDC_RANKING, .min = 0,
     .max = 99},
    {.id = CDlgDefEvent::IDC_VALUE_LABEL, .kind = ControlKind::Static, .row = 5, .col = 0, .key = "IDS_10313"},
    {.id = CDlgDefEvent::IDC_VALUE_TEXT, .kind = ControlKind::Edit, .row = 5, .col = 1, .colSpan = 2,
     .style = platform::CS_READONLY},
    {.id = CDlgDefEvent::IDC_VALUE_SYSTEM, .kind = ControlKind::Button, .row = 5, .col = 3, .colSpan = 2, .key = "IDS_10412"},
    {.id = CDlgDefEvent::IDC_CANCEL, .kind = ControlKind::Button, .row = 6, .col = 0, .key = "IDS_10400"},
    {.id = CDlgDefEvent::IDC_BACK, .kind = ControlKind::Button, .row = 6, .col = 2, .key = "IDS_10401"},
    {.id = CDlgDefEvent::IDC_FINISH, .kind = ControlKind::Button, .row = 6, .col = 3, .colSpan = 2, .key = "IDS_10402",
     .style = platform::CS_DEFAULT},
};

const platform::DialogTemplate kDlgDefEventTemplate{
    .id = CDlgDefEvent::IDD, .captionKey = "IDS_10410", .cx = 250, .cy = 150, .controls = kDlgDefEventControls};
const platform::TemplateListing kDlgDefEventListed{kDlgDefEventTemplate, __FILE__};

// Each label, edit and spin trio is enabled or disabled together by EnableStations.
constexpr int kStationControls[] = {CDlgDefEvent::IDC_STATIONS_LABEL, CDlgDefEvent::IDC_STATIONS, CDlgDefEvent::IDC_STATIONS_SPIN};
constexpr int kRankingControls[] = {CDlgDefEvent::IDC_RANKING_LABEL, CDlgDefEvent::IDC_RANKING, CDlgDefEvent::IDC_RANKING_SPIN};

// A count field left empty counts as none, as the field pistol programs
// expect of a station count nobody typed.
int CountIn(const platform::Control& field)
{
    bool ok = false;
    // Text that is not a number also counts as 0.
    int n = field.number(&ok);
    return ok ? n : 0;
}

void Stop(int stringId) { platform::MessageBox(ResString(stringId), {}, platform::MessageIcon::Stop); }

}  // namespace

CDlgDefEvent::CDlgDefEvent(QWidget* parent) : platform::Dialog(kDlgDefEventTemplate, parent)
{
    OnSelChange(IDC_PROGRAM, [this] { OnProgramChange(); });
    OnClick(IDC_FINAL, [this] { OnFinalClick(); });
    OnClick(IDC_VALUE_SYSTEM, [this] { OnValueSystem(); });
    OnChange(IDC_STATIONS, [this] { OnCountChange(IDC_STATIONS); });
    OnChange(IDC_RANKING, [this] { OnCountChange(IDC_RANKING); });
    OnClick(IDC_BACK, [this] { OnBack(); });
    OnClick(IDC_FINISH, [this] { OnFinish(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
}

CDlgDefEvent::~CDlgDefEvent() = default;

// exec skips the setup only when OnInitDialog has just run. Clearing the flag makes the next exec
// fill the page again from the members.
int CDlgDefEvent::exec()
{
    if (!m_setUpFresh)
        OnInitDialog();
    m_setUpFresh = false;
    return platform::Dialog::exec();
}

bool CDlgDefEvent::OnInitDialog()
{
    // The fields are filled before the page listens to what is typed in them.
    m_setUp = 0;
    // The result stays cancelled until a button closes the page through Close.
    m_result = kCancelled;
    std::string title = ResString(IDS_PAGE_TITLE);
    if (m_stand > 0) {
        char of[32];
        // For stand 2 of 3 the caption gets " (2/3)".
        std::snprintf(of, sizeof of, " (%d/%d)", m_stand, m_stands);
        title += of;
    }
    SetCaption(title);
    // The station counts are the caller's: 0 for a new stand, and a stand
    // the wizard comes back to keeps its own, with its value systems.
    item(IDC_BACK).show(m_stand > 0);
    // The last stand's button reads Finish; every earlier one reads Next.
    item(IDC_FINISH).setText(ResString(m_stand == m_stands ? IDS_PAGE_FINISH : IDS_PAGE_NEXT));
    // The tick works on m_finalCheck, and m_final changes only when Back or Finish is pressed.
    m_finalCheck = m_final;

    platform::Control list = item(IDC_PROGRAM);
    list.resetContent();
    for (const char* name : ProgramNames(m_orgType))
        list.addItem(name);
    // A program number outside the list leaves nothing selected.
    list.setSelection(m_program >= 0 && m_program < list.count() ? m_program : -1);
    if (int code = SetUpTextCode(m_orgType, m_program); code >= 0)
        m_valueText = ValueSystemName(code);
    // With no program, every value system falls back to the default.
    if (m_program <= kProgramNone)
        m_valueSystems.fill(kValueSystemDefault);
    EnableStations(m_program);
    // The box is offered afresh; a program without a final refuses the tick.
    item(IDC_FINAL).enable();
    item(IDC_FINISH).enable(list.selection() != kProgramNone);
    UpdateData(false);
    m_setUp = 1;
    m_setUpFresh = true;
    return true;
}

void CDlgDefEvent::DoDataExchange(platform::DataExchange& dx)
{
    dx.Check(IDC_FINAL, m_finalCheck);
    dx.Radio(IDC_SYSTEM_NONE, m_exchType);
    // When saving, the counts go through CountIn, so an empty field gives 0. The value text is
    // only ever written to its field, never read back.
    if (dx.Saving()) {
        m_stations = CountIn(item(IDC_STATIONS));
        m_rankingStations = CountIn(item(IDC_RANKING));
    } else {
        item(IDC_STATIONS).setNumber(m_stations);
        item(IDC_RANKING).setNumber(m_rankingStations);
        item(IDC_VALUE_TEXT).setText(m_valueText);
    }
}

void CDlgDefEvent::ReadControls()
{
    UpdateData(true);
    // The counts are brought within what the organisation type and program allow before any
    // handler uses them.
    StationCounts held = HoldStations(m_orgType, SelectedProgram(), {m_stations, m_rankingStations});
    m_stations = held.stations;
    m_rankingStations = held.ranking;
}

// Nothing chosen in the list is no program: a stand of a type without
// programs makes one plain event.
int CDlgDefEvent::SelectedProgram() const { return std::max(item(IDC_PROGRAM).selection(), kProgramNone); }

void CDlgDefEvent::EnableStations(int program)
{
    // Each trio is enabled only if the program uses that kind of station.
    for (int id : kStationControls)
        item(id).enable(UsesStations(m_orgType, program));
    for (int id : kRankingControls)
        item(id).enable(UsesRankingStations(m_orgType, program));
}

void CDlgDefEvent::OnProgramChange()
{
    // A tick or a radio the user changed stays as the fields are refilled.
    UpdateData(true);
    ApplyChosenProgram();
}

void CDlgDefEvent::ApplyChosenProgram()
{
    const int program = item(IDC_PROGRAM).selection();
    item(IDC_FINAL).enable();
    EnableStations(program);
    // A program that uses stations starts at 10 when none are set.
    if (UsesStations(m_orgType, program) && m_stations == 0)
        m_stations = 10;
    StationCounts held = HoldStations(m_orgType, program, {m_stations, m_rankingStations});
    m_stations = held.stations;
    m_rankingStations = held.ranking;
    ProgramOutcome outcome = ApplyProgram(m_orgType, program, held, m_valueSystems);
    if (outcome.textCode >= 0)
        m_valueText = ValueSystemName(outcome.textCode);
    // A program without a final clears the tick and disables the box until the next program change
    // or page setup.
    if (outcome.finalOff) {
        m_finalCheck = 0;
        item(IDC_FINAL).enable(false);
    }
    item(IDC_FINISH).enable(program != kProgramNone);
    UpdateData(false);
}

void CDlgDefEvent::OnFinalClick()
{
    ReadControls();
    const int program = item(IDC_PROGRAM).selection();
    if (m_finalCheck != 0) {
        // A tick with no program chosen is taken back with a message.
        if (program <= kProgramNone) {
            m_finalCheck = 0;
            Stop(IDS_PROGRAM_BEFORE_FINAL);
            UpdateData(false);
            return;
        }
        if (RefusesFinal(m_orgType, program))
            m_finalCheck = 0;
        // A series in 1..kSeriesBytes sets that series' value system. For example, series 3 writes
        // m_valueSystems[2]. This also runs when RefusesFinal has just cleared the tick.
        if (int series = FinalSeries(m_orgType, program); series > 0 && series <= kSeriesBytes)
            m_valueSystems[static_cast<size_t>(series - 1)] = kValueSystemIssfDecimal;
        if (m_finalCheck == 0)
            Stop(IDS_NO_FINAL_IN_PROGRAM);
    }
    ApplyChosenProgram();
}

void CDlgDefEvent::OnValueSystem()
{
    ReadControls();
    const int program = SelectedProgram();
    if (program == kProgramNone) {
        Stop(IDS_NO_PROGRAM_CHOSEN);
        return;
    }
    CDlgValueSystem dialog(this);
    // A ranking program offers stations plus ranking stations, for example 10 + 5 = 15. A station
    // program offers the stations alone, and any other program offers 0.
    dialog.m_stands = UsesRankingStations(m_orgType, program) ? m_stations + m_rankingStations
                      : UsesStations(m_orgType, program)       ? m_stations
                                                               : 0;
    dialog.m_program = program;
    dialog.m_orgType = m_orgType;
    dialog.m_valueSystems = m_valueSystems;
    // The dialog works on a copy, so a cancel there leaves this page's value systems as they were.
    if (dialog.DoModal() != platform::IDOK)
        return;
    m_valueSystems = dialog.m_valueSystems;
    m_valueText = ResString(IDS_VALUE_SYSTEM_CHANGED);
    UpdateData(false);
}

// A typed or spun count stays with the page; the value systems follow it at
// the next program change or in the value-system dialog.
void CDlgDefEvent::OnCountChange(int id)
{
    // Changes are ignored while OnInitDialog fills the fields and after Finish.
    if (m_setUp == 0)
        return;
    (id == IDC_STATIONS ? m_stations : m_rankingStations) = CountIn(item(id));
}

void CDlgDefEvent::OnBack()
{
    ReadControls();
    m_final = m_finalCheck;
    m_program = SelectedProgram();
    Close(kBack);
}

void CDlgDefEvent::OnFinish()
{
    ReadControls();
    m_final = m_finalCheck;
    m_program = SelectedProgram();
    // Count changes during the close no longer reach the members.
    m_setUp = 0;
    Close(kNext);
}

// Cancel, Escape and the close box leave the fields unread.
void CDlgDefEvent::OnCancel() { Close(kCancelled); }

// Enter only ever presses the finish button; with that disabled it does nothing.
void CDlgDefEvent::OnOK() {}

void CDlgDefEvent::Close(int result)
{
    m_result = result;
    // Only kNext maps to IDOK. Back and Cancel both end as IDCANCEL, so the caller tells them
    // apart by m_result.
    EndDialog(result == kNext ? platform::IDOK : platform::IDCANCEL);
}

}  // namespace results
