// A new competition from the wizard's choices: the classes each
// organisation type starts with, the order its stands become events, and
// what is written.
#include "TempFolder.h"

#include "foundation/files/BVConfig.h"
#include "platform/system/Clock.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/screens/setup/NewCompetition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace newcompetitiontest {

using namespace results;

// final defaults to 0 and exchType to -1; the exchange test relies on -1 to mean a stand with no
// exchange prefix.
StandChoice Stand(int program, int final = 0, int exchType = -1)
{
    StandChoice s;
    s.program = program;
    s.final = final;
    s.exchType = exchType;
    return s;
}

// The fixed date "11.12.2026" is the one WizardDate reads as 20261211, the day checked in the
// written event files.
NewCompetition Competition(int orgType, std::vector<StandChoice> stands, int national = 0, int international = 0)
{
    NewCompetition c;
    c.name = "Test";
    c.date = "11.12.2026";
    c.orgType = orgType;
    c.nationalClasses = national;
    c.internationalClasses = international;
    c.stands = std::move(stands);
    return c;
}

TEST(NewCompetitionEvents, FollowTheOrderOfTheOrganisationType)
{
    struct Case {
        const char* name;
        NewCompetition competition;
        // A kind ORed with 0x80 marks the event that carries the final. It appears only on stands
        // made with final 1, and on the last event made from that stand: moose Stand(3, 1) gives
        // kinds 4 and 5 | 0x80.
        std::vector<EventToMake> events;  // stand (0-based), kind
    };
    // A stand can give more than one event, with kinds that differ from its program: moose program
    // 3 becomes kinds 4 and 5, and pistol or ISSF program 9 becomes kinds 13 and 14.
    const Case cases[] = {
        // "Bane 100m", "Finfelt 30 skudd", "Bane 300m", "15m": the long range first.
        {"DFS by passes", Competition(1, {Stand(1), Stand(8), Stand(3), Stand(4)}), {{2, 3}, {0, 1}, {1, 8}, {3, 4}}},
        {"DFS every pass in stand order",
         Competition(1, {Stand(9, 1), Stand(11), Stand(2), Stand(10), Stand(1), Stand(13)}),
         {{2, 2}, {4, 1}, {1, 11}, {3, 10}, {0, 9 | 0x80}, {5, 13}}},
        {"moose standing and running", Competition(3, {Stand(1), Stand(3, 1)}), {{0, 1}, {1, 4}, {1, 5 | 0x80}}},
        {"moose without final", Competition(3, {Stand(3)}), {{0, 4}, {0, 5}}},
        {"pistol as single events with final", Competition(2, {Stand(9, 1), Stand(3, 1)}),
         {{0, 13}, {0, 14 | 0x80}, {1, 3 | 0x80}}},
        {"ISSF splits the same program", Competition(6, {Stand(9)}), {{0, 13}, {0, 14}}},
        {"NSF program 3 of the moose types is one event", Competition(2, {Stand(3)}), {{0, 3}}},
        {"a stand of a type without programs", Competition(4, {Stand(0)}), {{0, 0}}},
        {"no program selected passes none, without a final", Competition(5, {Stand(-1, 0)}), {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EventToMake> events = EventOrder(c.competition);
        ASSERT_EQ(events.size(), c.events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].stand, c.events[i].stand) << i;
            EXPECT_EQ(events[i].kind, c.events[i].kind) << i;
        }
    }
}

