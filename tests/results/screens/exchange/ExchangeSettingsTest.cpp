// What the exchange form decides without a window: which prefixes it
// stores, the interval it holds, the halves of the lane text and the pieces
// of the KME folder, and what a standing "Utveksle nå" waits for.
#include "results/screens/exchange/ExchangeSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace results;

// CheckPrefix reports Empty before any duplicate check, so the empty entry among the others never
// makes an empty field a Duplicate. Duplicates compare without letter case. Each exchange type has
// its own form: BV2000 a letter followed by a digit, Qnet only characters usable in a file name,
// and KME a team id.
TEST(ExchangePrefix, EachSystemTakesOnlyWhatItsFileNamesCanCarry)
{
    // The "7" here is what makes the KME case "7" a Duplicate while "8" is accepted.
    const std::vector<std::string> others{"H1", "", "7"};
    struct Case {
        const char* typed;
        int type;
        PrefixVerdict verdict;
    };
    const Case cases[] = {
        {"", kExchangeBv2000, PrefixVerdict::Empty},
        {"", kExchangeKmeType, PrefixVerdict::Empty},
        {"h1", kExchangeBv2000, PrefixVerdict::Duplicate},  // letter case aside
        {"H2", kExchangeBv2000, PrefixVerdict::Accepted},
        {"1", kExchangeBv2000, PrefixVerdict::Invalid},     // BV2000: a letter and a digit
        {"1A", kExchangeBv2000, PrefixVerdict::Invalid},
        {"AB", kExchangeBv2000, PrefixVerdict::Invalid},
        {"A:", kExchangeBv2000, PrefixVerdict::Invalid},
        {"A:", kExchangeQnet, PrefixVerdict::Invalid},      // would reach a file name
        {"\\1", kExchangeQnet, PrefixVerdict::Invalid},
        {"A ", kExchangeQnet, PrefixVerdict::Invalid},
        {"\xE6" "1", kExchangeQnet, PrefixVerdict::Invalid},   // no file name letter everywhere
        {"A", kExchangeQnet, PrefixVerdict::Accepted},
        {"12", kExchangeKmeType, PrefixVerdict::Accepted},  // a KME team id
        {"7", kExchangeKmeType, PrefixVerdict::Duplicate},
        {"8", kExchangeKmeType, PrefixVerdict::Accepted},
        {"8", kExchangeNoneType, PrefixVerdict::Accepted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPrefix(c.typed, c.type, others), c.verdict) << c.typed << " type " << c.type;
}

TEST(ExchangeInterval, IsHeldToWhatTheWorkerCanKeep)
{
    // HeldInterval clamps to 2..120: 0 and -5 become 2, 121 and 500 become 120, and values inside
    // are kept.
    const std::pair<int, int> cases[] = {{0, 2}, {-5, 2}, {1, 2}, {2, 2}, {15, 15}, {120, 120}, {121, 120}, {500, 120}};
    for (auto [typed, held] : cases)
        EXPECT_EQ(HeldInterval(typed), held) << typed;
}

TEST(ExchangeLaneText, IsTrimmedAndStoredAsThirtyAndTen)
{
    const std::string thirty(30, 'a');
    struct Case {
        std::string typed;
        std::string first;
        std::string second;
    };
    // SplitLaneText trims the text, keeps its first 30 characters in the first half and at most
    // the next 10 in the second. Of 30 a's and 15 b's, the last 5 b's are lost.
    const Case cases[] = {
        {thirty + "bcdef", thirty, "bcdef"},
        {thirty, thirty, ""},
        {"  Skyt  ", "Skyt", ""},
        {thirty + std::string(15, 'b'), thirty, std::string(10, 'b')},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const LaneText text = SplitLaneText(c.typed);
        EXPECT_EQ(text.first, c.first) << c.typed;
        EXPECT_EQ(text.second, c.second) << c.typed;
    }
}

TEST(ExchangeKmeFolder, NinePiecesOfThirtyAndATeamIdOnlyFrom1To99)
{
    std::string folder;
    // The letters repeat a to z, so each 30-character piece differs and a split at the wrong place
    // would show.
    for (int i = 0; i < 65; ++i)
        folder += static_cast<char>('a' + i % 26);
    // The surrounding spaces are trimmed, and 65 characters fill pieces of 30, 30 and 5, leaving
    // the rest empty.
    const FolderPieces pieces = SplitKmeFolder(" " + folder + " ");
    EXPECT_EQ(pieces[0], folder.substr(0, 30));
    EXPECT_EQ(pieces[1], folder.substr(30, 30));
    EXPECT_EQ(pieces[2], folder.substr(60));
    for (size_t k = 3; k < pieces.size(); ++k)
        EXPECT_EQ(pieces[k], "") << k;
    // 300 characters reach past nine pieces of 30, and the last piece is still filled to 30.
    const FolderPieces longest = SplitKmeFolder(std::string(300, 'x'));
    EXPECT_EQ(longest[8], std::string(30, 'x'));

    // KmeTeamId gives the number only for digit fields from 1 to 99; zero, "00", an empty field
    // and mixed text all give 0.
    const std::pair<const char*, int> ids[] = {{"7", 7},  {"99", 99}, {"0", 0},  {"00", 0},
                                               {"", 0},   {"H1", 0},  {"1A", 0}};
    for (auto [field, id] : ids)
        EXPECT_EQ(KmeTeamId(field), id) << field;
}

TEST(ExchangeStartScore, AValueThatNamesNoChoiceShowsTheFirst)
{
    // StartScoreIndex returns the index of the choice whose value matches: 99 is at index 1, 2 at
    // index 3, and 7 matches none and falls back to index 0.
    const std::vector<StartScoreChoice> choices{{"Ingen startsum", 0}, {"fra", 99}, {"Del 1", 1}, {"Del 2", 2}};
    EXPECT_EQ(StartScoreIndex(choices, 99), 1);
    EXPECT_EQ(StartScoreIndex(choices, 2), 3);
    EXPECT_EQ(StartScoreIndex(choices, 7), 0);
}

// Nobody reads in a competition that does not exchange, whoever asks; a
// computer out of the exchange waits for another one's reader.
TEST(ExchangeReadNow, WhatAStandingRequestWaitsFor)
{
    struct Case {
        bool asked, on, takesPart, reader;
        ReadNowWait wait;
    };
    // The checks run in order. Not asked gives None whatever else holds. A competition that does
    // not exchange gives CompetitionOff even with a reader. Next, a computer not taking part gives
    // NotHere, no reader yet gives Election, and otherwise Reader.
    const Case cases[] = {
        {false, true, true, true, ReadNowWait::None},
        {false, false, false, false, ReadNowWait::None},
        {true, false, false, false, ReadNowWait::CompetitionOff},
        {true, false, true, true, ReadNowWait::CompetitionOff},
        {true, true, false, false, ReadNowWait::NotHere},
        {true, true, true, false, ReadNowWait::Election},
        {true, true, true, true, ReadNowWait::Reader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << c.on << c.takesPart << c.reader);
        EXPECT_EQ(ReadNowWaitFor(c.asked, c.on, c.takesPart, c.reader), c.wait);
        // A wait text is empty exactly when there is nothing to wait for.
        EXPECT_EQ(ReadNowWaitText(c.wait, 34).empty(), c.wait == ReadNowWait::None);
    }
    // The seconds passed in, 34, appear in the election text.
    EXPECT_NE(ReadNowWaitText(ReadNowWait::Election, 34).find("ca. 34 sekunder"), std::string::npos);
}

}  // namespace
