// The start list's right-click operations on a competition made with bvtool:
// the shooter clipboard's copy, cut and paste with the query box's answers,
// removal, the find dialog's swap, the relay locks in Event1.bvc, the prints
// into a PDF file and the start list for SiusData. What they wrote is read
// back with bvtool.
#include "tests/results/ui/forms/StartFormFixture.h"

#include "results/data/ResStrings.h"

#include <QContextMenuEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace startformopstest {

using namespace results;
using namespace startformtest;
using Texts = std::vector<std::string>;

// The entries of relay 1 as the fixture makes them: Ola Nordmann on target
// 1 (a comment and a state bit the import wrote), Per Hansen on target 3.
const std::string kOla = "1\t1\t1001\t1\t\t0\t0\t0\t0x2\tProtest";
const std::string kPer = "1\t3\t1002\t1\t\t0\t0\t0\t0x0\t";

// The query box's answers by the button's string id.
constexpr int kNotAsked = -1;

class StartOpsTest : public StartFormTest {
protected:
    // Ola's card has a series of three shots.
    std::string MoreCompetition() const override { return "res series . 1 1 1 1 9 8 7\n"; }

    // The query box answered with the button of a string id, or not asked.
    void Answer(int button)
    {
        if (button == kNotAsked)
            return;
        const int control = button == IDS_BUTTON_CONTINUE || button == IDS_BUTTON_REMOVE ? CDlgChoice::IDC_BUTTON1
                                                                                           : CDlgChoice::IDC_BUTTON2;
        driver.Next(CDlgChoice::IDD, [control](platform::Dialog& d) { d.item(control).click(); });
    }

    // A command of the menu run on the current row.
    void Run(int row, int command)
    {
        form->SetSel(row);
        EXPECT_TRUE(form->OnCmdMsg(command)) << command;
        QApplication::processEvents();
    }

    ClipboardEntry& Copied() { return host.clipboard.First(); }
    // bvtool's read of a relay's flags.
    static std::string RelayFlags(int relay) { return "cfg get Comp1/Event1.bvc 5 " + std::to_string(relay) + " 680"; }
};

