// "Importer skyttere" on BVRes's frame: the file chosen through the
// prompter, one map-event question per event name as written, the warnings
// answered Yes and No, the ways the import ends early, what it stored, read
// back with bvtool, with the lines of "..\import.log" and the summary at the
// end; rows whose fields cannot hold what the file gives, a file larger than
// any list of shooters, and the message pane and the window while a long
// import runs. The program runs in a folder of its own inside the test's
// folder, so the log lands beside it.
#include "ModalDriver.h"
#include "ScreenPictures.h"
#include "tests/results/screens/import/ImportFixture.h"
#include "tests/results/ui/FrameFixture.h"

#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ImportSource.h"
#include "results/data/ResStrings.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/dialogs/DlgMapEvent.h"

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <unistd.h>

namespace mainfrmimporttest {

using namespace results;
using D = CDlgMapEvent;
using importtest::FileLines;
using importtest::Sorted;
using importtest::ToolLines;

// Notes the refreshes other than the timer's, and whether the frame was
// busy then.
class RefreshNoting : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    void Refresh(int level) override
    {
        if (level != REFRESH_TIMER)
            noted.push_back(std::to_string(level) + (Busy().IsBusy() ? " busy" : ""));
        CMainFrame::Refresh(level);
    }
    std::vector<std::string> noted;
};

// Notes what the message pane says while each message box is open.
class PaneNotingPrompter : public platform::ScriptedPrompter {
public:
    int Message(const platform::MessageRequest& request) override
    {
        if (pane)
            panes.push_back(pane());
        return ScriptedPrompter::Message(request);
    }
    std::function<std::string()> pane;
    std::vector<std::string> panes;
};

class FrameImportTest : public bvtest::FrameFixture {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(folder.File("office"));
        std::filesystem::current_path(folder.File("office"));
        importtest::MakeImportFolder();
        platform::SetPrompter(&prompter);
    }
    void TearDown() override
    {
        Exit();
        platform::SetPrompter(nullptr);
        std::filesystem::current_path(folder.Path());
        EXPECT_TRUE(driver.Done()) << "a map-event question the test expected was never asked";
    }

    // The import file in the program's folder, as the chooser gives it back.
    std::string ImportFile(const std::string& bytes)
    {
        const std::string path = folder.File("office/skyttere.txt");
        bvtest::TempFolder::Write(path, bytes);
        return path;
    }

    // The next question of the map-event dialog: the name it must show, the
    // event chosen (list position, -1 none) and how it ends.
    void Answer(const std::string& name, int position, bool ok = true)
    {
        driver.Next(D::IDD, [this, name, position, ok](platform::Dialog& d) {
            EXPECT_EQ(d.item(D::IDC_NAME).text(), name);
            EXPECT_TRUE(Frame().Busy().IsBusy());
            if (position >= 0)
                d.item(D::IDC_EVENT).choose(position);
            d.item(ok ? platform::IDOK : platform::IDCANCEL).click();
        });
    }

    static std::string Box(int id, const char* icon = "None", const char* buttons = "Ok", int answer = 1)
    {
        return Said(ResString(id), icon, buttons, answer);
    }
    static std::string Said(const std::string& text, const char* icon = "None", const char* buttons = "Ok",
                            int answer = 1)
    {
        return std::string("Message ") + icon + " " + buttons + " default 0 [] " + text + " -> " +
               std::to_string(answer);
    }
    // The message at the end of an import; the next message box is
    // answered for it.
    std::string Summary(int stored, int skipped, bool logged = true)
    {
        prompter.AnswerMessage(platform::IDOK);
        return Said(TextImportSummary(stored, skipped, LogPath(), logged), skipped > 0 ? "Exclamation" : "Information");
    }
    std::string Chosen(const std::string& path) const { return "File [] -> " + path; }
    std::string LogPath() const { return folder.File("import.log"); }

    PaneNotingPrompter prompter;
    bvtest::ModalDriver driver;
};

