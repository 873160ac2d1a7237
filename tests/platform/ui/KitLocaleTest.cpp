// A program of the kit writes and reads numbers the system's way in every
// language its user runs it in. Qt's application object takes the user's
// locale as it is made, once a process; so each language gets a process of
// its own, this test program again, which makes the application object and
// then looks at the C library's own printf and strtod (which libraries
// call, a benchmark's flags among them).
#include "ChildProgram.h"
#include "QtApp.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kit_locale_test {

// The child's job, in the language its environment names.
TEST(KitLocaleTest, DISABLED_NumbersAfterTheApplicationStarts)
{
    bvtest::QtApp();
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 4.5);
    EXPECT_STREQ(text, "4.50");
    EXPECT_EQ(std::strtod("0.001", nullptr), 0.001);
    // The user's language stays for everything else.
    EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), std::getenv("LC_ALL"));
}

TEST(KitLocaleTest, TheApplicationObjectKeepsTheSystemsNumbersInEveryLanguage)
{
    bvtest::TempFolder folder;
    for (const char* locale : {"C.UTF-8", "nb_NO.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        bvtest::ChildProgram child(
            bvtest::ChildProgram::ThisProgramRunning("KitLocaleTest.DISABLED_NumbersAfterTheApplicationStarts"),
            {std::string("LC_ALL=") + locale}, folder.File("child.out"));
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.WaitForEnd(), 0) << child.Output();
        EXPECT_NE(child.Output().find("[  PASSED  ] 1 test."), std::string::npos) << child.Output();
    }
}

}  // namespace kit_locale_test
