// "Nytt stevne" driven through the choice dialog: page 1, the event page
// once for every stand, the final question, and the competition it makes,
// read back with bvtool and compared with the events bvtool makes itself.
#include "tests/results/ui/dialogs/CompChoiceFixture.h"

#include "results/ui/dialogs/DlgCompChoice.h"
#include "results/ui/setup/DlgDefEvent.h"
#include "results/ui/setup/DlgDefMain.h"

#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

namespace newcompetitionwizardtest {

namespace fs = std::filesystem;
using results::CDlgCompChoice;
using results::CDlgDefEvent;
using results::CDlgDefMain;
using Page = platform::Dialog;

// What the user does on page 1.
struct MainInput {
    int org = 1;
    int stands = 1;
    int national = -1;  // -1: as the page sets it
    int international = -1;
    std::string name = "Testst\xE6vne";
};

// What the user does on one stand's page: the program by its place in the
// list (-1 leaves the list alone), the final ticked, an electronic system's
// radio (-1 none).
struct StandInput {
    int program = -1;
    bool final = false;
    int system = -1;
};

void FillMain(Page& d, const MainInput& in)
{
    d.item(CDlgDefMain::IDC_NAME).setText(in.name);
    d.item(CDlgDefMain::IDC_ORG).choose(d.item(CDlgDefMain::IDC_ORG).findItemData(in.org));
    d.item(CDlgDefMain::IDC_STANDS).setText(std::to_string(in.stands));
    if (in.national >= 0 && d.item(CDlgDefMain::IDC_NATIONAL).check() != in.national)
        d.item(CDlgDefMain::IDC_NATIONAL).click();
    if (in.international >= 0 && d.item(CDlgDefMain::IDC_INTERNATIONAL).check() != in.international)
        d.item(CDlgDefMain::IDC_INTERNATIONAL).click();
}

void FillStand(Page& d, const StandInput& in)
{
    if (in.program >= 0)
        d.item(CDlgDefEvent::IDC_PROGRAM).choose(in.program);
    if (in.final)
        d.item(CDlgDefEvent::IDC_FINAL).click();
    if (in.system >= 0)
        d.item(CDlgDefEvent::IDC_SYSTEM_NONE + in.system).click();
}

class WizardTest : public bvtest::CompChoiceTest {
protected:
    void SetUp() override
    {
        CompChoiceTest::SetUp();
        bvtest::CopyMadeOnce("two competitions", [] {
            MakeCompetition(1, "Første", "", 1);
            MakeCompetition(2, "Andre", "", 2);
        });
        OpenCompetition(2);
    }

    // "Nytt stevne" is clicked in the next choice dialog; the steps of the
    // pages are queued after this.
    void ClickNew()
    {
        driver.Next(CDlgCompChoice::IDD, [this](Page& d) {
            // Clicked from the event loop rather than the driver's timer,
            // which does not fire again while its own handler runs the pages.
            QTimer::singleShot(0, &d, [this, &d] {
                d.item(CDlgCompChoice::IDC_NEW).click();
                m_stillOpen = d.isVisible();
                if (m_stillOpen)
                    d.OnCancel();
            });
        });
    }
    // Runs the choice dialog; its end, -1 when it was still open after the wizard.
    int RunChoice(CDlgCompChoice& dialog)
    {
        const int end = dialog.DoModal();
        return m_stillOpen ? -1 : end;
    }
    void Main(const MainInput& in)
    {
        driver.Next(CDlgDefMain::IDD, [in](Page& d) {
            FillMain(d, in);
            d.item(CDlgDefMain::IDC_NEXT).click();
        });
    }
    void Stand(const StandInput& in)
    {
        driver.Next(CDlgDefEvent::IDD, [in](Page& d) {
            FillStand(d, in);
            d.item(CDlgDefEvent::IDC_FINISH).click();
        });
    }
    // The competition made from page 1 and the stands, with Yes at the end.
    int Make(const MainInput& main, const std::vector<StandInput>& stands)
    {
        ClickNew();
        Main(main);
        for (const StandInput& s : stands)
            Stand(s);
        prompter.AnswerMessage(platform::IDYES);
        CDlgCompChoice dialog(open, clubs);
        EXPECT_EQ(RunChoice(dialog), platform::IDOK);
        return dialog.m_chosen;
    }
    bool m_stillOpen = true;

