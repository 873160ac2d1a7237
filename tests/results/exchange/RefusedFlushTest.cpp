// The exchange run on a disk that refuses to flush what it stores: every
// mark, file or flag that says what is still to be read or sent stays as it
// was, the run counts and logs nothing it did not store, its log tells of the
// failure, and the next run on a disk that takes flushes again does the work.
#include "tests/results/ExchangeFixture.h"

#include "RefusedFlushes.h"
#include "platform/files/ArchiveFlag.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace results;

class RefusedFlushTest;
struct Case;
void PrintTo(const Case& c, std::ostream* os);

struct Case {
    const char* place;
    // The files the run is to take in, and the worker that runs.
    std::function<void(RefusedFlushTest&)> lay;
    std::vector<std::string> refused;  // path parts whose flushes the disk refuses
    std::function<void(RefusedFlushTest&)> stillToDo;  // after the refused run
    const char* told;                                   // in the worker's log
    const char* nextRun;                                // the run's "EVENT READ WRITTEN" once the disk takes flushes
    std::function<void(RefusedFlushTest&)> done;        // after it
};

class RefusedFlushTest : public restest::ExchangeTest, public testing::WithParamInterface<Case> {
public:
    using ExchangeTest::comp;
    using ExchangeTest::Entry;
    using ExchangeTest::ExchangeEvent;
    using ExchangeTest::Exists;
    using ExchangeTest::PutEntry;
    using ExchangeTest::RangeWrites;
    using ExchangeTest::Reader;
    using ExchangeTest::Run;
    using ExchangeTest::TakeLog;
    using ExchangeTest::Values;
    std::unique_ptr<CBVResThread> worker;

    void ResultFileEvent() { ExchangeEvent(1, 1, "H1", {{3, 3}}); }
    static bool Marked(const std::string& name) { return platform::HasArchiveFlag(".\\BV\\" + name); }
    static int KmeFiles(const std::string& prefix)
    {
        int n = 0;
        for (const auto& f : std::filesystem::directory_iterator("kme"))
            n += f.path().filename().string().rfind(prefix, 0) == 0;
        return n;
    }
};

