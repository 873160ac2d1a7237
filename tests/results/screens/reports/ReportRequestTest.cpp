// The report form's request: the checks by kind and what reaches the list
// object's request.
#include "results/screens/reports/ReportRequest.h"

#include <gtest/gtest.h>

namespace reportrequesttest {

using namespace results;

// Ticked builds choices that the "all ticked" case shows FillReportRequest accepts for results by
// class: two series, two classes and two letters, with relays, targets and the rest left as
// ReportChoices starts them. Each case below changes one field of this so that only one check is
// in play.
ReportChoices Ticked(int kind)
{
    ReportChoices c;
    c.kind = kind;
    // The second series number reaches seriesFilter unchanged, as the second test checks.
    c.series = {1, 0x102};
    c.classes = {3, 4};
    c.letters = {"J", "S"};
    return c;
}

// The table shows which check applies to which kind. Relay order is checked for cards, roll call
// and other lists, but not for statistics. Target order is checked for graphic and shooting cards,
// but not for the relay list. Series are required by class and combined. Classes are required by
// class and for other lists, but not combined. Up to 31 letters are accepted, and 32 are refused.
TEST(ReportRequest, ChecksByKind)
{
    struct Case {
        const char* what;
        int kind;
        // Each change is a captureless lambda, so it converts to this plain function pointer.
        void (*change)(ReportChoices&);
        // The expected return of FillReportRequest, where 0 means accepted.
        int message;
    };
    const Case cases[] = {
        {"relay 5 to 3, cards", kListShootingCards, [](ReportChoices& c) { c.firstRelay = 5, c.lastRelay = 3; },
         kMsgBadRelay},
        {"relay 0, roll call", kListRollCall, [](ReportChoices& c) { c.firstRelay = 0; }, kMsgBadRelay},
        {"relay 5 to 3, other lists", kListOtherLists, [](ReportChoices& c) { c.firstRelay = 5, c.lastRelay = 3; },
         kMsgBadRelay},
        {"relay 5 to 3, statistics", kListStatistics,
         [](ReportChoices& c) { c.firstRelay = 5, c.lastRelay = 3; }, 0},
        {"target 4 to 2, graphic cards", kListGraphicCards,
         [](ReportChoices& c) { c.firstTarget = 4, c.lastTarget = 2; }, kMsgBadTarget},
        {"target -1, cards", kListShootingCards, [](ReportChoices& c) { c.firstTarget = -1; }, kMsgBadTarget},
        {"target 4 to 2, relay list", kListRelayList, [](ReportChoices& c) { c.firstTarget = 4, c.lastTarget = 2; },
         0},
        {"no series, by class", kListResultsByClass, [](ReportChoices& c) { c.series.clear(); }, kMsgNoSeries},
        {"no series, combined", kListResultsCombined, [](ReportChoices& c) { c.series.clear(); }, kMsgNoSeries},
        {"no class, by class", kListResultsByClass, [](ReportChoices& c) { c.classes.clear(); }, kMsgNoClasses},
        {"no class, other lists", kListOtherLists, [](ReportChoices& c) { c.classes.clear(); }, kMsgNoClasses},
        {"no class, combined", kListResultsCombined, [](ReportChoices& c) { c.classes.clear(); }, 0},
        {"32 letters", kListResultsByClass, [](ReportChoices& c) { c.letters.assign(32, "K"); },
         kMsgTooManyLetters},
        {"31 letters", kListResultsByClass, [](ReportChoices& c) { c.letters.assign(31, "K"); }, 0},
        {"all ticked", kListResultsByClass, [](ReportChoices&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from fresh choices, so one case's change never carries into the next.
        ReportChoices choices = Ticked(c.kind);
        c.change(choices);
        ListRequest request;
        EXPECT_EQ(FillReportRequest(choices, request), c.message);
    }
}

// The same choices are used first for results by class and then for graphic cards.
TEST(ReportRequest, TheFieldsReachTheRequest)
{
    ReportChoices c = Ticked(kListResultsByClass);
    c.variant = 2;
    c.firstRelay = 2, c.lastRelay = 4, c.firstTarget = 3, c.lastTarget = 9;
    c.fontSize = 14;
    c.day = 5;
    c.commonList = c.completeFinal = c.resultFields = c.timeProtest = true;
    ListRequest r;
    ASSERT_EQ(FillReportRequest(c, r), 0);
    EXPECT_EQ(r.fontSize, 14);
    EXPECT_EQ(r.variant, 2);
    EXPECT_EQ(r.firstRelay, 2);
    EXPECT_EQ(r.lastRelay, 4);
    EXPECT_EQ(r.firstTarget, 3);
    EXPECT_EQ(r.lastTarget, 9);
    // The day chosen on the form reaches the request as treeSelection.
    EXPECT_EQ(r.treeSelection, 5);
    EXPECT_EQ(r.commonList, 1);
    EXPECT_EQ(r.completeFinal, 1);
    EXPECT_EQ(r.resultFields, 1);
    EXPECT_EQ(r.timeProtest, 1);
    EXPECT_EQ(r.filtersActive, 1);
    EXPECT_EQ(r.seriesFilter, (std::vector<int32_t>{1, 0x102}));
    EXPECT_EQ(r.classFilter, (std::vector<uint8_t>{3, 4}));
    // The letters are joined in order with no separator, so {"J", "S"} gives "JS".
    EXPECT_EQ(r.letterFilter, "JS");
    // Only graphic cards carry their own two options.
    EXPECT_EQ(r.seriesPerSheet, 0);

    c.kind = kListGraphicCards;
    c.blackTarget = true;
    c.seriesPerPage = 6;
    c.fontSize = 20;  // out of range: the list object keeps its size
    ListRequest cards;
    // The size is set in advance so that the check can tell a size that was kept from one that was
    // overwritten.
    cards.fontSize = 10;
    ASSERT_EQ(FillReportRequest(c, cards), 0);
    // blackTarget reaches the request as aimingMark.
    EXPECT_EQ(cards.aimingMark, 1);
    EXPECT_EQ(cards.seriesPerSheet, 6);
    EXPECT_EQ(cards.fontSize, 10);
    // For graphic cards no filter is passed on, even though series and classes are still ticked.
    EXPECT_EQ(cards.filtersActive, 0);
    EXPECT_TRUE(cards.seriesFilter.empty());
}

}  // namespace reportrequesttest
