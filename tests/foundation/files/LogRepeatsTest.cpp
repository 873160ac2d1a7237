#include "foundation/files/LogRepeats.h"

#include "foundation/files/BVLog.h"
#include "platform/system/Clock.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

namespace {

class LogRepeatsTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        clock.now = {2026, 5, 4, 10, 20, 30, 0, 1};
        clock.tick = 5000;
        platform::SetClock(&clock);
    }
    void TearDown() override { platform::SetClock(nullptr); }

    // The texts of the log's entries, in order.
    static std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        std::istringstream in(bvtest::TempFolder::Read("BVLog.txt"));
        for (std::string line; std::getline(in, line);) {
            size_t source = line.find(')');
            texts.push_back(line.substr(source + 2, line.size() - source - 3));  // without the CR
        }
        return texts;
    }

    platform::ManualClock clock;
    CBVLog log;
};

// A repeat (same place, level and text) within the period is counted; the
// next after it goes out with the count; anything else is written as ever.
TEST_F(LogRepeatsTest, ARepeatIsCountedAndWrittenWithItsCountAfterThePeriod)
{
    LogRepeats repeats(60000);
    {
        LogRepeatScope scope(repeats);
        for (int k = 0; k < 500; ++k) {
            log.Write("SerialLine.cpp", 12, 80, "Illegal event=%d in state=%d for Com%d", 1, 0, 1);
            clock.Advance(100);  // 50 s in all
        }
        log.Write("SerialLine.cpp", 12, 80, "Illegal event=%d in state=%d for Com%d", 3, 0, 1);  // another text
        log.Write("SerialLine.cpp", 13, 80, "Illegal event=1 in state=0 for Com1");              // another place
        log.Write("SerialLine.cpp", 12, 90, "Illegal event=1 in state=0 for Com1");              // another level
        clock.Advance(10000);
        clock.now.second = 40;
        log.Write("SerialLine.cpp", 12, 80, "Illegal event=1 in state=0 for Com1");
        log.Write("SerialLine.cpp", 12, 80, "Illegal event=1 in state=0 for Com1");
    }
    // Out of the scope nothing folds.
    log.Write("SerialLine.cpp", 13, 80, "Illegal event=1 in state=0 for Com1");
    const std::vector<std::string> expected = {
        "Illegal event=1 in state=0 for Com1",
        "Illegal event=3 in state=0 for Com1",
        "Illegal event=1 in state=0 for Com1",
        "Illegal event=1 in state=0 for Com1",
        "Illegal event=1 in state=0 for Com1 (500 times more since 10.20.30)",
        "Illegal event=1 in state=0 for Com1",
    };
    EXPECT_EQ(Texts(), expected);
    // The last repeat, not yet written, goes out when the memory ends.
    repeats.Flush();
    EXPECT_EQ(Texts().back(), "Illegal event=1 in state=0 for Com1 (1 time more since 10.20.40)");
    repeats.Flush();
    EXPECT_EQ(Texts().size(), expected.size() + 1);
}

// Entries below the threshold are never counted, and the count of a long
// text survives the log's cut.
TEST_F(LogRepeatsTest, TheThresholdHoldsAndACountSurvivesALongText)
{
    LogRepeats repeats;
    const std::string longText(300, 'x');
    {
        LogRepeatScope scope(repeats);
        log.Write("a.cpp", 1, 70, "below");
        log.Write("a.cpp", 2, 80, "%s", longText.c_str());
        log.Write("a.cpp", 2, 80, "%s", longText.c_str());
    }
    repeats.Flush();
    std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string(199, 'x'));
    const std::string tail = " (1 time more since 10.20.30)";
    ASSERT_EQ(texts[1].size(), 199u);
    EXPECT_EQ(texts[1].substr(199 - tail.size()), tail);
}

// Only the threads in a scope fold; a memory kept past its scopes (the
// range's name import, run on every file change) goes on counting in the
// next, and one that fills up writes the count of what it forgets.
TEST_F(LogRepeatsTest, OnlyScopedThreadsFoldAndAFullMemoryWritesWhatItForgets)
{
    LogRepeats repeats;
    {
        LogRepeatScope scope(repeats);
        log.Write("a.cpp", 1, 80, "folder gone");
        std::thread other([&] {
            for (int k = 0; k < 3; ++k)
                log.Write("a.cpp", 1, 80, "folder gone");
        });
        other.join();
    }
    {
        LogRepeatScope scope(repeats);
        log.Write("a.cpp", 1, 80, "folder gone");
        for (size_t k = 0; k < LogRepeats::kKept; ++k)
            log.Write("a.cpp", 2, 80, "entry %zu", k);
    }
    std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 4 + 1 + LogRepeats::kKept);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(texts[k], "folder gone");
    // The oldest is forgotten for the last new entry, and its count written first.
    EXPECT_EQ(texts[4 + LogRepeats::kKept - 1], "folder gone (1 time more since 10.20.30)");
    EXPECT_EQ(texts.back(), "entry 63");
}

}  // namespace