TEST_F(FrameImportTest, AFileOfBothLineEndsIsMappedNameByNameAndStored)
{
    CMainFrame& f = Start();
    const std::string path = ImportFile(
        "Bane;12.06.2027;8:00;1;3;2;Kari;Olsen;;Senior;A\r\n"
        "\r\n"
        "Felt;1.6.2027;9:00;3;1;1;Bj\xf8rn;\xc5s;;Senior;\n"
        "\n"
        "bane;12.06.2027;08:00;1;4;1;Nils;Nordby;;Junior;\r\n"
        "Bane;12.06.2027;08:00;1;1;1;Ny;Skytter;;Junior;\r\n"
        "Felt;31.2.2027;08:00;1;2;1;Feil;Dato;;Senior;\n");
    prompter.AnswerFile(path);
    Answer("Bane", 0);
    Answer("Felt", 1);
    Answer("bane", 0);
    // Ny Skytter's row books Ola Nordmann's target: left out.
    const std::string summary = Summary(3, 2);
    f.Import().ImportShooters();
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Chosen(path), summary}));
    ASSERT_EQ(prompter.Questions().size(), 2u);
    EXPECT_EQ(prompter.Questions()[0].file.initialPath, ".\\*.txt");
    EXPECT_FALSE(f.Busy().IsBusy());

    std::map<std::string, std::string> number = importtest::ShooterNumbers();
    const std::string kari = number["Kari Olsen"];
    const std::string nils = number["Nils Nordby"];
    const std::string bjorn = number["Bj\xc3\xb8rn \xc3\x85s"];
    EXPECT_EQ(Sorted(ToolLines("res shooters .")),
              Sorted({kari + "\tKari Olsen\t2\t1\tA\t", nils + "\tNils Nordby\t1\t2\t\t",
                      bjorn + "\tBj\xc3\xb8rn \xc3\x85s\t1\t1\t\t", "1001\tOla Nordmann\t1\t1\t\t",
                      "1002\tPer Hansen\t1\t2\t\t"}));
    EXPECT_EQ(Sorted(ToolLines("res entries . 1")),
              (std::vector<std::string>{"1\t1\t1001\t1\t\t15000\t0\t0\t0x0\t", "1\t2\t1002\t2\t\t0\t0\t0\t0x0\t",
                                        "1\t3\t" + kari + "\t1\tA\t0\t0\t1\t0x0\t",
                                        "1\t4\t" + nils + "\t2\t\t0\t0\t1\t0x0\t"}));
    EXPECT_EQ(ToolLines("res entries . 2"), std::vector<std::string>{"2\t1\t" + bjorn + "\t1\t\t0\t0\t1\t0x0\t"});
    // Relay 3 of "Felt" is new, on a new day, at 09:00.
    const std::vector<std::string> relays = ToolLines("res relays . 2");
    ASSERT_EQ(relays.size(), 2u);
    EXPECT_EQ(bvtest::Fields(relays[1]).at(0) + " " + bvtest::Fields(relays[1]).at(1), "2 3");
    EXPECT_EQ(importtest::Batch({"cfg get Comp1/Event2.bvc 5 2 531", "cfg get Comp1/Event2.bvc 4 2 510",
                                 "cfg get Comp1/Event2.bvc 5 2 520"}),
              (std::vector<std::string>{"2", "20270601", "09:00"}));
    EXPECT_EQ(importtest::Persons(),
              (std::vector<std::string>{"Bj\xc3\xb8rn \xc3\x85s\t1\tSenior", "Kari Olsen\t2\tSenior",
                                        "Nils Nordby\t1\tJunior", "Per Hansen\t1\tJunior"}));
    EXPECT_EQ(FileLines(LogPath()),
              (std::vector<std::string>{
                  "Skytter Ny Skytter er dobbeltregistrert",
                  "Linje 6: Ny Skytter er ikke importert: skive 1 i lag 1 har allerede startnummer 1001",
                  "Linje 7: Feil Dato er ikke importert: ugyldig dato \"31.2.2027\"",
              }));
}

TEST_F(FrameImportTest, ACancelledQuestionEndsTheImportWithNothingStored)
{
    CMainFrame& f = Start();
    const std::vector<std::string> entries = ToolLines("res entries . 1");
    const std::vector<std::string> shooters = ToolLines("res shooters .");
    const std::string path = ImportFile("Bane;12.06.2027;08:00;1;3;2;Kari;Olsen;;Senior;\r\n"
                                        "Felt;13.06.2027;10:00;1;1;1;Nils;Nordby;;Senior;\r\n");
    prompter.AnswerFile(path);
    Answer("Bane", 0);
    Answer("Felt", 1, false);
    prompter.AnswerMessage(platform::IDOK);
    f.Import().ImportShooters();
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Chosen(path), Box(IDS_IMPORT_CANCELLED)}));
    EXPECT_EQ(ResString(IDS_IMPORT_CANCELLED), "Import avbrutt !");
    EXPECT_EQ(ToolLines("res entries . 1"), entries);
    EXPECT_EQ(ToolLines("res entries . 2"), std::vector<std::string>{});
    EXPECT_EQ(ToolLines("res shooters ."), shooters);
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
    EXPECT_FALSE(f.Busy().IsBusy());
}

