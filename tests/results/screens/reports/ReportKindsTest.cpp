// The report form's kinds by the tree's place, the kind it opens on, and what
// each kind shows.
#include "results/screens/reports/ReportKinds.h"

#include "results/screens/frame/FormIds.h"

#include <gtest/gtest.h>

#include <string>

namespace reportkindstest {

using namespace results;

// "1" for each enabled kind, 0..15.
std::string Enabled(const KindChoice& choice)
{
    std::string text;
    // One character per kind, in the order of choice.enabled, so a row states all 16 kinds in one
    // string.
    for (bool on : choice.enabled)
        text += on ? '1' : '0';
    return text;
}

// Each row gives a tree place (level, event, exchange type) and the kind stored from before.
// ChooseKinds returns the kinds enabled there and the kind the form opens on. A stored kind that
// is disabled at the place, or out of range like 40, opens on statistics. Below the team branch's
// own node it opens on team shooting instead. Graphic cards survive only at exchange types 1 and
// 3, and otherwise become shooting cards.
TEST(ReportKinds, EnabledKindsAndTheCorrectedKindByPlace)
{
    struct Case {
        int level, event, exchType, stored;
        const char* enabled;
        int kind;
    };
    const Case cases[] = {
        // The competition: the general lists and, at its own node, the running order.
        {LEVEL_COMP, 0, 0, kListRunningOrder, "1111110000000001", kListStatistics},
        {LEVEL_COMP, 0, 0, kListSettlement, "1111110000000001", kListSettlement},
        {LEVEL_COMP, 0, 0, kListBankGiro, "1111110000000001", kListStatistics},
        // An event: everything but team shooting and the running order.
        {LEVEL_EVENT, 1, 1, kListSettlement, "1111111111111100", kListStatistics},
        {LEVEL_DAY, 1, 1, kListBankGiro, "1111111111111100", kListStatistics},
        {LEVEL_RELAY, 1, 1, kListRunningOrder, "1111111111111100", kListStatistics},
        {LEVEL_RELAY, 1, 1, kListTeamShooting, "1111111111111100", kListStatistics},
        {LEVEL_RELAY, 1, 1, kListShootingCards, "1111111111111100", kListShootingCards},
        // Graphic cards only where the shots come from the targets.
        {LEVEL_EVENT, 1, 1, kListGraphicCards, "1111111111111100", kListGraphicCards},
        {LEVEL_EVENT, 1, 3, kListGraphicCards, "1111111111111100", kListGraphicCards},
        {LEVEL_EVENT, 1, 0, kListGraphicCards, "1111111111111100", kListShootingCards},
        {LEVEL_EVENT, 1, 2, kListGraphicCards, "1111111111111100", kListShootingCards},
        {LEVEL_EVENT, 1, 4, kListGraphicCards, "1111111111111100", kListShootingCards},
        // The team branch: team shooting below its own node only.
        {LEVEL_EVENT, EVENT_TEAMS, 0, kListResultsByClass, "1100000000000000", kListStatistics},
        {LEVEL_DAY, EVENT_TEAMS, 0, kListStatistics, "1100000000000010", kListTeamShooting},
        {LEVEL_RELAY, EVENT_TEAMS, 0, kListParticipants, "1100000000000010", kListTeamShooting},
        // A stored kind out of range opens on the statistics.
        {LEVEL_EVENT, 1, 1, 40, "1111111111111100", kListStatistics},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " event " << c.event << " exch " << c.exchType
                                        << " stored " << c.stored);
        // The place is passed as three ints in the order level, event, exchange type.
        const KindChoice choice = ChooseKinds({c.level, c.event, c.exchType}, c.stored);
        EXPECT_EQ(Enabled(choice), c.enabled);
        EXPECT_EQ(choice.kind, c.kind);
    }
}