// Copy and cut over a card with shots ask first that only names move; the
// answer decides whether anything is copied and, for a cut, removed.
TEST_F(StartOpsTest, CopyAndCutAskOverACardWithShots)
{
    struct Case {
        const char* what;
        int command;
        int row;
        int answer;
        int32_t copied;  // 0: the clipboard stays empty
        Texts entries;
        Texts beeps;
        const char* status;
    };
    const int copy = StartListMenu::ID_POPUP_KOPIERSKYTTER;
    const int cut = StartListMenu::ID_POPUP_KLIPPUTSKYTTER;
    const Case cases[] = {
        {"copy, no shots", copy, 2, kNotAsked, 1002, {kOla, kPer}, {}, ""},
        {"copy, shots, go on", copy, 0, IDS_BUTTON_CONTINUE, 1001, {kOla, kPer}, {}, ""},
        {"copy, shots, cancel", copy, 0, IDS_BUTTON_CANCEL, 0, {kOla, kPer}, {}, ""},
        {"copy, empty target", copy, 1, kNotAsked, 0, {kOla, kPer}, {"Beep 1"}, "Ingen skytter registrert"},
        {"cut, no shots", cut, 2, kNotAsked, 1002, {kOla, "1\t3\t0\t0\t\t0\t0\t1\t0x0\t"}, {}, "Slettet data"},
        {"cut, shots, go on", cut, 0, IDS_BUTTON_CONTINUE, 1001, {"1\t1\t0\t0\t\t0\t0\t1\t0x0\t", kPer}, {}, "Slettet data"},
        {"cut, shots, cancel", cut, 0, IDS_BUTTON_CANCEL, 0, {kOla, kPer}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolAll({"res entry . 1 1 1 1001 --class 1 --comments Protest --state 2 --changed 0",
                 "res entry . 1 1 3 1002 --class 1 --changed 0"});
        Open();
        prompter.Clear();
        host.statusTexts.clear();
        host.refreshes.clear();
        Answer(c.answer);
        Run(c.row, c.command);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(Copied().valid, c.copied != 0);
        EXPECT_EQ(Copied().startNr, c.copied);
        const Registers r = ReadRegisters();
        EXPECT_EQ(r.entries, c.entries);
        EXPECT_EQ(prompter.Log(), c.beeps);
        EXPECT_EQ(Status(), c.status);
        // The shooters stay known whatever happens to their entries.
        EXPECT_EQ(r.shooters, (Texts{"1001\tOla Nordmann\t1\t1\t\t", "1002\tPer Hansen\t1\t1\t\t"}));
        using Refreshes = std::vector<std::pair<int, int>>;
        const bool removed = c.entries != Texts{kOla, kPer};
        const Refreshes refreshes = removed ? Refreshes{{FORMID_START, REFRESH_START}} : Refreshes{};
        EXPECT_EQ(host.refreshes, refreshes);
        host.clipboard.EmptyFirst();
    }
    // The copy took the entry whole: its bib, name, club and the import's comment.
    Tool("res entry . 1 1 1 1001 --class 1 --comments Protest --state 2");
    Open();
    Answer(IDS_BUTTON_CONTINUE);
    Run(0, copy);
    EXPECT_EQ(Copied().name, "Ola Nordmann");
    EXPECT_EQ(Copied().club, 1);
    EXPECT_EQ(Copied().comment, "Protest");
    EXPECT_EQ(Copied().remarkBits, 2u);
}

// A paste onto a free target writes the copied shooter there; onto an
// occupied one it asks, and "&Fjern" removes the entry there first. The
// target keeps the comment and the state bits the import wrote on it, as its
// file holds them when the paste writes.
TEST_F(StartOpsTest, PasteOntoFreeAndOccupiedTargets)
{
    struct Case {
        const char* what;
        int fromRow;
        int toRow;
        int answer;
        bool pasted;
        Texts entries;
        Texts beeps;
    };
    // The import wrote a comment and a state bit on the free target 5.
    const std::string late = "1\t5\t0\t0\t\t0\t0\t0\t0x4\tSen";
    const Case cases[] = {
        {"free target", 2, 1, kNotAsked, true, {kOla, "1\t2\t1002\t1\t\t0\t0\t1\t0x0\t", kPer, late}, {}},
        {"the import's comment stays", 2, 4, kNotAsked, true, {kOla, kPer, "1\t5\t1002\t1\t\t0\t0\t1\t0x4\tSen"}, {}},
        {"the copied comment comes along", 0, 4, kNotAsked, true, {kOla, kPer, "1\t5\t1001\t1\t\t0\t0\t1\t0x6\tProtest"}, {}},
        {"occupied, remove", 2, 0, IDS_BUTTON_REMOVE, true, {"1\t1\t1002\t1\t\t0\t0\t1\t0x0\t", kPer, late}, {"Beep 1"}},
        {"occupied, cancel", 2, 0, IDS_BUTTON_CANCEL, false, {kOla, kPer, late}, {"Beep 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolAll({"res entry . 1 1 1 1001 --class 1 --comments Protest --state 2 --changed 0",
                 "res entry . 1 1 2 0 --changed 0", "res entry . 1 1 3 1002 --class 1 --changed 0"});
        Open();
        // Copied before the import's write reached target 5: the paste reads it afresh.
        Answer(c.fromRow == 0 ? IDS_BUTTON_CONTINUE : kNotAsked);
        Run(c.fromRow, StartListMenu::ID_POPUP_KOPIERSKYTTER);
        Tool("res entry . 1 1 5 0 --comments Sen --state 4 --changed 0");
        ASSERT_TRUE(Copied().valid);
        prompter.Clear();
        Answer(c.answer);
        Run(c.toRow, StartListMenu::ID_POPUP_LIMINNSKYTTER);
        EXPECT_TRUE(driver.Done());
        // Read, and target 5 made free again for the next case, in one run.
        const Texts read = ToolReads({kEntries, kShooters, "res entry . 1 1 5 0 --changed 0"});
        Texts entries = Lines(read.at(0));
        std::erase(entries, "1\t2\t0\t0\t\t0\t0\t0\t0x0\t");
        std::ranges::sort(entries);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(prompter.Log(), c.beeps);
        // One paste per copy; a declined paste keeps the copy for another place.
        EXPECT_EQ(Copied().valid, !c.pasted);
        if (c.pasted)
            EXPECT_EQ(Status(), "Lagret nye data");
        EXPECT_EQ(Lines(read.at(1)), (Texts{"1001\tOla Nordmann\t1\t1\t\t", "1002\tPer Hansen\t1\t1\t\t"}));
        host.clipboard.EmptyFirst();
    }
}

// A paste moves a shooter and changes nothing of him: his record stays as
// another office corrected it after the copy, and one let go of there
// meanwhile comes back as copied.
TEST_F(StartOpsTest, APasteLeavesTheShootersRecordAsAnotherOfficeLeftIt)
{
    struct Case {
        const char* what;
        const char* elsewhere;  // the other office's write of shooter 1002 between copy and paste
        std::string shooter;    // bvtool's line of 1002 afterwards
    };
    const Case cases[] = {
        {"corrected there", "res shooter . 1002 'Per Hanssen' --club 2 --class 2 --cat A --bib B9",
         "1002\tPer Hanssen\t2\t2\tA\tB9"},
        {"let go of there", "res shooter . 1002 '' --club 0 --class 0", "1002\tPer Hansen\t1\t1\t\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolAll({"res shooter . 1002 'Per Hansen' --club 1 --class 1 --cat '' --bib ''",
                 "res entry . 1 1 2 0 --changed 0", "res entry . 1 1 3 1002 --class 1 --changed 0"});
        Open();
        Run(2, StartListMenu::ID_POPUP_KOPIERSKYTTER);
        Tool(c.elsewhere);
        Run(1, StartListMenu::ID_POPUP_LIMINNSKYTTER);
        const Texts read = ToolReads({kEntries, kShooters});
        const Texts entries = Lines(read.at(0));
        EXPECT_NE(std::ranges::find(entries, "1\t2\t1002\t1\t\t0\t0\t1\t0x0\t"), entries.end()) << read.at(0);
        std::string shooter;
        for (const std::string& line : Lines(read.at(1)))
            if (line.rfind("1002\t", 0) == 0)
                shooter = line;
        EXPECT_EQ(shooter, c.shooter);
        host.clipboard.EmptyFirst();
    }
}

