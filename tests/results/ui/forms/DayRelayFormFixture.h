#pragma once
// The day or relay form of BVRes on its own: a competition made with bvtool
// in the test's folder and opened as the program opens it, the navigation
// state set by the test, a scripted prompter for the form's messages and
// beeps, and the form placed with its two initial updates. Writes are read
// back with bvtool.
#include "MadeOnce.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "foundation/files/ConfigItem.h"
#include "platform/files/ProfileStore.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/Competition.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/base/ResForm.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bvtest {

// The refreshes a form asked for, as (form id, level).
using Refreshes = std::vector<std::pair<int, int>>;

class DayRelayFormTest : public InTempFolder {
protected:
    void SetUp() override { platform::SetPrompter(&prompter); }
    void TearDown() override { platform::SetPrompter(nullptr); }

    // The competition from bvtool's batch lines, then opened with its event
    // objects.
    void MakeCompetition(const std::string& batch)
    {
        const ToolRun run = BatchMadeOnce("competition.txt", batch);
        ASSERT_EQ(run.status, 0) << run.err;
        Comp().SetProfile(&profile);
        ASSERT_EQ(Comp().Open(), 0);
        Comp().RefreshEvents();
    }
    // Where the user is: event, day and relay of the navigation state.
    void At(int event, int day, int relay = 0)
    {
        Comp().context[results::kCtxEvent] = event;
        Comp().context[results::kCtxDay] = day;
        Comp().context[results::kCtxRelay] = relay;
    }
    // The frame's placing of a form: an initial update without its id, then
    // one with it.
    static void Place(results::CResForm& form, int formId)
    {
        form.SetFormId(results::FORMID_NONE);
        form.SendInitialUpdate();
        form.SetFormId(formId);
        form.SendInitialUpdate();
    }

    results::CCompetition& Comp() { return host.comp; }
    CBVConfig& EventSettings(int n = 1) { return Comp().GetEvent(n)->Settings(); }

    // One item as bvtool reads it from the file; "none" for a missing item.
    static std::string Cfg(const std::string& file, int section, int index, int key)
    {
        const ToolRun run = RunTool("cfg get Comp1/" + file + " " + std::to_string(section) + " " +
                                    std::to_string(index) + " " + std::to_string(key));
        if (run.status != 0)
            return "none";
        std::string value = run.out;
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        return value;
    }
    template <typename Item>
    static std::string Cfg(const std::string& file, const Item& item)
    {
        return Cfg(file, item.section, item.index, item.key);
    }
    // An item of a file of the competition, as Cfg takes it.
    struct CfgItem {
        template <typename Item>
        CfgItem(const std::string& file, const Item& item)
            : address("Comp1/" + file + " " + std::to_string(item.section) + " " + std::to_string(item.index) + " " +
                      std::to_string(item.key))
        {
        }
        std::string address;
    };
    // Items as Cfg reads each, in one bvtool run.
    static std::vector<std::string> CfgEach(const std::vector<CfgItem>& items)
    {
        std::vector<std::string> addresses;
        for (const CfgItem& item : items)
            addresses.push_back(item.address);
        return ToolValuesOr(addresses, "none");
    }
    // The event's relays as the relay lists show them: index, number, state, label.
    static std::string Relays(int event = 1)
    {
        const ToolRun run = RunTool("res relays . " + std::to_string(event));
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
    // The refreshes asked for since the last look, as (form id, level).
    Refreshes TakeRefreshes() { return std::exchange(host.refreshes, {}); }
    std::vector<std::string> TakePrompts()
    {
        std::vector<std::string> log = prompter.Log();
        prompter.Clear();
        return log;
    }

    // The screen as docs/screens shows it (ScreenPictures.h).
    static void SaveScreen(QWidget& w, const std::string& name)
    {
        EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture(name))));
    }

    QApplication& app = QtApp();
    platform::ScriptedPrompter prompter;
    platform::MemoryProfileStore profile;
    StandaloneHost host;
};

}  // namespace bvtest
