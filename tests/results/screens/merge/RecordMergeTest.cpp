// The field-by-field merge every editor of a whole record saves through: a
// record as read when typing began, as the user left it, and as another
// writer left it in the file meanwhile.
#include "results/screens/merge/RecordMerge.h"

#include "foundation/text/FieldText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace recordmergetest {

using namespace results;

#pragma pack(push, 1)
struct Record {
    int32_t key;
    char name[8];
    int16_t club;
    uint8_t bits;
    char outside[3];  // no field: always the file's
};
#pragma pack(pop)

const MergeField kFields[] = {
    BV_MERGE_FIELD(Record, name, "Navn", Text, 1),
    BV_MERGE_FIELD(Record, club, "Forening", Value, 2),
    BV_MERGE_FIELD(Record, bits, "Merker", Bits, 3),
};

Record Make(const char* name, int16_t club, uint8_t bits)
{
    Record r{};
    r.key = 7;
    SetFieldText(r.name, sizeof r.name, name);
    r.club = club;
    r.bits = bits;
    return r;
}

// The record as a line: name, club, bits and the first byte outside the
// fields (its code).
std::string Line(const Record& r)
{
    return FieldText(r.name, sizeof r.name) + "/" + std::to_string(r.club) + "/" + std::to_string(r.bits) + "/" +
           std::to_string(static_cast<int>(r.outside[0]));
}

TEST(RecordMerge, TheUsersFieldsGoOverTheFileAndBothChangedAreAsked)
{
    const Record base = Make("Ola", 1, 0b0001);
    struct Case {
        const char* what;
        Record edited;
        std::function<void(Record&)> elsewhere;  // the other writer's change of the file's record
        std::vector<std::string> conflicts;      // captions of the fields asked about
        std::optional<bool> answer;              // the user's answer, when asked
        std::string stored;                      // the record written, as Line gives it
    };
    auto none = [](Record&) {};
    const Case cases[] = {
        {"nobody else wrote", Make("Ola", 3, 0b0001), none, {}, std::nullopt, "Ola/3/1/0"},
        {"another field kept", Make("Ola", 3, 0b0001), [](Record& r) { SetFieldText(r.name, sizeof r.name, "Ole"); },
         {}, std::nullopt, "Ole/3/1/0"},
        {"the same value from both is no question", Make("Ola", 3, 0b0001), [](Record& r) { r.club = 3; }, {},
         std::nullopt, "Ola/3/1/0"},
        {"both changed, mine kept", Make("Ola", 3, 0b0001), [](Record& r) { r.club = 4; }, {"Forening"}, true,
         "Ola/3/1/0"},
        {"both changed, theirs kept", Make("Ola", 3, 0b0001), [](Record& r) { r.club = 4; }, {"Forening"}, false,
         "Ola/4/1/0"},
        {"a text both changed", Make("Per", 1, 0b0001), [](Record& r) { SetFieldText(r.name, sizeof r.name, "Ole"); },
         {"Navn"}, true, "Per/1/1/0"},
        // Bytes past a text's end are no change of it.
        {"a text equal up to its end", Make("Per", 1, 0b0001), [](Record& r) { r.name[6] = 'x'; }, {}, std::nullopt,
         "Per/1/1/0"},
        // Each bit by itself: the user's turned bits over the other's.
        {"bits of both", Make("Ola", 1, 0b0011), [](Record& r) { r.bits = 0b0101; }, {}, std::nullopt, "Ola/1/7/0"},
        {"bits turned off here", Make("Ola", 1, 0b0000), [](Record& r) { r.bits = 0b1001; }, {}, std::nullopt,
         "Ola/1/8/0"},
        {"the bytes of no field are the file's", Make("Ola", 3, 0b0001), [](Record& r) { r.outside[0] = 'Z'; }, {},
         std::nullopt, "Ola/3/1/90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record now = base;
        c.elsewhere(now);
        const RecordMerge merge(kFields, base, c.edited);
        EXPECT_TRUE(merge.Changed());
        const std::vector<MergeConflict> conflicts = merge.Conflicts(now);
        std::vector<std::string> captions;
        for (const MergeConflict& conflict : conflicts)
            captions.push_back(conflict.field->caption);
        EXPECT_EQ(captions, c.conflicts);
        MergeAnswers answers;
        Record out = Make("?", -1, 0xFF);
        if (!conflicts.empty()) {
            EXPECT_FALSE(merge.Over(now, out, answers)) << "a field both changed went unasked";
            EXPECT_EQ(Line(out), "?/-1/255/0");
            answers.Answer(conflicts, *c.answer);
        }
        ASSERT_TRUE(merge.Over(now, out, answers));
        EXPECT_EQ(Line(out), c.stored);
        EXPECT_EQ(out.key, 7);
    }
}

TEST(RecordMerge, AnAnswerHoldsForTheValueItWasAskedWith)
{
    const Record base = Make("Ola", 1, 0);
    const RecordMerge merge(kFields, base, Make("Ola", 3, 0));
    Record now = Make("Ola", 4, 0);
    MergeAnswers answers;
    answers.Answer(merge.Conflicts(now), true);
    EXPECT_TRUE(answers.Cover(merge.Conflicts(now)));
    // The other writer changed the field once more after the question.
    now.club = 5;
    EXPECT_FALSE(answers.Cover(merge.Conflicts(now)));
    Record out{};
    EXPECT_FALSE(merge.Over(now, out, answers));
    answers.Answer(merge.Conflicts(now), false);
    ASSERT_TRUE(merge.Over(now, out, answers));
    EXPECT_EQ(out.club, 5);
}

TEST(RecordMerge, NothingChangedWritesTheFilesRecord)
{
    const Record base = Make("Ola", 1, 1);
    const RecordMerge merge(kFields, base, base);
    EXPECT_FALSE(merge.Changed());
    const Record now = Make("Kari", 2, 6);
    EXPECT_TRUE(merge.Conflicts(now).empty());
    Record out{};
    ASSERT_TRUE(merge.Over(now, out, MergeAnswers{}));
    EXPECT_EQ(Line(out), Line(now));
}

TEST(RecordMerge, TheQuestionNamesWhatTheOtherComputerStored)
{
    EXPECT_EQ(TextChangedElsewhere("Skive 2", TextNowHolds({{"Klasse", "Veteran"}, {"Kateg.", "A"}, {"Klasse", "Veteran"}})),
              "Skive 2 er lagret fra en annen maskin mens du skrev (n\xE5: Klasse Veteran, Kateg. A).\n"
              "Vil du lagre det du skrev over den?");
    MergeField club = kFields[1];
    int16_t minusOne = -1;
    EXPECT_EQ(FieldShown(club, std::string(reinterpret_cast<const char*>(&minusOne), 2)), "-1");
    EXPECT_EQ(FieldShown(kFields[0], std::string("Ola\0zz", 6)), "Ola");
}

}  // namespace recordmergetest
