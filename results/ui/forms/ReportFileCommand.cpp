/*
 * Runs the report form's command that writes a list to a file. The form first collects its list
 * request. A file name dialog then opens with a default name built from that request and the
 * form's checked series. On OK, the list object names and makes the file. Every path out of Run,
 * the refused collection included, leaves the request's font size at 12.
 */
#include "results/ui/forms/ReportFileCommand.h"

#include "foundation/files/ConfigItem.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/WaitCursor.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/DataList.h"
#include "results/lists/base/ListPaths.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/reports/ReportFileName.h"
#include "results/ui/dialogs/DlgFileName.h"
#include "results/ui/forms/FormReport.h"

namespace results {

std::string ReportFileCommand::DefaultFileName() const
{
    CCompetition& comp = m_form.Host().Competition();
    const ListRequest& request = m_form.Host().ListsRequest();
    FileNameFacts facts;
    facts.event = ::ReadItem(comp.Comp(), CompItems::EventName(request.event));
    facts.firstRelay = request.firstRelay;
    facts.lastRelay = request.lastRelay;
    facts.firstTarget = request.firstTarget;
    facts.lastTarget = request.lastTarget;
    facts.classCount = static_cast<int>(request.classFilter.size());
    // Only the first class of the filter is named; the count says how many there are.
    if (!request.classFilter.empty())
        facts.firstClass = comp.GetClassName(request.classFilter.front());
    facts.seriesCount = static_cast<int>(request.seriesFilter.size());
    platform::Control series = m_form.item(CFormReport::IDC_SERIES_LIST);
    // The name takes the first checked row of the form's series list, and the search stops there.
    for (int row = 0; row < series.count() && facts.firstSeries.empty(); ++row)
        if (series.itemCheck(row))
            facts.firstSeries = series.itemText(row);
    // Only a team shooting list names its team, with the request's tree selection as the team key.
    if (m_form.Kind() == kListTeamShooting)
        facts.team = ::ReadItem(comp.Team(), TeamItems::Name(request.treeSelection));
    return DefaultListFileName(m_form.Kind(), facts);
}

void ReportFileCommand::Run()
{
    FormHost& host = m_form.Host();
    CDataList& list = host.Lists();
    ListRequest& request = host.ListsRequest();
    if (!m_form.CollectRequest()) {
        request.fontSize = 12;
        return;
    }
    CCompetition& comp = host.Competition();
    CDlgFileName dialog(&m_form);
    dialog.m_fileName = DefaultFileName();
    // The dialog starts in the Print subfolder of the competition's folder.
    dialog.m_folder = comp.Folder() + "Print\\";
    dialog.m_kind = static_cast<int16_t>(m_form.Kind());
    // The form's split box gives the dialog its starting choice. The dialog's own answer is what
    // goes into the request.
    dialog.m_split = m_form.item(CFormReport::IDC_SPLIT).check();
    if (dialog.DoModal() == platform::IDOK) {
        platform::WaitCursor wait;
        request.file = dialog.FileOptions();
        request.kind = static_cast<int16_t>(m_form.Kind());
        request.splitList = static_cast<uint8_t>(dialog.m_split ? 1 : 0);
        request.email = static_cast<uint8_t>(m_form.item(CFormReport::IDC_EMAIL).check() != 0 ? 1 : 0);
        // The list object makes the Print folder and refuses a name that
        // would leave it.
        if (list.NameListFile(request, dialog.m_fileName)) {
            if (dialog.m_split)
                platform::MessageBox(ResString(11036));
            // A MakeList result of 0 is shown in the status bar as no data.
            if (list.MakeList(request, kOutputFile) == 0)
                host.SetStatusText(ResString(IDS_NO_LIST_DATA));
        }
    }
    request.fontSize = 12;
}

}  // namespace results
