// The names "Til fil" proposes, and that none of them leaves the Print folder.
#include "results/screens/reports/ReportFileName.h"

#include "results/lists/base/ListPaths.h"
#include "results/lists/base/ListRequest.h"

#include <gtest/gtest.h>

namespace reportfilenametest {

using namespace results;

// DefaultListFileName builds the proposed name from the list kind and the facts given. A range
// with first equal to last collapses to one number: relays 3..3 give "lag 3", while 2..4 give "lag
// 2 til 4". Only some kinds put the event name in front.
TEST(ReportFileName, DefaultNamesByKind)
{
    struct Case {
        int kind;
        FileNameFacts facts;
        const char* name;
    };
    FileNameFacts one{.event = "Bane", .firstRelay = 3, .lastRelay = 3, .firstTarget = 5, .lastTarget = 5};
    FileNameFacts many{.event = "Bane", .firstRelay = 2, .lastRelay = 4, .firstTarget = 1, .lastTarget = 9};
    FileNameFacts relayTargets = one;
    relayTargets.lastTarget = 8;
    // The class and series counts decide between a general name and the one chosen series or
    // class. chosen(2, 2) gives "Resultatliste_klassevis", while chosen(2, 1) gives "Bane-Ligg".
    auto chosen = [](int classes, int series) {
        return FileNameFacts{.event = "Bane", .classCount = classes, .firstClass = "Jr", .seriesCount = series,
                             .firstSeries = "Ligg"};
    };
    const Case cases[] = {
        {kListStatistics, one, "Statistikk"},
        {kListParticipants, one, "Deltagere"},
        {kListSettlement, one, "Stevneoppgjor"},
        {kListPressList, one, "Presseliste"},
        {kListRollCall, one, "Bane-Opprop lag 3"},
        {kListRollCall, many, "Bane-Opprop lag 2 til 4"},
        {kListRelayList, one, "Bane-Lagliste lag 3"},
        {kListRelayList, many, "Bane-Lagliste lag 2 til 4"},
        {kListShootingCards, one, "Skytekort lag 3 skive 5"},
        {kListShootingCards, relayTargets, "Skytekort lag 3 skive 5 til 8"},
        {kListShootingCards, many, "Skytekort lag 2 til 4 - skive 1 til 9"},
        {kListResultsByClass, chosen(2, 2), "Bane-Resultatliste_klassevis"},
        {kListResultsByClass, chosen(2, 1), "Bane-Ligg"},
        {kListOtherLists, chosen(1, 1), "Bane-Klasse Jr - Ligg"},
        {kListOtherLists, chosen(1, 2), "Klasse Jr"},
        {kListResultsCombined, chosen(0, 2), "Bane-Resultatliste_sammensatt"},
        {kListResultsCombined, chosen(0, 1), "Bane-Ligg"},
        {kListTeamShooting, {.team = "Lag A/B"}, "Lagskyting Lag A-B"},
        {kListGraphicCards, one, "Bane-Resultater"},
        {kListRunningOrder, one, "Bane-Resultater"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DefaultListFileName(c.kind, c.facts), c.name);
    }
}

// Event names come from the competition and may hold separators and dots. Slashes, backslashes and
// colons become '-' and runs of dots shrink to one, so "../x" gives ".-x-Opprop lag 1".
TEST(ReportFileName, NamesFromTheCompetitionStayInThePrintFolder)
{
    struct Case {
        const char* event;
        const char* name;
    };
    const Case cases[] = {
        {"Bane 100m/200m", "Bane 100m-200m-Opprop lag 1"},
        {"C:\\Bane", "C--Bane-Opprop lag 1"},
        {"..", ".-Opprop lag 1"},
        {"A...B", "A.B-Opprop lag 1"},
        {"../x", ".-x-Opprop lag 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const std::string name = DefaultListFileName(kListRollCall, {.event = c.event});
        EXPECT_EQ(name, c.name);
        EXPECT_TRUE(IsPlainFileName(name));
    }
    // The team name goes through the same cleaning: backslashes, "..", and a colon still give a
    // plain name.
    EXPECT_TRUE(IsPlainFileName(DefaultListFileName(kListTeamShooting, {.team = "a\\..\\b:c"})));
}

}  // namespace reportfilenametest
