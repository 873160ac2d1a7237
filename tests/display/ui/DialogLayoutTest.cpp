// The display's select dialog and its about box, at their first size in
// each of the five languages, show every control whole and fit a screen of
// 800 x 600.
#include "FrameFixture.h"
#include "LayoutCheck.h"
#include "ModalDriver.h"
#include "ScreenFit.h"

#include "display/ui/VisAboutDlg.h"

namespace bvtest {
namespace {

class DialogLayoutTest : public VisFrameTest, public testing::WithParamInterface<const char*> {};

TEST_P(DialogLayoutTest, TheSelectDialogAndTheAboutBoxShowTheirControlsWhole)
{
    profile.WriteString("Context", "Language", GetParam());
    DisplayFiles::Event(1, "Bane 1", "R1");
    Faces(1, "Skiver", 4);
    Profiles({"Morgen", "Kveld", "Finale og premieutdeling"}, {{1, 60}});
    ModalDriver driver;
    driver.Next(CDlgSelect::IDD, [](platform::Dialog& d) {
        EXPECT_TRUE(LaysOutWhole(&d));
        EXPECT_TRUE(FitsScreen(&d));
        d.item(CDlgSelect::IDC_START).click();
    });
    Start();
    ASSERT_TRUE(Showing());
    driver.Next(CVisAboutDlg::IDD, [](platform::Dialog& about) {
        EXPECT_TRUE(LaysOutWhole(&about));
        EXPECT_TRUE(FitsScreen(&about));
        about.OnOK();
    });
    frame->OnCommand(CMainFrame::kAboutCommand);
    EXPECT_TRUE(driver.Done());
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogLayoutTest, testing::Values("NO", "DK", "SE", "EN", "DE"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace bvtest
