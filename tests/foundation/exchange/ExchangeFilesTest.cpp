// The names and keys of the exchange folder's files, as each program spells
// them.
#include "foundation/exchange/ExchangeFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ExchangeFiles::Suffix;

TEST(ExchangeFilesTest, NamesAsEachProgramSpellsThem)
{
    // Each case keeps the built name as a std::string, so EXPECT_EQ compares text against the
    // literal rather than two pointers.
    struct Case {
        std::string name;
        const char* expected;
    };
    // The two numbers of a result file name fill three and two digits, so 1 and 3 give "00103".
    // Suffix::Upper changes only the letters after the prefix part, such as "txt" or the "s"
    // before ".007".
    const Case cases[] = {
        {ExchangeFiles::ResultFileName("H1", 1, 3), "H1R00103.txt"},
        {ExchangeFiles::ResultFileName("h1", 123, 45, Suffix::Upper), "h1R12345.TXT"},  // the prefix as stored
        {ExchangeFiles::ResultFileNameByStart("X9", 1234), "X9R01234.txt"},
        {ExchangeFiles::NameFileName(17), "N00017.txt"},
        {ExchangeFiles::NameFileName(99999, Suffix::Upper), "N99999.TXT"},
        {ExchangeFiles::SponsorFileName(), "Sponsor.txt"},
        {ExchangeFiles::SponsorFileName(Suffix::Upper), "Sponsor.TXT"},
        {ExchangeFiles::NameColumnFileName("Q1", 7), "Q1-XX-s.007"},
        {ExchangeFiles::NameColumnFileName("Q1", 7, Suffix::Upper), "Q1-XX-S.007"},
        {ExchangeFiles::SeriesKey(12) + ExchangeFiles::SeriesXKey(1) + ExchangeFiles::SeriesYKey(2) +
             ExchangeFiles::SeriesTimeKey(3),
         "Ser12X1Y2T3"},
        {ExchangeFiles::LaneTextKey(100), "Lane100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, c.expected);
}

TEST(ExchangeFilesTest, SeriesLineKeys)
{
    // Accepted keys are Ser, X, Y or T followed by digits, in either letter case.
    for (const char* key : {"Ser1", "ser28", "X5", "y10", "T3"})
        EXPECT_TRUE(ExchangeFiles::IsSeriesLineKey(key)) << key;
    // A bare prefix, a trailing letter or any longer word is rejected; streaming the key names the
    // one that failed.
    for (const char* key : {"Ser", "X", "StartNr", "Target", "X1a", "Serie1", "TargetID"})
        EXPECT_FALSE(ExchangeFiles::IsSeriesLineKey(key)) << key;
}

}  // namespace