const Case kCases[] = {
    {"a relay's cards, from a file the range control marked again",
     [](RefusedFlushTest& t) {
         t.ResultFileEvent();
         t.RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"}});
         t.worker = t.Reader();
         ASSERT_EQ(t.Run(*t.worker), "1:1:0");
         t.TakeLog();
         t.comp.WebFlags().Clear(1, 1);
         t.RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "80 81 82"}});
     },
     {"/Comp1/Res1.bvd"},
     [](RefusedFlushTest& t) {
         EXPECT_TRUE(t.Marked("H1R00101.TXT"));
         EXPECT_EQ(t.Values(1, 1, 1, 1), "90 91 92");
         EXPECT_TRUE(t.TakeLog().empty());  // "1 skyttere lest inn ..." was not
         EXPECT_FALSE(t.comp.WebFlags().Get(1, 1));
     },
     "Relays 1 of event 1: cards not on the disk; their files are read again next run", "1:1:0",
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 1, 1), "80 81 82");
         EXPECT_FALSE(t.Marked("H1R00101.TXT"));
         EXPECT_FALSE(t.TakeLog().empty());
         EXPECT_TRUE(t.comp.WebFlags().Get(1, 1));
     }},
    // The cards reach the disk, the entries' file does not: the state and
    // comments the range sent with the card are read again from its file.
    {"the state and comments the range sent, into an entries file that refuses",
     [](RefusedFlushTest& t) {
         t.ResultFileEvent();
         t.PutEntry(1, 1, 1, 101, 0);
         t.RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"}});
         t.worker = t.Reader();
         ASSERT_EQ(t.Run(*t.worker), "1:1:1");
         t.TakeLog();
         t.RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"},
                                        {"Notes", "State", "2"},
                                        {"Notes", "Comments", "Skive byttet"}});
     },
     {"/Comp1/Reg1.bvd"},
     [](RefusedFlushTest& t) {
         EXPECT_TRUE(t.Marked("H1R00101.TXT"));
         EXPECT_TRUE(t.TakeLog().empty());
     },
     // Read again as a whole after the loss: the entry's name goes out with it.
     "Relays 1 of event 1: cards not on the disk; their files are read again next run", "1:1:1",
     [](RefusedFlushTest& t) {
         EXPECT_FALSE(t.Marked("H1R00101.TXT"));
         const RegRecord entry = t.Entry(1, 1, 1);
         EXPECT_EQ(+entry.state, 2);
         EXPECT_EQ(std::string(entry.comments), "Skive byttet");
     }},
    {"a relay's cards, from a file read without a mark by a new reader",
     [](RefusedFlushTest& t) {
         t.ResultFileEvent();
         t.RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"}});
         ASSERT_EQ(platform::SetArchiveFlag(".\\BV\\H1R00101.TXT", false), 0);
         t.worker = t.Reader();
     },
     {"/Comp1/Res1.bvd"},
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 1, 1), "255 255 255");
         EXPECT_TRUE(t.TakeLog().empty());
     },
     "cards not on the disk; their files are read again next run", "1:1:0",
     [](RefusedFlushTest& t) { EXPECT_EQ(t.Values(1, 1, 1, 1), "90 91 92"); }},
    {"a Q-NET line file",
     [](RefusedFlushTest& t) {
         t.ExchangeEvent(1, 2, "Q1", {{3, 3}}, 1, 1, 20);
         bvtest::TempFolder::Write("BV/Q1-01-5.001", "03: 9X*\r\n");
         t.worker = t.Reader();
     },
     {"/Comp1/Res1.bvd"},
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 3, 1), "255 255 255");
         // Taken, and read first next run; not put aside as read.
         EXPECT_TRUE(t.Exists("BV/$$Q1-01-5.001"));
         EXPECT_FALSE(t.Exists("BV/$Q1-01-5.001"));
         EXPECT_TRUE(t.TakeLog().empty());
     },
     "$$Q1-01-5.001: card 1:3 of event 1 not on the disk; the file is read again next run", "1:1:0",
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 3, 1), "90 100 110");
         EXPECT_FALSE(t.Exists("BV/$$Q1-01-5.001"));
         EXPECT_TRUE(t.Exists("BV/$Q1-01-5.001"));
     }},
    {"the KME system's result file",
     [](RefusedFlushTest& t) {
         std::filesystem::create_directory("kme");
         t.ExchangeEvent(1, 4, "STEVNE7", {{3, 3}});
         WriteItem(t.comp.Exch(), ExchItems::EventFolder(1), ".\\kme");
         bvtest::TempFolder::Write("kme/kmonew.txt", "STEVNE7;1;3;;;;;;999;\r\n");
         bvtest::TempFolder::Write("kme/kmo.upd", std::string("k\0", 2));
         t.worker = t.Reader();
     },
     {"/Comp1/Res1.bvd"},
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 3, 1), "255 255 255");
         // Taken, and read first next run; the marker stays.
         EXPECT_EQ(t.KmeFiles("$kmo"), 1);
         EXPECT_TRUE(t.Exists("kme/kmo.upd"));
         EXPECT_TRUE(t.TakeLog().empty());
     },
     "KME results in .\\kme kept; read again next run", "1:1:0",
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 3, 1), "90 90 90");
         EXPECT_EQ(t.KmeFiles(""), 0);
     }},
    // The marks that have the relay's web pages made go with the cards, or
    // the cards wait with them.
    {"a relay's cards, whose web pages' marks the disk refuses",
     [](RefusedFlushTest& t) {
         t.ResultFileEvent();
         t.RangeWrites("H1R00101.TXT", {{"Res", "Ser1", "90 91 92"}});
         t.worker = t.Reader();
     },
     {"/Comp1/WEB.bvc"},
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 1, 1), "255 255 255");
         EXPECT_TRUE(t.Marked("H1R00101.TXT"));
         EXPECT_TRUE(t.TakeLog().empty());
         EXPECT_FALSE(t.comp.WebFlags().Get(1, 1));
     },
     "Relays 1 of event 1: cards not on the disk; their files are read again next run", "1:1:0",
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 1, 1), "90 91 92");
         EXPECT_FALSE(t.Marked("H1R00101.TXT"));
         EXPECT_TRUE(t.comp.WebFlags().Get(1, 1));
         t.comp.Web().Refresh();
         EXPECT_EQ(ReadItem(t.comp.Web(), WebItems::RelayChanged(1, 1)), 1);
     }},
    // So do the cards of the outside systems' lines.
    {"a Q-NET line file, whose web pages' marks the disk refuses",
     [](RefusedFlushTest& t) {
         t.ExchangeEvent(1, 2, "Q1", {{3, 3}}, 1, 1, 20);
         bvtest::TempFolder::Write("BV/Q1-01-5.001", "03: 9X*\r\n");
         t.worker = t.Reader();
     },
     {"/Comp1/WEB.bvc"},
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 3, 1), "255 255 255");
         EXPECT_TRUE(t.Exists("BV/$$Q1-01-5.001"));
         EXPECT_TRUE(t.TakeLog().empty());
         EXPECT_FALSE(t.comp.WebFlags().Get(1, 1));
     },
     "$$Q1-01-5.001: card 1:3 of event 1 not on the disk; the file is read again next run", "1:1:0",
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 3, 1), "90 100 110");
         EXPECT_TRUE(t.Exists("BV/$Q1-01-5.001"));
         EXPECT_TRUE(t.comp.WebFlags().Get(1, 1));
         t.comp.Web().Refresh();
         EXPECT_EQ(ReadItem(t.comp.Web(), WebItems::RelayChanged(1, 1)), 1);
     }},
    {"the KME system's result file, whose web pages' marks the disk refuses",
     [](RefusedFlushTest& t) {
         std::filesystem::create_directory("kme");
         t.ExchangeEvent(1, 4, "STEVNE7", {{3, 3}});
         WriteItem(t.comp.Exch(), ExchItems::EventFolder(1), ".\\kme");
         bvtest::TempFolder::Write("kme/kmonew.txt", "STEVNE7;1;3;;;;;;999;\r\n");
         bvtest::TempFolder::Write("kme/kmo.upd", std::string("k\0", 2));
         t.worker = t.Reader();
     },
     {"/Comp1/WEB.bvc"},
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 3, 1), "255 255 255");
         EXPECT_EQ(t.KmeFiles("$kmo"), 1);
         EXPECT_TRUE(t.TakeLog().empty());
         EXPECT_FALSE(t.comp.WebFlags().Get(1, 1));
     },
     ".\\kme: card 1:3 of event 1 not on the disk; the file is read again next run", "1:1:0",
     [](RefusedFlushTest& t) {
         EXPECT_EQ(t.Values(1, 1, 3, 1), "90 90 90");
         EXPECT_EQ(t.KmeFiles(""), 0);
         EXPECT_TRUE(t.comp.WebFlags().Get(1, 1));
     }},
    {"a shooter's name file out",
     [](RefusedFlushTest& t) {
         t.ResultFileEvent();
         t.PutEntry(1, 1, 1, 101);
         t.worker = t.Reader();
     },
     {"/BV/~bvw"},
     [](RefusedFlushTest& t) {
         EXPECT_EQ(+t.Entry(1, 1, 1).changed, 1);
         EXPECT_FALSE(t.Exists("BV/N00101.TXT"));
     },
     "not written; sent again next run", "1:0:1",
     [](RefusedFlushTest& t) {
         EXPECT_TRUE(t.Exists("BV/N00101.TXT"));
         EXPECT_EQ(+t.Entry(1, 1, 1).changed, 0);
     }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.place; }

TEST_P(RefusedFlushTest, NothingThatMustBeReadOrSentAgainIsClearedAndTheFailureIsTold)
{
    const Case& c = GetParam();
    c.lay(*this);
    ASSERT_FALSE(HasFatalFailure());
    {
        bvtest::RefusedFlushes disk(c.refused);
        const std::string report = Run(*worker);
        EXPECT_GT(bvtest::RefusedFlushes::Refused(), 0);
        // Nothing counted that is not stored.
        EXPECT_EQ(report.substr(0, 4), "1:0:");
    }
    c.stillToDo(*this);
    const std::string log = Read("BVLog.txt");
    EXPECT_NE(log.find(c.told), std::string::npos) << log;
    EXPECT_EQ(Run(*worker), c.nextRun);
    c.done(*this);
    if (HasFailure())
        ADD_FAILURE() << Read("BVLog.txt");
}

INSTANTIATE_TEST_SUITE_P(Places, RefusedFlushTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.place; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

}  // namespace
