// The prize screens' decisions read once for a list answer every look-up
// as the rank file's own search does: the first record of the four fields,
// or zeros with the fields asked for.
#include "results/lists/ranking/RankMarks.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace rank_marks_test {

using namespace results;

class RankMarksTest : public bvtest::InTempFolder {};

RankRecord Mark(uint8_t listKind, int16_t list, uint8_t classNr, int32_t startNr, const char* text, int16_t shootOff)
{
    RankRecord record{};
    record.listKind = listKind;
    record.list = list;
    record.classNr = classNr;
    record.startNr = startNr;
    std::strncpy(record.rankText, text, sizeof record.rankText - 1);
    record.gift = shootOff == 0 ? 1 : 0;
    record.shootOff = shootOff;
    return record;
}

std::string Bytes(const RankRecord& record) { return std::string(reinterpret_cast<const char*>(&record), sizeof record); }

TEST_F(RankMarksTest, FindsWhatTheFilesSearchFinds)
{
    CDataRank ranks;
    ASSERT_EQ(ranks.Open(".\\Rank1.bvd"), 0);
    // Appended as the screens may leave them: a second record of the same
    // four fields after the first, a negative list, a start number with its
    // top bit set, and fields that differ from a wanted record in one only.
    const RankRecord records[] = {
        Mark(10, 1, 2, 501, "1", 0),        Mark(10, 1, 2, 501, "second", 3), Mark(11, 1, 0, 501, "G", 2),
        Mark(10, 2, 2, 501, "list 2", 1),   Mark(10, 1, 3, 501, "class 3", 4), Mark(10, -2, 2, 77, "minus", 5),
        Mark(10, 1, 2, -9, "top bit", 6),   Mark(10, 1, 2, 502, "other", 7),
    };
    for (const RankRecord& record : records) {
        int added = 0;
        ASSERT_EQ(ranks.File().AddRec(added, &record), 0);
    }
    const RankMarks marks(ranks);

    struct Query {
        int listKind, list, classNr;
        int32_t startNr;
    };
    const Query queries[] = {
        {10, 1, 2, 501}, {11, 1, 0, 501}, {10, 2, 2, 501}, {10, 1, 3, 501}, {10, -2, 2, 77},   {10, 1, 2, -9},
        {10, 1, 2, 502}, {10, 1, 2, 503}, {12, 1, 2, 501}, {10, 65537, 2, 501}, {266, 1, 2, 501}, {10, 1, 258, 501},
    };
    for (const Query& q : queries) {
        RankRecord fromFile{}, fromMarks{};
        const int fileResult = ranks.Find(q.listKind, q.list, q.classNr, q.startNr, fromFile);
        const int marksResult = marks.Find(q.listKind, q.list, q.classNr, q.startNr, fromMarks);
        const std::string what = std::to_string(q.listKind) + "/" + std::to_string(q.list) + "/" +
                                 std::to_string(q.classNr) + "/" + std::to_string(q.startNr);
        EXPECT_EQ(marksResult, fileResult) << what;
        EXPECT_EQ(Bytes(fromMarks), Bytes(fromFile)) << what;
    }
    RankRecord first{};
    ASSERT_EQ(marks.Find(10, 1, 2, 501, first), 0);
    EXPECT_STREQ(first.rankText, "1");
}

TEST_F(RankMarksTest, AnEventWithoutItsFileHasNoMarks)
{
    CDataRank closed;
    const RankMarks marks(closed);
    RankRecord record{};
    EXPECT_EQ(marks.Find(10, 1, 2, 501, record), -1);
    EXPECT_EQ(record.startNr, 501);
    EXPECT_EQ(record.shootOff, 0);
}

}  // namespace rank_marks_test
