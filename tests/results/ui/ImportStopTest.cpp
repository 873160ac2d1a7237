// BVRes stopped by the system (SIGTERM, as the README says every program
// ends) while one of its imports runs: the shooter import from the frame's
// menu, the club list and Org.txt from their register forms, each on a file
// that takes minutes to store. BVRes is this test program run again as a
// process of its own on the offscreen platform, built as the program's main
// builds it; the import stops after the row or line it is at, what came
// before stays stored and nothing after it, and the program ends, exit code 0.
#include "ChildProgram.h"
#include "Eventually.h"
#include "ModalDriver.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include "platform/files/ProfileStore.h"
#include "platform/ui/ProgramRun.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ImportLog.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/dialogs/DlgMapEvent.h"
#include "results/ui/registers/FormAdmClub.h"
#include "results/ui/registers/FormAdmOrg.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>

namespace importstoptest {

using namespace results;

constexpr const char* kKind = "BV_IMPORT_KIND";

void Say(const std::string& line)
{
    std::printf("child: %s\n", line.c_str());
    std::fflush(stdout);
}

// The child: BVRes as its main builds it, a stop closing the frame; the
// import of the case started from the main loop, and "importing" said once
// the message pane shows it storing.
TEST(ImportStopChild, DISABLED_Run)
{
    const std::string kind = std::getenv(kKind) ? std::getenv(kKind) : "";
    ASSERT_TRUE(kind == "shooters" || kind == "clubs" || kind == "orgs") << kind;
    static int argc = 1;
    static char name[] = "BVRes";
    static char* argv[] = {name, nullptr};
    platform::ProgramRun run(argc, argv);
    platform::ScriptedPrompter prompter;
    prompter.AnswerFile(std::filesystem::absolute("skyttere.txt").string());
    platform::SetPrompter(&prompter);
    bvtest::ModalDriver driver;
    driver.Next(CDlgMapEvent::IDD, [](platform::Dialog& d) {
        d.item(CDlgMapEvent::IDC_EVENT).choose(0);
        d.item(platform::IDOK).click();
    });
    CBVResApp app;
    ASSERT_TRUE(app.InitInstance());
    // How far the import had got when the stop came, as its pane showed it.
    run.OnStop([&app] {
        CMainFrame* frame = app.Frame();
        Say("stop at " + (frame ? frame->PaneText(CMainFrame::kMessagePane) : std::string()));
        if (frame)
            frame->close();
    });
    CMainFrame& frame = *app.Frame();
    frame.show();
    // Once the pane has moved on from its first text of storing: the stop
    // comes with rows stored and rows to come.
    const std::string storing = kind == "shooters" ? "Importerer skyttere: lagrer" : "Importerer";
    std::string first;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &frame, [&] {
        const std::string text = frame.PaneText(CMainFrame::kMessagePane);
        if (text.rfind(storing, 0) != 0)
            return;
        if (first.empty())
            first = text;
        else if (text != first) {
            watch.stop();
            Say("importing");
        }
    });
    watch.start(10);
    QTimer::singleShot(0, &frame, [&frame, kind] {
        if (kind == "shooters") {
            frame.RouteCommand(MainFrmResources::ID_FIL_IMPORTERSKYTTERE);
        } else if (kind == "clubs") {
            auto* form = dynamic_cast<CFormAdmClub*>(frame.Panes().PlacedForm(FORMID_ADMCLUB));
            ASSERT_NE(form, nullptr);
            form->item(CFormAdmClub::IDC_IMPORT).click();
        } else {
            auto* form = dynamic_cast<CFormAdmOrg*>(frame.Panes().PlacedForm(FORMID_ADMORG));
            ASSERT_NE(form, nullptr);
            form->item(CFormAdmOrg::IDC_IMPORT).click();
        }
        Say("import ended");
    });
    Say("exit " + std::to_string(run.Exec()));
    platform::SetPrompter(nullptr);
}

class ImportStopTest : public bvtest::InTempFolder {
protected:
    // The most rows an import stores at once (the club register's batch): a
    // stop lets the batch it is filling go to the disk.
    static constexpr size_t kBatchRows = 2000;
    static std::string Tool(const std::string& args)
    {
        const bvtest::ToolRun run = bvtest::RunTool(args);
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        return run.out;
    }
    static size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }
};

