// A frame asked to paint at once paints what a widget asked to have redrawn
// without waiting for the program's next turn, and only that.
#include "QtApp.h"

#include "platform/ui/FrameWnd.h"

#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace framepaintnowtest {

class CountingWidget : public QWidget {
public:
    int painted = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++painted; }
};

TEST(FramePaintNow, PaintsWhatWaitsBeforeTheNextTurn)
{
    bvtest::QtApp();
    platform::FrameWnd frame;
    auto* client = new CountingWidget;
    frame.SetClient(client);
    frame.resize(400, 300);
    frame.show();
    // Under a window manager the window is shown, and painted, once it is mapped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->painted >= 1; }));
    QApplication::processEvents();
    const int shown = client->painted;

    frame.PaintNow();  // nothing waits
    EXPECT_EQ(client->painted, shown);

    client->update(0, 0, 20, 20);
    EXPECT_EQ(client->painted, shown);  // an update waits for the next turn
    frame.PaintNow();
    EXPECT_EQ(client->painted, shown + 1);
    QApplication::processEvents();
    EXPECT_EQ(client->painted, shown + 1);  // and is not painted twice
}

}  // namespace framepaintnowtest