// "&Fjern" removes the entry of the place pasted onto, whichever row is current.
TEST_F(StartOpsTest, RemovingForAPasteClearsThePlacePastedOnto)
{
    Open();
    Run(2, StartListMenu::ID_POPUP_KOPIERSKYTTER);
    Answer(IDS_BUTTON_REMOVE);
    form->SetSel(2);
    form->Menu().PasteEntry(1, 1);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(Entries(), (Texts{"1\t1\t1002\t1\t\t0\t0\t1\t0x0\t", kPer}));
}

// "Slett skytter" asks first: over a card with shots that only the name
// goes, else whether the shooter goes; a removed shooter's ranks in the
// event go, the shooter record stays.
TEST_F(StartOpsTest, DeleteAsksOverShotsAndTakesTheRanksAlong)
{
    struct Case {
        const char* what;
        int row;
        int answer;
        Texts entries;
    };
    const Case cases[] = {
        {"no shots, remove", 2, IDS_BUTTON_REMOVE, {kOla, "1\t3\t0\t0\t\t0\t0\t1\t0x0\t"}},
        {"no shots, cancel", 2, IDS_BUTTON_CANCEL, {kOla, kPer}},
        {"shots, go on", 0, IDS_BUTTON_CONTINUE, {"1\t1\t0\t0\t\t0\t0\t1\t0x0\t", kPer}},
        {"shots, cancel", 0, IDS_BUTTON_CANCEL, {kOla, kPer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolAll({"res entry . 1 1 1 1001 --class 1 --comments Protest --state 2 --changed 0",
                 "res entry . 1 1 3 1002 --class 1 --changed 0"});
        Open();
        Answer(c.answer);
        Run(c.row, StartListMenu::ID_POPUP_SLETTSKYTTER);
        EXPECT_TRUE(driver.Done());
        const Registers r = ReadRegisters();
        EXPECT_EQ(r.entries, c.entries);
        EXPECT_EQ(r.shooters, (Texts{"1001\tOla Nordmann\t1\t1\t\t", "1002\tPer Hansen\t1\t1\t\t"}));
    }

    // Ola's shoot-off rank goes with his only entry.
    ASSERT_EQ(RankRowAfter({"res prize . 1 class 1 Classes=1", "res entry . 1 1 1 1001 --class 1",
                            "res shootoff . 1 10 1 1 1001 2 --gift 1"}),
              "row\t1\t0\t1001\t1\t1\t1\t1\t0\t2\t0\t0\t1eo\tOla Nordmann");
    Open();
    Answer(IDS_BUTTON_CONTINUE);
    Run(0, StartListMenu::ID_POPUP_SLETTSKYTTER);
    EXPECT_EQ(RankRowAfter({"res entry . 1 1 1 1001 --class 1"}), "row\t1\t0\t1001\t1\t1\t1\t1\t0\t0\t0\t0\t1\tOla Nordmann");
}

// A locked relay takes no cut, paste or removal, as it takes no edit.
TEST_F(StartOpsTest, ALockedRelayRefusesTheWritingCommands)
{
    Tool("cfg set Comp1/Event1.bvc 5 1 680 1");
    Open();
    for (int command : {StartListMenu::ID_POPUP_KLIPPUTSKYTTER, StartListMenu::ID_POPUP_SLETTSKYTTER}) {
        prompter.Clear();
        Run(2, command);
        EXPECT_EQ(prompter.Log(), Texts{"Beep 1"});
        EXPECT_EQ(Status(), "Laget er l\xE5st for endring av p\xE5melding");
    }
    Run(2, StartListMenu::ID_POPUP_KOPIERSKYTTER);
    EXPECT_TRUE(Copied().valid);
    Run(1, StartListMenu::ID_POPUP_LIMINNSKYTTER);
    EXPECT_TRUE(Copied().valid);
    EXPECT_EQ(Entries(), (Texts{kOla, kPer}));
}

// The four lock commands change the relay's flags as Event1.bvc holds them
// when they write: a bit the worker set after the form read the file stays.
TEST_F(StartOpsTest, TheLocksChangeTheRelayFlagsReadAfresh)
{
    struct Case {
        const char* what;
        int command;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"lock entries", StartListMenu::ID_POPUP_LASLAG, "16", "17\n"},
        {"unlock entries", StartListMenu::ID_POPUP_FJERNLASINGAVLAG, "17", "16\n"},
        {"lock results", StartListMenu::ID_POPUP_LASRESULTATER, "16", "272\n"},
        {"unlock results: not listed any more", StartListMenu::ID_POPUP_FJERNLASINGAVRESULTATER, "4369", "17\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolAll({"cfg set Comp1/Event1.bvc 5 1 680 0", "cfg set Comp1/Event1.bvc 5 2 680 0"});
        Open();
        host.comp.GetEvent(1)->Settings().Refresh();
        Tool(std::string("cfg set Comp1/Event1.bvc 5 1 680 ") + c.before);
        host.refreshes.clear();
        Run(2, c.command);
        const std::vector<bvtest::ToolRun> flags = bvtest::RunToolEach({RelayFlags(1), RelayFlags(2)});
        EXPECT_EQ(flags[0].out, c.after);
        EXPECT_EQ(flags[1].out, "0\n");
        EXPECT_EQ(host.refreshes, (std::vector<std::pair<int, int>>{{FORMID_START, REFRESH_RELAY}}));
    }
}

// The prints go to the printer the prompter names, here a PDF file: one
// card, the relay's cards, the roll call and the relay list.
TEST_F(StartOpsTest, ThePrintsOfTheRelay)
{
    struct Case {
        const char* what;
        int command;
        bool ola;
        bool per;
    };
    const Case cases[] = {
        {"one card", StartListMenu::ID_POPUP_ETTSKYTEKORT, false, true},
        {"the relay's cards", StartListMenu::ID_POPUP_SKYTEKORTFORLAGET, true, true},
        {"roll call", StartListMenu::ID_POPUP_OPPROPSLISTE, true, true},
        {"relay list", StartListMenu::ID_POPUP_LAGVISLISTE, true, true},
    };
    Open();
    ASSERT_EQ(host.list.OpenCompetition(1), 0);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pdf = (std::filesystem::current_path() / ("print" + std::to_string(++n) + ".pdf")).string();
        prompter.Clear();
        prompter.AnswerPrinter(true, {.pdfPath = pdf});
        host.comp.context[kCtxTarget] = 3;
        Run(2, c.command);
        EXPECT_EQ(prompter.Unanswered(), 0);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const std::string text = bvtest::RunCommand("pdftotext " + pdf + " -");
        EXPECT_EQ(text.find("Ola Nordmann") != std::string::npos, c.ola) << text;
        EXPECT_EQ(text.find("Per Hansen") != std::string::npos, c.per) << text;
    }

    // Below relay level only a beep; nothing is asked or printed.
    host.comp.context[kCtxTreeLevel] = LEVEL_RELAY - 1;
    for (int command : {StartListMenu::ID_POPUP_OPPROPSLISTE, StartListMenu::ID_POPUP_SENDSTARTLISTE}) {
        prompter.Clear();
        Run(2, command);
        EXPECT_EQ(prompter.Log(), Texts{"Beep 1"});
    }

    // Relay 2 has nobody to list; asked whether to print it empty, the
    // office says no.
    host.comp.context[kCtxTreeLevel] = LEVEL_RELAY;
    host.comp.context[kCtxRelay] = 2;
    form->LoadData();
    prompter.Clear();
    prompter.AnswerMessage(platform::IDNO);
    prompter.AnswerPrinter(true, {.pdfPath = (std::filesystem::current_path() / "empty.pdf").string()});
    host.statusTexts.clear();
    Run(2, StartListMenu::ID_POPUP_LAGVISLISTE);
    EXPECT_EQ(Status(), "Fant ingen data for rapport!") << testing::PrintToString(prompter.Log());
    EXPECT_EQ(prompter.Questions().front().text, ResString(IDS_EMPTY_RELAYS));
    EXPECT_FALSE(std::filesystem::exists("empty.pdf"));
}

// The relay's start list for SiusData is the file bvtool's export writes.
TEST_F(StartOpsTest, TheStartListForSiusDataIsTheExportsFile)
{
    std::filesystem::create_directory("sius");
    Tool("cfg set Comp1/Exch.bvc 1 1 570 sius");
    Open();
    ASSERT_EQ(host.list.OpenCompetition(1), 0);
    Run(2, StartListMenu::ID_POPUP_SENDSTARTLISTE);
    auto read = [] {
        std::ifstream in("sius/Startlst.csv", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string sent = read();
    EXPECT_NE(sent.find("Nordmann"), std::string::npos) << sent;
    std::filesystem::remove("sius/Startlst.csv");
    Tool("res export . sius 1 --event 1");
    EXPECT_EQ(sent, read());
}

// The find dialog's swap: the two shooters change places with their
// entries; the result cards stay at their targets.
TEST_F(StartOpsTest, TheSwapExchangesTheEntriesOfTwoPlaces)
{
    const std::string card = "res card . 1 1 1";
    const Texts cards = Lines(Tool(card));
    Open();
    ClipboardEntry& found = host.clipboard.Second();
    found = {.valid = true, .event = 1, .relay = 1, .target = 1, .startNr = 1001};
    form->SetSel(2);
    form->Menu().SwapWithFound();
    const Texts swapped = ToolReads({kEntries, card});
    EXPECT_EQ(Lines(swapped.at(0)), (Texts{"1\t1\t1002\t1\t\t0\t0\t1\t0x0\t", "1\t3\t1001\t1\t\t0\t0\t1\t0x2\tProtest"}));
    EXPECT_EQ(Lines(swapped.at(1)), cards);
    EXPECT_EQ(host.refreshes.back(), (std::pair<int, int>{FORMID_START, REFRESH_START}));

    // Refused while the found place's relay is locked; nothing is written.
    ToolAll({"res entry . 1 2 4 1001 --class 1 --changed 0", "cfg set Comp1/Event1.bvc 5 2 680 1"});
    found = {.valid = true, .event = 1, .relay = 2, .target = 4, .startNr = 1001};
    prompter.Clear();
    form->Menu().SwapWithFound();
    EXPECT_EQ(prompter.Log(), Texts{"Beep 1"});
    const Texts refused = ToolReads({kEntries, "res entries . 1 --relay 2"});
    EXPECT_EQ(Lines(refused.at(0)), (Texts{"1\t1\t1002\t1\t\t0\t0\t1\t0x0\t", "1\t3\t1001\t1\t\t0\t0\t1\t0x2\tProtest"}));
    EXPECT_EQ(Lines(refused.at(1)), Texts{"2\t4\t1001\t1\t\t0\t0\t0\t0x0\t"});
}

// The menu opens over a row only, and not while a cell is being edited.
TEST_F(StartOpsTest, TheMenuOpensOverARow)
{
    Open();
    CGridList& g = Grid();
    const platform::Rect r = g.GetItemRect(1);
    const QRect row(r.left, r.top, r.right - r.left, r.bottom - r.top);
    auto rightClick = [&](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, g.viewport()->mapToGlobal(at));
        QApplication::sendEvent(g.viewport(), &event);
    };
    rightClick(row.center());
    ASSERT_EQ(host.popups.size(), 1u);
    EXPECT_EQ(host.popups[0].first, 0);
    EXPECT_EQ(host.popups[0].second, g.viewport()->mapToGlobal(row.center()));
    rightClick(QPoint(5, g.viewport()->height() - 2));  // below the six rows
    EXPECT_EQ(host.popups.size(), 1u);
    QWidget* editor = bvtest::OpenGridEditor(g, 1, kColName);
    ASSERT_NE(editor, nullptr);
    rightClick(row.center());
    EXPECT_EQ(host.popups.size(), 1u);
}

}  // namespace startformopstest