// ArrangeForKind says, from the kind, organisation type and result type, which ranges the form
// uses (lists, relays, targets) and which outputs it offers (view, print, file). It also gives the
// extra controls shown and the text ids of the split and e-mail boxes, 0 for none. Some controls
// depend on the types: result fields appear for roll call only at result type 4, time protest for
// results by class at organisation types 2 and 6.
TEST(ReportKinds, WhatEachKindShows)
{
    struct Case {
        int kind, orgType, resultType;
        bool lists, relays, targets, view, print, file;
        std::vector<int> shown;
        int splitText, emailText;
    };
    // The controls the graphic cards show, in the order the arrangement lists them.
    const std::vector<int> cardBoxes = {kCtlSeriesPerPageLabel, kCtlSeriesPerPage, kCtlSeriesPerPageSpin,
                                        kCtlBlackTarget};
    const Case cases[] = {
        {kListStatistics, 1, 0, false, false, false, true, true, true, {}, 0, 0},
        {kListParticipants, 1, 0, false, false, false, true, true, true, {kCtlSplit}, 16263, 0},
        {kListSettlement, 1, 0, false, false, false, true, true, true, {kCtlSplit, kCtlEmail}, 16262, 16292},
        {kListBankGiro, 1, 0, false, false, false, false, true, false, {}, 0, 0},
        {kListAddressLabels, 1, 0, false, false, false, false, true, false, {kCtlEmail}, 0, 16293},
        {kListPressList, 1, 0, false, false, false, false, false, true, {}, 0, 0},
        {kListRollCall, 1, 0, false, true, false, true, true, true, {}, 0, 0},
        {kListRollCall, 1, 4, false, true, false, true, true, true, {kCtlResultFields}, 0, 0},
        {kListRelayList, 1, 4, false, true, false, true, true, true, {}, 0, 0},
        {kListShootingCards, 1, 0, false, true, true, true, true, true, {}, 0, 0},
        {kListGraphicCards, 1, 0, false, true, true, false, true, true, cardBoxes, 0, 0},
        {kListResultsByClass, 1, 0, true, false, false, true, true, true, {}, 0, 0},
        {kListResultsByClass, 2, 0, true, false, false, true, true, true, {kCtlTimeProtest}, 0, 0},
        {kListResultsByClass, 6, 0, true, false, false, true, true, true, {kCtlTimeProtest}, 0, 0},
        {kListResultsCombined, 1, 0, true, false, false, true, true, true, {}, 0, 0},
        {kListResultsCombined, 6, 0, true, false, false, true, true, true, {kCtlCompleteFinal}, 0, 0},
        {kListAutoResultLists, 1, 0, false, false, false, false, false, false, {}, 0, 0},
        {kListOtherLists, 2, 0, true, true, false, true, true, true, {}, 0, 0},
        {kListTeamShooting, 1, 0, false, false, false, true, true, true, {}, 0, 0},
        {kListRunningOrder, 1, 0, false, false, false, true, true, true, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " org " << c.orgType << " result " << c.resultType);
        const KindArrangement a = ArrangeForKind(c.kind, c.orgType, c.resultType);
        EXPECT_EQ(a.lists, c.lists);
        EXPECT_EQ(a.relays, c.relays);
        EXPECT_EQ(a.targets, c.targets);
        EXPECT_EQ(a.view, c.view);
        EXPECT_EQ(a.print, c.print);
        EXPECT_EQ(a.file, c.file);
        EXPECT_EQ(a.shown, c.shown);
        EXPECT_EQ(a.splitText, c.splitText);
        EXPECT_EQ(a.emailText, c.emailText);
        // This is checked against the kind rather than a table column: only other lists ask for
        // the whole relay range.
        EXPECT_EQ(a.wholeRelayRange, c.kind == kListOtherLists);
    }
}

// RelayPreset and TargetPreset fill the range boxes from the place. At a relay node with the flag
// set, relay 7 gives 7..7, and with it clear, 1..999. At an event node or in the team branch it
// gives 1..1. The target range 3..12 is kept under an event or relay node and becomes 1..1 at the
// competition or in the team branch.
TEST(ReportKinds, RangesPresetFromThePlace)
{
    const ReportPlace comp{LEVEL_COMP, 0, 0};
    const ReportPlace event{LEVEL_EVENT, 2, 1};
    const ReportPlace relay{LEVEL_RELAY, 2, 1};
    const ReportPlace team{LEVEL_RELAY, EVENT_TEAMS, 0};
    EXPECT_EQ(RelayPreset(relay, 7, true), (NumberRange{7, 7}));
    EXPECT_EQ(RelayPreset(event, 7, true), (NumberRange{1, 1}));
    EXPECT_EQ(RelayPreset(team, 7, true), (NumberRange{1, 1}));
    EXPECT_EQ(RelayPreset(relay, 7, false), (NumberRange{1, 999}));
    EXPECT_EQ(TargetPreset(event, {3, 12}), (NumberRange{3, 12}));
    EXPECT_EQ(TargetPreset(relay, {3, 12}), (NumberRange{3, 12}));
    EXPECT_EQ(TargetPreset(comp, {3, 12}), (NumberRange{1, 1}));
    EXPECT_EQ(TargetPreset(team, {3, 12}), (NumberRange{1, 1}));
}

}  // namespace reportkindstest
