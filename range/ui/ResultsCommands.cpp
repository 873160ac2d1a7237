/*
 * Handles the results commands: printing shooting cards, sending results to the office, the media
 * dialog and the names dialog. Each command starts from the range objects' lane table, takes the
 * first active lane (NextActiveLane(0)) and its relay to preset a modal dialog run through
 * FrameModal, and then acts on the answer. Printing loads its options from the open range
 * configuration before the dialog and writes them back after it. It then fills a card print job
 * and reports the count in the information pane. The names command ends by reading the range's
 * files again.
 */
#include "range/ui/ResultsCommands.h"

#include "foundation/settings/RangeSettings.h"
#include "platform/ui/FrameWnd.h"
#include "range/dialogs/SendPresets.h"
#include "range/print/CardPrintJob.h"
#include "range/print/RangeCardPrint.h"
#include "range/ui/FrameModal.h"
#include "range/ui/MainFrm.h"
#include "range/ui/dialogs/DlgName.h"
#include "range/ui/dialogs/DlgPrint.h"
#include "range/ui/dialogs/DlgSend.h"
#include "range/ui/setup/DlgMedia.h"

#include <string>

// Relay of the first active lane, or 1 when no lane is active or that lane's relay is not above 0.
// For example, first active lane 5 on relay 3 gives 3, and on relay 0 gives 1.
int ResultsCommands::FirstRelay() const
{
    const LaneTable& lanes = m_frame.Objects().lanes;
    const int lane = lanes.NextActiveLane(0);
    return LaneTable::IsLane(lane) && lanes[lane].active.relay > 0 ? lanes[lane].active.relay : 1;
}

// Fills a print job for the relays and lanes given and prints it through the frame. Returns the
// number of cards printed, which is 0 when nothing was filled or the print did not come back as
// printed. OnPrintCards asks for every target from a lane on by passing relays 0..0.
int ResultsCommands::PrintCards(int firstRelay, int lastRelay, int firstLane, int lastLane, bool withDialog)
{
    RangeCardPrint::Selection selection;
    selection.firstRelay = firstRelay;
    selection.lastRelay = lastRelay;
    selection.firstLane = firstLane;
    selection.lastLane = lastLane;
    selection.withDialog = withDialog;
    RangeObjects& obj = m_frame.Objects();
    CardPrintJob job;
    int cards = RangeCardPrint::Fill(obj, selection, job);
    // Cards count only when the frame reports kPrinted: any other print result shows as nothing
    // printed, even with a filled job.
    int printed = cards > 0 && m_frame.PrintCards(job) == CardPrintJob::kPrinted ? cards : 0;
    // Information goes to the second pane.
    if (printed > 0)
        m_frame.SetStatus(CMainFrame::kInfoPane, StatusText()
                                                     .Text(std::to_string(printed))
                                                     .Key(printed == 1 ? "IDS_INFO_PRINTED1" : "IDS_INFO_PRINTED"));
    else
        m_frame.SetStatus(CMainFrame::kInfoPane, StatusText().Key("IDS_INFO_NOPRINT"));
    return printed;
}

// Presets the print dialog with the first active lane and its relay, falling back to the first
// lane.
void ResultsCommands::OnPrintCards()
{
    RangeObjects& obj = m_frame.Objects();
    CBVConfig& range = obj.settings.Config();
    CDlgPrint dialog(m_frame.Window(), obj.Options());
    const int lane = obj.lanes.NextActiveLane(0);
    const int relay = FirstRelay();
    dialog.m_caption = obj.Text("IDS_LANESEL_TITLE_PRINT");
    dialog.m_relayFrom = relay;
    dialog.m_relayTo = relay;
    dialog.m_laneFrom = LaneTable::IsLane(lane) ? lane : LaneTable::kFirstLane;
    dialog.m_laneTo = dialog.m_laneFrom;
    if (range.IsOpen()) {
        // Any non-zero stored value counts as list printing, so the dialog sees only 0 or 1.
        dialog.m_asList = ReadItem(range, RangeItems::kPrintAsList) != 0 ? 1 : 0;
        dialog.m_seriesPerPage = ReadItem(range, RangeItems::kPrintSeriesPerPage);
        dialog.m_margin = ReadItem(range, RangeItems::kPrintMargin);
        dialog.m_blackMark = ReadItem(range, RangeItems::kPrintBlackMark);
        dialog.m_practice = ReadItem(range, RangeItems::kPrintPracticeShots);
        dialog.m_names = ReadItem(range, RangeItems::kPrintNames);
        dialog.m_trueSize = ReadItem(range, RangeItems::kPrintTrueSize);
        dialog.m_gauge = ReadItem(range, RangeItems::kPrintGauge);
        // The zoom item is a string of '0' and '1' flags: the first is the complete target, the
        // next ten are m_zoom. A short string leaves the missing flags off. For example, "1010"
        // sets the complete target and m_zoom[1] only.
        const std::string zoom = ReadItem(range, RangeItems::kPrintZoomLevels);
        dialog.m_completeTarget = zoom.size() > 0 && zoom[0] == '1';
        for (size_t i = 0; i < 10; ++i)
            dialog.m_zoom[i] = zoom.size() > i + 1 && zoom[i + 1] == '1';
    }
    const int rc = FrameModal::Run(dialog);
    // The settings are kept whatever the officer answered.
    if (range.IsOpen()) {
        WriteItem(range, RangeItems::kPrintAsList, dialog.m_asList == 1 ? 1 : 0);
        WriteItem(range, RangeItems::kPrintSeriesPerPage, dialog.m_seriesPerPage);
        WriteItem(range, RangeItems::kPrintMargin, dialog.m_margin);
        WriteItem(range, RangeItems::kPrintBlackMark, dialog.m_blackMark);
        WriteItem(range, RangeItems::kPrintPracticeShots, dialog.m_practice);
        WriteItem(range, RangeItems::kPrintNames, dialog.m_names);
        WriteItem(range, RangeItems::kPrintTrueSize, dialog.m_trueSize);
        WriteItem(range, RangeItems::kPrintGauge, dialog.m_gauge);
        // Written back in the same layout: the complete-target flag, then one flag for each entry
        // of m_zoom.
        std::string zoom(1, dialog.m_completeTarget ? '1' : '0');
        for (int z : dialog.m_zoom)
            zoom += z ? '1' : '0';
        WriteItem(range, RangeItems::kPrintZoomLevels, zoom);
    }
    if (rc != platform::IDOK)
        return;
    // All targets prints from the first active lane to the last lane with relays 0..0, and the
    // relay range in the dialog is not used.
    if (dialog.m_allTargets)
        PrintCards(0, 0, LaneTable::IsLane(lane) ? lane : LaneTable::kFirstLane, LaneTable::kLastLane, true);
    else
        PrintCards(dialog.m_relayFrom, dialog.m_relayTo, dialog.m_laneFrom, dialog.m_laneTo, true);
}

