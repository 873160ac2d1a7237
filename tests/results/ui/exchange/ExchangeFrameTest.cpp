// The exchange form in BVRes's frame with the real counterpart: switched on
// here, the worker puts the names into BV, a range folder made by bvtool
// takes them, shoots and puts its results back, and after "Utveksle nå" the
// shots are on BVRes's cards, the activity list shows the log newest first,
// the exchange pane says so, and "Slett logg" empties the log; a standing
// "Utveksle nå" says what it waits for until the reader has read.
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "tests/results/ui/FrameFixture.h"

#include "platform/system/Codepage.h"
#include "results/data/CompetitionItems.h"
#include "results/exchange/BVResThread.h"
#include "results/ui/exchange/FormExchange.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace bvtest {
namespace exchangeframetest {

using namespace results;
using F = CFormExchange;

// Three shooters on relay 1 of event 1, marked for the range; neither this
// computer nor the competition exchanges yet.
const char* const kCompetition = R"(res comp . 1 --name Utveksling --interval 2
res event . 1 --name Mini --series 3:3 --relays 1 --days 20261024 --targets 1-3 --exch 1 --prefix H1
res shooter . 101 'Kari Nordmann'
res shooter . 102 'Ola Nordmann'
res shooter . 103 'Per Hansen'
res entry . 1 1 1 101 --changed 1
res entry . 1 1 2 102 --changed 1
res entry . 1 1 3 103 --changed 1
)";

// The range: competition 1 on lanes 1-10, one series of three shots.
const char* const kRange = R"(comp create range 1 1-10
cfg set range/BVLeder.bvc 1 1 680 1
cfg set range/Program.BVC 29 1 500 'Demo 1x3'
cfg set range/Program.BVC 29 1 531 1
cfg set range/Program.BVC 25 1 2 3
cfg set range/Comp1/Comp.BVC 2 1 15 1
)";

void Tool(const std::string& args)
{
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << args << ": " << run.err;
}

std::vector<std::vector<std::string>> Rows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        for (std::string field; std::getline(f, field, '\t');)
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

class ExchangeFrameTest : public FrameFixture {
protected:
    void SetUp() override
    {
        TempFolder::Write("competition.txt", kCompetition);
        Tool("batch competition.txt");
        std::filesystem::create_directories("range");
        TempFolder::Write("range.txt", kRange);
        Tool("batch range.txt");
    }
    static bool Within(int ms, const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < ms)
            QTest::qWait(20);
        return done();
    }
    // The shot values of series 1 on BVRes's card of relay 1, target t.
    static std::vector<std::string> Card(int target)
    {
        std::vector<std::string> values;
        for (const auto& f : Rows(RunTool("res card . 1 1 " + std::to_string(target)).out))
            if (f.size() >= 5 && f[0] == "shot" && f[1] == "1" && f[4] != "255")
                values.push_back(f[4]);
        return values;
    }
    // The activity list as bvtool's log says it must be: the records of
    // names read or written, newest first, with "MM.DD hh:mm:ss", the event
    // and the text.
    static std::vector<std::string> ExpectedActivity()
    {
        std::vector<std::string> rows;
        for (const auto& f : Rows(RunTool("res log .").out))
            if (f.size() == 4 && f[0] == "2") {
                const std::string& at = f[3];  // "YYYY-MM-DD hh:mm:ss"
                rows.insert(rows.begin(), at.substr(5, 2) + "." + at.substr(8, 2) + " " + at.substr(11, 8) + "|Mini|" +
                                              f[2]);
            }
        return rows;
    }
    static std::vector<std::string> Shown(F& form)
    {
        platform::Control list = form.item(F::IDC_ACTIVITY_LIST);
        std::vector<std::string> rows;
        for (int i = 0; i < list.count(); ++i)
            rows.push_back(list.itemText(i, 0) + "|" + list.itemText(i, 1) + "|" + list.itemText(i, 2));
        return rows;
    }
};