TEST_F(ImportStopTest, TheSystemsStopEndsEachImportWhereItIs)
{
    struct Case {
        const char* kind;
        int tabAdm;  // 0: the entries tab
        const char* fixture;
        const char* file;
        std::function<std::string(int)> line;  // line n of the file
        int lines;
    };
    const Case cases[] = {
        {"shooters", 0,
         "res comp . 1 --name Cup --org 2 --classes Senior\n"
         "res event . 1 --name Bane --series 5:0 --relays 1 --days 20270612 --targets 1-100 --classes-used 1\n"
         "res club . 2 1 Vang\n",
         "skyttere.txt",
         [](int n) {
             return "Bane;12.06.2027;08:00;" + std::to_string(1 + n / 100) + ";" + std::to_string(1 + n % 100) +
                    ";1;Skytter;Nummer" + std::to_string(n) + ";;Senior;\r\n";
         },
         40000},
        {"clubs", 2, "res comp . 1 --name Cup --org 3\n", "NJFF.txt",
         [](int n) { return std::to_string(1 + n % 65535) + ";Klubb nummer " + std::to_string(n) + "\r\n"; }, 150000},
        {"orgs", 1, "res comp . 1 --name Cup --org 2\n", "Org.txt",
         [](int n) { return "3\t5\t" + std::to_string(n % 65536) + "\tElement " + std::to_string(n) + "\r\n"; },
         150000},
    };
    const std::string home = std::filesystem::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string office = home + "/" + c.kind;
        std::filesystem::create_directories(office);
        std::filesystem::current_path(office);
        bvtest::TempFolder::Write("fixture.txt", c.fixture);
        Tool("batch fixture.txt");
        std::string file;
        for (int n = 0; n < c.lines; ++n)
            file += c.line(n);
        bvtest::TempFolder::Write(c.file, file);
        {
            platform::IniProfileStore profile(office + "/cfg/Brevandi/BVRes.ini");
            if (c.tabAdm > 0) {
                profile.WriteInt("Context", "Tab", TAB_ADMIN);
                profile.WriteInt("Context", "TabAdm", c.tabAdm);
            } else {
                profile.WriteInt("Context", "Tab", TAB_ENTRIES);
            }
        }
        bvtest::ChildProgram bvres(bvtest::ChildProgram::ThisProgramRunning("ImportStopChild.DISABLED_Run"),
                                   {std::string(kKind) + "=" + c.kind, "XDG_CONFIG_HOME=" + office + "/cfg",
                                    "QT_QPA_PLATFORM=offscreen"},
                                   office + "/child.txt");
        ASSERT_TRUE(bvres.Started());
        ASSERT_TRUE(bvres.WaitForText("child: importing", 120000)) << bvres.Output();
        ASSERT_TRUE(bvres.WaitForHandler(SIGTERM));
        bvres.Signal(SIGTERM);
        const int exitCode = bvres.WaitForEnd(bvtest::kPatienceMs);
        EXPECT_EQ(exitCode, 0) << bvres.Output();
        const std::string out = bvres.Output();
        // The share of the file stored when the stop came; the import stores
        // the row or line it is at (with its batch) and no more.
        std::smatch at;
        ASSERT_TRUE(std::regex_search(out, at, std::regex("child: stop at [^\n]*?([0-9]+) %"))) << out;
        const size_t upTo = static_cast<size_t>(c.lines) * (std::stoul(at[1].str()) + 2) / 100 + kBatchRows;
        EXPECT_NE(out.find("child: exit 0"), std::string::npos) << out;
        // The stop came while the import ran, which ended before the program.
        EXPECT_LT(out.find("child: stop"), out.find("child: import ended")) << out;
        EXPECT_LT(out.find("child: import ended"), out.find("child: exit 0")) << out;

        // Stored up to where it stopped, and no further.
        if (std::string(c.kind) == "shooters") {
            const size_t stored = Lines(Tool("res shooters ."));
            EXPECT_GT(stored, 0u);
            EXPECT_LE(stored, upTo);
            const std::string log = bvtest::TempFolder::Read(home + "/import.log");
            EXPECT_NE(log.find("Importen ble stoppet etter linje " + std::to_string(stored)), std::string::npos)
                << log;
        } else if (std::string(c.kind) == "clubs") {
            const size_t stored = Lines(Tool("res clubs list . 3"));
            EXPECT_GT(stored, 0u);
            EXPECT_LE(stored, upTo);
            EXPECT_NE(bvtest::TempFolder::Read("klubbimport.log").find("ble stoppet etter linje"), std::string::npos);
        } else {
            const size_t stored = Lines(Tool("res orgs . 3"));
            EXPECT_GT(stored, 3u);
            EXPECT_LE(stored, upTo);
        }
        // The box that says where it stopped goes with the program: the
        // program's log keeps it.
        if (std::string(c.kind) != "shooters") {
            const std::string log = bvtest::TempFolder::Read("BVLog.txt");
            EXPECT_NE(log.find("ble stoppet etter linje"), std::string::npos) << log;
        }
        std::filesystem::current_path(home);
    }
}

}  // namespace importstoptest
