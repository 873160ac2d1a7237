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

// The bvtool options that ask for the list the form's request describes,
// but for the file's form, which the test states itself.
inline std::string ToolOptions(int competition, const ListRequest& q, CCompetition& comp)
{
    std::string o = "--comp " + std::to_string(competition) + " --kind " + std::to_string(q.kind);
    if (q.event > 0 && comp.GetEvent(q.event))
        o += " --event " + std::to_string(q.event);
    o += " --relays " + std::to_string(q.firstRelay) + "-" + std::to_string(q.lastRelay);
    o += " --targets " + std::to_string(q.firstTarget) + "-" + std::to_string(q.lastTarget);
    auto joined = [](const auto& values) {
        std::string text;
        for (auto v : values)
            text += (text.empty() ? "" : ",") + std::to_string(static_cast<long>(v));
        return text;
    };
    // The producers clear filtersActive once they have read the choice.
    if (!q.classFilter.empty())
        o += " --classes " + joined(q.classFilter);
    if (!q.letterFilter.empty())
        o += " --letters " + liststest::Quote(q.letterFilter);
    if (!q.seriesFilter.empty())
        o += " --series " + joined(q.seriesFilter);
    if (q.variant)
        o += " --variant " + std::to_string(q.variant);
    if (q.treeSelection)
        o += " --team " + std::to_string(q.treeSelection);
    const std::pair<int, const char*> flags[] = {
        {q.commonList, "--common"},         {q.completeFinal, "--complete-final"}, {q.timeProtest, "--time-protest"},
        {q.resultFields, "--result-fields"}, {q.selection, "--with-prizes"},       {q.splitList, "--split"},
        {q.email, "--email"},               {q.aimingMark, "--aiming-mark"},
    };
    for (const auto& [on, name] : flags)
        if (on)
            o += std::string(" ") + name;
    return o;
}

struct FileForm {
    const char* name;
    std::vector<int> clicks;  // on the file name dialog's boxes
    const char* extension;
    const char* options;  // bvtool's for the same form
};
inline const FileForm kRtf{"RTF with header and footer", {}, ".rtf", " --header --footer"};
inline const FileForm kText{"text", {CDlgFileName::IDC_TEXT_FILE}, ".txt", " --header --footer"};
inline const FileForm kHtml{"HTML", {CDlgFileName::IDC_HTML}, ".htm", " --header --footer"};
inline const FileForm kCompact{"compact RTF", {CDlgFileName::IDC_COMPACT}, ".rtf", " --compact"};
inline const FileForm kCompactOnly{"compact only", {}, ".rtf", " --compact"};
inline const FileForm kCard{"cards as RTF", {}, ".rtf", ""};
inline const FileForm kCardHtml{"cards as HTML", {CDlgFileName::IDC_HTML}, ".htm", ""};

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
        this->competition = competition;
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
    // "Til fil" under the name "form", in the form the clicks give; the
    // request the list object was given, as bvtool's options.
    std::string WriteFile(const FileForm& form)
    {
        ModalDriver driver;
        driver.Next(CDlgFileName::IDD, [&](platform::Dialog& d) {
            for (int id : form.clicks)
                d.item(id).click();
            EXPECT_EQ(d.item(CDlgFileName::IDC_EXTENSION).text(), form.extension);
            d.item(CDlgFileName::IDC_NAME).setText("form");
            d.OnOK();
        });
        Item(F::IDC_FILE).click();
        EXPECT_TRUE(driver.Done());
        return ToolOptions(competition, host.listRequest, host.comp) + form.options;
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
        const ToolRun run = RunTool(ToolList(options, out));
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // bvtool's lists of many requests (options and where each goes), made in
    // one bvtool run.
    static void ToolAll(const std::vector<std::pair<std::string, std::string>>& lists)
    {
        std::vector<std::string> lines;
        for (const auto& [options, out] : lists)
            lines.push_back(ToolList(options, out));
        const ToolRun run = RunToolBatch(lines);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    static std::string ToolList(const std::string& options, const std::string& out)
    {
        return "res list . " + options + " " + liststest::kNow + " --out " + liststest::Quote(out);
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
    int competition = 0;  // the one opened last
};

}  // namespace formreporttest
}  // namespace bvtest
