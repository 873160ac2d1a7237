// The settings dialog on the demo's display folder, as scripts/demo-folder.sh
// makes it, and on that folder with a BVVis.bvc that lacks items (the picture
// count and in-use flags, or everything): every page opens once what it needs
// exists, lists the pictures the profile shows, and a picture added is stored
// beside them without taking their numbers.
#include "ConfigDialogFixture.h"
#include "ScreenPictures.h"

#include <filesystem>
#include <memory>

#include "display/ui/config/DlgColor.h"
#include "display/ui/config/DlgEvent.h"
#include "display/ui/config/DlgPict.h"
#include "display/ui/config/DlgProfil.h"
#include "foundation/ui/grid/GridList.h"

namespace demo_folder_pages_test {

using bvtest::ConfigDialogTest;
using Page = CVisConfigFiles::Page;
namespace fs = std::filesystem;

class DemoFolderPagesTest : public ConfigDialogTest {
protected:
    // The script makes the demo's folders once for the suite (a dozen bvtool
    // settings), on a machine of another language: with English names. Each
    // use gets a fresh copy.
    static void SetUpTestSuite()
    {
        s_made = std::make_unique<bvtest::TempFolder>();
        bvtest::RunCommand("LC_ALL=C '" BV_SOURCE_DIR "/scripts/demo-folder.sh' '" BV_BINARY_DIR "' demo", &s_status);
        s_demo = fs::current_path() / "demo";
    }
    static void TearDownTestSuite() { s_made.reset(); }
    // The demo's folders; the display's becomes the working folder.
    void MakeDemoFolder()
    {
        ASSERT_EQ(s_status, 0);
        fs::copy(s_demo, "demo", fs::copy_options::recursive);
        fs::current_path("demo/display");
    }
    static inline std::unique_ptr<bvtest::TempFolder> s_made;
    static inline fs::path s_demo;
    static inline int s_status = -1;
    // Chooses the tab as a click does; true when the page is shown then.
    bool Opens(int page)
    {
        dlg->ChooseTab(page);
        QApplication::processEvents();
        return Shown() == page;
    }
    static int Rows(platform::Control list) { return list.count(); }
    void Screenshot(const std::string& name)
    {
        QApplication::processEvents();
        ASSERT_TRUE(dlg->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture(name))));
    }
};

TEST_F(DemoFolderPagesTest, EveryPageWorksOnTheDemosFolder)
{
    ASSERT_NO_FATAL_FAILURE(MakeDemoFolder());
    Open();
    EXPECT_EQ(Shown(), Page::kProfiles);
    ClickRow(dlg->Profiles().item(CDlgProfil::IDC_PROFILES), 0);
    EXPECT_EQ(Rows(dlg->Profiles().item(CDlgProfil::IDC_PICTURES)), 2);
    EXPECT_EQ(dlg->Profiles().Grid().GetItemCount(), 2);
    Screenshot("demo-config-profiles.png");
    ASSERT_TRUE(Opens(Page::kPictures));
    CDlgPict& pict = dlg->Pictures();
    ASSERT_EQ(Rows(pict.item(CDlgPict::IDC_LIST)), 2);
    ClickRow(pict.item(CDlgPict::IDC_LIST), 0);
    EXPECT_EQ(pict.Grid().GetItemCount(), 10);
    Screenshot("demo-config-pictures.png");
    pict.item(CDlgPict::IDC_NEW).click();
    EXPECT_EQ(Rows(pict.item(CDlgPict::IDC_LIST)), 3);
    ASSERT_TRUE(Opens(Page::kEvents));
    EXPECT_EQ(Rows(dlg->Events().item(CDlgEvent::IDC_LIST)), 1);
    ASSERT_TRUE(Opens(Page::kColours));
    EXPECT_EQ(Rows(dlg->Colours().item(CDlgColor::IDC_LIST)), 3);
    Screenshot("demo-config-colours.png");
    EXPECT_TRUE(Opens(Page::kUser));
    dlg.reset();
    ExpectItems({V(31, 1, 530, "3"), V(31, 3, 680, "1"), B(3, 31, 1, 500, "<Nr3>"), B(1, 31, 1, 500, "Targets"),
                 B(2, 31, 1, 500, "Results")});
}

