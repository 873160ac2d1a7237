// What a save of a start-list row decides from the row as loaded and as
// edited: nothing, a removal, an update, the known shooter's number, the
// question and its answers; and the remark bits kept beside the import's.
#include "results/screens/entries/EntrySavePlan.h"

#include "results/data/ResStrings.h"

#include <gtest/gtest.h>

namespace entrysaveplantest {

using results::AnswerEntrySave;
using results::EntrySaveAction;
using results::EntrySaveFacts;
using results::EntryStatus;
using results::MergeRemarkBits;
using results::PlanEntrySave;
using A = EntrySaveAction;
using S = EntryStatus;

TEST(EntrySavePlan, TheRowDecidesWhatIsWritten)
{
    struct Case {
        const char* what;
        EntrySaveFacts facts;
        A action;
        int32_t startNr;
        bool clearTyped, clearLoaded, personAtLoaded;
        S status;
    };
    const Case cases[] = {
        // An empty target keeps no category, payment or remark without a
        // name: its class of -1 is no reason to take a number.
        {"empty target, category only", {.classNr = -1}, A::Nothing, 0, false, false, false, S::None},
        {"empty target, class chosen", {.classNr = 2}, A::Nothing, 0, false, false, false, S::None},
        {"empty target, new name", {.name = "Ola", .club = 3, .classNr = -1}, A::New, 0, false, false, false,
         S::SavedNew},
        {"\"0\" chosen on an entry", {.oldStart = 7, .loadedName = "Ola", .loadedClub = 3}, A::Remove, 0, false, false,
         false, S::Deleted},
        {"unchanged row",
         {.newStart = 7, .oldStart = 7, .name = "Ola", .loadedName = "Ola", .club = 3, .loadedClub = 3, .classNr = 1,
          .known = 7},
         A::Update, 7, false, false, false, S::Updated},
        // The club typed over is another shooter of the same name: not the
        // row's own shooter to update in place.
        {"same number, same name, other club",
         {.newStart = 7, .oldStart = 7, .name = "Ola", .loadedName = "Ola", .club = 4, .loadedClub = 3, .classNr = 1},
         A::Ask, 0, false, false, false, S::None},
        {"known name typed over another",
         {.newStart = 7, .oldStart = 7, .name = "Kari", .loadedName = "Ola", .club = 3, .loadedClub = 3, .known = 9},
         A::TakeKnown, 9, true, false, true, S::FoundKnown},
        {"known shooter chosen on an empty target",
         {.newStart = 9, .name = "Kari", .club = 3, .classNr = 1, .known = 9}, A::TakeKnown, 9, false, false, true,
         S::FoundKnown},
        {"the row's own shooter retyped in other letters",
         {.newStart = 9, .oldStart = 9, .name = "kari", .loadedName = "Kari", .club = 3, .loadedClub = 3, .known = 9},
         A::TakeKnown, 9, false, false, true, S::Saved},
        {"known name on a row whose number moved",
         {.newStart = 0, .oldStart = 7, .name = "Kari", .loadedName = "Ola", .club = 3, .loadedClub = 3, .known = 9},
         A::TakeKnown, 9, false, true, true, S::FoundKnown},
        {"known name without club is no known shooter",
         {.newStart = 7, .oldStart = 7, .name = "Kari", .loadedName = "Ola", .club = 0, .known = 9}, A::Ask, 0, false,
         false, false, S::None},
        {"another shooter's number", {.newStart = 12, .oldStart = 7, .name = "Ola", .loadedName = "Ola", .club = 4,
                                      .loadedClub = 3},
         A::Ask, 0, false, false, false, S::None},
        // A shooter picked by his number is that shooter, with or without a
        // club: no question, no second record of him.
        {"a club-less shooter picked by number", {.newStart = 12, .name = "Nils", .classNr = 2, .numberHolds = true},
         A::TakeKnown, 12, false, false, false, S::Saved},
        {"a shooter picked by number over another's entry",
         {.newStart = 12, .oldStart = 7, .name = "Nils", .loadedName = "Ola", .loadedClub = 3, .classNr = 2,
          .numberHolds = true},
         A::TakeKnown, 12, false, true, false, S::Saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto plan = PlanEntrySave(c.facts);
        EXPECT_EQ(plan.action, c.action);
        EXPECT_EQ(plan.startNr, c.startNr);
        EXPECT_EQ(plan.clearTyped, c.clearTyped);
        EXPECT_EQ(plan.clearLoaded, c.clearLoaded);
        EXPECT_EQ(plan.personAtLoaded, c.personAtLoaded);
        EXPECT_EQ(plan.status, c.status);
    }
}

// Start numbers are 32-bit: 40000 is a number like any other.
TEST(EntrySavePlan, TheAnswersToTheQuestion)
{
    const EntrySaveFacts facts{.newStart = 40000, .oldStart = 7, .name = "Ola", .loadedName = "Per", .club = 3,
                               .loadedClub = 3};
    struct Case {
        int answer;
        A action;
        int32_t startNr;
        bool clearLoaded, personAtLoaded;
        S status;
    };
    const Case cases[] = {
        {results::IDS_BUTTON_CHANGE, A::Change, 40000, false, true, S::Updated},
        {results::IDS_BUTTON_NEW, A::New, 0, true, false, S::SavedNew},
        {results::IDS_BUTTON_CANCEL, A::Cancel, 0, false, false, S::Cancelled},
        {0, A::Cancel, 0, false, false, S::Cancelled},  // Esc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto plan = AnswerEntrySave(facts, c.answer);
        EXPECT_EQ(plan.action, c.action);
        EXPECT_EQ(plan.startNr, c.startNr);
        EXPECT_EQ(plan.clearLoaded, c.clearLoaded);
        EXPECT_EQ(plan.personAtLoaded, c.personAtLoaded);
        EXPECT_EQ(plan.status, c.status);
    }
}

TEST(EntrySavePlan, RemarkBitsChangeOnlyWhereTheUserChangedThem)
{
    struct Case {
        uint32_t stored, loaded, edited, kept;
    };
    const Case cases[] = {
        {0x0, 0x0, 0x0, 0x0},
        {0x4, 0x0, 0x0, 0x4},     // the import set bit 2 after the row was loaded
        {0x4, 0x0, 0x1, 0x5},     // ... and the user ticked remark 1
        {0x5, 0x5, 0x4, 0x4},     // the user took remark 1 away
        {0x6, 0x2, 0x0, 0x4},     // both at once
        {0x8, 0x1, 0x1, 0x8},     // another computer took remark 1 away; the user left it alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.loaded << " " << c.edited);
        EXPECT_EQ(MergeRemarkBits(c.stored, c.loaded, c.edited), c.kept);
    }
}

}  // namespace entrysaveplantest