TEST_F(ExchangeFrameTest, SwitchedOnHereTheNamesGoToTheRangeAndItsShotsComeBack)
{
    StoreProfile({{"Tab", TAB_EXCHANGE}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}});
    CMainFrame& f = Start([](CBVResApp& a) {
        auto frame = std::make_unique<CMainFrame>(a);
        frame->configureWorker = [](CBVResThread& worker) { worker.passMs = 5; };
        return frame;
    });
    auto* form = dynamic_cast<F*>(f.Panes().PlacedForm(FORMID_EXCHANGE));
    ASSERT_NE(form, nullptr);
    ASSERT_NE(f.Workers().Worker(), nullptr);
    EXPECT_EQ(f.Workers().Worker()->takePart.load(), 0);

    form->item(F::IDC_TAKE_PART).click();
    form->item(F::IDC_COMP_ON).click();
    EXPECT_EQ(RunTool("ini get " + ProfileFile() + " Context ExchangeOff").out, "1\n");
    EXPECT_EQ(RunTool("cfg get Comp1/Exch.bvc 2 1 680").out, "1\n");
    EXPECT_EQ(f.Workers().Worker()->takePart.load(), 1);  // no restart needed

    ASSERT_TRUE(Within(20000, [] { return std::filesystem::exists("BV/N00103.TXT"); }));
    const ToolRun names = RunTool("import range 1 1 BV");
    ASSERT_EQ(names.status, 0) << names.err;
    EXPECT_NE(names.out.find("101 Kari Nordmann"), std::string::npos) << names.out;
    EXPECT_NE(names.out.find("103 Per Hansen"), std::string::npos) << names.out;

    std::string shots;
    for (int lane = 1; lane <= 3; ++lane)
        for (int k = 1; k <= 3; ++k)
            shots += "1 " + std::to_string(lane) + " 1 " + std::to_string(6 + lane) + "." + std::to_string(k) +
                     " 1.0 2.0\n";
    TempFolder::Write("shots.txt", shots);
    Tool("shots add range 1 shots.txt");
    Tool("export range 1 BV --relays 1");

    form->item(F::IDC_READ_NOW).click();
    ASSERT_TRUE(Within(20000, [] { return Card(3) == std::vector<std::string>{"91", "92", "93"}; })) << Card(3).size();
    EXPECT_EQ(Card(1), (std::vector<std::string>{"71", "72", "73"}));

    // The frame's refresh fills the list and the pane.
    ASSERT_TRUE(Within(10000, [&] {
        const std::vector<std::string> expected = ExpectedActivity();
        return expected.size() >= 2 && Shown(*form) == expected;
    })) << testing::PrintToString(Shown(*form)) << " vs " << testing::PrintToString(ExpectedActivity());
    const std::vector<std::string> shown = Shown(*form);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& row) {
        return row.find("3 skyttere lest inn") != std::string::npos;
    }));
    EXPECT_TRUE(Within(10000, [&] { return f.PaneText(CMainFrame::kExchangePane).starts_with("Aktiv"); }))
        << f.PaneText(CMainFrame::kExchangePane);

    form->item(F::IDC_CLEAR_LOG).click();
    EXPECT_EQ(RunTool("res log .").out, "");
    EXPECT_EQ(form->item(F::IDC_ACTIVITY_LIST).count(), 0);
    EXPECT_EQ(form->item(F::IDC_ERROR_LIST).count(), 0);
}

// "Utveksle nå" says what it waits for until the reader has read: on a
// computer that is not the reader, its turn in the election (about as long
// as the interval makes it) or another computer's reader; nobody when the
// competition does not exchange or this computer takes no part. The line
// goes once ExchReadNow is cleared, at the frame's refresh.
TEST_F(ExchangeFrameTest, UtvekslenaSaysWhatItWaitsForUntilTheReaderHasRead)
{
    // An interval of 60: this computer would take over only after 120 quiet job passes.
    Tool("cfg set Comp1/Exch.bvc 2 1 520 60");
    StoreProfile({{"Tab", TAB_EXCHANGE}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}, {"ExchangeOff", 1}});
    CMainFrame& f = Start();
    auto* form = dynamic_cast<F*>(f.Panes().PlacedForm(FORMID_EXCHANGE));
    ASSERT_NE(form, nullptr);
    platform::Control line = form->item(F::IDC_READ_NOW_STATE);
    auto shown = [&] { return line.visible() ? line.text() : std::string("<hidden>"); };
    EXPECT_EQ(shown(), "<hidden>");
    ASSERT_FALSE(f.Workers().Worker()->IsReader());

    const std::string election = platform::Ansi(
        "Utveksle nå venter på tur: en annen PC utveksler, eller denne PC-en tar over om ca. 129 sekunder.");
    struct Step {
        const char* what;
        int click;
        std::string line;
    };
    const Step steps[] = {
        {"asked while the competition does not exchange", F::IDC_READ_NOW,
         platform::Ansi("Utveksle nå venter: utveksling er ikke aktivert i dette stevnet.")},
        {"the competition switched on", F::IDC_COMP_ON, election},
        {"this computer out of it", F::IDC_TAKE_PART,
         platform::Ansi("Utveksle nå venter på PC-en som utveksler; denne PC-en er ikke med i utvekslingen.")},
        {"and in again", F::IDC_TAKE_PART, election},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        form->item(step.click).click();
        EXPECT_EQ(shown(), step.line);
    }
    EXPECT_EQ(RunTool("cfg get Comp1/Exch.bvc 2 1 1").out, "1\n");
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-exchange-read-now.png"))));

    // Another computer's reader reads and clears the request.
    Tool("cfg set Comp1/Exch.bvc 2 1 1 0");
    EXPECT_TRUE(Within(10000, [&] { return shown() == "<hidden>"; })) << shown();
}

TEST_F(ExchangeFrameTest, UtvekslenaOnTheReaderSaysSoAndTheLineGoesOnceItHasRead)
{
    Tool("cfg set Comp1/Exch.bvc 2 1 680 1");
    StoreProfile({{"Tab", TAB_EXCHANGE}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}, {"ExchangeOff", 1}});
    CMainFrame& f = Start([](CBVResApp& a) {
        auto frame = std::make_unique<CMainFrame>(a);
        frame->configureWorker = [](CBVResThread& worker) {
            worker.passMs = 5;
            worker.MakeReader();
        };
        return frame;
    });
    auto* form = dynamic_cast<F*>(f.Panes().PlacedForm(FORMID_EXCHANGE));
    ASSERT_NE(form, nullptr);
    platform::Control line = form->item(F::IDC_READ_NOW_STATE);
    form->item(F::IDC_READ_NOW).click();
    EXPECT_TRUE(line.visible());
    EXPECT_EQ(line.text(), platform::Ansi("Utveksle nå: denne PC-en utveksler om et øyeblikk."));
    EXPECT_TRUE(Within(10000, [&] { return !line.visible(); })) << line.text();
    EXPECT_EQ(RunTool("cfg get Comp1/Exch.bvc 2 1 1").out, "0\n");
}

}  // namespace exchangeframetest
}  // namespace bvtest