// Yes goes on with the rows that can be stored: a row of a class the event
// does not offer is, a row outside the event's targets is not (no screen or
// list would show it) and is logged; No stores nothing.
TEST_F(FrameImportTest, TheWarningsAskWhetherToGoOn)
{
    struct Case {
        const char* name;
        const char* row;  // of "Bane": targets 1-4, classes Senior and Junior
        int question;
        int answer;
        const char* target;  // where the row lands, or is not stored
        bool stored;
    };
    const Case cases[] = {
        {"target outside, Yes", "5;1;A1;B;;Senior;", IDS_IMPORT_TARGET_OUTSIDE, platform::IDYES, "5", false},
        {"target outside, No", "7;1;A2;B;;Senior;", IDS_IMPORT_TARGET_OUTSIDE, platform::IDNO, "7", false},
        {"class not offered, Yes", "3;1;A3;B;;Veteran;", IDS_IMPORT_CLASS_OUTSIDE, platform::IDYES, "3", true},
        {"class not offered, No", "4;1;A4;B;;Veteran;", IDS_IMPORT_CLASS_OUTSIDE, platform::IDNO, "4", false},
        {"both, Yes", "6;1;A5;B;;Veteran;", IDS_IMPORT_BOTH_OUTSIDE, platform::IDYES, "6", false},
        {"both, No", "8;1;A6;B;;Veteran;", IDS_IMPORT_BOTH_OUTSIDE, platform::IDNO, "8", false},
    };
    CMainFrame& f = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Clear();
        const std::string path = ImportFile(std::string("Bane;12.06.2027;08:00;1;") + c.row + "\r\n");
        prompter.AnswerFile(path).AnswerMessage(c.answer);
        Answer("Bane", 0);
        std::vector<std::string> told = {Chosen(path), Box(c.question, "Question", "YesNo", c.answer)};
        if (c.answer == platform::IDYES)
            told.push_back(Summary(c.stored ? 1 : 0, c.stored ? 0 : 1));
        f.Import().ImportShooters();
        EXPECT_EQ(prompter.Log(), told);
        bool stored = false;
        for (const std::string& entry : ToolLines("res entries . 1 --relay 1"))
            stored = stored || bvtest::Fields(entry).at(1) == c.target;
        EXPECT_EQ(stored, c.stored);
        if (c.answer == platform::IDYES && !c.stored)
            EXPECT_EQ(FileLines(LogPath()),
                      std::vector<std::string>{"Linje 1: " + bvtest::Split(c.row, ';').at(2) +
                                               " B er ikke importert: skive \"" + c.target +
                                               platform::Ansi("\" er utenfor øvelsens skiver 1-4")});
    }
    EXPECT_EQ(ResString(IDS_IMPORT_BOTH_OUTSIDE),
              platform::Ansi("Skivenummer på import er utenfor definisjonsområdet for en øvelse, og klasse på en eller "
                             "flere skyttere er ikke lovlig på øvelse.  Ja fortsetter importen, Nei avbryter."));
}

