/*
 * Builds the final marking dialog from a grid template, with handlers that pass each action to
 * m_final and then redraw every field from it through ShowTexts. Begin must run before the dialog
 * opens, because OnInitDialog reads the lane range, starting lane, series, tempo and maximum shot
 * from m_final. OnInitDialog sets m_initialised last, so only later edits of tempo and maximum
 * reach m_final. A one-second tempo timer is set again after a tick only while Tick returns true.
 * It is killed on every lane change and when the dialog finishes, which also ends m_final.
 */
#include "range/ui/dialogs/DlgFinal.h"

#include "foundation/settings/CompSettings.h"
#include "platform/system/TextTable.h"
#include "platform/ui/TemplateList.h"
#include "range/base/RangeObjects.h"
#include "range/ui/dialogs/DlgLaneSel.h"

#include <cstdlib>
#include <string>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Read-only style for the fields the dialog only shows.
constexpr uint32_t kRO = platform::CS_READONLY;

// Controls with a parent are placed in rows and columns inside that group. Each spin's range fits
// its edit's digit limit: 4 digits for 0..9999, 2 for 0..99 and 1 for 0..9.
const ControlTemplate kDlgFinalControls[] = {
    {.id = CDlgFinal::IDC_SERIE_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_FINAL_STATIC_SERIE"},
    {.id = CDlgFinal::IDC_SERIE, .kind = ControlKind::Edit, .row = 0, .col = 1, .colSpan = 4, .style = kRO},

    {.id = CDlgFinal::IDC_LANE_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .key = "IDS_FINAL_STATIC_LANE"},
    {.id = CDlgFinal::IDC_LANE, .kind = ControlKind::Edit, .row = 1, .col = 1, .style = platform::CS_NUMBER, .limit = 4},
    {.id = CDlgFinal::IDC_LANE_SPIN, .kind = ControlKind::Spin, .row = 1, .col = 2, .buddy = CDlgFinal::IDC_LANE, .min = 0, .max = 9999},
    {.id = CDlgFinal::IDC_RELAY_LABEL, .kind = ControlKind::Static, .row = 1, .col = 3, .key = "IDS_FINAL_STATIC_RELAY"},
    {.id = CDlgFinal::IDC_RELAY, .kind = ControlKind::Edit, .row = 1, .col = 4, .style = kRO},

    {.id = CDlgFinal::IDC_LANE_FIRST, .kind = ControlKind::Button, .row = 2, .col = 0, .key = "IDS_FINAL_BUTTON_LANEFIRST"},
    {.id = CDlgFinal::IDC_LANE_PREV, .kind = ControlKind::Button, .row = 2, .col = 1, .key = "IDS_FINAL_BUTTON_LANEPREV"},
    {.id = CDlgFinal::IDC_LANE_NEXT, .kind = ControlKind::Button, .row = 2, .col = 2, .key = "IDS_FINAL_BUTTON_LANENEXT"},
    {.id = CDlgFinal::IDC_LANE_LAST, .kind = ControlKind::Button, .row = 2, .col = 3, .key = "IDS_FINAL_BUTTON_LANELAST"},
    {.id = CDlgFinal::IDC_GOTO, .kind = ControlKind::Button, .row = 2, .col = 4, .key = "IDS_FINAL_BUTTON_GOTORELAY"},

    {.id = CDlgFinal::IDC_SHOT_LABEL, .kind = ControlKind::Static, .row = 3, .col = 0, .key = "IDS_FINAL_STATIC_SHOT"},
    {.id = CDlgFinal::IDC_SHOT, .kind = ControlKind::Edit, .row = 3, .col = 1, .style = kRO},
    {.id = CDlgFinal::IDC_MAXSHOT_LABEL, .kind = ControlKind::Static, .row = 3, .col = 2, .key = "IDS_FINAL_STATIC_MAXSHOT"},
    {.id = CDlgFinal::IDC_MAXSHOT, .kind = ControlKind::Edit, .row = 3, .col = 3, .style = platform::CS_NUMBER, .limit = 2},
    {.id = CDlgFinal::IDC_MAXSHOT_SPIN, .kind = ControlKind::Spin, .row = 3, .col = 4, .buddy = CDlgFinal::IDC_MAXSHOT, .min = 0,
     .max = 99},

    {.id = CDlgFinal::IDC_SHOT_NONE, .kind = ControlKind::Button, .row = 4, .col = 0, .key = "IDS_FINAL_BUTTON_SHOTNONE"},
    {.id = CDlgFinal::IDC_SHOT_PREV, .kind = ControlKind::Button, .row = 4, .col = 1, .key = "IDS_FINAL_BUTTON_SHOTPREV"},
    {.id = CDlgFinal::IDC_SHOT_NEXT, .kind = ControlKind::Button, .row = 4, .col = 2, .key = "IDS_FINAL_BUTTON_SHOTNEXT",
     .style = platform::CS_DEFAULT},
    {.id = CDlgFinal::IDC_SHOT_ALL, .kind = ControlKind::Button, .row = 4, .col = 3, .key = "IDS_FINAL_BUTTON_SHOTALL"},
    {.id = CDlgFinal::IDC_START, .kind = ControlKind::Button, .row = 4, .col = 4, .key = "IDS_FINAL_BUTTON_START"},

    {.id = CDlgFinal::IDC_TEMPO_LABEL, .kind = ControlKind::Static, .row = 5, .col = 0, .key = "IDS_FINAL_STATIC_TEMPO"},
    {.id = CDlgFinal::IDC_TEMPO, .kind = ControlKind::Edit, .row = 5, .col = 1, .style = platform::CS_NUMBER, .limit = 1},
    {.id = CDlgFinal::IDC_TEMPO_SPIN, .kind = ControlKind::Spin, .row = 5, .col = 2, .buddy = CDlgFinal::IDC_TEMPO, .min = 0, .max = 9},
    {.id = CDlgFinal::IDC_SEC_LABEL, .kind = ControlKind::Static, .row = 5, .col = 3, .key = "IDS_FINAL_STATIC_SEC"},

    {.id = CDlgFinal::IDC_INFO, .kind = ControlKind::Group, .row = 6, .col = 0, .colSpan = 5, .key = "IDS_FINAL_STATIC_INFO"},
    {.id = CDlgFinal::IDC_INFO_LANE, .kind = ControlKind::Edit, .parent = CDlgFinal::IDC_INFO, .row = 0, .col = 0, .style = kRO},
    {.id = CDlgFinal::IDC_INFO_NAME, .kind = ControlKind::Edit, .parent = CDlgFinal::IDC_INFO, .row = 0, .col = 1, .colSpan = 4,
     .style = kRO},
    {.id = CDlgFinal::IDC_INFO_SHOT, .kind = ControlKind::Edit, .parent = CDlgFinal::IDC_INFO, .row = 1, .col = 0, .style = kRO},
    {.id = CDlgFinal::IDC_INFO_VALUE, .kind = ControlKind::Edit, .parent = CDlgFinal::IDC_INFO, .row = 1, .col = 1, .style = kRO},
    {.id = CDlgFinal::IDC_INFO_START, .kind = ControlKind::Edit, .parent = CDlgFinal::IDC_INFO, .row = 2, .col = 0, .style = kRO},
    {.id = CDlgFinal::IDC_INFO_START_LABEL, .kind = ControlKind::Static, .parent = CDlgFinal::IDC_INFO, .row = 2, .col = 1,
     .key = "IDS_FINAL_STATIC_INFOSTART"},
    {.id = CDlgFinal::IDC_INFO_MARKED, .kind = ControlKind::Edit, .parent = CDlgFinal::IDC_INFO, .row = 2, .col = 2, .style = kRO},
    {.id = CDlgFinal::IDC_INFO_TOTAL_LABEL, .kind = ControlKind::Static, .parent = CDlgFinal::IDC_INFO, .row = 2, .col = 3,
     .key = "IDS_FINAL_STATIC_INFOTOTAL"},
    {.id = CDlgFinal::IDC_INFO_TOTAL, .kind = ControlKind::Edit, .parent = CDlgFinal::IDC_INFO, .row = 2, .col = 4, .style = kRO},

    {.id = CDlgFinal::IDC_MARKTYPE, .kind = ControlKind::Group, .row = 7, .col = 0, .colSpan = 2,
     .key = "IDS_FINAL_STATIC_MARKTYPE", .style = platform::CS_HIDDEN},
    {.id = CDlgFinal::IDC_MARKTYPE0, .kind = ControlKind::Radio, .parent = CDlgFinal::IDC_MARKTYPE, .row = 0, .col = 0,
     .key = "IDS_FINAL_MARKTYPE0", .style = platform::CS_GROUP | platform::CS_HIDDEN},
    {.id = CDlgFinal::IDC_MARKTYPE1, .kind = ControlKind::Radio, .parent = CDlgFinal::IDC_MARKTYPE, .row = 1, .col = 0,
     .key = "IDS_FINAL_MARKTYPE1", .style = platform::CS_HIDDEN},
    {.id = CDlgFinal::IDC_SEND, .kind = ControlKind::Button, .row = 7, .col = 2, .colSpan = 2, .key = "IDS_FINAL_BUTTON_SEND"},
    {.id = CDlgFinal::IDC_OK, .kind = ControlKind::Button, .row = 7, .col = 4, .key = "IDS_FINAL_BUTTON_OK"},
};

const platform::DialogTemplate kDlgFinalTemplate{
    .id = CDlgFinal::IDD, .captionKey = "IDS_FINAL_TITLE", .cx = 300, .cy = 230, .controls = kDlgFinalControls};
const platform::TemplateListing kDlgFinalListed{kDlgFinalTemplate, __FILE__};

}  // namespace

