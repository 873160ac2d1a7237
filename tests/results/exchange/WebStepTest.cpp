// The worker's web step pass by pass, with a page maker that only records
// what it was asked for: who becomes the web writer and when, the ten-pass
// countdown of a dirty event, team pages after events, the first pass, the
// excluded event and a computer without WebExchange.
#include "tests/results/ResultsFixture.h"

#include "results/data/CompetitionItems.h"
#include "results/exchange/WebStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace results;

// What the step asked the pages for, one text per call; the calls in
// notWritten report a page not written (a disk that refused it).
class RecordingMaker : public WebPageMaker {
public:
    RecordingMaker(std::vector<std::string>& calls, const std::set<std::string>& notWritten)
        : m_calls(calls), m_notWritten(notWritten)
    {
    }
    void BeginPass(CBVResThread&) override {}
    void ResetSelection() override {}
    bool MakeFramePages(int count) override { return Call("frames " + std::to_string(count)); }
    bool MakeWebPages(int number, int aweb, int prize) override
    {
        return Call("pages " + std::to_string(number) + " " + std::to_string(aweb) + " " + std::to_string(prize));
    }
    bool MakeWebIndex() override { return Call("index"); }

private:
    bool Call(const std::string& call)
    {
        m_calls.push_back(call);
        return m_notWritten.count(call) == 0;
    }
    std::vector<std::string>& m_calls;
    const std::set<std::string>& m_notWritten;
};

class WebStepTest : public restest::CompetitionTest {
protected:
    void SetUp() override
    {
        CompetitionTest::SetUp();
        for (int n = 1; n <= 3; ++n)
            Event(n);
        ::WriteItem(comp.Comp(), CompItems::kWebOn, 1);
        ::WriteItem(comp.Web(), WebItems::kPWebOn, 1);
        ::WriteItem(comp.Team(), TeamItems::kCount, 2);
        ::WriteItem(comp.Team(), TeamItems::Name(1), std::string("Lag A"));
        ::WriteItem(comp.Team(), TeamItems::Name(2), std::string(""));  // a free slot
    }

    struct Computer {
        std::unique_ptr<CBVResThread> worker;
        std::unique_ptr<CWebStep> step;
        std::vector<std::string> calls;
        std::set<std::string> notWritten;
        JobReport last;

        void Pass()
        {
            calls.clear();
            worker->Job();
        }
    };

    std::unique_ptr<Computer> MakeComputer(const std::string& id, bool webExchange = true)
    {
        auto c = std::make_unique<Computer>();
        c->worker = std::make_unique<CBVResThread>(1);
        c->worker->OpenFiles();
        c->worker->readerId = id;
        c->worker->webTakePart = webExchange ? 1 : 0;
        c->worker->firstPass = 1;
        c->step = std::make_unique<CWebStep>(std::make_unique<RecordingMaker>(c->calls, c->notWritten));
        Computer* raw = c.get();
        c->worker->webStep = [raw](CBVResThread& w) { raw->step->Run(w); };
        c->worker->onJobPass = [raw](const JobReport& r) { raw->last = r; };
        return c;
    }

    // Passes until the computer writes; the passes it took.
    int UntilWriter(Computer& c)
    {
        for (int pass = 1; pass <= 40; ++pass) {
            c.Pass();
            if (c.last.webRole == WebRole::Writer)
                return pass;
        }
        return -1;
    }

    // A computer become the writer, with the slide show of two pages on.
    std::unique_ptr<Computer> ShowWriter()
    {
        ::WriteItem(comp.Web(), WebItems::kAWebOn, 1);
        ::WriteItem(comp.Web(), WebItems::kAWebPageCount, 2);
        auto c = MakeComputer("1 A");
        EXPECT_GT(UntilWriter(*c), 0);
        return c;
    }
    // The marks' values in WEB.bvc, spaced.
    std::string Marks(std::initializer_list<ConfigIntItem> items)
    {
        comp.Web().Refresh();
        std::string out;
        for (const ConfigIntItem& item : items)
            out += (out.empty() ? "" : " ") + std::to_string(::ReadItem(comp.Web(), item));
        return out;
    }

