// The import half of an exchange run: the range control's result files, the
// Q-NET line files and the KME system's result file onto the cards and
// entries, with the relay flags, the log and the settings the run writes.
#include "tests/results/ExchangeFixture.h"
#include "platform/files/ArchiveFlag.h"
#include "platform/files/FolderWatch.h"
#include "platform/system/Clock.h"
#include "platform/files/NativeFile.h"
#include "results/data/RelayWebFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace results;
using Log = std::vector<std::string>;

class ResultFileImportTest : public restest::ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ExchangeEvent(1, 1, "H1", {{3, 3}, {3, 3}}, 2);
        // Relay index 2 is shot as relay 5.
        ::WriteItem(comp.GetEvent(1)->Settings(), EventItems::RelayNumber(2), 5);
    }
};

TEST_F(ResultFileImportTest, ShotsTargetAndStateOntoTheCards)
{
    PutEntry(1, 1, 3, 17, 0);
    RangeWrites("H1R00103.TXT", {{"Def", "TargetID", "21"},
                                 {"Def", "TargetIDDef", "3"},
                                 {"Res", "Ser1", " 109 95 0"},
                                 {"Res", "X1", " 123 -21 5"},
                                 {"Res", "Y1", " -4 7"},
                                 {"Res", "T1", " 30 31 32"},
                                 {"Notes", "State", "2"},
                                 {"Notes", "Comments", "Skive\\byttet|etter 3"}});
    // The range control's own spelling; relay index 2 by its number.
    RangeWrites("h1r00504.txt", {{"Res", "Ser2", "80"}});
    auto worker = Reader();
    EXPECT_EQ(Run(*worker), "1:2:1");  // the entry's name goes out: the event is new to the worker
    EXPECT_EQ(Values(1, 1, 3, 1), "109 95 0");
    EXPECT_EQ(Values(1, 1, 3, 2), "255 255 255");
    ShotEntry s = Shot(1, 1, 3, 1, 2);
    EXPECT_EQ(+s.x, -21);
    EXPECT_EQ(+s.y, 7);
    EXPECT_EQ(+s.time, 31);
    s = Shot(1, 1, 3, 1, 3);
    EXPECT_EQ(+s.x, 5);
    EXPECT_EQ(+s.y, 0);
    EXPECT_EQ(int{comp.GetEvent(1)->Card().Record().targetId}, 21);
    EXPECT_EQ(int{comp.GetEvent(1)->Card().Record().targetIdDef}, 3);
    EXPECT_EQ(Values(1, 2, 4, 2), "80 255 255");
    RegRecord e = Entry(1, 1, 3);
    EXPECT_EQ(+e.state, 2);
    EXPECT_EQ(std::string(e.comments), "Skive\\byttet|etter 3");
    // No entry for target 4: the shots are stored all the same.
    EXPECT_EQ(+Entry(1, 2, 4).startNr, 0);

    EXPECT_EQ(TakeLog(), (Log{"2 skyttere lest inn fra ulike lag", "1 skyttere lagt ut for lag 1"}));
    comp.Exch().Refresh();
    comp.Web().Refresh();
    EXPECT_EQ(::ReadItem(comp.Web(), WebItems::EventDirty(1)), 1);
    EXPECT_EQ(::ReadItem(comp.Exch(), ExchItems::kLastEvent), 1);
    EXPECT_EQ(::ReadItem(comp.Exch(), ExchItems::kLastRelay), 5);
    EXPECT_EQ(::ReadItem(comp.Exch(), ExchItems::kHeartbeat), 15);
    EXPECT_TRUE(comp.WebFlags().Get(1, 1));
    EXPECT_TRUE(comp.WebFlags().Get(1, 5));
    EXPECT_FALSE(comp.WebFlags().Get(1, 2));
    comp.GetEvent(1)->Settings().Refresh();
    EXPECT_EQ(::ReadItem(comp.GetEvent(1)->Settings(), EventItems::RelayFlags(1)), 0x10);
}

TEST_F(ResultFileImportTest, OnlyFilesMarkedUnreadAreReadAgain)
{
    RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"}});
    RangeWrites("H1R00102.TXT", {{"Res", "Ser1", "80 81 82"}});
    auto worker = Reader();
    EXPECT_EQ(Run(*worker), "1:2:0");
    EXPECT_FALSE(platform::HasArchiveFlag(".\\BV\\H1R00101.TXT"));
    EXPECT_EQ(Run(*worker), "1:0:0");
    RangeWrites("H1R00102.TXT", {{"Res", "Ser1", "70 71 72"}});
    EXPECT_EQ(Run(*worker), "1:1:0");
    EXPECT_EQ(Values(1, 1, 2, 1), "70 71 72");
    TakeLog();

    // ExchReadNow reads every file; unchanged values are stored again and
    // logged as nothing.
    ::WriteItem(comp.Exch(), ExchItems::kReadNow, 1);
    EXPECT_EQ(Run(*worker), "1:2:0");
    EXPECT_EQ(TakeLog(), (Log{"2 skyttere lest inn fra lag 1"}));
    // A new worker reads every file of an event it meets for the first time.
    ::WriteItem(comp.Exch(), ExchItems::kReadNow, 0);
    EXPECT_EQ(Run(*Reader()), "1:2:0");
}

