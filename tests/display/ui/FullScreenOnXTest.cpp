// Full screen on a real X server, as an audience computer runs the display:
// alone, and under a window manager (openbox) as on a desktop. The
// countdown's start covers the whole screen of 1280 x 1024, which the X
// server itself confirms, not a window of the size it had; under a window
// manager the window also holds the manager's full-screen state, without
// which a desktop's panels stay over the picture. The display runs as a
// child of this test program on an Xvfb of the test's own; the screen is
// pictured (ScreenPictures.h).
#include "FrameFixture.h"
#include "ModalDriver.h"
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "XServer.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bvtest {
namespace {

class FullScreenOnXTest : public VisFrameTest {
protected:
    ModalDriver driver;
};

// The child's part, run on the X server the test below starts.
TEST_F(FullScreenOnXTest, DISABLED_TheCountdownStartsTheDisplayOverTheWholeScreen)
{
    const char* shot = std::getenv("BV_SCREEN_SHOT");
    ASSERT_NE(shot, nullptr);
    RangeFolder range("R1");
    SpreadShots(range);
    FinalePicture(6, {{VisItems::kShowPlace, 1}, {VisItems::kShowClock, 1}});
    StartByCountdown(driver);
    ASSERT_TRUE(Showing());
    const QRect screen = window->screen()->geometry();
    ASSERT_EQ(screen, QRect(0, 0, 1280, 1024));
    ASSERT_TRUE(RunUntil([&] { return window->FullScreen() && window->CoversScreen(); }, 10000))
        << window->geometry().x() << "," << window->geometry().y() << " " << window->geometry().width() << "x"
        << window->geometry().height() << (window->isFullScreen() ? " full screen" : " not full screen");
    // The display has drawn the whole screen on its ticks, and handed it on.
    ASSERT_TRUE(RunTicks(10));
    ASSERT_TRUE(RunPostedEvents());
    // What the X server has: the frame's window over the whole screen.
    const std::string tree = RunCommand("xwininfo -root -tree");
    EXPECT_NE(tree.find("\"BVVis - Finale : Finale 10 m"), std::string::npos) << tree;
    bool whole = false;
    for (size_t at = tree.find("\"BVVis - Finale"); at != std::string::npos; at = tree.find("\"BVVis - Finale", at + 1))
        whole = whole || tree.substr(at, tree.find('\n', at) - at).find("1280x1024+0+0") != std::string::npos;
    EXPECT_TRUE(whole) << tree;
    if (std::getenv("BV_WINDOW_MANAGER") != nullptr) {
        EXPECT_TRUE(window->isFullScreen());
        const std::string state = RunCommand("xprop -id " + std::to_string(window->winId()) + " _NET_WM_STATE");
        EXPECT_NE(state.find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << state;
    }
    const QImage image = window->screen()->grabWindow(0).toImage();
    ASSERT_EQ(image.size(), QSize(1280, 1024));
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(shot)));
}

// Runs the part above as a child on an X server of its own, with or without
// a window manager, and looks at the screen it left.
void RunOnX(bool manager, const std::string& screenName)
{
    TempFolder scratch;
    XServer x;
    if (!x.Start(1280, 1024, scratch.Path()))
        GTEST_SKIP() << "no Xvfb (scripts/deps.sh installs it)";
    if (manager && !x.StartWindowManager())
        GTEST_SKIP() << "no openbox (scripts/deps.sh installs it)";
    const std::string shot = scratch.File("screen.png");
    std::vector<std::string> env = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Display(), "BV_SCREEN_SHOT=" + shot,
                                    // The sanitizer takes the X keyboard library's own string copies
                                    // for overflows: it reads them whole.
                                    "ASAN_OPTIONS=intercept_strndup=0:detect_leaks=0"};
    if (manager)
        env.push_back("BV_WINDOW_MANAGER=1");
    ChildProgram display(
        ChildProgram::ThisProgramRunning("FullScreenOnXTest.DISABLED_TheCountdownStartsTheDisplayOverTheWholeScreen"),
        env, scratch.File("display.out"));
    ASSERT_TRUE(display.Started());
    const int status = display.WaitForEnd(120000);
    EXPECT_EQ(status, 0) << display.Output();
    EXPECT_NE(display.Output().find("[  PASSED  ] 1 test"), std::string::npos) << display.Output();
    // The picture covers the screen to its corners: the X server's own
    // background is black, the picture's white.
    const QImage image(QString::fromStdString(shot));
    ASSERT_EQ(image.size(), QSize(1280, 1024));
    for (const QPoint& corner : {QPoint(2, 2), QPoint(1277, 2), QPoint(2, 1021), QPoint(1277, 1021)})
        EXPECT_NE(image.pixel(corner) & 0xFFFFFF, 0u) << corner.x() << "," << corner.y();
    std::filesystem::copy_file(shot, ScreenPicture(screenName), std::filesystem::copy_options::overwrite_existing);
}

TEST(FullScreenWithoutWindowManager, TheDisplayCoversTheWholeScreen)
{
    RunOnX(false, "display-fullscreen-no-window-manager.png");
}

TEST(FullScreenUnderWindowManager, TheDisplayCoversTheWholeScreenInTheManagersFullScreen)
{
    RunOnX(true, "display-fullscreen-window-manager.png");
}

}  // namespace
}  // namespace bvtest
