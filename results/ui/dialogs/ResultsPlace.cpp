/*
 * Moves the competition's navigation context to a found place and has the frame show it on the
 * results tab.
 */
#include "results/ui/dialogs/ResultsPlace.h"

#include "results/data/Competition.h"
#include "results/data/EventItems.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/base/FormHost.h"

namespace results {

void ShowResultsPlace(FormHost& host, int event, int relayNumber, int target)
{
    CCompetition& comp = host.Competition();
    auto& ctx = comp.context;
    if (CDataEvent* data = comp.GetEvent(event)) {
        // The relay number from the caller is turned into the event's relay index, which the
        // context and the day lookup use.
        const int relay = data->RelayIndex(relayNumber);
        ctx[kCtxEvent] = event;
        ctx[kCtxRelay] = relay;
        ctx[kCtxTarget] = target;
        ctx[kCtxDay] = ::ReadItem(data->Settings(), EventItems::RelayDay(relay));
    }
    ctx[kCtxTreeLevel] = LEVEL_RELAY;
    // No tab first, so that the frame switches whichever tab it showed.
    ctx[kCtxTab] = 0;
    host.FormSelChange(FORMID_MAINTAB, TAB_RESULTS, {});
    ctx[kCtxTab] = TAB_RESULTS;
    // The tab context is set to results before the target is chosen, so the selection applies to
    // the results form.
    host.FormSelChange(FORMID_SHOWTARGET, target, {});
    host.PostRefresh(FORMID_SHOWTARGET, REFRESH_START);
}

}  // namespace results
