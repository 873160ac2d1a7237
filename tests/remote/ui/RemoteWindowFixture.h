#pragma once
// BVRemote's window on a range folder of the test's own, for the tests of a
// folder whose files stop reading while the window is open: the folder
// (event 1 of the program's settings, competitions of two named cards with
// shots), and the window in English whatever the machine's language, on
// event 1's competition 1, its boxes kept by a scripted prompter. The
// program-wide objects it sets are left as found, whatever the test meets.
#include "QtApp.h"
#include "tests/remote/RemoteRangeFixture.h"

#include "foundation/files/BVConfig.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/TextTable.h"
#include "platform/ui/KitWindow.h"
#include "platform/ui/ScriptedPrompter.h"
#include "remote/settings/RemoteSettings.h"
#include "remote/ui/BVRemoteDlg.h"
#include "remote/ui/RemoteText.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace bvtest {

// In the working folder: the program's language file and its settings with
// event 1 on the range folder "range", whose competitions 1..comps each
// hold the cards of Kari (lane 1) and Ola (lane 2), two series of five
// shots. `more` adds to the range before the competitions are made.
inline void MakeRemoteEvent(int comps, const std::function<void(RemoteRange&)>& more = {})
{
    std::filesystem::copy_file(BV_BINARY_DIR "/lang/BVRemote.bvt", "BVRemote.bvt");
    {
        RemoteSettings settings;
        settings.Open(RemoteSettings::kFileName);
        settings.SetEventFolder(settings.AddEvent(), "range");
    }
    RemoteRange range("range");
    if (more)
        more(range);
    for (int comp = 1; comp <= comps; ++comp) {
        range.MakeComp(comp, false);
        range.MakeCard(comp, 1, 1, "Kari", 2, 5, 1000);
        range.MakeCard(comp, 1, 2, "Ola", 2, 5, 900);
    }
}

// Lanes 1 and 2 of the range folder on a line channel, in use in
// competition 1: the names page lists them.
inline void PutLanesOnLine(const std::string& rangeFolder)
{
    CBVConfig settings;
    settings.Open(rangeFolder + "\\BVLeder.BVC", 1);
    WriteItem(settings, RangeItems::Channel(0), ChannelSetting{1, 1, 4}.Encode());
    CBVConfig comp;
    comp.Open(rangeFolder + "\\Comp1\\Comp.Bvc", 1);
    for (int lane = 1; lane <= 2; ++lane)
        WriteItem(comp, CompSettings::LaneActive(lane), 1);
}

struct EnglishRemoteWindow {
    platform::MemoryProfileStore profile;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
    std::unique_ptr<CBVRemoteDlg> dlg;

    EnglishRemoteWindow()
    {
        QtApp();
        profile.WriteString("Context", "Language", "EN");
        RemoteText::SetProfile(&profile);
    }
    ~EnglishRemoteWindow()
    {
        platform::SetMainWindow(nullptr);
        dlg.reset();
        RemoteText::SetProfile(nullptr);
        platform::SetTextTable(nullptr);
    }
    EnglishRemoteWindow(const EnglishRemoteWindow&) = delete;
    EnglishRemoteWindow& operator=(const EnglishRemoteWindow&) = delete;

    // A new window on event 1's competition 1 of the working folder, the
    // boxes of the one before forgotten.
    void Open()
    {
        {
            RemoteSettings settings;
            settings.Open(RemoteSettings::kFileName);
            settings.RememberEvent(1);
            settings.RememberComp(1, 1);
        }
        prompter.Clear();
        platform::SetMainWindow(nullptr);
        dlg = std::make_unique<CBVRemoteDlg>();
        dlg->Create();
        platform::SetMainWindow(dlg.get());
    }
};

}  // namespace bvtest
