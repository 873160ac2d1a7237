// The frame's exports and relay numbers on a competition made with bvtool:
// export.txt and export<r>.txt are what bvtool writes, a file that cannot be
// written is told, "Sorter lagnummer" gives bvtool's new numbers and
// refreshes from the event down; and the print preview's Print button runs
// the report form's printout.
#include "MadeOnce.h"
#include "FrameFixture.h"
#include "tests/results/ui/forms/StartFormFixture.h"

#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "platform/ui/draw/PrintPreview.h"
#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/forms/FormReport.h"

#include <QAction>

#include <cerrno>
#include <filesystem>

namespace bvtest {
namespace frameexportstest {

using namespace results;
namespace R = results::MainFrmResources;
namespace fs = std::filesystem;

// A frame that notes each refresh it is asked for.
class NotingFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    // Levels in the order the frame asked for them; a test clears the list after start-up so that
    // only its own command's refreshes are compared.
    std::vector<int> refreshes;
    void Refresh(int level) override
    {
        // The level is noted before the frame's own refresh runs, so the frame still refreshes as
        // it would without the note.
        refreshes.push_back(level);
        CMainFrame::Refresh(level);
    }
};

class FrameExportsTest : public FrameFixture {
protected:
    void SetUp() override
    {
        BatchMadeOnce("competition.txt", startformtest::kCompetition);
        platform::SetPrompter(&prompter);
    }
    void TearDown() override
    {
        // The program ends before the scripted prompter is unset, so any box the frame asks for
        // while closing still reaches it.
        Exit();
        platform::SetPrompter(nullptr);
    }
    NotingFrame& StartAt(int tab, int relay)
    {
        // The profile is written before Start, so the frame opens on this tab at relay level,
        // event 1, day 1 and the given relay index.
        StoreProfile({{"Tab", tab}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", relay}});
        // The maker makes a NotingFrame, which is what lets the static_cast below hold.
        Start([](CBVResApp& a) { return std::make_unique<NotingFrame>(a); });
        return static_cast<NotingFrame&>(Frame());
    }
    // What a file held; the file goes, so that the next writer starts afresh.
    static std::string Take(const std::string& name)
    {
        const std::string bytes = TempFolder::Read(name);
        fs::remove(name);
        return bytes;
    }
    static std::string Told(const std::string& name)
    {
        // The log line for an information box with only OK, naming the file, answered with 1.
        return "Message Information Ok default 0 [] " + ResString(IDS_EXPORTED_TO) + " \"" + name + "\" -> 1";
    }

    platform::ScriptedPrompter prompter;
};

TEST_F(FrameExportsTest, TheExportsAreBvtoolsAndTellWhereTheyWent)
{
    // The relay of index 2 has number 5.
    startformtest::Tool("res relay . 1 2 --number 5");
    startformtest::Tool("res entry . 1 2 4 1001 --class 1");
    CMainFrame& f = StartAt(TAB_ENTRIES, 2);
    struct Case {
        int command;
        std::string file;
        std::string tool;
        std::string shown;
    };
    // The shooters export is named bare in the box, the relay export with a ".\" before it.
    const Case cases[] = {
        {R::ID_FIL_EKSPORTERSKYTTERE, "export.txt", "res export . shooters", "export.txt"},
        {R::ID_FIL_EKSPORTERLAG, "export5.txt", "res export . relay 5 --event 1", ".\\export5.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        prompter.Clear();
        // One OK answers the one box that each export should show.
        prompter.AnswerMessage(platform::IDOK);
        EXPECT_TRUE(f.RouteCommand(c.command));
        EXPECT_EQ(prompter.Log(), std::vector<std::string>{Told(c.shown)});
        // The frame's file is taken and removed before bvtool writes the same name, so the two
        // byte strings come from two separate writes.
        const std::string ours = Take(c.file);
        startformtest::Tool(c.tool);
        const std::string tools = Take(c.file);
        EXPECT_EQ(ours, tools);
        EXPECT_NE(ours.find("Ola Nordmann"), std::string::npos);
    }
}

TEST_F(FrameExportsTest, AnExportThatCannotBeWrittenIsTold)
{
    // A folder named export.txt makes the write fail, so the refusal names the path with EISDIR.
    fs::create_directory("export.txt");
    CMainFrame& f = StartAt(TAB_ENTRIES, 1);
    prompter.AnswerMessage(platform::IDOK);
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_EKSPORTERSKYTTERE));
    EXPECT_EQ(prompter.Log(),
              std::vector<std::string>{"Message Stop Ok default 0 [] " +
                                       WriteRefusalMessage({{".\\export.txt", EISDIR}}, TextFileNotWritten()) + " -> 1"});
}

TEST_F(FrameExportsTest, ARelayExportWithoutARelayOnlyBeeps)
{
    // The relay index 3 has no relay.
    CMainFrame& f = StartAt(TAB_ENTRIES, 1);
    // The relay index is changed after start-up to one that has no relay, so the command beeps,
    // shows no box and writes no export0.txt.
    Ctx(kCtxRelay) = 3;
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_EKSPORTERLAG));
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{"Beep 1"});
    EXPECT_FALSE(fs::exists("export0.txt"));
}

TEST_F(FrameExportsTest, SorterLagnummerGivesBvtoolsNumbersAndRefreshesTheEvent)
{
    // Relay 1 starts after relay 2 on the same day.
    startformtest::Tool("res relay . 1 1 --time 12:00");
    startformtest::Tool("res relay . 1 2 --time 09:00");
    const std::string before = startformtest::Tool("res relays . 1");
    NotingFrame& f = StartAt(TAB_SETUP, 1);
    f.refreshes.clear();
    EXPECT_TRUE(f.RouteCommand(R::ID_FIL_SORTERLAGNUMMER));
    // Events are run so that any refresh the command queued is noted before the check.
    QApplication::processEvents();
    EXPECT_EQ(f.refreshes, std::vector<int>{REFRESH_EVENT});
    const std::string after = startformtest::Tool("res relays . 1");
    EXPECT_NE(after, before);
    // The frame's numbers must equal bvtool's renumbering of the same competition.
    EXPECT_EQ(startformtest::Tool("res renumber . 1"), after);
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(FrameExportsTest, ThePreviewsPrintButtonPrintsTheReportFormsList)
{
    StoreProfile({{"Tab", TAB_REPORT}, {"TreeLevel", LEVEL_COMP}});
    CMainFrame& f = Start();
    auto* report = dynamic_cast<CFormReport*>(f.Panes().UpperForm());
    ASSERT_NE(report, nullptr);
    report->item(int(CFormReport::IDC_KIND_FIRST) + kListParticipants).click();
    report->item(CFormReport::IDC_VIEW).click();
    platform::PrintPreview* preview = app->list.report.Preview();
    // On failure the prompter's log shows any box the View button gave in place of a preview.
    ASSERT_NE(preview, nullptr) << testing::PrintToString(prompter.Log());
    QAction* print = nullptr;
    // The preview speaks BVRes's Norwegian.
    for (QAction* a : preview->findChildren<QAction*>())
        if (a->text() == "Skriv ut...")
            print = a;
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isVisible());

    prompter.Clear();
    // The printer dialog is cancelled: the preview must still close and leave the frame shown,
    // with only that one prompt logged.
    prompter.AnswerPrinter(false);
    print->trigger();
    QApplication::processEvents();
    EXPECT_EQ(app->list.report.Preview(), nullptr);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{"Printer -> cancelled"});
}

}  // namespace frameexportstest
}  // namespace bvtest