    int Dirty(int n)
    {
        comp.Web().Refresh();
        return ::ReadItem(comp.Web(), WebItems::EventDirty(n));
    }
};

TEST_F(WebStepTest, TakesOverAfterFifteenPassesAndTwoMoreThenRemakesEverything)
{
    auto c = MakeComputer("7 PC");
    for (int pass = 1; pass < 15; ++pass) {
        c->Pass();
        ASSERT_EQ(c->last.webRole, WebRole::Passive) << pass;
    }
    c->Pass();  // the fifteenth: the id goes in
    comp.Web().Refresh();
    EXPECT_EQ(::ReadItem(comp.Web(), WebItems::kWriterId), "7 PC");
    c->Pass();
    EXPECT_EQ(c->last.webRole, WebRole::Passive);
    EXPECT_TRUE(c->calls.empty());
    c->Pass();  // still there two passes later: writer, and its first pass remakes all
    EXPECT_EQ(c->last.webRole, WebRole::Writer);
    EXPECT_EQ(c->calls, (std::vector<std::string>{"pages 1 0 0", "index", "pages 2 0 0", "index", "pages 3 0 0",
                                                  "index", "pages 129 0 0"}));
    EXPECT_EQ(c->last.webEvents, (std::vector<int>{1, 2, 3, 129}));
    // Nothing dirty afterwards: nothing made.
    c->Pass();
    EXPECT_TRUE(c->calls.empty());
    EXPECT_EQ(c->last.webRole, WebRole::Writer);
}

TEST_F(WebStepTest, DirtyEventsWaitTenPassesAndTheTeamsFollowOnTheSamePass)
{
    ::WriteItem(comp.Comp(), CompItems::EventExcluded(3), 1);
    ::WriteItem(comp.Web(), WebItems::kAWebOn, 1);
    ::WriteItem(comp.Web(), WebItems::kAWebPageCount, 4);
    auto c = MakeComputer("1 A");
    ASSERT_GT(UntilWriter(*c), 0);
    // The excluded event is left out even of the first pass.
    for (const std::string& call : c->calls)
        EXPECT_EQ(call.find("pages 3 "), std::string::npos) << call;
    EXPECT_EQ(c->calls.front(), "frames 4");

    ::WriteItem(comp.Web(), WebItems::EventDirty(1), 1);
    ::WriteItem(comp.Web(), WebItems::EventDirty(2), 1);
    ::WriteItem(comp.Web(), WebItems::EventDirty(3), 1);
    for (int pass = 1; pass < 10; ++pass) {
        c->Pass();
        ASSERT_TRUE(c->calls.empty()) << pass;
        ASSERT_EQ(c->step->Countdown(1), pass);
    }
    c->Pass();
    EXPECT_EQ(c->calls, (std::vector<std::string>{"pages 1 1 0", "pages 1 0 0", "pages 2 1 0", "pages 2 0 0",
                                                  "pages 129 1 0", "pages 129 0 0"}));
    EXPECT_EQ(Dirty(1), 0);
    EXPECT_EQ(Dirty(2), 0);
    EXPECT_EQ(Dirty(3), 1);  // never made, never cleared
    EXPECT_EQ(Dirty(129), 0);
    EXPECT_EQ(Dirty(130), 1);  // the free slot is marked but has no pages
    EXPECT_EQ(c->step->Countdown(1), 0);
}

