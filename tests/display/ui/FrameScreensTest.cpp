// The display's windows as the operator and the audience see them: the
// select dialog counting down (and telling of a profile gone), a picture full screen, an HTML picture and
// the About box, pictured for the documentation (ScreenPictures.h).
#include <QPixmap>

#include <filesystem>

#include "FrameFixture.h"
#include "ModalDriver.h"
#include "ScreenPictures.h"
#include "display/ui/VisAboutDlg.h"

namespace bvtest {
namespace {

class FrameScreensTest : public VisFrameTest {
protected:
    static std::string Screen(const std::string& name)
    {
        return bvtest::ScreenPicture(std::string("display-") + name + ".png");
    }
    static void Save(QWidget* w, const std::string& name) { ASSERT_TRUE(w->grab().save(QString::fromStdString(Screen(name)))); }
    ModalDriver driver;
};

TEST_F(FrameScreensTest, TheDisplaysWindows)
{
    RangeFolder range("R1");
    SpreadShots(range);
    FinalePicture(6, {{VisItems::kShowPlace, 1}});
    Html(2, "Velkommen", ".\\velkommen.htm");
    TempFolder::Write("velkommen.htm",
                      "<html><body style=\"background:#003070;color:white\"><h1>Velkommen til Brevandi</h1>"
                      "<p>Finale 10 m luftgevær starter kl. 14.00.</p>"
                      "<table border=\"1\" cellpadding=\"6\"><tr><th>Lag</th><th>Tid</th></tr>"
                      "<tr><td>1</td><td>12.00</td></tr><tr><td>2</td><td>13.00</td></tr></table></body></html>");
    Profiles({"Morgen", "Kveld", "Finale"}, {{1, 60}, {2, 60}});
    profile.WriteInt("LastStart", "Profile", 3);
    // The kit's own HTML pane shows the page.
    platform::SetHtmlPaneMaker(nullptr);

    driver.Next(CDlgSelect::IDD, [&](platform::Dialog& dialog) {
        auto& d = static_cast<CDlgSelect&>(dialog);
        d.resize(470, 260);
        EXPECT_TRUE(RunUntil([&] { return d.CountdownText() == "7"; }));
        Save(&d, "select");
        d.item(CDlgSelect::IDC_START).click();
    });
    Start(150);
    ASSERT_TRUE(Showing());
    driver.Next(CVisAboutDlg::IDD, [&](platform::Dialog& about) {
        EXPECT_TRUE(RunUntil([&] { return about.isVisible(); }));
        EXPECT_TRUE(RunPostedEvents());
        Save(&about, "about");
        about.OnOK();
    });
    frame->OnCommand(CMainFrame::kAboutCommand);
    frame->OnCommand(DisplayLoop::kFullScreenOn);
    ASSERT_TRUE(RunUntil([&] { return window->isFullScreen(); }));
    ASSERT_TRUE(RunTicks(8));
    Save(window, "fullscreen");
    frame->OnCommand(DisplayLoop::kNext);
    ASSERT_TRUE(RunUntil([&] { return frame->HtmlView() != nullptr; }));
    ASSERT_TRUE(RunTicks(5));
    Save(window, "html");
    EXPECT_TRUE(driver.Done());
}

// The select dialog in Norwegian at its first size, with the countdown's two
// figures beside the start button's text.
TEST_F(FrameScreensTest, TheSelectDialogInNorwegian)
{
    profile.WriteString("Context", "Language", "NO");
    DisplayFiles::Event(1, "Bane 1", "R1");
    Faces(1, "Finale 10 m", 2);
    Profiles({"Morgen", "Kveld", "Finale og premieutdeling"}, {{1, 60}});
    profile.WriteInt("LastStart", "Profile", 3);
    driver.Next(CDlgSelect::IDD, [&](platform::Dialog& dialog) {
        auto& d = static_cast<CDlgSelect&>(dialog);
        EXPECT_TRUE(RunUntil([&] { return d.isVisible(); }));
        EXPECT_TRUE(RunPostedEvents());
        EXPECT_EQ(d.CountdownText(), "10");
        Save(&d, "select-no");
        d.item(CDlgSelect::IDC_START).click();
    });
    // Seconds long enough that the first number is still up for the picture.
    Start(5000);
    ASSERT_TRUE(Showing());
    EXPECT_TRUE(driver.Done());
}

// The select dialog telling, under its list, that the profile started last
// is gone, while it counts down to the first one.
TEST_F(FrameScreensTest, TheSelectDialogsNotice)
{
    DisplayFiles::Event(1, "Bane 1", "R1");
    Faces(1, "Finale 10 m", 2);
    Profiles({"Morgen", "Kveld", "Finale"}, {{1, 60}});
    profile.WriteInt("LastStart", "Profile", 5);
    driver.Next(CDlgSelect::IDD, [&](platform::Dialog& dialog) {
        auto& d = static_cast<CDlgSelect&>(dialog);
        d.resize(470, 260);
        EXPECT_TRUE(RunUntil([&] { return d.CountdownText() == "7"; }));
        Save(&d, "select-notice");
        d.OnExit();
    });
    Start(150);
    ASSERT_TRUE(RunUntil([&] { return frame->Closed(); }));
    EXPECT_TRUE(driver.Done());
}

}  // namespace
}  // namespace bvtest
