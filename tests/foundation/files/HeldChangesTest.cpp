// The changes held under a lock against a plain copy of the file's bytes:
// whatever the order of writes (records added one after the other, as an
// import adds thousands in one hold, rewritten in place, writes spanning or
// touching others, before the first) and cuts, the changes laid over the
// file give the copy's bytes, and the extents never overlap or touch.
#include "foundation/files/HeldChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace {

struct Model {
    std::string file;  // the file as the hold began
    std::string now;   // as the changes leave it
    CHeldChanges held;

    explicit Model(std::string bytes) : file(bytes), now(std::move(bytes)) { held.Begin(static_cast<int64_t>(file.size())); }

    void Write(size_t at, const std::string& bytes)
    {
        if (now.size() < at + bytes.size())
            now.resize(at + bytes.size(), '\0');
        now.replace(at, bytes.size(), bytes);
        held.Write(static_cast<int64_t>(at), bytes.data(), bytes.size());
    }
    void Cut(size_t length)
    {
        now.resize(length, '\0');
        held.Cut(static_cast<int64_t>(length));
    }

    void ExpectSame(const std::string& step) const
    {
        ASSERT_EQ(held.Length(), static_cast<int64_t>(now.size())) << step;
        std::string seen = file;
        seen.resize(std::max(file.size(), now.size()), '\0');
        held.Overlay(seen.data(), 0, seen.size(), file.size());
        seen.resize(now.size());
        ASSERT_EQ(seen, now) << step;
        int64_t end = -1;
        for (const auto& [start, bytes] : held.Extents()) {
            ASSERT_FALSE(bytes.empty()) << step;
            ASSERT_GT(start, end) << step << ": extents overlap or touch";
            end = start + static_cast<int64_t>(bytes.size());
        }
    }
};

std::string Bytes(std::mt19937& random, size_t length)
{
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = static_cast<char>('a' + random() % 26);
    return bytes;
}

TEST(HeldChangesTest, ChangesLaidOverTheFileGiveItsBytes)
{
    constexpr size_t kRecord = 36;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        Model m(Bytes(random, 16 + kRecord * (random() % 8)));
        for (int step = 0; step < 400; ++step) {
            const unsigned kind = random() % 10;
            const size_t size = m.now.size();
            if (kind < 5) {  // a record added at the end
                m.Write(size, Bytes(random, kRecord));
            } else if (kind < 7 && size > 0) {  // a part rewritten in place
                const size_t at = random() % size;
                m.Write(at, Bytes(random, 1 + random() % std::min<size_t>(size - at, 2 * kRecord)));
            } else if (kind < 9) {  // anywhere, past the end too
                m.Write(random() % (size + 2 * kRecord), Bytes(random, 1 + random() % (3 * kRecord)));
            } else {  // cut shorter or longer
                m.Cut(random() % (size + kRecord + 1));
            }
            m.ExpectSame("seed " + std::to_string(seed) + " step " + std::to_string(step));
            if (HasFatalFailure())
                return;
        }
    }
}

// Records added one after the other stay one extent: the hold keeps the
// bytes once, however many records it holds.
TEST(HeldChangesTest, RecordsAddedAtTheEndStayOneExtent)
{
    Model m(std::string(16, 'h'));
    for (int k = 0; k < 1000; ++k)
        m.Write(m.now.size(), std::string(36, static_cast<char>('a' + k % 26)));
    m.Write(16 + 36 * 500 + 4, "rewritten");
    m.ExpectSame("1,000 records");
    ASSERT_EQ(m.held.Extents().size(), 1u);
    EXPECT_EQ(m.held.Extents().begin()->first, 16);
    EXPECT_EQ(m.held.Extents().begin()->second.size(), 36u * 1000);
}

}  // namespace
