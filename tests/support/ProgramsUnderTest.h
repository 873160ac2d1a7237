#pragma once
// The programs a table of outside runs starts: this build's, or, with
// BV_PROGRAMS_UNDER_TEST set to another build folder of the same layout
// (range/, display/, remote/, tools/bvtool/), that build's, so that the
// rows that fail on an older build show what it did.
#include <cstdlib>
#include <string>

namespace bvtest {

// program: below the build folder, e.g. "range/BVLeder".
inline std::string ProgramUnderTest(const char* program)
{
    const char* other = std::getenv("BV_PROGRAMS_UNDER_TEST");
    return std::string(other != nullptr && *other != '\0' ? other : BV_BINARY_DIR) + "/" + program;
}

}  // namespace bvtest
