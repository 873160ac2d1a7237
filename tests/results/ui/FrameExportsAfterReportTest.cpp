// The frame's exports after the report form's lists, on the lists fixture:
// whatever classes, letters and prize lists the report form chose, and
// whether its list was made, found nothing or was refused, "Eksporter
// skyttere" and "Eksporter lag" export every shooter, the same bytes as
// bvtool's exports of the same files.
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/FrameFixture.h"

#include "RunCommand.h"

#include "platform/ui/ScriptedPrompter.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/forms/FormReport.h"

#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <string>

namespace bvtest {
namespace frameexportsafterreporttest {

using namespace results;
using F = CFormReport;
namespace R = results::MainFrmResources;
namespace fs = std::filesystem;

class FrameExportsAfterReportTest : public FrameFixture {
protected:
    void SetUp() override
    {
        const std::string work = folder.File("work");
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(work, &log), 0) << log;
        fs::current_path(work);
        platform::SetPrompter(&prompter);
    }
    void TearDown() override
    {
        Exit();
        platform::SetPrompter(nullptr);
    }
    F& Report()
    {
        auto* report = dynamic_cast<F*>(Frame().Panes().PlacedForm(FORMID_REPORT));
        EXPECT_NE(report, nullptr);
        return *report;
    }
    // The user's ticks in one of the form's lists: '1' ticks a row, '0'
    // clears it, rows beyond the pattern are cleared.
    void Ticks(int list, const std::string& pattern)
    {
        auto* view = static_cast<QTreeWidget*>(Report().item(list).widget());
        ASSERT_GE(static_cast<size_t>(view->topLevelItemCount()), pattern.size());
        for (int row = 0; row < view->topLevelItemCount(); ++row) {
            const bool on = static_cast<size_t>(row) < pattern.size() && pattern[static_cast<size_t>(row)] == '1';
            view->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        }
        QApplication::processEvents();
    }
    // What an export wrote; the file goes, so that the next writer starts afresh.
    static std::string Take(const std::string& name)
    {
        const std::string bytes = TempFolder::Read(name);
        fs::remove(name);
        return bytes;
    }
    static std::string Tool(const std::string& args)
    {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        return run.out;
    }

    platform::ScriptedPrompter prompter;
};

TEST_F(FrameExportsAfterReportTest, TheExportsTakeEveryShooterWhateverTheReportFormChose)
{
    // bvtool's exports of competition 1, which User.bvc names: relay index 1
    // of event 1 has number 1; its shooters are of every class.
    Tool("res export . shooters");
    const std::string everyShooter = Take("export.txt");
    Tool("res export . relay 1 --event 1");
    const std::string everyOnTheRelay = Take("export1.txt");
    for (const char* name : {"Ola Nordmann", "Kari Nordmann", "\xC5se \xD8" "deg\xE5rd"})
        ASSERT_NE(everyShooter.find(name), std::string::npos) << name;

    StoreProfile({{"Tab", TAB_REPORT}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                  {"ReportSel", kListResultsByClass}});
    Start();

    // Each choice of prize lists, classes and letters, made or refused.
    struct Choice {
        const char* what;
        int kind;
        const char *series, *classes, *letters;
    };
    const Choice choices[] = {
        {"a class list of Junior, letter B", kListResultsByClass, "1", "010", "01"},
        {"a class list without a prize list, refused", kListResultsByClass, "", "100", "10"},
        {"a class list without a class, refused", kListResultsByClass, "1", "", ""},
        {"a combined list of letter A", kListResultsCombined, "1", "", "10"},
        {"other lists of Veteran", kListOtherLists, "1", "001", ""},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.what);
        Report().item(F::IDC_KIND_FIRST + c.kind).click();
        Ticks(F::IDC_SERIES_LIST, c.series);
        Ticks(F::IDC_CLASS_LIST, c.classes);
        Ticks(F::IDC_LETTER_LIST, c.letters);
        // Printed, the list goes to the printer dialog, which is cancelled;
        // refused, the form says why.
        prompter.Clear();
        prompter.AnswerPrinter(false);
        prompter.AnswerMessage(platform::IDOK);
        Report().item(F::IDC_PRINT).click();
        QApplication::processEvents();
        ASSERT_FALSE(prompter.Log().empty());

        prompter.Clear();
        prompter.AnswerMessage(platform::IDOK);
        prompter.AnswerMessage(platform::IDOK);
        EXPECT_TRUE(Frame().RouteCommand(R::ID_FIL_EKSPORTERSKYTTERE));
        EXPECT_TRUE(Frame().RouteCommand(R::ID_FIL_EKSPORTERLAG));
        EXPECT_EQ(Take("export.txt"), everyShooter);
        EXPECT_EQ(Take("export1.txt"), everyOnTheRelay);
    }
}

}  // namespace frameexportsafterreporttest
}  // namespace bvtest