// The marks asking for the show's frame pages and the site's contents are
// taken back once those pages are made: a later event made, or an idle
// pass, makes them no more. A mark whose site is off waits for it.
TEST_F(WebStepTest, CommonAndIndexMarksAreTakenBackOnceTheirPagesAreMade)
{
    auto c = ShowWriter();
    ASSERT_FALSE(HasFailure());
    auto marks = [this] { return Marks({WebItems::kCommonDirty, WebItems::kIndexDirty}); };
    auto madeAfterTen = [&](std::initializer_list<int> events) {
        for (int e : events)
            ::WriteItem(comp.Web(), WebItems::EventDirty(e), 1);
        std::vector<std::string> all;
        for (int pass = 1; pass <= 10; ++pass) {
            c->Pass();
            all.insert(all.end(), c->calls.begin(), c->calls.end());
        }
        return all;
    };

    ::WriteItem(comp.Web(), WebItems::kCommonDirty, 1);
    ::WriteItem(comp.Web(), WebItems::kIndexDirty, 1);
    EXPECT_EQ(madeAfterTen({1, 2}),
              (std::vector<std::string>{"frames 2", "pages 1 1 0", "pages 1 0 0", "index", "pages 2 1 0", "pages 2 0 0",
                                        "pages 129 1 0", "pages 129 0 0"}));
    EXPECT_EQ(marks(), "0 0");
    c->Pass();
    EXPECT_TRUE(c->calls.empty());
    EXPECT_EQ(madeAfterTen({2}), (std::vector<std::string>{"pages 2 1 0", "pages 2 0 0", "pages 129 1 0",
                                                           "pages 129 0 0"}));

    // The framed site off: its contents are not made and still asked for.
    ::WriteItem(comp.Web(), WebItems::kPWebOn, 0);
    ::WriteItem(comp.Web(), WebItems::kCommonDirty, 1);
    ::WriteItem(comp.Web(), WebItems::kIndexDirty, 1);
    EXPECT_EQ(madeAfterTen({1}), (std::vector<std::string>{"frames 2", "pages 1 1 0", "pages 129 1 0"}));
    EXPECT_EQ(marks(), "0 1");
}

// Asked for when no event waits (the web switched on after the last
// results, or a mark that came in just after its event was taken), the
// frame pages and the contents are made on their own, ten passes on; a
// page not written asks again. They are never told as an event made.
TEST_F(WebStepTest, FramePagesAndContentsAskedForWithNoEventDueAreMadeOnTheirOwn)
{
    auto c = ShowWriter();
    ASSERT_FALSE(HasFailure());
    auto marks = [this] { return Marks({WebItems::kCommonDirty, WebItems::kIndexDirty}); };
    const struct {
        const char* step;
        bool asked;  // a screen sets both marks before the step
        std::set<std::string> notWritten;
        std::vector<std::string> tenthPass;
        const char* marks;
    } steps[] = {
        {"both written", true, {}, {"frames 2", "index"}, "0 0"},
        {"the frame pages not written", true, {"frames 2"}, {"frames 2", "index"}, "1 0"},
        {"their mark alone makes them again", false, {}, {"frames 2"}, "0 0"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.asked) {
            ::WriteItem(comp.Web(), WebItems::kCommonDirty, 1);
            ::WriteItem(comp.Web(), WebItems::kIndexDirty, 1);
        }
        c->notWritten = s.notWritten;
        for (int pass = 1; pass < 10; ++pass) {
            c->Pass();
            ASSERT_TRUE(c->calls.empty()) << pass;
        }
        c->Pass();
        EXPECT_EQ(c->calls, s.tenthPass);
        EXPECT_TRUE(c->last.webEvents.empty());
        EXPECT_EQ(marks(), s.marks);
    }
    c->Pass();
    EXPECT_TRUE(c->calls.empty());
}

