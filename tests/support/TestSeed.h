#pragma once
// The seed of a test's random moments: drawn afresh each run, so that runs
// try other moments, or taken from BV_TEST_SEED to replay a failed run. Every
// failure of the test while the object lives names the seed and how to
// replay it.
//
//   BV_TEST_SEED=12345 build/test/tests/range_ui_tests --gtest_filter=KillStormTest.*
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace bvtest {

class TestSeed {
public:
    TestSeed() : m_value(Take()), m_trace(__FILE__, __LINE__, Replay(m_value)) {}
    TestSeed(const TestSeed&) = delete;
    TestSeed& operator=(const TestSeed&) = delete;

    uint32_t Value() const { return m_value; }

private:
    static uint32_t Take()
    {
        if (const char* given = std::getenv("BV_TEST_SEED"); given != nullptr && *given != '\0')
            return static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
        return std::random_device{}();
    }
    static std::string Replay(uint32_t seed)
    {
        return "seed " + std::to_string(seed) + " (BV_TEST_SEED=" + std::to_string(seed) + " draws the same moments)";
    }

    uint32_t m_value;
    testing::ScopedTrace m_trace;
};

}  // namespace bvtest