TEST_F(FrameImportTest, NoFileNoReadableFileAndNoLog)
{
    // Every way out ends with the competition's and the full refresh, the
    // frame no longer busy.
    auto& f = static_cast<RefreshNoting&>(Start([](CBVResApp& a) { return std::make_unique<RefreshNoting>(a); }));
    const std::vector<std::string> entries = ToolLines("res entries . 1");
    const std::vector<std::string> refreshes = {std::to_string(REFRESH_COMP), std::to_string(REFRESH_ALL)};
    f.noted.clear();

    // The chooser cancelled: nothing else is asked.
    prompter.AnswerFile("");
    f.Import().ImportShooters();
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{"File [] -> cancelled"});
    EXPECT_EQ(f.noted, refreshes);
    f.noted.clear();

    // A file that is not there.
    prompter.Clear();
    const std::string missing = folder.File("office/mangler.txt");
    prompter.AnswerFile(missing).AnswerMessage(platform::IDOK);
    f.Import().ImportShooters();
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Chosen(missing), Box(IDS_IMPORT_CANNOT_OPEN, "Stop")}));
    EXPECT_EQ(ToolLines("res entries . 1"), entries);
    EXPECT_EQ(f.noted, refreshes);
    f.noted.clear();

    // A file whose names neither reading gives right is refused, saying
    // which encoding it is in, before any event name is asked for.
    struct Encoded {
        const char* what;
        std::string bytes;
        std::string told;
        const char* named;  // the encoding, as the box names it
    };
    const std::string row = "Bane;12.06.2027;08:00;1;3;2;Kari;\xC3\x85sen;;Senior;\r\n";
    std::string wide = "\xFF\xFE";
    for (const char c : row)
        wide += std::string{c, '\0'};
    const Encoded encoded[] = {
        {"UTF-8 and Windows-1252 mixed", row + "Bane;12.06.2027;08:00;1;4;2;Nils;B\xE6rum;;Senior;\r\n",
         TextListMixed(TextImportFileNamed(platform::ShownPath(folder.File("office/skyttere.txt")))),
         "UTF-8 og Windows-1252"},
        {"UTF-16", wide, TextListUtf16(TextImportFileNamed(platform::ShownPath(folder.File("office/skyttere.txt")))),
         "UTF-16"},
    };
    for (const Encoded& e : encoded) {
        SCOPED_TRACE(e.what);
        prompter.Clear();
        const std::string path = ImportFile(e.bytes);
        prompter.AnswerFile(path).AnswerMessage(platform::IDOK);
        f.Import().ImportShooters();
        EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Chosen(path), Said(e.told, "Stop")}));
        EXPECT_NE(e.told.find(e.named), std::string::npos) << e.told;
        EXPECT_EQ(ToolLines("res entries . 1"), entries);
        EXPECT_EQ(f.noted, refreshes);
        f.noted.clear();
    }

    // The log cannot be made: the rows are stored all the same.
    prompter.Clear();
    std::filesystem::create_directory(LogPath());
    const std::string path = ImportFile("Bane;12.06.2027;08:00;1;3;2;Kari;Olsen;;Senior;\r\n");
    prompter.AnswerFile(path).AnswerMessage(platform::IDOK);
    Answer("Bane", 0);
    const std::string summary = Summary(1, 0, false);
    f.Import().ImportShooters();
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Chosen(path), Box(IDS_IMPORT_NO_LOG), summary}));
    EXPECT_EQ(ToolLines("res entries . 1").size(), entries.size() + 1);
    EXPECT_EQ(f.noted, refreshes);
}