    static std::string Comp(int n) { return "Comp" + std::to_string(n) + "/Comp.bvc"; }
    static std::string Event(int n, int e) { return "Comp" + std::to_string(n) + "/Event" + std::to_string(e) + ".bvc"; }
    // Each event's program kind.
    static std::vector<std::string> Kinds(int n) { return KindsAnd(n, Get(Comp(n), "2 1 1"), {}); }
    // The kinds of the events of competition n, which has `events` of them
    // (as read), followed by the values of `more`, read in the same run.
    static std::vector<std::string> KindsAnd(int n, const std::string& events,
                                             const std::vector<std::pair<std::string, std::string>>& more)
    {
        std::vector<std::pair<std::string, std::string>> reads;
        for (int e = 1; e <= std::stoi("0" + events); ++e)
            reads.emplace_back(Event(n, e), "3 1 21");
        reads.insert(reads.end(), more.begin(), more.end());
        return GetAll(reads);
    }
};

TEST_F(WizardTest, MakesTheEventsAndClassesOfTheOrganisationType)
{
    struct Case {
        const char* name;
        MainInput main;
        std::vector<StandInput> stands;
        std::vector<std::string> kinds;  // of every event; a final event has none of its own
        std::string classes;
        std::string lastClass;
    };
    const Case cases[] = {
        // "Bane 100m", "Finfelt 30 skudd", "Bane 300m", "15m".
        {"DFS", {.org = 1, .stands = 4}, {{1}, {8}, {3}, {4}}, {"3", "1", "8", "4"}, "14", "JEG"},
        {"NSF both sets with the air stand", {.org = 2, .stands = 2, .national = 1, .international = 1},
         {{1}, {5}}, {"1", "5"}, "33", "U12P"},
        {"NSF both sets", {.org = 2, .stands = 1, .national = 1, .international = 1}, {{1}}, {"1"}, "22", "V65"},
        // "VM Pistol - separate øvelser" with "Finale til slutt".
        {"NSF pistol as single events", {.org = 2, .stands = 1, .national = 1}, {{9, true}},
         {"13", std::to_string(14 | 0x80), ""}, "20", "SH3"},
        // "Elgbane fast og løpende".
        {"NJFF moose", {.org = 3, .stands = 1}, {{3}}, {"4", "5"}, "9", "JB"},
        // Its page offers no program and finishes with none selected.
        {"type 4", {.org = 4, .stands = 1}, {{}}, {"0"}, "10", "B72"},
    };
    int expected = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = Make(c.main, c.stands);
        EXPECT_EQ(n, expected++);
        const std::vector<std::string> got =
            GetAll({{Comp(n), "2 1 500"}, {Comp(n), "2 1 530"}, {Comp(n), "2 1 2"}, {Comp(n), "2 1 1"}});
        EXPECT_EQ(got[0], "Teststævne");
        EXPECT_EQ(got[1], std::to_string(c.main.org));
        std::vector<std::string> kinds = KindsAnd(n, got[3], {{Comp(n), "6 " + c.classes + " 501"}});
        const std::string lastClass = kinds.back();
        kinds.pop_back();
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(got[2], c.classes);
        EXPECT_EQ(lastClass, c.lastClass);
    }
    EXPECT_EQ(Get(Event(6, 3), "3 1 680"), "1") << "the pistol final follows its second event";
}

