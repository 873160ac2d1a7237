#pragma once
// A competition secretary's day with BVRes, started on an empty working
// folder and driven only through its menus, keys, forms and dialogs by
// control id; the messages, beeps and printer choices answered by a scripted
// prompter. The range control is played with bvtool, and afterwards
// everything is looked at from outside. Each step of the day is a function
// of the fixture, so that the day reads as the secretary lives it.
#include "EventLoop.h"
#include "FtpServer.h"
#include "GridDriver.h"
#include "ModalDriver.h"
#include "RunCommand.h"
#include "ScreenInput.h"
#include "TextLines.h"
#include "tests/results/ui/FrameFixture.h"

#include "foundation/grid/GridComboCore.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/lists/base/ListRequest.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/forms/FormTree.h"

#include <QElapsedTimer>
#include <QTest>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace bvtest {
namespace day {

// One shooter as the secretary types the row: name, club and class by
// their codes in the cells' choices, and what was paid.
struct Shooter {
    std::string name;
    int club;
    int classNr;
    int paid;
};

// The clubs of the day's organisation (type 1) by number, as the
// federation's club list Skytterlag.txt brings them.
struct Club {
    int number;
    const char* name;
};
inline const Club kClubs[] = {{102, "Løten"}, {103, "Ås skytterlag"}, {104, "Hamar"}};

// The organiser's FTP account the speaker web goes to.
inline constexpr const char* kFtpUser = "arr";
inline constexpr const char* kFtpPassword = "Vang-2027-ftp";
inline constexpr const char* kFtpFolder = "stevne";

// The first of the three classes the shooters are entered in: the first
// class of the day's event (the organisation's classes 7 to 13).
inline constexpr int kFirstClass = 7;

// Twenty shooters, the first ten on relay 1, the others on relay 2, each
// on the target of its place in its half.
std::vector<Shooter> TwentyShooters();

// What the range fired at a target: one value a shot, in tenths.
std::vector<int> ShotsAt(int relay, int target, int shots);

// The event's program as the range shoots it: its series and their shots.
inline constexpr int kSeries = 5;
inline constexpr int kShots = 5;

// A list BVRes printed into a PDF file, and bvtool's model of the same
// request taken when it was printed.
struct Printed {
    std::string pdf;
    std::string model;
};

class DayFixture : public FrameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The steps of the day.
    void Registers();
    void NewCompetition();
    void Entries();
    void Exchange();
    void Results();
    void WebPages();
    void BackupAndExit();

    // The window as it shows now, kept under the day's step.
    void Screenshot(int step);

    // ---- helpers of the steps
    static void Tool(const std::string& args);
    // Commands of another program, one after the other in one bvtool run.
    static void ToolAll(const std::vector<std::string>& lines);
    static std::string ToolOut(const std::string& args);
    // The outputs of reads with nothing between them, as ToolOut gives
    // each, taken in one bvtool run.
    static std::vector<std::string> ToolOuts(const std::vector<std::string>& reads);
    static std::string Cfg(const std::string& file, const std::string& address);
    static bool Within(int ms, const std::function<bool()>& done);
    // The log's lines at level 90, for a failure's message.
    static std::string FaultLines(const std::string& log);
    // Those of them that do not tell of a login or a file that the test's
    // FTP server, a Python program on a loaded computer, answered later
    // than the upload waits.
    static std::vector<std::string> FaultsButLateAnswers(const std::string& log);
    // Every file under a folder with its bytes, by its path inside it.
    static std::map<std::string, std::string> Tree(const std::filesystem::path& root);
    // The administration's sub-tab n (from 0), its strip's choice.
    void AdminTab(int n);
    void Key(int command);
    void SelectNode(std::vector<int32_t> keys);
    // The form the frame has placed with this id, as its class.
    template <class F>
    F& Placed(int formId)
    {
        auto* form = dynamic_cast<F*>(Frame().Panes().PlacedForm(static_cast<results::FormId>(formId)));
        EXPECT_NE(form, nullptr) << "form " << formId;
        if (!form)
            throw std::runtime_error("no form " + std::to_string(formId));
        return *form;
    }
    // The row of the start list typed cell by cell: name, club, class, paid.
    void TypeRow(CGridList& grid, int row, const Shooter& s);
    // The shot values on BVRes's card of event 1 at the place, in tenths.
    static std::vector<int> CardShots(int relay, int target);
    // The same of every target 1 to 10 of relays 1 and 2, read in one
    // bvtool run, by relay and target.
    static std::map<std::pair<int, int>, std::vector<int>> AllCardShots();
    // The classes of a prize list's class cell ticked as the user ticks them.
    static void TickClasses(CGridList& grid, int row, int column, const std::vector<int>& codes);
    // The series, classes and prizes of a list request as bvtool's options.
    static std::string FilterOptions(const results::ListRequest& request);
    // bvtool's model of the list BVRes has just printed into the file.
    void NoteModel(const std::string& pdf, const std::string& options);
    // A PDF of the list the prompter's printer choice names, its text.
    std::string PrintedText(const std::string& pdf);

    platform::ScriptedPrompter prompter;
    ModalDriver driver;
    FtpServer ftp;
    std::string ftpRoot;  // what the FTP server serves
    std::vector<Shooter> shooters = TwentyShooters();
    std::string rangeShots;   // the shots file the range fired, for the card check
    int competition = 0;      // the number the new competition got
    int correctedTarget = 3;  // relay 1's target whose shot the secretary corrects
    std::string shootOffWinner;  // of the first class's list, placed on its row
    int shootOffRow = -1;
    int firstPrizeList = 0;  // the class prize list of the first class
    std::vector<std::string> rtfFiles;
    std::vector<Printed> printed;  // the lists written, by their names under the folder
};

}  // namespace day
}  // namespace bvtest
