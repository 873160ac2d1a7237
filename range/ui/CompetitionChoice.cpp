/*
 * Carries out the operator's competition choice from the main frame. The choice dialog can create
 * competitions through CreateCompetition, and a newly made competition gets its settings dialog.
 * The range then switches to practice (number 0) or, after a yes, to the chosen competition. A
 * switch writes the current competition to the range config, reopens obj.comp, writes this
 * computer's name and rereads the files. A running range also resets its lanes and starts a new
 * relay. SetUpLanes sends each target lane its setup and deactivates the outside-system lanes.
 */
#include "range/ui/CompetitionChoice.h"

#include "foundation/files/BVFileEx.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "line/outside/CVI9001.h"
#include "platform/files/FileSystem.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Prompter.h"
#include "range/ui/FrameModal.h"
#include "range/ui/MainFrm.h"
#include "range/ui/setup/DlgComp.h"
#include "range/ui/setup/DlgDefComp.h"

#include <string>

void CompetitionChoice::OnCompetitionChoice()
{
    RangeObjects& obj = m_frame.Objects();
    RangeControl& range = m_frame.Range();
    // The dialog creates new competitions through this callback, so a failed creation is reported
    // from inside the dialog.
    CDlgComp choice(m_frame.Window(), obj, [this](int n) { return CreateCompetition(n); });
    // A cancelled choice changes nothing; only the title is refreshed.
    if (FrameModal::Run(choice) != platform::IDOK) {
        m_frame.Views().UpdateTitle();
        return;
    }
    // The tick stays paused from here until return, on every path below.
    PauseScope pause(m_frame.m_tick);
    const int chosen = choice.ChosenCompetition();
    // A competition made just now gets its settings before the range goes to it.
    if (choice.Created() && chosen > 0) {
        CDlgDefComp settings(m_frame.Window(), obj, chosen);
        if (FrameModal::Run(settings) != platform::IDOK) {
            m_frame.Views().UpdateTitle();
            return;
        }
    }
    // The competition the range already runs on (Enter on its own row): no
    // question whether to switch to it, and the lanes stay as they are.
    if (chosen > 0 && !choice.Created() && chosen == obj.CompetitionNumber() && obj.comp.IsOpen()) {
        m_frame.Views().UpdateTitle();
        return;
    }
    // A negative choice does no switch and only refreshes the outside control and the title.
    if (chosen == 0) {
        SwitchToPractice();
        range.ReadFilesAgain(true, true);
    } else if (chosen > 0 &&
               platform::MessageBox(obj.Text("IDS_COMP_WRNSEL"), {}, platform::MessageIcon::None,
                                    platform::MessageButtons::YesNo) == platform::IDYES) {
        // Only after a yes; a no leaves the open competition as it is.
        CBVConfig& config = obj.settings.Config();
        if (config.IsOpen())
            WriteItem(config, RangeItems::kCurrentCompetition, chosen);
        // The old competition is closed before the new one opens.
        obj.comp.Close();
        obj.comp.Open(chosen, 1);
        SetComputerName(true);
        range.ReadFilesAgain(true, true);
        // At start-up the lines open after the choice and the targets get the
        // start-up reset then; a running range takes the competition now.
        if (m_frame.Running()) {
            ResetLanesForCompetition();
            range.channels.PutOutsideLanesRemote();
            m_frame.NewRelay(false, false, false, true);
        }
    }
    range.channels.UpdateOutsideControl();
    m_frame.Views().UpdateTitle();
}

void CompetitionChoice::SetComputerName(bool set)
{
    // A range control that found another running on the folder leaves it
    // that one's name.
    if (m_frame.Objects().claim.Refused())
        return;
    CBVConfig& config = m_frame.Objects().settings.Config();
    // The displays of the range find the clock link's computer here.
    CRangeSettings::WriteComputerName(config, set ? platform::ComputerName() : std::string());
}

// Returns false, after a message box, when creation returns nonzero or TestFolder gives 0. The log
// tells whether the path exists as a file or not at all. A missing folder beforehand is only
// logged; creation is tried regardless.
bool CompetitionChoice::CreateCompetition(int n)
{
    RangeObjects& obj = m_frame.Objects();
    std::string folder = CompSettings::FolderOf(".\\", n);
    if (!platform::FolderExists(folder)) {
        BV_LOG(m_log, 70, "Can't find directory %s tries to create!", folder.c_str());
    }
    CBVConfig& current = obj.comp.CompConfig();
    int rc = CompSettings::CreateCompetition(".\\", n, current, obj.language.GetText("IDS_COMP_NAME"));
    if (rc != 0 || CBVFileEx::TestFolder(folder) == 0) {
        platform::MessageBox(obj.language.GetText("IDS_COMP_WRNFAIL"));
        if (platform::FileExists(folder))
            BV_LOG(m_log, 90, "%s is a file", folder.c_str());
        else
            BV_LOG(m_log, 90, "Can't find directory %s!", folder.c_str());
        return false;
    }
    return true;
}

// The order is: config item to 0, lanes to their practice setup, folder 0 made if missing,
// competition 0 reopened, its name set to the practice text, and the files reread.
void CompetitionChoice::SwitchToPractice()
{
    RangeObjects& obj = m_frame.Objects();
    CBVConfig& config = obj.settings.Config();
    if (config.IsOpen())
        WriteItem(config, RangeItems::kCurrentCompetition, 0);
    SetUpLanes(true);
    std::string folder = CompSettings::FolderOf(".\\", 0);
    if (!platform::FolderExists(folder)) {
        BV_LOG(m_log, 70, "Can't find directory %s tries to create!", folder.c_str());
        CreateCompetition(0);
    }
    obj.comp.Close();
    obj.comp.Open(0, 1);
    SetComputerName(true);
    if (obj.comp.CompConfig().IsOpen())
        WriteItem(obj.comp.CompConfig(), CompSettings::kName, obj.language.GetText("IDS_COMP_TRAINNAME"));
    m_frame.Range().ReadFilesAgain(true, true);
    m_frame.Views().UpdateTitle();
    m_frame.ShowStatusKey("IDS_INFO_PC");
}

void CompetitionChoice::ResetLanesForCompetition()
{
    m_frame.ShowStatusKey("IDS_INFO_PC");
    SetUpLanes(false);
}

void CompetitionChoice::SetUpLanes(bool practice)
{
    RangeObjects& obj = m_frame.Objects();
    // Practice sends every target lane setup 20, so the twin lane does not matter there.
    const int twin = practice ? 0 : obj.CompInt(CompSettings::kTwinLane);
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        // Lanes with channel type 0 are skipped.
        LaneBlock& b = obj.lanes[lane];
        if (b.channelType == 0)
            continue;
        // An enabled outside-system lane is made inactive on every outside system rather than sent
        // a setup.
        if (b.channelType == PortRecord::kOutsideSystem) {
            if (b.enabled)
                ForEachOutsideSystem(obj.ports, [lane](CVI9001& vi) { vi.SetLaneActive(lane, false); });
            continue;
        }
        // A competition lane that is enabled, or that is the twin lane, gets setup 58. Any other
        // lane gets 20 and has its print flag and card countdown cleared.
        if (!practice && (b.enabled || lane == twin)) {
            m_frame.Range().commands.SendLaneSetup(lane, 58);
        } else {
            m_frame.Range().commands.SendLaneSetup(lane, 20);
            b.printFlag = 0;
            b.cardCountdown = 0;
        }
    }
    m_frame.Range().channels.UpdateOutsideControl();
}
