#pragma once
// The report form alone on the lists fixture, as the frame would hold it:
// the competition opened as the program opens it, the tree at a place, the
// prompter scripted, the clock and printer fixed as bvtool's lists have them.
#include "ModalDriver.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "foundation/files/ConfigItem.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/Clock.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ScriptedPrompter.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/draw/DefaultPrinter.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/dialogs/DlgFileName.h"
#include "results/ui/forms/FormReport.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bvtest {
namespace formreporttest {

using namespace results;
using F = CFormReport;

class FormReportTest : public InTempFolder {
protected:
    void SetUp() override
    {
        work = folder.File("work");
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(work, &log), 0) << log;
        std::filesystem::current_path(work);
        platform::SetPrompter(&prompter);
        // The program's own profile file, so that bvtool reads what it keeps.
        profile = std::make_unique<platform::IniProfileStore>(folder.File("BVRes.ini"));
        clock.now = {2026, 5, 17, 9, 5, 0, 0, 0};
        platform::SetClock(&clock);
        // bvtool's printer, so that pages break where its PDF files break.
        platform::SetDefaultPrinter(platform::A4Printer(600, 0, 0));
        host.list.SetReporter([](const std::string& text, CDataList::Message) { platform::MessageBox(text); });
    }
    void TearDown() override
    {
        form.reset();
        platform::SetClock(nullptr);
        platform::SetPrompter(nullptr);
    }
    // Competition c opened as the program opens it, the tree at `level` on
    // `event` (and its day and relay), the form placed there.
    void Open(int competition, int level, int event, int day = 1, int relay = 1, int stored = 0)
    {
        if (opened) {
            // Another competition, as the frame's switch makes it.
            ASSERT_EQ(host.comp.ChangeCompetition(competition), 0);
        } else {
            const ToolRun run = RunTool("cfg set Common/User.bvc 1 1 530 " + std::to_string(competition));
            ASSERT_EQ(run.status, 0) << run.err;
            host.comp.SetProfile(profile.get());
            ASSERT_EQ(host.comp.Open(), 0);
            host.comp.RefreshEvents();
            opened = true;
        }
        At(level, event, day, relay, stored);
        form = std::make_unique<CFormReport>(host);
        form->SetFormId(FORMID_NONE);
        form->SendInitialUpdate();
        form->SetFormId(FORMID_REPORT);
        form->SendInitialUpdate();
    }
    void At(int level, int event, int day = 1, int relay = 1, int stored = 0)
    {
        host.comp.context[kCtxTreeLevel] = level;
        host.comp.context[kCtxEvent] = event;
        host.comp.context[kCtxDay] = day;
        host.comp.context[kCtxRelay] = relay;
        host.comp.context[kCtxReportSel] = stored;
    }
public:
    platform::Control Item(int id) { return form->item(id); }
    void Choose(int kind) { Item(F::IDC_KIND_FIRST + kind).click(); }
    void Type(int id, int value) { Item(id).setText(std::to_string(value)); }

protected:
    std::vector<std::string> TakePrompts()
    {
        std::vector<std::string> log = prompter.Log();
        prompter.Clear();
        return log;
    }
    // bvtool's list of the same request, into `out` (a name goes into the
    // competition's Print folder).
    static void Tool(const std::string& options, const std::string& out)
    {
        const ToolRun run = RunTool("res list . " + options + " " + liststest::kNow + " --out " + liststest::Quote(out));
        ASSERT_EQ(run.status, 0) << run.err;
    }
    static std::string Pdf(const std::string& tool, const std::string& path)
    {
        return RunCommand(tool + " " + liststest::Quote(path) + " 2>/dev/null");
    }
    static std::string Box(int id) { return "Message Exclamation Ok default 0 [] " + ResString(id) + " -> 1"; }

    QApplication& app = QtApp();
    std::string work;
    platform::ScriptedPrompter prompter;
    platform::ManualClock clock;
    std::unique_ptr<platform::IniProfileStore> profile;
    StandaloneHost host;
    std::unique_ptr<CFormReport> form;
    bool opened = false;
};

}  // namespace formreporttest
}  // namespace bvtest
