// The find dialog's search on a competition made with bvtool: the name
// part, the event, relay-number and club filters, and the boxes' choices.
#include "tests/results/screens/entries/FindFixture.h"

#include "results/registers/DataClub.h"
#include "results/screens/entries/ShooterSearch.h"

namespace shootersearchtest {

using namespace results;

// The fixture is opened at relay 1, target 1 of event 1 before each test. The club register is
// passed to every search and to the club box, so club names come from it.
class ShooterSearchTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        findtest::MakeFindFolder();
        findtest::OpenAt(comp, profile, TAB_ENTRIES, 1, 1);
    }

    // Each row as "start number event:relay number:target".
    std::vector<std::string> Search(const ShooterQuery& query)
    {
        std::vector<std::string> rows;
        // Rows are kept in the order SearchEntries returns them. The cases expect that order by
        // start number, so 1003 at 2:1:2 comes before 1004 at 2:1:1.
        for (const FoundEntry& f : SearchEntries(comp, clubs, query))
            rows.push_back(std::to_string(f.startNr) + " " + std::to_string(f.event) + ":" +
                           std::to_string(f.relayNumber) + ":" + std::to_string(f.target));
        return rows;
    }

    platform::MemoryProfileStore profile;
    CCompetition comp;
    CDataClub clubs;
};

TEST_F(ShooterSearchTest, FindsEveryRegistrationOfTheShootersNamedWithinTheFilters)
{
    struct Case {
        const char* what;
        ShooterQuery query;
        std::vector<std::string> rows;
    };
    // Shooter 1005 has no name and no entry, so no case finds him. Relay number 2 finds nothing
    // even though relay index 2 exists, because the filter matches numbers only.
    const Case cases[] = {
        {"a name part, any case, every event", {.namePart = "NORD"}, {"1001 1:1:1", "1001 1:5:1", "1004 2:1:1"}},
        {"an empty part: every shooter that has a name",
         {},
         {"1001 1:1:1", "1001 1:5:1", "1002 1:1:2", "1003 1:5:3", "1003 2:1:2", "1004 2:1:1"}},
        {"one event", {.namePart = "o", .event = 2}, {"1003 2:1:2", "1004 2:1:1"}},
        {"a relay number, not an index", {.namePart = "", .relayNumber = 5}, {"1001 1:5:1", "1003 1:5:3"}},
        {"a relay number no relay has", {.namePart = "Ola", .relayNumber = 2}, {}},
        {"a club", {.namePart = "", .club = 2}, {"1003 1:5:3", "1003 2:1:2", "1004 2:1:1"}},
        {"all filters at once", {.namePart = "kari", .event = 1, .relayNumber = 5, .club = 2}, {"1003 1:5:3"}},
        {"a name nobody has", {.namePart = "Berg"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Search(c.query), c.rows) << c.what;
}

TEST_F(ShooterSearchTest, ARowNamesTheEventTheClubAndTheClassOfTheRegistration)
{
    // Kari Olsen's first row is relay index 2 (number 5) of Bane. Her club's name comes from the
    // register for club 2, and her class Senior from class 1 of the entry.
    const std::vector<FoundEntry> found = SearchEntries(comp, clubs, {.namePart = "Kari"});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].eventName, "Bane");
    EXPECT_EQ(found[0].relay, 2);
    EXPECT_EQ(found[0].name, "Kari Olsen");
    EXPECT_EQ(found[0].clubName, "Hamar");
    EXPECT_EQ(found[0].className, "Senior");
    EXPECT_EQ(found[1].eventName, "Felt");
    EXPECT_EQ(found[1].relay, 1);
}

TEST_F(ShooterSearchTest, TheBoxesOfferEveryEventAfterTheCompetitionAndTheNamedClubsByName)
{
    std::vector<std::string> events;
    for (const SearchChoice& c : SearchEventChoices(comp))
        events.push_back(c.text + "=" + std::to_string(c.data));
    // The competition itself comes first with data 0, then each event with its number.
    EXPECT_EQ(events, (std::vector<std::string>{"Cup=0", "Bane=1", "Felt=2"}));

    // Club 3 gets an empty name and is left out of the box. The named clubs are sorted by name,
    // each with its number as data.
    findtest::Tool("res club . 2 3 ''");
    findtest::Tool("res club . 2 4 Aurskog");
    std::vector<std::string> names;
    for (const SearchChoice& c : SearchClubChoices(comp, clubs))
        names.push_back(c.text + "=" + std::to_string(c.data));
    EXPECT_EQ(names, (std::vector<std::string>{"Aurskog=4", "Hamar=2", "Vang=1"}));
}

}  // namespace shootersearchtest