TEST_F(WizardTest, BackKeepsPageOneAndFewerStandsDropTheLastOnes)
{
    std::vector<std::string> seen;
    auto note = [&seen](Page&, const std::string& what) { seen.push_back(what); };
    ClickNew();
    Main({.org = 2, .stands = 3, .national = 1, .name = "Cup"});
    Stand({1});
    Stand({2});
    driver.Next(CDlgDefEvent::IDD, [](Page& d) {  // stand 3
        FillStand(d, {3});
        d.item(CDlgDefEvent::IDC_BACK).click();
    });
    driver.Next(CDlgDefEvent::IDD, [](Page& d) { d.item(CDlgDefEvent::IDC_BACK).click(); });  // stand 2
    driver.Next(CDlgDefEvent::IDD, [](Page& d) { d.item(CDlgDefEvent::IDC_BACK).click(); });  // stand 1
    driver.Next(CDlgDefMain::IDD, [&](Page& d) {
        note(d, d.item(CDlgDefMain::IDC_NAME).text() + "/" +
                    d.item(CDlgDefMain::IDC_ORG).itemText(d.item(CDlgDefMain::IDC_ORG).selection()) + "/" +
                    d.item(CDlgDefMain::IDC_STANDS).text());
        d.item(CDlgDefMain::IDC_STANDS).setText("2");
        d.item(CDlgDefMain::IDC_NEXT).click();
    });
    auto shown = [&](const char* button) {
        driver.Next(CDlgDefEvent::IDD, [&, button](Page& d) {
            note(d, std::to_string(d.item(CDlgDefEvent::IDC_PROGRAM).selection()));
            d.item(std::string(button) == "back" ? CDlgDefEvent::IDC_BACK : CDlgDefEvent::IDC_FINISH).click();
        });
    };
    shown("next");
    shown("back");  // stand 2
    shown("back");  // stand 1
    driver.Next(CDlgDefMain::IDD, [](Page& d) {
        d.item(CDlgDefMain::IDC_STANDS).setText("3");
        d.item(CDlgDefMain::IDC_NEXT).click();
    });
    shown("next");
    shown("next");
    driver.Next(CDlgDefEvent::IDD, [&](Page& d) {  // stand 3 again, new
        note(d, std::to_string(d.item(CDlgDefEvent::IDC_PROGRAM).selection()));
        FillStand(d, {4});
        d.item(CDlgDefEvent::IDC_FINISH).click();
    });
    prompter.AnswerMessage(platform::IDYES);
    CDlgCompChoice dialog(open, clubs);
    EXPECT_EQ(RunChoice(dialog), platform::IDOK);

    EXPECT_EQ(seen, (std::vector<std::string>{"Cup/NSF/3", "1", "2", "1", "1", "2", "0"}));
    EXPECT_EQ(Kinds(3), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(Get(Comp(3), "2 1 500"), "Cup");
}

TEST_F(WizardTest, CancelOnAStandOrNoAtTheEndMakesNothing)
{
    for (bool cancelOnStand : {true, false}) {
        SCOPED_TRACE(cancelOnStand ? "Cancel on stand 2" : "No to the question");
        platform::ScriptedPrompter script;
        platform::SetPrompter(&script);
        ClickNew();
        Main({.org = 1, .stands = 3});
        Stand({1});
        if (cancelOnStand) {
            driver.Cancel(CDlgDefEvent::IDD);
        } else {
            Stand({2});
            Stand({3});
            script.AnswerMessage(platform::IDNO);
        }
        CDlgCompChoice dialog(open, clubs);
        EXPECT_EQ(RunChoice(dialog), -1) << "the choice dialog stays open";
        EXPECT_EQ(dialog.m_chosen, 2);
        EXPECT_FALSE(fs::exists("Comp3"));
        EXPECT_EQ(script.Log(), (std::vector<std::string>{
                                    cancelOnStand ? "Beep 1"
                                                  : "Message Question YesNo default 0 [] Vil du opprette et nytt stevne? -> 7"}));
    }
    platform::SetPrompter(&prompter);
}

}  // namespace newcompetitionwizardtest

