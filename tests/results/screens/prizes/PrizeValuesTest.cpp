// What the prize forms read from typed amounts and shares.
#include "results/screens/prizes/PrizeValues.h"

#include <gtest/gtest.h>

#include <string>

namespace results {
namespace prizevaluestest {

// Each typed text is read to hundredths and that number is shown back. A comma or a point marks
// the decimals and surrounding spaces are skipped. A third decimal is dropped, not rounded, so
// 12,349 gives 1234. Text without a number reads as zero.
TEST(PrizeValuesTest, AmountsAreReadInHundredthsAndShownWithTwoDecimals)
{
    struct Case {
        const char* typed;
        int hundredths;
        const char* shown;
    };
    const Case cases[] = {
        {"150,5", 15050, "150.50"},
        {"150.5", 15050, "150.50"},
        {"  200 ", 20000, "200.00"},
        {"0,05", 5, "0.05"},
        {"12,349", 1234, "12.34"},
        {"kr", 0, "0.00"},
        {"", 0, "0.00"},
        {"-1,5", -150, "-1.50"},
        // Only the first 30 characters are read: the decimals beyond are lost.
        {"000000000000000000000000000012,75", 1200, "12.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ParseAmount(c.typed), c.hundredths);
        EXPECT_EQ(AmountText(c.hundredths), c.shown);
    }
}

// Only the numbers and the slash between them stay. "/4" gets a 0 numerator, text with no number
// gives "0", and "3 av 4" keeps just 3 because no slash follows it.
TEST(PrizeValuesTest, SharesKeepTheirNumbersOnly)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"1 / 3", "1/3"}, {"5", "5"},   {"ingen", "0"},  {"", "0"},
        {" 2/ 7 ", "2/7"}, {"/4", "0/4"}, {"1/3 av", "1/3"}, {"3 av 4", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareText(c.typed), c.stored) << c.typed;
}

}  // namespace prizevaluestest
}  // namespace results
