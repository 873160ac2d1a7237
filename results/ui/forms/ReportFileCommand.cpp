// "Til fil": the report form's list written into the competition's Print
// folder under a name the user confirms.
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

std::string CFormReport::DefaultFileName() const
{
    CFormReport& self = const_cast<CFormReport&>(*this);
    CCompetition& comp = self.Host().Competition();
    const ListRequest& request = self.Host().ListsRequest();
    FileNameFacts facts;
    facts.event = ::ReadItem(comp.Comp(), CompItems::EventName(request.event));
    facts.firstRelay = request.firstRelay;
    facts.lastRelay = request.lastRelay;
    facts.firstTarget = request.firstTarget;
    facts.lastTarget = request.lastTarget;
    facts.classCount = static_cast<int>(request.classFilter.size());
    if (!request.classFilter.empty())
        facts.firstClass = comp.GetClassName(request.classFilter.front());
    facts.seriesCount = static_cast<int>(request.seriesFilter.size());
    platform::Control series = item(IDC_SERIES_LIST);
    for (int row = 0; row < series.count() && facts.firstSeries.empty(); ++row)
        if (series.itemCheck(row))
            facts.firstSeries = series.itemText(row);
    if (m_kind == kListTeamShooting)
        facts.team = ::ReadItem(comp.Team(), TeamItems::Name(request.treeSelection));
    return DefaultListFileName(m_kind, facts);
}

void CFormReport::OnMakeFile()
{
    CDataList& list = Host().Lists();
    ListRequest& request = Host().ListsRequest();
    if (!CollectRequest()) {
        request.fontSize = 12;
        return;
    }
    CCompetition& comp = Host().Competition();
    CDlgFileName dialog(this);
    dialog.m_fileName = DefaultFileName();
    dialog.m_folder = comp.Folder() + "Print\\";
    dialog.m_kind = static_cast<int16_t>(m_kind);
    dialog.m_split = item(IDC_SPLIT).check();
    if (dialog.DoModal() == platform::IDOK) {
        platform::WaitCursor wait;
        request.file = dialog.FileOptions();
        request.kind = static_cast<int16_t>(m_kind);
        request.splitList = static_cast<uint8_t>(dialog.m_split ? 1 : 0);
        request.email = static_cast<uint8_t>(item(IDC_EMAIL).check() != 0 ? 1 : 0);
        // The list object makes the Print folder and refuses a name that
        // would leave it.
        if (list.NameListFile(request, dialog.m_fileName)) {
            if (dialog.m_split)
                platform::MessageBox(ResString(11036));
            if (list.MakeList(request, kOutputFile) == 0)
                Host().SetStatusText(ResString(IDS_NO_LIST_DATA));
        }
    }
    request.fontSize = 12;
}

}  // namespace results
