// The organiser's texts in User.bvc: long texts split 30 + 30 and joined
// again, the second item emptied when a text gets shorter, the rest of a
// long text not kept, and the web address of a new file.
#include "TempFolder.h"

#include "foundation/files/BVConfig.h"
#include "results/screens/web/OrganiserFields.h"

#include <gtest/gtest.h>

#include <string>

namespace organiserfieldstest {
namespace {

using namespace results;
using Field = OrganiserField;

// Each test opens a fresh User.bvc in its own temporary folder, with mode 1, and expects 0 from
// Open.
class OrganiserFieldsTest : public bvtest::InTempFolder {
protected:
    void SetUp() override { ASSERT_EQ(user.Open("User.bvc", 1), 0); }
    // The fallback "(none)" lets a missing item be told apart from one stored empty.
    std::string Key(int key)
    {
        return ::ReadItem(user, ConfigTextItem{1, 1, key, "(none)"});
    }
    CBVConfig user;
};

// The letters cycle a to z, so position 30 is 'e' and a wrong split point shows in the compared
// text.
std::string Letters(size_t n)
{
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

TEST_F(OrganiserFieldsTest, TextsAreStoredInPiecesOfThirtyAndReadWhole)
{
    struct Case {
        Field field;
        size_t length;
        int firstKey, secondKey;  // 0: one item
        size_t kept;
    };
    // For example, FtpFolder with 70 letters puts 30 in key 505 and 30 in key 506, and the last 10
    // are lost, so 60 are kept. FtpUser has only one item, so 35 letters are cut to 30.
    const Case cases[] = {
        {Field::Web, 45, 570, 571, 45},         {Field::Email, 60, 580, 581, 60},
        {Field::FtpServer, 40, 501, 502, 40},   {Field::FtpFolder, 70, 505, 506, 60},
        {Field::FtpUser, 35, 503, 0, 30},       {Field::FtpPassword, 31, 504, 0, 30},
        {Field::Address3, 30, 562, 0, 30},      {Field::Account, 12, 600, 0, 12},
        {Field::Organiser, 30, 500, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstKey);
        const std::string text = Letters(c.length);
        ASSERT_EQ(StoreOrganiserText(user, c.field, text), 0);
        EXPECT_EQ(Key(c.firstKey), text.substr(0, 30));
        // When no more than 30 are kept, the second item must be stored empty rather than left
        // missing.
        if (c.secondKey != 0)
            EXPECT_EQ(Key(c.secondKey), c.kept > 30 ? text.substr(30, c.kept - 30) : "");
        EXPECT_EQ(ReadOrganiserText(user, c.field), text.substr(0, c.kept));
    }
}

TEST_F(OrganiserFieldsTest, AShorterTextEmptiesTheSecondItem)
{
    StoreOrganiserText(user, Field::Web, "http://www.skytterlag.example.no/stevner/2026");
    ASSERT_NE(Key(571), "");
    // This address is 20 characters, so all of it fits in key 570.
    StoreOrganiserText(user, Field::Web, "http://www.lag.no/ab");
    EXPECT_EQ(Key(570), "http://www.lag.no/ab");
    EXPECT_EQ(Key(571), "");
    EXPECT_EQ(ReadOrganiserText(user, Field::Web), "http://www.lag.no/ab");
}

TEST_F(OrganiserFieldsTest, ANewFileShowsTheWebSchemeAndEmptyFields)
{
    EXPECT_EQ(ReadOrganiserText(user, Field::Web), "http://");
    for (Field f : {Field::Address1, Field::Email, Field::FtpServer, Field::FtpFolder, Field::Organiser})
        EXPECT_EQ(ReadOrganiserText(user, f), "");
    // Emptied on purpose, the web address stays empty.
    StoreOrganiserText(user, Field::Web, "");
    EXPECT_EQ(ReadOrganiserText(user, Field::Web), "");
}

}  // namespace
}  // namespace organiserfieldstest
