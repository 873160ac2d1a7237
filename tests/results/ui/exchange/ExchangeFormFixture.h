#pragma once
// The exchange form or its media dialog on their own: a competition made
// with bvtool in the test's folder and opened as the program opens it, with
// a profile file of its own, the navigation state set by the test, a scripted
// prompter, and a worker object (not running) whose switch the form sets.
// Writes are read back with bvtool.
#include "MadeOnce.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "platform/files/ProfileStore.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/Competition.h"
#include "results/exchange/BVResThread.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/base/ResForm.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace bvtest {

class ExchangeHost : public StandaloneHost {
public:
    results::CBVResThread* Worker() override { return &worker; }
    results::CBVResThread worker{1};
};

class ExchangeFormTest : public InTempFolder {
protected:
    void SetUp() override { platform::SetPrompter(&prompter); }
    void TearDown() override { platform::SetPrompter(nullptr); }

    void MakeCompetition(const std::string& batch)
    {
        const ToolRun run = BatchMadeOnce("competition.txt", batch);
        ASSERT_EQ(run.status, 0) << run.err;
        Comp().SetProfile(&profile);
        ASSERT_EQ(Comp().Open(), 0);
        Comp().RefreshEvents();
    }
    // Where the user is: the tree's level and event (and relay index).
    void At(int level, int event, int relay = 1)
    {
        Comp().context[results::kCtxTreeLevel] = level;
        Comp().context[results::kCtxEvent] = event;
        Comp().context[results::kCtxRelay] = relay;
    }
    static void Place(results::CResForm& form, int formId)
    {
        form.SetFormId(results::FORMID_NONE);
        form.SendInitialUpdate();
        form.SetFormId(formId);
        form.SendInitialUpdate();
    }
    results::CCompetition& Comp() { return host.comp; }

    // One item as bvtool reads it from a file of the competition (or of
    // Common when the file names its folder); "none" for a missing item.
    static std::string Cfg(const std::string& file, int section, int index, int key)
    {
        const std::string path = file.find('/') == std::string::npos ? "Comp1/" + file : file;
        const ToolRun run = RunTool("cfg get " + path + " " + std::to_string(section) + " " +
                                    std::to_string(index) + " " + std::to_string(key));
        return run.status != 0 ? "none" : Chomp(run.out);
    }
    // Items as Cfg reads each ("Exch.bvc 12 1 620": the file and the item's
    // address), in one bvtool run up to the first missing item (bvtool's
    // batch stops there; the items after it are read one by one).
    static std::vector<std::string> CfgEach(const std::vector<std::string>& items)
    {
        std::vector<std::string> gets;
        for (const std::string& item : items)
            gets.push_back("cfg get " +
                           (item.substr(0, item.find(' ')).find('/') == std::string::npos ? "Comp1/" + item : item));
        std::vector<std::string> values;
        for (const ToolRun& run : RunToolApart(gets))
            values.push_back(run.status != 0 ? "none" : Chomp(run.out));
        return values;
    }
    static std::string ProfileValue(const std::string& key)
    {
        const ToolRun run = RunTool("ini get profile.ini Context " + key);
        return run.status != 0 ? "none" : Chomp(run.out);
    }
    static std::string Chomp(std::string text)
    {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }
    std::vector<std::string> TakePrompts()
    {
        std::vector<std::string> log = prompter.Log();
        prompter.Clear();
        return log;
    }
    static void SaveScreen(QWidget& w, const std::string& name)
    {
        EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture(name))));
    }

    QApplication& app = QtApp();
    platform::ScriptedPrompter prompter;
    platform::IniProfileStore profile{std::filesystem::current_path().string() + "/profile.ini"};
    ExchangeHost host;
};

}  // namespace bvtest
