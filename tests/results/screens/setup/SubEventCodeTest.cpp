// A sub-event's code read into the parts its dialog ticks and written back
// from them: links to other events' sub-events as byte pairs, the start
// score, parts the code cannot name, and the code's length limit.
#include "results/screens/setup/SubEventCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace subeventcodetest {

using results::OtherEventPart;
using results::ReadSubEventCode;
using results::SubEventPartFits;
using results::WriteSubEventCode;

TEST(SubEventCode, ReadsSeriesLinksAndTheStartScore)
{
    struct Case {
        const char* what;
        std::string code;
        bool startScore;
        std::vector<intptr_t> parts;
    };
    const Case cases[] = {
        {"empty", "", false, {}},
        {"start score alone", "\xFF", true, {}},
        {"a link, then series", "\x82\x04\x01\x03", false, {OtherEventPart(4, 2), 1, 3}},
        {"start score among series", "\x01\xFF\x02", true, {1, 2}},
        {"a link cut off at the end", "\x01\x85", false, {1}},
        {"sub-event 126 of event 255", "\xFE\xFF", false, {OtherEventPart(255, 126)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const results::SubEventParts read = ReadSubEventCode(c.code);
        EXPECT_EQ(read.startScore, c.startScore);
        EXPECT_EQ(read.parts, c.parts);
    }
}

TEST(SubEventCode, WritesTheStartScoreFirstAndEachPartInListOrder)
{
    std::string code;
    const std::vector<intptr_t> parts = {OtherEventPart(4, 2), 1, 3};
    ASSERT_TRUE(WriteSubEventCode(false, parts, code));
    EXPECT_EQ(code, "\x82\x04\x01\x03");
    ASSERT_TRUE(WriteSubEventCode(true, parts, code));
    EXPECT_EQ(code, "\xFF\x82\x04\x01\x03");
    ASSERT_TRUE(WriteSubEventCode(false, {}, code));
    EXPECT_EQ(code, "");
}

TEST(SubEventCode, PartsFrom127OnCannotBeNamed)
{
    // 127 would be written as the start-score byte, 0xFF.
    EXPECT_TRUE(SubEventPartFits(126));
    EXPECT_FALSE(SubEventPartFits(127));
    EXPECT_FALSE(SubEventPartFits(0));
    EXPECT_TRUE(SubEventPartFits(OtherEventPart(255, 126)));
    EXPECT_FALSE(SubEventPartFits(OtherEventPart(3, 127)));
    EXPECT_FALSE(SubEventPartFits(OtherEventPart(256, 1)));
    std::string code;
    const std::vector<intptr_t> parts = {127, 2};
    ASSERT_TRUE(WriteSubEventCode(false, parts, code));
    EXPECT_EQ(code, "\x02");
}

TEST(SubEventCode, ACodeOverThirtyOneBytesIsRefusedNotCut)
{
    // Fifteen links and one series fill the 31 bytes; one byte more is too many.
    std::vector<intptr_t> parts;
    for (int j = 1; j <= 15; ++j)
        parts.push_back(OtherEventPart(j, 1));
    parts.push_back(1);
    std::string code;
    ASSERT_TRUE(WriteSubEventCode(false, parts, code));
    EXPECT_EQ(code.size(), results::kSubEventCodeBytes);
    EXPECT_FALSE(WriteSubEventCode(true, parts, code));
    parts.back() = OtherEventPart(16, 1);  // 32 bytes, the last link cut in half if it were cut
    EXPECT_FALSE(WriteSubEventCode(false, parts, code));
}

}  // namespace subeventcodetest
