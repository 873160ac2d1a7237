/*
 * Carries out the target commands: zoom, lift, motor advance, light, the clock, welcome and final
 * marking. Each one goes to the frame's range commands, either at once or through a dialog whose
 * callbacks send to the lanes while the officer works in it. Motor, welcome and final marking
 * first check that a competition is open and stop with a message otherwise. Welcome may import
 * names and send lane set-up before welcoming, depending on program 0's equipment and the external
 * equipment item.
 */
#include "range/ui/TargetCommands.h"

#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Prompter.h"
#include "range/ui/MainFrm.h"
#include "range/ui/dialogs/DlgFinal.h"
#include "range/ui/dialogs/DlgLaneSel.h"
#include "range/ui/dialogs/DlgLift.h"
#include "range/ui/views/FormPanel.h"

namespace {

// Programs of lifting targets, on a range whose equipment answers them.
bool LiftProgram(int programEquipment) { return programEquipment == 3 || programEquipment == 131; }

}  // namespace

// True when the competition number is above 0. Otherwise it shows the IDS_WRN_COMPTRAIN message
// and returns false, so the caller stops.
bool TargetCommands::InCompetition()
{
    if (m_frame.Objects().CompetitionNumber() > 0)
        return true;
    m_frame.Message(m_frame.Objects().Text("IDS_WRN_COMPTRAIN"));
    return false;
}

void TargetCommands::OnZoom(int level) { m_frame.Range().commands.SendZoom(0, level); }

// Each lift asked for in the dialog is sent at once through onLift; the dialog's answer is not
// used.
void TargetCommands::OnLift()
{
    CDlgLift d(m_frame.Window());
    d.onLift = [this](int lane, int code) { m_frame.Range().commands.SendLift(lane, code); };
    d.DoModal();
}

// The lane dialog's relay field serves as the advance count, 1 by default and at most 10. Each
// press of the advance button sends that count for the chosen lane.
void TargetCommands::OnMotor()
{
    if (!InCompetition())
        return;
    RangeObjects& obj = m_frame.Objects();
    CDlgLaneSel d(m_frame.Window());
    d.m_title = obj.Text("IDS_LANESEL_TITLE_MOTOR");
    d.m_relayLabel = obj.Text("IDS_LANESEL_ADVANCECOUNT");
    d.m_relayMax = 10;
    d.m_relay = 1;
    d.m_lane = obj.lanes.NextActiveLane(0);
    d.m_form = CDlgLaneSel::kMotor;
    d.m_extraButtonKey = "IDS_LANESEL_ADVANCEBUTTON";
    d.onAdvance = [this](int lane, int count) { m_frame.Range().commands.SendMotor(lane, count); };
    d.DoModal();
}

// After the light dialog, lane 0 is sent 255 in each of the three light entries.
void TargetCommands::OnLightCommand()
{
    m_frame.Dialogs().OpenLightDialog();
    const int full[3] = {255, 255, 255};
    m_frame.Range().commands.SendLight(0, full);
}

// Starts the clock, sends clock mode 0 and redraws the clock when a panel is shown.
void TargetCommands::OnClockStart()
{
    m_frame.Objects().clock.Start();
    m_frame.SendClockMode(0);
    if (CFormPanel* p = m_frame.Views().Panel())
        p->DrawClock();
}

// Stops the clock, sends the clock and redraws it when a panel is shown.
void TargetCommands::OnClockStop()
{
    m_frame.Objects().clock.Stop();
    m_frame.SendClock();
    if (CFormPanel* p = m_frame.Views().Panel())
        p->DrawClock();
}

void TargetCommands::OnWelcomeCommand()
{
    if (!InCompetition())
        return;
    RangeObjects& obj = m_frame.Objects();
    RangeControl& range = m_frame.Range();
    const int external = obj.RangeInt(RangeItems::kExternalEquipment);
    const bool lifts = LiftProgram(obj.programs.GetEquipment(0));
    // Names are imported for lifting-target programs when the external equipment item is 3 or 4;
    // lane set-up code 90 goes out only when it is 3.
    const bool importNames = lifts && (external == 3 || external == 4);
    const bool laneSetup = lifts && external == 3;
    // Lane 0 stands for all targets: each active lane is sent set-up in turn, while a chosen lane
    // gets it alone.
    auto setUp = [&obj, &range, laneSetup](int lane) {
        if (!laneSetup)
            return;
        if (lane != 0) {
            range.commands.SendLaneSetup(lane, 90);
            return;
        }
        for (int l = obj.lanes.NextActiveLane(0); l != 0; l = obj.lanes.NextActiveLane(l))
            range.commands.SendLaneSetup(l, 90);
    };
    // When relay change covers all lanes, no lane is asked for and everything goes to lane 0.
    if (obj.Options().IsOn(CompOptions::RelayChangeAllLanes)) {
        if (importNames)
            range.exchange.ImportNames(0);
        setUp(0);
        m_frame.Welcome(0);
        return;
    }
    LaneChoice choice;
    choice.titleKey = "IDS_LANESEL_TITLE_WELCOME";
    choice.lane = obj.lanes.NextActiveLane(0);
    if (!m_frame.ChooseLane(choice))
        return;
    // Choosing all targets maps to lane 0, as with the all-lanes option.
    const int lane = choice.allTargets ? 0 : choice.lane;
    if (importNames)
        range.exchange.ImportNames(lane);
    setUp(lane);
    m_frame.Welcome(lane);
}

// Welcomes the chosen lane, or all (0), without importing names or sending lane set-up.
void TargetCommands::OnWelcomeOne()
{
    LaneChoice choice;
    choice.titleKey = "IDS_LANESEL_TITLE_WELCOME";
    choice.lane = m_frame.Objects().lanes.NextActiveLane(0);
    if (m_frame.ChooseLane(choice))
        m_frame.Welcome(choice.allTargets ? 0 : choice.lane);
}

// Opens final marking over the active lanes after a yes to the confirmation. Nothing opens when no
// lane is active.
void TargetCommands::OnFinalMarking()
{
    if (!InCompetition())
        return;
    RangeObjects& obj = m_frame.Objects();
    if (platform::MessageBox(obj.Text("IDS_FINAL_CONFIRM"), {}, platform::MessageIcon::Question,
                             platform::MessageButtons::YesNo) != platform::IDYES)
        return;
    const LaneTable& lanes = obj.lanes;
    const int first = lanes.NextActiveLane(0);
    if (first == 0)
        return;
    // The value from NextActiveLane(-1) is the dialog's last lane and, without start numbers, the
    // lane it starts on.
    const int last = lanes.NextActiveLane(-1);
    int current = last;
    if (obj.Options().IsOn(CompOptions::StartNumbers)) {
        // The lane field holds a start number: the last one on the lanes.
        current = 0;
        // With start numbers, current ends as the card relay of the last active lane whose relay
        // is not 0, or stays 0 when none has one.
        for (int l = first; l != 0; l = lanes.NextActiveLane(l))
            if (lanes[l].card.relay != 0)
                current = lanes[l].card.relay;
    }
    CDlgFinal d(obj, m_frame.Range(), m_frame.Window());
    d.Begin(first, last, current, obj.SelectedSeries());
    // Sending from the dialog sends the office results through the range's exchange.
    d.onSendResults = [this] { m_frame.Range().exchange.SendOfficeResults(); };
    d.DoModal();
}
