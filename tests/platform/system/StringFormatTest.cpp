// Formatted texts come out whole at every length, around the room the
// short ones are formatted in.
#include "platform/system/StringFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace string_format_test {

TEST(StringFormatTest, TextsOfEveryLengthComeOutWhole)
{
    EXPECT_EQ(platform::StringFormat("%d", -42), "-42");
    EXPECT_EQ(platform::StringFormat("%3d.%d", 9, 5), "  9.5");
    EXPECT_EQ(platform::StringFormat("%s", ""), "");
    for (size_t length : {1u, 254u, 255u, 256u, 257u, 1000u, 70000u}) {
        const std::string text(length, 'x');
        const std::string made = platform::StringFormat("<%s>", text.c_str());
        EXPECT_EQ(made, "<" + text + ">") << length;
        EXPECT_EQ(made.size(), length + 2) << length;
    }
}

}  // namespace string_format_test
