#pragma once
// The web form alone on a copy of the lists fixture, as the frame holds it:
// the competition opened as the program opens it, the tree at a place, the
// prompter scripted, the clock fixed as bvtool's pages have it, and a worker
// of the competition that the form reaches through its host.
#include "QtApp.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/Clock.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/CompetitionItems.h"
#include "results/exchange/BVResThread.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/web/FormWebDef.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bvtest {
namespace webformtest {

using namespace results;
using F = CFormWebDef;

class WorkerHost : public StandaloneHost {
public:
    CBVResThread* Worker() override { return worker; }
    CBVResThread* worker = nullptr;
};

class WebFormTest : public InTempFolder {
protected:
    void SetUp() override
    {
        work = folder.File("work");
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(work, &log), 0) << log;
        std::filesystem::current_path(work);
        platform::SetPrompter(&prompter);
        profile = std::make_unique<platform::IniProfileStore>(folder.File("BVRes.ini"));
        clock.now = {2026, 5, 17, 9, 5, 0, 0, 0};
        platform::SetClock(&clock);
        host.list.SetReporter([](const std::string& text, CDataList::Message) { platform::MessageBox(text); });
    }
    void TearDown() override
    {
        form.reset();
        platform::SetClock(nullptr);
        platform::SetPrompter(nullptr);
    }
    // Competition c opened as the program opens it, with its worker, the
    // tree at `level` on `event`, the form placed there.
    void Open(int competition, int level, int event)
    {
        const ToolRun run = RunTool("cfg set Common/User.bvc 1 1 530 " + std::to_string(competition));
        ASSERT_EQ(run.status, 0) << run.err;
        host.comp.SetProfile(profile.get());
        ASSERT_EQ(host.comp.Open(), 0);
        host.comp.RefreshEvents();
        worker = std::make_unique<CBVResThread>(competition);
        worker->OpenFiles();
        worker->readerId = "4711 web";
        host.worker = worker.get();
        At(level, event);
        form = std::make_unique<CFormWebDef>(host);
        form->resize(760, 520);
        form->SetFormId(FORMID_NONE);
        form->SendInitialUpdate();
        form->SetFormId(FORMID_WEBDEF);
        form->SendInitialUpdate();
    }
    void At(int level, int event)
    {
        host.comp.context[kCtxTreeLevel] = level;
        host.comp.context[kCtxEvent] = event;
    }

    platform::Control Item(int id) { return form->item(id); }
    // A file's item as another program reads it; "-" when there is none.
    static std::string Cfg(const std::string& file, const std::string& address)
    {
        const ToolRun run = RunTool("cfg get " + file + " " + address);
        if (run.status != 0)
            return "-";
        return run.out.substr(0, run.out.size() - (run.out.empty() ? 0 : 1));
    }
    static std::string Web(const std::string& address) { return Cfg("Comp1/WEB.bvc", address); }
    // Items as Cfg reads each ("Comp1/WEB.bvc 2 1 3": the file and the
    // item's address), in one bvtool run.
    static std::vector<std::string> CfgEach(const std::vector<std::string>& items)
    {
        return ToolValuesOr(items, "-");
    }
    // The grid row of a list by its text, -1 when none.
    int RowOf(const std::string& text)
    {
        for (int r = 0; r < form->Grid().GetItemCount(); ++r)
            if (form->Grid().GetItemText(r, kWebColList) == text)
                return r;
        ADD_FAILURE() << "no row " << text;
        return -1;
    }
    std::vector<std::string> TakePrompts()
    {
        std::vector<std::string> log = prompter.Log();
        prompter.Clear();
        return log;
    }

    QApplication& app = QtApp();
    std::string work;
    platform::ScriptedPrompter prompter;
    platform::ManualClock clock;
    std::unique_ptr<platform::IniProfileStore> profile;
    WorkerHost host;
    std::unique_ptr<CBVResThread> worker;
    std::unique_ptr<CFormWebDef> form;
};

}  // namespace webformtest
}  // namespace bvtest