// Presets the send dialog from the results program and the relay of the first active lane (0 when
// no lane is active), then sends through the range's exchange.
void ResultsCommands::OnSendToOffice()
{
    RangeObjects& obj = m_frame.Objects();
    ResultsExchange& exchange = m_frame.Range().exchange;
    const int lane = obj.lanes.NextActiveLane(0);
    const int relay = LaneTable::IsLane(lane) ? obj.lanes[lane].active.relay : 0;
    SendPresets presets = SendPresetsFor(obj.RangeInt(RangeItems::kResultsProgram), relay);
    CDlgSend dialog(m_frame.Window(), obj.Options());
    dialog.m_relayFrom = presets.relayFrom;
    dialog.m_relayTo = presets.relayTo;
    dialog.m_activeRelay = presets.activeRelay;
    dialog.m_hideActive = presets.hideActive ? 1 : 0;
    if (FrameModal::Run(dialog) != platform::IDOK)
        return;
    // Every lane up to the last one of the range, every card of the relays.
    const int rc = dialog.m_activeRelay != 0
                       ? exchange.SendResults(0, 0, LaneTable::IsLane(lane) ? lane : LaneTable::kFirstLane, 0)
                       : exchange.SendResults(dialog.m_relayFrom, dialog.m_relayTo, LaneTable::kFirstLane, 0);
    // Only a 0 from SendResults is reported as sent. The active-relay choice sends relays 0..0
    // from the first active lane; the other choice sends the relays typed, from the first lane.
    if (rc == 0)
        m_frame.ShowStatusKeys("IDS_INFO_SENT", "", nullptr);
}

// The media dialog opens on the relay of the first active lane.
void ResultsCommands::OnMedia()
{
    CDlgMedia media(m_frame.Objects(), m_frame.Range(), m_frame.Window());
    media.m_relay = FirstRelay();
    FrameModal::Run(media);
}

// The names dialog runs only when the results program item is 8; otherwise the officer is warned
// and nothing changes.
void ResultsCommands::OnNames()
{
    RangeObjects& obj = m_frame.Objects();
    RangeControl& range = m_frame.Range();
    // Names are kept here only when no results program keeps them.
    if (obj.RangeInt(RangeItems::kResultsProgram) != 8) {
        platform::MessageBox(obj.Text("IDS_WRN_ONLYLOCAL"));
        return;
    }
    RunNamesDialog();
    const int equipment = obj.programs.GetEquipment(0);
    // When program 0's equipment is 3 or 131 and the external equipment item is 3, names are
    // imported for all lanes and each active lane is sent set-up code 90.
    if ((equipment == 3 || equipment == 131) && obj.RangeInt(RangeItems::kExternalEquipment) == 3) {
        range.exchange.ImportNames(0);
        // NextActiveLane(0) gives the first active lane and a result of 0 ends the walk, so each
        // active lane is sent once.
        for (int lane = obj.lanes.NextActiveLane(0); lane != 0; lane = obj.lanes.NextActiveLane(lane))
            range.commands.SendLaneSetup(lane, 90);
    }
    // Files are read again after every run of the dialog that got past the check, so the views
    // pick up names changed in it.
    range.ReadFilesAgain(true, true);
}

// The names dialog starts on the relay of the first active lane, given as text.
void ResultsCommands::RunNamesDialog()
{
    CDlgName names(m_frame.Objects(), m_frame.Window());
    names.m_relayText = std::to_string(FirstRelay());
    FrameModal::Run(names);
}
