// Numbers are written and read the system's way, a full stop before the
// decimals and no grouping, in every zone and language a user may run in,
// whatever state the process's locale is in; a program's start puts the C
// library's numbers back and leaves the user's character set.
#include "ScopedPlace.h"

#include "platform/system/Numbers.h"
#include "platform/system/StringFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace numbers_test {

TEST(NumbersTest, WrittenWithAFullStopWhereverTheUserIs)
{
    bvtest::InEveryPlace([] {
        EXPECT_EQ(platform::StringFormat("%5.2fmm", 4.5), " 4.50mm");
        EXPECT_EQ(platform::StringFormat("%6.2f\xB0" "C", 23.25), " 23.25\xB0" "C");
        EXPECT_EQ(platform::StringFormat("X=%6.2f Y=%6.2f", 12.5, -3.25), "X= 12.50 Y= -3.25");
        EXPECT_EQ(platform::StringFormat("%g", 0.001), "0.001");
        EXPECT_EQ(platform::StringFormat("%d", 1234567), "1234567");
    });
}

TEST(NumbersTest, ReadWithAFullStopWhereverTheUserIs)
{
    struct Case {
        const char* text;
        double value;
        size_t used;
    };
    const Case cases[] = {
        {"12.5", 12.5, 4},  {" -3.25", -3.25, 6}, {"+0.001", 0.001, 6}, {"1e3mm", 1000, 3},
        {"4,50", 4, 1},     // a comma ends the number: callers that take one turn it first
        {"mm", 0, 0},       {"", 0, 0},
    };
    bvtest::InEveryPlace([&] {
        for (const Case& c : cases) {
            size_t used = 99;
            EXPECT_DOUBLE_EQ(platform::ParseNumber(c.text, &used), c.value) << '"' << c.text << '"';
            EXPECT_EQ(used, c.used) << '"' << c.text << '"';
        }
    });
}

// What a program's start does after Qt took the user's locale: the C
// library's own printf and strtod, which libraries call, write and read
// the system's numbers again; the character set stays the user's.
TEST(NumbersTest, AProgramsStartPutsBackTheNumbersOnly)
{
    bvtest::InEveryPlace([] {
        const std::string characters = std::setlocale(LC_CTYPE, nullptr);
        platform::KeepSystemNumberRules();
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", 4.5);
        EXPECT_STREQ(text, "4.50");
        EXPECT_EQ(std::strtod("0.001", nullptr), 0.001);
        EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), characters);
    });
}

}  // namespace numbers_test