namespace newcompetitionwizardtest {

// A dump without the line that names the file.
std::string Dump(const std::string& file)
{
    bvtest::ToolRun run = bvtest::RunTool("dump " + file);
    EXPECT_EQ(run.status, 0) << file << ": " << run.err;
    return run.out.substr(run.out.find('\n') + 1);
}

TEST_F(WizardTest, MakesTheEventsThatBvtoolMakesForTheSameChoices)
{
    // "Helmatch" with a final on BV2000, then "60 skudd" without electronics.
    const int made = Make({.org = 2, .stands = 2, .national = 1, .international = 1},
                          {{3, true, 1}, {1, false, -1}});
    ASSERT_EQ(made, 3);
    // Its events, its classes and each event's series, read in one run.
    const std::vector<std::string> madeCounts = GetAll(
        {{Comp(made), "2 1 1"}, {Comp(made), "2 1 2"}, {Comp(made), "3 1 13"}, {Comp(made), "3 2 13"},
         {Comp(made), "3 3 13"}});
    ASSERT_EQ(madeCounts[0], "3");

    // The same competition by hand: its classes, then bvtool's events with
    // the series types the wizard's events got.
    const std::string comp4 = Comp(4);
    fs::create_directory("Comp4");
    const int classes = std::stoi(madeCounts[1]);
    std::vector<std::pair<std::string, std::string>> names;
    for (int i = 1; i <= classes; ++i)
        names.emplace_back(Comp(made), "6 " + std::to_string(i) + " 501");
    const std::vector<std::string> named = GetAll(names);
    std::vector<std::string> sets{"cfg set " + comp4 + " 2 1 530 2", "cfg set " + comp4 + " 2 1 2 " + std::to_string(classes)};
    for (int i = 1; i <= classes; ++i)
        sets.push_back("cfg set " + comp4 + " 6 " + std::to_string(i) + " 501 " + named[i - 1]);
    sets.push_back("cfg set " + comp4 + " 2 1 1 0");
    ToolAll(sets);
    auto types = [&](std::initializer_list<int> events) {
        std::vector<std::pair<std::string, std::string>> reads;
        for (int e : events) {
            const int series = std::stoi(madeCounts[static_cast<size_t>(1 + e)]);
            for (int s = 1; s <= series; ++s)
                reads.emplace_back(Event(made, e), "8 " + std::to_string(s) + " 650");
        }
        std::string list;
        for (const std::string& type : GetAll(reads))
            list += (list.empty() ? "" : ",") + type;
        return list;
    };
    Tool("res create-event . --org 2 --kind " + std::to_string(3 | 0x80) + " --exch 1 --types " + types({1, 2}) +
         " --national --international --comp 4");
    Tool("res create-event . --org 2 --kind 1 --exch 0 --types " + types({3}) + " --national --international --comp 4");

    ASSERT_EQ(Get(comp4, "2 1 1"), "3");
    for (int e = 1; e <= 3; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Dump(Event(made, e)), Dump(Event(4, e)));
        const int keys[] = {11, 12, 13, 14, 15, 16, 500, 680};
        std::vector<std::pair<std::string, std::string>> wizards, tools;
        for (int key : keys) {
            wizards.emplace_back(Comp(made), "3 " + std::to_string(e) + " " + std::to_string(key));
            tools.emplace_back(comp4, wizards.back().second);
        }
        // Both competitions' items in one run: the wizard's, then bvtool's.
        std::vector<std::pair<std::string, std::string>> both = wizards;
        both.insert(both.end(), tools.begin(), tools.end());
        const std::vector<std::string> values = GetAll(both);
        for (size_t k = 0; k < std::size(keys); ++k)
            EXPECT_EQ(values[k], values[std::size(keys) + k]) << keys[k];
    }
    EXPECT_EQ(Dump("Comp3/Exch.bvc"), Dump("Comp4/Exch.bvc"));
}

}  // namespace newcompetitionwizardtest