TEST_F(ResultFileImportTest, ACardTypedOnByHandKeepsItsShotsUntilTheRangeWritesItsFileAgain)
{
    RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"}});
    RangeWrites("H1R00102.TXT", {{"Res", "Ser1", "80 81 82"}});
    auto worker = Reader();
    Run(*worker);
    TakeLog();
    // The office corrects a shot of target 1 by hand.
    Values(1, 1, 1, 1);
    ASSERT_EQ(comp.GetEvent(1)->Card().SetShot(1, 1, 1, 2, "7"), 0);
    const std::string corrected = Values(1, 1, 1, 1);
    ASSERT_NE(corrected, "90 91 92");

    // Every file read again, none of them rewritten: ExchReadNow, then a
    // worker meeting the event anew. The corrected card stays; the other
    // card, which lost a shot meanwhile (not by typing), gets it back.
    ASSERT_EQ(comp.GetEvent(1)->Card().StoreShots(1, 2, {{1, 3, 255, 0, 0, 0}}), 0);
    ASSERT_EQ(Values(1, 1, 2, 1), "80 81 255");
    ::WriteItem(comp.Exch(), ExchItems::kReadNow, 1);
    Run(*worker);
    ::WriteItem(comp.Exch(), ExchItems::kReadNow, 0);
    Run(*Reader());
    EXPECT_EQ(Values(1, 1, 1, 1), corrected);
    EXPECT_EQ(Values(1, 1, 2, 1), "80 81 82");
    for (const std::string& line : TakeLog())
        EXPECT_EQ(line.find("1:1"), std::string::npos) << line;

    // The range writes the file again with shot 2 changed: its value goes
    // over the correction, and the log says so.
    RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 95 92"}});
    Run(*worker);
    EXPECT_EQ(Values(1, 1, 1, 1), "90 95 92");
    EXPECT_EQ(TakeLog(), (Log{"Skuddverdier er endret på 1:1", "Håndrettet kort overskrevet fra skiva: 1:1",
                              "1 skyttere lest inn fra lag 1"}));
}

// The range's "send" rewrites every lane's file of a relay, changed or not.
// Target 1 came from the range as 90 91 92 and shot 2 was corrected by hand
// to 70; each step is the range writing the file again (marked unread, a new
// time), read by the same worker or by one meeting the event anew.
TEST_F(ResultFileImportTest, AFileSentAgainChangesOnlyTheShotsTheRangeChanged)
{
    RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"}, {"Res", "X1", "1 2 3"}, {"Res", "T1", "7 8 9"}});
    auto worker = Reader();
    Run(*worker);
    ASSERT_EQ(Values(1, 1, 1, 1), "90 91 92");
    ASSERT_EQ(comp.GetEvent(1)->Card().SetShot(1, 1, 1, 2, "7"), 0);
    ASSERT_EQ(Values(1, 1, 1, 1), "90 70 92");
    TakeLog();

    const std::string read = "1 skyttere lest inn fra lag 1";
    const std::string changed = "Skuddverdier er endret på 1:1";
    const std::string overwritten = "Håndrettet kort overskrevet fra skiva: 1:1";
    const struct {
        const char* step;
        const char* ser1;
        const char* x1;
        bool anew;  // read by a worker meeting the event anew
        const char* values;
        Log log;
    } steps[] = {
        {"byte for byte the same", "90 91 92", "1 2 3", false, "90 70 92", {read}},
        {"the same, read after a restart", "90 91 92", "1 2 3", true, "90 70 92", {}},
        {"shot 3 changed: the correction stays", "90 91 93", "1 2 3", false, "90 70 93", {changed, read}},
        {"the same again", "90 91 93", "1 2 3", false, "90 70 93", {read}},
        {"shot 2 moved, its value kept: a changed shot", "90 91 93", "1 5 3", false, "90 91 93",
         {changed, overwritten, read}},
        {"the range's shot 2 sent again stays", "90 91 93", "1 5 3", false, "90 91 93", {read}},
        {"shot 3 taken back", "90 91", "1 5", false, "90 91 255", {"Skudd fjernet på: 1:1", read}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        std::filesystem::remove("BV/H1R00101.TXT");
        RangeWrites("H1R00101.TXT", {{"Res", "Ser1", s.ser1}, {"Res", "X1", s.x1}, {"Res", "T1", "7 8 9"}});
        if (s.anew)
            worker = Reader();
        Run(*worker);
        EXPECT_EQ(Values(1, 1, 1, 1), s.values);
        EXPECT_EQ(TakeLog(), s.log);
    }
    // Another correction of the same card keeps the range's shots as they
    // were sent, not as typed: shot 1 typed, the file sent again unchanged.
    Values(1, 1, 1, 1);
    ASSERT_EQ(comp.GetEvent(1)->Card().SetShot(1, 1, 1, 1, "5"), 0);
    RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91"}});
    Run(*worker);
    EXPECT_EQ(Values(1, 1, 1, 1), "50 91 255");
}

TEST_F(ResultFileImportTest, ChangedAndRemovedShotsAreLoggedPerTarget)
{
    RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"}, {"Res", "Ser2", "80 81"}});
    auto worker = Reader();
    Run(*worker);
    TakeLog();

    const struct {
        const char* ser1;
        const char* ser2;  // nullptr: the key is not in the file
        const char* values1;
        const char* values2;
        Log log;
    } cases[] = {
        // "#" (or no key) leaves a series as it is; a target without series read counts as nobody.
        {"#", nullptr, "90 91 92", "80 81 255", {}},
        {"90 91 92", "80 81", "90 91 92", "80 81 255", {"1 skyttere lest inn fra lag 1"}},
        {"90 99 92", "80 81", "90 99 92", "80 81 255",
         {"Skuddverdier er endret på 1:1", "1 skyttere lest inn fra lag 1"}},
        {"90 99", "80 81", "90 99 255", "80 81 255", {"Skudd fjernet på: 1:1", "1 skyttere lest inn fra lag 1"}},
        // An empty list takes every shot of the series back.
        {"90 99", "", "90 99 255", "255 255 255", {"Skudd fjernet på: 1:1", "1 skyttere lest inn fra lag 1"}},
        {"91 99 100", "1", "91 99 100", "1 255 255",
         {"Skuddverdier er endret på 1:1", "1 skyttere lest inn fra lag 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ser1);
        std::vector<std::vector<std::string>> keys{{"Res", "Ser1", c.ser1}};
        if (c.ser2)
            keys.push_back({"Res", "Ser2", c.ser2});
        std::filesystem::remove("BV/H1R00101.TXT");
        RangeWrites("H1R00101.TXT", keys);
        Run(*worker);
        EXPECT_EQ(Values(1, 1, 1, 1), c.values1);
        EXPECT_EQ(Values(1, 1, 1, 2), c.values2);
        EXPECT_EQ(TakeLog(), c.log);
    }
}

// The range control's units left in a later series than the event has (new
// shooters on the line without a new series): the file holds a series the
// card has no place for. What fits is stored as before; the shots of the
// other series are told, once each time the range control writes the file,
// in the exchange log's error list (kind 3) and in BVLog.txt, with the
// relay, the target and how many.
TEST_F(ResultFileImportTest, ShotsOfASeriesPastTheEventAreTold)
{
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> keys;  // of target `target`'s file on relay 1
        const char* values1;
        const char* values2;
        Log log;
    };
    const auto told = [](int target, int shots) {
        return "Skudd i serier \xC3\xB8velsen ikke har, ikke lagret p\xC3\xA5 1:" + std::to_string(target) + " (" +
               std::to_string(shots) + " skudd)";
    };
    const Case cases[] = {
        {"a third series beside the two",
         {{"Res", "Ser1", "90 91 92"}, {"Res", "Ser2", "80 81 82"}, {"Res", "Ser3", "70 71 72"}},
         "90 91 92",
         "80 81 82",
         {told(1, 3), "1 skyttere lest inn fra lag 1"}},
        {"only series past the event, one with a place without a shot",
         {{"Res", "Ser1", "#"}, {"Res", "Ser3", "70 255 72"}, {"Res", "Ser12", "100"}},
         "255 255 255",
         "255 255 255",
         {told(2, 3)}},
        {"series past the event without shots", {{"Res", "Ser1", "90"}, {"Res", "Ser3", "#"}, {"Res", "Ser4", ""}},
         "90 255 255", "255 255 255", {"1 skyttere lest inn fra lag 1"}},
    };
    auto worker = Reader();
    int target = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++target;
        std::filesystem::remove("BVLog.txt");
        RangeWrites("H1R0010" + std::to_string(target) + ".TXT", c.keys);
        Run(*worker);
        EXPECT_EQ(Values(1, 1, target, 1), c.values1);
        EXPECT_EQ(Values(1, 1, target, 2), c.values2);
        // The exchange form's error list holds the entries of kind 3.
        CExchLog exch;
        exch.Open(".\\Comp1\\Exch.bvd");
        for (int i = 1; i <= exch.Count(); ++i) {
            ExchLogRecord r;
            ASSERT_TRUE(exch.Read(i, r));
            if (FieldText(r.text, sizeof r.text).rfind("Skudd i serier", 0) == 0)
                EXPECT_EQ(+r.kind, +kExchLogTarget);
        }
        exch.Close();
        Log log = TakeLog();
        std::erase_if(log, [](const std::string& line) { return line.find("lagt ut") != std::string::npos; });
        EXPECT_EQ(log, c.log);
        const bool dropped = c.log.front().rfind("Skudd", 0) == 0;
        const std::string bvlog = Read("BVLog.txt");
        EXPECT_EQ(bvlog.find("shot(s) not stored") != std::string::npos, dropped) << bvlog;
        // Read again without the range control writing it: not told again.
        ::WriteItem(comp.Exch(), ExchItems::kReadNow, 1);
        Run(*worker);
        ::WriteItem(comp.Exch(), ExchItems::kReadNow, 0);
        for (const std::string& line : TakeLog())
            EXPECT_EQ(line.find("Skudd i serier"), std::string::npos) << line;
    }
}

TEST_F(ResultFileImportTest, TokensTheCardCannotTakeAreLogged)
{
    RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "300 95 9.5"}, {"Res", "X1", "1 2 3"}, {"Res", "T1", "40000 7 8"}});
    Run(*Reader());
    EXPECT_EQ(Values(1, 1, 1, 1), "255 95 255");
    EXPECT_EQ(+Shot(1, 1, 1, 1, 1).time, 0);
    EXPECT_EQ(+Shot(1, 1, 1, 1, 2).time, 7);
    EXPECT_EQ(+Shot(1, 1, 1, 1, 2).x, 2);
    const std::string log = Read("BVLog.txt");
    EXPECT_NE(log.find("Ser1 shot 1 '300' is no shot value"), std::string::npos) << log;
    EXPECT_NE(log.find("Ser1 shot 3 '9.5' is no shot value"), std::string::npos) << log;
    EXPECT_NE(log.find("T1 shot 1 '40000' is no 16-bit number"), std::string::npos) << log;
}