// Rows whose numbers, names or bytes their fields cannot hold are left out,
// each with its line and reason in the log, and the summary gives the
// figures; a name that begins as a formula is stored as the file gives it,
// and "Eksporter skyttere" writes it so that a spreadsheet shows it as text,
// the same bytes as bvtool's export.
TEST_F(FrameImportTest, RowsTheirFieldsCannotHoldAreCountedInTheSummaryAndNoFormulaIsExported)
{
    struct Case {
        std::string row;  // relay;target;club;first;last;;class;category of "Bane" (targets 1-4)
        const char* why;  // the reason logged, or nullptr when the row is stored
    };
    const Case cases[] = {
        {"1;3;2;=cmd|' /C calc'!A0;;;Senior;", nullptr},
        {"1;4;1;@SUM(A1);;;Junior;", nullptr},
        {"5;1;32767;Per;Club;;Senior;", nullptr},
        {"32767;1;1;Ola;Relay;;Senior;", "lagnummer \"32767\" er ikke et tall fra 1 til 999"},
        {"32768;1;1;Ola;Relay;;Senior;", "lagnummer \"32768\" er ikke et tall fra 1 til 999"},
        {"65535;1;1;Ola;Relay;;Senior;", "lagnummer \"65535\" er ikke et tall fra 1 til 999"},
        {"70000;1;1;Ola;Relay;;Senior;", "lagnummer \"70000\" er ikke et tall fra 1 til 999"},
        {"5;32767;1;Kari;Target;;Senior;", "skive \"32767\" er utenfor øvelsens skiver 1-4"},
        {"5;32768;1;Kari;Target;;Senior;", "skive \"32768\" er utenfor øvelsens skiver 1-4"},
        {"5;65535;1;Kari;Target;;Senior;", "skive \"65535\" er utenfor øvelsens skiver 1-4"},
        {"5;70000;1;Kari;Target;;Senior;", "skive \"70000\" er utenfor øvelsens skiver 1-4"},
        {"5;2;32768;Per;Club;;Senior;", "foreningsnummer \"32768\" er ikke et tall fra 0 til 32767"},
        {"5;2;65535;Per;Club;;Senior;", "foreningsnummer \"65535\" er ikke et tall fra 0 til 32767"},
        {"5;2;70000;Per;Club;;Senior;", "foreningsnummer \"70000\" er ikke et tall fra 0 til 32767"},
        {std::string("5;2;1;Nu\0l;Byte;;Senior;", 24), "et felt har et NUL-tegn"},
        {"5;2;1;Anne-Margrethe;Kristiansen-Haug;;Senior;", "navnet har 31 tegn, mer enn 30"},
        {"5;2;1;Ola;Semi;kolon;;Senior;A", "linjen har 12 felt, de andre linjene har 11 (et ';' inne i et navn "
                                         "flytter feltene etter det)"},
    };
    CMainFrame& f = Start();
    std::string file;
    std::vector<std::string> logged;
    int line = 0;
    for (const Case& c : cases) {
        const std::string row = "Bane;12.06.2027;08:00;" + c.row;
        file += row + "\r\n";
        ++line;
        if (c.why) {
            const std::vector<std::string> fields = bvtest::Split(row, ';');
            std::string name = fields.at(6) + " " + fields.at(7);
            name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
            logged.push_back("Linje " + std::to_string(line) + ": " + name + " er ikke importert: " +
                             platform::Ansi(c.why));
        }
    }
    const std::string path = ImportFile(file);
    // The rows outside the targets ask first; Yes goes on with the others.
    prompter.AnswerFile(path).AnswerMessage(platform::IDYES);
    Answer("Bane", 0);
    const std::string summary = Summary(3, static_cast<int>(logged.size()));
    f.Import().ImportShooters();
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{
                                  Chosen(path), Box(IDS_IMPORT_TARGET_OUTSIDE, "Question", "YesNo", platform::IDYES),
                                  summary}));
    EXPECT_EQ(summary, Said(platform::Ansi("Importen er ferdig: 3 rader er lagret, 14 rader er ikke importert.\n"
                                           "Grunnen til hver rad som ikke er importert, står i loggen ") +
                                LogPath() + ".",
                            "Exclamation"));
    EXPECT_EQ(FileLines(LogPath()), logged);
    std::map<std::string, std::string> club;
    for (const std::string& shooter : ToolLines("res shooters ."))
        club[bvtest::Fields(shooter).at(1)] = bvtest::Fields(shooter).at(2);
    EXPECT_EQ(club["=cmd|' /C calc'!A0"], "2");
    EXPECT_EQ(club["@SUM(A1)"], "1");
    EXPECT_EQ(club["Per Club"], "32767");
    EXPECT_EQ(ToolLines("res relays . 1").size(), 2u);  // no relay made for a number it cannot have

    // The export: the names as text, and bvtool's bytes.
    prompter.Clear();
    prompter.AnswerMessage(platform::IDOK);
    EXPECT_TRUE(f.RouteCommand(MainFrmResources::ID_FIL_EKSPORTERSKYTTERE));
    const std::string exported = bvtest::TempFolder::Read("export.txt");
    std::filesystem::remove("export.txt");
    EXPECT_NE(exported.find(";2;'=cmd|' /C calc'!A0;;Hamar;Senior;\r\n"), std::string::npos) << exported;
    EXPECT_NE(exported.find(";1;'@SUM(A1);;Vang;Junior;\r\n"), std::string::npos) << exported;
    importtest::Tool("res export . shooters");
    EXPECT_EQ(bvtest::TempFolder::Read("export.txt"), exported);
}

