// Cards typed by hand that the range's shots went over, as the office is
// told of them: the exchange log's entries since the last look, in one
// competition and across a switch to another, and the message.
#include "TempFolder.h"

#include "foundation/files/BVConfig.h"
#include "platform/system/Codepage.h"
#include "results/data/CompetitionItems.h"
#include "results/screens/results/OverwrittenCards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace overwrittencardstest {
namespace {

using namespace results;
using Cards = std::vector<OverwrittenCard>;

class OverwrittenCardsTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        for (const char* comp : {"Comp1", "Comp2"})
            std::filesystem::create_directories(comp);
    }
    // An entry as a worker writes it.
    static void Log(const std::string& folder, int messageId, int event, int relay, int target)
    {
        CExchLog log;
        ASSERT_EQ(log.Open(folder + "Exch.bvd"), -1);
        uint8_t kind = 0;
        const std::string text = ExchLogText(messageId, relay, target, kind);
        ASSERT_EQ(log.Append(kind, event, text), 0);
    }
    static void Clear(const std::string& folder)
    {
        CExchLog log;
        ASSERT_EQ(log.Open(folder + "Exch.bvd"), -1);
        ASSERT_EQ(log.Clear(), 0);
    }

    const std::string comp1 = ".\\Comp1\\";
    const std::string comp2 = ".\\Comp2\\";
};

TEST_F(OverwrittenCardsTest, OnlyEntriesWrittenSinceTheLastLookAreNews)
{
    COverwrittenCards watch;
    // No log yet: none is made by looking, and all of one made later is news.
    EXPECT_EQ(watch.NewEntries(comp1), Cards{});
    EXPECT_FALSE(std::filesystem::exists("Comp1/Exch.bvd"));
    Log(comp1, kLogReadSeveral, 1, 3, 1);
    Log(comp1, kLogTypedOverwritten, 1, 1, 7);
    Log(comp1, kLogValuesChanged, 1, 1, 8);
    EXPECT_EQ(watch.NewEntries(comp1), (Cards{{1, 1, 7}}));
    EXPECT_EQ(watch.NewEntries(comp1), Cards{});
    Log(comp1, kLogTypedOverwritten, 2, 3, 4);
    Log(comp1, kLogTypedOverwritten, 1, 1, 7);
    EXPECT_EQ(watch.NewEntries(comp1), (Cards{{2, 3, 4}, {1, 1, 7}}));
    // Emptied on the exchange tab: what comes after is news.
    Clear(comp1);
    EXPECT_EQ(watch.NewEntries(comp1), Cards{});
    Log(comp1, kLogTypedOverwritten, 1, 2, 2);
    EXPECT_EQ(watch.NewEntries(comp1), (Cards{{1, 2, 2}}));

    // Another competition opened: what its log held is old news, what
    // comes after its opening is not.
    Log(comp2, kLogTypedOverwritten, 1, 5, 5);
    watch.Follow(comp2);
    Log(comp2, kLogTypedOverwritten, 1, 6, 6);
    watch.Follow(comp2);
    EXPECT_EQ(watch.NewEntries(comp2), (Cards{{1, 6, 6}}));
    // And so is the first's, on the way back.
    Log(comp1, kLogTypedOverwritten, 1, 3, 3);
    EXPECT_EQ(watch.NewEntries(comp1), Cards{});
}

TEST_F(OverwrittenCardsTest, ARestoredLogIsOldNews)
{
    // The archive's log holds an entry told long ago; the office emptied the
    // log since, then restores the archive: the restore puts the archive's
    // folder in place of the competition's, or only its log.
    const struct {
        const char* name;
        bool logBeforeRestore;  // the competition had a log when the archive came back
        bool wholeFolder;
    } cases[] = {
        {"folder replaced, log emptied before", true, true},
        {"folder replaced, no log before", false, true},
        {"log replaced", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("Comp1");
        std::filesystem::remove_all("Archive");
        std::filesystem::create_directories("Archive");
        Log(".\\Archive\\", kLogTypedOverwritten, 1, 1, 7);
        std::filesystem::create_directories("Comp1");
        if (c.logBeforeRestore) {
            Log(comp1, kLogTypedOverwritten, 1, 1, 7);
            Clear(comp1);
        }
        COverwrittenCards watch;
        watch.Follow(comp1);
        EXPECT_EQ(watch.NewEntries(comp1), Cards{});
        if (c.wholeFolder) {
            std::filesystem::rename("Comp1", "Comp1.old");
            std::filesystem::rename("Archive", "Comp1");
        } else {
            std::filesystem::rename("Archive/Exch.bvd", "Comp1/Exch.bvd");
        }
        EXPECT_EQ(watch.NewEntries(comp1), Cards{});
        // What a worker writes afterwards is news again.
        Log(comp1, kLogTypedOverwritten, 1, 2, 3);
        EXPECT_EQ(watch.NewEntries(comp1), (Cards{{1, 2, 3}}));
        std::filesystem::remove_all("Comp1.old");
    }
}

TEST_F(OverwrittenCardsTest, TheMessageNamesTheCardsByEventRelayAndTarget)
{
    CBVConfig comp;
    ASSERT_EQ(comp.Open(comp1 + "Comp.bvc", 1), 0);
    ASSERT_EQ(::WriteItem(comp, CompItems::EventName(1), std::string("Bane")), 0);
    ASSERT_EQ(::WriteItem(comp, CompItems::EventName(2), platform::Ansi("Felt på Øst")), 0);
    const std::string two = COverwrittenCards::Message({{1, 1, 7}, {2, 12, 3}}, comp);
    EXPECT_NE(two.find("\nBane, lag 1 skive 7\n"), std::string::npos) << two;
    EXPECT_NE(two.find(platform::Ansi("\nFelt på Øst, lag 12 skive 3\n")), std::string::npos) << two;

    // A long run is shown in part; the exchange tab lists them all.
    Cards many;
    for (int t = 1; t <= 12; ++t)
        many.push_back({1, 1, t});
    const std::string shown = COverwrittenCards::Message(many, comp);
    EXPECT_NE(shown.find("lag 1 skive 10\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("lag 1 skive 11"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Utveksling"), std::string::npos) << shown;
}

}  // namespace
}  // namespace overwrittencardstest