TEST(NewCompetitionClasses, AreTheSetsOfTheOrganisationType)
{
    struct Case {
        const char* name;
        NewCompetition competition;
        size_t count;
        const char* first;
        const char* last;
        bool writesCount;
    };
    // For types 2 and 6 the national and international flags choose the sets, and a stand with
    // program 5 (the "with air" cases) adds classes: 22 grows to 33 for both sets, and 20 grows to
    // 31 for national alone. With neither flag there are no classes and no class count is written.
    const Case cases[] = {
        {"DFS", Competition(1, {Stand(1)}), 14, "ASP", "JEG", true},
        {"NSF both sets with air", Competition(2, {Stand(1), Stand(5)}, 1, 1), 33, "M", "U12P", true},
        {"NSF both sets", Competition(2, {Stand(1)}, 1, 1), 22, "M", "V65", true},
        {"NSF national with air", Competition(2, {Stand(5)}, 1, 0), 31, "A", "U12P", true},
        {"NSF national", Competition(2, {Stand(2)}, 1, 0), 20, "A", "SH3", true},
        {"ISSF international with air", Competition(6, {Stand(5)}, 0, 1), 7, "M", "SH3", true},
        {"NSF no set", Competition(2, {Stand(5)}, 0, 0), 0, nullptr, nullptr, false},
        {"NJFF", Competition(3, {Stand(1)}), 9, "A", "JB", true},
        {"type 4", Competition(4, {Stand(0)}), 10, "B1", "B72", true},
        {"any other", Competition(5, {Stand(0)}), 1, "1", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NamedCode> classes = DefaultClasses(c.competition);
        ASSERT_EQ(classes.size(), c.count);
        EXPECT_EQ(WritesClassCount(c.competition), c.writesCount);
        // Skipped because front() and back() on an empty vector are undefined.
        if (c.count == 0)
            continue;
        EXPECT_STREQ(classes.front().name, c.first);
        EXPECT_STREQ(classes.back().name, c.last);
    }
}

class CreateCompetitionTest : public bvtest::InTempFolder {
protected:
    // CreateCompetition(n, ...) writes into .\CompN, so this must be called after it; each call
    // reopens the same m_comp on that folder's Comp.bvc.
    CBVConfig& Comp(int n)
    {
        m_comp.Open(".\\Comp" + std::to_string(n) + "\\Comp.bvc", 0);
        return m_comp;
    }
    CBVConfig m_comp;
};

TEST_F(CreateCompetitionTest, WritesTheMainItemsAndTheDefaultSets)
{
    NewCompetition dfs = Competition(1, {Stand(1), Stand(3)});
    dfs.name = "Kretsstevne p\xE5 Bj\xF8rnstad";
    CreateCompetition(4, dfs);

    CBVConfig& comp = Comp(4);
    EXPECT_EQ(::ReadItem(comp, CompItems::kName), dfs.name);
    EXPECT_EQ(::ReadItem(comp, CompItems::kTitle2), "11.12.2026");
    EXPECT_EQ(::ReadItem(comp, CompItems::kMadeByWizard), 1);
    EXPECT_EQ(::ReadItem(comp, CompItems::kOrgType), 1);
    // This is the same 14 that DefaultClasses gives for DFS in the class-set test.
    EXPECT_EQ(::ReadItem(comp, CompItems::kClassCount), 14);
    EXPECT_EQ(::ReadItem(comp, CompItems::ClassName(3)), "ER");
    EXPECT_EQ(::ReadItem(comp, CompItems::ClassText(3)), "Eldre rekrutt");
    EXPECT_EQ(::ReadItem(comp, CompItems::ClassText(7)), "Klasse 1");
    EXPECT_EQ(::ReadItem(comp, CompItems::kCategoryCount), 5);
    EXPECT_EQ(::ReadItem(comp, CompItems::CategoryLetter(1)), "A");
    EXPECT_EQ(::ReadItem(comp, CompItems::CategoryText(1)), "Under 20 \xE5r");
    EXPECT_EQ(::ReadItem(comp, CompItems::kRemarkCount), 0);
    // Programs 1 and 3 of type 1 each give one event, so two stands make two events.
    EXPECT_EQ(::ReadItem(comp, CompItems::kEventCount), 2);
    // Bane 300m before Bane 100m; each shot on the competition's date.
    for (auto [n, kind] : {std::pair{1, 3}, std::pair{2, 1}}) {
        // Event files are numbered in EventOrder's order: Event1 is kind 3, made from the second
        // stand.
        CBVConfig event;
        event.Open(".\\Comp4\\Event" + std::to_string(n) + ".bvc", 0);
        EXPECT_EQ(::ReadItem(event, EventItems::kKind), kind) << n;
        // Dates are stored as yyyymmdd: 2026 * 10000 + 12 * 100 + 11 = 20261211.
        EXPECT_EQ(::ReadItem(event, EventItems::DayDate(1)), 20261211) << n;
    }
}

TEST(NewCompetitionDate, IsTheDayTheWizardsDateTextNames)
{
    // Accepted: '.', '/' and '-' separators, a two-digit year read as 20yy, year-first order, and
    // surrounding spaces. Rejected with 0: impossible days such as 29 February 2027 or 31 April,
    // month 13, day 0, a missing year, extra words, and a three-digit year.
    const struct {
        const char* text;
        int date;
    } cases[] = {
        {"11.12.2026", 20261211}, {"1.2.2027", 20270201},   {"24/10/2026", 20261024}, {"24-10-26", 20261024},
        {"2026-10-24", 20261024}, {" 29.02.2028 ", 20280229}, {"29.02.2027", 0},       {"31.04.2026", 0},
        {"24.13.2026", 0},        {"0.10.2026", 0},           {"24.10", 0},            {"24.10.2026 kl 9", 0},
        {"Lørdag 24.10.2026", 0}, {"24.10.202", 0},           {"", 0},                 {"24..2026", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WizardDate(c.text), c.date) << c.text;
}

// A date text that names no day: the events start today, as before.
TEST_F(CreateCompetitionTest, AnEventsFirstDayIsTodayWhereTheTextNamesNoDate)
{
    NewCompetition c = Competition(1, {Stand(1)});
    c.date = "Vinter 2026";
    // The time is read before and after creation, so a change of day during the call cannot fail
    // the test.
    const platform::LocalTime now = platform::Now();
    CreateCompetition(3, c);
    CBVConfig event;
    event.Open(".\\Comp3\\Event1.bvc", 0);
    const int day = ::ReadItem(event, EventItems::DayDate(1));
    const platform::LocalTime after = platform::Now();
    EXPECT_TRUE(day == now.year * 10000 + now.month * 100 + now.day ||
                day == after.year * 10000 + after.month * 100 + after.day)
        << day;
}

TEST_F(CreateCompetitionTest, InternationalTypesGetTheirRemarkCodesAndRepresentation)
{
    NewCompetition issf = Competition(6, {Stand(1)}, 0, 0);
    issf.representation = 0;
    CreateCompetition(2, issf);

    CBVConfig& comp = Comp(2);
    EXPECT_EQ(::ReadItem(comp, CompItems::kRepresentHeader), 0);
    // Type 6 writes 16 remark codes, while the DFS competition above writes none.
    EXPECT_EQ(::ReadItem(comp, CompItems::kRemarkCount), 16);
    EXPECT_EQ(::ReadItem(comp, CompItems::RemarkCode(14)), "EFOR");
    EXPECT_EQ(::ReadItem(comp, CompItems::RemarkText(14)), "Equaled Olympic Final Record");
    // Without either class set the competition starts without classes.
    EXPECT_STREQ(comp.ReadString(2, 1, 2, "none"), "none");
    EXPECT_EQ(::ReadItem(comp, CompItems::kCategoryCount), 0);
}

TEST_F(CreateCompetitionTest, AStandWithoutElectronicSystemHasNoExchange)
{
    // Both stands use the same program, so events 1 and 2 follow the stands in order; only the
    // second stand has exchType set.
    CreateCompetition(1, Competition(2, {Stand(1, 0, -1), Stand(1, 0, 1)}, 1, 0));
    CBVConfig exch;
    exch.Open(".\\Comp1\\Exch.bvc", 0);
    EXPECT_EQ(::ReadItem(exch, ExchItems::EventPrefix(1)), "");
    EXPECT_NE(::ReadItem(exch, ExchItems::EventPrefix(2)), "");
}

}  // namespace newcompetitiontest
