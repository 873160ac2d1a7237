#pragma once
// The test process's peak memory, as the kernel counts it: started again
// from what the process holds now, then read after the work measured. Linux
// keeps the peak in /proc/self/status (VmHWM); writing 5 to
// /proc/self/clear_refs sets it back to the present size (VmRSS).
//
// The tests run with AddressSanitizer, which holds freed memory back for a
// while (its quarantine, up to 256 MB) where a program without it reuses the
// memory at once: a peak measured under it says little of what the code
// keeps. A test measures in a child of the test program, the same test run
// again with the quarantine off.
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bvtest {

// A line "Name:   1234 kB" of /proc/self/status, in kB; -1 when missing.
inline long StatusKilobytes(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name + ":", 0) == 0)
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

// False where the system does not let the peak be set back.
inline bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return clear.good() && StatusKilobytes("VmHWM") >= 0;
}

inline long PeakMemoryKilobytes() { return StatusKilobytes("VmHWM"); }
inline long MemoryKilobytes() { return StatusKilobytes("VmRSS"); }

// Set in the child that measures.
inline bool InMeasuringChild() { return std::getenv("BV_MEASURING_CHILD") != nullptr; }

// Runs the test that calls it again, alone, in a child with the quarantine
// off; gives the value the child printed as "NAME=<number>" on its standard
// output, -1 when it printed none. `exitCode` gets the child's status.
inline long MeasureInChild(const std::string& name, int* exitCode)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string command = "BV_MEASURING_CHILD=1 ASAN_OPTIONS='" + std::string(options ? options : "") +
                                (options && *options ? ":" : "") + "quarantine_size_mb=0' '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() + "' --gtest_filter='" +
                                test->test_suite_name() + "." + test->name() + "' 2>&1";
    const std::string out = RunCommand(command, exitCode);
    const size_t at = out.find(name + "=");
    if (exitCode && *exitCode != 0)
        ADD_FAILURE() << out;
    return at == std::string::npos ? -1 : std::atol(out.c_str() + at + name.size() + 1);
}

// The parent's half of a test that measures an import in a child: runs the
// test again in the child, records the peak growth it printed as
// "peak_growth_kB=<number>", and checks it stayed below the file's size
// (limitKb). True in the parent, which is then done; false in the child,
// which goes on to do the work and print its growth.
inline bool PeakGrowthCheckedInChild(long limitKb)
{
    if (InMeasuringChild())
        return false;
    int status = -1;
    const long grown = MeasureInChild("peak_growth_kB", &status);
    testing::Test::RecordProperty("peak_growth_kB", static_cast<int>(grown));
    EXPECT_EQ(status, 0);
    EXPECT_GT(grown, 0);
    // A few megabytes whatever the file's size: what the program's files
    // and first reads take, not the file.
    EXPECT_LT(grown, limitKb) << grown << " kB for a file of " << limitKb << " kB";
    return true;
}

}  // namespace bvtest
