// The remote program's dialog, at its first size in each of the five
// languages, shows every control of every tab whole and fits a screen of
// 800 x 600: with an event whose range folder is a long network path, and
// shooters whose names and clubs are as long as the names file keeps them,
// the folder shows whole and the names page every column.
#include "LayoutCheck.h"
#include "ModalDriver.h"
#include "QtApp.h"
#include "TempFolder.h"
#include "tests/remote/RemoteRangeFixture.h"

#include "platform/files/ProfileStore.h"
#include "platform/system/TextTable.h"
#include "platform/ui/KitWindow.h"
#include "platform/ui/ScriptedPrompter.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/system/Codepage.h"
#include "platform/ui/TabCtrl.h"
#include "remote/ui/BVRemoteDlg.h"
#include "remote/settings/RemoteSettings.h"
#include "remote/ui/ConfigTab.h"
#include "remote/ui/NameTab.h"
#include "remote/ui/RemoteText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class RemoteLayoutTest : public bvtest::InTempFolder, public testing::WithParamInterface<const char*> {
protected:
    RemoteLayoutTest() : scoped(prompter)
    {
        bvtest::QtApp();
        std::filesystem::copy_file(BV_BINARY_DIR "/lang/BVRemote.bvt", folder.File("BVRemote.bvt"));
        RemoteText::SetProfile(&profile);
    }
    // The layout check asking for every column of the names page, under its
    // heading, without scrolling.
    static bvtest::LayoutCheckOptions EveryColumnInSight(CGridList& names)
    {
        bvtest::LayoutCheckOptions everyColumn;
        everyColumn.columnsInSight.push_back({CNameTab::IDC_GRID, {}});
        for (int c = 0; c < names.GetColumnCount(); ++c)
            everyColumn.columnsInSight.back().headings.push_back(platform::Cp1252ToUtf8(names.GetColumnHeader(c)));
        return everyColumn;
    }
    // A range on a network share, its four lanes named as long as the names
    // file allows, and its event chosen.
    void LongNames(const std::string& name = "Åse-Marit Ørnes Haugland-Bjørk",
                   const std::string& club = "Sør-Trøndelag Skytterkrets Øst")
    {
        const std::string folder = "Skytterhuset/BVLeder/Stevner 2024/Landsskytterstevnet Alesund";
        bvtest::RemoteRange range(folder);
        {
            CBVConfig settings;
            settings.Open(range.Win("BVLeder.BVC"), 1);
            WriteItem(settings, RangeItems::Channel(0), ChannelSetting{1, 1, 4}.Encode());
            range.MakeComp(1, false);
            CBVConfig comp;
            comp.Open(range.Win("Comp1\\Comp.Bvc"), 1);
            for (int lane = 1; lane <= 4; ++lane)
                WriteItem(comp, CompSettings::LaneActive(lane), 1);
        }
        for (int lane = 1; lane <= 4; ++lane)
            range.MakeCard(1, 1, lane, platform::Ansi(name), 2, 5, 1000, 0, 98765, platform::Ansi(club));
        RemoteSettings settings;
        settings.Open(RemoteSettings::kFileName);
        const int e = settings.AddEvent();
        settings.SetEventName(e, "Landsskytterstevnet");
        settings.SetEventFolder(e, "Skytterhuset\\BVLeder\\Stevner 2024\\Landsskytterstevnet Alesund");
        settings.RememberEvent(e);
        settings.RememberComp(e, 1);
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
    LongNames();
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
        if (tab == 1)
            dlg->Config().ClickRow(0);
        EXPECT_TRUE(bvtest::LaysOutWhole(dlg.get()));
    }
    // Every column of the names, the start score last, without scrolling.
    dlg->ChooseTab(3);
    CGridList& names = dlg->NamePage().Grid();
    ASSERT_EQ(names.GetItemCount(), 4);
    const bvtest::LayoutCheckOptions everyColumn = EveryColumnInSight(names);
    EXPECT_TRUE(bvtest::LaysOutWhole(dlg.get(), everyColumn));
    bvtest::ModalDriver driver;
    driver.Next(100, [](platform::Dialog& about) {
        EXPECT_TRUE(bvtest::LaysOutWhole(&about));
        about.OnOK();
    });
    dlg->ShowAbout();
    EXPECT_TRUE(driver.Done());
}

// Names of the most characters the names file keeps, in the widest
// letters: the name and the club share what the other columns leave, shown
// cut, and the start score stays in sight with its heading.
TEST_P(RemoteLayoutTest, TheStartScoreStaysInSightBesideTheWidestNames)
{
    LongNames(std::string(30, 'W'), std::string(30, 'M'));
    profile.WriteString("Context", "Language", GetParam());
    dlg = std::make_unique<CBVRemoteDlg>();
    ASSERT_TRUE(dlg->Create());
    platform::SetMainWindow(dlg.get());
    dlg->ShowWindow();
    dlg->ChooseTab(3);
    CGridList& names = dlg->NamePage().Grid();
    ASSERT_EQ(names.GetItemCount(), 4);
    const bvtest::LayoutCheckOptions everyColumn = EveryColumnInSight(names);
    std::vector<std::string> hidden;
    for (const std::string& fault : bvtest::LayoutFaults(dlg.get(), everyColumn))
        if (fault.rfind("out of sight", 0) == 0 || fault.find("heading") != std::string::npos)
            hidden.push_back(fault);
    EXPECT_TRUE(hidden.empty()) << testing::PrintToString(hidden);
    EXPECT_EQ(names.GetItemText(0, 1), std::string(30, 'W'));  // cut on the screen only
}

INSTANTIATE_TEST_SUITE_P(Languages, RemoteLayoutTest, testing::Values("NO", "DK", "SE", "EN", "DE"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