TEST_F(ResultFileImportTest, ALockedRelayIsNeverRead)
{
    CBVConfig& settings = comp.GetEvent(1)->Settings();
    ::WriteItem(settings, EventItems::RelayFlags(1), 0x121);
    ::WriteItem(settings, EventItems::RelayFlags(2), 0x1021);
    RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"}, {"Notes", "State", "1"}});
    RangeWrites("H1R00501.TXT", {{"Res", "Ser1", "90 91 92"}});
    PutEntry(1, 1, 1, 3, 0);
    EXPECT_EQ(Run(*Reader()), "1:1:1");
    EXPECT_EQ(Values(1, 1, 1, 1), "255 255 255");
    EXPECT_EQ(+Entry(1, 1, 1).state, 0);
    EXPECT_TRUE(platform::HasArchiveFlag(".\\BV\\H1R00101.TXT"));
    EXPECT_EQ(Values(1, 2, 1, 1), "90 91 92");
    settings.Refresh();
    EXPECT_EQ(::ReadItem(settings, EventItems::RelayFlags(1)), 0x121);
    // Received: the card picture and list bits cleared, results marked.
    EXPECT_EQ(::ReadItem(settings, EventItems::RelayFlags(2)), 0x11);
}

TEST_F(ResultFileImportTest, ARelayLockedWhileTheRunGoesOnIsLeftAsItIs)
{
    RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"}});
    RangeWrites("H1R00102.TXT", {{"Res", "Ser1", "80 81 82"}});
    auto worker = Reader();
    // The results screen locks relay 1 the moment the first card is written.
    worker->onCardStored = [&](int, int) { ::WriteItem(comp.GetEvent(1)->Settings(), EventItems::RelayFlags(1), 0x100); };
    Run(*worker);
    EXPECT_EQ(Values(1, 1, 1, 1), "90 91 92");
    EXPECT_EQ(Values(1, 1, 2, 1), "255 255 255");
    comp.GetEvent(1)->Settings().Refresh();
    EXPECT_EQ(::ReadItem(comp.GetEvent(1)->Settings(), EventItems::RelayFlags(1)), 0x100);
}

