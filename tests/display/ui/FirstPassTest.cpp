// The first picture after the select dialog's countdown: the display goes
// full screen as it shows it, and the picture is drawn whole for the size it
// is shown at, as every later pass of the same data draws it, never with
// panels left as the window's old size laid them out (shot lists over the
// totals, remnants of other numbers) until the next picture comes.
#include "FrameFixture.h"
#include "ModalDriver.h"
#include "display/ui/BVVisView.h"

#include <QImage>

namespace bvtest {
namespace {

class FirstPassTest : public VisFrameTest {
protected:
    ModalDriver driver;
};

// How many pixels of two pictures of one size differ.
int Differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

TEST_F(FirstPassTest, TheFirstPictureAfterTheCountdownIsDrawnWholeForTheFullScreen)
{
    RangeFolder range("R1");
    SpreadShots(range);
    FinalePicture(6, {{VisItems::kShowPlace, 1}, {VisItems::kShowClock, 1}});
    // The intervals a display has out of the box: shots every half second,
    // names and settings every 15 s.
    platform::RemoveFile("BVVis.ini");
    StartByCountdown(driver);
    ASSERT_TRUE(Showing());
    ASSERT_TRUE(RunUntil([&] { return window->isFullScreen(); }));
    // A few ticks of the first picture, no new shots: nothing is due again.
    ASSERT_TRUE(RunTicks(5));
    CBVVisView* view = frame->PictureView();
    ASSERT_NE(view, nullptr);
    const QImage first = view->Picture().copy();
    ASSERT_EQ(first.size(), view->size());

    // The same data drawn again by a pass of its own.
    frame->OnCommand(DisplayLoop::kRefresh);
    ASSERT_TRUE(RunTicks(3));
    const QImage again = view->Picture().copy();
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ(Differing(first, again), 0) << "of " << first.width() << " x " << first.height();
}

// The window's new size comes after the pass that drew the picture and
// before the window showed it, as a window manager carries out the full
// screen that pass's tick asked for: the picture is laid out and drawn whole
// for the new size, also where the pass had drawn it for the old one.
TEST_F(FirstPassTest, APictureDrawnBeforeTheWindowGrewIsDrawnWholeForItsNewSize)
{
    RangeFolder range("R1");
    SpreadShots(range);
    FinalePicture(4, {{VisItems::kShowPlace, 1}});
    Profiles({"Finale"}, {{1, 60}});
    driver.Next(CDlgSelect::IDD, [](platform::Dialog& d) { d.item(CDlgSelect::IDC_START).click(); });
    Start();
    ASSERT_TRUE(Showing());
    ASSERT_TRUE(RunTicks(3));
    CBVVisView* view = frame->PictureView();
    ASSERT_NE(view, nullptr);
    // The same height: the first panels of the new layout lie where the pass
    // drew the old one. Wider, as wide as a window manager makes it on this
    // 800 x 600 screen: the window keeps its frame on the screen.
    const int height = window->height();
    frame->OnCommand(DisplayLoop::kRefresh);
    window->resize(780, height);
    ASSERT_TRUE(RunUntil([&] { return view->width() > 700; }));
    ASSERT_TRUE(RunTicks(3));
    const QImage grown = view->Picture().copy();

    frame->OnCommand(DisplayLoop::kRefresh);
    ASSERT_TRUE(RunTicks(3));
    const QImage again = view->Picture().copy();
    ASSERT_EQ(again.size(), grown.size());
    EXPECT_EQ(Differing(grown, again), 0) << "of " << grown.width() << " x " << grown.height();
}

}  // namespace
}  // namespace bvtest
