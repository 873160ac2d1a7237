/*
 * Decides from the navigation place which list kinds the report form enables and which kind it
 * opens on. For each kind it also decides what the form shows: choice lists, relay and target
 * ranges, outputs and extra controls with their captions. The functions are stateless.
 * RelayPreset's `shown` is expected to be the arrangement's relay flag for the chosen kind.
 */
#include "results/screens/reports/ReportKinds.h"

#include "foundation/exchange/ExchangeFiles.h"
#include "results/screens/frame/FormIds.h"

namespace results {
namespace {

// Both need the tree at event level or deeper. They differ only in whether the event is an
// ordinary one or the team branch.
bool OnEvent(const ReportPlace& place) { return place.treeLevel >= LEVEL_EVENT && place.event < EVENT_TEAMS; }
bool OnTeams(const ReportPlace& place) { return place.treeLevel >= LEVEL_EVENT && place.event == EVENT_TEAMS; }

}  // namespace

KindChoice ChooseKinds(const ReportPlace& place, int stored)
{
    KindChoice choice;
    auto enable = [&](int from, int to) {
        // Marks every kind from `from` to `to` inclusive. The ranges below therefore rely on the
        // order of the kind constants.
        for (int k = from; k <= to; ++k)
            choice.enabled[k] = true;
    };
    // A stored kind out of range, such as -1, opens on statistics.
    int kind = stored < 0 || stored >= kListKindCount ? kListStatistics : stored;
    // On the team branch the stored kind is ignored. Day level or deeper always opens on team
    // shooting, higher levels on statistics.
    if (OnTeams(place)) {
        enable(kListStatistics, kListParticipants);
        choice.enabled[kListTeamShooting] = place.treeLevel >= LEVEL_DAY;
        kind = place.treeLevel >= LEVEL_DAY ? kListTeamShooting : kListStatistics;
    } else if (OnEvent(place)) {
        enable(kListStatistics, kListOtherLists);
        // A team shooting stored from the team branch is no list of an event,
        // even when the form was not the one that chose it.
        if (kind == kListSettlement || kind == kListBankGiro || kind == kListRunningOrder ||
            kind == kListTeamShooting)
            kind = kListStatistics;
    } else {
        // Above an event only the kinds up to the press list are offered, plus running order at
        // competition level. A stored kind beyond settlement falls back to statistics.
        enable(kListStatistics, kListPressList);
        choice.enabled[kListRunningOrder] = place.treeLevel == LEVEL_COMP;
        if (kind > kListSettlement)
            kind = kListStatistics;
    }
    // Graphic cards exist only for events whose shots come from the targets.
    if (kind == kListGraphicCards && place.exchEventType != kExchangeBv2000 && place.exchEventType != kExchangeSius)
        kind = kListShootingCards;
    choice.kind = kind;
    return choice;
}

KindArrangement ArrangeForKind(int kind, int orgType, int eventResultType)
{
    KindArrangement a;
    const bool championship = orgType == 2 || orgType == 6;
    switch (kind) {
    case kListParticipants:
        a.shown = {kCtlSplit};
        a.splitText = 16263;
        break;
    case kListSettlement:
        a.shown = {kCtlSplit, kCtlEmail};
        a.splitText = 16262;
        a.emailText = 16292;
        break;
    case kListBankGiro:
        a.view = a.file = false;
        break;
    case kListAddressLabels:
        a.view = a.file = false;
        a.shown = {kCtlEmail};
        a.emailText = 16293;
        break;
    case kListPressList:
        a.view = a.print = false;
        break;
    case kListRollCall:
        a.relays = true;
        if (eventResultType == 4)
            a.shown = {kCtlResultFields};
        break;
    case kListRelayList:
        a.relays = true;
        break;
    case kListShootingCards:
        a.relays = a.targets = true;
        break;
    case kListGraphicCards:
        a.relays = a.targets = true;
        a.view = false;
        a.shown = {kCtlSeriesPerPageLabel, kCtlSeriesPerPage, kCtlSeriesPerPageSpin, kCtlBlackTarget};
        break;
    case kListResultsByClass:
        a.lists = true;
        if (championship)
            a.shown = {kCtlTimeProtest};
        break;
    case kListResultsCombined:
        a.lists = true;
        if (championship)
            a.shown = {kCtlCompleteFinal};
        break;
    case kListAutoResultLists:
        a.view = a.print = a.file = false;
        break;
    case kListOtherLists:
        a.lists = a.relays = true;
        a.wholeRelayRange = true;
        break;
    // These kinds keep the defaults: all three outputs, no ranges, no choice lists and no extra
    // controls.
    default:  // statistics, team shooting, running order
        break;
    }
    return a;
}

NumberRange RelayPreset(const ReportPlace& place, int relayNumber, bool shown)
{
    // A hidden range spans 1..999. Shown, it is one relay: relay 3 at relay level on an event
    // gives 3..3, while the team branch at that level gives 1..1.
    if (!shown)
        return {1, 999};
    const int preset = place.treeLevel == LEVEL_RELAY && OnEvent(place) ? relayNumber : 1;
    return {preset, preset};
}

NumberRange TargetPreset(const ReportPlace& place, NumberRange eventTargets)
{
    return OnEvent(place) ? eventTargets : NumberRange{1, 1};
}

}  // namespace results