TEST_F(ResultFileImportTest, AStopRequestEndsTheRunBetweenRelays)
{
    RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"}});
    RangeWrites("H1R00501.TXT", {{"Res", "Ser1", "90 91 92"}});
    auto worker = Reader();
    worker->onCardStored = [&](int, int) { worker->RequestStop(); };
    Run(*worker);
    EXPECT_EQ(Values(1, 1, 1, 1), "90 91 92");
    EXPECT_EQ(Values(1, 2, 1, 1), "255 255 255");
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ResultFileImportTest, EventsWithoutExchangeOrPrefixAreNotHandled)
{
    ExchangeEvent(2, 0, "H2", {{3, 3}});
    ExchangeEvent(3, 1, "", {{3, 3}});
    ExchangeEvent(4, 1, "H4", {{3, 3}});
    ::WriteItem(comp.Comp(), CompItems::EventInUse(4), 0);
    RangeWrites("H2R00101.TXT", {{"Res", "Ser1", "90 91 92"}});
    EXPECT_EQ(Run(*Reader()), "1:0:0");
    EXPECT_EQ(Values(2, 1, 1, 1), "255 255 255");
}

TEST_F(ResultFileImportTest, ARunWithoutEventsStillBeats)
{
    ::WriteItem(comp.Exch(), ExchItems::EventType(1), 0);
    ::WriteItem(comp.Exch(), ExchItems::kInterval, 4);
    auto worker = Reader();
    EXPECT_EQ(Run(*worker), "");
    comp.Exch().Refresh();
    EXPECT_EQ(::ReadItem(comp.Exch(), ExchItems::kHeartbeat), 4);
    EXPECT_EQ(worker->ExchangeInterval(), 4);
}

// Flushes by file name, while a run goes on.
std::map<std::string, int> g_flushes;

void CountFlush(const platform::NativeFile& file)
{
    char target[512];
    const std::string link = "/proc/self/fd/" + std::to_string(file.Descriptor());
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    ++g_flushes[n > 0 ? std::filesystem::path(std::string(target, static_cast<size_t>(n))).filename().string() : "?"];
}

std::string Flushes()
{
    std::string out;
    for (const auto& [name, count] : g_flushes)
        out += name + "=" + std::to_string(count) + " ";
    return out;
}

// Taking a file in needs a durable write only where a card changes: the
// unread marks go without a flush (a lost one means one more read), and a
// card that already holds what its file says is not written again.
TEST_F(ResultFileImportTest, OnlyCardsThatChangeAreFlushed)
{
    for (int t = 1; t <= 10; ++t)
        RangeWrites("H1R001" + std::string(t < 10 ? "0" : "") + std::to_string(t) + ".TXT",
                    {{"Res", "Ser1", "90 91 92"}});
    auto worker = Reader();
    platform::NativeFile::s_syncHook = CountFlush;
    const struct {
        const char* step;
        bool restart;        // a new worker, which reads every file
        const char* rewrite;  // a target's file the range control rewrites first
        int cards;           // flushes of the result file and its journal: one a relay of changed cards
        int all = -1;        // flushes of every file, when counted: the heartbeat goes unflushed
    } steps[] = {
        {"first run", false, nullptr, 1},
        {"idle run", false, nullptr, 0, 0},
        {"restart, nothing new", true, nullptr, 0, 0},
        {"one file rewritten, same shots", false, "H1R00103.TXT", 0},
        {"restart, one card changed", true, "H1R00104.TXT", 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.rewrite)
            RangeWrites(s.rewrite, {{"Res", "Ser1", s.cards ? "80 81 82" : "90 91 92"}});
        if (s.restart)
            worker = Reader();
        g_flushes.clear();
        Run(*worker);
        EXPECT_EQ(g_flushes["Res1.bvd"] + g_flushes["Res1.bvd.undo"], s.cards) << Flushes();
        int all = 0;
        for (const auto& [name, count] : g_flushes)
            all += count;
        if (s.all >= 0)
            EXPECT_EQ(all, s.all) << Flushes();
        // After the first run no exchange file is rewritten (through the
        // atomic writer's temporary file): no sponsor text or name is new,
        // and the marks go without a write.
        for (const auto& [name, count] : g_flushes)
            EXPECT_TRUE(&s == &steps[0] || name.rfind("~bvw", 0) == std::string::npos) << Flushes();
    }
    platform::NativeFile::s_syncHook = nullptr;
    EXPECT_EQ(Values(1, 1, 4, 1), "80 81 82");
}