// Lane buttons clamp to m_final's first and last lane. For example, Next on the last lane asks for
// the same lane, which ChangeLane ignores.
CDlgFinal::CDlgFinal(RangeObjects& objects, RangeControl& range, QWidget* parent)
    : platform::Dialog(kDlgFinalTemplate, parent), m_obj(objects), m_final(objects, range)
{
    OnClick(IDC_LANE_PREV, [this] { ChangeLane(std::max(m_final.FirstLane(), m_final.Lane() - 1)); });
    OnClick(IDC_LANE_NEXT, [this] { ChangeLane(std::min(m_final.LastLane(), m_final.Lane() + 1)); });
    OnClick(IDC_LANE_FIRST, [this] { ChangeLane(m_final.FirstLane()); });
    OnClick(IDC_LANE_LAST, [this] { ChangeLane(m_final.LastLane()); });
    OnClick(IDC_GOTO, [this] { OnGoTo(); });
    OnClick(IDC_SHOT_PREV, [this] {
        m_final.ShowUpTo(m_final.ShotIndex() - 1);
        ShowTexts();
    });
    // Next stops at MaxShot: at shot 10 of 10 only the texts are redrawn.
    OnClick(IDC_SHOT_NEXT, [this] {
        if (m_final.ShotIndex() < m_final.MaxShot())
            m_final.ShowUpTo(m_final.ShotIndex() + 1);
        ShowTexts();
    });
    OnClick(IDC_SHOT_NONE, [this] {
        m_final.UnmarkAll();
        ShowTexts();
    });
    OnClick(IDC_SHOT_ALL, [this] {
        m_final.ShowUpTo(m_final.MaxShot());
        ShowTexts();
    });
    // The timer is killed first so each press starts the tempo afresh; it runs again only when
    // StartTempo returns true.
    OnClick(IDC_START, [this] {
        KillTimer(kTempoTimer);
        if (m_final.StartTempo())
            SetTimer(kTempoTimer, 1000);
        ShowTexts();
    });
    OnChange(IDC_TEMPO, [this] { OnTempoChange(); });
    // Typed text that is not a number reaches SetMaxShot as 0 through atoi.
    OnChange(IDC_MAXSHOT, [this] {
        if (m_initialised)
            m_final.SetMaxShot(std::atoi(item(IDC_MAXSHOT).text().c_str()));
    });
    OnClick(IDC_MARKTYPE0, [this] { OnMarkType(); });
    OnClick(IDC_MARKTYPE1, [this] { OnMarkType(); });
    OnClick(IDC_SEND, [this] {
        if (onSendResults)
            onSendResults();
    });
    OnClick(IDC_OK, [this] { OnOK(); });
}

