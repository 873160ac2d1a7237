#include "platform/ui/draw/RunPacking.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

using platform::PackRuns;

namespace {

std::vector<unsigned char> Unpacked(const std::vector<unsigned char>& packed, size_t size)
{
    std::vector<unsigned char> out(size + 1);
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &length, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    out.resize(length);
    return out;
}

// A run of `length` bytes of value after a different byte, and a tail.
std::vector<unsigned char> RunBetween(size_t length, unsigned char value)
{
    std::vector<unsigned char> bytes{static_cast<unsigned char>(value ^ 1)};
    bytes.insert(bytes.end(), length, value);
    bytes.push_back(static_cast<unsigned char>(value ^ 2));
    return bytes;
}

}  // namespace

// Every stream unpacks to its bytes again, its check sum (counted a run at
// a time) matching: runs about the lengths where one copy no longer holds
// them (258) or leaves a piece too short for a copy, and about the sum's
// modulus (65521) and twice it, runs from the first byte on, every byte
// value (the fixed codes' lengths change at 144 and 256), more than a
// million bytes without a run, megabytes with and without runs, and nothing
// at all.
TEST(RunPackingTest, EveryStreamUnpacksToItsBytes)
{
    std::vector<std::pair<std::string, std::vector<unsigned char>>> cases;
    for (size_t length : {0, 1, 2, 3, 4, 10, 11, 257, 258, 259, 260, 261, 262, 515, 516, 517, 518, 519, 5000, 65520,
                          65521, 65522, 131041, 131042, 131043})
        for (unsigned char value : {0x00, 0x8F, 0x90, 0xFF})
            cases.push_back({"run of " + std::to_string(length) + " x " + std::to_string(value), RunBetween(length, value)});
    cases.push_back({"nothing", {}});
    cases.push_back({"one byte", {0xFF}});
    cases.push_back({"all white from the start", std::vector<unsigned char>(100000, 0xFF)});
    std::vector<unsigned char> values;
    for (int v = 0; v < 256; ++v)
        values.push_back(static_cast<unsigned char>(v));
    cases.push_back({"every value once", values});
    std::vector<unsigned char> noRuns(1100000);
    for (size_t i = 0; i < noRuns.size(); ++i)
        noRuns[i] = static_cast<unsigned char>(i * 7 % 251 + 2);
    cases.push_back({"a million bytes without a run", noRuns});
    std::vector<unsigned char> noise(70000);
    uint32_t seed = 12345;
    for (unsigned char& b : noise) {
        seed = seed * 1103515245u + 12345u;
        // Mostly white, now and then a grey of a stroke's edge or a short run.
        b = (seed >> 16) % 7 == 0 ? static_cast<unsigned char>(seed >> 8) : 0xFF;
    }
    cases.push_back({"a sheet's noise", noise});
    // The sums are brought down to the modulus only every few megabytes:
    // noise past that more than once, then a run longer than all of it.
    std::vector<unsigned char> megabytes;
    while (megabytes.size() < 9'000'000)
        megabytes.insert(megabytes.end(), noise.begin(), noise.end());
    megabytes.insert(megabytes.end(), 5'000'000, 0xFE);
    megabytes.push_back(0x01);
    cases.push_back({"megabytes of noise, then a longer run", megabytes});

    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::vector<unsigned char> packed;
        PackRuns(bytes.data(), bytes.size(), packed);
        EXPECT_EQ(Unpacked(packed, bytes.size()), bytes);
    }
}

// A white sheet of a card picture's size packs to a small part of itself.
TEST(RunPackingTest, LongRunsPackSmall)
{
    const std::vector<unsigned char> white(800 * 1130, 0xFF);
    std::vector<unsigned char> packed;
    PackRuns(white.data(), white.size(), packed);
    EXPECT_LT(packed.size(), white.size() / 100);
    EXPECT_EQ(Unpacked(packed, white.size()), white);
}
