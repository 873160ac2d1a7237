/*
 * Tests for CBVLog. Each entry is appended to BVLog.txt in the current folder as one CRLF line:
 * process id, clock time, level in two hex digits, the source's base name with its line number
 * padded to three digits, then the text. The threshold is 80 unless BVLog.ini sets one, text is
 * cut to 199 characters, and a log that cannot be written drops the entry without a word.
 */
#include "foundation/files/BVLog.h"
#include "platform/system/Clock.h"
#include "ScopedPlace.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

class BVLogTest : public bvtest::InTempFolder {
protected:
    // Each test's ManualClock is a local, so the clock must be reset to avoid leaving a pointer to
    // it once the test ends.
    void TearDown() override { platform::SetClock(nullptr); }
    static std::string LogText() { return bvtest::TempFolder::Read("BVLog.txt"); }
};

TEST_F(BVLogTest, LineCarriesPidTimeLevelSourceAndText)
{
    platform::ManualClock clock;
    // The seventh field shows as three-digit milliseconds: 12 becomes 012.
    clock.now = {2026, 3, 7, 9, 5, 4, 12, 6};
    platform::SetClock(&clock);
    CBVLog log;
    log.Write("C:\\src\\PC-lib\\BVFileEx.cpp", 93, 90, "Open(%s)=%d", ".\\Comp1\\Card.BVD", -7);
    char expected[200];
    snprintf(expected, sizeof expected, "%4d 2026.03.07 09.05.04.012 5A BVFileEx.cpp(093) Open(.\\Comp1\\Card.BVD)=-7\r\n",
             static_cast<int>(getpid()));
    EXPECT_EQ(LogText(), expected);
}

// A shot's coordinates in a line come out with a full stop wherever the
// user is, in both ways of writing an entry.
TEST_F(BVLogTest, DecimalsAreWrittenTheSystemsWayInEveryLanguage)
{
    CBVLog log;
    bvtest::InEveryPlace([&] {
        // The log is removed for each place, so each search sees only that place's lines.
        std::filesystem::remove("BVLog.txt");
        log.Write("OutsidePoll.cpp", 225, 80, "Shot[%d] X=%6.2f Y=%6.2f", 3, 12.5, -3.25);
        log.WriteF("OutsidePoll.cpp", 228, 80, "X=%.1f", 0.5);
        const std::string text = LogText();
        EXPECT_NE(text.find(" Shot[3] X= 12.50 Y= -3.25\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find(" X=0.5\r\n"), std::string::npos) << text;
    });
}

TEST_F(BVLogTest, DefaultThresholdIs80)
{
    CBVLog log;
    // The threshold is inclusive: 79 is dropped while 80 is kept and written as 50.
    log.Write("a.cpp", 1, 79, "dropped");
    log.Write("a.cpp", 2, 80, "kept");
    std::string text = LogText();
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    EXPECT_NE(text.find(" 50 a.cpp(002) kept\r\n"), std::string::npos);
}

TEST_F(BVLogTest, ThresholdComesFromTheIniFile)
{
    // Level=0 lets level 20 through, shown as 14.
    bvtest::TempFolder::Write("BVLog.ini", "[BVLog]\r\nLevel=0\r\n");
    CBVLog log;
    // A slashed path is cut to its base name too, and a four-digit line keeps all its digits.
    log.Write("src/foundation/files/BVFileEx.cpp", 1234, 20, "CacheVerify(%s)=1", "x");
    EXPECT_NE(LogText().find(" 14 BVFileEx.cpp(1234) CacheVerify(x)=1\r\n"), std::string::npos);
}

TEST_F(BVLogTest, LongTextsAreCutNotOverflowed)
{
    CBVLog log;
    std::string longText(1000, 'x');
    log.Write("a.cpp", 1, 90, "%s", longText.c_str());
    log.WriteF("a.cpp", 2, 90, "%s!", longText.c_str());
    std::string text = LogText();
    // Both ways of writing cut at 199 characters, so WriteF's trailing '!' is lost; the \r stays
    // because lines are split only on \n.
    std::regex line("^ *\\d+ \\S+ \\S+ 5A a\\.cpp\\(00\\d\\) x{199}\r$");
    size_t lines = 0, pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        EXPECT_TRUE(std::regex_match(text.substr(pos, end - pos), line)) << text.substr(pos, end - pos);
        pos = end + 1;
        ++lines;
    }
    EXPECT_EQ(lines, 2u);
}

TEST_F(BVLogTest, AnUnwritableLogLosesTheEntryQuietly)
{
    // A folder under the log's name makes opening the file fail.
    mkdir("BVLog.txt", 0777);  // a folder where the file should be
    CBVLog log;
    testing::internal::CaptureStderr();
    log.Write("a.cpp", 1, 90, "lost");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Nothing was put anywhere else: the folder stays empty and no other
    // file appears beside it.
    struct stat st {};
    ASSERT_EQ(stat("BVLog.txt", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(rmdir("BVLog.txt"), 0) << "the folder got something written into it";
    EXPECT_TRUE(std::filesystem::is_empty(".")) << "something was written beside the folder";
    // The entry is gone for good, and the log writes again once it can.
    log.Write("a.cpp", 2, 90, "next");
    std::string text = LogText();
    EXPECT_EQ(text.find("lost"), std::string::npos);
    EXPECT_NE(text.find(" a.cpp(002) next\r\n"), std::string::npos);
}