// Must be called before the dialog opens, because OnInitDialog and ShowTexts read everything from
// m_final.
void CDlgFinal::Begin(int firstLane, int lastLane, int currentLane, int series)
{
    m_final.Begin(firstLane, lastLane, currentLane, series);
}

// With start numbers, the lane field takes a typed start number and Go to jumps to it, so the
// relay and lane-stepping controls are hidden. Otherwise the field is read-only and its spin is
// disabled.
bool CDlgFinal::OnInitDialog()
{
    if (m_final.StartNumbers()) {
        item(IDC_LANE_LABEL).setTextKey("IDS_FINAL_STATIC_STARTNR");
        item(IDC_GOTO).setTextKey("IDS_FINAL_BUTTON_GOTO");
        for (int id : {IDC_RELAY_LABEL, IDC_RELAY, IDC_LANE_SPIN, IDC_LANE_PREV, IDC_LANE_NEXT, IDC_LANE_FIRST,
                       IDC_LANE_LAST})
            item(id).hide();
    } else {
        // Lanes change by the buttons and the go-to dialog.
        item(IDC_LANE).setReadOnly(true);
        item(IDC_LANE_SPIN).enable(false);
    }
    item(IDC_SERIE).setText(m_obj.programs.GetSerieName(m_final.Series(), nullptr, 0));
    item(IDC_TEMPO).setNumber(m_final.Tempo());
    item(IDC_MAXSHOT).setNumber(m_final.MaxShot());
    // A stored mark type of 1 checks the second radio; any other value checks the first.
    const int markType = m_obj.CompInt(CompSettings::kFinalMarkType);
    item(markType == 1 ? IDC_MARKTYPE1 : IDC_MARKTYPE0).setCheck(1);
    // Set only after the tempo and maximum fields are filled, so the change events raised by those
    // setNumber calls pass nothing to m_final.
    m_initialised = true;
    m_final.LoadLane(m_final.Lane(), -1);
    ShowTexts();
    return true;
}