// Pages not written (a disk that refused them) leave their marks set: the
// event's, the show's frame pages' and the site's contents', and the event
// is not told as made; ten passes later they are made again.
TEST_F(WebStepTest, MarksOfPagesNotWrittenComeBackAndThePagesAreMadeAgain)
{
    auto c = ShowWriter();
    ASSERT_FALSE(HasFailure());
    auto marks = [this] { return Marks({WebItems::EventDirty(1), WebItems::kCommonDirty, WebItems::kIndexDirty}); };
    auto tenPasses = [&] {
        std::vector<std::string> all;
        std::vector<int> made;
        for (int pass = 1; pass <= 10; ++pass) {
            c->Pass();
            all.insert(all.end(), c->calls.begin(), c->calls.end());
            made.insert(made.end(), c->last.webEvents.begin(), c->last.webEvents.end());
        }
        return std::make_pair(all, made);
    };
    ::WriteItem(comp.Web(), WebItems::EventDirty(1), 1);
    const struct {
        const char* step;
        std::set<std::string> notWritten;
        std::vector<int> made;
        const char* marks;  // the event's, the frame pages', the contents'
    } steps[] = {
        {"the site's relay page not written", {"pages 1 0 0"}, {129}, "1 0 0"},
        // The teams' pages, made after the event, take the frame pages and the contents too.
        {"the show's frame pages and the contents not written", {"frames 2", "index"}, {}, "1 1 1"},
        // The teams first, still marked, then the event ten passes on.
        {"all written", {}, {129, 1, 129}, "0 0 0"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        ::WriteItem(comp.Web(), WebItems::kCommonDirty, 1);
        ::WriteItem(comp.Web(), WebItems::kIndexDirty, 1);
        c->notWritten = s.notWritten;
        const auto [calls, made] = tenPasses();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "pages 1 0 0"), calls.end()) << "made again";
        EXPECT_EQ(made, s.made) << testing::PrintToString(calls);
        EXPECT_EQ(marks(), s.marks);
    }
}

TEST_F(WebStepTest, AnEventMadeWhileTheWorkerRunsGetsItsCountdown)
{
    auto c = MakeComputer("1 A");
    ASSERT_GT(UntilWriter(*c), 0);
    Event(40);
    ::WriteItem(comp.Web(), WebItems::EventDirty(40), 1);
    for (int pass = 1; pass < 10; ++pass)
        c->Pass();
    EXPECT_EQ(c->step->Countdown(40), 9);
    c->Pass();
    EXPECT_EQ(c->last.webEvents, (std::vector<int>{40, 129}));
}

TEST_F(WebStepTest, WithoutWebExchangeOrCompWebOnNothingIsWritten)
{
    auto off = MakeComputer("1 A", false);
    for (int pass = 1; pass <= 30; ++pass) {
        off->Pass();
        ASSERT_EQ(off->last.webRole, WebRole::Off);
        ASSERT_TRUE(off->calls.empty());
    }
    comp.Web().Refresh();
    EXPECT_EQ(::ReadItem(comp.Web(), WebItems::kWriterId), "");

    auto on = MakeComputer("2 B");
    ASSERT_GT(UntilWriter(*on), 0);
    ::WriteItem(comp.Comp(), CompItems::kWebOn, 0);
    on->worker->CompSettings().Refresh();
    on->Pass();
    EXPECT_EQ(on->last.webRole, WebRole::Off);
    EXPECT_FALSE(on->step->IsWriter());
}

TEST_F(WebStepTest, TwoComputersOneWriterAndAWriterFindingAnotherIdStepsDown)
{
    auto a = MakeComputer("1 A");
    auto b = MakeComputer("2 B");
    // A starts first; B counts along but never sees the file quiet again.
    for (int pass = 0; pass < 3; ++pass)
        a->Pass();
    int writers = 0;
    for (int pass = 0; pass < 60; ++pass) {
        a->Pass();
        b->Pass();
        writers = (a->last.webRole == WebRole::Writer) + (b->last.webRole == WebRole::Writer);
        ASSERT_LE(writers, 1) << pass;
    }
    EXPECT_EQ(writers, 1);
    Computer& writer = a->step->IsWriter() ? *a : *b;
    Computer& other = a->step->IsWriter() ? *b : *a;
    EXPECT_EQ(other.last.webRole, WebRole::Passive);

    // Another id in the file: the writer gives way at once.
    ::WriteItem(comp.Web(), WebItems::kWriterId, std::string("9 Z"));
    writer.Pass();
    EXPECT_EQ(writer.last.webRole, WebRole::Passive);
    EXPECT_TRUE(writer.calls.empty());
}

}  // namespace
