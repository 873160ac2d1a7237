#pragma once
// Permissions do not bind the super-user: a test of what a file of mode 0444
// does to the programs, run as root, runs itself again as the user nobody
// (setpriv), whom such a file binds as it binds any user.
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace bvtest {

// True when the test ran again as nobody, that run's outcome the test's;
// the caller then returns. False when the test runs as an ordinary user.
// The run starts in the root folder: nobody may not enter the test's own.
inline bool RanAgainAsNobody()
{
    if (geteuid() != 0)
        return false;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    int status = -1;
    const std::string out =
        // Not from the test's folder, which the user nobody may not enter
        // (the run makes a folder of its own), and with a runtime folder of
        // its own for the programs it starts: the test's home is root's.
        RunCommand("cd / && setpriv --reuid=65534 --regid=65534 --clear-groups sh -c "
                   "'d=$(mktemp -d) && XDG_RUNTIME_DIR=$d \"$0\" \"$@\"; s=$?; rm -rf \"$d\"; exit $s' '" +
                       std::filesystem::read_symlink("/proc/self/exe").string() + "' --gtest_filter='" +
                       test->test_suite_name() + "." + test->name() + "' 2>&1",
                   &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    return true;
}

}  // namespace bvtest