// The cards of a group of relays reach the disk together, with one flush of
// the result file's journal, and nothing else costs a flush per file or per
// relay: the group's relay flags and web marks go in with one flush each, the
// name files and start numbers with one flush of the disk and of the folder,
// and the entries' flags that say they went out are cleared in one bracket.
TEST_F(ResultFileImportTest, AFlushPerGroupOfRelaysAndAFewMore)
{
    constexpr int kRelays = 2, kTargets = 10, kCards = kRelays * kTargets;
    auto rangeWritesAll = [&](const char* shots) {
        for (int relay : {1, 5})
            for (int t = 1; t <= kTargets; ++t) {
                char name[32];
                std::snprintf(name, sizeof name, "H1R%03d%02d.TXT", relay, t);
                RangeWrites(name, {{"Res", "Ser1", shots}, {"Res", "Ser2", shots}});
            }
    };
    for (int k = 1; k <= kRelays; ++k)
        for (int t = 1; t <= kTargets; ++t)
            PutEntry(1, k, t, 100 * k + t);
    rangeWritesAll("90 91 92");
    auto worker = Reader();
    // The run's clock moves only as a card is stored: a group is cut by its
    // time as the step says, however loaded the machine.
    platform::ManualClock clock;
    platform::SetClock(&clock);
    int64_t usPerCard = 0;
    worker->onCardStored = [&](int, int) { clock.monotonic += usPerCard; };
    platform::NativeFile::s_syncHook = CountFlush;
    const struct {
        const char* step;
        const char* shots;  // the range writes every file again first
        int cardsPerFlush;
        int64_t usPerCard;
        int groups;         // flushes of the result file and its journal
        int names;          // name files written
    } steps[] = {
        {"first run: new cards, every name and start number out", nullptr, 1000, 0, 1, kCards},
        {"every file rewritten: every card rewritten", "80 81 82", 1000, 0, 1, 0},
        {"every file rewritten, a group a relay by its cards", "70 71 72", kTargets, 0, kRelays, 0},
        {"every file rewritten, a group a relay by its time", "60 61 62", 1000, 40'000, kRelays, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.shots)
            rangeWritesAll(s.shots);
        worker->cardsPerFlush = s.cardsPerFlush;
        usPerCard = s.usPerCard;
        g_flushes.clear();
        const long before = platform::FlushCount();
        EXPECT_EQ(Run(*worker), "1:20:" + std::to_string(s.names));
        const long all = platform::FlushCount() - before;
        EXPECT_EQ(g_flushes["Res1.bvd"] + g_flushes["Res1.bvd.undo"], s.groups) << Flushes();
        EXPECT_LE(g_flushes["Event1.bvc"] + g_flushes["Event1.bvc.undo"], s.groups) << Flushes();
        EXPECT_LE(g_flushes["Reg1.bvd"] + g_flushes["Reg1.bvd.undo"], 1) << Flushes();
        // Per group its relays' flags and web marks; per run the name files
        // (the disk and the folder), the entries, the settings it writes,
        // the log, the sponsor text, and in the very first the files and
        // journals the competition makes once (the folder of a journal made
        // is flushed).
        EXPECT_LE(all - s.groups, 2 * s.groups + 16) << Flushes();
    }
    platform::NativeFile::s_syncHook = nullptr;
    platform::SetClock(nullptr);
    EXPECT_EQ(Values(1, 2, 10, 2), "60 61 62");
    EXPECT_EQ(Entry(1, 2, 10).changed, 0);
    EXPECT_TRUE(Exists("BV/N00210.TXT"));
    EXPECT_NE(Read("BV/H1R00510.TXT").find("StartNr=210"), std::string::npos);
}

// A run that finds nothing new looks at each result file's status once and
// reads no mark; a file the range control wrote again is read, its new mark
// costs one look more, and the run after is idle again.
TEST_F(ResultFileImportTest, AnIdleRunLooksOnceAtEachFile)
{
    constexpr long kFiles = 10;
    for (int t = 1; t <= kFiles; ++t)
        RangeWrites("H1R001" + std::string(t < 10 ? "0" : "") + std::to_string(t) + ".TXT",
                    {{"Res", "Ser1", "90 91 92"}});
    auto worker = Reader();
    // Files made a moment ago: at the range they would be older than the
    // file system's clock can tell apart from a change.
    worker->ArchiveMarks().SetTrustedAgeNs(0);
    EXPECT_EQ(Run(*worker), "1:10:0");
    const struct {
        const char* step;
        const char* rewrite;  // a target's file the range control rewrites first
        const char* run;
        long looks;
    } steps[] = {
        {"the marks cleared by the first run are read once", nullptr, "1:0:0", 2 * kFiles},
        {"idle", nullptr, "1:0:0", kFiles},
        {"one file rewritten", "H1R00104.TXT", "1:1:0", kFiles + 1},
        {"its mark cleared", nullptr, "1:0:0", kFiles + 1},
        {"idle again", nullptr, "1:0:0", kFiles},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.rewrite)
            RangeWrites(s.rewrite, {{"Res", "Ser1", "80 81 82"}});
        const long before = platform::ArchiveMarkLooks();
        EXPECT_EQ(Run(*worker), s.run);
        EXPECT_EQ(platform::ArchiveMarkLooks() - before, s.looks);
    }
    EXPECT_EQ(Values(1, 1, 4, 1), "80 81 82");
}

// A worker's first run, killed anywhere in it: every card it stored is in
// the result file, or its file is still marked unread. The next run of a
// worker that ran before (and so reads only marked files) takes in what is
// missing: no card lost, none twice, no file left marked. Twenty kills over
// rounds of new shots: half at a random change to a file of the run, half at
// a random moment of it; the run holding both relays' cards for one flush,
// or each relay's for one of its own.
TEST_F(ResultFileImportTest, AFirstRunKilledAnywhereLosesNoCardAndTakesNoneInTwice)
{
    constexpr int kRounds = 20;
    const int relays[] = {1, 5};  // relay indexes 1 and 2
    auto shots = [](int round, int t) {
        const int a = 60 + (round * 3 + t) % 40;
        return std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + 2);
    };
    auto rangeWritesAll = [&](int round) {
        for (int relay : relays)
            for (int t = 1; t <= 10; ++t) {
                char name[32];
                std::snprintf(name, sizeof name, "H1R%03d%02d.TXT", relay, t);
                RangeWrites(name, {{"Res", "Ser1", shots(round, t)}});
            }
    };
    // A first run in a process of its own, killed at the given change to a
    // file or after the given time (none: 0); when it ran to its end, the
    // changes it made are in changes.txt. Its monotonic clock stands still:
    // its groups of relays end by their cards alone, as the round asks,
    // never by their time on a loaded machine.
    static long g_changes = 0, g_killAt = 0;
    struct StillClock : platform::ClockSource {
        platform::LocalTime Now() override { return platform::SystemClock().Now(); }
        uint32_t TickMs() override { return platform::SystemClock().TickMs(); }
        int64_t MonotonicUs() override { return 0; }
    };
    auto firstRunKilled = [&](long atChange, long afterUs, int cardsPerFlush = 1000) {
        pid_t child = fork();
        if (child == 0) {
            g_changes = 0;
            g_killAt = atChange;
            platform::NativeFile::s_changeHook = [](const platform::NativeFile&, int64_t, int64_t, bool) {
                if (++g_changes == g_killAt)
                    raise(SIGKILL);
            };
            static StillClock still;
            platform::SetClock(&still);
            auto worker = Reader();
            worker->cardsPerFlush = cardsPerFlush;
            worker->ResProc();
            std::ofstream("changes.txt") << g_changes;
            _exit(0);
        }
        if (afterUs > 0) {
            usleep(static_cast<useconds_t>(afterUs));
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    };

    // The cards made, by a worker that runs on after; then the changes a
    // first run makes, and how long it takes, when the range sent every card
    // anew.
    rangeWritesAll(0);
    auto settled = Reader();
    EXPECT_EQ(Run(*settled), "1:20:0");
    rangeWritesAll(kRounds + 1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(firstRunKilled(0, 0), 0);
    const long us = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    const long changes = std::stol(Read("changes.txt"));
    // A change a card at least: moments enough to be killed at.
    ASSERT_GE(changes, 20);
    EXPECT_EQ(Run(*settled), "1:0:0");

    // After a run, killed or not, a worker that ran before takes in what is
    // missing: every card holds the shots the range sent last, once.
    auto takenInWhole = [&](int shotsOf) {
        Run(*settled);
        CBVFileEx& file = comp.GetEvent(1)->ResultFile();
        file.CacheVerify(1);
        EXPECT_EQ(file.GetRecCount(), 20) << "a card taken in twice";
        for (int k = 1; k <= 2; ++k)
            for (int t = 1; t <= 10; ++t) {
                EXPECT_EQ(Values(1, k, t, 1), shots(shotsOf, t)) << "card " << k << ":" << t;
                char name[32];
                std::snprintf(name, sizeof name, ".\\BV\\H1R%03d%02d.TXT", relays[k - 1], t);
                EXPECT_FALSE(platform::HasArchiveFlag(name)) << name;
            }
        for (int n = 1; n <= file.GetRecCount(); ++n) {
            ResultRecord r{};
            ASSERT_EQ(file.ReadRec(n, &r), 0);
            EXPECT_EQ(std::count(std::begin(r.series), std::end(r.series), 1), 3) << "card " << n;
        }
        EXPECT_EQ(Run(*settled), "1:0:0");
    };

    std::mt19937 random(424242);
    int killed = 0;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int shotsOf = round;
        rangeWritesAll(shotsOf);
        const bool atChange = round % 2 == 1;
        const int cardsPerFlush = round % 4 < 2 ? 1000 : 10;  // one group, or one a relay
        int status = 0;
        if (atChange) {
            // How many changes a run makes depends on where the result
            // file's journal stands (it grows in steps and begins again at
            // a megabyte): a run that ends before its kill is taken in, and
            // new shots are sent, to be killed within as many changes as
            // that run made.
            long within = changes;
            for (int attempt = 1;; ++attempt) {
                status = firstRunKilled(1 + static_cast<long>(random() % static_cast<uint32_t>(within)), 0,
                                        cardsPerFlush);
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || attempt == 5)
                    break;
                within = std::min(within, std::stol(Read("changes.txt")));
                takenInWhole(shotsOf);
                if (HasFailure())
                    return;
                shotsOf += 100;
                rangeWritesAll(shotsOf);
            }
        } else {
            status = firstRunKilled(0, 1 + static_cast<long>(random() % static_cast<uint32_t>(us)), cardsPerFlush);
        }
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        EXPECT_TRUE(WIFSIGNALED(status) || !atChange) << "a run never killed at a change";
        killed += WIFSIGNALED(status);
        takenInWhole(shotsOf);
        if (HasFailure())
            return;
    }
    EXPECT_GE(killed, kRounds / 2) << "runs that ended before their kill";
}

