#pragma once
// The frame's stand-in for a form or strip tested without the main frame:
// it holds a competition and a club register of its own and notes the
// refreshes and status texts the form asks for. A test overrides what else
// it wants to watch.
#include "results/data/Competition.h"
#include "results/exchange/BusyGate.h"
#include "results/lists/DataList.h"
#include "results/registers/DataClub.h"
#include "results/screens/entries/ShooterClipboard.h"
#include "results/ui/base/FormHost.h"

#include <string>
#include <utility>
#include <vector>

namespace bvtest {

class StandaloneHost : public results::FormHost {
public:
    void FormInit(int) override {}
    void FormSelChange(int, int, std::span<const int32_t>) override {}
    void FormExpanded(int, int, std::span<const int32_t>, bool) override {}
    void SetStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
    void PostRefresh(int formId, int level) override { refreshes.emplace_back(formId, level); }
    results::CCompetition& Competition() override { return comp; }
    results::CDataClub& Clubs() override { return clubs; }
    results::CShooterClipboard& ShooterClipboard() override { return clipboard; }
    results::CDataList& Lists() override { return list; }
    results::ListRequest& ListsRequest() override { return listRequest; }
    // Notes the menu asked for and closes it at once; a test runs the
    // commands on the form itself.
    int TrackPopupMenu(std::span<const platform::MenuItem>, int position, QPoint screenPoint) override
    {
        popups.emplace_back(position, screenPoint);
        return 0;
    }
    // The worker stops as workerStopped says; each call is counted.
    bool StopWorker() override
    {
        ++workerStops;
        return workerStopped;
    }
    results::CBusyGate* BusyGate() override { return &busy; }
    void ChooseCompetition() override { ++competitionChoices; }
    void OpenCompetition(int number) override { competitionsOpened.push_back(number); }

    results::CCompetition comp;
    results::CDataClub clubs;
    results::CShooterClipboard clipboard;
    results::CDataList list;
    results::ListRequest listRequest;
    std::vector<std::pair<int, QPoint>> popups;  // (position, screen point)
    std::vector<std::pair<int, int>> refreshes;  // (form id, level)
    std::vector<std::string> statusTexts;
    results::CBusyGate busy;
    bool workerStopped = true;
    int workerStops = 0;
    int competitionChoices = 0;
    std::vector<int> competitionsOpened;
};

}  // namespace bvtest