// Redraws every field from m_final. The total is the start value plus the marked sum, each shown
// through SumText; for example, start 950 and marked 102 give 1052.
void CDlgFinal::ShowTexts()
{
    const int lane = m_final.Lane();
    item(IDC_LANE).setNumber(lane);
    item(IDC_RELAY).setNumber(m_final.Relay());
    item(IDC_SHOT).setNumber(m_final.ShotIndex());
    item(IDC_INFO_NAME).setText(m_final.Name());
    item(IDC_INFO_LANE).setNumber(lane);
    item(IDC_INFO_SHOT).setNumber(m_final.ShotIndex());
    item(IDC_INFO_VALUE).setText(m_final.ShotValueText());
    const int start = m_final.StartValue();
    const int marked = m_final.MarkedSum();
    item(IDC_INFO_START).setText(FinalMarking::SumText(start));
    item(IDC_INFO_MARKED).setText(FinalMarking::SumText(marked));
    item(IDC_INFO_TOTAL).setText(FinalMarking::SumText(start + marked));
}

// Does nothing when the lane is the current one and the relay is negative or the same. Otherwise
// it stops the tempo before m_final moves, so no tick runs on into the new lane.
void CDlgFinal::ChangeLane(int lane, int relay)
{
    if (lane == m_final.Lane() && (relay < 0 || relay == m_final.Relay()))
        return;
    KillTimer(kTempoTimer);
    m_final.ChangeLane(lane, relay);
    ShowTexts();
}

// With start numbers, the number in the lane field is the target (atoi gives 0 for text that is
// not a number). Otherwise a lane and relay dialog without the all-targets choice picks one, and
// cancelling it changes nothing.
void CDlgFinal::OnGoTo()
{
    if (m_final.StartNumbers()) {
        ChangeLane(std::atoi(item(IDC_LANE).text().c_str()));
        return;
    }
    CDlgLaneSel d(this);
    d.m_title = m_obj.Text("IDS_FINAL_TITLE_LANESEL");
    d.m_hideAll = true;
    d.m_lane = m_final.Lane();
    d.m_relay = m_final.Relay();
    if (d.DoModal() != platform::IDOK)
        return;
    ChangeLane(d.m_lane, d.m_relay);
}

// The typed tempo goes to m_final, which may hold another value afterwards. The field is then
// rewritten unless it is empty, so the officer can clear it and type again. For example, if
// m_final holds 5 after being given 9, 5 is written back; the change event that write raises finds
// the two equal and stops.
void CDlgFinal::OnTempoChange()
{
    if (!m_initialised)
        return;
    const int typed = std::atoi(item(IDC_TEMPO).text().c_str());
    m_final.SetTempo(typed);
    if (m_final.Tempo() != typed && !item(IDC_TEMPO).text().empty())
        item(IDC_TEMPO).setNumber(m_final.Tempo());
}

// Stores the mark type in the competition settings at once, only while that file is open: 1 for
// the second radio, 0 for the first.
void CDlgFinal::OnMarkType()
{
    CBVConfig& config = m_obj.comp.CompConfig();
    if (config.IsOpen())
        WriteItem(config, CompSettings::kFinalMarkType, item(IDC_MARKTYPE1).check() != 0 ? 1 : 0);
}

// The timer is killed on each tick and set again only while Tick returns true, so the tempo stops
// of itself.
void CDlgFinal::OnTimer(int id)
{
    if (id != kTempoTimer)
        return;
    KillTimer(kTempoTimer);
    if (m_final.Tick())
        SetTimer(kTempoTimer, 1000);
    ShowTexts();
}

// Both OK and Cancel come here: the timer stops and m_final ends before the dialog closes with the
// result given.
void CDlgFinal::Finish(int result)
{
    KillTimer(kTempoTimer);
    m_final.End();
    EndDialog(result);
}

void CDlgFinal::OnOK() { Finish(platform::IDOK); }

void CDlgFinal::OnCancel() { Finish(platform::IDCANCEL); }
