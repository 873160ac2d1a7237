// Two worker processes on one competition, the reader killed at random
// moments while it imports a relay the range control has just rewritten.
// The one that takes over has been the reader before (it stepped down while
// the other one read), so it holds its events as handled: every card must
// still end up with the shots of its file.
#include "RunCommand.h"
#include "TempFolder.h"
#include "TestSeed.h"
#include "Eventually.h"
#include "foundation/files/BVIniFile.h"
#include "tests/results/exchange/ResultCardFiles.h"
#include "tests/results/exchange/WorkerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using bvtest::Eventually;
using bvtest::WorkerProcess;

constexpr int kTargets = 30;
constexpr int kRounds = 20;
// A job every 21 passes of 2 ms: an election of 8 quiet passes and 2 of
// claim takes about half a second.
constexpr const char* kPassMs = "2";

class WorkerTakeoverTest : public bvtest::InTempFolder {
protected:
    void SetUp() override { std::filesystem::create_directories("res"); }

    // Ser1 of target t in a round, three values a card can hold.
    static std::string RoundValues(int round, int t)
    {
        const int v = (round * 31 + t * 7) % 90;
        return std::to_string(v) + " " + std::to_string(v + 1) + " " + std::to_string(v + 2);
    }

    static void RangeWritesRound(int round)
    {
        for (int t = 1; t <= kTargets; ++t) {
            char name[48];
            std::snprintf(name, sizeof name, ".\\res\\BV\\H1R001%02d.TXT", t);
            CBVIniFile ini;
            ini.PutString("Res", "Ser1", RoundValues(round, t));
            ASSERT_EQ(ini.Write(name), 0);
        }
    }

    // Series 1 of every target of relay 1 as the screens would read it now.
    static std::vector<std::string> Cards()
    {
        bvtest::ResultCardFiles files(".\\res\\Comp1\\", 1);
        results::CDataRes& card = files.card;
        std::vector<std::string> cards;
        for (int t = 1; t <= kTargets; ++t) {
            card.LoadCard(1, t);
            std::string values;
            for (int k = 1; k <= 3; ++k)
                values += (k > 1 ? " " : "") + std::to_string(card.GetShotValue(1, k));
            cards.push_back(values);
        }
        return cards;
    }

    static std::vector<std::string> Expected(int round)
    {
        std::vector<std::string> cards;
        for (int t = 1; t <= kTargets; ++t)
            cards.push_back(RoundValues(round, t));
        return cards;
    }

    // As Eventually, looking every millisecond: the moments this test
    // acts on last a few milliseconds.
    static bool AtOnce(const std::function<bool()>& test)
    {
        for (int waited = 0; waited < bvtest::kPatienceMs; ++waited) {
            if (test())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // When the result file was last written: its first card of a round moves it.
    static std::filesystem::file_time_type ResultsWritten()
    {
        std::error_code ec;
        return std::filesystem::last_write_time("res/Comp1/Res1.bvd", ec);
    }

    std::unique_ptr<WorkerProcess> Start()
    {
        return std::make_unique<WorkerProcess>("w" + std::to_string(++m_started) + ".out", kPassMs);
    }

    int m_started = 0;
};

TEST_F(WorkerTakeoverTest, EveryCardHoldsItsFileAfterRandomKillsOfTheReader)
{
    bvtest::RunSteps({{"res comp res 1 --exch-on 1 --interval 1"},
                      {"res event res 1 --series 3:3 --exch 1 --prefix H1 --targets 1-" + std::to_string(kTargets)}});
    RangeWritesRound(0);
    std::unique_ptr<WorkerProcess> reader = Start(), other = Start();
    ASSERT_TRUE(Eventually([&] { return reader->Role() == "reader" || other->Role() == "reader"; }));
    if (other->Role() == "reader")
        std::swap(reader, other);
    ASSERT_TRUE(Eventually([&] { return Cards() == Expected(0); }));

    const bvtest::TestSeed seed;
    std::mt19937 random(seed.Value());
    int right = 0, midImport = 0;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // The reader stalls; the other one takes over, and the stalled one
        // steps down when it goes on: a passive worker that was the reader.
        // A stall within a file's lock would hold the other one up, so the
        // reader is stopped right after a pass, while it sleeps the next 20.
        const size_t passes = reader->Passes().size();
        ASSERT_TRUE(AtOnce([&] { return reader->Passes().size() > passes; }));
        reader->Signal(SIGSTOP);
        ASSERT_TRUE(Eventually([&] { return other->Role() == "reader"; }));
        reader->Signal(SIGCONT);
        ASSERT_TRUE(Eventually([&] { return reader->Role() == "passive"; }));
        std::swap(reader, other);

        // The range control rewrites the relay; the reader dies somewhere in
        // its import of it, after its first card.
        const auto stamp = ResultsWritten();
        RangeWritesRound(round);
        ASSERT_TRUE(AtOnce([&] { return ResultsWritten() != stamp; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 20)(random)));
        reader->Stop(SIGKILL);
        const std::vector<std::string> atKill = Cards(), expected = Expected(round);
        int done = 0;
        for (int t = 0; t < kTargets; ++t)
            done += atKill[static_cast<size_t>(t)] == expected[static_cast<size_t>(t)];
        midImport += done < kTargets;

        // The one that read before takes over and brings every card up to the files.
        EXPECT_TRUE(Eventually([&] { return other->Role() == "reader"; }));
        if (Eventually([&] { return Cards() == expected; }))
            ++right;
        else
            ADD_FAILURE() << "cards after the takeover differ from the files";
        reader = Start();
        std::swap(reader, other);
    }
    EXPECT_EQ(right, kRounds);
    // How many kills caught the reader with part of the relay stored: the
    // case this test is about (most of them, on any machine).
    RecordProperty("killed_mid_import", midImport);
    EXPECT_GT(midImport, 0);
}

}  // namespace