// A file larger than any list of shooters is refused before a byte of it is
// read, with its size and the limit; nothing is stored and no log is made.
TEST_F(FrameImportTest, AFileLargerThanAnyListOfShootersIsRefusedUnread)
{
    auto& f = static_cast<RefreshNoting&>(Start([](CBVResApp& a) { return std::make_unique<RefreshNoting>(a); }));
    const std::vector<std::string> entries = ToolLines("res entries . 1");
    const std::string path = ImportFile("Bane;12.06.2027;08:00;1;3;2;Kari;Olsen;;Senior;\r\n");
    ASSERT_EQ(::truncate(path.c_str(), 50l << 20), 0);  // sparse: 50 MB to read, no disk taken
    prompter.AnswerFile(path).AnswerMessage(platform::IDOK);
    f.noted.clear();
    f.Import().ImportShooters();
    const std::string told = TextImportTooLarge(platform::ShownPath(path), "50,0 MB", MegabytesText(kShooterImportLimit));
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Chosen(path), Said(told, "Stop")}));
    EXPECT_EQ(told, platform::Ansi("Filen " + path + " er på 50,0 MB. En importfil kan være på høyst 10,0 MB, så "
                                   "ingenting er importert."));
    EXPECT_EQ(ToolLines("res entries . 1"), entries);
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
    EXPECT_EQ(f.noted, (std::vector<std::string>{std::to_string(REFRESH_COMP), std::to_string(REFRESH_ALL)}));
    EXPECT_FALSE(f.Busy().IsBusy());

    // A byte over the limit reads as the limit in megabytes: it is told in bytes.
    ASSERT_EQ(::truncate(path.c_str(), kShooterImportLimit + 1), 0);
    prompter.AnswerFile(path).AnswerMessage(platform::IDOK);
    f.Import().ImportShooters();
    ASSERT_EQ(prompter.Log().size(), 4u);
    EXPECT_EQ(prompter.Log().back(),
              Said(platform::Ansi("Filen " + path + " er på 10 485 761 byte. En importfil kan være på høyst "
                                  "10 485 760 byte, så ingenting er importert."),
                   "Stop"));
}

// While an import reads and stores, the message pane says how far it has
// come and the window's events go on (its timers run, it repaints); a
// request to close the window waits until the import has ended, and is then
// carried out. The pane is the program's picture of an import under way.
TEST_F(FrameImportTest, AnImportUnderWayIsShownInThePaneAndTheWindowClosesOnlyAfterIt)
{
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}});
    CMainFrame& f = Start();
    f.show();
    std::string file;
    for (int i = 0; i < 200; ++i)
        file += "Bane;12.06.2027;08:00;" + std::to_string(10 + i / 4) + ";" + std::to_string(1 + i % 4) +
                ";1;Skytter;Nummer" + std::to_string(i) + ";;Senior;\r\n";
    const std::string path = ImportFile(file);
    prompter.AnswerFile(path);
    Answer("Bane", 0);
    const std::string summary = Summary(200, 0);

    // What the pane shows each time the window's events are let through,
    // until the storing has begun: then the picture, and a close asked for.
    std::vector<std::string> shown;
    bool busyMeanwhile = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &f, [&] {
        const std::string text = f.PaneText(CMainFrame::kMessagePane);
        if (text.empty() || (!shown.empty() && shown.back() == text))
            return;
        shown.push_back(text);
        if (text.rfind("Importerer skyttere: lagrer", 0) == 0) {
            watch.stop();
            busyMeanwhile = f.Busy().IsBusy();
            f.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-import-progress.png")));
            f.close();
        }
    });
    watch.start(0);
    prompter.pane = [&f] { return f.PaneText(CMainFrame::kMessagePane); };
    f.Import().ImportShooters();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), "Importerer skyttere: leser filen, 0 %");
    EXPECT_EQ(shown.back(), "Importerer skyttere: lagrer, 0 %");
    EXPECT_TRUE(busyMeanwhile);
    // Everything was stored and told before the window went.
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Chosen(path), summary}));
    // The summary stands alone: the pane no longer tells of the storing.
    EXPECT_EQ(prompter.panes, std::vector<std::string>{""});
    EXPECT_EQ(ToolLines("res shooters .").size(), 2u + 200u);
    EXPECT_EQ(f.PaneText(CMainFrame::kMessagePane), "");
    EXPECT_TRUE(f.isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
}

}  // namespace mainfrmimporttest