// While the exchange folder stands as a run found it, none of its result
// files can have been written since: every writer renames a new file into
// the folder, its mark already on. A run then looks at no file of a relay
// whose files the last run found unmarked; a write into the folder, or a
// relay that has other files now (its targets, its number), brings the look
// back.
TEST_F(ResultFileImportTest, AnIdleRunInAnUnchangedFolderLooksAtNoFile)
{
    auto name = [](int t) { return "H1R001" + std::string(t < 10 ? "0" : "") + std::to_string(t) + ".TXT"; };
    for (int t = 1; t <= 11; ++t)  // target 11 lies beyond the event's targets for now
        RangeWrites(name(t), {{"Res", "Ser1", "90 91 92"}});
    auto worker = Reader();
    worker->ArchiveMarks().SetTrustedAgeNs(0);
    // The folder's time as it is a while after the last write into it: old
    // enough that a later change cannot hide in the same tick of its clock.
    auto age = [] {
        struct timespec times[2];
        times[0].tv_nsec = UTIME_OMIT;
        clock_gettime(CLOCK_REALTIME, &times[1]);
        times[1].tv_sec -= 10;
        ASSERT_EQ(utimensat(AT_FDCWD, "BV", times, 0), 0);
    };
    const struct {
        const char* step;
        std::function<void()> before;
        const char* run;
        bool looks;  // at files one by one
    } steps[] = {
        {"first run", nullptr, "1:10:0", true},
        {"the marks it cleared read once more", age, "1:0:0", true},
        {"idle", nullptr, "1:0:0", false},
        {"idle again", nullptr, "1:0:0", false},
        {"one file rewritten", [&] { RangeWrites(name(4), {{"Res", "Ser1", "80 81 82"}}); }, "1:1:0", true},
        {"its mark cleared", age, "1:0:0", true},
        {"idle after it", nullptr, "1:0:0", false},
        {"the event's targets up to 11",
         [&] { ::WriteItem(comp.Comp(), CompItems::EventLastTarget(1), 11); }, "1:1:0", true},
        {"idle with 11 targets", age, "1:0:0", true},
        {"idle at last", nullptr, "1:0:0", false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.before)
            s.before();
        const long before = platform::ArchiveMarkLooks();
        EXPECT_EQ(Run(*worker), s.run);
        EXPECT_EQ(platform::ArchiveMarkLooks() > before, s.looks);
    }
    EXPECT_EQ(Values(1, 1, 4, 1), "80 81 82");
    EXPECT_EQ(Values(1, 1, 11, 1), "90 91 92");
}

