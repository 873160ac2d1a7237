// The competition's code tables as the competition form checks and stores
// them, and its long texts in two 30-character pieces, on settings files of
// a test folder.
#include "TempFolder.h"

#include "foundation/files/BVConfig.h"
#include "results/data/CompetitionItems.h"
#include "results/changes/CodeTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace codetablestest {
namespace {

using namespace results;

// Classes Senior, Junior and Østlandet; categories A and B; the default
// remark codes DNF and WR.
class CodeTablesTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        ASSERT_EQ(comp.Open("Comp.bvc", 1), 0);
        for (const char* name : {"Senior", "Junior", "\xD8stlandet"})
            StoreCodeEntry(comp, CodeTable::Classes, 0, name, std::string(name) + " klasse");
        for (const char* letter : {"A", "B"})
            StoreCodeEntry(comp, CodeTable::Categories, 0, letter, "");
        StoreCodeEntry(comp, CodeTable::Remarks, 0, "DNF", "Fullførte ikke");
        StoreCodeEntry(comp, CodeTable::Remarks, 0, "WR", "Verdensrekord");
    }
    std::vector<std::string> Codes(CodeTable table)
    {
        std::vector<std::string> codes;
        for (const CodeEntry& e : ReadCodeTable(comp, table))
            codes.push_back(std::to_string(e.number) + " " + e.code);
        return codes;
    }

    CBVConfig comp;
};

TEST_F(CodeTablesTest, ANewOrChangedCodeIsCheckedAgainstTheOtherEntries)
{
    using T = CodeTable;
    using R = CodeRefusal;
    struct Case {
        T table;
        int number;  // 0: a new entry
        const char* code;
        R refusal;
    };
    const Case cases[] = {
        {T::Classes, 0, "", R::AskAgain},
        {T::Classes, 0, "senior", R::Duplicate},
        {T::Classes, 0, "\xF8STLANDET", R::Duplicate},  // the letter case of a Norwegian letter too
        {T::Classes, 0, "Veteran", R::None},
        {T::Classes, 2, "SENIOR", R::Duplicate},
        {T::Classes, 1, "SENIOR", R::None},  // its own name in other letters
        {T::Classes, 1, "", R::None},        // clearing removes it
        {T::Categories, 0, "AB", R::NotOneLetter},
        {T::Categories, 0, "", R::NotOneLetter},
        {T::Categories, 0, "a", R::Duplicate},
        {T::Categories, 0, "C", R::None},
        {T::Categories, 1, "CD", R::NotOneLetter},
        {T::Categories, 1, "b", R::Duplicate},
        {T::Categories, 1, "", R::None},
        {T::Remarks, 0, "", R::AskAgain},
        {T::Remarks, 0, "dnf", R::Duplicate},
        {T::Remarks, 0, "DSQ", R::None},
        // A changed remark code keeps its length, so the default codes can
        // have their descriptions changed.
        {T::Remarks, 1, "DNF", R::None},
        {T::Remarks, 1, "DNS", R::None},
        {T::Remarks, 2, "dnf", R::Duplicate},
        {T::Remarks, 2, "", R::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.table)) + " " + std::to_string(c.number) + " '" + c.code + "'");
        EXPECT_EQ(CheckCodeEntry(comp, c.table, c.number, c.code), c.refusal);
    }
}

TEST_F(CodeTablesTest, ARemovedEntryStaysHiddenAndItsNumberIsNotTakenAgain)
{
    EXPECT_EQ(StoreCodeEntry(comp, CodeTable::Classes, 1, "", "Senior klasse"), 1);
    EXPECT_EQ(Codes(CodeTable::Classes), (std::vector<std::string>{"2 Junior", "3 \xD8stlandet"}));
    // A removed name is free to be used again, under a new number.
    ASSERT_EQ(CheckCodeEntry(comp, CodeTable::Classes, 0, "Senior"), CodeRefusal::None);
    EXPECT_EQ(StoreCodeEntry(comp, CodeTable::Classes, 0, "Senior", "Ny"), 4);
    EXPECT_EQ(::ReadItem(comp, CompItems::kClassCount), 4);
    EXPECT_EQ(Codes(CodeTable::Classes), (std::vector<std::string>{"2 Junior", "3 \xD8stlandet", "4 Senior"}));

    // A changed default remark code keeps its code and gets its description.
    StoreCodeEntry(comp, CodeTable::Remarks, 1, "DNF", "Did not finish");
    EXPECT_EQ(::ReadItem(comp, CompItems::RemarkCode(1)), "DNF");
    EXPECT_EQ(::ReadItem(comp, CompItems::RemarkText(1)), "Did not finish");
    EXPECT_EQ(::ReadItem(comp, CompItems::kRemarkCount), 2);
}

TEST_F(CodeTablesTest, ALongTextIsTrimmedCutToSixtyAndSplitAfterThirty)
{
    const std::string thirty = "Sparebanken Vest og Hordaland ";  // ends in a blank
    ASSERT_EQ(thirty.size(), 30u);
    const std::string sixty = "Brevandi Skytterlag " + std::string(40, 'x');
    struct Case {
        const char* what;
        std::string typed;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"thirty, the last one kept inside", thirty + "AS", thirty, "AS"},
        {"exactly thirty", std::string(30, 'k'), std::string(30, 'k'), ""},
        {"thirty-one", std::string(31, 'k'), std::string(30, 'k'), "k"},
        {"sixty", sixty, sixty.substr(0, 30), sixty.substr(30)},
        {"blanks at both ends", "   " + sixty + "z   ", sixty.substr(0, 30), sixty.substr(30)},
        {"a short text empties the second key", " Felleskj\xF8pet ", "Felleskj\xF8pet", ""},
        {"nothing", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string stored = StoreSplitText(comp, CompItems::kJudges, c.typed);
        EXPECT_EQ(stored, c.first + c.second);
        EXPECT_EQ(::ReadItem(comp, ConfigTextItem{2, 1, 625, ""}), c.first);
        EXPECT_EQ(::ReadItem(comp, ConfigTextItem{2, 1, 626, ""}), c.second);
        EXPECT_EQ(ReadItem(comp, CompItems::kJudges), stored);
    }
}

}  // namespace
}  // namespace codetablestest
