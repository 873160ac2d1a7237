// The remote program's dialog, at its first size in each of the five
// languages, shows every control of every tab whole.
#include "LayoutCheck.h"
#include "QtApp.h"
#include "TempFolder.h"

#include "platform/files/ProfileStore.h"
#include "platform/system/TextTable.h"
#include "platform/ui/KitWindow.h"
#include "platform/ui/ScriptedPrompter.h"
#include "platform/ui/TabCtrl.h"
#include "remote/ui/BVRemoteDlg.h"
#include "remote/ui/RemoteText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class RemoteLayoutTest : public bvtest::InTempFolder, public testing::WithParamInterface<const char*> {
protected:
    RemoteLayoutTest() : scoped(prompter)
    {
        bvtest::QtApp();
        std::filesystem::copy_file(BV_BINARY_DIR "/lang/BVRemote.bvt", folder.File("BVRemote.bvt"));
        RemoteText::SetProfile(&profile);
    }
    ~RemoteLayoutTest() override
    {
        platform::SetMainWindow(nullptr);
        dlg.reset();
        RemoteText::SetProfile(nullptr);
        platform::SetTextTable(nullptr);
    }

    platform::MemoryProfileStore profile;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped;
    std::unique_ptr<CBVRemoteDlg> dlg;
};

TEST_P(RemoteLayoutTest, EveryTabShowsItsControlsWhole)
{
    profile.WriteString("Context", "Language", GetParam());
    dlg = std::make_unique<CBVRemoteDlg>();
    ASSERT_TRUE(dlg->Create());
    platform::SetMainWindow(dlg.get());
    dlg->ShowWindow();
    auto* tabs = dynamic_cast<platform::TabCtrl*>(dlg->item(1037).widget());
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->GetItemCount(); ++tab) {
        SCOPED_TRACE(tabs->GetItemText(tab));
        tabs->ChooseTab(tab);
        EXPECT_TRUE(bvtest::LaysOutWhole(dlg.get()));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RemoteLayoutTest, testing::Values("NO", "DK", "SE", "EN", "DE"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