// A file rewritten in place, its mark set on the file as it stands, leaves
// the folder's time as it was. On this computer's disk the system tells of
// it: the next run takes it in, and an idle run looks at no file however
// long the folder stands still and however many files it holds. On a share,
// whose other computers' changes nobody tells, every file is looked at once
// a minute, and such a file is taken in then.
TEST_F(ResultFileImportTest, AFileChangedInPlaceIsTakenInWithoutALookAtEveryFile)
{
    constexpr int kTargets = 250;  // two relays: 500 result files
    auto name = [](int relay, int t) {
        char text[32];
        std::snprintf(text, sizeof text, "H1R%03d%02d.TXT", relay, t);
        return std::string(text);
    };
    ::WriteItem(comp.Comp(), CompItems::EventLastTarget(1), kTargets);
    for (const bool share : {false, true}) {
        SCOPED_TRACE(share ? "on a share" : "on this computer's disk");
        for (int relay : {1, 5})
            for (int t = 1; t <= kTargets; ++t) {
                const std::string path = "BV/" + name(relay, t);
                std::ofstream(path, std::ios::binary) << "[Res]\r\nSer1=90 91 92\r\n";
                ASSERT_EQ(platform::SetArchiveFlag(".\\BV\\" + name(relay, t), true), 0);
            }
        platform::ManualClock clock;
        platform::SetClock(&clock);
        platform::FolderWatch::TreatAllAsShares(share);
        auto worker = Reader();
        worker->ArchiveMarks().SetTrustedAgeNs(0);
        EXPECT_EQ(Run(*worker), "1:500:0");
        // The folder's time as it is a while after the last write into it:
        // old enough that a later change cannot hide in the same tick of
        // its clock.
        struct timespec times[2];
        times[0].tv_nsec = UTIME_OMIT;
        clock_gettime(CLOCK_REALTIME, &times[1]);
        times[1].tv_sec -= 10;
        ASSERT_EQ(utimensat(AT_FDCWD, "BV", times, 0), 0);
        Run(*worker);  // the marks the first run cleared, read once more

        const struct {
            const char* step;
            int rewrite;    // the target of relay 1 rewritten in place first; 0 none
            int advanceS;   // the clock moves on first
            const char* run;
            long looks;     // at the files' status and marks
            const char* runOnShare;
            long looksOnShare;
        } steps[] = {
            {"idle", 0, 1, "1:0:0", 0, "1:0:0", 0},
            {"idle a minute later", 0, 61, "1:0:0", 0, "1:0:0", 500},
            {"a file rewritten in place", 7, 1, "1:1:0", -1, "1:0:0", 0},
            {"a minute later", 0, 61, "1:0:0", -1, "1:1:0", -1},
            {"idle after it", 0, 1, "1:0:0", 0, "1:0:0", -1},  // on a share: the mark it cleared, read once more
            {"idle at last", 0, 61, "1:0:0", 0, "1:0:0", 500},
        };
        for (const auto& st : steps) {
            SCOPED_TRACE(st.step);
            if (st.rewrite != 0) {
                const std::string path = "BV/" + name(1, st.rewrite);
                {
                    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
                    file << "[Res]\r\nSer1=80 81 82\r\n";
                }
                ASSERT_EQ(platform::SetArchiveFlag(".\\BV\\" + name(1, st.rewrite), true), 0);
            }
            clock.Advance(static_cast<uint32_t>(st.advanceS) * 1000);
            const long before = platform::ArchiveMarkLooks();
            EXPECT_EQ(Run(*worker), share ? st.runOnShare : st.run);
            const long looks = platform::ArchiveMarkLooks() - before;
            // -1: the run looks, at least once a file.
            const long expected = share ? st.looksOnShare : st.looks;
            if (expected < 0)
                EXPECT_GE(looks, 500);
            else
                EXPECT_EQ(looks, expected);
        }
        EXPECT_EQ(Values(1, 1, 7, 1), "80 81 82");
        worker.reset();
        platform::FolderWatch::TreatAllAsShares(false);
        platform::SetClock(nullptr);
        if (HasFailure())
            return;
        // The next case begins from cards as the range sent them first.
        std::filesystem::remove_all("BV");
        std::filesystem::create_directory("BV");
    }
}

class QnetImportTest : public restest::ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ExchangeEvent(1, 2, "Q1", {{3, 3}, {0, 3}, {2, 0}}, 1, 1, 20);
    }
};

TEST_F(QnetImportTest, LinesOntoTheCardsAndTheFileTakenAway)
{
    bvtest::TempFolder::Write("BV/Q1-01-5.001", "03: 9X*45\r\n12: 9?\r\n21: 999\r\n04\r\n");
    bvtest::TempFolder::Write("BV/q1-07-0.001", " 5: 1\r\n");
    bvtest::TempFolder::Write("BV/Q1-01-5.002", "03: 111\r\n");
    auto worker = Reader();
    EXPECT_EQ(Run(*worker), "1:3:0");
    EXPECT_EQ(Values(1, 1, 3, 1), "90 100 110");
    EXPECT_EQ(Values(1, 1, 3, 3), "40 50");
    // '?' and the characters past the end are no shot; type 0 keeps whole rings.
    EXPECT_EQ(Values(1, 1, 12, 1), "90 255 255");
    EXPECT_EQ(Values(1, 1, 5, 1), "10 255 255");
    EXPECT_EQ(Values(1, 1, 21, 1), "255 255 255");  // outside the event's targets
    EXPECT_FALSE(Exists("BV/Q1-01-5.001"));
    EXPECT_EQ(Read("BV/$Q1-01-5.001"), "03: 9X*45\r\n12: 9?\r\n21: 999\r\n04\r\n");
    EXPECT_TRUE(Exists("BV/$q1-07-0.001"));
    EXPECT_TRUE(Exists("BV/Q1-01-5.002"));  // relay 2 is no relay of the event
    EXPECT_EQ(TakeLog(), (Log{"3 skyttere lest inn fra lag 1"}));
    EXPECT_EQ(Run(*worker), "1:0:0");
}

TEST_F(QnetImportTest, AFileWrittenWhileTheLastIsReadWaitsForTheNextRun)
{
    bvtest::TempFolder::Write("BV/Q1-01-5.001", "03: 9\r\n");
    auto worker = Reader();
    worker->onFileTaken = [](const std::string&) { bvtest::TempFolder::Write("BV/Q1-01-5.001", "03: 8\r\n"); };
    Run(*worker);
    EXPECT_EQ(Values(1, 1, 3, 1), "90 255 255");
    worker->onFileTaken = nullptr;
    Run(*worker);
    EXPECT_EQ(Values(1, 1, 3, 1), "80 255 255");
    EXPECT_FALSE(Exists("BV/Q1-01-5.001"));
}

TEST_F(QnetImportTest, HitSeriesLayout)
{
    ExchangeEvent(2, 2, "Q2", {{3, 7}, {3, 7}, {1, 10}}, 1, 1, 20);
    ::WriteItem(comp.GetEvent(2)->Settings(), EventItems::ResultType(2), 7);
    bvtest::TempFolder::Write("BV/Q2-01-5.001", "06: 21??x4137y\r\n");
    Run(*Reader());
    EXPECT_EQ(Values(2, 1, 6, 1), "2 255 1");
    EXPECT_EQ(Values(2, 1, 6, 2), "4 255 1");
    EXPECT_EQ(Values(2, 1, 6, 3), "37");
}