// What the demo's BVVis.bvc once lacked, and a folder without one: the
// profile's pictures are there on every page, an event makes the pictures
// page open, and a new picture takes the next free number.
TEST_F(DemoFolderPagesTest, EveryPageWorksOnASettingsFileThatLacksItems)
{
    struct Case {
        const char* name;
        bool keepEvent;  // the event stays; the picture items go
    };
    for (const Case& c : {Case{"without the picture items", true}, Case{"without BVVis.bvc", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path top = fs::current_path();
        ASSERT_NO_FATAL_FAILURE(MakeDemoFolder());
        fs::remove("BVVis.bvc");
        fs::remove("BVVis.bvc.undo");
        if (c.keepEvent) {
            // In one bvtool run: it stops at a set that fails, with its status.
            const bvtest::ToolRun sets = bvtest::RunToolBatch(
                {"cfg set BVVis.bvc 3 1 530 1", "cfg set BVVis.bvc 3 1 640 1", "cfg set BVVis.bvc 3 1 500 'Demo range'",
                 "cfg set BVVis.bvc 3 1 570 .."});
            EXPECT_EQ(sets.status, 0) << sets.err;
            EXPECT_EQ(sets.out, "");
        }
        Open();
        EXPECT_EQ(Shown(), Page::kProfiles);
        EXPECT_EQ(Rows(dlg->Profiles().item(CDlgProfil::IDC_PICTURES)), 2);
        ASSERT_TRUE(Opens(Page::kColours));
        EXPECT_EQ(Rows(dlg->Colours().item(CDlgColor::IDC_LIST)), 2);
        if (!c.keepEvent) {
            // The pictures page needs an event, as on a first start.
            EXPECT_FALSE(Opens(Page::kPictures));
            ASSERT_TRUE(Opens(Page::kEvents));
            dlg->Events().item(CDlgEvent::IDC_NEW).click();
        }
        ASSERT_TRUE(Opens(Page::kPictures));
        CDlgPict& pict = dlg->Pictures();
        EXPECT_EQ(Rows(pict.item(CDlgPict::IDC_LIST)), 2);
        pict.item(CDlgPict::IDC_NEW).click();
        EXPECT_EQ(Rows(pict.item(CDlgPict::IDC_LIST)), 3);
        EXPECT_TRUE(Opens(Page::kEvents));
        EXPECT_TRUE(Opens(Page::kUser));
        EXPECT_TRUE(Opens(Page::kProfiles));
        EXPECT_EQ(Rows(dlg->Profiles().item(CDlgProfil::IDC_PICTURES)), 3);
        dlg.reset();
        ExpectItems({V(31, 1, 530, "3"), V(31, 3, 680, "1"), B(3, 31, 1, 500, "<Nr3>"), B(1, 31, 1, 500, "Targets"),
                     B(2, 31, 1, 500, "Results")});
        fs::current_path(top);
        fs::remove_all("demo");
    }
}

// The demo's range and pictures are named in the machine's language, as the
// programs choose theirs at their first start: the first of LC_ALL,
// LC_MESSAGES and LANG that is set decides; English for any other language.
TEST(DemoFolderNames, FollowTheMachinesLanguage)
{
    bvtest::TempFolder folder;
    const std::string demo = folder.File("demo");
    struct Case {
        const char* environment;
        const char* range;
        const char* targets;
        const char* results;
    };
    const Case cases[] = {
        {"LC_ALL=nb_NO.UTF-8", "Demobane", "Skiver", "Resultater"},
        {"LC_ALL= LC_MESSAGES= LANG=nn_NO.UTF-8", "Demobane", "Skiver", "Resultater"},
        {"LC_ALL=da_DK.UTF-8", "Demobane", "Skiver", "Resultater"},
        {"LC_ALL= LC_MESSAGES=sv_SE.UTF-8 LANG=de_DE.UTF-8", "Demobana", "Tavlor", "Resultat"},
        {"LC_ALL=de_DE.UTF-8", "Demostand", "Scheiben", "Ergebnisse"},
        {"LC_ALL=C LANG=nb_NO.UTF-8", "Demo range", "Targets", "Results"},
        {"LC_ALL=fr_FR.UTF-8", "Demo range", "Targets", "Results"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        int status = -1;
        const std::string out = bvtest::RunCommand(std::string("env ") + c.environment + " '" BV_SOURCE_DIR
                                                   "/scripts/demo-folder.sh' '" BV_BINARY_DIR "' '" + demo + "' 2>&1",
                                                   &status);
        ASSERT_EQ(status, 0) << out;
        const bvtest::ToolRun names = bvtest::RunToolBatch({"cfg get '" + demo + "/display/BVVis.bvc' 3 1 500",
                                                            "cfg get '" + demo + "/display/Pict1.bvc' 31 1 500",
                                                            "cfg get '" + demo + "/display/Pict2.bvc' 31 1 500"});
        EXPECT_EQ(names.out, std::string(c.range) + "\n" + c.targets + "\n" + c.results + "\n") << names.err;
    }
}

}  // namespace demo_folder_pages_test
