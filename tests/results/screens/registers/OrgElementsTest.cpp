// The organisation form's rules without its window: which elements an
// ordinary organiser may not open, and the number a typed ID stores an
// element under, refused where the record's field would wrap.
#include "results/screens/registers/OrgElements.h"

#include <gtest/gtest.h>

#include <string>

namespace orgelementstest {
namespace {

using namespace results;

constexpr const char* kOrdinary = "Skytterlaget";
constexpr const char* kKeeper = "Kontrollveien";

TEST(OrgElementsTest, OnlyTheKeeperOpensTheBuiltInOrganisations)
{
    struct Case {
        int kind;
        int number;
        const char* organiser;
        bool locked;
    };
    const Case cases[] = {
        {kOrgName, 5, kOrdinary, true},
        {kOrgName, 99, "", true},
        {kOrgName, 5, "kontrollveien", true},  // the name as written, letter case and all
        {kOrgName, 5, "Kontrollveien ", true},
        {kOrgName, 5, kKeeper, false},
        {kOrgName, 100, kOrdinary, false},
        {kRegionA, 5, kOrdinary, false},  // list entries are never locked
        {kRegionC, 1, kOrdinary, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgElementLocked(c.kind, c.number, c.organiser), c.locked)
            << c.kind << " " << c.number << " '" << c.organiser << "'";
}

TEST(OrgElementsTest, ATypedIdIsMovedUpForOrdinaryOrganisersAndRefusedWhereItWouldWrap)
{
    using R = OrgNumberRefusal;
    struct Case {
        const char* typed;
        int kind;
        const char* organiser;
        int number;
        R refusal;
    };
    const Case cases[] = {
        {"5", kOrgName, kOrdinary, 105, R::None},
        {"5", kOrgName, kKeeper, 5, R::None},
        {"5", kOrgName, "kontrollveien", 105, R::None},
        {"0", kOrgName, kOrdinary, 100, R::None},
        {"99", kOrgName, kOrdinary, 199, R::None},
        {"100", kOrgName, kOrdinary, 100, R::None},
        {" 155 ", kOrgName, kOrdinary, 155, R::None},
        {"255", kOrgName, kKeeper, 255, R::None},
        // 256 and up wrap in the record's byte: 300 would be organisation 44.
        {"256", kOrgName, kOrdinary, 0, R::OrganisationOutside},
        {"300", kOrgName, kKeeper, 0, R::OrganisationOutside},
        {"0", kOrgName, kKeeper, 0, R::OrganisationOutside},
        // A negative number is not below 100 as the rule compares: not moved up.
        {"-5", kOrgName, kOrdinary, 0, R::OrganisationOutside},
        {"12ab", kOrgName, kOrdinary, 0, R::OrganisationOutside},
        {"99999999999", kOrgName, kOrdinary, 0, R::OrganisationOutside},
        {"", kOrgName, kOrdinary, 0, R::Empty},
        {"  ", kRegionA, kOrdinary, 0, R::Empty},
        // List entries keep their numbers under any organiser, up to 16 bits.
        {"5", kRegionA, kOrdinary, 5, R::None},
        {"65535", kRegionB, kOrdinary, 65535, R::None},
        {"65536", kRegionB, kKeeper, 0, R::ItemOutside},
        {"0", kRegionC, kOrdinary, 0, R::ItemOutside},
        {"x", kRegionC, kOrdinary, 0, R::ItemOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "' kind " + std::to_string(c.kind) + " " + c.organiser);
        const OrgElementNumber n = TypedOrgElementNumber(c.typed, c.kind, c.organiser);
        EXPECT_EQ(n.refusal, c.refusal);
        EXPECT_EQ(n.number, c.number);
    }
}

}  // namespace
}  // namespace orgelementstest
