// The entries form on a competition made with bvtool, driven by row and
// column: what a row shows, and what each kind of save writes into the
// event's entries, the competition's shooters and the person register.
#include "tests/results/ui/forms/StartFormFixture.h"

#include "results/data/ResStrings.h"

#include <algorithm>

namespace startformtest {

using namespace results;
using Texts = std::vector<std::string>;

bool Has(const Texts& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(StartFormTest, ARowPerTargetWithTheEntryItHolds)
{
    F& f = Open();
    EXPECT_EQ(Grid().GetItemCount(), 6);
    EXPECT_EQ(Grid().m_rowCount, 6);
    const Texts headers{"Skive", "S.Nr", "Bib Nr", "Navn", "Forening", "Klasse", "Kateg.", "Bet.", "Start", "Merknader"};
    for (int c = 0; c < kEntryColumnCount; ++c)
        EXPECT_EQ(std::string(Grid().GetColumnHeader(c)), headers[static_cast<size_t>(c)]);
    const Texts first{"1", "1001", "", "Ola Nordmann", "Vang", "Senior", "", "", "", "F"};
    const Texts empty{"2", "0", "", "", "", "", "", "", "", ""};
    for (int c = 0; c < kEntryColumnCount; ++c) {
        EXPECT_EQ(f.CellText(0, c), first[static_cast<size_t>(c)]) << c;
        EXPECT_EQ(f.CellText(1, c), empty[static_cast<size_t>(c)]) << c;
    }
    EXPECT_EQ(f.CellText(2, kColName), "Per Hansen");
}

TEST_F(StartFormTest, ANewNameAndClubGetANewNumberInAllThreeRegisters)
{
    Open();
    EditRow(1, {Type{kColName, "nils berg"}, Choose{kColClub, 2}, Choose{kColClass, 2}});
    EXPECT_EQ(Status(), "Lagret nye data");
    const Registers r = ReadRegisters();
    EXPECT_TRUE(Has(r.entries, "1\t2\t1003\t2\t\t0\t0\t1\t0x0\t")) << testing::PrintToString(r.entries);
    EXPECT_TRUE(Has(r.shooters, "1003\tNils Berg\t2\t2\t\t")) << testing::PrintToString(r.shooters);
    EXPECT_TRUE(Has(r.persons, "3\tNils Berg\t2\tJunior\t")) << testing::PrintToString(r.persons);
    EXPECT_EQ(host.refreshes.back(), (std::pair<int, int>{FORMID_START, REFRESH_START}));
    // Past the numbers of the shooters bvtool made.
    EXPECT_EQ(form->CellText(1, kColStartNr), "1003");
    EXPECT_EQ(form->CellText(1, kColClub), "Lillehammer");
}

}  // namespace startformtest