class KmeImportTest : public restest::ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        std::filesystem::create_directory("kme");
        ExchangeEvent(1, 4, "STEVNE7", {{3, 3}, {2, 3}}, 2);
        ::WriteItem(comp.GetEvent(1)->Settings(), EventItems::RelayNumber(2), 4);
        WriteItem(comp.Exch(), ExchItems::EventFolder(1), ".\\kme");
    }
    static void KmeWrites(const std::string& lines)
    {
        bvtest::TempFolder::Write("kme/kmonew.txt", lines);
        bvtest::TempFolder::Write("kme/kmo.upd", std::string("k\0", 2));
    }
};

TEST_F(KmeImportTest, LinesOfTheEventOntoTheCards)
{
    KmeWrites("STEVNE7;1;3;a;b;c;d;e;X9b;*\r\n"
              "STEVNE8;1;4;;;;;;999;\r\n"     // another event's
              "STEVNE7;1001;5;;;;;;999;\r\n"  // a final's relay
              "STEVNE7;2;6;;;;;;999;\r\n"     // relay 2 is no relay of the event
              "STEVNE7;4;7;;;;;;;89\r\n"
              "STEVNE7;4;99;;;;;;8;\r\n"      // no such target
              "STEVNE7;4;8;;;;;;;\r\n");      // no series: nothing read
    auto worker = Reader();
    EXPECT_EQ(Run(*worker), "1:2:0");
    EXPECT_EQ(Values(1, 1, 3, 1), "100 90 0");
    EXPECT_EQ(Values(1, 1, 3, 2), "110 255");
    EXPECT_EQ(Values(1, 1, 4, 1), "255 255 255");
    EXPECT_EQ(Values(1, 1, 5, 1), "255 255 255");
    EXPECT_EQ(Values(1, 2, 7, 1), "255 255 255");
    EXPECT_EQ(Values(1, 2, 7, 2), "80 90");
    EXPECT_EQ(TakeLog(), (Log{"2 skyttere lest inn fra ulike lag"}));
    // Both files are done with; nothing of ours is left behind.
    EXPECT_FALSE(Exists("kme/kmonew.txt"));
    EXPECT_FALSE(Exists("kme/kmo.upd"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("kme"), std::filesystem::directory_iterator()), 0);
    const std::string log = Read("BVLog.txt");
    EXPECT_NE(log.find("relay 2 of the line is no relay of event 1"), std::string::npos) << log;
    comp.GetEvent(1)->Settings().Refresh();
    EXPECT_EQ(::ReadItem(comp.GetEvent(1)->Settings(), EventItems::RelayFlags(1)), 0x10);
    EXPECT_EQ(::ReadItem(comp.GetEvent(1)->Settings(), EventItems::RelayFlags(2)), 0x10);
}

TEST_F(KmeImportTest, AFinalsRelaysCarryAThousandMore)
{
    ::WriteItem(comp.Exch(), ExchItems::KmeFinal(1), 1);
    KmeWrites("STEVNE7;1004;3;;;;;;999;\r\nSTEVNE7;4;4;;;;;;999;\r\n");
    EXPECT_EQ(Run(*Reader()), "1:1:0");
    EXPECT_EQ(Values(1, 2, 3, 1), "90 90 90");
    EXPECT_EQ(Values(1, 2, 4, 1), "255 255 255");
}

TEST_F(KmeImportTest, NothingIsReadBeforeTheMarker)
{
    bvtest::TempFolder::Write("kme/kmonew.txt", "STEVNE7;1;3;;;;;;999;\r\n");
    auto worker = Reader();
    EXPECT_EQ(Run(*worker), "1:0:0");
    EXPECT_TRUE(Exists("kme/kmonew.txt"));
    bvtest::TempFolder::Write("kme/kmo.upd", std::string("k\0", 2));
    EXPECT_EQ(Run(*worker), "1:1:0");
}

TEST_F(KmeImportTest, LinesAppendedDuringTheReadAreReadNextRun)
{
    KmeWrites("STEVNE7;1;3;;;;;;999;\r\n");
    auto worker = Reader();
    // The KME system appends to its file by name while the worker reads.
    worker->onFileTaken = [](const std::string&) {
        bvtest::TempFolder::Write("kme/kmonew.txt", "STEVNE7;1;4;;;;;;888;\r\n");
    };
    EXPECT_EQ(Run(*worker), "1:1:0");
    EXPECT_EQ(Values(1, 1, 3, 1), "90 90 90");
    EXPECT_TRUE(Exists("kme/kmo.upd"));  // the new lines are still to be read
    EXPECT_TRUE(Exists("kme/kmonew.txt"));
    worker->onFileTaken = nullptr;
    EXPECT_EQ(Run(*worker), "1:1:0");
    EXPECT_EQ(Values(1, 1, 4, 1), "80 80 80");
    EXPECT_FALSE(Exists("kme/kmo.upd"));
}

TEST_F(KmeImportTest, AFileTakenByARunThatNeverEndedIsReadFirst)
{
    bvtest::TempFolder::Write("kme/$kmo1A2B.TMP", "STEVNE7;1;3;;;;;;111;\r\n");
    EXPECT_EQ(Run(*Reader()), "1:1:0");
    EXPECT_EQ(Values(1, 1, 3, 1), "10 10 10");
    EXPECT_FALSE(Exists("kme/$kmo1A2B.TMP"));
}

TEST_F(KmeImportTest, TwoEventsShareOneFolder)
{
    ExchangeEvent(2, 4, "STEVNE8", {{3, 3}});
    WriteItem(comp.Exch(), ExchItems::EventFolder(2), ".\\KME");
    KmeWrites("STEVNE8;1;4;;;;;;777;\r\nSTEVNE7;1;3;;;;;;999;\r\n");
    EXPECT_EQ(Run(*Reader()), "1:1:0 2:1:0");
    EXPECT_EQ(Values(1, 1, 3, 1), "90 90 90");
    EXPECT_EQ(Values(2, 1, 4, 1), "70 70 70");
}

}  // namespace
