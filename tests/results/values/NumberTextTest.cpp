// The value texts' numbers come out as printf writes them, for every
// format the value systems use and numbers of either sign and any size.
#include "results/values/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace number_text_test {

using results::values::NumberText;

std::string Printf(const char* format, int a, int b)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

TEST(NumberTextTest, WritesWhatPrintfWrites)
{
    const char* formats[] = {"%d",    "%d.%d", "X.%d",  "*.%d",   "5*%d",   "0*%d",   "%d.%02d",
                             "%3d.%d", " 10.%d", " 10*%d", "%d/%d", "%3d",   "%05d-%2d", "plain"};
    const int numbers[] = {0, 1, 5, 9, 10, 99, 100, 255, 999, 1000, 123456, INT_MAX, -1, -5, -10, -99, -1000, INT_MIN};
    for (const char* format : formats)
        for (int a : numbers)
            for (int b : numbers)
                EXPECT_EQ(NumberText(format, a, b), Printf(format, a, b)) << format << " " << a << " " << b;
}

TEST(NumberTextTest, OtherConversionsAreLeftToPrintf)
{
    EXPECT_EQ(NumberText("%x|%d", 255, 7), "ff|7");
    EXPECT_EQ(NumberText("100%%", 1, 2), "100%");
}

}  // namespace number_text_test
