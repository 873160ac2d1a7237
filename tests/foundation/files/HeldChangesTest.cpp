#include "foundation/files/HeldChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// The file as the changes leave it, read through Overlay from a file of
// startLength bytes of 'f'.
std::string Seen(const CHeldChanges& held, int64_t startLength)
{
    std::string bytes(static_cast<size_t>(held.Length()), '\0');
    const size_t fromFile = static_cast<size_t>(std::min(startLength, held.Length()));
    std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(fromFile), 'f');
    held.Overlay(bytes.data(), 0, bytes.size(), fromFile);
    return bytes;
}

// Extents lie apart, neither overlapping nor touching, and none is empty.
void ExpectApart(const CHeldChanges& held)
{
    int64_t end = -1;
    for (const auto& [at, bytes] : held.Extents()) {
        EXPECT_GT(at, end) << "extent at " << at;
        EXPECT_FALSE(bytes.empty()) << "extent at " << at;
        end = at + static_cast<int64_t>(bytes.size());
    }
}

// Writes in any order read back as a plain copy of the file written the same
// way: records appended one after the other (grown in place), writes before,
// over and between others, one that bridges several.
TEST(HeldChangesTest, WritesReadBackAsAPlainCopyOfTheFile)
{
    struct Write {
        int64_t at;
        std::string bytes;
    };
    const struct {
        const char* what;
        std::vector<Write> writes;
        size_t extents;
    } cases[] = {
        {"appends", {{100, "aaaa"}, {104, "bbbb"}, {108, "cccc"}}, 1},
        {"appends from the file's end", {{16, "aaaa"}, {20, "bbbb"}}, 1},
        {"a write just before an extent", {{104, "bbbb"}, {100, "aaaa"}}, 1},
        {"a write inside one", {{100, "aaaaaaaa"}, {102, "xx"}}, 1},
        {"a write over the end of one", {{100, "aaaa"}, {102, "xxxxxx"}}, 1},
        {"a write bridging three", {{100, "aa"}, {104, "bb"}, {108, "cc"}, {101, "xxxxxxxx"}}, 1},
        {"a write from the head of one over the next", {{100, "aaaa"}, {106, "bb"}, {100, "xxxxxxx"}}, 1},
        {"writes apart", {{100, "aa"}, {104, "bb"}, {90, "cc"}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CHeldChanges held;
        held.Begin(16);
        std::string model(16, 'f');
        for (const Write& w : c.writes) {
            held.Write(w.at, w.bytes.data(), w.bytes.size());
            if (model.size() < static_cast<size_t>(w.at) + w.bytes.size())
                model.resize(static_cast<size_t>(w.at) + w.bytes.size(), '\0');
            model.replace(static_cast<size_t>(w.at), w.bytes.size(), w.bytes);
        }
        EXPECT_EQ(Seen(held, 16), model);
        EXPECT_EQ(held.Extents().size(), c.extents);
        ExpectApart(held);
    }

    // And many writes at random, appends among them, as a hold of an import
    // makes them.
    std::mt19937 random(2008);
    CHeldChanges held;
    held.Begin(4096);
    std::string model(4096, 'f');
    for (int i = 0; i < 3000; ++i) {
        const bool append = random() % 3 == 0;
        const int64_t at = append ? static_cast<int64_t>(model.size()) : static_cast<int64_t>(random() % 12000);
        const std::string bytes(1 + random() % 300, static_cast<char>('a' + i % 26));
        held.Write(at, bytes.data(), bytes.size());
        if (model.size() < static_cast<size_t>(at) + bytes.size())
            model.resize(static_cast<size_t>(at) + bytes.size(), '\0');
        model.replace(static_cast<size_t>(at), bytes.size(), bytes);
    }
    EXPECT_EQ(Seen(held, 4096), model);
    ExpectApart(held);
}

}  // namespace
