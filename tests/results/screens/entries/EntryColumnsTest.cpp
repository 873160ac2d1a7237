// The start list's columns under the event's start-number setting, the
// texts of a row's cells, and how long a status text stays.
#include "results/screens/entries/EntryBuffer.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/screens/entries/EntryStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace entrycolumnstest {

using namespace results;

// Mode 0 hides the bib, mode 1 hides the start number, and any other value, 2 or -1, shows both. A
// hidden column has width 0 and skip set. A shown number column has width 50.
TEST(EntryColumns, TheStartNumberSettingHidesOneNumberColumn)
{
    struct Case {
        int mode;
        ShownColumn startNr, bib;
    };
    const Case cases[] = {
        {0, {50, false}, {0, true}},
        {1, {0, true}, {50, false}},
        {2, {50, false}, {50, false}},
        {-1, {50, false}, {50, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const ShownColumn startNr = ShowColumn(kColStartNr, c.mode);
        const ShownColumn bib = ShowColumn(kColBib, c.mode);
        EXPECT_EQ(startNr.width, c.startNr.width);
        EXPECT_EQ(startNr.skip, c.startNr.skip);
        EXPECT_EQ(bib.width, c.bib.width);
        EXPECT_EQ(bib.skip, c.bib.skip);
        // The name column is 160 wide whatever the mode.
        EXPECT_EQ(ShowColumn(kColName, c.mode).width, 160);
    }
}

TEST(EntryColumns, CellTexts)
{
    // 32768 is past what sixteen bits hold as a signed value, so the start number is not cut down.
    // paid is in hundredths and startScore in tenths.
    const EntryRowValues row{.target = 7,
                             .startNr = 32768,
                             .bib = "B12",
                             .name = "Ola Nordmann",
                             .clubName = "Vang",
                             .className = "Senior",
                             .category = "AB",
                             .paid = 12550,
                             .startScore = 975,
                             .remarks = "D,F"};
    const std::vector<std::string> texts{"7", "32768", "B12", "Ola Nordmann", "Vang", "Senior", "AB",
                                         "125.50", "97.5", "D,F"};
    // Texts are checked by column index, in the order target, start number, bib, name, club,
    // class, category, paid, start score, remarks.
    for (int c = 0; c < kEntryColumnCount; ++c)
        EXPECT_EQ(EntryCellText(row, c), texts[static_cast<size_t>(c)]) << c;
    // Paid and start score left at their defaults show nothing, while the start number still shows
    // "0".
    EXPECT_EQ(EntryCellText({.target = 3}, kColPaid), "");
    EXPECT_EQ(EntryCellText({.target = 3}, kColStartScore), "");
    EXPECT_EQ(EntryCellText({.target = 3}, kColStartNr), "0");
    // The minus sign stays when the whole part is zero.
    EXPECT_EQ(ScaledText(-5, 2), "-0.05");
    EXPECT_EQ(ScaledText(-15, 1), "-1.5");
    EXPECT_EQ(ScaledText(0, 2), "0.00");
}

// Shown, the text outlives two row changes and goes with the third.
TEST(EntryColumns, AStatusTextStaysOverTwoRowChanges)
{
    StatusCountdown status;
    // With nothing shown yet, Tick already reports the text gone.
    EXPECT_TRUE(status.Tick());
    status.Shown();
    EXPECT_FALSE(status.Tick());
    EXPECT_FALSE(status.Tick());
    EXPECT_TRUE(status.Tick());
    // Once gone, it stays gone on later ticks.
    EXPECT_TRUE(status.Tick());
}

}  // namespace entrycolumnstest
