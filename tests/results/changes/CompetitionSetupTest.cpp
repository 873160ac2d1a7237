// The competition's own settings as the competition and report forms change
// them: what its shooters represent after a change of organisation type,
// the long texts kept in two pieces, the printed lists' font size within
// its bounds, and the index page marked for a new event or team shooting.
#include "tests/results/ResultsFixture.h"

#include "results/changes/CompetitionSetup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace results;

class CompetitionSetupTest : public restest::CompetitionTest {
protected:
    std::string Item(CBVConfig& file, const ConfigIntItem& item)
    {
        return file.ReadString(item.section, item.index, item.key, "none");
    }
};

TEST_F(CompetitionSetupTest, AnOrganisationTypeOfNationsOrClubsSetsWhatTheShootersRepresent)
{
    struct Case {
        int orgType;
        const char* represent;  // as stored after the change
    };
    const Case cases[] = {{kOrgInternational, "0"}, {1, "0"}, {kOrgNational, "1"}, {3, "1"}};
    CompetitionSetup setup(comp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orgType);
        setup.SetOrganisationType(c.orgType);
        EXPECT_EQ(setup.OrganisationType(), c.orgType);
        EXPECT_EQ(comp.orgType, c.orgType);
        EXPECT_EQ(Item(comp.Comp(), CompItems::kRepresent), c.represent);
    }
}

TEST_F(CompetitionSetupTest, TextsAreStoredAsTheFormShowsThem)
{
    CompetitionSetup setup(comp);
    EXPECT_EQ(setup.SetText(CompetitionText::Name, "Vårstevnet"), "Vårstevnet");
    const std::string sponsor = "  Sparebanken og Samvirkelaget i bygda, med takk for " + std::string(20, 'x');
    const std::string stored = setup.SetText(CompetitionText::Sponsor1, sponsor);
    EXPECT_EQ(stored.size(), 60u);
    const CompetitionTexts texts = setup.Texts();
    EXPECT_EQ(texts.name, "Vårstevnet");
    EXPECT_EQ(texts.sponsor1, stored);
    EXPECT_EQ(::ReadItem(comp.Comp(), ConfigTextItem{2, 1, 620, ""}), stored.substr(0, 30));
}

TEST_F(CompetitionSetupTest, TheListsFontSizeStaysWithinEightToSixteenPoints)
{
    CompetitionSetup setup(comp);
    for (const int points : {7, 17, 0})
        EXPECT_FALSE(setup.SetListFontSize(points)) << points;
    EXPECT_EQ(Item(comp.Comp(), CompItems::kFontSize), "none");
    for (const int points : {8, 16}) {
        EXPECT_TRUE(setup.SetListFontSize(points));
        EXPECT_EQ(setup.ListFontSize(), points);
    }
}

TEST_F(CompetitionSetupTest, ANewEventOrTeamShootingMarksTheIndex)
{
    CompetitionSetup setup(comp);
    EXPECT_EQ(setup.AddTeamShooting(), 1);
    EXPECT_EQ(::ReadItem(comp.Team(), TeamItems::kCount), 1);
    EXPECT_EQ(Item(comp.Web(), WebItems::kIndexDirty), "1");

    ::WriteItem(comp.Web(), WebItems::kIndexDirty, 0);
    EXPECT_EQ(setup.AddEvent({.kind = 1}), 1);
    comp.Comp().Refresh();
    EXPECT_EQ(::ReadItem(comp.Comp(), CompItems::EventInUse(1)), 1);
    EXPECT_EQ(Item(comp.Web(), WebItems::kIndexDirty), "1");
    EXPECT_EQ(Item(comp.Web(), WebItems::EventDirty(1)), "none");
}

}  // namespace
