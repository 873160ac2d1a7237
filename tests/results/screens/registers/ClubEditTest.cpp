// The club dialog's number rules and the record its fields make, on a small
// register of one organisation, without a window.
#include "TempFolder.h"

#include "foundation/text/FieldText.h"
#include "results/registers/DataClub.h"
#include "results/screens/registers/ClubEdit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace clubedittest {
namespace {

using namespace results;

// Organisation 1's register holds clubs 7, 9000, 9001 and 9003, put in that order. It is loaded
// again after the puts so lookups see them.
class ClubEditTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("Common");
        reg.LoadClubs(1);
        for (int number : {7, 9000, 9001, 9003}) {
            ClubRecord c{};
            SetFieldText(c.name, sizeof c.name, "Lag " + std::to_string(number));
            ASSERT_EQ(reg.Put(&c, number, CDataClub::kClubs), 0);
        }
        reg.LoadClubs(1);
    }
    CDataClub reg;
};

// TypedClubNumber reads the text and CheckClubNumber judges it: empty or zero is Zero, above 65535
// is OutOfRange, another club's number is Taken, and a club's own number is accepted.
TEST_F(ClubEditTest, ATypedNumberIsTakenZeroOutsideSixteenBitsOrAccepted)
{
    struct Case {
        const char* typed;
        int own;
        ClubNumberCheck expected;
    };
    const Case cases[] = {
        {"8", 0, ClubNumberCheck::Accepted},
        {"7", 0, ClubNumberCheck::Taken},
        {"   7", 7, ClubNumberCheck::Accepted},  // a club keeps its own, shown as "%4d"
        {"9000", 7, ClubNumberCheck::Taken},
        {"", 0, ClubNumberCheck::Zero},
        {"0000", 7, ClubNumberCheck::Zero},
        {"65535", 0, ClubNumberCheck::Accepted},
        {"65536", 0, ClubNumberCheck::OutOfRange},
        {"70000", 0, ClubNumberCheck::OutOfRange},  // would be 4464 in the key
        {"9999999999", 0, ClubNumberCheck::OutOfRange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckClubNumber(reg, TypedClubNumber(c.typed), c.own), c.expected) << c.typed << " own " << c.own;
}

TEST_F(ClubEditTest, AClubIsFoundInItsRecordAndRewrittenThereUnderANewKey)
{
    // 9001 was the third club put, so it lies in record 3; a number no club holds gives 0.
    const int record = FindClubRecord(reg, 9001);
    EXPECT_EQ(record, 3);
    EXPECT_EQ(FindClubRecord(reg, 9002), 0);
    ClubFields fields;
    fields.text[kClubName] = "Nytt navn";
    fields.text[kClubWeb] = std::string(60, 'w');
    fields.text[kClubAccount] = "123456789012345";
    fields.text[kClubPhone1] = "+47 62 00 00 00";  // fills its 15 bytes
    fields.regions = {1, 2, 3};
    // RecordOf cuts each text to its field, so the 60-character web address becomes 50, while 15
    // characters fill the account field exactly.
    const ClubRecord c = RecordOf(fields, 1, 9500);
    EXPECT_EQ(FieldText(c.web, sizeof c.web), std::string(50, 'w'));
    EXPECT_EQ(FieldText(c.account, sizeof c.account), "123456789012345");
    // Rewriting record 3 under 9500 moves the key: after a reload, 9500 finds the same record and
    // 9001 finds none.
    ASSERT_EQ(reg.RewriteClub(record, c), 0);
    reg.LoadClubs(1);
    EXPECT_EQ(FindClubRecord(reg, 9500), record);
    EXPECT_EQ(FindClubRecord(reg, 9001), 0);
    ClubRecord back;
    ASSERT_EQ(reg.Get(&back, 9500, CDataClub::kClubByKey), 0);
    // FieldsOf turns the record back into texts, giving the number as "9500" and an empty phone as
    // an empty string.
    EXPECT_EQ(FieldsOf(back).text[kClubNumber], "9500");
    EXPECT_EQ(FieldsOf(back).text[kClubName], "Nytt navn");
    EXPECT_EQ(FieldsOf(back).text[kClubPhone1], "+47 62 00 00 00");
    EXPECT_EQ(FieldsOf(back).text[kClubPhone2], "");
    EXPECT_EQ(back.regionC, 3);
}

// Organisations 1 to 3 each have their own import, and every other number tested gives None.
TEST(ClubImportChoice, FollowsTheOrganisationsNumber)
{
    EXPECT_EQ(ClubImportOf(1), ClubImport::ColumnList);
    EXPECT_EQ(ClubImportOf(2), ClubImport::MapFile);
    EXPECT_EQ(ClubImportOf(3), ClubImport::Njff);
    for (int org : {0, 4, 6, 255})
        EXPECT_EQ(ClubImportOf(org), ClubImport::None) << org;
}

}  // namespace
}  // namespace clubedittest
