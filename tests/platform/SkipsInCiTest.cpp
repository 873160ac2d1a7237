// The test programs' own rule: a test that skips passes on a developer's
// machine that lacks a checker, and fails the program in a CI run, where
// scripts/deps.sh has installed everything. Run on this very program.
#include "ChildProgram.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The children's jobs, run only when asked for by name.
TEST(SkipsInCiChild, DISABLED_Skips) { GTEST_SKIP() << "as a test without its checker would"; }

TEST(SkipsInCiChild, DISABLED_LacksATool)
{
    if (!bvtest::HaveTool("bv-no-such-checker"))
        GTEST_SKIP() << "no bv-no-such-checker";
}

TEST(SkipsInCiChild, DISABLED_Passes) { EXPECT_TRUE(bvtest::HaveTool("sh")); }

class SkipsInCiTest : public bvtest::InTempFolder {};

TEST_F(SkipsInCiTest, ASkipFailsTheProgramOnlyWhereCiIsSet)
{
    struct Case {
        const char* test;
        const char* ci;
        int status;
        const char* said;  // in the output; nullptr for nothing
    } cases[] = {
        {"DISABLED_Skips", "", 0, nullptr},
        {"DISABLED_Skips", "0", 0, nullptr},
        {"DISABLED_Skips", "false", 0, nullptr},
        {"DISABLED_Skips", "true", 1, "SkipsInCiChild.DISABLED_Skips was skipped, and skips fail where CI is set"},
        {"DISABLED_Skips", "1", 1, "1 test(s) skipped in a CI run"},
        {"DISABLED_LacksATool", "", 0, nullptr},
        {"DISABLED_LacksATool", "true", 1, "bv-no-such-checker is not installed"},
        {"DISABLED_Passes", "true", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.test << " with CI=\"" << c.ci << "\"");
        bvtest::ChildProgram child(bvtest::ChildProgram::ThisProgramRunning(std::string("SkipsInCiChild.") + c.test),
                                   {std::string("CI=") + c.ci}, folder.File("out.txt"));
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.WaitForEnd(), c.status) << child.Output();
        if (c.said)
            EXPECT_NE(child.Output().find(c.said), std::string::npos) << child.Output();
    }
}

}  // namespace
